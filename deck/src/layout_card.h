#pragma once
// A card written in the layout Zandor_gen writes it (card_layout.h), built
// key by key: each key's text and fields go in only when the record holds
// the key, so that a record read from a hand-written file is written with
// the keys the file gave and no others (a key written that the file left out
// would be read in place of the engine's own default). Reals are written so
// that the reader gives back the very values held.
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "zandor/common/fortran_format.h"
#include "zandor/deck/held_key.h"

namespace zandor::deck::detail {

class LayoutCard {
 public:
  // Layout items (such as "' N='" and "I6") written whatever the record
  // holds.
  LayoutCard& text(std::string_view items);
  LayoutCard& key(std::string_view head, std::string_view field, const Key<int>& key);
  LayoutCard& key(std::string_view head, std::string_view field, const Key<double>& key);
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
  bool empty() const { return main_.layout.empty() && last_.layout.empty(); }
  // The comment cards held before the card, as the file had them, then the
  // card. A card holding nothing is written ":", which the reader reads as
  // a card without values.
  void write(std::ostream& out, const CardMessages& card) const;

 private:
  struct Part {
    std::string layout;
    std::vector<FieldArg> values;
    void add(std::string_view items);
  };
  Part zeros_, main_, last_;
};

// The comment cards among the messages, written as held.
void write_comment_cards(std::ostream& out, const HeldMessages& messages);

}  // namespace zandor::deck::detail
