#pragma once
// The structure's sections as read: the structure header and line, joints,
// members and their property groups, bearings and springs, RETAIN, MAST,
// SOUND, CAP and LOAD.
#include <iosfwd>

#include "zandor/common/input_reader.h"
#include "zandor/deck/deck_settings.h"
#include "zandor/deck/held_messages.h"

namespace zandor::deck {

struct StructureDeck {
  bool operator==(const StructureDeck&) const = default;
};

StructureDeck read_structure_deck(FreeFormatReader& reader, HoldingEcho& echo, const DeckSettings& settings);
void write_structure_deck(const StructureDeck& deck, std::ostream& out);

}  // namespace zandor::deck
