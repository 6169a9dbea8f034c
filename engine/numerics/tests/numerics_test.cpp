// Gauss-Legendre rules against Abramowitz and Stegun and against exact
// integrals of monomials; shape functions; curve value and tangent.
#include "zandor/numerics/curves.h"
#include "zandor/numerics/gauss_legendre.h"
#include "zandor/numerics/shape_1d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zandor::numerics {
namespace {

// The tabulated values carry 15 decimals, so their own rounding, at most 5e-16, stays inside the
// 1e-15 tolerance.
TEST(GaussLegendre, MatchesAbramowitzAndStegun) {
  // Abramowitz and Stegun, Handbook of Mathematical Functions (1964), table 25.4.
  struct Case {
    int n;
    std::vector<double> x;
    std::vector<double> w;
  };
  // For n = 1 the root loop runs once: P_1 is z, so Newton lands on 0, P_1' is 1, and lo and hi
  // both index 0, giving weight 2/(1*1) = 2.
  const Case cases[] = {
      {1, {0.0}, {2.0}},
      {2, {-0.577350269189626, 0.577350269189626}, {1.0, 1.0}},
      {3,
       {-0.774596669241483, 0.0, 0.774596669241483},
       {0.555555555555556, 0.888888888888889, 0.555555555555556}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    // gauss_legendre takes the rule's size from the spans' length, so the vectors are sized n
    // before the call.
    std::vector<double> x(c.n), w(c.n);
    gauss_legendre(x, w);
    for (int i = 0; i < c.n; ++i) {
      EXPECT_NEAR(x[i], c.x[i], 1e-15);
      EXPECT_NEAR(w[i], c.w[i], 1e-15);
    }
  }
}

// An n-point rule integrates x^k exactly over [-1, 1] for k <= 2n - 1:
// 2/(k+1) for even k, 0 for odd k.
TEST(GaussLegendre, IntegratesPolynomialsUpToDegreeTwoNMinusOne) {
  // Odd n has a middle root where lo and hi are the same index; even n has none, so both paths are
  // run.
  for (int n = 1; n <= 25; ++n) {
    SCOPED_TRACE(n);
    std::vector<double> x(n), w(n);
    gauss_legendre(x, w);
    // Points ascend because the cosine start values fall as i grows and the lower half gets -z in
    // index order.
    for (int i = 1; i < n; ++i) EXPECT_LT(x[i - 1], x[i]) << "points ascend";
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(x[i], -x[n - 1 - i]);
      EXPECT_GT(w[i], 0.0);
    }
    for (int k = 0; k <= 2 * n - 1; ++k) {
      double sum = 0.0;
      for (int i = 0; i < n; ++i) sum += w[i] * std::pow(x[i], k);
      const double exact = k % 2 == 0 ? 2.0 / (k + 1) : 0.0;
      // The 2e-14 tolerance allows for rounding in up to 25 terms with powers as high as 49.
      EXPECT_NEAR(sum, exact, 2e-14) << "k = " << k;
    }
  }
}

TEST(ShapeFunctions, EndsAndMiddleOfALine) {
  struct Case {
    int node;
    double xi, n, dn;
  };
  // Nodes -3 and 2 show that only the sign of node is read; e.g. node 0 at xi = -0.5 gives 1 -
  // 0.25 = 0.75 and slope -2 * -0.5 = 1.
  const Case cases[] = {
      {-1, -1.0, 1.0, -0.5}, {-1, 1.0, 0.0, -0.5}, {-3, 0.5, 0.25, -0.5},
      {0, 0.0, 1.0, 0.0},    {0, 1.0, 0.0, -2.0},  {0, -0.5, 0.75, 1.0},
      {1, 1.0, 1.0, 0.5},    {2, -1.0, 0.0, 0.5},  {1, 0.5, 0.75, 0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "node " << c.node << " xi " << c.xi);
    const ShapeValue s = shape_1d(c.xi, c.node);
    EXPECT_DOUBLE_EQ(s.n, c.n);
    EXPECT_DOUBLE_EQ(s.dn, c.dn);
  }
}

// A concrete-like curve with a tabulated point hit within 1e-8.
TEST(CurveLookup, PointsSegmentsAndOutside) {
  const std::vector<double> e = {-0.003, -0.002, 0.0, 0.0001};
  const std::vector<double> s = {-3.0, -4.0, 0.0, 0.5};
  struct Case {
    const char* what;
    double x;
    std::optional<double> y;
  };
  // Traced: -0.001 lies in (-0.002, 0) and gives -4 + 0.001 * 4 / 0.002 = -2; 0.00005 gives 0.5 *
  // 0.5 = 0.25. -0.004 and 0.001 lie in no open segment and near no point, so the result stays
  // empty.
  const Case cases[] = {
      {"at a point", -0.002, -4.0},
      {"within 1e-8 of a point", -0.002 + 5e-9, -4.0},
      {"first point", -0.003, -3.0},
      {"last point", 0.0001, 0.5},
      {"inside a segment", -0.001, -2.0},
      {"inside the last segment", 0.00005, 0.25},
      {"below the first point", -0.004, std::nullopt},
      {"beyond the last point", 0.001, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto y = curve_lookup(e, s, c.x);
    ASSERT_EQ(y.has_value(), c.y.has_value());
    if (c.y) {
      EXPECT_NEAR(*y, *c.y, 1e-12);
    }
  }
  // Comparing the optional with a double checks the held value exactly: a hit returns s[i], not an
  // interpolated value.
  EXPECT_EQ(curve_lookup(e, s, -0.002 + 5e-9), -4.0) << "a hit returns the tabulated value exactly";
}

TEST(CurveTangent, TableOfCases) {
  // Through the origin: mirrored for negative strains.
  const std::vector<double> e0 = {0.0, 0.002, 0.01};
  const std::vector<double> s0 = {0.0, 4.0, 5.0};
  // Not through the origin and not symmetric: extended below its first point.
  const std::vector<double> e1 = {-0.003, 0.0, 0.002};
  // Below -0.003 the first segment's slope 30 / 0.003 = 10000 goes on: at -0.005, y = -30 - 0.002
  // * 10000 = -50, region below, secant -50 / -0.005 = 10000.
  const std::vector<double> s1 = {-30.0, 0.0, 10.0};
  // Symmetric curve that starts away from the origin.
  const std::vector<double> e2 = {0.001, 0.003};
  // Symmetric case: -0.002 is read at +0.002 with slope 1 / 0.002 = 500, y = 1 + 0.001 * 500 =
  // 1.5, and the sign is turned back to -1.5.
  const std::vector<double> s2 = {1.0, 2.0};
  struct Case {
    const char* what;
    const std::vector<double>* e;
    const std::vector<double>* s;
    double x;
    bool symmetric;
    double x0, y0;
    double y, slope;
    CurveRegion region;
    double secant;
  };
  // Traced on e0: 0.006 lies in the second segment with slope 1 / 0.008 = 125, y = 4 + 0.004 * 125
  // = 4.5 and secant 750. Shifted: t = 0.006 again, y = 4.5 - 1 = 3.5, secant 3.5 / 0.005 = 700.
  // With x = 0.0005, the shift 0.001 lies inside the first segment, so the secant is the slope,
  // 2000.
  const Case cases[] = {
      {"second segment", &e0, &s0, 0.006, false, 0, 0, 4.5, 125.0, CurveRegion::inside, 750.0},
      {"exactly at a point", &e0, &s0, 0.002, false, 0, 0, 4.0, 2000.0, CurveRegion::inside, 2000.0},
      {"mirrored", &e0, &s0, -0.006, false, 0, 0, -4.5, 125.0, CurveRegion::inside, 750.0},
      {"beyond the last", &e0, &s0, 0.02, false, 0, 0, 6.25, 125.0, CurveRegion::beyond, 312.5},
      {"mirrored beyond", &e0, &s0, -0.02, false, 0, 0, -6.25, 125.0, CurveRegion::below, 312.5},
      {"secant at zero", &e0, &s0, 0.0, false, 0, 0, 0.0, 2000.0, CurveRegion::inside, 2000.0},
      {"secant near zero", &e0, &s0, 5e-9, false, 0, 0, 1e-5, 2000.0, CurveRegion::inside, 2000.0},
      {"below the first", &e1, &s1, -0.005, false, 0, 0, -50.0, 10000.0, CurveRegion::below,
       10000.0},
      {"negative, not mirrored", &e1, &s1, -0.001, false, 0, 0, -10.0, 10000.0,
       CurveRegion::inside, 10000.0},
      {"symmetric", &e2, &s2, -0.002, true, 0, 0, -1.5, 500.0, CurveRegion::inside, 750.0},
      {"shifted", &e0, &s0, 0.005, false, 0.001, 1.0, 3.5, 125.0, CurveRegion::inside, 700.0},
      {"shift inside the segment", &e0, &s0, 0.0005, false, 0.001, 1.0, 2.0, 2000.0,
       CurveRegion::inside, 2000.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const CurveTangent t = curve_tangent(*c.s, *c.e, c.x, c.symmetric, c.x0, c.y0);
    EXPECT_NEAR(t.y, c.y, 1e-9);
    EXPECT_NEAR(t.slope, c.slope, 1e-9 * std::abs(c.slope));
    EXPECT_EQ(t.region, c.region);
    EXPECT_NEAR(t.secant, c.secant, 1e-9 * std::abs(c.secant));
  }
}

// The tangent is the derivative of the value, across and beyond the table.
TEST(CurveTangent, SlopeMatchesCentralDifference) {
  const std::vector<double> e = {0.0, 0.002, 0.01};
  const std::vector<double> s = {0.0, 4.0, 5.0};
  const double h = 1e-6;
  // The x values are odd multiples of 0.0005, half a step away from every kink at 0, +-0.002 and
  // +-0.01, so a difference of h = 1e-6 never straddles one.
  for (double x = -0.0195; x <= 0.0195; x += 0.001) {
    SCOPED_TRACE(x);
    const double fd = (curve_tangent(s, e, x + h, false, 0, 0).y -
                       curve_tangent(s, e, x - h, false, 0, 0).y) / (2 * h);
    EXPECT_NEAR(curve_tangent(s, e, x, false, 0, 0).slope, fd, 1e-6 * std::abs(fd));
  }
}

}  // namespace
}  // namespace zandor::numerics
