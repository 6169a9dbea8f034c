#pragma once
// The pre-processor's main routine: the model's limits, the work store and
// its 28 arrays, the memory lines, the graphics window, the credits and then
// the main menu until QUIT.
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

// Runs the pre-processor on the layer; returns the exit status. A work store
// too small for the arrays (only with raised limits) ends the run with the
// storage fault and status 1, before any graphics.
int pre_main(platform::Platform& p, const EditorHooks& hooks, const ModelLimits& limits = {});

// The menu without editors: every box that opens one does nothing.
EditorHooks pre_editor_hooks();

}  // namespace zandor::pre_model
