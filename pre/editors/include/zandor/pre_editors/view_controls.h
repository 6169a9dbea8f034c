#pragma once
// The controls of the model view: zooming by mouse with a history of
// windows, the view direction panel that sets or turns the view matrix, and
// the panel that switches the drawn layers.
#include <array>
#include <string>

#include "zandor/platform/platform.h"
#include "zandor/pre_editors/screen_dump.h"
#include "zandor/toolkit/menus.h"
#include "zandor/toolkit/picks.h"
#include "zandor/toolkit/screen_layout.h"

namespace zandor::pre_editors {

// Drags whose corners differ by this much or less (|dx| + |dy|, display
// units) are clicks.
inline constexpr float drag_as_click = 20.0f;

// Acts on one pick of the model view: a drag zooms into its window (a short
// one becomes a click at its first corner), a right click steps back one
// level, both buttons dump the screen. A click is left for the caller.
void zoom_command(platform::Platform& p, toolkit::ModelViewState& view, toolkit::Pick& pick, ScreenDumpLink& dumps);

enum class ZoomOperation : int { back = 2, push = 3 };

// push: the window spanned by two display corners becomes the next level;
// it stays square with its top-left corner kept and is cut at the full
// window's right and bottom edges. Corners sharing an x or a y, or a push
// beyond the 39 levels of the history, change nothing.
// back: one level back; from level 1 (or none) the full view. The corners
// are not read.
void zoom_stack(toolkit::ModelViewState& view, ZoomOperation op, float x1 = 0.0f, float y1 = 0.0f,
                float x2 = 0.0f, float y2 = 0.0f);
// The full view with no history.
void zoom_reset(toolkit::ModelViewState& view);

using Matrix3 = std::array<float, 9>;  // by columns

// V := R V for 3 x 3 matrices by columns, each element summed from 0.0 in
// the order R(i,1) V(1,j), R(i,2) V(2,j), R(i,3) V(3,j).
void rotate_view_matrix(const Matrix3& r, Matrix3& v);

// The view matrices the panel sets.
Matrix3 default_view_matrix();
Matrix3 xy_plane_matrix();
Matrix3 yz_plane_matrix();
Matrix3 zx_plane_matrix();
// Turns about the screen's own axes by angle a (radians).
Matrix3 turn_about_x(float a);
Matrix3 turn_about_y(float a);
Matrix3 turn_about_z(float a);

// Radians per degree as the panel has always turned.
inline constexpr float radians_per_degree = 0.01745f;

// The ten buttons of the view panel in the order the panel numbers them.
std::array<std::string, 10> view_panel_labels(bool forward, int step_degrees);
// The next step of the step button: 5, 10, 45, 2, 5, ...
int next_view_step(int step_degrees);
// Where the view panel puts its buttons (a column at the right of the
// message box, button 1 at the top).
toolkit::CellRect view_panel_buttons(const toolkit::Graphics& g);

// Runs the view panel until "  menu   " is chosen.
void view_direction_menu(toolkit::Graphics& g, toolkit::ModelViewState& view);

// Runs the layer panel until "   Main Menu" is chosen; on leaving, every
// switch is +1 (shown) or -1 (hidden).
void element_plot_toggles(toolkit::Graphics& g, toolkit::PlotView& plot);
// The twelve cells of the layer panel for the switches as they stand.
std::array<std::string, 12> plot_toggle_cells(const toolkit::PlotView& plot);

}  // namespace zandor::pre_editors
