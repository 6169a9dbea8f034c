#include "zandor/pre_model/cap_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "zandor/common/connector_columns.h"
#include "zandor/pre_model/model_data.h"

namespace zandor::pre_model {

namespace {

double spacing_x(const PreModel& m, std::int32_t k) { return m.arrays.pspacx.data[static_cast<std::size_t>(k - 1)]; }
double spacing_y(const PreModel& m, std::int32_t k) { return m.arrays.pspacy.data[static_cast<std::size_t>(k - 1)]; }

double width_x(const PreModel& m) {
  double w = 0.0;
  for (std::int32_t i = 1; i < m.grid.npx; ++i) w += spacing_x(m, i);
  return w;
}

double width_y(const PreModel& m) {
  double w = 0.0;
  for (std::int32_t j = 1; j < m.grid.npy; ++j) w += spacing_y(m, j);
  return w;
}

// Every cap node is free in all six degrees of freedom, as the engine makes it.
void place_node(PreModel& m, std::int32_t node, double x, double y) {
  const auto& a = m.arrays;
  a.xyz(node - 1, 0) = static_cast<float>(x);
  a.xyz(node - 1, 1) = static_cast<float>(y);
  a.xyz(node - 1, 2) = 0.0f;
  for (int d = 0; d < 6; ++d) a.id(node - 1, d) = 1;
}

std::int32_t count_piles(const PreModel& m) {
  std::int32_t piles = 0;
  for (std::int32_t j = 1; j <= m.grid.npy; ++j)
    for (std::int32_t i = 1; i <= m.grid.npx; ++i)
      if (!pile_missing(m, i, j)) ++piles;
  return piles;
}

// Node numbers of the pile positions in scan order (first row first).
template <class F>
void number_pile_positions(const PreModel& m, F&& at) {
  std::int32_t present = 0;
  std::int32_t absent = count_piles(m);
  for (std::int32_t j = 1; j <= m.grid.npy; ++j)
    for (std::int32_t i = 1; i <= m.grid.npx; ++i) at(i, j, pile_missing(m, i, j) ? ++absent : ++present);
}

// x of the grid columns and y of the grid rows, from 0.
std::vector<double> grid_x(const PreModel& m) {
  std::vector<double> x(static_cast<std::size_t>(2 * m.grid.npx - 1), 0.0);
  double at = 0.0;
  for (std::int32_t i = 0; i < m.grid.npx; ++i) {
    x[static_cast<std::size_t>(2 * i)] = at;
    if (i + 1 < m.grid.npx) {
      const double next = at + spacing_x(m, i + 1);
      x[static_cast<std::size_t>(2 * i + 1)] = 0.5 * (at + next);
      at = next;
    }
  }
  return x;
}

std::vector<double> grid_y(const PreModel& m) {
  std::vector<double> y(static_cast<std::size_t>(2 * m.grid.npy - 1), 0.0);
  double at = width_y(m);
  for (std::int32_t j = 0; j < m.grid.npy; ++j) {
    y[static_cast<std::size_t>(2 * j)] = at;
    if (j + 1 < m.grid.npy) {
      const double next = at - spacing_y(m, j + 1);
      y[static_cast<std::size_t>(2 * j + 1)] = 0.5 * (at + next);
      at = next;
    }
  }
  return y;
}

void add_member(PreModel& m, GenerationState& s, std::int32_t i, std::int32_t j, std::int32_t property) {
  // The caller has checked that the list can hold every member it adds.
  const auto k = s.ibeam_count++;
  m.arrays.ibeam(0, k) = i;
  m.arrays.ibeam(1, k) = j;
  m.arrays.ibeam(2, k) = property;
}

void connect_to_nearest(PreModel& m, GenerationState& s, std::int32_t base, bool along_x, std::int32_t last);

// Up to four connectors from each column base to the grid points around it;
// none ends on a removed grid point, which is fixed and in no cap element and
// would hold the column to nothing. A base left without any is tied to the
// nearest present grid points.
void add_connectors(PreModel& m, GenerationState& s) {
  const std::vector<double> gx = grid_x(m);
  const std::vector<double> gy = grid_y(m);
  const int rows = static_cast<int>(gy.size());
  const int cols = static_cast<int>(gx.size());
  const auto grid_node = [&](int r, int c) { return std::abs(m.arrays.icap(r, c)); };

  // Rows around the cap's centre line in y (from 0): scanning up from the
  // last row, the first row clearly above the line.
  const double yc = 0.5 * width_y(m);
  const auto on_line = [&](int r) { return std::abs(yc - gy[static_cast<std::size_t>(r)]) < 0.001 * std::abs(yc); };
  int above = 0;
  for (int r = rows - 1; r >= 0; --r) {
    if (gy[static_cast<std::size_t>(r)] >= yc && !on_line(r)) {
      above = r;
      break;
    }
  }
  int below = above + 1;
  int line = -1;
  if (below < rows && on_line(below)) {
    line = below;
    below = above + 2;
  }
  if (line < 0) line = below;
  const double sx1 = spacing_x(m, 1);

  for (const std::int32_t base : s.column_base) {
    const double xb = m.arrays.xyz(base - 1, 0);
    const auto [main_col, left_col, c] = connector_columns(gx, xb, sx1);
    int made = 0;
    const auto connect = [&](int r, int col) {
      if (r < 0 || r >= rows || col < 0 || col >= cols || m.arrays.icap(r, col) < 0) return;
      add_member(m, s, base, grid_node(r, col), 1);
      ++s.connectors;
      ++made;
    };
    connect(below, main_col);
    if (c >= 0) connect(line, c);
    connect(above, main_col);
    connect(line, left_col);
    if (made == 0) connect_to_nearest(m, s, base, true, rows * cols);
  }
}

// Ties a column base to the nearest present grid point numbered up to `last`
// and to the nearest one on the other side of it along x (along y when
// `along_x` is false), leaving out points that coincide with the base. The
// points are scanned grid column by grid column, so of two equally near the
// first in that order is taken, as the engine takes it.
void connect_to_nearest(PreModel& m, GenerationState& s, std::int32_t base, bool along_x, std::int32_t last) {
  const auto at = [&](std::int32_t n, int d) { return double(m.arrays.xyz(n - 1, d)); };
  const double tolerance = 1e-6 * std::max({width_x(m), width_y(m), 1.0});
  struct Candidate {
    std::int32_t node;
    double distance;
    double along;
  };
  std::vector<Candidate> present;
  for (std::int32_t c = 0; c < 2 * m.grid.npx - 1; ++c) {
    for (std::int32_t r = 0; r < 2 * m.grid.npy - 1; ++r) {
      const std::int32_t n = m.arrays.icap(r, c);
      if (n <= 0 || n > last) continue;
      const double d = std::hypot(at(n, 0) - at(base, 0), at(n, 1) - at(base, 1), at(n, 2) - at(base, 2));
      if (d > tolerance) present.push_back({n, d, along_x ? at(n, 0) - at(base, 0) : at(n, 1) - at(base, 1)});
    }
  }
  if (present.empty()) return;
  const auto nearest = [&](auto&& accept) {
    const Candidate* best = nullptr;
    for (const auto& c : present)
      if (accept(c) && (best == nullptr || c.distance < best->distance)) best = &c;
    return best;
  };
  const Candidate* first = nearest([](const Candidate&) { return true; });
  const double side = first->along;
  const Candidate* second = nearest([&](const Candidate& c) {
    return std::abs(c.along) > tolerance && (std::abs(side) <= tolerance || (c.along > 0.0) != (side > 0.0));
  });
  for (const Candidate* c : {first, second}) {
    if (c == nullptr) continue;
    add_member(m, s, base, c->node, 1);
    ++s.connectors;
  }
}

// A single row or column of piles has no cap elements: each column base is
// tied to the present pile heads themselves (nodes 1 to piles).
void add_line_connectors(PreModel& m, GenerationState& s) {
  const std::int32_t present = count_piles(m);
  for (const std::int32_t base : s.column_base) connect_to_nearest(m, s, base, m.grid.npy == 1, present);
}

void add_pier_members(PreModel& m, GenerationState& s) {
  const PierParameters& p = m.pier;
  const std::int32_t cn = p.column_nodes;
  const std::int32_t b = p.beam_nodes;
  const std::int32_t c = p.cantilever_nodes;
  const bool cantilever = p.cantilever_length > 0.0f;
  const auto& bases = s.column_base;
  for (std::size_t k = 0; k < bases.size(); ++k) {
    const std::int32_t base = bases[k];
    const std::int32_t top = base + cn + 1;
    for (std::int32_t j = 0; j <= cn; ++j) add_member(m, s, base + j, base + j + 1, 2);
    std::int32_t from = top;
    std::int32_t next = top + 1;
    if (k == 0 && cantilever) {
      const std::int32_t tip = top + 1;
      for (std::int32_t j = 0; j < c; ++j) add_member(m, s, tip + j, tip + j + 1, 3);
      add_member(m, s, tip + c, top, 3);
      next = tip + c + 1;
    }
    if (k + 1 < bases.size()) {
      const std::int32_t middle = b / 2 + 1;
      for (std::int32_t j = 1; j <= b; ++j) {
        add_member(m, s, from, next, j == middle ? 4 : 3);
        from = next++;
      }
      // A negative count stands for no cap beam.
      if (b >= 0) add_member(m, s, from, bases[k + 1] + cn + 1, 3);
    }
  }
  if (cantilever && structure_kind(m.structure) == StructureKind::pier && !bases.empty()) {
    const std::int32_t last_top = bases.back() + cn + 1;
    std::int32_t first = last_top + 1;
    if (bases.size() == 1) first += c + 1;  // past the left cantilever
    std::int32_t from = last_top;
    for (std::int32_t j = 0; j <= c; ++j) {
      add_member(m, s, from, first + j, 3);
      from = first + j;
    }
  }
}

bool cell_exists(const PreModel& m, std::int32_t h, std::int32_t l) {
  return h >= 1 && h <= m.grid.npx - 1 && l >= 1 && l <= m.grid.npy - 1;
}

}  // namespace

bool pile_missing(const PreModel& m, std::int32_t column, std::int32_t row) {
  const std::int32_t n = std::clamp(m.grid.missing, 0, m.arrays.mspile.columns);
  for (std::int32_t k = 0; k < n; ++k)
    if (m.arrays.mspile(0, k) == column && m.arrays.mspile(1, k) == row) return true;
  return false;
}

void gen_cap_grid_nodes(PreModel& m, GenerationState& s) {
  const std::int32_t npx = m.grid.npx;
  const std::int32_t npy = m.grid.npy;
  const double y0 = width_y(m);

  // Pile positions: present piles 1 to piles in scan order, missing ones after.
  std::vector<double> row_y(static_cast<std::size_t>(npy));
  std::vector<double> col_x(static_cast<std::size_t>(npx));
  double y = y0;
  for (std::int32_t j = 1; j <= npy; ++j) {
    row_y[static_cast<std::size_t>(j - 1)] = y;
    if (j < npy) y -= spacing_y(m, j);
  }
  double x = 0.0;
  for (std::int32_t i = 1; i <= npx; ++i) {
    col_x[static_cast<std::size_t>(i - 1)] = x;
    if (i < npx) x += spacing_x(m, i);
  }
  number_pile_positions(m, [&](std::int32_t i, std::int32_t j, std::int32_t node) {
    place_node(m, node, col_x[static_cast<std::size_t>(i - 1)], row_y[static_cast<std::size_t>(j - 1)]);
  });
  m.counts.piles = count_piles(m);
  s.node_count = npx * npy;

  // The other grid points, grid row by grid row.
  y = y0;
  for (std::int32_t r = 1; r <= 2 * npy - 1; ++r) {
    const bool pile_row = r % 2 == 1;
    const std::int32_t j = (r + 1) / 2;
    const double ry = pile_row ? y : y - 0.5 * spacing_y(m, j);
    x = 0.0;
    for (std::int32_t i = 1; i <= npx; ++i) {
      const double next = i < npx ? x + spacing_x(m, i) : x;
      if (!pile_row) place_node(m, ++s.node_count, x, ry);
      if (i < npx) place_node(m, ++s.node_count, 0.5 * (x + next), ry);
      x = next;
    }
    if (!pile_row) y -= spacing_y(m, j);
  }
}

void number_cap_grid(PreModel& m, GenerationState& s) {
  const auto& icap = m.arrays.icap;
  std::fill(icap.data.begin(), icap.data.end(), 0);
  number_pile_positions(m, [&](std::int32_t i, std::int32_t j, std::int32_t node) { icap(2 * j - 2, 2 * i - 2) = node; });
  std::int32_t next = m.grid.npx * m.grid.npy;
  const std::int32_t rows = 2 * m.grid.npy - 1;
  const std::int32_t cols = 2 * m.grid.npx - 1;
  for (std::int32_t r = 0; r < rows; ++r) {
    const bool pile_row = r % 2 == 0;
    for (std::int32_t c = pile_row ? 1 : 0; c < cols; c += pile_row ? 2 : 1) icap(r, c) = ++next;
  }

  // The removed cells go before the connectors are listed.
  s.removed_cells = m.cap.removed_cells > 0 ? fix_unattached_cap_nodes(m) : 0;

  s.connectors = 0;
  s.ibeam_count = 0;
  if (s.column_base.empty()) return;
  if (m.grid.npx > 1 && m.grid.npy > 1) {
    add_connectors(m, s);
  } else if (m.grid.npx * m.grid.npy > 1) {
    add_line_connectors(m, s);
  }
  if (m.counts.stiffness_mode != 1) add_pier_members(m, s);
}

std::int32_t fix_unattached_cap_nodes(PreModel& m) {
  const auto& icap = m.arrays.icap;
  const auto negate = [&](std::int32_t r, std::int32_t c) { icap(r, c) = -std::abs(icap(r, c)); };
  const auto marked = [&](std::int32_t r, std::int32_t c) { return icap(r, c) < 0; };
  // Cell (h, l) from 1; its centre is grid point (2l - 1, 2h - 1) from 0.
  const auto cell_gone = [&](std::int32_t h, std::int32_t l) { return !cell_exists(m, h, l) || marked(2 * l - 1, 2 * h - 1); };

  std::int32_t removed = 0;
  const std::int32_t listed = std::clamp(m.cap.removed_cells, 0, m.arrays.lrmcap.rows);
  for (std::int32_t k = 0; k < listed; ++k) {
    const std::int32_t h = m.arrays.lrmcap(k, 0);
    const std::int32_t l = m.arrays.lrmcap(k, 1);
    if (!cell_exists(m, h, l)) continue;
    const std::int32_t r = 2 * l - 1;
    const std::int32_t c = 2 * h - 1;
    if (marked(r, c)) continue;
    ++removed;
    negate(r, c);
    if (cell_gone(h, l + 1)) negate(r + 1, c);
    if (cell_gone(h + 1, l)) negate(r, c + 1);
    if (cell_gone(h, l - 1)) negate(r - 1, c);
    if (cell_gone(h - 1, l)) negate(r, c - 1);
    // A corner goes only when every cell around it is gone.
    const auto corner = [&](std::int32_t dr, std::int32_t dc) {
      if (marked(r + dr, c) && marked(r, c + dc) && cell_gone(h + dc, l + dr)) negate(r + dr, c + dc);
    };
    corner(1, 1);
    corner(1, -1);
    corner(-1, 1);
    corner(-1, -1);
  }
  if (removed == 0) return 0;

  // A pile head always stays attached.
  for (std::int32_t j = 1; j <= m.grid.npy; ++j)
    for (std::int32_t i = 1; i <= m.grid.npx; ++i)
      if (!pile_missing(m, i, j)) icap(2 * j - 2, 2 * i - 2) = std::abs(icap(2 * j - 2, 2 * i - 2));
  for (std::int32_t r = 0; r < 2 * m.grid.npy - 1; ++r)
    for (std::int32_t c = 0; c < 2 * m.grid.npx - 1; ++c)
      if (icap(r, c) < 0)
        for (int d = 0; d < 6; ++d) m.arrays.id(-icap(r, c) - 1, d) = 0;
  return removed;
}

}  // namespace zandor::pre_model
