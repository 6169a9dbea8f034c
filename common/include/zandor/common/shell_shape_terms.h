#pragma once
// The shape functions of the pile-cap shell, one copy for the engine's
// element (stiffness, cap base bearing) and the post-processor's contour
// cells.
//
// Element node order (natural coordinates xi, eta), counted from 0 here:
// corners 0 (1, 1), 1 (-1, 1), 2 (-1, -1), 3 (1, -1); mid-sides 4 (0, 1),
// 5 (-1, 0), 6 (0, -1), 7 (1, 0); centre 8 (0, 0).
#include <array>

namespace zandor::common {

// One-dimensional function of a three-node line and its derivative, chosen
// by the sign of node: node < 0: N = (1 - xi)/2; node = 0: N = 1 - xi^2;
// node > 0: N = (1 + xi)/2.
struct ShapeValue {
  double n = 0.0;   // N(xi)
  double dn = 0.0;  // dN/dxi
};
ShapeValue shape_1d(double xi, int node);

// Natural coordinates of the nine nodes.
inline constexpr std::array<int, 9> shell_node_xi{1, -1, -1, 1, 0, -1, 0, 1, 0};
inline constexpr std::array<int, 9> shell_node_eta{1, 1, -1, -1, 1, 0, -1, 0, 0};

// Which of the nine nodes are present (corners always are).
using ShellNodesPresent = std::array<bool, 9>;

// N, dN/dxi, dN/deta of the nine nodes in element order; entries of absent
// mid-side or centre nodes are 0.
struct ShellShapeTerms {
  std::array<double, 9> n{};
  std::array<double, 9> dxi{};
  std::array<double, 9> deta{};
};

// The 4- to 9-node Lagrange/serendipity quadrilateral built hierarchically
// (Bathe, Finite Element Procedures, 1996, fig. 5.5): the products f(xi)
// g(eta) of the one-dimensional functions, the corners and mid-sides
// corrected by a present centre (corners - N9/4, mid-sides - N9/2) and the
// corners by each present mid-side (- half of it). With all nine nodes they
// are the biquadratic Lagrange functions; with the corners only, the
// bilinear ones; without the centre, the eight-node serendipity ones.
ShellShapeTerms shell_shape_terms(double xi, double eta, const ShellNodesPresent& present);

}  // namespace zandor::common
