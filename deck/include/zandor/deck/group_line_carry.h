#pragma once
// What a line of a run of like lines takes from the line before it, for the
// engine's readers and Zandor_gen's Retrieve alike: the reader sets a value
// once and a line without its key leaves it as the line before left it,
// unless the reader clears it for every line. Each rule below says, key by
// key, which of the two the value follows, so that a file means one model
// to both programs and Save can write every value the run takes.
//
// A present key clears all its values before it fills them (a list key
// given fewer values than it holds leaves the rest 0.0).
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "zandor/deck/held_key.h"
#include "zandor/deck/section_group_deck.h"
#include "zandor/deck/structure_deck.h"

namespace zandor::deck {

// The values of a list key as the reader leaves them: the card's, 0.0 past
// those it gives; `before` when the card does not give the key.
template <std::size_t N>
std::array<double, N> carried_list(const Key<std::vector<double>>& key, const std::array<double, N>& before) {
  if (!key.value) return before;
  std::array<double, N> v{};
  std::copy_n(key.value->begin(), std::min(key.value->size(), N), v.begin());
  return v;
}

// The sub-layers of a retaining wall's soil layer: its S=, else the count of
// the layer before (`before`, 1 for the first layer). A count of 0 or less
// would give a zero step along the wall and becomes 1, and so carries.
inline int wall_layer_sublayers(const Key<int>& s, int before) {
  const int n = s.value_or(before);
  return n > 0 ? n : 1;
}

// A structure's linear member property group (material option 1): every
// key carries, the shear modulus as typed (0.0 where none was ever given:
// the set then takes E / 2.4 of its own E).
struct MemberPropertyValues {
  double a = 0.0;
  double j = 0.0;
  std::array<double, 2> i{};  // I3, then I2
  double e = 0.0;
  double g = 0.0;
  bool operator==(const MemberPropertyValues&) const = default;
};

inline MemberPropertyValues member_property_values(const MemberPropertyLine& line, const MemberPropertyValues& before) {
  MemberPropertyValues v;
  v.a = line.a.value_or(before.a);
  v.j = line.j.value_or(before.j);
  v.i = carried_list(line.i, before.i);
  v.e = line.e.value_or(before.e);
  v.g = line.g.value_or(before.g);
  return v;
}

// A pile segment's elastic line (nonlinear option 1). The shape, length,
// modulus, inertias, torsion constant and area carry; the shear modulus is
// cleared for every line (0.0: the segment takes E / 2.4); a round line's
// diameter carries; a rectangular line's width carries and its depth is
// cleared (0.0: a square, as deep as wide). A rectangular line leaves as
// the diameter a later round line carries the one of the circle of its
// area.
struct LinearSectionValues {
  int k = 0;            // 1 round, 2 rectangular, 3 H-pile (0: none given)
  double length = 0.0;  // L= as typed (feet in the mixed English form)
  double e = 0.0;
  std::array<double, 2> i{};  // I2, then I3 as typed (0.0: I2)
  double j = 0.0;
  double g = 0.0;
  double a = 0.0;
  double diameter = 0.0;
  double width = 0.0;
  double depth = 0.0;  // as typed (0.0: the width)
  bool operator==(const LinearSectionValues&) const = default;
};

inline LinearSectionValues linear_section_values(const LinearSectionLine& line, const LinearSectionValues& before) {
  LinearSectionValues v = before;
  v.k = line.k.value_or(before.k);
  v.length = line.l.value_or(before.length);
  v.e = line.e.value_or(before.e);
  v.i = carried_list(line.i, before.i);
  v.j = line.j.value_or(before.j);
  v.g = line.g.value_or(0.0);
  v.a = line.a.value_or(before.a);
  if (v.k == 1) {
    v.diameter = line.d.value_or(before.diameter);
  } else {
    v.width = line.w.value_or(before.width);
    v.depth = line.d.value_or(0.0);
    const double depth = v.depth == 0.0 ? v.width : v.depth;
    // pi as the section readers take it.
    v.diameter = 2.0 * std::sqrt(depth * v.width / 3.1415926535);
  }
  return v;
}

}  // namespace zandor::deck
