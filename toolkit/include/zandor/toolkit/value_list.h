#pragma once
// The reader of numbers typed into the pre-processor: a list of values, each
// a small expression evaluated strictly from left to right (no precedence:
// 1+2*3 is 9), with decimal exponents (E, D, e or d: 1.5E3, 2E-2) and
// standard reinforcing bars ("#8" is the area of a number 8 bar in the
// model's units). Blanks and commas separate values. The arithmetic is in
// 8-byte reals and each finished value is stored as a 4-byte real.
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zandor/common/units.h"

namespace zandor::toolkit {

// Reads one unsigned number from `position` (0-based; moved past what was
// read): an optional "-" and then "+", blanks and commas skipped, digits with
// an optional "." (a second "." starts the fraction again, so 1.2.3 is 1.5).
// The first other character, or the end, ends it and is not consumed. A
// position past the end reads as a blank.
double parse_number_token(std::string_view text, std::size_t& position);

// The area of standard bar `size` in the units of the model: square inches
// in kips and inches (and the mixed form), square metres in kN and m, square
// millimetres in kN and mm. Sizes 3 to 11, 14 and 18 are known (within
// 0.001); any other size is taken as 1.0 square inch.
double bar_area(double size, UnitsOption units);

// Reads up to values.size() values from the text and returns how many were
// stored. A text of nothing but blanks and commas changes no value and
// returns 0. Any other text first sets every value to 0, then stores values
// from the first on. A value that ends in an operator at the end of the
// text, a division by zero, or a result too large for a 4-byte real ends the
// reading without storing that value. A character that is no part of an
// expression, a blank or a comma (as the x of "7x") ends the reading after
// the value before it is stored.
int parse_real_list(std::string_view text, std::span<float> values, UnitsOption units);

// How a typed entry reads when every character of it must belong to its
// values.
enum class TypedReading {
  values,         // every value read and finite in 4 bytes
  empty,          // nothing but blanks and commas: the values stay as they were
  not_a_number,   // a character that is no part of a value ("abc", "nan", "x1",
                  // "1.2.3", "5*"), or a division by zero
  too_many,       // more values than the entry takes ("1,5" for one value)
  too_large,      // a value beyond the 4-byte range (1E39, 1E308, 40 digits)
  too_long,       // more characters typed than the field holds
};

struct TypedValues {
  TypedReading reading = TypedReading::empty;
  std::vector<float> values;  // those read (at most the number asked for)
  bool ok() const { return reading == TypedReading::values; }
};

// Reads up to `most` values from typed text by the rules of parse_real_list,
// but strictly: the entry is refused, and no value taken, unless the whole
// text is values and every value is finite as a 4-byte real. A sign, a
// number, an operator and a bar size read as parse_real_list reads them
// ("5e-4", "2*3", "#8", "-5", "3 -5"); a number needs a digit.
TypedValues read_typed_values(std::string_view typed, std::size_t most, UnitsOption units);

// The two lines of the message that refuses an entry (typed as shown), in
// the words of the editors' other refusals; empty lines when it is read.
std::array<std::string, 2> typed_refusal(std::string_view typed, std::size_t most, TypedReading reading);

}  // namespace zandor::toolkit
