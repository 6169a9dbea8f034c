#pragma once
// Test fixture: a cap grid of nine-node cells with its node coordinates.
#include <array>
#include <functional>
#include <vector>

#include "zandor/model/pile_cap.h"

namespace zandor::fem {

// A cap-like mesh: the grid of (2 nx + 1) x (2 ny + 1) points, grid row 0 at
// the largest Y, numbered 1.. column by column, with the point of grid (r, c)
// placed by `place` (straight cells unless place bends them).
struct Mesh {
  int rows = 0, cols = 0;
  std::vector<int> numbers;
  std::vector<double> x, y, z;
  model::CapGridView grid() const { return {rows, cols, numbers}; }
  int nodes() const { return static_cast<int>(x.size()); }
};

inline Mesh make_mesh(int nx, int ny, double hx, double hy,
               const std::function<std::array<double, 2>(double, double)>& place = nullptr) {
  Mesh m;
  m.rows = 2 * ny + 1;
  m.cols = 2 * nx + 1;
  for (int c = 0; c < m.cols; ++c) {
    for (int r = 0; r < m.rows; ++r) {
      const double gx = c * hx / 2.0, gy = (m.rows - 1 - r) * hy / 2.0;
      const auto p = place ? place(gx, gy) : std::array<double, 2>{gx, gy};
      m.numbers.push_back(static_cast<int>(m.x.size()) + 1);
      m.x.push_back(p[0]);
      m.y.push_back(p[1]);
      m.z.push_back(0.0);
    }
  }
  return m;
}

}  // namespace zandor::fem
