// The soil rows a run prints (the report's NEAR FIELD table) and stores (the
// SOI records) hold the forces the analysis used, the base force of each tip
// among them, so that they add up to the applied load: the soil is all that
// holds a group whose heads are fixed in a cap with no other support.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "whole_run_fixture.h"
#include "zandor/common/load_case_records.h"
#include "zandor/common/record_file.h"
#include "zandor/driver/engine_main.h"

namespace zandor::driver {
namespace {

// A drilled shaft in stiff clay with a clay base, kN and m.
const char* const kClayShaft =
    "PROBLEM\n"
    "Drilled shaft with a base in stiff clay, kN and m\n"
    "50 kN lateral and 1800 kN down at the head\n"
    ":\n"
    "PRINT\n"
    " L=1 S=1 P=1\n"
    "CONTROL\n"
    " 1 U=1 N=31\n"
    " S=1 T=0 0.0 P=1\n"
    " I=100 T=0.0001\n"
    "PILE\n"
    " G=1\n"
    " K=1 L=15 E=25000000 I=0.0491 J=0.0982 G=10000000 A=0.785 D=1.0\n"
    " F=0 H=1\n"
    " 1 1\n"
    "SOIL\n"
    " L=1\n"
    " 0 0 19 100 0.005 100 20000 0.45 100 20 6 3 1 0 0 0 0 0 0 E=0 -20 B=-20\n"
    " 0 0 19 100 0.005 100 20000 0.45 100\n"
    " 100 0 0 3\n"
    "STRUCT\n"
    " N=0\n"
    "LOAD\n"
    " 1 F=50 0 1800 0 0 0\n"
    " 0\n";

// Four piles battered in X and in Y at the corners under a stiff cap, the
// axial springs along the axis (Z=1): a user t-z that reaches its plateau and
// a user q-z tip that carries the rest.
const char* const kBatteredGroup =
    "PROBLEM\n"
    "Four piles battered in X and Y at the corners, axial springs along the axis\n"
    "User t-z with a plateau and a user q-z tip, kips and inches\n"
    ":\n"
    "PRINT\n"
    " L=1 S=1 P=1\n"
    "CONTROL\n"
    " 1 U=0 N=7 Z=1\n"
    " S=1 T=0 0.0 P=1\n"
    " I=100 T=1.0E-6\n"
    "PILE\n"
    " G=1\n"
    " K=1 L=360 E=4000 I=16286 J=32572 G=1700 A=452 D=24\n"
    " F=0 H=1\n"
    " 2 2\n 72\n 72\n"
    "BATTER\n"
    " 1 4 1 C=0.25\n"
    " 0\n"
    "SOIL\n"
    " L=1\n"
    " 0 0 0 0 0 0 0 0 0 500 7 5 2 0 0 0 0 0 0 E=0 -500\n"
    " 0 0 0 0 0 0 0 0 0\n"
    " 0 100\n 0 100\n 0 100\n 0 100\n"
    " 0 0.1 100\n 0 0.002 0.002\n 0 0.1 100\n 0 0.002 0.002\n"
    " 0 100\n 0 1\n 0 100\n 0 1\n"
    " 0 0 0 5\n"
    " 0.1 0.5 2\n"
    " 20 60 80\n"
    "STRUCT\n"
    " N=0\n"
    "CAP\n"
    " E=4000000 U=0.2 T=100\n"
    " 0\n"
    "LOAD\n"
    " 7 F=60 0 360 0 0 0\n"
    " 0\n";

// The NEAR FIELD rows of the first load case, pile after pile: X, Y, Z, Rz.
std::vector<std::array<double, 4>> near_field_rows(const std::string& report) {
  std::vector<std::array<double, 4>> rows;
  const auto start = report.find("NEAR FIELD SOIL RESISTANCE");
  if (start == std::string::npos) return rows;
  const std::regex row(R"(^ +\d+ +(-?\d+\.\d+) +(-?\d+\.\d+) +(-?\d+\.\d+) +(-?\d+\.\d+)$)");
  std::istringstream in(report.substr(start));
  for (std::string line; std::getline(in, line);) {
    if (line.find("SUMMARY OF PILE FORCES") != std::string::npos || line.find("Force Results") != std::string::npos)
      break;
    std::smatch m;
    if (std::regex_match(line, m, row)) rows.push_back({std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])});
  }
  return rows;
}

class SoilRowsRun : public WholeRun {};

TEST_F(SoilRowsRun, RowsAndSoiRecordsAddUpToTheAppliedLoad) {
  struct Case {
    const char* what;
    std::string input;
    int piles, nodes;
    std::array<double, 3> load;  // X, Y, Z applied at the head or cap
    double slack;                // what the iteration tolerance leaves, summed over the nodes
  };
  const Case cases[] = {
      {"drilled shaft on a sand base, kips and inches", example("sand_shaft.in"), 1, 25, {50.0, 0.0, 200.0}, 0.25},
      {"drilled shaft on a clay base, kN and m", kClayShaft, 1, 31, {50.0, 0.0, 1800.0}, 0.05},
      {"battered group, Z=1, user q-z tip", kBatteredGroup, 4, 7, {60.0, 0.0, 360.0}, 0.05},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto p = layer(c.input);
    ASSERT_EQ(run_engine(*p), 0);
    const auto rows = near_field_rows(read_file(dir_ / "m.out"));
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.piles * c.nodes));
    std::array<double, 3> printed{};
    for (const auto& r : rows)
      for (std::size_t d = 0; d < 3; ++d) printed[d] += r[d];
    // Each printed value is rounded to 0.0005.
    const double rounding = 0.0005 * static_cast<double>(rows.size());
    for (std::size_t d = 0; d < 3; ++d) EXPECT_NEAR(printed[d], c.load[d], c.slack + rounding) << "component " << d;
    // A base carried part of the load at every tip: more than the half
    // element of shaft that the tip node holds beside it.
    for (int pile = 0; pile < c.piles; ++pile) {
      const auto& tip = rows[static_cast<std::size_t>(pile * c.nodes + c.nodes - 1)];
      const auto& above = rows[static_cast<std::size_t>(pile * c.nodes + c.nodes - 2)];
      EXPECT_GT(tip[2], 0.5 * above[2] + 1.0) << "pile " << pile + 1;
    }

    // The SOI records: the same rows, node by node.
    SequentialFile soi = SequentialFile::open(dir_ / "m.SOI");
    std::vector<std::byte> header;
    ASSERT_EQ(soi.read(header), ReadStatus::ok);
    std::array<double, 3> stored{};
    for (int pile = 0; pile < c.piles; ++pile) {
      const auto record = read_soil_record(soi, c.nodes * 4);
      ASSERT_TRUE(record.has_value());
      for (int node = 0; node < c.nodes; ++node) {
        for (std::size_t d = 0; d < 4; ++d) {
          const double v = (*record)[static_cast<std::size_t>(node * 4) + d];
          if (d < 3) stored[d] += v;
          EXPECT_NEAR(v, rows[static_cast<std::size_t>(pile * c.nodes + node)][d], 0.0005 + 1e-9 * std::abs(v))
              << "pile " << pile + 1 << " node " << node + 1 << " component " << d;
        }
      }
    }
    for (std::size_t d = 0; d < 3; ++d) EXPECT_NEAR(stored[d], c.load[d], c.slack) << "component " << d;
  }
}

}  // namespace
}  // namespace zandor::driver
