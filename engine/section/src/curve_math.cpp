#include "curve_math.h"

#include <cassert>
#include <cmath>
#include <cstddef>

namespace zandor::section::detail {

CurvePoint curve_at(std::span<const double> y, std::span<const double> x, double strain, int n,
                    int symmetry, double x0, double f0) {
  assert(n >= 2);
  CurvePoint r;
  double s = strain + x0;
  bool mirrored = false;
  if (s < 0.0 && (symmetry == 1 || (x[0] == 0.0 && y[0] == 0.0))) {
    s = -s;
    mirrored = true;
  }
  std::size_t i = 1;
  const auto un = static_cast<std::size_t>(n);
  while (i < un - 1 && s > x[i]) ++i;
  if (s < x[0]) r.range = -1;
  if (s > x[un - 1]) r.range = 1;
  r.tangent = (y[i] - y[i - 1]) / (x[i] - x[i - 1]);
  r.stress = y[i - 1] + (s - x[i - 1]) * r.tangent;
  if (mirrored) {
    r.stress = -r.stress;
    if (r.range == 1) r.range = -1;
  }
  r.stress -= f0;
  if ((x[i - 1] < x0 && x0 < x[i]) || std::abs(strain) <= 1.0E-8) {
    r.secant = r.tangent;
  } else {
    r.secant = r.stress / strain;
  }
  return r;
}

void lookup(std::span<const double> xt, std::span<const double> yt, double x, double& cell,
            int n) {
  const auto un = static_cast<std::size_t>(n);
  for (std::size_t i = 0; i < un; ++i) {
    if (std::abs(xt[i] - x) <= 1.0E-8) {
      cell = yt[i];
      return;
    }
  }
  for (std::size_t i = 1; i < un; ++i) {
    if ((x - xt[i - 1]) * (x - xt[i]) < 0.0) {
      cell = yt[i - 1] + (x - xt[i - 1]) * (yt[i] - yt[i - 1]) / (xt[i] - xt[i - 1]);
      return;
    }
  }
}

void gauss_rule(std::span<double> points, std::span<double> weights, int n) {
  const double pi = 3.141592653589793;
  for (int i = 1; i <= n; ++i) {
    double z = std::cos(pi * (i - 0.25) / (n + 0.5));
    double dp = 0.0;
    for (int it = 0; it < 100; ++it) {
      double p1 = 1.0, p2 = 0.0;
      for (int j = 1; j <= n; ++j) {
        const double p3 = p2;
        p2 = p1;
        p1 = ((2.0 * j - 1.0) * z * p2 - (j - 1.0) * p3) / j;
      }
      dp = n * (z * p1 - p2) / (z * z - 1.0);
      const double dz = p1 / dp;
      z -= dz;
      if (std::abs(dz) <= 1.5E-16) break;
    }
    // Roots come out descending; store them ascending.
    const auto k = static_cast<std::size_t>(n - i);
    points[k] = z;
    weights[k] = 2.0 / ((1.0 - z * z) * dp * dp);
  }
}

}  // namespace zandor::section::detail
