/*
 * Checks the box drawing helpers on a real pixel buffer. The tests cover hatching by
 * draw_arc_marker and the folded angle it writes back, the no-colour role, outline, fill and
 * segment colours, clear_box's margin, and int_label_text's five-digit limit. PixelWorld sets up
 * transformation 2 so world coordinates fall on whole pixels; tests can then probe exact pixels
 * with at and count ink with drawn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "screen_fixture.h"
#include "zandor/toolkit/boxes.h"

namespace zandor::toolkit {
namespace {

using testing::Screen;

// A colour index used to prefill the screen, so cleared pixels can be told apart from untouched
// ones.
constexpr int ink = 9;

// Transformation 2 shows one world unit per pixel, y upward, so world
// (x, y) is pixel (x, 447 - y).
class PixelWorld : public Screen {
 protected:
  PixelWorld() {
    float x1 = 0.0f, x2 = 1.0f, y1 = 0.0f, y2 = 1.0f;
    // The viewport takes the whole screen, 0 to 1 both ways, and the window is 0..631 by 0..447.
    // That gives one unit per pixel on a 632 by 448 screen.
    set_viewport(g_, 2, x1, x2, y1, y2);
    set_world_window(g_, 2, 0.0f, 631.0f, 0.0f, 447.0f);
    select_transform(g_, 2);
  }
  // Pixel rows count down from the top, hence the flip by 447.
  int at(int x, int y) const { return p_.pixel(x, 447 - y); }
  long drawn() const {
    const auto r = p_.snapshot();
    return std::count_if(r.pixels().begin(), r.pixels().end(), [](auto v) { return v != 0; });
  }
};

using Hatching = PixelWorld;

TEST_F(Hatching, At135DegreesFoldsTo45AndHatchesDiagonally) {
  // The box x 100..300, y 100..290, lines 40 / sqrt 2 apart at 45 degrees:
  // y - x = c for c = 190 - 40 j, j = 1 .. 9 (the first 40 below the line
  // through the top left corner (100, 290), the last through (270, 100)).
  float angle = 135.0f;
  draw_arc_marker(g_, 100.0f, 300.0f, 290.0f, 100.0f, 28.2842712f, angle, 2);
  EXPECT_EQ(angle, 45.0f);
  const int colour = index_of(2);
  for (int j = 1; j <= 9; ++j) {
    const int c = 190 - 40 * j;
    // The line y = x + c lies in the box where x is at least 100 and at least 100 - c, so y is at
    // least 100, and at most 290 - c, so y is at most 290. The probes sit one inside each end and
    // at the middle.
    const int xa = std::max(100, 100 - c), xb = std::min(300, 290 - c);
    SCOPED_TRACE(c);
    for (int x : {xa + 1, (xa + xb) / 2, xb - 1}) {
      EXPECT_EQ(at(x, x + c), colour);
      // 20 above a line is half the 40 between neighbouring lines.
      EXPECT_EQ(at(x, x + c + 20), 0) << "halfway between two lines";
    }
  }
  EXPECT_EQ(at(295, 295 - 190), 0) << "no tenth line";
}

TEST_F(Hatching, AnglesFoldingToZeroOrNinetyDrawStraightLines) {
  struct Case {
    const char* what;
    float angle, folded;
    bool rows;  // else columns
  };
  const Case cases[] = {{"0", 0.0f, 0.0f, true}, {"-90", -90.0f, 0.0f, true},
                        {"90", 90.0f, 90.0f, false}, {"180", 180.0f, 90.0f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    update_screen(g_);
    float angle = c.angle;
    draw_arc_marker(g_, 100.0f, 300.0f, 290.0f, 100.0f, 50.0f, angle, 2);
    EXPECT_EQ(angle, c.folded);
    const int colour = index_of(2);
    if (c.rows) {
      // Rows 240, 190, 140 across the box; nothing between.
      for (int y : {240, 190, 140}) EXPECT_EQ(at(200, y), colour) << y;
      // With spacing 50 down from the top at 290, rows lie at 240, 190 and 140; the probes 25 off
      // each sit halfway between.
      for (int y : {265, 215, 165, 115}) EXPECT_EQ(at(200, y), 0) << y;
    } else {
      // Columns 150, 200, 250 and 300.
      for (int x : {150, 200, 250, 300}) EXPECT_EQ(at(x, 200), colour) << x;
      for (int x : {125, 175, 225, 275}) EXPECT_EQ(at(x, 200), 0) << x;
    }
  }
}

TEST_F(Hatching, FoldingWritesBackAndNeverHangs) {
  struct Case {
    float angle, folded;
  };
  // Each angle comes back within 0..90, a multiple of 90 away from where it began: -30 plus 90 is
  // 60, 270 less 180 is 90, 100 less 90 is 10, and -400 plus 450 is 50.
  const Case cases[] = {{-30.0f, 60.0f}, {270.0f, 90.0f}, {100.0f, 10.0f}, {-400.0f, 50.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    float angle = c.angle;
    draw_arc_marker(g_, 100.0f, 300.0f, 290.0f, 100.0f, 50.0f, angle, 2);
    EXPECT_FLOAT_EQ(angle, c.folded);
  }
  // Stepping by 90 could never leave an angle this large.
  float huge = 1.0e30f;
  // At 1.0e30, adding or subtracting 90 leaves the float unchanged; the test needs the call to
  // return with the angle in 0..90.
  draw_arc_marker(g_, 100.0f, 300.0f, 290.0f, 100.0f, 50.0f, huge, 2);
  EXPECT_GE(huge, 0.0f);
  EXPECT_LE(huge, 90.0f);
}

TEST_F(Hatching, NoSpacingDrawsNothing) {
  for (float spacing : {0.0f, -5.0f}) {
    float angle = 30.0f;
    draw_arc_marker(g_, 100.0f, 300.0f, 290.0f, 100.0f, spacing, angle, 2);
  }
  // Neither a zero nor a negative spacing may put a single pixel on the screen.
  EXPECT_EQ(drawn(), 0);
}

TEST_F(PixelWorld, TheNoColourRoleDrawsNothingAndLeavesThePen) {
  set_class_colour(g_, 3);
  const GraphicsState before = g_.pen;
  float angle = 135.0f;
  // Each call gets -1 as its colour; none may draw, change a pen or fold the angle.
  const std::function<void()> calls[] = {
      [&] { outline_box(g_, 100, 200, 300, 200, -1); },
      [&] { fill_box_in_class(g_, 100, 200, 300, 200, -1); },
      [&] { draw_segment(g_, 100, 200, 300, 200, -1); },
      [&] { draw_arc_marker(g_, 100, 300, 290, 100, 10, angle, -1); },
      [&] { int_label_in_colour(g_, 100, 100, 44500, -1); },
  };
  for (const auto& call : calls) call();
  EXPECT_EQ(drawn(), 0);
  EXPECT_EQ(angle, 135.0f);
  EXPECT_EQ(g_.pen.line_colour, before.line_colour);
  EXPECT_EQ(g_.pen.fill_colour, before.fill_colour);
  EXPECT_EQ(g_.pen.text_colour, before.text_colour);
  EXPECT_EQ(g_.pen.marker_colour, before.marker_colour);
}

TEST_F(PixelWorld, OutlineFillAndSegmentInTheirColour) {
  outline_box(g_, 100, 200, 300, 200, 2);
  EXPECT_EQ(at(100, 250), index_of(2));
  EXPECT_EQ(at(200, 250), index_of(2));
  EXPECT_EQ(at(150, 300), index_of(2));
  // The box's inside stays clear, since outline_box draws only the edges.
  EXPECT_EQ(at(150, 250), 0);
  EXPECT_EQ(g_.pen.text_colour, index_of(2)) << "all four pens take the colour";
  fill_box_in_class(g_, 300, 400, 300, 200, 4);
  EXPECT_EQ(at(350, 250), index_of(4));
  // fill_box without a colour clears the box, including its edge pixel at (300, 200).
  fill_box(g_, 300, 400, 300, 200);
  EXPECT_EQ(at(350, 250), 0);
  EXPECT_EQ(at(300, 200), 0);
  draw_segment(g_, 500, 100, 500, 200, 1);
  EXPECT_EQ(at(500, 150), 1);
}

TEST_F(Screen, ClearBoxWidensTheBoxButStaysOnTheScreen) {
  draw_rectangle(g_, 0.0f, 0.0f, 950.0f, 950.0f, ink);
  // 0.02 x 950 = 19 units more on every side; the left edge stops at 0.
  clear_box(g_, 5.0f, 100.0f, 500.0f, 400.0f);
  // This test uses the Screen fixture's own world. The left edge at 5 widens to -14 and is held at
  // 0, so column 0 is cleared.
  EXPECT_EQ(p_.pixel(0, world_to_device_y(g_, 450.0f)), 0);
  EXPECT_EQ(count_in(ink, 0.0f, 115.0f, 515.0f, 385.0f), 0);
  // x 125 and y 525 and 375 lie just beyond the widened edges at 119, 519 and 381, so their ink
  // stays.
  EXPECT_EQ(p_.pixel(world_to_device_x(g_, 125.0f), world_to_device_y(g_, 450.0f)), ink);
  EXPECT_EQ(p_.pixel(world_to_device_x(g_, 50.0f), world_to_device_y(g_, 525.0f)), ink);
  EXPECT_EQ(p_.pixel(world_to_device_x(g_, 50.0f), world_to_device_y(g_, 375.0f)), ink);
  // A box reaching past the top right corner clears up to it.
  clear_box(g_, 900.0f, 960.0f, 960.0f, 900.0f);
  // Pixel (631, 0) is the screen's top right corner.
  EXPECT_EQ(p_.pixel(631, 0), 0);
}

TEST(IntLabel, FiveDigitsAndAsterisks) {
  struct Case {
    long long n;
    const char* text;
  };
  // Up to 99999 a number is written as it is; six digits become five asterisks, and any negative
  // becomes a single one.
  const Case cases[] = {{0, "0"},         {9, "9"},         {10, "10"},       {999, "999"},
                        {9999, "9999"},   {10000, "10000"}, {44500, "44500"}, {99999, "99999"},
                        {100000, "*****"}, {123456, "*****"}, {-3, "*"},       {-12345, "*"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(int_label_text(c.n), c.text);
  }
}

TEST_F(PixelWorld, IntLabelDrawsInItsColour) {
  int_label_in_colour(g_, 100.0f, 100.0f, 44500, 2);
  EXPECT_GT(drawn(), 0);
  const auto r = p_.snapshot();
  // Every drawn pixel must be the class colour's index.
  EXPECT_EQ(std::count_if(r.pixels().begin(), r.pixels().end(), [&](auto v) { return v != 0 && v != index_of(2); }),
            0);
}

}  // namespace
}  // namespace zandor::toolkit
