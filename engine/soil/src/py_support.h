#pragma once
// What the p-y curve files share inside the library.
#include "zandor/soil/py_curves.h"

namespace zandor::soil::detail {

// A constant of the empirical fits, held as a 4-byte real and widened.
constexpr double f4(float v) { return static_cast<double>(v); }

inline constexpr double pi4 = f4(3.1415927f);
inline constexpr double quarter_pi4 = f4(0.78539819f);

// The result at displacement y from the curve's value pa >= 0 and slope dpa at
// a = |y|; slope0 is the initial slope that stands for both at y = 0.
PyResult finish(double y, double pa, double dpa, double slope0, double limit);

}  // namespace zandor::soil::detail
