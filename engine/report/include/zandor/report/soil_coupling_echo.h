#pragma once
// The echo of the coupled soil modes' derived values, printed right under the
// soil-option line of the report's front matter: the half-space the piles
// interact through and, in mode 2, the tolerances of the uncoupled first
// stage.
#include "zandor/analysis/iteration_tolerances.h"
#include "zandor/model/run_blocks.h"
#include "zandor/soil/soil_flexibility.h"

namespace zandor {
class Report;
}

namespace zandor::report {

// Modes 1 and 2: Es, Gs and nus, each on a line from column 5 (values G16.8
// with the unit label, nus F6.3); mode 2 adds the first-stage force and moment
// tolerances. The lines stay together on one page. Other modes print nothing.
void print_soil_coupling(Report& report, model::UnitsOption units, model::SoilInteractionMode mode,
                         const soil::HalfspaceSoil& halfspace, const analysis::ConvergenceTolerances& tolerances);

}  // namespace zandor::report
