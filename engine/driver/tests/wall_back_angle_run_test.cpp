// Whole runs of a retaining wall on the four piles of four_piles_cap.in
// (no soil, tips held by springs of 1e20): the lateral reactions of the tips
// add up to the wall's earth, water and surcharge load, which a vertical
// back (A=90) gives as by hand. A horizontal back (A=0, and A= absent where
// the angle acts) stops the run naming A=: at 0 the water would act along
// the wall and the surcharge term vanish.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "whole_run_fixture.h"
#include "zandor/driver/engine_main.h"

namespace zandor::driver {
namespace {

using WallBackAngleRun = WholeRun;

// The sum of the X column of the report's tip-spring table (four piles).
double tip_x_sum(const std::string& report) {
  const auto at = report.find("Pile Tip SPRING FORCES");
  if (at == std::string::npos) return 0.0;
  std::istringstream rows(report.substr(report.find("RY", at) + 2));
  double sum = 0.0;
  for (int p = 0; p < 4; ++p) {
    int number = 0, node = 0, load = 0;
    double z = 0.0, x = 0.0;
    std::string rest;
    rows >> number >> node >> load >> z >> x;
    std::getline(rows, rest);
    sum += x;
  }
  return sum;
}

// A wall 240 in high and 72 in wide, one layer of sand (phi 30, delta 0,
// moist 0.0000694, saturated 0.0000723 kip/in^3), at rest: K0 = 1 - sin 30 = 0.5.
std::string wall_on_four_piles(const std::string& geometry) {
  const std::string text = example("four_piles_cap.in");
  const std::string wall =
      "RETAIN\n H=240 A=0,0 S=72 J=1 T=0 C=4\n"
      " I=30000 30000 J=60000 A=1728 E=3600 G=1500\n"
      " O=1 S=1 L=1\n" +
      geometry +
      "\n T=240 S=4 P=0,30,0 G=0.0000694,0.0000723\n"
      " L=1.0,\n";
  return text.substr(0, text.find("STRUCT")) + wall + text.substr(text.find("CAP"));
}

TEST_F(WallBackAngleRun, VerticalBackBalancesTheHandLoadAndAHorizontalOneStops) {
  // By hand, per inch of width (water table H = 120, G = 0.0000361, q = 0.0001 ksi):
  //   earth 0.5 (0.0000694 x 7200 + 0.0000694 x 120 x 120 + 0.0000362 x 7200) = 0.87984
  //   surcharge K0 q Htop = 0.5 x 0.0001 x 240 = 0.012
  //   water G H^2 / 2 = 0.0000361 x 7200 = 0.25992
  // 1.15176 kip/in x 72 in = 82.927 kips, acting toward -X.
  // Dry without surcharge: 0.5 x 0.0000694 x 240^2 / 2 x 72 = 71.954 kips.
  const char* absent = " *** ERROR - The retaining wall's second line gives no A=";
  const char* range = " *** ERROR - A= of the retaining wall, the back of the wall measured from the horizontal";
  struct Case {
    const char* what;
    const char* geometry;
    int status;
    double x;             // the tips' X reactions, when the run completes
    const char* message;  // the stop
  };
  const Case cases[] = {
      {"vertical, water and surcharge", " A=90 S=0 H=120 G=0.0000361 Q=0.0001", 0, -82.927, nullptr},
      {"absent, dry, no surcharge", " S=0 H=0 G=0 Q=0", 0, -71.954, nullptr},
      {"horizontal, water and surcharge", " A=0 S=0 H=120 G=0.0000361 Q=0.0001", 1, 0.0, range},
      {"absent, water and surcharge", " S=0 H=120 G=0.0000361 Q=0.0001", 1, 0.0, absent},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto p = layer(wall_on_four_piles(c.geometry));
    EXPECT_EQ(run_engine(*p), c.status);
    const std::string report = read_file(dir_ / "m.out");
    if (c.message == nullptr) {
      EXPECT_NEAR(tip_x_sum(report), c.x, 0.01);
    } else {
      EXPECT_NE(report.find(c.message), std::string::npos);
      EXPECT_NE(console(*p).find(c.message), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace zandor::driver
