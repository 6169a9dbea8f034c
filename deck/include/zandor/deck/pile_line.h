#pragma once
// The PILE section's line after the segment groups, as read; the record the
// section library takes the pile's values from.
#include <cmath>
#include <optional>

namespace zandor::deck {

// The line after the segment groups, each key as typed, nothing for a key the
// line does not give: the two programs default an absent key differently,
// each where it takes the value.
struct PileLine {
  std::optional<double> free_height;  // F=: heads above the ground, feet in units option 3
  std::optional<double> cap_gap;      // Z=
  std::optional<int> kfix;            // H=: 0 pinned, 1 fixed heads
  std::optional<int> free_length_subelements;  // S=
  std::optional<int> cap_bearing;              // C=
  std::optional<int> cap_lateral;              // P=
  std::optional<double> axeff;                 // A=: axial efficiency
  std::optional<double> cap_elevation;  // E=: gives the free height from the ground elevation
  bool operator==(const PileLine&) const = default;
};

// The cap elevation the line gives: E= -1.0E7 stands for none, as an
// absent one, and the heads stand F= over the ground.
inline std::optional<double> given_cap_elevation(const PileLine& line) {
  if (!line.cap_elevation || !(std::abs(*line.cap_elevation + 1.0E7) >= 0.01)) return std::nullopt;
  return line.cap_elevation;
}

}  // namespace zandor::deck
