#include "zandor/post/result_readers.h"

#include <gtest/gtest.h>

#include <climits>

namespace zandor::post {
namespace {

// A group as the plot file gives it: the kind's code as written.
PlotElementGroup group(int code, std::vector<PlotElement> elements) {
  return {static_cast<ElementKind>(code), std::move(elements)};
}

// Element records into rows. Cap cells hold their nodes row by row; the row
// walks round the edge (corner, mid-side, corner ...), three corners negated,
// centre last, and an absent node (0) closes up the edge slots after it.
TEST(ReadElementGroup, RowsByType) {
  struct Case {
    const char* what;
    PlotElementGroup g;
    ElementRow row;
  };
  using enum ElementKind;
  const std::vector<Case> cases{
      {"frame of property 1 is a connector", group(3, {{4, {2, 3, 0, 1, 2}}}),
       {connector, 4, {2, 3, 0, 1, 2, 0, 0, 0, 0}}},
      {"frame of property 2 stays a frame", group(3, {{5, {2, 3, 1, 2, 0}}}), {frame, 5, {2, 3, 1, 2, 0, 0, 0, 0, 0}}},
      {"nine-node cell", group(4, {{1, {1, 2, 3, 4, 5, 6, 7, 8, 9}}}), {cap_shell, 1, {1, 2, -3, 6, -9, 8, -7, 4, 5}}},
      // Walk 1, 0, -3, 6, -9, 8, -7, 4 | 5: the empty second slot closes up.
      {"cell without its first mid-side node", group(5, {{2, {1, 0, 3, 4, 5, 6, 7, 8, 9}}}),
       {shell, 2, {1, -3, 6, -9, 8, -7, 4, 0, 5}}},
      {"spring", group(8, {{1, {9}}}), {spring, 1, {9, 0, 0, 0, 0, 0, 0, 0, 0}}},
      {"kind 6 keeps its first nine values", group(6, {{3, std::vector<int>(20, 2)}}),
       {extended, 3, {2, 2, 2, 2, 2, 2, 2, 2, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<ElementRow> rows;
    read_element_group(c.g, 9, rows, "x.PLF");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], c.row);
  }
}

// A bar's values are kept as read, unchecked; as node numbers they stay
// positive, and -2^31 names no node of any model.
TEST(ReadElementGroup, BarValuesAreKeptAndReadAsNodeNumbers) {
  std::vector<ElementRow> rows;
  read_element_group(group(1, {{1, {INT_MIN, -4, 3}}}), 9, rows, "x.PLF");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].kind, ElementKind::bar);
  EXPECT_EQ(rows[0].slots[0], INT_MIN);
  EXPECT_EQ(rows[0].node_i(), INT_MAX);
  EXPECT_EQ(rows[0].node_j(), 4);
  EXPECT_EQ(rows[0].node_k(), 3);
}

TEST(ReadElementGroup, CountsThatCannotBeAreRefused) {
  struct Case {
    const char* what;
    PlotElementGroup g;
  };
  const std::vector<Case> cases{
      {"frame node beyond the model", group(3, {{1, {2, 10, 0, 1, 0}}})},
      {"frame without its J node", group(3, {{1, {2, 0, 0, 1, 0}}})},
      {"cap node negative", group(4, {{1, {1, 2, 3, 4, -5, 6, 7, 8, 9}}})},
      {"spring of two values", group(8, {{1, {1, 2}}})},
      {"21 values", group(6, {{1, std::vector<int>(21, 1)}})},
      {"ten values on a cell", group(4, {{1, std::vector<int>(10, 1)}})},
      {"pile elements are not the plot file's", group(2, {{1, {1, 2}}})},
      {"unknown type", group(9, {})},
      // Unplot hides an element by negating its number.
      {"element number 0", group(8, {{0, {1}}})},
      {"element number -2^31", group(8, {{INT_MIN, {1}}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<ElementRow> rows;
    try {
      read_element_group(c.g, 9, rows, "x.PLF");
      ADD_FAILURE() << "accepted";
    } catch (const ResultsRefused& e) {
      EXPECT_EQ(e.kind(), RefusalKind::damaged_head);
      EXPECT_EQ(e.file(), "x.PLF");
    }
  }
}

// The store holds 1,200,000 words: a carve that ends on the last word fits,
// one word beyond is refused with the excess; words given back are carved
// again (the element rows over the missing and grid positions).
TEST(PlotStore, LastWordAndExcess) {
  PlotStore store;
  EXPECT_EQ(store.carve(1'000'000, "x.PIL"), 1);
  EXPECT_EQ(store.carve(199'990, "x.PIL"), 1'000'001);
  store.release_from(1'000'001);
  EXPECT_EQ(store.carve(200'000, "x.PLF"), 1'000'001);
  EXPECT_EQ(store.used(), 1'200'000);
  struct Case {
    const char* what;
    std::int64_t words;
    std::int64_t over;
  };
  for (const Case& c : {Case{"one word", 1, 1}, Case{"a case of 60 nodes", 360, 360}}) {
    SCOPED_TRACE(c.what);
    try {
      store.carve(c.words, "x.PLF");
      ADD_FAILURE() << "carved";
    } catch (const ResultsRefused& e) {
      EXPECT_EQ(e.kind(), RefusalKind::storage);
      EXPECT_EQ(e.words_over(), c.over);
      EXPECT_EQ(e.file(), "x.PLF");
    }
  }
  EXPECT_NO_THROW(PlotStore::check_scratch(1'200'000, "x.AXL"));
  EXPECT_THROW(PlotStore::check_scratch(1'200'001, "x.AXL"), ResultsRefused);
}

}  // namespace
}  // namespace zandor::post
