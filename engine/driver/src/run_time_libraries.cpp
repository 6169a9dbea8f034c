/*
 * Stops the run when IFLEX -1 or -2, which couple the piles through the soil, needs LAPACK from a
 * shared library that cannot be loaded, giving the library and the load failure.
 */
#include "zandor/driver/run_time_libraries.h"

namespace zandor::driver {

void require_run_time_libraries(DiagnosticSink& sink, model::SoilInteractionMode mode, int load_cases,
                                const std::string& library) {
  using model::SoilInteractionMode;
  const char* iflex = mode == SoilInteractionMode::halfspace_linear     ? "-1"
                      : mode == SoilInteractionMode::halfspace_two_stage ? "-2"
                                                                          : nullptr;
  // Other soil modes, or a run without load cases, never try to load the library.
  if (iflex == nullptr || load_cases <= 0) return;
  const std::string failure = fem::lapack_load_failure(library);
  // An empty failure text means the library loaded.
  if (failure.empty()) return;
  sink.stop({"", std::string(" *** ERROR - IFLEX = ") + iflex + " couples the piles through the soil: the run needs LAPACK",
             " from the shared library " + library + " (OpenBLAS), which cannot be loaded:", " " + failure,
             " Install it (Debian package libopenblas0; scripts/setup.sh installs it),",
             " or give an IFLEX other than -1 and -2", ""});
}

}  // namespace zandor::driver
