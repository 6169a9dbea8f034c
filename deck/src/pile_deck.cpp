#include "zandor/deck/pile_deck.h"

#include <ostream>

namespace zandor::deck {

PileDeck read_pile_deck(FreeFormatReader&, HoldingEcho&, const DeckSettings&) { return {}; }

void write_pile_deck(const PileDeck&, std::ostream&) {}

}  // namespace zandor::deck
