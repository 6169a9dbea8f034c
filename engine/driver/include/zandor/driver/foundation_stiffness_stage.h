#pragma once
// The end of a foundation-stiffness run: the foundation's flexibility and
// stiffness at the node where the run applies its loads.

#include "zandor/common/diagnostics.h"
#include "zandor/driver/pile_model.h"
#include "zandor/driver/pile_soil_model.h"
#include "zandor/driver/superstructure_stage.h"

namespace zandor {
class Report;
}

namespace zandor::driver {

// The reference node is the structure's last node, where the loads of a
// stiffness run stand; the pile-system matrix is the one the last iteration
// assembled (not factored), the superstructure's factors those it left.
// Nothing without a superstructure.
void foundation_stiffness_stage(Report& report, SuperstructureModel* superstructure, const PileSystemModel& sys,
                                DiagnosticSink& sink);

}  // namespace zandor::driver
