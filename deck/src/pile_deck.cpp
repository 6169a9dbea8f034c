/*
 * Reads the pile foundation's sections in a fixed order from one stream and one echo, and writes
 * the sections it holds in that same order. Each section read gives nothing when its section is
 * absent, and the writer then skips it. The pile section is handed the stream itself and builds
 * its own reader.
 */
#include "zandor/deck/pile_deck.h"

#include <ostream>

#include "zandor/deck/soil_deck_reader.h"

namespace zandor::deck {

PileDeck read_pile_deck(std::istream& in, HoldingEcho& echo, const DeckSettings& settings,
                        const ReaderOptions& options) {
  // Each reader lives only inside its own block, so no two readers on the stream exist at once.
  const auto fresh = [&] { return FreeFormatReader(in, echo, options); };
  PileDeck deck;
  {
    FreeFormatReader reader = fresh();
    deck.combination = read_combination_deck(reader, echo);
  }
  deck.pile = read_pile_section_deck(in, echo, settings, options);
  {
    FreeFormatReader reader = fresh();
    deck.column = read_column_deck(reader, echo);
  }
  {
    FreeFormatReader reader = fresh();
    deck.missing = read_missing_deck(reader, echo);
  }
  {
    FreeFormatReader reader = fresh();
    deck.batter = read_batter_deck(reader, echo);
  }
  {
    FreeFormatReader reader = fresh();
    deck.soil = read_soil_deck(reader, echo);
  }
  {
    FreeFormatReader reader = fresh();
    deck.free_length = read_free_length_deck(reader, echo);
  }
  return deck;
}

// The order here is the read order above.
void write_pile_deck(const PileDeck& deck, std::ostream& out) {
  if (deck.combination) write_combination_deck(*deck.combination, out);
  if (deck.pile) write_pile_section_deck(*deck.pile, out);
  if (deck.column) write_column_deck(*deck.column, out);
  if (deck.missing) write_missing_deck(*deck.missing, out);
  if (deck.batter) write_batter_deck(*deck.batter, out);
  if (deck.soil) write_soil_deck(*deck.soil, out);
  if (deck.free_length) write_free_length_deck(*deck.free_length, out);
}

}  // namespace zandor::deck
