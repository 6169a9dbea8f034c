// The wall lines of the RETAIN section: unit conversion of option 3 input,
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

TEST(RetainingWallLines, ReadsAndConvertsUnitsOption3) {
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
  EXPECT_DOUBLE_EQ(wall.water_height, 48.0);
  EXPECT_DOUBLE_EQ(wall.water_weight, 62.4 / 1728000.0);
  EXPECT_DOUBLE_EQ(wall.q, 200.0 / 144000.0);
  EXPECT_DOUBLE_EQ(wall.layers[0].upper, 120.0);
  EXPECT_DOUBLE_EQ(wall.layers[1].lower, 120.0);
  EXPECT_DOUBLE_EQ(wall.layers[1].upper, 192.0);
  EXPECT_DOUBLE_EQ(wall.layers[1].sublayers, 2.0);  // absent S= keeps the count before
  EXPECT_DOUBLE_EQ(wall.layers[1].cohesion, 100.0 / 144000.0);
  EXPECT_DOUBLE_EQ(wall.layers[1].phi, 25.0);
  EXPECT_DOUBLE_EQ(wall.layers[0].gamma_sat, 125.0 / 1728000.0);
  EXPECT_EQ(wall.load_factors, (std::vector<double>{-1.0, 2.0}));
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

}  // namespace
}  // namespace zandor::driver
