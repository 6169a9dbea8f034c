/*
 * Tests the rock chart lookups: exact and bilinear reads of the concrete pressure and smooth
 * socket break charts, reads held at a chart's edges with a clamped flag, the property check that
 * trims its inputs or builds screen stop lines, and the side factor polynomials with their
 * interpolation across curves. Each test runs a table of cases under SCOPED_TRACE, so a failure
 * names its case. The charts come by const reference from their accessor functions and are shared
 * by every case that reads them.
 */
#include "zandor/soil/rock_charts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zandor::soil {
namespace {

// Holds the chart by reference, so a case array may only live while the referenced chart does;
// here that is the chart returned by its accessor.
struct ChartCase {
  const char* what;
  const RockChart& chart;
  double x, y, value;
};

// At a table point the lookup must return the stored value exactly, and clamped must stay false
// even on the outer rows and columns, such as (48, 4000).
TEST(RockCharts, ValuesAtTablePoints) {
  const RockChart& pressure = concrete_pressure_chart();
  const RockChart& breaks = smooth_socket_break_chart();
  const ChartCase cases[] = {
      {"pressure 125 mm, 0 m", pressure, 125.0, 0.0, 1.0},
      {"pressure 125 mm, 4 m", pressure, 125.0, 4.0, 0.5},
      {"pressure 175 mm, 8 m", pressure, 175.0, 8.0, 0.75},
      {"pressure 225 mm, 12 m", pressure, 225.0, 12.0, 0.91},
      {"break 5, 400", breaks, 5.0, 400.0, 0.5},
      {"break 12.5, 2000", breaks, 12.5, 2000.0, 0.29},
      {"break 24, 600", breaks, 24.0, 600.0, 0.37},
      {"break 28, 1500", breaks, 28.0, 1500.0, 0.22},
      {"break 36, 2000", breaks, 36.0, 2000.0, 0.04},
      {"break 48, 1000", breaks, 48.0, 1000.0, 0.08},
      {"break 48, 4000", breaks, 48.0, 4000.0, 0.0},
  };
  for (const ChartCase& c : cases) {
    SCOPED_TRACE(c.what);
    const ChartValue v = rock_table_index(c.chart, c.x, c.y);
    EXPECT_DOUBLE_EQ(v.value, c.value);
    EXPECT_FALSE(v.clamped);
  }
}

// Between table points the read is linear in y within each bracketing row, then linear in x
// between those two rows.
TEST(RockCharts, BilinearBetweenTablePoints) {
  const RockChart& pressure = concrete_pressure_chart();
  const RockChart& breaks = smooth_socket_break_chart();
  const ChartCase cases[] = {
      // Rows 175 and 225 at 8.5 m: 0.7375 and 0.98875; half way between.
      {"pressure 200 mm, 8.5 m", pressure, 200.0, 8.5, 0.863125},
      {"pressure 150 mm, 2 m", pressure, 150.0, 2.0, (0.75 + 0.975) / 2.0},
      {"pressure along a row", pressure, 125.0, 10.0, 0.395},
      // Rows 5 and 12.5 at Em/sigma_n 1000: 0.46 and 0.40.
      {"break 9.8717, 1000", breaks, 9.8717, 1000.0,
       0.46 - 0.06 * (9.8717 - 5.0) / 7.5},
      // Row 24: 0.25 + (0.14-0.25)/2 = 0.195; row 28: 0.22 + (0.11-0.22)/2 = 0.165.
      {"break 26, 1750", breaks, 26.0, 1750.0, 0.18},
  };
  for (const ChartCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(rock_table_index(c.chart, c.x, c.y).value, c.value, 1.0E-12);
  }
  // The plain interpolator is the line through (2, 10) and (4, 20): at 3 it gives 15, and at 5 it
  // gives 25, so it extrapolates past its end points rather than clamping.
  EXPECT_DOUBLE_EQ(rock_table_interpolate(2.0, 4.0, 10.0, 20.0, 3.0), 15.0);
  EXPECT_DOUBLE_EQ(rock_table_interpolate(2.0, 4.0, 10.0, 20.0, 5.0), 25.0);
}

// Any coordinate beyond the chart is moved to the nearest edge before reading. For example, (4,
// 1000) reads row 5 at 1000, which is 0.46, and (100, 1.0E5) reads the corner (48, 4000), which is
// 0.0. Every one of these reads sets clamped.
TEST(RockCharts, LookupOutsideIsHeldAtTheEdge) {
  const RockChart& breaks = smooth_socket_break_chart();
  struct Case {
    double x, y, value;
  };
  for (const Case& c : {Case{1.0, 100.0, 0.5}, Case{100.0, 1.0E5, 0.0}, Case{30.0, 1.0E5, 0.0},
                        Case{4.0, 1000.0, 0.46}}) {
    const ChartValue v = rock_table_index(breaks, c.x, c.y);
    EXPECT_TRUE(v.clamped);
    EXPECT_DOUBLE_EQ(v.value, c.value) << c.x << " " << c.y;
  }
}

TEST(CheckRockProperties, ConcretePressureLimits) {
  struct Case {
    const char* what;
    double slump, depth;
    double m, depth_used;
  };
  // Slump below the first row is raised to 125, and depth past 12 m is cut to 12 and reported in
  // y. At slump 250 M is 1 and the depth is left as given, even at 30 m.
  const Case cases[] = {
      {"slump 100 counts as 125", 100.0, 4.0, 0.5, 4.0},
      {"slump 125", 125.0, 4.0, 0.5, 4.0},
      {"slump 250: M = 1 at every depth", 250.0, 4.0, 1.0, 4.0},
      {"slump 250 at 30 m: depth untouched", 250.0, 30.0, 1.0, 30.0},
      {"15 m counts as 12 m", 175.0, 15.0, 0.65, 12.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RockPropertyCheck r = check_rock_properties(RockChartKind::concrete_pressure, c.slump,
                                                      c.depth);
    EXPECT_DOUBLE_EQ(r.value, c.m);
    EXPECT_EQ(r.y, c.depth_used);
    EXPECT_FALSE(r.outside_limits());
  }
}

TEST(CheckRockProperties, BreakPointOutsideTheChartGivesTheScreenLines) {
  struct Case {
    const char* what;
    double x, y;
    std::vector<std::string> lines;
    double held;
  };
  // Stop lines are compared as exact strings, so any change in spacing or in the number format
  // breaks these cases.
  const std::string head = " *** ERROR - Rock Properties are outside limits!";
  const Case cases[] = {
      {"inside", 20.0, 800.0, {}, -1.0},
      {"both low", 4.5, 350.0,
       {head, " *** qu/atmospheric pressure = 4.5000 < 5.0 ***", " *** Em/Sign = 350.00 < 400.0 ***"},
       0.5},
      {"both high", 50.0, 4500.0,
       {head, " *** qu/atmospheric pressure = 50.0000 > 48.0 ***", " *** Em/Sign = 4500.00 > 4000.0 ***"},
       0.0},
      {"qu/pa low only", 2.25, 1000.0, {head, " *** qu/atmospheric pressure = 2.2500 < 5.0 ***"}, 0.46},
      {"Em/sigma_n high only", 24.0, 12345.0, {head, " *** Em/Sign = 12345.00 > 4000.0 ***"}, 0.0},
      // On an edge as the method's kips-and-inches factors give it (6894.0
      // kPa per ksi is 1.1E-4 below the exact 6894.757): read at the edge;
      // 3E-4 outside, a stop whose numbers show the side they lie on.
      {"qu/pa 5 from ksi", 5.0 * 6894.0 / 6894.757293168361, 1000.0, {}, -1.0},
      {"qu/pa 48 into ksi", 48.0 * 6894.757293168361 / 6894.0, 1000.0, {}, -1.0},
      {"Em/sigma_n 400 and 4000 by 1.5E-4", 24.0, 400.0 * (1.0 - 1.5E-4), {}, -1.0},
      {"Em/sigma_n 4000 by 1.5E-4 above", 24.0, 4000.0 * (1.0 + 1.5E-4), {}, -1.0},
      {"qu/pa 3E-4 below 5", 5.0 * (1.0 - 3.0E-4), 1000.0, {head, " *** qu/atmospheric pressure = 4.9985 < 5.0 ***"}, -1.0},
      {"qu/pa 3E-4 above 48", 48.0 * (1.0 + 3.0E-4), 1000.0,
       {head, " *** qu/atmospheric pressure = 48.0144 > 48.0 ***"}, -1.0},
      {"Em/sigma_n 3E-4 below 400", 24.0, 400.0 * (1.0 - 3.0E-4), {head, " *** Em/Sign = 399.88 < 400.0 ***"}, -1.0},
      {"Em/sigma_n 3E-4 above 4000", 24.0, 4000.0 * (1.0 + 3.0E-4), {head, " *** Em/Sign = 4001.20 > 4000.0 ***"},
       -1.0},
  };
  // A held value of -1 skips the value check. Those cases only check which stop lines appear.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RockPropertyCheck r = check_rock_properties(RockChartKind::smooth_socket_break, c.x, c.y);
    // Ratios within 1.5E-4 of an edge give no lines, and those 3E-4 outside do. The tolerance lies
    // somewhere in between.
    EXPECT_EQ(r.stop_lines, c.lines);
    EXPECT_EQ(r.outside_limits(), !c.lines.empty());
    if (c.held >= 0.0) {
      EXPECT_DOUBLE_EQ(r.value, c.held);
    }
  }
  EXPECT_NEAR(check_rock_properties(RockChartKind::smooth_socket_break, 20.0, 800.0).value,
              // rows 12.5 and 24 at 800: 0.425 and 0.33
              0.425 + (0.33 - 0.425) * (7.5 / 11.5), 1.0E-12);
}

TEST(RockCurvePolynomials, SideFactorFits) {
  // At qu = 1 MPa each fit is the sum of its coefficients.
  const double at_one[] = {0.1452082, 0.2301145, 0.2998245, 0.361558,
                           0.4120304, 0.4523306, 0.4757992};
  // The seven fits are indexed n = 1 to 7. at_one[n - 1] is each fit's value at qu = 1 MPa.
  for (int n = 1; n <= 7; ++n) {
    SCOPED_TRACE(n);
    EXPECT_NEAR(rock_curve_polynomials(1.0, n), at_one[n - 1], 1.0E-12);
  }
  // At qu = 0 the constant term, held at 0.5: 0.3398, then 0.55911 -> 0.5.
  EXPECT_DOUBLE_EQ(rock_curve_polynomials(0.0, 1), 0.3398);
  // For n = 2 the constant 0.55911 exceeds 0.5, so the result is capped at 0.5. The n = 1
  // constant, 0.3398, passes unchanged.
  EXPECT_DOUBLE_EQ(rock_curve_polynomials(0.0, 2), 0.5);
  // alpha_7 at 2 MPa: 0.0000237 x 64 - 0.0016215 x 32 + 0.024277 x 16 - 0.16059 x 8
  //   + 0.55401 x 4 - 1.0408 x 2 + 1.1005 = 0.2882808
  EXPECT_NEAR(rock_curve_polynomials(2.0, 7), 0.2882808, 1.0E-12);
}

// s picks the curves: a fractional s interpolates linearly between curves floor(s) and floor(s) +
// 1. For example, 6.25 lies a quarter of the way from n 6 to n 7. Below 1 the result is held at n
// 1, and above 7 at n 7.
TEST(RockCurvePolynomials, SmoothSocketAlphaBetweenAndBeyondTheCurves) {
  struct Case {
    const char* what;
    double s, alpha;
  };
  const Case cases[] = {
      {"s 2.5: halfway between n 2 and 3", 2.5, (0.2301145 + 0.2998245) / 2.0},
      {"s 3: the n 3 curve", 3.0, 0.2998245},
      {"s 6.25", 6.25, 0.4523306 + 0.25 * (0.4757992 - 0.4523306)},
      {"s 0.4: held at n 1", 0.4, 0.1452082},
      {"s 7: the n 7 curve", 7.0, 0.4757992},
      {"s 9.5: held at n 7", 9.5, 0.4757992},
  };
  // qu = 1 MPa is used so the expected curve values are the at_one sums from the previous test.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(smooth_socket_alpha(1.0, c.s), c.alpha, 1.0E-12);
  }
}

}  // namespace
}  // namespace zandor::soil
