#pragma once
// How the deck's writer puts values on cards so that the reader gives back
// exactly the values it holds.
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

#include "zandor/common/reader_echo.h"

namespace zandor::deck {

// An echo for the writer's own readings: what it reads is never shown.
class SilentEcho final : public ReaderEcho {
 public:
  void screen(std::string_view) override {}
  void report(std::span<const std::string>) override {}
};

// The shortest decimal text that the input reader turns back into `v`
// itself. The reader accumulates digits one by one rather than rounding
// correctly, so a text is tried before it is taken; a value no decimal text
// gives back is written as an integer times powers of two, which the reader
// evaluates without rounding.
std::string real_text(double v);

// The value the input reader gives for `text`.
double reader_value(const std::string& text);

// Whether the input reader turns `text` into `v` itself (a zero's sign too).
bool reads_back_as(const std::string& text, double v);

// One card: physical lines of at most 80 columns, continued by a backslash
// between values.
void write_card(std::ostream& out, std::string_view text);

}  // namespace zandor::deck
