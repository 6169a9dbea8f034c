#pragma once
// The pre-processor's main routine: the model's limits, the memory lines,
// the model's tables, the graphics window, the credits and then the main menu
// until QUIT.
#include <functional>

#include "zandor/platform/platform.h"
#include "zandor/pre_model/main_menu.h"
#include "zandor/toolkit/graphics.h"

namespace zandor::pre_model {

// The frame's File and Help menus; `save_bmp` is the screen dump of the
// File menu (it runs on the first thread).
bool setup_pre_menus(platform::Platform& p, std::function<void()> save_bmp = {});

// The program's name in large letters with the release, sponsor and author
// lines, for three seconds at most.
void show_credits_screen(toolkit::Graphics& g);

// Runs the pre-processor on the layer; returns the exit status. Limits whose
// tables the store (MTOT words) could not hold (only raised ones) end the run
// with the storage fault and status 1, before any graphics.
int pre_main(platform::Platform& p, const EditorHooks& hooks, const ModelLimits& limits = {});

// The menu without editors: every box that opens one does nothing.
EditorHooks pre_editor_hooks();

}  // namespace zandor::pre_model
