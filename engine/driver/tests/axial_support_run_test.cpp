// Whole runs of four piles in sand whose layer carries lateral data only: a
// pile that no soil holds along its axis and whose tip neither soil nor a
// spring holds gets a warning of its own, and the run goes on; any one of the
// three supports (shaft data, a tip soil model, a tip spring) silences it.
#include <gtest/gtest.h>

#include <string>

#include "whole_run_fixture.h"

namespace zandor::driver {
namespace {

using AxialSupportRun = WholeRun;

std::string group(const std::string& tip_control, const std::string& shear_modulus, const std::string& tau_max,
                  const std::string& tip_card) {
  std::string text = R"(PROBLEM
Four piles in sand, the layer with lateral data only
A vertical and a lateral load on the cap
:
CONTROL
 1 U=0 N=11
 S=1 T=@TIP P=1
 I=50 T=0.01
PILE
 G=1
 K=1 L=480 E=4000 I=10180 J=20360 G=1700 A=452 D=24
 F=0 H=1
 2 2
 72
 72
SOIL
 L=1
 35 0.09 0.0000723 0 0 0 @G 0.3 @TAU 600 1 1 1 E=0 -600
 35 0.09 0.0000723 0 0 0 @G 0.3 @TAU
 @CARD
STRUCT
 N=0
CAP
 E=4000 U=0.2 T=48
 0
LOAD
 7 F=10 0 100 0 0 0
 0
)";
  replace(text, "@TIP", tip_control);
  replace(text, "@G", shear_modulus);
  replace(text, "@G", shear_modulus);
  replace(text, "@TAU", tau_max);
  replace(text, "@TAU", tau_max);
  replace(text, "@CARD", tip_card);
  return text;
}

int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST_F(AxialSupportRun, APileWithoutAxialSoilOrTipSupportIsNamedOnce) {
  const struct Case {
    const char* what;
    std::string input;
    int warnings;
  } cases[] = {
      {"no shaft data, a driven-pile tip without G, no tip spring", group("0 0.0", "0", "0", "0 0.3 0 1"), 4},
      {"no shaft data, a drilled-shaft tip on sand of N = 0", group("0 0.0", "0", "0", "0 0 0 2"), 4},
      {"the driven-pile shaft's G and tau max", group("0 0.0", "5", "0.01", "0 0.3 0 1"), 0},
      {"a driven-pile tip with G and a failure load", group("0 0.0", "0", "0", "5 0.3 300 1"), 0},
      {"a drilled-shaft tip on sand of N = 20", group("0 0.0", "0", "0", "20 0 0 2"), 0},
      {"an axial tip spring (ITIP 1)", group("1 1000.0", "0", "0", "0 0.3 0 1"), 0},
      {"ITIP 1 without stiffness", group("1 0.0", "0", "0", "0 0.3 0 1"), 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AnalysedInput& a = run_to_cases(c.input);
    EXPECT_EQ(a.results.outcomes.size(), 1u);  // the run goes on
    end_run();
    const std::string report = read_file(dir_ / "m.out");
    EXPECT_EQ(count_of(report, "has no axial soil resistance along its length"), c.warnings);
    if (c.warnings == 4) {
      for (int p = 1; p <= 4; ++p) {
        EXPECT_NE(report.find(" *** Warning - Pile   " + std::to_string(p) + " has no axial soil resistance"),
                  std::string::npos);
      }
    }
  }
}

}  // namespace
}  // namespace zandor::driver
