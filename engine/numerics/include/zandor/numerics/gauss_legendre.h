#pragma once
// Gauss-Legendre rules for the element and section integrals.
#include <span>

namespace zandor::numerics {

// The n = x.size() Gauss-Legendre points x (ascending) and weights w on
// [-1, 1]: the roots z of the Legendre polynomial P_n and
// w = 2 / ((1 - z^2) P_n'(z)^2) (Abramowitz and Stegun, Handbook of
// Mathematical Functions, 1964, 25.4.29). Each root by Newton's method from
// cos(pi (i - 0.25) / (n + 0.5)), with P_n by the three-term recurrence.
void gauss_legendre(std::span<double> x, std::span<double> w);

}  // namespace zandor::numerics
