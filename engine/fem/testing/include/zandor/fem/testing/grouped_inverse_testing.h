#pragma once
// Test helper: a grouped inverse written out as the full n x n matrix,
// column by column, the terms between groups as zeros, for comparison with
// a dense reference.
#include <cstddef>
#include <vector>

#include "zandor/fem/dense_symmetric_inverse.h"

namespace zandor::fem::testing {

inline std::vector<double> full_matrix(const GroupedInverse& k) {
  const auto n = static_cast<std::size_t>(k.n);
  std::vector<double> full(n * n, 0.0);
  for (int g = 0; g < k.groups(); ++g) {
    const auto members = k.members(g);
    const auto m = k.matrix(g);
    for (std::size_t c = 0; c < members.size(); ++c) {
      for (std::size_t r = 0; r < members.size(); ++r) {
        full[static_cast<std::size_t>(members[c]) * n + static_cast<std::size_t>(members[r])] = m[c * members.size() + r];
      }
    }
  }
  return full;
}

}  // namespace zandor::fem::testing
