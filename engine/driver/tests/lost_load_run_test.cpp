// Whole runs on inputs whose value would let a load vanish while the run
// still reports convergence: a loaded part of the model without stiffness
// (the solver puts a unit spring on every zero diagonal and goes on, so the
// load went into those springs and none into the piles), or a wall whose
// pressures act over no width, or a mast's arm load without an arm. Each must stop where the value is read. The
// piles stand without soil on tips held by springs of 1e20, so the tips'
// reactions must add up to the applied load.
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "whole_run_fixture.h"
#include "zandor/driver/engine_main.h"

namespace zandor::driver {
namespace {

using LostLoadRun = WholeRun;

constexpr double kVerticalLoad = 500.0;  // the LOAD line of the four-pile example

// The piles' tip reactions as the report prints them: Z, X, Y, RZ, RX, RY
// of each pile; empty without the table.
std::vector<std::array<double, 6>> tip_rows(const std::string& report, int piles) {
  const auto at = report.find("Pile Tip SPRING FORCES");
  if (at == std::string::npos) return {};
  std::istringstream rows(report.substr(report.find("RY", at) + 2));
  std::vector<std::array<double, 6>> out(static_cast<std::size_t>(piles));
  for (auto& v : out) {
    int number = 0, node = 0, load = 0;
    rows >> number >> node >> load >> v[0] >> v[1] >> v[2] >> v[3] >> v[4] >> v[5];
  }
  return out;
}

// The sum of the piles' tip reactions in the report's column `column` (0: Z,
// 1: X, 2: Y); 0 without the table.
double tip_reactions(const std::string& report, int piles, int column) {
  double sum = 0.0;
  for (const auto& v : tip_rows(report, piles)) sum += v[static_cast<std::size_t>(column)];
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

TEST_F(LostLoadRun, CapWithoutModulusStopsWhereItsLineIsRead) {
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
      EXPECT_NEAR(tip_reactions(report, 4, 0), kVerticalLoad, 0.01);
      continue;
    }
    // A run that goes on shows what it would print: tips that do not carry
    // the load.
    EXPECT_EQ(status, 1) << "tip reactions in Z add up to " << tip_reactions(report, 4, 0) << " under "
                         << kVerticalLoad;
    EXPECT_NE(report.find(c.message), std::string::npos) << report;
    EXPECT_EQ(report.find("CONVERGENCE ACHIEVED"), std::string::npos);
  }
}

TEST_F(LostLoadRun, LoadedWallWithoutWidthStopsWhereItsPressuresAreRead) {
  // A wall 120 high on the cap centre, its pressures acting over the width
  // S=: the sound wall's 0.01 over S = 100 gives 0.01 x 100 x 120 = 120
  // along X; the retaining wall's dry layer at rest (K0 = 1 - sin 30 = 0.5)
  // 0.5 x 0.5 x 0.0001 x 120^2 x 100 = 36 along -X.
  const std::string props = " A=1000 J=100000 I=80000 80000 E=4000 G=1700\n";
  const auto sound = [&props](const char* width, const char* pressure) {
    return four_piles(std::string("SOUND\n N=1 C=3 H=120 ") + width + "\n" + props + " L=" + pressure + "\n",
                      " E=4000000 U=0.2 T=100");
  };
  const auto retain = [&props](const char* width, const char* factor) {
    return four_piles(std::string("RETAIN\n N=1 H=120 ") + width + " A=0 0\n" + props +
                          " O=1 L=1\n A=90\n T=120 S=4 P=0 30 0 G=0.0001 0.0001\n L=" + factor + "\n",
                      " E=4000000 U=0.2 T=100");
  };
  // The LOAD line of the example acts too: 500 down the cap centre.
  struct Case {
    const char* what;
    std::string text;
    const char* message;  // nullptr: the run completes with these tip sums
    double x = 0.0;
  };
  const char* stop = " *** ERROR - WALL WIDTH S =";
  const Case cases[] = {
      {"sound wall, S=100", sound("S=100", "0.01"), nullptr, 120.0},
      {"retaining wall, S=100", retain("S=100", "1"), nullptr, -36.0},
      // Without pressures the width is not used.
      {"sound wall without width or pressure", sound("", "0"), nullptr, 0.0},
      {"retaining wall without width, factor 0", retain("", "0"), nullptr, 0.0},
      {"sound wall without S=", sound("", "0.01"), stop},
      {"sound wall, S a word", sound("S=nan", "0.01"), stop},
      {"sound wall, S negative", sound("S=-100", "0.01"), stop},
      {"retaining wall, S=0", retain("S=0", "1"), stop},
      {"retaining wall, S negative", retain("S=-100", "1"), stop},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto platform = layer(c.text);
    const int status = run_engine(*platform);
    const std::string report = read_file(dir_ / "m.out");
    if (c.message == nullptr) {
      ASSERT_EQ(status, 0) << report;
      EXPECT_NEAR(tip_reactions(report, 4, 0), kVerticalLoad, 0.01);
      EXPECT_NEAR(tip_reactions(report, 4, 1), c.x, 0.01);
      continue;
    }
    EXPECT_EQ(status, 1) << "tip reactions in X add up to " << tip_reactions(report, 4, 1);
    EXPECT_NE(report.find(c.message), std::string::npos) << report;
    EXPECT_EQ(report.find("CONVERGENCE ACHIEVED"), std::string::npos);
  }
}

TEST_F(LostLoadRun, MastArmLoadWithoutAnArmStopsWhereItIsRead) {
  // A pole 120 high on the cap centre with an arm of length W=; the arm's
  // line load 0.1 over W = 60 is 6 along -Y (the direction the pole's line
  // load takes as well).
  const std::string props = " A=1000 J=100000 I=80000 80000 E=4000 G=1700\n";
  const auto mast = [&props](const char* arm, const char* load) {
    return four_piles(std::string("MAST\n N=1 C=3 H=120 ") + arm + "\n" + props + props + " C=0\n A=" + load + "\n",
                      " E=4000000 U=0.2 T=100");
  };
  struct Case {
    const char* what;
    std::string text;
    bool stops;
    double y = 0.0;
    const char* message = " *** ERROR - MAST ARM LOAD A= IS GIVEN BUT THE MAST HAS NO ARM";
  };
  const Case cases[] = {
      {"arm of 60", mast("W=60", "0.1"), false, -6.0},
      {"no arm, no arm load", mast("", "0"), false, 0.0},
      {"arm load without W=", mast("", "0.1"), true},
      {"arm load, W a word", mast("W=nan", "0.1"), true},
      {"arm load, W negative", mast("W=-60", "0.1"), true, 0.0,
       " *** ERROR - LENGTH OF CANTILEVERS W= -0.6000E+02 MUST NOT BE NEGATIVE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto platform = layer(c.text);
    const int status = run_engine(*platform);
    const std::string report = read_file(dir_ / "m.out");
    if (!c.stops) {
      ASSERT_EQ(status, 0) << report;
      EXPECT_NEAR(tip_reactions(report, 4, 0), kVerticalLoad, 0.01);
      EXPECT_NEAR(tip_reactions(report, 4, 2), c.y, 0.01);
      continue;
    }
    EXPECT_EQ(status, 1) << "tip reactions in Y add up to " << tip_reactions(report, 4, 2);
    EXPECT_NE(report.find(c.message), std::string::npos) << report;
    EXPECT_EQ(report.find("CONVERGENCE ACHIEVED"), std::string::npos);
  }
}

TEST_F(LostLoadRun, LoadOnAFreedomWithoutStiffnessStopsTheRun) {
  // A pier's single column of three members. On the four piles it stands on
  // the cap centre, joints 10 (on the cap) to 13 (the top); on a single pile
  // (whose condensation checks no diagonals) it stands on the pile head,
  // joints 2 to 4 above it. With J=0 in the column's member set the joints
  // above the base have no torsional stiffness; the solver sets those zero
  // diagonals to 1.0 (or keeps the zero pivots) and goes on, which is sound
  // only while nothing loads them.
  const auto column = [](const char* j, const char* rest) {
    const std::string props = " I=80000 80000 E=4000 G=1700\n";
    return std::string("A=1000 J=") + j + props + " A=1000 J=100000" + props + " A=1000 J=100000" + props + rest;
  };
  const auto pier = [&column](const char* j, const char* load) {
    const std::string text = example("four_piles_cap.in");
    return text.substr(0, text.find("STRUCT")) + "STRUCT\n N=1 C=2 B=1 O=36 H=120\n " +
           column(j, "CAP\n E=4000000 U=0.2 T=100\n 0\nLOAD\n") + load + "\n 0\n";
  };
  const auto one_pile = [&column](const char* j, const char* load) {
    std::string text = example("four_piles_cap.in");
    const std::string grid = " 2 2\n 72\n 72\n";
    text.replace(text.find(grid), grid.size(), " 1 1\n");
    return text.substr(0, text.find("STRUCT")) + "STRUCT\n N=1 C=2 B=1 O=0 H=120\n " + column(j, "LOAD\n") + load +
           "\n 0\n";
  };
  using Tips = std::vector<std::array<double, 2>>;  // tip positions about the torque's axis
  const Tips four{{-36.0, 36.0}, {36.0, 36.0}, {-36.0, -36.0}, {36.0, -36.0}};
  const Tips one{{0.0, 0.0}};
  struct Case {
    const char* what;
    std::string text;
    const char* message;  // nullptr: the run completes with these tip sums
    Tips tips;
    double z = 0.0;   // the tips' reactions along Z
    double rz = 0.0;  // and about the vertical through the column
  };
  // Under a pier, a cap so weak that the pivots of its rotations cancel to
  // exactly 0.0 keeps the loads reduced onto them: the tips would carry only
  // part of the 500. A weak cap alone leaves no such pivot and carries all.
  const char* weak = " *** ERROR - A LOAD OF LOAD CASE    1 REACHES JOINT    6 IN THE XX DIRECTION";
  const Case cases[] = {
      // A torque of 96 at joint 11 reaches the four tips as their moments
      // about Z and the couple of their lateral forces.
      {"torque on a column with J", pier("100000", " 11 F=0 0 0 0 0 96"), nullptr, four, 0.0, 96.0},
      {"vertical load, torsion-free column unloaded in torsion", pier("0", " 11 F=0 0 500 0 0 0"), nullptr, four,
       500.0},
      {"torque on a column joint without J", pier("0", " 11 F=0 0 0 0 0 96"),
       " *** ERROR - A LOAD OF LOAD CASE    1 REACHES JOINT   11 IN THE ZZ DIRECTION", four},
      {"torque with a vertical load at the top without J", pier("0", " 13 F=0 0 500 0 0 96"),
       " *** ERROR - A LOAD OF LOAD CASE    1 REACHES JOINT   13 IN THE ZZ DIRECTION", four},
      {"single pile, torque on a column with J", one_pile("100000", " 3 F=0 0 0 0 0 96"), nullptr, one, 0.0, 96.0},
      {"single pile, vertical load without J", one_pile("0", " 3 F=0 0 500 0 0 0"), nullptr, one, 500.0},
      {"single pile, torque on a column joint without J", one_pile("0", " 3 F=0 0 0 0 0 96"),
       " *** ERROR - A LOAD OF LOAD CASE    1 REACHES JOINT    3 IN THE ZZ DIRECTION", one},
      {"cap alone, E=1e-300", four_piles("STRUCT\n N=0\n", " E=1e-300 U=0.2 T=100"), nullptr, four, kVerticalLoad},
      {"pier on a cap with E=1e-300", four_piles(kPier, " E=1e-300 U=0.2 T=100"), weak, four},
      {"pier on a cap with T=1e-300", four_piles(kPier, " E=4000000 U=0.2 T=1e-300"), weak, four},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto platform = layer(c.text);
    const int status = run_engine(*platform);
    const std::string report = read_file(dir_ / "m.out");
    const int piles = static_cast<int>(c.tips.size());
    if (c.message == nullptr) {
      ASSERT_EQ(status, 0) << report;
      EXPECT_NEAR(tip_reactions(report, piles, 0), c.z, 0.01);
      const auto tips = tip_rows(report, piles);
      double torque = 0.0;
      for (std::size_t p = 0; p < tips.size(); ++p) {
        torque += tips[p][3] + c.tips[p][0] * tips[p][2] - c.tips[p][1] * tips[p][1];
      }
      EXPECT_NEAR(torque, c.rz, 0.2);  // the lateral forces print to 0.001
      continue;
    }
    EXPECT_EQ(status, 1) << report;
    EXPECT_NE(report.find(c.message), std::string::npos) << report;
    EXPECT_NE(report.find(" DIRECTION, WHICH HAS NO STIFFNESS"), std::string::npos);
    EXPECT_EQ(report.find("CONVERGENCE ACHIEVED"), std::string::npos);
  }
}

}  // namespace
}  // namespace zandor::driver
