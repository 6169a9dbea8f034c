#pragma once
// The foundation's sections as read: COMBINATION, PILE, COLUMN, MISSING,
// BATTER, SOIL and FREELD. A section the file does not have is absent.
#include <iosfwd>
#include <istream>
#include <optional>

#include "zandor/common/input_reader.h"
#include "zandor/deck/combination_deck.h"
#include "zandor/deck/deck_settings.h"
#include "zandor/deck/free_length_deck.h"
#include "zandor/deck/held_messages.h"
#include "zandor/deck/pile_group_deck.h"
#include "zandor/deck/pile_section_deck.h"
#include "zandor/deck/soil_deck.h"

namespace zandor::deck {

struct PileDeck {
  std::optional<CombinationDeck> combination;
  std::optional<PileSectionDeck> pile;
  std::optional<ColumnDeck> column;
  std::optional<MissingDeck> missing;
  std::optional<BatterDeck> batter;
  std::optional<SoilDeck> soil;
  std::optional<FreeLengthDeck> free_length;
  bool operator==(const PileDeck&) const = default;
};

// Each section is parsed by a reader of its own over `in`, so that what one
// section met (the end of the file) does not change how another is read.
PileDeck read_pile_deck(std::istream& in, HoldingEcho& echo, const DeckSettings& settings,
                        const ReaderOptions& options = {});
void write_pile_deck(const PileDeck& deck, std::ostream& out);

}  // namespace zandor::deck
