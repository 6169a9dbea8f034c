/*
 * Builds the shape functions of a shell element and their xi and eta derivatives for its four
 * corner nodes 0..3 and whichever of the optional nodes 4..8 are present. Each term starts as a
 * product of one-dimensional terms; the terms of present higher nodes are then subtracted from the
 * lower ones.
 */
#include "zandor/common/shell_shape_terms.h"

namespace zandor::common {

namespace {

// The two corners of each mid-side node 4..7.
constexpr std::array<std::array<int, 2>, 4> side_corners{{{0, 1}, {1, 2}, {2, 3}, {3, 0}}};

}  // namespace

ShapeValue shape_1d(double xi, int node) {
  // Negative selects the linear term for the end at -1, zero the term 1-xi^2, positive the linear
  // term for +1; at xi = 0.5 these are 0.25, 0.75 and 0.75.
  if (node < 0) return {(1.0 - xi) / 2.0, -0.5};
  if (node == 0) return {1.0 - xi * xi, -2.0 * xi};
  return {(1.0 + xi) / 2.0, 0.5};
}

ShellShapeTerms shell_shape_terms(double xi, double eta, const ShellNodesPresent& present) {
  ShellShapeTerms t;
  for (std::size_t k = 0; k < 9; ++k) {
    // Corners are always computed; absent optional nodes are skipped.
    if (k >= 4 && !present[k]) continue;
    const ShapeValue f = shape_1d(xi, shell_node_xi[k]);
    const ShapeValue g = shape_1d(eta, shell_node_eta[k]);
    t.n[k] = f.n * g.n;
    t.dxi[k] = f.dn * g.n;
    t.deta[k] = f.n * g.dn;
  }
  auto subtract = [&](std::size_t to, std::size_t from, double part) {
    t.n[to] -= part * t.n[from];
    t.dxi[to] -= part * t.dxi[from];
    t.deta[to] -= part * t.deta[from];
  };
  // Node 8 is taken out first (a quarter from each corner, half from each present side node), so
  // the side terms are already corrected when half of each is then taken from its two corners.
  if (present[8]) {
    for (std::size_t k = 0; k < 4; ++k) subtract(k, 8, 0.25);
    for (std::size_t k = 4; k < 8; ++k)
      if (present[k]) subtract(k, 8, 0.5);
  }
  for (std::size_t k = 4; k < 8; ++k) {
    if (!present[k]) continue;
    for (int c : side_corners[k - 4]) subtract(static_cast<std::size_t>(c), k, 0.5);
  }
  return t;
}

}  // namespace zandor::common
