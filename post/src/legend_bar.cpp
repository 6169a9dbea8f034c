/*
 * Lays out and draws the colour legend strip near the top of the plot. The bar and the area around
 * it sit at fixed fractions of the world height, so every function here recomputes them from that
 * one height. A caller clears the area, fills the colour boxes, labels the ticks and draws the
 * axis over them. Boxes are filled from the right end, and labels are centred on their tick but
 * kept inside the area using the device text width.
 */
#include "zandor/post/legend_bar.h"

#include <algorithm>

#include "zandor/common/fortran_format.h"
#include "zandor/post/post_drawing.h"
#include "zandor/toolkit/screen_layout.h"
#include "zandor/toolkit/text_in_box.h"

namespace zandor::post {

LegendBar legend_bar(float world_height) { return {0.07968F * world_height, 0.6F * world_height}; }

LegendArea legend_area(float world_height) {
  return {0.01875F * world_height, 0.83F * world_height, 0.745F * world_height, 0.9875F * world_height};
}

void clear_legend_area(toolkit::Graphics& g, float world_height) {
  const LegendArea a = legend_area(world_height);
  clear_panel_rect(g, a.x1, a.y1, a.x2, a.y2, false);
}

// Formats the value as E12.4 and strips the leading blanks; an all-blank result comes back
// unchanged.
std::string four_digit_value(double value) {
  std::string s = format_lines("(E12.4)", {value}).front();
  const auto first = s.find_first_not_of(' ');
  return first == std::string::npos ? s : s.substr(first);
}

std::string caption_of_case(std::string_view caption, int load_case) {
  std::string out(caption);
  // A load case of zero or less leaves the caption bare.
  if (load_case >= 1) out += ", load case " + std::to_string(load_case);
  return out;
}

void draw_legend_boxes(toolkit::Graphics& g, float world_height, int n, const std::function<int(int)>& colour_of) {
  const LegendBar bar = legend_bar(world_height);
  const float top = 0.92813F * world_height, bottom = top - 0.025F * world_height;
  // The bar is split into n equal boxes, and box j ends at right, counted from the bar's right
  // end. With width 10 and n 5 each box is 2 wide, and j = 0 spans x0+8 to x0+10, so colour 0 sits
  // at the right.
  const float box = bar.width / static_cast<float>(n);
  for (int j = 0; j < n; ++j) {
    const float right = bar.x0 + bar.width - static_cast<float>(j) * box;
    const float xs[4] = {right - box, right, right, right - box};
    const float ys[4] = {bottom, bottom, top, top};
    toolkit::set_fill_colour(g, colour_of(j));
    toolkit::gfa(g, xs, ys);
  }
}

void draw_legend_axis(toolkit::Graphics& g, float world_height, std::span<const float> tick_x) {
  const LegendBar bar = legend_bar(world_height);
  toolkit::set_line_colour(g, 1);
  toolkit::set_line_style(g, 1);
  const float axis = 0.94535F * world_height, tick_end = 0.92994F * world_height;
  const float ax[2] = {bar.x0, bar.x0 + bar.width}, ay[2] = {axis, axis};
  toolkit::draw_polyline(g, ax, ay);
  for (float x : tick_x) {
    const float tx[2] = {x, x}, ty[2] = {axis, tick_end};
    toolkit::draw_polyline(g, tx, ty);
  }
}

void draw_legend_label(toolkit::Graphics& g, float world_height, float x, std::string_view text) {
  const LegendArea a = legend_area(world_height);
  // Device units per world unit across the legend area convert the device text width into world
  // units. If this is not positive, width and clearance both fall back to zero.
  const float per_unit =
      static_cast<float>(toolkit::world_to_device_x(g, a.x2) - toolkit::world_to_device_x(g, a.x1)) / (a.x2 - a.x1);
  const float width = per_unit > 0.0F ? static_cast<float>(g.platform.text_width(text)) / per_unit : 0.0F;
  const float clear = per_unit > 0.0F ? static_cast<float>(toolkit::text_clearance) / per_unit : 0.0F;
  // The text is centred on x, but its left edge stays at or right of x1 and far enough left that
  // text plus clearance ends by x2. The max keeps the upper bound at or above x1 when the text is
  // wider than the area, so the text then starts at x1.
  const float left = std::clamp(x - 0.5F * width, a.x1, std::max(a.x1, a.x2 - clear - width));
  toolkit::draw_text(g, left, 0.95938F * world_height, text);
}

}  // namespace zandor::post
