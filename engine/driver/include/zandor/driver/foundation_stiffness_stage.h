#pragma once
// The end of a foundation-stiffness run: the foundation's flexibility and
// stiffness at the node where the run applies its loads.

#include <span>

#include "zandor/common/diagnostics.h"
#include "zandor/driver/pile_model.h"
#include "zandor/driver/pile_soil_model.h"
#include "zandor/driver/superstructure_stage.h"

namespace zandor {
class Report;
}

namespace zandor::driver {

// The reference node is the structure's last node, where the loads of a
// stiffness run stand; `matrix` is the pile-system matrix the last iteration
// assembled (not factored), in the text profile of skyline addresses `diag`;
// the superstructure's factors are those it left. Nothing without a
// superstructure.
void foundation_stiffness_stage(Report& report, SuperstructureModel* superstructure, std::span<const int> diag,
                                std::span<const double> matrix, DiagnosticSink& sink);

}  // namespace zandor::driver
