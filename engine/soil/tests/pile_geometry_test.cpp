/*
 * Tests the pile layout routines. pile_count and pile_coordinates place pile heads on a grid that
 * may have positions removed. pile_batter_geometry lays nodes along a vertical or battered pile
 * and writes the regular element length back into the batter table, and pile_node_depth must give
 * the same depths from a mesh description. Coordinates come back as every x value and then every y
 * value. Nodes come back as a column-major x, y, z table. Geometry that leaves no embedded length
 * must throw RunStop after writing an error to both the screen and the report.
 */
#include "zandor/soil/pile_geometry.h"

#include <gtest/gtest.h>

#include "zandor/common/testing/report_testing.h"

#include "zandor/common/testing/test_paths.h"

#include <cmath>
#include <cstddef>
#include <filesystem>
#include <sstream>
#include <vector>

#include "zandor/common/record_file.h"
#include "zandor/common/run_files.h"
#include "zandor/common/unit_table.h"
#include "zandor/common/report.h"
#include "zandor/common/run_stop.h"

namespace zandor::soil {
namespace {

using Io = CapturedIo;

TEST(PileCoordinates, GridWithMissingPositions) {
  struct Case {
    const char* what;
    int npx, npy;
    std::vector<double> sx, sy;
    std::vector<int> missing;  // (X position, Y position) pairs from 1
    std::vector<double> x, y;  // hand values, Y rows outer from the largest y
  };
  // Gaps sx and sy separate successive positions: x builds up from 0, and y rows run downward from
  // the top. For example, sy {5, 7} gives rows 12, 7 and 0. Y position 1 is the top row, so the
  // pair (1, 1) removes x 0 at y 12.
  const Case cases[] = {
      {"1 x 1", 1, 1, {}, {}, {}, {0.0}, {0.0}},
      {"3 x 2 full", 3, 2, {10, 12}, {8}, {}, {0, 10, 22, 0, 10, 22}, {8, 8, 8, 0, 0, 0}},
      {"3 x 2, middle of row 1 missing", 3, 2, {10, 12}, {8}, {2, 1}, {0, 22, 0, 10, 22},
       {8, 8, 0, 0, 0}},
      {"2 x 3, two corners missing", 2, 3, {6}, {5, 7}, {1, 1, 2, 3}, {6, 0, 6, 0},
       {12, 7, 7, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // missing holds flat pairs, so {1, 1, 2, 3} gives 2 missing positions and 2 x 3 - 2 = 4 piles.
    const int nmiss = static_cast<int>(c.missing.size() / 2);
    const int piles = pile_count(c.npx, c.npy, nmiss);
    ASSERT_EQ(static_cast<std::size_t>(piles), c.x.size());
    // Filled with -1 so any slot the routine leaves unwritten fails the comparison.
    std::vector<double> plan(static_cast<std::size_t>(2 * piles), -1.0);
    pile_coordinates(plan, c.missing, piles, nmiss, c.sx, c.sy, c.npx, c.npy);
    for (int p = 0; p < piles; ++p) {
      EXPECT_EQ(plan[static_cast<std::size_t>(p)], c.x[static_cast<std::size_t>(p)]) << p;
      // The y block starts after all the piles' x values.
      EXPECT_EQ(plan[static_cast<std::size_t>(p + piles)], c.y[static_cast<std::size_t>(p)]) << p;
    }
  }
}

// Node z of pile p, node k (rows p N + k of the (P N) x 3 table).
double node(const std::vector<double>& nodes, int piles, int n, int p, int k, int col) {
  // Each column takes piles x n consecutive entries; with one pile and n = 6, column 2 (z) starts
  // at entry 12.
  return nodes[static_cast<std::size_t>(p * n + k + piles * n * col)];
}

TEST(PileBatterGeometry, VerticalAndBatteredPilesWithAndWithoutFreeLength) {
  struct Case {
    const char* what;
    double bx, by, z;
    // With heads above ground the first element is the free length and the other four share the
    // rest: (400 - 24) / 4 = 94. With z <= 0 all five elements are regular: 400 / 5 = 80.
    double le;                // hand value of the regular element length
    std::vector<double> zs;   // node depths
    std::vector<double> xs;   // node x (head at x = 4)
  };
  // L = 400, N = 6. Vertical: s = 12; bx = 5: s = 13; bx = 3, by = 4: s = 13.
  const Case cases[] = {
      {"vertical, heads 24 above ground", 0, 0, 24.0, 94.0, {0, 24, 118, 212, 306, 400},
       {4, 4, 4, 4, 4, 4}},
      {"vertical, cap on the ground", 0, 0, 0.0, 80.0, {0, 80, 160, 240, 320, 400},
       {4, 4, 4, 4, 4, 4}},
      {"vertical, embedded cap", 0, 0, -30.0, 80.0, {0, 80, 160, 240, 320, 400},
       {4, 4, 4, 4, 4, 4}},
      // Free length along the axis 13 x 24 / 12 = 26; Le = (400 - 26) / 4 = 93.5.
      {"battered in X, heads above ground", 5, 0, 24.0, 93.5,
       {0, 24, 24 + 93.5 * 12 / 13, 24 + 2 * 93.5 * 12 / 13, 24 + 3 * 93.5 * 12 / 13,
        24 + 4 * 93.5 * 12 / 13},
       {4, 14, 14 + 93.5 * 5 / 13, 14 + 2 * 93.5 * 5 / 13, 14 + 3 * 93.5 * 5 / 13,
        14 + 4 * 93.5 * 5 / 13}},
      {"battered in X and Y, on the ground", 3, 4, 0.0, 80.0,
       {0, 80 * 12.0 / 13, 160 * 12.0 / 13, 240 * 12.0 / 13, 320 * 12.0 / 13, 400 * 12.0 / 13},
       {4, 4 + 80 * 3.0 / 13, 4 + 160 * 3.0 / 13, 4 + 240 * 3.0 / 13, 4 + 320 * 3.0 / 13,
        4 + 400 * 3.0 / 13}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Io io;
    const int n = 6;
    std::vector<double> plan = {4.0, 9.0};
    // The third entry is an output slot that receives the element length.
    std::vector<double> table = {c.bx, c.by, 0.0};
    std::vector<double> nodes(3 * n);
    pile_batter_geometry(nodes, plan, 1, table, n, 400.0, c.z, io.sink);
    EXPECT_DOUBLE_EQ(table[2], c.le);
    // Built from the updated table so pile_node_depth sees the same element length.
    const model::PileMesh mesh{.piles = 1, .nodes_per_pile = n, .batter_table = table, .free_height = c.z,
                               .pile_length = 400.0};
    for (int k = 0; k < n; ++k) {
      EXPECT_NEAR(node(nodes, 1, n, 0, k, 2), c.zs[static_cast<std::size_t>(k)], 1e-12) << k;
      EXPECT_NEAR(node(nodes, 1, n, 0, k, 0), c.xs[static_cast<std::size_t>(k)], 1e-12) << k;
      // y follows x in the ratio of the batters (the head at y = 9).
      const double y = c.bx == 0.0 ? 9.0 : 9.0 + (c.xs[static_cast<std::size_t>(k)] - 4.0) * c.by / c.bx;
      // Where bx is 0 here, by is 0 too, so y stays at the head.
      EXPECT_NEAR(node(nodes, 1, n, 0, k, 1), y, 1e-12) << k;
      // The depth routine agrees with the laid-out nodes.
      EXPECT_NEAR(pile_node_depth(k, 0, mesh), c.zs[static_cast<std::size_t>(k)], 1e-12) << k;
    }
  }
}

TEST(PileBatterGeometry, FreeLengthLeavingNoEmbeddedLengthStops) {
  struct Case {
    const char* what;
    double bx, z, length;
  };
  // Each case makes the free length along the axis at least the pile length: 400 >= 400, 411.7 >
  // 400, and 0 >= 0.
  const Case cases[] = {
      {"heads as high as the pile is long", 0.0, 400.0, 400.0},
      {"battered pile whose axis is longer than its height", 5.0, 380.0, 400.0},  // 13 x 380 / 12 = 411.7
      {"no pile length", 0.0, 0.0, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Io io;
    std::vector<double> plan = {0.0, 0.0};
    std::vector<double> table = {c.bx, 0.0, 0.0};
    std::vector<double> nodes(3 * 5);
    EXPECT_THROW(pile_batter_geometry(nodes, plan, 1, table, 5, c.length, c.z, io.sink), RunStop);
    // The message must appear on the screen stream and, in shorter wording, in the report text.
    EXPECT_NE(io.screen.str().find(" *** ERROR - Free length along the axis of pile   1"),
              std::string::npos)
        << io.screen.str();
    EXPECT_NE(io.report_text.str().find("leaves no embedded length"), std::string::npos);
  }
}

}  // namespace
}  // namespace zandor::soil
