#pragma once
// The header records of the pile result file (PIL) that the post-processor
// reads: the group's grid, spacings, missing positions, the segment of every
// element, the free length and every pile's batter.
#include <span>

#include "zandor/common/record_file.h"
#include "zandor/common/run_files.h"
#include "zandor/common/unit_table.h"

namespace zandor::report {

// What the PIL header holds (tables as in soil/pile_geometry.h).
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

}  // namespace zandor::report
