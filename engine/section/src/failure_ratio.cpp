#include <algorithm>
#include <cassert>
#include <cmath>

#include "zandor/common/fortran_format.h"
#include "integration_support.h"
#include "zandor/section/failure_ratio.h"

namespace zandor::section {

using detail::at;

namespace {

// Single-precision constants of the moment tests.
constexpr double kMomentFraction = 0.0010000000474974513;
constexpr double kContourFraction = 0.009999999776482582;

// Capacity columns of the "3" and "2" moments by quadrant.
constexpr std::array<int, 4> kCap3{col::moment3_pos, col::moment3_neg, col::moment3_neg,
                                   col::moment3_pos};
constexpr std::array<int, 4> kCap2{col::moment2_neg, col::moment2_neg, col::moment2_pos,
                                   col::moment2_pos};

int valid_levels(const ContourSurface& s, int q) {
  return std::min(s.quadrant_levels[at(q)], static_cast<int>(s.rows.size()));
}

double x_of(const ContourSurface& s, int k) { return s.rows[at(k)][col::axial]; }

Contour contour_from(const ContourRow& r, int q, double t) {
  return {0, t * r[at(kCap2[at(q)])], t * r[at(kCap3[at(q)])], r[at(col::exponent3(q))],
          r[at(col::exponent2(q))]};
}

Contour between(const ContourRow& lo, const ContourRow& hi, int q, double t) {
  const Contour a = contour_from(lo, q, 1.0);
  const Contour b = contour_from(hi, q, 1.0);
  return {0, a.a2 + t * (b.a2 - a.a2), a.a3 + t * (b.a3 - a.a3), a.e3 + t * (b.e3 - a.e3),
          a.e2 + t * (b.e2 - a.e2)};
}

// Inside the table (X(N) <= p < Pt).
Contour contour_inside(const ContourSurface& s, double p, int q) {
  const int n = valid_levels(s, q);
  const double pt = s.max_tension;
  const double x1 = x_of(s, 0);
  // Between the tension capacity and the first level the capacities fall
  // linearly to 0.
  if (x1 < p && p < pt) return contour_from(s.rows[0], q, (pt - p) / (pt - x1));
  for (int k = 1; k < n; ++k) {
    const double hi = x_of(s, k - 1);
    const double lo = x_of(s, k);
    if (lo <= p && p <= hi)
      return between(s.rows[at(k - 1)], s.rows[at(k)], q, hi == lo ? 0.0 : (hi - p) / (hi - lo));
  }
  return contour_from(s.rows[at(n - 1)], q, 1.0);
}

double pure_axial_ratio(const ContourSurface& s, double p, double pc) {
  if (p < 0.0) return p / pc;
  return p == 0.0 ? 0.0 : p / s.max_tension;
}

}  // namespace

int moment_quadrant(double m3c, double m2c) {
  if (std::abs(m3c) < 1.0E-7) m3c = 0.0;
  if (std::abs(m2c) < 1.0E-7) m2c = 0.0;
  if (m3c >= 0.0 && m2c <= 0.0) return 0;
  if (m3c <= 0.0 && m2c <= 0.0) return 1;
  if (m3c <= 0.0 && m2c >= 0.0) return 2;
  return 3;
}

Contour contour_at_axial_load(const ContourSurface& s, double p, int q) {
  const int n = valid_levels(s, q);
  assert(n >= 1);
  const double pc = x_of(s, n - 1);
  if (p < pc) {
    Contour c = contour_from(s.rows[at(n - 1)], q, 1.0);
    c.status = 1;
    return c;
  }
  if (p >= s.max_tension) {
    Contour c = contour_inside(s, 0.99 * s.max_tension, q);
    c.status = 2;
    return c;
  }
  return contour_inside(s, p, q);
}

double contour_value(double m2, double m3, const Contour& c) {
  // A zero moment adds nothing, even against a zero capacity.
  auto term = [](double m, double cap, double e) { return m == 0.0 ? 0.0 : std::pow(m / cap, e); };
  const double v = term(m3, c.a3, c.e3) + term(m2, c.a2, c.e2);
  return std::isnan(v) ? 5.0 : std::min(v, 5.0);
}

double interaction_ratio(const ContourSurface& s, double p, int q, int axis, double m2,
                         double m3) {
  const int n = valid_levels(s, q);
  const int c = axis == 1 ? kCap2[at(q)] : kCap3[at(q)];
  const double m = axis == 1 ? m2 : m3;
  const double pt = s.max_tension;
  auto t = [&](int k) { return s.rows[at(k)][at(c)]; };
  const double slope = p / m;
  // Where the ray P = slope M meets the line P = b + s M; a line parallel to
  // the ray meets it nowhere.
  auto meet = [&](double b, double sl, double& m_at, double& p_at) {
    if (std::abs(slope - sl) < 1.0E-12 || !std::isfinite(sl)) return false;
    m_at = b / (slope - sl);
    p_at = slope * m_at;
    return true;
  };
  double ms = 0.0;
  double ps = 0.0;
  double last_b = pt;
  double last_s = (x_of(s, 0) - pt) / t(0);
  bool found = meet(last_b, last_s, ms, ps) && ms >= 0.0 && x_of(s, 0) <= ps && ps <= pt;
  bool last_vertical = false;
  for (int k = 1; k < n && !found; ++k) {
    const double dx = t(k) - t(k - 1);
    bool hit = false;
    last_vertical = dx == 0.0;
    if (last_vertical) {
      // A vertical stretch: the ray meets it at its capacity.
      ms = t(k);
      ps = slope * ms;
      hit = true;
    } else {
      last_s = (x_of(s, k) - x_of(s, k - 1)) / dx;
      last_b = x_of(s, k - 1) - last_s * t(k - 1);
      hit = meet(last_b, last_s, ms, ps);
    }
    found = hit && ms >= 0.0 && x_of(s, k) <= ps && ps <= x_of(s, k - 1);
  }
  // The curve is closed along its last level, the compression capacity
  // phi Pn,max that caps the diagram: a ray steeper than the line to the last
  // level leaves through that level at P* = X(N), so that adding moment to
  // an axial load never lowers its ratio.
  if (!found && slope < 0.0) {
    const double pc = x_of(s, n - 1);
    const double m_at = pc / slope;
    if (m_at >= 0.0 && m_at <= t(n - 1)) {
      ms = m_at;
      ps = pc;
      found = true;
    }
  }
  // Past every segment: the line of the last one examined (a vertical one
  // was met at its capacity already).
  if (!found && !last_vertical && !meet(last_b, last_s, ms, ps)) return kNoCapacityRatio;
  const double denom = std::sqrt(ps * ps + ms * ms);
  if (denom == 0.0) return kNoCapacityRatio;
  return std::sqrt(p * p + m * m) / denom;
}

double failure_ratio(const ContourSurface& s, double p, double m2, double m3, int q,
                     int section_number, int& errors, DiagnosticSink& sink) {
  // A section without a diagram was named when it was formed.
  if (!s.formed) return kNoCapacityRatio;
  const int n = valid_levels(s, q);
  // Usable: a compressive last level and a tension capacity.
  if (n < 1 || !(x_of(s, n - 1) < 0.0) || !(s.max_tension > 0.0)) {
    if (errors == 0)
      sink.warning(message_lines("(' *** Error in cross section number ',I3,' - Check Properties')",
                                {section_number}));
    ++errors;
    return kNoCapacityRatio;
  }
  const double pc = x_of(s, n - 1);
  const double pt = s.max_tension;
  double largest = 1.0E-30;
  for (int k = 0; k < n; ++k) largest = std::max(largest, std::abs(s.rows[at(k)][col::moment3_pos]));
  const double tol = kMomentFraction * largest;
  const double radius = std::sqrt(p * p + m2 * m2 + m3 * m3);
  if (m3 <= tol && m2 <= tol) return pure_axial_ratio(s, p, pc);
  if (m3 <= tol) return interaction_ratio(s, p, q, 1, m2, m3);
  if (m2 <= tol) return interaction_ratio(s, p, q, 2, m2, m3);
  const double rho = m3 / m2;
  if (rho < 0.01) return interaction_ratio(s, p, q, 1, m2, m3);
  if (rho > 100.0) return interaction_ratio(s, p, q, 2, m2, m3);

  const double theta = std::atan(m2 / m3);
  const double sin_phi = p / radius;
  const double cos_phi = std::cos(std::asin(sin_phi));
  struct RayPoint {
    double p, m2, m3;
  };
  auto point = [&](double r) {
    return RayPoint{r * sin_phi, r * cos_phi * std::sin(theta), r * cos_phi * std::cos(theta)};
  };
  auto contour_on = [&](double r) {
    const RayPoint x = point(r);
    const Contour c = contour_at_axial_load(s, x.p, q);
    return std::pair{c, contour_value(x.m2, x.m3, c)};
  };
  struct Trial {
    double r = 0.0;
    double g = 0.0;  // contour value less 1
  };

  const Contour c0 = contour_at_axial_load(s, p, q);
  if (m3 <= kContourFraction * c0.a3 && m2 <= kContourFraction * c0.a2)
    return pure_axial_ratio(s, p, pc);

  int mode = c0.status;
  double r = radius;
  double dr = -0.1 * radius;
  Trial a;
  Trial b;
  bool secant = false;
  if (c0.status == 0) {
    const double v = contour_value(m2, m3, c0);
    if (v == 1.0) return 1.0;
    a = {radius, v - 1.0};
    if (v < 1.0) dr = (1.01 - v) * radius;
  } else {
    // Beyond an end of the table the search starts where the ray crosses it.
    r = (c0.status == 1 ? pc : 0.99 * pt) / sin_phi;
    const double v = contour_on(r).second;
    if (v <= 1.0) return radius / r;
    a = {r, v - 1.0};
    dr = -0.1 * r;
  }
  for (int step = 0; step < 450 && !secant; ++step) {
    r += dr;
    auto [c, v] = contour_on(r);
    if (c.status != 0) {
      // Past an end: back to where the ray crosses it.
      if (c.status == 2) mode = 2;
      r = (c.status == 1 ? pc : 0.99 * pt) / sin_phi;
      dr = -0.1 * r;
      v = contour_on(r).second;
      if (v <= 1.0) return radius / r;
    } else {
      if (v == 1.0) return radius / r;
      if (v < 1.0) {
        if (mode == 0)
          dr = (1.01 - v) * (v <= 0.3 ? r : radius);
        else if (mode != 3) {
          mode = 3;
          dr = 0.1 * std::abs(dr);
        }
      } else {
        dr = -0.025 * r;
      }
    }
    b = {r, v - 1.0};
    const double sign = a.g * b.g;
    if (sign == 0.0) return radius / r;
    if (sign < 0.0)
      secant = true;
    else
      a = b;
  }
  if (!secant) return kNoCapacityRatio;
  for (int step = 0; step < 100; ++step) {
    r = (b.g * a.r - a.g * b.r) / (b.g - a.g);
    const double g = contour_on(r).second - 1.0;
    if (std::abs(g) <= 0.005) return radius / r;
    if (g * a.g > 0.0)
      a = {r, g};
    else
      b = {r, g};
  }
  sink.warning(message_lines(
      "(' *** Warning - Failure ratio of cross section',I4,' not converged - set to 3.0')",
      {section_number}));
  return kNoCapacityRatio;
}

FailureRatios failure_ratios(const ContourSurface& s, const MemberEndForces& f,
                             int section_number, int& errors, DiagnosticSink& sink) {
  const bool compression = f.p < 0.0;
  const double x3 = compression ? s.centroid.x3_compression : s.centroid.x3_tension;
  const double x2 = compression ? s.centroid.x2_compression : s.centroid.x2_tension;
  auto ratio = [&](double m3c, double m2c) {
    return failure_ratio(s, f.p, std::abs(m2c), std::abs(m3c), moment_quadrant(m3c, m2c),
                         section_number, errors, sink);
  };
  FailureRatios out;
  // The internal moments at the two ends about the plastic centroid: the
  // moment about local 3 moves with its x2 coordinate, that about local 2
  // with x3 (the right-hand moment about local 2 is +sum sigma A x3).
  out.end_i = ratio(-f.m3_i + x2 * f.p, -f.m2_i - x3 * f.p);
  out.end_j = ratio(f.m3_j + x2 * f.p, f.m2_j - x3 * f.p);
  out.largest = out.end_i >= out.end_j ? out.end_i : out.end_j;
  return out;
}

}  // namespace zandor::section
