/*
 * Warns, for the report only, when a pile cap is present but its thickness is not above zero.
 */
#include "zandor/fem/cap_input.h"

namespace zandor::fem {

void cap_thickness_warning(const model::CapInput& cap, DiagnosticSink& sink) {
  if (!cap.present || cap.thickness > 0.0) return;
  sink.warning({"", " *** Warning - Pile Cap Thickness = 0.0 ***", " *** Results may not be accurate ***", ""},
               Shown::report_only);
}

}  // namespace zandor::fem
