#include "zandor/deck/structure_deck.h"

#include <ostream>

namespace zandor::deck {

StructureDeck read_structure_deck(FreeFormatReader&, HoldingEcho&, const DeckSettings&) { return {}; }

void write_structure_deck(const StructureDeck&, std::ostream&) {}

}  // namespace zandor::deck
