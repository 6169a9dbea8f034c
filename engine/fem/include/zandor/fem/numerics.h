#pragma once
// Small numerical routines that the element and section code share:
// Gauss-Legendre rules, the one-dimensional shape functions of the cap shell,
// and the value and tangent of piecewise-linear (material) curves.
#include <optional>
#include <span>

namespace zandor::fem {

// The n = x.size() Gauss-Legendre points x (ascending) and weights w on
// [-1, 1]: the roots z of the Legendre polynomial P_n and
// w = 2 / ((1 - z^2) P_n'(z)^2) (Abramowitz and Stegun, Handbook of
// Mathematical Functions, 1964, 25.4.29). Each root by Newton's method from
// cos(pi (i - 0.25) / (n + 0.5)), with P_n by the three-term recurrence.
void gauss_legendre(std::span<double> x, std::span<double> w);

// Which shape function of a three-node line: the end at xi = -1, the middle
// (quadratic bubble) or the end at xi = +1, coded by the sign of node.
struct ShapeValue {
  double n = 0.0;   // N(xi)
  double dn = 0.0;  // dN/dxi
};
// node < 0: N = (1 - xi)/2; node = 0: N = 1 - xi^2; node > 0: N = (1 + xi)/2.
ShapeValue shape_1d(double xi, int node);

// Value at x of the piecewise-linear curve through (e(i), s(i)), e ascending:
// a table point within 1.0E-8 of x gives its own s exactly, otherwise linear
// interpolation in the segment e(i-1) < x < e(i). Empty outside the table
// (the caller keeps its own value).
std::optional<double> curve_lookup(std::span<const double> e, std::span<const double> s, double x);

// Where the evaluation point fell relative to the table.
enum class CurveRegion {
  below = -1,  // before the first point (first segment extended)
  inside = 0,
  beyond = 1,  // past the last point (last segment extended)
};

struct CurveTangent {
  double y = 0.0;       // value at x + x0, less y0
  double slope = 0.0;   // slope of the segment used
  CurveRegion region = CurveRegion::inside;
  double secant = 0.0;  // y / x, or the slope near x = 0 or inside x0's segment
};

// Value, tangent and secant of the curve of stresses s over ascending strains
// e (at least two points) at the shifted strain x + x0, the value less y0.
// A negative shifted strain is mirrored (odd extension) when `symmetric` or
// when the curve starts at the origin; a mirrored point beyond the last one
// is reported below. The segment is the first i >= 1 with x + x0 <= e(i).
// The secant is the slope when e(i-1) < x0 < e(i) or |x| <= 1.0E-8.
CurveTangent curve_tangent(std::span<const double> s, std::span<const double> e, double x,
                           bool symmetric, double x0, double y0);

}  // namespace zandor::fem
