#pragma once
// Equation numbers inside the engine count from 0; a degree of freedom that
// has no equation (fixed, or condensed away) holds no_equation. The report and
// the result files number equations from 1 with 0 for none, converted here
// and nowhere else.

namespace zandor::model {

inline constexpr int no_equation = -1;

// The number the report and the files show for equation e (0 for none).
constexpr int file_equation(int e) { return e < 0 ? 0 : e + 1; }

// The equation of a number read from a file or the input (0: none).
constexpr int equation_from_file(int n) { return n <= 0 ? no_equation : n - 1; }

}  // namespace zandor::model
