#include "zandor/common/ties.h"

#include <gtest/gtest.h>

#include <limits>

namespace zandor {
namespace {

// Three equal layers and their sum, typed in each units option by exact
// factors: the sum comes out on either side of the typed total, and every
// comparison must give the kips-and-inches answer.
TEST(LengthTies, SummedLayersMeetTheirTypedTotalInEveryUnitsOption) {
  struct Case {
    const char* what;
    double layer, total;
  };
  const Case cases[] = {
      {"12 in three times, 36 in", 12.0, 36.0},
      {"0.3048 m three times, 0.9144 m", 0.3048, 0.9144},
      {"304.8 mm three times, 914.4 mm", 304.8, 914.4},
      {"1.1 m three times, 3.3 m", 1.1, 3.3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double sum = c.layer + c.layer + c.layer;
    EXPECT_TRUE(common::lengths_tie(sum, c.total, c.total));
    EXPECT_FALSE(common::length_below(sum, c.total, c.total));
    EXPECT_FALSE(common::length_below(c.total, sum, c.total));
    EXPECT_TRUE(common::length_at_or_below(sum, c.total, c.total));
    EXPECT_TRUE(common::length_at_or_below(c.total, sum, c.total));
    EXPECT_EQ(common::snap_length(sum, c.total, c.total), c.total);
    // A millionth of the size off the tie is a different length on each side.
    const double off = 1.0E-6 * c.total;
    EXPECT_TRUE(common::length_below(c.total - off, c.total, c.total));
    EXPECT_FALSE(common::length_at_or_below(c.total + off, c.total, c.total));
    EXPECT_EQ(common::snap_length(c.total + off, c.total, c.total), c.total + off);
  }
}

TEST(LengthTies, ScaleOfNoSizeTiesOnlyEqualLengths) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (const double scale : {0.0, -0.0, nan, inf}) {
    EXPECT_TRUE(common::lengths_tie(2.0, 2.0, scale));
    EXPECT_FALSE(common::lengths_tie(2.0, std::nextafter(2.0, 3.0), scale));
  }
}

// 84 in of a 480 in pile of 20 elements is 3.5 elements; in metres the
// ratio comes out a unit of the last digit under the half.
TEST(CountTies, HalvesRoundUpInEveryUnitsOption) {
  struct Case {
    const char* what;
    double ratio;
    int expected;
  };
  const Case cases[] = {
      {"3.5 exactly", 84.0 / (480.0 / 20.0), 4},
      {"3.5 from metres", 2.1336 / (12.192 / 20.0), 4},
      {"a unit of the last digit under 3.5", std::nextafter(3.5, 0.0), 4},
      {"4.5 in 4-byte lengths", 4.5 * (1.0 - 2.0E-7), 5},
      {"clearly under a half", 3.4999, 3},
      {"clearly over", 3.5001, 4},
      {"whole", 3.0, 3},
      {"zero", 0.0, 0},
      {"negative", -2.0, 0},
      {"not a number", std::numeric_limits<double>::quiet_NaN(), 0},
      {"past an int", 1.0E300, 1000000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(common::round_count(c.ratio), c.expected);
  }
}

}  // namespace
}  // namespace zandor
