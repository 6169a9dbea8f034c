#include "zandor/generation/cap_connectors.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "zandor/common/ties.h"

namespace zandor::generation {

namespace {

// Grid coordinates of the cap grid: X of grid columns, Y of grid rows.
std::vector<double> grid_x(const PileGroupLayout& g) {
  std::vector<double> x(static_cast<std::size_t>(2 * g.npx - 1), 0.0);
  double at = 0.0;
  for (int i = 0; i < g.npx; ++i) {
    x[static_cast<std::size_t>(2 * i)] = at;
    if (i + 1 < g.npx) {
      const double next = at + g.sx[static_cast<std::size_t>(i)];
      x[static_cast<std::size_t>(2 * i + 1)] = 0.5 * (at + next);
      at = next;
    }
  }
  return x;
}

std::vector<double> grid_y(const PileGroupLayout& g) {
  std::vector<double> y(static_cast<std::size_t>(2 * g.npy - 1), 0.0);
  double at = g.width_y();
  for (int j = 0; j < g.npy; ++j) {
    y[static_cast<std::size_t>(2 * j)] = at;
    if (j + 1 < g.npy) {
      // The last row is the cap's face, Y = 0 exactly (cap_grid_points).
      const double next = j + 2 == g.npy ? 0.0 : at - g.sy[static_cast<std::size_t>(j)];
      y[static_cast<std::size_t>(2 * j + 1)] = 0.5 * (at + next);
      at = next;
    }
  }
  return y;
}

// Connects a column base to the nearest present grid point up to node `last`
// and to the nearest one on the other side of it along the grid line (X when
// `along_x`), leaving out points that coincide with the base. The points are
// scanned in ICAP's order (grid column by grid column), so of two equally
// near the first in that order is taken.
void connect_to_nearest(int base, const PileGroupLayout& group, const CapGrid& icap,
                        std::span<const Point3> nodes, bool along_x, int last, std::vector<Member>& out) {
  const auto at = [&](int node) { return nodes[static_cast<std::size_t>(node - 1)]; };
  const Point3 pb = at(base);
  const double size = std::max(group.width_x(), group.width_y());
  const double tolerance = 1e-6 * size;
  struct Candidate {
    int node = 0;
    double distance = 0.0;
    double along = 0.0;
  };
  std::vector<Candidate> present;
  for (const int n : icap.node) {
    if (n <= 0 || n > last) continue;
    const Point3 p = at(n);
    const double d = std::hypot(p.x - pb.x, p.y - pb.y, p.z - pb.z);
    if (d > tolerance) present.push_back({n, d, along_x ? p.x - pb.x : p.y - pb.y});
  }
  if (present.empty()) return;
  const auto nearest = [&](auto&& accept) {
    const Candidate* best = nullptr;
    for (const auto& c : present) {
      // Of two equally near (summed positions a few units of the last
      // digit apart), the first in ICAP's order.
      if (accept(c) && (best == nullptr || common::length_below(c.distance, best->distance, size))) best = &c;
    }
    return best;
  };
  const Candidate* first = nearest([](const Candidate&) { return true; });
  const double side = first->along;
  const Candidate* second = nearest([&](const Candidate& c) {
    return std::abs(c.along) > tolerance && (std::abs(side) <= tolerance || (c.along > 0.0) != (side > 0.0));
  });
  for (const Candidate* c : {first, second}) {
    if (c != nullptr) out.push_back({base, c->node, 1});
  }
}

}  // namespace

ConnectorColumns connector_columns(std::span<const double> grid_x, double base_x, double first_spacing) {
  const int cols = static_cast<int>(grid_x.size());
  // Lengths tie within a share of the grid's width: a base typed on a bound
  // below is judged alike in every units option.
  const double scale = grid_x.empty() ? 0.0 : grid_x.back();
  const double near = 0.001 * first_spacing;
  int c = -1;  // the first grid column clearly right of the base
  for (int j = 0; j < cols; ++j) {
    const double x = grid_x[static_cast<std::size_t>(j)];
    if (common::length_at_or_below(base_x, x, scale) && !common::length_below(std::abs(x - base_x), near, scale)) {
      c = j;
      break;
    }
  }
  if (c < 0) return {cols - 1, cols - 2, -1};
  if (c == 0) return {0, -1, 0};  // left of the grid: nothing on that side
  const double left = grid_x[static_cast<std::size_t>(c - 1)];
  // A base within 0.001 of the first spacing of the grid's first column
  // stands on it, as a base that near any column is passed by the scan
  // above: a connector that short ties nothing, and a bound in the file's
  // own unit would judge one base in one units option and not in another.
  if (common::length_at_or_below(base_x, near, scale) ||
      common::length_below(std::abs(base_x - left), 0.001 * std::abs(base_x), scale))
    return {c - 1, c - 2, c};
  const double right = grid_x[static_cast<std::size_t>(c)];
  // Midway between two columns (within a tie of the group's width), c.
  const bool nearer_left = common::length_below(base_x - left, right - base_x, grid_x.back());
  return {nearer_left ? c - 1 : c, c - 1, c};
}

std::vector<Member> cap_connectors(const PileGroupLayout& group, const CapGrid& icap,
                                   std::span<const Point3> nodes, std::span<const int> bases) {
  std::vector<Member> out;
  if (group.npx >= 2 && group.npy >= 2) {
    const std::vector<double> gx = grid_x(group);
    const std::vector<double> gy = grid_y(group);
    const int rows = icap.rows;
    const int cols = icap.cols;
    // Rows around the cap's centre line in Y (0-based): scanning from the last
    // row (Y = 0) up, the first row clearly above the line.
    const double yc = 0.5 * group.width_y();
    const double width = group.width_y();
    const auto on_line = [&](int r) {
      return common::length_below(std::abs(yc - gy[static_cast<std::size_t>(r)]), 0.001 * std::abs(yc), width);
    };
    int above = 0;
    for (int r = rows - 1; r >= 0; --r) {
      if (common::length_at_or_below(yc, gy[static_cast<std::size_t>(r)], width) && !on_line(r)) {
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
    const double sx1 = group.sx[0];

    for (const int base : bases) {
      const double xb = nodes[static_cast<std::size_t>(base - 1)].x;
      const auto [col_a, col_b, c] = connector_columns(gx, xb, sx1);
      int made = 0;
      const auto connect = [&](int r, int col) {
        if (r < 0 || r >= rows || col < 0 || col >= cols || icap.at(r, col) < 0) return;
        out.push_back({base, std::abs(icap.at(r, col)), 1});
        ++made;
      };
      connect(below, col_a);
      if (c >= 0) connect(line, c);
      connect(above, col_a);
      connect(line, col_b);
      if (made == 0) connect_to_nearest(base, group, icap, nodes, true, rows * cols, out);
    }
  } else if (group.positions() > 1) {
    // A single row or column of piles: the grid is a line without cap
    // elements, so the columns are tied to the pile heads themselves (the
    // present ones are nodes 1 .. present).
    const int present = group.present_piles();
    for (const int base : bases) connect_to_nearest(base, group, icap, nodes, group.npy == 1, present, out);
  }
  return out;
}

}  // namespace zandor::generation
