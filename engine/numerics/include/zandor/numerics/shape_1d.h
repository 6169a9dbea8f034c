#pragma once
// The one-dimensional shape functions of the cap shell.

namespace zandor::numerics {

// Which shape function of a three-node line: the end at xi = -1, the middle
// (quadratic bubble) or the end at xi = +1, coded by the sign of node.
struct ShapeValue {
  double n = 0.0;   // N(xi)
  double dn = 0.0;  // dN/dxi
};
// node < 0: N = (1 - xi)/2; node = 0: N = 1 - xi^2; node > 0: N = (1 + xi)/2.
ShapeValue shape_1d(double xi, int node);

}  // namespace zandor::numerics
