#pragma once
// The node arrays of the structure above the piles (pile heads, cap grid, the
// generated pier, wall or mast). Node numbers are the 1-based numbers the
// report prints and the result files carry; node n is entry n - 1.
#include <array>
#include <span>

namespace zandor::model {

// Six codes of a node in the order X, Y, Z translation, rotation about X, Y, Z:
// 1 free, 0 fixed while the model is built; equation numbers (0..NEQ-1,
// no_equation for none) once they are numbered. The report and the plot file
// show them from 1, 0 for none (file_equation, model/equations.h).
using DofCodes = std::array<int, 6>;

// The node arrays, sized by the caller to the node capacity NNODE.
struct NodeArrays {
  std::span<double> x;
  std::span<double> y;
  std::span<double> z;
  std::span<DofCodes> id;
  int capacity() const { return static_cast<int>(x.size()); }
};

}  // namespace zandor::model
