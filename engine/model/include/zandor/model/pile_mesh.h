#pragma once
// The pile group's mesh as the element, free-length and soil routines see it:
// every pile a chain of N nodes from the head (node 0) to the tip, the top
// element spanning the free length when the heads stand above the ground.
#include <span>

namespace zandor::model {

// A batter is a slope, the horizontal run per this rise of depth: not a unit
// factor, the same in every units option.
inline constexpr double batter_rise = 12.0;
inline constexpr double batter_rise_squared = 144.0;

struct PileMesh {
  int piles = 0;
  int nodes_per_pile = 0;           // N
  int free_length_subelements = 0;  // PILE S=: sub-elements of a divided free length
  int kfix = 1;                     // head fixity: 0 pinned, any other value fixed
  // piles x 3, column by column: X batter, Y batter (horizontal run per
  // batter_rise of depth), the regular element length along the axis.
  std::span<const double> batter_table;
  double free_height = 0.0;  // Z: pile heads above the ground, negative when embedded
  double pile_length = 0.0;  // L, along the axis
};

}  // namespace zandor::model
