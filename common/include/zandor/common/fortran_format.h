#pragma once
// Fixed-width report fields written from a layout in the classic edit-descriptor
// notation, e.g. "(/,' STORAGE EXCEEDED BY ',I8,' UNITS',/)".
//
// Supported descriptors: Iw, Fw.d, Ew.d, Gw.d, Aw and A, nX, Tn, '/', quoted
// text (a doubled quote is one quote), repeat counts before a descriptor or a
// bracketed group. Semantics follow the Fortran standard as gfortran implements
// it, output ending before the first value field that has no value left, and
// when values remain after the layout is exhausted the layout reverting to its
// last bracketed group on a new line; but a finite real too wide for its F
// field (or for the fixed form of its G field) prints in exponent form in the
// same width, a blank before it (F11.6 of 10000.0 gives " 0.1000E+05"), where
// gfortran prints asterisks: a field's width must not hide a result. A value
// that fits in no form (an integer too wide, a real too wide for one digit)
// prints as w asterisks.
// Layouts are parsed once and cached; a malformed layout throws
// std::invalid_argument naming it. Integers may fill F, E and G fields (G then
// writes them as Iw); a real in an I or A field or a text in a number field is
// a fault of the caller and shows as asterisks.
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zandor {

// One scalar value for a field.
using FieldValue = std::variant<std::int64_t, double, std::string>;

// A value or a run of values handed to a layout; built implicitly from numbers,
// texts and spans so that call sites read like the layout's value list.
class FieldArg {
 public:
  FieldArg(int v) : values_{FieldValue{std::int64_t{v}}} {}
  FieldArg(long v) : values_{FieldValue{std::int64_t{v}}} {}
  FieldArg(long long v) : values_{FieldValue{std::int64_t{v}}} {}
  FieldArg(unsigned v) : values_{FieldValue{std::int64_t{v}}} {}
  FieldArg(unsigned long v) : values_{FieldValue{static_cast<std::int64_t>(v)}} {}
  FieldArg(double v) : values_{FieldValue{v}} {}
  FieldArg(const char* s) : values_{FieldValue{std::string(s)}} {}
  FieldArg(std::string_view s) : values_{FieldValue{std::string(s)}} {}
  FieldArg(const std::string& s) : values_{FieldValue{s}} {}
  FieldArg(std::span<const double> v);
  FieldArg(std::span<const int> v);

  // Each character of the text as a value of its own, for layouts such as (1X,80A1).
  static FieldArg chars(std::string_view s);

  const std::vector<FieldValue>& values() const { return values_; }

 private:
  FieldArg() = default;
  std::vector<FieldValue> values_;
};

// The lines a layout produces for the values, without line ends.
std::vector<std::string> format_lines(std::string_view layout, std::span<const FieldArg> values);
std::vector<std::string> format_lines(std::string_view layout,
                                      std::initializer_list<FieldArg> values = {});

// The same for the lines of a warning or stop, except that an integer too
// wide for its I or G field prints in full (a blank before it where the
// column before is not blank) instead of as asterisks: the field's width
// must not hide the number the message is about. Values that fit keep the
// layout's columns.
std::vector<std::string> message_lines(std::string_view layout, std::span<const FieldArg> values);
std::vector<std::string> message_lines(std::string_view layout,
                                       std::initializer_list<FieldArg> values = {});

// Writes the layout's lines to the stream, each ended by '\n'. Returns the number of lines.
int write_fmt(std::ostream& out, std::string_view layout, std::span<const FieldArg> values);
int write_fmt(std::ostream& out, std::string_view layout,
              std::initializer_list<FieldArg> values = {});

// A free (list-directed) line: one blank, then the values in gfortran's
// list-directed form. The line is returned without its line end.
std::string list_line(std::span<const FieldArg> values);
std::string list_line(std::initializer_list<FieldArg> values);
void write_list(std::ostream& out, std::initializer_list<FieldArg> values);
void write_list(std::ostream& out, std::span<const FieldArg> values);

// Counts, while it lives, the values this thread writes through the layouts
// above as NaN or Infinity. No sound result prints so: a run whose report
// holds one has overflowed or divided by zero somewhere, whatever its
// convergence test said. Watches nest; each live one counts.
class NonFiniteWatch {
 public:
  NonFiniteWatch();
  ~NonFiniteWatch();
  NonFiniteWatch(const NonFiniteWatch&) = delete;
  NonFiniteWatch& operator=(const NonFiniteWatch&) = delete;
  int count() const { return count_; }

 private:
  friend void count_non_finite();
  NonFiniteWatch* outer_;
  int count_ = 0;
};

// Counts, while it lives, the real values this thread writes through the
// layouts above as asterisks because they do not fit their field even in
// exponent form (a NaN or Infinity too wide for its field counts as
// non-finite, not here; an integer too wide is a number of a large model,
// not a result, and is not counted): a value the report cannot show. Watches
// nest; each live one counts.
class OverflowWatch {
 public:
  OverflowWatch();
  ~OverflowWatch();
  OverflowWatch(const OverflowWatch&) = delete;
  OverflowWatch& operator=(const OverflowWatch&) = delete;
  int count() const { return count_; }

 private:
  friend void count_overflow();
  OverflowWatch* outer_;
  int count_ = 0;
};

// The number of fields this thread has written as asterisks for a value too
// large for them, since it started: a writer compares two readings to tell
// whether what it formatted in between overflowed.
long long overflowed_fields();

}  // namespace zandor
