#pragma once
// The COMBINATION section as read: which limit states form load combinations
// and whether the load factors are permuted in sign.
#include <array>
#include <iosfwd>
#include <optional>
#include <string>

#include "zandor/common/input_reader.h"
#include "zandor/common/message.h"
#include "zandor/deck/held_messages.h"

namespace zandor::deck {

inline constexpr std::size_t kLimitStates = 11;

struct CombinationDeck {
  std::array<int, kLimitStates> switches{};  // K=: 1 forms the limit state's combinations
  int option = 0;                            // N=: 0 as tabled, 1 with sign permutations
  HeldMessages held;                         // reading both lines
  bool operator==(const CombinationDeck&) const = default;
};

// The most load cases, and the most distinct load type codes (T=) of the
// LOAD lines, the combinations take: the run stops on a file past either.
inline constexpr int max_combination_load_cases = 50;
std::optional<Message> combination_case_count_stop(int load_cases);
// The distinct type code at `place` (from 0, in the order the LOAD lines
// give them) past the most the combinations take.
std::optional<Message> combination_type_code_stop(std::size_t place);

// Whether the section asks for combinations: a limit state switched on, with
// option 0 or 1. Any other asks for none, whatever the cases and codes.
bool combinations_asked(const CombinationDeck& combination);

std::optional<CombinationDeck> read_combination_deck(FreeFormatReader& reader, HoldingEcho& echo);
void write_combination_deck(const CombinationDeck& combination, std::ostream& out);
// Card `card` (0 the K= card, 1 the N= card) of the section in a form the
// run reads back to the values read, whatever line it was read from (a
// header read as that card, or the next section's first line).
std::string combination_card(const CombinationDeck& combination, std::size_t card);

}  // namespace zandor::deck
