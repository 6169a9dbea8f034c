#pragma once
// The pile tables of the structure geometry's echo, bound to the run's pile
// layout: the plan position of every pile and every pile node.
#include "zandor/driver/structure_geometry.h"

namespace zandor::driver {

struct RunContext;

// Sets the two pile-table writers of `ctx` to print the run's pile positions
// and pile node coordinates (as the model generation laid them out) into the
// run's report. The run must outlive `ctx`.
void bind_pile_table_writers(RunContext& run, GeometryContext& ctx);

}  // namespace zandor::driver
