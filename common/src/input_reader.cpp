#include "zandor/common/input_reader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>
#include <vector>

namespace zandor {

namespace {

constexpr int line_columns = 80;
constexpr int header_columns = section_header_columns;

bool is_separator(char c) { return c == ' ' || c == ','; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// A real raised to an integer power by repeated squaring, the way the
// compiled power operator forms it, so that 1.5E-3 is 1.5 x 0.1^3 exactly as
// the input files have always been read.
double integer_power(double base, std::int64_t m) {
  double r = 1.0;
  while (true) {
    if (m & 1) r *= base;
    m /= 2;
    if (m == 0) break;
    base *= base;
  }
  return r;
}

// x times 10^m: by an exact power of ten where there is one (10^22 is the
// largest double that is), so that the product or quotient is rounded once.
double scale_by_power_of_ten(double x, std::int64_t m) {
  constexpr std::int64_t exact = 22;
  const std::int64_t k = m < 0 ? -m : m;
  if (k <= exact) {
    const double p = integer_power(10.0, k);
    return m < 0 ? x / p : x * p;
  }
  return x * (m < 0 ? integer_power(0.1, k) : integer_power(10.0, k));
}

// The shortest text that reads back to the value.
std::string format_value(double x) {
  std::array<char, 32> buffer{};
  const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x);
  return std::string(buffer.data(), r.ptr);
}

// The (1X,80A1) lines of the columns 1..length of a card.
std::vector<std::string> card_lines(std::string_view text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size(); at += line_columns) {
    lines.push_back(" " + std::string(text.substr(at, line_columns)));
  }
  return lines;
}

}  // namespace

FreeFormatReader::FreeFormatReader(std::istream& in, ReaderEcho& echo, ReaderOptions options)
    : in_(in), echo_(echo), options_(options) {}

bool FreeFormatReader::next_line(std::string& line) {
  if (!std::getline(in_, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  line_tail_.clear();
  if (line.size() > static_cast<std::size_t>(line_columns)) {
    line_tail_ = line.substr(line_columns);
    std::replace(line_tail_.begin(), line_tail_.end(), '\t', ' ');
    line.resize(line_columns);
  }
  std::replace(line.begin(), line.end(), '\t', ' ');
  return true;
}

void FreeFormatReader::rewind() {
  in_.clear();
  in_.seekg(0, std::ios::beg);
}

char FreeFormatReader::column(int c) const {
  if (c < 1 || c > card_.length) return ' ';
  return card_.at(c);
}

double FreeFormatReader::narrow(double x) const {
  return options_.single_precision_reals ? static_cast<double>(static_cast<float>(x)) : x;
}

void FreeFormatReader::warn(std::string_view message) {
  const std::string line(message);
  echo_.screen(line);
  echo_.report(std::span<const std::string>(&line, 1));
  echo_bad_card();
}

// ---------------------------------------------------------------------------
// Sections

bool FreeFormatReader::find_section(std::string_view key_in) {
  std::string key(key_in.substr(0, std::min<std::size_t>(key_in.size(), 6)));
  section_ = key.substr(0, std::min(key.find(' '), key.size()));
  key.resize(6, ' ');
  const bool seeking_problem = key == "PROBLE";
  problem_left_open_ = false;

  rewind();
  if (!in_) return false;

  // Reads the next line's ten header columns, upper-cased up to a ':'.
  auto next_header = [&](std::string& cols) {
    if (!next_line(line_)) return false;
    cols.assign(line_.substr(0, std::min<std::size_t>(line_.size(), header_columns)));
    cols.resize(header_columns, ' ');
    for (char& c : cols) {
      if (c == ':') break;
      c = upper(c);
    }
    return true;
  };
  auto leading_blanks = [](const std::string& cols) {
    std::size_t b = 0;
    while (b < cols.size() && cols[b] == ' ') ++b;
    return b;
  };
  // Characters beyond column 10 never match: only ten columns are read.
  auto spells = [](const std::string& cols, std::size_t b, const std::string& k) {
    for (std::size_t i = 0; i < k.size(); ++i) {
      if (k[i] == ' ') return true;
      if (b + i >= cols.size() || cols[b + i] != k[i]) return false;
    }
    return true;
  };

  std::string cols;
  bool problem_met = false;
  long line_number = 0;
  long problem_line = 0;  // pre-processor guard: line of the PROBLEM header
  while (next_header(cols)) {
    ++line_number;
    const std::size_t b = leading_blanks(cols);
    const bool problem_header = spells(cols, b, "PROBLE");

    if (options_.header_guard == HeaderGuard::problem_to_colon_line) {
      if (!seeking_problem && !problem_met && problem_header) {
        problem_met = true;
        // The two title lines may hold any text (even "Job: Pier 3" or a
        // line starting with LOAD); then the section runs to its ':' line.
        problem_left_open_ = true;
        for (int title = 0; title < 2; ++title) {
          if (!next_line(line_)) return false;
        }
        bool closed = false;
        while (!closed && next_line(line_)) {
          closed = line_.substr(0, header_columns).find(':') != std::string::npos;
        }
        if (!closed) return false;
        problem_left_open_ = false;
        continue;
      }
      if (spells(cols, b, key)) return true;
    } else {
      if (!problem_met && problem_header) {
        problem_met = true;
        problem_line = line_number;
      }
      if (!spells(cols, b, key)) continue;
      const bool full_key = key.find(' ') == std::string::npos;
      if (line_number > problem_line + 3 || (full_key && problem_met && line_number == problem_line)) {
        return true;
      }
    }
  }
  return false;
}

std::optional<std::string> FreeFormatReader::read_text_line(int width) {
  width = std::clamp(width, 0, line_columns);
  if (!next_line(line_)) return std::nullopt;
  std::string text = line_.substr(0, std::min<std::size_t>(line_.size(), static_cast<std::size_t>(width)));
  text.resize(static_cast<std::size_t>(width), ' ');
  return text;
}

// ---------------------------------------------------------------------------
// Cards

void FreeFormatReader::upcase_input_line() {
  int length = std::clamp(card_.length, 0, InputCard::capacity);
  for (int c = 1; c <= length; ++c) {
    char& ch = card_.text[static_cast<std::size_t>(c - 1)];
    if (ch == ':') {
      length = c - 1;
      break;
    }
    ch = upper(ch);
  }
  while (length > 0 && card_.at(length) == ' ') --length;
  card_.length = std::max(length, 1);
}

void FreeFormatReader::read_card() { read_card(options_.comments); }

void FreeFormatReader::read_card(CommentCards comments) {
  card_past_end_ = false;
  while (true) {
    std::fill(card_.text.begin(), card_.text.end(), ' ');
    card_unread_.clear();
    int start = 1;
    card_.length = line_columns;
    while (true) {
      if (!next_line(line_)) {
        at_end_ = true;
        card_past_end_ = true;
        if (options_.end_of_file == EndOfFile::report) {
          const std::vector<std::string> message = {
              "", std::string(end_of_input_message), ""};
          for (const auto& m : message) echo_.screen(m);
          echo_.report(message);
          echo_bad_card();
        } else {
          card_.length = 1;
        }
        // Whatever a dangling continuation had gathered is not data.
        std::fill(card_.text.begin(), card_.text.end(), ' ');
        return;
      }
      // Columns start..length take the line, padded with blanks.
      const std::size_t count = static_cast<std::size_t>(card_.length - start + 1);
      const std::size_t taken = std::min(count, line_.size());
      std::copy_n(line_.begin(), taken, card_.text.begin() + (start - 1));
      std::fill_n(card_.text.begin() + (start - 1) + static_cast<std::ptrdiff_t>(taken), count - taken, ' ');
      const auto slash = card_.text.find('\\', static_cast<std::size_t>(start - 1));
      const bool continued = slash != std::string::npos && slash < static_cast<std::size_t>(card_.length);
      // Only 80 columns of a line are read. Text past them is lost data
      // unless a remark (':') or a continuation ('\\') ended the line first.
      const bool remark = card_.view().find(':') != std::string_view::npos;
      if (!continued && !remark) {
        std::string_view tail(line_tail_);
        tail = tail.substr(0, tail.find(':'));
        const auto first = tail.find_first_not_of(' ');
        if (first != std::string_view::npos) {
          const auto last = tail.find_last_not_of(' ');
          if (!card_unread_.empty()) card_unread_ += ' ';
          card_unread_ += tail.substr(first, last - first + 1);
        }
      }
      if (!continued) break;
      start = static_cast<int>(slash) + 1;
      card_.length = std::min(start + line_columns - 1, InputCard::capacity);
    }

    const char first = card_.at(1);
    if (first == 'C' || first == 'c') {
      if (comments == CommentCards::keep) return;
      std::string_view text = card_.view();
      while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
      echo_.comment(text);
      upcase_input_line();
      if (comments == CommentCards::echo_and_skip) {
        for (const auto& line : card_lines(card_.view())) echo_.screen(line);
      }
      continue;
    }
    upcase_input_line();
    if (!card_unread_.empty()) {
      warn(" *** Warning - The input line below runs past column 80; \"" + card_unread_ +
           "\" past it is not read");
    }
    return;
  }
}

void FreeFormatReader::echo_bad_card() {
  const auto lines = card_lines(card_.view());
  echo_.report(lines);
  for (const auto& line : lines) echo_.screen(line);
}

// ---------------------------------------------------------------------------
// Values

std::optional<int> FreeFormatReader::key_start(char key, bool skip_column_key) const {
  if (key == ' ') {
    if (skip_column_key && column(2) == '=') return 3;
    return 1;
  }
  for (int c = 1; c < card_.length; ++c) {
    if (card_.at(c) == key && card_.at(c + 1) == '=') return c + 2;
  }
  return std::nullopt;
}

void FreeFormatReader::read_ints(char key, std::span<int> values) {
  if (values.empty()) return;
  const auto start = key_start(key, false);
  if (!start) return;
  std::fill(values.begin(), values.end(), 0);

  int p = *start;
  for (auto& value : values) {
    while (p <= card_.length && is_separator(card_.at(p))) ++p;
    if (p > card_.length) return;
    const int first = p;
    bool minus = false;
    if (column(p) == '-') {
      minus = true;
      ++p;
    }
    if (column(p) == '+') {
      minus = false;
      ++p;
    }
    // 64-bit accumulation, held below the 4-byte range's bound once passed,
    // so that a long digit string is refused instead of wrapping.
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<int>::max()} + 1;
    std::int64_t magnitude = 0;
    while (p <= card_.length && !is_separator(card_.at(p))) {
      const char ch = card_.at(p);
      if (!is_digit(ch)) {
        if (!starts_key(p, first)) not_a_number(key, first, p, "0");
        return;
      }
      magnitude = std::min(magnitude * 10 + (ch - '0'), limit + 1);
      ++p;
    }
    const std::int64_t signed_value = minus ? -magnitude : magnitude;
    if (signed_value > std::numeric_limits<int>::max() || signed_value < std::numeric_limits<int>::min()) {
      warn(std::string(" *** Warning - Integer out of range") +
           (key == ' ' ? std::string() : std::string(" after ") + key + "=") +
           " in the input line below; it and the values after it are set to 0");
      return;
    }
    value = static_cast<int>(signed_value);
  }
}

bool finite_in_store(double value, double scale) {
  // The largest finite float, and half its last place above it: a value
  // below that rounds to the largest float, one at or past it to infinity.
  constexpr double largest = std::numeric_limits<float>::max();
  constexpr double half_place = 0x1p103;  // FLT_MAX = (2 - 2^-23) 2^127
  const double scaled = std::fabs(value) * std::max(scale, 1.0);
  return std::fabs(value) < largest + half_place && scaled < largest + half_place;
}

double FreeFormatReader::parse_real_token(int& position) { return scan_real_token(position, nullptr); }

double FreeFormatReader::out_of_range(std::string_view text) const {
  const bool minus = text.starts_with('-');
  if (text.find("e-") != std::string_view::npos) return minus ? -0.0 : 0.0;
  return minus ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
}

bool FreeFormatReader::starts_key(int p, int first) const {
  // Nothing of a number before it: a character and its '=' are the next
  // key, where a positional list ends (a digit key such as 1= too, and E=,
  // which the expression reader takes for an exponent of nothing). A ':' is the remark of a card that holds
  // nothing before it.
  if (column(p) == ':' || column(first) == ':') return true;
  // A section's header read as values where a section's list ends (an empty
  // BATTER before LOAD) reads as 0, as a blank card does.
  if (first == 1 || card_.view().substr(0, static_cast<std::size_t>(first - 1)).find_first_not_of(' ') ==
                        std::string_view::npos) {
    if (!section_header_key(card_.view()).empty()) return true;
  }
  return column(first + 1) == '=' && p <= first + 1;
}

void FreeFormatReader::not_a_number(char key, int first, int end, std::string_view taken) {
  while (end <= card_.length && !is_separator(card_.at(end))) ++end;
  const std::string text(card_.view().substr(static_cast<std::size_t>(first - 1),
                                             static_cast<std::size_t>(std::max(end - first, 0))));
  const std::string where = key == ' ' ? std::string() : std::string(" after ") + key + "=";
  warn(" *** Warning - \"" + text + "\"" + where + " in the input line below is not a number; it is taken as " +
       std::string(taken) + " and the values after it as 0");
}

double FreeFormatReader::convert(std::string_view text) const {
  // Correctly rounded: the nearest double (or float) to the decimal text,
  // so that 16286, 16286.0 and 1.6286E4 are one number.
  if (options_.single_precision_reals) {
    float f = 0.0F;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), f);
    if (r.ec == std::errc::result_out_of_range) return out_of_range(text);
    return r.ec == std::errc() ? static_cast<double>(f) : 0.0;
  }
  double d = 0.0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), d);
  if (r.ec == std::errc::result_out_of_range) return out_of_range(text);
  return r.ec == std::errc() ? d : 0.0;
}

double FreeFormatReader::scan_real_token(int& position, std::string* decimal) {
  bool minus = false;
  if (column(position) == '-') {
    minus = true;
    ++position;
  }
  if (column(position) == '+') {
    minus = false;
    ++position;
  }
  if (decimal != nullptr) decimal->clear();
  if (position > card_.length) return 0.0;
  while (is_separator(column(position))) {
    ++position;
    if (position > card_.length) return 0.0;
  }
  // The digits and point as typed; a second point restarts the fraction
  // (1.2.3 is 1.2 + 0.3): what came before it is added as its own number.
  std::string text = minus ? "-" : "";
  const std::size_t head = text.size();
  bool point = false;
  bool restarted = false;
  double before = 0.0;
  while (true) {
    const char ch = column(position);
    if (ch == ' ' || ch == ',') break;
    if (ch == '.') {
      if (point) {
        before = narrow(before + convert(text));
        text.resize(head);
        restarted = true;
      }
      text.push_back('.');
      point = true;
    } else if (is_digit(ch)) {
      text.push_back(ch);
    } else {
      break;  // not consumed: an operator or the end of the values
    }
    ++position;
  }
  if (decimal != nullptr && !restarted && text.find_first_of("0123456789") != std::string::npos) *decimal = text;
  const double value = narrow(before + convert(text));
  return minus && value == 0.0 ? -0.0 : value;
}

int FreeFormatReader::read_int(char key, int current) {
  read_ints(key, std::span<int>(&current, 1));
  return current;
}

double FreeFormatReader::read_real(char key, double current) {
  read_reals(key, std::span<double>(&current, 1));
  return current;
}

std::size_t FreeFormatReader::read_reals(char key, std::span<double> values) {
  std::size_t taken = 0;
  if (values.empty()) return taken;
  const auto start = key_start(key, options_.blank_key_skips_column_key);
  if (!start) return taken;
  std::fill(values.begin(), values.end(), 0.0);

  const std::string where = key == ' ' ? std::string() : std::string(" after ") + key + "=";
  int p = *start;
  for (auto& value : values) {
    // The card may end before this value; a sign after blanks is left to the
    // token scanner (it reads as a subtraction from 0.0).
    int q = p;
    while (q <= card_.length && is_separator(card_.at(q))) ++q;
    if (q > card_.length) return taken;

    // The decimal text of the value while it is one number: an exponent
    // after it makes one decimal number with it (1.6286E4 is 16286).
    std::string decimal;
    double acc = scan_real_token(p, &decimal);
    if (!std::isfinite(acc)) {
      warn(" *** Warning - A value" + where +
           " in the input line below is too large; it and the values after it are set to 0.0");
      return taken;
    }
    bool one_number = !decimal.empty();
    while (true) {
      const char op = column(p);
      if (op != '*' && op != '/' && op != '+' && op != '-' && op != 'E') break;
      ++p;
      if (p > card_.length) return taken;  // an operator ends the card: the value is not taken
      const double number = parse_real_token(p);
      switch (op) {
        case '*': acc = narrow(acc * number); break;
        case '/':
          if (number == 0.0) {
            warn(" *** Warning - Division by zero" + where +
                 " in the input line below; that value and the values after it are set to 0.0");
            return taken;
          }
          acc = narrow(acc / number);
          break;
        case '+': acc = narrow(acc + number); break;
        case '-': acc = narrow(acc - number); break;
        default: {
          // The exponent is truncated towards zero: 1E2.7 is 100. Beyond
          // 4000 any non-zero value overflows or vanishes, so the count is
          // bounded before it becomes an integer.
          const double magnitude = std::min(std::trunc(std::fabs(number)), 4000.0);
          const auto m = static_cast<std::int64_t>(magnitude);
          // A zero stays zero however large the power (no 0 x infinity).
          if (m != 0 && acc != 0.0) {
            if (one_number) {
              acc = convert(decimal + (number > 0.0 ? "e" : "e-") + std::to_string(m));
            } else {
              acc = narrow(scale_by_power_of_ten(acc, number > 0.0 ? m : -m));
            }
          }
          break;
        }
      }
      one_number = false;
      if (!std::isfinite(acc)) {
        warn(" *** Warning - A value" + where +
             " in the input line below is too large; it and the values after it are set to 0.0");
        return taken;
      }
    }
    if (!finite_in_store(acc, options_.store_scale))
      throw ValueBeyondStore{section_, key, acc, options_.store_scale, std::string(card_.view())};
    const char end = column(p);
    if (!is_separator(end) && !starts_key(p, q)) {
      not_a_number(key, q, p, format_value(acc));
      value = acc;
      return taken + 1;
    }
    value = acc;
    ++taken;
    if (!is_separator(end)) return taken;
  }
  return taken;
}

void FreeFormatReader::read_words(char key, std::span<std::string> words, int width) {
  if (words.empty()) return;
  const auto start = key_start(key, options_.blank_key_skips_column_key);
  if (!start) return;
  for (auto& w : words) w.clear();

  int p = *start;
  for (auto& word : words) {
    while (p <= card_.length && is_separator(card_.at(p))) ++p;
    if (p > card_.length) return;
    while (!is_separator(column(p))) {
      if (p > card_.length) return;
      if (static_cast<int>(word.size()) >= width) {
        ++p;  // surplus characters of a long word are dropped
        continue;
      }
      if (column(p + 1) == '=') return;  // the next key
      word.push_back(card_.at(p));
      ++p;
    }
    if (p > card_.length) return;
  }
}

void read_unkeyed_ints(FreeFormatReader& reader, std::span<int> values) {
  InputCard& card = reader.card();
  const InputCard as_read = card;
  int c = 1;
  while (c <= card.length) {
    if (is_separator(card.at(c))) {
      ++c;
    } else if (c < card.length && card.at(c + 1) == '=') {
      int end = c + 2;
      while (end <= card.length && is_separator(card.at(end))) ++end;
      while (end <= card.length && !is_separator(card.at(end))) ++end;
      std::fill(card.text.begin() + (c - 1), card.text.begin() + (end - 1), ' ');
      c = end;
    } else {
      while (c <= card.length && !is_separator(card.at(c))) ++c;
    }
  }
  reader.read_ints(' ', values);
  card = as_read;
}

}  // namespace zandor
