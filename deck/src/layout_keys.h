#pragma once
// A line of the file built key by key in the layout the pre-processor writes
// it with: each key's text and field one piece of layout, written only when
// the record holds the key, since a key the file did not give must stay
// unread (the run then takes its own default, not the writer's value). Reals
// are written so that the reader gives back the very value held.
#include <initializer_list>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "zandor/common/input_reader.h"
#include "zandor/deck/card_layout.h"
#include "zandor/deck/held_key.h"

namespace zandor::deck::detail {

// The layout filled with the values.
inline std::string laid_out(std::string_view layout, std::initializer_list<FieldArg> values) {
  return format_data_line(layout, std::span<const FieldArg>(values.begin(), values.size()), ReadBack::exact);
}
inline std::string laid_out(std::string_view layout, std::span<const FieldArg> values) {
  return format_data_line(layout, values, ReadBack::exact);
}

// The key's piece (such as "(' U=',I5)"), or nothing for a key not held.
template <class T>
std::string keyed(std::string_view layout, const std::optional<T>& value) {
  return value ? laid_out(layout, {FieldArg(*value)}) : std::string();
}
template <class T>
std::string keyed(std::string_view layout, const Key<T>& key) {
  return keyed(layout, key.value);
}

// The line squeezed and continued over physical lines, as long as a card the
// reader holds.
inline void put_laid_out(std::ostream& out, std::string_view line) {
  write_wrapped_line(out, squeeze_line(line, InputCard::capacity));
}

}  // namespace zandor::deck::detail
