#pragma once
// A card written in the layout Zandor_gen writes it (card_layout.h), built
// key by key: each key's text and fields go in only when the record holds
// the key, so that a record read from a hand-written file is written with
// the keys the file gave and no others (a key written that the file left out
// would be read in place of the engine's own default). Reals are written so
// that the reader gives back the very values held. The records' writers
// build their cards with it (FREELD's lines excepted: free_length_deck.cpp).
#include <initializer_list>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zandor/common/fortran_format.h"
#include "zandor/deck/held_key.h"

namespace zandor::deck::detail {

// What a card holding nothing is written as: ":" where Zandor_gen ends a
// list so, a blank line where it leaves the line empty. The reader reads
// both as a card without values.
enum class EmptyCard { colon, blank };

class LayoutCard {
 public:
  explicit LayoutCard(EmptyCard empty = EmptyCard::colon) : empty_(empty) {}

  // Layout items (such as "' N='" and "I6") written whatever the record
  // holds, filled with `values` where the items have fields.
  LayoutCard& text(std::string_view items, std::initializer_list<FieldArg> values = {});
  // One field such as "G15.5" or "I5".
  LayoutCard& field(std::string_view descriptor, const FieldArg& value);
  // A real in an integer's field: the integer when it is whole, else the
  // real in `real_descriptor`, since the reader reads a number in any form.
  LayoutCard& whole(std::string_view int_descriptor, double value, std::string_view real_descriptor = "G15.5");
  // The key's head and field; nothing for a key not held.
  template <class T>
  LayoutCard& key(std::string_view head, std::string_view descriptor, const std::optional<T>& value) {
    if (!value) return *this;
    return text(head).field(descriptor, *value);
  }
  template <class T>
  LayoutCard& key(std::string_view head, std::string_view descriptor, const Key<T>& key) {
    return this->key(head, descriptor, key.value);
  }
  // The head, then each value of the list in `descriptor` followed by
  // `after_each`.
  template <class T>
  LayoutCard& list(std::string_view head, std::string_view descriptor, std::string_view after_each,
                   const Key<std::vector<T>>& key) {
    if (!key.value) return *this;
    text(head);
    for (const T v : *key.value) field(descriptor, v).text(after_each);
    return *this;
  }
  // Positional reals, each in `descriptor`.
  LayoutCard& values(std::string_view descriptor, std::span<const double> values);
  // Positional integers (no head) or a key's integer list: `field` for each
  // value, `between` between two. At least `fields` values go out, more when
  // a later one is not 0 (the reader gives 0 for those not written).
  // Positional values all 0 on a card that holds nothing else are written
  // as the card ":", which the reader reads so, as Zandor_gen ends its lists.
  LayoutCard& ints(std::string_view head, std::string_view field, std::string_view between,
                   const Key<std::vector<int>>& key, std::size_t fields);
  // Every value held. A list shorter than the `read` values the reader takes
  // goes last on the card: the reader would take the key after it as one
  // more value. With a `count_field`, a first value that is a whole number
  // (a count) is written as that integer; `after` is layout text after the
  // last value.
  LayoutCard& reals(std::string_view head, std::string_view field, std::string_view between,
                    const Key<std::vector<double>>& key, std::size_t read, std::string_view count_field = {},
                    std::string_view after = {});
  // One-word values separated by blanks.
  LayoutCard& words(std::string_view head, const Key<std::vector<std::string>>& key);
  // Whether nothing was added but positional zeros.
  bool empty() const { return !main_.filled && !last_.filled; }
  // The comment cards held before the card, as the file had them, then the
  // card squeezed and continued over physical lines. A card that would open
  // with C (a C= alone) starts one column on: a C in column 1 makes the line
  // a comment.
  void write(std::ostream& out, const CardMessages& card) const;
  void write(std::ostream& out, const HeldMessages& held) const;
  void write(std::ostream& out) const;

 private:
  // The card's text so far, each piece formatted as it is added.
  struct Part {
    std::string text;
    bool filled = false;
    void add(std::string_view items, std::span<const FieldArg> values = {});
    void add_field(std::string_view descriptor, const FieldArg& value);
  };
  EmptyCard empty_;
  Part zeros_, main_, last_;
};

// The comment cards among the messages, written as held.
void write_comment_cards(std::ostream& out, const HeldMessages& messages);
// The comment cards kept after a section's last line, then its end line.
void write_end_line(std::ostream& out, const std::vector<std::string>& closing_comments);

}  // namespace zandor::deck::detail
