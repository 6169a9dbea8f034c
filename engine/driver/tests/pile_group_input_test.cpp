#include "zandor/driver/pile_group_input.h"

#include <gtest/gtest.h>

#include <array>

#include "zandor/common/testing/report_testing.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "zandor/common/testing/reader_testing.h"
#include "zandor/common/diagnostics.h"
#include "zandor/common/report.h"
#include "zandor/common/run_stop.h"
#include "zandor/deck/testing/held_reader.h"
#include "zandor/model/run_blocks.h"
#include "zandor/fem/frame_element.h"
#include "zandor/soil/pile_geometry.h"

namespace zandor::driver {
namespace {

// A reader over the text positioned after the header of `section`, with the
// engine's screen and report; the sections' records are parsed from the same
// text, their held messages told to the sink.
struct Fixture {
  explicit Fixture(std::string text, const char* section) : text(text), file(std::move(text)) {
    EXPECT_TRUE(file.reader.find_section(section));
    sink.attach(&screen, &report);
  }
  std::string text;
  StringReader file;
  std::ostringstream screen, out;
  Report report{out, "group.in", RunDate{}};
  PageCheck page_check{out, report};
  DiagnosticSink sink;
  SinkEcho echo{sink};
  FreeFormatReader& reader() { return file.reader; }
  deck::MissingDeck missing() {
    deck::HeldReader r(text);
    return deck::read_missing_deck(r.reader, r.echo).value();
  }
  deck::BatterDeck batter() {
    deck::HeldReader r(text);
    return deck::read_batter_deck(r.reader, r.echo).value();
  }
  deck::ColumnDeck column() {
    deck::HeldReader r(text);
    return deck::read_column_deck(r.reader, r.echo).value();
  }
};

// The PILE record's grid lines: the grid line "npx npy", then `after` (the
// spacing lines, and the multiplier lines when `multipliers`).
deck::PileGridLines grid_lines(int npx, int npy, const std::string& after, bool multipliers = false) {
  deck::HeldReader r(std::to_string(npx) + " " + std::to_string(npy) + "\n" + after);
  return deck::read_grid_lines(r.reader, r.echo, deck::DeckSettings{.mode = multipliers ? 0 : 1});
}

std::string lines(std::initializer_list<const char*> ls) {
  std::string s;
  for (const char* l : ls) (s += l) += '\n';
  return s;
}

TEST(ReadPileSpacings, RepeatRuleAndGroupWidths) {
  struct Case {
    const char* what;
    int npx, npy;
    const char* xline;
    const char* yline;
    std::vector<double> sx, sy;
    double wx, wy;
  };
  const Case cases[] = {
      {"short line repeats its last value", 4, 2, "12 12", "8", {12, 12, 12}, {8}, 36, 8},
      {"a zero repeats the previous", 4, 2, "12 0 15", "8", {12, 12, 12}, {8}, 36, 8},
      {"every value after the first zero", 4, 3, "10 0 12", "6 7", {10, 10, 10}, {6, 7}, 30, 13},
      {"one row in X: its card is still read", 1, 3, "99", "5", {}, {5, 5}, 0, 10},
      {"expressions", 3, 2, "3*4 2.5E1", "8", {12, 25}, {8}, 37, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f(lines({"PILE"}), "PILE");
    std::vector<double> sx(static_cast<std::size_t>(c.npx - 1), -1.0);
    std::vector<double> sy(static_cast<std::size_t>(c.npy - 1), -1.0);
    const GroupWidths w =
        pile_spacings(grid_lines(c.npx, c.npy, lines({c.xline, c.yline, "NEXT"})), f.echo, f.sink, sx, sy);
    EXPECT_EQ(sx, c.sx);
    EXPECT_EQ(sy, c.sy);
    EXPECT_DOUBLE_EQ(w.x, c.wx);
    EXPECT_DOUBLE_EQ(w.y, c.wy);
    EXPECT_TRUE(f.out.str().empty());
  }
}

TEST(ReadPileSpacings, BadGridOrFirstSpacingStops) {
  struct Case {
    const char* what;
    int npx, npy;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"first X spacing 0", 3, 2, "0 10\n8\n",
       " *** ERROR - First pile spacing in X =  0.0000     - it must be greater than 0.0"},
      {"blank X card", 3, 2, "\n8\n",
       " *** ERROR - First pile spacing in X =  0.0000     - it must be greater than 0.0"},
      {"negative first Y spacing", 3, 2, "10\n-8\n",
       " *** ERROR - First pile spacing in Y = -8.0000     - it must be greater than 0.0"},
      {"NPX 0", 0, 2, "10\n8\n", " *** ERROR - NPX =     0 - the pile group needs at least 1 pile in X"},
      {"NPY negative", 2, -1, "10\n8\n",
       " *** ERROR - NPY =    -1 - the pile group needs at least 1 pile in Y"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f("PILE\n", "PILE");
    std::vector<double> sx(4), sy(4);
    EXPECT_THROW(pile_spacings(grid_lines(c.npx, c.npy, c.text), f.echo, f.sink, sx, sy), RunStop);
    EXPECT_EQ(f.screen.str(), std::string(c.message) + "\n");
    EXPECT_EQ(f.out.str(), std::string(c.message) + "\n");
  }
}

TEST(ReadRows, RealRowsHoldOneValuePerPileRow) {
  // A 50-pile row, continued over five lines: more values than a fixed
  // 40-value buffer would hold.
  std::string row;
  for (int i = 1; i <= 50; ++i) {
    row += std::to_string(i) + ".5 ";
    if (i % 10 == 0 && i < 50) row += "\\\n";
  }
  Fixture f("PILE\n", "PILE");
  std::vector<double> a(50, -1.0), b(3, -1.0);
  py_multipliers(grid_lines(50, 3, lines({"1", "1", row.c_str(), "0.8 0.6"}), true), f.echo, a, b);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(a[static_cast<std::size_t>(i)], i + 1.5) << i;
  EXPECT_NEAR(b[0], 0.8, 1e-15);
  EXPECT_NEAR(b[1], 0.6, 1e-15);
  EXPECT_EQ(b[2], 0.0);  // a short line leaves 0.0
}

TEST(ReadRows, IntRowsAndMissingPositions) {
  // A short line gives 0; a key ends the positional values.
  Fixture f(lines({"MISSING", "3", "2 1", "3", "1 2 L=9"}), "MISSIN");
  EXPECT_EQ(f.missing().positions, (std::vector<std::array<int, 2>>{{2, 1}, {3, 0}, {1, 2}}));

  struct Case {
    const char* what;
    const char* text;
    int nmiss;
    const char* message;  // nullptr: accepted
  };
  const Case cases[] = {
      {"inside the grid", "2 1\n3 2\n", 2, nullptr},
      {"X position beyond NPX", "4 1\n", 1,
       " *** ERROR - Missing pile position     4     1 is outside the grid of   3 x   2 piles"},
      {"Y position 0 (a short card)", "2\n", 1,
       " *** ERROR - Missing pile position     2     0 is outside the grid of   3 x   2 piles"},
      {"the same position twice", "2 1\n2 1\n", 2, " *** ERROR - Missing pile position     2     1 is given twice"},
      {"every position", "1 1\n2 1\n3 1\n1 2\n2 2\n3 2\n", 6,
       " *** ERROR - All     6 pile positions are missing - no pile is left"},
      {"a negative count", "", -2, " *** ERROR - Number of missing piles =    -2 - it must not be negative"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture m("MISSING\n" + std::to_string(c.nmiss) + "\n" + c.text, "MISSIN");
    std::vector<int> missing(static_cast<std::size_t>(2 * std::max(c.nmiss, 0)));
    if (c.message == nullptr) {
      read_missing_positions(m.missing(), m.echo, m.sink, missing, c.nmiss, 3, 2);
      EXPECT_EQ(missing, (std::vector<int>{2, 1, 3, 2}));
    } else {
      EXPECT_THROW(read_missing_positions(m.missing(), m.echo, m.sink, missing, c.nmiss, 3, 2), RunStop);
      EXPECT_EQ(m.out.str(), std::string(c.message) + "\n");
    }
  }
}

TEST(PyMultipliers, EveryRowThatHoldsPilesNeedsAPositiveOne) {
  // A 3 x 2 grid: the X line's first nX values and the Y line's first nY
  // are the rows' multipliers, nX and nY the positions holding a pile; the
  // pre-processor leaves the others off its lines, so they read as 0.0.
  struct Case {
    const char* what;
    const char* lines;
    std::vector<int> missing;
    const char* message;  // nullptr: accepted
  };
  const Case cases[] = {
      {"every row positive", "0.3 0.4 0.8\n0.5 0.9\n", {}, nullptr},
      {"an empty X position needs none", "0.4 0.8\n0.5 0.9\n", {2, 1, 2, 2}, nullptr},
      {"the lines left out: the next section's header read as a line", "SOIL\n L=1\n", {},
       " *** ERROR - P-Y multiplier   1 in X =  0.0000     - a row of piles needs one greater than 0.0"},
      {"a short X line", "0.3 0.4\n0.5 0.9\n", {},
       " *** ERROR - P-Y multiplier   3 in X =  0.0000     - a row of piles needs one greater than 0.0"},
      {"a negative Y multiplier", "0.3 0.4 0.8\n0.5 -0.9\n", {},
       " *** ERROR - P-Y multiplier   2 in Y =-0.90000     - a row of piles needs one greater than 0.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f("PILE\n", "PILE");
    std::vector<double> x(3, -1.0), y(2, -1.0);
    py_multipliers(grid_lines(3, 2, std::string("10\n8\n") + c.lines, true), f.echo, x, y);
    if (c.message == nullptr) {
      EXPECT_NO_THROW(check_py_multipliers(x, y, c.missing, f.sink));
      EXPECT_DOUBLE_EQ(x[0], std::stod(c.lines));
    } else {
      EXPECT_THROW(check_py_multipliers(x, y, c.missing, f.sink), RunStop);
      EXPECT_EQ(f.out.str(), std::string(c.message) + "\n");
    }
  }
}

constexpr const char* kOldForm = " *** Warning - Batter in old format (?/12) - converted";

TEST(ReadBatter, RangesListsAndSinglePilesWithTheirEcho) {
  // 3 x 3 group, 9 piles.
  Fixture f(lines({"BATTER", "1 4 1 X=0.25", "P= 2 5 9 Y=-2", "3 X=0.1 Y=0.2", "", "6 X=0.3"}), "BATTER");
  std::vector<double> table(27, 0.0);
  read_batter(f.batter(), f.echo, f.sink, f.report, table, 9, 3);
  const std::vector<double> bx = {3.0, 0.0, 0.1 * 12, 3.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  const std::vector<double> by = {0.0, -2.0, 0.2 * 12, 0.0, -2.0, 0.0, 0.0, 0.0, -2.0};
  for (int p = 0; p < 9; ++p) {
    EXPECT_DOUBLE_EQ(table[static_cast<std::size_t>(p)], bx[static_cast<std::size_t>(p)]) << p;
    EXPECT_DOUBLE_EQ(table[static_cast<std::size_t>(p + 9)], by[static_cast<std::size_t>(p)]) << p;
    EXPECT_EQ(table[static_cast<std::size_t>(p + 18)], 0.0);
  }
  // Pile 2 is reset by the P= line: the second card's X= is absent, so 0.0.
  // The blank card ends the section: pile 6 keeps no batter.
  const std::string expected = lines({
      "",
      " BATTERED PILE SPECIFICATION",
      " PILE   X-BAT  Y-BAT",
      "   1    0.25   0.00",
      "   2    0.25   0.00",
      "   3    0.25   0.00",
      "   4    0.25   0.00",
      kOldForm,
      "   2    0.00  -0.17",
      "   5    0.00  -0.17",
      "   9    0.00  -0.17",
      "   3    0.10   0.20",
  });
  EXPECT_EQ(f.out.str(), expected);
  EXPECT_EQ(f.screen.str(), std::string("\n") + kOldForm + "\n\n");
  EXPECT_EQ(f.report.lines_used(), 1 + 3 + 4 + 1 + 3 + 1);
}

TEST(ReadBatter, CornerBatterSignsByPilePosition) {
  // 3 x 3 group: pile 1 first of the first row, 3 = NPX last of it, 9 the last pile.
  Fixture f(lines({"BATTER", "P= 1 3 9 5 C=-3 X=0.4 Y=0.4", ""}), "BATTER");
  std::vector<double> table(27, 0.0);
  read_batter(f.batter(), f.echo, f.sink, f.report, table, 9, 3);
  // |C| = 3 is the old form: 3/12 = 0.25 along the diagonal, 0.25/sqrt(2) per direction.
  const double d = 12.0 * 0.25 / std::sqrt(2.0);
  struct Case {
    int pile;
    double bx, by;
  };
  const Case cases[] = {{1, -d, d}, {3, d, d}, {9, d, -d}, {5, -d, -d}, {2, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pile);
    EXPECT_NEAR(table[static_cast<std::size_t>(c.pile - 1)], c.bx, 1e-15);
    EXPECT_NEAR(table[static_cast<std::size_t>(c.pile - 1 + 9)], c.by, 1e-15);
  }
  EXPECT_EQ(f.out.str(), lines({"", " BATTERED PILE SPECIFICATION", " PILE   X-BAT  Y-BAT", kOldForm,
                                "   1   -0.18   0.18", "   3    0.18   0.18", "   9    0.18  -0.18",
                                "   5   -0.18  -0.18"}));
}

TEST(ReadBatter, EmptySectionAndBadPileNumbers) {
  {
    Fixture f(lines({"BATTER", "LOAD"}), "BATTER");
    std::vector<double> table(6, 0.0);
    read_batter(f.batter(), f.echo, f.sink, f.report, table, 2, 2);
    EXPECT_EQ(table, std::vector<double>(6, 0.0));
    EXPECT_TRUE(f.out.str().empty());
  }
  struct Case {
    const char* what;
    const char* card;
    const char* message;
  };
  const Case cases[] = {
      {"last beyond the piles", "3 5 1 X=0.1", " *** ERROR - Pile number     5 in BATTER is outside the piles 1 to     4"},
      {"list entry beyond", "P= 2 7 X=0.1", " *** ERROR - Pile number     7 in BATTER is outside the piles 1 to     4"},
      {"negative first", "-1 X=0.1", " *** ERROR - Pile number    -1 in BATTER is outside the piles 1 to     4"},
      {"a huge step", "1 3 2147483647 X=0.1", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f(lines({"BATTER", c.card, " 0"}), "BATTER");
    std::vector<double> table(12, 0.0);
    if (c.message == nullptr) {
      read_batter(f.batter(), f.echo, f.sink, f.report, table, 4, 2);
      EXPECT_NEAR(table[0], 1.2, 1e-15);
      EXPECT_EQ(table[1], 0.0);
    } else {
      EXPECT_THROW(read_batter(f.batter(), f.echo, f.sink, f.report, table, 4, 2), RunStop);
      EXPECT_NE(f.out.str().find(c.message), std::string::npos) << f.out.str();
      EXPECT_EQ(table, std::vector<double>(12, 0.0));
    }
  }
}

TEST(ReadColumnSprings, SpringsLoadsAndEcho) {
  Fixture f(lines({"COLUMN", "S=100 200 300 0 50 0", "S=1000 2000 3000 0 0 0", "1 L=2 F=10 0 -5",
                   "2 L=2 F=1.5 2 3 4 5 6", "1 L=1 F=7", "0", "1 L=1 F=99"}),
            "COLUMN");
  std::vector<double> springs(12, -1.0), loads(36, -1.0);
  read_column_springs(f.column(), f.echo, f.sink, f.report, springs, loads, 3);
  // Neither end has a torsional spring: the tip gets 1.0E14.
  EXPECT_EQ(springs, (std::vector<double>{100, 1000, 200, 2000, 300, 3000, 0, 0, 50, 0, 0, 1.0e14}));
  // Load case 2: top in row 3, tip in row 4 (from 1); case 1's top from the
  // third card; the end code 0 stops before case 2's second pair line.
  std::vector<double> expected(36, 0.0);
  auto set = [&](int row, std::vector<double> v) {
    for (std::size_t d = 0; d < v.size(); ++d) expected[static_cast<std::size_t>(row - 1) + 6 * d] = v[d];
  };
  set(3, {10, 0, -5});
  set(4, {1.5, 2, 3, 4, 5, 6});
  set(1, {7});
  EXPECT_EQ(loads, expected);
  const std::string echo = lines({
      "",
      "-- Spring supports for Column Analysis ---",
      " End                          Springs Applied",
      "         X-dir      Y-Dir        Z-Dir      Theta-X     Theta-Y    Theta-Z",
      "",
      " Top    100.0       200.0       300.0       0.000       50.00       0.000    ",
      " Tip    1000.       2000.       3000.       0.000       0.000       0.000    ",
      "",
      "",
      " *** Summary of Load Cases ***",
      "",
      "  NODE  LOAD         X         Y         Z        XX        YY        ZZ",
      " Top       2   10.       0.0      -5.0       0.0       0.0       0.0    ",
      " Tip       2   1.5       2.0       3.0       4.0       5.0       6.0    ",
      " Top       1   7.0       0.0       0.0       0.0       0.0       0.0    ",
  });
  EXPECT_EQ(f.out.str(), echo);
  // Every line written is counted: the spring heading (5), two spring rows,
  // the load heading (5) and three load rows.
  EXPECT_EQ(f.report.lines_used(), 1 + 5 + 2 + 5 + 3);
}

// A column saved with zero tip loads: its load lines give the top only, one
// line a case. Each case's top takes its line and no tip is loaded; the
// echo names the end and the case of each line, and nothing else.
TEST(ReadColumnSprings, TopOnlyLinesEchoTheCasesTheyLoad) {
  Fixture f(lines({"COLUMN", "S=0,0,0,0,0,0", "S=1e20,1e20,1e20,1e20,1e20,1e20",
                   "1 L= 1 F= 8.,3.,-150.,0.,0.,0.", "1 L= 2 F= -4.,6.,-300.,0.,0.,100.", "PILE"}),
            "COLUMN");
  std::vector<double> springs(12), loads(24, -1.0);
  read_column_springs(f.column(), f.echo, f.sink, f.report, springs, loads, 2);
  // Rows 1 to 4 (from 1): case 1 top, case 1 tip, case 2 top, case 2 tip;
  // row r of direction d at r - 1 + 4 d.
  const std::vector<double> expected{8, 0, -4, 0, 3, 0, 6, 0, -150, 0, -300, 0,
                                     0, 0, 0,  0, 0, 0, 0, 0, 0,    0, 100,  0};
  EXPECT_EQ(loads, expected);
  const std::vector<std::string> echoed = text_lines(f.out.str());
  const std::vector<std::string> rows(std::find(echoed.begin(), echoed.end(),
                                                "  NODE  LOAD         X         Y         Z        XX        YY        ZZ") +
                                          1,
                                      echoed.end());
  EXPECT_EQ(rows, (std::vector<std::string>{
                      " Top       1   8.0       3.0     -0.15E+03   0.0       0.0       0.0    ",
                      " Top       2  -4.0       6.0     -0.30E+03   0.0       0.0      0.10E+03",
                  }));
}

TEST(ReadColumnSprings, FeetOfTheMixedFormBecomeInches) {
  // Rotational springs in kip-ft/rad and moments in kip-ft: x 12. The
  // torsional guard's 1.0E14 is already in inches and stays.
  Fixture f(lines({"COLUMN", "S=100 200 300 10 50 0", "S=1 2 3 0 0 0", "1 L=1 F=10 0 -5 2 0.5 1", "0"}), "COLUMN");
  std::vector<double> springs(12, -1.0), loads(12, -1.0);
  read_column_springs(f.column(), f.echo, f.sink, f.report, springs, loads, 1, model::UnitsOption::english_mixed);
  EXPECT_EQ(springs, (std::vector<double>{100, 1, 200, 2, 300, 3, 120, 0, 600, 0, 0, 1.0e14}));
  EXPECT_EQ(loads, (std::vector<double>{10, 0, 0, 0, -5, 0, 24, 0, 6, 0, 12, 0}));
}

// The end springs laid out end by end per direction; only the rotational
// ones of the mixed form (kip-ft/rad) change: 1 kip-ft is 12 kip-in.
TEST(ReadColumnSprings, EndSpringsInAnalysisUnits) {
  const std::array<std::array<double, 6>, 2> given{{{100, 200, 300, 10, 50, -2}, {1, 2, 3, 4, 0, 6}}};
  struct Case {
    const char* what;
    model::UnitsOption units;
    std::array<double, 12> expected;
  };
  const Case cases[] = {
      {"kips and inches", model::UnitsOption::kips_inches, {100, 1, 200, 2, 300, 3, 10, 4, 50, 0, -2, 6}},
      {"kN and m", model::UnitsOption::metric_m_kn, {100, 1, 200, 2, 300, 3, 10, 4, 50, 0, -2, 6}},
      {"kN and mm", model::UnitsOption::metric_mm_kn, {100, 1, 200, 2, 300, 3, 10, 4, 50, 0, -2, 6}},
      {"kips and feet", model::UnitsOption::english_mixed, {100, 1, 200, 2, 300, 3, 120, 48, 600, 0, -24, 72}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(column_springs_in_analysis_units(given, c.units), c.expected);
  }
}

TEST(ReadColumnSprings, TorsionGuardAndBadLoadCase) {
  struct Case {
    const char* top;
    const char* tip;
    double tip_rz;
  };
  const Case cases[] = {{"S=0 0 0 0 0 0", "S=0 0 0 0 0 0", 1.0e14}, {"S=0 0 0 0 0 5", "S=0", 0.0},
                        {"S=0", "S=0 0 0 0 0 2", 2.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.top);
    Fixture f(lines({"COLUMN", c.top, c.tip, "0"}), "COLUMN");
    std::vector<double> springs(12), loads(12);
    read_column_springs(f.column(), f.echo, f.sink, f.report, springs, loads, 1);
    EXPECT_EQ(springs[11], c.tip_rz);
  }
  // The guard is 1.0E14 kip-in/rad in every option: kN-m and kN-mm per radian.
  const std::pair<model::UnitsOption, double> guards[] = {
      {model::UnitsOption::kips_inches, 1.0e14},
      {model::UnitsOption::english_mixed, 1.0e14},
      {model::UnitsOption::metric_m_kn, 1.0e14 * 4.4482216152605 * 0.0254},
      {model::UnitsOption::metric_mm_kn, 1.0e14 * 4.4482216152605 * 25.4}};
  for (const auto& [units, guard] : guards) {
    Fixture g(lines({"COLUMN", "S=0", "S=0", "0"}), "COLUMN");
    std::vector<double> springs(12), loads(12);
    read_column_springs(g.column(), g.echo, g.sink, g.report, springs, loads, 1, units);
    EXPECT_NEAR(springs[11], guard, 1e-12 * guard) << static_cast<int>(units);
  }
  Fixture f(lines({"COLUMN", "S=0", "S=0", "1 L=3 F=1"}), "COLUMN");
  std::vector<double> springs(12), loads(24);
  EXPECT_THROW(read_column_springs(f.column(), f.echo, f.sink, f.report, springs, loads, 2), RunStop);
  EXPECT_EQ(f.screen.str(),
            " *** ERROR - COLUMN load case number L=     3 is outside the load cases 1 to     2\n");
}

// A 3 x 2 group read from its input, position (2, 1) empty, pile 2 battered
// 5 in 12 in X, heads 24 above the ground: plan and node coordinates and the
// element lengths against hand values.
TEST(PileGroup, ThreeByTwoWithMissingBatteredAndFreeLength) {
  const std::string text = lines({"PILE", "10 12", "8", "MISSING", "1", "2 1", "BATTER", "2 X=5", "SOIL"});
  Fixture f(text, "PILE");
  const int npx = 3;
  const int npy = 2;
  const double pile_length = 400.0;
  const double z = 24.0;  // the heads above the ground
  const int n = 6;
  std::vector<double> sx(2), sy(1);
  pile_spacings(grid_lines(npx, npy, "10 12\n8\n"), f.echo, f.sink, sx, sy);
  ASSERT_TRUE(f.reader().find_section("MISSIN"));
  std::vector<int> missing(2);
  read_missing_positions(f.missing(), f.echo, f.sink, missing, 1, npx, npy);
  const int piles = soil::pile_count(npx, npy, 1);
  ASSERT_EQ(piles, 5);
  ASSERT_TRUE(f.reader().find_section("BATTER"));
  std::vector<double> table(3 * 5, 0.0);
  read_batter(f.batter(), f.echo, f.sink, f.report, table, piles, npx);
  std::vector<double> plan(2 * 5);
  soil::pile_coordinates(plan, missing, piles, 1, sx, sy, npx, npy);
  std::vector<double> nodes(3 * 5 * n);
  soil::pile_batter_geometry(nodes, plan, piles, table, n, pile_length, z, f.sink);

  // Row 1 at y = 8 (pile 1 at x = 0, position 2 empty, pile 2 at x = 22),
  // row 2 at y = 0.
  EXPECT_EQ(plan, (std::vector<double>{0, 22, 0, 10, 22, 8, 8, 0, 0, 0}));
  // Vertical piles: Le = (400 - 24) / 4 = 94. Pile 2: s = 13, free length
  // along the axis 13 x 24 / 12 = 26, Le = (400 - 26) / 4 = 93.5.
  EXPECT_EQ(table, (std::vector<double>{0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 94, 93.5, 94, 94, 94}));
  auto node = [&](int p, int k, int col) { return nodes[static_cast<std::size_t>(p * n + k + 5 * n * col)]; };
  const double vz[] = {0, 24, 118, 212, 306, 400};
  for (int k = 0; k < n; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(node(3, k, 0), 10.0);  // pile 4 at (10, 0)
    EXPECT_EQ(node(3, k, 1), 0.0);
    EXPECT_DOUBLE_EQ(node(3, k, 2), vz[k]);
    // Pile 2 from (22, 8): 10 out in X over the free height, then 93.5 x 5/13 per element.
    const double x = k == 0 ? 22.0 : 32.0 + (k - 1) * 93.5 * 5.0 / 13.0;
    const double z = k == 0 ? 0.0 : 24.0 + (k - 1) * 93.5 * 12.0 / 13.0;
    EXPECT_NEAR(node(1, k, 0), x, 1e-12);
    EXPECT_EQ(node(1, k, 1), 8.0);
    EXPECT_NEAR(node(1, k, 2), z, 1e-12);
  }
  // The top element spans the free length along the axis.
  const model::PileMesh mesh{.piles = piles, .nodes_per_pile = n, .batter_table = table,
                             .free_height = z, .pile_length = pile_length};
  EXPECT_DOUBLE_EQ(fem::frame_element_length(mesh, 1, fem::PileElementPlace::top), 26.0);
  EXPECT_DOUBLE_EQ(fem::frame_element_length(mesh, 0, fem::PileElementPlace::top), 24.0);
  EXPECT_DOUBLE_EQ(fem::frame_element_length(mesh, 1, fem::PileElementPlace::regular), 93.5);
}

}  // namespace
}  // namespace zandor::driver
