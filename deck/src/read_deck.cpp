#include "zandor/deck/input_deck.h"

namespace zandor::deck {

InputDeck read_deck(std::istream& in, const DeckSettings& settings, const ReaderOptions& options) {
  HoldingEcho echo;
  FreeFormatReader reader(in, echo, options);
  InputDeck deck;
  deck.settings = settings;
  deck.foundation = read_pile_deck(in, echo, settings, options);
  deck.structure = read_structure_deck(reader, echo, settings);
  return deck;
}

}  // namespace zandor::deck
