#pragma once
// The pile cap: its CAP-section input, the view of the cap grid the cap
// routines read, and the nodes of one grid cell in grid and element order.
#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "zandor/model/equations.h"

namespace zandor::model {

// The material row of the cap: only E, nu and G enter the stiffness; the
// mass density of M= is carried and not used.
struct CapMaterial {
  double e = 0.0;
  double nu = 0.0;
  double g = 0.0;
  double mass = 0.0;
};

// A thickness line of the CAP section: cell (i, j) as given (from 1), and its
// thickness in the input's length unit; 0.0 or less (or no T=) keeps the
// default.
struct CapThicknessLine {
  int i = 0;
  int j = 0;
  double t = 0.0;  // internal length unit (inches in unit system 3); 0.0 or less keeps T
};

struct CapInput {
  bool present = false;   // the input has a CAP section
  CapMaterial material;
  double thickness = 0.0;  // default T, internal length unit (inches in unit system 3)
  double thickness_as_read = 0.0;  // T in the input's unit (feet in unit system 3)
  double rule_weight = 0.0;  // R of the input eight-point rule, 0 < R <= 1
  std::vector<CapThicknessLine> lines;
};

// The node numbers of the cap grid (1-based node numbers, negative when the
// point is removed), (2 NPY - 1) grid rows by (2 NPX - 1) grid columns stored
// column by column; rows and columns count from 0 (grid row 0 has the largest
// Y, the last grid row lies at Y = 0; grid column 0 lies at X = 0).
struct CapGridView {
  int rows = 0;
  int cols = 0;
  std::span<const int> node;
  int at(int r, int c) const { return node[static_cast<std::size_t>(c * rows + r)]; }
  int cells_x() const { return (cols - 1) / 2; }  // NPX - 1
  int cells_y() const { return (rows - 1) / 2; }  // NPY - 1
};

// The nine nodes of cell (i, j) (0-based; i along X, j along Y).
struct CapCellNodes {
  std::array<int, 9> grid{};     // block rows 2j..2j+2, row by row (G1..G9)
  std::array<int, 9> element{};  // corners 1-4, mid-sides 5-8, centre 9
  bool removed() const { return grid[4] < 0; }
};

// Element order from grid order: G1, G3, G9, G7, G2, G6, G8, G4, G5.
inline constexpr std::array<int, 9> cap_element_from_grid{0, 2, 8, 6, 1, 5, 7, 3, 4};

inline CapCellNodes cap_cell_nodes(const CapGridView& grid, int i, int j) {
  CapCellNodes c;
  for (int r = 0; r < 3; ++r) {
    for (int s = 0; s < 3; ++s) c.grid[static_cast<std::size_t>(3 * r + s)] = grid.at(2 * j + r, 2 * i + s);
  }
  for (std::size_t k = 0; k < 9; ++k) c.element[k] = c.grid[static_cast<std::size_t>(cap_element_from_grid[k])];
  return c;
}

// A cell on the edge of the grid.
inline bool cap_boundary_cell(const CapGridView& grid, int i, int j) {
  return i == 0 || j == 0 || i == grid.cells_x() - 1 || j == grid.cells_y() - 1;
}

}  // namespace zandor::model
