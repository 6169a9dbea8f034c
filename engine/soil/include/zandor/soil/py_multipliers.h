#pragma once
// p-y multipliers of a pile group (soil mode 0): each pile's lateral
// resistance in X and in Y is multiplied by the value of its row, counted from
// the side the group moves away from, so that the leading and trailing rows of
// a group carry their own share of the soil.
//
// Grid positions count from 1 as in the input (X positions by increasing x, Y
// positions by decreasing y); piles are numbered Y position outer, X inner,
// missing positions skipped (pile_geometry.h).
#include <span>
#include <vector>

#include "zandor/model/run_blocks.h"
#include "zandor/soil/soil_springs.h"

namespace zandor::soil {

// Which grid positions hold a pile, and how many piles stand at each X
// position (over all Y) and at each Y position (over all X).
struct PresenceGrid {
  int npx = 0;
  int npy = 0;
  std::vector<int> present;   // npy rows by npx columns, row by row: 1 pile, 0 missing
  std::vector<int> x_counts;  // npx
  std::vector<int> y_counts;  // npy
  bool at(int x, int y) const {  // from 1
    return present[static_cast<std::size_t>((y - 1) * npx + (x - 1))] != 0;
  }
};

// The grid from the missing positions (2 x nmiss, column by column: X
// position, Y position, from 1). A position outside the grid marks nothing.
PresenceGrid presence_grid(int npx, int npy, std::span<const int> missing);

// The multipliers of every pile at the start of a load case: 1.0.
std::vector<PyMultiplier> mark_missing_piles(const PresenceGrid& grid);

// The summed head displacement of the group below which a direction counts as
// unmoved: 0.001 inch in the run's length unit (2.54E-5 m, 0.0254 mm), so
// that every units option chooses the same multipliers.
double py_direction_threshold(model::UnitsOption units);

// The multipliers by the direction the group moves, from the sums over all
// piles of their first soil node's X and Y displacements (head_x, head_y):
// moving in +X, the piles of the k-th occupied X position take xpm(k); in -X,
// xpm(nX - k + 1), nX the number of occupied X positions; moving in -Y, the
// k-th occupied Y position takes ypm(k), in +Y ypm(nY - k + 1). A sum below
// the threshold in magnitude gives 1.0 in that direction.
std::vector<PyMultiplier> apply_py_multipliers(const PresenceGrid& grid, std::span<const double> xpm,
                                               std::span<const double> ypm, double head_x, double head_y,
                                               model::UnitsOption units);

// The sums of the X and Y displacements of the first soil node of every pile.
struct HeadMovement {
  double x = 0.0;
  double y = 0.0;
};
HeadMovement head_movement(const SoilDofLayout& layout, std::span<const SoilNodeMotion> motion);

}  // namespace zandor::soil
