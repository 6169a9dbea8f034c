#include "zandor/common/connector_columns.h"

#include <cmath>
#include <cstddef>

namespace zandor {

ConnectorColumns connector_columns(std::span<const double> grid_x, double base_x, double first_spacing) {
  const int cols = static_cast<int>(grid_x.size());
  int c = -1;  // the first grid column clearly right of the base
  for (int j = 0; j < cols; ++j) {
    const double x = grid_x[static_cast<std::size_t>(j)];
    if (x >= base_x && !(std::abs(x - base_x) < 0.001 * first_spacing)) {
      c = j;
      break;
    }
  }
  if (c < 0) return {cols - 1, cols - 2, -1};
  if (c == 0) return {0, -1, 0};  // left of the grid: nothing on that side
  const double left = grid_x[static_cast<std::size_t>(c - 1)];
  if (base_x <= 0.0001 || std::abs(base_x - left) < 0.001 * std::abs(base_x)) return {c - 1, c - 2, c};
  const double right = grid_x[static_cast<std::size_t>(c)];
  return {(base_x - left) < (right - base_x) ? c - 1 : c, c - 1, c};
}

}  // namespace zandor
