/*
 * Stops the run on a fatal error: the lines are written as a stop diagnostic to both the screen
 * and the report, then RunStop(1) is thrown.
 */
#include "zandor/common/run_stop.h"

#include <vector>

#include "zandor/common/diagnostics.h"

namespace zandor {

void fatal_stop(EngineIo& io, std::span<const std::string> lines) {
  write_diagnostic(Diagnostic{Severity::stop, Shown::screen_and_report, {lines.begin(), lines.end()}},
                   &io.screen, &io.report);
  throw RunStop(1);
}

void fatal_stop(EngineIo& io, std::initializer_list<std::string> lines) {
  fatal_stop(io, std::span<const std::string>(lines.begin(), lines.size()));
}

}  // namespace zandor
