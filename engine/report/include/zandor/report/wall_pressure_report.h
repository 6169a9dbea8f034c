#pragma once
// The report table of a retaining wall's pressure diagram.
#include <span>

#include "zandor/fem/wall_pressure.h"

namespace zandor {
class Report;
}

namespace zandor::report {

// One row per diagram point: elevation, X-pressures below and above, Y-pressures
// below and above; the two heading lines repeat on every new page.
void print_gwall(Report& report, std::span<const double> z, std::span<const fem::WallPressureRow> rows);

}  // namespace zandor::report
