/*
 * Places the piles of a rectangular group in plan and lays out each pile's nodes along its batter,
 * then recovers a node's vertical depth from the stored element length. All arrays are
 * column-major: `plan` has one row per pile (x, y), `nodes` one row per node (x, y, z), and
 * `batter_table` one row per pile (bx, by, element length). `pile_batter_geometry` writes the
 * element length into column 2 of the batter table, and `pile_node_depth` reads it back from the
 * mesh. So the layout must run before any depth is asked for.
 */
#include "zandor/soil/pile_geometry.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>
#include <vector>

#include "zandor/common/fortran_format.h"
#include "zandor/deck/soil_domains.h"
#include "zandor/generation/cap_grid.h"
#include "zandor/model/pile_mesh.h"

namespace zandor::soil {

namespace {

// Column-major index of row i, column j, in an array with ld rows.
std::size_t at(int i, int j, int ld) { return static_cast<std::size_t>(i + ld * j); }

}  // namespace

void pile_coordinates(std::span<double> plan, std::span<const int> missing, int piles, int nmiss,
                      std::span<const double> sx, std::span<const double> sy, int npx, int npy) {
  assert(npx >= 1 && npy >= 1);
  assert(piles == pile_count(npx, npy, nmiss));
  assert(plan.size() >= static_cast<std::size_t>(2 * piles));
  assert(sx.size() >= static_cast<std::size_t>(npx - 1) && sy.size() >= static_cast<std::size_t>(npy - 1));
  std::vector<generation::MissingPile> gaps;
  // `missing` holds one (x, y) grid position per missing pile, as two rows of a column-major
  // array.
  for (int k = 0; k < nmiss; ++k) gaps.push_back({missing[at(0, k, 2)], missing[at(1, k, 2)]});
  const std::vector<generation::Point3> heads = generation::pile_head_points({npx, npy, sx, sy, gaps});
  // A missing position listed twice would leave more heads than counted.
  const int p = std::min(static_cast<int>(heads.size()), piles);
  for (int k = 0; k < p; ++k) {
    plan[at(k, 0, piles)] = heads[static_cast<std::size_t>(k)].x;
    plan[at(k, 1, piles)] = heads[static_cast<std::size_t>(k)].y;
  }
  assert(p == piles);
}

void pile_batter_geometry(std::span<double> nodes, std::span<const double> plan, int piles,
                          std::span<double> batter_table, int nodes_per_pile, double pile_length,
                          double free_height, DiagnosticSink& sink) {
  const int n = nodes_per_pile;
  // The run-control reader raises the node count to at least 3.
  assert(n >= 3);
  const int rows = piles * n;
  assert(nodes.size() >= static_cast<std::size_t>(3 * rows));
  assert(batter_table.size() >= static_cast<std::size_t>(3 * piles));
  const double length = pile_length;
  const double z = free_height;
  for (int p = 0; p < piles; ++p) {
    const double bx = batter_table[at(p, 0, piles)];
    const double by = batter_table[at(p, 1, piles)];
    // Axial length per `batter_rise` of vertical rise, from the horizontal offsets bx and by given
    // per that rise.
    const double s = std::sqrt(bx * bx + by * by + model::batter_rise_squared);
    const double free_length = s * z / model::batter_rise;
    // With heads above ground, the first element takes the free length and the other n - 2 share
    // the embedded rest. For example, length 30, free length 6 and n = 10 give le = 24 / 8 = 3.
    // Otherwise all n - 1 elements share the length.
    const double le = z > 0.0 ? (length - free_length) / (n - 2) : length / (n - 1);
    if (!(le > 0.0)) {
      // Every element below the ground would have no length: the piles stand
      // wholly above the ground, or no pile length was given.
      const auto lines = format_lines(
          "(' *** ERROR - Free length along the axis of pile',I4,' =',G12.5,/,"
          "'     leaves no embedded length: pile length =',G12.5)",
          {p + 1, z > 0.0 ? free_length : 0.0, length});
      sink.stop(lines);
    }
    const int head = p * n;
    // The heights are Zandor_gen's too: it checks the nodes against the
    // layers' depth before a run.
    const std::vector<double> heights = deck::pile_node_heights(n, length, z, {bx, by});
    nodes[at(head, 0, rows)] = plan[at(p, 0, piles)];
    nodes[at(head, 1, rows)] = plan[at(p, 1, piles)];
    nodes[at(head, 2, rows)] = heights[0];
    // Plan components of the unit vector along the pile axis, used to step every embedded element.
    const double ux = bx / s, uy = by / s;
    for (int k = 1; k < n; ++k) {
      const int row = head + k;
      double dx = le * ux, dy = le * uy;
      // The first element reaches the ground, so its horizontal run is the batter offset scaled to
      // the free height z.
      if (k == 1 && z > 0.0) {
        dx = bx * z / model::batter_rise;
        dy = by * z / model::batter_rise;
      }
      nodes[at(row, 0, rows)] = nodes[at(row - 1, 0, rows)] + dx;
      nodes[at(row, 1, rows)] = nodes[at(row - 1, 1, rows)] + dy;
      nodes[at(row, 2, rows)] = heights[static_cast<std::size_t>(k)];
    }
    // Stored for `pile_node_depth`, which rebuilds the node spacing from it.
    batter_table[at(p, 2, piles)] = le;
  }
}

double pile_node_depth(int node, int pile, const model::PileMesh& mesh) {
  const int piles = mesh.piles;
  const int nodes_per_pile = mesh.nodes_per_pile;
  const std::span<const double> batter_table = mesh.batter_table;
  assert(node >= 0 && node < nodes_per_pile && pile >= 0 && pile < piles);
  const double h = batter_table[at(pile, 2, piles)];
  const double bx = batter_table[at(pile, 0, piles)];
  const double by = batter_table[at(pile, 1, piles)];
  // The first element spans the free length when the heads stand above ground.
  const double first = mesh.free_height > 0.0 ? mesh.pile_length - (nodes_per_pile - 2) * h : h;
  double s = 0.0;
  if (node == 1) s = first;
  else if (node > 1) s = first + (node - 1) * h;
  if (bx == 0.0 && by == 0.0) return s;
  // Axial distance s becomes vertical depth by the ratio of rise to axial length.
  return s * model::batter_rise / std::sqrt(bx * bx + by * by + model::batter_rise_squared);
}

}  // namespace zandor::soil
