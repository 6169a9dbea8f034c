// The pile table: what a commit writes back, the row and column operations
// and the cap cells that follow them.
#include "zandor/pre_editors/pile_table.h"

#include <gtest/gtest.h>

#include "pile_fixture.h"

namespace zandor::pre_editors {
namespace {

// Adds nothing to the pile screen: each test builds its grid with grid(), reads it into a table
// with setpiletable and, where it commits, writes it back with unsetpiletable.
class PileTableTest : public testing::PileScreen {};

// Entering and committing without a change keeps the model; New's missing
// list (columns outer) comes back rows outer.
TEST_F(PileTableTest, CommitWithoutChangesKeepsTheGroup) {
  // Nine positions less the two missing leave seven piles. The X spacings 10 and 12 make the group
  // 22 across; the Y spacings 8 and 9 make it 17.
  grid(3, 3, 10.0f, 8.0f, {{1, 3}, {3, 1}});
  pre_model::PreModel& m = model();
  m.arrays.pspacx.data[1] = 12.0f;
  m.arrays.pspacy.data[1] = 9.0f;
  // Each of the seven piles gets its own three batters, so a write-back that mixes up pile order
  // fails on the values.
  for (int k = 0; k < 7; ++k) {
    m.arrays.xycbat(k, 0) = 0.01f * static_cast<float>(k + 1);
    m.arrays.xycbat(k, 1) = -0.02f * static_cast<float>(k + 1);
    m.arrays.xycbat(k, 2) = 0.003f * static_cast<float>(k + 1);
  }
  m.current.inertia = {100.0f, 200.0f};
  m.current.torsion = 50.0f;
  m.current.modulus = 4000.0f;
  m.grid.kfix = 1;
  m.pile.total_length = 60.0f;
  PileTable t = setpiletable(m);
  EXPECT_FLOAT_EQ(t.group_width_x, 22.0f);
  EXPECT_FLOAT_EQ(t.group_width_y, 17.0f);
  EXPECT_FLOAT_EQ(t.at(3, 2, PilePlane::x), 22.0f);
  EXPECT_FLOAT_EQ(t.at(1, 3, PilePlane::presence), 0.0f);
  // Piles are numbered along each row. Row 1 has piles at (1, 1) and (2, 1), and (3, 1) is
  // missing, so (1, 2) is pile 3.
  EXPECT_FLOAT_EQ(t.at(1, 2, PilePlane::number), 3.0f) << "row 1 holds piles 1 and 2";
  // Position (3, 3) is pile 7 (k = 6), so its X batter is 0.01 x 7.
  EXPECT_FLOAT_EQ(t.at(3, 3, PilePlane::batter_x), 0.07f);
  m.current = {};  // the copy carries the properties back
  testing::Quiet quiet;
  unsetpiletable(m, t, quiet);
  EXPECT_FLOAT_EQ(m.arrays.pspacx.data[0], 10.0f);
  EXPECT_FLOAT_EQ(m.arrays.pspacx.data[1], 12.0f);
  EXPECT_FLOAT_EQ(m.arrays.pspacy.data[0], 8.0f);
  EXPECT_FLOAT_EQ(m.arrays.pspacy.data[1], 9.0f);
  EXPECT_EQ(m.grid.missing, 2);
  EXPECT_EQ(m.grid.piles, 7);
  // The missing list comes back rows outer: (3, 1) from row 1 comes before (1, 3) from row 3.
  // Index 0 of mspile holds the column and index 1 the row.
  EXPECT_EQ(m.arrays.mspile(0, 0), 3);
  EXPECT_EQ(m.arrays.mspile(1, 0), 1);
  EXPECT_EQ(m.arrays.mspile(0, 1), 1);
  EXPECT_EQ(m.arrays.mspile(1, 1), 3);
  for (int k = 0; k < 7; ++k) {
    EXPECT_FLOAT_EQ(m.arrays.xycbat(k, 0), 0.01f * static_cast<float>(k + 1)) << k;
    EXPECT_FLOAT_EQ(m.arrays.xycbat(k, 1), -0.02f * static_cast<float>(k + 1)) << k;
    EXPECT_FLOAT_EQ(m.arrays.xycbat(k, 2), 0.003f * static_cast<float>(k + 1)) << k;
  }
  EXPECT_FLOAT_EQ(m.current.inertia[0], 100.0f);
  EXPECT_FLOAT_EQ(m.current.inertia[1], 200.0f) << "I3 is its own";
  EXPECT_FLOAT_EQ(m.current.torsion, 50.0f);
  EXPECT_EQ(m.grid.kfix, 1);
  EXPECT_FLOAT_EQ(m.pile.total_length, 60.0f);
}

// A missing first position has no pile before it to take a batter from.
TEST_F(PileTableTest, PositionsBeforeTheFirstPileHaveNoBatter) {
  // With (1, 1) missing, pile 1 is at (2, 1). Row 0 of xycbat is that pile's batter, not one for
  // the missing first position.
  grid(2, 2, 10.0f, 10.0f, {{1, 1}});
  model().arrays.xycbat(0, 0) = 0.2f;
  model().arrays.xycbat(0, 1) = 0.1f;
  // What lies past the piles of the model must not reach position (1, 1).
  model().arrays.xycbat(model().arrays.xycbat.rows - 1, 0) = 0.4f;
  const PileTable t = setpiletable(model());
  EXPECT_FLOAT_EQ(t.at(1, 1, PilePlane::batter_x), 0.0f);
  EXPECT_FLOAT_EQ(t.at(1, 1, PilePlane::batter_y), 0.0f);
  EXPECT_FLOAT_EQ(t.at(2, 1, PilePlane::batter_x), 0.2f);
  EXPECT_FLOAT_EQ(t.at(2, 1, PilePlane::number), 1.0f);
}

// In these cases, line is the row removed, or the row after which a row is inserted, with 0
// meaning before the first. ys lists each row's Y after the operation.
TEST_F(PileTableTest, RowOperations) {
  enum class Op { remove, insert };
  struct Case {
    const char* what;
    int ny;
    std::vector<float> spacings;
    std::vector<std::pair<int, int>> missing;
    Op op;
    int line;
    bool done;
    std::vector<float> ys;
    float width;
  };
  const Case cases[] = {
      {"first of three at 10, 20", 3, {10, 20}, {}, Op::remove, 1, true, {0, 20}, 20},
      {"middle of three at 10, 10", 3, {10, 10}, {}, Op::remove, 2, true, {0, 20}, 20},
      {"last of three at 10, 20", 3, {10, 20}, {}, Op::remove, 3, true, {0, 10}, 10},
      {"the only row", 1, {}, {}, Op::remove, 1, false, {0}, 0},
      {"between rows 2 and 3 (12)", 3, {10, 12}, {{1, 3}}, Op::insert, 2, true, {0, 10, 16, 22}, 22},
      {"beyond a single row", 1, {}, {}, Op::insert, 1, true, {0, 100}, 100},
      {"before a single row", 1, {}, {}, Op::insert, 0, true, {0, 100}, 100},
      {"after the last of two at 7", 2, {7}, {}, Op::insert, 2, true, {0, 7, 14}, 14},
      {"before the first of two at 7", 2, {7}, {}, Op::insert, 0, true, {0, 7, 14}, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_ = std::make_unique<testing::Model>();
    grid(3, c.ny, 10.0f, 0.0f, {});
    for (std::size_t k = 0; k < c.spacings.size(); ++k) model().arrays.pspacy.data[k] = c.spacings[k];
    int n = 0;
    // The missing positions go into mspile one entry at a time, with the column in index 0 and the
    // row in index 1.
    for (const auto& [i, j] : c.missing) {
      model().arrays.mspile(0, n) = i;
      model().arrays.mspile(1, n++) = j;
    }
    model().grid.missing = n;
    PileTable t = setpiletable(model());
    // Removing the only row is refused and returns false, leaving the single row at 0.
    const bool done = c.op == Op::remove ? remove_grid_row(t, c.line) : insert_grid_row(t, c.line);
    EXPECT_EQ(done, c.done);
    ASSERT_EQ(t.ny(), static_cast<int>(c.ys.size()));
    for (int j = 1; j <= t.ny(); ++j)
      for (int i = 1; i <= 3; ++i) EXPECT_FLOAT_EQ(t.at(i, j, PilePlane::y), c.ys[static_cast<std::size_t>(j - 1)]) << i << "," << j;
    EXPECT_FLOAT_EQ(t.group_width_y, c.width);
    // After every operation the table's copy accounts for each position exactly once, as a pile or
    // as a missing position.
    EXPECT_EQ(t.copy->piles + t.copy->missing, 3 * t.ny());
  }
}

// The inserted row between rows 2 and 3 is a copy of row 3: its missing
// position and batters come with it, and the piles are numbered again.
TEST_F(PileTableTest, AnInsertedRowCopiesTheNextRow) {
  // Rows 1 and 2 hold piles 1 to 6, and row 3 holds piles 7 at (2, 3) and 8 at (3, 3). After the
  // insert, rows 3 and 4 both have that layout: piles 7 and 8 are in the new row 3 and piles 9 and
  // 10 in row 4.
  grid(3, 3, 10.0f, 10.0f, {{1, 3}});
  model().arrays.pspacy.data[1] = 12.0f;
  model().arrays.xycbat(6, 0) = 0.3f;  // pile 7 at (2, 3)
  PileTable t = setpiletable(model());
  ASSERT_TRUE(insert_grid_row(t, 2));
  EXPECT_FLOAT_EQ(t.at(1, 3, PilePlane::presence), 0.0f);
  EXPECT_FLOAT_EQ(t.at(2, 3, PilePlane::batter_x), 0.3f);
  EXPECT_FLOAT_EQ(t.at(2, 3, PilePlane::number), 7.0f);
  EXPECT_FLOAT_EQ(t.at(2, 4, PilePlane::number), 9.0f);
  EXPECT_EQ(t.copy->missing, 2);
  EXPECT_EQ(t.copy->piles, 10);
}

TEST_F(PileTableTest, ColumnsMoveWithTheirSpacing) {
  grid(3, 2, 10.0f, 10.0f);
  PileTable t = setpiletable(model());
  // Columns 2 to 3 shift by 5, to 15 and 25. The next offset moves only column 2, to 16, so
  // removing column 1 then leaves column 3 at 25 - 16 = 9.
  offset_grid_columns(t, 2, 3, 5.0f);
  EXPECT_FLOAT_EQ(t.at(2, 2, PilePlane::x), 15.0f);
  EXPECT_FLOAT_EQ(t.at(3, 1, PilePlane::x), 25.0f);
  EXPECT_FLOAT_EQ(t.group_width_x, 25.0f);
  offset_grid_columns(t, 2, 2, 1.0f);
  EXPECT_FLOAT_EQ(t.group_width_x, 25.0f) << "a range short of the last column leaves the width";
  ASSERT_TRUE(remove_grid_column(t, 1));
  EXPECT_FLOAT_EQ(t.at(1, 1, PilePlane::x), 0.0f);
  EXPECT_FLOAT_EQ(t.at(2, 1, PilePlane::x), 9.0f);
  EXPECT_FLOAT_EQ(t.group_width_x, 9.0f);
}

TEST_F(PileTableTest, FiftyIsTheMostRowsAndColumns) {
  // At 50 rows and 50 columns, each insert is refused and the table keeps its size.
  grid(50, 50, 1.0f, 1.0f);
  PileTable t = setpiletable(model());
  EXPECT_FALSE(insert_grid_row(t, 50));
  EXPECT_FALSE(insert_grid_column(t, 0));
  EXPECT_EQ(t.ny(), 50);
  EXPECT_EQ(t.nx(), 50);
}

TEST_F(PileTableTest, CapCellsFollowTheGridLines) {
  using Cells = std::vector<CapCell>;
  struct Case {
    const char* what;
    Cells removed, own;
    std::vector<float> thickness;
    bool insert;
    GridAxis axis;
    int line, lines;
    Cells removed_after, own_after;
    std::vector<float> thickness_after;
  };
  // Cell (i, j) lies between lines j and j + 1. Removing a line drops the cells on either side of
  // it and moves later cells back by one. An insert inside a cell's span splits it into two with
  // the same thickness, and an insert before a cell moves it on.
  const Case cases[] = {
      {"3 x 3, cell (2, 2) removed, then row 1", {{2, 2}}, {}, {}, false, GridAxis::rows, 1, 3, {{2, 1}}, {}, {}},
      {"cells touching a removed middle row go", {{1, 1}, {2, 2}}, {{1, 3}}, {4.0f}, false, GridAxis::rows, 2, 4,
       {}, {{1, 2}}, {4.0f}},
      {"a row inserted after row 2 splits cell (1, 2)", {}, {{1, 2}}, {2.0f}, true, GridAxis::rows, 2, 3, {},
       {{1, 2}, {1, 3}}, {2.0f, 2.0f}},
      {"a column inserted before the first moves every cell", {{1, 1}}, {{2, 1}}, {3.0f}, true, GridAxis::columns, 0,
       3, {{2, 1}}, {{3, 1}}, {3.0f}},
      {"a column added after the last moves none", {{2, 1}}, {}, {}, true, GridAxis::columns, 3, 3, {{2, 1}}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CapCellLists l{c.removed, c.own, c.thickness};
    // Only the insertion is given the count of lines.
    if (c.insert)
      cap_cells_after_insertion(l, c.axis, c.line, c.lines);
    else
      cap_cells_after_removal(l, c.axis, c.line);
    EXPECT_EQ(l.removed, c.removed_after);
    EXPECT_EQ(l.own, c.own_after);
    EXPECT_EQ(l.own_thickness, c.thickness_after);
  }
}

}  // namespace
}  // namespace zandor::pre_editors
