// The cap grid's nodes, ICAP and removed cells, against hand-numbered grids.
#include "zandor/generation/cap_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace zandor::generation {
namespace {

TEST(CapGrid, TwoByTwoGroupNodesAndNumbers) {
  // Pile columns 10 apart, rows 8 apart: a 3 x 3 grid. Nodes 1 to 4 at the
  // piles (row 1 at Y = 8), node 5 the midpoint of row 1, nodes 6 to 8 the
  // middle row, node 9 the midpoint of the last row.
  const std::vector<double> sx{10}, sy{8};
  const PileGroupLayout g{2, 2, sx, sy, {}};
  const std::vector<Point3> expected{{0, 8, 0}, {10, 8, 0}, {0, 0, 0}, {10, 0, 0}, {5, 8, 0},
                                     {0, 4, 0}, {5, 4, 0},  {10, 4, 0}, {5, 0, 0}};
  EXPECT_EQ(cap_grid_points(g), expected);
  EXPECT_EQ(g.present_piles(), 4);

  const CapGrid icap = number_grid_nodes(g);
  ASSERT_EQ(icap.rows, 3);
  ASSERT_EQ(icap.cols, 3);
  const int by_row[3][3] = {{1, 5, 2}, {6, 7, 8}, {3, 9, 4}};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) EXPECT_EQ(icap.at(r, c), by_row[r][c]) << r << "," << c;
  }
  // Every node stands where its grid point is.
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      const Point3 p = expected[static_cast<std::size_t>(icap.at(r, c) - 1)];
      EXPECT_DOUBLE_EQ(p.x, 5.0 * c);
      EXPECT_DOUBLE_EQ(p.y, 8.0 - 4.0 * r);
    }
  }
}

TEST(CapGrid, MissingPileIsNumberedAfterThePresentOnes) {
  // 3 x 2 group, spacings 6 and 9 along X, 7 along Y; the pile at column 2,
  // row 1 missing: piles 1 to 5 present in scan order, node 6 the gap.
  const std::vector<double> sx{6, 9}, sy{7};
  const std::vector<MissingPile> missing{{2, 1}};
  const PileGroupLayout g{3, 2, sx, sy, missing};
  EXPECT_EQ(g.present_piles(), 5);
  const auto p = cap_grid_points(g);
  ASSERT_EQ(p.size(), 15u);
  const std::vector<Point3> heads{{0, 7, 0}, {15, 7, 0}, {0, 0, 0}, {6, 0, 0}, {15, 0, 0}, {6, 7, 0}};
  EXPECT_EQ(std::vector<Point3>(p.begin(), p.begin() + 6), heads);
  // The midpoints of row 1 at 3 and 10.5, then the middle row at Y = 3.5.
  EXPECT_EQ(p[6], (Point3{3, 7, 0}));
  EXPECT_EQ(p[7], (Point3{10.5, 7, 0}));
  EXPECT_EQ(p[8], (Point3{0, 3.5, 0}));
  const CapGrid icap = number_grid_nodes(g);
  EXPECT_EQ(icap.at(0, 2), 6);
  EXPECT_EQ(icap.at(0, 4), 2);
}

TEST(RemoveCapCells, SidesAndCornersGoOnlyWhenNoCellKeepsThem) {
  // 3 x 3 piles, spacings 10: a 5 x 5 grid. Piles 1..9; row 0 holds 10, 11;
  // row 1 holds 12..16; row 2 17, 18; row 3 19..23; row 4 24, 25.
  const std::vector<double> s{10, 10};
  struct Case {
    const char* what;
    std::vector<MissingPile> missing;
    std::vector<RemoveCell> cells;
    int removed;
    std::vector<int> negated;  // nodes negated in ICAP
  };
  const Case cases[] = {
      {"corner cell: its centre and its two outer sides; pile 1 stays", {}, {{1, 1}}, 1, {12, 10, 13}},
      {"corner cell over a missing pile: the pile's place goes too", {{1, 1}}, {{1, 1}}, 1, {12, 10, 13, 9}},
      {"two neighbours: the shared side goes, in either order", {}, {{1, 1}, {2, 1}}, 2, {12, 10, 13, 16, 11, 14, 15}},
      {"the same two listed the other way", {}, {{2, 1}, {1, 1}}, 2, {12, 10, 13, 16, 11, 14, 15}},
      {"a cell given twice counts once; one outside is passed over", {}, {{2, 2}, {2, 2}, {3, 1}}, 1, {22, 23, 25}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const PileGroupLayout g{3, 3, s, s, c.missing};
    CapGrid icap = number_grid_nodes(g);
    EXPECT_EQ(remove_cap_cells(g, c.cells, icap), c.removed);
    std::vector<int> negated;
    for (int r = 0; r < icap.rows; ++r) {
      for (int col = 0; col < icap.cols; ++col) {
        if (icap.at(r, col) < 0) negated.push_back(-icap.at(r, col));
      }
    }
    std::vector<int> expected = c.negated;
    std::sort(expected.begin(), expected.end());
    std::sort(negated.begin(), negated.end());
    EXPECT_EQ(negated, expected);
  }
}

// The pile rows of a 2 x 3 group stand at the width, at the last spacing
// and at 0, the cap's face, exactly: for every pair of typed Y spacings from
// 0.9 to 3.6 (metres, as typed) and for the same spacings in inches and
// millimetres, where the width less the spacings lands a few units of the
// last digit off 0 (1.2 + 2.1 m: -0.22E-15).
TEST(CapGrid, LastPileRowStandsOnTheCapFaceForEveryTypedSpacing) {
  const double scales[] = {1.0, 1000.0, 1.0 / 0.0254};
  for (const double scale : scales) {
    for (int a = 9; a <= 36; ++a) {
      for (int b = 9; b <= 36; ++b) {
        const std::vector<double> sx{1.5 * scale};
        const std::vector<double> sy{a / 10.0 * scale, b / 10.0 * scale};
        SCOPED_TRACE(::testing::Message() << "spacings " << sy[0] << " and " << sy[1]);
        const PileGroupLayout g{2, 3, sx, sy, {}};
        const std::vector<Point3> p = cap_grid_points(g);
        EXPECT_EQ(p[0].y, sy[0] + sy[1]);
        EXPECT_NEAR(p[2].y, sy[1], 1e-12 * scale);
        EXPECT_EQ(p[4].y, 0.0);
        EXPECT_EQ(p[5].y, 0.0);
        // The grid's middle rows lie between the pile rows.
        for (std::size_t k = 6; k < p.size(); ++k) {
          EXPECT_GE(p[k].y, 0.0);
          EXPECT_LE(p[k].y, sy[0] + sy[1]);
        }
      }
    }
  }
}

}  // namespace
}  // namespace zandor::generation
