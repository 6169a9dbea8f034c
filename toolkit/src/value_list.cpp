#include "zandor/toolkit/value_list.h"

#include <cmath>
#include <limits>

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

double parse_number_token(std::string_view text, std::size_t& position) {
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
      fraction_digits = 0;
    } else if (c >= '0' && c <= '9') {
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
  return negative ? -number : number;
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
  int stored = 0;
  std::size_t position = 0;
  std::size_t k = 0;
  while (k < values.size() && position < text.size()) {
    char operation = '=';
    double acc = 0.0;
    for (;;) {
      const double number = parse_number_token(text, position);
      switch (operation) {
        case '=':
          acc = number;
          break;
        case '*':
          acc *= number;
          break;
        case '/':
          if (number == 0.0) return stored;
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
      const char c = at(text, position);
      if (!is_operator(c)) break;
      operation = c;
      ++position;
      if (position >= text.size()) return stored;  // an operator ends the text: no value
    }
    const float value = static_cast<float>(acc);
    if (!std::isfinite(value)) return stored;
    values[k] = value;
    ++stored;
    const char c = at(text, position);
    if (c != ' ' && c != ',') return stored;
    ++k;
  }
  return stored;
}

}  // namespace zandor::toolkit
