/*
 * Shows a paged form of labelled float values that the user edits in place by picking a value cell
 * and typing. value_form builds a Form over the caller's spans, draws a page, then reads mouse
 * picks. A pick on the Done box returns; a back or forward row moves `before` and redraws; a value
 * row goes to edit, which reads the typed text through typed_entry_value and stores the result in
 * the caller's span. Form::rows is rebuilt by every draw and is what picks are mapped against, so
 * a draw must come before any pick is read. value_form_geometry fixes the rectangles once, and
 * cells are 16 characters wide, as value_cell_text writes them.
 */
#include "zandor/toolkit/value_form.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "button_cells.h"
#include "widget_trace.h"
#include "zandor/common/fortran_format.h"
#include "zandor/toolkit/boxes.h"
#include "zandor/toolkit/message_boxes.h"
#include "zandor/toolkit/picks.h"
#include "zandor/toolkit/text_entry.h"
#include "zandor/toolkit/text_in_box.h"
#include "zandor/toolkit/value_list.h"

namespace zandor::toolkit {

namespace {

// More values than this split into pages, each giving one or two of its rows to back and forward.
constexpr std::size_t rows_per_page = 10;
constexpr std::size_t label_width = 32;
constexpr int cell_width = 16;

// back and forward are paging rows; blank fills whatever rows the last page leaves over.
enum class RowKind { value, back, forward, blank };

struct FormRow {
  RowKind kind = RowKind::blank;
  std::size_t index = 0;  // of the value, from 0
};

// The rows of the page that follows `before` values.
std::vector<FormRow> page_rows(std::size_t n, std::size_t before) {
  // With 20 values: before 0 gives values 0..8 and forward; before 9 gives back, values 9..16 and
  // forward; before 17 gives back, values 17..19 and six blanks, with no forward since 20 is not
  // more than 26.
  std::vector<FormRow> rows;
  if (n <= rows_per_page) {
    for (std::size_t k = 0; k < n; ++k) rows.push_back({RowKind::value, k});
    return rows;
  }
  rows.resize(rows_per_page);
  if (before == 0) {
    for (std::size_t r = 0; r + 1 < rows_per_page; ++r) rows[r] = {RowKind::value, r};
    rows.back() = {RowKind::forward, 0};
    return rows;
  }
  rows.front() = {RowKind::back, 0};
  // Forward appears only when values remain after the nine rows below back; with 18 values and
  // before 9, values 9..17 fill rows 1..9 and no forward is shown.
  const bool forward = n > before + 9;
  const std::size_t value_rows = forward ? rows_per_page - 2 : rows_per_page - 1;
  for (std::size_t r = 1; r <= value_rows; ++r) {
    const std::size_t index = before + r - 1;
    if (index < n) rows[r] = {RowKind::value, index};
  }
  if (forward) rows.back() = {RowKind::forward, 0};
  return rows;
}

// These steps match page_rows, which shows 9 values on the first page and 8 on a middle one. Going
// back from before 9 or less returns to the first page, so forward from 9 reaches 17 and back from
// 17 reaches 9 again.
std::size_t page_forward(std::size_t before) { return before == 0 ? 9 : before + 8; }
std::size_t page_back(std::size_t before) { return before <= 9 ? 0 : before - 8; }

// A cell's text without its blanks on either side.
std::string shown(std::string_view cell) {
  const auto first = cell.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  return std::string(cell.substr(first, cell.find_last_not_of(' ') - first + 1));
}

std::string padded(std::string_view text, std::size_t width) {
  std::string s(text.substr(0, std::min(text.size(), width)));
  s.resize(width, ' ');
  return s;
}

// The spans point into the caller's labels, values and units, so an edit writes straight into the
// caller's values. `before` counts the values on earlier pages, and `rows` is the page as last
// drawn.
struct Form {
  Graphics& g;
  std::string_view title1, title2;
  std::span<const std::string> labels;
  std::span<float> values;
  UnitsOption units_option;
  std::span<const std::string> units;
  ValueFormGeometry geo;
  // xc is the dialog's middle and th the font height; titles, divider and Done text are placed in
  // multiples of th from the top and bottom.
  float x1, x2, top, bottom, xc, th;
  std::size_t before = 0;
  std::vector<FormRow> rows;

  // A value without a label of its own shows a blank one.
  std::string_view label(std::size_t index) const {
    return index < labels.size() ? std::string_view(labels[index]) : std::string_view();
  }

  // Every cell comes back cell_width characters long, paging and blank rows as well as values.
  std::string cell_text(const FormRow& row) const {
    switch (row.kind) {
      case RowKind::value:
        return value_cell_text(values[row.index]);
      case RowKind::back:
        return padded("back", cell_width);
      case RowKind::forward:
        return padded("forward", cell_width);
      case RowKind::blank:
        break;
    }
    return std::string(cell_width, ' ');
  }

  void draw_value_column() {
    std::vector<std::string> cells;
    for (const FormRow& row : rows) cells.push_back(cell_text(row));
    const CellRect& v = geo.values;
    detail::draw_cells(g, ButtonLayout::column, v.x1, v.x2, v.top, v.bottom, cells, g.roles.prompt,
                       g.roles.message_text);
  }

  void trace_page() {
    std::string text;
    for (const FormRow& row : rows) {
      if (row.kind == RowKind::blank) continue;
      if (!text.empty()) text += '\n';
      if (row.kind == RowKind::value) {
        text += detail::trace_lines({label(row.index)}) + " = " + shown(cell_text(row));
        if (row.index < units.size() && !units[row.index].empty()) text += " " + units[row.index];
      } else {
        text += shown(cell_text(row));
      }
    }
    g.platform.trace("value_form page", text);
  }

  void draw() {
    // Rows are recomputed from `before` here; value_form maps each pick onto these rows, so a
    // change to `before` takes effect only when the form is drawn again.
    rows = page_rows(values.size(), before);
    clear_box(g, x1, x2, top, bottom);
    text_centred_in_box(g, title1, x1, x2, top - 1.5f * th, g.roles.dialog_text);
    text_centred_in_box(g, title2, x1, x2, top - 3.0f * th, g.roles.dialog_text);
    draw_segment(g, x1, top - 3.8f * th, x2, top - 3.8f * th, g.roles.dialog_text);
    if (!rows.empty()) {
      std::vector<std::string> equals, names;
      for (const FormRow& row : rows) {
        const bool value = row.kind == RowKind::value;
        equals.push_back(value ? "=" : " ");
        names.push_back(padded(value ? label(row.index) : std::string_view(), label_width));
      }
      const CellRect& v = geo.values;
      // The equals column spans the whole dialog and the names only its left half, up to xc. Both
      // use the value cells' vertical extent, so each row lines up with its cell.
      detail::draw_cells(g, ButtonLayout::column, x1, x2, v.top, v.bottom, equals, g.roles.no_colour,
                         g.roles.dialog_text);
      detail::draw_cells(g, ButtonLayout::column, x1, xc, v.top, v.bottom, names, g.roles.no_colour,
                         g.roles.dialog_text);
      draw_value_column();
      if (!units.empty()) {
        std::vector<std::string> unit_cells;
        for (const FormRow& row : rows)
          unit_cells.push_back(row.kind == RowKind::value && row.index < units.size() ? units[row.index] : "");
        // Left-aligned beside the cells: one character clear of them.
        const float left = v.x2 + g.layout.char_width;
        // Units stand at each row's middle height; step is the same row height that picks are
        // measured in.
        const float step = geo.row_height;
        for (std::size_t r = 0; r < unit_cells.size(); ++r)
          if (!unit_cells[r].empty())
            text_left_in_box(g, unit_cells[r], left, x2 - 0.005f * (x2 - x1),
                             v.top - (static_cast<float>(r) + 0.5f) * step, g.roles.dialog_text);
      }
    }
    const CellRect& d = geo.done;
    outline_box(g, d.x1, d.x2, d.top, d.bottom, g.roles.prompt);
    text_centred_in_box(g, "Done", d.x1, d.x2, bottom + 2.0f * th, g.roles.message_text);
    text_centred_in_box(g, "Click Here              To Quit", x1, x2, bottom + 2.0f * th, g.roles.message_text);
    outline_box(g, x1, x2, top, bottom, g.roles.dialog_outline);
    trace_page();
  }

  // Typed entry into the value of row r (from 0); false when it was refused
  // (the message box then covered the form).
  bool edit(std::size_t r) {
    const CellRect& v = geo.values;
    // Row r's cell lies r row heights below the column's top. It is filled and outlined before
    // typing, so the old value does not show under the echo.
    const float cell_top = v.top - static_cast<float>(r) * geo.row_height;
    const float cell_bottom = cell_top - geo.row_height;
    fill_box(g, v.x1, v.x2, cell_top, cell_bottom);
    outline_box(g, v.x1, v.x2, cell_top, cell_bottom, g.roles.dialog_text);
    // The field holds cell_width characters, the width a value cell shows.
    const TextEntry entry = *read_text_field(g, v.x1 + 0.05f * (v.x2 - v.x1), cell_top - 0.5f * geo.row_height,
                                             cell_width, g.roles.dialog_text);
    const std::size_t index = rows[r].index;
    const TypedValues read = typed_entry_value(g, entry, units_option);
    // Only a reading that succeeds changes the value. An empty entry keeps it, and in both cases
    // the column is redrawn from the stored value.
    if (read.ok()) values[index] = read.values.front();
    g.platform.trace("value_form cell",
                     detail::trace_lines({label(index)}) + " = " + shown(cell_text(rows[r])));
    // A refusal has put a message box over the form, so the caller redraws the whole form rather
    // than just the column.
    if (!read.ok() && read.reading != TypedReading::empty) return false;
    draw_value_column();
    return true;
  }
};

}  // namespace

TypedValues typed_entry_value(Graphics& g, const TextEntry& entry, UnitsOption units) {
  // Only what was typed is read: a field's padding would turn a trailing
  // operator ("5*") into a value.
  const std::string typed = entry.text.substr(0, std::min(entry.text.size(), static_cast<std::size_t>(std::max(entry.count, 0))));
  // One value at most is read. A field whose keys were dropped is refused as too long even when
  // its shown part reads as a number.
  TypedValues read = read_typed_values(typed, 1, units);
  if (entry.dropped) read = {TypedReading::too_long, {}};
  if (!read.ok() && read.reading != TypedReading::empty) {
    const std::array<std::string, 2> lines = typed_refusal(typed, 1, read.reading);
    message_box(g, lines[0], lines[1]);
  }
  return read;
}

std::string value_cell_text(float value) {
  // Counts, codes and whole lengths read as the integers they are; below
  // 10^7 a float holds every whole number exactly, so nothing is rounded.
  if (std::isfinite(value) && std::abs(value) < 1.0e7f && value == std::trunc(value)) {
    // I11 with 5X makes 16 characters: an integer stands right-aligned in the first 11, with five
    // blanks after. For 42.0f that is nine blanks, "42", then five blanks. G15.7 with 1X also
    // makes 16.
    const auto lines = format_lines("(I11,5X)", {static_cast<int>(value)});
    return padded(lines.empty() ? std::string_view() : std::string_view(lines.front()), cell_width);
  }
  const auto lines = format_lines("(G15.7,1X)", {static_cast<double>(value)});
  return padded(lines.empty() ? std::string_view() : std::string_view(lines.front()), cell_width);
}

ValueFormGeometry value_form_geometry(const Graphics& g, std::size_t n, bool with_units) {
  const ScreenLayout& s = g.layout;
  const float x1 = s.dialog_x1, x2 = s.dialog_x2, top = s.dialog_y2, bottom = s.dialog_y1;
  const float w = x2 - x1, xc = x1 + 0.5f * w, th = s.font_height;
  // k is four character widths cut to a whole number; the Done box is 1.5k wide and centred on xc.
  const float k = std::trunc(4.0f * s.char_width);
  ValueFormGeometry geo;
  geo.rows = static_cast<int>(std::min(n, rows_per_page));
  // With units the cells end earlier; their middle, where a pick lands, is
  // inside them either way.
  geo.values = {xc + 0.08f * w, x2 - (with_units ? 0.14f : 0.03f) * w, top - 5.8f * th, bottom + 4.0f * th};
  // With no values the row height is 0, not a division by zero; value_form never maps a pick
  // through it, since empty rows break out first.
  geo.row_height = geo.rows > 0 ? (geo.values.top - geo.values.bottom) / static_cast<float>(geo.rows) : 0.0f;
  geo.done = {xc - 0.75f * k, xc + 0.75f * k, bottom + 3.5f * th, bottom + 0.5f * th};
  return geo;
}

void value_form(Graphics& g, std::string_view title1, std::string_view title2, std::span<const std::string> labels,
                std::span<float> values, UnitsOption units_option, std::span<const std::string> units) {
  const ScreenLayout& s = g.layout;
  // The aggregate fills fields in declaration order: the dialog's x1, x2, top and bottom, then xc
  // as its middle, th as the font height, paging from the first value, and empty rows for draw to
  // fill.
  Form form{g,          title1,     title2,       labels,       values,
            units_option, units,      value_form_geometry(g, values.size(), !units.empty()),
            s.dialog_x1, s.dialog_x2, s.dialog_y2, s.dialog_y1,
            s.dialog_x1 + 0.5f * (s.dialog_x2 - s.dialog_x1), s.font_height, 0, {}};
  g.platform.trace("value_form", detail::trace_lines({title1, title2}));
  const CellRect& d = form.geo.done;
  const CellRect& v = form.geo.values;
  for (;;) {
    form.draw();
    for (;;) {
      const Pick pick = get_mouse_pick(g);
      if (first_corner_inside(pick, d.x1, d.x2, d.top, d.bottom)) {
        clear_box(g, form.x1, form.x2, form.top, form.bottom);
        g.platform.trace("value_form answer", "Done");
        return;
      }
      // A pick outside the values, or any pick when there are none, redraws the whole form.
      if (form.rows.empty() || !first_corner_inside(pick, v.x1, v.x2, v.top, v.bottom)) break;
      const float rows = static_cast<float>(form.rows.size());
      // Rows count down from the column's top: with top 500, row height 30 and a pick at y 440,
      // the row is 2. The clamp keeps a pick on the bottom edge from indexing past the last row.
      const float r = std::clamp(std::trunc((v.top - pick.y[0]) / form.geo.row_height), 0.0f, rows - 1.0f);
      const std::size_t row = static_cast<std::size_t>(r);
      const RowKind kind = form.rows[row].kind;
      if (kind == RowKind::forward || kind == RowKind::back) {
        form.before = kind == RowKind::forward ? page_forward(form.before) : page_back(form.before);
        break;
      }
      if (kind == RowKind::blank) {
        // A blank row takes no entry; the value column is redrawn and picks go on.
        form.draw_value_column();
      } else if (!form.edit(row)) {
        break;  // the form again, as it was before the entry
      }
    }
  }
}

}  // namespace zandor::toolkit
