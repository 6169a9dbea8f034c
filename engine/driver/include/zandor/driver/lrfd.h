#pragma once
// Factored load combinations after the AASHTO LRFD Bridge Design Specifications
// load-combination table: every switched-on limit state yields one or more
// weighted sums of the given load cases, which the run analyses as extra load
// cases after the given ones.
//
// The factors are this engine's own table (lrfd_factor), kept as the engine has
// always produced them: one factor per type and limit state (no separate
// minimum for the permanent loads), SE 0.35, WL 0.4 / 0.3 with the sign of its
// WS case, DD absent from STRENGTH IV.
//
// Storage: the combination factor matrix is NCOMB rows by NLC columns, column
// by column; entry (j, i) (both 0-based) at j + NCOMB * i is the factor of given
// load case i + 1 in combination j + 1, which is load case NLC + j + 1 of the run.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zandor/common/input_reader.h"
#include "zandor/deck/combination_deck.h"
#include "zandor/deck/load_type_codes.h"
#include "zandor/deck/structure_deck.h"
#include "zandor/model/run_blocks.h"

namespace zandor {
class Report;
class DiagnosticSink;
}  // namespace zandor

namespace zandor::driver {

// Load types of the table, single-case types first, then the five list types.
enum class LoadType : int {
  DC, DD, DW, EH, EV, ES, CE, PL, LS, WA, FR, TU, CR, SH, TG, SE, EQ, IC, CT, CV,
  LL, IM, BR, WS, WL,
  none,  // a code that matches no type (blank, empty or unknown)
};
inline constexpr int load_type_count = 25;
inline constexpr int single_case_type_count = 20;

enum class LimitState : int {
  strength1, strength2, strength3, strength4, strength5,
  extreme1, extreme2, service1, service2, service3, fatigue,
};
inline constexpr int limit_state_count = 11;

// Most load cases one list type may hold.
inline constexpr int max_cases_per_list = deck::max_cases_per_listed_type;
// Most given load cases when combinations are used (one code per case).
inline constexpr int max_combination_load_cases = deck::max_combination_load_cases;
static_assert(model::LoadTypeCodeList::capacity == max_combination_load_cases);

// The factor of a load type in a limit state; 0.0 when the type takes no part.
double lrfd_factor(LoadType type, LimitState state);

// The type of a three-character code: single-case types match exactly (two
// letters and a blank), list types on their first two characters.
LoadType classify_load_type(std::string_view code);

// The given load cases sorted by type; case numbers are 0-based.
struct LrfdCaseLists {
  std::array<int, single_case_type_count> single;  // the case of each single-case type, -1 none
  std::array<std::vector<int>, 5> lists;           // LL, IM, BR, WS, WL, ascending

  LrfdCaseLists() { single.fill(-1); }
  const std::vector<int>& list(LoadType t) const {
    return lists[static_cast<std::size_t>(static_cast<int>(t) - static_cast<int>(LoadType::LL))];
  }
  bool has(LoadType t) const {
    return static_cast<int>(t) < single_case_type_count
               ? single[static_cast<std::size_t>(t)] >= 0
               : !list(t).empty();
  }
};

// Classifies the codes of cases 1..nlc (entry i of the list is case i + 1).
LrfdCaseLists classify_load_cases(const model::LoadTypeCodeList& codes, int nlc);

// What the signed count needs to know of the given cases.
struct LrfdPresence {
  int nll = 0;
  int nws = 0;
  bool br = false;
  bool fr = false, tu = false, tg = false, eq = false, ic = false, ct = false, cv = false;
};
LrfdPresence lrfd_presence(const LrfdCaseLists& cases);

// Number of combinations: every switched-on (non-zero) limit state counts its
// multiplicity (nLL, nWS, 1 or nWS x nLL); the signed count multiplies it by
// 2^p, p the number of its reversible types present.
int count_combinations_plain(const model::LrfdControl& control, int nll, int nws);
int count_combinations_signed(const model::LrfdControl& control, const LrfdPresence& presence);
// Option 1: signed, 0: plain, any other: 0.
int count_lrfd_combinations(const model::LrfdControl& control, const model::LoadTypeCodeList& codes, int nlc);

// Takes the COMBINATION section's record (what reading its two lines told is
// told to `echo` first) and the type codes of the LOAD section's record
// (nothing: no LOAD section), and returns NCOMB. When combinations
// are asked for, stops the run on more than 50 load cases or codes, more than
// 20 cases of one list type and IM, BR or WL counts that do not match their LL
// or WS counts and on a LOAD card for a combination case; warns when a LOAD
// card's cases do not include the case its code stands for, and for every
// switched-on limit state that forms no combination for want of LL or WS
// cases.
int read_lrfd_controls(const deck::CombinationDeck& in, const std::optional<std::vector<deck::LoadLine>>& load,
                       ReaderEcho& echo, DiagnosticSink& sink, bool stiffness_run, int nlc,
                       model::LrfdControl& control, model::LoadTypeCodeList& codes);

// Input given for load case `load_case` (1-based), past the `nlc` given cases:
// the program forms that case as a combination of the given ones and would
// replace the input without a word, so the run stops, naming the input
// (`what`, such as "LOAD card") and the case.
[[noreturn]] void stop_for_combination_case(DiagnosticSink& sink, std::string_view what, int load_case, int nlc);

// Clears the factor matrix (ncomb x nlc) and fills it, limit state after limit
// state in the order of LimitState. Returns the number of combinations the
// generation produced; it equals count_lrfd_combinations, and rows past ncomb
// are never written.
int lrfd_combinations(std::span<double> factors, int ncomb, int nlc, const model::LrfdControl& control,
                      const model::LoadTypeCodeList& codes);

// Load case nlc + j + 1 of a load table (column per case, `rows` values each)
// becomes the sum over the given cases i of factor (j, i) times case i + 1;
// factors of exactly 0.0 are passed over.
void form_combination_loads(std::span<double> loads, std::size_t rows, int nlc, int ncomb,
                            std::span<const double> factors);

// The matrix goes to the report through report::print_combination_matrix.

}  // namespace zandor::driver
