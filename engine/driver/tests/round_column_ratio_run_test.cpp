// Whole runs of a round column in tension and bending: the failure ratio the
// report prints against the ratio to the design curve by strain
// compatibility (zandor/section/testing/round_section_strength.h), with and
// without a confining spiral.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "whole_run_fixture.h"
#include "zandor/section/testing/round_section_strength.h"

namespace zandor::driver {
namespace {

// 240 in column fixed at the base, free at the top, NLOPT 3 (elastic, rated
// against its interaction diagram): a 24 in round section, f'c 4 ksi, Ec 3605,
// eight No. 8 bars (0.79 in2, fy 60) on a 17 in circle, a spiral (T=1);
// `confinement` C=0 or C=1 with a No. 4 spiral of fy 60 at 4 in.
std::string round_column(int confinement, const std::string& loads) {
  std::string text =
      "PROBLEM\nRound column\n24 in\n:\nPRINT\n P=1\nCONTROL\n 1 U=0 N=11\n S=2 T=0 0.0 P=3\n"
      " I=100 T=0.001\nPILE\n G=1\n K=1 L=240 M=1 C=4,3605 S=60,0,0,0,29000,0,0,0 I=0\n NL=1 D=24 C=" +
      std::to_string(confinement) + " T=1\n 0 8 D=17 A=0.79\n";
  if (confinement > 0) text += " Y=60 S=4 N=4\n";
  return text + " F=60 H=1\n 1 1\nCOLUMN\n S=0,0,0,0,0,0\n S=1e20,1e20,1e20,1e20,1e20,1e20\n 1 L=1 F=" + loads +
         "\n 2 L=1 F=0,0,0,0,0,0\n";
}

class RoundColumnRatio : public WholeRun {
 protected:
  double ratio_of(const std::string& text) {
    return printed_ratio_of_one_case(text);
  }
};

// 270 kips of tension with 648 kip-in of bending, by a moment at the top
// (the same all down the column) or by 2.7 kips of shear at the top (648 at
// the base). The ratio along the ray (270, 648) to the design curve by hand:
// phi 0.9, bars at fy, the stress block or Hognestad's curve of the default
// concrete. The diagram's capacity lies between the two, so the printed
// ratio is at least the stress block's and within 3.5 % of the curve's. A
// confining spiral changes nothing in tension.
TEST_F(RoundColumnRatio, TensionAndBendingRateAsTheHandDesignCurve) {
  const section::testing::RoundSection hand{24.0, 4.0, 60.0, 29000.0, 8, 0.79, 17.0, true, 3605.0};
  const double block = section::testing::design_ratio(hand, 270.0, 648.0);
  const double curve = section::testing::design_ratio(hand, 270.0, 648.0, section::testing::Concrete::hognestad);
  ASSERT_GT(curve, block);
  struct Case {
    const char* what;
    int confinement;
    const char* loads;
  };
  const Case cases[] = {
      {"unconfined, moment at the top", 0, "0,0,-270,0,648,0"},
      {"confined, moment at the top", 1, "0,0,-270,0,648,0"},
      {"confined, shear at the top", 1, "2.7,0,-270,0,0,0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double ratio = ratio_of(round_column(c.confinement, c.loads));
    EXPECT_GE(ratio, block - 1.0E-4);
    EXPECT_NEAR(ratio, curve, 0.035 * curve);
  }
}

}  // namespace
}  // namespace zandor::driver
