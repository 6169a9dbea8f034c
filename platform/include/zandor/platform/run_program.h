#pragma once
// Program start: picks the backend, builds the frame (the menu hook runs on
// the first thread), runs the main routine on a program thread while the
// first thread keeps the window's event loop, and returns the exit status.
#include <functional>
#include <memory>

#include "zandor/platform/platform.h"

namespace zandor::platform {

struct ProgramSetup {
  // The frame's menu hook (set_menus, about text); runs before the main routine.
  std::function<bool(Platform&)> menu_hook;
  // The main routine; its result is the exit status. A RunStop it throws
  // ends it with the RunStop's status.
  std::function<int(Platform&)> main_routine;
};

// True when the run has no display: ZANDOR_HEADLESS=1, no DISPLAY, or a
// program without the window library.
bool headless_requested();

// The layer for this run: the window when there is a display, else the
// headless backend for a run without a user (console text to standard
// output, boxes take their unattended answer, file dialogs are cancelled).
// Headless with $ZANDOR_SCRIPT naming a script file (HeadlessPlatform::
// push_script), the input comes from it and running out of it is an error;
// nullptr when the script cannot be read.
std::unique_ptr<Platform> make_platform(int argc, char** argv);

// Runs the program as described above. Headless runs the main routine on the
// calling thread. An InputExhausted (a run without a user asked for mouse or
// keyboard) is reported on standard error and ends the run with status 1.
int run_program(int argc, char** argv, const ProgramSetup& setup);

// Runs the program on a given layer (tests).
int run_program(Platform& platform, const ProgramSetup& setup);

}  // namespace zandor::platform
