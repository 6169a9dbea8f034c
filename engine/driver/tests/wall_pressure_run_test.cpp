// Whole runs of a retaining wall on four piles (no soil, tips held by springs
// of 1e20), in kN and metres and in kips and inches: the tips' reactions add
// up to the wall's load, here a line or strip surcharge on a rigid wall, water
// on an inclined back at rest over two and three layers, and a cohesive top
// layer with its tension crack, each against a closed form or an
// integration by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>

#include "whole_run_fixture.h"
#include "zandor/driver/engine_main.h"

namespace zandor::driver {
namespace {

using WallPressureRun = WholeRun;
constexpr double pi = std::numbers::pi;

// Four piles 72 in (1.8288 m) apart under a stiff cap, no load of their own,
// and a wall 72 in (1.8288 m) wide standing on the cap; `wall_lines` are the
// wall's lines after its property group.
std::string four_piles(bool metric, const std::string& wall_lines) {
  std::ostringstream s;
  s << "PROBLEM\nWall on four piles\n\n:\nPRINT\n L=1\nCONTROL\n 1 U=" << (metric ? 1 : 0) << " N=5\n"
    << " S=2 T=2 1.0E20 P=1\n I=10 T=0.001\nPILE\n G=1\n";
  if (metric) {
    s << " K=1 L=12.192 E=27580000 I=0.004237 J=0.008474 G=11720000 A=0.2916 D=0.6096\n F=0 H=0\n 2 2\n 1.8288\n"
         " 1.8288\n";
    s << "RETAIN\n H=6 A=0,0 S=1.8288 J=1 T=0 C=4\n I=0.01249 0.01249 J=0.02497 A=1.1148 E=24820000 G=10340000\n";
  } else {
    s << " K=1 L=480 E=4000 I=10180 J=20360 G=1700 A=452 D=24\n F=0 H=0\n 2 2\n 72\n 72\n";
    s << "RETAIN\n H=240 A=0,0 S=72 J=1 T=0 C=4\n I=30000 30000 J=60000 A=1728 E=3600 G=1500\n";
  }
  s << wall_lines << " L=1.0,\n";
  s << (metric ? "CAP\n E=27580000000 U=0.2 T=2.54\n 0\n" : "CAP\n E=4000000 U=0.2 T=100\n 0\n");
  s << "LOAD\n 7 F=0 0 0 0 0 0\n 0\n";
  return s.str();
}

struct Case {
  const char* what;
  bool metric;
  std::string wall_lines;
  double x;  // across the wall, per unit width, toward -X
  double z;  // down the wall, per unit width
  double tolerance;  // relative, besides the tip table's printed digits
};

TEST_F(WallPressureRun, TipsCarryTheClosedFormsOfSurchargesWaterAndCracks) {
  const double w_metric = 1.8288, w_english = 72.0;
  // Line load Q at m H from a rigid wall: 2 Q / (pi (1 + max(m, 0.4)^2));
  // strip q from x to x + w: (2 q H / pi)(atan((x + w) / H) - atan(x / H)).
  // 100 sub-layers: the members' linear pressure within 2e-4 of the integral.
  const auto line = [](double q, double m) { return 2 * q / (pi * (1 + std::pow(std::max(m, 0.4), 2))); };
  const auto strip = [](double q, double h, double x, double w) {
    return 2 * q * h / pi * (std::atan((x + w) / h) - std::atan(x / h));
  };
  // At rest with water at the top, two equal 3 m layers (phi 30, K0 0.5,
  // gamma_sat 20, G 9.81) on a back at A: soil K0 (20 - 9.81) 36 / 2,
  // water 9.81 x 36 / 2 across, and the water 9.81 x 36 cot A / 2 down.
  const auto cot = [](double a) { return 1.0 / std::tan(a * pi / 180); };
  const double soil_two = 0.5 * (20 - 9.81) * 18, water_two = 9.81 * 18;
  // Three layers, kips-in, top down 80 in (phi 30, gamma_sat 0.0000723), 60
  // in (phi 26, 0.000075), 100 in (phi 35, 0.000078), water at the top (G
  // 0.0000361): sigma_v' at 160, 100 and 0 in: 0.002976, 0.005346, 0.009546
  // ksi; soil 0.5 x 0.002976 x 80 / 2 + (1 - sin 26)(0.002976 + 0.005346) 60 / 2
  // + (1 - sin 35)(0.005346 + 0.009546) 100 / 2.
  const double s1 = 80 * (0.0000723 - 0.0000361), s2 = s1 + 60 * (0.000075 - 0.0000361),
               s3 = s2 + 100 * (0.000078 - 0.0000361);
  const double soil_three = 0.5 * s1 * 40 + (1 - std::sin(26 * pi / 180)) * (s1 + s2) * 30 +
                            (1 - std::sin(35 * pi / 180)) * (s2 + s3) * 50;
  const double water_three = 0.0000361 * 240 * 240 / 2;
  // A cohesive layer 240 in high (phi 30, Ka 1/3, gamma 0.0000694, gamma_sat
  // 0.0000723), table at 120 in, G 0.0000361, active: crack foot 2 c sqrt 3 /
  // 0.0000694 below the top while above the table; c 0.0015 puts it at
  // 74.87 in, c 0.003 at 120 + (0.003 x 2 / sqrt 3 - 0.002776) / (0.0000362 / 3)
  // below the table. Earth Ka sigma_v' - 2 c / sqrt 3 below the foot, the crack
  // full of water from the top, pore water below the foot and the table.
  const auto cohesive = [](double c) {
    const double ka = 1.0 / 3, g = 0.0000694, gb = 0.0000723 - 0.0000361, gw = 0.0000361;
    const double two_c = 2 * c * std::sqrt(ka);
    const double dry = two_c / (g * ka);
    const double p120 = ka * g * 120 - two_c;  // at the table
    double z0, earth;
    if (dry <= 120) {
      z0 = 240 - dry;
      earth = p120 * (z0 - 120) / 2 + (p120 + p120 + ka * gb * 120) / 2 * 120;
    } else {
      z0 = 120 + p120 / (ka * gb);
      earth = ka * gb * z0 * z0 / 2;
    }
    const double below = std::min(z0, 120.0);
    return earth + gw * (240 - z0) * (240 - z0) / 2 + gw * (120 * below - below * below / 2);
  };
  // Soil pulls on no wall. A clay (c 25, phi 20, Ka = tan^2 35, gamma 18)
  // under 2 m of sand (phi 30, Ka 1/3), active, one sub-layer each: the sand
  // Ka 18 2^2 / 2 = 12; the clay Ka (36 + 18 x) - 2 c sqrt Ka is 0 down to
  // x0 = (2 c / sqrt Ka - 36) / 18 = 1.967 m below its top, then Ka 18
  // (4 - x0)^2 / 2. At rest (K0 = 1 - sin 30 = 1/2), c 1500 psf (0.0104167
  // ksi) on the 240 in wall: K0 gamma d never reaches 2 c sqrt K0, no
  // thrust (it was K0 gamma H^2 / 2 - 2 c sqrt K0 H, 30.43 kips/ft toward
  // the backfill); c 0.002 ksi: 0 down to d0 = 2 c sqrt K0 / (K0 gamma),
  // then K0 gamma (240 - d0)^2 / 2.
  const double ka20 = std::pow(std::tan(35 * pi / 180), 2);
  const double x0 = (2 * 25 / std::sqrt(ka20) - 36) / 18;
  const double clay_under_sand = 12 + ka20 * 18 * (4 - x0) * (4 - x0) / 2;
  const double d0 = 2 * 0.002 * std::sqrt(0.5) / (0.5 * 0.0000694);
  const double at_rest_clay = 0.5 * 0.0000694 * (240 - d0) * (240 - d0) / 2;
  const Case cases[] = {
      {"clay under sand, active, one sub-layer", true,
       " O=2 S=0 L=2\n A=90 S=0 H=0 G=0 Q=0\n T=4 S=1 P=25,20,0 G=18,18\n T=2 S=1 P=0,30,0 G=18,18\n",
       clay_under_sand, 0, 1e-6},
      {"at rest, c 1500 psf wholly in tension", false,
       " O=1 S=0 L=1\n A=90 S=0 H=0 G=0 Q=0\n T=240 S=4 P=0.0104167,30,0 G=0.0000694,0.0000723\n", 0, 0, 1e-6},
      {"at rest, c 0.002 ksi, three sub-layers", false,
       " O=1 S=0 L=1\n A=90 S=0 H=0 G=0 Q=0\n T=240 S=3 P=0.002,30,0 G=0.0000694,0.0000723\n", at_rest_clay, 0,
       1e-6},
      {"line 50 kN/m at 0.39 H", true, " O=1 S=2 L=1\n A=90 S=0 H=0 G=0 Q=50,2.34,0\n T=6 S=100 P=0,30,0 G=0,0\n",
       line(50, 0.39), 0, 2e-4},
      {"line 50 kN/m at 0.41 H", true, " O=1 S=2 L=1\n A=90 S=0 H=0 G=0 Q=50,2.46,0\n T=6 S=100 P=0,30,0 G=0,0\n",
       line(50, 0.41), 0, 2e-4},
      {"line 50 kN/m at 1.5 H", true, " O=2 S=2 L=1\n A=90 S=0 H=0 G=0 Q=50,9,0\n T=6 S=100 P=0,30,0 G=0,0\n",
       line(50, 1.5), 0, 2e-4},
      {"line 0.3 kip/in at 0.1 H", false,
       " O=1 S=2 L=1\n A=90 S=0 H=0 G=0 Q=0.3,24,0\n T=240 S=100 P=0,30,0 G=0,0\n", line(0.3, 0.1), 0, 2e-4},
      {"line 0.3 kip/in at 0.75 H", false,
       " O=2 S=2 L=1\n A=90 S=0 H=0 G=0 Q=0.3,180,0\n T=240 S=100 P=0,30,0 G=0,0\n", line(0.3, 0.75), 0, 2e-4},
      {"strip 30 kPa, 4 m from the back", true, " O=1 S=3 L=1\n A=90 S=0 H=0 G=0 Q=30,0,4\n T=6 S=100 P=0,30,0 G=0,0\n",
       strip(30, 6, 0, 4), 0, 2e-4},
      {"strip 30 kPa, 2 m wide at 1.5 m", true,
       " O=2 S=3 L=1\n A=90 S=0 H=0 G=0 Q=30,1.5,2\n T=6 S=100 P=0,30,0 G=0,0\n", strip(30, 6, 1.5, 2), 0, 2e-4},
      {"strip 0.004 ksi, 120 in wide at 60 in", false,
       " O=1 S=3 L=1\n A=90 S=0 H=0 G=0 Q=0.004,60,120\n T=240 S=100 P=0,30,0 G=0,0\n", strip(0.004, 240, 60, 120),
       0, 2e-4},
      {"at rest, two layers, water at the top, A=75", true,
       " O=1 S=0 L=2\n A=75 S=0 H=6 G=9.81 Q=0\n T=3 S=2 P=0,30,0 G=18,20\n T=3 S=2 P=0,30,0 G=18,20\n",
       soil_two + water_two, water_two * cot(75), 1e-6},
      {"at rest, two layers, water at the top, A=60", true,
       " O=1 S=0 L=2\n A=60 S=0 H=6 G=9.81 Q=0\n T=3 S=1 P=0,30,10 G=18,20\n T=3 S=1 P=0,30,10 G=18,20\n",
       soil_two + water_two, water_two * cot(60), 1e-6},
      {"at rest, two layers, water at the top, A=120", true,
       " O=1 S=0 L=2\n A=120 S=0 H=6 G=9.81 Q=0\n T=3 S=3 P=0,30,0 G=18,20\n T=3 S=3 P=0,30,0 G=18,20\n",
       soil_two + water_two, water_two * cot(120), 1e-6},
      {"at rest, three layers, water at the top, A=60", false,
       " O=1 S=0 L=3\n A=60 S=0 H=240 G=0.0000361 Q=0\n T=100 S=2 P=0,35,0 G=0.000072,0.000078\n"
       " T=60 S=2 P=0,26,0 G=0.00007,0.000075\n T=80 S=2 P=0,30,0 G=0.0000694,0.0000723\n",
       soil_three + water_three, water_three * cot(60), 1e-6},
      {"at rest, three layers, water at the top, A=105", false,
       " O=1 S=0 L=3\n A=105 S=0 H=240 G=0.0000361 Q=0\n T=100 S=1 P=0,35,0 G=0.000072,0.000078\n"
       " T=60 S=1 P=0,26,0 G=0.00007,0.000075\n T=80 S=1 P=0,30,0 G=0.0000694,0.0000723\n",
       soil_three + water_three, water_three * cot(105), 1e-6},
      {"cohesive top, crack above the table, 2 sub-layers", false,
       " O=2 S=0 L=1\n A=90 S=0 H=120 G=0.0000361 Q=0\n T=240 S=2 P=0.0015,30,0 G=0.0000694,0.0000723\n",
       cohesive(0.0015), 0, 1e-6},
      {"cohesive top, crack above the table, 32 sub-layers", false,
       " O=2 S=0 L=1\n A=90 S=0 H=120 G=0.0000361 Q=0\n T=240 S=32 P=0.0015,30,0 G=0.0000694,0.0000723\n",
       cohesive(0.0015), 0, 1e-6},
      {"cohesive top, crack below the table, 3 sub-layers", false,
       " O=2 S=0 L=1\n A=90 S=0 H=120 G=0.0000361 Q=0\n T=240 S=3 P=0.003,30,0 G=0.0000694,0.0000723\n",
       cohesive(0.003), 0, 1e-6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto p = layer(four_piles(c.metric, c.wall_lines));
    ASSERT_EQ(run_engine(*p), 0) << console(*p);
    const TipSums tips = tip_sums(read_file(dir_ / "m.out"));
    const double width = c.metric ? w_metric : w_english;
    // Four tips printed to 0.001.
    const double printed = 0.002 / width;
    EXPECT_NEAR(-tips.x / width, c.x, printed + c.tolerance * c.x);
    EXPECT_NEAR(tips.z / width, c.z, printed + c.tolerance * std::abs(c.z));
  }
}

}  // namespace
}  // namespace zandor::driver
