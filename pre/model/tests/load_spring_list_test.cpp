/*
 * Tests the load-and-spring list: a fixed number of slots whose entries hold six values, keyed by
 * load case and node for a load or by node alone for a spring. SmallList fills every slot with a
 * stale entry and then clears the list, so each test starts from a cleared list of the given
 * capacity. Puts either add to or overwrite an entry's values. An all-zero overwrite frees the
 * slot, and a freed slot is reused before the list grows. The tests also cover the full-list
 * notice, the recorded flag, expanding one load case into a node-by-value table, and counting
 * springs.
 */
#include "zandor/pre_model/load_spring_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "zandor/pre_model/testing/recording_notices.h"
#include "zandor/pre_model/model_data.h"

namespace zandor::pre_model {
namespace {

using testing::RecordingNotices;

// A list of a few slots, all of them taken by stale entries before the clear.
struct SmallList {
  explicit SmallList(std::int32_t capacity) {
    // A stale entry in case 7 on node 7, marked recorded, is copied into every slot. A clear that
    // missed a slot would show it.
    LoadSpringEntry stale{7, 7, {7, 7, 7, 7, 7, 7}};
    stale.recorded = true;
    list.entries.assign(static_cast<std::size_t>(capacity), stale);
    list.capacity = capacity;
    clear_load_list(list);
  }
  LoadSpringList list;
};

const SixValues fx10{10.0f, 0, 0, 0, 0, 0};
const SixValues zero{};

TEST(LoadSpringList, PutCombinesCreatesAndFrees) {
  struct Case {
    const char* what;
    std::vector<SixValues> puts;  // each on case 1, node 4
    std::vector<PutMode> modes;
    float expected_fx;
    std::optional<std::size_t> expected_entry;
    std::int32_t expected_count;
  };
  // count() does not fall when an entry is freed: "all zero overwriting deletes" still ends at 1.
  constexpr PutMode add = PutMode::add, overwrite = PutMode::overwrite;
  const Case cases[] = {
      {"all zero on a new node creates nothing", {zero}, {add}, 0.0f, {}, 0},
      {"all zero overwriting on a new node creates nothing", {zero}, {overwrite}, 0.0f, {}, 0},
      {"a load creates an entry", {fx10}, {add}, 10.0f, 0, 1},
      {"adding twice doubles", {fx10, fx10}, {add, add}, 20.0f, 0, 1},
      {"overwrite replaces", {fx10, fx10}, {add, overwrite}, 10.0f, 0, 1},
      {"all zero overwriting deletes", {fx10, zero}, {add, overwrite}, 0.0f, {}, 1},
      {"all zero added keeps the entry", {fx10, zero}, {add, add}, 10.0f, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SmallList s(4);
    RecordingNotices notices;
    for (std::size_t i = 0; i < c.puts.size(); ++i) put_node_load(s.list, 1, 4, c.puts[i], c.modes[i], notices);
    EXPECT_EQ(find_load_entry(s.list, 1, 4), c.expected_entry);
    EXPECT_EQ(get_node_load(s.list, 1, 4)[0], c.expected_fx);
    EXPECT_EQ(s.list.count(), c.expected_count);
    // No case raises a notice, because capacity 4 is never reached.
    EXPECT_TRUE(notices.boxes.empty());
  }
}

// Any put that changes an existing entry clears its recorded flag, in both add and overwrite
// modes.
TEST(LoadSpringList, AChangedEntryHasItsCoordinatesRecordedAfresh) {
  SmallList s(2);
  RecordingNotices notices;
  put_node_load(s.list, 2, 9, fx10, PutMode::add, notices);
  ASSERT_EQ(s.list.count(), 1);
  LoadSpringEntry& e = s.list.entries[0];
  EXPECT_FALSE(e.recorded) << "a new entry";
  e.recorded = true;  // as the generation records it
  e.place = {1.0f, 2.0f, 3.0f};
  e.node_class = 5;
  for (const PutMode mode : {PutMode::add, PutMode::overwrite}) {
    put_node_load(s.list, 2, 9, fx10, mode, notices);
    EXPECT_FALSE(e.recorded);
    e.recorded = true;
  }
}

TEST(LoadSpringList, AFreedSlotIsReusedBeforeTheListGrows) {
  SmallList s(4);
  RecordingNotices notices;
  put_node_load(s.list, 1, 1, fx10, PutMode::add, notices);
  put_node_load(s.list, 1, 2, fx10, PutMode::add, notices);
  put_node_load(s.list, 1, 3, fx10, PutMode::add, notices);
  delete_node_load(s.list, 1, 2);
  // The count stays 3 after the delete. It counts slots used so far, not live entries.
  EXPECT_EQ(s.list.count(), 3);
  EXPECT_EQ(find_load_entry(s.list, 1, 2), std::nullopt);
  put_node_spring(s.list, 8, fx10, PutMode::add, notices);
  // The spring reuses the freed second slot, and the count does not grow.
  EXPECT_EQ(find_spring_entry(s.list, 8), 1u) << "the second slot, freed";
  EXPECT_EQ(s.list.count(), 3);
  EXPECT_EQ(get_node_spring(s.list, 8)[0], 10.0f);
  EXPECT_EQ(get_node_load(s.list, 1, 8)[0], 0.0f);  // a spring is no load
}

TEST(LoadSpringList, AFullListRejectsANewNodeButStillChangesAnEntry) {
  SmallList s(2);
  RecordingNotices notices;
  put_node_load(s.list, 1, 1, fx10, PutMode::add, notices);
  put_node_load(s.list, 1, 2, fx10, PutMode::add, notices);
  // The third new node finds no slot. It is dropped with one notice.
  put_node_load(s.list, 1, 3, fx10, PutMode::add, notices);
  EXPECT_EQ(notices.boxes, (std::vector<std::string>{"Not enough memory|Additional Loads/Springs ignored"}));
  EXPECT_EQ(find_load_entry(s.list, 1, 3), std::nullopt);
  EXPECT_EQ(s.list.count(), 2);
  // Adding to an entry that already exists still works on the full list, giving 20, and raises no
  // new notice.
  put_node_load(s.list, 1, 2, fx10, PutMode::add, notices);
  EXPECT_EQ(get_node_load(s.list, 1, 2)[0], 20.0f);
  EXPECT_EQ(notices.boxes.size(), 1u);
}

// Expanding case 3 fills only that case's rows, row node - 1. It clears every other cell, even
// though the table held 3 everywhere. It also raises the case count from 2 to the highest case
// used, 5.
TEST(LoadSpringList, ExpandRaisesTheCaseCountAndFillsOneCase) {
  SmallList s(6);
  RecordingNotices notices;
  put_node_load(s.list, 3, 2, {1, 2, 3, 4, 5, 6}, PutMode::add, notices);
  put_node_load(s.list, 5, 2, {9, 9, 9, 9, 9, 9}, PutMode::add, notices);
  put_node_load(s.list, 3, 4, {0, 0, -7, 0, 0, 0}, PutMode::add, notices);
  put_node_spring(s.list, 1, {8, 8, 8, 8, 8, 8}, PutMode::add, notices);
  ModelTable<float> load(5, 6);
  std::fill(load.data.begin(), load.data.end(), 3.0f);
  ModelControl control;
  control.load_cases = 2;

  expand_load_case(s.list, load, control, 3);
  EXPECT_EQ(control.load_cases, 5);
  EXPECT_EQ(max_load_case(s.list), 5);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(load(1, k), float(k + 1));
  EXPECT_EQ(load(3, 2), -7.0f);
  EXPECT_EQ(load(0, 0), 0.0f);  // the spring on node 1 is no load
  EXPECT_EQ(load(4, 5), 0.0f);

  // No entry is in case 0, so expanding it leaves the whole table at zero.
  expand_load_case(s.list, load, control, 0);
  for (float v : load.data) EXPECT_EQ(v, 0.0f);
}

// count_springs counts the springs on nodes up to the given number. A load on node 1 is not
// counted.
TEST(LoadSpringList, CountSpringsCountsTheLowNodesOnly) {
  SmallList s(6);
  RecordingNotices notices;
  for (std::int32_t node : {1, 3, 4, 9}) put_node_spring(s.list, node, fx10, PutMode::add, notices);
  put_node_load(s.list, 1, 2, fx10, PutMode::add, notices);
  // Nodes 1 and 3 are at or below 3, which gives 2. With node 4 it is 3, and with 0 it is none.
  EXPECT_EQ(count_springs(s.list, 3), 2);
  EXPECT_EQ(count_springs(s.list, 4), 3);
  EXPECT_EQ(count_springs(s.list, 0), 0);
  delete_node_spring(s.list, 3);
  EXPECT_EQ(count_springs(s.list, 4), 2);
  EXPECT_EQ(max_load_case(s.list), 1);
}

}  // namespace
}  // namespace zandor::pre_model
