#pragma once
// The structure's records of an input text, for tests: the text holds the
// sections as a file would (no run-control sections needed).
#include <sstream>
#include <string>

#include "zandor/deck/structure_deck.h"

namespace zandor::deck {

inline StructureDeck structure_deck_of(const std::string& text, const DeckSettings& settings = {.numlc = 1}) {
  std::istringstream in(text);
  HoldingEcho echo;
  FreeFormatReader reader(in, echo);
  return read_structure_deck(reader, echo, settings);
}

}  // namespace zandor::deck
