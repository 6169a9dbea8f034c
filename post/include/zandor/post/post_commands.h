#pragma once
// The commands of the post-processor's main menu (the column of 15 boxes
// at the right of the plot, box 1 the lowest) and its dispatcher. Most
// commands only change the display record for the next redraw; the axial,
// moment and contour commands select their data and switch their plot on.
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "zandor/post/display_state.h"
#include "zandor/post/post_main.h"
#include "zandor/toolkit/graphics.h"

namespace zandor::post {

inline const std::array<std::string, 15> kMainMenuLabels{
    "  view   ", "  load   ", " param.  ", "  plot   ", " window  ", " shrink  ", " unplot  ", "contours ",
    " axial   ", " moment  ", " diagram ", " interact", "  info   ", "Mat. #\"s ", "  quit   "};

// menu_pick codes a command leaves besides a box number.
inline constexpr int kContourLeftToMain = -1;
inline constexpr int kContourCannotRun = 7;
// The window command zoomed: the picture is drawn again at the new window.
inline constexpr int kWindowZoomed = 0;
// The view command set a new view: the picture is drawn again in it.
inline constexpr int kViewSet = -2;

// Runs the command of box `pick` (1 to 15); returns menu_pick as the
// command leaves it.
int post_menu_dispatch(PostSession& s, int pick);

// The view command: a rotation step (5 degrees at each start, cycled 2, 5,
// 10, 45), turns about the screen's Z, Y and X axes, forward or reversed,
// and the three planes and the default view. True when the view was
// turned or set.
bool define_view_direction(toolkit::Graphics& g, DisplayState& ds);
// view_matrix := R view_matrix for a turn of `degrees` about the screen axis
// (0 X, 1 Y, 2 Z).
void turn_view(DisplayState& ds, int axis, float degrees);
// Lines from (x, y) along the projected model axes, `length` long for a
// unit axis, lettered X (RED), Y (GREEN), Z (BLUE).
void post_draw_view_axes(toolkit::Graphics& g, const DisplayState& ds, float x, float y, float length);

// "cancel", "change" or " none " for the current load case of `cases`; a
// change or " none " switches the contour plots off.
void define_load_condition(toolkit::Graphics& g, DisplayState& ds, int cases);
// The line "defined is      (max    )      " with the case and the count.
std::string load_condition_line(int current, int cases);

// The window command: its instructions and the row "Default" (reset the
// zoom) and " Menu  "; a drag, right click or both buttons on the plot while
// the row waits zoom as outside the main menu. True when such a gesture
// zoomed.
bool window_in(toolkit::Graphics& g, DisplayState& ds);
void toggle_shrink(toolkit::Graphics& g, DisplayState& ds);
void toggle_material_numbers(toolkit::Graphics& g, DisplayState& ds);

// Where a refusal text of the axial and moment commands stands (fractions
// of the world height).
struct TextPlace {
  float x = 0.55F;
  float y = 0.55F;
};
// Reads the case's cached record into the member plot's values and switches
// the plot on; unavailable data and a missing case say so.
void select_axial_plot(PostSession& s, TextPlace at = {});
void select_moment_plot(PostSession& s, TextPlace at = {});

// The contour choice; returns menu_pick (kContourLeftToMain, kContourCannotRun
// or 8).
int choose_contour_selection(PostSession& s);

}  // namespace zandor::post
