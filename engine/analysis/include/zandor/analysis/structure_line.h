#pragma once
// The number of joints the structure above the piles takes, and the report's
// count of them.
#include <cstdint>
#include "zandor/common/diagnostics.h"
#include "zandor/model/run_blocks.h"

namespace zandor {
class Report;
}  // namespace zandor

namespace zandor::analysis {

// Joints of the structure as the bent generation lays them out: (C + 2) N
// column nodes, (N - 1) B1 span nodes, the cantilever nodes (both ends of a
// pier, the left arm of a mast) and the (2 NPX - 1)(2 NPY - 1) cap grid. A
// foundation-stiffness run has its one load node (on a single pile it shares
// the pile head's equations but is a joint of its own). A retaining wall's C
// is the one the bent generation takes from the wall's layers.
std::int64_t structure_joint_count(const model::StructureControl& s, int npx, int npy, bool stiffness_run);

// " NUMBER OF JOINTS" block of the report (after a page check for 5 lines).
void print_structure_counts(Report& report, int joints, int element_types, int nload);

}  // namespace zandor::analysis
