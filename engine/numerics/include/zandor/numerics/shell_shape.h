#pragma once
// Shape functions and integration rules of the pile-cap shell element, shared by
// the element stiffness (fem) and the cap base bearing (soil).
//
// Element node order (natural coordinates xi, eta): corners 1 (1, 1),
// 2 (-1, 1), 3 (-1, -1), 4 (1, -1); mid-sides 5 (0, 1), 6 (-1, 0), 7 (0, -1),
// 8 (1, 0); centre 9 (0, 0). Here the nodes count from 0 (corner 1 is node 0).
// Corners are always present; an absent mid-side or centre node is dropped and
// the present nodes are compacted in element order: corners 0..3, then the
// present mid-sides, then the centre. Every per-node array below uses that
// compacted numbering.
#include <array>
#include <span>

namespace zandor::numerics {

// Which of the nine element nodes are present (corners always are).
using ShellNodesPresent = std::array<bool, 9>;

inline int present_node_count(const ShellNodesPresent& present) {
  int n = 0;
  for (bool p : present) n += p ? 1 : 0;
  return n;
}

// N, dN/dx, dN/dy of the present nodes at one point, and det J.
struct ShellShape {
  int n = 0;  // present nodes
  std::array<double, 9> value{};
  std::array<double, 9> dx{};
  std::array<double, 9> dy{};
  double det_j = 0.0;
  // J = [[x_xi, y_xi], [x_eta, y_eta]] as {x_xi, y_xi, x_eta, y_eta}.
  std::array<double, 4> jacobian{};
};

// Shape functions of the 4- to 9-node Lagrange/serendipity quadrilateral built
// hierarchically (Bathe, Finite Element Procedures, 1996, fig. 5.5): the
// biquadratic products f(xi) g(eta) of the one-dimensional functions, the
// corners and mid-sides corrected by a present centre (corners - N9/4,
// mid-sides - N9/2) and the corners by each present mid-side (- half of it).
// With all nine nodes they are the biquadratic Lagrange functions; with the
// corners only, the bilinear ones.
// x, y: local in-plane coordinates of the present nodes (compacted). The
// Jacobian J = [[sum N_xi x, sum N_xi y], [sum N_eta x, sum N_eta y]]; the
// derivatives are dN/dx = (y_eta N_xi - y_xi N_eta) / det J,
// dN/dy = (x_xi N_eta - x_eta N_xi) / det J. When det J is 0.0 the
// derivatives are left 0.0 (the caller stops on such an element).
ShellShape shape_functions_2d(double xi, double eta, const ShellNodesPresent& present,
                              std::span<const double> x, std::span<const double> y);

// An integration rule over the square [-1, 1]^2.
struct ShellRule {
  int points = 0;
  std::array<double, 8> xi{};
  std::array<double, 8> eta{};
  std::array<double, 8> weight{};
};

// The rules of the cap element. The eight-point rules place four points
// (a, a), (-a, a), (-a, -a), (a, -a) of weight R and four points (0, c),
// (c, 0), (0, -c), (-c, 0) of weight 1 - R, with a = sqrt(1 / (3 sqrt R)) and
// c = sqrt((2 - 2 sqrt R) / (3 (1 - R))) (c = 0 when R = 1): the choice that
// integrates 1, xi^2, eta^2 and xi^2 eta^2 exactly for any R in (0, 1]. The
// first four points of each rule lie next to corners 1..4 and are the stress
// recovery points.
struct ShellRules {
  ShellRule fixed8;   // R0 = 8/9: a = 2^(-3/4), c = 2 - sqrt 2
  ShellRule input8;   // R of the CAP line
  ShellRule gauss2;   // 2 x 2 Gauss, g = 1/sqrt 3, weights 1.0
  ShellRule centre;   // (0, 0), weight 4.0
  double r = 0.0;     // weight of the input rule
  // The input rule integrates the transverse shear of a cell of fewer than
  // nine nodes whenever R differs from 1.0; a nine-node cell's shear is a
  // mixed field on its own points and does not depend on R.
  bool shear_by_input_rule = false;
  double fixed_a() const { return fixed8.xi[0]; }
  double input_a() const { return input8.xi[0]; }
};

// The weight R of the input rule when the CAP line gives none: 0.899 as the
// engine has always held it, a 4-byte real.
inline constexpr double default_rule_weight = static_cast<double>(0.899f);

// The four rules for the input weight r, 0 < r <= 1 (the reader rejects other
// values).
ShellRules shell_gauss_constants(double r);

}  // namespace zandor::numerics
