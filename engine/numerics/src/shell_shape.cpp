/*
 * Supplies the shape functions of a shell element of four to nine nodes in its own plane, and the
 * quadrature rules over [-1, 1]^2. shape_functions_2d takes the nine-node terms and keeps those of
 * present nodes in the order the caller's x and y arrays use. It then turns their parametric
 * derivatives into x and y derivatives through the Jacobian. shell_gauss_constants builds two
 * eight-point rules, a 2x2 Gauss rule and a one-point centre rule.
 */
#include "zandor/numerics/shell_shape.h"

#include <cassert>
#include <cmath>

#include "zandor/common/shell_shape_terms.h"

namespace zandor::numerics {

namespace {

ShellRule eight_point_rule(double r) {
  const double sr = std::sqrt(r);
  // a makes the four corner points integrate xi^2 eta^2 exactly (4r a^4 = 4/9), and c makes xi^2
  // exact: 4r a^2 + 2(1 - r) c^2 = 4/3.
  const double a = std::sqrt(1.0 / (3.0 * sr));
  // At r = 1 both numerator and denominator are zero; c is set to 0, and those four points then
  // carry weight 0.
  const double c = 1.0 - r == 0.0 ? 0.0 : std::sqrt((2.0 - 2.0 * sr) / (3.0 * (1.0 - r)));
  ShellRule rule;
  rule.points = 8;
  rule.xi = {a, -a, -a, a, 0.0, c, 0.0, -c};
  rule.eta = {a, a, -a, -a, c, 0.0, -c, 0.0};
  for (int p = 0; p < 4; ++p) {
    rule.weight[static_cast<std::size_t>(p)] = r;
    rule.weight[static_cast<std::size_t>(p + 4)] = 1.0 - r;
  }
  return rule;
}

}  // namespace

ShellShape shape_functions_2d(double xi, double eta, const ShellNodesPresent& present,
                              std::span<const double> x, std::span<const double> y) {
  const common::ShellShapeTerms t = common::shell_shape_terms(xi, eta, present);
  const std::array<double, 9>& n = t.n;
  const std::array<double, 9>& nxi = t.dxi;
  const std::array<double, 9>& neta = t.deta;
  ShellShape s;
  std::array<double, 9> cxi{}, ceta{};
  // Compacted order: corners, present mid-sides, present centre.
  for (std::size_t k = 0; k < 9; ++k) {
    // Corners are always kept; a missing mid-side or centre node takes no slot, so later nodes
    // move down.
    if (k >= 4 && !present[k]) continue;
    const auto m = static_cast<std::size_t>(s.n++);
    s.value[m] = n[k];
    cxi[m] = nxi[k];
    ceta[m] = neta[k];
  }
  assert(x.size() >= static_cast<std::size_t>(s.n) && y.size() >= static_cast<std::size_t>(s.n));
  double x_xi = 0.0, y_xi = 0.0, x_eta = 0.0, y_eta = 0.0;
  for (std::size_t m = 0; m < static_cast<std::size_t>(s.n); ++m) {
    x_xi += cxi[m] * x[m];
    y_xi += cxi[m] * y[m];
    x_eta += ceta[m] * x[m];
    y_eta += ceta[m] * y[m];
  }
  s.det_j = x_xi * y_eta - x_eta * y_xi;
  s.jacobian = {x_xi, y_xi, x_eta, y_eta};
  // A degenerate map leaves dx and dy as the ShellShape defaults instead of dividing by zero.
  if (s.det_j == 0.0) return s;
  for (std::size_t m = 0; m < static_cast<std::size_t>(s.n); ++m) {
    // Inverse Jacobian applied to (N_xi, N_eta): dN/dx = (y_eta N_xi - y_xi N_eta) / det_j, dN/dy
    // = (x_xi N_eta - x_eta N_xi) / det_j.
    s.dx[m] = (y_eta * cxi[m] - y_xi * ceta[m]) / s.det_j;
    s.dy[m] = (x_xi * ceta[m] - x_eta * cxi[m]) / s.det_j;
  }
  return s;
}

ShellRules shell_gauss_constants(double r) {
  // r = 0 would divide by zero in a, and r above 1 would make the mid-edge weights negative.
  assert(r > 0.0 && r <= 1.0);
  ShellRules rules;
  rules.r = r;
  rules.shear_by_input_rule = r != 1.0;
  rules.fixed8 = eight_point_rule(8.0 / 9.0);
  rules.input8 = eight_point_rule(r);
  const double g = 1.0 / std::sqrt(3.0);
  rules.gauss2.points = 4;
  rules.gauss2.xi = {g, -g, -g, g};
  rules.gauss2.eta = {g, g, -g, -g};
  rules.gauss2.weight = {1.0, 1.0, 1.0, 1.0};
  rules.centre.points = 1;
  // One point carrying the whole area of the square, 4.
  rules.centre.weight[0] = 4.0;
  return rules;
}

}  // namespace zandor::numerics
