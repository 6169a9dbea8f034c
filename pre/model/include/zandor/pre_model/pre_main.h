#pragma once
// The pre-processor's main routine: the model's limits, the work store and
// its 28 arrays, the memory lines, the graphics window, the credits and then
// the main menu until QUIT.
#include "zandor/platform/platform.h"
#include "zandor/pre_model/main_menu.h"
#include "zandor/toolkit/graphics.h"

namespace zandor::pre_model {

// The frame's File and Help menus.
bool setup_pre_menus(platform::Platform& p);

// The program's name in large letters with the release, sponsor and author
// lines, for three seconds at most.
void show_credits_screen(toolkit::Graphics& g);

// Runs the pre-processor on the layer; returns the exit status. A work store
// too small for the arrays (only with raised limits) ends the run with the
// storage fault and status 1, before any graphics.
int pre_main(platform::Platform& p, const EditorHooks& hooks, const ModelLimits& limits = {});

// The editors as far as they exist.
EditorHooks pre_editor_hooks();

// The program: frame menus, then pre_main on the program thread.
int zandor_gen_main(int argc, char** argv);

}  // namespace zandor::pre_model
