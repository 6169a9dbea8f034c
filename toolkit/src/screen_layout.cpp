/*
 * Sets up the plot's starting view and window, then lays the screen out as fixed fractions of the
 * world width and height. It also maps colour class codes to palette indices and draws lines
 * clipped and scaled to the zoom window. The remaining helpers format markers, integer labels and
 * coordinate lines. init_plot creates the graphics window and stores its palette size in the
 * colour roles. layout_screen reads the device's world size and resets the roles while keeping
 * that palette size.
 */
#include "zandor/toolkit/screen_layout.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "zandor/toolkit/boxes.h"

namespace zandor::toolkit {

void init_plot(Graphics& g, PlotView& plot) {
  // The window is square, 950 by 950 world units, and the default view window covers all of it.
  const float h = 950.0f;
  const float w = h;

  ModelViewState& v = plot.view;
  v.zoom_scale = 1.0f;
  v.zoom_depth = 0;
  v.model_extents = {0.0f, 0.0f, 0.0f};
  v.dump_counter.reset();
  v.view_mode = 0;
  v.shrink = 0;
  v.node_label_size = 0.13f;
  v.element_label_size = 0.17f;
  v.shrink_fraction = 0.1f;
  // The offset is 1% of the width, 9.5 units.
  v.label_offset = w / 100.0f;
  // An isometric-like default view, by columns.
  v.view_matrix = {0.7663196f, -0.2196943f, 0.603729f,  -0.6424596f, -0.2620493f,
                   0.720122f,  0.0f,        -0.939715f, -0.3419582f};

  PlotToggles& t = plot.toggles;
  t.piles = t.pier_beams = t.pile_cap = t.spring_markers = t.extra_beams = t.bearing_pads = 1;
  t.pile_node_numbers = t.structure_node_numbers = t.element_numbers = t.loads = t.connectors = 0;

  plot.layout.fill_fraction = 0.77f;
  plot.layout.margin_fraction = 0.05f;
  plot.layout.largest_extent = 0.0f;

  // init_graphics_window returns the palette size, which must be stored before update_screen and
  // before the window is recorded.
  g.roles.palette_size = init_graphics_window(g, w, h);
  update_screen(g);

  v.default_window = PlotWindow{0.0f, 0.0f, w, h};
  v.current_window = v.default_window;
}

void layout_screen(Graphics& g) {
  const float w = g.device.world_width;
  const float h = g.device.world_height;
  ScreenLayout& s = g.layout;
  s.screen_width = w;
  s.screen_height = h;
  // With w = 1000, the menu strip starts at 840 and is 160 wide, and work_right is 840 − 163.2 =
  // 676.8. The axes box is then a 160-wide square from 676.8 to 836.8, centred at 756.8.
  s.menu_left = 0.84f * w;
  s.menu_width = w - 0.84f * w;
  const float mw = s.menu_width;
  s.work_right = 0.84f * w - 1.02f * mw;
  s.axes_x1 = 0.84f * w - 1.02f * mw;
  s.axes_x2 = 0.84f * w - 0.02f * mw;
  s.axes_y1 = h - mw;
  s.axes_y2 = h;
  s.axes_cx = 0.84f * w - 0.505f * mw;
  s.axes_cy = h - 0.505f * mw;
  s.info_x1 = 0.0f;
  s.info_x2 = 0.96f * (0.84f * w - 1.02f * mw);
  s.info_y1 = h - mw;
  s.info_y2 = h;
  // The entry, view, message and dialog boxes are fractions of the height alone, so their shape
  // does not change with the screen's width.
  s.entry_x1 = 0.19f * h;
  s.entry_x2 = 0.63f * h;
  s.entry_y1 = 0.1875f * h;
  s.entry_y2 = 0.6875f * h;
  s.view_x1 = 0.4775f * h;
  s.view_x2 = 0.63f * h - h / 64.0f;
  s.view_y1 = 0.1875f * h + h / 64.0f;
  s.view_y2 = 0.651875f * h;
  s.message_x1 = 0.19f * h;
  s.message_x2 = 0.63f * h;
  s.message_y1 = 0.25f * h;
  s.message_y2 = 0.6f * h;
  s.dialog_x1 = 0.05f * h;
  s.dialog_x2 = 0.72f * h;
  s.dialog_y1 = 0.1875f * h;
  s.dialog_y2 = 0.75f * h;

  set_line_style(g, 1);
  // char_width and font_height are read back from g.font after the height is set, so they must
  // follow this call.
  set_char_height(g, 0.013f * h);
  s.char_width = g.font.font_width;
  s.font_height = g.font.font_height;
  g.font.width_ratio = 0.35f;

  const int palette = g.roles.palette_size;
  // The roles go back to their defaults, but the palette size from init_plot is restored, because
  // class_colour_index depends on it.
  g.roles = ColourRoles{};
  g.roles.palette_size = palette;
}

// With p = 256, the codes give: 0 → 255, 1 → 1, 2 → 126, 3 → 254, 4 → 179 (3.5·256/5 = 179.2,
// truncated), 5 → 0, and any other code → 1.
int class_colour_index(int code, int p) {
  switch (code) {
    case 0:
      return p - 1;
    case 1:
      return 1;
    case 2:
      return static_cast<int>(126.0f * static_cast<float>(p) / 256.0f);
    case 3:
      return p - 2;
    case 4:
      return static_cast<int>(3.5f * static_cast<float>(p) / 5.0f);
    case 5:
      return 0;
    default:
      return 1;
  }
}

void set_class_colour(Graphics& g, int code) {
  const int index = class_colour_index(code, g.roles.palette_size);
  g.pen.fill_colour = g.pen.line_colour = g.pen.text_colour = g.pen.marker_colour = index;
}

namespace {

// Below this difference of x (world units, a small fraction of a pixel even
// at deep zoom) a line counts as vertical and is clipped by its y alone; the
// slope would be meaningless or infinite.
constexpr float vertical_tolerance = 1.0e-3f;

}  // namespace

void draw_clipped_line(Graphics& g, const ModelViewState& view, float x1, float y1, float x2, float y2,
                       int line_class) {
  // Classes 1 to 5 keep their own style, zero and negatives use style 3, and anything above 5 uses
  // style 0.
  set_line_style(g, line_class >= 1 && line_class <= 5 ? line_class : line_class <= 0 ? 3 : 0);
  const float f = view.zoom_scale;
  // At zoom 1 or less, the line is drawn as given, neither clipped nor scaled.
  if (f <= 1.0f) {
    const float xs[2] = {x1, x2};
    const float ys[2] = {y1, y2};
    draw_polyline(g, xs, ys);
    return;
  }
  const float xmin = view.current_window.x_from, ymin = view.current_window.y_from;
  const float xmax = view.current_window.x_to, ymax = view.current_window.y_to;
  if (x2 < x1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const float xa = x1, ya = y1, xb = x2, yb = y2;
  // The line is rejected only when both ends lie beyond the same edge. A line that crosses a
  // corner region can still reach the clipping below.
  if ((ya > ymax && yb > ymax) || (ya < ymin && yb < ymin) || (xa < xmin && xb < xmin) ||
      (xa > xmax && xb > xmax))
    return;
  if (std::fabs(xb - xa) < vertical_tolerance) {
    y1 = std::clamp(y1, ymin, ymax);
    y2 = std::clamp(y2, ymin, ymax);
  } else {
    const float m = (yb - ya) / (xb - xa);
    // The left end moves to xmin along the slope. If that lands above or below the window, it
    // moves instead to the horizontal edge it crosses, and the line is dropped if that point is
    // outside the window's width.
    if (x1 < xmin || y1 > ymax || y1 < ymin) {
      x1 = xmin;
      y1 = ya + (xmin - xa) * m;
      if (y1 < ymin || y1 > ymax) {
        y1 = y1 < ymin ? ymin : ymax;
        x1 = (y1 - ya) / m + xa;
        if (x1 < xmin || x1 > xmax) return;
      }
    }
    // The right end is clipped the same way, but its result is not checked against the window
    // again.
    if (x2 > xmax || y2 > ymax || y2 < ymin) {
      x2 = xmax;
      y2 = yb + (xmax - xb) * m;
      if (y2 < ymin || y2 > ymax) {
        y2 = y2 < ymin ? ymin : ymax;
        x2 = (y2 - yb) / m + xb;
      }
    }
  }
  // Points are taken relative to the window's origin and scaled by the zoom. For example, with an
  // origin of (100, 50) and f = 2, the point (150, 80) maps to (100, 60).
  const float xs[2] = {(x1 - xmin) * f, (x2 - xmin) * f};
  const float ys[2] = {(y1 - ymin) * f, (y2 - ymin) * f};
  draw_polyline(g, xs, ys);
}

void draw_sized_marker(Graphics& g, float x, float y, float size) {
  set_marker_kind(g, 1);
  set_marker_size(g, 50.0f * size);
  const float xs[1] = {x};
  const float ys[1] = {y};
  draw_polymarker(g, xs, ys);
}

std::string int_label_text(float value) {
  // Values beyond the int range or not numbers cannot fit any field.
  const bool representable = std::isfinite(value) && std::fabs(value) < 1.0e9f;
  // Casting truncates toward zero, so 3.9 becomes 3 and −3.9 becomes −3. Large positive values
  // become 1e9, and the rest, including NaN, become −1.
  const long long n = representable ? static_cast<long long>(value) : value > 0.0f ? 1000000000LL : -1;
  return int_label_text(n);
}

void draw_int_label(Graphics& g, float x, float y, float value) { draw_text(g, x, y, int_label_text(value)); }

std::string xyz_line(float x, float y, float z) {
  // Four digits read a coordinate of 1234 in and a displacement of 0.01234
  // in alike; two decimals tell 0.091 m from 0.094 m no more.
  std::string line;
  const std::array<float, 3> v{x, y, z};
  const std::array<const char*, 3> names{"X=", " Y=", " Z="};
  for (std::size_t j = 0; j < 3; ++j) {
    char cell[32];
    // This gives four significant digits in a field of 10, and # keeps the decimal point. So 1234
    // prints as "1234." after five spaces, and 0.01234 prints as "0.01234" after three.
    std::snprintf(cell, sizeof cell, "%#10.4G", static_cast<double>(v[j]));
    line += names[j];
    line += cell;
  }
  return line;
}

}  // namespace zandor::toolkit
