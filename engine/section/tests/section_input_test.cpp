/*
 * Tests how the section reader turns each group's lines into a CurrentSection: its kind, the
 * derived stiffness values, the materials and curves, and the fibre layout. Most tests give the
 * group lines to a Harness, call read once per group, check h.s, and expect the marker 77 next,
 * which shows each read took exactly its own lines. Reads on one Harness follow each other, so a
 * later group that leaves out a key takes the value an earlier group gave. Other tests call
 * rectangular_fibre_layout, circular_fibre_layout, h_shape_fibre_layout and build_circular_section
 * directly, passing a layout as a previous section left it, and check what each one overwrites and
 * what it keeps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "zandor/section/testing/input_testing.h"
#include "zandor/section/tables.h"

namespace zandor::section {
namespace {

using model::UnitsOption;
using testing::group;
using testing::Harness;

// When a group gives no G=, the expected shear modulus is E divided by this value.
constexpr double kG24 = 2.4000000953674316;  // 2.4 as a 4-byte value

TEST(LinearGroup, KindsAndDerivedValues) {
  struct Case {
    const char* what;
    const char* line;
    UnitsOption units;
    SectionKind kind;
    double xpl, riner2, riner3, g, width, depth, dia, perimeter, radius;
  };
  // The diameter of the circle whose area equals the 12 by 12 square's 144, namely 2 sqrt(144 /
  // pi).
  const double sq = 2.0 * 12.0 / std::sqrt(kPi);
  // In every case section_radius equals the perimeter over 2 pi: pi * 25 / (2 pi) = 12.5 for the
  // circle, 48 / (2 pi) = 24 / pi for the square. An I= with one value, or a second value of 0,
  // sets riner3 equal to riner2.
  const Case cases[] = {
      {"circular, one inertia, G given", "K=1 L=30 E=3600 I=20000 J=40000 G=1500 A=500 D=25",
       UnitsOption::kips_inches, SectionKind::circular, 30.0, 20000, 20000, 1500, 0, 0, 25.0, kPi * 25.0, 12.5},
      {"square from W= only, English mixed length in feet",
       "K=2 L=10 E=3600 I=1728,2000 J=2919 A=144 W=12", UnitsOption::english_mixed, SectionKind::rectangular, 120.0,
       1728, 2000, 3600 / kG24, 12, 12, sq, 48.0, 24.0 / kPi},
      {"second inertia 0 repeats the first", "K=2 L=10 E=3600 I=1728,0 J=2919 A=144 W=12 D=0",
       UnitsOption::kips_inches, SectionKind::rectangular, 10.0, 1728, 1728, 3600 / kG24, 12, 12, sq, 48.0, 24.0 / kPi},
      {"H-pile", "K=3 L=40 E=29000 I=443,1220 J=8.02 A=34.4 W=14.885 D=14.21",
       UnitsOption::kips_inches, SectionKind::hpile, 40.0, 443, 1220, 29000 / kG24, 14.885, 14.21,
       2.0 * std::sqrt(14.885 * 14.21 / kPi), 2.0 * (14.885 + 14.21), (14.885 + 14.21) / kPi},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h(group({c.line}), c.units);
    h.read(1);
    EXPECT_EQ(h.next_marker(), 77);
    EXPECT_EQ(h.s.kind(), c.kind);
    EXPECT_DOUBLE_EQ(h.s.xpl, c.xpl);
    EXPECT_DOUBLE_EQ(h.s.riner2, c.riner2);
    EXPECT_DOUBLE_EQ(h.s.riner3, c.riner3);
    EXPECT_DOUBLE_EQ(h.s.g, c.g);
    EXPECT_NEAR(h.s.dia, c.dia, 1e-9);
    EXPECT_NEAR(h.s.section_perimeter, c.perimeter, 1e-9);
    EXPECT_NEAR(h.s.section_radius, c.radius, 1e-9);
    // Each accessor returns null for a section of another kind, so only the matching kind's
    // dimensions are checked.
    if (const auto* r = h.s.rectangular()) {
      EXPECT_NEAR(r->width, c.width, 1e-12);
      EXPECT_NEAR(r->depth, c.depth, 1e-12);
    }
    if (const auto* p = h.s.hpile()) {
      EXPECT_NEAR(p->h.depth, c.depth, 1e-12);
      EXPECT_NEAR(p->h.flange_width, c.width, 1e-12);
    }
    // The frame element's values: I1, I2, J, A, E, G.
    EXPECT_EQ(member_values_of(h.s).i1, c.riner2);
    EXPECT_EQ(member_values_of(h.s).i2, c.riner3);
    EXPECT_EQ(member_values_of(h.s).g, c.g);
  }
}

TEST(LinearGroup, AbsentLengthKeepsTheGroupBeforesLengthAsGiven) {
  // The second group gives no L=: it is 20 units long like the first, which
  // units option 3 gives in feet, 240 inches.
  struct Case {
    const char* what;
    UnitsOption units;
    double length;  // of each group in the run's units
  };
  const Case cases[] = {
      {"kips and inches", UnitsOption::kips_inches, 20.0},
      {"metres", UnitsOption::metric_m_kn, 20.0},
      {"millimetres", UnitsOption::metric_mm_kn, 20.0},
      {"feet", UnitsOption::english_mixed, 240.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The second line has no L=, so its length must come from the first line.
    Harness h(group({"K=1 L=20 E=4000 I=10180 J=20360 A=452 D=24", "K=1 E=4000 I=10180 J=20360 A=452 D=24"}),
              c.units);
    h.read(1);
    // Lengths are in the run's units: under english_mixed, L=20 is stored as 240.
    EXPECT_EQ(h.s.xpl, c.length);
    h.read(1);
    EXPECT_EQ(h.s.xpl, c.length);
    EXPECT_EQ(h.next_marker(), 77);
  }
}

TEST(NonlinearGroup, FirstLinesConsumeExactlyTheirLines) {
  struct Case {
    const char* what;
    std::string text;
    int matopt;
    std::array<bool, 4> steel_used;
    double fpc, e, g;
    int ns;
  };
  // Case 1 has two groups of N=3 bars, so ns is 6; I=5 gives 5 by 5 concrete cells in both cases,
  // 25 in all.
  const Case cases[] = {
      {"MATOPT 1: geometry and two groups",
       group({"K=2 L=30 M=1 C=4,3600 S=60,0,0,0,29000,0,0,0 I=5", "W=24 D=36 V=0 N=2",
              "NG=2 HPI=0", "1.0 15 9 0 N=3 D=3", "1.0 -15 9 0 N=3 D=3"}),
       1, {true, false, false, false}, 4.0, 3600.0, 3600.0 / 2.4, 6},
      {"MATOPT 2: concrete curve, mild steel curve, geometry and a group",
       group({"K=2 L=30 M=2 S=1,0,0,0 I=5", "NC=3,-2.89,-3.4,0", "-0.0038 -0.002 0",
              "S1=2,-60,60", "-0.02 0.02 Y=0.00207", "W=24 D=36 N=2", "NG=1 HPI=0",
              "1.0 15 9 0 N=3 D=3"}),
       2, {true, false, false, false}, 4.0, 1700.0, 1700.0 / kG24, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h(c.text);
    h.read();
    EXPECT_EQ(h.next_marker(), 77);
    EXPECT_EQ(h.s.materials.curve_source, static_cast<CurveSource>(c.matopt));  // M= as given
    EXPECT_EQ(h.s.materials.steel_used, c.steel_used);
    EXPECT_DOUBLE_EQ(h.s.materials.fpc, c.fpc);
    EXPECT_NEAR(h.s.e, c.e, 1e-9);
    EXPECT_NEAR(h.s.g, c.g, 1e-9);
    EXPECT_EQ(h.s.layout.ns, c.ns);
    EXPECT_EQ(h.s.layout.concrete_cell_count, 25);
    // An empty screen means neither group set off a warning.
    EXPECT_TRUE(h.out.screen.str().empty()) << h.out.screen.str();
  }
  // The user's mild steel: strength 60 from the curve, E = 60 / 0.00207.
  Harness h(cases[1].text);
  h.read();
  EXPECT_EQ(h.s.materials.material_fy[mat::mild], 60.0);
  EXPECT_NEAR(h.s.materials.material_e[mat::mild], 60.0 / 0.00207, 1e-9);
  // NC=3 gives a concrete curve of three points.
  EXPECT_EQ(h.s.materials.curves.count[mat::concrete], 3);
}

TEST(NonlinearGroup, AbsentKeyKeepsThePreviousGroupsValue) {
  // The second group gives no M=, no W= and no I=: it keeps MATOPT 1, the
  // width 24 and 5 Gauss points of the first.
  Harness h(group({"K=2 L=30 M=1 C=4,3600 S=60,0,0,0,29000,0,0,0 I=5", "W=24 D=36 N=2",
                   "NG=1 HPI=0", "1.0 15 9 0 N=3 D=3", "K=2 L=20 C=5,4000 S=60,0,0,0,29000,0,0,0",
                   "D=30 N=2", "NG=1 HPI=0", "1.0 11 9 0 N=3 D=3"}));
  // Two reads on one harness, so the second group can inherit what the first one gave.
  h.read();
  h.read();
  EXPECT_EQ(h.next_marker(), 77);
  EXPECT_EQ(h.s.materials.curve_source, CurveSource::default_shapes);
  ASSERT_NE(h.s.rectangular(), nullptr);
  EXPECT_EQ(h.s.rectangular()->width, 24.0);
  EXPECT_EQ(h.s.rectangular()->depth, 30.0);
  // C=5 and L=20 from the second group replace the first group's values.
  EXPECT_EQ(h.s.materials.fpc, 5.0);
  EXPECT_EQ(h.s.layout.concrete_gauss_points2, 5);
  EXPECT_EQ(h.s.xpl, 20.0);
}

// The values a group does not give come from the group read before, not from
// whatever section was loaded in between.
TEST(NonlinearGroup, ASectionLoadedBetweenGroupsLeavesNothingBehind) {
  Harness h(group({"K=2 L=30 M=1 C=4,3600 S=60,0,0,0,29000,0,0,0 I=5", "W=24 D=36 N=2",
                   "NG=1 HPI=0", "1.0 15 9 0 N=3 D=3", "K=2 L=20 C=5,4000 S=60,0,0,0,29000,0,0,0",
                   "D=30 N=2", "NG=1 HPI=0", "1.0 11 9 0 N=3 D=3"}));
  h.read();
  SectionTables tables;
  CurrentSection other;
  // Each value of this section differs from the first group's, so a value taken from it would show
  // up in the checks.
  other.materials.curve_source = CurveSource::user;
  RectangularGeometry wide;
  wide.width = 48.0;
  other.geometry = wide;
  other.layout.concrete_gauss_points2 = 12;
  // The section is stored in slot 4 and then loaded into h.s, replacing what the first read left
  // there.
  store_section(tables, 4, other, h.out.sink);
  h.s = load_section(tables, 4);
  // Must take MATOPT, the width and the Gauss points from the first group, which means the values
  // a group leaves out are kept apart from h.s.
  h.read();
  EXPECT_EQ(h.next_marker(), 77);
  EXPECT_EQ(h.s.materials.curve_source, CurveSource::default_shapes);
  ASSERT_NE(h.s.rectangular(), nullptr);
  EXPECT_EQ(h.s.rectangular()->width, 24.0);
  EXPECT_EQ(h.s.layout.concrete_gauss_points2, 5);
}

// A shape key a group leaves out takes the last value its field had, even
// when a section of another kind came in between; the section itself holds
// only the fields of its own kind.
TEST(NonlinearGroup, AbsentShapeKeysTakeTheLastValueOfTheirField) {
  constexpr const char* kRect = "K=2 L=30 M=1 C=4,3600 S=60,0,0,0,29000,0,0,0 I=5";
  constexpr const char* kRound = "K=1 L=30 M=1 C=4,3605 S=60,0,0,0,29000,0,0,0 I=0";
  constexpr const char* kSteel = "K=3 L=30 M=1 C=4,3600 S=60,270,50,36,29000,28500,29000,29000 I=0";
  struct Case {
    const char* what;
    std::string text;
    int groups;
    void (*check)(const CurrentSection&);
  };
  // Case 1: with no W= or D=, the rectangle takes the H-pile's flange width as its width, and the
  // depth follows it. Case 2: the third group, with W=20, keeps the void of 6, so the area is 20^2
  // less pi 6^2 / 4. Case 4: the circle's outer diameter becomes the void's 20. Case 5: the blank
  // orientation line keeps OR=3.
  const Case cases[] = {
      {"a rectangle after an H-pile: W= is the HP 14x117's flange width",
       group({kSteel, "OR=2", "D=14 U=117", kRect, "N=2", "NG=1 HPI=0", "0.79 4 4 0 N=4 D=2"}), 2,
       [](const CurrentSection& s) {
         ASSERT_NE(s.rectangular(), nullptr);
         EXPECT_EQ(s.rectangular()->width, 14.885);
         EXPECT_EQ(s.rectangular()->depth, 14.885);
       }},
      {"void and bar layout of the rectangle before, across a circle",
       group({kRect, "W=24 V=6 N=2", "NG=1 HPI=0", "0.79 9 9 0 N=4 D=2", kRound, "NL=1 D=36 HPI=0 C=0 T=2",
              "8 0 N=8 C=3", kRect, "W=20", "NG=1 HPI=0", "0.79 7 7 0 N=4 D=2"}),
       3,
       [](const CurrentSection& s) {
         ASSERT_NE(s.rectangular(), nullptr);
         EXPECT_EQ(s.rectangular()->void_diameter, 6.0);
         EXPECT_EQ(s.rectangular()->bar_layout, BarLayout::user);
         EXPECT_NEAR(s.area, 400.0 - 9.0 * kPi, 1e-9);
       }},
      {"confining steel and layer count of the circle before, across a rectangle",
       group({kRound, "NL=1 D=36 HPI=0 C=1 T=1", "8 0 N=8 C=3", "Y=60 S=3 N=4", kRect, "W=24 N=2", "NG=1 HPI=0",
              "0.79 9 9 0 N=4 D=2", kRound, "D=30 HPI=0 C=1 T=1", "8 0 N=8 C=3", ""}),
       3,
       [](const CurrentSection& s) {
         ASSERT_NE(s.circular(), nullptr);
         EXPECT_EQ(s.circular()->layers, 1);
         EXPECT_EQ(s.circular()->outer_diameter, 30.0);
         // Y=60 S=3 and the bar of size 4, 0.5 inch.
         EXPECT_EQ(s.circular()->confining, (ConfinementSteel{60.0, 3.0, 0.5}));
       }},
      {"a circle's D= after a rectangle with a void is that void's diameter",
       group({kRect, "W=24 V=20 N=2", "NG=1 HPI=0", "0.79 11 11 0 N=4 D=2", kRound, "NL=1 HPI=0 C=0 T=2",
              "0 4 D=10 A=0.79"}),
       2,
       [](const CurrentSection& s) {
         ASSERT_NE(s.circular(), nullptr);
         EXPECT_EQ(s.circular()->outer_diameter, 20.0);
         // The expected area is D^2 times the same factor used throughout this file, here with D =
         // 20.
         EXPECT_NEAR(s.area, 400.0 * 0.785398163375, 1e-9);
       }},
      {"an H-pile's orientation and shape from the H-pile inside the rectangle before",
       group({"K=2 L=30 M=1 C=4,3600 S=60,0,50,0,29000,0,29000,0 I=5", "W=24 N=2", "NG=1 HPI=1",
              "0.79 9 9 0 N=4 D=2", "OR=3", "D=14 U=117", kSteel, "", "D=14 U=117"}),
       2,
       [](const CurrentSection& s) {
         ASSERT_NE(s.hpile(), nullptr);
         EXPECT_EQ(s.hpile()->h.web_axis, WebAxis::local3);
         // Confirms that the orientation kept from the rectangle's H-pile swapped the inertias.
         EXPECT_EQ(s.riner2, 1220.0);  // web along local 3: the strong axis is local 2
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h(c.text);
    // Reads all of the case's groups in order; only the last section is checked.
    for (int k = 0; k < c.groups; ++k) h.read();
    EXPECT_EQ(h.next_marker(), 77);
    c.check(h.s);
  }
}

TEST(NonlinearGroup, ConcreteIntegrationPoints) {
  struct Case {
    const char* key;
    int per_axis;
  };
  // I=0 gives 9 points per axis, and other values are used as given; the cell count is always the
  // square.
  for (const Case& c : {Case{"I=0", 9}, Case{"I=25", 25}, Case{"I=1", 1}}) {
    SCOPED_TRACE(c.key);
    const std::string first = std::string("K=2 L=30 M=1 C=4,3600 S=60,0,0,0,29000,0,0,0 ") + c.key;
    Harness h(group({first.c_str(), "W=12 N=2", "NG=1 HPI=0", "1.0 3 3 0 N=1 D=3"}));
    h.read();
    EXPECT_EQ(h.s.layout.concrete_gauss_points3, c.per_axis);
    EXPECT_EQ(h.s.layout.concrete_cell_count, c.per_axis * c.per_axis);
  }
}

TEST(RectangularSection, EighteenInchStandardPile) {
  // A standard pile: the group gives no bar groups, only the width.
  Harness h(group({"K=2 L=40 M=1 C=6,4400 S=0,270,0,0,0,28500,0,0 I=0", "W=18 N=1 P=0"}));
  h.read();
  EXPECT_EQ(h.next_marker(), 77);
  EXPECT_EQ(h.s.layout.ns, 16);
  // 16 strands of 0.153 each come to 2.448.
  EXPECT_NEAR(h.s.materials.material_area[mat::prestressing], 2.448, 1e-12);
  EXPECT_EQ(h.in.scratch.prest, 145.0);
  // The force is 2.448 times the prestress of 145, which is 354.96.
  EXPECT_NEAR(h.in.scratch.prestress_force, 354.96, 1e-9);
  EXPECT_NEAR(h.s.materials.concrete_prestress, -1.0956, 5e-5);  // -354.96 / 18^2
  EXPECT_NEAR(h.s.materials.concrete_prestress, -354.96 / 324.0, 1e-12);
  // Only the prestressing steel, the second slot, is marked as used.
  EXPECT_EQ(h.s.materials.steel_used, (std::array<bool, 4>{false, true, false, false}));
  // Strands at 3.5 in cover, five per side.
  EXPECT_NEAR(h.s.layout.fibres.coord2[1], -5.5, 1e-12);
  EXPECT_NEAR(h.s.layout.fibres.coord3[5], 5.5, 1e-12);
  for (std::size_t i = 1; i <= 16; ++i) {
    EXPECT_EQ(h.s.layout.fibres.prestress[i], 145.0);
    EXPECT_NEAR(h.s.layout.fibres.prestrain[i], 145.0 / 245.1 * 0.0086, 1e-12);
  }
  // E is taken from the C= pair's second value.
  EXPECT_EQ(h.s.e, 4400.0);
}

TEST(RectangularSection, StandardPileDefaultPrestressByUnits) {
  struct Case {
    const char* what;
    UnitsOption units;
    const char* first;
    const char* geometry;
    double prest;
    int strands;
  };
  // The strand count follows the width: 8 for the narrow piles and 16 for 455 mm.
  const Case cases[] = {
      {"English mixed computes in ksi", UnitsOption::english_mixed,
       "K=2 L=40 M=1 C=6,4400 S=0,270,0,0,0,28500,0,0 I=0", "W=12 N=1", 145.0, 8},
      {"metres", UnitsOption::metric_m_kn,
       "K=2 L=12 M=1 C=41000,30000000 S=0,1860000,0,0,0,196000000,0,0 I=0", "W=0.3048 N=1",
       999775.0, 8},
      {"millimetres", UnitsOption::metric_mm_kn,
       "K=2 L=12000 M=1 C=0.041,30 S=0,1.86,0,0,0,196,0,0 I=0", "W=455 N=1", 0.9998000264167786,
       16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h(group({c.first, c.geometry}), c.units);
    h.read();
    EXPECT_EQ(h.in.scratch.prest, c.prest);
    EXPECT_EQ(h.s.layout.ns, c.strands);
  }
}

TEST(RectangularSection, UserGroupsWithVoid) {
  // Two user bar groups of N=4 bars each, with a void of 6 in a 24 square.
  Harness h(group({"K=2 L=30 M=1 C=5,4000 S=60,0,0,0,29000,0,0,0 I=0", "W=24 V=6 N=2",
                   "NG=2 HPI=0", "0.79 9 9 0.5 N=4 D=2", "0.79 9 -9 0 N=4 D=2"}));
  h.read();
  EXPECT_EQ(h.next_marker(), 77);
  // 24^2 less the void pi 6^2 / 4.
  EXPECT_NEAR(h.s.area, 576.0 - 9.0 * kPi, 1e-9);
  EXPECT_NEAR(h.s.torj, rect_torsion_constant(24, 24) - 1296.0 * 0.098174770421875, 1e-9);
  // A void always gives five rings, and their 12-fibre rings add up to its area.
  EXPECT_EQ(h.s.layout.ring_count, 5);
  ASSERT_NE(h.s.rectangular(), nullptr);
  EXPECT_EQ(h.s.rectangular()->void_diameter, 6.0);
  EXPECT_NEAR(12.0 * (h.s.layout.ring_fibre_area[0] + h.s.layout.ring_fibre_area[1] + h.s.layout.ring_fibre_area[2] +
                      h.s.layout.ring_fibre_area[3] + h.s.layout.ring_fibre_area[4]),
              9.0 * kPi, 1e-9);
  // A prestress of 0.5 is a plain bar: mild steel, no prestressing.
  EXPECT_EQ(h.s.layout.groups.material[0], mat::mild);
  // Only mild steel is used, with 8 bars of 0.79.
  EXPECT_EQ(h.s.materials.steel_used, (std::array<bool, 4>{true, false, false, false}));
  EXPECT_NEAR(h.s.materials.material_area[mat::mild], 8 * 0.79, 1e-12);
  EXPECT_EQ(h.s.layout.ns, 8);
  // Group 2 spreads along local 3 from (-9, 9) down to -9.
  EXPECT_EQ(h.s.layout.fibres.coord2[5], -9.0);
  EXPECT_EQ(h.s.layout.fibres.coord3[6], -9.0);
}

// The layout alone: a void of diameter V is five rings of thickness V / 10 at
// mid radii (j + 1/2) V / 10 whose 60 fibres fill pi V^2 / 4; the concrete
// region is the whole rectangle; a standard pile's strands share nothing with
// the bar groups, which stay as the layout before left them.
TEST(RectangularSection, FibreLayoutFromItsBars) {
  // Values left on purpose in the layout passed in, so the checks can see which ones the call
  // overwrites.
  FibreLayout before;
  before.groups.bars = {5, 6, 7};
  before.ring_count = 3;
  before.ring_radius[0] = 99.0;
  before.fibres.coord2[9] = 42.0;
  struct Case {
    const char* what;
    BarLayout layout;
    double void_diameter;
    int ns;
    int rings;
    int first_group_bars;
  };
  // The standard layout lays 8 strand point fibres and keeps the bar groups passed in (5 and 7).
  // The user layout replaces them with 3 and 1 and clears the third group; a rectangle without a
  // void gets one ring.
  const Case cases[] = {{"standard pile with a void", BarLayout::standard, 6.0, 8, 5, 5},
                        {"user groups, no void", BarLayout::user, 0.0, 4, 1, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RectangularGeometry r;
    r.width = 12.0;
    r.depth = 10.0;
    r.void_diameter = c.void_diameter;
    r.bar_layout = c.layout;
    RectangularBars bars;
    if (c.layout == BarLayout::standard) {
      bars.point_fibres = 8;
      bars.strand_cover = 2.0;
      bars.strand_area = 0.25;
    } else {
      r.bar_groups = 2;
      bars.groups.bars = {3, 1};
      bars.groups.run = {BarRun::along_local2, BarRun::along_local3};
      bars.groups.coord2 = {4.0, -2.0};
      bars.groups.coord3 = {3.0, -1.0};
      bars.groups.bar_area = {0.25, 0.25};
      bars.groups.material = {mat::mild, mat::mild};
      bars.point_fibres = bars.bar_fibres = 4;
    }
    const FibreLayout f = rectangular_fibre_layout(before, r, bars);
    EXPECT_EQ(f.ns, c.ns);
    EXPECT_EQ(f.ring_count, c.rings);
    EXPECT_EQ(f.groups.bars[0], c.first_group_bars);
    EXPECT_EQ(f.groups.bars[2], c.layout == BarLayout::standard ? 7 : 0);
    // Fibre 0 is the whole 12 by 10 concrete region, area 120.
    EXPECT_EQ(f.fibres.dim2[0] * f.fibres.dim3[0], 120.0);
    EXPECT_EQ(f.fibres.coord2[9], 42.0);  // past the bars
    double steel = 0.0;
    for (std::size_t i = 1; i <= static_cast<std::size_t>(c.ns); ++i) steel += f.fibres.dim2[i] * f.fibres.dim3[i];
    // Fibres 1 to ns are the steel, each of area 0.25.
    EXPECT_NEAR(steel, 0.25 * c.ns, 1e-14);
    if (c.void_diameter > 0.0) {
      double area = 0.0;
      for (std::size_t j = 0; j < 5; ++j) {
        // Void 6: ring thickness 0.6, mid radii 0.3, 0.9 and so on up to 2.7.
        EXPECT_NEAR(f.ring_radius[j], (static_cast<double>(j) + 0.5) * 0.6, 1e-12);
        area += 12.0 * f.ring_fibre_area[j];
      }
      EXPECT_NEAR(area, kPi * 9.0, 1e-9);
    } else {
      // With no void the ring radii passed in are kept.
      EXPECT_EQ(f.ring_radius[0], 99.0);
    }
  }
}

TEST(CircularSection, ThirtySixInchColumnWithSpiral) {
  // Two layers, each 3 ahead of its bar spec, then a spiral line; the C= of each layer is its
  // cover.
  Harness h(group({"K=1 L=50 M=1 C=4,3605 S=60,0,0,0,29000,0,0,0 I=0",
                   "NL=2 D=36 V=0 TH=0 HPI=0 C=1 T=1", "6 0 N=9 C=3", "8 0 N=8 C=6",
                   "Y=60 S=3 N=4"}));
  h.read();
  EXPECT_EQ(h.next_marker(), 77);
  const auto& s = h.s;
  // The given bars' total steel is shared: 6 bars of area 1.0 become 8 of 0.75 each.
  EXPECT_EQ(s.layout.groups.bars[0], 8);  // 6 bars become 8 of 6/8 the area
  EXPECT_EQ(s.layout.groups.bars_given[0], 6);
  EXPECT_NEAR(s.layout.groups.bar_area[0], 0.75, 1e-15);
  EXPECT_EQ(s.layout.groups.bars[1], 8);
  EXPECT_NEAR(s.layout.groups.bar_area[1], 0.79, 1e-15);
  // The first layer's circle is 36 less twice the cover of 3 less the bar size's diameter; the
  // second uses a cover of 6.
  EXPECT_NEAR(s.layout.groups.layer_diameter[0], 36.0 - 6.0 - 1.128, 1e-12);
  EXPECT_NEAR(s.layout.groups.layer_diameter[1], 36.0 - 12.0 - 1.0, 1e-12);
  EXPECT_EQ(s.layout.ns, 16);
  // 6.0 from the first layer plus 8 * 0.79 from the second.
  EXPECT_NEAR(s.materials.material_area[mat::mild], 6.0 + 6.32, 1e-12);
  EXPECT_DOUBLE_EQ(s.area, 1296.0 * 0.785398163375);
  EXPECT_DOUBLE_EQ(s.riner2, 1679616.0 * 0.0490873852109375);
  EXPECT_DOUBLE_EQ(s.riner3, s.riner2);
  EXPECT_DOUBLE_EQ(s.torj, 2.0 * s.riner2);
  ASSERT_NE(s.circular(), nullptr);
  EXPECT_EQ(s.circular()->confining.bar_dia, 0.5);
  EXPECT_EQ(s.confinement(), Confinement::spiral);
  // The spiral gives the core concrete a curve of 15 points.
  EXPECT_EQ(s.materials.curves.count[mat::core], 15);
  EXPECT_EQ(s.materials.curves.count[mat::mild], 15);  // hardening steel in a confined section
  EXPECT_GT(s.materials.confined.diameter, 0.0);
  EXPECT_LT(s.materials.confined.diameter, 28.872);
  // The plain rings' bounds every 3.6 in; the effective core's edge, about
  // 13.75 in out, splits the fourth: four core rings, then the rest of the
  // fourth and the fifth outside.
  const double x = s.materials.confined.diameter;
  ASSERT_GT(0.5 * x, 10.8);
  ASSERT_LT(0.5 * x, 14.4);
  // Five plain rings plus the one split ring make 6, and 6 rings of 12 fibres make 72 cells.
  EXPECT_EQ(s.layout.ring_count, 6);
  EXPECT_EQ(s.layout.concrete_cell_count, 72);
  EXPECT_EQ(s.layout.core_ring_count, 4);
  EXPECT_NEAR(12.0 * s.layout.ring_fibre_area[3], 0.25 * kPi * (x * x - 21.6 * 21.6), 1e-9);
  // A ring's radius is the root mean square of its bounds, sqrt((ro^2 + ri^2) / 2), written here
  // with diameters over 8.
  EXPECT_NEAR(s.layout.ring_radius[3], std::sqrt((x * x + 21.6 * 21.6) / 8.0), 1e-9);
  EXPECT_NEAR(12.0 * s.layout.ring_fibre_area[4], 0.25 * kPi * (28.8 * 28.8 - x * x), 1e-9);
  EXPECT_NEAR(s.layout.ring_radius[4], std::sqrt((28.8 * 28.8 + x * x) / 8.0), 1e-9);
  EXPECT_NEAR(12.0 * s.layout.ring_fibre_area[5], 0.25 * kPi * (36.0 * 36.0 - 28.8 * 28.8), 1e-9);
  EXPECT_NEAR(s.layout.ring_radius[5], std::sqrt((36.0 * 36.0 + 28.8 * 28.8) / 8.0), 1e-9);
  // Fibre 1, the first layer's first bar, lies on that layer's circle of 28.872.
  EXPECT_NEAR(std::hypot(s.layout.fibres.coord2[1], s.layout.fibres.coord3[1]), 0.5 * 28.872, 1e-9);
  EXPECT_TRUE(h.out.screen.str().empty()) << h.out.screen.str();
}

// The circular section built from its lines alone, without an input file:
// bars rounded up to a multiple of four sharing the layer's steel, the solid
// circle's area and inertia pi D^2 / 4 and pi D^4 / 64, the bars on their
// circle; two layers on one circle stop.
TEST(CircularSection, BuiltFromItsLines) {
  // An empty text: the harness only provides in and its output.
  Harness h("");
  CurrentSection s;
  s.materials.curve_source = CurveSource::default_shapes;
  s.materials.fpc = 4.0;
  s.materials.material_fy[mat::mild] = 60.0;
  s.materials.material_e[mat::mild] = 29000.0;
  s.materials.steel_used = {true, false, false, false};
  CircularSectionLines lines;
  lines.diameter = 24.0;
  // 6 bars on an 18 circle, so each bar should sit 9 from the centre.
  lines.layers = {CircularLayerLine{.bars = 6, .material = mat::mild, .circle = 18.0, .bar_area = 0.79}};
  build_circular_section(h.in, lines, s);
  ASSERT_NE(s.circular(), nullptr);
  EXPECT_EQ(s.circular()->layers, 1);
  EXPECT_EQ(s.layout.groups.bars[0], 8);
  EXPECT_NEAR(s.layout.groups.bar_area[0], 6 * 0.79 / 8, 1e-15);
  EXPECT_NEAR(s.materials.material_area[mat::mild], 6 * 0.79, 1e-15);
  EXPECT_EQ(s.layout.ns, 8);
  EXPECT_NEAR(s.area, std::numbers::pi * 24.0 * 24.0 / 4.0, 1e-6);
  EXPECT_NEAR(s.riner2, std::numbers::pi * std::pow(24.0, 4) / 64.0, 1e-4);
  EXPECT_EQ(s.riner3, s.riner2);
  for (std::size_t i = 1; i <= 8; ++i) EXPECT_NEAR(std::hypot(s.layout.fibres.coord2[i], s.layout.fibres.coord3[i]), 9.0, 1e-12);
  EXPECT_TRUE(h.out.screen.str().empty());

  // Two layers on one circle cannot make a section.
  lines.layers.push_back(lines.layers[0]);
  const auto stop = testing::expect_stop([&](DiagnosticSink& sink) {
    SectionInput in{sink};
    // Group 3 is the segment number that the stop message reports.
    in.group = 3;
    CurrentSection t = s;
    build_circular_section(in, lines, t);
  });
  EXPECT_EQ(stop, (std::vector<std::string>{" *** Error - TWO STEEL LAYERS HAVE THE SAME DIAMETER",
                                            " In the cross section of pile segment   3 (PILE section)"}));
}

// The layout alone: six bars become eight sharing the layer's steel on their
// circle, the shell's 24 fibres follow on its mid-thickness circle with the
// shell's area pi t (D - t), an H-pile inside adds room for its 60 strips,
// and what a circle does not lay out stays as the layout before left it.
TEST(CircularSection, FibreLayoutFromItsLines) {
  CircularSectionLines lines;
  lines.diameter = 30.0;
  lines.shell = 0.5;
  lines.layers = {CircularLayerLine{.bars = 6, .material = mat::mild, .circle = 20.0, .bar_area = 1.0}};
  FibreLayout before;
  // Values left by a previous section that the circle does not lay out and must keep.
  before.groups.bars[1] = 99;  // a second group of the section read before
  before.ring_radius[0] = 7.0;
  struct Case {
    const char* what;
    int hpi;
    bool rings;
    int ns;
  };
  // The shell and bars give 8 + 24 = 32 fibres; an H-pile inside adds its 60 strips to make 92.
  for (const Case& c : {Case{"shell and bars", 0, false, 32}, Case{"with an H-pile inside", 1, true, 92}}) {
    SCOPED_TRACE(c.what);
    lines.hpi = c.hpi;
    const FibreLayout f = circular_fibre_layout(before, lines, c.rings);
    EXPECT_EQ(f.ns, c.ns);
    EXPECT_EQ(f.groups.bars[0], 8);
    EXPECT_EQ(f.groups.bars_given[0], 6);
    EXPECT_DOUBLE_EQ(f.groups.bar_area[0], 6.0 / 8.0);
    EXPECT_EQ(f.groups.bars[1], 99);
    double bars = 0.0, shell = 0.0;
    for (std::size_t i = 1; i <= 32; ++i) {
      const double r = std::hypot(f.fibres.coord2[i], f.fibres.coord3[i]);
      const double a = f.fibres.dim2[i] * f.fibres.dim3[i];
      if (i <= 8) {
        EXPECT_EQ(f.fibres.material[i], mat::mild);
        EXPECT_NEAR(r, 10.0, 1e-12);
        bars += a;
      } else {
        EXPECT_EQ(f.fibres.material[i], mat::tube);
        // Shell fibres sit on the mid-thickness circle (30 - 0.5) / 2 = 14.75.
        EXPECT_NEAR(r, 14.75, 1e-12);
        shell += a;
      }
    }
    EXPECT_NEAR(bars, 6.0, 1e-12);
    // The shell's area is pi t (D - t) = pi * 0.5 * 29.5.
    EXPECT_NEAR(shell, std::numbers::pi * 0.5 * 29.5, 1e-6);
    EXPECT_EQ(f.ring_count, 5);
    // Five rings of 12 fibres cover the concrete between the void and the face.
    double ring_area = 0.0;
    for (std::size_t r = 0; r < 5; ++r) ring_area += 12.0 * f.ring_fibre_area[r];
    if (c.rings) {
      // With rings, the five rings cover the whole circle of diameter 30, an area of pi * 900 / 4.
      EXPECT_NEAR(ring_area, std::numbers::pi * 900.0 / 4.0, 1e-4);
    } else {
      EXPECT_EQ(f.ring_radius[0], 7.0);
    }
  }
}

TEST(CircularSection, SteelTubeAlone) {
  struct Case {
    const char* what;
    std::string text;
    double e;
  };
  // NL=0 with a tube of thickness 0.5 and no concrete; the two cases differ only in how E is
  // found.
  const Case cases[] = {
      {"MATOPT 1 without concrete strength",
       group({"K=1 L=50 M=1 C=0,0 S=0,0,0,36,0,0,0,29000 I=0", "NL=0 D=24 TH=0.5 HPI=0 C=0 T=2"}),
       29000.0},
      {"MATOPT 2 without a concrete curve: E is the tube curve's slope at the origin",
       group({"K=1 L=50 M=2 S=0,0,0,1 I=0", "NC=0", "S4=4,-36,-36,36,36",
              "-0.02 -0.00124 0.00124 0.02 Y=0.00124", "NL=0 D=24 TH=0.5 HPI=0 C=0 T=2"}),
       36.0 / 0.00124},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h(c.text);
    h.read();
    EXPECT_EQ(h.next_marker(), 77);
    const auto& s = h.s;
    // pi t (D - t) with D = 24 and t = 0.5.
    EXPECT_NEAR(s.area, kPi * 0.5 * 23.5, 1e-12);
    EXPECT_EQ(s.layout.ns, 24);
    EXPECT_DOUBLE_EQ(s.torj, 2.0 * s.riner2);
    // Uses the factor times (24^4 - 23^4), that is outer and inner diameters to the fourth power.
    EXPECT_NEAR(s.riner2, (std::pow(24.0, 4) - std::pow(23.0, 4)) * 0.0490873852109375, 1e-9);
    double area = 0.0;
    for (std::size_t i = 1; i <= 24; ++i) {
      EXPECT_EQ(s.layout.fibres.material[i], mat::tube);
      // The 24 tube fibres sit on the mid-thickness circle, 11.75 from the centre.
      EXPECT_NEAR(std::hypot(s.layout.fibres.coord2[i], s.layout.fibres.coord3[i]), 11.75, 1e-9);
      area += s.layout.fibres.dim2[i] * s.layout.fibres.dim3[i];
    }
    EXPECT_NEAR(area, s.area, 1e-9);
    EXPECT_NEAR(s.e, c.e, 1e-6);
  }
}

// The strips alone: an H-pile section's layout is the 60 strips, an H-pile
// inside concrete takes the last 60 fibres after the bars, and the strips'
// area is the shape's 2 bf tf + (d - 2 tf) tw.
TEST(HPileSection, FibreLayoutOfTheStrips) {
  HShapeGeometry h;
  h.web_axis = WebAxis::local3;
  h.depth = 14.0;
  h.flange_width = 14.5;
  h.web_thickness = 0.8;
  h.flange_thickness = 1.0;
  // 2 bf tf + (d - 2 tf) tw with d - 2 tf = 12, giving 29 + 9.6.
  const double shape_area = 2.0 * 14.5 * 1.0 + 12.0 * 0.8;
  FibreLayout before;
  // 8 bars followed by the room for the 60 strips; fibre 69, past that room, carries a marker
  // value.
  before.ns = 68;
  before.fibres.material[8] = mat::mild;
  before.fibres.coord2[69] = 42.0;
  struct Case {
    const char* what;
    bool whole_section;
    int ns;
    std::size_t first_strip;
  };
  for (const Case& c : {Case{"an H-pile section", true, 60, 1}, Case{"inside concrete after 8 bars", false, 68, 9}}) {
    SCOPED_TRACE(c.what);
    // For a whole section the strips start at fibre 1; inside concrete they start after the 8
    // bars.
    const FibreLayout f = h_shape_fibre_layout(before, h, c.whole_section);
    EXPECT_EQ(f.ns, c.ns);
    double area = 0.0;
    for (std::size_t i = c.first_strip; i < c.first_strip + 60; ++i) {
      EXPECT_EQ(f.fibres.material[i], mat::hpile);
      area += f.fibres.dim2[i] * f.fibres.dim3[i];
    }
    EXPECT_NEAR(area, shape_area, 1e-12);
    EXPECT_EQ(f.fibres.coord2[69], 42.0);
    if (!c.whole_section) {
      EXPECT_EQ(f.fibres.material[8], mat::mild);
    }
  }
}

TEST(HPileSection, Hp14x117InBothOrientations) {
  for (int orientation : {2, 3}) {
    SCOPED_TRACE(orientation);
    const std::string or_line = "OR=" + std::to_string(orientation);
    // D=14 U=117 picks the shape from the table, whose values are checked below.
    Harness h(group({"K=3 L=60 M=1 C=4,3600 S=60,270,50,36,29000,28500,29000,29000 I=0",
                     or_line.c_str(), "D=14 U=117"}));
    h.read();
    EXPECT_EQ(h.next_marker(), 77);
    const auto& s = h.s;
    // OR=2 puts the strong inertia 1220 on riner3, and OR=3 puts it on riner2.
    EXPECT_EQ(s.riner3, orientation == 2 ? 1220.0 : 443.0);
    EXPECT_EQ(s.riner2, orientation == 2 ? 443.0 : 1220.0);
    EXPECT_EQ(s.torj, 8.02);
    EXPECT_EQ(s.area, 34.4);
    ASSERT_NE(s.hpile(), nullptr);
    EXPECT_EQ(s.hpile()->h.depth, 14.21);
    EXPECT_EQ(s.hpile()->h.flange_width, 14.885);
    // With no concrete, fpc, Ec and the concrete curve's point count are all zero.
    EXPECT_EQ(s.materials.fpc, 0.0);
    EXPECT_EQ(s.ec(), 0.0);
    EXPECT_EQ(s.materials.curves.count[mat::concrete], 0);
    EXPECT_EQ(s.materials.steel_used, (std::array<bool, 4>{true, false, true, false}));
    EXPECT_EQ(s.layout.ns, 60);
    EXPECT_EQ(s.e, 29000.0);
    EXPECT_TRUE(s.hpile()->h.from_table);
  }
}

// A steel H-pile read after a confined circular section has no confinement:
// its steel stays elastic-perfectly plastic, not the hardening curve of a
// confined section.
TEST(HPileSection, AfterAConfinedSectionItsSteelIsNotHardening) {
  Harness h(group({"K=1 L=50 M=1 C=4,3605 S=60,0,0,0,29000,0,0,0 I=0",
                   "NL=1 D=36 V=0 TH=0 HPI=0 C=1 T=1", "8 0 N=8 C=3", "Y=60 S=3 N=4",
                   "K=3 L=60 M=1 C=0,0 S=0,0,50,0,0,0,29000,0 I=0", "OR=2", "D=14 U=117"}));
  h.read();
  ASSERT_EQ(h.s.confinement(), Confinement::spiral);
  h.read();
  EXPECT_EQ(h.next_marker(), 77);
  EXPECT_EQ(h.s.confinement(), Confinement::none);
  // A four-point curve that tops out at the yield given as the third S= value, 50.
  EXPECT_EQ(h.s.materials.curves.count[mat::hpile], 4);
  EXPECT_EQ(h.s.materials.curves.stress[mat::hpile][3], 50.0);
}

}  // namespace
}  // namespace zandor::section

namespace zandor::section {
namespace {

using testing::group;
using testing::Harness;

TEST(CircularSection, LayerKindsFollowTheMaterialAssigned) {
  {
    SCOPED_TRACE("a prestress of 0.5 is a plain bar: mild values suffice");
    // "0.5 , 8" is prestress 0.5 then 8 bars; at 0.5 the layer stays plain steel.
    Harness h(group({"K=1 L=30 M=1 C=4,3600 S=60,0,0,0,29000,0,0,0 I=0",
                     "NL=1 D=24 C=0 T=1", "0.5 , 8 D=18 A=0.2"}));
    h.read();
    EXPECT_EQ(h.next_marker(), 77);
    EXPECT_EQ(h.s.layout.groups.material[0], mat::mild);
    EXPECT_EQ(h.s.materials.steel_used, (std::array<bool, 4>{true, false, false, false}));
  }
  {
    SCOPED_TRACE("shell and concrete without layers: the 24 shell fibres alone");
    Harness h(group({"K=1 L=30 M=1 C=4,3600 S=0,0,0,36,0,0,0,29000 I=0",
                     "NL=0 D=24 TH=0.5 C=0 T=1"}));
    h.read();
    // NL=0 leaves only the shell's 24 fibres, while E still comes from the concrete's C=.
    EXPECT_EQ(h.s.layout.ns, 24);
    EXPECT_EQ(h.s.e, 3600.0);
    EXPECT_DOUBLE_EQ(h.s.area, 576.0 * 0.785398163375);
  }
  {
    SCOPED_TRACE("user strand curve: the modulus is the slope of its first segment");
    Harness h(group({"K=1 L=30 M=2 S=0,1,0,0 I=0", "NC=3,-2.89,-3.4,0", "-0.0038 -0.002 0",
                     "S2=3,0,200,250", "0 0.007 0.03", "NL=1 D=24 C=0 T=1",
                     "150 , 8 D=18 A=0.153"}));
    h.read();
    EXPECT_EQ(h.next_marker(), 77);
    // The slope of the curve's first segment, from (0, 0) to (0.007, 200).
    EXPECT_NEAR(h.s.materials.material_e[mat::prestressing], 200.0 / 0.007, 1e-9);
    EXPECT_EQ(h.s.materials.material_fy[mat::prestressing], 250.0);
    // The three given points, one of them the origin, mirrored through it: 3 + 2 = 5.
    EXPECT_EQ(h.s.materials.curves.count[mat::prestressing], 5);  // made point-symmetric
    // A prestress of 150 on that first segment gives a strain of 150 / 200 * 0.007.
    EXPECT_NEAR(h.s.layout.fibres.prestrain[1], 150.0 / 200.0 * 0.007, 1e-12);
  }
}

// A bar group or layer is strands when its prestress exceeds 1 ksi, whatever
// the stress unit: in kN/mm^2 a real strand stress lies below 1.0.
// The H-pile switch HPI of a concrete section: 1 lays the H-pile inside (its
// 60 strips after the bars); any positive value drops the strand steel, and
// lets a rectangle go without bar groups, but only 1 lays the H-pile.
TEST(SectionInput, HPileSwitchOfAConcreteSection) {
  constexpr const char* kRound = "K=1 L=30 M=1 C=4,3600 S=60,270,50,0,29000,28500,29000,0 I=0";
  constexpr const char* kRect = "K=2 L=30 M=1 C=4,3600 S=60,270,50,0,29000,28500,29000,0 I=5";
  struct Case {
    const char* what;
    std::string text;
    EmbeddedH switch_read;
    bool laid;
    int ns;
  };
  // HPI=1 lays 8 bars plus 60 strips; HPI=2 is stored as read but lays no shape; the rectangle
  // with NG=0 and HPI=2 has no steel fibres at all.
  const Case cases[] = {
      {"circle, HPI=1", group({kRound, "NL=1 D=36 HPI=1 C=0 T=2", "8 0 N=8 C=3", "OR=2", "D=14 U=117"}),
       EmbeddedH::h_pile, true, 8 + 60},
      {"circle, HPI=2", group({kRound, "NL=1 D=36 HPI=2 C=0 T=2", "8 0 N=8 C=3"}), EmbeddedH{2}, false, 8},
      {"rectangle without groups, HPI=2", group({kRect, "W=24 N=2", "NG=0 HPI=2"}), EmbeddedH{2}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h(c.text);
    h.read();
    EXPECT_EQ(h.next_marker(), 77);
    EXPECT_EQ(h.s.embedded_h(), c.switch_read);
    EXPECT_EQ(h.s.h_shape() != nullptr, c.laid);
    EXPECT_EQ(h.s.layout.ns, c.ns);
    // S= gives a strand strength, yet none of the three cases uses prestressing steel.
    EXPECT_FALSE(h.s.uses_steel(mat::prestressing));
  }
}

TEST(SectionInput, StrandsOrPlainBarsByAPrestressAbove1Ksi) {
  struct Units {
    const char* what;
    UnitsOption units;
    const char* material;  // C= f'c, Ec; S= fy and E of the mild bars and strands
    const char* rect;    // geometry of a 24 in square
    const char* circle;  // geometry of a 24 in circle
    const char* bar;     // area and position of a group's first bar, after the prestress
    const char* layer;   // bars, circle diameter and bar area of a layer, after the prestress
  };
  const Units units[] = {
      {"ksi", UnitsOption::kips_inches, "L=30 M=1 C=4,3600 S=60,270,0,0,29000,28500,0,0 I=0", "W=24 N=2",
       "NL=1 D=24 C=0 T=1", "0.79 9 9", "8 D=18 A=0.2"},
      {"kPa", UnitsOption::metric_m_kn,
       "L=12 M=1 C=27600,24800000 S=414000,1860000,0,0,2.0E8,1.96E8,0,0 I=0", "W=0.61 N=2",
       "NL=1 D=0.61 C=0 T=1", "0.0005 0.225 0.225", "8 D=0.45 A=0.00013"},
      {"kN/mm^2", UnitsOption::metric_mm_kn, "L=12000 M=1 C=0.0276,24.8 S=0.414,1.86,0,0,200,196,0,0 I=0",
       "W=610 N=2", "NL=1 D=610 C=0 T=1", "500 225 225", "8 D=450 A=130"},
  };
  struct Case {
    const char* units;
    double prestress;
    int material;
  };
  // 1 ksi is about 6895 kPa and 0.0069 kN/mm^2: 5000 and 0.005 are below it, 950000 and 0.95
  // above.
  const Case cases[] = {
      {"ksi", 0.5, mat::mild},         {"ksi", 150.0, mat::prestressing},
      {"kPa", 5000.0, mat::mild},      {"kPa", 950000.0, mat::prestressing},
      {"kN/mm^2", 0.005, mat::mild},   {"kN/mm^2", 0.95, mat::prestressing},
  };
  for (const Case& c : cases) {
    // Picks the units row the case names; every case names a row in units.
    const Units& u = *std::find_if(std::begin(units), std::end(units),
                                   [&](const Units& x) { return std::string(x.what) == c.units; });
    // std::to_string writes six decimals, for example 0.500000, which the line reader takes as it
    // stands.
    const std::string p = std::to_string(c.prestress);
    {
      SCOPED_TRACE(std::string("rectangular group, ") + p + " " + c.units);
      // In a rectangular group the prestress follows the bar area and the two coordinates.
      const std::string line = std::string(u.bar) + " " + p + " N=4 D=2";
      const std::string first = std::string("K=2 ") + u.material;
      Harness h(group({first.c_str(), u.rect, "NG=1 HPI=0", line.c_str()}), u.units);
      h.read();
      EXPECT_EQ(h.next_marker(), 77);
      EXPECT_EQ(h.s.layout.groups.material[0], c.material);
    }
    {
      SCOPED_TRACE(std::string("circular layer, ") + p + " " + c.units);
      // In a circular layer the prestress comes first, followed by " , " and the layer's bar
      // count, circle and area.
      const std::string line = p + " , " + u.layer;
      const std::string first = std::string("K=1 ") + u.material;
      Harness h(group({first.c_str(), u.circle, line.c_str()}), u.units);
      h.read();
      EXPECT_EQ(h.next_marker(), 77);
      EXPECT_EQ(h.s.layout.groups.material[0], c.material);
    }
  }
}

}  // namespace
}  // namespace zandor::section
