#include <algorithm>
#include <cmath>
#include <limits>

#include "py_support.h"
#include "zandor/soil/py_curves.h"

namespace zandor::soil {

using detail::f4;
using detail::finish;

PyResult py_sand_oneill(const PySoil& s, const PyContext& c, double z, double y) {
  const double b = c.width;
  const double pu = sand_ultimate_resistance(s.gamma, s.sand ? *s.sand : sand_factors(s.phi), b, z);
  const double a_factor = c.cyclic() ? f4(0.9f) : std::max(3.0 - f4(0.8f) * z / b, f4(0.9f));
  if (pu == 0.0) return finish(y, 0.0, 0.0, 0.0, pu);
  const double kz = s.k * z;
  const double ap = a_factor * pu;
  // tanh is 1 to the last bit beyond 20: the clamp only keeps the argument finite.
  const double t = std::clamp(kz * std::abs(y) / ap, -20.0, 20.0);
  const double th = std::tanh(t);
  const double slope = std::abs(t) < 20.0 ? kz * (1.0 - th * th) : 0.0;
  return finish(y, ap * th, slope, kz, pu);
}

PyResult py_sand_reese(const PySoil& s, const PyContext& c, double z, double y) {
  const double b = c.width;
  const double g = s.gamma;
  const double phir = s.phi * detail::pi4 / 180.0;
  const double alpha = phir / 2.0;
  const double beta = detail::quarter_pi4 + phir / 2.0;
  const double k0 = f4(0.4f);
  const double ka = std::pow(std::tan(detail::quarter_pi4 - phir / 2.0), 2);
  const double tb = std::tan(beta);
  const double tp = std::tan(phir);
  const double ta = std::tan(alpha);
  const double tbp = std::tan(beta - phir);
  const double sb = std::sin(beta);
  const double wedge = g * z *
                       (k0 * z * tp * sb / (tbp * std::cos(alpha)) + tb / tbp * (b + z * tb * ta) +
                        k0 * z * tb * (tp * sb - ta) - ka * b);
  const double flow = ka * b * g * z * (std::pow(tb, 8) - 1.0) + k0 * b * g * z * tp * std::pow(tb, 4);
  const double ps = std::min(wedge, flow);
  const double pult = sand_a_coefficient(z, b, c.cyclic()) * ps;
  const double pm = sand_b_coefficient(z, b, c.cyclic()) * ps;
  // No resistance to build a curve from (at the ground, or a faulty unit
  // weight, which the layer check reports through the limit).
  if (!(ps > 0.0)) return finish(y, 0.0, 0.0, 0.0, pult);

  const double yu = 3.0 * b / 80.0;
  const double ym = b / 60.0;
  const double kz = s.k * z;
  // Straight line between (ym, pm) and (yu, pult); the parabola C y^(1/n)
  // through the origin meets it at ym with the same slope; the initial line
  // k z y meets the parabola at yk.
  const double m = (pult - pm) / (yu - ym);
  const double n = pm / (m * ym);
  const double cp = pm / std::pow(ym, 1.0 / n);
  const double yk = z > 0.0 ? std::pow(cp / kz, n / (n - 1.0)) : 2.0 * b;

  const double a = std::abs(y);
  double p = 0.0;
  double dp = 0.0;
  if (a <= yk) {
    p = std::min(kz * a, pult);
    dp = kz * a < pult ? kz : 0.0;
  } else if (a <= ym) {
    p = cp * std::pow(a, 1.0 / n);
    dp = cp / n * std::pow(a, 1.0 / n - 1.0);
  } else if (a <= yu) {
    p = pm + m * (a - ym);
    dp = m;
  } else {
    p = pult;
  }
  if (kz * a < p) {
    p = kz * a;
    dp = kz;
  }
  return finish(y, p, dp, std::max(kz, 0.0), pult);
}

}  // namespace zandor::soil
