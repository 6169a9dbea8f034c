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

}  // namespace
}  // namespace zandor::deck
