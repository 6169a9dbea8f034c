#pragma once
// The " param.  " command: a menu of eight display parameters, each with a
// dialog of its own in the command panel. The dialogs only change the
// display record; the next redraw uses the new values.
#include <array>
#include <string>

#include "zandor/post/display_state.h"
#include "zandor/toolkit/graphics.h"

namespace zandor::post {

inline const std::array<std::string, 9> kParameterLabels{" factors", "  size  ", " segment", " percent", "  lines ",
                                                         "  nodes ", "regions ", "beam cor", "  menu  "};

// The column of nine boxes in place of the main menu, box 1 the lowest;
// boxes 1 to 8 run their dialog, box 9 ends. At most 100 passes.
void param_command(toolkit::Graphics& g, DisplayState& ds);
// The dialog of parameter k (1 to 8), then the panel cleared.
void parameter_menu(toolkit::Graphics& g, DisplayState& ds, int k);

// The largest drawn deflection in per cent of the world height (shown as
// 100 x deflection_factor, typed 0.001 to 15 and stored divided by 100),
// then the rotation factor (0.0001 to 10).
void define_deflection_factors(toolkit::Graphics& g, DisplayState& ds);
// Node, then element label sizes: "change" (0.1 to 0.5), " none " (hidden,
// size kept) or "defalt" (0.13 and 0.17).
void define_char_size(toolkit::Graphics& g, DisplayState& ds);
// Segments per deflected frame member, 1 to 20, picked from pages of seven.
void define_segments(toolkit::Graphics& g, DisplayState& ds);
// Shrink in per cent, 0 to 100.
void define_shrink_percent(toolkit::Graphics& g, DisplayState& ds);
// Contour colours 5 to max_contour_colours, shown and picked as the stored
// number plus 1.
void define_contour_colours(toolkit::Graphics& g, DisplayState& ds);
void toggle_mesh_nodes(toolkit::Graphics& g, DisplayState& ds);
// Contour regions 5 to 100: the number picked is the number stored and shown.
void define_contour_regions(toolkit::Graphics& g, DisplayState& ds);
void toggle_beam_coordinates(toolkit::Graphics& g, DisplayState& ds);

}  // namespace zandor::post
