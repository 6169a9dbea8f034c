#pragma once
// Report writers of the structure above the piles: the structural summary of
// the bent generation, the ground elevation line, the coordinate list and the
// equation-number table.
#include <span>

#include "zandor/model/equations.h"
#include "zandor/model/run_blocks.h"
#include "zandor/model/structure_nodes.h"

namespace zandor {
class Report;
}

namespace zandor::report {

// The kind's name as the summary and the warnings give it ("PIER STRUCTURE",
// "HIGH MAST LIGHTING", "RETAINING WALL", "SOUND WALL").
const char* structure_kind_label(model::StructureType kind);

// The structural summary (the stiffness run's own block with `stiffness_run`),
// in the input's units.
void print_bent_summary(Report& report, const model::StructureControl& structure, model::UnitsOption units,
                        bool stiffness_run);

// " GROUND SURFACE ELEVATION" after a blank line; nothing in units option 3.
void print_ground_elevation(Report& report, model::UnitsOption units, double elevation);

// Which nodes the coordinate list shows (piles + 1 .. nodes) and where its
// parts begin: the cap grid after the piles (its heading only when the group
// has more than one pile position), the structure after cap_nodes.
struct CoordinateParts {
  int piles = 0;
  int cap_nodes = 0;
  int nodes = 0;
  bool several_piles = false;
};
// One row per node: number, six codes as R (free) or F (fixed), X, Y, Z; each
// part's heading repeats on a new page.
void print_structure_coordinates(Report& report, model::UnitsOption units, model::NodeArrays nodes,
                                 const CoordinateParts& parts);

// The equation numbers of nodes 1, 2, ... (entry n - 1 for node n) under
// their heading.
void print_equation_numbers(Report& report, std::span<const model::NodeEquations> equations);

}  // namespace zandor::report
