/*
 * Lays out the command panel and the box menus placed in it or beside it, every size a fraction of
 * the world height, and asks the user for picks and typed values. panel_row, panel_column and
 * main_menu_column build BoxMenu geometry with a closed outline, which box_menu then runs.
 * ask_row, ask_column and ask_paged_number wrap that pick, and the typed-entry helpers read a
 * fixed blank buffer and parse it in kips and inches. PanelText keeps a running baseline that
 * falls one line spacing per drawn line, so open() must come first to clear the panel and put the
 * baseline back at the top.
 */
#include "zandor/post/command_panels.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "zandor/post/post_panels.h"
#include "zandor/post/unplot_commands.h"
#include "zandor/toolkit/text_entry.h"
#include "zandor/toolkit/text_in_box.h"
#include "zandor/toolkit/value_list.h"

namespace zandor::post {

namespace {

// Vertical step between panel text lines, as a fraction of the world height.
constexpr float kLineSpacing = 0.03F;
// The typed-entry buffer is filled with this many blanks before keys are read into it.
constexpr int kTypedLength = 31;

// Five points with the first corner repeated, so one polyline closes the box.
void set_outline(BoxMenu& m) {
  m.outline_x = {m.x0, m.x1, m.x1, m.x0, m.x0};
  m.outline_y = {m.bottom, m.bottom, m.top, m.top, m.bottom};
}

}  // namespace

// Every corner is a fixed fraction of the world height, so the panel scales with the display.
PanelRect command_panel(const DisplayState& ds) {
  const float h = ds.world_height;
  return {0.5F * h, 0.25F * h, 0.87F * h, 0.86F * h};
}

PanelRect view_axes_square(const DisplayState& ds) {
  const float h = ds.world_height;
  return {0.75F * h, 0.875F * h, 0.875F * h, h};
}

// Boxes sit side by side along the panel's bottom, inset 0.01 h and 0.05 h tall; the inner width
// is split evenly, and n below 1 counts as 1 so the width never divides by zero.
BoxMenu panel_row(const DisplayState& ds, int n) {
  const PanelRect p = command_panel(ds);
  const float h = ds.world_height;
  BoxMenu m;
  m.x0 = p.x1 + 0.01F * h;
  m.x1 = p.x2 - 0.01F * h;
  m.bottom = p.y1 + 0.01F * h;
  m.top = m.bottom + 0.05F * h;
  m.size = (m.x1 - m.x0) / static_cast<float>(std::max(n, 1));
  m.text_position = 0.008F * h;
  m.text_offset = 0.018F * h;
  m.orientation = BoxOrientation::row;
  set_outline(m);
  return m;
}

// A fixed 0.21 h wide column whose boxes are 0.045 h tall, stacked from the panel bottom; n is not
// clamped, so with h = 1 and n = 4 the top lies 0.18 above the bottom, and n = 0 gives no height.
BoxMenu panel_column(const DisplayState& ds, int n) {
  const PanelRect p = command_panel(ds);
  const float h = ds.world_height;
  BoxMenu m;
  m.x0 = p.x1 + 0.01F * h;
  m.x1 = p.x1 + 0.22F * h;
  m.size = 0.045F * h;
  m.bottom = p.y1 + 0.01F * h;
  m.top = m.bottom + m.size * static_cast<float>(n);
  m.text_position = m.x0 + 0.008F * h;
  m.text_offset = 0.028F * h;
  m.orientation = BoxOrientation::column;
  set_outline(m);
  return m;
}

// A full-height strip whose n boxes are each h / n tall; n must be positive, since it divides.
BoxMenu main_menu_column(const DisplayState& ds, int n) {
  const float h = ds.world_height;
  BoxMenu m;
  m.x0 = 0.875F * h;
  m.x1 = h;
  m.bottom = 0.0F;
  m.top = h;
  m.size = h / static_cast<float>(n);
  m.text_position = m.x0 + 0.01F * h;
  m.text_offset = 0.6F * m.size;
  m.orientation = BoxOrientation::column;
  set_outline(m);
  return m;
}

// Boxes are numbered from 1, so box k centres (k - 0.5) sizes from the start: a column from 0 with
// size 0.1 puts box 3 at y = 0.25.
PlanePoint box_centre(const BoxMenu& m, int k) {
  const float kf = static_cast<float>(k);
  if (m.orientation == BoxOrientation::column)
    return {0.5F * (m.x0 + m.x1), m.bottom + (kf - 0.5F) * m.size};
  return {m.x0 + (kf - 0.5F) * m.size, 0.5F * (m.bottom + m.top)};
}

// Sets the baseline at the first line but clears nothing; open() does both.
PanelText::PanelText(toolkit::Graphics& g, const DisplayState& ds) : g_(g), ds_(ds) {
  y_ = command_panel(ds).y2 - kLineSpacing * ds.world_height;
}

// Clears the whole panel and puts the baseline back at the top; call it before each new page of
// text.
void PanelText::open() {
  const PanelRect p = command_panel(ds_);
  set_colour_by_name(g_, "MENULINE");
  clear_panel_rect(g_, p.x1, p.y1, p.x2, p.y2, true);
  y_ = p.y2 - kLineSpacing * ds_.world_height;
}

float PanelText::left() const { return command_panel(ds_).x1 + 0.01F * ds_.world_height; }

// Draws at the current baseline and then steps down one spacing; nothing stops lines from running
// below the panel.
void PanelText::line(std::string_view text, std::string_view colour) {
  set_colour_by_name(g_, colour);
  // A line longer than the panel is drawn smaller, never into the menu column.
  toolkit::text_at_within(g_, left(), y_, text, command_panel(ds_).x2 - 0.005F * ds_.world_height);
  y_ -= kLineSpacing * ds_.world_height;
}

// Moves the baseline without drawing, for space that other code has already filled.
void PanelText::skip(int lines) { y_ -= kLineSpacing * ds_.world_height * static_cast<float>(lines); }

// Draws a divider at the right edge of each box and centres its label between that divider and the
// previous one; the returned geometry lets callers hit-test with inside_row_box.
BoxMenu draw_panel_row(toolkit::Graphics& g, const DisplayState& ds, std::span<const std::string> labels) {
  BoxMenu row = panel_row(ds, static_cast<int>(labels.size()));
  row.labels = labels;
  set_colour_by_name(g, "MENULINE");
  clear_panel(g, row.outline_x, row.outline_y, true);
  for (std::size_t k = 0; k < labels.size(); ++k) {
    const float x = row.x0 + static_cast<float>(k + 1) * row.size;
    const float xs[2] = {x, x};
    const float ys[2] = {row.bottom, row.top};
    toolkit::draw_polyline(g, xs, ys);
    toolkit::text_centred_within(g, x - row.size, x, row.bottom + row.text_offset, labels[k]);
  }
  return row;
}

// k counts from 1; the tests are strict, so a point exactly on a divider or an edge lies in no
// box.
bool inside_row_box(const BoxMenu& row, int k, float x, float y) {
  const float from = row.x0 + static_cast<float>(k - 1) * row.size;
  return x > from && x < from + row.size && y > row.bottom && y < row.top;
}

// Returns box_menu's pick unchecked, unlike ask_column.
int ask_row(toolkit::Graphics& g, DisplayState& ds, std::span<const std::string> labels) {
  BoxMenu m = panel_row(ds, static_cast<int>(labels.size()));
  m.labels = labels;
  return box_menu(g, ds, m, 0);
}

// Repeats until the pick is one of the boxes; with no labels it never returns.
int ask_column(toolkit::Graphics& g, DisplayState& ds, std::span<const std::string> labels) {
  BoxMenu m = panel_column(ds, static_cast<int>(labels.size()));
  m.labels = labels;
  for (;;) {
    const int k = box_menu(g, ds, m, 0);
    if (k >= 1 && k <= static_cast<int>(labels.size())) return k;
  }
}

// Picks one whole number from first to last; fewer than seven are shown in one row, more in pages
// of seven between "bck" and "fwd".
int ask_paged_number(toolkit::Graphics& g, DisplayState& ds, int first, int last) {
  auto number = [](int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%3d", n);
    return std::string(text);
  };
  if (last - first + 1 < 7) {
    std::vector<std::string> labels;
    for (int n = first; n <= last; ++n) labels.push_back(number(n));
    // Box k stands for first + k - 1.
    return first + ask_row(g, ds, labels) - 1;
  }
  int start = first;
  for (;;) {
    std::vector<std::string> labels{"bck"};
    for (int n = start; n < start + 7; ++n) labels.push_back(number(n));
    labels.emplace_back("fwd");
    const int k = ask_row(g, ds, labels);
    if (k == 1) {
      // Back one page, never before first.
      start = std::max(first, start - 7);
    } else if (k == 9) {
      start += 7;
      // Forward one page, pulled back so the last page ends on last: with first 5 and last 100, a
      // start of 89 moves to 96, then to 94, showing 94 to 100.
      if (start + 6 > last) start = last - 6;
    } else {
      // The numbers fill boxes 2 to 8, so box 4 on a page starting at 12 gives 14.
      return start + k - 2;
    }
  }
}

// count and dropped come straight from the key reader.
toolkit::TextEntry read_typed_entry(toolkit::Graphics& g, float x, float y) {
  toolkit::TextEntry entry;
  entry.text.assign(kTypedLength, ' ');
  const toolkit::TypedKeys keys = toolkit::read_typed_keys(g, x, y, entry.text);
  entry.count = keys.count;
  entry.dropped = keys.dropped;
  return entry;
}

// Only the first count characters are parsed, with a negative count read as 0 and the slice kept
// within the buffer. Dropped keys make the entry too long whatever it parsed to. Nothing typed
// gives nullopt silently, while any other failure shows a two-line message first.
std::optional<std::vector<float>> typed_numbers(toolkit::Graphics& g, const DisplayState& ds,
                                                const toolkit::TextEntry& entry, std::size_t most) {
  const std::string typed = entry.text.substr(0, std::min(entry.text.size(), static_cast<std::size_t>(std::max(entry.count, 0))));
  // The post-processor knows no model units: a bar size reads in square inches.
  toolkit::TypedValues read = toolkit::read_typed_values(typed, most, UnitsOption::kips_inches);
  if (entry.dropped) read = {toolkit::TypedReading::too_long, {}};
  if (read.ok()) return read.values;
  if (read.reading != toolkit::TypedReading::empty) {
    const std::array<std::string, 2> lines = toolkit::typed_refusal(typed, most, read.reading);
    show_message_panel(g, ds, lines);
  }
  return std::nullopt;
}

namespace {

// A number as the range of a prompt shows it: 0.001, 15, 0.0001.
std::string range_number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
  return text;
}

}  // namespace

// Repeats until exactly one value within lo to hi, both ends included, is typed. The prompt fills
// two lines from top, the entry the third, and the refusal the three below it; the last refusal is
// kept and drawn again above each new entry.
float ask_value_in_range(toolkit::Graphics& g, DisplayState& ds, PanelText& text, std::string_view prompt1,
                         std::string_view prompt2, float lo, float hi) {
  const float h = ds.world_height;
  const float top = text.next_y();
  const PanelRect p = command_panel(ds);
  // The refusal stands in the panel under the entry, so that the model and
  // the menu beside the panel stay on the screen while the value is typed
  // again (a message over the model would leave the screen to be cleared).
  std::array<std::string, 3> refusal{};
  for (;;) {
    // The prompt drawn again in place: its three lines and the refusal's
    // three cleared first.
    toolkit::draw_rectangle(g, p.x1 + 0.002F * h, top - 5.0F * kLineSpacing * h - 0.012F * h, p.x2 - 0.002F * h,
                            top + 0.02F * h, 0);
    set_colour_by_name(g, "RED");
    post_plot_text(g, text.left(), top, prompt1);
    post_plot_text(g, text.left(), top - kLineSpacing * h, prompt2);
    set_colour_by_name(g, "BLUE");
    for (std::size_t k = 0; k < refusal.size(); ++k)
      if (!refusal[k].empty())
        toolkit::text_at_within(g, text.left(), top - static_cast<float>(k + 3) * kLineSpacing * h, refusal[k],
                                p.x2 - 0.002F * h);
    set_colour_by_name(g, "GREEN");
    // The entry sits on the third line, under the two prompt lines.
    const toolkit::TextEntry entry = read_typed_entry(g, text.left(), top - 2.0F * kLineSpacing * h);
    const std::string typed =
        entry.text.substr(0, std::min(entry.text.size(), static_cast<std::size_t>(std::max(entry.count, 0))));
    toolkit::TypedValues read = toolkit::read_typed_values(typed, 1, UnitsOption::kips_inches);
    if (entry.dropped) read = {toolkit::TypedReading::too_long, {}};
    // With lo = 0.001 and hi = 15 this reads "Enter a value from 0.001 to 15".
    const std::string range = "Enter a value from " + range_number(lo) + " to " + range_number(hi);
    if (read.ok() && read.values.size() == 1) {
      const float v = read.values.front();
      if (v >= lo && v <= hi) {
        // Moves the caller's text past the prompt and entry lines.
        text.skip(3);
        return v;
      }
      refusal = {"Out of range: " + range_number(v), range, ""};
    } else if (read.reading == toolkit::TypedReading::empty) {
      refusal = {"Nothing typed", range, ""};
    } else {
      const std::array<std::string, 2> words = toolkit::typed_refusal(typed, 1, read.reading);
      refusal = {words[0], words[1], range};
    }
  }
}

}  // namespace zandor::post
