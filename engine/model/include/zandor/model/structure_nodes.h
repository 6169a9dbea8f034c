#pragma once
// The node arrays of the structure above the piles (pile heads, cap grid, the
// generated pier, wall or mast). Node numbers are the 1-based numbers the
// report prints and the result files carry; node n is entry n - 1.
#include <array>
#include <span>

namespace zandor::model {

// Six codes of a node in the order X, Y, Z translation, rotation about X, Y, Z:
// 1 free, 0 fixed. The equations numbered from them once the model is built
// are kept apart (EquationNumbers, model/equations.h).
using DofCodes = std::array<int, 6>;

// The node arrays of the model as it is built, sized by the caller to the
// node capacity NNODE.
struct NodeArrays {
  std::span<double> x;
  std::span<double> y;
  std::span<double> z;
  std::span<DofCodes> codes;
  int capacity() const { return static_cast<int>(x.size()); }
};

}  // namespace zandor::model
