#include "zandor/common/fortran_format.h"

#include <array>
#include <algorithm>
#include <cassert>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <ostream>
#include <shared_mutex>
#include <stdexcept>
#include <unordered_map>

// The numbers are produced by std::to_chars with an explicit precision, which
// rounds the exact binary value correctly with ties to even, locale-free; this
// is the rounding gfortran gets from the C library, so every field below
// matches gfortran's output digit for digit (the reference table in
// tests/data/fields_reference.txt was written by gfortran).

namespace zandor {

FieldArg::FieldArg(std::span<const double> v) {
  values_.reserve(v.size());
  for (double x : v) values_.emplace_back(x);
}

FieldArg::FieldArg(std::span<const int> v) {
  values_.reserve(v.size());
  for (int x : v) values_.emplace_back(std::int64_t{x});
}

FieldArg FieldArg::chars(std::string_view s) {
  FieldArg arg;
  arg.values_.reserve(s.size());
  for (char c : s) arg.values_.emplace_back(std::string(1, c));
  return arg;
}

namespace {
thread_local NonFiniteWatch* active_watch = nullptr;
}  // namespace

NonFiniteWatch::NonFiniteWatch() : outer_(active_watch) { active_watch = this; }

NonFiniteWatch::~NonFiniteWatch() { active_watch = outer_; }

void count_non_finite() {
  for (NonFiniteWatch* w = active_watch; w != nullptr; w = w->outer_) ++w->count_;
}

namespace {
thread_local OverflowWatch* active_overflow_watch = nullptr;
thread_local long long overflowed_total = 0;
}  // namespace

OverflowWatch::OverflowWatch() : outer_(active_overflow_watch) { active_overflow_watch = this; }

OverflowWatch::~OverflowWatch() { active_overflow_watch = outer_; }

void count_overflow() {
  ++overflowed_total;
  for (OverflowWatch* w = active_overflow_watch; w != nullptr; w = w->outer_) ++w->count_;
}

long long overflowed_fields() { return overflowed_total; }

namespace {

enum class Kind : std::uint8_t { text, i, f, e, g, a, x, t, tl, tr, slash, colon };

struct Item {
  Kind kind;
  int w = 0;   // field width; for X, T, TL, TR the count or column
  int d = 0;   // decimals (I: minimum digits, -1 when not given)
  int e = 0;   // exponent digits of Ew.dEe, 0 when not given
  std::uint32_t text_offset = 0;  // literal text in Layout::texts
  std::uint32_t text_length = 0;
};

bool is_data(Kind k) {
  return k == Kind::i || k == Kind::f || k == Kind::e || k == Kind::g || k == Kind::a;
}

// A layout with its repeats expanded, so that writing is one pass over items.
struct Layout {
  std::vector<Item> items;
  std::string texts;
  std::size_t revert = 0;  // where the layout starts again when values remain
  bool has_data = false;
};

// A layout is program text, not user input: a malformed one is a fault of the
// caller and is reported at once with the layout in the message.
[[noreturn]] void bad_layout(std::string_view layout, const char* why) {
  throw std::invalid_argument("bad layout " + std::string(layout) + ": " + why);
}

class LayoutParser {
 public:
  explicit LayoutParser(std::string_view text) : text_(text) {}

  Layout parse() {
    skip_blanks();
    if (!eat('(')) bad_layout(text_, "no opening bracket");
    parse_list(layout_.items, 1);
    skip_blanks();
    if (pos_ != text_.size()) bad_layout(text_, "text after the closing bracket");
    for (const Item& item : layout_.items) layout_.has_data = layout_.has_data || is_data(item.kind);
    return std::move(layout_);
  }

 private:
  static constexpr std::size_t max_items = 1u << 20;

  void skip_blanks() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }
  bool eat(char c) {
    skip_blanks();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  char peek_upper() {
    skip_blanks();
    return pos_ < text_.size() ? static_cast<char>(std::toupper(static_cast<unsigned char>(text_[pos_]))) : '\0';
  }
  bool at_digit() {
    skip_blanks();
    return pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]));
  }
  int number() {
    if (!at_digit()) bad_layout(text_, "number expected");
    long n = 0;
    while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
      n = n * 10 + (text_[pos_++] - '0');
      if (n > 100000) bad_layout(text_, "number too large");
    }
    return static_cast<int>(n);
  }

  void append(std::vector<Item>& out, const std::vector<Item>& piece, int repeat) {
    if (out.size() + piece.size() * static_cast<std::size_t>(repeat) > max_items) {
      bad_layout(text_, "too many fields");
    }
    for (int r = 0; r < repeat; ++r) out.insert(out.end(), piece.begin(), piece.end());
  }

  // Items up to the closing bracket of the current group.
  void parse_list(std::vector<Item>& out, int depth) {
    while (true) {
      skip_blanks();
      if (pos_ >= text_.size()) bad_layout(text_, "no closing bracket");
      if (eat(')')) return;
      if (eat(',')) continue;
      int repeat = 1;
      bool has_repeat = false;
      if (at_digit()) {
        repeat = number();
        has_repeat = true;
      }
      const char c = peek_upper();
      if (c == '(') {
        ++pos_;
        std::vector<Item> group;
        parse_list(group, depth + 1);
        if (depth == 1) layout_.revert = out.size();
        append(out, group, repeat);
        continue;
      }
      if (c == '\'' || c == '"') {
        append(out, {quoted(c)}, repeat);
        continue;
      }
      if (c == '/') {
        ++pos_;
        append(out, {Item{Kind::slash}}, repeat);
        continue;
      }
      if (c == ':') {
        ++pos_;
        out.push_back(Item{Kind::colon});
        continue;
      }
      ++pos_;
      Item item{Kind::text};
      switch (c) {
        case 'X':
          item = Item{Kind::x, has_repeat ? repeat : 1};
          repeat = 1;
          break;
        case 'T': {
          Kind k = Kind::t;
          if (peek_upper() == 'L') {
            ++pos_;
            k = Kind::tl;
          } else if (peek_upper() == 'R') {
            ++pos_;
            k = Kind::tr;
          }
          item = Item{k, number()};
          if (k == Kind::t && item.w < 1) bad_layout(text_, "T needs a column from 1");
          break;
        }
        case 'I':
          item = Item{Kind::i, number(), -1};
          if (eat('.')) item.d = number();
          break;
        case 'F':
          item = Item{Kind::f, number()};
          if (!eat('.')) bad_layout(text_, "F needs w.d");
          item.d = number();
          break;
        case 'E':
        case 'G':
          item = Item{c == 'E' ? Kind::e : Kind::g, number()};
          if (!eat('.')) bad_layout(text_, "E and G need w.d");
          item.d = number();
          if (peek_upper() == 'E') {
            ++pos_;
            item.e = number();
            if (item.e < 1) bad_layout(text_, "exponent digits from 1");
          }
          if (item.w < 1 || item.d < 1) bad_layout(text_, "E and G need w and d from 1");
          break;
        case 'A':
          item = Item{Kind::a, at_digit() ? number() : 0};
          break;
        default:
          bad_layout(text_, "unknown descriptor");
      }
      if (item.kind == Kind::f && item.d > 120) bad_layout(text_, "too many decimals");
      if ((item.kind == Kind::e || item.kind == Kind::g) && item.d > 120) {
        bad_layout(text_, "too many digits");
      }
      append(out, {item}, repeat);
    }
  }

  Item quoted(char quote) {
    ++pos_;
    Item item{Kind::text};
    item.text_offset = static_cast<std::uint32_t>(layout_.texts.size());
    while (true) {
      if (pos_ >= text_.size()) bad_layout(text_, "unterminated text");
      const char c = text_[pos_++];
      if (c == quote) {
        if (pos_ < text_.size() && text_[pos_] == quote) {
          ++pos_;  // a doubled quote is one quote
        } else {
          break;
        }
      }
      layout_.texts += c;
    }
    item.text_length = static_cast<std::uint32_t>(layout_.texts.size() - item.text_offset);
    return item;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  Layout layout_;
};

struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Parsed layouts, kept for the life of the program: report code names a few
// hundred distinct layouts, each parsed on its first use from any thread.
class LayoutCache {
 public:
  const Layout& get(std::string_view text) {
    {
      std::shared_lock lock(mutex_);
      if (auto it = map_.find(text); it != map_.end()) return *it->second;
    }
    auto parsed = std::make_unique<const Layout>(LayoutParser(text).parse());
    std::unique_lock lock(mutex_);
    auto [it, inserted] = map_.try_emplace(std::string(text), std::move(parsed));
    return *it->second;
  }

 private:
  std::shared_mutex mutex_;
  std::unordered_map<std::string, std::unique_ptr<const Layout>, StringHash, std::equal_to<>> map_;
};

const Layout& cached_layout(std::string_view text) {
  static LayoutCache cache;
  return cache.get(text);
}

// ---------------------------------------------------------------------------
// Fields. Each writer fills `buf` and returns the length; a field that does not
// fit its width comes back as w asterisks.

constexpr int buf_size = 512;  // the widest F field: 309 integer digits, 120 decimals
using Buf = std::array<char, buf_size>;

int stars(char* buf, int w) {
  std::memset(buf, '*', static_cast<std::size_t>(w));
  return w;
}

// A value that does not fit its field: asterisks, counted.
int too_wide(char* buf, int w) {
  count_overflow();
  return stars(buf, w);
}

// The body right-aligned in w columns (w = 0: as it is).
int place(char* buf, const char* body, int len, int w) {
  if (w == 0) {
    std::memmove(buf, body, static_cast<std::size_t>(len));
    return len;
  }
  if (len > w) return too_wide(buf, w);
  std::memmove(buf + (w - len), body, static_cast<std::size_t>(len));
  std::memset(buf, ' ', static_cast<std::size_t>(w - len));
  return w;
}

// How an integer too wide for its I or G field is written: as asterisks (a
// report's column keeps its place) or in full (a message names the number it
// is about; node 10,000 in an I4 field must not read as ****).
enum class WideInteger { stars, in_full };

int write_int(char* buf, std::int64_t v, int w, int m, WideInteger wide = WideInteger::stars,
              bool blank_before = true) {
  if (wide == WideInteger::in_full && w > 0) {
    const int fits = write_int(buf, v, w, m);
    if (buf[0] != '*') return fits;
    // The number in full, parted by a blank from the text it would touch.
    const int lead = blank_before ? 0 : 1;
    buf[0] = ' ';
    return lead + write_int(buf + lead, v, 0, m);
  }
  char body[32];
  int n = 0;
  if (v < 0) body[n++] = '-';
  const std::uint64_t mag = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  char digits[24];
  int nd = 0;
  if (!(mag == 0 && m == 0)) {
    nd = static_cast<int>(std::to_chars(digits, digits + sizeof digits, mag).ptr - digits);
  }
  // An integer too wide for its field is a number or count of a large model
  // (node 10,000 of a 196-pile group in an I4 field), the layout's limit and
  // not a result beyond any real structure: asterisks, not counted.
  if (m > 0 && m > w && w > 0) return stars(buf, w);
  for (int z = nd; z < m && n < 24; ++z) body[n++] = '0';
  std::memcpy(body + n, digits, static_cast<std::size_t>(nd));
  n += nd;
  if (w > 0 && n > w) return stars(buf, w);
  return place(buf, body, n, w);
}

int write_infnan(char* buf, double x, int w) {
  count_non_finite();
  if (std::isnan(x)) {
    if (w != 0 && w < 3) return stars(buf, w);
    return place(buf, "NaN", 3, w);
  }
  const bool neg = std::signbit(x);
  const int need = neg ? 4 : 3;
  if (w != 0 && w < need) return stars(buf, w);
  if (w == 0 || w >= need + 5) return place(buf, neg ? "-Infinity" : "Infinity", need + 5, w);
  return place(buf, neg ? "-Inf" : "Inf", need, w);
}

// The F form of a finite x, or 0 when it does not fit w columns (nothing
// counted: the caller decides what a value too wide becomes).
int fixed_form(char* buf, double x, int w, int d) {
  const bool neg = std::signbit(x);
  const double ax = std::fabs(x);
  // Far too wide: spare the conversion of hundreds of digits.
  static constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                      1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (w > 0 && w <= 22 && ax >= powers[w]) return 0;
  char body[buf_size];
  int n = 0;
  if (neg) body[n++] = '-';
  const auto r = std::to_chars(body + n, body + buf_size - 2, ax, std::chars_format::fixed, d);
  assert(r.ec == std::errc{});
  int len = static_cast<int>(r.ptr - body);
  if (d == 0) body[len++] = '.';
  // The zero before the point is optional and goes when the field has no
  // room for it (and always in a minimal-width field); never when it is the
  // only digit.
  const char* start = body;
  if (d > 0 && body[n] == '0' && (w == 0 || len > w)) {
    if (neg) {
      body[n] = '-';
      start = body + 1;
    } else {
      start = body + 1;
    }
    --len;
  }
  if (w > 0 && len > w) return 0;
  return place(buf, start, len, w);
}

int write_exponent(char* buf, double x, int w, int d, int e_digits);

// A finite value too wide for its w columns in F or G form (a tip moment of
// 1173 kN-m in kN-mm, a rock's Em in kN-m) is a result all the same: it
// prints in exponent form in the same columns, so that it stays readable and
// the columns stay aligned. Where the column before the field is not blank
// one blank is kept, as a fixed field wide enough for its value has one, so
// that the value does not run into the field before it. The zero before the
// point is written where at least four digits remain with it; the blank
// goes too when the field is too narrow for a single digit with it.
int exponent_in_place(char* buf, double x, int w, bool blank_before) {
  const int sign = std::signbit(x) ? 1 : 0;
  constexpr int exp_len = 4;  // "E+dd", or "+ddd" past 99
  struct Form {
    int lead;  // blank before the value
    int zero;  // the zero before the point
    int least;  // digits the form must leave
  };
  const int lead = blank_before ? 0 : 1;
  for (const Form f : {Form{lead, 1, 4}, Form{lead, 0, 1}, Form{0, 0, 1}}) {
    const int d = std::min(17, w - f.lead - sign - f.zero - 1 - exp_len);
    if (d < f.least) continue;
    const int len = write_exponent(buf, x, w - f.lead, d, 0);
    if (len != w - f.lead || buf[0] == '*') continue;
    // write_exponent right-aligns; the zero comes only where there is room.
    std::memmove(buf + f.lead, buf, static_cast<std::size_t>(len));
    if (f.lead) buf[0] = ' ';
    return w;
  }
  return too_wide(buf, w);
}

int write_fixed(char* buf, double x, int w, int d, bool blank_before = true) {
  if (!std::isfinite(x)) return write_infnan(buf, x, w);
  const int len = fixed_form(buf, x, w, d);
  return len > 0 ? len : exponent_in_place(buf, x, w, blank_before);
}

// The exponent part of an E field: "E+dd", "+ddd" past 99, or with Ee digits
// always "E" and e digits. Returns 0 when the exponent does not fit.
int exponent_part(char* out, int exp, int e_digits) {
  const int mag = exp < 0 ? -exp : exp;
  const char sign = exp < 0 ? '-' : '+';
  int digits = e_digits;
  int n = 0;
  if (e_digits == 0) {
    if (mag <= 99) {
      out[n++] = 'E';
      digits = 2;
    } else if (mag <= 999) {
      digits = 3;
    } else {
      return 0;
    }
  } else {
    int limit = 1;
    for (int i = 0; i < e_digits && limit <= 100000; ++i) limit *= 10;
    if (e_digits <= 5 && mag >= limit) return 0;
    out[n++] = 'E';
  }
  out[n++] = sign;
  char tmp[12];
  const int len = static_cast<int>(std::to_chars(tmp, tmp + sizeof tmp, mag).ptr - tmp);
  for (int z = len; z < digits; ++z) out[n++] = '0';
  std::memcpy(out + n, tmp, static_cast<std::size_t>(len));
  return n + len;
}

// Significant digits of |x| rounded to d digits and the decimal exponent of the
// first one (x = 0.ddd * 10**exp). Zero gives zeros and exponent 0.
int significant_digits(double ax, int d, char* digits) {
  if (ax == 0.0) {
    std::memset(digits, '0', static_cast<std::size_t>(d));
    return 0;
  }
  char tmp[160];
  const auto r = std::to_chars(tmp, tmp + sizeof tmp, ax, std::chars_format::scientific, d - 1);
  assert(r.ec == std::errc{});
  // tmp: "D.DDDe+XX" (no point when d == 1)
  digits[0] = tmp[0];
  const char* p = tmp + 1;
  if (d > 1) {
    std::memcpy(digits + 1, tmp + 2, static_cast<std::size_t>(d - 1));
    p = tmp + 1 + d;
  }
  assert(*p == 'e');
  int exp = 0;
  std::from_chars(p + (p[1] == '+' ? 2 : 1), r.ptr, exp);
  return exp + 1;
}

int write_exponent(char* buf, double x, int w, int d, int e_digits) {
  if (!std::isfinite(x)) return write_infnan(buf, x, w);
  const bool neg = std::signbit(x);
  char body[200];
  int n = 0;
  if (neg) body[n++] = '-';
  body[n++] = '0';
  body[n++] = '.';
  const int exp = significant_digits(std::fabs(x), d, body + n);
  n += d;
  const int elen = exponent_part(body + n, exp, e_digits);
  if (elen == 0) return too_wide(buf, w);
  n += elen;
  const char* start = body;
  if (n > w) {
    // Drop the optional zero before the point.
    const int zero = neg ? 1 : 0;
    std::memmove(body + zero, body + zero + 1, static_cast<std::size_t>(n - zero - 1));
    --n;
  }
  return place(buf, start, n, w);
}

int write_general(char* buf, double x, int w, int d, int e_digits, bool blank_before) {
  if (!std::isfinite(x)) return write_infnan(buf, x, w);
  const double ax = std::fabs(x);
  int k = 1;  // digits before the point of the F form (zero: as 1)
  if (ax != 0.0) {
    // The value with k digits before the point lies in
    // [10**(k-1), 10**k) * (1 - 0.5*10**-d), both ends computed in double
    // precision as gfortran computes them, so that a double at or next to an
    // end (0.999995 or 9999.95 in G12.5) falls on the same side as there.
    const double scale = 1.0 - 0.5 * std::pow(10.0, -d);
    if (ax < 0.1 * scale || ax >= std::pow(10.0, d) * scale) return write_exponent(buf, x, w, d, e_digits);
    k = 0;
    for (double top = 1.0; ax >= top * scale; top *= 10.0) ++k;
  }
  const int blanks = e_digits == 0 ? 4 : e_digits + 2;
  const int len = w - blanks < 1 ? 0 : fixed_form(buf, x, w - blanks, d - k);
  if (len == 0) return exponent_in_place(buf, x, w, blank_before);
  std::memset(buf + len, ' ', static_cast<std::size_t>(blanks));
  return len + blanks;
}

int write_text(char* buf, std::string_view s, int w) {
  if (w == 0) {
    const int len = static_cast<int>(std::min<std::size_t>(s.size(), buf_size));
    std::memcpy(buf, s.data(), static_cast<std::size_t>(len));
    return len;
  }
  if (static_cast<int>(s.size()) >= w) {
    std::memcpy(buf, s.data(), static_cast<std::size_t>(w));
    return w;
  }
  return place(buf, s.data(), static_cast<int>(s.size()), w);
}

// ---------------------------------------------------------------------------
// Records: lines built in one string, each ended by '\n'.

class Lines {
 public:
  explicit Lines(std::string& out) : out_(out), start_(out.size()) {}

  // Writes at the current column, over what is there, blank-filling a gap.
  void put(const char* s, std::size_t n) {
    const std::size_t at = start_ + column_;
    if (at > out_.size()) out_.append(at - out_.size(), ' ');
    const std::size_t overlap = std::min(n, out_.size() - at);
    out_.replace(at, overlap, s, overlap);
    out_.append(s + overlap, n - overlap);
    column_ += n;
  }
  void skip(std::size_t n) { column_ += n; }
  void column(std::size_t c) { column_ = c; }
  void back(std::size_t n) { column_ = n > column_ ? 0 : column_ - n; }
  void end_line() {
    out_ += '\n';
    start_ = out_.size();
    column_ = 0;
    ++count_;
  }
  int count() const { return count_; }
  // Whether the column before the current one is blank (or there is none).
  bool blank_before() const {
    if (column_ == 0) return true;
    const std::size_t at = start_ + column_ - 1;
    return at >= out_.size() || out_[at] == ' ';
  }

 private:
  std::string& out_;
  std::size_t start_;
  std::size_t column_ = 0;
  int count_ = 0;
};

class Values {
 public:
  explicit Values(std::span<const FieldArg> args) : args_(args) { settle(); }
  bool more() const { return arg_ < args_.size(); }
  const FieldValue& next() {
    const FieldValue& v = args_[arg_].values()[index_];
    ++index_;
    settle();
    return v;
  }

 private:
  void settle() {
    while (arg_ < args_.size() && index_ >= args_[arg_].values().size()) {
      ++arg_;
      index_ = 0;
    }
  }
  std::span<const FieldArg> args_;
  std::size_t arg_ = 0;
  std::size_t index_ = 0;
};

// A value of the wrong kind for its field is a fault of the caller; the field
// shows asterisks so that it cannot pass for a number.
int mismatch(char* buf, int w) {
  assert(!"value of the wrong kind for its field");
  return stars(buf, w == 0 ? 1 : w);
}

// `blank_before`: the column before the field is blank or the line's start.
int write_field(char* buf, const Item& item, const FieldValue& v, bool blank_before,
                WideInteger wide = WideInteger::stars) {
  if (const auto* s = std::get_if<std::string>(&v)) {
    if (item.kind == Kind::a || item.kind == Kind::g) return write_text(buf, *s, item.w);
    return mismatch(buf, item.w);
  }
  if (const auto* i = std::get_if<std::int64_t>(&v)) {
    switch (item.kind) {
      case Kind::i:
        return write_int(buf, *i, item.w, item.d, wide, blank_before);
      case Kind::g:
        return write_int(buf, *i, item.w, -1, wide, blank_before);
      case Kind::f:
        return write_fixed(buf, static_cast<double>(*i), item.w, item.d, blank_before);
      case Kind::e:
        return write_exponent(buf, static_cast<double>(*i), item.w, item.d, item.e);
      default:
        return mismatch(buf, item.w);
    }
  }
  const double x = std::get<double>(v);
  switch (item.kind) {
    case Kind::f:
      return write_fixed(buf, x, item.w, item.d, blank_before);
    case Kind::e:
      return write_exponent(buf, x, item.w, item.d, item.e);
    case Kind::g:
      return write_general(buf, x, item.w, item.d, item.e, blank_before);
    default:
      return mismatch(buf, item.w);
  }
}

int run_layout(const Layout& layout, std::span<const FieldArg> args, std::string& out,
               WideInteger wide = WideInteger::stars) {
  Lines lines(out);
  Values values(args);
  Buf buf;
  std::size_t at = 0;
  while (true) {
    if (at == layout.items.size()) {
      // A layout without value fields cannot take the values that remain.
      assert(layout.has_data || !values.more());
      if (!values.more() || !layout.has_data) break;
      lines.end_line();
      at = layout.revert;
    }
    const Item& item = layout.items[at++];
    switch (item.kind) {
      case Kind::text:
        lines.put(layout.texts.data() + item.text_offset, item.text_length);
        break;
      case Kind::x:
      case Kind::tr:
        lines.skip(static_cast<std::size_t>(item.w));
        break;
      case Kind::t:
        lines.column(static_cast<std::size_t>(item.w - 1));
        break;
      case Kind::tl:
        lines.back(static_cast<std::size_t>(item.w));
        break;
      case Kind::slash:
        lines.end_line();
        break;
      case Kind::colon:
        if (!values.more()) at = layout.items.size();
        break;
      default: {
        if (!values.more()) {
          at = layout.items.size();
          break;
        }
        const int n = write_field(buf.data(), item, values.next(), lines.blank_before(), wide);
        lines.put(buf.data(), static_cast<std::size_t>(n));
      }
    }
    if (at == layout.items.size() && !values.more()) break;
  }
  lines.end_line();
  return lines.count();
}

// List-directed items: integers in 11 columns (20 past the 4-byte range),
// reals as 1PG25.17E3, texts as they are; a blank before every item except a
// text that follows a text.
int list_real(char* buf, double x) {
  constexpr int w = 25;
  if (!std::isfinite(x)) return write_infnan(buf, x, w);
  const double ax = std::fabs(x);
  int k = 1;
  char digits[32];
  if (ax != 0.0) k = significant_digits(ax, 17, digits);
  if (k >= 0 && k <= 17) {
    const int len = write_fixed(buf, x, w - 5, 17 - k);
    std::memset(buf + len, ' ', 5);
    return len + 5;
  }
  char body[40];
  int n = 0;
  if (std::signbit(x)) body[n++] = '-';
  body[n++] = digits[0];
  body[n++] = '.';
  std::memcpy(body + n, digits + 1, 16);
  n += 16;
  n += exponent_part(body + n, k - 1, 3);
  return place(buf, body, n, w);
}

void append_list(std::string& out, std::span<const FieldArg> args) {
  Values values(args);
  bool first = true;
  bool after_text = false;
  Buf buf;
  while (values.more()) {
    const FieldValue& v = values.next();
    const bool text = std::holds_alternative<std::string>(v);
    if (first || !(text && after_text)) out += ' ';
    first = false;
    after_text = text;
    if (text) {
      out += std::get<std::string>(v);
    } else if (const auto* i = std::get_if<std::int64_t>(&v)) {
      const bool narrow = *i >= INT32_MIN && *i <= INT32_MAX;
      out.append(buf.data(), static_cast<std::size_t>(write_int(buf.data(), *i, narrow ? 11 : 20, -1)));
    } else {
      out.append(buf.data(), static_cast<std::size_t>(list_real(buf.data(), std::get<double>(v))));
    }
  }
}

}  // namespace

namespace {

std::vector<std::string> layout_lines(std::string_view layout, std::span<const FieldArg> values, WideInteger wide) {
  std::string text;
  run_layout(cached_layout(layout), values, text, wide);
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t nl = text.find('\n'); nl != std::string::npos; nl = text.find('\n', start)) {
    lines.emplace_back(text, start, nl - start);
    start = nl + 1;
  }
  return lines;
}

}  // namespace

std::vector<std::string> format_lines(std::string_view layout, std::span<const FieldArg> values) {
  return layout_lines(layout, values, WideInteger::stars);
}

std::vector<std::string> format_lines(std::string_view layout, std::initializer_list<FieldArg> values) {
  return format_lines(layout, std::span<const FieldArg>(values.begin(), values.size()));
}

std::vector<std::string> message_lines(std::string_view layout, std::span<const FieldArg> values) {
  return layout_lines(layout, values, WideInteger::in_full);
}

std::vector<std::string> message_lines(std::string_view layout, std::initializer_list<FieldArg> values) {
  return message_lines(layout, std::span<const FieldArg>(values.begin(), values.size()));
}

int write_fmt(std::ostream& out, std::string_view layout, std::span<const FieldArg> values) {
  std::string text;
  const int count = run_layout(cached_layout(layout), values, text);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  return count;
}

int write_fmt(std::ostream& out, std::string_view layout, std::initializer_list<FieldArg> values) {
  return write_fmt(out, layout, std::span<const FieldArg>(values.begin(), values.size()));
}

std::string list_line(std::span<const FieldArg> values) {
  std::string line;
  append_list(line, values);
  return line;
}

std::string list_line(std::initializer_list<FieldArg> values) {
  return list_line(std::span<const FieldArg>(values.begin(), values.size()));
}

void write_list(std::ostream& out, std::initializer_list<FieldArg> values) {
  write_list(out, std::span<const FieldArg>(values.begin(), values.size()));
}

void write_list(std::ostream& out, std::span<const FieldArg> values) {
  std::string line = list_line(values);
  line += '\n';
  out.write(line.data(), static_cast<std::streamsize>(line.size()));
}

}  // namespace zandor
