#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zandor/common/fortran_format.h"
#include "zandor/common/report_testing.h"
#include "zandor/report/foundation_stiffness_report.h"

namespace zandor::report {
namespace {

std::vector<std::string> lines_of(const std::string& text) { return text_lines(text); }

// Six columns make one block, seven two (the second with one column); every
// value sits in its row under its column number.
TEST(FoundationMatrixPrint, BlocksOfSixColumns) {
  const struct {
    int cols;
    std::vector<std::string> column_lines;
  } cases[] = {
      {6, {format_lines("(' COL# = ',6I11)", {1, 2, 3, 4, 5, 6})[0]}},
      {7, {format_lines("(' COL# = ',6I11)", {1, 2, 3, 4, 5, 6})[0], format_lines("(' COL# = ',I11)", {7})[0]}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cols);
    const int rows = 2;
    std::vector<double> a(static_cast<std::size_t>(rows * c.cols));
    for (int j = 0; j < c.cols; ++j) {
      for (int i = 0; i < rows; ++i) a[static_cast<std::size_t>(i + j * rows)] = (i + 1) * 10.0 + (j + 1);
    }
    CapturedIo io;
    print_foundation_matrix(io.report, a, rows, c.cols, "STIFFNESS");
    const auto lines = lines_of(io.report_text.str());
    std::vector<std::string> cols;
    for (const auto& l : lines) {
      if (l.rfind(" COL# = ", 0) == 0) cols.push_back(l);
    }
    EXPECT_EQ(cols, c.column_lines);
    const std::string row2 = format_lines("(' ROW',I4,6E11.4)", {2, 21.0, 22.0, 23.0, 24.0, 25.0, 26.0})[0];
    EXPECT_NE(std::find(lines.begin(), lines.end(), row2), lines.end());
    if (c.cols == 7) {
      const std::string last = format_lines("(' ROW',I4,6E11.4)", {2, 27.0})[0];
      EXPECT_NE(std::find(lines.begin(), lines.end(), last), lines.end());
    }
    EXPECT_NE(std::find(lines.begin(), lines.end(), " Print of matrix STIFFNESS"), lines.end());
  }
}

// A page break inside the rows repeats the title line.
TEST(FoundationMatrixPrint, PageBreakRepeatsTheTitle) {
  CapturedIo io;
  set_page_position(io.report, 1, 60);
  const std::vector<double> a(36, 1.0);
  print_foundation_matrix(io.report, a, 6, 6, "Averaged flexiblity");
  int titles = 0;
  for (const auto& l : lines_of(io.report_text.str())) titles += l == " Print of matrix Averaged flexiblity";
  EXPECT_EQ(titles, 2);
}

}  // namespace
}  // namespace zandor::report
