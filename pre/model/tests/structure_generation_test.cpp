// The generated model checked against node numbers, coordinates, codes and
// elements worked out by hand from the layout rules.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "zandor/pre_model/testing/generation_fixture.h"
#include "zandor/pre_model/testing/recording_notices.h"
#include "zandor/pre_model/bent_nodes.h"
#include "zandor/pre_model/gen_struct.h"
#include "zandor/pre_model/pile_nodes.h"

namespace zandor::pre_model {
namespace {

using testing::CarvedModel;
using testing::Group;
using testing::node_xyz;
using testing::RecordingNotices;
using testing::set_group;
using testing::set_pier;
using testing::set_retaining_wall;

struct Generated {
  Generated() : c(std::make_unique<CarvedModel>()), m(c->model) {}
  void run() { gen_struct(m, notices); }
  std::int32_t id(int node, int dof) const { return m.arrays.id(node - 1, dof); }
  bool fixed(int node) const {
    for (int d = 0; d < 6; ++d)
      if (id(node, d) != 0) return false;
    return true;
  }
  std::array<std::int32_t, 3> member(int k) const {
    return {m.arrays.ibeam(0, k - 1), m.arrays.ibeam(1, k - 1), m.arrays.ibeam(2, k - 1)};
  }
  std::array<std::int32_t, 11> element(int e) const {
    std::array<std::int32_t, 11> r{};
    for (int k = 0; k < 11; ++k) r[static_cast<std::size_t>(k)] = m.arrays.elem(e - 1, k);
    return r;
  }
  std::unique_ptr<CarvedModel> c;
  PreModel& m;
  RecordingNotices notices;
};

void expect_at(const PreModel& m, int node, float x, float y, float z) {
  const auto p = node_xyz(m, node);
  EXPECT_NEAR(p[0], x, 1e-4) << "node " << node;
  EXPECT_NEAR(p[1], y, 1e-4) << "node " << node;
  EXPECT_NEAR(p[2], z, 1e-4) << "node " << node;
}

TEST(CapGrid, TwoByTwoWithoutPier) {
  Generated g;
  set_group(g.m, Group{2, 2, {10.0f}, {12.0f}});
  g.run();
  EXPECT_TRUE(g.notices.boxes.empty());
  EXPECT_TRUE(g.m.model_present);
  EXPECT_EQ(g.m.counts.nodes, 73);
  EXPECT_EQ(g.m.counts.cap_pier_nodes, 9);
  EXPECT_EQ(g.m.counts.piles, 4);
  EXPECT_EQ(g.m.counts.elements, 65);  // one shell, 64 pile elements
  EXPECT_EQ(g.m.counts.equations, 4 * 6 + 5 * 6 + 64 * 6);
  // Pile heads, then the rest of the grid row by row; z grows down the piles.
  const struct {
    int node;
    float x, y, z;
  } places[] = {{1, 0, 12, 0}, {2, 10, 12, 0}, {3, 0, 0, 0}, {4, 10, 0, 0}, {5, 5, 12, 0}, {6, 0, 6, 0},
                {7, 5, 6, 0},  {8, 10, 6, 0},  {9, 5, 0, 0}, {10, 0, 12, 5}, {25, 0, 12, 80}, {73, 10, 0, 80}};
  for (const auto& p : places) expect_at(g.m, p.node, p.x, p.y, p.z);
  // Equations count up from the last pile node: node 73 holds 1 to 6, the
  // pile heads the highest; grid points have all six, the rotation about z too.
  for (int d = 0; d < 6; ++d) EXPECT_EQ(g.id(73, d), d + 1);
  EXPECT_EQ(g.id(1, 5), g.m.counts.equations);
  EXPECT_GT(g.id(5, 5), 0);
  EXPECT_GT(g.id(5, 4), 0);
  // The shell's ring from its first corner, then its centre; then pile 1's
  // first element from its head down.
  EXPECT_EQ(g.element(1), (std::array<std::int32_t, 11>{4, 1, 1, 5, 2, 8, 4, 9, 3, 6, 7}));
  EXPECT_EQ(g.element(2), (std::array<std::int32_t, 11>{1, 1, 1, 10, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(g.element(65), (std::array<std::int32_t, 11>{1, 64, 72, 73, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(CapGrid, NumberingOfThreeByTwoAndAMissingPile) {
  const struct {
    const char* what;
    std::vector<testing::Cell> missing;
    std::vector<std::array<float, 3>> nodes;  // x, y of nodes 1, 2, ...
  } cases[] = {
      {"full", {}, {{0, 8}, {10, 8}, {20, 8}, {0, 0}, {10, 0}, {20, 0}, {5, 8}, {15, 8}, {0, 4}, {5, 4}, {10, 4},
                    {15, 4}, {20, 4}, {5, 0}, {15, 0}}},
      // The missing position keeps a cap node, numbered after the heads.
      {"pile 2 of row 1 missing", {{2, 1}}, {{0, 8}, {20, 8}, {0, 0}, {10, 0}, {20, 0}, {10, 8}, {5, 8}, {15, 8}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Generated g;
    set_group(g.m, Group{3, 2, {10.0f, 10.0f}, {8.0f}, c.missing});
    g.run();
    EXPECT_EQ(g.m.counts.cap_pier_nodes, 15);
    EXPECT_EQ(g.m.counts.piles, 6 - static_cast<int>(c.missing.size()));
    for (std::size_t k = 0; k < c.nodes.size(); ++k) expect_at(g.m, static_cast<int>(k) + 1, c.nodes[k][0], c.nodes[k][1], 0.0f);
    EXPECT_FALSE(g.fixed(6));
    EXPECT_EQ(g.m.counts.elements, 2 + 16 * g.m.counts.piles);
  }
}

TEST(CapGrid, ConnectorsOfABaseOverAGridColumn) {
  Generated g;
  set_group(g.m, Group{3, 3, {10.0f, 10.0f}, {10.0f, 10.0f}});
  set_pier(g.m, 1, 0.0f, 30.0f, 10.0f);
  g.m.pier.column_nodes = 1;
  g.run();
  // Base 26 over the centre pile (node 5): the grid points below, right,
  // above and left of it, never the node it stands on; then the column.
  EXPECT_EQ(g.member(1), (std::array<std::int32_t, 3>{26, 21, 1}));
  EXPECT_EQ(g.member(2), (std::array<std::int32_t, 3>{26, 18, 1}));
  EXPECT_EQ(g.member(3), (std::array<std::int32_t, 3>{26, 14, 1}));
  EXPECT_EQ(g.member(4), (std::array<std::int32_t, 3>{26, 17, 1}));
  EXPECT_EQ(g.member(5), (std::array<std::int32_t, 3>{26, 27, 2}));
  EXPECT_EQ(g.member(6), (std::array<std::int32_t, 3>{27, 28, 2}));
  EXPECT_EQ(g.element(1)[0], 2);
  EXPECT_EQ(g.element(5)[0], 3);
  EXPECT_EQ(g.m.counts.elements, 6 + 4 + 9 * 16);
}

TEST(CapGrid, RemovedCellsFixOnlyWhatNoCellUses) {
  const struct {
    const char* what;
    std::vector<testing::Cell> removed;
    int fixed;
  } cases[] = {
      {"interior cell: its centre only", {{2, 2}}, 1},
      // The corner pile's only cell: centre and the two outer sides; the
      // head stays.
      {"corner cell", {{1, 1}}, 3},
      {"both, given twice", {{1, 1}, {2, 2}, {1, 1}}, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Generated g;
    set_group(g.m, Group{4, 4, {10, 10, 10}, {10, 10, 10}, {}, c.removed});
    g.run();
    EXPECT_TRUE(g.notices.boxes.empty());
    int fixed = 0;
    for (int n = 1; n <= g.m.counts.cap_pier_nodes; ++n) fixed += g.fixed(n) ? 1 : 0;
    EXPECT_EQ(fixed, c.fixed);
    EXPECT_FALSE(g.fixed(1));
    EXPECT_EQ(g.m.counts.elements, 9 - (c.fixed == 4 ? 2 : 1) + 16 * 16);
  }
}

TEST(CapGrid, StiffnessModeIsOneConnectedNodeAtTheCentre) {
  Generated g;
  set_group(g.m, Group{3, 2, {10.0f, 10.0f}, {8.0f}});
  set_pier(g.m, 0, 0.0f, 0.0f, 0.0f);
  g.m.pier.cantilever_length = 20.0f;
  g.m.counts.stiffness_mode = 1;
  g.run();
  EXPECT_EQ(g.m.pier.columns, 1);
  EXPECT_EQ(g.m.pier.cantilever_length, 0.0f);
  EXPECT_EQ(g.m.counts.cap_pier_nodes, 16);
  expect_at(g.m, 16, 10.0f, 4.0f, 0.0f);
  // Four connectors and no pier member.
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(g.member(k)[0], 16);
  EXPECT_EQ(g.member(1)[1], 5);
  EXPECT_EQ(g.member(2)[1], 12);
  EXPECT_EQ(g.member(3)[1], 2);
  EXPECT_EQ(g.member(4)[1], 10);
  EXPECT_EQ(g.m.counts.elements, 4 + 2 + 6 * 16);
}

TEST(Bent, TwoColumnsWithAndWithoutCantilevers) {
  Generated g;
  set_group(g.m, Group{2, 2, {10.0f}, {12.0f}});
  set_pier(g.m, 2, 6.0f, 30.0f, 2.0f);
  g.m.pier.column_nodes = 2;
  g.m.pier.beam_nodes = 1;
  g.run();
  // Column 1 is nodes 10 to 13, the beam node 14, column 2 nodes 15 to 18.
  const struct {
    int node;
    float x, z;
  } pier[] = {{10, 2, 0}, {11, 2, -10}, {12, 2, -20}, {13, 2, -30}, {14, 5, -30}, {15, 8, 0}, {18, 8, -30}};
  for (const auto& p : pier) expect_at(g.m, p.node, p.x, 6.0f, p.z);
  EXPECT_EQ(g.m.counts.cap_pier_nodes, 18);
  // After four connectors per column: the columns, the beam's only member
  // (its middle one, property 4) and the member closing it.
  EXPECT_EQ(g.member(9), (std::array<std::int32_t, 3>{10, 11, 2}));
  EXPECT_EQ(g.member(12), (std::array<std::int32_t, 3>{13, 14, 4}));
  EXPECT_EQ(g.member(13), (std::array<std::int32_t, 3>{14, 18, 3}));
  EXPECT_EQ(g.member(14), (std::array<std::int32_t, 3>{15, 16, 2}));

  g.m.pier.cantilever_length = 10.0f;
  g.m.pier.cantilever_nodes = 1;
  g.run();
  // The left cantilever follows column 1's top, from its free end.
  expect_at(g.m, 14, -8.0f, 6.0f, -30.0f);
  expect_at(g.m, 15, -3.0f, 6.0f, -30.0f);
  expect_at(g.m, 16, 5.0f, 6.0f, -30.0f);
  expect_at(g.m, 21, 13.0f, 6.0f, -30.0f);
  expect_at(g.m, 22, 18.0f, 6.0f, -30.0f);
  EXPECT_EQ(g.m.counts.cap_pier_nodes, 22);
  EXPECT_EQ(g.member(12), (std::array<std::int32_t, 3>{14, 15, 3}));
  EXPECT_EQ(g.member(13), (std::array<std::int32_t, 3>{15, 13, 3}));
}

TEST(Bent, BearingsTakeTheNodeNearestThem) {
  const struct {
    const char* what;
    float first;  // from column 1
    int node;     // the node given the bearing
    float x;
  } cases[] = {
      {"on column 1's top", 0.0f, 13, 5.0f},
      // 0.3 of the 6.0 step past the first beam node: further than half a
      // step from the next place, so the place before moves onto it.
      {"0.3 of a step past a beam node", 7.8f, 14, 12.8f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Generated g;
    set_group(g.m, Group{2, 2, {40.0f}, {12.0f}});
    set_pier(g.m, 2, 30.0f, 30.0f, 5.0f);
    g.m.pier.column_nodes = 2;
    g.m.pier.beam_nodes = 2;
    g.m.pier.bearing_count = 1;
    g.m.pier.bearing_spacing = 30.0f;
    g.m.pier.first_bearing = c.first;
    g.run();
    EXPECT_EQ(g.m.pier.beam_nodes, 4);  // at least 4 with bearings
    ASSERT_EQ(g.m.bearing_nodes.size(), 1u);
    EXPECT_EQ(g.m.bearing_nodes[0], c.node);
    EXPECT_NEAR(node_xyz(g.m, c.node)[0], c.x, 1e-5);
    expect_at(g.m, 15, 17.0f, 6.0f, -30.0f);
  }
}

// Columns 72 in apart under pads 48 in apart, as Zandor_gen holds them
// (4-byte values) in each units option: 3 x 72 / 48 = 4.5 elements per span
// to the nearest, 5, as the run takes the same model.
TEST(Bent, PadsRaiseTheSpanAlikeInEveryUnitsOption) {
  const struct {
    float spacing, pad;
  } options[] = {{72.0f, 48.0f}, {1.8288f, 1.2192f}, {1828.8f, 1219.2f}};
  for (const auto& o : options) {
    SCOPED_TRACE(o.spacing);
    PierParameters p;
    p.bearing_count = 2;
    p.beam_nodes = 1;
    p.column_spacing = o.spacing;
    raise_nodes_for_bearings(p, o.pad);
    EXPECT_EQ(p.beam_nodes, 5);
  }
}

// The structure's values as the engine takes them; a cantilever length W
// stays as typed (Save writes it so), and the cantilevers generated are
// those the engine builds: none without a cap beam (B below 0).
TEST(Bent, StructureValuesFollowTheEngine) {
  const struct {
    const char* what;
    int kind;  // 0 pier, 1 mast, 2 sound wall
    int columns, column_nodes, beam_nodes, cantilever_nodes, t1, t2, bearings;
    float cantilever, spacing, bearing_spacing;
    int want_columns, want_column_nodes, want_beam_nodes, want_cantilever_nodes, want_t2;
    float want_cantilever;  // W as the model keeps it
    double want_built;      // the cantilever length generated
  } cases[] = {
      {"column taper 1 counts as 2", 0, 2, 5, 2, 2, 1, 0, 0, 0, 20, 0, 2, 1, 2, 2, 0, 0, 0},
      {"cantilever taper without a cantilever", 0, 2, 3, 2, 2, 0, 5, 0, 0, 20, 0, 2, 3, 2, 2, 5, 0, 0},
      {"cantilever taper", 0, 2, 3, 2, 2, 0, 5, 0, 10, 20, 0, 2, 3, 2, 4, 5, 10, 10},
      {"two bearings raise beam and cantilever", 0, 2, 3, 2, 2, 0, 3, 2, 30, 40, 10, 2, 3, 12, 9, 10, 30, 30},
      {"one bearing raises the beam only", 0, 2, 3, 2, 2, 0, 0, 1, 30, 40, 10, 2, 3, 12, 2, 0, 30, 30},
      {"no cap beam, no cantilever, W kept", 0, 2, 3, -1, 2, 0, 0, 0, 30, 40, 0, 2, 3, -1, 2, 0, 30, 0},
      {"a mast without a cap beam has no arm, W kept", 1, 1, 3, -5, 2, 0, 0, 0, 60, 0, 0, 1, 3, -5, 2, 0, 60, 0},
      {"a mast has one column and its arm", 1, 3, 3, 2, 2, 0, 0, 0, 30, 0, 0, 1, 3, 2, 2, 0, 30, 30},
      {"a wall has no cantilever", 2, 1, 3, 2, 2, 0, 0, 0, 30, 0, 0, 1, 3, 2, 2, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto carved = std::make_unique<CarvedModel>();
    PreModel& m = carved->model;
    set_pier(m, c.columns, c.spacing, 100.0f, 0.0f);
    m.structure.pier = c.kind == 0;
    m.structure.high_mast = c.kind == 1;
    m.structure.sound_wall = c.kind == 2;
    m.pier.column_nodes = c.column_nodes;
    m.pier.beam_nodes = c.beam_nodes;
    m.pier.cantilever_nodes = c.cantilever_nodes;
    m.pier.taper_column_steps = c.t1;
    m.pier.taper_cantilever_steps = c.t2;
    m.pier.cantilever_length = c.cantilever;
    m.pier.bearing_count = c.bearings;
    m.pier.bearing_spacing = c.bearing_spacing;
    m.bearings.assign(41, c.bearing_spacing);
    normalise_structure(m);
    EXPECT_EQ(m.pier.columns, c.want_columns);
    EXPECT_EQ(m.pier.column_nodes, c.want_column_nodes);
    EXPECT_EQ(m.pier.beam_nodes, c.want_beam_nodes);
    EXPECT_EQ(m.pier.cantilever_nodes, c.want_cantilever_nodes);
    EXPECT_EQ(m.pier.taper_cantilever_steps, c.want_t2);
    EXPECT_EQ(m.pier.cantilever_length, c.want_cantilever);
    EXPECT_EQ(pier_shape(m).cantilever_length, c.want_built);
  }
}

TEST(Piles, NodesAlongEachPileAndTheBatterTable) {
  Generated g;
  set_group(g.m, Group{2, 2, {10.0f}, {10.0f}, {}, {}, 100.0f, 10.0f});
  g.m.arrays.xycbat(0, 0) = 0.25f;  // pile 1 battered in x
  g.m.arrays.xycbat(1, 2) = 0.1f;   // the rest diagonally
  g.m.arrays.xycbat(2, 2) = 0.1f;
  g.m.arrays.xycbat(3, 2) = -0.1f;
  g.run();
  // Pile 2 is the corner of largest x and y: 0.1 x 12 / sqrt(2) outward.
  const float f = 0.848528f;
  const struct {
    int pile;
    float bx, by;
  } batter[] = {{1, 3.0f, 0.0f}, {2, f, f}, {3, -f, -f}, {4, f, -f}};
  for (const auto& b : batter) {
    EXPECT_NEAR(g.m.arrays.batter(b.pile - 1, 0), b.bx, 1e-5) << b.pile;
    EXPECT_NEAR(g.m.arrays.batter(b.pile - 1, 1), b.by, 1e-5) << b.pile;
  }
  // Pile 1 along (3, 0, 12)/sqrt(153): the free length's element reaches
  // 10 down, the other 15 share the rest of the 100 along the pile.
  const double ln = std::sqrt(153.0);
  const double first = 10.0 * ln / 12.0;
  const double step = (100.0 - first) / 15.0;
  for (int k : {1, 2, 16}) {
    const double along = first + (k - 1) * step;
    expect_at(g.m, 9 + k, static_cast<float>(3.0 * along / ln), 10.0f, static_cast<float>(12.0 * along / ln));
  }
  EXPECT_TRUE(g.notices.boxes.empty());

  // A free length beyond the pile is generated as given, after a warning.
  g.m.pile.free_length = 120.0f;
  g.run();
  ASSERT_EQ(g.notices.boxes.size(), 1u);
  EXPECT_EQ(g.notices.boxes[0], "Warning - Free length not less than|the pile length: piles generated as given");
  EXPECT_NEAR(node_xyz(g.m, 26)[2], 120.0f, 1e-4);  // pile 2 is vertical
}

TEST(Piles, ShortDragBecomesAClick) {
  const struct {
    int kind;
    float dx, dy;
    int want;
  } cases[] = {{4, 3.0f, 5.0f, 1}, {4, 3.0f, 5.5f, 4}, {3, 1.0f, 1.0f, 3}};
  for (const auto& c : cases) {
    PlanPick p{c.kind, 100.0f, 200.0f, 100.0f + c.dx, 200.0f - c.dy};
    snap_second_click(p);
    EXPECT_EQ(p.kind, c.want);
    if (c.want == 1) {
      EXPECT_EQ(p.x2, 100.0f);
      EXPECT_EQ(p.y2, 200.0f);
    }
  }
}

TEST(GenerationLimits, MemberListIsCountedNotTripled) {
  Generated g;
  set_group(g.m, Group{2, 2, {40.0f}, {12.0f}});
  set_pier(g.m, 2, 30.0f, 300.0f, 5.0f);
  g.m.pier.column_nodes = 200;  // 2 x 205 + 3 members: fits in 1000
  g.run();
  EXPECT_TRUE(g.notices.boxes.empty());
  EXPECT_EQ(g.m.counts.cap_pier_nodes, 9 + 2 * 202 + 2);

  // 2 x 605 + 3 = 1213 members, past the list's first 1000: it grows.
  g.m.pier.column_nodes = 600;
  g.run();
  EXPECT_TRUE(g.notices.boxes.empty());
  EXPECT_EQ(g.m.counts.cap_pier_nodes, 9 + 2 * 602 + 2);

  // 2 x 22005 + 3 members pass the 43500 elements the model holds.
  g.m.pier.column_nodes = 22000;
  g.run();
  ASSERT_EQ(g.notices.boxes.size(), 2u);
  EXPECT_EQ(g.notices.boxes[0], "Error in Structure Generation|Temp array ibeam too small");
  EXPECT_EQ(g.notices.boxes[1], "Nothing generated, the model is kept|Reduce the columns or member nodes");
  EXPECT_EQ(g.m.pier.column_nodes, 22000);
  EXPECT_EQ(g.m.pier.columns, 2);
  EXPECT_TRUE(g.m.model_present);
  EXPECT_EQ(g.m.counts.nodes, 0);
}

// A stem of 31 + 31 sub-layers has 61 intermediate nodes, one more than the
// places table's first 60 rows: it grows, as the run builds them all. The
// nodes stand 100 / 31 apart up the first layer, whose top is node 10 + 31.
TEST(GenerationLimits, WallStemBeyondItsTable) {
  Generated g;
  set_group(g.m, Group{2, 2, {40.0f}, {12.0f}});
  set_retaining_wall(g.m, 300.0f, 1, 0.0f, {{.thickness = 100.0f, .sublayers = 31.0f}, {.thickness = 200.0f, .sublayers = 31.0f}});
  g.run();
  EXPECT_TRUE(g.notices.boxes.empty());
  EXPECT_EQ(g.m.pier.column_nodes, 61);
  EXPECT_EQ(g.m.counts.cap_pier_nodes, 9 + 63);
  EXPECT_NEAR(node_xyz(g.m, 10 + 31)[2], -100.0f, 1e-4);  // the first layer's top

  g.m.arrays.rwdata(1, 6) = 30.0f;  // 61 stem points: 60 intermediate nodes
  g.run();
  EXPECT_TRUE(g.notices.boxes.empty());
  EXPECT_EQ(g.m.pier.column_nodes, 60);
  EXPECT_EQ(g.m.counts.cap_pier_nodes, 9 + 62);
  EXPECT_NEAR(node_xyz(g.m, 10 + 31)[2], -100.0f, 1e-4);
}

}  // namespace
}  // namespace zandor::pre_model
