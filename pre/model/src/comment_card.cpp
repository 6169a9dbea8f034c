/*
 * Turns comment cards into owned comment lines in the model and back: a line starting with C or c
 * that does not spell a C section header is a comment, its text is trimmed and stored with an
 * owner, and Save rebuilds held comment cards per owner.
 */
#include "comment_card.h"

#include "zandor/deck/card_layout.h"
#include "zandor/pre_model/input_reader.h"

namespace zandor::pre_model {

bool is_comment_card(std::string_view card) {
  return !card.empty() && (card[0] == 'C' || card[0] == 'c') && !deck::spells_c_header(card);
}

std::string comment_text(std::string_view v) {
  // "C  note  " keeps "note" once the trailing blanks go; "Cx" keeps "x"; a bare "C" gives an
  // empty text.
  std::string t(v.size() > 2 && v[1] == ' ' ? v.substr(2) : v.size() > 1 ? v.substr(1) : std::string_view());
  while (!t.empty() && t.back() == ' ') t.pop_back();
  if (t.size() > 79) t.resize(79);
  return t;
}

void keep_comment_cards(const deck::HeldMessages& held, std::int32_t owner, PreModel& model) {
  for (const std::string& card : deck::comment_cards(held)) {
    // A card read past the section's end: the comments after that section's
    // header are its own.
    if (deck::spells_c_header(card)) break;
    // Lines are appended in card order, so one owner's comments keep the file's order.
    model.comments.lines.push_back({owner, comment_text(card)});
  }
}

deck::HeldMessages comment_cards_of(const PreModel& model, std::int32_t owner) {
  deck::HeldMessages cards;
  // Lines of other owners are skipped, and the store's order is kept.
  for (const CommentLine& c : model.comments.lines)
    if (c.owner == owner) cards.push_back({.lines = {deck::comment_line_text(c.text)}, .comment = true});
  return cards;
}

deck::HeldMessages held_comment_cards(const std::vector<std::string>& cards) {
  deck::HeldMessages held;
  for (const std::string& c : cards) held.push_back({.lines = {c}, .comment = true});
  return held;
}

}  // namespace zandor::pre_model
