#include "deck_text.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <sstream>
#include <vector>

#include "zandor/common/input_reader.h"

namespace zandor::deck {

double reader_value(const std::string& text) {
  std::ostringstream card;
  write_card(card, " " + text);
  std::istringstream in(card.str());
  SilentEcho echo;
  FreeFormatReader reader(in, echo);
  reader.read_card();
  std::array<double, 1> v{std::nan("")};
  try {
    reader.read_reals(' ', v);
  } catch (const ValueBeyondStore&) {
    return std::nan("");  // a text the reader refuses gives back no value
  }
  return v[0];
}

namespace {

bool same(double a, double b) { return a == b && std::signbit(a) == std::signbit(b); }

// v = m * 2^e with m a whole number below 2^53, written as products and
// quotients of powers of two no larger than 2^52, each exact in the reader.
std::string exact_text(double v) {
  int e = 0;
  const double f = std::frexp(v, &e);  // v = f * 2^e, 0.5 <= |f| < 1
  const double m = std::ldexp(f, 53);
  e -= 53;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.0f", m);
  std::string text = buf;
  while (e != 0) {
    const int step = e > 0 ? std::min(e, 52) : std::max(e, -52);
    std::snprintf(buf, sizeof buf, "%.0f", std::ldexp(1.0, std::abs(step)));
    text += (step > 0 ? "*" : "/") + std::string(buf);
    e -= step;
  }
  return text;
}

// The decimal of `digits` significant digits as a whole number over a power
// of ten ("15/1000"): a quotient of two exact values is rounded once, where
// the reader's digit-by-digit fraction may round at every digit. Empty when
// the power would not be exact.
std::string decimal_quotient(double v, int digits) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.*E", digits - 1, v);
  const std::string text = buf;
  const std::size_t e = text.find('E');
  std::string mantissa;
  for (char c : text.substr(0, e))
    if (c != '.') mantissa += c;
  const int last = std::stoi(text.substr(e + 1)) - (digits - 1);  // power of ten of the last digit
  if (last >= 0 || last < -15) return {};
  return mantissa + "/1" + std::string(static_cast<std::size_t>(-last), '0');
}

}  // namespace

bool reads_back_as(const std::string& text, double v) { return same(reader_value(text), v); }

std::string real_text(double v) {
  // A value no number gives (a model's overflow) is written as one that
  // both programs refuse where they read it, naming its key, never as a
  // word the reader would take as 0.
  if (!std::isfinite(v)) return std::signbit(v) ? "-1E39" : "1E39";
  if (v == 0.0 && !std::signbit(v)) return "0";
  // A leading minus before a value on a line of positional values reads as
  // a subtraction from 0.0, which loses the sign of a zero; a product keeps it.
  if (v == 0.0) return "0*-1";
  char buf[40];
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*G", digits, v);
    const std::string text = buf;
    if (same(reader_value(text), v)) return text;
    const std::string quotient = decimal_quotient(v, digits);
    if (!quotient.empty() && same(reader_value(quotient), v)) return quotient;
  }
  const std::string text = exact_text(v);
  if (same(reader_value(text), v)) return text;
  return buf;
}

void write_card(std::ostream& out, std::string_view text) {
  constexpr std::size_t columns = 80;
  while (text.size() > columns) {
    // A line goes on where its backslash stands, so a break between values
    // keeps a blank before the backslash; a value longer than a line is
    // continued in its middle.
    std::size_t cut = text.rfind(' ', columns - 2);
    if (cut == std::string_view::npos || cut == 0) {
      cut = columns - 1;
      out << text.substr(0, cut) << "\\\n";
    } else {
      out << text.substr(0, cut) << " \\\n";
    }
    text.remove_prefix(cut);
  }
  out << text << '\n';
}

}  // namespace zandor::deck
