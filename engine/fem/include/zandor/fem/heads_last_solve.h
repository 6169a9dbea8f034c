#pragma once
// The pile-system solve with the pile heads ordered last. The pile system
// numbers every pile head before its own pile and lets the head columns reach
// equation 0, so that the condensed superstructure can couple every head with
// every other; factorised in that order, each head couples the piles above it
// and the factors fill in. Ordered with every pile's other equations first
// and the heads after them, the piles stay banded and only the heads couple:
// the same solution for a fraction of the work. The matrix is copied into
// the new order for each solve and left as it is.
#include <cstdint>
#include <span>
#include <vector>

#include "zandor/fem/skyline.h"

namespace zandor::fem {

class HeadsLastSolve {
 public:
  // For the pile-system profile `diag` of piles with N nodes each (6 N
  // equations per pile, the head node first).
  HeadsLastSolve(std::span<const int> diag, int nodes_per_pile);

  // Solves (a, diag) u = v in place (v becomes u) with the zero-pivot check
  // `check`. The result counts the non-positive pivots; its messages name the
  // equations of the pile system. Every stored term of a must lie in the
  // coupling the pile system allows (pile elements, heads with heads, soil
  // equations with soil equations); a term beyond it makes the solve fall
  // back to the pile system's own order.
  SkylineSolveResult solve(std::span<const double> a, std::span<double> v, PivotCheck check);

  // The new place of pile-system equation e.
  int position(int e) const { return position_[static_cast<std::size_t>(e)]; }

 private:
  std::span<const int> diag_;
  std::vector<int> position_;   // pile-system equation -> new place
  std::vector<int> equation_;   // new place -> pile-system equation
  std::vector<int> new_diag_;
  std::vector<std::int64_t> map_;  // stored term of a -> stored term in the new order, -1 outside it
  std::vector<double> terms_;
  std::vector<double> rhs_;
  std::vector<double> copy_;  // the fallback's working copy
};

}  // namespace zandor::fem
