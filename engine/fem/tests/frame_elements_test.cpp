#include "zandor/fem/frame_elements.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numeric>
#include <vector>

#include "zandor/common/run_stop.h"
#include "zandor/common/structure_records.h"
#include "zandor/fem/element_records.h"
#include "zandor/fem/form_stiffness.h"
#include "zandor/fem/skyline.h"

namespace zandor::fem {
namespace {

using model::FrameMember;
using model::NodeEquations;
using model::PropertySet;

constexpr NodeEquations fixed{-1, -1, -1, -1, -1, -1};

NodeEquations free_from(int first) {
  NodeEquations e{};
  std::iota(e.begin(), e.end(), first);
  return e;
}

// A small frame: joints, members and property sets, formed through the
// element files and solved for the given nodal loads.
struct Frame {
  std::vector<double> x, y, z;
  std::vector<NodeEquations> eq;
  std::vector<FrameMember> members;
  std::vector<PropertySet> sets;
  MemberLoadData loads;
  int neq = 0;
  int nload = 1;

  SequentialFile stf = SequentialFile::scratch();
  SequentialFile stb = SequentialFile::scratch();
  SequentialFile results = SequentialFile::scratch();
  SequentialFile plot = SequentialFile::scratch();
  DiagnosticSink sink;
  FrameFormResult formed;

  void add_node(double xi, double yi, double zi, const NodeEquations& e) {
    x.push_back(xi);
    y.push_back(yi);
    z.push_back(zi);
    eq.push_back(e);
  }

  FrameFormResult form(std::vector<int>& low) {
    const auto layout = model::PropertyLayout{static_cast<int>(sets.size()), 0, 3, 0, 5};
    return form_frame_elements({x, y, z, eq}, members, sets, layout, loads, false, 1, nload,
                               {stf, stb, results, plot}, low, sink);
  }

  // Displacements (NEQ x nload) under the nodal loads v plus the member loads.
  std::vector<double> solve(std::vector<double> v) {
    std::vector<int> low(static_cast<std::size_t>(neq));
    std::iota(low.begin(), low.end(), 0);
    formed = form(low);
    SkylineStorage k(low);
    v.resize(static_cast<std::size_t>(neq * nload), 0.0);
    ElementFile files[] = {{stf, "STF", formed.connectors}, {stb, "STB", formed.stb_records}};
    form_stiffness(files, k, v, nload, sink);
    const auto r = solve_skyline(k.values(), v, k.diag(), neq, nload, SolveMode::all, PivotCheck::none, nullptr);
    EXPECT_TRUE(r.ok());
    return v;
  }
};

TEST(FrameElements, PortalFrameWithRigidBeamSwaysAsTwoFixedColumns) {
  // Columns of height H at X = 0 and X = S, fixed at their bases; a beam
  // 1e8 times stiffer joins their tops. Sway along X bends the columns about
  // their local axis 3 (I3), along Y about axis 2 (I2): each column is then a
  // fixed-fixed member, 12 E I / H^3, and the two together 24 E I / H^3.
  // Along Y the beam turns with the column tops as a rigid body (no twist
  // along it), so each column is a cantilever, 3 E I2 / H^3.
  const double h = 10.0, s = 8.0, e = 30000.0, i3 = 100.0, i2 = 400.0, p = 50.0;
  Frame f;
  f.add_node(0, 0, 0, fixed);
  f.add_node(s, 0, 0, fixed);
  f.add_node(0, 0, -h, free_from(0));
  f.add_node(s, 0, -h, free_from(6));
  f.neq = 12;
  f.nload = 2;
  f.members = {{1, 3, 2}, {2, 4, 2}, {3, 4, 3}};
  const double rigid = 1e8;
  f.sets = {PropertySet{1, 1, 1, 1, e, e / 2.4},
            PropertySet{rigid, rigid, i3, i2, e, e / 2.4},
            PropertySet{rigid, rigid, rigid, rigid, e, e / 2.4}};
  std::vector<double> v(24, 0.0);
  v[0] = p;       // case 1: X at the top of column 1
  v[12 + 1] = p;  // case 2: Y
  const auto u = f.solve(v);
  EXPECT_EQ(f.formed.formed, 3);
  EXPECT_EQ(f.formed.stb_records, 3);
  const double sway_x = p * h * h * h / (24 * e * i3);
  const double sway_y = p * h * h * h / (6 * e * i2);
  EXPECT_NEAR(u[0], sway_x, 1e-6 * sway_x);
  EXPECT_NEAR(u[6], sway_x, 1e-6 * sway_x);
  EXPECT_NEAR(u[12 + 1], sway_y, 2e-5 * sway_y);  // a beam 1e8 times stiffer leaves about 1e-5 of rounding
  EXPECT_NEAR(u[12 + 7], sway_y, 2e-5 * sway_y);

  // The plot-file records: number, 5, I, J, 0, set, end code.
  f.plot.rewind();
  std::vector<std::byte> data;
  for (const auto& m : f.members) {
    ASSERT_EQ(f.plot.read(data), ReadStatus::ok);
    RecordParser r(data);
    std::array<int, 7> got{};
    for (int& g : got) g = r.i32();
    EXPECT_EQ(got, (std::array<int, 7>{static_cast<int>(&m - f.members.data()) + 1, 5, m.node_i, m.node_j, 0,
                                       m.property, 0}));
  }
  // The result records carry what the member recovery needs.
  f.results.rewind();
  ASSERT_EQ(f.results.read(data), ReadStatus::ok);
  const auto r = parse_frame_result(data);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->node_i, 1);
  EXPECT_EQ(r->node_j, 3);
  EXPECT_DOUBLE_EQ(r->length, h);
  EXPECT_EQ(r->nload(), 2);
}

TEST(FrameElements, SoundWallPressureBendsItsColumnAsAUniformlyLoadedCantilever) {
  // One element carries the consistent loads of a uniform pressure p over the
  // column spacing S, so its tip moves exactly w H^4 / (8 E I) with w = p S
  // (and rotates w H^3 / (6 E I)).
  const double h = 12.0, e = 29000.0, i3 = 250.0, pressure = 0.02, spacing = 6.0;
  Frame f;
  f.add_node(0, 0, 0, fixed);
  f.add_node(0, 0, -h, free_from(0));
  f.neq = 6;
  f.members = {{1, 2, 2}};
  f.sets = {PropertySet{}, PropertySet{10, 10, i3, 1000, e, e / 2.4}};
  const std::vector<double> pressures{pressure};
  f.loads.kind = model::StructureType::sound_wall;
  f.loads.spacing = spacing;
  f.loads.wall_pressures = pressures;
  const auto u = f.solve({});
  const double w = pressure * spacing;
  EXPECT_NEAR(u[0], w * std::pow(h, 4) / (8 * e * i3), 1e-12);
  EXPECT_NEAR(std::abs(u[4]), w * std::pow(h, 3) / (6 * e * i3), 1e-12);
  for (int d : {1, 2, 3, 5}) EXPECT_NEAR(u[static_cast<std::size_t>(d)], 0.0, 1e-14);
}

TEST(FrameElements, MastLoadsFollowThePropertySetOfTheMember) {
  const model::PropertyLayout layout{5, 3, 3, 0, 5};
  const std::vector<double> pole{2.0}, arm{3.0};
  MemberLoadData loads;
  loads.kind = model::StructureType::high_mast;
  loads.pole_loads = pole;
  loads.arm_loads = arm;
  struct Case {
    int set;
    double w;
  };
  // Set 4 lies between c and the extra-member start: an arm load, whatever
  // its heading says; set 5 is an extra member and carries nothing.
  for (const Case c : {Case{2, 2.0}, Case{3, 3.0}, Case{4, 3.0}, Case{5, 0.0}, Case{1, 0.0}}) {
    const auto q = member_fixed_end_forces(loads, layout, c.set, 0, 2.0, 1);
    EXPECT_DOUBLE_EQ(q[2], c.w) << c.set;
    EXPECT_DOUBLE_EQ(q[10], c.w * 4.0 / 12.0) << c.set;
  }
}

TEST(FrameElements, CombinationCasesCombineTheBasicMemberLoads) {
  // Two basic sound-wall pressures and two combinations 1.25 p1 + 0.9 p2 and 1.5 p2.
  const model::PropertyLayout layout{2, 1, 3, 0, 5};
  const std::vector<double> pressures{2.0, -1.0, 99.0, 99.0};  // the combination values are not read
  const std::vector<double> factors{1.25, 0.0, 0.9, 1.5};      // 2 x 2, column by column
  MemberLoadData loads;
  loads.kind = model::StructureType::sound_wall;
  loads.spacing = 3.0;
  loads.wall_pressures = pressures;
  loads.basic_cases = 2;
  loads.combination_factors = factors;
  const double l = 4.0;
  const auto q = member_fixed_end_forces(loads, layout, 2, 0, l, 4);
  const double expected[] = {2.0, -1.0, 1.25 * 2.0 + 0.9 * -1.0, 1.5 * -1.0};
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(q[static_cast<std::size_t>(12 * k + 1)], expected[k] * 3.0 * l / 2, 1e-12) << k;
    EXPECT_NEAR(q[static_cast<std::size_t>(12 * k + 5)], expected[k] * 3.0 * l * l / 12, 1e-12) << k;
  }
}

TEST(FrameElements, BadMembersStop) {
  struct Case {
    const char* what;
    FrameMember member;
    const char* first_line;
  };
  const Case cases[] = {
      {"node beyond the joints", {1, 5, 2}, " Extra member BAD! - connected to nodes"},
      {"node 0", {0, 2, 2}, " Extra member BAD! - connected to nodes"},
      {"zero length", {1, 3, 2}, " *** ERROR - Member number    1 has zero length"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Frame f;
    f.add_node(0, 0, 0, fixed);
    f.add_node(0, 0, -1, free_from(0));
    f.add_node(0, 0, 0, fixed);
    f.neq = 6;
    f.members = {c.member};
    f.sets = {PropertySet{1, 1, 1, 1, 1, 1}, PropertySet{1, 1, 1, 1, 1, 1}};
    std::vector<int> low(6, 0);
    EXPECT_THROW(f.form(low), RunStop);
    ASSERT_FALSE(f.sink.entries().empty());
    const auto& lines = f.sink.entries().back().lines;
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find(c.first_line), std::string::npos) << lines.front();
  }
}

TEST(FrameElements, PropertySetBeyondTheTableIsLoweredWithAWarning) {
  Frame f;
  f.add_node(0, 0, 0, fixed);
  f.add_node(0, 0, -4, free_from(0));
  f.neq = 6;
  f.members = {{1, 2, -7}};
  f.sets = {PropertySet{1, 1, 1, 1, 1, 1}, PropertySet{1, 1, 1, 1, 1, 1}};
  std::vector<int> low(6, 0);
  f.form(low);
  ASSERT_EQ(f.sink.entries().size(), 1u);
  EXPECT_EQ(f.sink.entries()[0].lines.back(), " IT HAS BEEN CHANGED TO THE LARGEST NUMBER =   2");
  f.results.rewind();
  std::vector<std::byte> data;
  ASSERT_EQ(f.results.read(data), ReadStatus::ok);
  EXPECT_EQ(parse_frame_result(data)->property, -7);  // carried as given
}

}  // namespace
}  // namespace zandor::fem
