#include "zandor/report/interaction_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "zandor/common/report_testing.h"

namespace zandor::report {
namespace {

using model::UnitsOption;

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
  EXPECT_EQ(count(lines, " Local 2 Axis Shift for Plastic Centroid = 0.5000E+00 (in)"), 1);
  EXPECT_EQ(count(lines, " Local 3 Axis Shift for Plastic Centroid =-0.2500E+00 (in)"), 1);
  EXPECT_EQ(count(lines, " Units for Axial Force is Kips  Units for Moment is Kip-ft"), 1);
  // Compression (negative in the table) prints positive; 120 kip-in is 10 kip-ft.
  EXPECT_EQ(count(lines, "  0.5000E+03  0.1000E+02 -0.2000E+02 -0.1000E+02  0.2000E+02"), 1);
  EXPECT_EQ(count(lines, " -0.1000E+03  0.1000E+01 -0.1000E+01 -0.1000E+01  0.1000E+01"), 1);
}

TEST(InteractionReport, ConcretePhiFollowsTheSlotsOwnSectionAndLabels) {
  struct Case {
    const char* what;
    InteractionSlot slot;
    const char* phi_line;
    const char* number_line;
  };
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
  for (int k = 0; k < 80; ++k) rows.push_back({-10.0 * k, 1.0, 1.0, 1.0, 1.0});
  print_interaction_diagram(io.report, UnitsOption::metric_m_kn, surface_of(rows), {1, 1, 2, 0});
  const auto lines = text_lines(io.report_text.str());
  EXPECT_EQ(count(lines, " Units for Axial Force is KiloNewtons  Units for Moment is KN-M"), 2);
  EXPECT_EQ(io.report.page_number(), 2);
  // Every level is there once, in order.
  int rows_seen = 0;
  for (const auto& l : lines) {
    if (l.size() == 60 && l.find("E+") != std::string::npos) ++rows_seen;
  }
  EXPECT_EQ(rows_seen, 80);
}

}  // namespace
}  // namespace zandor::report
