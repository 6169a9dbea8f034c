// The bent's nodes, bearing positions, members and connectors, against
// hand-numbered piers.
#include "zandor/generation/bent.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "zandor/generation/cap_connectors.h"
#include "zandor/generation/cap_grid.h"

namespace zandor::generation {
namespace {

// Two columns 20 apart from X = 5, 18 high, three intermediate nodes per
// column and per span, standing after a cap grid that ends at node 25.
BentShape two_column_pier(double cantilever = 0.0, int cantilever_nodes = 0) {
  BentShape s;
  s.columns = 2;
  s.column_nodes = 3;
  s.span_nodes = 3;
  s.cantilever_nodes = cantilever_nodes;
  s.x0 = 5.0;
  s.y0 = 7.0;
  s.spacing = 20.0;
  s.height = 18.0;
  s.cantilever_length = cantilever;
  s.right_cantilever = true;
  return s;
}

std::vector<double> xs(const BentNodes& n) {
  std::vector<double> x;
  for (const Point3& p : n.points) x.push_back(p.x);
  return x;
}

TEST(BentNodes, TwoColumnPierWithoutCantilevers) {
  const BentShape s = two_column_pier();
  const BentNodes n = bent_nodes(s);
  // Column 1 nodes 26..30 (Z = 0 to -18 by 4.5), span nodes 31..33 at X = 10,
  // 15, 20, column 2 nodes 34..38 at X = 25.
  EXPECT_EQ(xs(n), (std::vector<double>{5, 5, 5, 5, 5, 10, 15, 20, 25, 25, 25, 25, 25}));
  const double z[] = {0, -4.5, -9, -13.5, -18, -18, -18, -18, 0, -4.5, -9, -13.5, -18};
  for (std::size_t i = 0; i < n.points.size(); ++i) {
    EXPECT_DOUBLE_EQ(n.points[i].z, z[i]) << i;
    EXPECT_DOUBLE_EQ(n.points[i].y, 7.0) << i;
  }
  EXPECT_EQ(column_bases(s, 26), (std::vector<int>{26, 34}));
  const std::vector<Member> expected{{26, 27, 2}, {27, 28, 2}, {28, 29, 2}, {29, 30, 2}, {30, 31, 3}, {31, 32, 4},
                                     {32, 33, 3}, {33, 38, 3}, {34, 35, 2}, {35, 36, 2}, {36, 37, 2}, {37, 38, 2}};
  EXPECT_EQ(bent_members(s, column_bases(s, 26), 0, 0), expected);
}

TEST(BentNodes, CantileversOnBothSides) {
  // W = 6 with one intermediate node: the left cantilever (31, 32 at X = -1
  // and 2, tip first) after column 1, the span moves to 33..35, column 2 is
  // 36..40 and the right cantilever 41, 42 at X = 28 and 31.
  const BentShape s = two_column_pier(6.0, 1);
  const BentNodes n = bent_nodes(s);
  EXPECT_EQ(xs(n), (std::vector<double>{5, 5, 5, 5, 5, -1, 2, 10, 15, 20, 25, 25, 25, 25, 25, 28, 31}));
  const auto bases = column_bases(s, 26);
  EXPECT_EQ(bases, (std::vector<int>{26, 36}));

  // Property values: untapered, tapered columns, tapered cantilevers and both.
  // The cantilever members read the same sets from the root outward on both
  // sides.
  struct Case {
    const char* what;
    int t1, t2;
    std::vector<int> column, left, span, right;
  };
  const Case cases[] = {
      {"untapered", 0, 0, {2, 2, 2, 2}, {-3, -3}, {3, 4, 3, 3}, {-3, -3}},
      {"tapered columns", 4, 0, {2, 3, 4, 5}, {-6, -6}, {6, 7, 6, 6}, {-6, -6}},
      {"tapered cantilevers", 0, 2, {2, 2, 2, 2}, {-6, -5}, {3, 4, 3, 3}, {-5, -6}},
      {"both tapered", 4, 2, {2, 3, 4, 5}, {-9, -8}, {6, 7, 6, 6}, {-8, -9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Member> m = bent_members(s, bases, c.t1, c.t2);
    std::vector<Member> expected;
    for (int k = 0; k < 4; ++k) expected.push_back({26 + k, 27 + k, c.column[static_cast<std::size_t>(k)]});
    expected.push_back({31, 32, c.left[0]});
    expected.push_back({32, 30, c.left[1]});
    expected.push_back({30, 33, c.span[0]});
    expected.push_back({33, 34, c.span[1]});
    expected.push_back({34, 35, c.span[2]});
    expected.push_back({35, 40, c.span[3]});
    for (int k = 0; k < 4; ++k) expected.push_back({36 + k, 37 + k, c.column[static_cast<std::size_t>(k)]});
    expected.push_back({40, 41, c.right[0]});
    expected.push_back({41, 42, c.right[1]});
    EXPECT_EQ(m, expected);
  }
}

// A mast's arm is the left cantilever of its one column, with no cap beam
// beside it: its sets follow the column's (3, or T1 + 2), the root's first
// and the tip's last of a tapered arm, as the arm's groups are read.
TEST(BentNodes, AMastsTaperedArmTakesTheSetsAfterItsColumn) {
  BentShape s = two_column_pier(6.0, 1);
  s.columns = 1;
  s.right_cantilever = false;
  const auto bases = column_bases(s, 26);
  ASSERT_EQ(bases, (std::vector<int>{26}));
  struct Case {
    const char* what;
    int t1, t2;
    std::vector<int> column, arm;  // the arm from its tip inward
  };
  const Case cases[] = {
      {"untapered", 0, 0, {2, 2, 2, 2}, {-3, -3}},
      {"tapered column", 4, 0, {2, 3, 4, 5}, {-6, -6}},
      {"tapered arm", 0, 2, {2, 2, 2, 2}, {-4, -3}},
      {"both tapered", 4, 2, {2, 3, 4, 5}, {-7, -6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Member> expected;
    for (int k = 0; k < 4; ++k) expected.push_back({26 + k, 27 + k, c.column[static_cast<std::size_t>(k)]});
    expected.push_back({31, 32, c.arm[0]});
    expected.push_back({32, 30, c.arm[1]});
    EXPECT_EQ(bent_members(s, bases, c.t1, c.t2), expected);
  }
}

TEST(BentNodes, StemPointsAndLoadNode) {
  // A retaining wall's stem takes its heights from the wall points and ends at
  // the last of them, whatever H says.
  BentShape wall;
  wall.columns = 1;
  wall.column_nodes = 2;
  wall.x0 = 10.0;
  wall.height = 99.0;
  const std::vector<double> stem{4.0, 9.0, 12.0};
  wall.stem_points = stem;
  const BentNodes w = bent_nodes(wall);
  ASSERT_EQ(w.points.size(), 4u);
  EXPECT_EQ(w.points[1].z, -4.0);
  EXPECT_EQ(w.points[2].z, -9.0);
  EXPECT_EQ(w.points[3].z, -12.0);

  // A foundation-stiffness run: one node at the given centre, in the cap plane.
  BentShape load = two_column_pier();
  load.load_node_only = true;
  EXPECT_EQ(bent_nodes(load).points, (std::vector<Point3>{{5.0, 7.0, 0.0}}));
}

TEST(PlaceBearingNodes, NearestPositionMovesOntoTheBearing) {
  // The two-column pier without cantilevers: positions tip 5, column 5, span
  // 10, 15, 20, column 25, tip 25; sub-length 5 on the span.
  const BentShape s = two_column_pier();
  struct Case {
    const char* what;
    std::vector<double> offsets;  // bearing X - x0
    std::vector<double> x;
    std::vector<int> assigned;
  };
  const Case cases[] = {
      {"on the first column: nothing moves", {0.0}, {5, 5, 10, 15, 20, 25, 25}, {0}},
      {"0.3 of a step past the node at 10: that node moves", {6.5}, {5, 5, 11.5, 15, 20, 25, 25}, {2}},
      {"0.2 of a step short of 15: the node at 15 moves", {9.0}, {5, 5, 10, 14, 20, 25, 25}, {3}},
      {"two bearings, the second beyond the right tip: ignored", {6.5, 30.0}, {5, 5, 11.5, 15, 20, 25, 25}, {2, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<double> spacings;
    for (std::size_t k = 1; k < c.offsets.size(); ++k) spacings.push_back(c.offsets[k] - c.offsets[k - 1]);
    const BeamPositions p =
        place_bearing_nodes(s, {static_cast<int>(c.offsets.size()), c.offsets[0], spacings});
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.assigned, c.assigned);
  }
}

TEST(PlaceBearingNodes, SpanNodesTakeTheirOwnPlacesWithoutCantileverNodes) {
  // Without a cantilever a negative cantilever subdivision changes nothing:
  // the span nodes take the span's places, not the column's.
  for (const int b2 : {0, -1}) {
    SCOPED_TRACE(b2);
    BentShape s = two_column_pier(0.0, b2);
    const BeamPositions list = place_bearing_nodes(s, {1, 6.5, {}});
    s.beam_positions = list.x;
    const BentNodes n = bent_nodes(s);
    EXPECT_EQ(xs(n), (std::vector<double>{5, 5, 5, 5, 5, 11.5, 15, 20, 25, 25, 25, 25, 25}));
    // The bearing's node is the first span node, the sixth generated.
    ASSERT_EQ(list.assigned.size(), 1u);
    EXPECT_EQ(n.beam_node[static_cast<std::size_t>(list.assigned[0])], 5);
  }
}

TEST(CapConnectors, ColumnBaseOnAGridNode) {
  // 3 x 3 piles 10 apart, a 5 x 5 grid: piles 1..9, row 0 holds 10, 11, row 1
  // 12..16, row 2 17, 18, row 3 19..23, row 4 24, 25. A base at the centre
  // (over pile 5) takes the four grid points around it, never pile 5 itself:
  // below (row 3) 21, right on the line 18, above (row 1) 14, left 17.
  const std::vector<double> s{10, 10};
  struct Case {
    const char* what;
    std::vector<RemoveCell> removed;
    std::vector<Member> expected;
  };
  const Case cases[] = {
      {"whole cap", {}, {{26, 21, 1}, {26, 18, 1}, {26, 14, 1}, {26, 17, 1}}},
      // With every cell gone only the pile heads remain: the nearest (4, first
      // in ICAP's order of those 10 away) and the nearest on its other side (6).
      {"every cell removed", {{1, 1}, {1, 2}, {2, 1}, {2, 2}}, {{26, 4, 1}, {26, 6, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const PileGroupLayout g{3, 3, s, s, {}};
    std::vector<Point3> nodes = cap_grid_points(g);
    nodes.push_back({10, 10, 0});
    CapGrid icap = number_grid_nodes(g);
    remove_cap_cells(g, c.removed, icap);
    const int bases[] = {26};
    EXPECT_EQ(cap_connectors(g, icap, nodes, bases), c.expected);
  }
}

TEST(CapConnectors, SingleRowTiesToTheNearestPileHeads) {
  // Three piles in a row 10 apart; a base over the middle one ties to the
  // heads on either side of it.
  const std::vector<double> sx{10, 10};
  const PileGroupLayout g{3, 1, sx, {}, {}};
  std::vector<Point3> nodes = cap_grid_points(g);
  nodes.push_back({10, 0, 0});
  const int bases[] = {6};
  EXPECT_EQ(cap_connectors(g, number_grid_nodes(g), nodes, bases), (std::vector<Member>{{6, 1, 1}, {6, 3, 1}}));
}

// A length typed in inches as a person types it in other units: the
// decimal of 12 significant digits nearest the exact conversion.
double typed_in(double inches, double unit) {
  std::ostringstream text;
  text << std::setprecision(12) << inches * unit;
  return std::stod(text.str());
}

// The units options as the run holds a length: inches, metres, millimetres,
// and feet typed and taken times 12.
struct UnitsOption {
  const char* name;
  double unit;  // the run's length per inch
  bool feet;
};
constexpr UnitsOption options[] = {{"in", 1.0, false}, {"m", 0.0254, false}, {"mm", 25.4, false}, {"ft", 1.0, true}};

double run_length(double inches, const UnitsOption& u) {
  return u.feet ? typed_in(inches, 1.0 / 12.0) * 12.0 : typed_in(inches, u.unit);
}

// The shipped pier's cap beam (columns 72 in apart from O, five span
// elements, sub-length 12) under two pads `spacing` apart from `offset`:
// a pad on a node's "within half a sub-length" bound or on a column's "0.1
// of a sub-length" is taken within, as exact arithmetic takes it, in every
// units option. By hand, O = 36: pads at 42 and 90 move the span nodes at
// 48 and 96 onto them; pads at 37.2 (1.2 from the column) and 85.2: the
// first stays on column 1, the second moves the node at 84 (96 is 10.8
// away).
TEST(PlaceBearingNodes, PadOnABoundIsPlacedAlikeInEveryUnitsOption) {
  const auto place = [](double o, double spacing, double offset, const UnitsOption& u) {
    BentShape s;
    s.columns = 2;
    s.column_nodes = 2;
    s.span_nodes = 5;
    s.x0 = run_length(o, u);
    s.spacing = run_length(72.0, u);
    s.height = run_length(180.0, u);
    const std::vector<double> spacings{run_length(spacing, u)};
    return place_bearing_nodes(s, {2, run_length(offset, u), spacings});
  };
  const struct {
    double offset;
    std::vector<double> x;
    std::vector<int> assigned;
  } by_hand[] = {
      {6.0, {36, 36, 42, 60, 72, 84, 90, 108, 108}, {2, 6}},
      {1.2, {36, 36, 48, 60, 72, 85.2, 96, 108, 108}, {1, 5}},
  };
  for (const auto& c : by_hand) {
    SCOPED_TRACE(::testing::Message() << "pads 48 apart from " << c.offset);
    const BeamPositions p = place(36.0, 48.0, c.offset, options[0]);
    EXPECT_EQ(p.assigned, c.assigned);
    ASSERT_EQ(p.x.size(), c.x.size());
    for (std::size_t k = 0; k < p.x.size(); ++k) EXPECT_NEAR(p.x[k], c.x[k], 1e-12);
  }
  // Every layout of pads on a bound: offsets on multiples of 0.6 in (a tenth
  // and a half of the sub-length), three spacings, two column offsets.
  int layouts = 0;
  for (const double o : {0.0, 36.0}) {
    for (const double spacing : {24.0, 48.0, 54.0}) {
      for (int k = 0; k <= 20; ++k) {
        const double offset = 0.6 * k;
        const BeamPositions inches = place(o, spacing, offset, options[0]);
        ++layouts;
        for (const UnitsOption& u : options) {
          SCOPED_TRACE(::testing::Message() << "O " << o << " spacing " << spacing << " offset " << offset << " in "
                                            << u.name);
          const BeamPositions other = place(o, spacing, offset, u);
          EXPECT_EQ(other.assigned, inches.assigned);
          ASSERT_EQ(other.x.size(), inches.x.size());
          for (std::size_t n = 0; n < other.x.size(); ++n) EXPECT_NEAR(other.x[n] / u.unit, inches.x[n], 1e-9);
        }
      }
    }
  }
  EXPECT_EQ(layouts, 126);
}

// A column base a small distance right of the cap's first grid column, X =
// 0, stands on it within 0.001 of the first pile spacing, whatever the
// unit: 0.002 in (5.08E-5 m, 0.0508 mm) and 0.05 in tie to the connectors of
// a base at 0 itself; 0.1 in, past 0.072, takes the first column as the
// nearer one and the second as well. Midway between two grid columns the
// right one is the nearer, in every unit.
TEST(CapConnectors, BaseNearTheFirstGridColumnAlikeInEveryUnitsOption) {
  for (const UnitsOption& u : options) {
    SCOPED_TRACE(u.name);
    const std::vector<double> s{run_length(72.0, u)};
    const PileGroupLayout g{2, 2, s, s, {}};
    const CapGrid icap = number_grid_nodes(g);
    const auto connectors = [&](double x) {
      std::vector<Point3> nodes = cap_grid_points(g);
      nodes.push_back({run_length(x, u), run_length(36.0, u), 0.0});
      const int bases[] = {10};
      return cap_connectors(g, icap, nodes, bases);
    };
    const std::vector<Member> at_zero = connectors(0.0);
    EXPECT_EQ(at_zero.size(), 3u);
    EXPECT_EQ(connectors(0.002), at_zero);
    EXPECT_EQ(connectors(0.05), at_zero);
    EXPECT_EQ(connectors(0.1).size(), 4u);

    // Grid columns 0, 6, 12 (a 12-in first spacing): a base at 9 is midway
    // between columns 1 and 2 and takes 2.
    const std::vector<double> gx{0.0, 0.5 * run_length(12.0, u), run_length(12.0, u)};
    const ConnectorColumns c = connector_columns(gx, run_length(9.0, u), run_length(12.0, u));
    EXPECT_EQ(c.main, 2);
    EXPECT_EQ(c.other, 1);
    EXPECT_EQ(c.right, 2);
  }
}

// 3 L / s to the nearest whole number, halves away from 0, the same for
// one model's lengths in every units option: columns 72 in (6 ft, 1.8288 m,
// 1828.8 mm) apart under pads at 48 in (4 ft, 1.2192 m, 1219.2 mm) give
// 4.5, which is 5; as 4-byte values the metres too. Either side of the
// half and of the tolerance: 4.4999 is 4, 4.5 (1 - 2E-6) is 4.
TEST(PadElements, ThreePerPadSpacingRoundedAlikeInEveryUnitsOption) {
  const struct {
    const char* what;
    double length, pad;
    int elements;
  } cases[] = {
      {"72 and 48 in", 72.0, 48.0, 5},
      {"6 and 4 ft as inches", 6.0 * 12.0, 4.0 * 12.0, 5},
      {"1.8288 and 1.2192 m", 1.8288, 1.2192, 5},
      {"1828.8 and 1219.2 mm", 1828.8, 1219.2, 5},
      {"1.8288 and 1.2192 m as 4-byte values", static_cast<double>(1.8288f), static_cast<double>(1.2192f), 5},
      {"0.72 and 0.48", 0.72, 0.48, 5},
      {"a ratio of 4.4999", 4.4999, 3.0, 4},
      {"a ratio 2E-6 below 4.5", 4.5 * (1.0 - 2.0e-6), 3.0, 4},
      {"a ratio 0.5E-6 below 4.5", 4.5 * (1.0 - 0.5e-6), 3.0, 5},
      {"a ratio of 5.49", 5.49, 3.0, 5},
      {"a whole ratio of 6", 20.0, 10.0, 6},
      {"a spacing of 0", 20.0, 0.0, 1},
      {"a negative spacing", 20.0, -10.0, 1},
      {"a ratio past the range of an int", 1.0e300, 1.0e-300, 1000000000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(pad_elements(c.length, c.pad), c.elements);
  }
}

}  // namespace
}  // namespace zandor::generation
