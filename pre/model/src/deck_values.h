#pragma once
// A deck key's values as the model holds them: 4-byte reals, whole numbers,
// and the value that stands when the card does not give the key.
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "zandor/deck/held_key.h"

namespace zandor::pre_model {

inline int nearest(float v) { return static_cast<int>(std::lround(v)); }

inline float real_or(const deck::Key<double>& key, float absent) {
  return key.given() ? static_cast<float>(*key.value) : absent;
}

inline int int_or(const deck::Key<int>& key, int absent) { return key.value_or(absent); }

// The first `n` integers of a list key, 0 past those the card gave.
template <std::size_t n>
std::array<int, n> ints(const deck::Key<std::vector<int>>& key) {
  std::array<int, n> out{};
  if (key.value)
    for (std::size_t k = 0; k < std::min(n, key.value->size()); ++k) out[k] = (*key.value)[k];
  return out;
}

}  // namespace zandor::pre_model
