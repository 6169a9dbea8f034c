/*
 * Fills shell elements with colour bands for a nodal or element result. Each shell's nodes give
 * screen positions and values, its natural square is cut into contour_regions by contour_regions
 * cells, and each cell is mapped to the screen through the shell shape functions. A cell is filled
 * with the colour of the band that holds the value at its centre. Bands come from the falling
 * level table in DisplayState, level 1 being the highest, and each band is spread over the
 * palette. When zoomed, polygons are clipped to the window and rescaled, and the legend labels the
 * same levels.
 */
#include "zandor/post/contour_plots.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "zandor/common/shell_shape_terms.h"
#include "zandor/post/legend_bar.h"
#include "zandor/post/member_plots.h"
#include "zandor/post/model_plots.h"
#include "zandor/post/post_drawing.h"
#include "zandor/post/result_palette.h"
#include "zandor/post/result_units.h"
#include "zandor/toolkit/text_in_box.h"

namespace zandor::post {

namespace {

// At most this many vertices of an unclipped cell are filled.
constexpr std::size_t kUnclippedVertices = 10;

// The levels in use: contour_colours, or fewer when the table is shorter.
int used_levels(const DisplayState& ds) {
  // Guards every later level lookup against a table shorter than the colour count.
  return std::min(ds.contour_colours, static_cast<int>(ds.contour_levels.size()));
}

// j counts from 1 and must lie within the table.
float level(const DisplayState& ds, int j) { return ds.contour_levels[static_cast<std::size_t>(j - 1)]; }

// A shell's interpolation data: node numbers, screen positions and values of
// nodes 1 .. 9 (index 0 .. 8); the centre and absent nodes stay 0.
struct ShellData {
  // Indexed by position in kContourNodeSlot, not by slot number.
  std::array<int, 9> nodes{};
  std::array<double, 9> x{}, y{}, v{};
};

// sxy holds every node's x followed by every node's y. A node number outside 1 .. nodes is skipped
// and left 0, which shell_shape_functions reads as an absent node. value_of gets both slot and
// node, so a nodal result can look up the node and an element result the slot.
template <class ValueOf>
ShellData gather_shell(std::span<const float> sxy, int nodes, const ElementRow& row, ValueOf value_of) {
  ShellData d;
  const auto ny = static_cast<std::size_t>(nodes);
  for (std::size_t k = 0; k < kContourNodeSlot.size(); ++k) {
    const int slot = kContourNodeSlot[k];
    const int node = row.node(slot - 1);
    if (node < 1 || node > nodes) continue;
    const auto i = static_cast<std::size_t>(node - 1);
    d.nodes[k] = node;
    d.x[k] = sxy[i];
    d.y[k] = sxy[ny + i];
    d.v[k] = value_of(slot, node);
  }
  return d;
}

// With n regions each cell is 2 / n wide in natural coordinates: n = 5 gives cells 0.4 wide, the
// first spanning -1 to -0.6 with its value taken at (-0.8, -0.8). One shape-function sum gives
// position and value alike, and each cell takes a single colour.
void fill_shell_cells(toolkit::Graphics& g, const DisplayState& ds, const ShellData& d) {
  const int n = std::max(ds.contour_regions, 1);
  const double s = 2.0 / n;
  auto at = [&](double xi, double eta) {
    const std::array<double, 9> h = shell_shape_functions(xi, eta, d.nodes);
    std::array<double, 3> r{};
    for (std::size_t k = 0; k < 9; ++k) {
      r[0] += h[k] * d.x[k];
      r[1] += h[k] * d.y[k];
      r[2] += h[k] * d.v[k];
    }
    return r;
  };
  auto point = [&](double xi, double eta) {
    const std::array<double, 3> r = at(xi, eta);
    return PlotPoint{static_cast<float>(r[0]), static_cast<float>(r[1])};
  };
  for (int a = 0; a < n; ++a) {
    const double xi0 = -1.0 + a * s;
    for (int b = 0; b < n; ++b) {
      const double eta0 = -1.0 + b * s;
      const std::array<PlotPoint, 4> cell{point(xi0, eta0), point(xi0 + s, eta0), point(xi0 + s, eta0 + s),
                                          point(xi0, eta0 + s)};
      const auto v = static_cast<float>(at(xi0 + s / 2.0, eta0 + s / 2.0)[2]);
      fill_contour_polygon(g, ds, cell, contour_band(ds, v));
    }
  }
}

// Cut by the half-plane inside(p) whose border crossing is cross(p, q).
template <class Inside, class Cross>
std::vector<PlotPoint> clip_by(const std::vector<PlotPoint>& in, Inside inside, Cross cross) {
  std::vector<PlotPoint> out;
  for (std::size_t k = 0; k < in.size(); ++k) {
    const PlotPoint& p = in[k];
    const PlotPoint& q = in[(k + 1) % in.size()];
    const bool pin = inside(p), qin = inside(q);
    if (pin) out.push_back(p);
    if (pin != qin) out.push_back(cross(p, q));
  }
  return out;
}

// Called only for an edge whose ends lie on opposite sides of the line, so q.x differs from p.x.
PlotPoint at_x(const PlotPoint& p, const PlotPoint& q, float x) {
  const float t = (x - p.x) / (q.x - p.x);
  return {x, p.y + t * (q.y - p.y)};
}

PlotPoint at_y(const PlotPoint& p, const PlotPoint& q, float y) {
  const float t = (y - p.y) / (q.y - p.y);
  return {p.x + t * (q.x - p.x), y};
}

}  // namespace

double shape_factor(double x, int node) { return common::shape_1d(x, node).n; }

// The four corners always count as present; nodes 5 to 9 only when their number is not 0.
std::array<double, 9> shell_shape_functions(double xi, double eta, std::span<const int, 9> nodes) {
  common::ShellNodesPresent present{};
  for (std::size_t k = 0; k < 9; ++k) present[k] = k < 4 || nodes[k] != 0;
  return common::shell_shape_terms(xi, eta, present).n;
}

// Band j runs from level j + 1 up to level j, and the first match wins. With levels 10, 5, 0, -5:
// 7 and 5 give band 1, -2 gives band 3, and -8, below every level, gives band 4.
int contour_band(const DisplayState& ds, float value) {
  const int c = used_levels(ds);
  if (c < 1) return 1;
  // Above the top level (interpolation overshoot, or a table that stops
  // below the largest value) the value belongs with the highest values.
  if (value > level(ds, 1)) return 1;
  for (int j = 1; j < c; ++j)
    if (level(ds, j + 1) <= value && value <= level(ds, j)) return j;
  return c;
}

int contour_band_colour(const DisplayState& ds, int band) {
  const int c = std::max(ds.contour_colours, 1);
  // Spreads the bands over the palette: with 16 palette colours and 8 contour colours, band 3
  // gives trunc(2 × 16 / 8 + 1) = 5.
  int colour = static_cast<int>(std::trunc(static_cast<double>(band - 1) * ds.max_contour_colours / c + 1.0));
  if (colour <= 0) colour = 1;
  if (colour >= 248) colour += 1;  // palette index 248 is kept for the system
  if (colour > ds.max_contour_colours) colour = ds.max_contour_colours;
  return band_palette_index(colour, ds.colour_count);
}

// Clips against the bottom, right, top and left edges in turn, then moves the window's lower-left
// corner to the origin and scales by zoom_scale: zoom 2 and a window from (1, 1) take (1.5, 2) to
// (1, 2).
std::vector<PlotPoint> clip_polygon_to_window(const toolkit::ModelViewState& view,
                                              std::span<const PlotPoint> polygon) {
  const toolkit::PlotWindow& w = view.current_window;
  std::vector<PlotPoint> p(polygon.begin(), polygon.end());
  p = clip_by(p, [&](const PlotPoint& a) { return a.y >= w.y_from; },
              [&](const PlotPoint& a, const PlotPoint& b) { return at_y(a, b, w.y_from); });
  p = clip_by(p, [&](const PlotPoint& a) { return a.x <= w.x_to; },
              [&](const PlotPoint& a, const PlotPoint& b) { return at_x(a, b, w.x_to); });
  p = clip_by(p, [&](const PlotPoint& a) { return a.y <= w.y_to; },
              [&](const PlotPoint& a, const PlotPoint& b) { return at_y(a, b, w.y_to); });
  p = clip_by(p, [&](const PlotPoint& a) { return a.x >= w.x_from; },
              [&](const PlotPoint& a, const PlotPoint& b) { return at_x(a, b, w.x_from); });
  for (PlotPoint& a : p) a = {(a.x - w.x_from) * view.zoom_scale, (a.y - w.y_from) * view.zoom_scale};
  return p;
}

void fill_contour_polygon(toolkit::Graphics& g, const DisplayState& ds, std::span<const PlotPoint> polygon,
                          int band) {
  std::vector<PlotPoint> p;
  // Clipping runs only when zoomed in; otherwise at most ten vertices are used unclipped.
  if (ds.zoom.zoom_scale > 1.0F)
    p = clip_polygon_to_window(ds.zoom, polygon);
  else
    p.assign(polygon.begin(), polygon.begin() + static_cast<std::ptrdiff_t>(std::min(polygon.size(), kUnclippedVertices)));
  // A polygon clipped to fewer than three points has no area to fill.
  if (p.size() < 3) return;
  std::vector<float> xs, ys;
  for (const PlotPoint& a : p) {
    xs.push_back(a.x);
    ys.push_back(a.y);
  }
  toolkit::set_fill_colour(g, contour_band_colour(ds, band));
  toolkit::gfa(g, xs, ys);
}

// Values are looked up by node number, and a node past the end of node_values reads 0. Piles are
// drawn first, then the shell fills, then the cap outline over them.
void plot_displacement_contours(toolkit::Graphics& g, const DisplayState& ds, std::span<const float> sxy, int nodes,
                                std::span<const ElementRow> elems, std::span<const float> node_values,
                                std::string_view caption) {
  const auto value_of = [&](int, int node) {
    const auto i = static_cast<std::size_t>(node - 1);
    return i < node_values.size() ? static_cast<double>(node_values[i]) : 0.0;
  };
  plot_piles_under_contour(g, ds, sxy, nodes, elems);
  for (const ElementRow& row : elems)
    if (row.is_shell() && !row.hidden()) fill_shell_cells(g, ds, gather_shell(sxy, nodes, row, value_of));
  plot_cap_outline(g, ds, sxy, nodes, elems);
  if (ds.show_contour_legend == 1) draw_contour_legend(g, ds, caption);
}

// Each shell owns eight values in element order. The position advances even for hidden shells, so
// the shells after them stay aligned, and a shell whose eight values run past the end is skipped.
void plot_stress_contours(toolkit::Graphics& g, const DisplayState& ds, std::span<const float> sxy, int nodes,
                          std::span<const ElementRow> elems, std::span<const float> element_values,
                          std::string_view caption) {
  plot_piles_under_contour(g, ds, sxy, nodes, elems);
  std::size_t position = 0;
  for (const ElementRow& row : elems) {
    if (!row.is_shell()) continue;
    const std::size_t first = position;
    position += 8;
    if (row.hidden() || position > element_values.size()) continue;
    const auto value_of = [&](int slot, int) {
      return static_cast<double>(element_values[first + static_cast<std::size_t>(slot - 1)]);
    };
    fill_shell_cells(g, ds, gather_shell(sxy, nodes, row, value_of));
  }
  plot_cap_outline(g, ds, sxy, nodes, elems);
  if (ds.show_contour_legend == 1) draw_contour_legend(g, ds, caption);
}

// Blanks are trimmed at both ends; an all-blank label gives an empty caption with no unit.
std::string contour_caption(std::string_view label, std::string_view unit) {
  const auto first = label.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = label.find_last_not_of(' ');
  return std::string(label.substr(first, last - first + 1)) + unit_suffix(unit);
}

// Gives 0 when the top level is not above zero, otherwise the index of the first exact zero from
// level 2 on, or n when there is none: levels 10, 5, 0, -5 give 3.
int contour_zero_index(const DisplayState& ds) {
  const int n = used_levels(ds);
  if (n < 1 || level(ds, 1) <= 0.0F) return 0;
  for (int j = 2; j <= n; ++j)
    if (level(ds, j) == 0.0F) return j;
  return n;
}

// Draws one colour box per level, then five quarter-point labels from one step below the last
// level up to level 1. When zero falls inside the table, only the end labels and a "0" are kept.
// Step sizes are shown for the positive side, the negative side, or both.
void draw_contour_legend(toolkit::Graphics& g, const DisplayState& ds, std::string_view caption) {
  const float w = ds.world_height;
  clear_legend_area(g, w);
  const int n = used_levels(ds);
  // The legend area is already cleared, so an empty table leaves it blank.
  if (n < 2) return;  // no level table: nothing to label
  draw_legend_boxes(g, w, n, [&](int j) { return contour_band_colour(ds, j + 1); });
  const LegendBar bar = legend_bar(w);
  const float x0 = bar.x0, bw = bar.width;
  const int z = contour_zero_index(ds);
  const bool all_labels = z == 0 || z == n;
  const double l1 = level(ds, 1), l2 = level(ds, 2), ln = level(ds, n), ln1 = level(ds, n - 1);
  const double low = ln - std::fabs(ln1 - ln);
  toolkit::set_text_colour(g, 1);
  toolkit::set_char_height(g, 0.014F * w);
  toolkit::set_char_expansion(g, 1.0F);
  for (int k = 0; k <= 4; ++k) {
    if (!all_labels && k != 0 && k != 4) continue;
    draw_legend_label(g, w, x0 + static_cast<float>(k) * bw / 4.0F, four_digit_value(low + k * (l1 - low) / 4.0));
  }
  // With n = 10 and zero at level 3, the "0" sits at x0 + 0.8 bw.
  const float zero_x = x0 + bw - static_cast<float>(z - 1) * bw / static_cast<float>(n);
  if (!all_labels) draw_legend_label(g, w, zero_x, "0");
  const auto delta = [&](std::string_view head, double value, float x) {
    toolkit::draw_text(g, x, 0.88F * w, std::string(head) + four_digit_value(value));
  };
  if (z == n) {
    delta("Pos. delta = ", l1 - l2, x0 + 0.4F * bw);
  } else if (z == 0) {
    delta("Neg. delta = ", l2 - l1, x0 + 0.4F * bw);
  } else {
    delta("Pos. delta = ", l1 - l2, x0 + 0.55F * bw);
    delta("Neg. delta = ", ln - ln1, x0 + 0.1F * bw);
  }
  toolkit::text_at_within(g, x0 + 0.34F * bw, 0.85F * w, caption_of_case(caption, ds.current_load_case),
                          legend_area(w).x2);
  toolkit::set_char_expansion(g, 1.0F);
  std::vector<float> ticks;
  // Ticks go exactly where labels were drawn.
  for (int k = 0; k <= 4; ++k)
    if (all_labels || k == 0 || k == 4) ticks.push_back(x0 + static_cast<float>(k) * bw / 4.0F);
  if (!all_labels) ticks.push_back(zero_x);
  draw_legend_axis(g, w, ticks);
}

}  // namespace zandor::post
