/*
 * Maps a units code to three soil conversion constants: codes 0 and 3 share one set, and any
 * unlisted code gives no value.
 */
#include "zandor/soil/soil_unit_constants.h"

namespace zandor::soil {

std::optional<SoilUnitConstants> soil_unit_constants(int units_code) {
  switch (units_code) {
    case 0:
    case 3:
      return SoilUnitConstants{0.0254, 6894.0, 271430.0};
    case 1:
      return SoilUnitConstants{1.0, 1.0, 1.0};
    case 2:
      return SoilUnitConstants{0.001, 1000000.0, 1000000000.0};
    default:
      return std::nullopt;
  }
}

}  // namespace zandor::soil
