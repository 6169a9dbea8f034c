// Whole runs on soil whose layers give a pile no lateral resistance (k of 0.0
// under the sand curves and model 5, Cu of 0.0 under the clay curves, phi of
// 0.0 under model 1, a p-y curve of zeros): the springs that keep the pile
// system regular there would carry the lateral load while the run reports
// convergence and the soil check prints the load as the soil's. Where every
// layer at the pile is such, the run names the pile and the layers and ends
// with status 2; where one layer carries, it ends as any run, the soil
// carrying the load (equilibrium: the soil check's X total is the applied 20
// kips, to the out-of-balance the tolerance leaves at the 21 nodes).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "whole_run_fixture.h"
#include "zandor/driver/engine_main.h"

namespace zandor::driver {
namespace {

using LateralSoilRun = WholeRun;

constexpr double kLateral = 20.0;  // kips along X at the head
constexpr double kToler = 0.01;
constexpr int kNodes = 21;

// The first value after `label` in the report, or NaN.
double value_after(const std::string& report, const std::string& label) {
  const auto at = report.find(label);
  if (at == std::string::npos) return std::nan("");
  std::istringstream in(report.substr(at + label.size()));
  double v = std::nan("");
  in >> v;
  return v;
}

// One layer line pair (and its curves) of lateral model `model`, its lateral
// stiffness removed where `without` holds.
std::string layer(int model, bool without, bool phi_zero, int top, int bottom) {
  // phi, k, gamma, Cu, e50, e100 or the average Cu.
  std::string v;
  switch (model) {
    case 1:
    case 2: v = phi_zero && without ? "0 0.09 0.0000723 0 0 0" : without ? "35 0 0.0000723 0 0 0" : "35 0.09 0.0000723 0 0 0"; break;
    case 3: v = without ? "0 0 0.00004 0 0.01 0.02" : "0 0 0.00004 0.01 0.01 0.02"; break;
    case 4: v = without ? "0 0 0.00004 0 0.02 0" : "0 0 0.00004 0.005 0.02 0"; break;
    case 5: v = without ? "0 0 0.00004 0.01 0.005 0.01" : "0 0.5 0.00004 0.01 0.005 0.01"; break;
    case 6: v = without ? "0 0 0.00007 0 0.005 0.01" : "0 0 0.00007 0.01 0.005 0.01"; break;
    default: v = "0 0 0.00007 0 0 0"; break;
  }
  const std::string values = " " + v + " 5 0.3 0.01";
  std::string text = values + " " + std::to_string(top - bottom) + " " + std::to_string(model) +
                     " 1 1 0 0 0 0 0 0 E=" + std::to_string(top) + " " + std::to_string(bottom) + "\n" + values + "\n";
  if (model == 7) {
    const std::string y = " 0 0.1 0.2 0.5 1 2 4 8 16 32\n";
    const std::string p = without ? " 0 0 0 0 0 0 0 0 0 0\n" : " 0 0.2 0.35 0.6 0.8 1 1.2 1.3 1.3 1.3\n";
    text += y + p + y + p;
  }
  return text;
}

// A 24 in pile 480 long, its head free at the ground, in two layers (0 to
// 240 in and 240 to 600 in); `top`, `bottom`: whether each has lateral
// stiffness. The load: 20 kips along X, with 100 down and 200 kip-in about Z
// where `axial`.
std::string single_pile(int model, bool top, bool bottom, bool axial, bool phi_zero = false) {
  return "PROBLEM\nA pile in soil without lateral stiffness\nkips and inches\n:\n"
         "CONTROL\n 1 U=0 N=21\n S=1 T=0 0.0 P=1\n I=100 T=0.01\n"
         "PILE\n G=1\n K=1 L=480 E=4000 I=16286 J=32572 G=1700 A=452 D=24\n F=0 H=1\n 1 1\n"
         "SOIL\n L=2\n" +
         layer(model, !top, phi_zero, 0, -240) + layer(model, !bottom, phi_zero, -240, -600) +
         " 5 0.3 300 1\nSTRUCT\n N=0\nLOAD\n 1 L=1 F=20 0 " + (axial ? "100 0 0 200" : "0 0 0 0") + "\n 0\n";
}

// A 2 x 2 group at 72 in under a cap in sand of k = `k`, battered 3 in 12
// at the corners where `battered` (springs along the axes, CONTROL Z=1, and
// a tip spring of 1000 kip/in along the axis with the tips' twist held).
std::string group(const char* k, bool battered, const char* load) {
  const std::string batter = battered ? "BATTER\n 1 4 1 C=3\n 0\n" : "";
  const std::string tau = battered ? "0.05" : "0.01";
  const std::string values = std::string(" 35 ") + k + " 0.0000723 0 0 0 5 0.3 " + tau;
  return std::string("PROBLEM\nFour piles under a cap\nkips and inches\n:\n") + "CONTROL\n 1 U=0 N=21" +
         (battered ? " Z=1" : "") + "\n S=1 T=" + (battered ? "1 1000" : "0 0.0") +
         " P=1\n I=100 T=0.01\n"
         "PILE\n G=1\n K=1 L=480 E=4000 I=16286 J=32572 G=1700 A=452 D=24\n F=0 H=1\n 2 2\n 72\n 72\n" +
         batter + "SOIL\n L=1\n" + values + " 600 1 1 1 0 0 0 0 0 0 E=0 -600\n" + values +
         "\n 5 0.3 300 1\nSTRUCT\n N=0\nCAP\n E=4000 U=0.2 T=48\n 0\nLOAD\n 7 " + load + "\n 0\n";
}

// The same group with the axial springs vertical (CONTROL Z=0), no tip
// spring, in sand of k = `k`, the piles of `batter` (a BATTER line) battered.
std::string group_vertical_springs(const char* k, const char* batter, const char* load) {
  const std::string values = std::string(" 35 ") + k + " 0.0000723 0 0 0 5 0.3 0.05";
  return std::string("PROBLEM\nFour piles under a cap\nkips and inches\n:\nCONTROL\n 1 U=0 N=21\n S=1 T=0 0.0 P=1\n"
                     " I=100 T=0.01\nPILE\n G=1\n K=1 L=480 E=4000 I=16286 J=32572 G=1700 A=452 D=24\n F=0 H=1\n"
                     " 2 2\n 72\n 72\nBATTER\n ") +
         batter + "\n 0\nSOIL\n L=1\n" + values + " 600 1 1 1 0 0 0 0 0 0 E=0 -600\n" + values +
         "\n 5 0.3 300 1\nSTRUCT\n N=0\nCAP\n E=4000 U=0.2 T=48\n 0\nLOAD\n 7 " + load + "\n 0\n";
}

// A 24 in pile 480 in long in soil of lateral model 5 with k = `k` under a
// head moment of 500 kip-in about Y and 400 kips down (kips and inches), or
// the same model in kips and feet (40 ft, a moment of 500/12 kip-ft).
std::string head_moment_pile(const char* k, bool feet) {
  const std::string values = std::string(" 30 ") + k + (feet ? " 129.6 1440" : " 7.5e-05 0.01") +
                             " 0.007 0.008 5 0.3 " + (feet ? "1440" : "0.01");
  return std::string("PROBLEM\npile head moment only\nx\n:\nCONTROL\n 1 U=") + (feet ? "3" : "0") +
         " N=21\n S=1 T=0 0 P=1\n I=200 T=0.001\nPILE\n G=1\n K=1 L=" + (feet ? "40" : "480") +
         " E=4000 I=16286 J=32572 G=1700 A=452 D=24\n F=0 H=1\n 1 1\nSOIL\n L=1\n" + values + " " +
         (feet ? "50" : "600") + " 5 2 1 E=0 " + (feet ? "-50" : "-600") + "\n" + values +
         "\n 30 0 0 2\nSTRUCT\n N=0\nLOAD\n 1 F=0 0 400 0 " + (feet ? "41.666666666666667" : "500") +
         " 0\n 0\n";
}

const char* kNamed = " PILE(S) CARRIES A LATERAL FORCE";
const char* kRunEnd = " load case(s) no soil node carried the lateral load of a pile";

TEST_F(LateralSoilRun, APileThatNoLayerHoldsLaterallyEndsTheRunNamingTheSoil) {
  struct Model {
    int model;
    bool phi_zero;
  };
  const Model models[] = {{1, false}, {1, true}, {2, false}, {3, false}, {4, false},
                          {5, false}, {6, false}, {7, false}};
  for (const Model& m : models) {
    for (const bool axial : {false, true}) {
      for (const bool bottom : {false, true}) {
        char what[96];
        std::snprintf(what, sizeof what, "lateral model %d%s, %s, %s", m.model, m.phi_zero ? " (phi 0)" : "",
                      bottom ? "the lower layer carries" : "no layer carries",
                      axial ? "with an axial load and a torque" : "a lateral load alone");
        SCOPED_TRACE(what);
        auto platform = layer(single_pile(m.model, false, bottom, axial, m.phi_zero));
        const int status = run_engine(*platform);
        const std::string report = read_file(dir_ / "m.out");
        if (bottom) {
          EXPECT_EQ(status, 0) << report;
          EXPECT_EQ(report.find(kNamed), std::string::npos);
          EXPECT_NEAR(value_after(report, "IN X DIRECTION ="), kLateral, kNodes * kToler);
          continue;
        }
        EXPECT_EQ(status, 2);
        EXPECT_NE(report.find(" *** Warning - LOAD CASE    1: NO SOIL NODE OF    1" + std::string(kNamed) +
                              " (THE MOST LOADED: PILE    1)"),
                  std::string::npos)
            << report;
        const std::string model = std::to_string(m.model);
        EXPECT_NE(report.find(" layer 1 (lateral model " + model + "), layer 2 (lateral model " + model + ")"),
                  std::string::npos);
        EXPECT_NE(report.find(kRunEnd), std::string::npos);
        // What the message names is what the soil check prints as the soil's:
        // the whole head load, to the out-of-balance the tolerance leaves.
        EXPECT_NE(report.find(" At pile    1 springs that stand in for soil without lateral stiffness carry\n"),
                  std::string::npos);
        EXPECT_NEAR(value_after(report, "   in X a force of"), value_after(report, "IN X DIRECTION ="), 0.001);
        EXPECT_NEAR(value_after(report, "   in X a force of"), kLateral, kNodes * kToler);
      }
    }
  }
}

TEST_F(LateralSoilRun, AGroupHeldOtherwiseRunsAsBefore) {
  struct Case {
    const char* what;
    std::string input;
    int status;
  };
  const Case cases[] = {
      {"vertical piles, no lateral stiffness, a lateral load", group("0", false, "F=20 0 400 0 0 0"), 2},
      {"vertical piles in sand of k 0.09, a lateral load", group("0.09", false, "F=20 0 400 0 0 0"), 0},
      // The torsion springs of the soil hold the cap: what they carry, less
      // than the torque by the moment of the piles' lateral forces, is more
      // than 98 % of it.
      {"vertical piles, no lateral stiffness, a torque", group("0", false, "F=0 0 400 0 0 2000"), 0},
      // Axial springs along the axes and at the tips carry the lateral load.
      {"battered piles, no lateral stiffness, a lateral load", group("0", true, "F=20 0 400 0 0 0"), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto platform = layer(c.input);
    const int status = run_engine(*platform);
    const std::string report = read_file(dir_ / "m.out");
    EXPECT_EQ(status, c.status) << report;
    if (c.status == 2) {
      EXPECT_NE(report.find(" NO SOIL NODE OF    4" + std::string(kNamed)), std::string::npos) << report;
      EXPECT_NE(report.find(" layer 1 (lateral model 1)\n"), std::string::npos);
      continue;
    }
    EXPECT_EQ(report.find(kNamed), std::string::npos);
    const double torsion = value_after(report, "IN Torsion Dir =");
    if (std::string(c.what).find("torque") != std::string::npos) {
      EXPECT_GT(torsion, 0.98 * 2000.0);
      EXPECT_LT(torsion, 2000.0 + kToler);
    } else {
      EXPECT_NEAR(value_after(report, "IN X DIRECTION ="), kLateral, 4 * kNodes * kToler);
    }
  }
}

// Springs whose forces cancel in the piles' lateral load: a couple along one
// pile, or equal and opposite pushes on the piles of a symmetric group. Each
// pile is judged by what its own springs carry against its head load.
TEST_F(LateralSoilRun, SpringsWhoseForcesCancelAcrossTheGroupAreJudgedPileByPile) {
  struct Case {
    const char* what;
    std::string input;
    int status;
    const char* named;  // the warning's first line after "NO SOIL NODE OF"
    const char* cause;  // the line that gives the cause
  };
  const Case cases[] = {
      {"a single pile under a head moment, k 0", head_moment_pile("0", false), 2,
       "    1 PILE(S) CARRIES A LATERAL FORCE (THE MOST LOADED: PILE    1)", "   in X a couple of"},
      {"the same pile, k 0.09", head_moment_pile("0.09", false), 0, nullptr, nullptr},
      {"a group battered outward at its four corners, 400 kips down", group_vertical_springs("0", "1 4 1 C=3",
                                                                                             "F=0 0 400 0 0 0"),
       2, "    4 PILE(S) CARRIES A LATERAL FORCE", "   in X a moment about the head of"},
      {"one corner battered, 400 kips down", group_vertical_springs("0", "1 1 1 C=3", "F=0 0 400 0 0 0"), 2,
       "    4 PILE(S) CARRIES A LATERAL FORCE (THE MOST LOADED: PILE    1)", "   in X a moment about the head of"},
      {"the four corners in sand of k 0.09", group_vertical_springs("0.09", "1 4 1 C=3", "F=0 0 400 0 0 0"), 0,
       nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto platform = layer(c.input);
    const int status = run_engine(*platform);
    const std::string report = read_file(dir_ / "m.out");
    EXPECT_EQ(status, c.status) << report;
    if (c.named == nullptr) {
      EXPECT_EQ(report.find(kNamed), std::string::npos);
      continue;
    }
    EXPECT_NE(report.find(std::string(" NO SOIL NODE OF") + c.named), std::string::npos) << report;
    EXPECT_NE(report.find(c.cause), std::string::npos) << report;
    EXPECT_NE(report.find(kRunEnd), std::string::npos);
    // The group sums cancel: the piles' own figures are printed, never the
    // round-off of the sums.
    EXPECT_EQ(report.find("carry the lateral load:"), std::string::npos);
  }
}

// A pile that nothing else holds carries its head moment on the springs as a
// couple (equilibrium: the couple is the applied 500 kip-in, to the moment
// the tolerance leaves at 21 nodes), printed in the report's moment unit: 500
// kip-in, or 41.667 kip-ft in kips and feet.
TEST_F(LateralSoilRun, TheCoupleIsTheHeadMomentInTheReportsMomentUnit) {
  for (const bool feet : {false, true}) {
    SCOPED_TRACE(feet ? "kips and feet" : "kips and inches");
    auto platform = layer(head_moment_pile("0", feet));
    EXPECT_EQ(run_engine(*platform), 2);
    const std::string report = read_file(dir_ / "m.out");
    const double scale = feet ? 12.0 : 1.0;
    const double tolerance = kNodes * 0.001 * 480.0 / 20.0;  // kip-in
    const std::string unit = feet ? "Kip-ft" : "Kip-in";
    const auto at = report.find("   in X a couple of");
    ASSERT_NE(at, std::string::npos) << report;
    EXPECT_NEAR(value_after(report, "   in X a couple of"), 500.0 / scale, tolerance / scale);
    EXPECT_NE(report.find(unit + "; the head carries", at), std::string::npos) << report.substr(at, 200);
    EXPECT_NEAR(value_after(report, unit + "; the head carries"), 500.0 / scale, tolerance / scale);
  }
}

}  // namespace
}  // namespace zandor::driver
