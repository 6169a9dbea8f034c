// The wall lines of the RETAIN section: values as given, their analysis units,
// the count kept from the layer before, and the stops on bad counts and codes.
#include "zandor/driver/retaining_wall_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zandor/common/testing/report_testing.h"
#include "zandor/common/run_stop.h"
#include "zandor/deck/testing/deck_testing.h"

namespace zandor::driver {
namespace {

using model::EarthPressureOption;
using model::SurchargeKind;

struct Io : CapturedIo {
  Io() : CapturedIo("wall.in") { report.new_page(); }
  SinkEcho echo{sink};
};

// The wall's lines after a structure line and its one property group.
deck::RetainingWallLines wall_lines(const std::string& lines, int numlc) {
  return *deck::structure_deck_of("RETAIN\n H=10\n A=1 E=2\n" + lines, {.numlc = numlc}).wall;
}

TEST(RetainingWallLines, ReadsTheValuesAsGiven) {
  Io io;
  const deck::RetainingWallLines lines = wall_lines(
      " O=2 S=1 L=2\n"
      " A=90 S=0 H=4 G=62.4 Q=200\n"
      " T=10 S=2 P=0 30 20 G=120 125\n"
      " T=6 P=100 25 10 G=110 115\n"
      " L=1 -2\n",
      2);
  const auto wall = retaining_wall(lines, io.echo, io.sink, model::UnitsOption::english_mixed, 2, 2);
  EXPECT_EQ(wall.option, EarthPressureOption::coulomb_active);
  EXPECT_EQ(wall.surcharge, SurchargeKind::uniform);
  ASSERT_EQ(wall.layers.size(), 2u);
  EXPECT_EQ(wall.water_height, 4.0);
  EXPECT_EQ(wall.water_weight, 62.4);
  EXPECT_EQ(wall.q, 200.0);
  EXPECT_EQ(wall.layers[0].thickness, 10.0);
  EXPECT_EQ(wall.layers[1].thickness, 6.0);
  EXPECT_EQ(wall.layers[1].sublayers, 2);  // absent S= keeps the count before
  EXPECT_EQ(wall.layers[1].cohesion, 100.0);
  EXPECT_EQ(wall.layers[1].phi, 25.0);
  EXPECT_EQ(wall.layers[0].gamma_sat, 125.0);
  EXPECT_EQ(wall.load_factors, (std::vector<double>{-1.0, 2.0}));
}

TEST(RetainingWallLines, AnalysisUnitsByOption) {
  // Units option 3 gives feet, lb/ft^3, lb/ft^2 and lb/ft: 1 ft = 12 in,
  // 1 lb/ft^3 = 1 / 1728000 kip/in^3, 1 lb/ft^2 = 1 / 144000 ksi,
  // 1 lb/ft = 1 / 12000 kip/in. The other options are taken as given.
  struct Case {
    const char* what;
    model::UnitsOption units;
    SurchargeKind surcharge;
    double length, weight, pressure, q;  // one given unit in the run's units; q: the surcharge's
  };
  const Case cases[] = {
      {"kips and inches", model::UnitsOption::kips_inches, SurchargeKind::strip, 1, 1, 1, 1},
      {"metres", model::UnitsOption::metric_m_kn, SurchargeKind::line_load, 1, 1, 1, 1},
      {"millimetres", model::UnitsOption::metric_mm_kn, SurchargeKind::uniform, 1, 1, 1, 1},
      {"feet, uniform", model::UnitsOption::english_mixed, SurchargeKind::uniform, 12, 1 / 1728000.0,
       1 / 144000.0, 1 / 144000.0},
      {"feet, line load", model::UnitsOption::english_mixed, SurchargeKind::line_load, 12, 1 / 1728000.0,
       1 / 144000.0, 1 / 12000.0},
      {"feet, strip", model::UnitsOption::english_mixed, SurchargeKind::strip, 12, 1 / 1728000.0, 1 / 144000.0,
       1 / 144000.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    model::RetainingWallInput given;
    given.option = EarthPressureOption::coulomb_active;
    given.surcharge = c.surcharge;
    given.wall_angle = 80;
    given.slope_angle = 10;
    given.water_height = 4;
    given.water_weight = 62.4;
    given.q = 200;
    given.x = 3;
    given.w = 5;
    given.layers = {{10, 2, 0, 30, 20, 120, 125}, {6, 3, 100, 25, 10, 110, 115}};
    given.load_factors = {-1.0, 2.0};
    const model::RetainingWall wall = wall_in_analysis_units(given, c.units);
    EXPECT_EQ(wall.option, EarthPressureOption::coulomb_active);
    EXPECT_EQ(wall.surcharge, c.surcharge);
    EXPECT_EQ(wall.wall_angle, 80.0);
    EXPECT_EQ(wall.slope_angle, 10.0);
    EXPECT_DOUBLE_EQ(wall.water_height, 4 * c.length);
    EXPECT_DOUBLE_EQ(wall.water_weight, 62.4 * c.weight);
    EXPECT_DOUBLE_EQ(wall.q, 200 * c.q);
    const bool has_x = c.surcharge == SurchargeKind::line_load || c.surcharge == SurchargeKind::strip;
    EXPECT_DOUBLE_EQ(wall.x, has_x ? 3 * c.length : 3.0);
    EXPECT_DOUBLE_EQ(wall.w, c.surcharge == SurchargeKind::strip ? 5 * c.length : 5.0);
    ASSERT_EQ(wall.layers.size(), 2u);
    EXPECT_EQ(wall.layers[0].lower, 0.0);
    EXPECT_DOUBLE_EQ(wall.layers[0].upper, 10 * c.length);
    EXPECT_DOUBLE_EQ(wall.layers[1].lower, 10 * c.length);
    EXPECT_DOUBLE_EQ(wall.layers[1].upper, 16 * c.length);
    EXPECT_EQ(wall.layers[1].sublayers, 3.0);
    EXPECT_DOUBLE_EQ(wall.layers[1].cohesion, 100 * c.pressure);
    EXPECT_EQ(wall.layers[1].phi, 25.0);
    EXPECT_EQ(wall.layers[1].delta, 10.0);
    EXPECT_DOUBLE_EQ(wall.layers[0].gamma, 120 * c.weight);
    EXPECT_DOUBLE_EQ(wall.layers[0].gamma_sat, 125 * c.weight);
    EXPECT_EQ(wall.load_factors, given.load_factors);
  }
}

TEST(RetainingWallLines, BadCountsAndCodesStop) {
  struct Case {
    const char* what;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"no layers", " L=0\n", " *** ERROR - NUMBER OF SOIL LAYERS BEHIND RETAINING WALL MUST BE 1 TO 60"},
      {"61 layers", " L=61\n", " *** ERROR - NUMBER OF SOIL LAYERS BEHIND RETAINING WALL MUST BE 1 TO 60"},
      {"pressure option 3", " O=3\n", " *** ERROR - SOIL PRESSURE CONTROL (O=) OF THE RETAINING WALL MUST BE 1 OR 2"},
      {"surcharge 4", " S=4\n", " *** ERROR - SURCHARGE CONTROL (S=) OF THE RETAINING WALL MUST BE 0 TO 3"},
      {"layer of no height", " L=2\n H=10\n T=10 S=2\n T=0 S=2\n",
       " *** ERROR - THICKNESS OF SOIL LAYER  2 BEHIND RETAINING WALL MUST BE GREATER THAN 0.0"},
      {"negative thickness", " L=1\n H=10\n T=-5\n",
       " *** ERROR - THICKNESS OF SOIL LAYER  1 BEHIND RETAINING WALL MUST BE GREATER THAN 0.0"},
      {"absurd subdivision", " L=1\n H=10\n T=10 S=2000000000\n",
       " *** ERROR - NUMBER OF SUBLAYERS (S=) OF SOIL LAYER  1 BEHIND RETAINING WALL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Io io;
    const deck::RetainingWallLines lines = wall_lines(c.text, 0);
    EXPECT_THROW(retaining_wall(lines, io.echo, io.sink, model::UnitsOption::kips_inches, 0, 0), RunStop);
    EXPECT_NE(io.report_text.str().find(c.message), std::string::npos) << io.report_text.str();
  }
}

// A= is the back of the wall from the horizontal (90 vertical). A back on
// which no wall stands stops the run naming A=; an absent A= is a vertical
// back only where the angle acts on nothing (at rest and dry: K0 (sigma_v + q)
// across the wall whatever the angle); where it acts the run asks for it. A
// value taken is the value typed. The lines are in the mixed form's units
// (pcf, psf).
TEST(RetainingWallLines, BackAngleFromTheHorizontal) {
  struct Case {
    const char* what;
    const char* text;
    double angle;         // taken, when message is null
    const char* message;  // the stop
  };
  const char* absent = " *** ERROR - The retaining wall's second line gives no A=";
  const char* range = " *** ERROR - A= of the retaining wall, the back of the wall measured from the horizontal";
  const Case cases[] = {
      {"vertical, water", " O=1\n A=90 H=4 G=62.4\n T=10 G=120 130\n", 90, nullptr},
      {"battered, active", " O=2\n A=100\n T=10 P=0 30 0\n", 100, nullptr},
      {"leaning, at rest with surcharge", " O=1 S=1\n A=45 Q=200\n T=10\n", 45, nullptr},
      {"absent, at rest, dry, no surcharge", " O=1\n S=0 H=4\n T=10\n", 90, nullptr},
      {"absent, at rest, water table below the cap", " O=1\n H=-2 G=62.4\n T=10 G=120 130\n", 90, nullptr},
      {"absent, at rest with water", " O=1\n H=4 G=62.4\n T=10 G=120 130\n", 0, absent},
      {"absent, at rest with a surcharge", " O=1 S=1\n Q=200\n T=10\n", 90, nullptr},
      {"absent, at rest, a line load", " O=1 S=2\n Q=200 3\n T=10\n", 90, nullptr},
      {"absent, at rest with water and a surcharge", " O=1 S=1\n H=4 G=62.4 Q=200\n T=10 G=120 130\n", 0, absent},
      {"absent, active", " O=2\n S=0\n T=10 P=0 30 0\n", 0, absent},
      {"horizontal back", " O=1\n A=0\n T=10\n", 0, range},
      {"negative", " O=1\n A=-5\n T=10\n", 0, range},
      {"flat the other way", " O=2\n A=180\n T=10\n", 0, range},
      {"past 180", " O=1\n A=200\n T=10\n", 0, range},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Io io;
    const deck::RetainingWallLines lines = wall_lines(c.text, 0);
    if (c.message == nullptr) {
      const auto wall = retaining_wall(lines, io.echo, io.sink, model::UnitsOption::english_mixed, 0, 0);
      EXPECT_EQ(wall.wall_angle, c.angle);
      EXPECT_EQ(io.report_text.str().find("ERROR"), std::string::npos);
    } else {
      EXPECT_THROW(retaining_wall(lines, io.echo, io.sink, model::UnitsOption::english_mixed, 0, 0), RunStop);
      EXPECT_NE(io.report_text.str().find(c.message), std::string::npos) << io.report_text.str();
      EXPECT_NE(io.screen.str().find("A="), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace zandor::driver
