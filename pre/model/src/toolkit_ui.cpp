/*
 * ToolkitUi carries out the model's user-interface calls on the drawing toolkit and platform held
 * in the shared graphics state g_. Most methods forward to a toolkit routine and turn its result
 * into the model's own types: a toolkit pick becomes a MenuPick with an int kind and the pick's
 * two corners. The panels draw a filled, outlined box, write text inside it, wait for the mouse
 * and clear the box again. set_model_view_region keeps the drawing area for the model in region_,
 * worked out from the screen layout.
 */
#include "zandor/pre_model/toolkit_ui.h"

#include <algorithm>
#include <string>

#include "zandor/toolkit/file_dialogs.h"
#include "zandor/toolkit/text_entry.h"
#include "zandor/toolkit/boxes.h"
#include "zandor/toolkit/menus.h"
#include "zandor/toolkit/message_boxes.h"
#include "zandor/toolkit/picks.h"
#include "zandor/toolkit/screen_layout.h"
#include "zandor/toolkit/text_in_box.h"

namespace zandor::pre_model {

void ToolkitUi::console_line(std::string_view line) {
  // The newline is added here, so each call writes one whole console line.
  std::string text(line);
  text += '\n';
  g_.platform.write_console(text);
}

void ToolkitUi::message_box(std::string_view first, std::string_view second) {
  toolkit::message_box(g_, first, second);
}

void ToolkitUi::menu_title(std::string_view title) { toolkit::menu_title(g_, title); }

MenuPick ToolkitUi::menu_of_boxes(std::span<const std::string> labels) {
  const toolkit::MenuPick m = toolkit::menu_of_boxes(g_, labels, g_.roles.message_outline, g_.roles.message_text);
  MenuPick out;
  out.box = m.box;
  // The kind is stored as an int, so callers never see the toolkit's enum; x[0], y[0] is the first
  // corner and x[1], y[1] the second.
  out.kind = static_cast<int>(m.pick.kind);
  out.x1 = m.pick.x[0];
  out.y1 = m.pick.y[0];
  out.x2 = m.pick.x[1];
  out.y2 = m.pick.y[1];
  return out;
}

int ToolkitUi::question_box(std::string_view first, std::string_view second, std::string_view third,
                            std::span<const std::string> answers) {
  return toolkit::question_box(g_, first, second, third, answers);
}

int ToolkitUi::choice_box(std::string_view title, std::string_view line, std::string_view current,
                          std::span<const std::string> options) {
  // The current value follows the prompt after one space, so "Units:" with "kips" shows as "Units:
  // kips"; the toolkit's third line is passed empty.
  std::string with_value(line);
  with_value += ' ';
  with_value += current;
  return toolkit::choice_box(g_, title, with_value, "", options);
}

platform::MessageAnswer ToolkitUi::system_box(const platform::MessageBoxRequest& request) {
  // The request is copied so the frame window can be set as owner without changing the caller's
  // request.
  platform::MessageBoxRequest r = request;
  r.owner = g_.platform.frame_window();
  return g_.platform.message_box(r);
}

// The model gets the screen left of the menu and the lower 0.9 of its height: with menu_left 800
// and screen_height 600, the region is 800 by 540 with aspect about 1.48. A height of zero or less
// gives aspect 1 rather than a division by zero.
void ToolkitUi::set_model_view_region() {
  const toolkit::ScreenLayout& s = g_.layout;
  region_.left = 0.0f;
  region_.right = s.menu_left;
  region_.bottom = 0.0f;
  region_.top = 0.9f * s.screen_height;
  region_.width = region_.right - region_.left;
  region_.height = region_.top - region_.bottom;
  region_.aspect = region_.height > 0.0f ? region_.width / region_.height : 1.0f;
}

void ToolkitUi::show_zoom_help() {
  const toolkit::ScreenLayout& s = g_.layout;
  const float x1 = s.message_x1, x2 = s.message_x2, top = s.message_y2, bottom = s.message_y1;
  const int text = g_.roles.message_text;
  toolkit::fill_box(g_, x1, x2, top, bottom);
  toolkit::outline_box(g_, x1, x2, top, bottom, g_.roles.message_outline);
  static constexpr std::string_view lines[] = {
      "Zoom/UnZoom Instructions",
      "To Zoom in hold left mouse button",
      "and drag over area to enlarge.",
      "To UnZoom one level click right mouse button.",
      "Click in box to continue.",
  };
  // One seventh of the box per line: the five lines sit from one step below the top down to five
  // steps below, leaving space above the bottom edge.
  const float step = (top - bottom) / 7.0f;
  float y = top;
  for (std::string_view line : lines) {
    y -= step;
    toolkit::text_centred_in_box(g_, line, x1, x2, y, text);
  }
  g_.platform.trace("zoom help", "Zoom/UnZoom Instructions");
  // The help stays on screen until a click lands inside the box, and only then is it cleared.
  toolkit::wait_click_in_box(g_, x1, x2, top, bottom);
  toolkit::clear_box(g_, x1, x2, top, bottom);
}

MenuPick ToolkitUi::node_info_panel(std::span<const std::string> lines) {
  // The strip above the fitted model (which fills at most 0.82 of the height)
  // and left of the axes sketch: the model stays in view, so the next node
  // can be clicked where it is seen.
  const toolkit::ScreenLayout& s = g_.layout;
  const float x1 = s.info_x1, x2 = s.info_x2, bottom = s.info_y1, top = s.info_y2;
  const float width = x2 - x1, height = top - bottom;
  // The line step is 1.3 font heights unless that would not fit: with height 100 and font height
  // 10, 4 lines take min(13, 100/4.75 ≈ 21.1) = 13, but 9 lines take 100/9.75 ≈ 10.3.
  const float step = std::min(1.3f * s.font_height, height / (static_cast<float>(lines.size()) + 0.75f));
  // The Done box takes the panel's right 19% to 3% of width and the middle 40% of its height.
  const float done_x1 = x2 - 0.19f * width;
  const float done_x2 = x2 - 0.03f * width;
  const float done_bottom = bottom + 0.3f * height;
  const float done_top = top - 0.3f * height;
  const int text = g_.roles.message_text;

  toolkit::fill_box(g_, x1, x2, top, bottom);
  toolkit::outline_box(g_, x1, x2, top, bottom, g_.roles.message_outline);
  toolkit::outline_box(g_, done_x1, done_x2, done_top, done_bottom, g_.roles.message_outline);
  toolkit::text_centred_in_box(g_, "Done", done_x1, done_x2, 0.5f * (done_top + done_bottom), text);
  float y = top;
  for (const std::string& line : lines) {
    y -= step;
    // Text starts 2% inside the left edge and is bounded by the Done box, so it never runs under
    // the button.
    toolkit::text_left_in_box(g_, line, x1 + 0.02f * width, done_x1, y, text);
  }
  std::string shown;
  for (const std::string& line : lines) shown += line + "\n";
  g_.platform.trace("node information", shown);

  // A click inside Done clears the panel and returns box 1. A click elsewhere on the panel is
  // ignored, and the loop waits for the next pick. Any other pick, or a click outside the panel,
  // is returned with the panel still drawn, so the caller can treat it as a node pick.
  for (;;) {
    const toolkit::Pick pick = toolkit::get_mouse_pick(g_);
    MenuPick out;
    out.kind = static_cast<int>(pick.kind);
    out.x1 = pick.x[0];
    out.y1 = pick.y[0];
    out.x2 = pick.x[1];
    out.y2 = pick.y[1];
    if (pick.kind == toolkit::PickKind::click) {
      if (toolkit::first_corner_inside(pick, done_x1, done_x2, done_top, done_bottom)) {
        toolkit::clear_box(g_, x1, x2, top, bottom);
        out.box = 1;
        return out;
      }
      // A click on the panel's text is no node pick.
      if (toolkit::first_corner_inside(pick, x1, x2, top, bottom)) continue;
    }
    return out;
  }
}

void ToolkitUi::end_graphics() { toolkit::end_graphics(g_); }

std::string ToolkitUi::text_entry_box(std::string_view first, std::string_view second, int length) {
  const toolkit::TextEntry e = toolkit::text_entry_box(g_, first, second, length);
  // Only the first count characters of the entry are kept; a count of zero or less gives an empty
  // string.
  return e.count > 0 ? e.text.substr(0, static_cast<std::size_t>(e.count)) : std::string{};
}

bool ToolkitUi::save_file_dialog(std::string& path) {
  using namespace std::string_view_literals;
  // The sv literal keeps the embedded null characters that separate the filter pairs; a plain char
  // pointer would stop at the first one. The toolkit's result is inverted before it is returned.
  return !toolkit::save_file_dialog(g_.platform, path, "Zandor_gen files  (*.in)\0*.in\0All files  (*.*)\0*.*\0\0"sv);
}

bool ToolkitUi::open_file_dialog(std::string& path) {
  using namespace std::string_view_literals;
  return !toolkit::open_file_dialog(g_.platform, path, "Zandor_gen files  (*.in)\0*.in\0All files  (*.*)\0*.*\0\0"sv);
}

}  // namespace zandor::pre_model
