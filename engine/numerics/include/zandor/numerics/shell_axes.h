#pragma once
// Local axes and in-plane coordinates of a flat shell element.
#include <array>
#include <optional>
#include <span>

namespace zandor::numerics {

// Direction cosines stored column by column: t[3 * i + j] is global component j
// of local axis e_i, so column i is e_i.
using ShellAxesMatrix = std::array<double, 9>;

struct ShellLocalGeometry {
  ShellAxesMatrix t{};
  std::array<double, 9> x{};  // local coordinates of the present nodes (compacted)
  std::array<double, 9> y{};
};

// The element's axes: origin at its first node P1, e1 = unit(P2 - P1),
// e3 = unit(e1 x unit(P4 - P1)), e2 = e3 x e1; then x_k = e1 . (P_k - P1),
// y_k = e2 . (P_k - P1) for every present node. p holds the global X, Y, Z of
// the present nodes in compacted element order (corners 1..4 first), three
// per node. Nothing when P2 or P4 coincides with P1 or the three are in line.
std::optional<ShellLocalGeometry> shell_local_geometry(std::span<const std::array<double, 3>> p);

// y_i = sum_j t(j, i) x_j for each consecutive triple of x (global to local:
// y = T^T x); x and y have the same length, a multiple of 3.
void rotate_triples(const ShellAxesMatrix& t, std::span<const double> x, std::span<double> y);

}  // namespace zandor::numerics
