#pragma once
// The hyperbolic spring law shared by the torsional springs of the piles and
// the base bearing of a pile cap, and the torsional spring of a pile node.

#include <optional>

namespace zandor::soil {

// Hyperbola of initial stiffness k and asymptote fult (Kondner 1963):
//   y = x / (1/k + |x|/fult),
// odd in x: y has the sign of x, y(0) = 0, |y| < fult, y(fult/k) = fult/2.
// k and fult positive.
double hyperbolic_spring(double k, double fult, double x);

// Torsional moment of a pile node (torsional model 1) at the twist theta:
// the hyperbola with the initial stiffness of a cylinder of radius r0 twisting
// in an elastic space, Kt = 4 pi r0^2 G Lt, and the limit of the shaft stress
// tau_f acting round it, Tult = 2 pi r0^2 tau_f Lt (Lt the tributary length).
// No spring (nothing) unless G and tau_f are both positive; the caller then
// keeps the moment it had.
std::optional<double> torsional_spring_moment(double theta, double shear_modulus,
                                              double limit_stress, double radius,
                                              double tributary_length);

}  // namespace zandor::soil
