#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "zandor/common/fortran_format.h"
#include "zandor/common/testing/report_testing.h"
#include "zandor/report/pile_force_summary.h"

namespace zandor::report {
namespace {

using model::MaximumEntry;

bool has_line(const std::string& text, const std::string& line) {
  for (const auto& l : text_lines(text)) {
    if (l == line) return true;
  }
  return false;
}

// One force-table entry: element e (from the head) of pile p, column c (0-5
// lower node, 6-11 upper node: axial, X, Y, torsion, about X, about Y).
struct Entry {
  int pile;
  int element;
  int column;
  double value;
};

// Two vertical piles of three nodes (two elements of 120 each), pile nodes
// numbered from structure node 100 on: node n >= 1 of pile p is 100 + 2p + n.
struct TwoPiles {
  std::array<double, 6> batter{0.0, 0.0, 0.0, 0.0, 120.0, 120.0};
  model::PileMesh mesh;
  TwoPiles() {
    mesh.piles = 2;
    mesh.nodes_per_pile = 3;
    mesh.batter_table = batter;
    mesh.pile_length = 240.0;
  }
  analysis::PileForceTable table(const std::vector<Entry>& entries) const {
    analysis::PileForceTable t(4);
    for (const auto& e : entries) t.f(e.pile * 2 + e.element, e.column) = e.value;
    return t;
  }
};

std::string row(int pile, double value) { return format_lines("(1X,I12,1X,G14.5)", {pile, value})[0]; }
std::string maximum_row(const char* label, double value, int load_case, int pile, const char* unit) {
  return format_lines("(A29,4X,E12.4,3X,I4,5X,I4,3X,A)", {label, value, load_case, pile, unit})[0];
}
std::string moment_row(int pile, int node, double depth, double value) {
  return format_lines("(1X,I12,I12,F12.3,1X,G11.4)", {pile, node, depth, value})[0];
}

// Three cases whose per-pile largest values were picked by hand: a tension
// of -50 prints +50, equal magnitudes of opposite sign keep the upper
// element's, a tip moment (lower node of the last element) is found at the
// tip node, and the run's maxima are the largest of the three cases'
// printed values (the torque taken at either end of any element).
TEST(PileForceSummary, ThreeCasesGiveTheLargestPerPileAndOverTheRun) {
  const TwoPiles piles;
  const std::vector<std::vector<Entry>> cases = {
      // case 1
      {{0, 0, 0, 30.0}, {0, 1, 0, -50.0}, {1, 0, 0, -40.0}, {1, 1, 0, 40.0},
       {0, 0, 7, 5.0}, {0, 1, 7, -7.0}, {1, 0, 8, 3.0},
       {0, 0, 10, 10.0}, {0, 1, 10, -25.0}, {0, 1, 4, 12.0}, {1, 1, 11, 8.0},
       {0, 1, 3, 2.5}, {1, 0, 9, -4.0}},
      // case 2: the largest shear 3 and the largest moments
      {{0, 0, 0, 20.0}, {1, 1, 8, -11.0}, {1, 1, 4, -60.0}, {1, 0, 10, 59.0},
       {0, 1, 5, 33.0}, {0, 0, 3, 1.0}},
      // case 3: the largest axial force and torque
      {{1, 1, 0, -70.0}, {0, 0, 7, -9.0}, {0, 1, 9, -6.5}}};

  CapturedIo io;
  model::ResultMaxima maxima;
  for (std::size_t c = 0; c < cases.size(); ++c) {
    print_pile_force_summary(io.report, piles.table(cases[c]), piles.mesh, 100, static_cast<int>(c) + 1,
                             model::UnitsOption::kips_inches, maxima);
  }
  const std::string text = io.report_text.str();

  // Case 1's table, row by row (the order of sections fixes which line is which).
  const std::vector<std::string> case1 = {row(1, 50.0), row(2, 40.0), row(1, -7.0), row(2, 0.0),
                                          row(1, 0.0), row(2, 3.0)};
  for (const auto& l : case1) EXPECT_TRUE(has_line(text, l)) << l;
  EXPECT_TRUE(has_line(text, moment_row(1, 101, 120.0, -25.0)));
  EXPECT_TRUE(has_line(text, moment_row(2, 103, 120.0, 8.0)));    // about 3, pile 2 node 1
  EXPECT_TRUE(has_line(text, moment_row(2, 104, 240.0, -60.0)));  // case 2, at the tip
  EXPECT_TRUE(has_line(text, moment_row(1, 102, 240.0, 33.0)));   // case 2, about 3 at the tip
  EXPECT_TRUE(has_line(text, moment_row(1, 1, 0.0, 0.0)));        // an empty pile: the head, depth 0
  EXPECT_TRUE(has_line(text, " SUMMARY OF PILE FORCES FOR LOAD CASE   3:"));

  const struct {
    MaximumEntry entry;
    double value;
    int load_case;
    int pile;
  } expected[] = {
      {MaximumEntry::shear_2, -9.0, 3, 1},        {MaximumEntry::shear_3, -11.0, 2, 2},
      {MaximumEntry::moment_2, -60.0, 2, 2},      {MaximumEntry::moment_3, 33.0, 2, 1},
      {MaximumEntry::axial_force, 70.0, 3, 2},    {MaximumEntry::torsional_force, -6.5, 3, 1},
      {MaximumEntry::axial_soil, 0.0, 0, 0},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(static_cast<int>(e.entry));
    EXPECT_EQ(maxima[e.entry].value, e.value);
    EXPECT_EQ(maxima[e.entry].load_case, e.load_case);
    EXPECT_EQ(maxima[e.entry].pile, e.pile);
  }

  print_final_maxima(io.report, maxima, false, model::UnitsOption::kips_inches);
  const std::string all = io.report_text.str();
  EXPECT_TRUE(has_line(all, maximum_row(" Max torsional force       ", -6.5, 3, 1, "(Kip-in)")));
  EXPECT_TRUE(has_line(all, maximum_row(" Max axial force           ", 70.0, 3, 2, "(Kips)")));
  EXPECT_FALSE(has_line(all, maximum_row(" Max torsional soil force  ", 0.0, 0, 0, "(Kip-in)")));
}

// Units option 3: moments and depths print in kip-feet and feet, the maxima
// keep kip-inches.
TEST(PileForceSummary, MixedUnitsPrintFeetAndKeepInches) {
  const TwoPiles piles;
  CapturedIo io;
  model::ResultMaxima maxima;
  print_pile_force_summary(io.report, piles.table({{0, 1, 10, -240.0}}), piles.mesh, 100, 1,
                           model::UnitsOption::english_mixed, maxima);
  EXPECT_TRUE(has_line(io.report_text.str(), moment_row(1, 101, 10.0, -20.0)));
  EXPECT_EQ(maxima[MaximumEntry::moment_2].value, -240.0);
}

// The three parts of the final table each stay under the heading: a part
// that no longer fits starts a page with the heading repeated.
TEST(FinalMaxima, APartThatDoesNotFitRepeatsTheHeading) {
  CapturedIo io;
  set_page_position(io.report, 1, 66 - 13 - 1);
  model::ResultMaxima maxima;
  print_final_maxima(io.report, maxima, true, model::UnitsOption::kips_inches);
  const std::string text = io.report_text.str();
  int headings = 0;
  for (const auto& l : text_lines(text)) headings += l == " ***** Final Maximums for all load cases *****";
  EXPECT_EQ(headings, 2);
  EXPECT_TRUE(has_line(text, maximum_row(" Max torsional soil force  ", 0.0, 0, 0, "(Kip-in)")));
  EXPECT_TRUE(has_line(text, format_lines("(10X,'Result Type',17X,'Value      Load     Pile')")[0]));
}

// Every row names its unit, and each value reads in the unit of the per-case
// table it is the largest of: the maxima keep the computing units (kips and
// inches in option 3), while option 3's pile force tables print moments and
// torques in kip-feet (1 kip-ft = 12 kip-in), its soil resistance table the
// soil torque in kip-inches, its displacement tables inches.
TEST(FinalMaxima, EachRowInTheUnitsOfItsCaseTable) {
  model::ResultMaxima maxima;
  maxima.raise(MaximumEntry::shear_2, 12.5, 1, 2);
  maxima.raise(MaximumEntry::moment_2, 1493.0, 1, 3);
  maxima.raise(MaximumEntry::moment_3, -240.0, 2, 1);
  maxima.raise(MaximumEntry::torsional_force, -60.0, 2, 4);
  maxima.raise(MaximumEntry::axial_soil, 8.0, 1, 1);
  maxima.raise(MaximumEntry::torsional_soil, 24.0, 2, 2);
  maxima.raise(MaximumEntry::head_x, 0.25, 1, 2);
  struct Row {
    const char* label;
    double value;
    int load_case;
    int pile;
    const char* unit;
  };
  struct Case {
    const char* what;
    model::UnitsOption units;
    std::vector<Row> rows;
  };
  const Case cases[] = {
      {"kips and inches",
       model::UnitsOption::kips_inches,
       {{" Max shear in 2 direction  ", 12.5, 1, 2, "(Kips)"},
        {" Max moment in 2 direction ", 1493.0, 1, 3, "(Kip-in)"},
        {" Max moment in 3 direction ", -240.0, 2, 1, "(Kip-in)"},
        {" Max torsional force       ", -60.0, 2, 4, "(Kip-in)"},
        {" Max axial soil force      ", 8.0, 1, 1, "(Kips)"},
        {" Max torsional soil force  ", 24.0, 2, 2, "(Kip-in)"},
        {" Max displacement in x     ", 0.25, 1, 2, "(in)"}}},
      {"kN and metres",
       model::UnitsOption::metric_m_kn,
       {{" Max shear in 2 direction  ", 12.5, 1, 2, "(kN)"},
        {" Max moment in 2 direction ", 1493.0, 1, 3, "(kN-M)"},
        {" Max torsional force       ", -60.0, 2, 4, "(kN-M)"},
        {" Max axial soil force      ", 8.0, 1, 1, "(kN)"},
        {" Max torsional soil force  ", 24.0, 2, 2, "(kN-M)"},
        {" Max displacement in x     ", 0.25, 1, 2, "(M)"}}},
      {"kN and millimetres",
       model::UnitsOption::metric_mm_kn,
       {{" Max shear in 2 direction  ", 12.5, 1, 2, "(kN)"},
        {" Max moment in 2 direction ", 1493.0, 1, 3, "(kN-mm)"},
        {" Max torsional force       ", -60.0, 2, 4, "(kN-mm)"},
        {" Max torsional soil force  ", 24.0, 2, 2, "(kN-mm)"},
        {" Max displacement in x     ", 0.25, 1, 2, "(mm)"}}},
      {"kips and feet",
       model::UnitsOption::english_mixed,
       {{" Max shear in 2 direction  ", 12.5, 1, 2, "(Kips)"},
        {" Max moment in 2 direction ", 124.41666666666667, 1, 3, "(Kip-ft)"},
        {" Max moment in 3 direction ", -20.0, 2, 1, "(Kip-ft)"},
        {" Max torsional force       ", -5.0, 2, 4, "(Kip-ft)"},
        {" Max axial soil force      ", 8.0, 1, 1, "(Kips)"},
        {" Max torsional soil force  ", 24.0, 2, 2, "(Kip-in)"},
        {" Max displacement in x     ", 0.25, 1, 2, "(in)"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CapturedIo io;
    print_final_maxima(io.report, maxima, true, c.units);
    const std::string text = io.report_text.str();
    for (const Row& r : c.rows) {
      EXPECT_TRUE(has_line(text, maximum_row(r.label, r.value, r.load_case, r.pile, r.unit))) << r.label << "\n"
                                                                                               << text;
    }
  }
  // The row as it reads, 1493 kip-in in option 3.
  CapturedIo io;
  print_final_maxima(io.report, maxima, true, model::UnitsOption::english_mixed);
  EXPECT_TRUE(has_line(io.report_text.str(), "   Max moment in 2 direction       0.1244E+03      1        3   (Kip-ft)"));
}

}  // namespace
}  // namespace zandor::report
