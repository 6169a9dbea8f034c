// Whole runs on inputs whose value leaves a loaded part of the model without
// stiffness. The solver puts a unit spring on every zero diagonal and goes
// on, so such a run used to converge with the load in those springs and
// none in the piles: each must stop where the value is read. The piles stand
// without soil on tips held by springs of 1e20, so the tips' vertical
// reactions must add up to the applied vertical load.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "whole_run_fixture.h"
#include "zandor/driver/engine_main.h"

namespace zandor::driver {
namespace {

using StiffnessInputRun = WholeRun;

constexpr double kVerticalLoad = 500.0;  // the LOAD line of the four-pile example

// The sum of the piles' tip reactions in Z in the report; 0 without the table.
double tip_reactions_z(const std::string& report, int piles) {
  const auto at = report.find("Pile Tip SPRING FORCES");
  if (at == std::string::npos) return 0.0;
  std::istringstream rows(report.substr(report.find("RY", at) + 2));
  double sum = 0.0;
  for (int p = 0; p < piles; ++p) {
    int number = 0, node = 0, load = 0;
    double z = 0.0;
    rows >> number >> node >> load >> z;
    std::string rest;
    std::getline(rows, rest);
    sum += z;
  }
  return sum;
}

// The four-pile example with another STRUCT and CAP section.
std::string four_piles(const std::string& structure, const std::string& cap_line) {
  const std::string text = example("four_piles_cap.in");
  return text.substr(0, text.find("STRUCT")) + structure + "CAP\n" + cap_line + "\n 0\n" +
         text.substr(text.find("LOAD"));
}

const std::string kPier =
    "STRUCT\n N=1 C=2 B=1 O=36 H=120\n"
    " A=1000 J=100000 I=80000 80000 E=4000 G=1700\n"
    " A=1000 J=100000 I=80000 80000 E=4000 G=1700\n"
    " A=1000 J=100000 I=80000 80000 E=4000 G=1700\n";

TEST_F(StiffnessInputRun, CapWithoutModulusStopsWhereItsLineIsRead) {
  struct Case {
    const char* what;
    std::string text;
    const char* message;  // nullptr: the run completes
  };
  const char* stop = " *** ERROR - PILE CAP MODULUS OF ELASTICITY E =";
  const Case cases[] = {
      {"cap alone, E as given", four_piles("STRUCT\n N=0\n", " E=4000000 U=0.2 T=100"), nullptr},
      {"pier on the cap, E as given", four_piles(kPier, " E=4000000 U=0.2 T=100"), nullptr},
      {"cap alone, E=0", four_piles("STRUCT\n N=0\n", " E=0 U=0.2 T=100"), stop},
      {"cap alone, E a word", four_piles("STRUCT\n N=0\n", " E=nan U=0.2 T=100"), stop},
      {"cap alone, E negative", four_piles("STRUCT\n N=0\n", " E=-4000000 U=0.2 T=100"), stop},
      {"pier on the cap, E a word", four_piles(kPier, " E=nan U=0.2 T=100"), stop},
      {"pier on the cap, E=0 and G given", four_piles(kPier, " E=0 U=0.2 G=1700000 T=100"), stop},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto platform = layer(c.text);
    const int status = run_engine(*platform);
    const std::string report = read_file(dir_ / "m.out");
    if (c.message == nullptr) {
      ASSERT_EQ(status, 0) << report;
      EXPECT_NEAR(tip_reactions_z(report, 4), kVerticalLoad, 0.01);
      continue;
    }
    // A run that goes on shows what it would print: tips that do not carry
    // the load.
    EXPECT_EQ(status, 1) << "tip reactions in Z add up to " << tip_reactions_z(report, 4) << " under "
                         << kVerticalLoad;
    EXPECT_NE(report.find(c.message), std::string::npos) << report;
    EXPECT_EQ(report.find("CONVERGENCE ACHIEVED"), std::string::npos);
  }
}

}  // namespace
}  // namespace zandor::driver
