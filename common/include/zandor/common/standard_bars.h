#pragma once
// The standard reinforcing bars (ASTM A615) by size: the one table the
// engine's sections, Zandor_gen's retrieve and the dialogs' value lists read
// a bar size from.
#include <array>

namespace zandor {

struct StandardBar {
  int size = 0;
  double area = 0.0;      // in^2
  double diameter = 0.0;  // in
};

inline constexpr std::array<StandardBar, 11> standard_bars{{{3, 0.11, 0.375},
                                                           {4, 0.20, 0.500},
                                                           {5, 0.31, 0.625},
                                                           {6, 0.44, 0.750},
                                                           {7, 0.60, 0.875},
                                                           {8, 0.79, 1.000},
                                                           {9, 1.00, 1.128},
                                                           {10, 1.27, 1.270},
                                                           {11, 1.56, 1.410},
                                                           {14, 2.25, 1.693},
                                                           {18, 4.00, 2.257}}};

// The bar of that size; none for a size the table does not hold.
inline constexpr const StandardBar* standard_bar(int size) {
  for (const StandardBar& b : standard_bars)
    if (b.size == size) return &b;
  return nullptr;
}

}  // namespace zandor
