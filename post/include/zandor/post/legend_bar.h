#pragma once
// The colour bar shared by the member-value and contour legends: boxes of
// equal width across the top of the plot, the highest level or band at the
// right end, the axis line with its ticks above them and the values over
// the ticks. Positions are fractions of the world height W: the bar from
// x = 0.07968 W, 0.6 W wide, y from 0.90313 W to 0.92813 W; the axis at
// y = 0.94535 W, ticks down to 0.92994 W; the values' baseline at
// 0.95938 W. The whole legend, values included, keeps left of the view-axes
// square (from 0.75 W), which the main menu draws over the same corner.
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "zandor/toolkit/graphics.h"

namespace zandor::post {

struct LegendBar {
  float x0 = 0.0F;     // left end
  float width = 0.0F;  // bar width
};
LegendBar legend_bar(float world_height);

// The area a legend takes: x from 0.01875 W to 0.745 W, y from 0.83 W to 0.9875 W.
struct LegendArea {
  float x1 = 0.0F, y1 = 0.0F, x2 = 0.0F, y2 = 0.0F;
};
LegendArea legend_area(float world_height);
// Fills the legend area with the background (a panel drawn over a legend
// leaves none of it showing past its own edges).
void clear_legend_area(toolkit::Graphics& g, float world_height);

// A number shown on a plot (the legends' values, the diagrams' labels and
// readouts, the interaction plots' tables and labels) to four significant
// digits ("-0.2250E+04"), no blanks around it: three digits read 4337 and
// 4344 alike, and a failure ratio of 1.004 as a safe 1.00.
std::string four_digit_value(double value);

// A legend's caption naming the load case whose values it shows, as the
// deflected shape's does ("Plate - Mx (Kip-in per in), load case 2"); a
// case below 1 adds nothing.
std::string caption_of_case(std::string_view caption, int load_case);

// n boxes, box j (0 from the right end) filled with colour_of(j).
void draw_legend_boxes(toolkit::Graphics& g, float world_height, int n, const std::function<int(int)>& colour_of);

// The axis over the bar and a tick at each x, in line colour 1, style 1.
void draw_legend_axis(toolkit::Graphics& g, float world_height, std::span<const float> tick_x);

// A value over its tick at x, centred on it by its drawn width and kept
// inside the legend area, in the current text colour and font.
void draw_legend_label(toolkit::Graphics& g, float world_height, float x, std::string_view text);

}  // namespace zandor::post
