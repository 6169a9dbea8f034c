/*
 * Chooses a p-y multiplier for each pile of a rectangular group from its row and column position
 * and from the direction the group's heads move. `presence_grid` marks the missing positions and
 * counts the piles in each column and row. `head_movement` sums the head displacements, and
 * `apply_py_multipliers` reads that sum's signs to pick each pile's multiplier from the per-column
 * and per-row lists. Piles are emitted row by row, x fastest, and only where a pile is present.
 */
#include "zandor/soil/py_multipliers.h"

#include <cassert>
#include <cmath>

#include "zandor/model/unit_factors.h"

namespace zandor::soil {

namespace {
std::size_t ix(int i) { return static_cast<std::size_t>(i); }

// A sum smaller than the threshold counts as no direction, and that pile axis keeps its default
// multiplier.
int direction(double sum, double threshold) {
  if (std::abs(sum) < threshold) return 0;
  return sum > 0.0 ? 1 : (sum < 0.0 ? -1 : 0);
}
}  // namespace

PresenceGrid presence_grid(int npx, int npy, std::span<const int> missing) {
  assert(npx >= 1 && npy >= 1 && missing.size() % 2 == 0);
  PresenceGrid g;
  g.npx = npx;
  g.npy = npy;
  g.present.assign(ix(npx * npy), 1);
  for (std::size_t k = 0; k + 1 < missing.size(); k += 2) {
    const int x = missing[k];
    const int y = missing[k + 1];
    // The reader refuses such a position; it must still never index outside.
    if (x < 1 || x > npx || y < 1 || y > npy) continue;
    // Row-major cell of grid position (x, y), both counted from 1.
    g.present[ix((y - 1) * npx + (x - 1))] = 0;
  }
  g.x_counts.assign(ix(npx), 0);
  g.y_counts.assign(ix(npy), 0);
  for (int y = 1; y <= npy; ++y) {
    for (int x = 1; x <= npx; ++x) {
      if (!g.at(x, y)) continue;
      ++g.x_counts[ix(x - 1)];
      ++g.y_counts[ix(y - 1)];
    }
  }
  return g;
}

// One default multiplier per present pile.
std::vector<PyMultiplier> mark_missing_piles(const PresenceGrid& grid) {
  int piles = 0;
  for (int v : grid.present) piles += v;
  return std::vector<PyMultiplier>(ix(piles));
}

double py_direction_threshold(model::UnitsOption units) {
  // 0.001 inch in the run's length unit, for example 0.001 / 12 when lengths are in feet.
  return 0.001 / model::unit::length_unit_in_inches(units);
}

HeadMovement head_movement(const SoilDofLayout& layout, std::span<const SoilNodeMotion> motion) {
  HeadMovement h;
  for (int p = 0; p < layout.piles; ++p) {
    const SoilNodeMotion& u = motion[ix(layout.soil_node_index(p, 0))];
    h.x += u.x;
    h.y += u.y;
  }
  return h;
}

std::vector<PyMultiplier> apply_py_multipliers(const PresenceGrid& grid, std::span<const double> xpm,
                                               std::span<const double> ypm, double head_x, double head_y,
                                               model::UnitsOption units) {
  const double threshold = py_direction_threshold(units);
  const int sx = direction(head_x, threshold);
  const int sy = direction(head_y, threshold);
  int nx = 0, ny = 0;
  for (int c : grid.x_counts) nx += c > 0 ? 1 : 0;
  for (int c : grid.y_counts) ny += c > 0 ? 1 : 0;
  // nx and ny count only columns and rows that hold a pile, so empty ones take no list entry.
  assert(xpm.size() >= ix(nx) && ypm.size() >= ix(ny));

  std::vector<PyMultiplier> out;
  int ky = 0;
  for (int y = 1; y <= grid.npy; ++y) {
    if (grid.y_counts[ix(y - 1)] > 0) ++ky;
    int kx = 0;
    for (int x = 1; x <= grid.npx; ++x) {
      if (grid.x_counts[ix(x - 1)] > 0) ++kx;
      if (!grid.at(x, y)) continue;
      PyMultiplier m;
      // Moving toward +x, the first occupied column takes xpm[0]; moving toward -x the order
      // reverses. For example, with nx = 3, column kx = 1 takes xpm[2].
      if (sx > 0) m.x = xpm[ix(kx - 1)];
      if (sx < 0) m.x = xpm[ix(nx - kx)];
      // The y lists run the other way: a negative y movement reads them in grid order.
      if (sy < 0) m.y = ypm[ix(ky - 1)];
      if (sy > 0) m.y = ypm[ix(ny - ky)];
      out.push_back(m);
    }
  }
  return out;
}

}  // namespace zandor::soil
