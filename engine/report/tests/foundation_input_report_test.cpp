/*
 * Tests the foundation input echo and the pile coordinate printers against exact report lines. A
 * Group fixture builds a 3 x 2 pile group with one missing pile and two segments. The variant
 * cases change the units, soil mode or segment list and check which lines appear once and which
 * never appear. Other tests print more than a page to check that headers repeat after a page
 * break, that page headings land where expected, and that no data row is lost or doubled.
 */
#include "zandor/report/foundation_input_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "zandor/common/testing/report_testing.h"
#include "zandor/report/pile_coordinate_report.h"

namespace zandor::report {
namespace {

using model::UnitsOption;

// Counts whole-line matches, so a test can require a line exactly once, twice or never.
int count(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// rfind from position 0 can only match at the start, so this tests for a prefix.
bool has_prefix(const std::vector<std::string>& lines, const std::string& prefix) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

// A 3 x 2 group of 600-inch piles with the middle pile of the second row
// missing, in two segments: a circular one and a rectangular one.
struct Group {
  // Segment 1 is circular and 240 in long, and segment 2 is rectangular and 360 in long, together
  // making the 600 in pile. Segment 2's dia of 16.5 is echoed as its equivalent soil diameter.
  Group() {
    input.npx = 3;
    input.npy = 2;
    input.pile_length = 600.0;
    input.free_height = 24.0;
    input.cap_gap = 0.5;
    blocks.run.nlopt = 2;
    blocks.title.line1 = "PIER 3 ON SIX PILES";
    blocks.title.line2 = "KIPS AND INCHES";
    blocks.print.coordinates = 1;
    blocks.print.interaction = 2;
    segments[0].geometry = section::CircularGeometry{};
    segments[0].xpl = 240.0;
    segments[0].length_given = 240.0;
    segments[0].dia = 24.0;
    section::RectangularGeometry r;
    r.width = 18.0;
    r.depth = 12.0;
    segments[1].geometry = r;
    segments[1].xpl = 360.0;
    segments[1].length_given = 360.0;
    segments[1].dia = 16.5;
    input.segments = segments;
    input.missing = missing;
    input.x_spacings = xs;
    input.y_spacings = ys;
    input.cap_bearing = 1;
  }
  model::RunBlocks blocks;
  std::array<section::CurrentSection, 2> segments{};
  // One missing pile, at X-ID 2 and Y-ID 2.
  std::array<std::array<int, 2>, 1> missing{{{2, 2}}};
  // Two x spacings for three piles across and one y spacing for two rows.
  std::array<double, 2> xs{72.0, 72.0};
  std::array<double, 1> ys{90.0};
  FoundationInput input;
};

TEST(FoundationInput, GroupWithSegmentsAndAMissingPile) {
  Group g;
  CapturedIo io("pier3.in");
  io.report.new_page();
  print_foundation_input(io.report, g.blocks, g.input);
  const auto lines = text_lines(io.report_text.str());
  // CapturedIo was given pier3.in as the input file name, and the echo quotes it.
  EXPECT_EQ(count(lines, " Input File Used = \"pier3.in\""), 1);
  EXPECT_EQ(count(lines, " Pile and Structural coordinates           YES"), 1);
  EXPECT_EQ(count(lines, " Pier material properties                   NO"), 1);
  EXPECT_EQ(count(lines, " Interaction diagram data for pile and pierYES"), 1);  // a switch of 2 is on
  EXPECT_EQ(count(lines, "    TOTAL PILE LENGTH                         L =    600.00000     in"), 1);
  EXPECT_EQ(count(lines, "    NUMBER OF SEGMENT IN THE PILES         NSEG =   2"), 1);
  EXPECT_EQ(count(lines, "                        INPUT FOR PILE SEGMENT   1"), 1);
  EXPECT_EQ(count(lines, "    CIRCULAR PILE                           DIA =    24.000000     in"), 1);
  EXPECT_EQ(count(lines, "    RECTANGULAR PILE                      DEPTH =    12.000000     in"), 1);
  EXPECT_EQ(count(lines, "    EQUIVALENT DIAMETER for Soil            DIA =    16.500000     in"), 1);
  EXPECT_EQ(count(lines, "    BEARING CAPACITY OF CAP INCLUDED            = YES"), 1);
  EXPECT_EQ(count(lines, "    LATERAL RESISTANCE OF CAP INCLUDED          =  NO"), 1);
  // The two 72-inch x spacings print together on one line.
  EXPECT_EQ(count(lines, "      72.00      72.00"), 1);
  EXPECT_EQ(count(lines, "    NUMBER OF MISSING PILES               NMPIL =     1"), 1);
  // The missing pile's X and Y ids, 2 and 2.
  EXPECT_EQ(count(lines, "        2       2"), 1);
  EXPECT_EQ(count(lines, "*** PY MULTIPLIERS WILL BE USED ***"), 1);
  EXPECT_TRUE(has_prefix(lines, "    AXIAL PILE EFFICEINCY (on all piles)  AXEFF =  1.000"));
  // The banner names this program and its licence only.
  EXPECT_TRUE(has_prefix(lines, "              ::::      Z A N D O R      ::::"));
}

// Each case reruns the Group with one change of units, soil mode or segments. It lists lines that
// must appear exactly once and lines that must not appear at all.
TEST(FoundationInput, VariantsOfTheEcho) {
  struct Case {
    const char* what;
    UnitsOption units;
    bool no_segments;
    model::SoilInteractionMode mode;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  };
  const std::vector<Case> cases = {
      {"NSEG 0: no segment block", UnitsOption::kips_inches, true, model::SoilInteractionMode::nonlinear_multipliers,
       {"    NUMBER OF SEGMENT IN THE PILES         NSEG =   0"},
       {"                        INPUT FOR PILE SEGMENT   1"}},
      {"units 3: pile length and Z in feet, gap in inches", UnitsOption::english_mixed, false,
       model::SoilInteractionMode::nonlinear_no_multipliers,
       {"    TOTAL PILE LENGTH                         L =    50.000000     ft",
        "    HEIGHT OF PILE GROUP ABOVE GROUND LEVEL   Z =    2.0000000     ft",
        "    SECTION PILE LENGTH                       L =    20.000000     ft",
        "    GAP BETWEEN CAP AND GROUND BEFORE BEARING   =   0.5000     in",
        "    CIRCULAR PILE                           DIA =    24.000000     in",
        "    SOIL BEHAVIOR OPTION                  IFLEX =     1",
        "*** PY MULTIPLIERS WILL ALL BE SET TO 1 ***"},
       {}},
      {"soil mode 5: no option line, IFLEX 0", UnitsOption::metric_m_kn, false,
       model::SoilInteractionMode::no_soil_no_structure, {"    SOIL BEHAVIOR OPTION                  IFLEX =     0"},
       {"*** NO SOIL WILL BE INCLUDED ***", "*** PY MULTIPLIERS WILL BE USED ***"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Group g;
    g.blocks.control.units = c.units;
    g.input.soil_mode = c.mode;
    // Z and the segment lengths are echoed as given: the group's 24, 240 and
    // 360 inches are 2, 20 and 30 feet in units option 3.
    if (c.units == UnitsOption::english_mixed) {
      g.input.free_height = 2.0;
      g.segments[0].length_given = 20.0;
      g.segments[1].length_given = 30.0;
    }
    // An empty segment list gives NSEG 0 and leaves out the per-segment block.
    if (c.no_segments) g.input.segments = {};
    CapturedIo io;
    io.report.new_page();
    print_foundation_input(io.report, g.blocks, g.input);
    const auto lines = text_lines(io.report_text.str());
    for (const auto& l : c.present) EXPECT_EQ(count(lines, l), 1) << l;
    for (const auto& l : c.absent) EXPECT_EQ(count(lines, l), 0) << l;
  }
}

// Sixty missing piles, all at Y-ID 1, overflow the page, so the location header is expected twice.
TEST(FoundationInput, MissingPileHeaderRepeatsOnANewPage) {
  Group g;
  std::vector<std::array<int, 2>> missing;
  for (int i = 1; i <= 60; ++i) missing.push_back({i, 1});
  g.input.missing = missing;
  CapturedIo io;
  io.report.new_page();
  print_foundation_input(io.report, g.blocks, g.input);
  const auto lines = text_lines(io.report_text.str());
  EXPECT_EQ(count(lines, "    LOCATION OF MISSING PILES IN X-Y PLANE:"), 2);
  // The repeated header stands right after the page heading, before the row it announced.
  const std::string location = "    LOCATION OF MISSING PILES IN X-Y PLANE:";
  const auto first = std::find(lines.begin(), lines.end(), location);
  const auto second = std::find(first + 1, lines.end(), location);
  ASSERT_NE(second, lines.end());
  // The page heading stands four lines before the repeated header.
  EXPECT_EQ(*(second - 4), page_heading("test.in", io.report.date(), io.report.page_number()));
  EXPECT_EQ(*(second + 1), "    X-ID#   Y-ID#");
  // The row format (4X,I5,3X,I5) puts the Y-ID after 4 + 5 + 3 = 12 characters, so substr(12)
  // leaves "    1".
  EXPECT_EQ((second + 2)->substr(12), "    1");  // a row follows the header it repeated
  for (int i = 1; i <= 60; ++i) {
    // Each missing-pile row appears exactly once: the break repeats the header, not a row.
    EXPECT_EQ(count(lines, format_lines("(4X,I5,3X,I5)", {i, 1}).front()), 1);
  }
}

TEST(PileCoordinates, PositionsAndNodesWithTheirNumbers) {
  CapturedIo io;
  io.report.new_page();
  // Piles 1 to 3 sit at x -72, 0 and 72, all at y 45.
  const std::vector<double> positions = {-72.0, 0.0, 72.0, 45.0, 45.0, 45.0};  // X of 3 piles, then Y
  print_pile_geometry(io.report, UnitsOption::kips_inches, positions, {3, 2, 3, 2, 3});
  // Two piles of three nodes: heads are nodes 1 and 2, the others 7, 8 and 9, 10.
  std::vector<double> nodes(18);
  // nodes holds six x values, then six y values, then six z values: z runs 0, -12.5 and down to
  // -62.5.
  for (int i = 0; i < 6; ++i) {
    nodes[static_cast<std::size_t>(i)] = i;
    nodes[static_cast<std::size_t>(6 + i)] = 10.0 + i;
    nodes[static_cast<std::size_t>(12 + i)] = -12.5 * i + 0.0;
  }
  print_structure_data(io.report, UnitsOption::metric_m_kn, nodes, 2, 3, 6);
  const auto lines = text_lines(io.report_text.str());
  EXPECT_EQ(count(lines, "     PILE#         X         Y"), 1);
  EXPECT_EQ(count(lines, "       1     -72.000    45.000"), 1);
  EXPECT_EQ(count(lines, "       3      72.000    45.000"), 1);
  EXPECT_EQ(count(lines, " NODE   BOUNDARY CONDITION CODES          NODAL COORDINATES (units are M)"), 1);
  const std::string r6 = "    R    R    R    R    R    R";
  // Node 1 reads index 0, giving x 0, y 10 and z 0; node 7 reads index 1, giving x 1, y 11 and z
  // -12.5.
  EXPECT_EQ(count(lines, "    1" + r6 + "    0.0000        10.000        0.0000    "), 1);
  EXPECT_EQ(count(lines, "    7" + r6 + "    1.0000        11.000       -12.500    "), 1);
  EXPECT_EQ(count(lines, "    2" + r6 + "    3.0000        13.000       -37.500    "), 1);
  EXPECT_EQ(count(lines, "   10" + r6 + "    5.0000        15.000       -62.500    "), 1);
}

TEST(PileCoordinates, BreakOnARowRepeatsTheHeaderButNotOnABlankLine) {
  // 2 piles of 40 nodes: the page fills within pile 1 (header again) and the
  // blank line before pile 2 falls where it falls.
  CapturedIo io;
  io.report.new_page();
  // 240 values make 80 nodes of x, y and z, every one 1.0.
  std::vector<double> nodes(240, 1.0);
  print_structure_data(io.report, UnitsOption::kips_inches, nodes, 2, 40, 2);
  const auto lines = text_lines(io.report_text.str());
  EXPECT_EQ(count(lines, " *** PILE COORDINATES ***"), 2);
  EXPECT_EQ(io.report.page_number(), 2);
  EXPECT_EQ(lines[66], page_heading("test.in", io.report.date(), 2));
  EXPECT_EQ(lines[68], "");  // the header's own two blank lines
  // On page 2 the pile header is repeated at index 72, after the page heading and the header's
  // blank lines.
  EXPECT_EQ(lines[72], " *** PILE COORDINATES ***");
}

}  // namespace
}  // namespace zandor::report
