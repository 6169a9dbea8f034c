#include "zandor/generation/cap_grid.h"

#include <algorithm>
#include <cstdlib>

namespace zandor::generation {

double PileGroupLayout::width_x() const {
  double w = 0.0;
  for (int i = 0; i + 1 < npx; ++i) w += sx[static_cast<std::size_t>(i)];
  return w;
}

double PileGroupLayout::width_y() const {
  double w = 0.0;
  for (int j = 0; j + 1 < npy; ++j) w += sy[static_cast<std::size_t>(j)];
  return w;
}

bool PileGroupLayout::is_missing(int column, int row) const {
  return std::any_of(missing.begin(), missing.end(),
                     [&](const MissingPile& m) { return m.column == column && m.row == row; });
}

int PileGroupLayout::present_piles() const {
  int piles = 0;
  for (int j = 1; j <= npy; ++j) {
    for (int i = 1; i <= npx; ++i) piles += is_missing(i, j) ? 0 : 1;
  }
  return piles;
}

namespace {

// The Y of the grid row below pile row j (from 1) at `y`.
double row_below(double y, const PileGroupLayout& g, int j) {
  // The last row is the cap's face at Y = 0, which the width less the
  // spacings reaches only within a few units of the last digit (-0.2E-15 for
  // 1.2 + 2.1 m): the face would stand off the line it is judged on.
  return j + 1 == g.npy ? 0.0 : y - g.sy[static_cast<std::size_t>(j - 1)];
}

}  // namespace

std::vector<Point3> cap_grid_points(const PileGroupLayout& g) {
  std::vector<Point3> points(static_cast<std::size_t>(g.npx * g.npy));
  // Pile positions: present piles 1..piles in scan order, missing ones after.
  int present = 0;
  int absent = g.present_piles();
  double y = g.width_y();
  for (int j = 1; j <= g.npy; ++j) {
    double x = 0.0;
    for (int i = 1; i <= g.npx; ++i) {
      const int number = g.is_missing(i, j) ? ++absent : ++present;
      points[static_cast<std::size_t>(number - 1)] = {x, y, 0.0};
      if (i < g.npx) x += g.sx[static_cast<std::size_t>(i - 1)];
    }
    if (j < g.npy) y = row_below(y, g, j);
  }

  // The other grid points, grid row by grid row.
  y = g.width_y();
  for (int r = 1; r <= 2 * g.npy - 1; ++r) {
    const bool pile_row = r % 2 == 1;
    const int j = (r + 1) / 2;  // the pile row at or above this grid row
    const double row_y = pile_row ? y : y - 0.5 * g.sy[static_cast<std::size_t>(j - 1)];
    double x = 0.0;
    for (int i = 1; i <= g.npx; ++i) {
      const double next = i < g.npx ? x + g.sx[static_cast<std::size_t>(i - 1)] : x;
      if (!pile_row) points.push_back({x, row_y, 0.0});
      if (i < g.npx) points.push_back({0.5 * (x + next), row_y, 0.0});
      x = next;
    }
    if (!pile_row) y = row_below(y, g, j);
  }
  return points;
}

std::vector<Point3> pile_head_points(const PileGroupLayout& g) {
  std::vector<Point3> points = cap_grid_points(g);
  points.resize(static_cast<std::size_t>(g.present_piles()));
  return points;
}

CapGrid number_grid_nodes(const PileGroupLayout& g) {
  CapGrid icap;
  icap.rows = 2 * g.npy - 1;
  icap.cols = 2 * g.npx - 1;
  icap.node.assign(static_cast<std::size_t>(icap.rows * icap.cols), 0);
  int present = 0;
  int absent = g.present_piles();
  for (int j = 1; j <= g.npy; ++j) {
    for (int i = 1; i <= g.npx; ++i) {
      icap.at(2 * (j - 1), 2 * (i - 1)) = g.is_missing(i, j) ? ++absent : ++present;
    }
  }
  int next = g.npx * g.npy;
  for (int r = 0; r < icap.rows; ++r) {
    const bool pile_row = r % 2 == 0;
    for (int c = pile_row ? 1 : 0; c < icap.cols; c += pile_row ? 2 : 1) icap.at(r, c) = ++next;
  }
  return icap;
}

bool cap_cell_exists(const PileGroupLayout& g, int i, int j) {
  return cap_cell_in_grid(i, j, g.npx - 1, g.npy - 1);
}

int remove_cap_cells(const PileGroupLayout& g, std::span<const RemoveCell> cells, CapGrid& icap) {
  const auto negate = [&](int r, int c) { icap.at(r, c) = -std::abs(icap.at(r, c)); };
  const auto is_removed = [&](int r, int c) { return icap.at(r, c) < 0; };
  // Cell (i, j) counts from 1; its centre is grid point (2j - 1, 2i - 1) from 0.
  const auto cell_gone = [&](int i, int j) {
    return !cap_cell_exists(g, i, j) || is_removed(2 * j - 1, 2 * i - 1);
  };

  int removed = 0;
  for (const RemoveCell& cell : cells) {
    const int i = cell.column;
    const int j = cell.row;
    if (!cap_cell_exists(g, i, j)) continue;
    const int r = 2 * j - 1;
    const int c = 2 * i - 1;
    if (is_removed(r, c)) continue;  // already removed: counted once
    ++removed;
    negate(r, c);
    if (cell_gone(i, j + 1)) negate(r + 1, c);
    if (cell_gone(i + 1, j)) negate(r, c + 1);
    if (cell_gone(i, j - 1)) negate(r - 1, c);
    if (cell_gone(i - 1, j)) negate(r, c - 1);
    // A corner goes only when every cell around it is gone.
    const auto corner = [&](int dr, int dc) {
      if (is_removed(r + dr, c) && is_removed(r, c + dc) && cell_gone(i + dc, j + dr)) negate(r + dr, c + dc);
    };
    corner(1, 1);
    corner(1, -1);
    corner(-1, 1);
    corner(-1, -1);
  }

  // Pile heads always remain; the positions of missing piles stay removed.
  for (int j = 1; j <= g.npy; ++j) {
    for (int i = 1; i <= g.npx; ++i) {
      if (!g.is_missing(i, j)) {
        int& n = icap.at(2 * (j - 1), 2 * (i - 1));
        n = std::abs(n);
      }
    }
  }
  return removed;
}

}  // namespace zandor::generation
