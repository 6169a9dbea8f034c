#pragma once
// The per-node tables of a pile-system vector (six values per pile node in
// PileDofOrder, the N nodes of a pile from the head down, pile after pile):
// the pile-head summary, the displacements of every pile node and the
// out-of-balance forces, and the pile node numbers they print.
//
// Pile node numbers: the head of pile p (from 0) is node p + 1; node n >= 1
// of pile p is offset + p (N - 1) + n, so the other nodes run on from
// offset + 1 through all piles.
#include <span>

#include "zandor/common/report.h"
#include "zandor/model/result_maxima.h"
#include "zandor/model/run_blocks.h"

namespace zandor::report {

int pile_node_number(int pile, int node, int offset, int nodes_per_pile);

enum class PileVectorTable {
  head_summary = 1,        // the head X, Y, Z of every pile; raises the head maxima
  pile_displacements = 2,  // every node's six displacements
  out_of_balance = 3,      // every node's six out-of-balance forces
};

struct PileVectorLayout {
  int piles = 0;
  int nodes_per_pile = 0;  // N
  int node_offset = 0;     // the pile node numbers run on from offset + 1
};

// One table of v for load case `load_case` (from 1). The load-case loop calls
// it with the converged displacements: always for the head summary (whatever
// the print switches; it raises the head maxima in `maxima`), with key D for
// the pile displacements (head_fixity = KFIX: a pinned head shows -0.5 times
// the rotations of the node below), and with key O for the out-of-balance
// vector (head_fixity 1).
void print_pile_displacements(Report& report, std::span<const double> v, PileVectorTable table,
                              const PileVectorLayout& layout, int head_fixity, int load_case,
                              model::UnitsOption units, model::ResultMaxima& maxima);

}  // namespace zandor::report
