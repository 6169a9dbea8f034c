#pragma once
// The foundation's sections as read: PILE with its property groups and pile
// line, COLUMN, MISSING, BATTER, SOIL and COMBINATION.
#include <iosfwd>

#include "zandor/common/input_reader.h"
#include "zandor/deck/deck_settings.h"
#include "zandor/deck/held_messages.h"

namespace zandor::deck {

struct PileDeck {
  bool operator==(const PileDeck&) const = default;
};

PileDeck read_pile_deck(FreeFormatReader& reader, HoldingEcho& echo, const DeckSettings& settings);
void write_pile_deck(const PileDeck& deck, std::ostream& out);

}  // namespace zandor::deck
