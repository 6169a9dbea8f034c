#pragma once
// Geometry of the pile group: the plan position of every pile head, the nodes
// of every pile along its battered axis (which fixes each pile's regular
// element length) and the depth of a pile node.
//
// Tables (all column by column, 0-based):
// - missing positions: 2 x nmiss integers, per empty grid position its X
//   position and its Y position, as grid numbers counted from 1 as in the input
//   file and the PIL file;
// - plan coordinates: piles x 2 (x, y of each pile head);
// - batter table: piles x 3 (X batter, Y batter as horizontal run per 12 units
//   of depth; the regular element length along the axis);
// - node coordinates: (piles x N) x 3, pile p's node k in row p N + k; x, y and
//   z with z growing down the pile from 0.0 at the head.
// Piles are numbered Y rows outer (the row of largest y first), X positions
// inner, empty positions skipped.
#include <span>

#include "zandor/common/diagnostics.h"
#include "zandor/model/pile_mesh.h"

namespace zandor::soil {

// Piles present in an npx x npy grid with nmiss empty positions.
inline int pile_count(int npx, int npy, int nmiss) { return npx * npy - nmiss; }

// Plan position of each pile head: pile 0 at x = 0 on the row of largest y
// (the sum of the Y spacings), the last row at y = 0. sx holds npx - 1 and sy
// npy - 1 spacings; the missing positions must lie in the grid, each once.
void pile_coordinates(std::span<double> plan, std::span<const int> missing, int piles, int nmiss,
                      std::span<const double> sx, std::span<const double> sy, int npx, int npy);

// Lays out the nodes of every pile along its axis and writes each pile's
// regular element length into column 2 of the batter table. With
// s = sqrt(bx^2 + by^2 + 144) the axial length per 12 of depth: heads above
// ground (free height Z > 0) give the top element the free length s Z / 12
// and the other N - 2 elements Le = (L - s Z / 12) / (N - 2); otherwise
// Le = L / (N - 1). A free length that leaves no embedded length (Le <= 0)
// stops the run.
void pile_batter_geometry(std::span<double> nodes, std::span<const double> plan, int piles,
                          std::span<double> batter_table, int nodes_per_pile, double pile_length,
                          double free_height, DiagnosticSink& sink);

// Vertical depth of node n (0 = head) of pile p below the pile head.
double pile_node_depth(int node, int pile, const model::PileMesh& mesh);

}  // namespace zandor::soil
