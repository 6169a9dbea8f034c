#include "zandor/toolkit/message_boxes.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "widget_trace.h"
#include "zandor/toolkit/boxes.h"
#include "zandor/toolkit/screen_layout.h"
#include "zandor/toolkit/text_in_box.h"

namespace zandor::toolkit {

void message_box(Graphics& g, std::string_view line1, std::string_view line2) {
  const ScreenLayout& s = g.layout;
  const float x1 = s.message_x1, x2 = s.message_x2;
  float top = s.message_y2, bottom = s.message_y1;
  // Each line at the normal size, broken where it is wider than the box: a
  // line shrunk to fit a long refusal came out a few pixels high.
  std::vector<std::string> lines;
  for (std::string_view line : {line1, line2}) {
    std::vector<std::string> part = wrapped_lines(g, line, text_room(g, x1, x2));
    if (part.empty()) part.emplace_back();
    lines.insert(lines.end(), part.begin(), part.end());
  }
  // A blank second line keeps its place only in the box's two-line layout.
  if (lines.size() > 2) std::erase_if(lines, [](const std::string& l) { return l.empty(); });
  // Two lines sit at 3/4 and 1/2 of the box, the prompt at 1/4. More lines
  // stand one pitch apart, the last one and a half above the prompt, no
  // closer than 1.3 font heights (the box grows about its middle, within the
  // screen, where they need it).
  const float pitch_min = 1.3f * g.font.font_height;
  const auto count = static_cast<float>(lines.size());
  float h = top - bottom;
  if (count > 2.0f) {
    const float needed = (count + 1.5f) * pitch_min / 0.75f;
    if (needed > h) {
      const float middle = 0.5f * (top + bottom);
      h = std::min(needed, s.screen_height);
      bottom = std::clamp(middle - 0.5f * h, 0.0f, s.screen_height - h);
      top = bottom + h;
    }
  }
  const float pitch =
      lines.size() <= 2 ? 0.25f * h : std::max(pitch_min, std::min(0.25f * h, 0.6f * h / (count + 0.5f)));
  const float first = lines.size() <= 2 ? bottom + 0.75f * h : bottom + 0.25f * h + (count + 0.5f) * pitch;
  clear_box(g, x1, x2, top, bottom);
  outline_box(g, x1, x2, top, bottom, g.roles.message_outline);
  for (std::size_t k = 0; k < lines.size(); ++k)
    text_centred_in_box(g, lines[k], x1, x2, first - static_cast<float>(k) * pitch, g.roles.message_text);
  text_centred_in_box(g, "Click in box to continue", x1, x2, bottom + 0.25f * h, g.roles.prompt);
  g.platform.trace("message_box", detail::trace_lines({line1, line2, "Click in box to continue"}));
  const bool one_line = line2.find_first_not_of(' ') == std::string_view::npos;
  g.platform.tell_drawn_message(one_line ? detail::trace_lines({line1}) : detail::trace_lines({line1, line2}));
  wait_click_in_box(g, x1, x2, top, bottom);
  clear_box(g, x1, x2, top, bottom);
}

void menu_title(Graphics& g, std::string_view title) {
  const ScreenLayout& s = g.layout;
  const float x2 = 0.8f * s.work_right;
  const float top = s.screen_height, bottom = 0.95f * s.screen_height;
  fill_box(g, 0.0f, x2, top, bottom);
  outline_box(g, 0.0f, x2, top, bottom, g.roles.dialog_outline);
  text_centred_in_box(g, title, 0.0f, x2, 0.975f * s.screen_height, g.roles.dialog_text);
  g.platform.trace("menu_title", detail::trace_lines({title}));
}

PlotPick pick_in_plot(Graphics& g, std::string_view line1, std::string_view line2, float right, float bottom,
                      int mode) {
  const float top = g.layout.screen_height;
  const float h = top - bottom;
  const float k = std::trunc(4.0f * g.layout.char_width);
  PlotPick result;
  fill_box(g, 0.0f, right, top, bottom);
  outline_box(g, 0.0f, right, top, bottom, g.roles.dialog_outline);
  float text_right = right;
  const float bx1 = right - 2.0f * k, bx2 = right - 0.5f * k;
  const float btop = top - 0.25f * h, bbottom = top - 0.75f * h;
  if (mode != 0) {
    outline_box(g, bx1, bx2, btop, bbottom, g.roles.prompt);
    text_centred_in_box(g, "Done", bx1, bx2, top - 0.5f * h, g.roles.message_text);
    text_right = bx1;
  }
  text_centred_in_box(g, line1, 0.0f, text_right, top - 0.333f * h, g.roles.message_text);
  text_centred_in_box(g, line2, 0.0f, text_right, top - 0.666f * h, g.roles.message_text);
  g.platform.trace("pick_in_plot", detail::trace_lines({line1, line2}));
  if (mode <= 0) return result;
  result.pick = get_mouse_pick(g);
  result.picked = true;
  if (first_corner_inside(result.pick, bx1, bx2, btop, bbottom)) {
    result.done = 1;
    fill_box(g, 0.0f, right, top, bottom);
  }
  g.platform.trace("pick_in_plot answer", result.done == 1 ? "done" : "pick");
  return result;
}

PlotPick prompt_and_pick(Graphics& g, std::string_view line1, std::string_view line2, int mode) {
  return pick_in_plot(g, line1, line2, 0.98f * g.layout.work_right, 0.88f * g.layout.screen_height, mode);
}

}  // namespace zandor::toolkit
