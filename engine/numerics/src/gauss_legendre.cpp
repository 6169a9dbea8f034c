#include "zandor/numerics/gauss_legendre.h"

#include <cassert>
#include <cmath>
#include <cstddef>

namespace zandor::numerics {

namespace {

// Newton's step on a Legendre root ends when it is at most this; in double
// precision the step can stall one rounding above it, so the iteration is
// also capped. From the cosine start it converges in five or six steps.
constexpr double newton_tolerance = 1.5E-16;
constexpr int newton_cap = 50;

}  // namespace

void gauss_legendre(std::span<double> x, std::span<double> w) {
  assert(x.size() == w.size());
  const int n = static_cast<int>(x.size());
  for (int i = 1; i <= (n + 1) / 2; ++i) {
    // The start value's pi is deliberately short: it only seeds Newton.
    double z = std::cos(3.1415926535 * (i - 0.25) / (n + 0.5));
    double pp = 0.0;
    for (int iter = 0; iter < newton_cap; ++iter) {
      double p1 = 1.0, p2 = 0.0;
      for (int j = 1; j <= n; ++j) {
        const double p3 = p2;
        p2 = p1;
        p1 = ((2.0 * j - 1.0) * z * p2 - (j - 1.0) * p3) / j;
      }
      pp = n * (z * p1 - p2) / (z * z - 1.0);  // P_n'(z) from P_n and P_{n-1}
      const double dz = p1 / pp;
      z -= dz;
      if (std::abs(dz) <= newton_tolerance) break;
    }
    const auto lo = static_cast<std::size_t>(i - 1);
    const auto hi = static_cast<std::size_t>(n - i);
    x[lo] = -z;
    x[hi] = z;
    w[lo] = 2.0 / ((1.0 - z * z) * pp * pp);
    w[hi] = w[lo];
  }
}

}  // namespace zandor::numerics
