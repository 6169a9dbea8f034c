/*
 * Builds one card of the input file token by token. Each public method turns its values into text
 * and hands it to token, which keeps the current line in line_ and flushes it to out_ with a
 * trailing backslash when the next token would pass column 77. Calls chain through the returned
 * reference. end, which the destructor also runs, writes the last line once.
 */
#include "card_writer.h"

#include <cmath>
#include <string>

#include "deck_text.h"

namespace zandor::deck::detail {

namespace {

// The reader reads columns 1 to 80; a line that goes on ends with a
// backslash in a column within them, which the next line replaces.
constexpr std::size_t last_text_column = 77;

}  // namespace

void CardWriter::token(std::string_view text, bool joined) {
  const std::size_t width = text.size() + (joined ? 0 : 1);
  // A line holding only spaces is never flushed, so a token too long for any line still goes onto
  // it. Example: with 75 characters held, an unjoined "1.5" needs 4, and 79 > 77 wraps it.
  if (line_.size() + width > last_text_column && line_.find_first_not_of(' ') != std::string::npos) {
    out_ << line_ << " \\\n";
    line_.clear();
    // The new line starts empty, so the token gets one leading space even if it was to be joined.
    joined = false;
  }
  if (!joined) line_ += ' ';
  line_ += text;
}

CardWriter& CardWriter::positional(const std::vector<int>& values) {
  for (const int v : values) token(std::to_string(v), false);
  return *this;
}

CardWriter& CardWriter::positional(const std::vector<double>& values) {
  for (const double v : values) token(real_text(v), false);
  return *this;
}

CardWriter& CardWriter::key(char k, int value) { return key(k, std::vector<int>{value}); }

CardWriter& CardWriter::key(char k, double value) { return key(k, std::vector<double>{value}); }

CardWriter& CardWriter::key(char k, const std::vector<int>& values) {
  std::size_t n = values.size();
  while (n > 1 && values[n - 1] == 0) --n;
  token(std::string(1, k) + '=' + (values.empty() ? std::string("0") : std::to_string(values[0])), false);
  for (std::size_t i = 1; i < n; ++i) token(std::to_string(values[i]), false);
  return *this;
}

CardWriter& CardWriter::key(char k, const std::vector<double>& values) {
  token(std::string(1, k) + '=', false);
  // The first value is joined to "K=", giving "K=1.5", while an empty list leaves "K=" alone.
  for (std::size_t i = 0; i < values.size(); ++i) token(real_text(values[i]), i == 0);
  return *this;
}

CardWriter& CardWriter::whole_key(char k, const std::vector<double>& values) {
  token(std::string(1, k) + '=', false);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const double v = values[i];
    // Negative zero stays real text so that its sign survives. The 1e9 bound keeps the cast to
    // long long in range.
    const bool whole = v == std::trunc(v) && std::abs(v) < 1.0e9 && !(v == 0.0 && std::signbit(v));
    token(whole ? std::to_string(static_cast<long long>(v)) : real_text(v), i == 0);
  }
  return *this;
}

CardWriter& CardWriter::key(char k, const std::vector<std::string>& words) {
  token(std::string(1, k) + '=', false);
  bool joined = true;
  for (const std::string& w : words) {
    if (w.empty()) break;
    token(w, joined);
    joined = false;
  }
  return *this;
}

CardWriter& CardWriter::lists(std::initializer_list<RealList> lists) {
  // The first pass writes lists holding at least read values, and the second writes the short
  // ones, so those come last. Lists holding no value are skipped.
  for (const bool full : {true, false}) {
    for (const RealList& l : lists) {
      if (l.held->value && (l.held->value->size() >= l.read) == full) key(l.key, *l.held);
    }
  }
  return *this;
}

void CardWriter::end() {
  if (ended_) return;
  ended_ = true;
  out_ << line_ << '\n';
}

}  // namespace zandor::deck::detail
