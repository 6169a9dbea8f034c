#pragma once
// A pile's batter, as both programs take the BATTER section's values.
#include <array>

namespace zandor::generation {

// A batter as typed (X=, Y=, C=) taken as a slope, the tangent of the angle
// from vertical: a value above 0.5 is the old form, a run per 12 of height,
// and is divided by 12.
struct BatterSlope {
  double slope = 0.0;
  bool old_form = false;
};
BatterSlope batter_slope(double typed);

// The batter of pile `pile` (from 1) of `piles`, in rows of `npx`, as slopes
// along X and Y: those given, or with a corner batter (not 0) its size
// outward along the diagonal, by pile number: pile 1 ends the first row on
// the left, pile NPX on the right, the last pile closes the last row, and
// every other pile goes as the first row's left end but down in Y. With
// missing piles these need not be the corners.
std::array<double, 2> pile_batter(int pile, int piles, int npx, double x, double y, double corner);

}  // namespace zandor::generation
