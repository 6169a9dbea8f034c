#pragma once
// The foundation's records as the engine parses them from a file's text.
#include <sstream>
#include <string>

#include "zandor/deck/pile_deck.h"

namespace zandor::testing {

inline deck::PileDeck foundation_deck(const std::string& text, int load_cases = 0) {
  std::istringstream in(text);
  deck::HoldingEcho held;
  return deck::read_pile_deck(in, held, deck::DeckSettings{.numlc = load_cases});
}

}  // namespace zandor::testing
