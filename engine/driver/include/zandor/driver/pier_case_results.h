#pragma once
// The pier's part of each converged load case: its result files, the member,
// cap and spring results of the case, and the summary of pile forces that
// the pile results print before their element table.
#include <span>

#include "zandor/analysis/pile_element_forces.h"
#include "zandor/driver/generated_model.h"
#include "zandor/driver/pile_model.h"
#include "zandor/model/result_maxima.h"
#include "zandor/model/run_blocks.h"

namespace zandor {
class Report;
}

namespace zandor::driver {

struct Services;

// The FOR groups of load case `load_case` (1-based) at the displacements
// `structure` the superstructure recovered for it (nothing when empty): frame members (report with key F, the
// pier rows of VMD, AXL and MOM), cap shells and springs. Reads the
// superstructure's results file; changes nothing else of `generated` but
// the strain extremes of its nonlinear members, which print and are reset.
void print_case_pier_results(Services& run, const model::RunBlocks& blocks, GeneratedModel& generated,
                             std::span<const double> structure, int load_case);

// The summary of pile forces of the case; raises the run's force maxima.
void print_case_pile_force_summary(Report& report, const analysis::PileForceTable& forces, const PileModel& pile,
                                   int pier_nodes, int load_case, model::UnitsOption units,
                                   model::ResultMaxima& maxima);

}  // namespace zandor::driver
