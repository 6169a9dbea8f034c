#pragma once
// What a LOAD line takes from the line before it, for the engine's readers
// and Zandor_gen alike: a line without F= loads its nodes with the forces of
// the line before, a line without T= stands under the code of the line
// before.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "zandor/deck/held_key.h"

namespace zandor::deck {

// The six forces and moments a LOAD line puts on its nodes: its F= values,
// 0.0 past those it gives; without F= those of the line before (`before`,
// 0.0 for the first line).
inline std::array<double, 6> load_line_forces(const Key<std::vector<double>>& f, const std::array<double, 6>& before) {
  if (!f.value) return before;
  std::array<double, 6> forces{};
  std::copy_n(f.value->begin(), std::min(f.value->size(), forces.size()), forces.begin());
  return forces;
}

// The load type code a LOAD line stands under: its T= word, else the code of
// the line before (`before`, empty for the first line: no code).
inline std::string load_line_type_code(const Key<std::vector<std::string>>& t, const std::string& before) {
  return t.value && !t.value->empty() ? t.value->front() : before;
}

// The LOAD lines that name a first node other than 0, wherever they stand
// in the section (a run without a structure counts them for its stop).
template <class LoadLines>
int given_load_lines(const LoadLines& lines) {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const auto& l) {
    return l.nodes.value && !l.nodes.value->empty() && l.nodes.value->front() != 0;
  }));
}

}  // namespace zandor::deck
