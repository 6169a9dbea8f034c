#include "zandor/toolkit/menus.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "button_cells.h"
#include "widget_trace.h"
#include "zandor/toolkit/boxes.h"
#include "zandor/toolkit/screen_layout.h"
#include "zandor/toolkit/text_in_box.h"

namespace zandor::toolkit {

namespace {

// The cell of a coordinate measured from the rectangle's first edge in
// cells, kept within 1 to n.
int cell_number(float cells_from_start, int n) {
  const float k = std::trunc(cells_from_start + 1.0f);
  return static_cast<int>(std::clamp(k, 1.0f, static_cast<float>(std::max(n, 1))));
}

std::string labels_trace(std::span<const std::string> labels) {
  std::string out;
  for (const auto& l : labels) {
    if (!out.empty()) out += " | ";
    out += detail::trace_lines({l});
  }
  return out;
}

std::string answer_trace(int k, std::span<const std::string> labels) {
  std::string out = std::to_string(k);
  if (k >= 1 && static_cast<std::size_t>(k) <= labels.size()) {
    out += ' ';
    out += detail::trace_lines({labels[static_cast<std::size_t>(k - 1)]});
  }
  return out;
}

struct DialogBox {
  float x1, x2, top, bottom;
  float w() const { return x2 - x1; }
  float h() const { return top - bottom; }
};

DialogBox large_box(const Graphics& g) {
  return {g.layout.dialog_x1, g.layout.dialog_x2, g.layout.dialog_y2, g.layout.dialog_y1};
}
DialogBox entry_box(const Graphics& g) {
  return {g.layout.entry_x1, g.layout.entry_x2, g.layout.entry_y2, g.layout.entry_y1};
}

// The box erased and outlined, with three lines centred between x1 and
// `text_right` at 0.83, 0.68 and 0.5 of its height.
void three_line_box(Graphics& g, const DialogBox& b, float text_right, std::string_view line1,
                    std::string_view line2, std::string_view line3) {
  clear_box(g, b.x1, b.x2, b.top, b.bottom);
  outline_box(g, b.x1, b.x2, b.top, b.bottom, g.roles.dialog_outline);
  text_centred_in_box(g, line1, b.x1, text_right, b.bottom + 0.83f * b.h(), g.roles.dialog_text);
  text_centred_in_box(g, line2, b.x1, text_right, b.bottom + 0.68f * b.h(), g.roles.dialog_text);
  text_centred_in_box(g, line3, b.x1, text_right, b.bottom + 0.5f * b.h(), g.roles.dialog_text);
}

int choice_in(Graphics& g, const DialogBox& b, bool large, std::string_view trace_name, std::string_view line1,
              std::string_view line2, std::string_view line3, std::span<const std::string> options) {
  const CellRect c = choice_option_column(g, large, label_length(options));
  three_line_box(g, b, c.x1, line1, line2, line3);
  g.platform.trace(trace_name, detail::trace_lines({line1, line2, line3}));
  const int choice = draw_button_row(g, ButtonLayout::column, c.x1, c.x2, c.top, c.bottom, options,
                                     g.roles.dialog_outline, g.roles.dialog_text, true);
  clear_box(g, b.x1, b.x2, b.top, b.bottom);
  g.platform.trace(std::string(trace_name) + " answer", answer_trace(choice, options));
  return choice;
}

// A column of cells padded into two columns of text ("Piles            Yes"):
// each cell's head up to a run of blanks, and its tail, which starts at the
// same character in at least two cells. The column's split point, or npos
// when the cells are plain labels.
std::size_t tail_start(std::span<const std::string> labels) {
  std::size_t start = std::string::npos;
  int sharing = 0;
  for (const std::string& l : labels) {
    const auto ink = l.find_first_not_of(' ');
    if (ink == std::string::npos) continue;
    const auto run = l.find("  ", ink);
    if (run == std::string::npos) continue;
    const auto tail = l.find_first_not_of(' ', run);
    if (tail == std::string::npos) continue;
    if (start != std::string::npos && tail != start) return std::string::npos;
    start = tail;
    ++sharing;
  }
  return sharing >= 2 ? start : std::string::npos;
}

// Whether the cell is a row of the table: text at the split point, which
// starts a word there. A cell whose word runs across the split point is a
// plain label, so no word is cut in two.
bool table_row(const std::string& label, std::size_t tail) {
  return tail > 0 && label.size() > tail && label[tail] != ' ' && label[tail - 1] == ' ';
}

std::string head_of(const std::string& label, std::size_t tail) {
  const auto last = label.find_last_not_of(' ', tail - 1);
  return last == std::string::npos ? std::string() : label.substr(0, last + 1);
}

// Draws two-column cells as a table: heads aligned at one left edge, tails at
// another, all in one font, shrunk together when the widest row would not
// fit; the block is centred in the column. Proportional strokes would leave
// the tails ragged if each cell were centred on its own.
void draw_table_cells(Graphics& g, float x1, float x2, float top, float dh, std::span<const std::string> labels,
                      std::size_t tail, int text_colour) {
  if (text_colour == g.roles.no_colour) return;
  set_class_colour(g, text_colour);
  // Two pixels clear on either side: the rows' ink starts and ends at the
  // widest row only, the others stand further in.
  const int room = world_to_device_x(g, x2) - world_to_device_x(g, x1) - 4;
  const float height = 0.5f * g.font.font_height;
  int head_w = 0, tail_w = 0, gap = 0;
  const auto measure = [&] {
    head_w = tail_w = 0;
    gap = g.platform.text_width("  ");
    for (const std::string& l : labels) {
      if (!table_row(l, tail)) continue;
      head_w = std::max(head_w, g.platform.text_width(head_of(l, tail)));
      tail_w = std::max(tail_w, g.platform.text_width(std::string_view(l).substr(tail)));
    }
  };
  measure();
  // As single labels: below 0.6 of the size only where the rows would
  // still cross the column's edges.
  float share = 1.0f;
  while (head_w + gap + tail_w > room && share > 0.35f) {
    share = std::max(0.35f, share - 0.05f);
    set_char_height(g, share * height);
    measure();
  }
  const float per_unit = static_cast<float>(world_to_device_x(g, x2) - world_to_device_x(g, x1)) / (x2 - x1);
  const float left = x1 + 0.5f * (x2 - x1 - static_cast<float>(head_w + gap + tail_w) / per_unit);
  const float tail_x = left + static_cast<float>(head_w + gap) / per_unit;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const std::string& l = labels[i];
    const float y = top - (static_cast<float>(i) + 0.5f) * dh;
    if (!table_row(l, tail)) {
      // A plain cell among the rows (a "Main Menu" line): centred as ever.
      if (share < 1.0f) set_char_height(g, height);
      text_centred_in_box(g, l, x1, x2, y, text_colour);
      if (share < 1.0f) set_char_height(g, share * height);
      continue;
    }
    draw_text(g, left, y, head_of(l, tail));
    draw_text(g, tail_x, y, std::string_view(l).substr(tail));
  }
  if (share < 1.0f) set_char_height(g, height);
}

}  // namespace

std::size_t label_length(std::span<const std::string> labels) {
  std::size_t n = 0;
  for (const auto& l : labels) n = std::max(n, l.size());
  return n;
}

void detail::draw_cells(Graphics& g, ButtonLayout layout, float x1, float x2, float top, float bottom,
                        std::span<const std::string> labels, int line_colour, int text_colour) {
  const int n = static_cast<int>(labels.size());
  if (line_colour != g.roles.no_colour) {
    fill_box(g, x1, x2, top, bottom);
    outline_box(g, x1, x2, top, bottom, line_colour);
  }
  if (n == 0) return;
  const float dh = (top - bottom) / static_cast<float>(n);
  const float dw = (x2 - x1) / static_cast<float>(n);
  if (layout == ButtonLayout::column) {
    const std::size_t tail = tail_start(labels);
    if (tail != std::string::npos) {
      draw_table_cells(g, x1, x2, top, dh, labels, tail, text_colour);
      for (int i = 1; i < n; ++i)
        draw_segment(g, x1, top - static_cast<float>(i) * dh, x2, top - static_cast<float>(i) * dh, line_colour);
      return;
    }
  }
  for (int i = 1; i <= n; ++i) {
    const std::string& label = labels[static_cast<std::size_t>(i - 1)];
    const float fi = static_cast<float>(i);
    if (layout == ButtonLayout::column) {
      text_centred_in_box(g, label, x1, x2, top - (fi - 0.5f) * dh, text_colour);
      if (i < n) draw_segment(g, x1, top - fi * dh, x2, top - fi * dh, line_colour);
    } else {
      const float right = i == n ? x2 : x1 + fi * dw;
      text_centred_in_box(g, label, x1 + (fi - 1.0f) * dw, right, 0.5f * (top + bottom), text_colour);
      if (i < n) draw_segment(g, x1 + fi * dw, top, x1 + fi * dw, bottom, line_colour);
    }
  }
}

int draw_button_row(Graphics& g, ButtonLayout layout, float x1, float x2, float top, float bottom,
                    std::span<const std::string> labels, int line_colour, int text_colour, bool wait) {
  const int n = static_cast<int>(labels.size());
  detail::draw_cells(g, layout, x1, x2, top, bottom, labels, line_colour, text_colour);
  g.platform.trace("draw_button_row", labels_trace(labels));
  if (!wait || n == 0) return 0;
  const Pick pick = wait_click_in_box(g, x1, x2, top, bottom);
  const int result = layout == ButtonLayout::column
                         ? cell_number((top - pick.y[0]) / ((top - bottom) / static_cast<float>(n)), n)
                         : cell_number((pick.x[0] - x1) / ((x2 - x1) / static_cast<float>(n)), n);
  clear_box(g, x1, x2, top, bottom);
  g.platform.trace("draw_button_row answer", answer_trace(result, labels));
  return result;
}

MenuPick menu_of_boxes(Graphics& g, std::span<const std::string> labels, int line_colour, int text_colour) {
  const float h = g.layout.screen_height;
  const float w = g.layout.screen_width;
  const int n = static_cast<int>(labels.size());
  MenuPick result;
  result.x_left = 0.84f * w;
  const float xl = result.x_left;
  fill_box(g, xl, w, h, 0.0f);
  outline_box(g, xl, w, h, 0.0f, line_colour);
  // A menu without boxes still takes its pick, which can select nothing.
  const float dh = n > 0 ? h / static_cast<float>(n) : h;
  for (int i = 1; i <= n; ++i) {
    const float fi = static_cast<float>(i);
    text_centred_in_box(g, labels[static_cast<std::size_t>(i - 1)], xl, w, h - (fi - 0.5f) * dh, text_colour);
    if (i < n) draw_segment(g, xl, h - fi * dh, w, h - fi * dh, line_colour);
  }
  g.platform.trace("menu_of_boxes", labels_trace(labels));
  result.pick = get_mouse_pick(g);
  if (n > 0 && result.pick.x[0] >= xl) {
    result.box = cell_number((h - result.pick.y[0]) / dh, n);
    const float fb = static_cast<float>(result.box);
    const float box_top = h - (fb - 1.0f) * dh, box_bottom = h - fb * dh;
    fill_box_in_class(g, xl, w, box_top, box_bottom, g.roles.highlight_fill);
    text_centred_in_box(g, labels[static_cast<std::size_t>(result.box - 1)], xl, w,
                        0.5f * (box_top + box_bottom), g.roles.highlight_text);
  }
  g.platform.trace("menu_of_boxes answer", answer_trace(result.box, labels));
  return result;
}

CellRect question_answer_row(const Graphics& g) {
  const DialogBox b = large_box(g);
  return {b.x1 + 0.07f * b.w(), b.x2 - 0.07f * b.w(), b.bottom + 0.3f * b.h(), b.bottom + 0.05f * b.h()};
}

CellRect choice_option_column(const Graphics& g, bool large, std::size_t length) {
  const DialogBox b = large ? large_box(g) : entry_box(g);
  const float xr = b.x2 - 0.02f * b.w();
  const float l = std::trunc(static_cast<float>(length) * g.layout.char_width);
  return {xr - 1.08f * l, xr, b.top - 0.02f * b.h(), b.bottom + 0.02f * b.h()};
}

int question_box(Graphics& g, std::string_view line1, std::string_view line2, std::string_view line3,
                 std::span<const std::string> answers) {
  DialogBox b = large_box(g);
  // Each line at the normal size, broken where it is wider than the box (a
  // line shrunk to fit a member's name and what it lacks came out a few
  // pixels high), as in the message box.
  std::vector<std::string> lines;
  bool as_given = true;
  for (std::string_view given : {line1, line2, line3}) {
    std::vector<std::string> part = wrapped_lines(g, given, text_room(g, b.x1, b.x2));
    as_given = as_given && part.size() <= 1 && given.find('\n') == std::string_view::npos;
    if (part.empty()) part.emplace_back();
    lines.insert(lines.end(), part.begin(), part.end());
  }
  if (as_given) {
    three_line_box(g, b, b.x2, line1, line2, line3);
  } else {
    if (lines.size() > 3) std::erase_if(lines, [](const std::string& l) { return l.empty(); });
    // The lines stand one pitch apart (at most the three lines' 0.15 of the
    // box, no closer than 1.3 font heights) about the three lines' middle,
    // between 0.4 of the box, clear of the answers, and 0.9; where they need
    // more, the box grows upwards, within the screen, and the answers stay.
    const float h = b.h();
    const float gaps = static_cast<float>(std::max<std::size_t>(lines.size(), 2) - 1);
    const float pitch = std::clamp(0.5f * h / gaps, 1.3f * g.font.font_height, 0.15f * h);
    const float first = std::max(0.4f * h + gaps * pitch, std::min(0.9f * h, 0.665f * h + 0.5f * gaps * pitch));
    b.top = std::min(std::max(b.top, b.bottom + first + 0.1f * h), g.layout.screen_height);
    clear_box(g, b.x1, b.x2, b.top, b.bottom);
    outline_box(g, b.x1, b.x2, b.top, b.bottom, g.roles.dialog_outline);
    for (std::size_t k = 0; k < lines.size(); ++k)
      text_centred_in_box(g, lines[k], b.x1, b.x2, b.bottom + first - static_cast<float>(k) * pitch,
                          g.roles.dialog_text);
  }
  g.platform.trace("question_box", detail::trace_lines({line1, line2, line3}));
  const CellRect r = question_answer_row(g);
  const int answer = draw_button_row(g, ButtonLayout::row, r.x1, r.x2, r.top, r.bottom, answers, g.roles.prompt,
                                     g.roles.message_text, true);
  clear_box(g, b.x1, b.x2, b.top, b.bottom);
  g.platform.trace("question_box answer", answer_trace(answer, answers));
  return answer;
}

int choice_box(Graphics& g, std::string_view line1, std::string_view line2, std::string_view line3,
               std::span<const std::string> options) {
  return choice_in(g, entry_box(g), false, "choice_box", line1, line2, line3, options);
}

int choice_box_b(Graphics& g, std::string_view line1, std::string_view line2, std::string_view line3,
                 std::span<const std::string> options) {
  return choice_in(g, large_box(g), true, "choice_box_b", line1, line2, line3, options);
}

}  // namespace zandor::toolkit
