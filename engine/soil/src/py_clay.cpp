#include <algorithm>
#include <cmath>
#include <limits>

#include "py_support.h"
#include "zandor/soil/py_curves.h"

namespace zandor::soil {

using detail::f4;
using detail::finish;

namespace {

constexpr double vertical = std::numeric_limits<double>::infinity();

// 0.5 pu (a / y0)^e and its slope.
struct Power {
  double p;
  double dp;
};
Power half_power(double pu, double a, double y0, double e) {
  const double r = a / y0;
  return {0.5 * pu * std::pow(r, e), 0.5 * pu * e * std::pow(r, e - 1.0) / y0};
}

}  // namespace

PyResult py_clay_oneill(const PySoil& s, const PyContext& c, double z, double y) {
  const double b = c.width;
  const double es = 100.0 * s.cu;
  const double yc = f4(0.8f) * s.e50 * std::sqrt(b) * std::pow(c.ei / es, 0.125);
  const double f = step_factor(s.e100_or_ca, c.cyclic());
  const double pu = clay_ultimate_resistance(z, s.cu, f, b, c.xc);
  if (pu == 0.0) return finish(y, 0.0, 0.0, 0.0, pu);
  const double e = f4(0.387f);
  const double a = std::abs(y);
  const double r = a / yc;
  const double zc = 0.25 * c.xc;
  double p = 0.0;
  double dp = 0.0;
  if (!c.cyclic()) {
    if (r <= 6.0) {
      const auto h = half_power(pu, a, yc, e);
      p = h.p;
      dp = h.dp;
    } else if (z >= zc) {
      p = pu;
    } else {
      const double pr = pu * (f + (1.0 - f) * z / zc);
      if (r < 20.0) {
        p = pu + (r - 6.0) * (pr - pu) / 14.0;
        dp = (pr - pu) / (14.0 * yc);
      } else {
        p = pr;
      }
    }
  } else {
    if (r <= 1.0) {
      const auto h = half_power(pu, a, yc, e);
      p = h.p;
      dp = h.dp;
    } else if (z >= zc) {
      p = 0.5 * pu;
    } else {
      // The residual of the softened shallow soil rises linearly from 0 at
      // the ground to the deep 0.5 pu at 0.25 xc; F enters once, through pu.
      const double pc = 0.5 * pu * z / zc;
      if (r < 10.0) {
        p = 0.5 * pu + (r - 1.0) * (pc - 0.5 * pu) / 9.0;
        dp = (pc - 0.5 * pu) / (9.0 * yc);
      } else {
        p = pc;
      }
    }
  }
  return finish(y, p, dp, vertical, pu);
}

PyResult py_soft_clay(const PySoil& s, const PyContext& c, double z, double y) {
  const double b = c.width;
  const double cu = s.cu;
  const double np = cu > 0.0 ? 3.0 + s.gamma * z / cu + 0.5 * z / b : 0.0;
  const double pu = std::min(np, 9.0) * cu * b;
  const double y50 = 2.5 * s.e50 * b;
  const double third = f4(1.0f / 3.0f);
  // Below a0 the curve is the secant line to its own point at a0: a line with
  // the tangent's slope there would end at a third of the curve's value, and
  // the jump stalls the iteration at nodes that hardly move. The power law's
  // secant grows without bound as y goes to 0, so a0 also caps the stiffness,
  // at the same displacement in every units option.
  const double a0 = 1.0E-14 / c.length_unit_in_inches;
  const double slope0 = y50 > 0.0 ? 0.5 * pu * std::pow(a0 / y50, third) / a0 : vertical;
  if (pu == 0.0) return finish(y, 0.0, 0.0, 0.0, pu);
  const double a = std::abs(y);
  double p = 0.0;
  double dp = 0.0;
  if (y50 > 0.0 && a <= a0) {
    p = a * slope0;
    dp = slope0;
  } else if (a <= 3.0 * y50 || (!c.cyclic() && a <= 8.0 * y50)) {
    const auto h = half_power(pu, a, y50, third);
    p = h.p;
    dp = h.dp;
  } else if (!c.cyclic()) {
    p = pu;
  } else {
    const double den = s.gamma * b + 0.5 * cu;
    // A unit weight that makes the denominator vanish or turn negative leaves
    // no meaningful transition depth: taken as the width, as a tiny one is.
    double xr = den > 0.0 ? 6.0 * cu * b / den : b;
    if (xr < 1.0E-6 / c.length_unit_in_inches) xr = b;
    const double p72 = f4(0.72f) * pu;
    if (z >= xr) {
      p = p72;
    } else if (a <= 15.0 * y50) {
      p = p72 + (a - 3.0 * y50) * (p72 * z / xr - p72) / (12.0 * y50);
      dp = (p72 * z / xr - p72) / (12.0 * y50);
    } else {
      p = p72 * z / xr;
    }
  }
  return finish(y, p, dp, slope0, pu);
}

PyResult py_stiff_clay_below_water(const PySoil& s, const PyContext& c, double z, double y) {
  const double b = c.width;
  const double ca = s.e100_or_ca;
  const double as = stiff_clay_as_table(z, b);
  const double ac = stiff_clay_ac_table(z, b);
  const double pct = 2.0 * ca * b + s.gamma * b * z + f4(2.83f) * ca * z;
  const double pcd = 11.0 * s.cu * b;
  const double pc = std::min(pct, pcd);
  const double y50 = s.e50 * b;
  const double kz = s.k * z;
  const double a = std::abs(y);
  double p = 0.0;
  double dp = 0.0;
  double slope0 = vertical;
  if (!c.cyclic()) {
    const double asy = as * y50;
    const double plateau = 0.5 * pc * std::sqrt(6.0 * as) - f4(0.411f) * pc;
    if (a <= asy) {
      p = 0.5 * pc * std::sqrt(a / y50);
      dp = 0.25 * pc / std::sqrt(a * y50);
    } else if (a <= 6.0 * asy) {
      const double q = (a - asy) / asy;
      p = 0.5 * pc * std::sqrt(a / y50) - f4(0.055f) * pc * std::pow(q, 1.25);
      dp = 0.25 * pc / std::sqrt(a * y50) - f4(0.055f) * pc * 1.25 * std::pow(q, 0.25) / asy;
    } else if (a <= 18.0 * asy) {
      p = plateau - (0.0625 / y50) * pc * (a - 6.0 * asy);
      dp = -0.0625 * pc / y50;
    } else {
      p = plateau - 0.75 * as * pc;
    }
  } else {
    const double yp = f4(4.1f) * as * y50;
    const double y45 = f4(0.45f) * yp;
    slope0 = 2.5 * ac * pc / y45;
    if (a <= f4(0.6f) * yp) {
      const double q = (a - y45) / y45;
      // 1 - |q|^2.5 cancels to 0.0 for a below 1e-16 y45, a flat start and
      // then steps of rounding; from the left of the peak it is taken as
      // 1 - (1 - a/y45)^2.5 without the cancellation.
      const double shape =
          q < 0.0 ? -std::expm1(2.5 * std::log1p(-a / y45)) : 1.0 - std::pow(q, 2.5);
      p = ac * pc * shape;
      dp = -2.5 * ac * pc * std::pow(std::abs(q), 1.5) * (q < 0.0 ? -1.0 : 1.0) / y45;
    } else if (a <= f4(1.8f) * yp) {
      p = f4(0.936f) * ac * pc - (f4(0.085f) / y50) * pc * (a - f4(0.6f) * yp);
      dp = -f4(0.085f) * pc / y50;
    } else {
      // (0.102 / y50) pc yp with yp / y50 = 4.1 As, kept finite when y50 is 0.
      p = f4(0.936f) * ac * pc - f4(0.102f) * pc * f4(4.1f) * as;
    }
  }
  if (kz * a < p) {
    p = kz * a;
    dp = kz;
  }
  return finish(y, p, dp, std::min(slope0, std::max(kz, 0.0)), pc);
}

PyResult py_stiff_clay_above_water(const PySoil& s, const PyContext& c, double z, double y) {
  const double b = c.width;
  const double ca = s.e100_or_ca;
  const double pct = 3.0 * ca * b + s.gamma * b * z + 0.5 * ca * z;
  const double pcd = 9.0 * s.cu * b;
  const double pu = std::min(pct, pcd);
  if (pu == 0.0) return finish(y, 0.0, 0.0, 0.0, pu);
  double y50 = 2.5 * s.e50 * b;
  if (c.cyclic()) {
    // log10 of a count below one cycle is not a softening: counted as one.
    const int cycles = std::max(c.kcyc, 1);
    y50 *= 1.0 + f4(0.6f) * std::log10(static_cast<double>(cycles));
  }
  const double a = std::abs(y);
  double p = pu;
  double dp = 0.0;
  if (a <= 16.0 * y50) {
    const auto h = half_power(pu, a, y50, 0.25);
    p = h.p;
    dp = h.dp;
  }
  return finish(y, p, dp, vertical, pu);
}

}  // namespace zandor::soil
