#include "zandor/fem/frame_members.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "zandor/fem/geometry.h"

namespace zandor::fem {
namespace {

using model::PropertySet;
using model::StructureType;

// Work-equivalent nodal loads of a line load w(x) along local axis 2 or 3 by
// the cubic Hermite shape functions, or along local axis 1 by the linear ones,
// integrated with Simpson's rule on a fine grid: the independent reference
// for the end forces.
std::array<double, 12> shape_function_loads(const std::function<double(double)>& w, double l, int axis) {
  std::array<double, 12> q{};
  const int n = 2000;
  const double h = l / n;
  for (int i = 0; i <= n; ++i) {
    const double x = i * h;
    const double weight = (i == 0 || i == n) ? 1.0 : (i % 2 == 1 ? 4.0 : 2.0);
    const double s = x / l;
    const double n1 = 1 - 3 * s * s + 2 * s * s * s;
    const double n2 = x * (1 - s) * (1 - s);
    const double n3 = 3 * s * s - 2 * s * s * s;
    const double n4 = x * (s * s - s);
    const double f = weight * w(x) * h / 3.0;
    if (axis == 1) {
      q[0] += f * (1 - s);
      q[6] += f * s;
    } else if (axis == 2) {
      // u2 with rotations about axis 3: theta3 = du2/dx.
      q[1] += f * n1;
      q[5] += f * n2;
      q[7] += f * n3;
      q[11] += f * n4;
    } else {
      // u3 with rotations about axis 2: theta2 = -du3/dx.
      q[2] += f * n1;
      q[4] -= f * n2;
      q[8] += f * n3;
      q[10] -= f * n4;
    }
  }
  return q;
}

TEST(FixedEndForces, UniformLoadInEachLocalDirection) {
  const double w = 2.5, l = 4.0;
  std::array<double, 12> q2{}, q3{};
  fixed_end_forces_dir2(q2, w, l);
  fixed_end_forces_dir3(q3, w, l);
  const auto ref2 = shape_function_loads([w](double) { return w; }, l, 2);
  const auto ref3 = shape_function_loads([w](double) { return w; }, l, 3);
  for (int i = 0; i < 12; ++i) {
    EXPECT_NEAR(q2[i], ref2[i], 1e-9) << "axis 2, term " << i;
    EXPECT_NEAR(q3[i], ref3[i], 1e-9) << "axis 3, term " << i;
  }
  EXPECT_DOUBLE_EQ(q2[1], w * l / 2);
  EXPECT_DOUBLE_EQ(q2[5], w * l * l / 12);
  EXPECT_DOUBLE_EQ(q3[8], w * l / 2);
  EXPECT_DOUBLE_EQ(q3[10], w * l * l / 12);
}

TEST(FixedEndForces, WallTrapezoidTakesItsConsistentEndForces) {
  // Across the wall a at node I to b at node J, along it c to d: every term
  // equals the load integrated against the shape functions, the forces sum
  // to the resultant and the shears with the end moments carry its moment
  // about node I (a triangle 0..6 over 3: resultant 9 at 2 from node I).
  const double l = 3.0;
  struct Case {
    const char* what;
    double a, b, c, d;
  };
  const Case cases[] = {
      {"uniform", 1.0, 1.0, 0.0, 0.0},
      {"triangle rising to node J", 0.0, 6.0, 0.0, 0.0},
      {"trapezoid falling to node J", 4.0, 1.5, 0.0, 0.0},
      {"along the wall, uniform", 0.0, 0.0, 2.0, 2.0},
      {"along the wall, trapezoid", 0.0, 0.0, 5.0, -1.0},
      {"both at once", 4.0, 1.5, 0.5, 2.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::array<double, 12> q{};
    fixed_end_forces_linear(q, c.a, c.b, c.c, c.d, l);
    const auto across = shape_function_loads([&](double x) { return c.a + (c.b - c.a) * x / l; }, l, 2);
    const auto along = shape_function_loads([&](double x) { return c.c + (c.d - c.c) * x / l; }, l, 1);
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(q[i], across[i] + along[i], 1e-9) << "term " << i;
    const double resultant = l * (c.a + c.b) / 2;
    const double moment_about_i = l * l * (c.a + 2 * c.b) / 6;
    EXPECT_NEAR(q[1] + q[7], resultant, 1e-12);
    EXPECT_NEAR(q[7] * l + q[5] + q[11], moment_about_i, 1e-12);
    EXPECT_NEAR(q[0] + q[6], l * (c.c + c.d) / 2, 1e-12);
  }
  std::array<double, 12> q{};
  fixed_end_forces_linear(q, 0.0, 6.0, 0.0, 0.0, l);
  EXPECT_NEAR(q[1], 2.7, 1e-12);  // 3 x 6 x 3 / 20
  EXPECT_NEAR(q[7], 6.3, 1e-12);  // 3 x 6 x 7 / 20
}

TEST(PropertyLayout, SetNumbersPerStructureKind) {
  struct Case {
    StructureType kind;
    int t1, t2, extra;
    int sets, groups, c, cant, extra_start;
    std::vector<int> group_sets;  // set of input group k = 2, 3, ...
    // The input group (1 the first in the file) each set 1, 2, ... is
    // named by: a graded set by its run's first group, set 1 by set 2's.
    std::vector<int> set_groups;
  };
  const Case cases[] = {
      {StructureType::pier, 0, 0, 0, 4, 3, 3, 0, 5, {2, 3, 4}, {1, 1, 2, 3}},
      {StructureType::pier, 0, 0, 2, 6, 5, 3, 0, 5, {2, 3, 4, 5, 6}, {1, 1, 2, 3, 4, 5}},
      {StructureType::pier, 4, 0, 0, 7, 4, 6, 0, 8, {2, 5, 6, 7}, {1, 1, 1, 1, 2, 3, 4}},
      {StructureType::pier, 0, 3, 1, 8, 6, 3, 5, 8, {2, 3, 4, 5, 7, 8}, {1, 1, 2, 3, 4, 4, 5, 6}},
      {StructureType::pier, 4, 3, 0, 10, 6, 6, 8, 11, {2, 5, 6, 7, 8, 10}, {1, 1, 1, 1, 2, 3, 4, 5, 5, 6}},
      {StructureType::high_mast, 0, 0, 0, 3, 2, 3, 0, 5, {2, 3}, {1, 1, 2}},
      // Set 7 lies past the arm's graded sets, and no group gives it.
      {StructureType::high_mast, 0, 4, 0, 7, 3, 3, 5, 9, {2, 3, 6}, {1, 1, 2, 2, 2, 3, 0}},
      {StructureType::retaining_wall, 0, 0, 1, 3, 2, 3, 0, 5, {2, 3}, {1, 1, 2}},
      {StructureType::sound_wall, 3, 0, 0, 4, 2, 5, 0, 7, {2, 4}, {1, 1, 1, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.kind) << " T1 " << c.t1 << " T2 " << c.t2
                                    << " extra " << c.extra);
    const auto l = property_layout(c.kind, c.t1, c.t2, c.extra);
    EXPECT_EQ(l.sets, c.sets);
    EXPECT_EQ(l.groups, c.groups);
    EXPECT_EQ(l.cap_beam, c.c);
    EXPECT_EQ(l.cantilever_start, c.cant);
    EXPECT_EQ(l.extra_start, c.extra_start);
    ASSERT_EQ(static_cast<int>(c.group_sets.size()), l.groups);
    for (int k = 2; k < l.groups + 2; ++k) EXPECT_EQ(property_group_set(c.kind, c.t1, c.t2, k), c.group_sets[k - 2]);
    EXPECT_EQ(property_set_groups(c.kind, c.t1, c.t2, l), c.set_groups);
  }
}

TEST(MemberProperties, TaperedColumnIsGradedAndShearModulusDefaulted) {
  // Pier, column taper of 4: the base group is set 2, the top group set 5;
  // then cap beam (6) and centre beam (7).
  const std::vector<PropertySet> groups{
      {10, 20, 30, 40, 3000, 0}, {50, 60, 70, 80, 9999, 1}, {1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}};
  const auto layout = property_layout(StructureType::pier, 4, 0, 0);
  std::vector<PropertySet> sets(static_cast<std::size_t>(layout.sets));
  set_member_properties(groups, sets, StructureType::pier, false, 4, 0, layout);
  const double g = 3000.0 / static_cast<double>(2.4f);
  for (int j = 1; j <= 4; ++j) {
    const double t = (j - 0.5) / 4;
    const PropertySet& p = sets[static_cast<std::size_t>(j)];
    EXPECT_DOUBLE_EQ(p.a, 10 + t * 40) << j;
    EXPECT_DOUBLE_EQ(p.j, 20 + t * 40) << j;
    EXPECT_DOUBLE_EQ(p.i3, 30 + t * 40) << j;
    EXPECT_DOUBLE_EQ(p.i2, 40 + t * 40) << j;
    EXPECT_DOUBLE_EQ(p.e, 3000) << j;
    EXPECT_DOUBLE_EQ(p.g, g) << j;
  }
  EXPECT_EQ(sets[5], (PropertySet{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(sets[6], (PropertySet{7, 8, 9, 10, 11, 12}));
}

TEST(MemberProperties, TaperedWallStemIsGradedByTheHeightOfItsMembers) {
  // A stem of members 0-30, 30-90, 90-100 (heights; Z is negative upward)
  // with its three sets 2, 3, 4, then an extra member of set 3 elsewhere
  // and a connector: the sets stand at mid-heights 15, 60 and 95 of 100.
  const std::vector<double> z{0.0, 0.0, -30.0, -90.0, -100.0, -40.0};
  const std::vector<model::FrameMember> members{{1, 2, 1}, {2, 3, 2}, {3, 4, 3}, {4, 5, 4}, {1, 6, 3}};
  const std::vector<double> expected{0.15, 0.60, 0.95};
  const auto positions = column_set_positions(z, members, 3);
  ASSERT_EQ(positions.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(positions[k], expected[k], 1e-15) << k;
  // A set no member carries keeps the top section; no column, equal steps.
  EXPECT_EQ(column_set_positions(z, std::vector<model::FrameMember>{{1, 2, 1}, {2, 5, 2}}, 2), (std::vector<double>{0.5, 1.0}));
  EXPECT_TRUE(column_set_positions(z, std::vector<model::FrameMember>{{1, 2, 1}}, 2).empty());

  // The base group (set 2) and the top group (set 4) graded at those
  // positions; an extra-member group after them stays as read.
  const std::vector<PropertySet> groups{
      {100, 200, 300, 400, 3000, 1000}, {10, 20, 30, 40, 9999, 1}, {1, 2, 3, 4, 5, 6}};
  const auto layout = property_layout(StructureType::retaining_wall, 3, 0, 1);
  std::vector<PropertySet> sets(static_cast<std::size_t>(layout.sets));
  set_member_properties(groups, sets, StructureType::retaining_wall, false, 3, 0, layout, positions);
  for (std::size_t k = 0; k < 3; ++k) {
    const double t = expected[k];
    const PropertySet& p = sets[k + 1];
    EXPECT_NEAR(p.a, 100 - 90 * t, 1e-12) << k;
    EXPECT_NEAR(p.j, 200 - 180 * t, 1e-12) << k;
    EXPECT_NEAR(p.i3, 300 - 270 * t, 1e-12) << k;
    EXPECT_NEAR(p.i2, 400 - 360 * t, 1e-12) << k;
    EXPECT_EQ(p.e, 3000) << k;
    EXPECT_EQ(p.g, 1000) << k;
  }
  EXPECT_EQ(sets[4], (PropertySet{1, 2, 3, 4, 5, 6}));
}

TEST(MemberProperties, ConnectorsAndExtraMembers) {
  const PropertySet column{2, 3, 4, 5, 6, 7};
  EXPECT_EQ(connector_properties(column, false), (PropertySet{20000, 30000, 40000, 50000, 6, 7}));
  EXPECT_EQ(connector_properties(column, true), (PropertySet{20000, 0, 40000, 0, 6, 7}));
  const auto s = stiffness_run_connector_properties(2.0, 1000.0, 0.25, false);
  EXPECT_DOUBLE_EQ(s.a, 4.0);
  EXPECT_DOUBLE_EQ(s.i2, 10000.0 * 8 / 12);
  EXPECT_DOUBLE_EQ(s.g, 400.0);

  struct Case {
    StructureType kind;
    int m, t1, t2, expected;
  };
  const StructureType pier = StructureType::pier;
  const StructureType wall = StructureType::retaining_wall;
  const StructureType mast = StructureType::high_mast;
  const Case cases[] = {
      {pier, 5, 0, 0, 5}, {pier, 9, 4, 3, 12}, {pier, 2, 4, 0, 2}, {pier, 8, 0, 4, 10},
      // A pier with four graded column sets (2..5): its groups column base 2,
      // top 3, cap beam 4, centre beam 5, cantilever from 6 are sets 2, 5, c = 6,
      // c + 1 = 7 and 8; with three cantilever sets (8..10) the cantilever's
      // top group 7 is set 10. Untapered columns and three cantilever sets:
      // the cantilever's groups 5 and 6 are sets 5 and 7.
      {pier, 3, 4, 0, 5}, {pier, 4, 4, 0, 6}, {pier, 5, 4, 0, 7}, {pier, 6, 4, 3, 8}, {pier, 7, 4, 3, 10},
      {pier, 6, 0, 3, 7},
      // A mast with three graded pole sets (2..4): pole base 2, top 3, arm 4
      // are sets 2, 4, 5, its first extra group 5 set 6; an untapered pole
      // with three arm sets (3..5): the arm's top group 4 is set 5.
      {mast, 3, 3, 0, 4}, {mast, 4, 3, 0, 5}, {mast, 5, 3, 0, 6}, {mast, 4, 0, 3, 5}, {mast, 5, 0, 3, 6},
      // A wall of five graded stem sets (2..6): its groups base 2, top 3,
      // extra sets 4, 5, ... are sets 2, 6, 7, 8, ...; untapered the sets
      // are the groups.
      {wall, 2, 5, 0, 2}, {wall, 3, 5, 0, 6}, {wall, 4, 5, 0, 7}, {wall, 5, 5, 0, 8}, {wall, 7, 5, 0, 10},
      {wall, 3, 0, 0, 3}, {wall, 1, 5, 0, 1}, {StructureType::sound_wall, 4, 3, 0, 5}};
  for (const Case& c : cases) {
    EXPECT_EQ(renumber_extra_member(c.kind, c.m, c.t1, c.t2), c.expected)
        << static_cast<int>(c.kind) << ": " << c.m << " " << c.t1 << " " << c.t2;
  }
}

TEST(MemberMatrices, ReleasedConnectorCarriesNoMomentAtNodeJ) {
  const auto axes = member_local_axes(0, 0, 0, 0, 0, -10);
  const PropertySet p{1, 1, 1, 1, 1000, 400};
  const auto m = frame_member_matrices(axes.r, axes.length, p, ReleaseCode::released_j);
  // A rotation of node J about X or Y produces no force anywhere.
  for (int col : {9, 10}) {
    for (int row = 0; row < 12; ++row) EXPECT_EQ(m.k[static_cast<std::size_t>(row + 12 * col)], 0.0);
  }
  // A lateral movement of J meets the propped cantilever's 3 EI / L^3.
  EXPECT_NEAR(m.k[6 + 12 * 6], 3 * 1000.0 / 1000.0, 1e-12);
}

}  // namespace
}  // namespace zandor::fem
