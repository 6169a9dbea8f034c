#pragma once
// The PILE section's line after the segment groups, as read; the record the
// section library takes the pile's values from.
#include <optional>

namespace zandor::deck {

// The line after the segment groups, each value with the run's default for
// an absent key.
struct PileLine {
  double free_height = 0.0;  // F=: heads above the ground, feet in units option 3
  double cap_gap = 0.0;      // Z=
  int kfix = 1;              // H=: 0 pinned, 1 fixed heads
  int free_length_subelements = 5;  // S=
  int cap_bearing = 0;              // C=
  int cap_lateral = 0;              // P=
  double axeff = 1.0;               // A=: axial efficiency
  std::optional<double> cap_elevation;  // E=: gives the free height from the ground elevation
  bool operator==(const PileLine&) const = default;
};

}  // namespace zandor::deck
