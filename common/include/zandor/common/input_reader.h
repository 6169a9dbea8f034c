#pragma once
// The free-format reader of the keyed text input file, shared by the engine and
// the pre-processor: sections found by a six-character header key, cards
// (logical lines, continued by a backslash, upper-cased up to the remark),
// values taken by a one-letter key followed by '='.
#include <cstdint>
#include <istream>
#include <span>
#include <string>
#include <string_view>

namespace zandor {

// Where the reader's messages go. The engine sends report lines through its
// page rule; the pre-processor has no report.
class ReaderEcho {
 public:
  virtual ~ReaderEcho() = default;
  virtual void screen(std::string_view line) = 0;
  // Applies the page rule for lines.size() lines, then writes them.
  virtual void report(std::span<const std::string> lines) = 0;
};

// The current logical input line.
struct InputCard {
  static constexpr int capacity = 4000;
  int length = 1;  // significant characters, 1..4000
  std::string text = std::string(capacity, ' ');
  // Column c (1-based) of the card.
  char at(int c) const { return text[static_cast<std::size_t>(c - 1)]; }
};

// Where the two programs' readers differ.
struct ReaderOptions {
  bool echo_comments = true;  // comment cards shown on the screen
};

class FreeFormatReader {
 public:
  FreeFormatReader(std::istream& in, ReaderEcho& echo, ReaderOptions options = {});

  // Positions the input just after the header line of the section; false when
  // the end of the file came first. Searches from the start every time.
  bool find_section(std::string_view key);
  void read_card();
  // A blank key ' ' reads positional values. Absent key: values unchanged.
  void read_ints(char key, std::span<int> values);
  void read_reals(char key, std::span<double> values);
  void read_words(char key, std::span<std::string> words, int width);
  void echo_bad_card();
  void upcase_input_line();
  // Scans one number of a real expression from the 1-based column `position`,
  // advancing it past what it consumes.
  double parse_real_token(int& position);

  const InputCard& card() const { return card_; }
  InputCard& card() { return card_; }

 private:
  std::istream& in_;
  ReaderEcho& echo_;
  ReaderOptions options_;
  InputCard card_;
};

}  // namespace zandor
