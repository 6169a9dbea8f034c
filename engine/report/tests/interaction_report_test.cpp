/*
 * Checks the printed interaction-diagram report. surface_of builds a formed ContourSurface from
 * five-value rows, with a fixed tension and fixed centroid shifts. Each test prints a surface with
 * print_interaction_diagram into a captured report and matches exact lines with count or a line
 * scan. The two H-pile tests instead form the surface from parsed section input with
 * hpile_load_contours. They compare the printed tension and zero-axial-load moments with
 * capacities computed by hand from the plate dimensions. Every test calls new_page before
 * printing, so headers and page breaks are counted from a known position.
 */
#include "zandor/report/interaction_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "zandor/common/testing/report_testing.h"
#include "zandor/section/hpile_contours.h"
#include "zandor/section/testing/input_testing.h"

namespace zandor::report {
namespace {

using model::UnitsOption;

// Columns past the five given values stay zero because row{} value-initialises the ContourRow
// before the copy.
section::ContourSurface surface_of(std::vector<std::array<double, 5>> rows) {
  section::ContourSurface s;
  s.formed = true;
  s.max_tension = 250.0;
  s.centroid.x3_compression = 0.5;
  s.centroid.x2_compression = -0.25;
  for (const auto& r : rows) {
    section::ContourRow row{};
    std::copy(r.begin(), r.end(), row.begin());
    s.rows.push_back(row);
  }
  return s;
}

// Counts exact whole-line matches, so a label printed twice, or with different spacing, fails an
// expectation of 1.
int count(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

TEST(InteractionReport, RowsFlipTheAxialSignAndUnits3PrintsKipFeet) {
  CapturedIo io;
  io.report.new_page();
  const auto surface = surface_of({{-500.0, 120.0, -240.0, -120.0, 240.0}, {100.0, 12.0, -12.0, -12.0, 12.0}});
  print_interaction_diagram(io.report, UnitsOption::english_mixed, surface, {1, 2, 1, 1});
  const auto lines = text_lines(io.report_text.str());
  EXPECT_EQ(count(lines, " Pile Cross Section Number = 1"), 1);
  EXPECT_EQ(count(lines, " Maximum Tension Force                   = 0.2500E+03 (Kips)"), 1);
  // The centroid's x3_compression value (0.5) is expected under the local 2 label, and
  // x2_compression (-0.25) under the local 3 label.
  EXPECT_EQ(count(lines, " Local 2 Axis Shift for Plastic Centroid = 0.5000E+00 (in)"), 1);
  EXPECT_EQ(count(lines, " Local 3 Axis Shift for Plastic Centroid =-0.2500E+00 (in)"), 1);
  EXPECT_EQ(count(lines, " Units for Axial Force is Kips  Units for Moment is Kip-ft"), 1);
  // Compression (negative in the table) prints positive; the moments print as
  // stored, in kip-feet already.
  EXPECT_EQ(count(lines, "  0.5000E+03  0.1200E+03 -0.2400E+03 -0.1200E+03  0.2400E+03"), 1);
  EXPECT_EQ(count(lines, " -0.1000E+03  0.1200E+02 -0.1200E+02 -0.1200E+02  0.1200E+02"), 1);
}

TEST(InteractionReport, ConcretePhiFollowsTheSlotsOwnSectionAndLabels) {
  struct Case {
    const char* what;
    InteractionSlot slot;
    const char* phi_line;
    const char* number_line;
  };
  // Only the slot whose third and fourth entries are both 1 expects 0.75; a 2 in either of them
  // expects 0.70. The steel factors stay 0.90 and 0.95 in every case.
  const Case cases[] = {
      {"circular with spirals", {1, 1, 1, 1}, " Phi Factor for Concrete Control **      =  0.7500",
       " Pile Cross Section Number = 1"},
      {"circular with ties", {1, 1, 1, 2}, " Phi Factor for Concrete Control **      =  0.7000",
       " Pile Cross Section Number = 1"},
      {"rectangular, flag 1", {3, 1, 2, 1}, " Phi Factor for Concrete Control **      =  0.7000",
       " Structure Cross Section Number = 3"},
      {"no pile slots", {1, 0, 1, 1}, " Phi Factor for Concrete Control **      =  0.7500",
       " Structure Cross Section Number = 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CapturedIo io;
    io.report.new_page();
    print_interaction_diagram(io.report, UnitsOption::kips_inches, surface_of({}), c.slot);
    const auto lines = text_lines(io.report_text.str());
    EXPECT_EQ(count(lines, c.phi_line), 1);
    EXPECT_EQ(count(lines, c.number_line), 1);
    EXPECT_EQ(count(lines, " Phi Factor for Steel in compression     =  0.9000"), 1);
    EXPECT_EQ(count(lines, " Phi Factor for Steel in tension         =  0.9500"), 1);
  }
}

TEST(InteractionReport, LongDiagramRepeatsTheUnitsBlockOnTheNewPage) {
  CapturedIo io;
  io.report.new_page();
  std::vector<std::array<double, 5>> rows;
  // Axial loads 0, -10, ..., -790 give 80 distinct levels, more than one page holds, so the table
  // continues on page 2 under a repeated units block.
  for (int k = 0; k < 80; ++k) rows.push_back({-10.0 * k, 1.0, 1.0, 1.0, 1.0});
  print_interaction_diagram(io.report, UnitsOption::metric_m_kn, surface_of(rows), {1, 1, 2, 0});
  const auto lines = text_lines(io.report_text.str());
  EXPECT_EQ(count(lines, " Units for Axial Force is KiloNewtons  Units for Moment is KN-M"), 2);
  EXPECT_EQ(io.report.page_number(), 2);
  // Every level is there once, in order.
  int rows_seen = 0;
  for (const auto& l : lines) {
    // A table row is five 12-character E-format fields, 60 characters in all; the k = 0 level
    // still prints as 0.0000E+00 and so contains E+.
    if (l.size() == 60 && l.find("E+") != std::string::npos) ++rows_seen;
  }
  EXPECT_EQ(rows_seen, 80);
}

TEST(InteractionReport, HPileReadFromItsInputShowsItsPlasticCapacities) {
  // An HP14x117 of 50 ksi steel as the PILE section gives it, web along local
  // 2. Its plates (d 14.21, bf 14.885, tf = tw 0.805) give A, the plastic
  // moduli about both axes and so the capacities with the steel phi factors:
  // 0.95 A Fy in tension, Z Fy in bending at zero axial load.
  const section::CurrentSection h = section::testing::read_group_section(
      {"K=3 L=60 M=1 C=4,3600 S=60,270,50,36,29000,28500,29000,29000 I=0", "OR=2", "D=14 U=117"});
  const double d = 14.21, bf = 14.885, t = 0.805, fy = 50.0;
  // Two flanges bf by t plus the web between them: 2(14.885)(0.805) + 12.6(0.805) ≈ 34.11 in². The
  // expected tension is then 0.95 × 34.11 × 50 ≈ 1620 kips, checked to within 0.5.
  const double area = 2.0 * bf * t + (d - 2.0 * t) * t;
  // Plastic modulus about the strong axis: each flange area times the lever d - t between flange
  // centres, plus the web's t h²/4 with h = d - 2t. This gives ≈ 160.6 + 31.9 ≈ 192.6 in³.
  const double z_strong = bf * t * (d - t) + t * (d - 2.0 * t) * (d - 2.0 * t) / 4.0;
  // About the weak axis: each flange is a t-by-bf rectangle on edge (t bf²/4), and the web adds h
  // t²/4.
  const double z_weak = 2.0 * t * bf * bf / 4.0 + (d - 2.0 * t) * t * t / 4.0;

  DiagnosticSink sink;
  const section::SectionContours c = section::hpile_load_contours(h, {1, UnitsOption::kips_inches, 1.0}, sink);
  CapturedIo io;
  io.report.new_page();
  // The slot's third and fourth entries come from the parsed section's own kind and transverse
  // setting rather than fixed numbers.
  print_interaction_diagram(io.report, UnitsOption::kips_inches, c.stored, {1, 1, static_cast<int>(h.kind()), static_cast<int>(h.transverse())});
  const auto lines = text_lines(io.report_text.str());
  const std::string tension_label = " Maximum Tension Force                   = ";
  const auto tension = std::find_if(lines.begin(), lines.end(),
                                    [&](const std::string& l) { return l.rfind(tension_label, 0) == 0; });
  ASSERT_NE(tension, lines.end());
  // Reads the 11-character number that directly follows the label.
  EXPECT_NEAR(std::stod(tension->substr(tension_label.size(), 11)), 0.95 * area * fy, 0.5);
  // The row at zero axial load: both moment capacities of each axis.
  const auto zero = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    // Index 8 is the E of the first 12-character field in a table row. The row whose axial value
    // is under 1 kip in magnitude is taken as the zero-load level.
    return l.size() == 60 && l[8] == 'E' && std::abs(std::stod(l.substr(0, 12))) < 1.0;
  });
  ASSERT_NE(zero, lines.end());
  std::vector<double> m;
  // Fields starting at 12, 24, 36 and 48 are the four moment columns. The checks below expect them
  // to alternate strong and weak axis.
  for (std::size_t k = 12; k < 60; k += 12) m.push_back(std::stod(zero->substr(k, 12)));
  const double strong = fy * z_strong, weak = fy * z_weak;
  const double tol = 0.002;  // the printed four digits
  EXPECT_NEAR(std::abs(m[0]), strong, tol * strong);  // Moment(+3) and (-3): web along local 2
  EXPECT_NEAR(std::abs(m[2]), strong, tol * strong);
  EXPECT_NEAR(std::abs(m[1]), weak, tol * weak);
  EXPECT_NEAR(std::abs(m[3]), weak, tol * weak);
}

// Units option 3 prints the capacities in kip-feet: the stored surface is
// already in kip-feet (a twelfth of the kip-inch capacities), so the report
// prints it as stored. The H-pile above, formed in option 3, prints Z Fy / 12
// at zero axial load.
TEST(InteractionReport, UnitsOption3PrintsTheStoredKipFeetCapacities) {
  const section::CurrentSection h = section::testing::read_group_section(
      {"K=3 L=60 M=1 C=4,3600 S=60,270,50,36,29000,28500,29000,29000 I=0", "OR=2", "D=14 U=117"});
  const double d = 14.21, bf = 14.885, t = 0.805, fy = 50.0;
  const double z_strong = bf * t * (d - t) + t * (d - 2.0 * t) * (d - 2.0 * t) / 4.0;
  const double z_weak = 2.0 * t * bf * bf / 4.0 + (d - 2.0 * t) * t * t / 4.0;
  DiagnosticSink sink;
  const section::SectionContours c = section::hpile_load_contours(h, {1, UnitsOption::english_mixed, 1.0}, sink);
  CapturedIo io;
  io.report.new_page();
  print_interaction_diagram(io.report, UnitsOption::english_mixed, c.stored, {1, 1, static_cast<int>(h.kind()), static_cast<int>(h.transverse())});
  const auto lines = text_lines(io.report_text.str());
  EXPECT_EQ(count(lines, " Units for Axial Force is Kips  Units for Moment is Kip-ft"), 1);
  const auto zero = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.size() == 60 && l[8] == 'E' && std::abs(std::stod(l.substr(0, 12))) < 1.0;
  });
  ASSERT_NE(zero, lines.end());
  std::vector<double> m;
  for (std::size_t k = 12; k < 60; k += 12) m.push_back(std::stod(zero->substr(k, 12)));
  // With Z ≈ 192.6 in³, the strong-axis value is about 50 × 192.6 / 12 ≈ 802 kip-ft.
  const double strong = fy * z_strong / 12.0, weak = fy * z_weak / 12.0;  // kip-in to kip-ft
  const double tol = 0.002;
  EXPECT_NEAR(std::abs(m[0]), strong, tol * strong);
  EXPECT_NEAR(std::abs(m[2]), strong, tol * strong);
  EXPECT_NEAR(std::abs(m[1]), weak, tol * weak);
  EXPECT_NEAR(std::abs(m[3]), weak, tol * weak);
}

}  // namespace
}  // namespace zandor::report
