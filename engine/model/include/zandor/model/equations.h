#pragma once
// Equation numbers inside the engine count from 0; a degree of freedom that
// has no equation (fixed, or condensed away) holds no_equation. The report and
// the result files number equations from 1 with 0 for none, converted here
// and nowhere else.
#include <array>
#include <vector>

namespace zandor::model {

inline constexpr int no_equation = -1;

// The equation numbers of a node's six degrees of freedom (X, Y, Z, rotation
// about X, Y, Z), no_equation for none.
using NodeEquations = std::array<int, 6>;

// The equation numbers of the structure's nodes, node n at entry n - 1,
// numbered from the nodes' codes once the model is built.
using EquationNumbers = std::vector<NodeEquations>;

// The number the report and the files show for equation e (0 for none).
constexpr int file_equation(int e) { return e < 0 ? 0 : e + 1; }

// The equation of a number read from a file or the input (0: none).
constexpr int equation_from_file(int n) { return n <= 0 ? no_equation : n - 1; }

}  // namespace zandor::model
