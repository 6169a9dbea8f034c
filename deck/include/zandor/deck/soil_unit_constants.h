#pragma once
// Unit constants of the drilled-shaft and rock formulas, which are published in
// metres, kilopascals and kilonewtons per cubic metre whatever unit system the
// model uses.
#include <optional>

#include "zandor/common/units.h"

namespace zandor::deck {

// Factors that take a value of the model's units into the formulas' units.
struct SoilUnitConstants {
  double to_metres = 1.0;       // c1: length -> m
  double to_kpa = 1.0;          // c2: stress -> kPa
  double to_kn_per_m3 = 1.0;    // c3: unit weight -> kN/m3
};

// The constants of a unit system:
//   kips and inches (also English mixed, converted to kips and inches on
//   reading): c1 = 0.0254, c2 = 6894.0, c3 = 271430.0;
//   kN and m: 1, 1, 1;  kN and mm: 0.001, 1.0E6, 1.0E9.
// A value outside the enumeration has no constants: the caller keeps what it had.
// c2 and c3 are rounded values of 1 ksi in kPa and 1 kip/in^3 in kN/m3, kept
// as the formulas' calibration used them.
std::optional<SoilUnitConstants> soil_unit_constants(UnitsOption units);

}  // namespace zandor::deck
