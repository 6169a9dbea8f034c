/*
 * Converts a typed batter value into a slope, and gives each pile its X and Y batter parts, where
 * a nonzero corner value is split equally between the two.
 */
#include "zandor/generation/batter.h"

#include <cmath>

namespace zandor::generation {

BatterSlope batter_slope(double typed) {
  // A magnitude above 0.5 is divided by 12 and flagged true, so 6 gives 0.5; a value such as 0.4
  // passes unchanged and is flagged false.
  if (std::abs(typed) > 0.5) return {typed / 12.0, true};
  return {typed, false};
}

std::array<double, 2> pile_batter(int pile, int piles, int npx, double x, double y, double corner) {
  if (corner == 0.0) return {x, y};
  // Equal X and Y parts whose resultant is |corner|, so 2 gives about 1.414 each; the pile tests
  // below run in order, so pile 1 wins when npx is 1.
  const double d = std::abs(corner) / std::sqrt(2.0);
  if (pile == 1) return {-d, d};
  if (pile == npx) return {d, d};
  if (pile == piles) return {d, -d};
  return {-d, -d};
}

}  // namespace zandor::generation
