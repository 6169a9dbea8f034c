#pragma once
// From model to picture: nodes turned by the view matrix and fitted into the
// world square, the deflections of a load case turned and magnified, and the
// zoom window with its stack of earlier windows.
#include <span>

#include "zandor/post/display_state.h"

namespace zandor::post {

// Screen x and y of every node (rows 1 and 2 of the view matrix applied to
// the first three source columns) into two target columns; with
// `with_rotation` a third column, row 3 applied to source columns 4 to 6 (the
// rotation about the viewing direction). Source and target are stored column
// by column with `nodes` rows.
void project_nodes(const DisplayState& ds, std::span<const float> source, std::span<float> target, int nodes,
                   bool with_rotation);

// Scales and centres the projected nodes in the room of fit_fraction of the
// world height from a margin of fit_margin, at one scale on the pixels: y is
// scaled y_per_x times as much as x. Along y the room begins at fit_bottom
// instead, above the caption lines, and ends where the square would. The
// model fills the room in one direction and is centred in the other (an
// extent of exactly 0 counts as 1).
// Sets model_size and fit_scale (the scale along x).
void fit_to_window(DisplayState& ds, std::span<float> sxy, int nodes);

// Magnifies the projected translations so that the largest |dx| or |dy|
// becomes deflection_factor of the world height (a field of zeros counts as
// 1), dy y_per_x times more, as the geometry. The rotations are turned into slopes of the drawing: the translations
// are magnified f / s against the geometry (f this factor, s the fit scale),
// and the rotations with them, times rotation_factor / 0.003.
void scale_deflections(DisplayState& ds, std::span<float> dxy, int nodes);

// The rotation factor at which the drawn end slopes are the true ones
// magnified like the translations.
inline constexpr float kTrueShapeRotationFactor = 0.003F;

enum class ZoomMode { reset = 1, back = 2, push = 3 };

// reset: the default window, scale 1, no levels. back: one level back; from
// depth 1 (or 0) the reset. push: the square window over the two plot
// corners (side the larger of the two spans), moved back inside the default
// window with its size kept; corners sharing an x or a y, or a push beyond
// the 39 levels, change nothing.
void push_zoom_window(DisplayState& ds, float x1, float x2, float y1, float y2, ZoomMode mode);

}  // namespace zandor::post
