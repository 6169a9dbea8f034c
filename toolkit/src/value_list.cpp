#include "zandor/toolkit/value_list.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "zandor/common/standard_bars.h"

namespace zandor::toolkit {

namespace {

char at(std::string_view text, std::size_t position) { return position < text.size() ? text[position] : ' '; }

bool is_operator(char c) {
  switch (c) {
    case '*':
    case '/':
    case '+':
    case '-':
    case 'E':
    case 'D':
    case 'e':
    case 'd':
    case '#':
      return true;
    default:
      return false;
  }
}

// Beyond this an exponent turns any non-zero value into zero or infinity,
// so the count is bounded before it is used.
constexpr double max_exponent = 4000.0;

}  // namespace

namespace {

// A number token and what it held: the digits make a number, a second "."
// makes none (parse_real_list reads 1.2.3 as 1.5; a strict reading refuses it).
struct Token {
  double value = 0.0;
  bool digits = false;
  bool second_point = false;
};

Token number_token(std::string_view text, std::size_t& position) {
  Token t;
  bool negative = false;
  if (at(text, position) == '-') {
    negative = true;
    ++position;
  }
  if (at(text, position) == '+') {
    negative = false;
    ++position;
  }
  while (position < text.size() && (text[position] == ' ' || text[position] == ',')) ++position;
  double number = 0.0;
  int fraction_digits = -1;  // -1 before the point
  for (; position < text.size(); ++position) {
    const char c = text[position];
    if (c == '.') {
      if (fraction_digits >= 0) t.second_point = true;
      fraction_digits = 0;
    } else if (c >= '0' && c <= '9') {
      t.digits = true;
      const double d = c - '0';
      if (fraction_digits < 0) {
        number = 10.0 * number + d;
      } else {
        ++fraction_digits;
        number += d * std::pow(0.1, fraction_digits);
      }
    } else {
      break;
    }
  }
  t.value = negative ? -number : number;
  return t;
}

// Where a reading of a list stopped.
enum class Stop {
  end,         // the text is read; what is left is blanks and commas
  full,        // every value asked for is stored and more text follows
  stray,       // a character that is no part of a value
  no_digits,   // a number without a digit, or with two points
  dangling,    // an operator ends the text
  divide_by_zero,
  not_finite,  // beyond the 4-byte range
};

struct Scan {
  int stored = 0;
  Stop stop = Stop::end;
};

// The one reading of a list behind parse_real_list and read_typed_values.
// A number without digits reads as 0 in parse_real_list; `strict` stops
// there unless it is the empty left side of a leading sign ("3 -5") or of
// a bar ("#8").
Scan scan_list(std::string_view text, std::span<float> values, UnitsOption units, bool strict) {
  Scan s;
  std::size_t position = 0;
  std::size_t k = 0;
  while (k < values.size() && position < text.size()) {
    char operation = '=';
    double acc = 0.0;
    for (;;) {
      const Token t = number_token(text, position);
      const char next = at(text, position);
      // A bar's size follows its "#" with nothing before it; a leading sign
      // reads as an empty left side less or plus the number.
      const bool empty_left = next == '#' || (operation == '=' && (next == '-' || next == '+'));
      if (strict && ((!t.digits && !empty_left) || t.second_point)) {
        s.stop = Stop::no_digits;
        return s;
      }
      const double number = t.value;
      switch (operation) {
        case '=':
          acc = number;
          break;
        case '*':
          acc *= number;
          break;
        case '/':
          if (number == 0.0) {
            s.stop = Stop::divide_by_zero;
            return s;
          }
          acc /= number;
          break;
        case '+':
          acc += number;
          break;
        case '-':
          acc -= number;
          break;
        case '#':
          acc = bar_area(number, units);
          break;
        default: {  // an exponent
          const double m = std::min(std::trunc(std::fabs(number)), max_exponent);
          if (m > 0.0) acc *= std::pow(number > 0.0 ? 10.0 : 0.1, m);
          break;
        }
      }
      if (!is_operator(next)) break;
      operation = next;
      ++position;
      if (position >= text.size()) {  // an operator ends the text: no value
        s.stop = Stop::dangling;
        return s;
      }
    }
    const float value = static_cast<float>(acc);
    if (!std::isfinite(value)) {
      s.stop = Stop::not_finite;
      return s;
    }
    values[k] = value;
    ++s.stored;
    const char c = at(text, position);
    if (c != ' ' && c != ',') {
      s.stop = Stop::stray;
      return s;
    }
    ++k;
  }
  if (text.find_first_not_of(" ,", position) != std::string_view::npos) s.stop = Stop::full;
  return s;
}

}  // namespace

double parse_number_token(std::string_view text, std::size_t& position) {
  return number_token(text, position).value;
}

double bar_area(double size, UnitsOption units) {
  double area = 1.0;
  for (const StandardBar& b : standard_bars) {
    if (std::fabs(size - b.size) <= 0.001) {
      area = b.area;
      break;
    }
  }
  return area * unit::area_of_square_inch(units);
}

int parse_real_list(std::string_view text, std::span<float> values, UnitsOption units) {
  // An empty entry leaves the values as they were.
  if (text.find_first_not_of(" ,") == std::string_view::npos) return 0;
  for (float& v : values) v = 0.0f;
  return scan_list(text, values, units, false).stored;
}

TypedValues read_typed_values(std::string_view typed, std::size_t most, UnitsOption units) {
  TypedValues r;
  if (typed.find_first_not_of(" ,") == std::string_view::npos) return r;
  std::vector<float> values(most, 0.0f);
  const Scan s = scan_list(typed, values, units, true);
  switch (s.stop) {
    case Stop::end:
      r.reading = TypedReading::values;
      values.resize(static_cast<std::size_t>(s.stored));
      r.values = std::move(values);
      break;
    case Stop::full:
      r.reading = TypedReading::too_many;
      break;
    case Stop::not_finite:
      r.reading = TypedReading::too_large;
      break;
    case Stop::stray:
    case Stop::no_digits:
    case Stop::dangling:
    case Stop::divide_by_zero:
      r.reading = TypedReading::not_a_number;
      break;
  }
  return r;
}

std::array<std::string, 2> typed_refusal(std::string_view typed, std::size_t most, TypedReading reading) {
  // The entry as typed, cut to what the message box's line holds.
  std::string shown(typed.substr(0, std::min<std::size_t>(typed.find_last_not_of(' ') + 1, typed.size())));
  shown.erase(0, std::min(shown.find_first_not_of(' '), shown.size()));
  if (shown.size() > 20) shown = shown.substr(0, 17) + "...";
  switch (reading) {
    case TypedReading::values:
    case TypedReading::empty:
      return {};
    case TypedReading::not_a_number:
      return {"Not a number: " + shown, "Renter value"};
    case TypedReading::too_many:
      return {(most == 1 ? std::string("One value only, not ") : std::to_string(most) + " values only, not ") + shown,
              "(a decimal point is a .)"};
    case TypedReading::too_large:
      return {"Too large a number: " + shown, "Renter value (at most 3.4E+38)"};
    case TypedReading::too_long:
      return {"More characters typed than", "the field holds: Renter value"};
  }
  return {};
}

}  // namespace zandor::toolkit
