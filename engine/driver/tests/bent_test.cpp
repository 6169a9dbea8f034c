// Bridge bent, wall and stiffness-run generation and the member list.
#include "zandor/driver/bent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "structure_geometry_fixture.h"

namespace zandor::driver {

// Google Test finds this overload by argument-dependent lookup because it sits in Member's
// namespace, so a failed comparison of Member lists prints each member as node_i-node_j
// (property).
void PrintTo(const Member& m, std::ostream* os) { *os << m.node_i << "-" << m.node_j << " (" << m.property << ")"; }

namespace {

using testing_support::GeometryRun;

// A 3 x 3 group at 15 in both directions: a 5 x 5 cap grid ending at node 25.
std::unique_ptr<GeometryRun> pier_run(const std::string& structure_line, int columns, int c, int b1, int b2,
                                      double w) {
  // The text fixes the 3 x 3 group at spacing 15; the column count, the column, span and
  // cantilever subdivisions and the cantilever length are written into run->s directly rather than
  // left to the STRUCT line.
  auto run = std::make_unique<GeometryRun>("STRUCT\n" + structure_line + "\n", 3, 3, std::vector<double>{15, 15},
                                           std::vector<double>{15, 15});
  run->s.kind = model::StructureType::pier;
  run->s.columns = columns;
  run->s.column_nodes = c;
  run->s.span_nodes = b1;
  run->s.cantilever_nodes = b2;
  run->s.cantilever_length = w;
  return run;
}

// ibeam begins with the g.connectors column-to-cap connectors; everything after them is the frame
// itself (columns, cap beam, cantilevers), which is what the member-list tests compare.
std::vector<Member> frame_members(const StructureGeometry& g) {
  return {g.ibeam.begin() + g.connectors, g.ibeam.end()};
}

TEST(Bent, TwoColumnPier) {
  auto owner = pier_run(" N=2 C=3 B=3 O=5 S=20 H=18", 2, 3, 3, 0, 0.0);
  auto& run = *owner;
  const auto g = run.geometry();
  EXPECT_EQ(g.counts.cap_nodes, 25);
  // 25 grid nodes, then C + 2 = 5 nodes down column 1 (4 elements of 18 / 4 = 4.5), B1 = 3 span
  // nodes at steps of 20 / 4 = 5 between the column tops, and 5 for column 2: 25 + 5 + 3 + 5 = 38.
  ASSERT_EQ(g.counts.nodes, 38);
  struct Node {
    int n;
    double x, z;
  };
  const Node nodes[] = {{26, 5, 0},    {27, 5, -4.5}, {29, 5, -13.5}, {30, 5, -18}, {31, 10, -18},
                        {32, 15, -18}, {33, 20, -18}, {34, 25, 0},     {38, 25, -18}};
  for (const auto& n : nodes) {
    SCOPED_TRACE(n.n);
    const auto i = static_cast<std::size_t>(n.n - 1);
    EXPECT_DOUBLE_EQ(run.x[i], n.x);
    EXPECT_DOUBLE_EQ(run.y[i], 15.0);
    EXPECT_DOUBLE_EQ(run.z[i], n.z);
    // Every generated node, the column bases included, must get an equation number for its first
    // degree of freedom.
    EXPECT_NE(run.equations[i][0], model::no_equation);
  }
  // Column elements carry set 2 and cap beam elements set 3, with set 4 on the element from 31 to
  // 32; each column runs base to top, and the cap beam runs from column 1's top 30 through the
  // span nodes to column 2's top 38.
  const std::vector<Member> expected{{26, 27, 2}, {27, 28, 2}, {28, 29, 2}, {29, 30, 2}, {30, 31, 3},
                                     {31, 32, 4}, {32, 33, 3}, {33, 38, 3}, {34, 35, 2}, {35, 36, 2},
                                     {36, 37, 2}, {37, 38, 2}};
  EXPECT_EQ(frame_members(g), expected);

  // Base 26 at X = 5 between grid columns at 0 and 7.5 (the nearer), on the
  // centre row Y = 15: grid rows 22.5, 15, 7.5 around it.
  ASSERT_EQ(g.connectors, 8);
  // Connectors carry set 1; eight in all, and the first four all start at base 26.
  const std::vector<Member> first{{26, 20, 1}, {26, 17, 1}, {26, 13, 1}, {26, 4, 1}};
  EXPECT_EQ(std::vector<Member>(g.ibeam.begin(), g.ibeam.begin() + 4), first);
  // The member list must not outgrow the capacity the geometry reserved for it.
  EXPECT_LE(static_cast<int>(g.ibeam.size()), g.member_capacity);

  // The summary counts elements, not interior nodes (C = 3 and B1 = 3 both print 4), and shows
  // lengths in inches under the default units.
  const std::string report = run.report_text.str();
  EXPECT_NE(report.find("\n"
                        " **************** STRUCTURAL SUMMARY *****************\n"
                        "\n"
                        " TYPE OF STRUCTURE                       = PIER STRUCTURE    \n"
                        " NUMBER OF COLUMNS                       =          2\n"
                        " NUMBER OF ELEMENTS PER COLUMN           =          4\n"
                        " SPACING BETWEEN COLUMNS                 =     20.000 (in)\n"
                        " HEIGHT OF THE COLUMNS                   =     18.000 (in)\n"
                        " OFFSET FROM PILE CAP TO FIRST COLUMN    =      5.000 (in)\n"
                        " NUMBER OF ELEMENTS PER SPAN             =          4\n"
                        " Number of bearing pad locations specified  =    0\n"
                        "\n"
                        " *****************************************************\n"
                        "\n"),
            std::string::npos);
}

TEST(Bent, PierWithCantilevers) {
  auto owner = pier_run(" N=2 C=3 B=3 1 W=6 O=5 S=20 H=18", 2, 3, 3, 1, 6.0);
  auto& run = *owner;
  const auto g = run.geometry();
  // B2 = 1 gives two cantilever elements per side: nodes 31, 32 come before the span nodes and 41,
  // 42 after column 2, so 38 + 4 = 42.
  ASSERT_EQ(g.counts.nodes, 42);
  // The cantilever sub-length is W / (B2 + 1) = 3: the left tip stands at O - W = 5 - 6 = -1 and
  // its next node at 2; on the right, 25 + 3 = 28 and 25 + 6 = 31.
  const std::vector<std::pair<int, double>> beam{{31, -1}, {32, 2},  {33, 10}, {34, 15},
                                                 {35, 20}, {36, 25}, {41, 28}, {42, 31}};
  for (const auto& [n, x] : beam) {
    SCOPED_TRACE(n);
    EXPECT_DOUBLE_EQ(run.x[static_cast<std::size_t>(n - 1)], x);
  }
  EXPECT_DOUBLE_EQ(run.z[35], 0.0);  // node 36: base of column 2
  // Cantilever elements take the cap beam set negated (-3); the left arm runs from its tip 31 in
  // to column 1's top 30, and the right arm runs out from column 2's top 40 to its tip 42.
  const std::vector<Member> expected{{26, 27, 2}, {27, 28, 2}, {28, 29, 2}, {29, 30, 2}, {31, 32, -3},
                                     {32, 30, -3}, {30, 33, 3}, {33, 34, 4}, {34, 35, 3}, {35, 40, 3},
                                     {36, 37, 2}, {37, 38, 2}, {38, 39, 2}, {39, 40, 2}, {40, 41, -3},
                                     {41, 42, -3}};
  EXPECT_EQ(frame_members(g), expected);
  EXPECT_NE(run.report_text.str().find(" LENGTH OF CANTILIVERS OFF OUTER COLUMNS =      6.000 (in)\n"
                                       " NUMBER OF ELEMENTS PER CANTILIVER        =          2\n"),
            std::string::npos);
}

TEST(Bent, TaperedColumnsAndCantilevers) {
  // T1 = 3 (three column elements, sets 2, 3, 4), T2 = 2 (two cantilever
  // elements): cap beam set T1 + 2 = 5, centre 6; cantilevers 7 at the root and 8 at the tip.
  auto owner = pier_run(" N=2 B=1 1 W=6 O=5 S=20 H=18", 2, 2, 1, 1, 6.0);
  auto& run = *owner;
  // The taper counts go on run.s after construction and before geometry(), which uses them to
  // number the property sets.
  run.s.column_taper = 3;
  run.s.cantilever_taper = 2;
  const auto g = run.geometry();
  // Node order: column 1 is 26..29, then the left cantilever 30 (tip) and 31, the single span node
  // 32, column 2 33..36, and the right cantilever 37 and 38 (tip); on each side the tip element
  // gets -8 and the root element -7.
  const std::vector<Member> expected{{26, 27, 2}, {27, 28, 3}, {28, 29, 4}, {30, 31, -8}, {31, 29, -7},
                                     {29, 32, 6}, {32, 36, 5}, {33, 34, 2}, {34, 35, 3}, {35, 36, 4},
                                     {36, 37, -7}, {37, 38, -8}};
  EXPECT_EQ(frame_members(g), expected);
}

TEST(Bent, FreeStandingColumns) {
  auto owner = pier_run(" N=2 C=0 B=-1 O=5 S=20 H=18", 2, 0, -1, 0, 4.0);
  auto& run = *owner;
  const auto g = run.geometry();
  // One element per column (C = 0) and no cap beam: 25 + 2 + 2 = 29 nodes.
  EXPECT_EQ(g.counts.nodes, 29);
  const std::vector<Member> expected{{26, 27, 2}, {28, 29, 2}};
  EXPECT_EQ(frame_members(g), expected);
  // With no cap beam, the cantilever length of 4.0 given in the fields is reset to zero.
  EXPECT_DOUBLE_EQ(run.s.cantilever_length, 0.0);
  EXPECT_NE(run.report_text.str().find(" NUMBER OF ELEMENTS PER SPAN             =          0\n"),
            std::string::npos);
}

// Any negative B1 means no cap beam; the reserved member list still holds the
// columns and their connectors.
TEST(Bent, FreeStandingColumnsFitTheirMemberList) {
  auto owner = pier_run(" N=3 C=0 B=-3 O=7.5 S=7.5 H=18", 3, 0, -3, 0, 0.0);
  auto& run = *owner;
  const auto g = run.geometry();
  // Three columns of one element each and four connectors per base: 3 frame members and 12
  // connectors.
  EXPECT_EQ(frame_members(g).size(), 3u);
  EXPECT_EQ(g.connectors, 12);
  EXPECT_LE(static_cast<int>(g.ibeam.size()), g.member_capacity);
}

TEST(Bent, StiffnessRunNodeAtTheCapCentre) {
  // 2 x 2 group: the load node stands on grid node 7 and is tied to the four
  // grid nodes around it, never to node 7 itself.
  GeometryRun run("", 2, 2, {10}, {8});
  // The run asks only for the foundation's stiffness: the text is empty, and the geometry adds one
  // load node to the 3 x 3 cap grid.
  run.stiffness_run = true;
  const auto g = run.geometry();
  ASSERT_EQ(g.counts.nodes, 10);
  // The load node stands at the group's centre, half of the 10 by 8 spacing: (5, 4).
  EXPECT_DOUBLE_EQ(run.x[9], 5.0);
  EXPECT_DOUBLE_EQ(run.y[9], 4.0);
  const std::vector<Member> expected{{10, 9, 1}, {10, 8, 1}, {10, 5, 1}, {10, 6, 1}};
  // The whole member list is the four connectors; there is no frame member.
  EXPECT_EQ(g.ibeam, expected);
  // The stiffness run sets one column of its own.
  EXPECT_EQ(run.s.columns, 1);
  EXPECT_NE(run.report_text.str().find(" STIFFNESS OF FOUNDATION REQUESTED - NO STRUCTURE EXISTS\n"),
            std::string::npos);
}

TEST(Bent, RetainingWallFollowsItsLayers) {
  // Layers 0..4 (2 elements) and 4..10 (3 elements) with the water table at 7
  // inside the second: 2 + 6 = 8 elements, C = 7. Option 1: no zero-pressure point.
  GeometryRun run(
      "RETAIN\n"
      " N=1 C=1 S=0 H=10 A=0 1\n"
      " A=100 J=1 I=100 100 E=3000\n"
      " A=100 J=1 I=100 100 E=3000\n"
      " O=1 S=0 L=2\n"
      " A=90 S=0 H=7 G=0.0000624\n"
      " T=4 S=2 P=0 30 0 G=0.00012 0.00013\n"
      " T=6 S=3 P=0 30 0 G=0.00012 0.00013\n"
      "LOAD\n",
      2, 2, {10}, {8});
  run.s.kind = model::StructureType::retaining_wall;
  run.s.columns = 1;
  run.s.column_nodes = 1;
  const auto g = run.geometry();
  // geometry() replaces the column_nodes given above with the count the layers call for: 8
  // elements, so 7 interior nodes.
  EXPECT_EQ(run.s.column_nodes, 7);
  ASSERT_EQ(g.counts.nodes, 9 + 9);
  // From the top down: the first layer's 4 in steps of 2, then the second layer's 6 in steps of 1
  // down to 10, through the water table depth 7.
  const std::vector<double> z{0, -2, -4, -5, -6, -7, -8, -9, -10};
  for (std::size_t m = 0; m < z.size(); ++m) {
    SCOPED_TRACE(m);
    EXPECT_NEAR(run.z[9 + m], z[m], 1e-12);
    // The wall stands at X = 5, midway between the two pile columns 10 apart.
    EXPECT_DOUBLE_EQ(run.x[9 + m], 5.0);
  }
  EXPECT_EQ(frame_members(g).size(), 8u);
  EXPECT_NE(run.report_text.str().find(" TYPE OF STRUCTURE                       = RETAINING WALL    \n"),
            std::string::npos);
}

TEST(Bent, CohesiveTopLayerAddsTheZeroPressureNode) {
  // One layer 0..40 in two sublayers, option 2, c = 0.0005, phi 30, gamma 0.00012:
  // zero pressure at 40 - 2c / (gamma sqrt K) = 25.566, a wall node of its own.
  GeometryRun run(
      "RETAIN\n"
      " N=1 H=40 A=0 0\n"
      " A=100 J=1 I=100 100 E=3000\n"
      " O=2 L=1\n"
      " A=90\n"
      " T=40 S=2 P=0.0005 30 0 G=0.00012 0.00013\n",
      2, 2, {10}, {8});
  run.s.kind = model::StructureType::retaining_wall;
  run.s.columns = 1;
  run.geometry();
  // The two sublayers give one interior node at 20, and the zero-pressure depth adds a second, so
  // column_nodes becomes 2.
  EXPECT_EQ(run.s.column_nodes, 2);
  EXPECT_NEAR(run.z[10], -20.0, 1e-12);
  // Worked: 2 x 0.0005 / (0.00012 x 0.57735) = 14.434, so the node stands 40 - 14.434 = 25.566
  // down, with sqrt K = sqrt(1/3) for phi 30.
  EXPECT_NEAR(run.z[11], -(40 - 2.0 * 0.0005 / (0.00012 * std::sqrt(1.0 / 3.0))), 1e-9);
  EXPECT_NEAR(run.z[12], -40.0, 1e-12);
}

TEST(Bent, WallTopIsWhereItsLayersEnd) {
  // The layers, 4 + 6 = 10, make the stem: its nodes stand at the layers'
  // boundaries and its top where the last layer ends.
  GeometryRun run(
      "RETAIN\n"
      " N=1 H=10 A=0 0\n"
      " A=100 J=1 I=100 100 E=3000\n"
      " O=1 L=2\n"
      " A=90\n"
      " T=4 S=1 P=0 30 0 G=0.00012 0.00013\n"
      " T=6 S=2 P=0 30 0 G=0.00012 0.00013\n",
      2, 2, {10}, {8});
  run.s.kind = model::StructureType::retaining_wall;
  run.s.columns = 1;
  const auto g = run.geometry();
  // One element in the first layer and two in the second make three elements, with interior nodes
  // at 4 and 7: 9 grid + 4 wall nodes = 13.
  ASSERT_EQ(run.s.column_nodes, 2);
  EXPECT_NEAR(run.z[9], 0.0, 1e-12);
  EXPECT_NEAR(run.z[10], -4.0, 1e-12);
  EXPECT_NEAR(run.z[11], -7.0, 1e-12);
  EXPECT_NEAR(run.z[12], -10.0, 1e-12);
  EXPECT_EQ(g.counts.nodes, 13);
}

TEST(Bent, HighMastArmOnTheLeftOnly) {
  GeometryRun run("MAST\n N=1 C=1 W=6 H=30 B=0 1\n", 2, 2, {10}, {8});
  run.s.kind = model::StructureType::high_mast;
  run.s.columns = 1;
  run.s.column_nodes = 1;
  run.s.cantilever_nodes = 1;
  run.s.cantilever_length = 6;
  const auto g = run.geometry();
  ASSERT_EQ(g.counts.nodes, 14);  // pole 10..12, arm 13 (tip at X = -1) and 14
  // The arm's tip stands at 5 - 6 = -1 and its inner node at -1 + 3 = 2.
  EXPECT_DOUBLE_EQ(run.x[12], -1.0);
  EXPECT_DOUBLE_EQ(run.x[13], 2.0);
  // Arm elements carry the negated set -3 and run from tip 13 in to the pole's top 12.
  const std::vector<Member> expected{{10, 11, 2}, {11, 12, 2}, {13, 14, -3}, {14, 12, -3}};
  EXPECT_EQ(frame_members(g), expected);
  EXPECT_NE(run.report_text.str().find(" TYPE OF STRUCTURE                       = HIGH MAST LIGHTING\n"),
            std::string::npos);
}

TEST(Bent, CantileverOnAWallIsDropped) {
  GeometryRun run("SOUND\n N=1 C=1 H=10\n", 2, 2, {10}, {8});
  run.s.kind = model::StructureType::sound_wall;
  run.s.columns = 1;
  run.s.column_nodes = 1;
  run.s.cantilever_nodes = 1;
  run.s.cantilever_length = 5.0;
  const auto g = run.geometry();
  // A sound wall takes no cantilever: the length is reset to zero and no arm nodes are made,
  // leaving 9 grid + 3 column nodes = 12.
  EXPECT_DOUBLE_EQ(run.s.cantilever_length, 0.0);
  EXPECT_EQ(g.counts.nodes, 12);
  // No member may reach past the node count, as one to a dropped arm node would.
  for (const Member& m : g.ibeam) EXPECT_LE(m.node_j, g.counts.nodes);
  EXPECT_NE(run.report_text.str().find(" *** Warning - Cantilever length W is not used for a SOUND WALL - set to 0.0"),
            std::string::npos);
}

TEST(Bent, UnitsOption3SummaryInFeetCoordinatesInInches) {
  auto owner = pier_run(" N=2 C=0 B=0 W=24 O=1 S=2 H=3", 2, 0, 0, 0, 24.0);
  auto& run = *owner;
  // Worked: O = 1 ft puts column 1 at 12 in, H = 3 puts its top at -36, S = 2 puts column 2 at 12
  // + 24 = 36, and W = 24 puts the tip at 12 - 24 = -12, which the summary prints as 2.000 ft.
  run.control.units = model::UnitsOption::english_mixed;
  run.geometry();
  const std::string report = run.report_text.str();
  EXPECT_NE(report.find(" SPACING BETWEEN COLUMNS                 =      2.000 (ft)\n"
                        " HEIGHT OF THE COLUMNS                   =      3.000 (ft)\n"
                        " OFFSET FROM PILE CAP TO FIRST COLUMN    =      1.000 (ft)\n"),
            std::string::npos);
  EXPECT_NE(report.find(" LENGTH OF CANTILIVERS OFF OUTER COLUMNS =      2.000 (ft)\n"), std::string::npos);
  EXPECT_DOUBLE_EQ(run.x[25], 12.0);   // base of column 1
  EXPECT_DOUBLE_EQ(run.z[26], -36.0);  // its top
  EXPECT_DOUBLE_EQ(run.x[27], -12.0);  // cantilever tip
  EXPECT_DOUBLE_EQ(run.x[28], 36.0);   // base of column 2
}

TEST(Bent, BadSpacingOrHeightStops) {
  struct Case {
    const char* what;
    const char* line;
    int columns;
    std::vector<const char*> messages;
  };
  const Case cases[] = {
      {"spacing", " N=2 S=0 H=10", 2, {" *** ERROR - SPACING between columns MUST BE GREATER than 0.0"}},
      {"height", " N=1 H=0", 1, {" *** ERROR - HEIGHT of Columns MUST be GREATER THAN 0.0"}},
      {"both", " N=2 S=-1 H=-1", 2,
       {" *** ERROR - SPACING between columns MUST BE GREATER than 0.0",
        " *** ERROR - HEIGHT of Columns MUST be GREATER THAN 0.0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto owner = pier_run(c.line, c.columns, 0, 0, 0, 0.0);
  auto& run = *owner;
    // geometry() throws RunStop only after its checks have written their messages, so the case
    // with both faults finds both.
    EXPECT_THROW(run.geometry(), RunStop);
    for (const char* m : c.messages) EXPECT_NE(run.report_text.str().find(m), std::string::npos);
  }
}

TEST(Bent, NegativeSubdivisionsStop) {
  struct Case {
    const char* what;
    int c, b1, b2;
    double w;
    const char* message;
  };
  const Case cases[] = {
      {"column", -1, 0, 0, 0.0, " *** ERROR - NUMBER OF ELEMENTS PER COLUMN MUST BE 1 OR MORE"},
      {"cantilever", 1, 1, -1, 6.0, " *** ERROR - NUMBER OF ELEMENTS PER CANTILEVER MUST BE 1 OR MORE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto owner = pier_run(" N=2 O=5 S=20 H=18", 2, c.c, c.b1, c.b2, c.w);
    auto& run = *owner;
    EXPECT_THROW(run.geometry(), RunStop);
    EXPECT_NE(run.report_text.str().find(c.message), std::string::npos);
  }
}

TEST(GenCapBeamNodes, NodesMoveOntoBearings) {
  // Two columns at 5 and 25, three span nodes at 10, 15, 20 (sub-length 5),
  // no cantilevers: list = tip, column 1, span, column 2, tip.
  struct Case {
    const char* what;
    int bearings;
    double offset;
    std::vector<double> spacings;
    std::vector<double> expected;
  };
  // Pads stand at column 1 plus the offset, then at the running sum of the spacings: offset 4 with
  // spacings 6, 6 gives 9, 15 and 21, which replace 10, keep 15 and replace 20; a pad at 5 + 40 =
  // 45 lies past the tip at 25.
  const Case cases[] = {
      {"near a regular node", 1, 4, {}, {5, 5, 9, 15, 20, 25, 25}},
      {"far from it: the node before moves", 1, 6, {}, {5, 5, 11, 15, 20, 25, 25}},
      {"on a column: nothing moves", 1, 0.3, {}, {5, 5, 10, 15, 20, 25, 25}},
      {"short of the next column: the last node moves", 1, 19.3, {}, {5, 5, 10, 15, 24.3, 25, 25}},
      {"three pads", 3, 4, {6, 6}, {5, 5, 9, 15, 21, 25, 25}},
      {"beyond the right tip: ignored", 1, 40, {}, {5, 5, 10, 15, 20, 25, 25}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    model::StructureControl s;
    s.kind = model::StructureType::pier;
    s.columns = 2;
    s.spacing = 20;
    s.span_nodes = 3;
    s.bearings = c.bearings;
    s.bearing_offset = c.offset;
    s.bearing_spacings = c.spacings;
    // The second argument puts column 1 at X = 5; with no cantilevers, each tip in the list
    // coincides with its column.
    const auto list = gen_cap_beam_nodes(s, 5.0);
    ASSERT_EQ(list.size(), c.expected.size());
    for (std::size_t i = 0; i < list.size(); ++i) EXPECT_NEAR(list[i], c.expected[i], 1e-12) << i;
  }
}

TEST(Bent, BearingsPlaceTheCapBeamNodes) {
  auto owner = pier_run(" N=2 C=0 B=3 O=5 S=20 H=18", 2, 0, 3, 0, 0.0);
  auto& run = *owner;
  run.s.bearings = 1;
  run.s.bearing_offset = 6;
  run.geometry();
  // With C = 0, column 1 is nodes 26 and 27, so index 27 is node 28, the first span node, moved
  // from 10 to the pad at 5 + 6 = 11.
  EXPECT_DOUBLE_EQ(run.x[27], 11.0);  // first span node moved onto the pad
  EXPECT_DOUBLE_EQ(run.x[28], 15.0);
  EXPECT_NE(run.report_text.str().find(" Number of bearing pad locations specified  =    1\n"
                                       " Offset from the left column to start bearing pads =  6.00     (in)\n"),
            std::string::npos);
}

}  // namespace
}  // namespace zandor::driver
