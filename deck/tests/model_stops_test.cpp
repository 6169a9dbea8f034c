// The limits of the values the run stops on, at and beside each bound: the
// engine and Retrieve both take these rules, so a bound moved by one step
// would refuse a file the other program runs.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <limits>
#include <string>
#include <vector>

#include "zandor/deck/combination_deck.h"
#include "zandor/deck/model_stops.h"
#include "zandor/deck/section_codes.h"
#include "zandor/deck/structure_domains.h"

namespace zandor::deck {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

// The cap's shells: D_m = E / (1 - U^2) [[1, U, 0], [U, 1, 0], [0, 0, (1 - U) / 2]]
// and the plate's G t^3 / 12, G t / 1.2 with G = E / 2(1 + U) must be finite
// and positive, and the material isotropic (bulk modulus E / 3(1 - 2U) > 0).
TEST(ModelStops, CapMaterialWithinTheIsotropicRange) {
  const struct {
    const char* what;
    double e, nu, g;
    bool stops;
  } cases[] = {
      {"concrete", 3600.0, 0.2, 0.0, false},
      {"U just above -1", 3600.0, -0.999, 0.0, false},
      {"U of -1: D_m and G infinite", 3600.0, -1.0, 0.0, true},
      {"U below -1", 3600.0, -1.5, 0.0, true},
      {"U just below 0.5", 3600.0, 0.499, 0.0, false},
      {"U of 0.5: no bulk modulus", 3600.0, 0.5, 0.0, true},
      {"U of 1: D_m infinite", 3600.0, 1.0, 0.0, true},
      {"U not a number", 3600.0, nan, 0.0, true},
      {"E of 0", 0.0, 0.2, 0.0, true},
      {"E negative", -3600.0, 0.2, 0.0, true},
      {"E infinite", inf, 0.2, 0.0, true},
      {"E not a number", nan, 0.2, 0.0, true},
      {"a G of its own", 3600.0, 0.2, 1500.0, false},
      {"a negative G", 3600.0, 0.2, -1500.0, true},
      {"an infinite G", 3600.0, 0.2, inf, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(cap_material_stop(c.e, c.nu, c.g).has_value(), c.stops);
  }
}

TEST(ModelStops, CapRuleWeightAndThickness) {
  for (const double r : {cap_rule_weight_unset, 1.0, 0.5, 1e-9}) EXPECT_FALSE(cap_rule_weight_stop(r)) << r;
  for (const double r : {0.0, -0.5, 1.0000001, 2.0, nan}) EXPECT_TRUE(cap_rule_weight_stop(r)) << r;
  EXPECT_FALSE(cap_thickness_stop(48.0, false));
  EXPECT_FALSE(cap_thickness_stop(0.0, true));
  EXPECT_TRUE(cap_thickness_stop(0.0, false));
  EXPECT_TRUE(cap_thickness_stop(-10.0, false));
  EXPECT_TRUE(cap_thickness_stop(nan, false));
}

// Remaining cap cells need the CAP section; a grid whose cells are all
// removed (or a single row) has none to give.
TEST(ModelStops, CapSectionWhereCellsRemain) {
  EXPECT_FALSE(cap_section_stop(true, true));
  EXPECT_FALSE(cap_section_stop(false, false));
  const auto stop = cap_section_stop(false, true);
  ASSERT_TRUE(stop);
  ASSERT_EQ(stop->lines().size(), 3u);
  EXPECT_EQ(stop->lines()[1], " *** ERROR - THE STRUCTURE HAS PILE CAP CELLS BUT THE INPUT HAS NO CAP SECTION");
}

// The combinations take one type code per load case: 50 cases and 50
// distinct codes (places 0 to 49) at most.
TEST(ModelStops, CombinationCasesAndTypeCodesAtFifty) {
  for (const int cases : {0, 1, 50}) EXPECT_FALSE(combination_case_count_stop(cases)) << cases;
  for (const std::size_t place : {0u, 49u}) EXPECT_FALSE(combination_type_code_stop(place)) << place;
  const auto cases = combination_case_count_stop(51);
  ASSERT_TRUE(cases);
  EXPECT_EQ(cases->lines().front(), " *** ERROR - More than 50 load cases given with load combinations");
  const auto codes = combination_type_code_stop(50);
  ASSERT_TRUE(codes);
  EXPECT_EQ(codes->lines().front(), " *** ERROR - More than 50 load type codes (T=) in the LOAD section");
}

// The partial-fixity factor scales a capacity down: 1 or less, within the
// 4-byte rounding of 1.
TEST(ModelStops, PartialFixityAtMostOne) {
  for (const double p : {1.0, 0.5, 0.0, -1.0, 1.000009}) EXPECT_FALSE(partial_fixity_stop(p)) << p;
  EXPECT_FALSE(partial_fixity_stop(std::nullopt));
  for (const double p : {1.00001, 1.01, 2.0, inf}) EXPECT_TRUE(partial_fixity_stop(p)) << p;
}

// The heads' height over the ground within the first segment and below the
// whole pile (segments of 20 and 30).
TEST(ModelStops, FreeHeightWithinThePile) {
  const std::vector<double> two{20.0, 30.0};
  const std::vector<double> one{50.0};
  const std::vector<double> tenths{0.3, 0.5};
  const std::vector<double> short_first{0.8, 0.1 + 0.2 - 0.3};  // a second segment of 5.6E-17
  const struct {
    double z;
    const std::vector<double>& lengths;
    const char* words;
  } cases[] = {
      {0.0, two, nullptr},
      {-5.0, two, nullptr},
      {20.0, two, nullptr},
      {20.001, two, "LESS THAN OR EQUAL TO LENGTH OF FIRST PILE SEGMENT"},
      {49.99, one, nullptr},
      {50.0, one, "MUST BE LESS THAN THE PILE LENGTH"},
      {1.0e30, one, "FIRST PILE SEGMENT"},
      // Summed onto a length (a cap elevation less the ground, 0.1 + 0.2 =
      // 0.30000000000000004): on it.
      {0.1 + 0.2, tenths, nullptr},
      {0.3 + 1.0e-6, tenths, "LESS THAN OR EQUAL TO LENGTH OF FIRST PILE SEGMENT"},
      {0.8 - 1.0e-16, short_first, "MUST BE LESS THAN THE PILE LENGTH"},
      {0.8 - 1.0e-6, short_first, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.z);
    const auto stop = free_height_stop(c.z, c.lengths);
    ASSERT_EQ(stop.has_value(), c.words != nullptr);
    if (!stop) continue;
    std::string text;
    for (const std::string& l : stop->lines()) text += l + "\n";
    EXPECT_NE(text.find(c.words), std::string::npos) << text;
  }
}

// IFLEX: 0, 1, 2 and -1 to -5 select a mode; a positive value past 2 is
// run as 0 with a warning, not stopped on.
TEST(ModelStops, SoilOptionBelowMinusFive) {
  for (const int iflex : {2, 0, 7, std::numeric_limits<int>::max(), -1, -5}) EXPECT_FALSE(soil_option_stop(iflex)) << iflex;
  for (const int iflex : {-6, std::numeric_limits<int>::min()}) EXPECT_TRUE(soil_option_stop(iflex)) << iflex;
}

// Every line of a stop, as the run prints it and Retrieve shows it.
std::string all_lines(const std::optional<Message>& m) {
  std::string text;
  if (m) for (const std::string& l : m->lines()) text += l + "\n";
  return text;
}

// The stiffness-run flag: 0 or 1, the value named in a 12-wide field.
TEST(ModelStops, StiffnessRunFlagZeroOrOne) {
  for (const int flag : {0, 1}) EXPECT_FALSE(stiffness_run_stop(flag)) << flag;
  const struct {
    int flag;
    const char* words;
  } cases[] = {
      {2, "(S= of the first CONTROL line) was given as           2\n It must be 0 (no stiffness run) or 1"},
      {-1, "was given as          -1\n"},
      {std::numeric_limits<int>::max(), "was given as  2147483647\n"},
      {std::numeric_limits<int>::min(), "was given as -2147483648\n"},
  };
  for (const auto& c : cases)
    EXPECT_NE(all_lines(stiffness_run_stop(c.flag)).find(c.words), std::string::npos) << all_lines(stiffness_run_stop(c.flag));
}

// Nodes per pile: up to the 51 whose 50 elements the segment table holds,
// the number named in full however large.
TEST(ModelStops, NodesPerPileUpToFiftyOne) {
  for (const int nodes : {3, 17, 51}) EXPECT_FALSE(nodes_per_pile_stop(nodes)) << nodes;
  const struct {
    int nodes;
    const char* words;
  } cases[] = {
      {52, "TOO MANY NODES PER PILE FOR THE PILE SEGMENT TABLE\n Nodes per pile =          52   The largest number allowed =   51"},
      {100000, "Nodes per pile =      100000"},
      {std::numeric_limits<int>::max(), "Nodes per pile =  2147483647"},
  };
  for (const auto& c : cases)
    EXPECT_NE(all_lines(nodes_per_pile_stop(c.nodes)).find(c.words), std::string::npos) << all_lines(nodes_per_pile_stop(c.nodes));
}

// NUMLC: 0 (a foundation-stiffness run, or none to analyse) or more.
TEST(ModelStops, NegativeLoadCaseCount) {
  for (const int numlc : {0, 1, 1000000, std::numeric_limits<int>::max()}) EXPECT_FALSE(load_case_count_stop(numlc)) << numlc;
  EXPECT_NE(all_lines(load_case_count_stop(-1)).find("NUMLC was given as     -1\n It must be 0 or more"), std::string::npos)
      << all_lines(load_case_count_stop(-1));
  EXPECT_TRUE(load_case_count_stop(std::numeric_limits<int>::min()));
}

// A bar count is truncated as read, then 1 to 320 (each bar a steel fibre).
TEST(ModelStops, BarCountAsReadFromOneToTheFibresHeld) {
  const struct {
    double given;
    int read;
    const char* words;  // nullptr: taken
  } cases[] = {
      {1.0, 1, nullptr},
      {1.99, 1, nullptr},
      {320.0, 320, nullptr},
      {320.9, 320, nullptr},
      {0.99, 0, "AT LEAST ONE BAR\n The input number of bars =    0"},
      {0.0, 0, "AT LEAST ONE BAR"},
      {-3.0, -3, "The input number of bars =   -3"},
      {std::nan(""), 0, "AT LEAST ONE BAR"},
      {321.0, 321, "MORE THAN 320 STEEL FIBRES IN THE CROSS SECTION\n The input number of bars =        321"},
      {1.0e20, std::numeric_limits<int>::max(), "The input number of bars = 2147483647"},
      {-1.0e20, std::numeric_limits<int>::min(), "AT LEAST ONE BAR"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    EXPECT_EQ(bar_count_as_read(c.given), c.read);
    const auto stop = bar_count_stop(bar_count_as_read(c.given));
    ASSERT_EQ(stop.has_value(), c.words != nullptr) << all_lines(stop);
    if (c.words) {
      EXPECT_NE(all_lines(stop).find(c.words), std::string::npos) << all_lines(stop);
    }
  }
}

TEST(ModelStops, LoadCasesAgainstTheRunsCases) {
  const struct {
    const char* what;
    std::vector<int> list;  // C= (40 values as the line holds them)
    std::array<int, 3> range;  // L=
    bool stops;
  } cases[] = {
      {"no L=: case 1", {}, {0, 0, 0}, false},
      {"L= 3, the last case", {}, {3, 0, 0}, false},
      {"L= 4", {}, {4, 0, 0}, true},
      {"L= 1 4", {}, {1, 4, 0}, true},
      {"L= 4 1: no case, still past", {}, {4, 1, 0}, true},
      {"L= -2: case 1", {}, {-2, 0, 0}, false},
      {"C= 1 2 3", {1, 2, 3, 0}, {0, 0, 0}, false},
      {"C= 1 1 2: three entries", {1, 1, 2, 0}, {0, 0, 0}, false},
      {"C= 1 1 2 2: four entries", {1, 1, 2, 2, 0}, {0, 0, 0}, true},
      {"C= 1 -1", {1, -1, 0}, {0, 0, 0}, true},
      {"C= 1 4", {1, 4, 0}, {0, 0, 0}, true},
      {"C= 1 0 9: the list ends at 0", {1, 0, 9}, {0, 0, 0}, false},
      {"C= -1 takes L= 2", {-1, 4}, {2, 0, 0}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> list = c.list;
    list.resize(40, 0);
    EXPECT_EQ(load_cases_stop(list, c.range, 3).has_value(), c.stops);
  }
  // With combinations the highest case named, of the whole list, must be a
  // given one.
  EXPECT_EQ(highest_load_case(std::vector<int>{1, 0, 9}, std::array<int, 3>{}), 9);
  EXPECT_EQ(highest_load_case(std::vector<int>{}, std::array<int, 3>{2, 5, 1}), 5);
  EXPECT_TRUE(combination_case_stop("LOAD card", 9, 8));
  EXPECT_FALSE(combination_case_stop("LOAD card", 8, 8));
}

TEST(ModelStops, SpringJointsOfTheStructure) {
  EXPECT_FALSE(spring_joint_stop(9, 9));
  EXPECT_FALSE(spring_joint_stop(0, 9));  // the line that ends the list
  EXPECT_TRUE(spring_joint_stop(10, 9));
  EXPECT_TRUE(spring_joint_stop(-1, 9));
  EXPECT_FALSE(py_multiplier_stop(0, "X", 1e-30));
  EXPECT_TRUE(py_multiplier_stop(0, "X", 0.0));
  EXPECT_TRUE(py_multiplier_stop(0, "Y", nan));
}

// The node a LOAD, FREELD or SPRINGS stop is about prints in full: a value
// that fits keeps the four columns, a wider one (a model holds up to 44,500
// nodes; a mistyped one may be any int) widens the field, never asterisks.
TEST(ModelStops, TheNodeAStopIsAboutPrintsInFull) {
  struct Case {
    int node;
    const char* shown;  // the node's line, written out by hand
  };
  const int big = std::numeric_limits<int>::max();
  for (const Case& c : {Case{7, " Load applied to node number    7"}, Case{9999, " Load applied to node number 9999"},
                        Case{10000, " Load applied to node number 10000"},
                        Case{44500, " Load applied to node number 44500"},
                        Case{big, " Load applied to node number 2147483647"}}) {
    SCOPED_TRACE(c.node);
    const auto load = load_node_past_stop(std::vector<int>{c.node, 0, 0}, 6);
    ASSERT_TRUE(load);
    EXPECT_EQ(load->lines().at(1), c.shown);
    const auto spring = spring_joint_stop(c.node, 6);
    ASSERT_TRUE(spring);
    EXPECT_EQ(spring->lines().at(1), std::string(c.shown).replace(0, 16, " Spring attached to"));
  }
  for (const Case& c : {Case{-5, " Spring attached to node number   -5"},
                        Case{-999, " Spring attached to node number -999"},
                        Case{-1000, " Spring attached to node number -1000"},
                        Case{std::numeric_limits<int>::min(), " Spring attached to node number -2147483648"}}) {
    SCOPED_TRACE(c.node);
    const auto spring = spring_joint_stop(c.node, 6);
    ASSERT_TRUE(spring);
    EXPECT_EQ(spring->lines().at(1), c.shown);
  }
}

// The rows holding piles, counted by hand on each grid drawn below (X the
// grid's columns, Y its rows), and the multipliers checked on them alone.
TEST(ModelStops, PyMultipliersOfTheRowsHoldingPiles) {
  const struct {
    const char* what;
    int npx, npy;
    std::vector<int> missing;  // (X, Y) pairs
    std::array<int, 2> rows;
  } grids[] = {
      {"3 x 2, every position a pile", 3, 2, {}, {3, 2}},
      {"3 x 2 without its third X row", 3, 2, {3, 1, 3, 2}, {2, 2}},
      {"3 x 2 without its middle X row: two rows still", 3, 2, {2, 1, 2, 2}, {2, 2}},
      {"3 x 3 with one pile in its corner", 3, 3, {1, 1, 2, 1, 3, 1, 1, 2, 2, 2, 3, 2, 1, 3, 2, 3}, {1, 1}},
      {"a position given twice takes out one pile", 2, 2, {1, 1, 1, 1}, {2, 2}},
      {"a position outside the grid takes out none", 2, 2, {3, 1, 1, 0}, {2, 2}},
      {"no pile left", 2, 2, {1, 1, 2, 1, 1, 2, 2, 2}, {0, 0}},
      {"a single pile", 1, 1, {}, {1, 1}},
  };
  for (const auto& g : grids) {
    SCOPED_TRACE(g.what);
    EXPECT_EQ(rows_holding_piles(g.npx, g.npy, g.missing), g.rows);
  }
  const std::vector<double> x{0.3, 0.4, 0.0}, y{0.5, 0.9};
  EXPECT_FALSE(py_multipliers_stop(x, y, {2, 2})) << "the third X value is past the rows of piles";
  const auto third = py_multipliers_stop(x, y, {3, 2});
  ASSERT_TRUE(third);
  EXPECT_NE(third->lines().back().find("P-Y multiplier   3 in X"), std::string::npos) << third->lines().back();
  const auto short_line = py_multipliers_stop(x, std::vector<double>{0.5}, {2, 2});
  ASSERT_TRUE(short_line) << "a value the line does not give reads as 0";
  EXPECT_NE(short_line->lines().back().find("P-Y multiplier   2 in Y"), std::string::npos);
  EXPECT_TRUE(py_multipliers_stop(std::vector<double>{0.3, -0.4}, y, {2, 2}));
  EXPECT_FALSE(py_multipliers_stop({}, {}, {0, 0}));
}

// Each limit of a cross section's counts, codes and curves, and of the
// control line, the grid, BATTER and the soil layers, from both sides; a
// stop names the value in the run's words. The bar table holds the ASTM
// A615 sizes #3 to #11, #14 and #18; HP14x117 is a rolled AISC H-pile and
// HP14x118 none.
TEST(ModelStops, SectionAndGroupLimitsFromBothSides) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::string two_lines[] = {"0 2", "F=0 H=0"};
  // One row of several piles: the run's lines whole, two blank lines on
  // each side (the report's page check counts all seven).
  const char* const single_row_words =
      "\n\n *** Error - Can not specify a single row of piles.\n Must have more rows and remove piles to get single row\n"
      " or a 1 x 1 (Single) pile.\n\n\n";
  const struct {
    const char* what;
    std::optional<Message> stop;
    const char* words;  // nullptr: taken
  } cases[] = {
      {"NLOPT 1", nonlinear_option_stop(1), nullptr},
      {"NLOPT 3", nonlinear_option_stop(3), nullptr},
      {"NLOPT 0", nonlinear_option_stop(0), "NLOPT MUST BE INPUT AS"},
      {"NLOPT 4", nonlinear_option_stop(4), "3 FOR LINAEAR MATERAIL ANALYSIS AND INTERACTION DIAGRAMS"},
      {"KTYPE 1", section_kind_stop(1), nullptr},
      {"KTYPE 3", section_kind_stop(3), nullptr},
      {"KTYPE 0", section_kind_stop(0), "The input value for KTYPE =     0"},
      {"KTYPE 4", section_kind_stop(4), "THE VALUE FOR KTYPE MUST BE 1 2 OR 3"},
      {"XPL 1e-9", segment_length_stop(1.0e-9), nullptr},
      {"XPL 0", segment_length_stop(0.0), "INPUT VALUE OF XPL =  0.0000E+00"},
      {"XPL -5", segment_length_stop(-5.0), "INPUT VALUE OF XPL = -0.5000E+01"},
      {"XPL not a number", segment_length_stop(nan), "XPL MUST BE POSITIVE"},
      {"0 points (the default 9)", concrete_points_stop(0), nullptr},
      {"25 points", concrete_points_stop(25), nullptr},
      {"26 points", concrete_points_stop(26), "The number of points requested =   26"},
      {"-1 points", concrete_points_stop(-1), "The number of points requested =   -1"},
      {"20 bar groups", bar_group_count_stop(20), nullptr},
      {"21 bar groups", bar_group_count_stop(21), "A Maximum of 20 bar groups are allowed"},
      {"1 bar group", no_bar_group_stop(1, false), nullptr},
      {"0 bar groups around an H-pile", no_bar_group_stop(0, true), nullptr},
      {"0 bar groups", no_bar_group_stop(0, false), "The input value for NGRPS =    0"},
      {"0 steel layers", steel_layer_count_stop(0), nullptr},
      {"20 steel layers", steel_layer_count_stop(20), nullptr},
      {"21 steel layers", steel_layer_count_stop(21), "The input value for L =   21"},
      {"-1 steel layers", steel_layer_count_stop(-1), "NON NEGATIVE & <= 20"},
      {"a layer on its circle", layer_circle_stop(3, true), nullptr},
      {"a layer without its circle", layer_circle_stop(3, false), "Layer number    3"},
      {"bar #3", bar_size_stop(3), nullptr},
      {"bar #11", bar_size_stop(11), nullptr},
      {"bar #14", bar_size_stop(14), nullptr},
      {"bar #18", bar_size_stop(18), nullptr},
      {"bar #2", bar_size_stop(2), "BAR SIZE INPUT WAS  2"},
      {"bar #12", bar_size_stop(12), "BAR SIZE INPUT WAS 12"},
      {"bar #19", bar_size_stop(19), "BAR SIZE SHOUD BE 3 THRU 11,14 OR 18\n      BAR SIZE INPUT WAS 19"},
      {"HP14x117", standard_h_shape_stop(14, 117), nullptr},
      {"HP14x118", standard_h_shape_stop(14, 118), "INPUT VALUE OF DEPTH =  14INPUT UNIT WEIGHT=  118"},
      {"a concrete curve of 0 points (a tube)", concrete_curve_points_stop(0), nullptr},
      {"a concrete curve of 2 points", concrete_curve_points_stop(2), nullptr},
      {"a concrete curve of 15 points", concrete_curve_points_stop(15), nullptr},
      {"a concrete curve of 1 point", concrete_curve_points_stop(1), "The input value of NPCC =    1"},
      {"a concrete curve of 16 points", concrete_curve_points_stop(16), "The input value of NPCC =   16"},
      {"a steel curve of 2 points", steel_curve_points_stop(2, 1), nullptr},
      {"a steel curve of 15 points", steel_curve_points_stop(15, 4), nullptr},
      {"a steel curve of 0 points", steel_curve_points_stop(0, 3), "The input value of NPSC =    0 FOR STEEL #    3"},
      {"a steel curve of 16 points", steel_curve_points_stop(16, 1), "The input value of NPSC =   16 FOR STEEL #    1"},
      {"strains ascending", strain_order_stop(std::vector<double>{-0.01, 0.0, 0.01}, false), nullptr},
      {"strains repeating", strain_order_stop(std::vector<double>{-0.004, -0.002, -0.002}, true),
       "ERROR IN ORDER OF CONCRETE STRAIN VALUES"},
      {"strains descending", strain_order_stop(std::vector<double>{0.01, 0.0}, false), "ERROR IN ORDER OF STEEL STRAIN VALUES"},
      {"a yield strain 1e-9", yield_strain_stop(1.0e-9), nullptr},
      {"no yield strain", yield_strain_stop(0.0), "INPUT OF YIELD STRAIN IS REQUIRED"},
      {"steel switch 0", steel_switch_stop(2, 0), nullptr},
      {"steel switch 1", steel_switch_stop(2, 1), nullptr},
      {"steel switch 2", steel_switch_stop(1, 2), "The input value of KSTEEL( 1) was     2"},
      {"steel switch -1", steel_switch_stop(4, -1), "The input value of KSTEEL( 4) was    -1"},
      {"a 1 x 1 grid", pile_grid_stop(1, 1), nullptr},
      {"NPX 0", pile_grid_stop(0, 2, two_lines),
       "NPX =     0 - the pile group needs at least 1 pile in X\n The line read as NPX, NPY: 0 2\n"
       " The line read before it as the pile line: F=0 H=0"},
      {"NPY -1", pile_grid_stop(2, -1), "NPY =    -1 - the pile group needs at least 1 pile in Y"},
      {"a 1 x 1 grid, one pile", single_row_stop(1, 1), nullptr},
      {"a 2 x 2 grid", single_row_stop(2, 2), nullptr},
      {"a 50 x 2 grid", single_row_stop(50, 2), nullptr},
      {"a 2 x 1 grid", single_row_stop(2, 1), single_row_words},
      {"a 1 x 3 grid", single_row_stop(1, 3), single_row_words},
      {"a 1 x 50 grid", single_row_stop(1, 50), single_row_words},
      {"a 50 x 1 grid", single_row_stop(50, 1), single_row_words},
      {"batter on pile 1 of 6", batter_pile_stop(1, 6), nullptr},
      {"batter on pile 6 of 6", batter_pile_stop(6, 6), nullptr},
      {"batter on pile 7 of 6", batter_pile_stop(7, 6), "Pile number     7 in BATTER is outside the piles 1 to     6"},
      {"batter on pile 0", batter_pile_stop(0, 6), "Pile number     0 in BATTER"},
      {"a circle's void of 0", circle_void_stop(0.0), nullptr},
      {"a circle's void of -2", circle_void_stop(-2.0), "The input value for V = -0.2000E+01"},
      {"a void just inside an 18 x 24 rectangle", rectangle_void_stop(17.99, 18.0, 24.0), nullptr},
      {"a void as wide as the rectangle", rectangle_void_stop(18.0, 18.0, 24.0),
       "THE VOID DIAMETER DSV MUST BE LESS THAN THE WIDTH AND THE DEPTH"},
      {"a void as deep as the rectangle", rectangle_void_stop(18.0, 24.0, 18.0), "The input value for DSV =  0.1800E+02"},
      {"a negative void", rectangle_void_stop(-1.0, 18.0, 18.0), "THE INPUT VALUE FOR DSV MUST NOT BE NEGATIVE"},
      {"confinement 0, user curves", confinement_option_stop(0, 2), nullptr},
      {"confinement 2, strengths", confinement_option_stop(2, 1), nullptr},
      {"confinement 3", confinement_option_stop(3, 1), "THE CONFINEMENT OPTION C MUST BE 0, 1 OR 2"},
      {"confinement -1", confinement_option_stop(-1, 1), "The input value of C =   -1"},
      {"confinement 1, user curves", confinement_option_stop(1, 2), "NEEDS THE MATERIAL OPTION MATOPT = 1"},
      {"confined, one layer", confined_layers_stop(1, 1), nullptr},
      {"unconfined, no layer", confined_layers_stop(0, 0), nullptr},
      {"confined, no layer", confined_layers_stop(2, 0), "A CONFINED CIRCULAR SECTION NEEDS AT LEAST ONE STEEL LAYER"},
      {"no shell, no tube steel", shell_steel_stop(0.0, false), nullptr},
      {"a shell of tube steel", shell_steel_stop(0.375, true), nullptr},
      {"a shell without tube steel", shell_steel_stop(0.375, false), "When using Steel shell on circular section"},
      {"a prestress of 0", negative_prestress_stop(0.0), nullptr},
      {"a prestress of -5", negative_prestress_stop(-5.0), "The input value of PREST= -0.5000E+01"},
      {"a prestress not a number", negative_prestress_stop(nan), "PRESTRESSING STRESS SHOULD BE POSITIVE"},
      {"layers at 20 and 28 in a 36 circle", circle_layers_stop(36.0, 0.0, 0.0, std::vector<double>{20.0, 28.0}), nullptr},
      {"a layer just inside a shell", circle_layers_stop(36.0, 0.0, 1.0, std::vector<double>{33.99}), nullptr},
      {"a layer just outside a void", circle_layers_stop(36.0, 10.0, 0.0, std::vector<double>{10.01}), nullptr},
      {"no layer around a void", circle_layers_stop(36.0, 10.0, 0.0, std::vector<double>{}), nullptr},
      {"two layers on one circle", circle_layers_stop(36.0, 0.0, 0.0, std::vector<double>{28.0, 20.0, 28.0}),
       "TWO STEEL LAYERS HAVE THE SAME DIAMETER"},
      {"a layer on the shell's inner face", circle_layers_stop(36.0, 0.0, 1.0, std::vector<double>{34.0}),
       "STEEL REINFORCEMENT IMPROPERLY PLACED"},
      {"a layer on the void", circle_layers_stop(36.0, 10.0, 0.0, std::vector<double>{10.0, 20.0}),
       "STEEL REINFORCEMENT IMPROPERLY PLACED"},
      {"a void as wide as the core", circle_layers_stop(36.0, 34.0, 1.0, std::vector<double>{}),
       "VOID DIAMETER > PILE DIAMETER - CHECK INPUT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(c.stop.has_value(), c.words != nullptr) << all_lines(c.stop);
    if (c.words) {
      EXPECT_NE(all_lines(c.stop).find(c.words), std::string::npos) << all_lines(c.stop);
    }
  }
}

// A rectangle's groups laid out as the run lays them (first bar at the
// group's coordinates, the second at its mirror, the rest climbing from the
// mirror in steps of 2a / (n - 1)), checked against the faces of a 12 wide
// (local 2) by 10 deep (local 3) rectangle: a bar on a face is outside.
TEST(ModelStops, GroupBarsInsideTheRectanglesFaces) {
  // values: bar area, the coordinate along local 3, the one along local 2,
  // prestress.
  const auto group = [](double c3, double c2, double bars, int code) {
    BarGroupValues g;
    g.values = {0.44, c3, c2, 0.0};
    g.bars = bars;
    g.code = code;
    return g;
  };
  const std::vector<BarPoint> three = rectangle_group_bars(std::vector<BarGroupValues>{group(2.0, 5.0, 3.0, 3)});
  ASSERT_EQ(three.size(), 3u);
  const double laid[3][2] = {{5.0, 2.0}, {-5.0, 2.0}, {0.0, 2.0}};
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(three[k].c2, laid[k][0]);
    EXPECT_EQ(three[k].c3, laid[k][1]);
  }
  // 4.9 bars are 4, along local 3: -4, its mirror 4, then steps of
  // 2 (-4) / 3 from the mirror: 4/3 and -4/3.
  const std::vector<BarPoint> four = rectangle_group_bars(std::vector<BarGroupValues>{group(-4.0, 1.0, 4.9, 2)});
  ASSERT_EQ(four.size(), 4u);
  EXPECT_EQ(four[1].c3, 4.0);
  EXPECT_NEAR(four[2].c3, 4.0 / 3.0, 1e-15);
  EXPECT_NEAR(four[3].c3, -4.0 / 3.0, 1e-15);
  EXPECT_EQ(four[3].c2, 1.0);
  const struct {
    const char* what;
    std::vector<BarGroupValues> groups;
    bool stops;
  } cases[] = {
      {"bars just inside both faces", {group(4.999, 5.999, 4.0, 2), group(-4.999, -5.999, 4.0, 3)}, false},
      {"a first bar on the width face", {group(0.0, 6.0, 1.0, 2)}, true},
      {"a mirrored bar on the width face", {group(0.0, -6.0, 2.0, 3)}, true},
      {"a spread past the depth face", {group(0.0, 0.0, 2.0, 2), group(-5.5, 1.0, 3.0, 2)}, true},
      {"a single bar past the depth face", {group(7.0, 0.0, 1.0, 3)}, true},
      {"a group spread across its other axis stays inside", {group(4.0, 5.0, 5.0, 3)}, false},
      {"no group", {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto stop = bar_position_stop(12.0, 10.0, rectangle_group_bars(c.groups));
    ASSERT_EQ(stop.has_value(), c.stops);
    if (!stop) continue;
    const std::vector<std::string> expected{"", " *** Error - REINFORCEMENT POSITION EXCEEDS SECTION DIMENSIONS",
                                            " CHECK INPUT", ""};
    EXPECT_EQ(stop->lines(), expected);
  }
}

}  // namespace
}  // namespace zandor::deck
