/*
 * Checks, reads and writes the COMBINATION section. Two stops turn too many load cases or type
 * codes into error messages. read_combination_deck takes the switches from the K= card and the
 * option from the N= card, keeping the held echo. The writers give the section back whole or one
 * card at a time.
 */
#include "zandor/deck/combination_deck.h"

#include <algorithm>
#include <ostream>
#include <string>

namespace zandor::deck {

std::optional<Message> combination_case_count_stop(int load_cases) {
  if (load_cases <= max_combination_load_cases) return std::nullopt;
  Message m;
  m.text(" *** ERROR - More than " + std::to_string(max_combination_load_cases) + " load cases given with load combinations").text(" Analysis is not run.");
  return m;
}

std::optional<Message> combination_type_code_stop(std::size_t place) {
  // This fires once place reaches the limit: with a limit of N, places 0 to N-1 pass.
  if (place < static_cast<std::size_t>(max_combination_load_cases)) return std::nullopt;
  Message m;
  m.text(" *** ERROR - More than " + std::to_string(max_combination_load_cases) + " load type codes (T=) in the LOAD section").text(" Analysis is not run.");
  return m;
}

bool combinations_asked(const CombinationDeck& combination) {
  const bool any_on =
      std::any_of(combination.switches.begin(), combination.switches.end(), [](int s) { return s != 0; });
  // Combinations count only when some switch is nonzero and the option is 0 or 1; any other option
  // turns them off.
  return any_on && (combination.option == 0 || combination.option == 1);
}

std::optional<CombinationDeck> read_combination_deck(FreeFormatReader& reader, HoldingEcho& echo) {
  if (!reader.find_section("COMBIN")) return std::nullopt;
  CombinationDeck d;
  reader.read_card();
  reader.read_ints('K', d.switches);
  reader.read_card();
  // The option's current value is passed as the fallback for read_int.
  d.option = reader.read_int('N', d.option);
  d.held = echo.take();
  return d;
}

void write_combination_deck(const CombinationDeck& combination, std::ostream& out) {
  out << "COMBINATION\n K=";
  for (int s : combination.switches) out << ' ' << s;
  out << "\n N=" << combination.option << '\n';
}

std::string combination_card(const CombinationDeck& combination, std::size_t card) {
  // Every card index other than 0 gives the N= card.
  if (card != 0) return " N=" + std::to_string(combination.option);
  std::string text = " K=";
  for (int s : combination.switches) text += ' ' + std::to_string(s);
  return text;
}

}  // namespace zandor::deck
