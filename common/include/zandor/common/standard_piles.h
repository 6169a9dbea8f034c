#pragma once
// The standard prestressed square piles by width: the one table the
// engine's sections lay their strands out from and Zandor_gen's Retrieve
// checks a standard pile's width against, so that both take the same
// widths.
#include <array>
#include <cmath>

#include "zandor/common/units.h"

namespace zandor {

struct StandardPile {
  int width_in;
  int width_mm;
  int strands;
  double area_in2;  // one strand
  double area_mm2;
  double area_m2;
};

inline constexpr std::array<StandardPile, 6> standard_piles{{
    {12, 305, 8, 0.115, 74.19, 7.419E-05},
    {14, 355, 8, 0.167, 107.74, 1.0774E-04},
    {18, 455, 16, 0.153, 98.71, 9.871E-05},
    {20, 510, 20, 0.153, 98.71, 9.871E-05},
    {24, 610, 24, 0.167, 107.74, 1.0774E-04},
    {30, 760, 28, 0.167, 107.74, 1.0774E-04},
}};

// The row of a width in the model's units (inches but for the metric
// options), rounded to the table's whole inch or millimetre; none for a
// width the table does not hold.
inline const StandardPile* standard_pile(double width, UnitsOption units) {
  const double given = units == UnitsOption::metric_m_kn ? 1000.0 * width : width;
  const bool metric = units == UnitsOption::metric_m_kn || units == UnitsOption::metric_mm_kn;
  if (!std::isfinite(given)) return nullptr;
  const long nearest = std::lround(given);
  for (const StandardPile& p : standard_piles)
    if (nearest == (metric ? p.width_mm : p.width_in)) return &p;
  return nullptr;
}

}  // namespace zandor
