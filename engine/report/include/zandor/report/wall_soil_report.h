#pragma once
// The report echo of a retaining wall's backfill input: pressure and surcharge
// controls, wall and slope inclinations, water table, surcharge values and the
// table of soil layers, printed in the units the input was given in.
#include "zandor/model/run_blocks.h"
#include "zandor/model/retaining_wall.h"

namespace zandor {
class Report;
}

namespace zandor::report {

// Writes the wall soil block to the report; a new page in the layer table
// repeats its heading. The values are printed as given, with the labels of
// the units option; the sublayer counts are those the run divides the layers
// into (`run`, the same wall in the run's units), as a cohesive top layer
// may take one more than given.
void print_wall_soil_data(Report& report, model::UnitsOption units, const model::RetainingWallInput& wall,
                          const model::RetainingWall& run);

}  // namespace zandor::report
