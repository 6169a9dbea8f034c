// MISSING as read: the count, the positions up to it or to the file's end,
// and what stands after them, read off the lines by hand.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "zandor/deck/pile_group_deck.h"

namespace zandor::deck {
namespace {

// Each case reads a whole MISSING section from its text and checks every field of the result
// against values worked out from the lines by hand.
TEST(MissingDeck, CountPositionsAndTheLineAfterThem) {
  using Positions = std::vector<std::array<int, 2>>;
  const struct Case {
    const char* what;
    const char* text;
    int count;
    Positions positions;
    // True only where the text ends before any count line is read, as in the last case, which then
    // expects a count of 0.
    bool count_past_end;
    // The first number on the line after the counted positions: 3 from " 3 1" when the count is 1,
    // and 0 where that line is the closing 0 or a header.
    int first_after;
    // Set only by the case whose file ends inside the positions, where three are counted but the
    // expected list holds the one pair read and a pair of zeros.
    bool positions_past_end = false;
  } cases[] = {
      {"closed by a 0 line", "MISSING\n 2\n 1 2\n 3 1\n 0\n", 2, {{1, 2}, {3, 1}}, false, 0},
      {"a position beyond the count", "MISSING\n 1\n 1 2\n 3 1\n", 1, {{1, 2}}, false, 3},
      {"none counted, one given", "MISSING\n 0\n 2 2\n", 0, {}, false, 2},
      {"the next header after the positions", "MISSING\n 1 : count\n 2 2\nSOIL\n L=1\n", 1, {{2, 2}}, false, 0},
      {"the file ends inside the positions", "MISSING\n 3\n 1 1\n", 3, {{1, 1}, {0, 0}}, false, 0, true},
      {"the file ends after the last position", "MISSING\n 2\n 1 1\n 2 1", 2, {{1, 1}, {2, 1}}, false, 0},
      {"the file ends at the count", "MISSING\n", 0, {}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::istringstream in(c.text);
    HoldingEcho echo;
    FreeFormatReader reader(in, echo);
    const std::optional<MissingDeck> d = read_missing_deck(reader, echo);
    // A result is expected in every case, including those that reach the file's end.
    ASSERT_TRUE(d);
    EXPECT_EQ(d->count, c.count);
    EXPECT_EQ(d->positions, c.positions);
    EXPECT_EQ(d->count_past_file_end, c.count_past_end);
    EXPECT_EQ(d->first_after_count, c.first_after);
    EXPECT_EQ(d->positions_past_file_end, c.positions_past_end);
  }
}

}  // namespace
}  // namespace zandor::deck
