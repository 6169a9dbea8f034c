/*
 * Turns raw mouse events into one Pick with world-coordinate corners. gesture waits for a press
 * and sorts it by the next event. A left press and release close together is a click. A left press
 * and release farther apart is a drag, which also draws marks. Pressing both buttons is
 * both_buttons, returned only once both are up. A right press and release is a right_click.
 * get_mouse_pick traces each result, and first_corner_inside tests a pick's first corner against a
 * box.
 */
#include "zandor/toolkit/picks.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace zandor::toolkit {

namespace {

using platform::MouseEvent;
using platform::MouseEventKind;
using platform::mouse_mask;

// A press and a release at most this many pixels apart, both ways, are a click.
constexpr int click_tolerance = 15;

// Wait masks for any button press and for any button release.
constexpr unsigned presses = mouse_mask(MouseEventKind::left_down) | mouse_mask(MouseEventKind::right_down);
constexpr unsigned releases = mouse_mask(MouseEventKind::left_up) | mouse_mask(MouseEventKind::right_up);

// Both corners are converted from pixels to world units, but the pick takes the transform of the
// first point only.
void set_corners(const Graphics& g, Pick& pick, int px1, int py1, int px2, int py2) {
  const WorldPoint a = pixel_to_world(g, px1, py1);
  const WorldPoint b = pixel_to_world(g, px2, py2);
  pick.x = {a.x, b.x};
  pick.y = {a.y, b.y};
  pick.transform = a.transform;
}

// Waits until both buttons have been released; events seen before still count.
void wait_both_released(platform::Platform& p, bool left_up, bool right_up) {
  // Callers pass false for both, so this returns only after a left and a right release have each
  // been seen.
  while (!left_up || !right_up) {
    const MouseEvent e = p.wait_mouse_event(releases);
    left_up = left_up || e.kind == MouseEventKind::left_up;
    right_up = right_up || e.kind == MouseEventKind::right_up;
  }
}

// The two marks a drag leaves at its press point.
void draw_drag_marks(Graphics& g, const Pick& pick, int dx_pixels, int dy_pixels) {
  // A zero pixel delta leaves the stored direction as it was, so a purely vertical drag reuses the
  // last horizontal direction.
  if (dx_pixels != 0) g.drag_marks.x_direction = dx_pixels > 0 ? 1 : -1;
  // Pixel rows grow downward: a release above the press marks upward.
  if (dy_pixels != 0) g.drag_marks.y_direction = dy_pixels < 0 ? 1 : -1;
  // The horizontal mark is 0.035 of the world width long and the vertical one is 0.05 of the world
  // height, both starting at the press point.
  const float hx[2] = {pick.x[0], pick.x[0] + static_cast<float>(g.drag_marks.x_direction) * 0.035f *
                                                 g.device.world_width};
  const float hy[2] = {pick.y[0], pick.y[0]};
  draw_polyline(g, hx, hy);
  const float vx[2] = {pick.x[0], pick.x[0]};
  const float vy[2] = {pick.y[0], pick.y[0] + static_cast<float>(g.drag_marks.y_direction) * 0.05f *
                                                 g.device.world_height};
  draw_polyline(g, vx, vy);
}

void trace_pick(Graphics& g, const Pick& pick) {
  // snprintf truncates any trace that would exceed the 160-character buffer.
  char text[160];
  std::snprintf(text, sizeof text, "%d t%d (%g, %g) (%g, %g)", static_cast<int>(pick.kind), pick.transform,
                static_cast<double>(pick.x[0]), static_cast<double>(pick.y[0]), static_cast<double>(pick.x[1]),
                static_cast<double>(pick.y[1]));
  g.platform.trace("pick", text);
}

Pick gesture(Graphics& g) {
  platform::Platform& p = g.platform;
  Pick pick;
  for (;;) {
    const MouseEvent press = p.wait_mouse_event(presses);
    if (press.kind == MouseEventKind::left_down) {
      const MouseEvent next = p.wait_mouse_event(mouse_mask(MouseEventKind::left_up) |
                                                 mouse_mask(MouseEventKind::right_down) |
                                                 mouse_mask(MouseEventKind::right_up));
      if (next.kind == MouseEventKind::left_up) {
        const int dx = next.x - press.x;
        const int dy = next.y - press.y;
        // For example, a press at (100, 200) and a release at (112, 190) differ by 12 and 10
        // pixels, so it is a click at the press point. A release at (130, 200) differs by 30, so
        // it is a drag.
        if (std::abs(dx) <= click_tolerance && std::abs(dy) <= click_tolerance) {
          set_corners(g, pick, press.x, press.y, press.x, press.y);
          pick.kind = PickKind::click;
        } else {
          set_corners(g, pick, press.x, press.y, next.x, next.y);
          pick.kind = PickKind::drag;
          draw_drag_marks(g, pick, dx, dy);
        }
        return pick;
      }
      if (next.kind == MouseEventKind::right_down) {
        wait_both_released(p, false, false);
        set_corners(g, pick, press.x, press.y, press.x, press.y);
        pick.kind = PickKind::both_buttons;
        return pick;
      }
      // A right release while the left is held belongs to no gesture: start again.
      continue;
    }
    // Only a right press reaches here, so the gesture ends with a right release or with a left
    // press that makes both buttons down.
    const MouseEvent next =
        p.wait_mouse_event(mouse_mask(MouseEventKind::left_down) | mouse_mask(MouseEventKind::right_up));
    // Both corners sit at the press point for either result.
    set_corners(g, pick, press.x, press.y, press.x, press.y);
    if (next.kind == MouseEventKind::right_up) {
      pick.kind = PickKind::right_click;
    } else {
      wait_both_released(p, false, false);
      pick.kind = PickKind::both_buttons;
    }
    return pick;
  }
}

}  // namespace

Pick get_mouse_pick(Graphics& g) {
  const Pick pick = gesture(g);
  trace_pick(g, pick);
  return pick;
}

// A zoom box is an ordinary pick, and only a drag gives it two distinct corners.
Pick pick_zoom_box(Graphics& g) { return get_mouse_pick(g); }

// The comparisons are strict, so a first corner exactly on an edge counts as outside. The second
// corner is ignored.
bool first_corner_inside(const Pick& pick, float x1, float x2, float top, float bottom) {
  return x1 < pick.x[0] && pick.x[0] < x2 && bottom < pick.y[0] && pick.y[0] < top;
}

}  // namespace zandor::toolkit
