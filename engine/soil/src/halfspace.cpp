/*
 * Builds the soil flexibility coupling between nodes on different piles through an elastic
 * half-space. halfspace_block gives the displacement-per-load block for a point load at depth c
 * and a field point at depth z, offset horizontally by dx and dy. halfspace_flexibility walks
 * every pair of soil nodes on different piles and writes those blocks into a packed matrix indexed
 * by packed_index.
 */
#include "zandor/soil/halfspace.h"

#include <cassert>
#include <cmath>

#include "single_precision.h"
#include "zandor/soil/soil_flexibility.h"

namespace zandor::soil {

namespace {
std::size_t ix(int i) { return static_cast<std::size_t>(i); }
// Sixteen times the 4-byte pi 3.1415925 (3.141592502593994), as the engine
// has always formed it.
constexpr double sixteen_pi = 16.0 * detail::widened(3.1415925f);
static_assert(sixteen_pi == 50.265480041503906);
}  // namespace

HalfspaceBlock halfspace_block(double dx, double dy, double c, double z, double g, double nu) {
  // Common factor 1/(16 pi G (1 - nu)) of every term; g must be nonzero and nu must not be 1 to
  // keep it finite.
  const double cc = 1.0 / (g * sixteen_pi * (1.0 - nu));
  const double a = 3.0 - 4.0 * nu;
  const double b = 4.0 * (1.0 - nu) * (1.0 - 2.0 * nu);
  const double e = 8.0 * (1.0 - nu) * (1.0 - nu) - a;
  const double r2 = dx * dx + dy * dy;
  // r1 is the distance to the load point; rr is the distance to its mirror image above the
  // surface, at depth -c.
  const double r1 = std::sqrt(r2 + (c - z) * (c - z));
  const double rr = std::sqrt(r2 + (c + z) * (c + z));
  const double cz = c * z;
  const double s = rr + z + c;
  const double rr3 = rr * rr * rr;
  const double rr5 = rr3 * rr * rr;
  const double aa = cc * (a / r1 + 1.0 / rr + 2.0 * cz / rr3 + b / s);
  const double bb = cc * (1.0 / (r1 * r1 * r1) + a / rr3 - 3.0 * 2.0 * cz / rr5 - b / (rr * s * s));
  HalfspaceBlock out;
  out.xx = aa + dx * dx * bb;
  out.xy = dx * dy * bb;
  out.yy = aa + dy * dy * bb;
  out.zz = cc * (a / r1 + e / rr + (z - c) * (z - c) / (r1 * r1 * r1) + (a * (z + c) * (z + c) - 2.0 * cz) / rr3 +
                 3.0 * 2.0 * cz * (z + c) * (z + c) / rr5);
  return out;
}

std::vector<double> halfspace_flexibility(const SoilDofLayout& layout, std::span<const double> node_coordinates,
                                          double g, double nu) {
  const int n = layout.nodes_per_pile;
  const int rows = layout.piles * n;
  const int nsoil = layout.soil_nodes();
  const int nodes = layout.piles * nsoil;
  assert(node_coordinates.size() >= ix(3 * rows));
  // Zero-filled, so pairs on one pile and the xz and yz couplings stay zero.
  std::vector<double> f(packed_index(0, 3 * nodes), 0.0);
  // Maps soil node q to its coordinate row: with nsoil 4, n 6 and first soil node 1, q 5 is on
  // pile 1, at row 6 + 1 + 1 = 8.
  auto row_of = [&](int q) { return (q / nsoil) * n + layout.first_soil_node() + q % nsoil; };
  // Coordinates are stored by column: x, y and z of row r sit at r, r + rows and r + 2 rows.
  auto coord = [&](int row, int k) { return node_coordinates[ix(row + k * rows)]; };
  for (int i = 0; i < nodes; ++i) {      // load node
    const int ri = row_of(i);
    const double c = coord(ri, 2) - layout.heads_above_ground;
    for (int j = 0; j < i; ++j) {        // field node, earlier in equation order
      if (j / nsoil == i / nsoil) continue;  // one pile: no coupling through the half-space
      const int rj = row_of(j);
      const double z = coord(rj, 2) - layout.heads_above_ground;
      const HalfspaceBlock h = halfspace_block(coord(rj, 0) - coord(ri, 0), coord(rj, 1) - coord(ri, 1), c, z, g, nu);
      // Rows 3j.. of the field node, columns 3i.. of the load node.
      const int r0 = 3 * j;
      const int c0 = 3 * i;
      f[packed_index(r0, c0)] = h.xx;
      f[packed_index(r0 + 1, c0)] = h.xy;
      f[packed_index(r0, c0 + 1)] = h.xy;
      f[packed_index(r0 + 1, c0 + 1)] = h.yy;
      f[packed_index(r0 + 2, c0 + 2)] = h.zz;
    }
  }
  return f;
}

}  // namespace zandor::soil
