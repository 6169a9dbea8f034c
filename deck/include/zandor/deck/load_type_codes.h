#pragma once
// The load type code of each load case, as the load combinations take it
// from the LOAD lines, for the engine and Zandor_gen alike. A line's code is
// the first three characters of its T= word, blank-padded; a line without T=
// stands under the code of the line before, blank before the first T=. The
// codes are listed once each, in the order they first appear, and entry i of
// the list is the code of load case i + 1, whatever cases the lines load;
// cases past the list have a blank code, which matches no type.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zandor/common/message.h"
#include "zandor/deck/held_key.h"

namespace zandor::deck {

inline constexpr std::string_view blank_load_type_code = "   ";

// A T= word as the combinations compare it: three characters, blank-padded.
std::string load_type_code(std::string_view word);

class LoadCaseTypeCodes {
 public:
  // The next LOAD line's T= (the lines in the file's order, to the one that
  // ends them): the place of its code in the list, appended when new.
  std::size_t take(const Key<std::vector<std::string>>& t);
  // The code the last line taken stands under.
  const std::string& line_code() const { return code_; }
  // Entry i: the code of load case i + 1.
  const std::vector<std::string>& codes() const { return codes_; }

 private:
  std::string code_{blank_load_type_code};
  std::vector<std::string> codes_;
};

// The T= word that the first line of load case `c` (from 1) gives in a LOAD
// section written case by case in ascending order, so that the combinations
// take `codes` (entry i the code of case i + 1, as LoadCaseTypeCodes lists
// them): its code where that is new there, none where the code in force is
// already the case's (a first case of blank code) and none past the list,
// whose cases carry a code placed before them. A trailing blank code is as a
// case past the list.
std::optional<std::string> case_type_word(const std::vector<std::string>& codes, int c);
// Whether case `c` needs a line of its own (one of no load, if it has no
// loads) to take its place among the codes.
bool case_holds_type_place(const std::vector<std::string>& codes, int c);

// The load types the combinations take one case each of several (a code of
// their two letters and any third): LL, IM, BR, WS and WL.
inline constexpr std::array<std::string_view, 5> listed_load_types{"LL", "IM", "BR", "WS", "WL"};
inline constexpr int max_cases_per_listed_type = 20;

// How many of the first `nlc` cases (at most the list's) each listed type
// takes, in the order above.
std::array<int, 5> listed_type_counts(const std::vector<std::string>& codes, int nlc);

// The combination tables' rule on those counts: at most 20 cases of a type,
// and as many IM and BR cases as LL cases (each impact and braking load goes
// with its live load), as many WL cases as WS cases (wind on the live load
// with wind on the structure), or none.
std::optional<Message> listed_type_counts_stop(const std::array<int, 5>& counts);

}  // namespace zandor::deck
