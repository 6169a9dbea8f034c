// A pile grid of one row of several piles, which the run stops on, against
// the grids around it that it takes: the run, Retrieve and the file Save
// writes agree on each, and the piles Retrieve counts are the grid's less
// the MISSING positions.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "example_run.h"
#include "gen_script.h"
#include "zandor/common/testing/test_paths.h"
#include "zandor/pre_model/input_writer.h"
#include "zandor/pre_model/save_input_file.h"
#include "zandor/pre_model/testing/recording_notices.h"
#include "zandor/pre_model/testing/retrieve_fixture.h"

namespace zandor::testing {
namespace {

namespace fs = std::filesystem;

// The run's stop on a single row, as the report prints it: two blank lines
// before and after its three lines.
constexpr const char* single_row_report =
    "\n\n *** Error - Can not specify a single row of piles.\n"
    " Must have more rows and remove piles to get single row\n"
    " or a 1 x 1 (Single) pile.\n\n\n";

// The four piles under a cap of the shipped example, its grid line and
// spacings replaced by `grid` and its heads fixed (pinned heads on one line
// of piles would leave the cap free to turn about the line).
std::string four_piles_on(const std::string& grid, const std::string& missing = "") {
  const std::string four = example_text("four_piles_cap.in");
  std::string text = replaced(four, " F=0 H=0\n 2 2\n 72\n 72\n", " F=0 H=1\n" + grid);
  if (!missing.empty()) text = replaced(text, "STRUCT\n", missing + "STRUCT\n");
  return text;
}

// The example's load moved to node 1, which every grid has (a line of two
// piles has three cap nodes), so that the grid is the file's only fault.
std::string on_node_1(const std::string& text) { return replaced(text, "LOAD\n 7 F=", "LOAD\n 1 F="); }

TEST(SingleRow, TheRunRetrieveAndTheSavedFileAgreeOnEachGrid) {
  const fs::path root = test_temp_path("single_row_grids");
  const std::string one_pile = on_node_1(replaced(four_piles_on(" 1 1\n"), "CAP\n E=4000000 U=0.2 T=100\n 0\n", ""));
  const struct {
    const char* what;
    std::string text;
    int piles;  // the grid's less the MISSING ones; 0: the run stops on the grid
  } cases[] = {
      {"2 x 1", on_node_1(four_piles_on(" 2 1\n 72\n 0\n")), 0},
      {"1 x 3", on_node_1(four_piles_on(" 1 3\n 0\n 72\n")), 0},
      {"1 x 50", on_node_1(four_piles_on(" 1 50\n 0\n 72\n")), 0},
      {"50 x 1", on_node_1(four_piles_on(" 50 1\n 72\n 0\n")), 0},
      // A column run reads the grid line before its COLUMN section.
      {"1 x 2 of a column run", replaced(example_text("nonlinear_column.in"), " F=60 H=1\n 1 1\n", " F=60 H=1\n 1 2\n 0\n 72\n"),
       0},
      {"1 x 1", one_pile, 1},
      {"2 x 2", four_piles_on(" 2 2\n 72\n 72\n"), 4},
      {"2 x 3, the first and last rows missing", four_piles_on(" 2 3\n 72\n 72\n", "MISSING\n 4\n 1 1\n 2 1\n 1 3\n 2 3\n"), 2},
      {"3 x 2, the first and last columns missing", four_piles_on(" 3 2\n 72\n 72\n", "MISSING\n 4\n 1 1\n 3 1\n 1 2\n 3 2\n"), 2},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = root / std::to_string(++number);
    const int status = run_model(dir / "original", c.text);
    const std::string report = read_file(dir / "original" / "m.out");
    const auto r = pre_model::testing::retrieve_text(c.text);
    if (c.piles == 0) {
      EXPECT_EQ(status, 1);
      EXPECT_NE(report.find(single_row_report), std::string::npos) << report;
      ASSERT_FALSE(r->outcome.ok);
      EXPECT_EQ(r->outcome.failure.first, "PILE: Can not specify a single row of piles.");
      EXPECT_EQ(r->outcome.failure.second,
                "Must have more rows and remove piles to get single row\nor a 1 x 1 (Single) pile. - nothing retrieved");
      continue;
    }
    EXPECT_EQ(status, 0) << report;
    EXPECT_EQ(report.find("single row"), std::string::npos);
    ASSERT_TRUE(r->outcome.ok) << r->outcome.failure.first << "\n" << r->outcome.failure.second;
    EXPECT_EQ(r->model().grid.piles, c.piles);
    for (const pre_model::RunGap& gap : pre_model::gaps_the_run_stops_on(r->model(), pre_model::UnitForm::kips_inches))
      ADD_FAILURE() << gap.what << ": " << gap.wrong;
    pre_model::testing::RecordingNotices notices;
    std::array<int, 2> rows = r->outcome.py_multiplier_row_counts;
    const pre_model::ComposedFile saved =
        pre_model::compose_input_file(r->model(), rows, pre_model::UnitForm::kips_inches, notices);
    ASSERT_TRUE(saved.outcome.ok) << saved.outcome.first;
    EXPECT_EQ(run_model(dir / "saved", saved.text), 0) << saved.text;
  }
  if (!HasFailure()) fs::remove_all(root);
}

// A model left as one row of several piles (the pile layout editor commits
// it): Save names the run's stop, and the file written all the same stops
// the run in those words.
TEST(SingleRow, SaveNamesTheStopTheSavedFileMakes) {
  const fs::path root = test_temp_path("single_row_saved");
  const auto r = pre_model::testing::retrieve_text(four_piles_on(" 2 2\n 72\n 72\n"));
  ASSERT_TRUE(r->outcome.ok) << r->outcome.failure.first;
  pre_model::PreModel& m = r->model();
  // The second row removed, as the rows editor leaves the model.
  m.grid.npy = 1;
  m.grid.piles = 2;
  const auto gaps = pre_model::gaps_the_run_stops_on(m, pre_model::UnitForm::kips_inches);
  ASSERT_FALSE(gaps.empty());
  EXPECT_EQ(gaps.front().what + ": " + gaps.front().wrong,
            "Pile group: Can not specify a single row of piles. Must have more rows and remove piles to get single row"
            " or a 1 x 1 (Single) pile.");
  pre_model::testing::RecordingNotices notices;
  std::array<int, 2> rows = r->outcome.py_multiplier_row_counts;
  const pre_model::ComposedFile saved = pre_model::compose_input_file(m, rows, pre_model::UnitForm::kips_inches, notices);
  ASSERT_TRUE(saved.outcome.ok) << saved.outcome.first;
  EXPECT_EQ(run_model(root, saved.text), 1) << saved.text;
  EXPECT_NE(read_file(root / "m.out").find(single_row_report), std::string::npos) << read_file(root / "m.out");
  EXPECT_FALSE(pre_model::testing::retrieve_text(saved.text)->outcome.ok);
  if (!HasFailure()) fs::remove_all(root);
}

}  // namespace
}  // namespace zandor::testing
