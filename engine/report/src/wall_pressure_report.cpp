/*
 * Prints a pressure table, pairing each coordinate z[i] with the two X and two Y pressures in
 * rows[i].
 */
#include "zandor/report/wall_pressure_report.h"

#include <cassert>

#include "zandor/common/report.h"

namespace zandor::report {

void print_gwall(Report& report, std::span<const double> z, std::span<const fem::WallPressureRow> rows) {
  // The loop indexes rows by z's positions, so the two spans must match in length.
  assert(z.size() == rows.size());
  ReportTable table(report, {" *** temp output from gwall ***",
                             "  Coordinate   X-pressure1  X-pressure2 Y-pressure1 Y-pressure2"});
  table.start(2);
  for (std::size_t i = 0; i < z.size(); ++i) {
    table.row("(5(2X,F10.3))", {z[i], rows[i].x1, rows[i].x2, rows[i].y1, rows[i].y2});
  }
}

}  // namespace zandor::report
