#include "zandor/deck/combination_deck.h"

#include <algorithm>
#include <ostream>
#include <string>

namespace zandor::deck {

bool combinations_asked(const CombinationDeck& combination) {
  const bool any_on =
      std::any_of(combination.switches.begin(), combination.switches.end(), [](int s) { return s != 0; });
  return any_on && (combination.option == 0 || combination.option == 1);
}

std::optional<CombinationDeck> read_combination_deck(FreeFormatReader& reader, HoldingEcho& echo) {
  if (!reader.find_section("COMBIN")) return std::nullopt;
  CombinationDeck d;
  reader.read_card();
  reader.read_ints('K', d.switches);
  reader.read_card();
  d.option = reader.read_int('N', d.option);
  d.held = echo.take();
  return d;
}

void write_combination_deck(const CombinationDeck& combination, std::ostream& out) {
  out << "COMBINATION\n K=";
  for (int s : combination.switches) out << ' ' << s;
  out << "\n N=" << combination.option << '\n';
}

}  // namespace zandor::deck
