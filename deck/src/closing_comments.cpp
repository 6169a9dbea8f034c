#include <string>
#include <string_view>
#include <vector>

#include "card_keys.h"
#include "zandor/deck/soil_deck_reader.h"

namespace zandor::deck::detail {

std::vector<std::string> section_comments(const HeldMessages& held) {
  std::vector<std::string> comments;
  for (std::string& card : comment_cards(held)) {
    // The reader has passed into the next section: the rest are its.
    if (spells_c_header(card)) break;
    comments.push_back(std::move(card));
  }
  return comments;
}

std::vector<std::string> comments_before_next_card(FreeFormatReader& reader, HoldingEcho& echo) {
  reader.read_card();
  return section_comments(echo.take());
}

std::vector<std::string> closing_comments(FreeFormatReader& reader, HoldingEcho& echo) {
  // After a line that reads like a header, the next card's comments are
  // that section's.
  if (reader.card_past_end() || looks_like_header(reader.card())) return {};
  return comments_before_next_card(reader, echo);
}

}  // namespace zandor::deck::detail
