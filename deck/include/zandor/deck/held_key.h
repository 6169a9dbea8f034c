#pragma once
// One key of a card as read: its values, or nothing when the card does not
// give the key, with the reader's messages on parsing it. A message belongs
// to the key that caused it, so that a run told it where it takes that value
// hears it where reading the file would have told it.
#include <optional>
#include <string>
#include <string_view>

#include "zandor/common/message.h"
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
  // The card as read when it spells a section's header (section_header_key),
  // else empty: where a line of a group is expected, the group is missing.
  std::string header;
  // The records of one input are equal whatever stood past their last
  // lines (a file's next header, a written file's end line).
  bool operator==(const CardMessages& o) const { return messages == o.messages && at_end == o.at_end; }
};

// The section header that stands where a group's line is expected: the
// card's own, or the header of a section beginning with C that the reader
// passed as a comment card before it (a comment card of that one word).
// Empty when there is none.
std::string misplaced_header(const CardMessages& card);

// The run's words for a `group` ("MEMBER", "CROSS-SECTION") of `number`
// whose line is the section header `card`: the group is missing or short,
// and the header's section would be read as it.
Message missing_group_words(std::string_view group, int number, std::string_view card);

}  // namespace zandor::deck
