#include "zandor/generation/earth_pressure.h"

#include <cmath>

namespace zandor::generation {

namespace {

double half_pi() { return std::asin(1.0); }

}  // namespace

double degrees_to_radians(double degrees) { return degrees * half_pi() / 90.0; }

PressureCoefficients earth_pressure_coefficient(double wall_angle, double slope_angle, double phi, double delta,
                                                EarthPressureOption option, SurchargeKind surcharge) {
  const double alpha = degrees_to_radians(wall_angle);
  const double beta = degrees_to_radians(slope_angle);
  PressureCoefficients c;

  if (option == EarthPressureOption::at_rest) {
    c.k = (1.0 - std::sin(phi)) * (1.0 + std::sin(beta));
  } else {
    // Coulomb's wedge rests on the back only while the back is steeper than
    // the soil's friction allows it to stand alone: A + phi at most 180. A
    // back that overhangs further holds the soil above it by friction, a
    // trial wedge gives no thrust, and sin^2(A + phi) would grow again.
    if (alpha + phi > 2.0 * half_pi() + 1.0e-12) {
      c.defined = false;
      return c;
    }
    const double below = std::sin(alpha - delta) * std::sin(alpha + beta);
    const double radicand = std::sin(phi + delta) * std::sin(phi - beta) / below;
    // A negative radicand (ground steeper than phi) or a vertical divisor of
    // zero leaves Coulomb's coefficient undefined.
    if (!std::isfinite(radicand) || radicand < 0.0) {
      c.defined = false;
      return c;
    }
    const double root = 1.0 + std::sqrt(radicand);
    const double sa = std::sin(alpha);
    c.k = std::pow(std::sin(alpha + phi), 2) / (sa * sa * std::sin(alpha - delta) * root * root);
  }

  if (surcharge == SurchargeKind::uniform) {
    if (phi == 0.0) {
      c.kq = 1.0;
    } else {
      const double w1 = std::asin(-std::sin(beta) / std::sin(phi));
      const double w2 = std::asin(std::sin(delta) / std::sin(phi));
      const double theta = (beta - delta + w1 + w2) / 2.0 - (half_pi() - alpha);
      c.kq = (std::cos(delta) - std::sin(phi) * std::cos(w2)) / (std::cos(beta) + std::sin(phi) * std::cos(w1)) *
             std::exp(-2.0 * theta * std::tan(phi));
    }
  }
  if (!std::isfinite(c.k) || !std::isfinite(c.kq) || c.k < 0.0) c.defined = false;
  return c;
}

}  // namespace zandor::generation
