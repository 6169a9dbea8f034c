#pragma once
// The report block of the p-y multipliers a load case applies to its piles.
#include <span>

#include "zandor/soil/soil_springs.h"

namespace zandor {
class Report;
}

namespace zandor::report {

// " PY MULTIPLIERS APPLIED TO PILE GROUP", an empty line and the column
// heading (list-directed lines), then one line (8X,I5,1X,E10.3,1X,E10.3) per
// pile: its number from 1 and its X and Y multipliers. A row that starts a
// new page repeats the three heading lines.
void print_py_multipliers(Report& report, std::span<const soil::PyMultiplier> multipliers);

}  // namespace zandor::report
