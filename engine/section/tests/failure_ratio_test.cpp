#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "zandor/section/failure_ratio.h"

namespace zandor::section {
namespace {

// A contour table written out by hand: tension capacity 100, levels at the
// given axial loads, the four uniaxial capacities of each level and one
// exponent for every term.
ContourSurface table(std::vector<double> axial, std::vector<std::array<double, 4>> caps,
                     double exponent, double pt = 100.0) {
  ContourSurface s;
  s.formed = true;
  s.max_tension = pt;
  for (std::size_t k = 0; k < axial.size(); ++k) {
    ContourRow r{};
    r[col::axial] = axial[k];
    r[col::moment3_pos] = caps[k][0];
    r[col::moment2_neg] = caps[k][1];
    r[col::moment3_neg] = caps[k][2];
    r[col::moment2_pos] = caps[k][3];
    for (int c = col::exponent3(0); c < kContourColumns; ++c) r[static_cast<std::size_t>(c)] = exponent;
    s.rows.push_back(r);
  }
  s.quadrant_levels.fill(static_cast<int>(axial.size()));
  return s;
}

// Capacities that grow and fall with the compression, the same in every
// direction; elliptic contours (exponent 2).
ContourSurface rounded() {
  std::vector<std::array<double, 4>> caps;
  for (double m : {40.0, 80.0, 100.0, 90.0, 60.0}) caps.push_back({m, m, m, m});
  return table({50.0, 0.0, -100.0, -200.0, -300.0}, caps, 2.0);
}

struct Point {
  double p, m2, m3;
};

double ratio_of(const ContourSurface& s, const Point& x, int quadrant = 0) {
  DiagnosticSink sink;
  int errors = 0;
  const double r = failure_ratio(s, x.p, x.m2, x.m3, quadrant, 1, errors, sink);
  EXPECT_TRUE(sink.entries().empty());
  return r;
}

// A point on the contour at P = -150 (capacity 95 there, halfway between
// the levels): ratio 1; half way along the same ray 0.5; half as far again
// outside 1.5. Pure axial loads divide by Pc or Pt.
TEST(FailureRatio, RatiosAlongOneRay) {
  const ContourSurface s = rounded();
  const double t = 0.5;  // direction in the moment plane
  const Point on{-150.0, 95.0 * std::sin(t), 95.0 * std::cos(t)};
  struct Case {
    const char* what;
    double scale;
  };
  for (const Case& c : {Case{"on the surface", 1.0}, Case{"half way", 0.5}, Case{"outside", 1.5},
                        Case{"near the origin", 0.1}}) {
    SCOPED_TRACE(c.what);
    const Point x{on.p * c.scale, on.m2 * c.scale, on.m3 * c.scale};
    EXPECT_NEAR(ratio_of(s, x), c.scale, 0.005 * c.scale);
  }
  EXPECT_DOUBLE_EQ(ratio_of(s, {-150.0, 0.0, 0.0}), 0.5);
  EXPECT_DOUBLE_EQ(ratio_of(s, {50.0, 0.0, 0.0}), 0.5);
  EXPECT_DOUBLE_EQ(ratio_of(s, {0.0, 0.0, 0.0}), 0.0);
  // Beyond Pc with moments inside the contour there: the ray leaves through
  // the compression end, P / Pc.
  EXPECT_NEAR(ratio_of(s, {-400.0, 5.0, 5.0}), 400.0 / 300.0, 1.0E-9);
  EXPECT_GT(ratio_of(s, {150.0, 5.0, 5.0}), 1.0);
  // Beyond Pc and outside the contour there: the search starts where the
  // ray crosses the end and finds the contour at P = -400 lambda, where
  // 80 sqrt(2) lambda = 90 - 30 (4 lambda - 2): ratio 1 / lambda.
  const double lambda = 150.0 / (80.0 * std::sqrt(2.0) + 120.0);
  EXPECT_NEAR(ratio_of(s, {-400.0, 80.0, 80.0}), 1.0 / lambda, 0.005 / lambda);
}

// One moment alone goes to the uniaxial curve: the polygon (0, Pt), (T1, X1)
// ... including its vertical stretches of constant capacity.
TEST(FailureRatio, UniaxialCurve) {
  const ContourSurface s = table({50.0, 0.0, -100.0, -200.0, -300.0},
                                 std::vector<std::array<double, 4>>(5, {80.0, 60.0, 80.0, 60.0}),
                                 1.0);
  EXPECT_NEAR(ratio_of(s, {-100.0, 0.0, 80.0}), 1.0, 1.0E-12);
  EXPECT_NEAR(ratio_of(s, {-100.0, 0.0, 40.0}), 0.5, 1.0E-12);
  EXPECT_NEAR(ratio_of(s, {-150.0, 90.0, 0.0}), 1.5, 1.0E-12);
  // On the stretch from the tension capacity to the first level.
  EXPECT_NEAR(ratio_of(s, {75.0, 0.0, 40.0}), 1.0, 1.0E-12);
  // A pair with one moment below 1 % of the other is treated alike.
  EXPECT_NEAR(ratio_of(s, {-100.0, 0.5, 80.0}), interaction_ratio(s, -100.0, 0, 2, 0.5, 80.0),
              1.0E-12);
}

// Each quadrant reads its own capacity columns: a point at half of both
// capacities of its quadrant lies on the linear contour.
TEST(FailureRatio, QuadrantsReadTheirOwnColumns) {
  // Moment(+3) 80, Moment(-2) 60, Moment(-3) 40, Moment(+2) 30.
  const ContourSurface s = table({50.0, 0.0, -100.0, -200.0, -300.0},
                                 std::vector<std::array<double, 4>>(5, {80.0, 60.0, 40.0, 30.0}),
                                 1.0);
  struct Case {
    const char* what;
    double m3, m2;
    int quadrant;
  };
  const Case cases[] = {{"+3 / -2", 40.0, -30.0, 0},
                        {"-3 / -2", -20.0, -30.0, 1},
                        {"-3 / +2", -20.0, 15.0, 2},
                        {"+3 / +2", 40.0, 15.0, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(moment_quadrant(c.m3, c.m2), c.quadrant);
    DiagnosticSink sink;
    int errors = 0;
    // End i carries the opposite moments of the same section state, at half.
    const FailureRatios r = failure_ratios(
        s, {-100.0, -0.5 * c.m3, -0.5 * c.m2, c.m3, c.m2}, 1, errors, sink);
    EXPECT_NEAR(r.end_j, 1.0, 0.005);
    EXPECT_NEAR(r.end_i, 0.5, 0.005);
    EXPECT_EQ(r.largest, r.end_j);
  }
  // Zero moments take the lowest quadrant that holds; below 1.0E-7 is zero.
  EXPECT_EQ(moment_quadrant(0.0, 0.0), 0);
  EXPECT_EQ(moment_quadrant(-5.0E-8, 5.0E-8), 0);
  EXPECT_EQ(moment_quadrant(0.0, 1.0), 2);
  EXPECT_EQ(moment_quadrant(-1.0, 0.0), 1);
}

// Moments about the plastic centroid: the moment about local 3 takes the
// axial force times the centroid's x2, the moment about local 2 (right-hand,
// +sum sigma A x3) minus the axial force times its x3.
TEST(FailureRatio, EndMomentsMoveToThePlasticCentroid) {
  ContourSurface s = table({50.0, 0.0, -100.0, -200.0, -300.0},
                           std::vector<std::array<double, 4>>(5, {80.0, 60.0, 40.0, 30.0}), 1.0);
  s.centroid.x3_compression = 2.0;
  s.centroid.x2_compression = -0.5;
  DiagnosticSink sink;
  int errors = 0;
  // P = -100: M3c = M3j - 0.5 P = 40, M2c = M2j - 2 P = -30 (end j), on the
  // quadrant 0 contour 40/80 + 30/60 = 1; end i the same section state with
  // its moments negated.
  const FailureRatios r =
      failure_ratios(s, {-100.0, 10.0, 230.0, -10.0, -230.0}, 1, errors, sink);
  EXPECT_NEAR(r.end_j, 1.0, 0.005);
  EXPECT_NEAR(r.end_i, 1.0, 0.005);
  EXPECT_EQ(r.largest, r.end_i);
}

// Points for which no capacity is found get 3.0.
TEST(FailureRatio, NoCapacityCases) {
  DiagnosticSink sink;
  int errors = 0;
  ContourSurface none;
  EXPECT_EQ(failure_ratio(none, -10.0, 1.0, 1.0, 0, 4, errors, sink), 3.0);
  EXPECT_TRUE(sink.entries().empty()) << "a section without a diagram was named when formed";

  // A table whose last level is not compressive: the error once per loaded
  // section, counted every time.
  const ContourSurface bad =
      table({50.0, 10.0}, std::vector<std::array<double, 4>>(2, {80.0, 60.0, 40.0, 30.0}), 1.0);
  EXPECT_EQ(failure_ratio(bad, -10.0, 1.0, 1.0, 0, 12, errors, sink), 3.0);
  EXPECT_EQ(failure_ratio(bad, -20.0, 1.0, 1.0, 0, 12, errors, sink), 3.0);
  EXPECT_EQ(errors, 2);

  // No tension capacity: unusable too (no ray may be scaled to it).
  const ContourSurface no_tension = table(
      {0.0, -100.0}, std::vector<std::array<double, 4>>(2, {80.0, 60.0, 40.0, 30.0}), 1.0, 0.0);
  int other = 0;
  EXPECT_EQ(failure_ratio(no_tension, 0.0, 1.0, 1.0, 0, 13, other, sink), 3.0);
  EXPECT_EQ(other, 1);
  EXPECT_EQ(sink.lines(Severity::warning),
            (std::vector<std::string>{" *** Error in cross section number  12 - Check Properties",
                                      " *** Error in cross section number  13 - Check Properties"}));

  // A ray parallel to the uniaxial curve's last segment meets nothing.
  const ContourSurface straight =
      table({-100.0}, std::vector<std::array<double, 4>>(1, {100.0, 100.0, 100.0, 100.0}), 1.0);
  EXPECT_EQ(ratio_of(straight, {-20.0, 0.0, 10.0}), 3.0);

  // The capacity drops from 100 to 1 at P = -100: the secant phase closes
  // on the jump without meeting the contour and gives up with a warning.
  const ContourSurface jump = table({50.0, -100.0, -100.0, -300.0},
                                    {{100.0, 100.0, 100.0, 100.0},
                                     {100.0, 100.0, 100.0, 100.0},
                                     {1.0, 1.0, 1.0, 1.0},
                                     {1.0, 1.0, 1.0, 1.0}},
                                    1.0);
  DiagnosticSink jump_sink;
  int jump_errors = 0;
  EXPECT_EQ(failure_ratio(jump, -150.0, 2.0, 2.0, 0, 9, jump_errors, jump_sink), 3.0);
  EXPECT_EQ(jump_sink.lines(Severity::warning),
            std::vector<std::string>{
                " *** Warning - Failure ratio of cross section   9 not converged - set to 3.0"});
}

// The contour between levels, towards the tension capacity and beyond the
// ends of the table.
TEST(FailureRatio, ContourAtAxialLoad) {
  const ContourSurface s = rounded();
  struct Case {
    const char* what;
    double p;
    int status;
    double capacity;
  };
  const Case cases[] = {{"a level", -100.0, 0, 100.0},
                        {"between levels", -250.0, 0, 75.0},
                        {"towards the tension capacity", 75.0, 0, 20.0},
                        {"beyond the compression end: the last level", -301.0, 1, 60.0},
                        {"at the tension capacity: 0.99 Pt", 100.0, 2, 0.8},
                        {"the first level", 50.0, 0, 40.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Contour k = contour_at_axial_load(s, c.p, 0);
    EXPECT_EQ(k.status, c.status);
    EXPECT_NEAR(k.a2, c.capacity, 1.0E-9);
    EXPECT_NEAR(k.a3, c.capacity, 1.0E-9);
    EXPECT_EQ(k.e2, 2.0);
  }
  EXPECT_EQ(contour_value(0.0, 0.0, Contour{0, 0.0, 0.0, 1.0, 1.0}), 0.0);
  EXPECT_EQ(contour_value(3.0, 4.0, Contour{0, 1.0, 1.0, 1.0, 1.0}), 5.0);
  EXPECT_DOUBLE_EQ(contour_value(3.0, 4.0, Contour{0, 5.0, 5.0, 2.0, 2.0}), 1.0);
}

}  // namespace
}  // namespace zandor::section
