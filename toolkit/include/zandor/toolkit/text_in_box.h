#pragma once
// Text placed in a box of the screen: left-aligned or centred between x1 and
// x2 at height y. A colour code equal to the no-colour role draws nothing.
#include <string>
#include <string_view>
#include <vector>

#include "zandor/toolkit/graphics.h"

namespace zandor::toolkit {

// The length a text field counts with: up to its last non-blank character,
// the whole field when it is all blank, and at least 1.
int trimmed_length(std::string_view text);

// Pixels kept clear between a box's outline and its text on either side:
// ink one pixel off a line reads as touching it.
constexpr int text_clearance = 4;
// The pixels a text may take between x1 and x2, the clearance kept on both sides.
int text_room(const Graphics& g, float x1, float x2);

void text_at(Graphics& g, float x, float y, std::string_view text);
// The text at (x, y) in the current text colour, in a smaller font when it
// would pass x2 (as text_left_in_box).
void text_at_within(Graphics& g, float x, float y, std::string_view text, float x2);
// A text wider than its box in the current font is drawn in a smaller one
// that fits (down to 0.6 of the size, below which the strokes run together,
// and smaller still only where that would cross the box); the text itself
// is never cut or replaced.
// The text at (x1, y).
void text_left_in_box(Graphics& g, std::string_view text, float x1, float x2, float y, int colour);
// The whole field, trailing blanks included, centred by the width its inked
// part is drawn with (a line of wide letters such as "mm" is wider than its
// count of characters).
void text_centred_in_box(Graphics& g, std::string_view text, float x1, float x2, float y, int colour);
// The text centred between x1 and x2 at y by the width its inked part is
// drawn with, in the current text colour (smaller when it would not fit, as
// text_left_in_box); trailing blanks take no room.
void text_centred_within(Graphics& g, float x1, float x2, float y, std::string_view text);
// The text broken into lines that each fit `room` pixels in the current
// font: at each line end, at blanks where it can, inside a word only where
// the word alone is wider than the room. Blanks at a break are dropped; a
// blank text (or a blank part between line ends) gives no line.
std::vector<std::string> wrapped_lines(const Graphics& g, std::string_view text, int room);

// Placed as text_centred_in_box.
void text_right_in_box(Graphics& g, std::string_view text, float x1, float x2, float y, int colour);

}  // namespace zandor::toolkit
