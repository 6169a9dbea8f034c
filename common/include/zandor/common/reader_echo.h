#pragma once
// The input reader's messages, apart from the reader: what takes them (the
// diagnostics sink) need not see the reader.
#include <span>
#include <string>
#include <string_view>

namespace zandor {

// The reader's message when a card is asked for past the end of the file or
// past a line that cannot be read; the card as it stands follows it.
inline constexpr std::string_view end_of_input_message = " *** ERROR IN READING THE FOLLOWING INPUT (FREE) ***";

// Where the reader's messages go. The engine appends them to its diagnostics
// sink (SinkEcho, diagnostics.h); the pre-processor has no report.
class ReaderEcho {
 public:
  virtual ~ReaderEcho() = default;
  virtual void screen(std::string_view line) = 0;
  // Lines that stay together on one page of the report.
  virtual void report(std::span<const std::string> lines) = 0;
  // A comment card read_card passes over, as the file has it (not
  // upper-cased, trailing blanks dropped), before whatever it tells of the
  // card: a caller that keeps comments with the card they stand before
  // takes them here.
  virtual void comment(std::string_view card) { static_cast<void>(card); }
};

}  // namespace zandor
