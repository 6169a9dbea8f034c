#include "card_writer.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "zandor/common/input_reader.h"

namespace zandor::deck::detail {

namespace {

// The reader reads columns 1 to 80; a line that goes on ends with a
// backslash in a column within them, which the next line replaces.
constexpr std::size_t last_text_column = 77;

class SilentEcho final : public ReaderEcho {
 public:
  void screen(std::string_view) override {}
  void report(std::span<const std::string>) override {}
};

bool reads_back(const std::string& text, double value) {
  std::istringstream in(" X=" + text + "\n");
  SilentEcho echo;
  FreeFormatReader reader(in, echo);
  reader.read_card();
  std::array<double, 1> v{};
  return reader.read_reals('X', v) == 1 && v[0] == value && std::signbit(v[0]) == std::signbit(value);
}

// value = m x 2^e with an integer m of at most 53 bits, written as m and
// multiplications or divisions by powers of two the reader does exactly.
std::string exact_text(double value) {
  int e = 0;
  const double f = std::frexp(value, &e);
  const auto m = static_cast<long long>(std::ldexp(f, 53));
  e -= 53;
  std::string text = std::to_string(m);
  const char op = e < 0 ? '/' : '*';
  for (int left = std::abs(e); left > 0;) {
    const int step = std::min(left, 52);
    text += op + std::to_string(1LL << step);
    left -= step;
  }
  return text;
}

}  // namespace

std::string real_text(double value) {
  if (value == 0.0) return "0";
  std::array<char, 64> buffer{};
  const auto shortest = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  std::string text(buffer.data(), shortest.ptr);
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (reads_back(text, value)) return text;
  std::snprintf(buffer.data(), buffer.size(), "%.17G", value);
  text = buffer.data();
  if (reads_back(text, value)) return text;
  return exact_text(value);
}

void CardWriter::token(std::string_view text, bool joined) {
  const std::size_t width = text.size() + (joined ? 0 : 1);
  if (line_.size() + width > last_text_column && line_.find_first_not_of(' ') != std::string::npos) {
    out_ << line_ << " \\\n";
    line_.clear();
    joined = false;
  }
  if (!joined) line_ += ' ';
  line_ += text;
}

CardWriter& CardWriter::positional(const std::vector<int>& values) {
  for (const int v : values) token(std::to_string(v), false);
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
  for (std::size_t i = 0; i < values.size(); ++i) token(real_text(values[i]), i == 0);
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

void write_card_text(std::ostream& out, std::string_view text) {
  while (text.size() > last_text_column + 2) {
    out << text.substr(0, last_text_column) << "\\\n";
    text.remove_prefix(last_text_column);
  }
  out << text << '\n';
}

}  // namespace zandor::deck::detail
