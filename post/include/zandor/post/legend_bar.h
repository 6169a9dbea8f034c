#pragma once
// The colour bar shared by the member-value and contour legends: boxes of
// equal width across the top of the plot, the highest level or band at the
// right end, and the axis line with its ticks above them. Positions are
// fractions of the world height W: the bar from x = 0.07968 W, 0.703125 W
// wide, y from 0.90313 W to 0.92813 W; the axis at y = 0.94535 W, ticks down
// to 0.92994 W.
#include <functional>
#include <span>

#include "zandor/toolkit/graphics.h"

namespace zandor::post {

struct LegendBar {
  float x0 = 0.0F;     // left end
  float width = 0.0F;  // bar width
};
LegendBar legend_bar(float world_height);

// n boxes, box j (0 from the right end) filled with colour_of(j).
void draw_legend_boxes(toolkit::Graphics& g, float world_height, int n, const std::function<int(int)>& colour_of);

// The axis over the bar and a tick at each x, in line colour 1, style 1.
void draw_legend_axis(toolkit::Graphics& g, float world_height, std::span<const float> tick_x);

}  // namespace zandor::post
