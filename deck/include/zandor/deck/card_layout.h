#pragma once
// How every line of the input file is built. A data line is formatted from a
// line layout in the edit-descriptor notation (Iw, Fw.d, Ew.d, Gw.d, A, Aw,
// nX, 'text', repeat counts and groups), squeezed to single blanks between
// tokens with the trailing zeros of each number dropped, and continued over
// physical lines of at most 79 characters ending in " \". Readers find the
// values by their keys and their order, never by column.
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "zandor/common/fortran_format.h"
#include "zandor/common/input_reader.h"

namespace zandor::deck {

// The longest card the input reader holds whole. A data line is written
// whole: cut, it would read as other values (a wall's load factors of a
// thousand cases losing their last ones), so a longer one is found by
// overlong_card and the file refused.
inline constexpr std::size_t data_line_capacity = InputCard::capacity;
// Text columns of one physical line; a continued one adds the backslash.
inline constexpr std::size_t physical_line_text = 78;

// The fewest significant digits that read as the value's 4 bytes or one of
// their two neighbours, without an exponent unless the value is very large or
// very small: the value a person typed into a 4-byte field, as text.
std::string plain_real(double value);

// The fewest significant digits of `value` (up to 17), in the same plain
// form, whose number as the input reader reads it `fits`; empty when none
// does.
std::string plain_real_where(double value, const std::function<bool(double read)>& fits);

// The value the input reader gives for the text of one number.
double input_value(const std::string& text);

// The layout filled with the values, left to right. When the values run out
// the line ends at the next value field (the text before it is written).
// A value too wide for its field is written as G15.7 instead of asterisks,
// so every value reaches the file. A real whose field the reader would not
// give back as the very value held is written as the fewest digits that do
// (where no plain decimal does, the reader's exact forms: products and
// quotients).
std::string format_data_line(std::string_view layout, std::span<const FieldArg> values);

// Tokens separated by single blanks from column 1; in a number with a point
// and only digits after it the trailing zeros go (1.50000 -> 1.5,
// 0.12300E+05 -> 0.123E+05) and a bare "." becomes "0.0".
std::string squeeze_line(std::string_view line);

// Writes the line without its trailing blanks, cut at a blank into physical
// lines of at most 78 characters, each but the last followed by "\"; a
// number longer than 78 characters is cut in its middle.
void write_wrapped_line(std::ostream& out, std::string_view line);

// A card of a composed file that the input reader would cut: its first
// physical line (from 1) and the columns it joins to.
struct OverlongCard {
  int line = 0;
  std::size_t columns = 0;
};

// The first card of `text` longer than data_line_capacity once its
// continued lines are joined as the input reader joins them.
std::optional<OverlongCard> overlong_card(std::string_view text);

// The shortest text the input reader turns into `value` itself (a zero's
// sign too), read right after a key's "=" (`after_key`) or after a
// separator: no leading zero, no padding, an exponent or a small quotient
// ("1/3") where shorter. Empty where no such text is found.
std::string shortest_real_text(double value, bool after_key);

// A card (its continued lines joined) in the shortest form that every key
// of it reads back as the same values: each number in its shortest text,
// one blank between values, a key's first value against its "=", no commas.
// Words and integers are kept as they stand, as is the card's leading
// blank. The card itself where the shorter form would read otherwise.
std::string compact_card(std::string_view card);

// `text` with each card longer than data_line_capacity written in its
// compact form (compact_card), wrapped again; every other line byte for
// byte as it stands.
std::string compact_overlong_cards(std::string_view text);

// One data line: formatted, squeezed and written wrapped.
void put_line(std::ostream& out, std::string_view layout, std::span<const FieldArg> values);
void put_line(std::ostream& out, std::string_view layout, std::initializer_list<FieldArg> values = {});

// A comment line: "C", a blank, and the text in 78 columns. The blank in
// column 2 keeps "C" + text from spelling a section header, and a backslash
// in the text is written "/" since every reader continues a line holding one.
std::string comment_line_text(std::string_view text);
void write_comment_line(std::ostream& out, std::string_view text);

}  // namespace zandor::deck
