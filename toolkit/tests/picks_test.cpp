/*
 * Tests how get_mouse_pick turns button events from a headless platform into picks in world
 * coordinates. It also covers how a drag marks its press point, how script points map to pixels
 * and back, and how wait_click_in_box filters picks. The Screen fixture supplies a platform p_
 * with a 632 x 448 area and a Graphics g_ whose transformation 1 shows the 950 x 950 world with y
 * upward; wx and wy give the world point expected for a pixel. Events are queued with push_mouse,
 * push_click or the script_ helpers before each call. A call that runs out of events throws
 * InputExhausted rather than waiting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "screen_fixture.h"
#include "zandor/toolkit/boxes.h"
#include "zandor/toolkit/picks.h"

namespace zandor::toolkit {
namespace {

using platform::InputExhausted;
using platform::MouseEvent;
using platform::MouseEventKind;
using testing::Screen;

// Short names for the four button transitions, so each event reads as kind, pixel x, pixel y.
constexpr MouseEventKind ld = MouseEventKind::left_down, lu = MouseEventKind::left_up,
                         rd = MouseEventKind::right_down, ru = MouseEventKind::right_up;

// World point of a pixel on the 632 x 448 area showing 950 x 950, y upward.
float wx(int px) { return 950.0f * static_cast<float>(px) / 631.0f; }
// Row 447 is world y 0 and row 0 is world 950; row 200, for example, gives 950 x 247 / 447 =
// 524.94.
float wy(int py) { return 950.0f * static_cast<float>(447 - py) / 447.0f; }

using Picks = Screen;

TEST_F(Picks, GesturesGiveTheirKindAndCorners) {
  struct Case {
    const char* what;
    std::vector<MouseEvent> events;
    PickKind kind;
    int x1, y1, x2, y2;  // pixel corners
  };
  // A left release within 15 pixels of its press in both x and y is a click, with both corners at
  // the press. Moving 16 in either direction makes a drag that ends at the release. Right clicks
  // and both-button picks keep the first press as both corners. A right release with no right
  // press is dropped, or, while the left button is held, discards the gesture so the next press
  // starts a new one.
  const Case cases[] = {
      {"15 px apart in x and y is a click", {{ld, 100, 200}, {lu, 115, 215}}, PickKind::click, 100, 200, 100, 200},
      {"15 px up and left is a click", {{ld, 100, 200}, {lu, 85, 185}}, PickKind::click, 100, 200, 100, 200},
      {"16 px in x is a drag", {{ld, 100, 200}, {lu, 116, 200}}, PickKind::drag, 100, 200, 116, 200},
      {"16 px in y is a drag", {{ld, 100, 200}, {lu, 100, 184}}, PickKind::drag, 100, 200, 100, 184},
      {"right click stays at the press", {{rd, 300, 300}, {ru, 350, 320}}, PickKind::right_click, 300, 300, 300,
       300},
      {"left, right, left up, right up", {{ld, 50, 60}, {rd, 70, 80}, {lu, 90, 90}, {ru, 95, 95}},
       PickKind::both_buttons, 50, 60, 50, 60},
      {"left, right, right up, left up", {{ld, 50, 60}, {rd, 70, 80}, {ru, 90, 90}, {lu, 95, 95}},
       PickKind::both_buttons, 50, 60, 50, 60},
      {"right first: corners at the right press", {{rd, 40, 30}, {ld, 70, 80}, {lu, 90, 90}, {ru, 95, 95}},
       PickKind::both_buttons, 40, 30, 40, 30},
      {"a lone right release is skipped", {{ru, 10, 10}, {ld, 200, 100}, {lu, 200, 100}}, PickKind::click, 200,
       100, 200, 100},
      {"a right release while the left is held starts again",
       {{ld, 10, 10}, {ru, 12, 12}, {lu, 300, 300}, {ld, 200, 100}, {lu, 201, 101}}, PickKind::click, 200, 100,
       200, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& e : c.events) p_.push_mouse(e);
    // Each case's events are used up by exactly one pick, as the empty script at the end of the
    // loop shows.
    const Pick pick = get_mouse_pick(g_);
    EXPECT_EQ(pick.kind, c.kind);
    EXPECT_EQ(pick.transform, 1);
    EXPECT_FLOAT_EQ(pick.x[0], wx(c.x1));
    EXPECT_FLOAT_EQ(pick.y[0], wy(c.y1));
    EXPECT_FLOAT_EQ(pick.x[1], wx(c.x2));
    EXPECT_FLOAT_EQ(pick.y[1], wy(c.y2));
    EXPECT_EQ(p_.script_left(), 0u);
  }
}

TEST_F(Picks, ADragLeavesItsMarksAtThePress) {
  set_line_colour(g_, 9);
  // Toward the lower left: the marks point left and down. The horizontal
  // mark is 0.035 x 950 = 33.25 world units (22 px), the vertical one
  // 0.05 x 950 = 47.5 units (22 px).
  p_.push_mouse({ld, 300, 200});
  p_.push_mouse({lu, 250, 260});
  EXPECT_EQ(get_mouse_pick(g_).kind, PickKind::drag);
  EXPECT_EQ(p_.pixel(290, 200), 9);
  EXPECT_EQ(p_.pixel(280, 200), 9);
  EXPECT_EQ(p_.pixel(310, 200), 0);
  EXPECT_EQ(p_.pixel(300, 210), 9);
  EXPECT_EQ(p_.pixel(300, 220), 9);
  EXPECT_EQ(p_.pixel(300, 190), 0);
  EXPECT_EQ(p_.pixel(250, 260), 0) << "nothing is drawn at the release";

  // Along one pixel row to the right: x turns right, y keeps "down".
  update_screen(g_);
  p_.push_mouse({ld, 300, 200});
  // This release stays on one row, so the vertical mark keeps the downward direction of the
  // previous drag; the mark directions persist between picks.
  p_.push_mouse({lu, 340, 200});
  get_mouse_pick(g_);
  EXPECT_EQ(p_.pixel(310, 200), 9);
  EXPECT_EQ(p_.pixel(290, 200), 0);
  EXPECT_EQ(p_.pixel(300, 210), 9);
  EXPECT_EQ(p_.pixel(300, 190), 0);
}

TEST_F(Picks, TheFirstDragAlongARowMarksRightAndUp) {
  set_line_colour(g_, 9);
  p_.push_mouse({ld, 300, 200});
  // In a fresh fixture a purely vertical drag gives x no direction, so the horizontal mark starts
  // out right. The release row is smaller, so the vertical mark points up.
  p_.push_mouse({lu, 300, 100});  // straight up: x has no direction yet
  get_mouse_pick(g_);
  EXPECT_EQ(p_.pixel(310, 200), 9);
  EXPECT_EQ(p_.pixel(290, 200), 0);
  EXPECT_EQ(p_.pixel(300, 190), 9);
  EXPECT_EQ(p_.pixel(300, 210), 0);
}

TEST_F(Picks, AScriptThatRunsOutRaisesInsteadOfWaiting) {
  EXPECT_THROW(get_mouse_pick(g_), InputExhausted);
  p_.push_mouse({ld, 10, 10});
  // A press with no release throws, as does a both-button gesture with only one of its two
  // releases.
  EXPECT_THROW(get_mouse_pick(g_), InputExhausted);
  p_.push_mouse({ld, 10, 10});
  p_.push_mouse({rd, 10, 10});
  p_.push_mouse({lu, 10, 10});
  EXPECT_THROW(get_mouse_pick(g_), InputExhausted) << "both buttons wait for the second release";
}

TEST_F(Picks, ScriptPointsLandOnTheNearestPixel) {
  struct Case {
    float x, y;
    int px, py;
  };
  // px = x 631 / 950 and py = 447 - y 447 / 950, rounded.
  const Case cases[] = {{0.0f, 0.0f, 0, 447}, {950.0f, 950.0f, 631, 0}, {500.0f, 300.0f, 332, 306},
                        {-50.0f, 2000.0f, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    const auto px = script_.pixel_of(c.x, c.y);
    EXPECT_EQ(px.x, c.px);
    EXPECT_EQ(px.y, c.py);
  }
  script_.drag(100.0f, 100.0f, 400.0f, 700.0f);
  script_.right_click(500.0f, 300.0f);
  script_.both_buttons(20.0f, 20.0f);
  const Pick drag = get_mouse_pick(g_);
  EXPECT_EQ(drag.kind, PickKind::drag);
  // The drag's end lands on a rounded pixel, so the tolerances are half a pixel: 950 / 631 / 2 =
  // 0.753 across and 950 / 447 / 2 = 1.063 up.
  EXPECT_NEAR(drag.x[1], 400.0f, 0.76f);
  EXPECT_NEAR(drag.y[1], 700.0f, 1.07f);
  EXPECT_EQ(get_mouse_pick(g_).kind, PickKind::right_click);
  EXPECT_EQ(get_mouse_pick(g_).kind, PickKind::both_buttons);
  // Each of the three picks adds one line to the widget trace, in pick order.
  const auto trace = widget_trace(p_);
  ASSERT_EQ(trace.size(), 3u);
  EXPECT_EQ(trace[1].substr(0, 10), "pick: 3 t1");
}

TEST_F(Picks, APickedPixelConvertsBackToItself) {
  // Boxes drawn from pick corners are outlined by lines and erased by fills:
  // both must find the pixel the pick came from.
  long off = 0;
  // Every column and row converted to world and back must give the same pixel. A drift of one
  // would leave an outline pixel that the fill over the same corners misses.
  for (int px = 0; px < 632; ++px) {
    const WorldPoint w = pixel_to_world(g_, px, 0);
    off += world_to_device_x(g_, w.x) != px;
  }
  for (int py = 0; py < 448; ++py) {
    const WorldPoint w = pixel_to_world(g_, 0, py);
    off += world_to_device_y(g_, w.y) != py;
  }
  EXPECT_EQ(off, 0);
  set_line_colour(g_, 9);
  const WorldPoint a = pixel_to_world(g_, 300, 200);
  const WorldPoint b = pixel_to_world(g_, 400, 100);
  const float x[5] = {a.x, a.x, b.x, b.x, a.x};
  const float y[5] = {a.y, b.y, b.y, a.y, a.y};
  draw_polyline(g_, x, y);
  EXPECT_EQ(p_.pixel(300, 150), 9);
  EXPECT_EQ(p_.pixel(400, 150), 9);
  EXPECT_EQ(p_.pixel(350, 100), 9);
  EXPECT_EQ(p_.pixel(350, 200), 9);
  set_fill_colour(g_, 0);
  // The fill in index 0 over the same corners must leave no pixel of the outline's index 9.
  gfa(g_, x, y);
  const auto r = p_.snapshot();
  EXPECT_EQ(std::count(r.pixels().begin(), r.pixels().end(), 9), 0) << "the fill covers the outline";
}

// A box whose edges lie exactly on pixels 133 and 266 across, rows 150 and
// 250 down, so a pick can land on an edge.
struct PixelBox {
  float x1, x2, top, bottom;
};
// The edges are built with wx and wy, so they fall exactly on columns 133 and 266 and rows 150 and
// 250.
PixelBox pixel_box() { return {wx(133), wx(266), wy(150), wy(250)}; }

TEST_F(Picks, WaitClickInBoxTakesOnlyAPickStrictlyInside) {
  const PixelBox b = pixel_box();
  p_.push_click(133, 200);  // on the left edge
  p_.push_click(200, 250);  // on the bottom edge
  p_.push_click(400, 200);  // outside
  p_.push_mouse({ld, 200, 200});
  p_.push_mouse({lu, 400, 400});  // a drag pressed inside, released outside
  p_.push_click(200, 200);
  // The two edge clicks and the outside click are skipped. The drag pressed inside is returned
  // though it ends outside, so the last click's two events stay queued for the next pick.
  const Pick pick = wait_click_in_box(g_, b.x1, b.x2, b.top, b.bottom);
  EXPECT_EQ(pick.kind, PickKind::drag);
  EXPECT_FLOAT_EQ(pick.x[1], wx(400));
  EXPECT_EQ(p_.script_left(), 2u);
  EXPECT_EQ(get_mouse_pick(g_).kind, PickKind::click);

  p_.clear_log();
  for (int k = 0; k < 1500; ++k) p_.push_click(500, 50);  // far more than any cap
  // With only outside clicks queued, the wait keeps taking them until the script runs out, adding
  // one trace line per pick taken.
  EXPECT_THROW(wait_click_in_box(g_, b.x1, b.x2, b.top, b.bottom), InputExhausted);
  EXPECT_EQ(widget_trace(p_).size(), 1500u) << "every outside pick was taken, none returned";
}

}  // namespace
}  // namespace zandor::toolkit
