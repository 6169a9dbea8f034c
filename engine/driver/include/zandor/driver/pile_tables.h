#pragma once
// The pile tables of the structure geometry's echo, bound to the run's pile
// layout: the plan position of every pile and every pile node.
#include "zandor/driver/pile_model.h"
#include "zandor/driver/structure_geometry.h"
#include "zandor/model/run_blocks.h"

namespace zandor {
class Report;
}

namespace zandor::driver {

// Sets the two pile-table writers of `ctx` to print the pile positions and
// pile node coordinates (as the model generation laid them out) into the
// report. The report, the pile model and the blocks must outlive `ctx`.
void bind_pile_table_writers(Report& report, const PileModel& pile, const model::RunBlocks& blocks,
                             GeometryContext& ctx);

}  // namespace zandor::driver
