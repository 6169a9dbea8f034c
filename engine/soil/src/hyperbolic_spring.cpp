/*
 * Hyperbolic force-displacement springs: the force starts with slope k, tends towards fult and
 * takes the sign of x. The torsional spring feeds it the initial stiffness and ultimate moment of
 * a shaft segment.
 */
#include "zandor/soil/hyperbolic_spring.h"

#include <cmath>
#include <numbers>

namespace zandor::soil {

double hyperbolic_spring(double k, double fult, double x) {
  // x = 0 would give 0/0 with fult = 0.
  if (x == 0.0) return 0.0;
  // With k 100, fult 10 and x 0.1, the force is 0.1 / (0.01 + 0.01) = 5, half the limit.
  const double y = std::abs(x) / (1.0 / k + std::abs(x) / fult);
  return x < 0.0 ? -y : y;
}

std::optional<double> torsional_spring_moment(double theta, double shear_modulus,
                                              double limit_stress, double radius,
                                              double tributary_length) {
  if (shear_modulus <= 0.0 || limit_stress <= 0.0) return std::nullopt;
  constexpr double pi = std::numbers::pi;
  const double r2 = radius * radius;
  const double ultimate = pi * 2.0 * r2 * limit_stress * tributary_length;
  const double initial = pi * 4.0 * r2 * shear_modulus * tributary_length;
  return hyperbolic_spring(initial, ultimate, theta);
}

}  // namespace zandor::soil
