#pragma once
// The shared libraries a run loads as it needs them rather than with the
// program, checked at the start of a run that will need them.
#include <string>

#include "zandor/common/diagnostics.h"
#include "zandor/fem/dense_symmetric_inverse.h"
#include "zandor/model/run_blocks.h"

namespace zandor::driver {

// A run of a coupled soil mode (IFLEX -1 or -2) with load cases inverts the
// dense soil flexibility by LAPACK. When LAPACK cannot be loaded from
// `library` the run stops here, at its start, with a message that names the
// library and says why, instead of at its first iteration. Other runs load
// nothing here.
void require_run_time_libraries(DiagnosticSink& sink, model::SoilInteractionMode mode, int load_cases,
                                const std::string& library = fem::lapack_library());

}  // namespace zandor::driver
