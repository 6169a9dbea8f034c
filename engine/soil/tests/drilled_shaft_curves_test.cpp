#include "zandor/soil/drilled_shaft_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "zandor/soil/soil_unit_constants.h"

namespace zandor::soil {
namespace {

constexpr double pi = std::numbers::pi;
const SoilUnitConstants si{1.0, 1.0, 1.0};
const SoilUnitConstants kips_inches{0.0254, 6894.0, 271430.0};
// 1 kN in kips and 1 m^2 in in^2 as the constants above define them.
constexpr double kpa_per_ksi = 6894.0;
constexpr double m_per_in = 0.0254;

TEST(SoilUnitConstants, ByUnitsCode) {
  struct Case {
    int code;
    double c1, c2, c3;
  };
  const Case cases[] = {{0, 0.0254, 6894.0, 271430.0},
                        {1, 1.0, 1.0, 1.0},
                        {2, 0.001, 1.0E6, 1.0E9},
                        {3, 0.0254, 6894.0, 271430.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const auto u = soil_unit_constants(static_cast<model::UnitsOption>(c.code));
    ASSERT_TRUE(u.has_value());
    EXPECT_EQ(u->to_metres, c.c1);
    EXPECT_EQ(u->to_kpa, c.c2);
    EXPECT_EQ(u->to_kn_per_m3, c.c3);
  }
  EXPECT_FALSE(soil_unit_constants(static_cast<model::UnitsOption>(4)).has_value());
  EXPECT_FALSE(soil_unit_constants(static_cast<model::UnitsOption>(-1)).has_value());
}

TEST(ShaftSideSand, LimitByBetaMethod) {
  // beta = 1.5 - 0.135 sqrt(z/0.3048) in [0.25, 1.2]; fmax <= 191.5 kPa.
  struct Case {
    const char* what;
    double z, sv, fmax;
  };
  const Case cases[] = {
      {"ground: beta 1.2", 0.0, 50.0, 60.0},
      {"just above ground counts as 0", -1.0E-8, 50.0, 60.0},
      {"1 m: beta 1.255 held at 1.2", 1.0, 100.0, 120.0},
      {"10 m: beta 0.72674", 10.0, 100.0, 72.67386787985953},
      {"30 m: beta 0.161 held at 0.25", 30.0, 300.0, 75.0},
      {"1 m, sv 200: 240 capped", 1.0, 200.0, 191.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(shaft_side_limit_sand(c.z, c.sv, si), c.fmax, 1.0E-9 * c.fmax);
    // The same soil in kips and inches gives the same stress in ksi.
    EXPECT_NEAR(shaft_side_limit_sand(c.z / m_per_in, c.sv / kpa_per_ksi, kips_inches),
                c.fmax / kpa_per_ksi, 1.0E-9 * c.fmax / kpa_per_ksi);
  }
  // beta stops falling at 0.3048 (1.25/0.135)^2 = 26.13 m.
  EXPECT_EQ(shaft_side_limit_sand(26.2, 100.0, si), 25.0);
  EXPECT_GT(shaft_side_limit_sand(26.0, 100.0, si), 25.0);
}

TEST(ShaftSideSand, CurveSpotValues) {
  const double fmax = 72.67386787985953;  // at 10 m, sv 100
  struct Case {
    double r, ratio;
  };
  const Case cases[] = {{0.0, 0.0},   {0.5, 0.8925},       {-0.5, -0.8925},
                        {5.0, 0.978112}, {0.908333, 0.978112}, {-50.0, -0.978112}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.r);
    EXPECT_NEAR(shaft_side_tz_sand(c.r, 10.0, 100.0, si), c.ratio * fmax, 1.0E-9 * fmax);
  }
  // The polynomial meets the plateau: within 1e-5 fmax just below the break.
  EXPECT_NEAR(shaft_side_tz_sand(0.9083329, 10.0, 100.0, si), 0.978112 * fmax, 1.0E-5 * fmax);
}

TEST(ShaftSideClay, LimitOnlyOnTheActiveShaft) {
  // Cu = 100 kPa, D = 1 m, tip at 20 m: active from 1.5 m to 19 m.
  const double active = static_cast<double>(0.55f) * 100.0;
  struct Case {
    const char* what;
    double z, cu, fmax;
  };
  const Case cases[] = {
      {"top 1.5 m", 1.0, 100.0, 0.0},      {"at 1.5 m", 1.5, 100.0, 0.0},
      {"below 1.5 m", 1.6, 100.0, active}, {"middle", 10.0, 100.0, active},
      {"one D above tip", 19.0, 100.0, 0.0}, {"last diameter", 19.5, 100.0, 0.0},
      {"capped at 263 kPa", 10.0, 600.0, 263.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(shaft_side_limit_clay(c.z, 20.0, 1.0, c.cu, si), c.fmax, 1.0E-12);
    EXPECT_NEAR(shaft_side_limit_clay(c.z / m_per_in, 20.0 / m_per_in, 1.0 / m_per_in,
                                      c.cu / kpa_per_ksi, kips_inches),
                c.fmax / kpa_per_ksi, 1.0E-12);
  }
}

// Nodes whose depths are summed from element lengths, on the ends of the
// active shaft: a 120 in shaft 24 in across of 12 in elements (3.048 m,
// 0.6096 m, 0.3048 m; 3048, 609.6, 304.8 mm), its node 8 one diameter above
// the tip (8 x 0.3048 m sums to 2.4384000000000006), and a 20 m shaft of
// 0.1 m elements, its node 15 at 1.5 m (1.5000000000000002): both on the
// end, and without side friction, in every units option.
TEST(ShaftSideClay, ANodeSummedOntoAnEndOfTheActiveShaftIsOnIt) {
  const SoilUnitConstants kn_mm{0.001, 1.0E6, 1.0E9};
  const double active = static_cast<double>(0.55f) * 100.0;
  struct Option {
    const char* what;
    SoilUnitConstants u;
    double length;  // one metre in the option's unit
  };
  const Option options[] = {{"kN and metres", si, 1.0}, {"kN and millimetres", kn_mm, 1000.0},
                            {"kips and inches", kips_inches, 1.0 / m_per_in}};
  for (const Option& o : options) {
    SCOPED_TRACE(o.what);
    const double cu = 100.0 / o.u.to_kpa;
    const auto summed = [&](int elements, double element_m) {
      double depth = 0.0;
      for (int e = 0; e < elements; ++e) depth += element_m * o.length;
      return depth;
    };
    const double tip = 3.048 * o.length, d = 0.6096 * o.length;
    EXPECT_EQ(shaft_side_limit_clay(summed(8, 0.3048), tip, d, cu, o.u), 0.0);
    EXPECT_NEAR(shaft_side_limit_clay(summed(7, 0.3048), tip, d, cu, o.u) * o.u.to_kpa, active, 1e-9);
    const double long_tip = 20.0 * o.length, long_d = 1.0 * o.length;
    EXPECT_EQ(shaft_side_limit_clay(summed(15, 0.1), long_tip, long_d, cu, o.u), 0.0);
    EXPECT_NEAR(shaft_side_limit_clay(summed(16, 0.1), long_tip, long_d, cu, o.u) * o.u.to_kpa, active, 1e-9);
  }
}

TEST(ShaftSideClay, CurvePiecesMeet) {
  const double fmax = static_cast<double>(0.55f) * 100.0;
  auto t = [&](double r) { return shaft_side_tz_clay(r, 10.0, 20.0, 1.0, 100.0, si) / fmax; };
  struct Case {
    double r, ratio, tolerance;
  };
  const Case cases[] = {
      {0.06, 0.5932 / 2.0, 1.0E-4},  // straight line to the first joint
      {0.12, 0.5932, 1.0E-4},        {0.4, 0.4 / (0.095155 + 0.892937 * 0.4), 1.0E-7},
      {0.74, 0.9789, 1.0E-4},        {1.37, 0.978929 - 0.115817 * 0.63, 1.0E-7},
      {2.0, 0.833, 1.0E-5},          {10.0, 0.833, 1.0E-12},
      {-2.0, -0.833, 1.0E-5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.r);
    EXPECT_NEAR(t(c.r), c.ratio, c.tolerance);
  }
  // No step at the joints.
  for (double joint : {0.12, 0.74, 2.0}) {
    SCOPED_TRACE(joint);
    EXPECT_NEAR(t(joint * (1.0 - 1.0E-9)), t(joint * (1.0 + 1.0E-9)), 1.0E-5);
  }
}

TEST(ShaftTipSand, LimitAndCurve) {
  const ShaftBase base{1.0, pi / 4.0};
  struct Case {
    const char* what;
    int n;
    double diameter, qmax_kpa;
  };
  const Case cases[] = {
      {"N 20", 20, 1.0, 1150.0},
      {"N 75", 75, 1.0, 4312.5},
      {"N 76", 76, 1.0, 4300.0},
      {"1.5 m base: 1.27/1.5", 75, 1.5, 4312.5 * 1.27 / 1.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ShaftBase b{c.diameter, pi * c.diameter * c.diameter / 4.0};
    const double force = c.qmax_kpa * b.area;
    EXPECT_NEAR(shaft_tip_limit_sand(c.n, b, si), force, 1.0E-9 * force);
    const ShaftBase b_in{c.diameter / m_per_in, b.area / (m_per_in * m_per_in)};
    const double kips = force / (kpa_per_ksi * m_per_in * m_per_in);
    EXPECT_NEAR(shaft_tip_limit_sand(c.n, b_in, kips_inches), kips, 1.0E-9 * kips);
  }
  const double qmax = shaft_tip_limit_sand(20, base, si);
  // Initial slope 0.34861 Qmax per cent of D; 0.99254 Qmax at 5 % (50 mm).
  EXPECT_NEAR(shaft_tip_qz_sand(1.0E-9, 20, base, si) / 1.0E-7, 0.34861 * qmax, 1.0E-6 * qmax);
  EXPECT_NEAR(shaft_tip_qz_sand(0.05, 20, base, si), 0.9925375 * qmax, 1.0E-9 * qmax);
  EXPECT_NEAR(shaft_tip_qz_sand(-0.05, 20, base, si), -0.9925375 * qmax, 1.0E-9 * qmax);
}

TEST(ShaftTipSand, CurveNeverFallsAfterItsPeak) {
  // The trend polynomial peaks at 1.65765 Qmax near 13.85 % and turns
  // negative near 20 %: the curve holds the peak instead.
  const ShaftBase base{1.0, pi / 4.0};
  const double qmax = shaft_tip_limit_sand(20, base, si);
  double previous = 0.0;
  for (int i = 1; i <= 400; ++i) {
    const double q = shaft_tip_qz_sand(0.001 * i, 20, base, si);  // 0.1 % to 40 %
    ASSERT_GE(q, previous) << i;
    previous = q;
  }
  EXPECT_NEAR(previous, 1.6576512793 * qmax, 1.0E-9 * qmax);
  EXPECT_NEAR(shaft_tip_qz_sand(0.13, 20, base, si), 1.6435679 * qmax, 1.0E-7 * qmax);
}

TEST(ShaftTipClay, LimitWithCapacityFactorAndLargeBaseReduction) {
  struct Case {
    const char* what;
    double cu, depth, diameter, qmax_kpa;
  };
  const Case cases[] = {
      {"L/D 2: Nc 8.4", 100.0, 2.0, 1.0, 840.0},
      {"L/D 10: Nc 9", 100.0, 10.0, 1.0, 900.0},
      {"capped at 3830 kPa", 500.0, 20.0, 1.0, 3830.0},
      // a = 0.0071 + 0.0021 x 10 = 0.0281; b = 0.45 sqrt(100/47.88) = 0.65033;
      // Fr = 2.5 / (0.0281 x 78.74 + 2.5 b) = 0.651308.
      {"2 m base, Cu 100", 100.0, 20.0, 2.0, 900.0 * 0.6513080214473415},
      // b = 0.45 sqrt(10/47.88) = 0.2057 held at 0.5; Nc Cu = 90.
      {"2 m base, Cu 10: b held at 0.5", 10.0, 20.0, 2.0, 90.0 * 2.5 / (0.0281 * 2.0 / 0.0254 + 1.25)},
      {"1.9 m base is not reduced", 100.0, 19.0, 1.9, 900.0},
      // L/D 500 would give a = 1.0571: held at 1.0.
      {"a held at 1.0", 100.0, 1000.0, 2.0, 900.0 * 2.5 / (2.0 / 0.0254 + 2.5 * 0.45 * std::sqrt(100.0 / 47.88))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ShaftBase b{c.diameter, pi * c.diameter * c.diameter / 4.0};
    const double force = c.qmax_kpa * b.area;
    EXPECT_NEAR(shaft_tip_limit_clay(c.cu, c.depth, b, si), force, 1.0E-6 * force);
    // The same shaft in kips and inches: the same force (b takes Cu in kPa).
    const ShaftBase b_in{c.diameter / m_per_in, b.area / (m_per_in * m_per_in)};
    const double kips = force / (kpa_per_ksi * m_per_in * m_per_in);
    EXPECT_NEAR(shaft_tip_limit_clay(c.cu / kpa_per_ksi, c.depth / m_per_in, b_in, kips_inches),
                kips, 1.0E-6 * kips);
  }
}

// A base of exactly 1.9 m is left whole however its diameter reaches the
// method in metres: 1900 mm x 0.001 is 1.9000000000000001, and 74.80314961
// in (1.9 m to ten digits) x 0.0254 is 1.9000000000094. A base 1 mm wider
// takes the reduction in every option.
TEST(ShaftTipClay, ABaseOfOneAndNineTenthsMetresInEveryUnitsOption) {
  const SoilUnitConstants kn_mm{0.001, 1.0E6, 1.0E9};
  const double whole = 900.0;
  // a = 0.0071 + 0.0021 x 10, b = 0.45 sqrt(100/47.88), Fr as in the table above.
  const double b = 0.45 * std::sqrt(100.0 / 47.88);
  const double reduced = 900.0 * 2.5 / (0.0281 * 1.901 / 0.0254 + 2.5 * b);
  struct Case {
    const char* what;
    SoilUnitConstants u;
    double diameter;  // in the option's unit
    double metres;
    double qmax_kpa;
  };
  const Case cases[] = {
      {"1.9 m", si, 1.9, 1.9, whole},
      {"1900 mm", kn_mm, 1900.0, 1.9, whole},
      {"74.80314961 in", kips_inches, 74.80314961, 1.9, whole},
      {"1.901 m", si, 1.901, 1.901, reduced},
      {"1901 mm", kn_mm, 1901.0, 1.901, reduced},
      {"74.84251969 in", kips_inches, 74.84251969, 1.901, reduced},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double depth = 10.0 * c.diameter;  // L/D 10: Nc 9
    const ShaftBase base{c.diameter, 1.0};
    const double q = shaft_tip_limit_clay(100.0 / c.u.to_kpa, depth, base, c.u) * c.u.to_kpa;
    EXPECT_NEAR(q, c.qmax_kpa, 1.0E-6 * c.qmax_kpa);
  }
}

TEST(ShaftTipClay, CurvePiecesMeet) {
  const ShaftBase base{1.0, pi / 4.0};
  const double qmax = shaft_tip_limit_clay(100.0, 10.0, base, si);
  auto q = [&](double w) { return shaft_tip_qz_clay(w, 100.0, 10.0, base, si) / qmax; };
  EXPECT_NEAR(q(0.065), 0.98004, 1.0E-5);
  EXPECT_NEAR(q(0.065 * (1.0 + 1.0E-9)), 0.98, 1.0E-12);
  EXPECT_NEAR(q(0.5), 0.98, 1.0E-12);
  EXPECT_NEAR(q(-0.5), -0.98, 1.0E-12);
  EXPECT_NEAR(q(1.0E-9) / 1.0E-7, 0.78436, 1.0E-6);
}

}  // namespace
}  // namespace zandor::soil
