#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "zandor/common/fortran_format.h"
#include "zandor/common/testing/report_testing.h"
#include "zandor/common/run_stop.h"
#include "zandor/model/equations.h"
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

// A reference node held by six uncoupled springs k (no piles under it): its
// flexibility is 1/k and its stiffness k on the diagonal.
struct SpringNode {
  analysis::CondensedSuperstructure s;
  fem::SkylineStorage piles;
  explicit SpringNode(const std::vector<double>& k) {
    const int n = static_cast<int>(k.size());
    std::vector<int> diag(static_cast<std::size_t>(n));
    fem::full_matrix_addresses(diag, fem::MatrixForm::diagonal);
    s.matrix = fem::SkylineStorage::from_addresses(diag);
    for (int i = 0; i < n; ++i) s.matrix.at(i, i) = k[static_cast<std::size_t>(i)];
    s.neq = s.ne = n;
    fem::solve_skyline(s.matrix.values(), {}, s.matrix.diag(), n, 0, fem::SolveMode::factor, fem::PivotCheck::report,
                       &s.index);
    std::vector<int> one{0};
    piles = fem::SkylineStorage::from_addresses(one);
    piles.at(0, 0) = 1.0;
  }
};

bool has(const std::string& text, const std::string& line) {
  const auto lines = text_lines(text);
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(FoundationStiffnessReport, SixSpringsGiveTheirStiffness) {
  SpringNode node({10.0, 20.0, 30.0, 40.0, 50.0, 60.0});
  CapturedIo io;
  const auto k = foundation_stiffness_report(io.report, node.s, node.piles, {}, 7, {0, 1, 2, 3, 4, 5}, io.sink);
  ASSERT_TRUE(k.ok());
  const std::string text = io.report_text.str();
  EXPECT_TRUE(has(text, " Foundation flexabilty for given loads"));
  EXPECT_TRUE(has(text, format_lines("(' ROW',I4,6E11.4)", {3, 0.0, 0.0, 1.0 / 30.0, 0.0, 0.0, 0.0})[0]));
  EXPECT_TRUE(has(text, format_lines("(' ROW',I4,6E11.4)", {6, 0.0, 0.0, 0.0, 0.0, 0.0, 60.0})[0]));
}

// A node restrained about Z: 5 x 5 matrices over the free directions, with
// a note naming the restrained one.
TEST(FoundationStiffnessReport, RestrainedDirectionIsNamed) {
  SpringNode node({10.0, 20.0, 30.0, 40.0, 50.0});
  CapturedIo io;
  const auto k = foundation_stiffness_report(io.report, node.s, node.piles, {}, 7,
                                             {0, 1, 2, 3, 4, model::no_equation}, io.sink);
  ASSERT_TRUE(k.ok());
  ASSERT_EQ(k.stiffness.size(), 25u);
  EXPECT_NEAR(k.stiffness[24], 50.0, 1e-12);
  const std::string text = io.report_text.str();
  EXPECT_TRUE(has(text, format_lines("(' *** Note - Node',I6,' is restrained in',A,':')", {7, " RZ"})[0])) << text;
  EXPECT_TRUE(has(text, format_lines("(' COL# = ',5I11)", {1, 2, 3, 4, 5})[0]));
}

// Two directions read from one equation make a singular flexibility: the
// run stops with a message and prints no stiffness, never inf or NaN.
TEST(FoundationStiffnessReport, SingularFlexibilityStops) {
  SpringNode node({10.0, 20.0, 30.0, 40.0, 50.0});
  CapturedIo io;
  EXPECT_THROW(foundation_stiffness_report(io.report, node.s, node.piles, {}, 7, {0, 0, 1, 2, 3, 4}, io.sink),
               RunStop);
  const std::string text = io.report_text.str();
  EXPECT_NE(text.find("*** ERROR - Foundation flexibility is singular"), std::string::npos) << text;
  EXPECT_EQ(text.find("Foundation stiffness for given loads"), std::string::npos);
  EXPECT_EQ(text.find("NaN"), std::string::npos);
  EXPECT_EQ(text.find("Inf"), std::string::npos);
}

}  // namespace
}  // namespace zandor::report
