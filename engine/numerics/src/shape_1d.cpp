/*
 * Gives one line shape function and its xi-derivative on [-1, 1]; only node's sign selects which.
 */
#include "zandor/numerics/shape_1d.h"

namespace zandor::numerics {

ShapeValue shape_1d(double xi, int node) {
  if (node < 0) return {(1.0 - xi) / 2.0, -0.5};
  if (node == 0) return {1.0 - xi * xi, -2.0 * xi};
  return {(1.0 + xi) / 2.0, 0.5};
}

}  // namespace zandor::numerics
