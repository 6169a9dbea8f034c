#pragma once
// The unit constants of the drilled-shaft and rock formulas live with the
// rules both programs check (deck/soil_unit_constants.h).
#include "zandor/deck/soil_unit_constants.h"
#include "zandor/model/run_blocks.h"

namespace zandor::soil {

using deck::soil_unit_constants;
using deck::SoilUnitConstants;

}  // namespace zandor::soil
