#pragma once
// The plot file's own records of a run: its pile-section records at
// generation and, for every converged load case, the displacements of every
// structure node, which the post-processor reads before the pile file's.
#include <span>
#include <vector>

#include "zandor/driver/pile_model.h"
#include "zandor/driver/run_context.h"
#include "zandor/driver/superstructure_stage.h"
#include "zandor/model/run_blocks.h"

namespace zandor::driver {

// Opens the plot file and writes the pile-section records that head it;
// a column run, which has no superstructure stage, gets its plot model of
// the pile heads here as well. Called before the superstructure stage.
void begin_plot_file(RunFiles& files, const RunFileNames& names, const PileModel& pile,
                     const model::RunBlocks& blocks);

// The structure displacements of converged load case `load_case` (from 1),
// in their place among the case's pile results (after the pile-head
// summary): the superstructure's joints recovered from the pile heads of the
// pile-system solution u when the run has one, else the pile heads
// themselves. With key T the final displacement table follows in the report.
// `superstructure` is null without one. Returns the displacements of every
// superstructure equation, empty without a superstructure.
std::vector<double> recover_case_displacements(Services& run, const model::RunBlocks& blocks, const PileModel& pile,
                                SuperstructureModel* superstructure, std::span<const double> u, int load_case);

}  // namespace zandor::driver
