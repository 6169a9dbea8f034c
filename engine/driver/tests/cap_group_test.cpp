// The cap shell group of the superstructure: a count of formed elements other
// than the cells the grid should hold stops the run after the shell
// routine's own count line.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "zandor/common/diagnostics.h"
#include "zandor/common/record_file.h"
#include "zandor/common/run_stop.h"
#include "zandor/driver/superstructure_stage.h"

namespace zandor::driver {
namespace {

// A cap grid of nx x ny cells 10 x 8, its (2 nx + 1) x (2 ny + 1) points
// numbered 1.. column by column, every degree of freedom free.
struct Grid {
  int rows = 0, cols = 0;
  std::vector<int> numbers;
  std::vector<double> x, y, z;
  std::vector<model::NodeEquations> equations;

  Grid(int nx, int ny) : rows(2 * ny + 1), cols(2 * nx + 1) {
    for (int c = 0; c < cols; ++c) {
      for (int r = 0; r < rows; ++r) {
        const int n = static_cast<int>(x.size());
        numbers.push_back(n + 1);
        x.push_back(5.0 * c);
        y.push_back(4.0 * (rows - 1 - r));
        z.push_back(0.0);
        model::NodeEquations e{};
        std::iota(e.begin(), e.end(), 6 * n);
        equations.push_back(e);
      }
    }
  }
  model::CapGridView view() const { return {rows, cols, numbers}; }
  // Takes cell (i, j) (from 0) out as REMOVE does: its centre negated.
  void remove(int i, int j) {
    int& centre = numbers[static_cast<std::size_t>((2 * i + 1) * rows + 2 * j + 1)];
    centre = -centre;
  }
};

TEST(CapGroup, ElementCountOtherThanTheCellsStopsTheRun) {
  struct Case {
    const char* what;
    int nx, ny;
    bool remove_first;
    int expected;
    const char* count_line;  // the shell routine's line; nullptr when the counts agree
  };
  const Case cases[] = {
      {"one cell, one expected", 1, 1, false, 1, nullptr},
      {"two cells, one removed, one expected", 2, 1, true, 1, nullptr},
      {"one cell, two expected", 1, 1, false, 2, " *** ERROR -     1 SHELL ELEMENTS FOUND,     2 SPECIFIED ***"},
      {"a removed cell still expected", 2, 1, true, 2, " *** ERROR -     1 SHELL ELEMENTS FOUND,     2 SPECIFIED ***"},
  };
  model::CapInput cap;
  cap.present = true;
  cap.material = {3600.0, 0.2, 1500.0, 0.0};
  cap.thickness = 30.0;
  cap.rule_weight = 1.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Grid g(c.nx, c.ny);
    if (c.remove_first) g.remove(0, 0);
    SequentialFile stf = SequentialFile::scratch(), results = SequentialFile::scratch(),
                   plf = SequentialFile::scratch();
    std::vector<int> low(g.equations.size() * 6);
    std::iota(low.begin(), low.end(), 0);
    DiagnosticSink sink;
    bool stopped = false;
    try {
      const auto out =
          form_cap_group({g.x, g.y, g.z, g.equations}, g.view(), cap, c.expected, 1, {stf, results, plf}, low, sink);
      EXPECT_EQ(out.formed, c.expected);
    } catch (const RunStop& stop) {
      stopped = true;
      EXPECT_EQ(stop.status(), 1);
    }
    EXPECT_EQ(stopped, c.count_line != nullptr);
    if (c.count_line == nullptr) {
      EXPECT_TRUE(sink.entries().empty());
      continue;
    }
    // The count line, then the stop, on the screen and in the report.
    const auto entries = sink.entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].lines, (std::vector<std::string>{c.count_line}));
    EXPECT_EQ(entries[1].severity, Severity::stop);
    EXPECT_EQ(entries[1].shown, Shown::screen_and_report);
    EXPECT_EQ(entries[1].lines,
              (std::vector<std::string>{"", "", " *** ERROR - WRONG NUMBER OF ELEMENTS SPECIFIED ***", ""}));
  }
}

}  // namespace
}  // namespace zandor::driver
