#pragma once
// What the cap's input says of itself before its shells are formed.
#include "zandor/common/diagnostics.h"
#include "zandor/model/pile_cap.h"

namespace zandor::fem {

// The warning of a cap thickness of 0.0 or less (report only, whatever the
// print switches).
void cap_thickness_warning(const model::CapInput& cap, DiagnosticSink& sink);

}  // namespace zandor::fem
