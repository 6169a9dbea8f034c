/*
 * Tests how a pile's segment groups and its pile line are read into PileData and into the section
 * slots of SectionTables. Each case writes deck text with the segment groups first and the pile
 * line after them, and runs it through read_pile_data. It then checks the slots filled, the pile
 * line's values, which segment owns each element, the Gauss rules, and any warning or stop
 * message. PileFixture holds the Harness that parses the text and the tables the segments land in,
 * so every read in a test shares one reader and one set of slots. The call order matters: the
 * groups are read first, then one card advance, then the pile line.
 */
#include <gtest/gtest.h>

#include "zandor/common/testing/test_paths.h"

#include <cmath>
#include <filesystem>
#include <string_view>

#include "zandor/section/testing/input_testing.h"
#include "zandor/deck/pile_section_deck.h"

namespace zandor::section {
namespace {

using testing::expect_stop;
using testing::Harness;

// Only the length and the C= pair differ between the two segment lines, so together they make a
// pile 100 long with a 30 then a 70 segment.
constexpr const char* kSegment30 = "L=30 M=1 C=6,4400 S=0,270,0,0,0,28500,0,0 K=2 I=0";
constexpr const char* kSegment70 = "L=70 M=1 C=5,4000 S=0,270,0,0,0,28500,0,0 K=2 I=0";

// The segments' groups and the pile line after them, read into the deck's
// records, then taken as the engine takes them.
PileData read_pile_data(Harness& h, SectionInput& in, SectionTables& tables, const PileDataRun& run) {
  // Exactly run.nseg groups are taken from the harness in deck order, so the first group becomes
  // segment 1.
  std::vector<deck::SectionGroup> groups;
  for (int k = 0; k < run.nseg; ++k) groups.push_back(h.next_group());
  // The returned segment lengths are what pile_data_from_line uses to assign elements to segments;
  // the groups themselves end up in the slots of tables.
  const std::vector<double> lengths = read_pile_segments(in, {{}, groups}, tables, run);
  // Moves the reader onto the pile line's card, which read_pile_line then parses.
  h.source.reader.read_card();
  return pile_data_from_line(deck::read_pile_line(h.source.reader), lengths, run, in.sink, in.units);
}

// Bundles the harness and the section tables so that a test can read and then inspect both.
struct PileFixture {
  explicit PileFixture(std::string text, model::UnitsOption units = model::UnitsOption::kips_inches)
      : h(std::move(text), units) {}
  // Fixes nlopt at 2 and passes the fixture's current partial_fixity, so a test that changes that
  // field before calling run sees the new factor.
  PileData run(int nseg, int nodes, double ground = 0.0) {
    return read_pile_data(h, h.in, tables,
                          {.nlopt = 2, .nseg = nseg, .nodes_per_pile = nodes, .ground_elevation = ground,
                           .partial_fixity = partial_fixity});
  }
  double partial_fixity = 1.0;
  Harness h;
  SectionTables tables;
};

TEST(ReadPileData, TwoSegmentsStoredAndElementsAssigned) {
  PileFixture f(std::string(kSegment30) + "\nW=18 N=1\n" + kSegment70 + "\nW=24 D=30 N=1\n" +
                "F=0 Z=2 S=4 C=1 P=1 A=0.8\nX=77\n");
  // 11 nodes make 10 elements over the 100 long pile, so each element is 10 long.
  const PileData d = f.run(2, 11);
  // Getting the marker 77 back shows the read stopped right after the pile line.
  EXPECT_EQ(f.h.next_marker(), 77);

  // Slots 1 and 2 hold the segments.
  ASSERT_NE(f.tables.slot(1).rectangular(), nullptr);
  ASSERT_NE(f.tables.slot(2).rectangular(), nullptr);
  EXPECT_EQ(f.tables.slot(1).rectangular()->width, 18.0);
  EXPECT_EQ(f.tables.slot(2).rectangular()->depth, 30.0);
  EXPECT_EQ(f.tables.slot(2).xpl, 70.0);
  // The equivalent diameter of each segment: the circle of the same area.
  EXPECT_NEAR(f.tables.slot(1).dia, 2.0 * std::sqrt(18.0 * 18.0 / kPi), 1e-12);
  // 24 by 30 gives an area of 720, taken as a circle of that area.
  EXPECT_NEAR(f.tables.slot(2).dia, 2.0 * std::sqrt(24.0 * 30.0 / kPi), 1e-12);
  EXPECT_EQ(d.pile_length, 100.0);
  // The pile line's keys as read here: Z= sets cap_gap, S= sets free_length_subelements, C= and P=
  // set the two cap flags, A= sets axeff, and F=0 leaves no free height.
  EXPECT_EQ(d.cap_gap, 2.0);
  EXPECT_EQ(d.free_height, 0.0);
  EXPECT_EQ(d.kfix, 1);
  EXPECT_EQ(d.free_length_subelements, 4);
  EXPECT_EQ(d.cap_bearing, 1);
  EXPECT_EQ(d.cap_lateral, 1);
  EXPECT_EQ(d.axeff, 0.8);
  EXPECT_EQ(d.element_length, 10.0);
  // h = 100 / 10: segment 1 holds elements 1 to 3, segment 2 elements 4 to 10.
  const std::array<int, 10> want{1, 1, 1, 2, 2, 2, 2, 2, 2, 2};
  for (std::size_t e = 0; e < 10; ++e) EXPECT_EQ(d.element_segment[e], want[e]) << e;

  // Gauss rules: two points at +-1/sqrt(3); every rule's weights sum to 2.
  EXPECT_NEAR(d.gauss.points[1][0], -1.0 / std::sqrt(3.0), 1e-15);
  EXPECT_NEAR(d.gauss.points[1][1], 1.0 / std::sqrt(3.0), 1e-15);
  // The third slot of the two-point rule is unused and holds 0.
  EXPECT_EQ(d.gauss.points[1][2], 0.0);
  // Rule n is stored at index n - 1 and uses its first n entries; all 25 rules are checked.
  for (std::size_t n = 1; n <= 25; ++n) {
    double sum = 0.0, x4 = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      sum += d.gauss.weights[n - 1][i];
      x4 += d.gauss.weights[n - 1][i] * std::pow(d.gauss.points[n - 1][i], 4);
      if (i > 0) {
        // Within each rule the points must rise strictly.
        EXPECT_GT(d.gauss.points[n - 1][i], d.gauss.points[n - 1][i - 1]);
      }
    }
    EXPECT_NEAR(sum, 2.0, 1e-13) << n;
    // An n-point rule is exact up to degree 2n - 1, so x^4 (whose integral over -1 to 1 is 2/5) is
    // checked only from n = 3, where the degree reaches 5.
    if (n >= 3) {
      EXPECT_NEAR(x4, 0.4, 1e-13) << n;  // exact for degree 2n - 1
    }
  }

}

TEST(ReadPileData, SegmentsAndFreeLength) {
  struct Case {
    const char* what;
    double l1, l2;
    const char* line;
    int nodes;
    double ground;
    model::UnitsOption units;
    double z, h;
    std::vector<int> segments;
  };
  // Case 1: 25 over elements of 10 is 2.5 and rounds up to 3. Case 2: with 9 elements and F=20,
  // segment 1 takes only the first element. Case 4: E=110 over a ground of 100 gives a free height
  // of 10, and F=3 is ignored.
  const Case cases[] = {
      {"25 and 75: 2.5 elements round up", 25, 75, "H=1", 11, 0, model::UnitsOption::kips_inches,
       0, 10, {1, 1, 1, 2, 2, 2, 2, 2, 2, 2}},
      {"free length equal to segment 1 owns element 1 alone", 20, 80, "F=20", 10, 0,
       model::UnitsOption::kips_inches, 20, 10, {1, 2, 2, 2, 2, 2, 2, 2, 2}},
      {"cap elevation below the ground: embedded cap", 30, 70, "E=-5", 11, 0,
       model::UnitsOption::kips_inches, -5, 10, {1, 1, 1, 2, 2, 2, 2, 2, 2, 2}},
      {"E= replaces F=", 30, 70, "F=3 E=110", 11, 100, model::UnitsOption::kips_inches, 10,
       10, {1, 1, 1, 2, 2, 2, 2, 2, 2, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // 128 bytes is room enough for one formatted segment line.
    char l1[128], l2[128];
    std::snprintf(l1, sizeof l1, "L=%g M=1 C=6,4400 S=0,270,0,0,0,28500,0,0 K=2 I=0", c.l1);
    std::snprintf(l2, sizeof l2, "L=%g M=1 C=6,4400 S=0,270,0,0,0,28500,0,0 K=2 I=0", c.l2);
    // Both segments use W=18; each case changes only the lengths and the pile line.
    PileFixture f(std::string(l1) + "\nW=18 N=1\n" + l2 + "\nW=18 N=1\n" + c.line + "\n", c.units);
    const PileData d = f.run(2, c.nodes, c.ground);
    EXPECT_EQ(d.free_height, c.z);
    EXPECT_NEAR(d.element_length, c.h, 1e-12);
    for (std::size_t e = 0; e < c.segments.size(); ++e)
      EXPECT_EQ(d.element_segment[e], c.segments[e]) << e;
  }
}

// Segments of 84 and 396 under 21 nodes (20 elements): the first ends on
// its fourth element's mid-point (3.5 elements), which it takes as it takes
// a half everywhere else. The same pile in metres, 2.1336 and 10.0584, and
// at other scales gives 2.1336 / 0.6096 = 3.4999999999999996 or
// 3.5000000000000004 (the reader converts no length, so the values are
// typed here as they stand in each option's file). A segment 0.1 shorter or
// longer is off the tie.
TEST(ReadPileData, ASegmentEndingOnAnElementsMidPointTakesItAtEveryScale) {
  struct Case {
    const char* l1;
    const char* l2;
    int first;  // elements of segment 1
  };
  // 84 + 396 = 480 over 20 elements gives h = 24. 84 / 24 = 3.5, so segment 1 takes 4 elements;
  // 83.9 / 24 is about 3.496 and gives 3; 84.1 gives 4. In the last case 2.13 against a metric h
  // of 0.60942 is about 3.495 and gives 3.
  const Case cases[] = {
      {"84", "396", 4},           {"2.1336", "10.0584", 4}, {"2133.6", "10058.4", 4},
      {"21.336", "100.584", 4},   {"8.4", "39.6", 4},       {"83.9", "396.1", 3},
      {"84.1", "395.9", 4},       {"2.13", "10.0584", 3},
  };
  const std::string group = " M=1 C=6,4400 S=0,270,0,0,0,28500,0,0 K=2 I=0\nW=18 N=1\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.l1) + " + " + c.l2);
    PileFixture f(std::string("L=") + c.l1 + group + "L=" + c.l2 + group + "H=1\n");
    const PileData d = f.run(2, 21);
    // Element e belongs to segment 1 exactly when e < first.
    for (int e = 0; e < 20; ++e) EXPECT_EQ(d.element_segment[static_cast<std::size_t>(e)], e < c.first ? 1 : 2) << e;
  }
}

TEST(ReadPileData, GroupLineValues) {
  struct Case {
    const char* what;
    const char* line;
    double partial_fixity;
    model::UnitsOption units;
    int kfix;
    double axeff, z;
    bool warning;
  };
  const Case cases[] = {
      {"defaults", "Z=0", 1.0, model::UnitsOption::kips_inches, 1, 1.0, 0.0, false},
      // The reader forms 0.01 digit by digit, a hair above the 8-byte 0.01, so
      // the limit is shown with a value clearly below it.
      {"A= 0.005 becomes 1", "A=0.005", 1.0, model::UnitsOption::kips_inches, 1, 1.0, 0.0, false},
      {"A= 0.5 stays", "A=0.5", 1.0, model::UnitsOption::kips_inches, 1, 0.5, 0.0, false},
      {"pinned head", "H=0", 1.0, model::UnitsOption::kips_inches, 0, 1.0, 0.0, false},
      // Said: the factor needs fixed heads, so H=0 turns fixed.
      {"pinned head with partial fixity becomes fixed", "H=0", 0.5,
       model::UnitsOption::kips_inches, 1, 1.0, 0.0, false},
      {"bad KFIX", "H=2", 1.0, model::UnitsOption::kips_inches, 1, 1.0, 0.0, true},
      {"free height in feet", "F=10", 1.0, model::UnitsOption::english_mixed, 1, 1.0, 120.0,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PileFixture f(std::string("L=100 M=1 C=6,4400 S=0,270,0,0,0,28500,0,0 K=2 I=0\nW=18 N=1\n") +
                      c.line + "\n",
                  c.units);
    f.partial_fixity = c.partial_fixity;
    // The report's line count is taken before the run, so the warning case can check that exactly
    // four lines were added.
    const int used = f.h.out.report.lines_used();
    const PileData d = f.run(1, 11);
    EXPECT_EQ(d.kfix, c.kfix);
    EXPECT_EQ(d.axeff, c.axeff);
    EXPECT_EQ(d.free_height, c.z);
    // free_height is in the run's length unit while free_height_given keeps the value as typed: in
    // feet, F=10 is stored as 120 and given as 10.
    EXPECT_EQ(d.free_height_given, c.units == model::UnitsOption::english_mixed ? c.z / 12.0 : c.z);
    const auto screen = f.h.out.screen_lines();
    if (c.warning) {
      const std::vector<std::string> expected{
          " *** Warning - Bad VALUE SPECIFIED FOR KFIX", " KFIX = 0 for pinned , = 1 for fixed",
          " The value specified for KFIX =     2", " *** THE VALUE IS RE-SET TO KFIX=1 (Fixed) ***"};
      EXPECT_EQ(screen, expected);
      EXPECT_EQ(f.h.out.report_lines(), expected);
      EXPECT_EQ(f.h.out.report.lines_used(), used + 4);
    } else if (c.partial_fixity < 1.0 && c.kfix == 1 && std::string_view(c.line) == "H=0") {
      const std::vector<std::string> expected{
          "", " *** Warning - A partial fixity factor (P= of the PILE section's first line) is given",
          " with pinned pile heads (H=0): the factor needs fixed heads, KFIX is set to 1",
          " (fixed heads whose top free-length sub-element takes the factor)", ""};
      EXPECT_EQ(screen, expected);
      EXPECT_EQ(f.h.out.report_lines(), expected);
    } else {
      // Every other case must write nothing to the screen.
      EXPECT_TRUE(screen.empty());
    }
  }
}

TEST(ReadPileData, FreeLengthLimits) {
  struct Case {
    const char* what;
    std::string text;
    int nseg, nodes;
    std::vector<std::string> message;
  };
  const std::string seg30 = std::string(kSegment30) + "\nW=18 N=1\n";
  const std::string seg70 = std::string(kSegment70) + "\nW=18 N=1\n";
  const Case cases[] = {
      {"free length longer than segment 1", seg30 + seg70 + "F=31\n", 2, 11,
       {" *** Error - LENGTH OF PILE ABOVE GROUND MUST BE LESS THAN OR EQUAL TO LENGTH OF FIRST "
        "PILE SEGMENT"}},
      {"free length as long as the pile", seg30 + "F=30\n", 1, 11,
       {" *** ERROR - LENGTH OF PILE ABOVE GROUND MUST BE LESS THAN THE PILE LENGTH",
        " Length above ground =  0.3000E+02   Pile length =  0.3000E+02"}},
      {"more nodes than the segment table holds", seg30 + "F=0\n", 1, 52,
       {" *** ERROR - TOO MANY NODES PER PILE FOR THE PILE SEGMENT TABLE",
        " Nodes per pile =          52   The largest number allowed =   51"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // expect_stop runs the body with its own sink and returns the lines written before the stop;
    // the body builds its own SectionInput on that sink so the messages go there.
    const auto lines = expect_stop([&](DiagnosticSink& sink) {
      PileFixture f(c.text);
      SectionInput in{sink};
      read_pile_data(f.h, in, f.tables, {.nlopt = 2, .nseg = c.nseg, .nodes_per_pile = c.nodes});
    });
    EXPECT_EQ(lines, c.message);
  }
  // 51 nodes fit.
  PileFixture f(seg30 + "F=0\n");
  EXPECT_EQ(f.run(1, 51).element_segment[49], 1);
}

}  // namespace
}  // namespace zandor::section
