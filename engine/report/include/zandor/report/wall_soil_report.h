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
// repeats its heading. Units option 3 values are converted back
// from kips and inches to the feet and pounds of the input; angles never are.
void print_wall_soil_data(Report& report, model::UnitsOption units, const model::RetainingWall& wall);

}  // namespace zandor::report
