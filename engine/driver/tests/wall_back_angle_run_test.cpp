// Whole runs of a retaining wall on the four piles of four_piles_cap.in
// (no soil, tips held by springs of 1e20): the lateral reactions of the tips
// add up to the wall's earth, water and surcharge load, which a vertical
// back (A=90) gives as by hand, and inclined backs as a trial wedge and
// statics give them. A horizontal back (A=0, and A= absent where the angle
// acts) stops the run naming A=: no wall stands there (Coulomb's K divides
// by sin A, the water's weight on the back by tan A).
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "whole_run_fixture.h"
#include "zandor/driver/engine_main.h"

namespace zandor::driver {
namespace {

using WallBackAngleRun = WholeRun;

double tip_x_sum(const std::string& report) { return tip_sums(report).x; }

// A wall 240 in high and 72 in wide, one layer of sand (phi 30, delta 0,
// moist 0.0000694, saturated 0.0000723 kip/in^3), at rest: K0 = 1 - sin 30 = 0.5.
std::string wall_on_four_piles(const std::string& geometry, const std::string& control = " O=1 S=1 L=1",
                               const std::string& friction = "P=0,30,0") {
  const std::string text = example("four_piles_cap.in");
  const std::string wall =
      "RETAIN\n H=240 A=0,0 S=72 J=1 T=0 C=4\n"
      " I=30000 30000 J=60000 A=1728 E=3600 G=1500\n" +
      control + "\n" + geometry + "\n T=240 S=4 " + friction +
      " G=0.0000694,0.0000723\n"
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

TEST_F(WallBackAngleRun, InclinedBacksCarryTheTrialWedgeAndStaticsLoads) {
  // The same wall and sand with delta 20. The horizontal (X) and vertical (Z)
  // loads the tips carry, less those of the at-rest dry wall (no vertical
  // load from the wall), against:
  // - active (O=2): a trial wedge, the largest thrust over the planes through
  //   the foot with the soil's weight (buoyant below the table), the wall's
  //   reaction at delta to the back's normal and the plane's at phi to its
  //   own, solved apart from the engine: A=80 46.972 kips across and 27.120
  //   down, A=100 32.836 and 5.790 (dry); with the table at 120 in the
  //   soil's 41.355 and 23.876 at A=80 and 15.140 and -2.670 at A=120;
  // - water by statics, normal to the back: G H^2 / 2 = 0.25992 kip/in across
  //   (18.714 kips) whatever A, G H^2 cot A / 2 down (3.300 kips at A=80,
  //   -10.805 at A=120, an uplift under the overhang);
  // - at rest: K0 (gamma H^2 / 2 + q H) across whatever A and delta, 71.954 +
  //   0.864 kips for q = 0.0001 ksi, nothing down.
  // A= 100 and 179.99 echo as typed and the runs end with status 0.
  struct Case {
    const char* what;
    const char* control;
    const char* geometry;
    double x;  // kips toward -X
    double z;  // kips down on the wall
  };
  const Case cases[] = {
      {"active, A=80, dry", " O=2 S=0 L=1", " A=80 S=0 H=0 G=0", 46.972, 27.120},
      {"active, A=100, dry", " O=2 S=0 L=1", " A=100 S=0 H=0 G=0", 32.836, 5.790},
      {"active, A=80, water", " O=2 S=0 L=1", " A=80 S=0 H=120 G=0.0000361", 41.355 + 18.714, 23.876 + 3.300},
      {"active, A=120, water", " O=2 S=0 L=1", " A=120 S=0 H=120 G=0.0000361", 15.140 + 18.714,
       -2.670 - 10.805},
      {"at rest, A=60, surcharge", " O=1 S=1 L=1", " A=60 S=0 H=0 G=0 Q=0.0001", 71.954 + 0.864, 0.0},
      {"at rest, A=100, surcharge", " O=1 S=1 L=1", " A=100 S=0 H=0 G=0 Q=0.0001", 71.954 + 0.864, 0.0},
      {"at rest, A=179.99, dry", " O=1 S=0 L=1", " A=179.99 S=0 H=0 G=0", 71.954, 0.0},
  };
  auto base = layer(wall_on_four_piles(" A=90 S=0 H=0 G=0", " O=1 S=0 L=1", "P=0,30,20"));
  ASSERT_EQ(run_engine(*base), 0);
  const TipSums dry = tip_sums(read_file(dir_ / "m.out"));
  EXPECT_NEAR(dry.x, -71.954, 0.01);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto p = layer(wall_on_four_piles(c.geometry, c.control, "P=0,30,20"));
    EXPECT_EQ(run_engine(*p), 0);
    const std::string report = read_file(dir_ / "m.out");
    const TipSums tips = tip_sums(report);
    EXPECT_NEAR(-tips.x, c.x, 0.01);
    EXPECT_NEAR(tips.z - dry.z, c.z, 0.01);
  }
}

}  // namespace
}  // namespace zandor::driver
