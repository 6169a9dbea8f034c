#pragma once
// Mouse picks: one gesture of the mouse buttons, as a kind and two world
// points of the current transformation. Menus, dialogs, zooming and node
// selection are all built on it.
#include <array>

#include "zandor/toolkit/graphics.h"

namespace zandor::toolkit {

// The gesture, with the numbers callers have always compared against.
enum class PickKind : int {
  click = 1,         // left press and release within 15 pixels both ways
  both_buttons = 2,  // one button, then the other while the first is held
  right_click = 3,   // right press and release, wherever the mouse went
  drag = 4,          // left press and release more than 15 pixels apart
};

struct Pick {
  PickKind kind = PickKind::click;
  int transform = 0;  // the transformation the corners were converted with
  // Corner 1 (index 0) and corner 2 in world units. A click, a right click
  // and both buttons give two equal corners; a drag the press point first.
  std::array<float, 2> x{};
  std::array<float, 2> y{};
};

// Waits for one complete gesture (a right release on its own is no gesture
// and is passed over). A drag leaves two short marks at its press point in
// the current line colour and style: a horizontal one 0.035 of the world
// width long pointing toward the release and a vertical one 0.05 of the
// world height long. Both buttons begun with the right one put both corners
// at the right press. Throws platform::InputExhausted when a headless
// script runs out.
Pick get_mouse_pick(Graphics& g);

// The same gesture, under the name the post-processor's zoom uses.
Pick pick_zoom_box(Graphics& g);

// True when the pick's first corner lies strictly inside the box.
bool first_corner_inside(const Pick& pick, float x1, float x2, float top, float bottom);

}  // namespace zandor::toolkit
