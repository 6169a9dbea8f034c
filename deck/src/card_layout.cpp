#include "zandor/deck/card_layout.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <sstream>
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

namespace {

// The cards of a composed file as the input reader joins them: each card's
// physical lines and its columns joined.
struct JoinedCard {
  int first_line = 0;  // from 1
  std::vector<std::string_view> lines;
  std::string text;
};

template <class Each>
void for_each_card(std::string_view text, Each each) {
  int line = 0;
  JoinedCard card;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view physical = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++line;
    if (card.lines.empty()) card.first_line = line;
    card.lines.push_back(physical);
    // The reader takes 80 columns of a line and goes on to the next where a
    // backslash stands among them.
    const std::string_view read = physical.substr(0, 80);
    const std::size_t slash = read.find('\\');
    card.text += read.substr(0, slash);
    if (slash != std::string_view::npos && !text.empty()) continue;
    each(card);
    card = JoinedCard{};
  }
}

// What the input reader's read_reals gives for `key` on `card`: the values
// (NaN where none is given), how many it took, and whether it refused the
// card. The card is read whole, past the columns the run keeps, so that a
// card too long for the run is compared value for value with its shorter
// form.
struct CardReals {
  std::vector<double> values;
  std::size_t taken = 0;
  bool refused = false;

  bool operator==(const CardReals& o) const {
    if (taken != o.taken || refused != o.refused || values.size() != o.values.size()) return false;
    for (std::size_t k = 0; k < values.size(); ++k)
      if (std::bit_cast<std::uint64_t>(values[k]) != std::bit_cast<std::uint64_t>(o.values[k])) return false;
    return true;
  }
};

CardReals card_reals(std::string_view card, char key, std::size_t count, bool skip_column_key = true) {
  std::istringstream none;
  SilentEcho echo;
  ReaderOptions options;
  options.blank_key_skips_column_key = skip_column_key;
  FreeFormatReader reader(none, echo, options);
  InputCard& c = reader.card();
  c.text.assign(std::max<std::size_t>(card.size(), InputCard::capacity), ' ');
  for (std::size_t k = 0; k < card.size(); ++k)
    c.text[k] = static_cast<char>(std::toupper(static_cast<unsigned char>(card[k])));
  std::size_t length = card.size();
  while (length > 1 && c.text[length - 1] == ' ') --length;
  c.length = static_cast<int>(std::max<std::size_t>(length, 1));
  CardReals r;
  r.values.assign(count, std::numeric_limits<double>::quiet_NaN());
  try {
    r.taken = reader.read_reals(key, r.values);
  } catch (const ValueBeyondStore&) {
    r.refused = true;
  }
  return r;
}

// The value the reader gives for `text` read right after a key's "=" or
// after a separator; NaN where it does not take the text as one value.
double value_in_place(const std::string& text, bool after_key) {
  const CardReals r = card_reals((after_key ? "V=" : "V=0 ") + text + " 7", 'V', 3);
  const std::size_t at = after_key ? 0 : 1;
  if (r.refused || r.taken != at + 2 || r.values[at + 1] != 7.0) return std::numeric_limits<double>::quiet_NaN();
  return r.values[at];
}

bool same_value(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// The forms of the number D x 10^q (D its significant digits): plain, and
// with an exponent after D as a whole number or after its first digit.
std::vector<std::string> decimal_forms(const std::string& sign, const std::string& digits, int q) {
  const int n = static_cast<int>(digits.size());
  std::string plain;
  if (q >= 0) {
    plain = digits + std::string(static_cast<std::size_t>(q), '0');
  } else if (n + q > 0) {
    plain = digits.substr(0, static_cast<std::size_t>(n + q)) + "." + digits.substr(static_cast<std::size_t>(n + q));
  } else {
    plain = "." + std::string(static_cast<std::size_t>(-(n + q)), '0') + digits;
  }
  std::vector<std::string> forms{sign + plain};
  if (q != 0) forms.push_back(sign + digits + "E" + std::to_string(q));
  if (n > 1) forms.push_back(sign + digits.substr(0, 1) + "." + digits.substr(1) + "E" + std::to_string(q + n - 1));
  return forms;
}

bool numeric_text(std::string_view t) {
  bool digit = false;
  for (const char c : t) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digit = true;
    } else if (std::string_view(".+-*/E").find(c) == std::string_view::npos) {
      return false;
    }
  }
  return digit;
}

}  // namespace

std::optional<OverlongCard> overlong_card(std::string_view text) {
  std::optional<OverlongCard> found;
  for_each_card(text, [&found](const JoinedCard& card) {
    if (!found && card.text.size() > data_line_capacity) found = OverlongCard{card.first_line, card.text.size()};
  });
  return found;
}

std::string shortest_real_text(double value, bool after_key) {
  if (!std::isfinite(value)) return {};
  std::string best;
  const auto consider = [&](const std::string& text) {
    if ((best.empty() || text.size() < best.size()) && same_value(value_in_place(text, after_key), value)) best = text;
  };
  if (value == 0.0) {
    // Read after a separator, a minus is a subtraction from 0, which loses
    // the sign of a zero; a product keeps it.
    if (!std::signbit(value)) return "0";
    consider("-0");
    consider("0*-1");
    return best;
  }
  const std::string sign = value < 0.0 ? "-" : "";
  const double magnitude = std::fabs(value);
  // The fewest digits that give the value. A number the reader takes whole
  // is rounded once, but one read after a separator with a minus and an
  // exponent is scaled by a power it forms step by step: its digits are
  // those typed, not always those nearest the value, so each count of
  // digits is tried from one.
  char buffer[64];
  for (int digits = 1; digits <= 17 && best.empty(); ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, magnitude);
    const std::string text(buffer);
    const std::size_t e = text.find('e');
    std::string d;
    for (std::size_t k = 0; k < e; ++k)
      if (text[k] != '.') d += text[k];
    int q = std::atoi(text.c_str() + e + 1) - (static_cast<int>(d.size()) - 1);
    while (d.size() > 1 && d.back() == '0') {
      d.pop_back();
      ++q;
    }
    for (const std::string& form : decimal_forms(sign, d, q)) consider(form);
  }
  // A fraction typed as a quotient (1/3) has no short decimal: a whole
  // number over a small one is tried while it would be the shorter text.
  constexpr double whole_limit = 0x1p53;
  for (int below = 2; below <= 99999; ++below) {
    const std::string under = std::to_string(below);
    if (!best.empty() && sign.size() + under.size() + 2 >= best.size()) break;
    const double over = std::nearbyint(magnitude * below);
    if (over < 1.0 || over >= whole_limit || over / below != magnitude) continue;
    std::snprintf(buffer, sizeof buffer, "%.0f", over);
    consider(sign + buffer + "/" + under);
  }
  return best;
}

std::string compact_card(std::string_view card) {
  struct Item {
    enum class Kind { key, value, word } kind;
    std::string text;
    bool after_key = false;  // a value as the card has it: right after its key's "="
  };
  std::vector<Item> items;
  std::size_t at = 0;
  while (at < card.size()) {
    if (card[at] == ' ') {
      ++at;
      continue;
    }
    const std::size_t end = std::min(card.find(' ', at), card.size());
    const std::string_view token = card.substr(at, end - at);
    at = end;
    const std::size_t eq = token.rfind('=');
    std::string_view rest = token;
    if (eq != std::string_view::npos) {
      items.push_back({Item::Kind::key, std::string(token.substr(0, eq + 1))});
      rest = token.substr(eq + 1);
    }
    bool first = eq != std::string_view::npos;
    while (!rest.empty()) {
      const std::size_t comma = std::min(rest.find(','), rest.size());
      const std::string piece(rest.substr(0, comma));
      rest.remove_prefix(std::min(comma + 1, rest.size()));
      if (piece.empty()) {
        first = false;
        continue;
      }
      items.push_back({numeric_text(piece) ? Item::Kind::value : Item::Kind::word, piece, first});
      first = false;
    }
  }

  std::string out = !card.empty() && card[0] == ' ' ? " " : "";
  // Where the text stands right after a key's "=" or at the card's first
  // column, a value is read without a separator before it.
  bool keyed = out.empty();
  for (const Item& item : items) {
    std::string text = item.text;
    bool separated = !item.after_key;
    if (item.kind == Item::Kind::value) {
      if (const double v = value_in_place(item.text, item.after_key); !std::isnan(v)) {
        const std::string joined = keyed ? shortest_real_text(v, true) : std::string();
        const std::string apart = shortest_real_text(v, false);
        if (!joined.empty() && (apart.empty() || joined.size() <= apart.size() + 1)) {
          text = joined;
          separated = false;
        } else if (!apart.empty()) {
          text = apart;
          separated = true;
        }
      }
    } else if (item.kind == Item::Kind::key) {
      separated = !out.empty();
    }
    if (separated && (out.empty() || out.back() != ' ')) out += ' ';
    out += text;
    keyed = item.kind == Item::Kind::key;
  }

  // Every key of the card, and its values read without a key, must read as
  // they did.
  const std::size_t count = items.size() + 2;
  for (const bool skip : {true, false}) {
    if (!(card_reals(card, ' ', count, skip) == card_reals(out, ' ', count, skip))) return std::string(card);
  }
  for (char key = '0'; key <= 'Z'; ++key) {
    if (!std::isalnum(static_cast<unsigned char>(key))) continue;
    if (!(card_reals(card, key, count) == card_reals(out, key, count))) return std::string(card);
  }
  return out;
}

std::string compact_overlong_cards(std::string_view text) {
  std::ostringstream out;
  for_each_card(text, [&out](const JoinedCard& card) {
    const bool written_here = std::all_of(card.lines.begin(), card.lines.end(),
                                          [](std::string_view l) { return l.size() <= physical_line_text + 1; });
    if (card.text.size() > data_line_capacity && written_here) {
      write_wrapped_line(out, compact_card(card.text));
      return;
    }
    for (const std::string_view line : card.lines) out << line << '\n';
  });
  std::string compacted = out.str();
  // The file's last line keeps the end it had.
  if (!text.empty() && text.back() != '\n' && !compacted.empty()) compacted.pop_back();
  return compacted;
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
