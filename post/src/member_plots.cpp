/*
 * Colours each pile and frame member by its value in the current record, and also each bar in the
 * axial plot. member_value_range scans the counted rows and writes evenly spaced levels, from high
 * to low, into ds.member_levels. member_level_index snaps a value to the nearest of these levels,
 * and member_level_colour maps a level to a palette band. plot_member_values runs these steps in
 * that order and then draws the legend, which reads the same levels, so the legend is only right
 * after a successful range call. If the values show no usable spread, the plot's show flag is
 * turned off and nothing is drawn.
 */
#include "zandor/post/member_plots.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "zandor/common/fortran_format.h"
#include "zandor/post/legend_bar.h"
#include "zandor/post/post_drawing.h"
#include "zandor/post/result_palette.h"
#include "zandor/toolkit/text_in_box.h"

namespace zandor::post {

namespace {

// The rows that take a value of the plot's record: bars only in the axial
// plot. Connectors take theirs and are never drawn.
bool counted(ElementKind kind, MemberPlot plot) {
  return kind == ElementKind::pile || kind == ElementKind::frame || kind == ElementKind::connector ||
         (kind == ElementKind::bar && plot == MemberPlot::axial);
}

// Connectors still use up a value slot in counted but are never drawn.
bool drawn(ElementKind kind, MemberPlot plot) { return kind != ElementKind::connector && counted(kind, plot); }

// The levels in use: the start-up's count, within the eight the display
// state holds and at least two so that the level spacing exists.
int level_count(const DisplayState& ds) {
  return std::clamp(ds.member_level_count, 2, static_cast<int>(ds.member_levels.size()));
}

// The value of the m-th counted row; rows past the record have none.
const float* value_of(std::span<const float> values, int m) {
  return m < static_cast<int>(values.size()) ? &values[static_cast<std::size_t>(m)] : nullptr;
}

}  // namespace

std::string member_legend_caption(MemberPlot plot, const ResultUnits& units) {
  return plot == MemberPlot::axial ? "member axial force" + unit_suffix(units.force)
                                   : "member moment" + unit_suffix(units.moment);
}

MemberPlot member_plot_shown(const DisplayState& ds) {
  return ds.show_axial ? MemberPlot::axial : MemberPlot::moment;
}

int member_level_colour(const DisplayState& ds, int level_index) {
  const int n = level_count(ds);
  // Spreads the levels over the member colours: with 8 levels and 16 colours, level 0 gives 1 and
  // level 7 gives 15. Level index n, which member_level_index returns when no level matches, gives
  // 17.
  int c = static_cast<int>(std::trunc(static_cast<double>(level_index) * ds.member_colour_count / n + 1.0));
  if (c <= 0) c = 1;
  if (c >= 248) c += 1;  // palette index 248 is kept for the system
  // This clamp keeps the step past 248 and index n within the colour count, so 17 becomes 16.
  if (c > ds.member_colour_count) c = ds.member_colour_count;
  return band_palette_index(c, ds.colour_count);
}

bool member_value_range(DisplayState& ds, std::span<const ElementRow> elems, std::span<const float> values,
                        MemberPlot plot, float round_off) {
  // lo and hi start at zero, so the range always includes zero: values from 3 to 5 give levels
  // from 5 down to 0.
  float lo = 0.0F, hi = 0.0F;
  int m = 0;
  for (const ElementRow& row : elems) {
    // m advances for every counted row, including hidden rows and non-finite values, so each row
    // stays matched to its slot in the record.
    if (!counted(row.kind, plot)) continue;
    const float* v = value_of(values, m++);
    if (row.number <= 0 || v == nullptr || !std::isfinite(*v)) continue;
    lo = std::min(lo, *v);
    hi = std::max(hi, *v);
  }
  // No levels are set when there is no spread, or when the largest magnitude is within round_off.
  if (hi == lo || std::max(hi, -lo) <= round_off) return false;
  const int n = level_count(ds);
  for (int j = 0; j < n; ++j)
    ds.member_levels[static_cast<std::size_t>(j)] = hi - static_cast<float>(j) * (hi - lo) / static_cast<float>(n - 1);
  return true;
}

MemberRoundOff member_round_off(std::span<const float> axial, std::span<const float> moments,
                                std::span<const float> coordinates) {
  const auto largest = [](std::span<const float> v) {
    float m = 0.0F;
    for (float x : v)
      if (std::isfinite(x)) m = std::max(m, std::abs(x));
    return m;
  };
  // The extent is the largest span over x, y and z of the finite coordinates, which are stored as
  // interleaved triples.
  float extent = 0.0F;
  for (std::size_t c = 0; c < 3; ++c) {
    float lo = 0.0F, hi = 0.0F;
    bool first = true;
    for (std::size_t k = c; k < coordinates.size(); k += 3) {
      const float x = coordinates[k];
      if (!std::isfinite(x)) continue;
      lo = first ? x : std::min(lo, x);
      hi = first ? x : std::max(hi, x);
      first = false;
    }
    extent = std::max(extent, hi - lo);
  }
  // No finite coordinates or a zero span gives an extent of 1.
  if (!(extent > 0.0F)) extent = 1.0F;
  // Dividing the moments by the extent gives a force scale that can be compared with the axial
  // forces.
  const float force = std::max(largest(axial), largest(moments) / extent);
  const float share = 8.0F * std::numeric_limits<float>::epsilon();
  // Both tolerances are eight float epsilons of the scale: one for forces, and one multiplied by
  // the extent for moments.
  return {share * force, share * force * extent};
}

int member_level_index(const DisplayState& ds, float value) {
  // d is the level spacing. A value matches the first level within just over half a spacing, and
  // an unmatched value returns n.
  const float d = std::fabs(ds.member_levels[0] - ds.member_levels[1]);
  const int n = level_count(ds);
  for (int j = 0; j < n; ++j)
    if (std::fabs(ds.member_levels[static_cast<std::size_t>(j)] - value) / d < 0.501F) return j;
  return n;
}

void plot_member_values(toolkit::Graphics& g, DisplayState& ds, std::span<const float> sxy, int nodes,
                        std::span<const ElementRow> elems, int line_class, std::span<const float> values,
                        const ResultUnits& units) {
  const MemberPlot plot = member_plot_shown(ds);
  if (!member_value_range(ds, elems, values, plot)) {
    (plot == MemberPlot::axial ? ds.show_axial : ds.show_moment) = false;
    return;
  }
  int m = 0;
  for (const ElementRow& row : elems) {
    if (!counted(row.kind, plot)) continue;
    const float* v = value_of(values, m++);
    // The slot index has already moved on, so rows that are skipped here stay aligned with the
    // record.
    if (!drawn(row.kind, plot) || row.number <= 0 || v == nullptr) continue;
    const int i = row.node_i(), j = row.node_j();
    if (i < 1 || i > nodes || j < 1 || j > nodes) continue;
    toolkit::set_line_colour(g, member_level_colour(ds, member_level_index(ds, *v)));
    const auto xi = static_cast<std::size_t>(i - 1), xj = static_cast<std::size_t>(j - 1);
    const auto ny = static_cast<std::size_t>(nodes);
    post_draw_clipped_line(g, ds, sxy[xi], sxy[ny + xi], sxy[xj], sxy[ny + xj], line_class);
  }
  draw_member_value_legend(g, ds, units);
}

void draw_member_value_legend(toolkit::Graphics& g, const DisplayState& ds, const ResultUnits& units) {
  const float w = ds.world_height;
  clear_legend_area(g, w);
  const int n = level_count(ds);
  // Box 0, the highest level, is drawn at the right end of the bar.
  draw_legend_boxes(g, w, n, [&](int j) { return member_level_colour(ds, j); });
  const LegendBar bar = legend_bar(w);
  // Four ticks sit at thirds of the bar, labelled from lo at the left to hi at the right: lo -2
  // and hi 10 give -2, 2, 6 and 10.
  const float lo = ds.member_levels[static_cast<std::size_t>(n - 1)], hi = ds.member_levels[0];
  toolkit::set_text_colour(g, 1);
  toolkit::set_char_height(g, 0.014F * w);
  toolkit::set_char_expansion(g, 1.0F);
  std::array<float, 4> ticks{};
  for (int k = 0; k < 4; ++k) {
    const double value = static_cast<double>(lo) + k * (static_cast<double>(hi) - lo) / 3.0;
    ticks[static_cast<std::size_t>(k)] = bar.x0 + static_cast<float>(k) * bar.width / 3.0F;
    draw_legend_label(g, w, ticks[static_cast<std::size_t>(k)], four_digit_value(value));
  }
  const LegendArea area = legend_area(w);
  // The caption starts 34% along the bar and is held within the area's right edge.
  toolkit::text_at_within(g, bar.x0 + 0.34F * bar.width, 0.85F * w,
                          caption_of_case(member_legend_caption(member_plot_shown(ds), units), ds.current_load_case),
                          area.x2);
  draw_legend_axis(g, w, ticks);
}

}  // namespace zandor::post
