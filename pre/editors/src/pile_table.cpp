/*
 * Builds an editable three-dimensional table of the pile group from the model's grid, where each
 * column and row position holds a pile number, x and y coordinates, a presence flag and three
 * batter values, and writes it back once editing is done. setpiletable fills the table and the
 * edit copy m.pile_edit from the model's spacings, missing-pile list and batter list;
 * pile_table_of wraps a table already filled; unsetpiletable turns the table back into spacings
 * and lists. Rows and columns share one code path through GridAxis, and each insert or removal
 * ends by renumbering the present piles. The cap-cell functions keep lists of cells between grid
 * lines in step with those changes.
 */
#include "zandor/pre_editors/pile_table.h"

#include <algorithm>

#include "zandor/pre_model/model_defaults.h"

namespace zandor::pre_editors {

namespace pm = zandor::pre_model;

namespace {

// All seven planes, so copying a line moves every piece of a position's data.
constexpr PilePlane all_planes[] = {PilePlane::number,   PilePlane::x,        PilePlane::y,
                                    PilePlane::presence, PilePlane::batter_x, PilePlane::batter_y,
                                    PilePlane::batter_diagonal};

// A row or column position of the table by its axis.
float& line_at(const PileTable& t, GridAxis axis, int line, int across, PilePlane p) {
  // t.at takes column, row, plane; for rows the line is the row and across the column, for columns
  // the reverse, so the same loops serve both axes.
  return axis == GridAxis::rows ? t.at(across, line, p) : t.at(line, across, p);
}

bool listed_missing(const pm::PreModel& m, int column, int row) {
  // The listed count is clamped to the list's capacity; row 0 of mspile holds the column and row 1
  // the row of each missing position.
  const std::int32_t n = std::clamp(m.grid.missing, 0, m.arrays.mspile.columns);
  for (std::int32_t k = 0; k < n; ++k)
    if (m.arrays.mspile(0, k) == column && m.arrays.mspile(1, k) == row) return true;
  return false;
}

void copy_line(const PileTable& t, GridAxis axis, int from, int to) {
  // All maxpil positions across are copied, not just the used ones, so data past the current count
  // moves with its line.
  for (int k = 1; k <= t.maxpil; ++k)
    for (PilePlane p : all_planes) line_at(t, axis, to, k, p) = line_at(t, axis, from, k, p);
}

int& count_of(PileTable& t, GridAxis axis) { return axis == GridAxis::rows ? t.copy->ny : t.copy->nx; }
PilePlane coordinate_of(GridAxis axis) { return axis == GridAxis::rows ? PilePlane::y : PilePlane::x; }
// The coordinate of a line, read along row 1 or column 1.
float coordinate(const PileTable& t, GridAxis axis, int line) { return line_at(t, axis, line, 1, coordinate_of(axis)); }

// Shifts the coordinate of lines first..last by value across the used positions; when the block
// ends at the last line, the group width, which is that line's coordinate, moves with it.
void offset_lines(PileTable& t, GridAxis axis, int first, int last, float value) {
  const int across = axis == GridAxis::rows ? t.nx() : t.ny();
  for (int line = first; line <= last; ++line)
    for (int k = 1; k <= across; ++k) line_at(t, axis, line, k, coordinate_of(axis)) += value;
  if (last == count_of(t, axis)) (axis == GridAxis::rows ? t.group_width_y : t.group_width_x) += value;
}

bool remove_line(PileTable& t, GridAxis axis, int line) {
  int& n = count_of(t, axis);
  // Removing the only line, or a line outside 1..n, changes nothing and returns false.
  if (n <= 1 || line < 1 || line > n) return false;
  const bool first = line == 1, last = line == n;
  // Lines after the removed one move back one place, overwriting it.
  if (!last) shift_grid_block(t, axis, line + 1, n, line);
  n -= 1;
  float& width = axis == GridAxis::rows ? t.group_width_y : t.group_width_x;
  // Removing the last line makes the new last line's coordinate the width: lines at 0, 3, 7 lose 7
  // and the width becomes 3.
  if (last) width = coordinate(t, axis, n);
  if (first) offset_lines(t, axis, 1, n, -coordinate(t, axis, 1));
  number_existing_piles(t);
  return true;
}

bool insert_line(PileTable& t, GridAxis axis, int after) {
  int& n = count_of(t, axis);
  // At maxpil lines, or with after outside 0..n, nothing is inserted.
  if (n >= t.maxpil || after < 0 || after > n) return false;
  // A new line goes midway between lines after and after+1 (0, 4, 10 with after 1 become 0, 2, 4,
  // 10) and takes the other data of the line that follows it; the half gap is measured before the
  // shift moves the lines.
  if (after > 0 && after < n) {
    const float half = 0.5f * (coordinate(t, axis, after + 1) - coordinate(t, axis, after));
    shift_grid_block(t, axis, after + 1, n, after + 2);
    n += 1;
    copy_line(t, axis, after + 2, after + 1);
    const float at = coordinate(t, axis, after) + half;
    const int across = axis == GridAxis::rows ? t.nx() : t.ny();
    for (int k = 1; k <= across; ++k) line_at(t, axis, after + 1, k, coordinate_of(axis)) = at;
  } else if (after == n) {
    const float s = n > 1 ? coordinate(t, axis, n) - coordinate(t, axis, n - 1) : t.single_line_spacing;
    copy_line(t, axis, n, n + 1);
    n += 1;
    offset_lines(t, axis, n, n, s);
  } else {
    const float s = n > 1 ? coordinate(t, axis, 2) - coordinate(t, axis, 1) : t.single_line_spacing;
    shift_grid_block(t, axis, 1, n, 2);
    n += 1;
    offset_lines(t, axis, 2, n, s);
  }
  // Renumbering refreshes the missing and pile counts, which the copied line changes.
  number_existing_piles(t);
  return true;
}

std::int32_t& cell_index(CapCell& c, GridAxis axis) { return axis == GridAxis::rows ? c.row : c.column; }

}  // namespace

// Wraps the model's existing ptable and edit copy without refilling it; the widths are read from
// the last column of row 1 and the last row of column 1, with counts clamped to 1..maxpil.
PileTable pile_table_of(pm::PreModel& m) {
  PileTable t;
  t.ptable = &m.arrays.ptable;
  t.maxpil = m.limits.maxpil;
  t.copy = &m.pile_edit;
  t.single_line_spacing = pm::default_in_units(pm::model_default::single_line_spacing, m.control.units_code);
  const int nx = std::clamp(m.pile_edit.nx, 1, t.maxpil), ny = std::clamp(m.pile_edit.ny, 1, t.maxpil);
  t.group_width_x = t.at(nx, 1, PilePlane::x);
  t.group_width_y = t.at(1, ny, PilePlane::y);
  return t;
}

PileTable setpiletable(pm::PreModel& m) {
  pm::PileEditCopy& c = m.pile_edit;
  const int maxpil = m.limits.maxpil;
  // Counts are clamped to 1..maxpil so the table loops stay within its size.
  c.nx = std::clamp(m.grid.npx, 1, maxpil);
  c.ny = std::clamp(m.grid.npy, 1, maxpil);
  c.missing = m.grid.missing;
  c.piles = m.grid.piles;
  c.cycles = m.grid.cycles;
  c.kfix = m.grid.kfix;
  c.pile_s = m.grid.pile_s;
  c.total_length = m.pile.total_length;
  c.free_length = m.pile.free_length;
  c.cap_elevation = m.pile.cap_elevation;
  c.properties = m.current;

  PileTable t;
  t.ptable = &m.arrays.ptable;
  t.maxpil = maxpil;
  t.copy = &c;
  t.single_line_spacing = pm::default_in_units(pm::model_default::single_line_spacing, m.control.units_code);
  int n = 0;
  float y = 0.0f;
  // Coordinates are running sums of the spacings, with pspacx entry i-2 the gap between columns
  // i-1 and i, so spacings 3 and 4 place columns at 0, 3, 7. Positions are visited row by row,
  // column fastest, and present ones are numbered in that order, which is also the order of the
  // batter list.
  for (int j = 1; j <= c.ny; ++j) {
    if (j > 1) y += m.arrays.pspacy.data[static_cast<std::size_t>(j - 2)];
    float x = 0.0f;
    for (int i = 1; i <= c.nx; ++i) {
      if (i > 1) x += m.arrays.pspacx.data[static_cast<std::size_t>(i - 2)];
      t.at(i, j, PilePlane::x) = x;
      t.at(i, j, PilePlane::y) = y;
      const bool missing = listed_missing(m, i, j);
      if (!missing) ++n;
      t.at(i, j, PilePlane::presence) = missing ? 0.0f : 1.0f;
      t.at(i, j, PilePlane::number) = missing ? 0.0f : static_cast<float>(n);
      // A missing position carries the batter of the pile before it; before
      // the first pile there is none.
      const bool has_pile = n > 0 && n <= m.arrays.xycbat.rows;
      t.at(i, j, PilePlane::batter_x) = has_pile ? m.arrays.xycbat(n - 1, 0) : 0.0f;
      t.at(i, j, PilePlane::batter_y) = has_pile ? m.arrays.xycbat(n - 1, 1) : 0.0f;
      t.at(i, j, PilePlane::batter_diagonal) = has_pile ? m.arrays.xycbat(n - 1, 2) : 0.0f;
    }
    // The last x of row 1 is the width in x; the last y after the loop is the width in y.
    if (j == 1) t.group_width_x = x;
  }
  t.group_width_y = y;
  return t;
}

// Reverses setpiletable: spacings come from differences along row 1 and column 1, and missing
// positions and the batters of present ones are listed in the same row-by-row order. Entries past
// the capacity of mspile or xycbat are counted but not stored.
void unsetpiletable(pm::PreModel& m, const PileTable& t, pm::Notices& notices) {
  const pm::PileEditCopy& c = *t.copy;
  int missing = 0, piles = 0;
  for (int j = 1; j <= c.ny; ++j) {
    for (int i = 1; i <= c.nx; ++i) {
      if (j == 1 && i > 1)
        m.arrays.pspacx.data[static_cast<std::size_t>(i - 2)] = t.at(i, 1, PilePlane::x) - t.at(i - 1, 1, PilePlane::x);
      if (!t.present(i, j)) {
        if (missing < m.arrays.mspile.columns) {
          m.arrays.mspile(0, missing) = i;
          m.arrays.mspile(1, missing) = j;
        }
        ++missing;
      } else {
        if (piles < m.arrays.xycbat.rows) {
          m.arrays.xycbat(piles, 0) = t.at(i, j, PilePlane::batter_x);
          m.arrays.xycbat(piles, 1) = t.at(i, j, PilePlane::batter_y);
          m.arrays.xycbat(piles, 2) = t.at(i, j, PilePlane::batter_diagonal);
        }
        ++piles;
      }
    }
    if (j > 1) m.arrays.pspacy.data[static_cast<std::size_t>(j - 2)] = t.at(1, j, PilePlane::y) - t.at(1, j - 1, PilePlane::y);
  }
  // The counted missing positions are compared with the edit copy's count; a mismatch is reported,
  // and the edit copy's count is still what is stored below.
  if (missing != c.missing) notices.message_box("Error in unsetpiletable", "Number of missing piles");
  m.grid.npx = c.nx;
  m.grid.npy = c.ny;
  m.grid.missing = c.missing;
  // The pile count is all positions less the missing ones.
  m.grid.piles = c.nx * c.ny - c.missing;
  m.grid.cycles = c.cycles;
  m.grid.kfix = c.kfix;
  m.grid.pile_s = c.pile_s;
  m.pile.total_length = c.total_length;
  m.pile.free_length = c.free_length;
  m.pile.cap_elevation = c.cap_elevation;
  m.current = c.properties;
}

// Moves lines first..last so the block starts at new_first, copying in an order that reads each
// overlapping line before overwriting it: moving 2..3 to start at 3 copies 3 into 4 first, then 2
// into 3. Vacated lines keep their old data.
void shift_grid_block(PileTable& t, GridAxis axis, int first, int last, int new_first) {
  if (last < first || new_first == first) return;
  const int count = last - first + 1;
  if (new_first < first) {
    for (int k = 0; k < count; ++k) copy_line(t, axis, first + k, new_first + k);
  } else {
    for (int k = count - 1; k >= 0; --k) copy_line(t, axis, first + k, new_first + k);
  }
}

void offset_grid_rows(PileTable& t, int first, int last, float value) { offset_lines(t, GridAxis::rows, first, last, value); }
void offset_grid_columns(PileTable& t, int first, int last, float value) {
  offset_lines(t, GridAxis::columns, first, last, value);
}

// Numbers present positions 1, 2, ... row by row, as setpiletable does, sets absent ones to 0, and
// stores the missing and pile counts in the edit copy.
void number_existing_piles(PileTable& t) {
  int n = 0, missing = 0;
  for (int j = 1; j <= t.ny(); ++j)
    for (int i = 1; i <= t.nx(); ++i) {
      if (t.present(i, j)) {
        t.at(i, j, PilePlane::number) = static_cast<float>(++n);
      } else {
        t.at(i, j, PilePlane::number) = 0.0f;
        ++missing;
      }
    }
  t.copy->missing = missing;
  t.copy->piles = n;
}

bool remove_grid_row(PileTable& t, int row) { return remove_line(t, GridAxis::rows, row); }
bool remove_grid_column(PileTable& t, int column) { return remove_line(t, GridAxis::columns, column); }
bool insert_grid_row(PileTable& t, int after) { return insert_line(t, GridAxis::rows, after); }
bool insert_grid_column(PileTable& t, int after) { return insert_line(t, GridAxis::columns, after); }

CapCellLists cap_cells_of(const pm::PreModel& m) {
  CapCellLists l;
  // Counts are clamped to each array's rows; entry 0 of a pair is the column and entry 1 the row,
  // and own thicknesses come from thcap by the same index.
  const int removed = std::clamp(m.cap.removed_cells, 0, m.arrays.lrmcap.rows);
  for (int k = 0; k < removed; ++k) l.removed.push_back({m.arrays.lrmcap(k, 0), m.arrays.lrmcap(k, 1)});
  const int own = std::clamp(m.cap.own_thickness_cells, 0, m.arrays.lthcap.rows);
  for (int k = 0; k < own; ++k) {
    l.own.push_back({m.arrays.lthcap(k, 0), m.arrays.lthcap(k, 1)});
    l.own_thickness.push_back(m.arrays.thcap.data[static_cast<std::size_t>(k)]);
  }
  return l;
}

void put_cap_cells(pm::PreModel& m, const CapCellLists& l) {
  // Lists longer than the arrays are cut to fit, and the stored counts are what was written.
  const int removed = std::min(static_cast<int>(l.removed.size()), m.arrays.lrmcap.rows);
  for (int k = 0; k < removed; ++k) {
    m.arrays.lrmcap(k, 0) = l.removed[static_cast<std::size_t>(k)].column;
    m.arrays.lrmcap(k, 1) = l.removed[static_cast<std::size_t>(k)].row;
  }
  m.cap.removed_cells = removed;
  const int own = std::min(static_cast<int>(l.own.size()), m.arrays.lthcap.rows);
  for (int k = 0; k < own; ++k) {
    m.arrays.lthcap(k, 0) = l.own[static_cast<std::size_t>(k)].column;
    m.arrays.lthcap(k, 1) = l.own[static_cast<std::size_t>(k)].row;
    m.arrays.thcap.data[static_cast<std::size_t>(k)] = l.own_thickness[static_cast<std::size_t>(k)];
  }
  m.cap.own_thickness_cells = own;
}

namespace {

// Each cell (with its thickness, when given) mapped to none, one or two cells.
template <class Map>
void remap(std::vector<CapCell>& cells, std::vector<float>* values, Map map) {
  // The map takes each cell by value and returns its replacements; a cell's thickness is repeated
  // for each replacement, so both lists stay the same length.
  std::vector<CapCell> out;
  std::vector<float> out_values;
  for (std::size_t k = 0; k < cells.size(); ++k)
    for (const CapCell& c : map(cells[k])) {
      out.push_back(c);
      if (values) out_values.push_back((*values)[k]);
    }
  cells = std::move(out);
  if (values) *values = std::move(out_values);
}

}  // namespace

void cap_cells_after_removal(CapCellLists& l, GridAxis axis, int line) {
  // Cell k lies between lines k and k + 1.
  auto map = [axis, line](CapCell c) {
    std::vector<CapCell> out;
    std::int32_t& k = cell_index(c, axis);
    if (k == line - 1 || k == line) return out;
    if (k > line) k -= 1;
    out.push_back(c);
    return out;
  };
  remap(l.removed, nullptr, map);
  remap(l.own, &l.own_thickness, map);
}

void cap_cells_after_insertion(CapCellLists& l, GridAxis axis, int after, int lines) {
  auto map = [axis, after, lines](CapCell c) {
    std::vector<CapCell> out;
    // k refers into the copy c, so changing k changes the cell pushed afterwards.
    std::int32_t& k = cell_index(c, axis);
    // Cells past the insertion move up one. A midway insertion (0 < after < lines) splits cell
    // after into after and after+1 with the same thickness, so with 4 lines and after 2, cell 2
    // becomes 2 and 3 and cell 3 becomes 4; appending leaves all cells, and prepending moves every
    // cell up one.
    if (k > after) {
      k += 1;
    } else if (k == after && after > 0 && after < lines) {
      out.push_back(c);
      k += 1;
    }
    out.push_back(c);
    return out;
  };
  remap(l.removed, nullptr, map);
  remap(l.own, &l.own_thickness, map);
}

}  // namespace zandor::pre_editors
