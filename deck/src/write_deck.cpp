/*
 * Writes an input deck's three parts in file order: run control, pile, then structure.
 */
#include <ostream>

#include "zandor/deck/input_deck.h"

namespace zandor::deck {

void write_deck(const InputDeck& deck, std::ostream& out) {
  write_run_control_deck(deck.control, out);
  write_pile_deck(deck.foundation, out);
  write_structure_deck(deck.structure, out);
}

}  // namespace zandor::deck
