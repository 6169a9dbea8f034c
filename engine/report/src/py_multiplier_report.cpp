/*
 * Prints the p-y multipliers applied to a pile group as a table: a three-line heading, then one
 * row per multiplier, with piles numbered from 1 and each X and Y value in E10.3.
 */
#include "zandor/report/py_multiplier_report.h"

#include "zandor/common/report.h"

namespace zandor::report {

void print_py_multipliers(Report& report, std::span<const soil::PyMultiplier> multipliers) {
  ReportTable table(report, {list_line({"PY MULTIPLIERS APPLIED TO PILE GROUP"}), list_line({}),
                             list_line({"        PILE#      X-PYM      Y-PYM"})});
  table.start(3);
  int k = 0;
  for (const auto& m : multipliers) table.row("(8X,I5,1X,E10.3,1X,E10.3)", {++k, m.x, m.y});
}

}  // namespace zandor::report
