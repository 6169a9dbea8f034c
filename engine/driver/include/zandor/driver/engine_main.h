#pragma once
#include <functional>

namespace zandor::platform {
class Platform;
}

namespace zandor::driver {

// The program: builds the frame window (or the headless layer) and runs the
// engine on it; returns the process exit status.
int engine_main(int argc, char** argv);

// The engine's main routine on a given layer: start-up, file choice, the input
// and the analysis. 0 for a normal end or the usage text, 1 after a fatal message.
int run_engine(platform::Platform& platform);

}  // namespace zandor::driver
