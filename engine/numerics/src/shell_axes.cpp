/*
 * Builds a shell element's local axes from its nodes and turns global vector triples into local
 * ones. shell_local_geometry puts the first axis from node 1 to node 2 and the normal along the
 * first axis crossed with node 1 to node 4. It completes a right-handed set, stores the axes as
 * the rows of t and projects every node into that plane. rotate_triples then applies t to each
 * triple.
 */
#include "zandor/numerics/shell_axes.h"

#include <cassert>
#include <cmath>

namespace zandor::numerics {

namespace {

using Vec = std::array<double, 3>;

Vec minus(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
std::optional<Vec> unit(const Vec& a) {
  const double l = std::sqrt(dot(a, a));
  // Written as !(l > 0.0) so that a NaN length is rejected as well as zero.
  if (!(l > 0.0)) return std::nullopt;
  return Vec{a[0] / l, a[1] / l, a[2] / l};
}

}  // namespace

std::optional<ShellLocalGeometry> shell_local_geometry(std::span<const std::array<double, 3>> p) {
  assert(p.size() >= 4 && p.size() <= 9);
  const auto e1 = unit(minus(p[1], p[0]));
  const auto u4 = unit(minus(p[3], p[0]));
  if (!e1 || !u4) return std::nullopt;
  // Fails when node 4 lies on the line through nodes 1 and 2.
  const auto e3 = unit(cross(*e1, *u4));
  if (!e3) return std::nullopt;
  // e3 and e1 are unit and perpendicular, so their cross product is already unit.
  const Vec e2 = cross(*e3, *e1);
  ShellLocalGeometry g;
  for (std::size_t j = 0; j < 3; ++j) {
    g.t[j] = (*e1)[j];
    g.t[3 + j] = e2[j];
    g.t[6 + j] = (*e3)[j];
  }
  for (std::size_t k = 0; k < p.size(); ++k) {
    // Node 1 is the local origin; the component along the normal is dropped.
    const Vec d = minus(p[k], p[0]);
    g.x[k] = dot(*e1, d);
    g.y[k] = dot(e2, d);
  }
  return g;
}

void rotate_triples(const ShellAxesMatrix& t, std::span<const double> x, std::span<double> y) {
  assert(x.size() == y.size() && x.size() % 3 == 0);
  for (std::size_t b = 0; b + 2 < x.size(); b += 3) {
    for (std::size_t i = 0; i < 3; ++i) {
      // Row i of t is local axis i, so component i is that axis dotted with the global triple.
      y[b + i] = t[3 * i] * x[b] + t[3 * i + 1] * x[b + 1] + t[3 * i + 2] * x[b + 2];
    }
  }
}

}  // namespace zandor::numerics
