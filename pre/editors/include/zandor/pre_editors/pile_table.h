#pragma once
// The pile layout editor's table: one entry per grid position of the pile
// group (PTABLE) with the editing copy of the group's counts and values, and
// the operations that add, remove and move whole rows and columns of it.
//
// Grid columns (along x) and rows (along y) are numbered from 1, as the
// model's missing-pile and cap-cell lists number them; 0 means none. The
// table has MAXPIL x MAXPIL positions in seven planes (PilePlane); position
// (i, j) of plane p is PTABLE element (i - 1) + MAXPIL (j - 1) of column p.
#include <cstdint>
#include <vector>

#include "zandor/pre_model/model_data.h"
#include "zandor/pre_model/notices.h"

namespace zandor::pre_editors {

enum class PilePlane : int {
  number = 1,       // running pile number, rows outer; 0.0 for a missing position
  x = 2,            // sum of the X spacings before the column
  y = 3,            // sum of the Y spacings before the row
  presence = 4,     // 1.0 present; below 1.0 missing
  batter_x = 5,     // slopes (run per unit of depth)
  batter_y = 6,
  batter_diagonal = 7,  // carried unchanged
};

enum class GridAxis { rows, columns };

// PTABLE and the editing copy, with the group's extent along x (x of the
// last column) and y (y of the last row).
struct PileTable {
  pre_model::ModelTable<float>* ptable = nullptr;  // the model's
  std::int32_t maxpil = 50;
  pre_model::PileEditCopy* copy = nullptr;
  float group_width_x = 0.0f;
  float group_width_y = 0.0f;
  // How far a line added beside the only one lies, in the model's units.
  float single_line_spacing = 100.0f;

  float& at(int column, int row, PilePlane p) const {
    return (*ptable)(static_cast<std::int64_t>(column - 1) + static_cast<std::int64_t>(maxpil) * (row - 1),
                  static_cast<int>(p) - 1);
  }
  bool present(int column, int row) const { return at(column, row, PilePlane::presence) >= 1.0f; }
  int nx() const { return copy->nx; }
  int ny() const { return copy->ny; }
};

// The model's values into the editing copy (the properties from the current
// working properties) and the table: positions row by row, missing where the
// missing list holds them, batters of the pile they number. Positions before
// the first present pile take batter 0.
PileTable setpiletable(pre_model::PreModel& m);
// The table of the model as it stands, without filling it again.
PileTable pile_table_of(pre_model::PreModel& m);
// The copy and table back into the model: spacings from row 1 and column 1,
// the missing list and the batters rows outer, the counts and properties.
// A missing count that differs from the table's shows "Error in
// unsetpiletable" / "Number of missing piles" (the copy's count is kept).
void unsetpiletable(pre_model::PreModel& m, const PileTable& t, pre_model::Notices& notices);

// Moves the whole rows (or columns) first..last, all planes, so that `first`
// lands on `new_first`; copies in the order that does not overwrite the block.
void shift_grid_block(PileTable& t, GridAxis axis, int first, int last, int new_first);
// Adds `value` to y (x) of rows (columns) first..last; a range ending at the
// last row (column) widens the group by the same.
void offset_grid_rows(PileTable& t, int first, int last, float value);
void offset_grid_columns(PileTable& t, int first, int last, float value);
// Pile numbers row by row (0 for a missing position); recounts the missing.
void number_existing_piles(PileTable& t);
// Removes a row (column); the only one is never removed (false).
bool remove_grid_row(PileTable& t, int row);
bool remove_grid_column(PileTable& t, int column);
// Inserts after row (column) b, 0 = before the first: inside the grid a copy
// of the next row midway, at either end a copy of the end row one spacing out
// (single_line_spacing when there is only one). False, with nothing done, at
// MAXPIL.
bool insert_grid_row(PileTable& t, int after);
bool insert_grid_column(PileTable& t, int after);

// The cap-cell lists of the model: removed cells and cells with their own
// thickness, (column, row) from 1.
struct CapCell {
  std::int32_t column = 0;
  std::int32_t row = 0;
  friend bool operator==(const CapCell&, const CapCell&) = default;
};
struct CapCellLists {
  std::vector<CapCell> removed;
  std::vector<CapCell> own;
  std::vector<float> own_thickness;
};
CapCellLists cap_cells_of(const pre_model::PreModel& m);
void put_cap_cells(pre_model::PreModel& m, const CapCellLists& lists);
// Cells follow a removed grid line: those beyond it move back one, those that
// touched it are dropped.
void cap_cells_after_removal(CapCellLists& lists, GridAxis axis, int line);
// Cells follow a line inserted after line `after` of a grid that had
// `lines` lines: those beyond move on one, a cell split by the new line gives
// its entry to both halves.
void cap_cells_after_insertion(CapCellLists& lists, GridAxis axis, int after, int lines);

}  // namespace zandor::pre_editors
