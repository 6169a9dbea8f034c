#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "zandor/section/failure_ratio.h"
#include "zandor/section/interaction.h"
#include "zandor/section/material_curves.h"
#include "zandor/section/testing/input_testing.h"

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

  // A ray parallel to the uniaxial curve's only sloped segment, (0, 100) to
  // (100, -100), meets the curve's closing level P = -100 at M = 50: ratio
  // |(-20, 10)| / |(-100, 50)| = 0.2.
  const ContourSurface straight =
      table({-100.0}, std::vector<std::array<double, 4>>(1, {100.0, 100.0, 100.0, 100.0}), 1.0);
  EXPECT_NEAR(ratio_of(straight, {-20.0, 0.0, 10.0}), 0.2, 1e-15);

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

// --- Real diagrams against an own intersection of the ray and the surface ---

// The design surface of a section read from its property lines.
ContourSurface design_surface(const std::vector<const char*>& lines) {
  CurrentSection s = testing::read_group_section(lines);
  s.materials.curves = without_concrete_tension(s.materials.curves);
  DiagnosticSink sink;
  return gen_load_contour_curves(s, {1, {}, 1.0}, sink).stored;
}

// A 36 in spiral column (f'c 4 ksi, 12 No. 9 on a 28 in circle, No. 4 spiral
// at 3 in) and a 16 x 24 in rectangle with 8 No. 8 bars.
std::vector<const char*> spiral_column() {
  return {"K=1 L=30 M=1 C=4,3605 S=60,0,0,0,29000,0,0,0 I=0", "NL=1 D=36 C=1 T=1", "0 12 D=28 A=1.0",
          "Y=60 S=3 N=4"};
}
std::vector<const char*> rectangle() {
  return {"K=2 L=30 M=1 C=4,3605 S=60,0,0,0,29000,0,0,0 I=0", "W=16 D=24 N=2", "NG=4 HPI=0",
          "0.79 9.5 5.5 0 N=2 D=3", "0.79 -9.5 5.5 0 N=2 D=3", "0.79 3.16666666667 5.5 0 N=2 D=3",
          "0.79 -3.16666666667 5.5 0 N=2 D=3"};
}

// Both sections' diagrams with their compression end Pc and largest
// Moment(+3) capacity.
struct RealDiagram {
  const char* what;
  ContourSurface s;
  double pc = 0.0;
  double mmax = 0.0;
};
std::vector<RealDiagram> real_diagrams() {
  std::vector<RealDiagram> out;
  for (auto [what, lines] : {std::pair{"36 in spiral column", spiral_column()}, std::pair{"16 x 24 rectangle", rectangle()}}) {
    RealDiagram d{what, design_surface(lines)};
    EXPECT_TRUE(d.s.formed);
    const int n = d.s.quadrant_levels[0];
    d.pc = d.s.rows[static_cast<std::size_t>(n - 1)][col::axial];
    for (int k = 0; k < n; ++k) d.mmax = std::max(d.mmax, d.s.rows[static_cast<std::size_t>(k)][col::moment3_pos]);
    out.push_back(std::move(d));
  }
  return out;
}

// Where the ray from the origin through (m, p) leaves the closed polygon
// (0, Pt), (T1, X1) ... (TN, XN), (0, XN) of one capacity column: the
// smallest t > 0 with t (m, p) on an edge, by the parametric intersection of
// two lines; the ratio is 1 / t.
double own_uniaxial_ratio(const ContourSurface& s, int q, int column, double m, double p) {
  const int n = s.quadrant_levels[static_cast<std::size_t>(q)];
  std::vector<std::array<double, 2>> v{{0.0, s.max_tension}};
  for (int k = 0; k < n; ++k) v.push_back({s.rows[static_cast<std::size_t>(k)][static_cast<std::size_t>(column)],
                                           s.rows[static_cast<std::size_t>(k)][col::axial]});
  v.push_back({0.0, v.back()[1]});
  double best = 1.0e300;
  for (std::size_t e = 0; e + 1 < v.size(); ++e) {
    // t (m, p) = a + u (b - a), 0 <= u <= 1.
    const double ex = v[e + 1][0] - v[e][0], ey = v[e + 1][1] - v[e][1];
    const double det = m * (-ey) - p * (-ex);
    if (det == 0.0) continue;
    const double t = (v[e][0] * (-ey) - v[e][1] * (-ex)) / det;
    const double u = (m * v[e][1] - p * v[e][0]) / det;
    if (t > 0.0 && u >= -1e-12 && u <= 1.0 + 1e-12) best = std::min(best, t);
  }
  return 1.0 / best;
}

// The biaxial surface's capacities at axial load p, interpolated between the
// stored levels (falling linearly to 0 from the first level to Pt).
struct OwnContour {
  double a2, a3, e2, e3;
};
OwnContour own_contour(const ContourSurface& s, int q, double p) {
  const int c3 = q == 0 || q == 3 ? col::moment3_pos : col::moment3_neg;
  const int c2 = q == 0 || q == 1 ? col::moment2_neg : col::moment2_pos;
  auto row = [&](int k, int c) {
    return s.rows[static_cast<std::size_t>(k)][static_cast<std::size_t>(c)];
  };
  auto at = [&](int k) {
    return OwnContour{row(k, c2), row(k, c3), row(k, col::exponent2(q)), row(k, col::exponent3(q))};
  };
  const int n = s.quadrant_levels[static_cast<std::size_t>(q)];
  if (p > row(0, col::axial)) {
    const double f = (s.max_tension - p) / (s.max_tension - row(0, col::axial));
    OwnContour c = at(0);
    c.a2 *= f;
    c.a3 *= f;
    return c;
  }
  for (int k = 1; k < n; ++k) {
    const double hi = row(k - 1, col::axial), lo = row(k, col::axial);
    if (p >= lo) {
      const double f = (hi - p) / (hi - lo);
      const OwnContour a = at(k - 1), b = at(k);
      return {a.a2 + f * (b.a2 - a.a2), a.a3 + f * (b.a3 - a.a3), a.e2 + f * (b.e2 - a.e2),
              a.e3 + f * (b.e3 - a.e3)};
    }
  }
  return at(n - 1);
}

// The first t at which t (p, m2, m3) leaves the closed surface (below Pt,
// not beyond the last level, inside the contour), by a fine march and
// bisection; the ratio is 1 / t.
double own_biaxial_ratio(const ContourSurface& s, int q, double p, double m2, double m3) {
  const double pc = s.rows[static_cast<std::size_t>(s.quadrant_levels[static_cast<std::size_t>(q)] - 1)]
                          [col::axial];
  auto inside = [&](double t) {
    const double pp = t * p;
    if (pp >= s.max_tension || pp < pc) return false;
    const OwnContour c = own_contour(s, q, pp);
    return std::pow(t * m3 / c.a3, c.e3) + std::pow(t * m2 / c.a2, c.e2) < 1.0;
  };
  double lo = 0.0, hi = 0.0;
  for (double t = 1.0e-3; t < 1.0e3; t *= 1.001) {
    if (!inside(t)) {
      hi = t;
      break;
    }
    lo = t;
  }
  for (int i = 0; i < 100; ++i) {
    const double mid = 0.5 * (lo + hi);
    (inside(mid) ? lo : hi) = mid;
  }
  return 1.0 / hi;
}

// Rays of every slope in the moment-axial plane, at compressions up to and
// beyond the capped last level and at tensions, against the closed polygon:
// a ray steeper than the line to the last level leaves through that level
// (ratio P / Pc), and adding moment to an axial load never lowers the ratio.
TEST(FailureRatio, UniaxialRatioIsTheClosedPolygonsIntersection) {
  for (const RealDiagram& d : real_diagrams()) {
    SCOPED_TRACE(d.what);
    const ContourSurface& s = d.s;
    const double pc = d.pc, mmax = d.mmax;
    for (int axis : {1, 2}) {
      const int column = axis == 1 ? col::moment2_neg : col::moment3_pos;
      for (double pf : {-1.2, -0.95, -0.75, -0.5, -0.2, 0.0, 0.3, 0.8}) {
        const double p = pf > 0.0 ? pf * s.max_tension : -pf * pc;
        double last = 0.0;
        for (double mf = 0.0011; mf < 3.0; mf *= 1.15) {
          const double m = mf * mmax;
          SCOPED_TRACE(::testing::Message() << "axis " << axis << " P " << p << " M " << m);
          const double m2 = axis == 1 ? m : 0.0, m3 = axis == 1 ? 0.0 : m;
          const double r = ratio_of(s, {p, m2, m3});
          EXPECT_NEAR(r, own_uniaxial_ratio(s, 0, column, m, p), 1e-9 * r);
          EXPECT_GE(r, last * (1.0 - 1e-12));
          last = r;
        }
      }
    }
    // Just above the pure-axial tolerance the ratio is the pure axial one.
    const double p = 0.75 * pc;
    EXPECT_NEAR(ratio_of(s, {p, 0.0, 0.0011 * mmax}), p / pc, 1e-12);
    EXPECT_NEAR(ratio_of(s, {p, 0.0, 0.0009 * mmax}), p / pc, 1e-12);
  }
}

// The biaxial search against the own march through the same surface, for
// directions in the moment plane from nearly axis 2 to nearly axis 3 (the
// ratios below 0.01 and above 100 go to the uniaxial curves, which agree
// with the surface there), at several axial loads.
TEST(FailureRatio, BiaxialRatioIsTheSurfacesIntersection) {
  for (const RealDiagram& d : real_diagrams()) {
    SCOPED_TRACE(d.what);
    const ContourSurface& s = d.s;
    const double pc = d.pc, mmax = d.mmax;
    for (double pf : {-1.2, -0.95, -0.6, -0.2, 0.3}) {
      const double p = pf > 0.0 ? pf * s.max_tension : -pf * pc;
      for (double angle : {0.005, 0.0101, 0.2, 0.785, 1.3, 1.56}) {
        for (double mf : {0.02, 0.3, 0.8, 1.5}) {
          const double m2 = mf * mmax * std::sin(angle), m3 = mf * mmax * std::cos(angle);
          SCOPED_TRACE(::testing::Message() << "P " << p << " M2 " << m2 << " M3 " << m3);
          const double r = ratio_of(s, {p, m2, m3});
          EXPECT_NEAR(r, own_biaxial_ratio(s, 0, p, m2, m3), 0.01 * r);
        }
      }
    }
  }
}

}  // namespace
}  // namespace zandor::section
