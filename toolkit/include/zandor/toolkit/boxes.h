#pragma once
// The building blocks of every dialog and editor screen: boxes filled,
// cleared and outlined, a wait for a pick inside a box, single lines, hatched
// rectangles and integer labels.
//
// A box is (x1, x2, y1, y2) in world units: x1 left, x2 right, y1 and y2 its
// two horizontal edges (callers pass the top first). A routine that takes a
// colour code does nothing at all, and leaves the pen alone, when the code is
// the no-colour role; otherwise it sets all four pen colours to the code
// (set_class_colour).
#include <string>

#include "zandor/toolkit/picks.h"

namespace zandor::toolkit {

// Takes picks until one has its first corner strictly inside the box
// (x1 < x < x2, bottom < y < top), of any kind, and returns it. There is no
// cap on the picks: a caller never gets a pick from outside its box. A
// headless script that runs out first throws platform::InputExhausted.
Pick wait_click_in_box(Graphics& g, float x1, float x2, float top, float bottom);

// Fills the box in palette index 0, the white background (the fill colour
// is left at 0).
void fill_box(Graphics& g, float x1, float x2, float y1, float y2);

// Erases a dialog: the box widened by 0.02 of the screen width left and
// right and by 0.02 of the screen height above and below, each edge kept on
// the screen, filled in palette index 0.
void clear_box(Graphics& g, float x1, float x2, float top, float bottom);

// The closed outline of the box.
void outline_box(Graphics& g, float x1, float x2, float y1, float y2, int colour);

// The box filled in the colour.
void fill_box_in_class(Graphics& g, float x1, float x2, float y1, float y2, int colour);

// One line between two world points.
void draw_segment(Graphics& g, float x1, float y1, float x2, float y2, int colour);

// Hatches the rectangle with parallel lines rising to the right at `angle`
// degrees from the horizontal, `spacing` apart (perpendicular), the first one
// `spacing` from the top left corner. The angle is first folded into 0 to 90
// (subtracting 90 while above 90, adding 90 while below 0) and the folded
// value written back. An angle of exactly 0 or 90 gives horizontal or
// vertical lines; a spacing of 0 or less, or an angle or spacing that is not
// a number, draws nothing.
void draw_arc_marker(Graphics& g, float x_left, float x_right, float y_top, float y_bottom, float spacing,
                     float& angle, int colour);

// The integer at (x, y), right-aligned in 1 to 5 characters (node numbers
// reach 44500); asterisks fill the field for a negative number or one above
// 99999.
void int_label_in_colour(Graphics& g, float x, float y, long long n, int colour);

// The text of an integer label: n < 10 takes 1 character, < 100 two,
// < 1000 three, < 10000 four, otherwise five.
std::string int_label_text(long long n);

}  // namespace zandor::toolkit
