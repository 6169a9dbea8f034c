#pragma once
// Scripting the post-processor's menus in a headless run: box picks of the
// main menu, the command panel's rows and columns and the parameter menu,
// nodes by their fitted positions, and typed answers, all turned into the
// headless script's clicks and keys through the toolkit's GuiScript.
#include <string_view>

#include "zandor/platform/headless.h"
#include "zandor/post/command_panels.h"
#include "zandor/post/display_state.h"
#include "zandor/toolkit/gui_script.h"

namespace zandor::post::testing {

class PostScript {
 public:
  PostScript(platform::HeadlessPlatform& p, const toolkit::Graphics& g, const DisplayState& ds)
      : script_(p, g), ds_(ds) {}

  void at(PlanePoint pt) { script_.click(pt.x, pt.y); }
  // Box k (from 1, box 1 the lowest) of the main menu's 15.
  void main_box(int k) { at(box_centre(main_menu_column(ds_), k)); }
  // Box k of the parameter menu's 9.
  void param_box(int k) { at(box_centre(main_menu_column(ds_, 9), k)); }
  // Box k of a row of n answer boxes along the panel's foot.
  void row(int k, int n) { at(box_centre(panel_row(ds_, n), k)); }
  // "cancel" and "change".
  void cancel() { row(1, 2); }
  void change() { row(2, 2); }
  // "change" in a row of n answers ("cancel", "change", ...).
  void change_of(int n) { row(2, n); }
  // Box k of a column of n boxes in the panel.
  void column(int k, int n) { at(box_centre(panel_column(ds_, n), k)); }
  // A paged row of numbers: "bck", the seven numbers, "fwd".
  void back() { row(1, 9); }
  void forward() { row(9, 9); }
  void page_number(int slot) { row(slot + 1, 9); }  // slot 1 .. 7 on the page
  // A typed answer ended by Enter.
  void type(std::string_view text) {
    script_.keys(text);
    script_.enter();
  }
  // A click at a world point (a node's fitted position, a point far off).
  void click(float x, float y) { script_.click(x, y); }
  toolkit::GuiScript& gui() { return script_; }

 private:
  toolkit::GuiScript script_;
  const DisplayState& ds_;
};

}  // namespace zandor::post::testing
