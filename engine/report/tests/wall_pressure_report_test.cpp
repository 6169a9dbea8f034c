/*
 * Checks that the gwall pressure table runs past a page end. Rows continue on page 2 under a
 * repeated heading, and each row prints the coordinate and four pressures to three decimals.
 */
#include "zandor/report/wall_pressure_report.h"

#include <gtest/gtest.h>

#include "zandor/common/testing/report_testing.h"

#include <sstream>
#include <string>
#include <vector>

#include "zandor/common/report.h"

namespace zandor::report {
namespace {

TEST(PrintGwall, RowsUnderTheHeadingRepeatedOnANewPage) {
  // 70 points: the heading and 61 rows fill page 1 (lines 3..65), the rest
  // follow the repeated heading on page 2.
  std::vector<double> z;
  std::vector<fem::WallPressureRow> rows;
  for (int i = 0; i < 70; ++i) {
    z.push_back(i);
    // Row i has X-pressure2 of 89.333333 - i, so row 60 prints 29.333 and row 61 prints 28.333.
    rows.push_back({89.333333, 89.333333 - i, 0.0, -1.5});
  }
  std::ostringstream out;
  Report report(out, "wall.in", RunDate{});
  PageCheck page_check(out, report);
  report.new_page();
  print_gwall(report, z, rows);
  const auto lines = text_lines(out.str());
  const std::string heading1 = " *** temp output from gwall ***";
  const std::string heading2 = "  Coordinate   X-pressure1  X-pressure2 Y-pressure1 Y-pressure2";
  EXPECT_EQ(lines[2], heading1);
  EXPECT_EQ(lines[3], heading2);
  EXPECT_EQ(lines[4], "       0.000      89.333      89.333       0.000      -1.500");
  EXPECT_EQ(lines[64], "      60.000      89.333      29.333       0.000      -1.500");
  EXPECT_EQ(lines[65], "");
  EXPECT_EQ(lines[66], page_heading("wall.in", RunDate{}, 2));
  EXPECT_EQ(lines[68], heading1);
  EXPECT_EQ(lines[69], heading2);
  EXPECT_EQ(lines[70], "      61.000      89.333      28.333       0.000      -1.500");
  // Rows 61 to 69 follow the repeated headings, making 79 lines in all.
  EXPECT_EQ(lines.size(), 79u);
  // Page 2 holds its 3 heading lines, the 2 table headings and 9 rows.
  EXPECT_EQ(report.lines_used(), 3 + 2 + 9);
}

}  // namespace
}  // namespace zandor::report
