#pragma once
// Typed-text entry echoed in the graphics area, and the boxes that ask for a
// line of text.
//
// A text field is a fixed-length character field (a std::string whose size
// is the field length). Typing stores one character per key from the
// field's start; a full field takes no more characters (they are neither
// stored, drawn nor counted). Enter or Escape ends the entry (Escape keeps
// what was typed) and blanks the position after the last character stored,
// when that lies within the field. Backspace takes back the last character.
// Control keys and function or arrow keys (code 0 and a second code) are no
// characters. Keys pressed before the field started are dropped, not typed
// into it. The typed length returned is the count of characters stored:
// 0 when nothing was typed.
#include <optional>
#include <string>
#include <string_view>

#include "zandor/toolkit/graphics.h"

namespace zandor::toolkit {

// Reads keys into the field, echoing each character at (x, y) onward in the
// current text colour, 10.0 world units a character; a taken-back character
// is erased by a white rectangle from 12.0 below to 16.0 above the line,
// 13.0 wide. Returns the count of characters stored. With `share` below 1
// the font, the advance and the erasing rectangle are that share of their
// size, so a long field fits a given width.
int read_typed_text(Graphics& g, float x, float y, std::string& field, float share = 1.0f);

// The same, also telling whether characters were typed past the field's end
// (dropped), so that a reader can refuse an entry it did not get whole.
struct TypedKeys {
  int count = 0;
  bool dropped = false;
};
TypedKeys read_typed_keys(Graphics& g, float x, float y, std::string& field, float share = 1.0f);

struct TextEntry {
  std::string text;      // the field, blank-padded to its length
  int count = 0;         // characters stored; 0 when nothing was typed
  bool dropped = false;  // characters typed past the field's end were dropped
};

// Typed entry of up to `length` characters (at most 80) at (x, y) in the
// colour; the text comes back blank-padded to `length`. Nothing is read, and
// nothing comes back, when the colour is the no-colour role.
std::optional<TextEntry> read_text_field(Graphics& g, float x, float y, int length, int colour,
                                         float share = 1.0f);

// The entry box with two prompt lines, a "?" and the typed entry; erased
// afterwards. A field too long for the box at full size widens the box to
// the dialog's width and, where that is still too narrow, is echoed in a
// smaller font (not below 0.6 of its size), so the whole field stays inside.
TextEntry text_entry_box(Graphics& g, std::string_view line1, std::string_view line2, int length);

// The entry box with three prompt lines.
TextEntry prompt_entry_box(Graphics& g, std::string_view line1, std::string_view line2, std::string_view line3,
                           int length);

// A two-line prompt area from x = 0 to `right` and from `bottom` to the
// screen's top, with the typed entry read straight into the caller's field.
// The area is left on the screen. Returns the count of characters stored
// and whether more were typed than the field holds.
TypedKeys prompt_at_mark(Graphics& g, std::string_view line1, std::string_view line2, float right, float bottom,
                   std::string& field);

}  // namespace zandor::toolkit
