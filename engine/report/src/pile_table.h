#pragma once
// The pile tables' " Pile Number " lines: each pile's rows start with them,
// and a page break inside the pile repeats them under the table's heading.
#include <string>
#include <vector>

#include "zandor/common/fortran_format.h"
#include "zandor/common/report.h"

namespace zandor::report {

// Room for `room` lines (the table's heading on a new page), then a blank
// line and " Pile Number " with pile (from 0) + 1; from then on a new page
// repeats the heading and these two lines.
inline void begin_pile_rows(ReportTable& table, const std::vector<std::string>& heading, int pile, int room) {
  const std::vector<std::string> pile_lines = format_lines("(/,' Pile Number ',I3)", {pile + 1});
  table.set_heading(heading);
  table.row_keeping(room, pile_lines);
  std::vector<std::string> repeated = heading;
  repeated.insert(repeated.end(), pile_lines.begin(), pile_lines.end());
  table.set_heading(std::move(repeated));
}

}  // namespace zandor::report
