#include "zandor/pre_model/load_spring_list.h"

#include <gtest/gtest.h>

#include <vector>

#include "zandor/pre_model/testing/recording_notices.h"
#include "zandor/pre_model/model_data.h"

namespace zandor::pre_model {
namespace {

using testing::RecordingNotices;

// A list of a few slots over arrays of its own, laid out as in the store.
struct SmallList {
  explicit SmallList(std::int32_t capacity)
      : values(9 * static_cast<std::size_t>(capacity), 7.0f), keys(3 * static_cast<std::size_t>(capacity), 7) {
    list = {{values, 9, capacity}, {keys, capacity, 3}, 0, capacity};
    clear_load_list(list);
  }
  std::vector<float> values;
  std::vector<std::int32_t> keys;
  LoadSpringList list;
};

const SixValues fx10{10.0f, 0, 0, 0, 0, 0};
const SixValues zero{};

TEST(LoadSpringList, PutCombinesCreatesAndFrees) {
  struct Case {
    const char* what;
    std::vector<SixValues> puts;  // each on case 1, node 4
    std::vector<char> modes;
    float expected_fx;
    std::int32_t expected_entry;  // 0: no entry
    std::int32_t expected_count;
  };
  const Case cases[] = {
      {"all zero on a new node creates nothing", {zero}, {'A'}, 0.0f, 0, 0},
      {"all zero with O on a new node creates nothing", {zero}, {'O'}, 0.0f, 0, 0},
      {"a load creates an entry", {fx10}, {'A'}, 10.0f, 1, 1},
      {"adding twice doubles", {fx10, fx10}, {'A', 'x'}, 20.0f, 1, 1},
      {"overwrite replaces", {fx10, fx10}, {'A', 'o'}, 10.0f, 1, 1},
      {"all zero with O deletes", {fx10, zero}, {'A', 'O'}, 0.0f, 0, 1},
      {"all zero added keeps the entry", {fx10, zero}, {'A', 'A'}, 10.0f, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SmallList s(4);
    RecordingNotices notices;
    for (std::size_t i = 0; i < c.puts.size(); ++i) put_node_load(s.list, 1, 4, c.puts[i], c.modes[i], notices);
    EXPECT_EQ(find_load_entry(s.list, 1, 4), c.expected_entry);
    EXPECT_EQ(get_node_load(s.list, 1, 4)[0], c.expected_fx);
    EXPECT_EQ(s.list.count, c.expected_count);
    EXPECT_TRUE(notices.boxes.empty());
  }
}

TEST(LoadSpringList, AChangedEntryHasItsCoordinatesRecordedAfresh) {
  SmallList s(2);
  RecordingNotices notices;
  put_node_load(s.list, 2, 9, fx10, 'A', notices);
  s.list.value(1, 6) = 1.0f;  // as the generation records them
  s.list.value(1, 7) = 2.0f;
  s.list.value(1, 8) = 3.0f;
  s.list.node_class(1) = 5;
  put_node_load(s.list, 2, 9, fx10, 'A', notices);
  EXPECT_EQ(s.list.value(1, 6), coordinates_not_recorded);
  EXPECT_EQ(s.list.value(1, 7), coordinates_not_recorded);
  EXPECT_EQ(s.list.value(1, 8), 3.0f);
}

TEST(LoadSpringList, AFreedSlotIsReusedBeforeTheListGrows) {
  SmallList s(4);
  RecordingNotices notices;
  put_node_load(s.list, 1, 1, fx10, 'A', notices);
  put_node_load(s.list, 1, 2, fx10, 'A', notices);
  put_node_load(s.list, 1, 3, fx10, 'A', notices);
  delete_node_load(s.list, 1, 2);
  EXPECT_EQ(s.list.count, 3);
  EXPECT_EQ(find_load_entry(s.list, 1, 2), 0);
  put_node_spring(s.list, 8, fx10, 'A', notices);
  EXPECT_EQ(find_spring_entry(s.list, 8), 2);
  EXPECT_EQ(s.list.count, 3);
  EXPECT_EQ(get_node_spring(s.list, 8)[0], 10.0f);
  EXPECT_EQ(get_node_load(s.list, 1, 8)[0], 0.0f);  // a spring is no load
}

TEST(LoadSpringList, AFullListRejectsANewNodeButStillChangesAnEntry) {
  SmallList s(2);
  RecordingNotices notices;
  put_node_load(s.list, 1, 1, fx10, 'A', notices);
  put_node_load(s.list, 1, 2, fx10, 'A', notices);
  put_node_load(s.list, 1, 3, fx10, 'A', notices);
  EXPECT_EQ(notices.boxes, (std::vector<std::string>{"Not enough memory|Additional Loads/Springs ignored"}));
  EXPECT_EQ(find_load_entry(s.list, 1, 3), 0);
  EXPECT_EQ(s.list.count, 2);
  put_node_load(s.list, 1, 2, fx10, 'A', notices);
  EXPECT_EQ(get_node_load(s.list, 1, 2)[0], 20.0f);
  EXPECT_EQ(notices.boxes.size(), 1u);
}

TEST(LoadSpringList, ExpandRaisesTheCaseCountAndFillsOneCase) {
  SmallList s(6);
  RecordingNotices notices;
  put_node_load(s.list, 3, 2, {1, 2, 3, 4, 5, 6}, 'A', notices);
  put_node_load(s.list, 5, 2, {9, 9, 9, 9, 9, 9}, 'A', notices);
  put_node_load(s.list, 3, 4, {0, 0, -7, 0, 0, 0}, 'A', notices);
  put_node_spring(s.list, 1, {8, 8, 8, 8, 8, 8}, 'A', notices);
  std::vector<float> load_values(5 * 6, 3.0f);
  const ArrayView<float> load{load_values, 5, 6};
  ModelControl control;
  control.load_cases = 2;

  expand_load_case(s.list, load, control, 3);
  EXPECT_EQ(control.load_cases, 5);
  EXPECT_EQ(max_load_case(s.list), 5);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(load(1, k), float(k + 1));
  EXPECT_EQ(load(3, 2), -7.0f);
  EXPECT_EQ(load(0, 0), 0.0f);  // the spring on node 1 is no load
  EXPECT_EQ(load(4, 5), 0.0f);

  expand_load_case(s.list, load, control, 0);
  for (float v : load_values) EXPECT_EQ(v, 0.0f);
}

TEST(LoadSpringList, CountSpringsCountsTheLowNodesOnly) {
  SmallList s(6);
  RecordingNotices notices;
  for (std::int32_t node : {1, 3, 4, 9}) put_node_spring(s.list, node, fx10, 'A', notices);
  put_node_load(s.list, 1, 2, fx10, 'A', notices);
  EXPECT_EQ(count_springs(s.list, 3), 2);
  EXPECT_EQ(count_springs(s.list, 4), 3);
  EXPECT_EQ(count_springs(s.list, 0), 0);
  delete_node_spring(s.list, 3);
  EXPECT_EQ(count_springs(s.list, 4), 2);
  EXPECT_EQ(max_load_case(s.list), 1);
}

}  // namespace
}  // namespace zandor::pre_model
