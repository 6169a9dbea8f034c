#pragma once
// The axial force and moment plots: every pile element and pier member of
// the model coloured by its value in the current load case on eight levels,
// with a colour bar of four value labels across the top.
//
// Member values are one per counted element row in elements order: bars,
// pile elements, frames and connectors for the axial plot, pile elements,
// frames and connectors for the moment plot; the m-th counted row takes
// value m. Connector rows are counted, never drawn;
// a hidden row (negative number) or a row numbered 0 is counted and neither
// drawn nor ranged, so the members after it keep their values.
#include <span>
#include <string>
#include <string_view>

#include "zandor/post/display_state.h"
#include "zandor/post/plot_work_array.h"
#include "zandor/post/result_units.h"
#include "zandor/toolkit/graphics.h"

namespace zandor::post {

enum class MemberPlot { axial, moment };

// The plot the display state asks for: the axial plot while `show_axial`
// is set, else the moment plot.
MemberPlot member_plot_shown(const DisplayState& ds);
// The quantity a member-value legend names, with its unit: "member axial
// force (Kips)".
std::string member_legend_caption(MemberPlot plot, const ResultUnits& units);

// Palette index of level index i (0 the highest level): trunc(i c / n + 1)
// with c = member_colour_count and n = member_level_count, at least 1,
// stepping over index 248 and at most c, then past the indices texts and
// lines keep (band_palette_index).
int member_level_colour(const DisplayState& ds, int level_index);

// Fills `member_levels` from the shown values of the plot's rows: level j
// (from 1) = max - (j - 1)(max - min) / (n - 1), where min and max start at
// 0 so the range holds zero. False (nothing to show) when max equals min.
// False also when no shown value exceeds `round_off` in magnitude.
bool member_value_range(DisplayState& ds, std::span<const ElementRow> elems, std::span<const float> values,
                        MemberPlot plot, float round_off = 0.0F);

// The magnitudes up to which a load case's axial forces and moments are
// round-off. The engine's forces carry the round-off of sums of far larger
// terms (a pure torsion case leaves axial forces of 1E-10 beside moments of
// hundreds), and the result records keep about seven digits; so a value
// within 8 float epsilons (about 1E-6) of the case's force scale is zero.
// The scale is the larger of the largest axial force and the largest moment
// over the model's largest extent (taken as 1 for a model of no extent), so
// that a moment in kN-mm and one in kN-m weigh the same against a force;
// the moment scale is that times the extent. Values in any order; the
// coordinates x, y, z of every node one after another.
struct MemberRoundOff {
  float force = 0.0F;
  float moment = 0.0F;
};
MemberRoundOff member_round_off(std::span<const float> axial, std::span<const float> moments,
                                std::span<const float> coordinates);

// The level index of a value: the first level within 0.501 level spacings
// of it (so a value halfway between two levels takes the higher one), else
// member_level_count.
int member_level_index(const DisplayState& ds, float value);

// Draws each shown member from node I to node J (screen_positions column by column with
// `nodes` rows) in its level's colour and the line class, then the legend.
// When nothing is to be shown, clears the plot's flag and draws nothing.
void plot_member_values(toolkit::Graphics& g, DisplayState& ds, std::span<const float> sxy, int nodes,
                        std::span<const ElementRow> elems, int line_class, std::span<const float> values,
                        const ResultUnits& units);

// The colour bar of `member_levels` (highest at the right) with four labels
// lo + k (hi - lo) / 3 to four significant digits over its ticks, the
// quantity and its unit under the bar, and the axis.
void draw_member_value_legend(toolkit::Graphics& g, const DisplayState& ds, const ResultUnits& units);

}  // namespace zandor::post
