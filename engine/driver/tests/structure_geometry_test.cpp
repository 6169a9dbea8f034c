// Pile-cap grid, removed cells, boundary codes, equation numbers and the plot
// file's node records.
#include "zandor/driver/structure_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "structure_geometry_fixture.h"
#include "zandor/common/testing/reader_testing.h"
#include "zandor/common/record_file.h"
#include "zandor/common/report.h"

namespace zandor::driver {
namespace {

using testing_support::GeometryRun;
using testing_support::shown;

TEST(CapGrid, TwoByTwoGroupGivesNineNodes) {
  // Pile columns 10 apart, rows 8 apart: row 1 at Y = 8, the last at Y = 0.
  GeometryRun run("", 2, 2, {10}, {8});
  int nodecount = 0;
  EXPECT_EQ(generate_cap_grid(run.sink, run.group(), run.nodes(), nodecount), 4);
  EXPECT_EQ(nodecount, 9);
  // Every node free in all six, the rotation about Z of the grid points too.
  struct Node {
    double x, y;
  };
  const Node expected[] = {{0, 8}, {10, 8}, {0, 0}, {10, 0}, {5, 8}, {0, 4}, {5, 4}, {10, 4}, {5, 0}};
  for (int n = 0; n < 9; ++n) {
    SCOPED_TRACE(n + 1);
    const auto i = static_cast<std::size_t>(n);
    EXPECT_DOUBLE_EQ(run.x[i], expected[n].x);
    EXPECT_DOUBLE_EQ(run.y[i], expected[n].y);
    EXPECT_DOUBLE_EQ(run.z[i], 0.0);
    EXPECT_EQ(run.codes[i], (DofCodes{1, 1, 1, 1, 1, 1}));
  }
  const CapGrid icap = number_grid_nodes(run.group());
  EXPECT_EQ(icap.node, (std::vector<int>{1, 6, 3, 5, 7, 9, 2, 8, 4}));  // column by column
}

TEST(CapGrid, MissingPileTakesANumberAfterThePresentOnes) {
  // 3 x 2 group, the pile at column 2 of row 1 missing.
  GeometryRun run("", 3, 2, {10, 12}, {8});
  run.missing = {{2, 1}};
  int nodecount = 0;
  EXPECT_EQ(generate_cap_grid(run.sink, run.group(), run.nodes(), nodecount), 5);
  EXPECT_EQ(nodecount, 15);
  const std::vector<std::pair<double, double>> piles{{0, 8}, {22, 8}, {0, 0}, {10, 0}, {22, 0}, {10, 8}};
  for (std::size_t i = 0; i < piles.size(); ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_DOUBLE_EQ(run.x[i], piles[i].first);
    EXPECT_DOUBLE_EQ(run.y[i], piles[i].second);
  }
  const CapGrid icap = number_grid_nodes(run.group());
  EXPECT_EQ(icap.at(0, 0), 1);
  EXPECT_EQ(icap.at(0, 2), 6);
  EXPECT_EQ(icap.at(0, 4), 2);
  EXPECT_EQ(icap.at(2, 2), 4);
  // The grid points after the pile positions, row by row, in the generator's order.
  EXPECT_EQ(icap.at(0, 1), 7);
  EXPECT_EQ(icap.at(0, 3), 8);
  EXPECT_EQ(icap.at(1, 0), 9);
  EXPECT_EQ(icap.at(2, 3), 15);
  EXPECT_DOUBLE_EQ(run.x[14], 16.0);
  EXPECT_DOUBLE_EQ(run.y[8], 4.0);
}

TEST(EquationNumbers, PileHeadsComeLastPileOneLastOfAll) {
  GeometryRun run("", 2, 2, {10}, {8});
  const auto g = run.geometry();
  // Grid 3 x 3: across its rows from the last; node 9 first, then 8, 7, 6, 5,
  // then the pile heads 4, 3, 2, 1 (six each).
  EXPECT_EQ(g.counts.equations, 9 * 6);
  EXPECT_EQ(g.counts.retained_dofs, 24);
  EXPECT_EQ(shown(run.equations[8]), (NodeEquations{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(shown(run.equations[7]), (NodeEquations{7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(shown(run.equations[4]), (NodeEquations{25, 26, 27, 28, 29, 30}));
  EXPECT_EQ(shown(run.equations[3]), (NodeEquations{31, 32, 33, 34, 35, 36}));
  EXPECT_EQ(shown(run.equations[0]), (NodeEquations{49, 50, 51, 52, 53, 54}));
}

TEST(EquationNumbers, WideGridRunsOverItsColumns) {
  // 3 x 2 group: 5 grid columns over 3 grid rows, so the inner loop runs up
  // each column from the last: the last column's middle point (node 13) first.
  GeometryRun run("", 3, 2, {10, 10}, {8});
  run.geometry();
  EXPECT_EQ(shown(run.equations[12]), (NodeEquations{1, 2, 3, 4, 5, 6}));  // grid (1, 4)
  EXPECT_EQ(shown(run.equations[14]), (NodeEquations{7, 8, 9, 10, 11, 12}));  // grid (2, 3)
  EXPECT_EQ(shown(run.equations[11]), (NodeEquations{13, 14, 15, 16, 17, 18}));  // grid (1, 3)
}

TEST(RemoveCells, AdjacentCellsInEitherOrder) {
  for (const char* text : {"REMOVE\n 1 1\n 2 1\n 0\n", "REMOVE\n 2 1\n 1 1\n 0\n"}) {
    SCOPED_TRACE(text);
    GeometryRun run(text, 3, 2, {10, 10}, {8});
    const auto g = run.geometry();
    EXPECT_EQ(g.counts.removed_cells, 2);
    // Every grid point but the six pile heads is gone, the shared side included.
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 5; ++c) {
        SCOPED_TRACE(r * 10 + c);
        const bool pile = r % 2 == 0 && c % 2 == 0;
        EXPECT_EQ(g.icap.at(r, c) > 0, pile);
        if (!pile) {
          EXPECT_EQ(shown(run.equations[static_cast<std::size_t>(-g.icap.at(r, c) - 1)]), (NodeEquations{}));
        }
      }
    }
    EXPECT_EQ(g.counts.equations, 36);
  }
}

TEST(RemoveCells, CornerOfAMissingPileStaysRemoved) {
  struct Case {
    const char* what;
    std::vector<MissingPile> missing;
    bool corner_kept;
  };
  const Case cases[] = {{"pile 1 present", {}, true}, {"pile 1 missing", {{1, 1}}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GeometryRun run("REMOVE\n 1 1\n 0\n", 3, 3, {10, 10}, {10, 10});
    run.missing = c.missing;
    const auto g = run.geometry();
    EXPECT_LT(g.icap.at(1, 1), 0);  // centre
    EXPECT_LT(g.icap.at(0, 1), 0);  // sides on the group's edge
    EXPECT_LT(g.icap.at(1, 0), 0);
    EXPECT_GT(g.icap.at(2, 1), 0);  // sides shared with cells still there
    EXPECT_GT(g.icap.at(1, 2), 0);
    EXPECT_EQ(g.icap.at(0, 0) > 0, c.corner_kept);
  }
}

TEST(RemoveCells, RepeatedAndOutOfRangeCells) {
  // Four cells: at most four lines are read.
  GeometryRun run("REMOVE\n 1 1\n 1 1\n 3 1\n 1 0\n", 3, 3, {10, 10}, {8, 8});
  const auto g = run.geometry();
  EXPECT_EQ(g.counts.removed_cells, 1);
  const std::string report = run.report_text.str();
  EXPECT_NE(report.find(" *** Warning - REMOVE cell     3     1 lies outside the pile cap grid - line skipped"),
            std::string::npos);
  EXPECT_NE(report.find(" *** Warning - REMOVE cell     1     0 lies outside"), std::string::npos);
}

TEST(BoundaryCodes, LettersPersistAndRangesAreChecked) {
  GeometryRun run(
      "BOUNDA\n"
      " 5 9 2 F=R R R F F F\n"
      " 9 5 F=F\n"
      " 1\n"
      " 7 12 5 F=F F F F F F\n"
      " 0\n",
      2, 2, {10}, {8});
  int nodecount = 0;
  run.piles_count = generate_cap_grid(run.sink, run.group(), run.nodes(), nodecount);
  ASSERT_TRUE(run.deck().boundary);
  const auto lines = boundary_codes(*run.deck().boundary, run.echo, run.sink, run.capacity, nodecount);
  apply_boundary_codes(lines, run.nodes(), nodecount, {}, run.sink);
  EXPECT_EQ(run.codes[4], (DofCodes{1, 1, 1, 0, 0, 0}));  // node 5
  EXPECT_EQ(run.codes[6], (DofCodes{0, 0, 0, 0, 0, 0}));  // node 7: also the fourth line
  EXPECT_EQ(run.codes[8], (DofCodes{0, 1, 1, 0, 0, 0}));  // node 9: then X fixed by "9 5 F=F"
  EXPECT_EQ(run.codes[0], (DofCodes{0, 1, 1, 1, 1, 1}));  // node 1: the letters of the line before
  EXPECT_EQ(run.codes[5], (DofCodes{1, 1, 1, 1, 1, 1}));  // node 6 untouched
  EXPECT_NE(run.report_text.str().find(
                " *** Warning - BOUNDA line      7     12      5 names nodes outside 1 to     9 - they are skipped"),
            std::string::npos);
}

TEST(BoundaryCodes, EquationTableIsPrintedWhenGiven) {
  GeometryRun run("BOUNDA\n 1 4 1 F=F F F F F F\n 0\n", 2, 2, {10}, {8});
  const auto g = run.geometry();
  EXPECT_TRUE(g.boundary_read);
  EXPECT_EQ(g.counts.retained_dofs, 0);
  EXPECT_EQ(g.counts.equations, 30);
  const std::string report = run.report_text.str();
  EXPECT_NE(report.find("\n\n EQUATION NUMBERS\n    N    X    Y    Z   XX   YY   ZZ\n"
                        "    1    0    0    0    0    0    0\n"),
            std::string::npos);
  EXPECT_NE(report.find("    9    1    2    3    4    5    6\n"), std::string::npos);
}

TEST(PlotFile, NodeRecordsReadBack) {
  GeometryRun run("STRUCT\n N=1 C=1 O=5 S=0 H=12 A=0 3\n", 2, 2, {10}, {8});
  run.s.kind = model::StructureType::pier;
  run.s.columns = 1;
  run.s.column_nodes = 1;
  run.s.span_nodes = 0;
  const auto g = run.geometry();
  ASSERT_EQ(g.counts.nodes, 12);

  run.plf.rewind();
  std::vector<std::byte> rec;
  ASSERT_EQ(run.plf.read(rec), ReadStatus::ok);
  {
    RecordParser p(rec);
    EXPECT_EQ(p.i32(), 12);
    EXPECT_EQ(p.i32(), run.capacity);
    EXPECT_EQ(p.i32(), 0);
    EXPECT_EQ(p.remaining(), 0u);
  }
  ASSERT_EQ(run.plf.read(rec), ReadStatus::ok);
  {
    RecordParser p(rec);
    // N, cantilever code, B2, E, property sets, C, B1, bearings, units, T1, T2
    std::vector<int> values;
    while (p.remaining() > 0) values.push_back(p.i32());
    EXPECT_EQ(values, (std::vector<int>{1, 0, 0, 0, 3, 1, 0, 0, 0, 0, 0}));
  }
  ASSERT_EQ(run.plf.read(rec), ReadStatus::ok);
  {
    RecordParser p(rec);
    EXPECT_DOUBLE_EQ(p.f64(), 0.0);   // S
    EXPECT_DOUBLE_EQ(p.f64(), 12.0);  // H
    EXPECT_DOUBLE_EQ(p.f64(), 5.0);   // O
    EXPECT_DOUBLE_EQ(p.f64(), 0.0);   // W
    EXPECT_DOUBLE_EQ(p.f64(), 0.0);   // first bearing
    EXPECT_EQ(p.remaining(), 0u);
  }
  for (int n = 1; n <= 12; ++n) {
    SCOPED_TRACE(n);
    ASSERT_EQ(run.plf.read(rec), ReadStatus::ok);
    RecordParser p(rec);
    const auto i = static_cast<std::size_t>(n - 1);
    EXPECT_DOUBLE_EQ(p.f64(), run.x[i]);
    EXPECT_DOUBLE_EQ(p.f64(), run.y[i]);
    EXPECT_DOUBLE_EQ(p.f64(), run.z[i]);
  }
  EXPECT_DOUBLE_EQ(run.z[11], -12.0);  // column top
  EXPECT_DOUBLE_EQ(run.z[10], -6.0);
  for (int n = 1; n <= 12; ++n) {
    SCOPED_TRACE(n);
    ASSERT_EQ(run.plf.read(rec), ReadStatus::ok);
    RecordParser p(rec);
    for (const int e : shown(run.equations[static_cast<std::size_t>(n - 1)])) EXPECT_EQ(p.i32(), e);
  }
  EXPECT_EQ(shown(run.equations[11]), (NodeEquations{1, 2, 3, 4, 5, 6}));  // the structure is numbered first
  EXPECT_EQ(run.plf.read(rec), ReadStatus::end_of_file);
}

TEST(PrintedCoordinates, HeadingsAndRows) {
  GeometryRun run("STRUCT\n N=1 C=0 O=5 H=12\n", 2, 2, {10}, {8});
  run.print.coordinates = 1;
  run.s.kind = model::StructureType::pier;
  run.s.columns = 1;
  int pile_tables = 0;
  run.print_pile_geometry = [&] { ++pile_tables; };
  run.geometry();
  EXPECT_EQ(pile_tables, 1);
  const std::string report = run.report_text.str();
  EXPECT_NE(report.find("\n GROUND SURFACE ELEVATION   =      0.000 (in)\n"), std::string::npos);
  EXPECT_NE(report.find(" *** PILE CAP COORDINATES ***\n"
                        "    5    R    R    R    R    R    R        5.000        8.000        0.000\n"),
            std::string::npos);
  EXPECT_NE(report.find(" *** PIER STRUCTURE COORDINATES ***\n"
                        "   10    R    R    R    R    R    R        5.000        4.000        0.000\n"),
            std::string::npos);
}

TEST(SinglePile, ColumnBaseSharesThePileHeadsEquations) {
  // Node 1 the pile head, node 2 the column base, node 3 the top: 12
  // equations, those of nodes 2 and 3, node 1 numbered as node 2. A BOUNDA
  // line cannot change node 1's codes (they would count pile-head equations
  // that it does not have) and says so; node 2's codes it changes.
  struct Case {
    const char* what;
    const char* bounda;
    int equations;
    DofCodes base;        // node 2's codes
    const char* warning;  // the first line of the warning, or none
  };
  const Case cases[] = {
      {"all free", "", 12, {1, 1, 1, 1, 1, 1}, nullptr},
      {"BOUNDA on node 1", "BOUNDA\n 1 1 1 F=F F R R R R\n 0\n", 12, {1, 1, 1, 1, 1, 1},
       " *** Warning - BOUNDA line      1      1      1 can not change the codes of node     1\n"},
      {"BOUNDA on nodes 1 and 2", "BOUNDA\n 1 2 1 F=R R R F F F\n 0\n", 9, {1, 1, 1, 0, 0, 0},
       " *** Warning - BOUNDA line      1      2      1 can not change the codes of node     1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GeometryRun run(std::string("STRUCT\n N=1 C=0 O=0 H=10\n") + c.bounda, 1, 1, {}, {});
    run.s.kind = model::StructureType::pier;
    run.s.columns = 1;
    const auto g = run.geometry();
    EXPECT_EQ(g.counts.nodes, 3);
    EXPECT_EQ(run.codes[0], (DofCodes{1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(run.codes[1], c.base);
    EXPECT_EQ(g.counts.equations, c.equations);
    EXPECT_EQ(run.equations[0], run.equations[1]);
    // Every equation a node has lies inside the count.
    for (const NodeEquations& e : run.equations)
      for (int n : e) EXPECT_LT(n, g.counts.equations);
    EXPECT_EQ(run.equations.size(), 3u);
    const std::string report = run.report_text.str();
    if (c.warning) {
      EXPECT_NE(report.find(std::string(c.warning) +
                            " It takes the equations of node     2 - its codes are left as they were\n"),
                std::string::npos)
          << report;
    } else {
      EXPECT_EQ(report.find("BOUNDA line"), std::string::npos) << report;
    }
  }
}

TEST(SinglePile, StiffnessRunLoadNodeSharesThePileHead) {
  GeometryRun run("", 1, 1, {}, {});
  run.stiffness_run = true;
  const auto g = run.geometry();
  EXPECT_EQ(g.counts.nodes, 2);
  EXPECT_EQ(g.counts.equations, 6);
  EXPECT_EQ(shown(run.equations[0]), (NodeEquations{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(run.equations[1], run.equations[0]);
  EXPECT_TRUE(g.ibeam.empty());
}

TEST(SinglePile, MoreThanOneColumnStops) {
  GeometryRun run("STRUCT\n N=2 S=10 H=10\n", 1, 1, {}, {});
  run.s.kind = model::StructureType::pier;
  run.s.columns = 2;
  EXPECT_THROW(run.geometry(), RunStop);
  EXPECT_NE(run.screen_text.str().find(" *** ERROR - MORE THAN ONE COLUMN ON A SINGLE PILE"), std::string::npos);
}

TEST(Capacity, TooManyNodesOrWordsStop) {
  {
    GeometryRun run("STRUCT\n N=1 C=3 H=10\n", 2, 2, {10}, {8}, 10);
    run.s.kind = model::StructureType::pier;
    run.s.columns = 1;
    run.s.column_nodes = 3;
    EXPECT_THROW(run.geometry(), RunStop);
    EXPECT_NE(run.report_text.str().find(" *** ERROR - NOT ENOUGH NODE STORAGE FOR THE STRUCTURE\n"
                                         " NODES REQUIRED  =       11\n NODES AVAILABLE =       10"),
              std::string::npos);
  }
  {
    GeometryRun run("", 2, 2, {10}, {8}, 3);
    EXPECT_THROW(run.geometry(), RunStop);
    EXPECT_NE(run.report_text.str().find(" NODES REQUIRED  =        9"), std::string::npos);
  }
  {
    GeometryRun run("", 2, 2, {10}, {8});
    run.store = StoreBudget(104);
    run.store.charge(run.sink, "Earlier arrays", 99, StoreType::reals);  // the next free word is 100; ICAP needs 5 words
    EXPECT_THROW(run.geometry(), RunStop);
    EXPECT_NE(run.report_text.str().find(" *** ERROR - STORAGE EXCEEDED      105 REQUIRED IN INPUT ***"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace zandor::driver
