#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "zandor/common/load_case_records.h"
#include "zandor/common/testing/report_testing.h"
#include "zandor/model/equations.h"
#include "zandor/report/final_displacements.h"

namespace zandor::report {
namespace {

constexpr int none = model::no_equation;

// Two pile heads, two more cap nodes (the second with no equation at all) and
// one pier node: every node gets its PLF record; the table starts with the
// rest of the cap, repeats the current heading after a page break and
// switches to the pier nodes.
TEST(FinalDisplacements, EveryNodeRecordedAndTheTableUnderItsHeadings) {
  const model::EquationNumbers eq = {{0, 1, 2, 3, 4, 5},
                                           {6, 7, 8, 9, 10, 11},
                                           {12, 13, 14, none, none, none},
                                           {none, none, none, none, none, none},
                                           {15, 16, 17, 18, 19, 20}};
  std::vector<double> x(21);
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = 0.5 * static_cast<double>(i + 1);
  const StructureNodeRanges nodes{5, 4, 2, 4};

  for (const bool table : {true, false}) {
    SCOPED_TRACE(table ? "key T on" : "key T off");
    CapturedIo io;
    set_page_position(io.report, 1, 64);
    SequentialFile plf = SequentialFile::scratch();
    write_displacements(plf, io.report, io.screen, x, eq, nodes, table, model::UnitsOption::kips_inches);
    plf.rewind();
    const auto back = read_node_values(plf, 5, "PLF");
    ASSERT_TRUE(back);
    EXPECT_EQ((*back)[2], (NodeValues{6.5, 7.0, 7.5, 0.0, 0.0, 0.0}));
    EXPECT_EQ((*back)[3], (NodeValues{}));
    EXPECT_EQ((*back)[4][5], 10.5);
    EXPECT_FALSE(read_node_values(plf, 1, "PLF"));

    const auto lines = text_lines(io.report_text.str());
    if (!table) {
      EXPECT_TRUE(lines.empty());
      EXPECT_TRUE(io.screen.str().empty());
      continue;
    }
    EXPECT_NE(io.screen.str().find(" *** PRINT OF FINAL DISPLACEMENTS ***"), std::string::npos);
    const std::vector<std::string> expected = {
        " *** REST OF PILE CAP *****",
        "          3     6.5000     7.0000     7.5000     0.0000     0.0000     0.0000",
        "",  // the rest of page 1
        page_heading("test.in", RunDate{}, 2),
        "",
        " *** REST OF PILE CAP *****",
        "          4     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000",
        " *** PIER NODES *****",
        "          5     8.0000     8.5000     9.0000     9.5000    10.0000    10.5000",
    };
    EXPECT_EQ(lines, expected);
  }
}

}  // namespace
}  // namespace zandor::report
