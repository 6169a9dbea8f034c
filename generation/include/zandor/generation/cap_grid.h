#pragma once
// The pile-cap grid laid over the pile group: a 9-node shell cell between every
// four neighbouring pile positions, its nodes numbered as both programs number
// them (present pile heads 1..piles in scan order, the missing positions after
// them, then the other grid points grid row by grid row), the grid table ICAP
// and the cells taken out of it.
//
// Node numbers count from 1 (node n is entry n - 1 of a node list); a removed
// grid point is stored negated in ICAP, which is why they never start at 0.
// Pile row 1 has the largest Y; the last row lies at Y = 0; pile column 1
// lies at X = 0.
#include <span>
#include <vector>

#include "zandor/common/message.h"
#include "zandor/generation/point.h"

namespace zandor::generation {

// A missing pile position: pile column (along X) and pile row (along Y), both
// counted from 1.
struct MissingPile {
  int column = 0;
  int row = 0;
};

// A cap cell, both counted from 1: column i along X (1..NPX-1), row j along Y
// (1..NPY-1).
struct RemoveCell {
  int column = 0;
  int row = 0;
};

// The plan of the pile group: NPX pile columns along X, NPY pile rows along Y,
// the spacings between them and the missing positions.
struct PileGroupLayout {
  int npx = 1;
  int npy = 1;
  std::span<const double> sx;  // npx - 1 spacings along X
  std::span<const double> sy;  // npy - 1 spacings along Y
  std::span<const MissingPile> missing;

  double width_x() const;
  double width_y() const;
  bool is_missing(int column, int row) const;  // 1-based position
  int positions() const { return npx * npy; }
  int present_piles() const;
};

// ICAP: the node number of every cap-grid point, negative when removed.
// (2 NPY - 1) grid rows by (2 NPX - 1) grid columns, stored column by column;
// row and column indices count from 0 here (grid row 2j holds pile row j + 1).
struct CapGrid {
  int rows = 0;
  int cols = 0;
  std::vector<int> node;
  int& at(int r, int c) { return node[static_cast<std::size_t>(c * rows + r)]; }
  int at(int r, int c) const { return node[static_cast<std::size_t>(c * rows + r)]; }
};

// The positions of nodes 1..(2NPX-1)(2NPY-1) (Z = 0): the pile positions
// (present piles first, missing ones after them), then the other grid points
// grid row by grid row (a pile row's midpoints, a middle row's every point).
// The first pile row stands at Y = the width, the others the spacings below
// it, the last at Y = 0 exactly (the cap's face).
std::vector<Point3> cap_grid_points(const PileGroupLayout& group);

// The present pile heads 1..piles: the first entries of cap_grid_points.
std::vector<Point3> pile_head_points(const PileGroupLayout& group);

// ICAP in the numbering of cap_grid_points.
CapGrid number_grid_nodes(const PileGroupLayout& group);

// Whether cell (column i, row j), counted from 1, lies inside the grid.
bool cap_cell_exists(const PileGroupLayout& group, int column, int row);

// Whether cell (column i, row j), counted from 1, lies among cells_x by
// cells_y cells.
inline bool cap_cell_in_grid(int column, int row, int cells_x, int cells_y) {
  return column >= 1 && column <= cells_x && row >= 1 && row <= cells_y;
}

// A REMOVE line, or a CAP line giving a cell its own thickness, whose cell
// lies outside the grid is passed over with these words (both programs say
// them).
inline Message removed_cell_outside(int column, int row) {
  Message m;
  m.fmt("(' *** Warning - REMOVE cell',2I6,' lies outside the pile cap grid',' - line skipped')", {column, row});
  return m;
}
inline Message thickness_cell_outside(int column, int row) {
  Message m;
  m.fmt("(' *** Warning - Cap thickness line for cell',2I5,' lies outside the cap grid; line skipped')",
        {column, row});
  return m;
}

// Takes the cells out of ICAP (cells outside the grid are passed over): the
// centre of each, every side that no remaining cell shares and every corner
// that no remaining cell uses are negated; present pile heads always stay, the
// positions of missing piles stay removed. Returns the cells removed (a cell
// given twice counts once). The callers fix the codes of the negated nodes.
int remove_cap_cells(const PileGroupLayout& group, std::span<const RemoveCell> cells, CapGrid& icap);

}  // namespace zandor::generation
