/*
 * Converts elevation-view coordinates to screen positions by offset, scale and origin, with z
 * measured downward from depth_offset, and inverts the vertical map.
 */
#include "zandor/pre_editors/elevation_view.h"

namespace zandor::pre_editors {

float elev_x_to_screen(const ElevationView& v, float x) { return (x + v.x_offset) * v.scale + v.left_x; }

float elev_y_to_screen(const ElevationView& v, float z) { return (v.depth_offset - z) * v.scale + v.bottom_y; }

float elev_to_world(const ElevationView& v, float screen_y) {
  return v.depth_offset - (screen_y - v.bottom_y) / v.scale;
}

}  // namespace zandor::pre_editors
