// Loads, springs and extra members follow their place in the structure when
// a new layout renumbers the nodes, and a generation that fails leaves them,
// and every parameter, as they were.
#include <gtest/gtest.h>

#include <memory>

#include "zandor/pre_model/testing/generation_fixture.h"
#include "zandor/pre_model/testing/recording_notices.h"
#include "zandor/pre_model/gen_struct.h"
#include "zandor/pre_model/load_spring_list.h"

namespace zandor::pre_model {
namespace {

using testing::CarvedModel;
using testing::Group;
using testing::node_xyz;
using testing::RecordingNotices;
using testing::set_group;
using testing::set_pier;

struct Session {
  Session() : c(std::make_unique<CarvedModel>()), m(c->model) {}
  // A generation, as the main menu runs one after each editing pass.
  void generate() { gen_struct(m, notices); }
  void load(int load_case, int node, const SixValues& v) {
    put_node_load(m.load_list, load_case, node, v, PutMode::overwrite, notices);
  }
  std::unique_ptr<CarvedModel> c;
  PreModel& m;
  RecordingNotices notices;
};

// A 2 x 2 group with a one-column pier at x = 5: cap nodes 1 to 9, the
// column 10 (base) to 13 (top, z = -30).
void small_pier(PreModel& m) {
  set_group(m, Group{2, 2, {10.0f}, {10.0f}});
  set_pier(m, 1, 0.0f, 30.0f, 5.0f);
  m.pier.column_nodes = 2;
}

const SixValues push{1.0f, 0.0f, -2.0f, 0.0f, 0.0f, 0.0f};

TEST(Reattach, ColumnLoadFollowsARenumberingNotASpacingChange) {
  Session s;
  small_pier(s.m);
  s.generate();
  s.load(1, 12, push);  // the column node at z = -20
  s.generate();         // the pass that edited the load regenerates

  // A spacing alone moves nodes but keeps their numbers.
  s.m.arrays.pspacx.data[0] = 12.0f;
  s.generate();
  EXPECT_EQ(get_node_load(s.m.load_list, 1, 12), push);
  EXPECT_NEAR(node_xyz(s.m, 12)[0], 5.0f, 1e-6);

  // One more pile column: 15 cap nodes, the column is now 16 to 19.
  set_group(s.m, Group{3, 2, {12.0f, 12.0f}, {10.0f}});
  s.generate();
  EXPECT_EQ(get_node_load(s.m.load_list, 1, 12), SixValues{});
  EXPECT_EQ(get_node_load(s.m.load_list, 1, 18), push);
  EXPECT_TRUE(s.notices.boxes.empty());
}

TEST(Reattach, ChangedMissingPilesMoveCapLoads) {
  Session s;
  set_group(s.m, Group{3, 2, {10.0f, 10.0f}, {8.0f}});
  s.generate();
  s.load(2, 3, push);  // the head of the pile at (20, 8)
  put_node_spring(s.m.load_list, 3, SixValues{5.0f, 5.0f, 5.0f, 0.0f, 0.0f, 0.0f}, PutMode::overwrite, s.notices);
  s.generate();

  // Pile (2, 1) goes: the pile at (20, 8) becomes pile 2, node 3 is (0, 0).
  set_group(s.m, Group{3, 2, {10.0f, 10.0f}, {8.0f}, {{2, 1}}});
  s.generate();
  EXPECT_EQ(get_node_load(s.m.load_list, 2, 2), push);
  EXPECT_EQ(get_node_load(s.m.load_list, 2, 3), SixValues{});
  EXPECT_EQ(find_spring_entry(s.m.load_list, 2), find_load_entry(s.m.load_list, spring_key, 2));
  EXPECT_TRUE(find_spring_entry(s.m.load_list, 2).has_value());
}

TEST(Reattach, LostCantileverDropsItsLoadButNotAMemberEnd) {
  Session s;
  small_pier(s.m);
  s.m.pier.columns = 2;
  s.m.pier.column_spacing = 6.0f;
  s.m.pier.beam_nodes = 1;
  s.m.pier.cantilever_length = 10.0f;
  s.m.pier.cantilever_nodes = 1;
  s.generate();
  // Nodes 14 and 15 are the left cantilever; 15 carries a load and the end
  // of an extra member from cap node 1.
  s.load(1, 15, push);
  s.load(1, 13, push);
  s.m.pier.extra_members = 1;
  s.m.arrays.lmxtra(0, 0) = 15;
  s.m.arrays.lmxtra(0, 1) = 1;
  s.m.arrays.lmxtra(0, 2) = 8;
  forget_extra_member_places(s.m, 0);
  s.generate();

  s.m.pier.cantilever_length = 0.0f;
  s.generate();
  ASSERT_EQ(s.notices.boxes.size(), 1u);
  EXPECT_EQ(s.notices.boxes[0], "1 Loads/Springs removed:|no node of their kind is left");
  EXPECT_EQ(max_load_case(s.m.load_list), 1);
  EXPECT_EQ(get_node_load(s.m.load_list, 1, 13), push);  // column 1's top
  EXPECT_EQ(s.m.arrays.lmxtra(0, 0), 15);
  EXPECT_EQ(s.m.arrays.lmxtra(0, 1), 1);
  // The member is generated to node 15, now column 2's first node.
  EXPECT_EQ(s.m.arrays.elem(s.m.counts.elements - 16 * 4 - 2, 0), 5);
}

// An end's recorded place is followed wherever it lies: no coordinate
// stands for "not recorded".
TEST(Reattach, AnExtraMemberEndRecordedAnywhereFollowsItsPlace) {
  Session s;
  small_pier(s.m);
  s.m.pier.extra_members = 1;
  s.m.arrays.lmxtra(0, 0) = 1;
  s.m.arrays.lmxtra(0, 1) = 13;
  s.m.arrays.lmxtra(0, 2) = 2;
  forget_extra_member_places(s.m, 0);
  s.generate();
  ASSERT_EQ(s.m.extra_end_recorded(0, 0), 1);
  // End I as a generation of a wider cap would have recorded it: at x = -555
  // on the other row of piles than node 1's (rows y = 0 and 10).
  const float row = 10.0f - node_xyz(s.m, 1)[1];
  s.m.arrays.lmxtrt(0, 0) = -555.0f;
  s.m.arrays.lmxtrt(1, 0) = row;
  s.m.arrays.lmxtrt(2, 0) = 0.0f;

  set_group(s.m, Group{3, 2, {12.0f, 12.0f}, {10.0f}});
  s.generate();
  int nearest = 0;
  for (int n = 1; n <= 15; ++n) {
    const std::array<float, 3> p = node_xyz(s.m, n);
    if (p[0] == 0.0f && p[1] == row && p[2] == 0.0f) nearest = n;
  }
  ASSERT_NE(nearest, 0);
  ASSERT_NE(nearest, 1);
  EXPECT_EQ(s.m.arrays.lmxtra(0, 0), nearest);
  EXPECT_EQ(s.m.arrays.lmxtra(0, 1), 19);  // the column top, renumbered
}

TEST(Reattach, LoadsLandingOnOneNodeMerge) {
  Session s;
  small_pier(s.m);
  s.m.pier.columns = 2;
  s.m.pier.column_spacing = 8.0f;
  s.m.pier.beam_nodes = 3;  // beam nodes 14, 15, 16 at x = 7, 9, 11
  s.generate();
  s.load(1, 14, SixValues{1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
  s.load(1, 15, SixValues{0.0f, 2.0f, 0.0f, 0.0f, 0.0f, 3.0f});
  s.load(2, 15, push);
  s.generate();

  s.m.pier.beam_nodes = 1;  // one beam node, 14 at x = 9
  s.generate();
  EXPECT_EQ(get_node_load(s.m.load_list, 1, 14), (SixValues{1.0f, 2.0f, 0.0f, 0.0f, 0.0f, 3.0f}));
  EXPECT_EQ(get_node_load(s.m.load_list, 2, 14), push);
  int entries = 0;
  for (const LoadSpringEntry& e : s.m.load_list.entries) entries += e.key == 1 ? 1 : 0;
  EXPECT_EQ(entries, 1);
  EXPECT_TRUE(s.notices.boxes.empty());
}

TEST(Reattach, FailedGenerationKeepsTheModel) {
  Session s;
  small_pier(s.m);
  s.generate();
  s.load(1, 12, push);
  s.load(3, 4, push);
  put_node_spring(s.m.load_list, 13, push, PutMode::overwrite, s.notices);
  s.generate();
  s.m.soil.layers = 2;
  s.m.arrays.pydata(0, 0) = 120.0f;
  s.m.property_sets.sets[0].modulus = 4000.0f;
  const std::vector<LoadSpringEntry> entries = s.m.load_list.entries;

  std::vector<float> spacing(49, 10.0f);
  set_group(s.m, Group{50, 50, spacing, spacing});
  s.generate();
  ASSERT_EQ(s.notices.boxes.size(), 2u);
  EXPECT_EQ(s.notices.boxes[0], "Error in pile generation|Out of Memory for nodes");
  EXPECT_EQ(s.notices.boxes[1], "Nothing generated, the model is kept|Reduce the number of piles");
  EXPECT_EQ(s.m.grid.npx, 50);
  EXPECT_EQ(s.m.pier.columns, 1);
  EXPECT_EQ(s.m.pier.column_nodes, 2);
  EXPECT_EQ(s.m.soil.layers, 2);
  EXPECT_EQ(s.m.arrays.pydata(0, 0), 120.0f);
  EXPECT_EQ(s.m.property_sets.sets[0].modulus, 4000.0f);
  EXPECT_TRUE(s.m.load_list.entries == entries);
  EXPECT_TRUE(s.m.model_present);
  EXPECT_EQ(s.m.counts.nodes, 0);
  EXPECT_EQ(s.m.counts.cap_pier_nodes, 13);

  // A group that fits: the loads follow from where they were.
  s.notices.boxes.clear();
  set_group(s.m, Group{3, 3, {5.0f, 5.0f}, {5.0f, 5.0f}});
  s.generate();
  EXPECT_TRUE(s.notices.boxes.empty());
  EXPECT_EQ(get_node_load(s.m.load_list, 1, 28), push);  // column 26 to 29
  EXPECT_EQ(get_node_spring(s.m.load_list, 29), push);
  EXPECT_EQ(get_node_load(s.m.load_list, 3, 9), push);   // the pile head at (10, 0)
}

}  // namespace
}  // namespace zandor::pre_model
