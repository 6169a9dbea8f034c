#pragma once
// The STR file of the pile-cap stresses: per load case eight records, one per
// component in the order Mx, My, Mxy, Sxz, Syz, Sy, Sx, Sxy; each record holds
// that component (4-byte reals) at every boundary position of every cap
// element: element after element, the positions corner 1, mid-side 5,
// corner 2, mid-side 6, corner 3, mid-side 7, corner 4, mid-side 8. The engine
// writes it and the post-processor reads it through these two routines.
#include <array>
#include <optional>
#include <vector>

#include "zandor/common/record_file.h"

namespace zandor {

inline constexpr int cap_stress_components = 8;
inline constexpr int cap_stress_positions_per_element = 8;

// One load case: component c at position q of element e (from 0) is
// values[c][8 e + q].
struct CapStressCase {
  std::array<std::vector<float>, cap_stress_components> values;
  int elements() const { return static_cast<int>(values[0].size()) / cap_stress_positions_per_element; }
};

// Writes the eight records of one load case; returns the number written.
int write_cap_stress_case(SequentialFile& file, const CapStressCase& c);

// Reads the eight records of the next load case; nothing at the end of the
// file. A damaged record, or records of different or ragged lengths, throw
// FileError.
std::optional<CapStressCase> read_cap_stress_case(SequentialFile& file);

}  // namespace zandor
