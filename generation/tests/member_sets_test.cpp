// The sets the generated members use and the file's groups that give them,
// against structures numbered by hand: a set a member uses is the one whose
// values the run checks, and the group named is the one the user edits.
#include "zandor/generation/member_sets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>
#include <set>
#include <vector>

#include "zandor/generation/bent.h"

namespace zandor::generation {
namespace {

struct Frame {
  const char* what;
  FrameKind kind;
  int columns, column_nodes, span_nodes, cantilever_nodes;
  double cantilever;
  int t1, t2;
  std::vector<int> used;    // the sets the members use, rising
  std::vector<int> groups;  // the group that gives each of them
};

TEST(MemberSets, EveryGeneratedMemberTakesASetThatAGroupGives) {
  // Piers of two columns, B1 = 1 (a centre member in the span), B2 = 2 when
  // cantilevered; a taper of T sets makes T - 1 intermediate nodes. Sets:
  // columns 2 (2 .. T1 + 1 tapered), cap beam and untapered cantilevers
  // c = 3 (T1 + 2), centre member c + 1, tapered cantilevers T1 + 4 (5)
  // onward; a mast's arm follows its pole's sets directly.
  const Frame frames[] = {
      {"pier", FrameKind::pier, 2, 2, 1, 2, 24.0, 0, 0, {2, 3, 4}, {1, 2, 3}},
      {"pier without cantilevers, B1 = 0", FrameKind::pier, 2, 2, 0, 0, 0.0, 0, 0, {2, 3}, {1, 2}},
      {"pier without a cap beam", FrameKind::pier, 2, 2, -1, 0, 0.0, 0, 0, {2}, {1}},
      {"one column with cantilevers", FrameKind::pier, 1, 2, 1, 2, 24.0, 0, 0, {2, 3}, {1, 2}},
      {"pier, column taper 3", FrameKind::pier, 2, 2, 1, 0, 0.0, 3, 0, {2, 3, 4, 5, 6}, {1, 1, 2, 3, 4}},
      {"pier, cantilever taper 3", FrameKind::pier, 2, 2, 1, 2, 24.0, 0, 3, {2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 4, 5}},
      {"pier, both tapers 3", FrameKind::pier, 2, 2, 1, 2, 24.0, 3, 3, {2, 3, 4, 5, 6, 7, 8, 9},
       {1, 1, 2, 3, 4, 5, 5, 6}},
      {"mast with its arm", FrameKind::mast, 1, 3, 0, 2, 60.0, 0, 0, {2, 3}, {1, 2}},
      {"mast without an arm", FrameKind::mast, 1, 3, 0, 0, 0.0, 0, 0, {2}, {1}},
      {"mast, both tapers (2, 3)", FrameKind::mast, 1, 1, 0, 2, 60.0, 2, 3, {2, 3, 4, 5, 6}, {1, 2, 3, 3, 4}},
      {"wall", FrameKind::wall, 1, 4, 0, 0, 0.0, 0, 0, {2}, {1}},
      {"wall, stem taper of its 5 members", FrameKind::wall, 1, 4, 0, 0, 0.0, 5, 0, {2, 3, 4, 5, 6}, {1, 1, 1, 1, 2}},
  };
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.what);
    BentShape shape;
    shape.columns = f.columns;
    shape.column_nodes = f.column_nodes;
    shape.span_nodes = f.span_nodes;
    shape.cantilever_nodes = f.cantilever_nodes;
    shape.spacing = 72.0;
    shape.height = 180.0;
    shape.cantilever_length = f.cantilever;
    shape.right_cantilever = f.kind == FrameKind::pier;
    std::vector<int> properties;
    for (const Member& m : bent_members(shape, column_bases(shape, 1), f.t1, f.t2)) properties.push_back(m.property);
    const SetLayout layout = set_layout(f.kind, f.t1, f.t2, 0);
    const std::vector<bool> used = used_sets(properties, layout.sets);
    const std::vector<int> groups = set_groups(f.kind, f.t1, f.t2, layout);
    std::vector<int> sets, named;
    for (int s = 1; s <= layout.sets; ++s) {
      if (!used[static_cast<std::size_t>(s - 1)]) continue;
      sets.push_back(s);
      named.push_back(groups[static_cast<std::size_t>(s - 1)]);
    }
    EXPECT_EQ(sets, f.used);
    EXPECT_EQ(named, f.groups);
    // No member takes a set past the layout's, which no group would give.
    for (const int p : properties) EXPECT_LE(std::abs(p), layout.sets) << p;
  }
}

// An extra member's M= counts the groups as the file gives them (2 the
// first); a wall has no cantilever taper, whatever T= says. A retaining
// wall's tapered stem has one set per member, at least two.
TEST(MemberSets, ExtraMembersNameTheGroupsAsTheFileCountsThem) {
  const struct {
    FrameKind kind;
    int m, t1, t2, set;
  } cases[] = {
      {FrameKind::pier, 1, 3, 3, 1},  // the connectors'
      {FrameKind::pier, 2, 0, 0, 2},  {FrameKind::pier, 5, 0, 0, 5},
      {FrameKind::pier, 4, 3, 0, 5},   // the cap beam after a column taper of 3
      {FrameKind::pier, 6, 0, 3, 7},   // a tapered cantilever's far end
      {FrameKind::pier, 7, 0, 3, 8},   // the first extra set after it
      {FrameKind::mast, 4, 2, 3, 4},   // the arm's first group after a pole taper of 2
      {FrameKind::mast, 5, 2, 3, 6},   // the arm's far end
      {FrameKind::wall, 3, 5, 3, 6},   // the first extra set after a stem of 5 sets
  };
  for (const auto& c : cases) {
    EXPECT_EQ(extra_member_set(c.kind, c.m, c.t1, c.t2), c.set) << c.m << " " << c.t1 << " " << c.t2;
  }
  EXPECT_EQ(wall_stem_taper(0, 6), 0);
  EXPECT_EQ(wall_stem_taper(3, 6), 7);
  EXPECT_EQ(wall_stem_taper(3, 0), 2);
}

// The layout of a pier of 2 extra sets (4 + 2 sets, 3 + 2 groups) and a
// mast of column taper 3 (3 + 2 sets, 2 + 1 groups); counts typed far past
// any structure give the largest int, never a sum wrapped below 0 that
// would ask for no group at all.
TEST(MemberSets, TheLayoutCountsSetsAndGroupsWithoutWrapping) {
  const struct {
    FrameKind kind;
    int t1, t2, extra, sets, groups;
  } cases[] = {
      {FrameKind::pier, 0, 0, 2, 6, 5},
      {FrameKind::mast, 3, 0, 0, 5, 3},
      {FrameKind::pier, 0, 0, 2147483647, 2147483647, 2147483647},
      {FrameKind::wall, 0, 0, 2147483646, 2147483647, 2147483647},
  };
  for (const auto& c : cases) {
    const SetLayout l = set_layout(c.kind, c.t1, c.t2, c.extra);
    EXPECT_EQ(l.sets, c.sets) << c.t1 << " " << c.t2 << " " << c.extra;
    EXPECT_EQ(l.groups, c.groups) << c.t1 << " " << c.t2 << " " << c.extra;
  }
}

// Each sum of file counts held within int: a pier of T1 = 3, T2 = 2 and one
// extra set has its cap beam at set 3 + 2, its cantilevers from 3 + 4 and
// its extra sets from 5 + 2 + 2; a count of 2147483647 in any place gives
// the largest int (or a set past every table), never a wrapped sum.
TEST(MemberSets, SumsOfCountsTypedAtTheLargestIntHoldThere) {
  const int big = std::numeric_limits<int>::max();
  const struct {
    FrameKind kind;
    int t1, t2, extra, cap_beam, cantilever_start, extra_start;
  } cases[] = {
      {FrameKind::pier, 3, 2, 1, 5, 7, 9},
      {FrameKind::mast, 0, 2, 0, 3, 5, 7},
      {FrameKind::pier, big, 0, 0, big, 0, big},
      {FrameKind::pier, 0, big, 0, 3, 5, big},
      {FrameKind::pier, big, big, big, big, big, big},
      {FrameKind::mast, big, big, 0, big, big, big},
      {FrameKind::wall, big, 0, big, big, 0, big},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.t1) + " " + std::to_string(c.t2) + " " + std::to_string(c.extra));
    const SetLayout l = set_layout(c.kind, c.t1, c.t2, c.extra);
    EXPECT_EQ(l.cap_beam, c.cap_beam);
    EXPECT_EQ(l.cantilever_start, c.cantilever_start);
    EXPECT_EQ(l.extra_start, c.extra_start);
    // Group 3 (the column top, or the cap beam) and the last group of a
    // tapered pier: past every set a file can fill.
    if (c.t1 == big) EXPECT_EQ(group_set(c.kind, c.t1, c.t2, 3), big);
    if (c.t2 == big) EXPECT_EQ(extra_member_set(c.kind, 8, c.t1, c.t2), big);
    for (const TaperedRun& run : tapered_runs(c.kind, c.t1, c.t2)) EXPECT_GE(run.first, 2);
    // Filling and naming a few sets from the huge layout touches none past them.
    std::vector<SetValues> groups(3, SetValues{1, 1, 1, 1, 1, 1});
    std::vector<SetValues> sets(6);
    SetLayout small = l;
    small.sets = 6;
    fill_sets(groups, sets, c.kind, c.t1, c.t2, small);
    EXPECT_EQ(set_groups(c.kind, c.t1, c.t2, small).size(), 6u);
  }
  std::vector<SetValues> sets(4);
  grade_sets(sets, big, big);  // a run past the table grades nothing
  grade_sets(sets, 2, big);
  EXPECT_EQ(sets[1], SetValues{});
  EXPECT_EQ(wall_stem_taper(1, big), big);
  EXPECT_EQ(wall_stem_taper(1, 3), 4);
  EXPECT_EQ(used_sets(std::vector<int>{std::numeric_limits<int>::min(), -2, big}, 3),
            (std::vector<bool>{false, true, false}));
  EXPECT_EQ(held_sum(0LL + big + big), big);
  EXPECT_EQ(held_sum(-1LL - big - big), std::numeric_limits<int>::min());
}

// A graded run keeps its first set's moduli and grades the area and
// inertias at (j - 0.5) / count of the way: 3 sets from A = 400 to 100 take
// 350, 250 and 150.
TEST(MemberSets, ATaperedRunGradesBetweenItsEnds) {
  std::vector<SetValues> sets(4);
  sets[1] = {400.0, 40.0, 4000.0, 2000.0, 3600.0, 1500.0};
  sets[3] = {100.0, 10.0, 1000.0, 500.0, 0.0, 0.0};
  grade_sets(sets, 2, 3);
  const double a[] = {350.0, 250.0, 150.0};
  for (int k = 0; k < 3; ++k) {
    const SetValues& s = sets[static_cast<std::size_t>(k + 1)];
    EXPECT_DOUBLE_EQ(s.a, a[k]);
    EXPECT_DOUBLE_EQ(s.j, a[k] / 10.0);
    EXPECT_DOUBLE_EQ(s.i3, a[k] * 10.0);
    EXPECT_DOUBLE_EQ(s.i2, a[k] * 5.0);
    EXPECT_EQ(s.e, 3600.0);
    EXPECT_EQ(s.g, 1500.0);
  }
}

}  // namespace
}  // namespace zandor::generation
