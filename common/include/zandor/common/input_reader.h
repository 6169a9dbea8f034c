#pragma once
// The free-format reader of the keyed text input file, shared by the engine and
// the pre-processor: sections found by a six-character header key, cards
// (logical lines, continued by a backslash, upper-cased up to the remark),
// values taken by a one-letter key followed by '='.
//
// Columns are numbered from 1 as in the file: a card column is a position in
// the input line, and the reader's rules are stated in columns.
//
// Physical lines: a trailing CR is stripped, a tab reads as one blank (so a tab
// separates values like a blank), and only columns 1 to 80 are read.
#include <cstdint>
#include <istream>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "zandor/common/reader_echo.h"
#include "zandor/common/section_headers.h"

namespace zandor {

// The current logical input line.
struct InputCard {
  static constexpr int capacity = 4000;
  int length = 1;  // significant characters, 1..4000
  std::string text = std::string(capacity, ' ');
  // Column c (1-based) of the card.
  char at(int c) const { return text[static_cast<std::size_t>(c - 1)]; }
  // Columns 1..length.
  std::string_view view() const { return std::string_view(text).substr(0, static_cast<std::size_t>(length)); }
};

// What read_card does with a card whose column 1 holds "C" or "c".
enum class CommentCards {
  echo_and_skip,  // engine: shown on the screen (1X,80A1), then the next card is read
  skip,           // pre-processor, comment flag 1: dropped silently
  keep,           // pre-processor, other flags: returned as read, not upper-cased
};

// Which lines after the first PROBLEM header can never be a section header.
enum class HeaderGuard {
  // Engine: the PROBLEM header, its two title lines and every line up to the
  // first line holding ':' in its first ten columns.
  problem_to_colon_line,
  // Pre-processor: a header is accepted only on a line numbered more than
  // three past the PROBLEM header (more than 3 when none came yet); the key
  // "PROBLE" itself is accepted on the PROBLEM header line.
  title_lines_by_count,
};

// What read_card does at the end of the file.
enum class EndOfFile {
  report,  // engine: error message on screen and report, the card echoed, a blank card
  silent,  // pre-processor: a blank card of length 1, no message
};

// Where the two programs' readers differ. The defaults are the engine's.
struct ReaderOptions {
  CommentCards comments = CommentCards::echo_and_skip;
  HeaderGuard header_guard = HeaderGuard::problem_to_colon_line;
  EndOfFile end_of_file = EndOfFile::report;
  // read_reals and read_words with the blank key start in column 3 when
  // column 2 holds '=' (the engine); the pre-processor always starts in column 1.
  bool blank_key_skips_column_key = true;
  // The pre-processor evaluates real expressions in 4-byte arithmetic.
  bool single_precision_reals = false;
  // The largest factor by which a program scales a value it reads into the
  // units it holds it in (12 where feet are held as inches): a real read is
  // refused (ValueBeyondStore) when it, or it times this factor, is beyond
  // the largest finite 4-byte real, the store both programs keep a model's
  // values in.
  double store_scale = 1.0;
};

// A real value the reader refuses: finite as read, but not finite in a
// 4-byte store once scaled by ReaderOptions::store_scale. Both programs stop
// on it in one set of words (zandor/deck/stored_value_stop.h).
struct ValueBeyondStore {
  std::string section;  // the header key of the section read, as searched
  char key = ' ';       // ' ' for a positional value
  double value = 0.0;   // as evaluated
  double scale = 1.0;   // the store_scale it was refused under
  std::string line;     // the card, columns 1 to its length
};

// Whether `value` times `scale` is finite in a 4-byte real (rounded to
// nearest, as a narrowing conversion rounds).
bool finite_in_store(double value, double scale);

class FreeFormatReader {
 public:
  FreeFormatReader(std::istream& in, ReaderEcho& echo, ReaderOptions options = {});

  // Positions the input just after the header line of the section; false when
  // the end of the file came first. Searches from the start every time. The key
  // is compared up to its sixth character or its first blank, so "PILE" and
  // "PILE  " both find "PILECAP".
  bool find_section(std::string_view key);
  // The store_scale of the values read from now on.
  void set_store_scale(double scale) { options_.store_scale = scale; }

  // Reads the next card; at the end of the file the card is blank.
  void read_card();
  // As read_card with the comment handling of this call only.
  void read_card(CommentCards comments);
  // A blank key ' ' reads positional values. Absent key: values unchanged.
  // Present key: all values cleared first, then filled from the left.
  void read_ints(char key, std::span<int> values);
  // Returns how many values the card gave (0 for an absent key), so that a
  // caller can tell a value typed as 0 from one not typed.
  std::size_t read_reals(char key, std::span<double> values);
  // One value: the first value after the key, or `current` when the key is
  // absent (a present key with no value gives 0).
  int read_int(char key, int current);
  double read_real(char key, double current);
  // Each word holds at most `width` characters, without padding; a cleared word is empty.
  void read_words(char key, std::span<std::string> words, int width);
  void echo_bad_card();
  void upcase_input_line();
  // Scans one number of a real expression from the 1-based column `position`,
  // advancing it past what it consumes.
  double parse_real_token(int& position);

  // The next physical line as text (title lines): not upper-cased, no
  // continuation, cut or blank-padded to `width` columns (at most 80).
  // Nothing at the end of the file.
  std::optional<std::string> read_text_line(int width);

  // Whether the current card gives the key ("K=" anywhere on it); the blank
  // key is always given.
  bool has_key(char key) const { return key_start(key, false).has_value(); }

  // True once a read_card met the end of the file.
  bool at_end() const { return at_end_; }
  // True when the last read_card met the end of the file (its card is the
  // blank one past the end); a section found again reads on from its header.
  bool card_past_end() const { return card_past_end_; }
  // True when the last find_section (engine's guard) came to the end of the
  // file inside the PROBLEM section: no line holding ':' in its first ten
  // columns follows the two title lines, so no header after it is ever found.
  bool problem_left_open() const { return problem_left_open_; }

  const InputCard& card() const { return card_; }
  InputCard& card() { return card_; }
  const ReaderOptions& options() const { return options_; }

 private:
  bool next_line(std::string& line);
  void rewind();
  // Column where the values of `key` start; nothing when the key is absent.
  std::optional<int> key_start(char key, bool skip_column_key) const;
  // The character of column c; columns outside 1..length read as blanks.
  char column(int c) const;
  void warn(std::string_view message);
  double narrow(double x) const;
  // The nearest double (float for single_precision_reals) to a decimal
  // number's text; 0 for a text without digits.
  double convert(std::string_view text) const;
  double out_of_range(std::string_view text) const;
  // parse_real_token, giving the number's decimal text in `decimal` (empty
  // when the number is not one decimal number as typed).
  double scan_real_token(int& position, std::string* decimal);
  // Whether column p, where a value stopped, opens the next key.
  bool starts_key(int p, int first) const;
  // The warning of a value that holds letters or other characters
  // (1X7, NAN, INF): the text from column `first`, and the value taken.
  void not_a_number(char key, int first, int end, std::string_view taken);

  std::istream& in_;
  ReaderEcho& echo_;
  ReaderOptions options_;
  InputCard card_;
  std::string line_;  // scratch of the physical line in hand
  // What the line in hand held past column 80 (not read), and that text
  // gathered for the card being read where it would have been data.
  std::string line_tail_;
  std::string card_unread_;
  std::string section_;  // the key of the last section searched for
  bool at_end_ = false;
  bool card_past_end_ = false;
  bool problem_left_open_ = false;
};

// The positional (unkeyed) integers of a card on which every key takes one
// value, wherever they stand: the blank key alone reads from column 1 and
// stops at the first key, so "U=1 V=1.00 3" would give none. Each key with
// its value is blanked on a copy, the rest read as by read_ints(' ', values);
// the card in hand is left as it was.
void read_unkeyed_ints(FreeFormatReader& reader, std::span<int> values);

}  // namespace zandor
