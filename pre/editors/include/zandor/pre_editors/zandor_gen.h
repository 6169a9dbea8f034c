#pragma once
// Zandor_gen put together: the main menu of the model library with the
// model view, its zoom, view and layer controls, node picks, the screen
// dump of the File menu, and the New, Cap, Control and Print Opt editors.
#include "zandor/platform/run_program.h"
#include "zandor/pre_editors/screen_dump.h"
#include "zandor/pre_model/main_menu.h"
#include "zandor/toolkit/graphics.h"

namespace zandor::pre_editors {

// The main menu's hooks for what exists so far; the dumps go through `link`.
pre_model::EditorHooks editor_hooks(ScreenDumpLink& link);

// The stamp style of the program's window as it stands after a redraw.
StampStyle stamp_style_of(const toolkit::Graphics& g);

// The frame menus with the File menu's screen dump on `link`, and the main
// routine with these hooks. Both must outlive the program's run.
platform::ProgramSetup zandor_gen_setup(ScreenDumpLink& link, const pre_model::EditorHooks& hooks);

// The program: zandor_gen_setup with editor_hooks, run on the window (or
// headless without a display).
int zandor_gen_main(int argc, char** argv);

}  // namespace zandor::pre_editors
