// The report echo of a retaining wall's soil input.
#include "zandor/report/wall_soil_report.h"

#include <gtest/gtest.h>

#include "zandor/common/testing/report_testing.h"

#include <sstream>
#include <string>
#include <vector>

#include "zandor/common/fortran_format.h"
#include "zandor/common/report.h"

namespace zandor::report {
namespace {

using model::UnitsOption;
using model::RetainingWall;
using model::RetainingWallInput;
using model::SurchargeKind;
using model::WallLayerInput;

// `run` divides the layers as given unless it says otherwise.
std::string print(UnitsOption units, const RetainingWallInput& wall, int lines_used = 3,
                  std::vector<double> run_sublayers = {}) {
  // The run gets as many layers as the input, so each printed row has a run layer to read
  // sublayers from; when run_sublayers is shorter, the remaining layers keep the input's count.
  RetainingWall run;
  run.layers.resize(wall.layers.size());
  for (std::size_t k = 0; k < wall.layers.size(); ++k) {
    run.layers[k].sublayers = k < run_sublayers.size() ? run_sublayers[k] : wall.layers[k].sublayers;
  }
  std::ostringstream out;
  Report report(out, "wall.in", RunDate{});
  PageCheck page_check(out, report);
  // Places the output as if lines_used lines of the current page were taken; the default of 3 is
  // just below the page heading.
  set_page_position(report, report.page_number(), lines_used);
  print_wall_soil_data(report, units, wall, run);
  return out.str();
}

WallLayerInput wall_layer(double thickness, int m, double c, double phi, double delta, double gamma,
                          double gamma_sat) {
  // Fields in table order: thickness, sublayer count, cohesion, friction angle, soil/wall angle,
  // unit weight and saturated unit weight.
  return {thickness, m, c, phi, delta, gamma, gamma_sat};
}

TEST(WallSoilReport, MetricLineLoadBlock) {
  RetainingWallInput wall;
  wall.option = model::EarthPressureOption::coulomb_active;
  wall.surcharge = SurchargeKind::line_load;
  wall.wall_angle = 90;
  wall.water_height = 2.5;
  wall.water_weight = 9.81;
  wall.q = 15;
  wall.x = 1.5;
  // One layer 3 M thick in 2 sublayers, whose row echoes each field in that order.
  wall.layers = {wall_layer(3, 2, 10, 30, 20, 18, 20)};
  // In metric the line load's unit goes on its own line below the value, unlike the kips case in
  // the next test.
  const std::vector<std::string> expected{
      "",
      " RETAINING WALL SOIL LAYER DATA *****",
      " SOIL PRESSURE CONTROL (1=At rest,2=Active)  =  2",
      " SURCHARGE CONTROL                           =  2",
      " 0=None, 1=Uniform, 2=Line load, 3=Strip load",
      " NUMBER OF SOIL LAYERS BEHIND RETAINING WALL =  1",
      " INCLINATION OF BACK OF WALL (from horizontal) = 90.00",
      " INCLINATION OF GROUND SLOPE BEHIND WALL       =  0.00",
      " HEIGHT OF WATER TABLE FROM PILE CAP           =  2.50     M",
      " UNIT WEIGHT OF WATER                          =  9.81     KN/M^3",
      " LINE LOAD MAGNITUDE                            =  15.00    ",
      " KN/M",
      " HORIZONTAL DISTANCE OF LINE LOAD FROM WALL     =  1.500     M",
      "",
      "                 NUMBER OF              FRICT. FRICT. ANG.  UNIT    SAT.",
      " LAYER THICKNESS SUBLAYERS   COHESION   ANGLE   SOIL/WALL  WEIGHT  WEIGHT",
      "          (M)               (KN/M^2)   (deg)    (deg)   (KN/M^3) (KN/M^3)",
      "    1    3.0          2       10.0       30.0     20.0      18.000  20.000",
  };
  EXPECT_EQ(text_lines(print(UnitsOption::metric_m_kn, wall)), expected);
}

TEST(WallSoilReport, SurchargeLinesByControlAndUnits) {
  struct Case {
    const char* what;
    UnitsOption units;
    SurchargeKind surcharge;
    std::vector<std::string> lines;  // between the water lines and the table
  };
  // q, x and w are the same in every case, so only the surcharge lines differ: none adds nothing,
  // uniform one line, line load two and strip three.
  const Case cases[] = {
      {"none", UnitsOption::kips_inches, SurchargeKind::none, {}},
      {"uniform, kips and inches", UnitsOption::kips_inches, SurchargeKind::uniform,
       {" UNIFORM SURCHARGE                              = 0.5000     KSI"}},
      {"line load, kips and inches: word on the value's line", UnitsOption::kips_inches,
       SurchargeKind::line_load,
       {" LINE LOAD MAGNITUDE                            = 0.5000     K/in",
        " HORIZONTAL DISTANCE OF LINE LOAD FROM WALL     =  6.000     in"}},
      {"strip, kips and inches", UnitsOption::kips_inches, SurchargeKind::strip,
       {" MAGNITUDE OF STRIP LOAD (pressure)             = 0.5000     KSI",
        " HORIZONTAL DISTANCE TO START OF STRIP LOAD     =  6.000     in",
        " WIDTH OF STRIP LOAD                            =  24.00     in"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RetainingWallInput wall;
    wall.surcharge = c.surcharge;
    wall.q = 0.5;
    wall.x = 6;
    wall.w = 24;
    // The first ten printed lines (blank, title, two controls, legend, layer count, two angles,
    // two water lines) are the same in each case.
    wall.layers = {wall_layer(120, 1, 0, 30, 0, 0.0001, 0.0001)};
    const auto lines = text_lines(print(c.units, wall));
    ASSERT_GE(lines.size(), 10u + c.lines.size());
    // The surcharge lines start right after those ten fixed lines.
    const std::vector<std::string> got(lines.begin() + 10, lines.begin() + 10 + static_cast<long>(c.lines.size()));
    EXPECT_EQ(got, c.lines);
    EXPECT_EQ(lines[10 + c.lines.size()], "");  // the table heading follows
  }
}

TEST(WallSoilReport, UnitsOption3PrintsTheInputValues) {
  // Printed in feet, pounds per cubic foot and pounds per square foot as
  // entered, under those units' labels.
  RetainingWallInput wall;
  wall.surcharge = SurchargeKind::uniform;
  wall.wall_angle = 80;
  wall.slope_angle = 10;
  wall.water_height = 4;
  wall.water_weight = 62.4;
  wall.q = 200.0;
  wall.layers = {wall_layer(10, 3, 100.0, 30, 20, 120.0, 125.0)};
  const auto lines = text_lines(print(UnitsOption::english_mixed, wall));
  // Ten fixed lines, one surcharge line, a blank, three heading lines and one layer row make 16.
  ASSERT_EQ(lines.size(), 16u);
  EXPECT_EQ(lines[6], " INCLINATION OF BACK OF WALL (from horizontal) = 80.00");
  EXPECT_EQ(lines[7], " INCLINATION OF GROUND SLOPE BEHIND WALL       = 10.00");
  EXPECT_EQ(lines[8], " HEIGHT OF WATER TABLE FROM PILE CAP           =  4.00     ft");
  EXPECT_EQ(lines[9], " UNIT WEIGHT OF WATER                          =  62.4     lb/ft^3");
  EXPECT_EQ(lines[10], " UNIFORM SURCHARGE                              =  200.0     PSF");
  EXPECT_EQ(lines[14], "          (ft)                 (PSF)     (deg)    (deg)    (PCF)   (PCF)");
  // Thickness 10 prints as "10." and the weights keep three decimals.
  EXPECT_EQ(lines[15], "    1    10.          3       100.       30.0     20.0     120.000 125.000");
}

TEST(WallSoilReport, EveryAcceptedAngleShowsWithoutAsterisks) {
  // The run takes a back angle above 0 and below 180 and a ground slope of
  // either sign; their echo must show each (asterisks count as an overflow
  // that fails the run).
  struct Case {
    double back;
    double slope;
    const char* back_line;
    const char* slope_line;
  };
  const Case cases[] = {
      {0.01, 0.0, " INCLINATION OF BACK OF WALL (from horizontal) =  0.01",
       " INCLINATION OF GROUND SLOPE BEHIND WALL       =  0.00"},
      {99.99, 20.0, " INCLINATION OF BACK OF WALL (from horizontal) = 99.99",
       " INCLINATION OF GROUND SLOPE BEHIND WALL       = 20.00"},
      {100.0, -10.0, " INCLINATION OF BACK OF WALL (from horizontal) =100.00",
       " INCLINATION OF GROUND SLOPE BEHIND WALL       =-10.00"},
      {179.99, -89.99, " INCLINATION OF BACK OF WALL (from horizontal) =179.99",
       " INCLINATION OF GROUND SLOPE BEHIND WALL       =-89.99"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.back);
    RetainingWallInput wall;
    wall.wall_angle = c.back;
    wall.slope_angle = c.slope;
    wall.layers = {wall_layer(3, 1, 0, 30, 20, 18, 20)};
    // Created before printing so it counts any field overflow from this echo.
    const OverflowWatch watch;
    const auto lines = text_lines(print(UnitsOption::metric_m_kn, wall));
    ASSERT_GE(lines.size(), 8u);
    // The angle field is six characters wide: 100.00, 179.99 and -89.99 fill it, leaving no space
    // after the equals sign.
    EXPECT_EQ(lines[6], c.back_line);
    EXPECT_EQ(lines[7], c.slope_line);
    EXPECT_EQ(watch.count(), 0);
  }
}

TEST(WallSoilReport, UnitWeightsKeepTheirDigitsInEveryUnitsOption) {
  // Soil of 120 and 125 lb/ft^3 (option 3 and, in kips per cubic inch,
  // option 0: 120 / 1728000 = 6.944e-5) or 18 and 20 kN/m^3 (option 1 and, in
  // kN per cubic millimetre, option 2: 1.8e-8), each to three digits.
  struct Case {
    const char* what;
    UnitsOption units;
    double gamma;
    double gamma_sat;
    const char* printed_gamma;
    const char* printed_gamma_sat;
  };
  // Values in kips_inches and metric_mm_kn are too small for fixed decimals and print in E format
  // with three significant digits; the other two options print fixed with three decimals.
  const Case cases[] = {
      {"kips and inches", UnitsOption::kips_inches, 120.0 / 1728000.0, 125.0 / 1728000.0, "0.694E-04", "0.723E-04"},
      {"metres", UnitsOption::metric_m_kn, 18.0, 20.0, "18.000", "20.000"},
      {"millimetres", UnitsOption::metric_mm_kn, 18.0e-9, 20.0e-9, "0.180E-07", "0.200E-07"},
      {"kips and feet", UnitsOption::english_mixed, 120.0, 125.0, "120.000", "125.000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RetainingWallInput wall;
    wall.layers = {wall_layer(120, 1, 0, 30, 20, c.gamma, c.gamma_sat)};
    const auto lines = text_lines(print(c.units, wall));
    // Ten fixed lines, a blank, three heading lines and the one row make 15.
    ASSERT_EQ(lines.size(), 15u);
    std::istringstream row(lines[14]);
    std::vector<std::string> fields;
    // Split on whitespace into layer, thickness, sublayers, cohesion, the two angles and the two
    // weights.
    for (std::string f; row >> f;) fields.push_back(f);
    ASSERT_EQ(fields.size(), 8u) << lines[14];
    EXPECT_EQ(fields[5], "20.0");  // the soil-wall angle stays in its place before them
    EXPECT_EQ(fields[6], c.printed_gamma);
    EXPECT_EQ(fields[7], c.printed_gamma_sat);
  }
}

TEST(WallSoilReport, LayerTableHeadingRepeatsOnANewPage) {
  RetainingWallInput wall;
  // Ten one-unit layers and no surcharge block.
  for (int k = 0; k < 10; ++k) wall.layers.push_back(wall_layer(1.0, 1, 0, 30, 0, 0.1, 0.1));
  // Twenty lines short of the page end: the block and six rows fit.
  const std::string text = print(UnitsOption::kips_inches, wall, 46);
  const auto lines = text_lines(text);
  int headings = 0;
  std::size_t second = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The last match found is the repeat on the new page.
    if (lines[i] == " LAYER THICKNESS SUBLAYERS   COHESION   ANGLE   SOIL/WALL  WEIGHT  WEIGHT") {
      ++headings;
      second = i;
    }
  }
  EXPECT_EQ(headings, 2);
  ASSERT_GE(second, 4u);
  // Four lines above the repeated heading is the page heading's input-file line.
  EXPECT_EQ(lines[second - 4].rfind(" Input File = \"wall.in\"", 0), 0u);
  // All ten rows print, and the last one starts with 10.
  EXPECT_EQ(lines.back().substr(0, 5), "   10");
}

TEST(WallSoilReport, SublayersAreTheRunsCountOfEachLayer) {
  // A cohesive top layer the run divides into one sublayer more than given.
  RetainingWallInput wall;
  wall.layers = {wall_layer(6, 2, 0, 30, 0, 0.1, 0.1), wall_layer(4, 3, 0.5, 0, 0, 0.1, 0.1)};
  // The input asks for 2 and 3 sublayers while the run's counts are 2 and 4, and the table shows
  // the run's counts.
  const auto lines = text_lines(print(UnitsOption::kips_inches, wall, 3, {2.0, 4.0}));
  ASSERT_EQ(lines.size(), 16u);
  EXPECT_EQ(lines[14].substr(0, 27), "    1    6.0          2    ");
  EXPECT_EQ(lines[15].substr(0, 27), "    2    4.0          4    ");
}

TEST(WallSoilReport, NoLayersPrintsTheHeadingOnly) {
  RetainingWallInput wall;
  const auto lines = text_lines(print(UnitsOption::kips_inches, wall));
  // Ten fixed lines, a blank and three heading lines with no rows; the units line reads in, KSI
  // and K/in^3.
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[5], " NUMBER OF SOIL LAYERS BEHIND RETAINING WALL =  0");
  EXPECT_EQ(lines[13], "          (in)                 (KSI)     (deg)    (deg)   (K/in^3) (K/in^3)");
}

}  // namespace
}  // namespace zandor::report
