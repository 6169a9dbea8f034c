#pragma once
// The structure's displacements of a converged load case: one PLF record per
// node, and with the print switch T the report table of final displacements.
#include <iosfwd>
#include <span>

#include "zandor/common/record_file.h"
#include "zandor/common/report.h"
#include "zandor/model/run_blocks.h"
#include "zandor/model/equations.h"

namespace zandor::report {

// What the structure's table needs besides the displacements.
struct StructureNodeRanges {
  int last_node = 0;   // the last node written (from 1)
  int cap_last = 0;    // NP: the last node of the pile cap; the pier nodes follow
  int pile_heads = 0;  // N1: nodes 1 ... N1 are the pile heads
  int grid_positions = 1;  // NPX NPY
};

// The pier result recovery calls it with the back-substituted structure
// displacements (by 0-based equation), the node equation table (node n at
// entry n - 1) and the ranges above. Every node 1 ... last_node gets its PLF
// record, 0.0 for a degree of freedom without an equation. With
// print_table (key T): the screen line, and the rows of nodes N1 + 1 on under
// " *** REST OF PILE CAP *****" (only for a group of two or more positions)
// and " *** PIER NODES *****", the current one repeated on every new page.
void write_displacements(SequentialFile& plf, Report& report, std::ostream& screen, std::span<const double> x,
                         std::span<const model::NodeEquations> equations, const StructureNodeRanges& nodes,
                         bool print_table, model::UnitsOption units);

}  // namespace zandor::report
