#pragma once
// What the section integrators need of a section, checked once when the
// section is read so that the iteration never meets a section it cannot
// integrate.
#include "zandor/common/diagnostics.h"
#include "zandor/section/section.h"

namespace zandor::section {

// Stops the run, naming section `number`, when
// - a rectangular section has a void but no concrete curve to remove it from,
// - concrete or a void to be integrated on rings has no rings (or more than
//   the integrators keep moduli for),
// - the concrete rectangle has no width or no depth, or a Gauss order outside
//   1 ... 25.
void check_section_integrable(const CurrentSection& s, int number, DiagnosticSink& sink);

}  // namespace zandor::section
