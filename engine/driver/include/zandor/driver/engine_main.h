#pragma once
#include <functional>
#include <optional>

#include "zandor/driver/run_stages.h"

namespace zandor::platform {
class Platform;
}

namespace zandor::driver {

// The program: builds the frame window (or the headless layer) and runs the
// engine on it; returns the process exit status.
int engine_main(int argc, char** argv);

// The engine's main routine on a given layer: start-up, file choice, the input
// and the analysis, then the files closed. 0 for a normal end or the usage
// text, 2 when a load case did not converge, 1 after a fatal message, after
// anything a stage lets escape (memory refused, an array too large) and when
// the report or a result file cannot be written out.
int run_engine(platform::Platform& platform);

// The exit status, and what the stages produced when the analysis came to
// the end of its load cases (none after a stop before that).
struct EngineRun {
  int status = 0;
  std::optional<AnalysedInput> analysed;
};

// The same on services the caller owns, returning what the stages produced
// with the status once the files are closed (the engine benchmark reads the
// load-case outcomes and timings).
EngineRun run_engine(Services& run);

}  // namespace zandor::driver
