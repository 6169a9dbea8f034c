#pragma once
// The transform of the pre-processor's elevation drawings (the soil profile,
// the pile segment sketch): model x across and depth downward, one scale in
// both directions. Each drawing returns the view it drew with, and a pick on
// it converts through that view, so a pick always refers to the drawing the
// user saw last.
namespace zandor::pre_editors {

struct ElevationView {
  float left_x = 0.0f;    // the drawing area, in world units of the screen
  float right_x = 0.0f;
  float bottom_y = 0.0f;
  float top_y = 0.0f;
  float scale = 1.0f;     // screen units per model length unit
  float depth_offset = 0.0f;  // Z0: the depth drawn at the area's bottom
  float x_offset = 0.0f;      // X1: model x drawn at the area's left, negated
};

// screen x = (x + X1) scale + left x
float elev_x_to_screen(const ElevationView& v, float x);
// screen y = (Z0 - z) scale + bottom y, for a depth z
float elev_y_to_screen(const ElevationView& v, float z);
// The depth at a screen height: Z0 - (y - bottom y) / scale.
float elev_to_world(const ElevationView& v, float screen_y);

}  // namespace zandor::pre_editors
