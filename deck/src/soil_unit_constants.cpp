/*
 * Maps a units option to its soil unit constants: both English options share one triple, metric
 * metres-kN is all ones, and an enum value outside the listed ones gives nullopt.
 */
#include "zandor/deck/soil_unit_constants.h"

namespace zandor::deck {

std::optional<SoilUnitConstants> soil_unit_constants(UnitsOption units) {
  switch (units) {
    case UnitsOption::kips_inches:
    case UnitsOption::english_mixed:
      return SoilUnitConstants{0.0254, 6894.0, 271430.0};
    case UnitsOption::metric_m_kn:
      return SoilUnitConstants{1.0, 1.0, 1.0};
    case UnitsOption::metric_mm_kn:
      return SoilUnitConstants{0.001, 1000000.0, 1000000000.0};
  }
  return std::nullopt;
}

}  // namespace zandor::deck
