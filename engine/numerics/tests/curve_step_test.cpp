#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "zandor/numerics/curves.h"

namespace zandor::numerics {
namespace {

// A table whose first and last segments are vertical steps (two equal
// strains) has no slope there: beyond the step the curve goes on with the
// slope of the neighbouring segment from the step's outer point.
TEST(CurveTangent, VerticalStepsTakeTheNeighbouringSlope) {
  // Steps at -0.002 (-50 to -40) and at +0.002 (40 to 50); slope 20000 between.
  const std::array<double, 5> e{-0.002, -0.002, 0.0, 0.002, 0.002};
  const std::array<double, 5> s{-50.0, -40.0, 0.0, 40.0, 50.0};
  struct Case {
    const char* what;
    double x;
    double y, slope;
    CurveRegion region;
  };
  const Case cases[] = {
      {"below the first step", -0.003, -50.0 - 0.001 * 20000.0, 20000.0, CurveRegion::below},
      {"on the first step", -0.002, -50.0, 20000.0, CurveRegion::inside},
      {"inside", 0.001, 20.0, 20000.0, CurveRegion::inside},
      {"beyond the last step", 0.003, 50.0 + 0.001 * 20000.0, 20000.0, CurveRegion::beyond},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const CurveTangent t = curve_tangent(s, e, c.x, false, 0.0, 0.0);
    EXPECT_NEAR(t.y, c.y, 1e-12);
    EXPECT_DOUBLE_EQ(t.slope, c.slope);
    EXPECT_EQ(t.region, c.region);
    EXPECT_TRUE(std::isfinite(t.secant));
  }
  // Continuous on the outer side of each step.
  const double d = 1e-12;
  EXPECT_NEAR(curve_tangent(s, e, -0.002 - d, false, 0, 0).y, -50.0, 1e-6);
  EXPECT_NEAR(curve_tangent(s, e, 0.002 + d, false, 0, 0).y, 50.0, 1e-6);
  // A table of one step only: constant on each side, never infinite.
  const std::array<double, 2> e1{0.001, 0.001};
  const std::array<double, 2> s1{10.0, 20.0};
  EXPECT_EQ(curve_tangent(s1, e1, 0.0, false, 0, 0).y, 10.0);
  EXPECT_EQ(curve_tangent(s1, e1, 0.002, false, 0, 0).y, 20.0);
  EXPECT_EQ(curve_tangent(s1, e1, 0.002, false, 0, 0).slope, 0.0);
}

}  // namespace
}  // namespace zandor::numerics
