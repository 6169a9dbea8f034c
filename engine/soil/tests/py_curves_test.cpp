#include "zandor/soil/py_curves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace zandor::soil {
namespace {

double f4(float v) { return v; }

// Reese, Cox and Koop sand: the ultimate resistance written with the
// coefficients of the published tables, ps = min((C1 z + C2 b) g z, C3 b g z).
TEST(PySandReese, UltimateResistanceMatchesPublishedCoefficients) {
  struct Case {
    const char* what;
    double phi, c1, c2, c3;
    double z, b;
    bool cyclic;
  };
  // z/b picked on table points: A(static) at z/b 0.5 = 2.48, 2 = 1.48, 10 = 0.88;
  // A(cyclic) at 1.5 = 1.11. Shallow depths take the wedge, deep ones the flow.
  const Case cases[] = {
      {"phi 30, wedge, z/b 0.5", 30.0, 1.9117, 2.6667, 28.7451, 0.5, 1.0, false},
      {"phi 30, wedge, z/b 2", 30.0, 1.9117, 2.6667, 28.7451, 2.0, 1.0, false},
      {"phi 30, flow, z/b 10", 30.0, 1.9117, 2.6667, 28.7451, 15.0, 1.5, false},
      {"phi 35, wedge, z/b 0.5", 35.0, 2.9704, 3.4192, 53.7935, 0.5, 1.0, false},
      {"phi 35, flow, z/b 10", 35.0, 2.9704, 3.4192, 53.7935, 20.0, 2.0, false},
      {"phi 35, cyclic, z/b 1.5", 35.0, 2.9704, 3.4192, 53.7935, 0.6, 0.4, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const double g = 18.0;
    const double ps = std::min((c.c1 * c.z + c.c2 * c.b) * g * c.z, c.c3 * c.b * g * c.z);
    const double a = sand_a_coefficient(c.z, c.b, c.cyclic);
    PySoil s;
    s.phi = c.phi;
    s.gamma = g;
    s.k = 1.0e5;
    const auto r = py_sand_reese(s, PyContext{c.b, c.cyclic ? 1 : 0}, c.z, 0.01);
    EXPECT_NEAR(r.limit, a * ps, 1.0e-4 * a * ps);
  }
  EXPECT_EQ(sand_a_coefficient(0.5, 1.0, false), f4(2.48f));
  EXPECT_EQ(sand_a_coefficient(20.0, 2.0, false), f4(0.88f));
  EXPECT_EQ(sand_b_coefficient(20.0, 2.0, false), f4(0.50f));
}

// The key points of the Reese sand curve: pm = B ps at b/60, pult = A ps at
// 3b/80 and beyond, for both signs and both loadings. A stiff subgrade modulus
// keeps the initial line out of the way.
TEST(PySandReese, KeyPoints) {
  for (bool cyclic : {false, true}) {
    for (double sign : {1.0, -1.0}) {
      SCOPED_TRACE(std::string(cyclic ? "cyclic" : "static") + (sign > 0 ? " +y" : " -y"));
      PySoil s;
      s.phi = 30.0;
      s.gamma = 10.0;
      s.k = 1.0e6;
      const double b = 1.2, z = 3.0;  // z/b = 2.5
      const double ps = std::min((1.9117 * z + 2.6667 * b) * s.gamma * z, 28.7451 * b * s.gamma * z);
      const double a = cyclic ? f4(0.98f) : f4(1.23f);
      const double bb = cyclic ? f4(0.77f) : f4(0.86f);
      const PyContext ctx{b, cyclic ? 1 : 0};
      EXPECT_NEAR(py_sand_reese(s, ctx, z, sign * b / 60.0).p, sign * bb * ps, 1.0e-4 * ps);
      EXPECT_NEAR(py_sand_reese(s, ctx, z, sign * 3.0 * b / 80.0).p, sign * a * ps, 1.0e-4 * ps);
      // Halfway along the straight line between them.
      EXPECT_NEAR(py_sand_reese(s, ctx, z, sign * (b / 60.0 + 3.0 * b / 80.0) / 2.0).p,
                  sign * (a + bb) / 2.0 * ps, 1.0e-4 * ps);
      EXPECT_NEAR(py_sand_reese(s, ctx, z, sign * b).p, sign * a * ps, 1.0e-4 * ps);
    }
  }
  // At the ground there is no resistance; a soft subgrade caps the curve at k z |y|.
  PySoil s;
  s.phi = 35.0;
  s.gamma = 10.0;
  s.k = 1.0e6;
  EXPECT_EQ(py_sand_reese(s, PyContext{1.0}, 0.0, 0.05).p, 0.0);
  s.k = 100.0;
  EXPECT_DOUBLE_EQ(py_sand_reese(s, PyContext{1.0}, 2.0, -0.01).p, -100.0 * 2.0 * 0.01);
}

// Matlock soft clay, c = 14.4 kPa, g' = 5 kN/m3, e50 = 0.007, b = 0.324 m, J = 0.5.
TEST(PySoftClay, MatlockValues) {
  PySoil s;
  s.cu = 14.4;
  s.gamma = 5.0;
  s.e50 = 0.007;
  const double b = 0.324;
  struct Case {
    double z, pu, p01;
  };
  // pu = (3 + g z / c + J z / b) c b, at most 9 c b; p = 0.5 pu (y / y50)^(1/3).
  const Case cases[] = {{0.0, 13.997, 8.455}, {1.0, 22.817, 13.784}, {3.0, 40.457, 24.440},
                        {10.0, 41.990, 25.366}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.z);
    for (int kcyc : {0, 1}) {
      const auto r = py_soft_clay(s, PyContext{b, kcyc}, c.z, 0.01);
      EXPECT_NEAR(r.limit, c.pu, 6e-4);
      EXPECT_NEAR(r.p, c.p01, 6e-4);
      EXPECT_NEAR(py_soft_clay(s, PyContext{b, kcyc}, c.z, -0.01).p, -c.p01, 6e-4);
    }
  }
  // Beyond 8 y50 (y50 = 0.00567 m) the static curve is pu; the cyclic curve is
  // 0.72 pu below xr = 6 c b / (g b + J c) = 3.1739 m and falls to 0.72 pu z / xr
  // above it from 15 y50 on.
  const double xr = 6.0 * 14.4 * b / (5.0 * b + 0.5 * 14.4);
  EXPECT_NEAR(py_soft_clay(s, PyContext{b}, 3.0, 0.05).p, 40.457, 6e-4);
  EXPECT_NEAR(py_soft_clay(s, PyContext{b, 1}, 10.0, 0.05).p, 0.72 * 41.990, 1e-3);
  EXPECT_NEAR(py_soft_clay(s, PyContext{b, 1}, 1.0, -0.1).p, -0.72 * 22.817 / xr, 1e-3);
  // Halfway between 3 y50 and 15 y50 the cyclic curve is halfway between its ends.
  const double y50 = 2.5 * 0.007 * b;
  EXPECT_NEAR(py_soft_clay(s, PyContext{b, 1}, 1.0, 9.0 * y50).p,
              0.72 * 22.817 * (1.0 + 1.0 / xr) / 2.0, 1e-3);
  // Below 1.0E-14 inch the secant line to the curve's point there; in metres
  // that point is 2.54E-16 m.
  const double a0 = 2.54e-16;
  const PyContext metres{b, 0, 0.0, 0.0, 1.0 / 0.0254};
  const double pu = py_soft_clay(s, metres, 1.0, 0.0).limit;
  const double slope = 0.5 * pu * std::cbrt(a0 / y50) / a0;
  EXPECT_NEAR(py_soft_clay(s, metres, 1.0, 0.5 * a0).p, 0.5 * a0 * slope, 1e-6 * a0 * slope);
  EXPECT_NEAR(py_soft_clay(s, metres, 1.0, 0.0).secant, slope, 1e-6 * slope);
  // No strength, no resistance.
  s.cu = 0.0;
  EXPECT_EQ(py_soft_clay(s, PyContext{b, 1}, 2.0, 0.05).p, 0.0);
}

// Sand after O'Neill, phi 30 (Ka = 1/3, Kp = 3, K0 = 0.5, tan beta = sqrt 3):
// wedge g z (2.6667 b + 3 z), flow 32.44017 g b z.
TEST(PySandOneill, HandValues) {
  PySoil s;
  s.phi = 30.0;
  s.gamma = 10.0;
  s.k = 1000.0;
  struct Case {
    const char* what;
    double z, b, y;
    int kcyc;
    double pu, a;
  };
  const Case cases[] = {
      {"wedge, static", 2.0, 1.0, 0.05, 0, 10.0 * 2.0 * (8.0 / 3.0 + 6.0), 3.0 - f4(0.8f) * 2.0},
      {"wedge, cyclic", 2.0, 1.0, -0.05, 1, 10.0 * 2.0 * (8.0 / 3.0 + 6.0), 0.9},
      {"flow, deep, A = 0.9", 20.0, 0.5, 0.01, 0, 32.44017 * 10.0 * 0.5 * 20.0, 0.9},
  };
  // The factors a node forms once must give the curve of the friction angle
  // to the last bit: the load cases' springs take that path.
  PySoil formed = s;
  formed.sand = sand_factors(s.phi);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(sand_ultimate_resistance(10.0, 30.0, c.b, c.z), c.pu, 2e-5 * c.pu);
    EXPECT_NEAR(sand_ultimate_resistance(10.0, *formed.sand, c.b, c.z), c.pu, 2e-5 * c.pu);
    const double expected = c.a * c.pu * std::tanh(1000.0 * c.z * c.y / (c.a * c.pu));
    const PyResult direct = py_sand_oneill(s, PyContext{c.b, c.kcyc}, c.z, c.y);
    EXPECT_NEAR(direct.p, expected, 2e-5 * c.pu);
    const PyResult once = py_sand_oneill(formed, PyContext{c.b, c.kcyc}, c.z, c.y);
    EXPECT_EQ(once.p, direct.p);
    EXPECT_EQ(once.limit, direct.limit);
  }
  EXPECT_EQ(py_sand_oneill(s, PyContext{1.0}, 0.0, 0.3).p, 0.0);
  // Far along, tanh(20) is 1 to the last bit.
  const double pu = sand_ultimate_resistance(10.0, 30.0, 1.0, 2.0);
  EXPECT_NEAR(py_sand_oneill(s, PyContext{1.0}, 2.0, 100.0).p, (3.0 - f4(0.8f) * 2.0) * pu, 1e-12 * pu);
}

// Integrated clay: c = 50, e50 = 0.01, EI = 1E5, b = 0.5, so Es = 5000 and
// yc = 0.8 x 0.01 x sqrt(0.5) x 20^0.125 = 0.0082264; xc = 8 (0.25 xc = 2).
TEST(PyClayOneill, HandValues) {
  PySoil s;
  s.cu = 50.0;
  s.e50 = 0.01;
  s.e100_or_ca = 0.01;  // step factor 0.5 static, 0.33 cyclic
  const double yc = 0.8 * 0.01 * std::sqrt(0.5) * std::pow(20.0, 0.125);
  PyContext st{0.5, 0, 1.0e5, 8.0};
  PyContext cy{0.5, 1, 1.0e5, 8.0};
  // z = 1: Np = 3 + 6/2 = 6; pu = 6 F c b.
  const double pus = 6.0 * 0.5 * 50.0 * 0.5;          // 75
  const double puc = 6.0 * f4(0.33f) * 50.0 * 0.5;    // 49.5
  struct Case {
    const char* what;
    const PyContext* ctx;
    double z, r, p;
  };
  const Case cases[] = {
      {"static, r = 1", &st, 1.0, 1.0, 0.5 * pus},
      {"static, r = 13, pr = pu (F + (1 - F) z / 2)", &st, 1.0, 13.0,
       pus + 7.0 * (pus * 0.75 - pus) / 14.0},
      {"static, r = 25", &st, 1.0, 25.0, pus * 0.75},
      {"static, below 0.25 xc", &st, 3.0, 25.0, 9.0 * 0.5 * 50.0 * 0.5},
      {"cyclic, r = 1", &cy, 1.0, 1.0, 0.5 * puc},
      {"cyclic, r = 5.5, pc = 0.5 pu z / 2", &cy, 1.0, 5.5,
       0.5 * puc + 4.5 * (0.5 * puc * 0.5 - 0.5 * puc) / 9.0},
      {"cyclic, r = 12", &cy, 1.0, 12.0, 0.5 * puc * 0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(py_clay_oneill(s, *c.ctx, c.z, c.r * yc).p, c.p, 1e-6 * c.p);
    EXPECT_NEAR(py_clay_oneill(s, *c.ctx, c.z, -c.r * yc).p, -c.p, 1e-6 * c.p);
  }
  EXPECT_NEAR(py_clay_oneill(s, st, 1.0, 6.0 * yc).p, pus, 1e-3 * pus);  // 0.5 x 6^0.387 = 1.0001
}

// The softening branches of the integrated clay meet the deep curve at the
// reference depth 0.25 xc for every step factor: just above it the residual
// of the static branch, pu (F + (1 - F)), and of the cyclic branch, 0.5 pu,
// are the deep values pu and 0.5 pu, with pu = 9 F c b (Np = 9 there). Same
// soil as above, 0.25 xc = 2.
TEST(PyClayOneill, SofteningMeetsTheDeepCurveAtTheReferenceDepth) {
  PySoil s;
  s.cu = 50.0;
  s.e50 = 0.01;
  const double yc = 0.8 * 0.01 * std::sqrt(0.5) * std::pow(20.0, 0.125);
  struct Case {
    const char* what;
    double e100;  // sets F
    int cyclic;
    double f;
  };
  const Case cases[] = {
      {"F 0.33 cyclic", 0.01, 1, f4(0.33f)}, {"F 0.67 cyclic", 0.03, 1, f4(0.67f)},
      {"F 1 cyclic", 0.1, 1, 1.0},           {"F 0.5 static", 0.01, 0, 0.5},
      {"F 0.75 static", 0.03, 0, 0.75},      {"F 1 static", 0.1, 0, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s.e100_or_ca = c.e100;
    const PyContext ctx{0.5, c.cyclic, 1.0e5, 8.0};
    const double pu = 9.0 * c.f * 50.0 * 0.5;
    const double deep = c.cyclic ? 0.5 * pu : pu;
    for (double r : {5.0, 10.0, 15.0, 30.0}) {
      SCOPED_TRACE(r);
      const double above = py_clay_oneill(s, ctx, 2.0 * (1.0 - 1.0e-9), r * yc).p;
      const double below = py_clay_oneill(s, ctx, 2.0, r * yc).p;
      if (!c.cyclic && r <= 6.0) continue;  // still on the power law
      EXPECT_NEAR(below, deep, 1e-9 * deep);
      EXPECT_NEAR(above, deep, 1e-6 * deep);
    }
    // Half way up: the residual from r = 20 (static) or 10 (cyclic) on.
    const double half = py_clay_oneill(s, ctx, 1.0, 40.0 * yc).p;
    const double pu_half = 6.0 * c.f * 50.0 * 0.5;
    EXPECT_NEAR(half, c.cyclic ? 0.25 * pu_half : pu_half * (c.f + 0.5 * (1.0 - c.f)), 1e-9 * pu_half);
  }
}

// Stiff clay below water, b = 1, z = 5 (As = 0.60, Ac = 0.30), ca = c = 100,
// g = 8: pct = 200 + 40 + 2.83 x 500 > pcd = 1100, so pc = 1100; y50 = 0.005.
TEST(PyStiffClayBelowWater, HandValues) {
  PySoil s;
  s.cu = 100.0;
  s.e100_or_ca = 100.0;
  s.gamma = 8.0;
  s.e50 = 0.005;
  s.k = 1.0e6;
  const double pc = 1100.0;
  const double as = f4(0.60f), ac = f4(0.30f);
  const double yp = f4(4.1f) * as * 0.005;
  struct Case {
    const char* what;
    int kcyc;
    double y, p;
  };
  const Case cases[] = {
      {"static, As y50", 0, 0.003, 0.5 * pc * std::sqrt(0.6)},
      {"static, 0.01", 0, 0.01,
       0.5 * pc * std::sqrt(2.0) - 0.055 * pc * std::pow((0.01 - 0.003) / 0.003, 1.25)},
      {"static, 0.03", 0, 0.03, 0.5 * pc * std::sqrt(3.6) - 0.411 * pc - 0.0625 / 0.005 * pc * 0.012},
      {"static, beyond 18 As y50", 0, 0.1, 0.5 * pc * std::sqrt(3.6) - 0.411 * pc - 0.75 * 0.6 * pc},
      {"cyclic, 0.45 yp", 1, 0.45 * yp, ac * pc},
      {"cyclic, yp", 1, yp, 0.936 * ac * pc - 0.085 / 0.005 * pc * 0.4 * yp},
      {"cyclic, beyond 1.8 yp", 1, 0.5, 0.936 * ac * pc - 0.102 / 0.005 * pc * yp},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const PyContext ctx{1.0, c.kcyc};
    EXPECT_NEAR(py_stiff_clay_below_water(s, ctx, 5.0, c.y).p, c.p, 1e-5 * pc);
    EXPECT_NEAR(py_stiff_clay_below_water(s, ctx, 5.0, -c.y).p, -c.p, 1e-5 * pc);
  }
  // Never above k z |y|.
  s.k = 100.0;
  EXPECT_DOUBLE_EQ(py_stiff_clay_below_water(s, PyContext{1.0}, 5.0, 0.01).p, 100.0 * 5.0 * 0.01);
  EXPECT_EQ(py_stiff_clay_below_water(s, PyContext{1.0}, 5.0, 0.01).limit, pc);
}

// Stiff clay above water, b = 1, ca = c = 50, g = 18, z = 2:
// pct = 150 + 36 + 50 = 236 < pcd = 450; y50 = 2.5 x 0.01 = 0.025.
TEST(PyStiffClayAboveWater, HandValuesAndCycles) {
  PySoil s;
  s.cu = 50.0;
  s.e100_or_ca = 50.0;
  s.gamma = 18.0;
  s.e50 = 0.01;
  const PyContext st{1.0, 0};
  EXPECT_NEAR(py_stiff_clay_above_water(s, st, 2.0, 0.025).p, 118.0, 1e-10);
  EXPECT_NEAR(py_stiff_clay_above_water(s, st, 2.0, -0.4).p, -236.0, 1e-10);
  EXPECT_NEAR(py_stiff_clay_above_water(s, st, 2.0, 3.0).p, 236.0, 1e-10);
  // 100 cycles: y50 (1 + 0.6 x 2).
  const double y100 = 0.025 * (1.0 + 2.0 * f4(0.6f));
  EXPECT_NEAR(py_stiff_clay_above_water(s, PyContext{1.0, 100}, 2.0, y100).p, 118.0, 1e-10);
  // One cycle is the static curve.
  for (double y : {0.001, 0.1, 0.39, 1.0}) {
    EXPECT_EQ(py_stiff_clay_above_water(s, PyContext{1.0, 1}, 2.0, y).p,
              py_stiff_clay_above_water(s, st, 2.0, y).p);
  }
}

TEST(PyShared, StepFactorAndTables) {
  struct Case {
    double e;
    double st, cy;
  };
  // The thresholds are the 4-byte 0.02 and 0.06, both a little above the 8-byte values.
  const Case cases[] = {{0.019, 0.5, f4(0.33f)}, {0.02, 0.75, f4(0.67f)}, {0.05, 0.75, f4(0.67f)},
                        {0.06, 1.0, 1.0}, {0.07, 1.0, 1.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.e);
    EXPECT_EQ(step_factor(c.e, false), c.st);
    EXPECT_EQ(step_factor(c.e, true), c.cy);
  }
  // Table look-up between points, beyond the last and below the first.
  EXPECT_NEAR(stiff_clay_as_table(1.5, 1.0), (0.46 + 0.55) / 2.0, 1e-7);
  EXPECT_NEAR(stiff_clay_ac_table(0.25, 0.5), (0.20 + 0.29) / 2.0, 1e-7);
  EXPECT_EQ(stiff_clay_ac_table(30.0, 1.0), f4(0.30f));
  EXPECT_NEAR(sand_a_coefficient(-0.25, 1.0, false), 2.83 + 0.35 / 2.0, 1e-6);
  // Without a reference depth the clay counts as deep.
  EXPECT_DOUBLE_EQ(clay_ultimate_resistance(0.0, 10.0, 0.5, 2.0, 0.0), 90.0);
  EXPECT_DOUBLE_EQ(clay_ultimate_resistance(0.5, 10.0, 0.5, 2.0, 8.0), 4.5 * 10.0);
}

// Every model, static and cyclic, at several depths: no jump anywhere along
// the curve (beyond the rounding of the published constants, 0.2 % of the
// limit), the tangent equals central differences, and p(-y) = -p(y).
struct Model {
  const char* what;
  LateralSoilModel model;
  PySoil soil;
  double yref;  // a displacement of the curve's scale
};

std::vector<Model> models() {
  std::vector<Model> m;
  PySoil sand;
  sand.phi = 34.0;
  sand.gamma = 9.0;
  sand.k = 2.0e4;
  PySoil clay;
  clay.cu = 40.0;
  clay.gamma = 8.0;
  clay.e50 = 0.01;
  clay.k = 1.0e5;
  PySoil oneill_clay = clay;
  oneill_clay.e100_or_ca = 0.04;
  PySoil stiff = clay;
  stiff.cu = 120.0;
  stiff.e100_or_ca = 90.0;
  stiff.e50 = 0.005;
  stiff.k = 3.0e5;
  m.push_back({"sand O'Neill", LateralSoilModel::sand_oneill, sand, 0.02});
  m.push_back({"sand Reese", LateralSoilModel::sand_reese, sand, 0.02});
  m.push_back({"clay O'Neill", LateralSoilModel::clay_oneill, oneill_clay, 0.02});
  m.push_back({"soft clay", LateralSoilModel::soft_clay_below_water, clay, 0.02});
  m.push_back({"stiff clay below water", LateralSoilModel::stiff_clay_below_water, stiff, 0.01});
  m.push_back({"stiff clay above water", LateralSoilModel::stiff_clay_above_water, stiff, 0.05});
  return m;
}

TEST(PyCurves, ContinuousOddAndTangentIsTheDerivative) {
  const double b = 0.8;
  for (const auto& m : models()) {
    for (int kcyc : {0, 1, 20}) {
      for (double z : {0.3, 1.5, 4.0, 12.0}) {
        SCOPED_TRACE(std::string(m.what) + " kcyc " + std::to_string(kcyc) + " z " + std::to_string(z));
        const PyContext ctx{b, kcyc, 2.0e5, 9.0};
        auto at = [&](double y) { return py_curve(m.model, m.soil, ctx, z, y); };
        const double limit = std::abs(at(0.0).limit);
        ASSERT_GT(limit, 0.0);
        // A dense walk from 0 to 60 yref.
        const int steps = 60000;
        const double dy = 60.0 * m.yref / steps;
        auto prev = at(0.0);
        for (int i = 1; i <= steps; ++i) {
          const double y = i * dy;
          const auto cur = at(y);
          const double bound = std::max(std::abs(prev.tangent) < 1e300 ? std::abs(prev.tangent) : 0.0,
                                        std::abs(cur.tangent)) * dy * 1.01;
          if (i > 1) {
            ASSERT_LE(std::abs(cur.p - prev.p), bound + 2.0e-3 * limit) << "y " << y;
          }
          prev = cur;
        }
        // Tangent and symmetry at points spread over the curve.
        for (double t = 1.0e-3; t < 50.0; t *= 1.37) {
          const double y = t * m.yref;
          const double h = 1.0e-6 * y;
          const auto r = at(y);
          const double central = (at(y + h).p - at(y - h).p) / (2.0 * h);
          EXPECT_NEAR(r.tangent, central, 1e-4 * std::abs(central) + 1e-6 * limit / m.yref) << "y " << y;
          const auto n = at(-y);
          EXPECT_EQ(n.p, -r.p);
          EXPECT_EQ(n.tangent, r.tangent);
          EXPECT_DOUBLE_EQ(r.secant, r.p / y);
        }
      }
    }
  }
}

// Near y = 0 every curve rises without a jump, in the run's length unit
// whatever it is: a walk in steps of 0.2 % from 1e-22 yref, through the soft
// clay's small-deflection line (below 1.0E-14 inch), the initial lines k z y
// of the sands and of stiff clay below water and where they meet the curves.
// The tangent matches central differences just below and just above 1.0E-14
// inch.
TEST(PyCurves, SmallDeflectionBranchIsContinuousAndRising) {
  const double b = 0.8;
  for (const double inches : {1.0, 1.0 / 0.0254, 1.0 / 25.4}) {
    for (const auto& m : models()) {
      for (int kcyc : {0, 1}) {
        for (double z : {0.3, 4.0}) {
          SCOPED_TRACE(std::string(m.what) + " kcyc " + std::to_string(kcyc) + " z " + std::to_string(z) +
                       " unit in inches " + std::to_string(inches));
          const PyContext ctx{b, kcyc, 2.0e5, 9.0, inches};
          auto at = [&](double y) { return py_curve(m.model, m.soil, ctx, z, y); };
          auto prev = at(1.0e-22 * m.yref);
          ASSERT_GT(prev.p, 0.0);
          for (double y = 1.002e-22 * m.yref; y < 1.0e-3 * m.yref; y *= 1.002) {
            const auto cur = at(y);
            const double dy = y - y / 1.002;
            ASSERT_GE(cur.p, prev.p) << "y " << y;
            ASSERT_LE(cur.p - prev.p, std::max(prev.tangent, cur.tangent) * dy * 1.01) << "y " << y;
            prev = cur;
          }
          const double a0 = 1.0e-14 / inches;
          EXPECT_NEAR(at(a0 * (1.0 - 1e-9)).p, at(a0 * (1.0 + 1e-9)).p, 1e-6 * at(a0).p);
          for (const double y : {a0 * (1.0 - 1e-3), a0 * (1.0 + 1e-3)}) {
            const double h = 1.0e-6 * y;
            const double central = (at(y + h).p - at(y - h).p) / (2.0 * h);
            EXPECT_NEAR(at(y).tangent, central, 1e-6 * central) << "y " << y;
          }
        }
      }
    }
  }
}

// The curves of one soil in kN and metres and in kN and millimetres give the
// same resistance at the same displacement, down to below the soft clay's
// small-deflection threshold.
TEST(PyCurves, SameCurveInMetresAndMillimetres) {
  const double b = 0.8;
  for (const auto& m : models()) {
    PySoil mm = m.soil;
    mm.k *= 1.0e-9;
    mm.gamma *= 1.0e-9;
    mm.cu *= 1.0e-6;
    if (m.model != LateralSoilModel::clay_oneill) mm.e100_or_ca *= 1.0e-6;
    for (int kcyc : {0, 1}) {
      const PyContext in_m{b, kcyc, 2.0e5, 9.0, 1.0 / 0.0254};
      const PyContext in_mm{1000.0 * b, kcyc, 2.0e5 * 1.0e6, 9000.0, 1.0 / 25.4};
      for (double y : {1.0e-17, 2.0e-16, 3.0e-16, 1.0e-12, 1.0e-6, 1.0e-3, 0.02}) {
        SCOPED_TRACE(std::string(m.what) + " kcyc " + std::to_string(kcyc) + " y " + std::to_string(y));
        const double p_m = py_curve(m.model, m.soil, in_m, 4.0, y).p;
        const double p_mm = py_curve(m.model, mm, in_mm, 4000.0, 1000.0 * y).p;  // kN/mm
        EXPECT_NEAR(1000.0 * p_mm, p_m, 1e-9 * std::abs(p_m));
      }
    }
  }
}

}  // namespace
}  // namespace zandor::soil
