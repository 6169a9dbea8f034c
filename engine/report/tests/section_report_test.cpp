/*
 * Checks the printed section description by filling section tables, printing a slot range into a
 * captured report and looking for exact lines in the text split into lines. The sections are built
 * by hand in sections() or read from input text through the section testing readers, so printed
 * values can be traced to stored or given data. count compares whole lines, so each check also
 * pins the padding and shows that a line appears once, twice or never. numbers pulls the values
 * out of a row so the strand table can be compared with the stored fibre data within a tolerance
 * rather than by exact text.
 */
#include "zandor/report/section_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "zandor/common/testing/report_testing.h"
#include "zandor/section/testing/input_testing.h"
#include "zandor/section/testing/section_reader_testing.h"

namespace zandor::report {
namespace {

using model::UnitsOption;
namespace mat = section::mat;

// Only whole-line equality counts, not substrings, so every leading space and field width must
// match.
int count(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

std::vector<double> numbers(const std::string& line) {
  std::istringstream in(line);
  std::vector<double> out;
  for (double v; in >> v;) out.push_back(v);
  return out;
}

// Slot 1: a 14-inch square prestressed pile with 12 strands; slot 2: a
// 36-inch circular section confined by a shell, with a void and two bar
// layers; slot 3: an HP 14x73 steel pile from the table.
section::SectionTables sections() {
  section::SectionTables t;
  section::CurrentSection p;
  section::RectangularGeometry square;
  square.width = 14.0;
  square.depth = 14.0;
  square.bar_layout = section::BarLayout::standard;
  p.geometry = square;
  p.materials.curve_source = section::CurveSource::default_shapes;
  p.materials.fpc = 6.0;
  p.ec() = 4415.0;
  p.layout.concrete_gauss_points3 = 10;
  p.materials.steel_used = {false, true, false, false};
  p.materials.material_fy[mat::prestressing] = 270.0;
  p.materials.material_e[mat::prestressing] = 28500.0;
  // 12 strands of 0.153 in^2 give 1.836, which prints as 1.84 in^2 in the total-area line.
  p.materials.material_area[mat::prestressing] = 12 * 0.153;
  p.layout.ns = 12;
  for (int k = 1; k <= 12; ++k) {
    const auto i = static_cast<std::size_t>(k);
    // The strands form a 4 by 3 grid. (k-1)%4 steps coord3 through -5, -1.667, 1.667 and 5, and
    // coord2 is -5 for k 1 to 4, 0 for 5 to 8 and 5 for 9 to 12. For example, k=6 gives coord3
    // -1.667 and coord2 0.
    p.layout.fibres.coord3[i] = -5.0 + (k - 1) % 4 * (10.0 / 3.0);
    p.layout.fibres.coord2[i] = k <= 4 ? -5.0 : (k <= 8 ? 0.0 : 5.0);
    // dim2 times dim3 is the area printed in the third column, here 0.153 times 1.0.
    p.layout.fibres.dim2[i] = 0.153;
    p.layout.fibres.dim3[i] = 1.0;
    p.layout.fibres.prestress[i] = 175.5;
  }
  p.materials.curves.count[mat::concrete] = 3;
  p.materials.curves.strain[mat::concrete] = {-0.003, -0.002, 0.0};
  p.materials.curves.stress[mat::concrete] = {-5.1, -6.0, 0.0};
  p.materials.curves.count[mat::prestressing] = 2;
  p.materials.curves.strain[mat::prestressing] = {0.0, 0.0086};
  p.materials.curves.stress[mat::prestressing] = {0.0, 243.0};

  section::CurrentSection c;
  section::CircularGeometry round;
  round.layers = 2;
  round.outer_diameter = 36.0;
  round.transverse = section::TransverseSteel::spiral;
  round.confinement = section::Confinement::shell;
  round.confining = {60.0, 4.0, 0.625};
  round.void_diameter = 12.0;
  round.shell_thickness = 0.375;
  c.geometry = round;
  c.materials.curve_source = section::CurveSource::user;
  c.materials.steel_used = {true, false, false, false};
  // 16 x 0.79 + 8 x 0.44 = 12.64 + 3.52 = 16.16, the total steel area the report is expected to
  // print.
  c.materials.material_area[mat::mild] = 16 * 0.79 + 8 * 0.44;
  c.layout.groups.bars = {16, 8};
  c.layout.groups.bar_area = {0.79, 0.44};
  c.layout.groups.layer_diameter = {30.0, 20.0};
  c.materials.curves.count[mat::concrete] = 2;
  c.materials.curves.strain[mat::concrete] = {-0.004, 0.0};
  c.materials.curves.stress[mat::concrete] = {-4.0, 0.0};
  // The core curve is printed beside the concrete curve. Its first point, -0.012 and -6.5, shares
  // a row with the concrete point -0.004 and -4.0.
  c.materials.curves.strain[mat::core] = {-0.012, 0.0};
  c.materials.curves.stress[mat::core] = {-6.5, 0.0};
  c.materials.curves.count[mat::mild] = 2;
  c.materials.curves.strain[mat::mild] = {0.0, 0.00207};
  c.materials.curves.stress[mat::mild] = {0.0, 60.0};

  section::CurrentSection h;
  section::HPileGeometry pile;
  // With from_table set, only the designation (nominal depth 14, weight 73) and the steel values
  // are stored, and the report prints those.
  pile.h.from_table = true;
  pile.h.nominal_depth = 14;
  pile.h.weight = 73;
  h.geometry = pile;
  h.materials.curve_source = section::CurveSource::default_shapes;
  h.materials.steel_used = {false, false, true, false};
  h.materials.material_fy[mat::hpile] = 50.0;
  h.materials.material_e[mat::hpile] = 29000.0;
  section::testing::put_section(t, 1, p);
  section::testing::put_section(t, 2, c);
  section::testing::put_section(t, 3, h);
  return t;
}

TEST(SectionReport, DescriptionsShowTheStoredValues) {
  const auto tables = sections();
  CapturedIo io;
  io.report.new_page();
  print_section_description(io.report, UnitsOption::kips_inches, tables, 1, 3, SectionWording::pile);
  const auto lines = text_lines(io.report_text.str());
  for (int n = 1; n <= 3; ++n) {
    // format_lines renders the heading for segment n through the Fortran-style format, and front()
    // takes its first line. Each heading must appear exactly once.
    EXPECT_EQ(count(lines, format_lines("(' *   SECTION DESCRIPTION FOR PILE SEGMENT # ',I3,'  *')", {n}).front()), 1);
  }
  // Prestressed pile: properties, the strand positions, 12 rows of them.
  EXPECT_EQ(count(lines, " CONCRETE STRENGTH         fpc = 0.6000E+01 KSI"), 1);
  EXPECT_EQ(count(lines, " PRESTRESSING ULTIMATE  STRESS = 0.270E+03 KSI"), 1);
  EXPECT_EQ(count(lines, " STANDARD TVRT PRESTRESSED PILES       ISTNOPT =   1"), 1);
  EXPECT_EQ(count(lines, " TOTAL AREA OF STEEL REINFORCEMENT             =   1.84 in^2"), 1);
  EXPECT_EQ(count(lines, " POSITION OF STEEL REINFORCEMENT            NS =  12 STRANDS"), 1);
  // This is strand k=1: coord3 -5, coord2 -5, area 0.153 and prestress 175.5. The other 11 rows
  // are expected straight after it, in strand order.
  const auto first_row = std::find(lines.begin(), lines.end(), "        -5.000      -5.000       0.153     175.500");
  ASSERT_NE(first_row, lines.end());
  const auto& f = tables.slot(1).layout.fibres;
  for (std::size_t k = 1; k <= 12; ++k) {
    const auto v = numbers(*(first_row + static_cast<std::ptrdiff_t>(k - 1)));
    ASSERT_EQ(v.size(), 4u);
    EXPECT_NEAR(v[0], f.coord3[k], 5e-4);
    EXPECT_NEAR(v[1], f.coord2[k], 5e-4);
    // The printed area is compared with dim2 times dim3, not with either field alone.
    EXPECT_NEAR(v[2], f.dim2[k] * f.dim3[k], 5e-4);
    EXPECT_NEAR(v[3], f.prestress[k], 5e-4);
  }
  EXPECT_EQ(count(lines, "   -0.30000E-02   -0.51000E+01"), 1);  // a concrete curve point
  // Confined circular section with a void and a shell.
  EXPECT_EQ(count(lines, "USER DEFINED STRESS STRAIN CURVES"), 1);
  EXPECT_EQ(count(lines, "   -0.40000E-02   -0.40000E+01   -0.12000E-01   -0.65000E+01"), 1);
  EXPECT_EQ(count(lines, " Confinement Flag               =  2"), 1);
  EXPECT_EQ(count(lines, " Yield Stress of Confinement Steel =    60.00     KSI"), 1);
  EXPECT_EQ(count(lines, " VOID DIAMETER=   12.0000 in"), 1);
  EXPECT_EQ(count(lines, " OUTER SHELL THICKNESS =  0.375     in"), 1);
  EXPECT_EQ(count(lines, "   1       16      0.79      30.00                 0.00"), 1);
  EXPECT_EQ(count(lines, "   2        8      0.44      20.00                 0.00"), 1);
  EXPECT_EQ(count(lines, " *** The number of bars is changed to be a multiple of 4"), 2);
  EXPECT_EQ(count(lines, " TOTAL AREA OF STEEL REINFORCEMENT             =  16.16 in^2"), 1);
  // H-pile from the table.
  EXPECT_EQ(count(lines, " H-PILE YIELD STRESS =   50.00 KSI"), 1);
  EXPECT_EQ(count(lines, "        NOMINAL DEPTH =   14"), 1);
  EXPECT_EQ(count(lines, "               WEIGHT =   73"), 1);
}

TEST(SectionReport, MemberWordingAlsoOnARepeatedSteelHeading) {
  auto tables = sections();
  section::CurrentSection user = tables.slot(1);
  // Switching to the user bar layout changes the heading from the standard prestressed wording to
  // the user specified one.
  std::get<section::RectangularGeometry>(user.geometry).bar_layout = section::BarLayout::user;
  // With 50 positions the steel heading is printed again on the next page. The count of 2 below
  // shows that the repeat also uses the member wording.
  user.layout.ns = 50;  // the positions run onto a second page
  section::testing::put_section(tables, 1, user);
  CapturedIo io;
  io.report.new_page();
  print_section_description(io.report, UnitsOption::kips_inches, tables, 1, 1, SectionWording::member);
  const auto lines = text_lines(io.report_text.str());
  EXPECT_EQ(count(lines, " USER SPECIFIED CROSS SECTION          ISTNOPT =   2"), 2);
  EXPECT_EQ(count(lines, " USER SPECIFIED PILE SECTION           ISTNOPT =   2"), 0);
  // Under member wording the heading says MATERIAL rather than PILE SEGMENT.
  EXPECT_EQ(count(lines, " *   SECTION DESCRIPTION FOR MATERIAL #   1  *"), 1);

  CapturedIo none;
  // A first slot of 2 with a last slot of 1 is an empty range, and nothing at all is printed.
  print_section_description(none.report, UnitsOption::kips_inches, tables, 2, 1, SectionWording::pile);
  EXPECT_EQ(none.report_text.str(), "");
}

TEST(SectionReport, SectionsReadFromTheirInputShowTheirInputValues) {
  // One section of each kind as the PILE section gives it: an 18-inch
  // standard prestressed pile, a 36-inch circular section with a 12-inch void
  // confined by a 3/8-inch shell with two bar layers, an HP14x117 pile.
  section::SectionTables tables;
  // Each section is read from input lines, so the expected strengths, sizes and bar data below
  // follow from these lines and not from values set by hand.
  section::testing::put_section(tables, 1, section::testing::read_group_section(
      {"K=2 L=40 M=1 C=6,4400 S=0,270,0,0,0,28500,0,0 I=0", "W=18 N=1"}));
  section::testing::put_section(tables, 2, section::testing::read_group_section({"K=1 L=50 M=1 C=4,3605 S=60,0,0,36,29000,0,0,29000 I=0",
                                                         "NL=2 D=36 V=12 TH=0.375 HPI=0 C=2 T=1", "16 0 N=9 C=3",
                                                         "8 0 N=8 C=6", "Y=60 S=4 N=5"}));
  section::testing::put_section(tables, 3, section::testing::read_group_section(
      {"K=3 L=60 M=1 C=4,3600 S=60,270,50,36,29000,28500,29000,29000 I=0", "OR=2", "D=14 U=117"}));
  CapturedIo io;
  io.report.new_page();
  print_section_description(io.report, UnitsOption::kips_inches, tables, 1, 3, SectionWording::pile);
  const auto lines = text_lines(io.report_text.str());
  for (const char* line : {
           // the prestressed pile: its strengths and width as given
           " CONCRETE STRENGTH         fpc = 0.6000E+01 KSI", " MODULUS OF ELASTICITY      EC = 0.4400E+04 KSI",
           " PRESTRESSING ULTIMATE  STRESS = 0.270E+03 KSI", " PILE WIDTH    =    18.0000 in",
           " STANDARD TVRT PRESTRESSED PILES       ISTNOPT =   1",
           // the circular section: void, shell, confinement steel as given;
           // #9 bars of 1.00 in2 and #8 of 0.79 on the circles 36 - 2 x 3 - 1.128
           // and 36 - 2 x 6 - 1.0; 16 x 1.00 + 8 x 0.79 = 22.32 in2 of steel
           " VOID DIAMETER=   12.0000 in", " OUTER SHELL THICKNESS =  0.375     in",
           " Confinement Flag               =  2", " Yield Stress of Confinement Steel =    60.00     KSI",
           "   1       16      1.00      28.87                 0.00",
           "   2        8      0.79      23.00                 0.00",
           " TOTAL AREA OF STEEL REINFORCEMENT             =  22.32 in^2",
           // the H-pile by its designation and steel
           " H-PILE YIELD STRESS =   50.00 KSI", "        NOMINAL DEPTH =   14", "               WEIGHT =  117"}) {
    // Each expected line must appear exactly once. On failure the line itself is streamed, to show
    // which check missed.
    EXPECT_EQ(count(lines, line), 1) << line;
  }
}

}  // namespace
}  // namespace zandor::report
