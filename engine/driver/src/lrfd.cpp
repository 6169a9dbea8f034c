/*
 * Builds LRFD load combinations from the load type code given to each load case.
 * read_lrfd_controls copies the switches and option, gathers one code per case from the LOAD cards
 * in order of first appearance, checks the case lists and returns the combination count. That
 * count sizes the factor table that lrfd_combinations fills, one row per combination and one
 * column per given case. Each switched-on limit state multiplies out over its LL cases, its WS
 * cases or both; with option 1 it also runs over every sign pattern of its reversible types
 * present in the run. form_combination_loads then appends each combination after the given load
 * columns, as the factored sum of them. Counting and generation both walk state_layout and must
 * agree, since rows at or past ncomb are dropped.
 */
#include "zandor/driver/lrfd.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <ostream>
#include <string>
#include <vector>

#include "zandor/deck/line_ranges.h"
#include "zandor/deck/load_type_codes.h"
#include "zandor/deck/model_stops.h"
#include "zandor/common/input_reader.h"
#include "zandor/common/diagnostics.h"
#include "zandor/common/report.h"
#include "zandor/common/run_stop.h"

namespace zandor::driver {

namespace {

// Enumerators index the factor table and the layout and name arrays directly, so their order must
// match the rows and columns listed here.
constexpr int index_of(LoadType t) { return static_cast<int>(t); }
constexpr int index_of(LimitState s) { return static_cast<int>(s); }

// Columns: STRENGTH I..V, EXTREME EVENT I, II, SERVICE I..III, FATIGUE.
// 0.0 marks a type that takes no part in the limit state.
constexpr double factor_table[load_type_count][limit_state_count] = {
    /* DC */ {1.25, 1.25, 1.25, 1.5, 1.25, 1.25, 1.25, 1.0, 1.0, 1.0, 0.0},
    /* DD */ {1.8, 1.8, 1.8, 0.0, 1.8, 1.8, 1.8, 1.0, 1.0, 1.0, 0.0},
    /* DW */ {1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.0, 1.0, 1.0, 0.0},
    /* EH */ {1.35, 1.35, 1.35, 1.35, 1.35, 1.35, 1.35, 1.0, 1.0, 1.0, 0.0},
    /* EV */ {1.35, 1.35, 1.35, 1.35, 1.35, 1.35, 1.35, 1.0, 1.0, 1.0, 0.0},
    /* ES */ {1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.0, 1.0, 1.0, 0.0},
    /* CE */ {1.75, 1.35, 0.0, 0.0, 1.35, 0.5, 0.5, 1.0, 1.3, 0.8, 0.75},
    /* PL */ {1.75, 1.35, 0.0, 0.0, 1.35, 0.5, 0.5, 1.0, 1.3, 0.8, 0.0},
    /* LS */ {1.75, 1.35, 0.0, 0.0, 1.35, 0.5, 0.5, 1.0, 1.3, 0.8, 0.0},
    /* WA */ {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 0.0},
    /* FR */ {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 0.0},
    /* TU */ {0.5, 0.5, 0.5, 0.5, 0.5, 0.0, 0.0, 1.0, 1.0, 1.0, 0.0},
    /* CR */ {0.5, 0.5, 0.5, 0.5, 0.5, 0.0, 0.0, 1.0, 1.0, 1.0, 0.0},
    /* SH */ {0.5, 0.5, 0.5, 0.5, 0.5, 0.0, 0.0, 1.0, 1.0, 1.0, 0.0},
    /* TG */ {1.0, 1.0, 1.0, 0.0, 1.0, 0.0, 0.0, 1.0, 0.0, 1.0, 0.0},
    /* SE */ {0.35, 0.35, 0.35, 0.0, 0.35, 0.0, 0.0, 0.35, 0.0, 0.35, 0.0},
    /* EQ */ {0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    /* IC */ {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0},
    /* CT */ {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0},
    /* CV */ {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0},
    /* LL */ {1.75, 1.35, 0.0, 0.0, 1.35, 0.5, 0.5, 1.0, 1.3, 0.8, 0.75},
    /* IM */ {1.75, 1.35, 0.0, 0.0, 1.35, 0.5, 0.5, 1.0, 1.3, 0.8, 0.75},
    /* BR */ {1.75, 1.35, 0.0, 0.0, 1.35, 0.5, 0.5, 1.0, 1.3, 0.8, 0.0},
    /* WS */ {0.0, 0.0, 1.4, 0.0, 0.4, 0.0, 0.0, 0.3, 0.0, 0.0, 0.0},
    /* WL */ {0.0, 0.0, 0.0, 0.0, 0.4, 0.0, 0.0, 0.3, 0.0, 0.0, 0.0},
};

// How the combinations of a limit state are multiplied out.
enum class Multiplicity { per_ll, per_ws, single, per_ws_and_ll };

struct StateLayout {
  // Which case list the state repeats over: per_ll gives one combination per LL case, per_ws one
  // per WS case, per_ws_and_ll one per WS and LL pair, and single just one.
  Multiplicity multiplicity;
  // The reversible types in bit order (bit 0 first). The WS sign of STRENGTH V
  // and SERVICE I is a loop of its own and is not listed.
  std::vector<LoadType> reversible;
};

const StateLayout& state_layout(LimitState s) {
  using enum LoadType;
  // Layouts are indexed by LimitState, so the rows must stay in limit-state order. FATIGUE lists
  // no reversible type, so it always has exactly one sign block.
  static const StateLayout layouts[limit_state_count] = {
      {Multiplicity::per_ll, {TG, TU, FR, BR}},         // STRENGTH I
      {Multiplicity::per_ll, {TG, TU, FR, BR}},         // STRENGTH II
      {Multiplicity::per_ws, {TG, TU, FR, WS}},         // STRENGTH III
      {Multiplicity::single, {TU, FR}},                 // STRENGTH IV
      {Multiplicity::per_ws_and_ll, {TG, TU, FR, BR}},  // STRENGTH V
      {Multiplicity::per_ll, {EQ, FR, BR}},             // EXTREME EVENT I
      {Multiplicity::per_ll, {CV, CT, FR, BR}},         // EXTREME EVENT II
      {Multiplicity::per_ws_and_ll, {TG, TU, FR, BR}},  // SERVICE I
      {Multiplicity::per_ll, {TU, FR, BR}},             // SERVICE II
      {Multiplicity::per_ll, {TG, TU, FR, BR}},         // SERVICE III
      {Multiplicity::per_ll, {}},                       // FATIGUE
  };
  return layouts[index_of(s)];
}

// Decides which reversible types enter the sign blocks. A type without a case here is never
// present, and WS counts as present as soon as any case has it.
bool type_present(LoadType t, const LrfdPresence& p) {
  switch (t) {
    case LoadType::FR: return p.fr;
    case LoadType::TU: return p.tu;
    case LoadType::TG: return p.tg;
    case LoadType::EQ: return p.eq;
    case LoadType::IC: return p.ic;
    case LoadType::CT: return p.ct;
    case LoadType::CV: return p.cv;
    case LoadType::BR: return p.br;
    case LoadType::WS: return p.nws > 0;
    default: return false;
  }
}

// Gives the combinations a state forms before sign blocks. per_ws_and_ll gives zero when either
// list is empty: nll=3, nws=0 forms nothing.
int multiplicity_count(Multiplicity m, int nll, int nws) {
  switch (m) {
    case Multiplicity::per_ll: return nll;
    case Multiplicity::per_ws: return nws;
    case Multiplicity::single: return 1;
    case Multiplicity::per_ws_and_ll: return nws * nll;
  }
  return 0;
}

// Input that the combination tables cannot hold stops the run here, before
// anything is sized from the count.
void check_case_lists(DiagnosticSink& sink, const LrfdCaseLists& cases) {
  std::array<int, 5> counts{};
  // The counts follow the order of cases.lists, one entry per list type.
  for (std::size_t l = 0; l < counts.size(); ++l) counts[l] = static_cast<int>(cases.lists[l].size());
  if (auto stop = deck::listed_type_counts_stop(counts)) stop->stop(sink);
}

const char* limit_state_name(LimitState s) {
  static const char* const names[limit_state_count] = {
      "STRENGTH I",      "STRENGTH II", "STRENGTH III", "STRENGTH IV", "STRENGTH V", "EXTREME EVENT I",
      "EXTREME EVENT II", "SERVICE I",   "SERVICE II",   "SERVICE III", "FATIGUE"};
  return names[index_of(s)];
}

// A limit state multiplied out over LL or WS cases forms nothing when the run
// has none: the user switched it on and would find no trace of it.
void warn_empty_limit_states(DiagnosticSink& sink, const model::LrfdControl& control, const LrfdPresence& p) {
  for (int s = 0; s < limit_state_count; ++s) {
    if (control.switches[static_cast<std::size_t>(s)] == 0) continue;
    const Multiplicity m = state_layout(static_cast<LimitState>(s)).multiplicity;
    if (multiplicity_count(m, p.nll, p.nws) > 0) continue;
    const bool needs_ll = m == Multiplicity::per_ll || m == Multiplicity::per_ws_and_ll;
    const bool needs_ws = m == Multiplicity::per_ws || m == Multiplicity::per_ws_and_ll;
    std::string missing;
    if (needs_ll && p.nll == 0) missing = "LL";
    // Under per_ws_and_ll with both lists empty the message names both, as "LL or WS".
    if (needs_ws && p.nws == 0) missing += missing.empty() ? "WS" : " or WS";
    sink.warning({std::string(" *** Warning - ") + limit_state_name(static_cast<LimitState>(s)) +
                      " is switched on but forms no load combination",
                  " No load case has load type " + missing});
  }
}

// One limit state's combinations, appended at row `row` onwards (rows at or
// past ncomb are counted but not written). Returns the next row.
int generate_limit_state(LimitState state, bool signed_option, const LrfdCaseLists& cases,
                         std::span<double> factors, int ncomb, int row) {
  const StateLayout& layout = state_layout(state);
  const LrfdPresence presence = lrfd_presence(cases);

  // Without the signed option nothing is reversed, so blocks is 1 and every sign is +1.
  std::vector<LoadType> present;  // R of the sign blocks
  if (signed_option) {
    for (LoadType t : layout.reversible) {
      if (type_present(t, presence)) present.push_back(t);
    }
  }
  // There is one block per sign pattern, and bit q of the block number flips present[q]. For
  // example, present {TU, BR} gives 4 blocks, and block 2 (binary 10) makes BR negative and TU
  // positive.
  const int blocks = 1 << present.size();
  const auto sign_of = [&](LoadType t, int block) {
    for (std::size_t q = 0; q < present.size(); ++q) {
      if (present[q] == t) return ((block >> q) & 1) != 0 ? -1.0 : 1.0;
    }
    return 1.0;
  };
  const auto factor = [&](LoadType t) { return lrfd_factor(t, state); };
  // Factors are stored column by column, with row r of case c at r + ncomb*c. With ncomb=12, row 3
  // of case 2 is at index 27.
  const auto put = [&](int r, int case_index, double value) {
    if (r < ncomb) factors[static_cast<std::size_t>(r + ncomb * case_index)] = value;
  };

  // One combination: k the LL pair index, m the WS pair index (-1 when the
  // state is not built on that list), ws_sign the sign of the WS pair.
  const auto combination = [&](int block, int k, int m, double ws_sign) {
    for (int t = 0; t < single_case_type_count; ++t) {
      const auto type = static_cast<LoadType>(t);
      // A negative entry means no case of that type and is skipped; types with a zero factor in
      // this state are left out too.
      const int c = cases.single[static_cast<std::size_t>(t)];
      if (c < 0 || factor(type) == 0.0) continue;
      put(row, c, factor(type) * sign_of(type, block));
    }
    if (k >= 0) {
      // LL pair k takes the k-th IM and BR cases only when those lists reach that far, so a
      // shorter IM or BR list drops out of the later pairs.
      put(row, cases.list(LoadType::LL)[static_cast<std::size_t>(k)], factor(LoadType::LL));
      const auto& im = cases.list(LoadType::IM);
      if (factor(LoadType::IM) != 0.0 && k < static_cast<int>(im.size())) {
        put(row, im[static_cast<std::size_t>(k)], factor(LoadType::IM));
      }
      const auto& br = cases.list(LoadType::BR);
      if (factor(LoadType::BR) != 0.0 && k < static_cast<int>(br.size())) {
        put(row, br[static_cast<std::size_t>(k)], factor(LoadType::BR) * sign_of(LoadType::BR, block));
      }
    }
    if (m >= 0) {
      // WL takes the WS pair's index m and its sign, so the two reverse together.
      put(row, cases.list(LoadType::WS)[static_cast<std::size_t>(m)], factor(LoadType::WS) * ws_sign);
      const auto& wl = cases.list(LoadType::WL);
      if (factor(LoadType::WL) != 0.0 && m < static_cast<int>(wl.size())) {
        put(row, wl[static_cast<std::size_t>(m)], factor(LoadType::WL) * ws_sign);
      }
    }
    // The row advances even past ncomb, so the return counts every combination formed.
    ++row;
  };

  const int nll = static_cast<int>(cases.list(LoadType::LL).size());
  const int nws = static_cast<int>(cases.list(LoadType::WS).size());
  switch (layout.multiplicity) {
    case Multiplicity::per_ll:
      for (int b = 0; b < blocks; ++b)
        for (int k = 0; k < nll; ++k) combination(b, k, -1, 1.0);
      break;
    case Multiplicity::per_ws:
      for (int b = 0; b < blocks; ++b)
        for (int m = 0; m < nws; ++m) combination(b, -1, m, sign_of(LoadType::WS, b));
      break;
    case Multiplicity::single:
      for (int b = 0; b < blocks; ++b) combination(b, -1, -1, 1.0);
      break;
    case Multiplicity::per_ws_and_ll: {
      // Signed, each WS case appears once positive and once negative. Rows run with blocks
      // innermost, then LL, then WS sign, then WS case outermost.
      const int ws_signs = signed_option ? 2 : 1;
      for (int m = 0; m < nws; ++m)
        for (int s = 0; s < ws_signs; ++s)
          for (int k = 0; k < nll; ++k)
            for (int b = 0; b < blocks; ++b) combination(b, k, m, s == 0 ? 1.0 : -1.0);
      break;
    }
  }
  return row;
}

}  // namespace

double lrfd_factor(LoadType type, LimitState state) {
  // An unclassified code contributes nothing to any combination.
  if (type == LoadType::none) return 0.0;
  return factor_table[index_of(type)][index_of(state)];
}

LoadType classify_load_type(std::string_view code) {
  const std::string c = deck::load_type_code(code);
  const std::string_view two(c.data(), 2);
  // A blank third character marks the bare two-letter form. List types also accept a further
  // character and single types do not, so "LL2" is LL but "DC2" is none.
  const bool single_form = c[2] == ' ';
  // The order of the tests decides between overlapping forms.
  static constexpr struct {
    const char* letters;
    LoadType type;
    bool list;
  } tests[] = {
      {"DC", LoadType::DC, false}, {"DD", LoadType::DD, false}, {"DW", LoadType::DW, false},
      {"EH", LoadType::EH, false}, {"EV", LoadType::EV, false}, {"ES", LoadType::ES, false},
      {"LL", LoadType::LL, true},  {"IM", LoadType::IM, true},  {"CE", LoadType::CE, false},
      {"BR", LoadType::BR, true},  {"PL", LoadType::PL, false}, {"LS", LoadType::LS, false},
      {"WA", LoadType::WA, false}, {"WS", LoadType::WS, true},  {"WL", LoadType::WL, true},
      {"FR", LoadType::FR, false}, {"TU", LoadType::TU, false}, {"CR", LoadType::CR, false},
      {"SH", LoadType::SH, false}, {"TG", LoadType::TG, false}, {"SE", LoadType::SE, false},
      {"EQ", LoadType::EQ, false}, {"IC", LoadType::IC, false}, {"CT", LoadType::CT, false},
      {"CV", LoadType::CV, false},
  };
  for (const auto& t : tests) {
    if (two == t.letters && (t.list || single_form)) return t.type;
  }
  return LoadType::none;
}

LrfdCaseLists classify_load_cases(const model::LoadTypeCodeList& codes, int nlc) {
  LrfdCaseLists cases;
  // Codes past the list's capacity are ignored.
  const int n = std::min(nlc, model::LoadTypeCodeList::capacity);
  for (int i = 0; i < n; ++i) {
    const LoadType t = classify_load_type(codes.codes[static_cast<std::size_t>(i)]);
    if (t == LoadType::none) continue;
    const int ti = index_of(t);
    if (ti < single_case_type_count) {
      // A later case with the same single type replaces an earlier one, so the last one given is
      // used.
      cases.single[static_cast<std::size_t>(ti)] = i;
    } else {
      // List types keep every case in order. The position in the list pairs LL, IM and BR cases,
      // and WS with WL.
      cases.lists[static_cast<std::size_t>(ti - single_case_type_count)].push_back(i);
    }
  }
  return cases;
}

LrfdPresence lrfd_presence(const LrfdCaseLists& cases) {
  LrfdPresence p;
  p.nll = static_cast<int>(cases.list(LoadType::LL).size());
  p.nws = static_cast<int>(cases.list(LoadType::WS).size());
  p.br = cases.has(LoadType::BR);
  p.fr = cases.has(LoadType::FR);
  p.tu = cases.has(LoadType::TU);
  p.tg = cases.has(LoadType::TG);
  p.eq = cases.has(LoadType::EQ);
  p.ic = cases.has(LoadType::IC);
  p.ct = cases.has(LoadType::CT);
  p.cv = cases.has(LoadType::CV);
  return p;
}

int count_combinations_plain(const model::LrfdControl& control, int nll, int nws) {
  int ncomb = 0;
  for (int s = 0; s < limit_state_count; ++s) {
    if (control.switches[static_cast<std::size_t>(s)] == 0) continue;
    ncomb += multiplicity_count(state_layout(static_cast<LimitState>(s)).multiplicity, nll, nws);
  }
  return ncomb;
}

int count_combinations_signed(const model::LrfdControl& control, const LrfdPresence& presence) {
  int ncomb = 0;
  for (int s = 0; s < limit_state_count; ++s) {
    if (control.switches[static_cast<std::size_t>(s)] == 0) continue;
    const StateLayout& layout = state_layout(static_cast<LimitState>(s));
    int p = 0;
    for (LoadType t : layout.reversible) p += type_present(t, presence) ? 1 : 0;
    // The separate WS sign loop of per_ws_and_ll doubles the count once more, and only when WS
    // cases exist.
    if (layout.multiplicity == Multiplicity::per_ws_and_ll && presence.nws > 0) ++p;
    ncomb += multiplicity_count(layout.multiplicity, presence.nll, presence.nws) << p;
  }
  return ncomb;
}

int count_lrfd_combinations(const model::LrfdControl& control, const model::LoadTypeCodeList& codes, int nlc) {
  const LrfdPresence presence = lrfd_presence(classify_load_cases(codes, nlc));
  switch (control.option) {
    case 0: return count_combinations_plain(control, presence.nll, presence.nws);
    case 1: return count_combinations_signed(control, presence);
    // Any other option forms no combinations.
    default: return 0;
  }
}

int read_lrfd_controls(const deck::CombinationDeck& in, const std::optional<std::vector<deck::LoadLine>>& load,
                       ReaderEcho& echo, DiagnosticSink& sink, bool stiffness_run, int nlc,
                       model::LrfdControl& control, model::LoadTypeCodeList& codes) {
  // Codes start empty on every call, so each early return leaves none.
  codes = model::LoadTypeCodeList{};

  deck::replay(in.held, echo);
  // Switches and option are kept even when no combination is asked.
  control.switches = in.switches;
  control.option = in.option;

  if (!deck::combinations_asked(in)) return 0;

  // One code per load case: the list cannot name more cases than it holds.
  if (auto stop = deck::combination_case_count_stop(nlc)) stop->stop(sink);

  if (load) {
    // A stiffness run forms no combinations, but the case-count stop above has already applied.
    if (stiffness_run) return 0;
    deck::LoadCaseTypeCodes types;
    for (const deck::LoadLine& line : *load) {
      // This pass reads the card's first joint, T=, L= and C=, in that order,
      // before the loads are read: what reading them told is told here too.
      deck::replay(line.card.messages, echo);
      deck::replay(line.first_node_held, echo);
      // An absent first node or node 0 ends the scan; cards after it are not examined.
      if (!line.nodes.value || line.nodes.value->front() == 0) break;
      deck::replay(line.t.messages, echo);
      deck::replay(line.l.messages, echo);
      deck::replay(line.c.messages, echo);
      const std::size_t place = types.take(line.t);
      if (auto stop = deck::combination_type_code_stop(place)) stop->stop(sink);
      const int position = static_cast<int>(place);
      const std::string& code = types.line_code();
      // Only a position equal to the current count is appended, so each code enters the list once,
      // at its first appearance.
      if (position == codes.count) codes.codes[static_cast<std::size_t>(codes.count++)] = code;

      // With no L= the range is all zeros; with no C= the list is 40 zeros.
      const std::vector<int> cases_range = line.l.value_or({0, 0, 0});
      const std::vector<int> case_list = line.c.value_or(std::vector<int>(40, 0));
      // The combination cases are formed from the given ones: loads given for
      // one of them would be replaced without a word.
      const int highest = deck::highest_load_case(case_list, cases_range);
      if (highest > nlc) stop_for_combination_case(sink, "LOAD card", highest, nlc);

      // The code list assigns codes to cases by first appearance; a card whose
      // own cases do not include that position would get another case's factors.
      if (code == deck::blank_load_type_code) continue;
      const std::vector<int> card_cases = deck::load_line_cases(case_list, cases_range);
      const bool matches = std::find(card_cases.begin(), card_cases.end(), position + 1) != card_cases.end();
      // The case named in the warning is the card's first case or, when it has none, the range
      // start raised to at least 1.
      const int card_case = card_cases.empty() ? std::max(cases_range[0], 1) : card_cases.front();
      if (!matches) {
        const std::vector<std::string> lines = {
            message_lines("(' *** Warning - LOAD card of load case',I4,' has load type code ',A)",
                         {card_case, code})
                .front(),
            message_lines("(' which the load combinations take as the code of load case',I4)", {position + 1})
                .front()};
        sink.warning(lines);
      }
    }
  }

  // Without LOAD cards the codes stay empty, so the lists are empty and only states of
  // multiplicity single can form combinations.
  const LrfdCaseLists cases = classify_load_cases(codes, nlc);
  check_case_lists(sink, cases);
  warn_empty_limit_states(sink, control, lrfd_presence(cases));
  return count_lrfd_combinations(control, codes, nlc);
}

void stop_for_combination_case(DiagnosticSink& sink, std::string_view what, int load_case, int nlc) {
  deck::combination_case_words(what, load_case, nlc).stop(sink);
}

int lrfd_combinations(std::span<double> factors, int ncomb, int nlc, const model::LrfdControl& control,
                      const model::LoadTypeCodeList& codes) {
  assert(ncomb >= 0 && nlc >= 0);
  assert(factors.size() >= static_cast<std::size_t>(ncomb) * static_cast<std::size_t>(nlc));
  std::fill_n(factors.begin(), static_cast<std::size_t>(ncomb) * static_cast<std::size_t>(nlc), 0.0);
  // Any other option leaves every factor zero and forms no row.
  if (control.option != 0 && control.option != 1) return 0;

  const LrfdCaseLists cases = classify_load_cases(codes, nlc);
  int row = 0;
  for (int s = 0; s < limit_state_count; ++s) {
    if (control.switches[static_cast<std::size_t>(s)] == 0) continue;
    // Each state appends after the previous one in limit-state order, the same order in which the
    // count was made.
    row = generate_limit_state(static_cast<LimitState>(s), control.option == 1, cases, factors, ncomb, row);
  }
  return row;
}

void form_combination_loads(std::span<double> loads, std::size_t rows, int nlc, int ncomb,
                            std::span<const double> factors) {
  assert(nlc >= 0 && ncomb >= 0);
  const auto given = static_cast<std::size_t>(nlc);
  const auto combinations = static_cast<std::size_t>(ncomb);
  // Loads hold nlc given columns of rows entries each, followed by ncomb combination columns.
  assert(loads.size() >= rows * (given + combinations) && factors.size() >= combinations * given);
  for (std::size_t j = 0; j < combinations; ++j) {
    const std::span<double> to = loads.subspan(rows * (given + j), rows);
    // The combination column is cleared first, so a repeated call does not add onto earlier
    // results.
    std::fill(to.begin(), to.end(), 0.0);
    for (std::size_t i = 0; i < given; ++i) {
      // This is the factor of case i in combination j, laid out as lrfd_combinations writes it.
      // With rows=2, nlc=2, ncomb=1 and factors {1.25, 1.5}, column 2 becomes 1.25*column 0 +
      // 1.5*column 1.
      const double f = factors[j + combinations * i];
      if (f == 0.0) continue;
      const std::span<const double> from = loads.subspan(rows * i, rows);
      for (std::size_t r = 0; r < rows; ++r) to[r] += f * from[r];
    }
  }
}

}  // namespace zandor::driver
