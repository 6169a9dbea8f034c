#pragma once
// One key of a card as read: its values, or nothing when the card does not
// give the key, with the reader's messages on parsing it. A message belongs
// to the key that caused it, so that a run told it where it takes that value
// hears it where reading the file would have told it.
#include <optional>

#include "zandor/deck/held_message.h"

namespace zandor::deck {

template <class T>
struct Key {
  std::optional<T> value;  // nothing: the key is absent
  HeldMessages messages;
  bool operator==(const Key&) const = default;

  bool given() const { return value.has_value(); }
  // The value, or `current` for an absent key (the reader's rule).
  T value_or(const T& current) const { return value ? *value : current; }
};

// The messages of reading one card: comment cards passed on the way and the
// end of the file.
struct CardMessages {
  HeldMessages messages;
  bool at_end = false;  // the card is the blank one past the end of the file
  bool operator==(const CardMessages&) const = default;
};

}  // namespace zandor::deck
