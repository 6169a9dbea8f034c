/*
 * Keeps the three-character load type codes of load cases and checks how many cases each listed
 * type has. `take` turns a load line's T= key into a code, with the code in force passed along as
 * well, and returns that code's index in `codes_`, adding codes not seen before. The other
 * functions work on a list of per-case codes: which cases a written file must place, the word a
 * case shows, and the counts per listed type that `listed_type_counts_stop` turns into at most one
 * stop message.
 */
#include "zandor/deck/load_type_codes.h"

#include <algorithm>
#include <utility>

#include "zandor/deck/load_line_carry.h"

namespace zandor::deck {

// The first three characters, padded with blanks: "LL" gives "LL " and "WIND" gives "WIN".
std::string load_type_code(std::string_view word) {
  std::string code(word.substr(0, 3));
  code.resize(3, ' ');
  return code;
}

// A code already held gives its first index, so cases with equal codes share one index and
// `codes_` holds each code once.
std::size_t LoadCaseTypeCodes::take(const Key<std::vector<std::string>>& t) {
  code_ = load_type_code(load_line_type_code(t, code_));
  const auto at = std::find(codes_.begin(), codes_.end(), code_);
  if (at != codes_.end()) return static_cast<std::size_t>(at - codes_.begin());
  codes_.push_back(code_);
  return codes_.size() - 1;
}

namespace {

// The cases whose codes a written file must place: up to the last that is
// not blank.
std::size_t placed_cases(const std::vector<std::string>& codes) {
  // Trailing blank codes are dropped: {"LL ", "   ", "   "} places 1 case.
  std::size_t n = codes.size();
  while (n > 0 && load_type_code(codes[n - 1]) == blank_load_type_code) --n;
  return n;
}

}  // namespace

bool case_holds_type_place(const std::vector<std::string>& codes, int c) {
  // The case number `c` counts from 1.
  return c >= 1 && static_cast<std::size_t>(c) <= placed_cases(codes);
}

std::optional<std::string> case_type_word(const std::vector<std::string>& codes, int c) {
  if (!case_holds_type_place(codes, c)) return std::nullopt;
  const std::string& code = codes[static_cast<std::size_t>(c - 1)];
  // Before any T= the code in force is blank.
  if (c == 1 && load_type_code(code) == blank_load_type_code) return std::nullopt;
  return code;
}

std::array<int, 5> listed_type_counts(const std::vector<std::string>& codes, int nlc) {
  std::array<int, 5> counts{};
  // A negative `nlc` counts nothing, and only the first min(size, nlc) codes are counted.
  const std::size_t n = std::min(codes.size(), static_cast<std::size_t>(std::max(nlc, 0)));
  for (std::size_t i = 0; i < n; ++i) {
    const std::string c = load_type_code(codes[i]);
    for (std::size_t t = 0; t < listed_load_types.size(); ++t)
      if (std::string_view(c).substr(0, 2) == listed_load_types[t]) ++counts[t];
  }
  return counts;
}

std::optional<Message> listed_type_counts_stop(const std::array<int, 5>& counts) {
  // The first type over the limit gives the message, and no pairing is checked after it.
  for (std::size_t t = 0; t < counts.size(); ++t) {
    if (counts[t] <= max_cases_per_listed_type) continue;
    Message m;
    m.text(" *** ERROR - More than 20 load cases of load type " + std::string(listed_load_types[t]))
        .text(" Analysis is not run.");
    return m;
  }
  // IM and BR go with LL, WL with WS.
  constexpr std::array<std::pair<std::size_t, std::size_t>, 3> paired{{{1, 0}, {2, 0}, {4, 3}}};
  for (const auto& [t, with] : paired) {
    // A type with no cases passes; otherwise its count must equal its partner's: 2 IM with 3 LL
    // stops.
    if (counts[t] == 0 || counts[t] == counts[with]) continue;
    Message m;
    m.text(" *** ERROR - Number of " + std::string(listed_load_types[t]) +
           " load cases must be 0 or equal to the number of " + std::string(listed_load_types[with]) + " load cases")
        .text(" Analysis is not run.");
    return m;
  }
  return std::nullopt;
}

}  // namespace zandor::deck
