// Zandor_gen's stem and bearing nodes for files whose lengths stand on a
// tie, retrieved in every units option: the counts and places the run takes
// (by hand from the layout rules), not those of a second sum of 4-byte
// values.
#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>
#include <string>

#include "zandor/pre_model/gen_struct.h"
#include "zandor/pre_model/testing/recording_notices.h"
#include "zandor/pre_model/testing/retrieve_fixture.h"

namespace zandor::pre_model {
namespace {

// A units option as the file gives a length: its CONTROL keys and the
// file's length per inch (feet in the mixed form).
struct FileUnits {
  const char* name;
  const char* keys;
  double per_inch;
};
constexpr FileUnits options[] = {
    {"kips-in", "U=0", 1.0}, {"kN-m", "U=1", 0.0254}, {"kN-mm", "U=2", 25.4}, {"kips-ft", "U=0 V=1", 1.0 / 12.0}};

// A length of `inches` as a person types it in the file's unit.
std::string typed(double inches, const FileUnits& u) {
  std::ostringstream text;
  text << std::setprecision(12) << inches * u.per_inch;
  return text.str();
}

// Four piles 72 in apart without soil under `structure`; the pile group's
// lengths in the file's unit (its spacings in inches in the mixed form).
std::string on_four_piles(const FileUnits& u, const std::string& structure) {
  const bool feet = u.per_inch == 1.0 / 12.0;
  const std::string spacing = feet ? "72" : typed(72.0, u);
  return "PROBLEM\nA model on a tie of lengths\nretrieved in every units option\n:\nCONTROL\n 1 " +
         std::string(u.keys) + " N=5\n S=2 T=2 1.0E20 P=1\n I=10 T=0.001\nPILE\n G=1\n K=1 L=" + typed(480.0, u) +
         " E=4000 I=10180 J=20360 G=1700 A=452 D=" + (feet ? "24" : typed(24.0, u)) + "\n F=0 H=0\n 2 2\n " +
         spacing + "\n " + spacing + "\n" + structure + "CAP\n E=4000000 U=0.2 T=" + typed(100.0, u) +
         "\n 0\nLOAD\n 7 F=0 0 500 0 0 0\n 0\n";
}

const std::string properties = " A=1000 J=100000 I=80000 80000 E=4000 G=1700\n";

// Three backfill layers of `t` inches, two sub-layers each, the table at
// `table` inches; unit weights below every option's ceiling.
std::string wall(const FileUnits& u, double t, double table) {
  std::string layers;
  for (int k = 0; k < 3; ++k) layers += " T=" + typed(t, u) + " S=2 P=0 30 0 G=1.5E-8 2E-8\n";
  return on_four_piles(u, "RETAIN\n N=1 H=" + typed(3.0 * t, u) + " S=" + typed(100.0, u) + " A=0 0\n" + properties +
                              " O=1 L=3\n A=90 H=" + typed(table, u) + " G=1E-8\n" + layers + " L=1\n");
}

// Each layer keeps its two sub-layers where the table stands on the wall's
// top or on a layer's top, 12-in layers and 1.1-m layers alike (C = 5, the
// stem's six elements less one); the run makes the same stem.
TEST(RetrievedTies, WallStemOfATableOnASummedBoundary) {
  const double metre = 1.0 / 0.0254;
  const struct {
    const char* what;
    double t, table;
    int column_nodes;
  } cases[] = {
      {"12 in, table at the top", 12.0, 36.0, 5},
      {"12 in, table on the second layer", 12.0, 24.0, 5},
      {"1.1 m, table at the top", 1.1 * metre, 3.3 * metre, 5},
      {"1.1 m, table on the second layer", 1.1 * metre, 2.2 * metre, 5},
      {"12 in, table inside the third layer", 12.0, 30.0, 7},
  };
  for (const auto& c : cases) {
    for (const FileUnits& u : options) {
      SCOPED_TRACE(::testing::Message() << c.what << " in " << u.name);
      auto r = testing::retrieve_text(wall(u, c.t, c.table));
      ASSERT_TRUE(r->outcome.ok) << r->outcome.failure.first << " / " << r->outcome.failure.second;
      testing::RecordingNotices notices;
      gen_struct(r->model(), notices);
      EXPECT_EQ(r->model().pier.column_nodes, c.column_nodes);
    }
  }
}

// The shipped pier's cap beam (columns 72 in apart from O = 36, five span
// elements) under two pads 48 in apart: from 6 in, pads at 42 and 90 move
// the span nodes at 48 and 96 (nodes 14 and 18) onto them, as exact
// arithmetic takes "within half a sub-length"; from 1.2 in the first stays
// on column 1 (node 13, its top, 1.2 from it: "within 0.1 of a
// sub-length") and the second, at 85.2, moves the node at 84 (node 17).
TEST(RetrievedTies, BearingPadsOnANodesBound) {
  const struct {
    double offset;
    int first, second;
    double moved;  // X of the second pad's node, inches
  } cases[] = {{6.0, 14, 18, 90.0}, {1.2, 13, 17, 85.2}};
  for (const auto& c : cases) {
    for (const FileUnits& u : options) {
      SCOPED_TRACE(::testing::Message() << "pads from " << c.offset << " in " << u.name);
      const std::string pier = "STRUCT\n N=2 C=2 B=1 O=" + typed(36.0, u) + " S=" + typed(72.0, u) +
                               " H=" + typed(180.0, u) + " P=2 " + typed(48.0, u) + " " + typed(c.offset, u) +
                               "\n" + properties + properties + properties;
      auto r = testing::retrieve_text(on_four_piles(u, pier));
      ASSERT_TRUE(r->outcome.ok) << r->outcome.failure.first << " / " << r->outcome.failure.second;
      testing::RecordingNotices notices;
      PreModel& m = r->model();
      gen_struct(m, notices);
      ASSERT_EQ(m.bearing_nodes.size(), 2u);
      EXPECT_EQ(m.bearing_nodes[0], c.first);
      EXPECT_EQ(m.bearing_nodes[1], c.second);
      // The model holds inches in the mixed form.
      const double unit = u.per_inch == 1.0 / 12.0 ? 1.0 : u.per_inch;
      EXPECT_NEAR(m.arrays.xyz(c.second - 1, 0), c.moved * unit, 1e-5 * 108.0 * unit);
    }
  }
}

}  // namespace
}  // namespace zandor::pre_model
