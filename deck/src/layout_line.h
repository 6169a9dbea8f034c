#pragma once
// One data line of a record built piece by piece in its line layout: the
// text of each key and its field, left out where the record does not hold
// the key (a key not given must not be written: the engine would read the
// writer's value instead of its own rule). Reals are written so that the
// reader gives back the very value held (ReadBack::exact).
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zandor/common/fortran_format.h"
#include "zandor/deck/held_key.h"

namespace zandor::deck::detail {

class LayoutLine {
 public:
  // Comment cards held with the card are written before it.
  explicit LayoutLine(const CardMessages& card) : card_(card) {}

  LayoutLine& text(std::string_view t);
  // One field of the layout, such as "G15.5" or "I5".
  LayoutLine& field(std::string_view descriptor, const FieldArg& value);
  // A real in an integer's field: the integer when it is whole, else the
  // real in `real_descriptor`, since the reader reads a number in any form.
  LayoutLine& whole(std::string_view int_descriptor, double value, std::string_view real_descriptor = "G15.5");

  // The key's text and its field; nothing for a key not held.
  template <class T>
  LayoutLine& key(std::string_view key_text, std::string_view descriptor, const Key<T>& k) {
    if (k.value) text(key_text).field(descriptor, *k.value);
    return *this;
  }
  // Each value of the list in `descriptor` followed by `separator`.
  template <class T>
  LayoutLine& list(std::string_view key_text, std::string_view descriptor, std::string_view separator,
                   const Key<std::vector<T>>& k) {
    if (!k.value) return *this;
    text(key_text);
    for (const T v : *k.value) field(descriptor, v).text(separator);
    return *this;
  }

  // The comment cards, then the line squeezed and continued.
  void write(std::ostream& out) const;

 private:
  const CardMessages& card_;
  std::string line_;
};

}  // namespace zandor::deck::detail
