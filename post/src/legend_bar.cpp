#include "zandor/post/legend_bar.h"

namespace zandor::post {

LegendBar legend_bar(float world_height) { return {0.07968F * world_height, 0.703125F * world_height}; }

void draw_legend_boxes(toolkit::Graphics& g, float world_height, int n, const std::function<int(int)>& colour_of) {
  const LegendBar bar = legend_bar(world_height);
  const float top = 0.92813F * world_height, bottom = top - 0.025F * world_height;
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

}  // namespace zandor::post
