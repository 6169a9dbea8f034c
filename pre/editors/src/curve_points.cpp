/*
 * Edits a curve of (x, y) points, such as a stress-strain curve, through two views: a table whose
 * cells take typed values when picked, and a plot that zooms on a dragged box. curve_points_dialog
 * leads the work. It can first ask for the point count and a yield strain. It then runs the table
 * until the kept points rise in x and number at least least_points, and restores the caller's
 * arrays and count on Cancel. Last it shows the graph, whose Edit Curve box reopens the dialog
 * without the count form. Typed values reach the caller's spans only when Done is picked in the
 * table; the graph works on its own copies.
 */
#include "zandor/pre_editors/curve_points.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "zandor/common/fortran_format.h"
#include "zandor/toolkit/boxes.h"
#include "zandor/toolkit/message_boxes.h"
#include "zandor/toolkit/screen_layout.h"
#include "zandor/toolkit/text_entry.h"
#include "zandor/toolkit/text_in_box.h"
#include "zandor/toolkit/value_form.h"
#include "zandor/toolkit/value_list.h"

namespace zandor::pre_editors {

namespace {

// The most characters a typed cell takes; each table column is also this wide, plus two
// characters.
constexpr int cell_length = 16;

// Formats one value with a Fortran edit descriptor and returns the first line produced.
std::string fmt(std::string_view layout, double v) { return format_lines(layout, {v}).front(); }

// The rows that count: up to the last whose x is not 0, at least one. An
// x of exactly 0 inside the curve (the origin of a stress-strain curve) is
// a point like any other.
int kept_count(std::span<const float> x, int n) {
  // last starts at 1, so an all-zero column still keeps its first row. For n = 4, x = {0, 0.002,
  // 0.01, 0} gives 3, and {0, 0, 0, 0} gives 1.
  int last = 1;
  for (int i = 0; i < n; ++i)
    if (x[static_cast<std::size_t>(i)] != 0.0f) last = i + 1;
  return last;
}

// Holds working copies of the values together with the texts shown for them; the caller's spans
// are written only on Done.
class CurveTable {
 public:
  CurveTable(toolkit::Graphics& g, const CurveText& text, int count, std::span<const float> x,
             std::span<const float> y, UnitsOption units)
      : g_(g), text_(text), n_(std::max(count, 1)), units_(units) {
    for (int i = 0; i < n_; ++i) {
      const auto k = static_cast<std::size_t>(i);
      // Rows beyond the given spans start at 0.
      x_[k] = k < x.size() ? x[k] : 0.0f;
      y_[k] = k < y.size() ? y[k] : 0.0f;
      // Both columns start in G15.7; a typed x is shown in E12.5 from then on.
      y_text_[k] = fmt("(G15.7)", y_[k]);
      x_text_[k] = fmt("(G15.7)", x_[k]);
    }
  }

  // True after "Done".
  bool run(std::span<float> x, std::span<float> y) {
    const CurveTableGeometry c = curve_table_geometry(g_, n_);
    for (bool first = true;; first = false) {
      draw(c, first);
      const toolkit::Pick p = toolkit::get_mouse_pick(g_);
      const float px = p.x[0], py = p.y[0];
      // Either button clears the table area. Cancel returns without touching x and y.
      if (inside(c.done, px, py) || inside(c.cancel, px, py)) {
        erase();
        if (inside(c.cancel, px, py)) return false;
        // Copies only as many rows as both spans can hold.
        for (int i = 0; i < n_ && static_cast<std::size_t>(i) < std::min(x.size(), y.size()); ++i) {
          x[static_cast<std::size_t>(i)] = x_[static_cast<std::size_t>(i)];
          y[static_cast<std::size_t>(i)] = y_[static_cast<std::size_t>(i)];
        }
        return true;
      }
      const bool left = inside_column(c.y_column, c, px, py), right = inside_column(c.x_column, c, px, py);
      // Picks outside both columns and both buttons are ignored, and the loop waits again.
      if (!left && !right) continue;
      // The row comes from the distance below the column's top, clamped into the table. With top
      // 0.8 and row height 0.1, a pick at 0.55 gives int(2.5) = 2, the third row.
      const int row = std::clamp(static_cast<int>((c.y_column.top - py) / c.row_height), 0, n_ - 1);
      const toolkit::CellRect& cell = left ? c.y_column : c.x_column;
      toolkit::TextEntry typed;
      // A click or drag opens a text field in the cell. Other pick kinds reuse the last entry
      // typed, pasting it into the picked cell; before any typing, that entry is a default
      // TextEntry.
      if (p.kind == toolkit::PickKind::click || p.kind == toolkit::PickKind::drag) {
        toolkit::fill_box(g_, cell.x1, cell.x2, c.y_column.top - row * c.row_height,
                          c.y_column.top - (row + 1) * c.row_height);
        const std::optional<toolkit::TextEntry> e =
            toolkit::read_text_field(g_, cell.x1 + 0.5f * g_.layout.char_width, row_text_y(c, row), cell_length,
                                     g_.roles.dialog_text);
        // An empty or abandoned entry leaves the cell as it was.
        if (!e || e->count == 0) continue;
        typed = *e;
        previous_ = typed;
      } else {
        typed = previous_;
      }
      // The text is read as a value in the units option given; a failed reading leaves the cell
      // unchanged.
      const toolkit::TypedValues read = toolkit::typed_entry_value(g_, typed, units_);
      if (!read.ok()) continue;
      const float v = read.values.front();
      const auto k = static_cast<std::size_t>(row);
      if (left) {
        y_[k] = v;
        y_text_[k] = fmt("(G15.7)", v);
      } else {
        x_[k] = v;
        x_text_[k] = fmt("(E12.5)", v);
      }
      g_.platform.trace("curve table cell", format_lines("(I2)", {row + 1}).front() + " " + y_text_[k] + " " +
                                                x_text_[k]);
    }
  }

 private:
  // Points on an edge count as inside.
  static bool inside(const toolkit::CellRect& r, float x, float y) {
    return x >= r.x1 && x <= r.x2 && y <= r.top && y >= r.bottom;
  }
  static bool inside_column(const toolkit::CellRect& r, const CurveTableGeometry&, float x, float y) {
    return inside(r, x, y);
  }
  float row_text_y(const CurveTableGeometry& c, int row) const {
    // The baseline sits at the middle of the row, lowered by 0.3 of the font height so the text
    // looks centred.
    return c.y_column.top - (row + 0.5f) * c.row_height - 0.3f * g_.layout.font_height;
  }

  // Clears the whole area left of the menu, titles and buttons included.
  void erase() {
    toolkit::clear_box(g_, 0.0f, g_.layout.menu_left, g_.layout.screen_height, 0.0f);
  }

  // Redraws the whole table on every pass; the trace is written on the first pass only.
  void draw(const CurveTableGeometry& c, bool first) {
    erase();
    const int ink = g_.roles.dialog_text;
    const float h = g_.layout.screen_height;
    toolkit::text_centred_in_box(g_, text_.title, 0.0f, g_.layout.menu_left, 0.95f * h, ink);
    toolkit::text_centred_in_box(g_, text_.second, 0.0f, g_.layout.menu_left, 0.91f * h, ink);
    static constexpr std::string_view hint = "Right button pastes previous value in new location";
    toolkit::text_centred_in_box(g_, hint, 0.0f, g_.layout.menu_left, 0.87f * h, ink);
    const float head_y = c.y_column.top + 0.4f * g_.layout.font_height;
    const std::string y_head = label_with_unit(text_.y_label, text_.y_unit);
    const std::string x_head = label_with_unit(text_.x_label, text_.x_unit);
    toolkit::text_centred_in_box(g_, y_head, c.y_column.x1, c.y_column.x2, head_y, ink);
    toolkit::text_centred_in_box(g_, x_head, c.x_column.x1, c.x_column.x2, head_y, ink);
    std::string trace =
        std::string(text_.title) + "\n" + std::string(text_.second) + "\n" + y_head + " | " + x_head;
    for (int i = 0; i < n_; ++i) {
      const auto k = static_cast<std::size_t>(i);
      const float ty = row_text_y(c, i);
      const std::string number = format_lines("(I2)", {i + 1}).front();
      toolkit::text_right_in_box(g_, number, 0.0f, c.y_column.x1 - g_.layout.char_width, ty, ink);
      toolkit::text_left_in_box(g_, y_text_[k], c.y_column.x1 + 0.5f * g_.layout.char_width, c.y_column.x2, ty, ink);
      toolkit::text_left_in_box(g_, x_text_[k], c.x_column.x1 + 0.5f * g_.layout.char_width, c.x_column.x2, ty, ink);
      const float line_y = c.y_column.top - (i + 1) * c.row_height;
      toolkit::draw_segment(g_, c.y_column.x1, line_y, c.x_column.x2, line_y, g_.roles.dialog_outline);
      trace += "\n" + number + " " + y_text_[k] + " " + x_text_[k];
    }
    toolkit::outline_box(g_, c.y_column.x1, c.y_column.x2, c.y_column.top, c.y_column.bottom, g_.roles.dialog_outline);
    toolkit::outline_box(g_, c.x_column.x1, c.x_column.x2, c.x_column.top, c.x_column.bottom, g_.roles.dialog_outline);
    for (const auto& [r, label] : {std::pair{c.done, "Done"}, std::pair{c.cancel, "Cancel"}}) {
      toolkit::outline_box(g_, r.x1, r.x2, r.top, r.bottom, g_.roles.dialog_outline);
      toolkit::text_centred_in_box(g_, label, r.x1, r.x2, 0.5f * (r.top + r.bottom) - 0.3f * g_.layout.font_height,
                                   ink);
    }
    if (first) g_.platform.trace("curve table", trace);
  }

  toolkit::Graphics& g_;
  const CurveText& text_;
  int n_;
  UnitsOption units_;
  std::array<float, max_curve_points> x_{}, y_{};
  std::array<std::string, max_curve_points> x_text_, y_text_;
  toolkit::TextEntry previous_;
};

// A rectangle in curve units: x0 to x1 across and y0 to y1 up.
struct Window {
  float x0, x1, y0, y1;
};

// Plots copies of the first n points. shorten_flat_ends acts on these copies only, so the caller's
// curve is left unchanged. full_ is the window fitted to all points, and window_ is the one
// currently shown.
class CurveGraph {
 public:
  // Room left round the points, as a fraction of their range.
  static constexpr float margin = 0.06f;

  CurveGraph(toolkit::Graphics& g, std::span<const float> x, std::span<const float> y, int n, const CurveText& text)
      : g_(g), text_(text), x_(x.begin(), x.begin() + n), y_(y.begin(), y.begin() + n) {
    shorten_flat_ends(x_, y_);
    full_ = fit();
    window_ = full_;
  }

  // 0 done, 1 edit.
  int run(bool edit) {
    static const std::string with_edit[] = {"   Done   ", "Edit Curve", "  Point   ", " X-value  ", " Y-value  "};
    static const std::string plain[] = {"   Done   ", "  Point   ", " X-value  ", " Y-value  "};
    const std::span<const std::string> labels = edit ? std::span<const std::string>(with_edit)
                                                     : std::span<const std::string>(plain);
    for (;;) {
      draw();
      const toolkit::MenuPick m = toolkit::menu_of_boxes(g_, labels, g_.roles.message_outline, g_.roles.message_text);
      int box = m.box;
      if (box == 0) {
        pick(m.pick);
        continue;
      }
      if (!edit && box > 1) ++box;  // the same numbers as with "Edit Curve"
      switch (box) {
        case 1:
          return 0;
        case 2:
          return 1;
        default:
          // Point, X-value and Y-value set label_mode_ to 0, 1 and 2: each point is labelled with
          // its number, its x or its y.
          label_mode_ = box - 3;
          break;
      }
    }
  }

 private:
  // The window is the points' bounding box, opened out if flat and widened by the margin. With no
  // points it starts as the zero box, which open turns into -1 to 1.
  Window fit() const {
    Window w{0.0f, 0.0f, 0.0f, 0.0f};
    if (!x_.empty()) {
      w = {x_[0], x_[0], y_[0], y_[0]};
      for (std::size_t i = 0; i < x_.size(); ++i) {
        w.x0 = std::min(w.x0, x_[i]);
        w.x1 = std::max(w.x1, x_[i]);
        w.y0 = std::min(w.y0, y_[i]);
        w.y1 = std::max(w.y1, y_[i]);
      }
    }
    // A range of zero width is opened by half its value each way, or by 1 around 0: 4 to 4 becomes
    // 2 to 6, and 0 to 0 becomes -1 to 1.
    auto open = [](float& a, float& b) {
      if (b > a) return;
      const float d = a != 0.0f ? 0.5f * std::abs(a) : 1.0f;
      a -= d;
      b += d;
    };
    open(w.x0, w.x1);
    open(w.y0, w.y1);
    // The end points and the extreme stresses sit inside the frame, not on
    // it: the frame's clearing would take their markers and labels away.
    const float mx = margin * (w.x1 - w.x0), my = margin * (w.y1 - w.y0);
    return {w.x0 - mx, w.x1 + mx, w.y0 - my, w.y1 + my};
  }

  // sx and sy map curve values into the plot area through window_; dx and dy are their inverses.
  float sx(float x) const {
    const toolkit::CellRect a = curve_plot_area(g_);
    return a.x1 + (x - window_.x0) / (window_.x1 - window_.x0) * (a.x2 - a.x1);
  }
  float sy(float y) const {
    const toolkit::CellRect a = curve_plot_area(g_);
    return a.bottom + (y - window_.y0) / (window_.y1 - window_.y0) * (a.top - a.bottom);
  }
  float dx(float s) const {
    const toolkit::CellRect a = curve_plot_area(g_);
    return window_.x0 + (s - a.x1) / (a.x2 - a.x1) * (window_.x1 - window_.x0);
  }
  float dy(float s) const {
    const toolkit::CellRect a = curve_plot_area(g_);
    return window_.y0 + (s - a.bottom) / (a.top - a.bottom) * (window_.y1 - window_.y0);
  }

  void pick(const toolkit::Pick& p) {
    // A right click or both buttons give back the full view.
    if (p.kind == toolkit::PickKind::right_click || p.kind == toolkit::PickKind::both_buttons) {
      window_ = full_;
      return;
    }
    // Only a drag zooms; any other pick kind does nothing.
    if (p.kind != toolkit::PickKind::drag) return;
    float x0 = dx(std::min(p.x[0], p.x[1])), x1 = dx(std::max(p.x[0], p.x[1]));
    float y0 = dy(std::min(p.y[0], p.y[1])), y1 = dy(std::max(p.y[0], p.y[1]));
    // A box with no width or no height, such as a drag that returns to its start, leaves the view
    // unchanged.
    if (!(x1 > x0) || !(y1 > y0)) return;
    // Widened in one direction so that the plot keeps its proportions.
    const float ratio = (window_.x1 - window_.x0) / (window_.y1 - window_.y0);
    if ((x1 - x0) / (y1 - y0) < ratio) {
      const float c = 0.5f * (x0 + x1), half = 0.5f * (y1 - y0) * ratio;
      x0 = c - half;
      x1 = c + half;
    } else {
      const float c = 0.5f * (y0 + y1), half = 0.5f * (x1 - x0) / ratio;
      y0 = c - half;
      y1 = c + half;
    }
    window_ = {x0, x1, y0, y1};
  }

  void draw() {
    const float W = g_.layout.menu_left, H = g_.layout.screen_height;
    toolkit::clear_box(g_, 0.0f, W, H, 0.0f);
    const toolkit::CellRect a = curve_plot_area(g_);
    const int ink = g_.roles.dialog_text, line = g_.roles.dialog_outline;
    // Each axis line is drawn only while 0 lies inside the window.
    if (window_.y0 <= 0.0f && window_.y1 >= 0.0f) toolkit::draw_segment(g_, a.x1, sy(0.0f), a.x2, sy(0.0f), line);
    if (window_.x0 <= 0.0f && window_.x1 >= 0.0f) toolkit::draw_segment(g_, sx(0.0f), a.bottom, sx(0.0f), a.top, line);
    for (std::size_t i = 1; i < x_.size(); ++i)
      toolkit::draw_segment(g_, sx(x_[i - 1]), sy(y_[i - 1]), sx(x_[i]), sy(y_[i]), g_.roles.drawing2);
    // The marker radius is 0.5% of the plot width. Each marker is a polyline of 21 points, 20
    // segments round a circle, with the last point closing it onto the first.
    const float r = 0.005f * (a.x2 - a.x1);
    std::string trace = std::string(text_.title) + "\n" + std::string(text_.second);
    for (std::size_t i = 0; i < x_.size(); ++i) {
      std::array<float, 21> cx{}, cy{};
      for (int k = 0; k <= 20; ++k) {
        const double t = k * 2.0 * std::acos(-1.0) / 20.0;
        cx[static_cast<std::size_t>(k)] = sx(x_[i]) + r * static_cast<float>(std::cos(t));
        cy[static_cast<std::size_t>(k)] = sy(y_[i]) + r * static_cast<float>(std::sin(t));
      }
      toolkit::set_class_colour(g_, g_.roles.drawing2);
      toolkit::draw_polyline(g_, cx, cy);
      std::string label = label_mode_ == 0   ? format_lines("(I2)", {static_cast<int>(i + 1)}).front()
                          : label_mode_ == 1 ? fmt("(G12.4)", x_[i])
                                             : fmt("(G12.4)", y_[i]);
      toolkit::set_class_colour(g_, ink);
      // A label that would run past the frame goes to the point's left.
      const float length = static_cast<float>(label.size()) * g_.layout.char_width;
      // The label goes right of its marker unless that would pass the frame's right edge.
      const float lx = sx(x_[i]) + r + length <= a.x2 ? sx(x_[i]) + r : sx(x_[i]) - r - length;
      const float height = 0.5f * g_.font.font_height;  // capitals fill the upper half of the cell
      // Likewise the label goes above the marker unless it would rise past the frame's top.
      const float ly = sy(y_[i]) + r + height <= a.top ? sy(y_[i]) + r : sy(y_[i]) - r - height;
      toolkit::text_at(g_, lx, ly, label);
      trace += "\n" + label + " at " + fmt("(G15.7)", x_[i]) + fmt("(G15.7)", y_[i]);
    }
    // Nothing drawn beyond the plot panel stays. The strips are filled to
    // the frame exactly: a cleared box reaches further, into the panel.
    toolkit::fill_box(g_, 0.0f, a.x1, H, 0.0f);
    toolkit::fill_box(g_, a.x2, W, H, 0.0f);
    toolkit::fill_box(g_, a.x1, a.x2, H, a.top);
    toolkit::fill_box(g_, a.x1, a.x2, a.bottom, 0.0f);
    toolkit::outline_box(g_, a.x1, a.x2, a.top, a.bottom, line);
    toolkit::text_centred_in_box(g_, text_.title, 0.0f, W, 0.95f * H, ink);
    toolkit::text_centred_in_box(g_, text_.second, 0.0f, W, 0.91f * H, ink);
    // The x label stands beside the frame at the height of y = 0, clamped into the frame. The y
    // label is centred over x = 0, likewise clamped, just above the frame.
    const float x_axis = std::clamp(sy(0.0f), a.bottom, a.top);
    toolkit::text_left_in_box(g_, label_with_unit(text_.x_label, text_.x_unit), a.x2 + g_.layout.char_width, W,
                              x_axis, ink);
    const float y_axis = std::clamp(sx(0.0f), a.x1, a.x2);
    toolkit::text_centred_in_box(g_, label_with_unit(text_.y_label, text_.y_unit),
                                 y_axis - 5.0f * g_.layout.char_width, y_axis + 5.0f * g_.layout.char_width,
                                 a.top + 0.5f * g_.layout.font_height, ink);
    g_.platform.trace("curve graph", trace);
  }

  toolkit::Graphics& g_;
  const CurveText& text_;
  std::vector<float> x_, y_;
  Window full_{}, window_{};
  int label_mode_ = 0;
};

}  // namespace

// With label "Stress" and unit "ksi" this gives "Stress (ksi)"; an empty unit leaves the label
// alone.
std::string label_with_unit(std::string_view label, std::string_view unit) {
  std::string out(label);
  if (!unit.empty()) out += " (" + std::string(unit) + ")";
  return out;
}

// The two columns are each cell_length + 2 characters wide and meet at the middle of the area left
// of the menu, y on the left. Rows share the height from 80% to 16% of the screen: 5 rows of a
// screen 1 high are 0.128 each.
CurveTableGeometry curve_table_geometry(const toolkit::Graphics& g, int count) {
  const toolkit::ScreenLayout& s = g.layout;
  const float w = (cell_length + 2) * s.char_width;
  const float x1 = 0.5f * s.menu_left - w;
  const float top = 0.80f * s.screen_height, bottom = 0.16f * s.screen_height;
  CurveTableGeometry c;
  c.y_column = {x1, x1 + w, top, bottom};
  c.x_column = {x1 + w, x1 + 2.0f * w, top, bottom};
  c.row_height = (top - bottom) / static_cast<float>(std::max(count, 1));
  // The buttons are each 8 characters wide, half a button either side of the middle, Done on the
  // left.
  const float bw = 8.0f * s.char_width;
  c.done = {0.5f * s.menu_left - 1.5f * bw, 0.5f * s.menu_left - 0.5f * bw, 0.11f * s.screen_height,
            0.05f * s.screen_height};
  c.cancel = {0.5f * s.menu_left + 0.5f * bw, 0.5f * s.menu_left + 1.5f * bw, 0.11f * s.screen_height,
              0.05f * s.screen_height};
  return c;
}

toolkit::CellRect curve_plot_area(const toolkit::Graphics& g) {
  const toolkit::ScreenLayout& s = g.layout;
  return {0.08f * s.menu_left, 0.86f * s.menu_left, 0.84f * s.screen_height, 0.10f * s.screen_height};
}

// Pulls in a first or last point that ends a flat run far out. When the two end y values are equal
// and the end x is not 0, an end segment longer in x than 5 times its neighbour is cut to the
// neighbour's length. For x = {0, 0.002, 0.003, 0.1} with equal last two y values, 0.097 > 0.005,
// so x[3] becomes 0.004.
void shorten_flat_ends(std::span<float> x, std::span<const float> y) {
  const std::size_t n = std::min(x.size(), y.size());
  // A neighbour segment needs at least three points.
  if (n <= 2) return;
  if (x[0] != 0.0f && y[0] == y[1]) {
    const float second = x[2] - x[1];
    if (std::abs(x[1] - x[0]) > 5.0f * std::abs(second)) x[0] = x[1] - second;
  }
  if (x[n - 1] != 0.0f && y[n - 1] == y[n - 2]) {
    const float second = x[n - 2] - x[n - 3];
    if (std::abs(x[n - 1] - x[n - 2]) > 5.0f * std::abs(second)) x[n - 1] = x[n - 2] + second;
  }
}

bool edit_curve_table(toolkit::Graphics& g, const CurveText& text, std::span<float> x, std::span<float> y, int count,
                      UnitsOption units_code) {
  // The count is capped at max_curve_points, the size of the table's arrays.
  return CurveTable(g, text, std::min(count, max_curve_points), x, y, units_code).run(x, y);
}

void edit_curve_graphic(toolkit::Graphics& g, std::span<float> x, std::span<float> y, int& count,
                        const CurveText& text, bool edit, float* yield_strain, UnitsOption units_code,
                        int least_points) {
  // The point count is clamped to what both spans hold. count itself changes only when Edit Curve
  // leads into the dialog.
  const int n = std::clamp(count, 0, static_cast<int>(std::min(x.size(), y.size())));
  // Edit Curve reopens the dialog in mode 0, which skips the count form and starts from the
  // current count.
  if (CurveGraph(g, x, y, n, text).run(edit) == 1)
    curve_points_dialog(g, 0, count, x, y, text, "", yield_strain, units_code, least_points);
}

bool curve_points_dialog(toolkit::Graphics& g, int mode, int& count, std::span<float> x, std::span<float> y,
                         const CurveText& text, std::string_view question, float* yield_strain,
                         UnitsOption units_code, int least_points) {
  // The count as it came, given back on Cancel.
  const int entry_count = count;
  int asked = count;
  // The yield strain typed beside the count is the steel's only once its
  // curve is kept: Cancel in the table leaves the steel as it came.
  float yield = yield_strain ? *yield_strain : 0.0f;
  const std::string too_few = "The curve needs at least " + std::to_string(least_points) + " points";
  if (mode == 1) {
    static const std::string labels[] = {"Number of Points", "  Yield Strain  "};
    std::array<float, 2> v{static_cast<float>(count), yield_strain ? *yield_strain : 0.0f};
    // The yield strain field is shown only when a place for it was passed.
    const std::size_t fields = yield_strain ? 2 : 1;
    for (;;) {
      toolkit::value_form(g, question, "Input Values", std::span<const std::string>(labels, fields),
                          std::span<float>(v.data(), fields), units_code);
      // The typed count is rounded, so 7.6 gives 8.
      const float n = std::round(v[0]);
      if (yield_strain) {
        if (!(v[1] > 0.0f)) {
          toolkit::message_box(g, "Steel Yield Strain Value", "must be greater then 0.0");
          continue;
        }
        yield = v[1];
      }
      // Zero points is accepted only when least_points is 0 or less; the count becomes 0 and no
      // table is shown.
      if (n == 0.0f && least_points <= 0) {
        count = 0;
        if (yield_strain) *yield_strain = yield;
        return true;
      }
      // With least_points 3, a count of 2 is refused here. A negative count falls through to the
      // range check below.
      if (n >= 0.0f && n < static_cast<float>(least_points)) {
        toolkit::message_box(g, too_few, "Value must be between " + std::to_string(least_points) + " and 15");
        continue;
      }
      if (n < 0.0f || n > static_cast<float>(max_curve_points)) {
        toolkit::message_box(g, "Value must be", "between 0 and 15");
        continue;
      }
      asked = static_cast<int>(n);
      break;
    }
  }
  // Cancel gives back the curve as it came, whatever an earlier "Done" of
  // this dialog copied.
  const std::size_t size = std::min({x.size(), y.size(), static_cast<std::size_t>(max_curve_points)});
  const std::vector<float> x_in(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(size));
  const std::vector<float> y_in(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(size));
  // The table opens with at least one row and at most as many as the spans and arrays hold.
  int n = std::clamp(asked, 1, static_cast<int>(size));
  for (;;) {
    if (!edit_curve_table(g, text, x.first(size), y.first(size), n, units_code)) {
      // Cancel restores the values, the count and, by never writing it, the yield strain.
      std::copy(x_in.begin(), x_in.end(), x.begin());
      std::copy(y_in.begin(), y_in.end(), y.begin());
      count = entry_count;
      return false;
    }
    const int rows = n;
    // Trailing rows with an x of 0 drop out of the kept count.
    n = kept_count(x, n);
    // Rows left at a strain of 0 drop out of the count; a curve left with
    // fewer points than it needs goes back to the table with its rows.
    if (n < least_points) {
      toolkit::message_box(g, too_few, "Rows after the first with a strain of 0 do not count");
      // The table reopens with the larger of the rows it had and least_points. With 4 rows, 2 kept
      // and least_points 3, it shows 4 rows again.
      n = std::clamp(std::max(rows, least_points), 1, static_cast<int>(size));
      continue;
    }
    int falls = 0;
    // Each falling step raises its own message. x = {0, 0.002, 0.001} gives one message, and the
    // table reopens.
    for (int i = 0; i + 1 < n; ++i)
      if (x[static_cast<std::size_t>(i) + 1] < x[static_cast<std::size_t>(i)]) {
        toolkit::message_box(g, "Strain values must be in increasing order", " Negative strains before positive");
        ++falls;
      }
    if (falls == 0) break;
  }
  // The count and the yield strain are stored only once the curve has passed both checks.
  count = n;
  if (yield_strain) *yield_strain = yield;
  // The graph needs two points to draw a line; its Edit Curve box goes back into this dialog in
  // mode 0.
  if (n >= 2) edit_curve_graphic(g, x, y, count, text, true, yield_strain, units_code, least_points);
  return true;
}

}  // namespace zandor::pre_editors
