#include "zandor/toolkit/boxes.h"

#include <algorithm>
#include <cmath>

#include "zandor/toolkit/screen_layout.h"

namespace zandor::toolkit {

Pick wait_click_in_box(Graphics& g, float x1, float x2, float top, float bottom) {
  for (;;) {
    const Pick pick = get_mouse_pick(g);
    if (first_corner_inside(pick, x1, x2, top, bottom)) return pick;
  }
}

void fill_box(Graphics& g, float x1, float x2, float y1, float y2) {
  set_fill_colour(g, 0);
  const float x[4] = {x1, x1, x2, x2};
  const float y[4] = {y1, y2, y2, y1};
  gfa(g, x, y);
}

void clear_box(Graphics& g, float x1, float x2, float top, float bottom) {
  const float w = g.layout.screen_width;
  const float h = g.layout.screen_height;
  const float left = std::clamp(x1 - 0.02f * w, 0.0f, w);
  const float right = std::clamp(x2 + 0.02f * w, 0.0f, w);
  const float upper = std::clamp(top + 0.02f * h, 0.0f, h);
  const float lower = std::clamp(bottom - 0.02f * h, 0.0f, h);
  fill_box(g, left, right, upper, lower);
}

void outline_box(Graphics& g, float x1, float x2, float y1, float y2, int colour) {
  if (colour == g.roles.no_colour) return;
  set_class_colour(g, colour);
  const float x[5] = {x1, x1, x2, x2, x1};
  const float y[5] = {y1, y2, y2, y1, y1};
  draw_polyline(g, x, y);
}

void fill_box_in_class(Graphics& g, float x1, float x2, float y1, float y2, int colour) {
  if (colour == g.roles.no_colour) return;
  set_class_colour(g, colour);
  const float x[5] = {x1, x1, x2, x2, x1};
  const float y[5] = {y1, y2, y2, y1, y1};
  gfa(g, x, y);
}

void draw_segment(Graphics& g, float x1, float y1, float x2, float y2, int colour) {
  if (colour == g.roles.no_colour) return;
  set_class_colour(g, colour);
  const float x[2] = {x1, x2};
  const float y[2] = {y1, y2};
  draw_polyline(g, x, y);
}

namespace {

// Degrees per radian as the hatching has always converted its angle.
constexpr double degrees_per_radian = 57.29578;

// More lines than this cannot be told apart on any screen; a spacing so
// small would otherwise keep the program drawing for hours.
constexpr double max_hatch_lines = 100000.0;

// Folds an angle into 0 to 90 as repeated steps of 90 would: above 90 it
// lands in (0, 90], below 0 in [0, 90). Done by remainder, so a huge angle
// cannot loop for ever.
float fold_angle(float a) {
  if (a > 90.0f) {
    const float r = std::fmod(a, 90.0f);
    return r == 0.0f ? 90.0f : r;
  }
  if (a < 0.0f) {
    const float r = std::fmod(a, 90.0f);
    return r == 0.0f ? 0.0f : r + 90.0f;
  }
  return a;
}

void hatch_line(Graphics& g, double xa, double ya, double xb, double yb) {
  const float x[2] = {static_cast<float>(xa), static_cast<float>(xb)};
  const float y[2] = {static_cast<float>(ya), static_cast<float>(yb)};
  draw_polyline(g, x, y);
}

}  // namespace

void draw_arc_marker(Graphics& g, float x_left, float x_right, float y_top, float y_bottom, float spacing,
                     float& angle, int colour) {
  if (colour == g.roles.no_colour) return;
  if (!std::isfinite(angle) || !std::isfinite(spacing)) return;
  angle = fold_angle(angle);
  set_class_colour(g, colour);
  const double d = spacing;
  if (d <= 0.0) return;
  const double xl = x_left, xr = x_right, yt = y_top, yb = y_bottom;
  const double dx = xr - xl;
  const double dy = yt - yb;
  if (angle == 0.0f) {
    const double n = std::min(std::trunc(dy / d), max_hatch_lines);
    for (long i = 1; i <= static_cast<long>(n); ++i) hatch_line(g, xl, yt - i * d, xr, yt - i * d);
    return;
  }
  if (angle == 90.0f) {
    const double n = std::min(std::trunc(dx / d), max_hatch_lines);
    for (long i = 1; i <= static_cast<long>(n); ++i) hatch_line(g, xl + i * d, yb, xl + i * d, yt);
    return;
  }
  const double c = std::cos(angle / degrees_per_radian);
  const double s = std::sin(angle / degrees_per_radian);
  const double step_down = d / c;   // along the left and right edges
  const double step_right = d / s;  // along the top and bottom edges
  const double n = std::min(std::trunc((c * dy + s * dx) / d), max_hatch_lines);
  const double m = std::trunc(dy / step_down);   // lines that start on the left edge
  const double k = std::trunc(dx / step_right);  // lines that end on the top edge
  for (long i = 1; i <= static_cast<long>(n); ++i) {
    // A walks down the left edge, then right along the bottom; B walks right
    // along the top, then down the right edge.
    const double ax = i <= m ? xl : xl + (i * step_down - dy) * c / s;
    const double ay = i <= m ? yt - i * step_down : yb;
    const double bx = i <= k ? xl + i * step_right : xr;
    const double by = i <= k ? yt : yt - (i * step_right - dx) * s / c;
    hatch_line(g, ax, ay, bx, by);
  }
}

std::string int_label_text(long long n) {
  const std::size_t width = n < 10 ? 1 : n < 100 ? 2 : n < 1000 ? 3 : n < 10000 ? 4 : 5;
  if (n < 0 || n > 99999) return std::string(width, '*');
  const std::string digits = std::to_string(n);
  return std::string(width - digits.size(), ' ') + digits;
}

void int_label_in_colour(Graphics& g, float x, float y, long long n, int colour) {
  if (colour == g.roles.no_colour) return;
  set_class_colour(g, colour);
  draw_text(g, x, y, int_label_text(n));
}

}  // namespace zandor::toolkit
