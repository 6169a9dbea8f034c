#pragma once
// The FLTK backend's entry points, present when the window backend is built.
#include <memory>
#include <string>
#include <vector>

#include "zandor/platform/run_program.h"

namespace zandor::platform::detail {

std::unique_ptr<Platform> make_windowed_platform(std::vector<std::string> arguments);
// Runs the menu hook and the FLTK loop on this thread and the main routine on
// a program thread; the platform must come from make_windowed_platform.
int run_windowed(Platform& platform, const ProgramSetup& setup);

}  // namespace zandor::platform::detail
