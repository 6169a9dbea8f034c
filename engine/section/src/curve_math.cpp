/*
 * Adapts the section routines' fixed-size tables with a point count to the span-based numerics
 * curve and Gauss–Legendre routines by trimming every span to its first n entries, then
 * repackaging the curve result as a CurvePoint.
 */
#include "curve_math.h"

#include <cassert>

#include "zandor/numerics/curves.h"
#include "zandor/numerics/gauss_legendre.h"

namespace zandor::section::detail {

CurvePoint curve_at(std::span<const double> y, std::span<const double> x, double strain, int n,
                    int symmetry, double x0, double f0) {
  assert(n >= 2);
  const auto un = static_cast<std::size_t>(n);
  // Only a symmetry value of exactly 1 selects the symmetric form; any other value, the default 0
  // included, does not.
  const numerics::CurveTangent t =
      numerics::curve_tangent(y.first(un), x.first(un), strain, symmetry == 1, x0, f0);
  CurvePoint r;
  r.stress = t.y;
  r.tangent = t.slope;
  r.secant = t.secant;
  r.range = static_cast<int>(t.region);
  return r;
}

bool lookup(std::span<const double> xt, std::span<const double> yt, double x, double& cell,
            int n) {
  const auto un = static_cast<std::size_t>(n);
  const auto v = numerics::curve_lookup(xt.first(un), yt.first(un), x);
  if (v) cell = *v;
  return v.has_value();
}

void gauss_rule(std::span<double> points, std::span<double> weights, int n) {
  const auto un = static_cast<std::size_t>(n);
  // The n-point rule fills only the first n slots of points and weights.
  numerics::gauss_legendre(points.first(un), weights.first(un));
}

}  // namespace zandor::section::detail
