/*
 * Draws the soil profile elevation. soil_profile_view fits the cap top, the pile tip and the
 * layers into a fixed screen window. plot_soil_profile clears the screen and draws each layer as a
 * hatched box with its elevations, plus water-table lines, the cap and the pile. It records every
 * label and water line in the returned SoilProfileDrawing. Elevations are turned into depths below
 * depth_origin before they are placed on screen.
 */
#include "zandor/pre_editors/soil_profile.h"

#include <algorithm>

#include "zandor/common/fortran_format.h"
#include "zandor/toolkit/boxes.h"
#include "zandor/toolkit/screen_layout.h"
#include "zandor/toolkit/text_in_box.h"

namespace zandor::pre_editors {

namespace pm = zandor::pre_model;

namespace {

bool no_soil(const pm::PreModel& m) { return m.soil.iflex == 2; }

int layer_count(const pm::PreModel& m) {
  // With iflex 2 (No Soil) the count is zero whatever the layers field holds. Otherwise the count
  // is clamped to the layer limit.
  return no_soil(m) ? 0 : std::clamp(m.soil.layers, 0, m.limits.soil_layers);
}

// The elevation depths are measured from.
float depth_origin(const pm::PreModel& m) {
  if (no_soil(m)) return 0.0f;
  if (layer_count(m) > 0) return LayerRows{m.arrays.pydata}.top_elevation(1);
  // With soil but no layers, depths start where the pile leaves its free length, the cap elevation
  // less the free length.
  return m.pile.cap_elevation - m.pile.free_length;
}

// Formats one value with a Fortran edit descriptor and keeps the first line.
std::string g12(const char* layout, float v) { return format_lines(layout, {static_cast<double>(v)}).front(); }

// Draws each text and also records it in the drawing, so a caller can read back what was put on
// screen.
struct Writer {
  toolkit::Graphics& g;
  SoilProfileDrawing& d;
  void text(std::string s, float x, float y, int colour) {
    toolkit::set_class_colour(g, colour);
    toolkit::text_at(g, x, y, s);
    d.texts.push_back({std::move(s), x, y, colour});
  }
};

}  // namespace

ElevationView soil_profile_view(const toolkit::Graphics& g, const pm::PreModel& m) {
  const toolkit::ScreenLayout& s = g.layout;
  ElevationView v;
  v.left_x = 0.08f * s.screen_width;
  v.right_x = 0.7f * s.menu_left;
  v.bottom_y = 0.08f * s.screen_height;
  v.top_y = 0.75f * s.screen_height;
  const int n = layer_count(m);
  float range = m.cap.t + m.pile.total_length;
  if (n > 0) {
    const LayerRows rows{m.arrays.pydata};
    // For example, a cap at 10 with thickness 2, a 30 pile and layers from 9 down to -25 give a
    // high of 12, a low of min(-20, -25) = -25 and a range of 37.
    const float high = std::max(m.pile.cap_elevation + m.cap.t, rows.top_elevation(1));
    const float low = std::min(m.pile.cap_elevation - m.pile.total_length, rows.bottom_elevation(n));
    range = high - low;
  }
  // A range of nothing would make the scale infinite.
  if (!(range > 0.0f)) range = 1.0f;
  const float height = v.top_y - v.bottom_y;
  v.scale = height / range;
  // extent is the model width that fits the window at the same scale as the heights; x_offset is
  // 35% of it.
  const float extent = (v.right_x - v.left_x) / height * range;
  v.x_offset = 0.35f * extent;
  // A negative free length leaves the depth offset at the whole range.
  v.depth_offset = m.pile.free_length >= 0.0f ? range - m.pile.free_length - m.cap.t : range;
  return v;
}

SoilProfileDrawing plot_soil_profile(toolkit::Graphics& g, const pm::PreModel& m) {
  const toolkit::ScreenLayout& s = g.layout;
  SoilProfileDrawing d;
  d.view = soil_profile_view(g, m);
  const ElevationView& v = d.view;
  Writer w{g, d};
  toolkit::fill_box(g, 0.0f, s.screen_width, s.screen_height, 0.0f);
  const float label_x = 0.69f * s.menu_left;
  const float water_x1 = 0.02f * s.screen_width, water_x2 = 0.83f * s.menu_left;
  const float origin = depth_origin(m);
  const auto y_of_elevation = [&](float e) { return elev_y_to_screen(v, origin - e); };

  const int n = layer_count(m);
  const LayerRows rows{m.arrays.pydata};
  bool water_shown = false;
  float depth = 0.0f;
  float above = elev_y_to_screen(v, 0.0f);  // the lower edge of the layer above
  for (int k = 1; k <= n; ++k) {
    depth += rows.thickness(k);
    const float lower = elev_y_to_screen(v, depth);
    // Each box starts two units below the one above, leaving a gap between boxes.
    const float upper = above - 2.0f;
    // Colours and hatch angles repeat every three layers, so layer 4 looks like layer 1.
    const int colour = elevation_colours[(k - 1) % 3];
    float angle = elevation_hatch_angles[(k - 1) % 3];
    toolkit::outline_box(g, v.left_x, v.right_x, upper, lower, colour);
    toolkit::draw_arc_marker(g, v.left_x, v.right_x, upper, lower, 15.0f, angle, colour);
    ++d.layer_boxes;
    w.text(g12("(G12.2)", rows.top_elevation(k)), label_x, above - 4.0f, colour);
    // Only the last layer also labels its bottom, since each other bottom is the next layer's top.
    if (k == n) w.text(g12("(G12.5)", rows.bottom_elevation(k)), label_x, lower - 4.0f, colour);
    // A 1 in column 19 of a layer's bottom row marks a water table, whose elevation is read from
    // column 19 of the top row.
    if (rows.bottom(k, 19) == 1.0f) {
      const float table = rows.top(k, 19);
      const float y = y_of_elevation(table);
      toolkit::draw_segment(g, water_x1, y, water_x2, y, colour);
      d.water_lines.push_back(y);
      const std::string text = g12("(G12.2)", table);
      w.text(text, water_x2 - static_cast<float>(text.size()) * s.char_width, y + 4.0f, elevation_colours[2]);
      water_shown = true;
    }
    above = lower;
  }
  if (water_shown) {
    const float x = water_x2 - 6.0f * s.char_width;
    w.text(" WATER", x, v.top_y + 76.0f, elevation_colours[2]);
    w.text(" TABLE", x, v.top_y + 54.0f, elevation_colours[2]);
    w.text(" ELEV.", x, v.top_y + 32.0f, elevation_colours[2]);
  }

  const float cap_top = y_of_elevation(m.pile.cap_elevation + m.cap.t);
  const float cap_bottom = y_of_elevation(m.pile.cap_elevation);
  toolkit::fill_box(g, v.left_x, v.right_x, cap_top, cap_bottom);
  toolkit::outline_box(g, v.left_x, v.right_x, cap_top, cap_bottom, elevation_outline_colour);
  if (!no_soil(m)) {
    // The cap elevation is skipped when it equals the first layer's top, which is already
    // labelled.
    if (n == 0 || m.pile.cap_elevation != rows.top_elevation(1)) {
      w.text("PILE CAP &", label_x, v.top_y + 74.0f, elevation_outline_colour);
      w.text(g12("(G12.5)", m.pile.cap_elevation), label_x, cap_bottom, elevation_outline_colour);
    }
    w.text("SOIL LAYER", label_x, v.top_y + 48.0f, elevation_outline_colour);
    w.text("ELEVATIONS", label_x, v.top_y + 22.0f, elevation_outline_colour);
  }

  // The pile is drawn m.current.width wide, centred on x = 0, from the cap bottom to the tip.
  const float half = 0.5f * m.current.width;
  const float px1 = elev_x_to_screen(v, -half), px2 = elev_x_to_screen(v, half);
  const float tip = y_of_elevation(m.pile.cap_elevation - m.pile.total_length);
  toolkit::fill_box(g, px1, px2, cap_bottom, tip);
  toolkit::outline_box(g, px1, px2, cap_bottom, tip, elevation_outline_colour);
  return d;
}

}  // namespace zandor::pre_editors
