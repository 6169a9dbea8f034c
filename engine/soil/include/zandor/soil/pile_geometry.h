#pragma once
// Geometry of the pile group: the plan position of every pile head, the nodes
// of every pile along its battered axis (which fixes each pile's regular
// element length), the depth of a pile node, and the header records of the
// pile result file (PIL) that the post-processor reads.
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

#include "zandor/common/record_file.h"
#include "zandor/common/run_files.h"
#include "zandor/common/run_stop.h"
#include "zandor/model/pile_mesh.h"

namespace zandor::soil {

// Piles present in an npx x npy grid with nmiss empty positions.
inline int pile_count(int npx, int npy, int nmiss) { return npx * npy - nmiss; }

// Plan position of each pile head: pile 0 at x = 0 on the row of largest y
// (the sum of the Y spacings), the last row at y = 0. sx holds npx - 1 and sy
// npy - 1 spacings; the missing positions must lie in the grid, each once.
void pile_coordinates(std::span<double> plan, std::span<const int> missing, int piles, int nmiss,
                      std::span<const double> sx, std::span<const double> sy, int npx, int npy);

// What the PIL header holds.
struct PilHeader {
  int npx = 1;
  int npy = 1;
  std::span<const int> missing;  // 2 x nmiss
  int nmiss = 0;
  int load_cases = 0;  // of the run (basic cases and combinations)
  std::span<const double> batter_table;
  int piles = 0;
  std::span<const double> sx;  // npx - 1
  std::span<const double> sy;  // npy - 1
  int kfix = 1;
  int nodes_per_pile = 0;
  std::span<const int> element_segments;  // N - 1 cross-section numbers, the same for every pile
  int free_length_subelements = 0;
  double pile_length = 0.0;
  double free_height = 0.0;  // Z
};

// Writes the header records of the PIL file (4-byte integers and reals):
//  1: total pile nodes, load cases;  2: NPX, NPY, nmiss, piles, KFIX, N;
//  per empty position: X position, Y position;  the X spacings;  the Y spacings
//  (an empty record for an empty list);  per pile: the N - 1 segment numbers;
//  piles values 1;  the free-length sub-element count;  per pile: L, Z;
//  per pile: its batter table row (X batter, Y batter, column 3).
void write_pile_file(SequentialFile& pil, const PilHeader& header);

// Opens the unit on the job's PIL file (unformatted sequential) and writes
// the header records there.
void write_pile_file(UnitTable& units, const RunFileNames& names, int unit, const PilHeader& header);

// Lays out the nodes of every pile along its axis and writes each pile's
// regular element length into column 2 of the batter table. With
// s = sqrt(bx^2 + by^2 + 144) the axial length per 12 of depth: heads above
// ground (free height Z > 0) give the top element the free length s Z / 12
// and the other N - 2 elements Le = (L - s Z / 12) / (N - 2); otherwise
// Le = L / (N - 1). A free length that leaves no embedded length (Le <= 0)
// stops the run.
void pile_batter_geometry(std::span<double> nodes, std::span<const double> plan, int piles,
                          std::span<double> batter_table, int nodes_per_pile, double pile_length,
                          double free_height, EngineIo& io);

// Vertical depth of node n (0 = head) of pile p below the pile head.
double pile_node_depth(int node, int pile, const model::PileMesh& mesh);

}  // namespace zandor::soil
