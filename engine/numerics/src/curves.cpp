#include "zandor/numerics/curves.h"

#include <cassert>
#include <cmath>
#include <cstddef>

namespace zandor::numerics {

namespace {

// Tabulated points closer than this are taken as hit exactly (strains of
// material curves are of order 1e-3).
constexpr double point_tolerance = 1.0E-8;

}  // namespace

std::optional<double> curve_lookup(std::span<const double> e, std::span<const double> s, double x) {
  assert(e.size() == s.size());
  for (std::size_t i = 0; i < e.size(); ++i) {
    if (std::abs(x - e[i]) <= point_tolerance) return s[i];
  }
  std::optional<double> y;
  for (std::size_t i = 1; i < e.size(); ++i) {
    if (e[i - 1] < x && x < e[i]) {
      y = s[i - 1] + (x - e[i - 1]) * (s[i] - s[i - 1]) / (e[i] - e[i - 1]);
    }
  }
  return y;
}

CurveTangent curve_tangent(std::span<const double> s, std::span<const double> e, double x,
                           bool symmetric, double x0, double y0) {
  assert(e.size() == s.size() && e.size() >= 2);
  const std::size_t n = e.size();
  CurveTangent out;
  double t = x + x0;
  // Curves through the origin and symmetric curves are odd: a negative
  // strain is read on the positive branch.
  const bool mirrored = t < 0.0 && (symmetric || (e[0] == 0.0 && s[0] == 0.0));
  if (mirrored) t = -t;

  std::size_t i = 1;
  while (i < n && t > e[i]) ++i;
  if (i == n) {
    i = n - 1;
    out.region = CurveRegion::beyond;
  } else if (t < e[i] && t < e[0]) {
    out.region = CurveRegion::below;
  }
  if (e[i] > e[i - 1]) {
    out.slope = (s[i] - s[i - 1]) / (e[i] - e[i - 1]);
    out.y = s[i - 1] + (t - e[i - 1]) * out.slope;
  } else {
    // A vertical step (two equal strains) has no slope: take the nearest
    // proper segment's beyond it and go on from the point of the step on the
    // side of t, so that the stress stays continuous.
    const std::size_t anchor = t <= e[i - 1] ? i - 1 : i;
    std::size_t k = anchor == i ? i - 1 : i + 1;
    while (k >= 1 && k < n && !(e[k] > e[k - 1])) k = anchor == i ? k - 1 : k + 1;
    out.slope = k >= 1 && k < n ? (s[k] - s[k - 1]) / (e[k] - e[k - 1]) : 0.0;
    out.y = s[anchor] + (t - e[anchor]) * out.slope;
  }
  if (mirrored) {
    out.y = -out.y;
    t = -t;
    if (out.region == CurveRegion::beyond) out.region = CurveRegion::below;
  }
  out.y -= y0;
  // The caller's strain as the shift gives it back, (x + x0) - x0.
  const double xr = t - x0;
  const bool in_shift_segment = e[i - 1] < x0 && x0 < e[i];
  out.secant = in_shift_segment || std::abs(xr) <= point_tolerance ? out.slope : out.y / xr;
  return out;
}

}  // namespace zandor::numerics
