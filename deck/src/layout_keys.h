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

// A line of positional values, each in the field given ("G12.5"), as long
// as the values make it.
inline std::string values_line(std::span<const double> values, std::string_view field) {
  const std::string layout = "(" + std::string(field) + ")";
  std::string line;
  for (const double v : values) line += laid_out(layout, {v});
  return line;
}

// The comment cards held before a card, as the file had them.
inline void put_comment_cards(std::ostream& out, const HeldMessages& held) {
  for (const std::string& card : comment_cards(held)) out << card << '\n';
}

// The line squeezed and continued over physical lines, as long as a card the
// reader holds. A line that would open with C= (the only key given) starts
// one column on: a C in column 1 makes the line a comment.
inline void put_laid_out(std::ostream& out, std::string_view line) {
  std::string squeezed = squeeze_line(line);
  if (!squeezed.empty() && (squeezed[0] == 'C' || squeezed[0] == 'c')) squeezed.insert(0, " ");
  write_wrapped_line(out, squeezed);
}

}  // namespace zandor::deck::detail
