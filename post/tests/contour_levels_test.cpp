#include "zandor/post/contour_levels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace zandor::post {
namespace {

// Levels worked by hand from the rule: step = (hi - lo) / colours, npos and
// nneg the whole steps above and below zero.
TEST(ContourLevels, HandWorkedTables) {
  struct Case {
    const char* what;
    std::vector<float> values;
    int colours;
    std::vector<double> expected;  // leading levels
    std::size_t size;
  };
  std::vector<double> from_ten;  // 2 to 10, 11 colours: step 8/11, npos 13, nneg 2
  for (int k = 0; k < 13; ++k) from_ten.push_back(10.0 - k * 10.0 / 13.0);
  from_ten.push_back(0.0);
  from_ten.push_back(1.0);  // k lo / nneg for k = 1
  const std::vector<Case> cases{
      {"all below 1e-10: one level 0, repeated for every colour", {1e-12F, -3e-11F, 0.0F}, 11,
       std::vector<double>(11, 0.0), 11},
      {"-5 to 10 ending in 0: lo taken as 0, step 1", {-5.0F, 3.0F, 10.0F, 0.0F}, 10,
       {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 10},
      {"-4 to 6: through zero", {6.0F, -4.0F, 1.0F}, 10, {6, 5, 4, 3, 2, 1, 0, -1, -2, -3}, 10},
      {"2 to 10, 11 colours", {2.0F, 10.0F, 5.0F}, 11, from_ten, 15},
      {"hi within 1e-4 of lo's size is zero: one-sided from 0 down", {-10.0F, 1e-4F, -3.0F}, 5,
       {0, -2, -4, -6, -8}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto levels = compute_contour_levels(c.values, c.colours);
    ASSERT_EQ(levels.size(), c.size);
    for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR(levels[i], c.expected[i], 1e-5) << i;
  }
}

// Values all below zero: the rule alone gives levels rising towards zero.
// The table falls from the top of the values to their bottom, the mirror of
// the table of 2 to 10.
TEST(ContourLevels, AllNegativeValuesFall) {
  const std::vector<float> values{-10.0F, -2.0F, -6.0F};
  const auto levels = compute_contour_levels(values, 11);
  ASSERT_EQ(levels.size(), 11u);
  for (int i = 0; i < 11; ++i) EXPECT_NEAR(levels[i], -(10.0 - (10 - i) * 10.0 / 13.0), 1e-5) << i;
  for (std::size_t i = 1; i < levels.size(); ++i) EXPECT_LT(levels[i], levels[i - 1]);
  EXPECT_FLOAT_EQ(levels.back(), -10.0F);
}

// A narrow spread far from zero asks for hundreds of levels: at most 256
// are kept, falling from the highest value.
TEST(ContourLevels, NarrowSpreadStopsAt256) {
  const std::vector<float> values{0.50F, 0.505F, 0.51F};
  for (int colours : {11, 30, 234}) {
    SCOPED_TRACE(colours);
    const auto levels = compute_contour_levels(values, colours);
    ASSERT_EQ(levels.size(), static_cast<std::size_t>(kMaxContourLevels));
    EXPECT_FLOAT_EQ(levels[0], 0.51F);
    for (int i = 1; i < colours; ++i) EXPECT_LT(levels[i], levels[i - 1]);
  }
}

// Values of a damaged file that are no numbers or endless: the step has no
// whole count of levels in it, and the table still has a level for every
// colour instead of a count worked from nothing.
TEST(ContourLevels, ValuesThatAreNoNumbers) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<std::vector<float>> cases{{nan, nan}, {nan, 1.0F, 2.0F}, {1.0F, inf}, {-inf, 1.0F}};
  for (const auto& values : cases) {
    SCOPED_TRACE(::testing::PrintToString(values));
    EXPECT_EQ(compute_contour_levels(values, 11).size(), 11u);
  }
}

}  // namespace
}  // namespace zandor::post
