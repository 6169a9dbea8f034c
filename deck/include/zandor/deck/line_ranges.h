#pragma once
// What a LOAD, FREELD or BATTER line's ranges mean, for the engine's readers
// and Zandor_gen alike: the nodes, piles and load cases a line names.
#include <algorithm>
#include <array>
#include <span>
#include <vector>

namespace zandor::deck {

// A range as a line types it: first, last, step. A last not above 0 is the
// first, a step not above 0 is 1.
struct LineRange {
  int first = 0;
  int last = 0;
  int step = 1;
  // The members of the range, first, first + step ... up to last; none when
  // last lies below first. Counted in 64 bits, so that a huge step cannot
  // overflow.
  long long count() const { return std::max((static_cast<long long>(step) + last - first) / step, 0LL); }
  int at(long long k) const { return static_cast<int>(first + k * step); }
};

inline LineRange line_range(const std::array<int, 3>& typed) {
  return {typed[0], typed[1] <= 0 ? typed[0] : typed[1], typed[2] <= 0 ? 1 : typed[2]};
}

// The cases of a LOAD line in the order the run loads them: its list C= up
// to the first 0 when it starts with a case, else its range L= (first,
// last, step), whose first case is 1 at the least.
inline std::vector<int> load_line_cases(std::span<const int> list, std::span<const int> typed_range) {
  std::vector<int> cases;
  if (!list.empty() && list[0] > 0) {
    for (const int c : list) {
      if (c == 0) break;
      cases.push_back(c);
    }
    return cases;
  }
  std::array<int, 3> range{};  // values not typed are 0
  for (std::size_t k = 0; k < std::min<std::size_t>(3, typed_range.size()); ++k) range[k] = typed_range[k];
  LineRange r = line_range(range);
  r.first = std::max(range[0], 1);
  if (range[1] <= 0) r.last = r.first;
  for (long long k = 0; k < r.count(); ++k) cases.push_back(r.at(k));
  return cases;
}

}  // namespace zandor::deck
