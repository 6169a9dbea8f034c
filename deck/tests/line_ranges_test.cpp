// The nodes and cases a LOAD or FREELD line names, and the piles of a BATTER
// line, as the engine's readers and Zandor_gen both take them.
#include "zandor/deck/line_ranges.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "zandor/deck/pile_group_deck.h"

namespace zandor::deck {
namespace {

std::vector<int> members(const std::array<int, 3>& typed) {
  const LineRange r = line_range(typed);
  std::vector<int> out;
  for (long long k = 0; k < r.count(); ++k) out.push_back(r.at(k));
  return out;
}

TEST(LineRanges, NodesCasesAndPiles) {
  EXPECT_EQ(members({7, 0, 0}), (std::vector<int>{7}));            // one node
  EXPECT_EQ(members({2, 9, 3}), (std::vector<int>{2, 5, 8}));      // by step
  EXPECT_EQ(members({5, 3, 1}), (std::vector<int>{}));             // last below first: none
  EXPECT_EQ(line_range({1, 2000000000, 2000000000}).count(), 1);   // no overflow
  const std::array<int, 40> no_list{};
  EXPECT_EQ(load_line_cases(no_list, std::array<int, 3>{0, 0, 0}), (std::vector<int>{1}));  // case 1 at least
  EXPECT_EQ(load_line_cases(no_list, std::array<int, 3>{2, 6, 2}), (std::vector<int>{2, 4, 6}));
  std::array<int, 40> list{};
  list[0] = 3;
  list[1] = 1;
  EXPECT_EQ(load_line_cases(list, std::array<int, 3>{5, 0, 0}), (std::vector<int>{3, 1}));  // the list wins

  BatterLine down;
  down.range = {6, 2, -2};
  EXPECT_EQ(batter_line_piles(down, 10), (std::vector<long long>{6, 4, 2}));
  BatterLine away;
  away.range = {2, 6, -1};
  EXPECT_TRUE(batter_line_piles(away, 10).empty());
  BatterLine huge;
  huge.range = {1, 2000000000, 1};
  EXPECT_EQ(batter_line_piles(huge, 3).size(), 4u);  // ends at the first pile past the group
}

}  // namespace
}  // namespace zandor::deck
