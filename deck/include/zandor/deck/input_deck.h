#pragma once
// The input file as typed values, one record per section, parsed once and held
// as read (in the file's units; converting them is the reader's caller's one
// step). The engine builds its model from it; the same records are written
// back in the file's layout.
#include <iosfwd>
#include <istream>

#include "zandor/common/input_reader.h"
#include "zandor/deck/deck_settings.h"
#include "zandor/deck/pile_deck.h"
#include "zandor/deck/structure_deck.h"

namespace zandor::deck {

struct InputDeck {
  DeckSettings settings;
  PileDeck foundation;
  StructureDeck structure;
  bool operator==(const InputDeck&) const = default;
};

// Every section after the run-control sections, read from the start of `in`
// with a reader of its own. `in` must be a stream of its own too (the file
// opened again): the reader rewinds it to find each section. The reader's
// messages are held in the records, to be told when the run reaches their
// section.
InputDeck read_deck(std::istream& in, const DeckSettings& settings, const ReaderOptions& options = {});

// The sections in the file's layout.
void write_deck(const InputDeck& deck, std::ostream& out);

}  // namespace zandor::deck
