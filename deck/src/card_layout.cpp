#include "zandor/deck/card_layout.h"

#include <cassert>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "deck_text.h"

namespace zandor::deck {

namespace {

// One item of a layout after its repeat counts are unrolled.
struct LayoutItem {
  enum class Kind { text, value } kind = Kind::text;
  std::string text;        // literal text, or the blanks of nX
  std::string descriptor;  // "F12.6", "G15.5", "I5", "A", "A3"
};

std::size_t read_count(std::string_view s, std::size_t& p) {
  std::size_t n = 0;
  while (p < s.size() && std::isdigit(static_cast<unsigned char>(s[p]))) n = n * 10 + static_cast<std::size_t>(s[p++] - '0');
  return n;
}

void skip_blanks(std::string_view s, std::size_t& p) {
  while (p < s.size() && s[p] == ' ') ++p;
}

[[noreturn]] void bad_layout(std::string_view layout) {
  throw std::invalid_argument("bad line layout: " + std::string(layout));
}

// Parses the items of a list up to its closing bracket (or the end).
void parse_list(std::string_view s, std::size_t& p, std::vector<LayoutItem>& out, std::string_view whole) {
  while (true) {
    skip_blanks(s, p);
    if (p >= s.size()) return;
    if (s[p] == ')') {
      ++p;
      return;
    }
    if (s[p] == ',') {
      ++p;
      continue;
    }
    const bool counted = std::isdigit(static_cast<unsigned char>(s[p])) != 0;
    const std::size_t count = counted ? read_count(s, p) : 1;
    skip_blanks(s, p);
    if (p >= s.size()) bad_layout(whole);
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(s[p])));
    if (c == '(') {
      ++p;
      std::vector<LayoutItem> group;
      parse_list(s, p, group, whole);
      for (std::size_t k = 0; k < count; ++k) out.insert(out.end(), group.begin(), group.end());
    } else if (c == '\'') {
      std::string text;
      ++p;
      while (true) {
        if (p >= s.size()) bad_layout(whole);
        if (s[p] == '\'') {
          if (p + 1 < s.size() && s[p + 1] == '\'') {
            text += '\'';
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        text += s[p++];
      }
      for (std::size_t k = 0; k < count; ++k) out.push_back({LayoutItem::Kind::text, text, {}});
    } else if (c == 'X') {
      ++p;
      out.push_back({LayoutItem::Kind::text, std::string(counted ? count : 1, ' '), {}});
    } else if (c == 'I' || c == 'F' || c == 'E' || c == 'G' || c == 'A') {
      std::string d(1, c);
      ++p;
      while (p < s.size() && (std::isdigit(static_cast<unsigned char>(s[p])) || s[p] == '.')) d += s[p++];
      for (std::size_t k = 0; k < count; ++k) out.push_back({LayoutItem::Kind::value, {}, d});
    } else {
      bad_layout(whole);
    }
  }
}

std::vector<LayoutItem> parse_layout(std::string_view layout) {
  std::size_t p = 0;
  skip_blanks(layout, p);
  if (p >= layout.size() || layout[p] != '(') bad_layout(layout);
  ++p;
  std::vector<LayoutItem> items;
  parse_list(layout, p, items, layout);
  return items;
}

FieldArg to_arg(const FieldValue& v) {
  if (const auto* i = std::get_if<std::int64_t>(&v)) return FieldArg(static_cast<long long>(*i));
  if (const auto* d = std::get_if<double>(&v)) return FieldArg(*d);
  return FieldArg(std::get<std::string>(v));
}

// True when `text` reads as the model's 4-byte value, or as one of its two
// neighbours: a value converted for the mixed form (120.96 pounds per cubic
// foot held per cubic inch and multiplied back) lands a unit in the last
// place beside the value typed, which is the one to write.
bool reads_as(const std::string& text, double value) {
  const std::size_t b = text.find_first_not_of(' ');
  if (b == std::string::npos) return false;
  const char* start = text.c_str() + b;
  char* end = nullptr;
  const float read = static_cast<float>(std::strtod(start, &end));
  if (end == start) return false;
  const float want = static_cast<float>(value);
  constexpr float inf = std::numeric_limits<float>::infinity();
  return read == want || read == std::nextafter(want, inf) || read == std::nextafter(want, -inf);
}

// `value` to `digits` significant digits, without an exponent unless the
// value is very large or very small.
std::string plain_digits(double value, int digits) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, value);
  const std::string text(buffer);
  const std::size_t e = text.find('e');
  const bool minus = text[0] == '-';
  std::string mantissa;
  for (std::size_t k = minus ? 1 : 0; k < e; ++k)
    if (text[k] != '.') mantissa += text[k];
  const int exponent = std::atoi(text.c_str() + e + 1);
  std::string out = minus ? "-" : "";
  if (exponent < -9 || exponent >= 15) {
    out += mantissa.substr(0, 1) + "." + mantissa.substr(1);
    const int a = std::abs(exponent);
    return out + (exponent < 0 ? "E-" : "E+") + (a < 10 ? "0" : "") + std::to_string(a);
  }
  if (exponent < 0) return out + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + mantissa;
  const auto whole = static_cast<std::size_t>(exponent + 1);
  if (mantissa.size() <= whole) return out + mantissa + std::string(whole - mantissa.size(), '0') + ".";
  return out + mantissa.substr(0, whole) + "." + mantissa.substr(whole);
}

// The fewest significant digits (up to `most`) whose plain text `fits`. The
// engine builds a number digit by digit and then scales it by its exponent,
// so 0.0000636 and 0.636E-04 reach it as two different values: a value typed
// 0.0000636 must be written so again for a saved file to analyse as the one
// retrieved.
template <class Fits>
std::string fewest_digits(double value, int most, Fits fits) {
  if (value == 0.0 || !std::isfinite(value)) return "0.";
  std::string text;
  for (int digits = 1; digits <= most; ++digits) {
    text = plain_digits(value, digits);
    if (fits(text)) break;
  }
  return text;
}

// The value in the form a person types it when that form reads back as the
// very value; else the reader's exact forms (real_text).
std::string exact_real(double value) {
  const auto exact = [value](const std::string& text) { return reads_back_as(text, value); };
  const std::string plain = fewest_digits(value, 17, exact);
  return exact(plain) ? plain : real_text(value);
}

// Whether the field's number, as it reaches the file (squeezed), reads back
// as the value.
bool field_reads_as(const std::string& field, double value) {
  std::string token = squeeze_line(field);
  if (!token.empty() && token.back() == ' ') token.pop_back();
  return reads_back_as(token, value);
}

std::string one_field(const std::string& descriptor, const FieldValue& value) {
  const FieldArg arg = to_arg(value);
  const std::vector<std::string> lines = format_lines("(" + descriptor + ")", std::span<const FieldArg>(&arg, 1));
  std::string field = lines.empty() ? std::string() : lines.front();
  const bool numeric = descriptor[0] != 'A' && !std::holds_alternative<std::string>(value);
  if (numeric && field.find('*') != std::string::npos) {
    // Asterisks would lose the value: the engine reads a number in any form.
    const std::vector<std::string> wide = format_lines("(1X,G15.7)", std::span<const FieldArg>(&arg, 1));
    field = wide.empty() ? field : wide.front();
  }
  if (const auto* v = std::get_if<double>(&value); v != nullptr && descriptor[0] != 'A' && descriptor[0] != 'I')
    if (field.find('E') != std::string::npos || !field_reads_as(field, *v))
      field = " " + exact_real(*v);
  return field;
}

}  // namespace

std::string plain_real(double value) {
  return fewest_digits(value, 9, [value](const std::string& text) { return reads_as(text, value); });
}

std::string plain_real_where(double value, const std::function<bool(double read)>& fits) {
  const auto test = [&fits](const std::string& text) { return fits(reader_value(text)); };
  const std::string text = fewest_digits(value, 17, test);
  return test(text) ? text : std::string();
}

double input_value(const std::string& text) { return reader_value(text); }

std::string format_data_line(std::string_view layout, std::span<const FieldArg> values) {
  std::vector<FieldValue> flat;
  for (const FieldArg& a : values) flat.insert(flat.end(), a.values().begin(), a.values().end());
  std::string line;
  std::size_t next = 0;
  for (const LayoutItem& item : parse_layout(layout)) {
    if (item.kind == LayoutItem::Kind::text) {
      line += item.text;
      continue;
    }
    if (next >= flat.size()) break;
    line += one_field(item.descriptor, flat[next++]);
  }
  assert(next == flat.size() && "more values than the layout has fields");
  return line;
}

std::string squeeze_line(std::string_view in) {
  std::string out;
  std::size_t i = 0;
  const std::size_t n = in.size();
  while (i < n) {
    if (in[i] == ' ') {
      ++i;
      continue;
    }
    const std::size_t start = i;
    std::size_t number_end = n;  // one past the number part
    std::size_t dot = std::string_view::npos;
    std::string_view exponent;
    std::size_t k = i;
    while (k < n && in[k] != ' ') {
      if (in[k] == '.') dot = k;
      if (in[k] == 'E' && k + 1 < n && (in[k + 1] == '+' || in[k + 1] == '-')) {
        number_end = k;
        std::size_t e = k + 2;  // the exponent's digits, three for E+308
        while (e < n && std::isdigit(static_cast<unsigned char>(in[e]))) ++e;
        exponent = in.substr(k, e - k);
        k = e;
        break;
      }
      ++k;
    }
    if (exponent.empty()) number_end = k;
    std::string number(in.substr(start, number_end - start));
    if (dot != std::string_view::npos) {
      const std::size_t d = dot - start;
      bool digits_only = true;
      for (std::size_t c = d + 1; c < number.size(); ++c)
        if (!std::isdigit(static_cast<unsigned char>(number[c]))) digits_only = false;
      if (digits_only)
        while (number.size() > d + 1 && number.back() == '0') number.pop_back();
    }
    if (number == ".") number = "0.0";
    out += number;
    out += exponent;
    out += ' ';
    i = k;
  }
  return out;
}

void write_wrapped_line(std::ostream& out, std::string_view line) {
  const std::size_t last = line.find_last_not_of(' ');
  const std::size_t length = last == std::string_view::npos ? 0 : last + 1;
  std::size_t s = 0;
  while (length - s > physical_line_text) {
    std::size_t b = s + physical_line_text - 1;
    while (b > s && line[b] != ' ') --b;
    if (line[b] != ' ') {
      // A number longer than a line (an exact quotient) is continued in its
      // middle: the reader joins the lines where the backslash stands.
      out << line.substr(s, physical_line_text) << "\\\n";
      s += physical_line_text;
      continue;
    }
    out << line.substr(s, b - s + 1) << "\\\n";
    s = b + 1;
  }
  out << line.substr(s, length - s) << '\n';
}

std::optional<OverlongCard> overlong_card(std::string_view text) {
  int line = 0;
  int first = 0;
  std::size_t columns = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view physical = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++line;
    if (columns == 0) first = line;
    // The reader takes 80 columns of a line and goes on to the next where a
    // backslash stands among them.
    physical = physical.substr(0, 80);
    const std::size_t slash = physical.find('\\');
    columns += slash == std::string_view::npos ? physical.size() : slash;
    if (slash != std::string_view::npos) continue;
    if (columns > data_line_capacity) return OverlongCard{first, columns};
    columns = 0;
  }
  if (columns > data_line_capacity) return OverlongCard{first, columns};
  return std::nullopt;
}

void put_line(std::ostream& out, std::string_view layout, std::span<const FieldArg> values) {
  write_wrapped_line(out, squeeze_line(format_data_line(layout, values)));
}

void put_line(std::ostream& out, std::string_view layout, std::initializer_list<FieldArg> values) {
  put_line(out, layout, std::span<const FieldArg>(values.begin(), values.size()));
}

std::string comment_line_text(std::string_view text) {
  std::string line = "C ";
  std::string body(text.substr(0, physical_line_text));
  for (char& c : body)
    if (c == '\\') c = '/';
  body.resize(physical_line_text, ' ');
  return line + body;
}

void write_comment_line(std::ostream& out, std::string_view text) { out << comment_line_text(text) << '\n'; }

}  // namespace zandor::deck
