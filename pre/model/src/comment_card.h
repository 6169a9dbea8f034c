#pragma once
// Comment cards as the model keeps them, from the deck's held cards and from
// the positional layout's lines alike, and back as held cards for Save.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "zandor/deck/held_message.h"
#include "zandor/pre_model/model_data.h"

namespace zandor::pre_model {

// A card whose column 1 holds C or c, unless its first six columns spell the
// header of a section beginning with C (CAP, COLUMN, COMBINATION, CONTROL):
// written straight after a section's last line, such a header is that
// header, as the engine finds its sections by these same letters.
bool is_comment_card(std::string_view card);
// A comment's text: from column 3 when column 2 is blank (as it is written),
// else from column 2; trailing blanks dropped, 79 characters at most.
std::string comment_text(std::string_view card);
// The owner's comment lines as comment cards held before a card, in the
// store's order, each written as Save writes a comment line.
deck::HeldMessages comment_cards_of(const PreModel& model, std::int32_t owner);
// Comment cards the deck keeps as text (those after a section's last line)
// as held cards.
deck::HeldMessages held_comment_cards(const std::vector<std::string>& cards);

}  // namespace zandor::pre_model
