// Whole runs with a superstructure: a cap or a pier condensed onto the pile
// heads, the pile system solved, the structure recovered. The piles stand
// without soil on tips held by springs of 1e20, so a tip's reaction is
// 1e20 times its displacement and carries the pile's whole force.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <cmath>
#include <filesystem>
#include <iomanip>
#include <fstream>
#include <numeric>
#include <sstream>

#include "zandor/common/load_case_records.h"
#include "zandor/common/testing/test_paths.h"
#include "zandor/driver/engine_main.h"
#include "zandor/driver/run_stages.h"
#include "zandor/fem/pile_system.h"
#include "zandor/platform/headless.h"
#include "zandor/section/section.h"
#include "whole_run_fixture.h"

namespace zandor::driver {
namespace {

namespace fs = std::filesystem;
using fem::PileDofOrder;

constexpr double kTipSpring = 1.0e20;
constexpr int kNodes = 5;

using SuperstructureRun = WholeRun;

// The tip reaction of pile p (0-based) in pile degree of freedom d.
double tip_force(const analysis::CaseOutcome& o, int p, int d) {
  return kTipSpring * o.u[static_cast<std::size_t>(fem::pile_equation(p, kNodes - 1, d, kNodes))];
}

double head(const analysis::CaseOutcome& o, int p, int d) {
  return o.u[static_cast<std::size_t>(fem::pile_equation(p, 0, d, kNodes))];
}

// A column of a 36 x 24 section whose concrete and bars are elastic (J=2).
std::string column_of_sections() {
  const std::string section =
      " K=2 L=30 M=1 C=4,3600 S=60,0,0,0,3600,0,0,0 I=4\n W=36 D=24 N=2\n NG=2 HPI=0\n"
      " 1.0 9 15 0 N=4 D=3\n 1.0 -9 15 0 N=4 D=3\n";
  return "STRUCT\n N=1 J=2 C=2 B=1 O=36 H=120\n" + section + section + section;
}

// The four-pile example with another structure, CAP and LOAD section.
std::string four_piles(const std::string& structure, const std::string& loads) {
  const std::string text = example("four_piles_cap.in");
  return text.substr(0, text.find("STRUCT")) + structure + "CAP\n E=4000000 U=0.2 T=100\n 0\nLOAD\n" + loads +
         " 0\n";
}

TEST_F(SuperstructureRun, FourPilesUnderAStiffCapShareLoadAndMomentAsARigidBody) {
  // Identical pinned-head piles at (0, 72), (72, 72), (0, 0), (72, 0) under a
  // cap stiff enough to stay plane. The cap's equilibrium gives each pile
  // N = P / n - M x / sum(x^2), x from the centre (+-36, sum 4 x 36^2), with
  // M the moment about Y at the cap centre; a lateral load H at height h
  // adds -H h (its arm points up, Z down). The cap plate (100 thick over 72)
  // is not quite rigid: its centre sags 4e-4 of the mean settlement more.
  struct Case {
    const char* what;
    std::string structure;  // STRUCT section
    const char* load;       // LOAD line
    double lateral;         // H
    double moment;          // M about Y at the cap centre
  };
  const std::string pier =
      "STRUCT\n N=1 C=2 B=1 O=36 H=120\n"
      " A=1000 J=100000 I=80000 80000 E=4000 G=1700\n"
      " A=1000 J=100000 I=80000 80000 E=4000 G=1700\n"
      " A=1000 J=100000 I=80000 80000 E=4000 G=1700\n";
  // The same column of a section re-formed in every iteration.
  const std::string pier_of_sections = column_of_sections();
  const Case cases[] = {
      {"loads at the cap centre", "STRUCT\n N=0\n", " 7 F=0 0 500 0 2000 0\n", 0.0, 2000.0},
      {"loads at the top of a column 120 high", pier, " 13 F=10 0 500 0 2000 0\n", 10.0, 2000.0 - 10.0 * 120.0},
      {"a column of cross sections", pier_of_sections, " 13 F=10 0 500 0 2000 0\n", 10.0, 2000.0 - 10.0 * 120.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AnalysedInput& out = run_to_cases(four_piles(c.structure, c.load));
    ASSERT_EQ(out.results.outcomes.size(), 1u);
    const auto& o = out.results.outcomes[0];
    ASSERT_TRUE(o.converged);
    const double xs[] = {-36.0, 36.0, -36.0, 36.0};
    double lateral = 0.0;
    for (int pile = 0; pile < 4; ++pile) {
      const double expected = 500.0 / 4.0 - c.moment * xs[pile] / (4.0 * 36.0 * 36.0);
      EXPECT_NEAR(tip_force(o, pile, PileDofOrder::axial), expected, 1e-3 * 125.0) << "pile " << pile + 1;
      lateral += tip_force(o, pile, PileDofOrder::x);
    }
    EXPECT_NEAR(lateral, c.lateral, 1e-8 * 500.0);

    // The recovered cap centre (node 7) moves down by the mean of the heads.
    ASSERT_TRUE(out.model.superstructure.has_value());
    const auto& s = *out.model.superstructure;
    ASSERT_EQ(out.results.structure_displacements.size(), 1u);
    double mean = 0.0;
    for (int pile = 0; pile < 4; ++pile) mean += head(o, pile, PileDofOrder::axial) / 4.0;
    const int centre_z = s.equations()[6][2];
    ASSERT_NE(centre_z, model::no_equation);
    const std::vector<double>& first = out.results.structure_displacements[0];
    EXPECT_NEAR(first[static_cast<std::size_t>(centre_z)], mean, 1e-3 * std::abs(mean));
  }
}

TEST_F(SuperstructureRun, TorqueAtAnyCapNodeReachesThePiles) {
  // A torque T about Z at one cap node and nothing else. The cap is free in
  // space but for the pile heads, so the heads' forces and torques must
  // balance it: sum Fx = sum Fy = 0 and sum (x Fy - y Fx + Mz) = T about the
  // cap centre (36, 36), heads at (0, 72), (72, 72), (0, 0), (72, 0). No
  // soil: each tip carries what its head does. At the centre node the square
  // group and cap are symmetric under a quarter turn, so every pile takes the
  // same tangential force and the same torque, T / 4 in all, and no radial
  // force. The cap (100 thick over 72) is nearly rigid: the heads twist
  // alike, by their tangential movement over their radius, and share T by
  // their stiffnesses: a pile of length L pinned at the head and fixed at
  // the tip resists sideways with k = 3 EI / L^3 and in torsion with
  // k_t = GJ / L, so with K = 4 (k r^2 + k_t) each takes F = T k r / K
  // tangentially and M = T k_t / K about Z.
  constexpr double torque = 10000.0;
  const double k_side = 3.0 * 4000.0 * 10180.0 / std::pow(480.0, 3), k_twist = 1700.0 * 20360.0 / 480.0;
  struct Case {
    const char* what;
    int node;
    bool symmetric;
  };
  const Case cases[] = {{"centre node", 7, true},
                        {"mid-side node", 5, false},
                        {"other mid-side node", 6, false},
                        {"corner node (a pile head)", 1, false}};
  const double xs[] = {-36.0, 36.0, -36.0, 36.0};
  const double ys[] = {36.0, 36.0, -36.0, -36.0};
  const double r = 36.0 * std::sqrt(2.0);
  const double k_group = 4.0 * (k_side * r * r + k_twist);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string load = " " + std::to_string(c.node) + " F=0 0 0 0 0 " + std::to_string(torque) + "\n";
    AnalysedInput& out = run_to_cases(four_piles("STRUCT\n N=0\n", load));
    ASSERT_EQ(out.results.outcomes.size(), 1u);
    const auto& o = out.results.outcomes[0];
    ASSERT_TRUE(o.converged);
    double fx = 0.0, fy = 0.0, moment = 0.0;
    for (int pile = 0; pile < 4; ++pile) {
      SCOPED_TRACE(pile + 1);
      const double px = tip_force(o, pile, PileDofOrder::x);
      const double py = tip_force(o, pile, PileDofOrder::y);
      const double mz = tip_force(o, pile, PileDofOrder::torsion);
      fx += px;
      fy += py;
      const double tangential = (xs[pile] * py - ys[pile] * px) / r;
      moment += tangential * r + mz;
      EXPECT_NEAR(tip_force(o, pile, PileDofOrder::axial), 0.0, 1e-8 * torque / r);
      EXPECT_NEAR(tangential, torque * k_side * r / k_group, 1e-3 * torque * k_side * r / k_group);
      EXPECT_NEAR(mz, torque * k_twist / k_group, 1e-3 * torque * k_twist / k_group);
      if (c.symmetric) {
        EXPECT_NEAR(tangential * r + mz, torque / 4.0, 1e-6 * torque);
        EXPECT_NEAR((xs[pile] * px + ys[pile] * py) / r, 0.0, 1e-8 * torque / r);  // radial
      }
      const double twist = head(o, pile, PileDofOrder::torsion);
      const double moved = (xs[pile] * head(o, pile, PileDofOrder::y) - ys[pile] * head(o, pile, PileDofOrder::x)) / r;
      EXPECT_GT(std::abs(twist), 0.0);
      EXPECT_NEAR(moved / r, twist, 1e-3 * std::abs(twist));
      EXPECT_NEAR(twist, head(o, 0, PileDofOrder::torsion), 1e-3 * std::abs(twist));
    }
    EXPECT_NEAR(fx, 0.0, 1e-8 * torque / r);
    EXPECT_NEAR(fy, 0.0, 1e-8 * torque / r);
    EXPECT_NEAR(moment, torque, 1e-6 * torque);
  }
}

TEST_F(SuperstructureRun, CapLineRuleWeightChangesNoRun) {
  // R= picks the transverse-shear rule only of a cell with fewer than nine
  // nodes, and the cap grid makes none: not beside a removed cell, nor over
  // a missing pile. A 3 x 3 group without its centre pile and with cell
  // (1, 1) removed gives the same pile forces whatever R= says.
  const auto input = [](const std::string& r) {
    std::string text = example("four_piles_cap.in");
    text.replace(text.find(" 2 2\n 72\n 72\n"), 14, " 3 3\n 72 72\n 72 72\nMISSING\n 1\n 2 2\nREMOVE\n 1 1\n 0\n");
    text.replace(text.find(" E=4000000 U=0.2 T=100"), 22, " E=4000 U=0.2 T=30" + r);
    text.replace(text.find(" 7 F=0 0 500 0 2000 0"), 21, " 11 F=20 -10 500 300 -2000 5000");
    return text;
  };
  std::vector<std::vector<double>> forces;
  for (const char* r : {"", " R=0.5", " R=1"}) {
    SCOPED_TRACE(r);
    AnalysedInput& out = run_to_cases(input(r));
    ASSERT_EQ(out.results.outcomes.size(), 1u);
    const auto& o = out.results.outcomes[0];
    ASSERT_TRUE(o.converged);
    ASSERT_EQ(out.model.pile.piles, 8);
    ASSERT_EQ(out.model.superstructure->groups.cap_elements, 3);
    std::vector<double> f;
    for (int pile = 0; pile < 8; ++pile) {
      for (int d = 0; d < 6; ++d) f.push_back(tip_force(o, pile, d));
    }
    forces.push_back(f);
  }
  double largest = 0.0;
  for (double v : forces[0]) largest = std::max(largest, std::abs(v));
  ASSERT_GT(largest, 0.0);
  for (std::size_t i = 0; i < forces[0].size(); ++i) {
    EXPECT_NEAR(forces[1][i], forces[0][i], 1e-12 * largest) << i;
    EXPECT_NEAR(forces[2][i], forces[0][i], 1e-12 * largest) << i;
  }
}

TEST_F(SuperstructureRun, ReportOfTheFourPileExampleGivesTheRigidCapShares) {
  // The shipped example as a whole run: its report's pile tip forces (the
  // piles' axial forces, no soil) are 500 / 4 -+ 2000 x 36 / (4 x 36^2),
  // 111.111 at X = 72 and 138.889 at X = 0.
  auto p = layer(example("four_piles_cap.in"));
  ASSERT_EQ(run_engine(*p), 0);
  const std::string text = read_file(dir_ / "m.out");
  const auto at = text.find("Pile Tip SPRING FORCES");
  ASSERT_NE(at, std::string::npos);
  std::istringstream rows(text.substr(text.find("RY", at) + 2));
  const double expected[] = {138.889, 111.111, 138.889, 111.111};
  for (int pile = 1; pile <= 4; ++pile) {
    int number = 0, node = 0, load = 0;
    double z = 0.0;
    rows >> number >> node >> load >> z;
    std::string rest;
    std::getline(rows, rest);
    EXPECT_EQ(number, pile);
    EXPECT_NEAR(z, expected[pile - 1], 0.0015) << "pile " << pile;
  }
}

TEST_F(SuperstructureRun, PrintSwitchMShowsTheCapMaterialAsTyped) {
  // CAP E=4000000 U=0.2 T=100: G = E / (2 (1 + U)) = 1666666.7.
  const std::string block =
      " *** PILE CAP PROPERTIES - USING SHELL ELEMENTS ***\n\n"
      "  MODULUS OF ELASTICITY =  0.4000E+07 (KSI)\n"
      "  POSSIONS RATIO        =0.2000\n"
      "  SHEAR MODULUS         =  0.1667E+07 (KSI)\n"
      "  THICKNESS             =  0.1000E+03 (in)\n";
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "M=1" : "M=0");
    std::string text = example("four_piles_cap.in");
    replace(text, "PRINT\n L=1\n", on ? "PRINT\n L=1 M=1\n" : "PRINT\n L=1 M=0\n");
    auto p = layer(text);
    ASSERT_EQ(run_engine(*p), 0);
    const std::string report = read_file(dir_ / "m.out");
    EXPECT_EQ(report.find(block) != std::string::npos, on) << report;
    EXPECT_EQ(report.find("PILE CAP PROPERTIES") != std::string::npos, on);
  }
}

TEST_F(SuperstructureRun, SecondCaseStartsFromTheNewestCondensation) {
  // Two identical cases on a column re-formed in every iteration: the second
  // starts where the first converged, its loads condensed with the newest
  // factors, so its first solve is already in balance and gives the same
  // pile forces.
  std::string input = four_piles(column_of_sections(), " 13 L=1 2 F=10 0 500 0 2000 0\n");
  input.replace(input.find(" 1 U=0 N=5"), 10, " 2 U=0 N=5");
  AnalysedInput& out = run_to_cases(input);
  ASSERT_EQ(out.results.outcomes.size(), 2u);
  const auto& first = out.results.outcomes[0];
  const auto& second = out.results.outcomes[1];
  ASSERT_TRUE(first.converged);
  ASSERT_TRUE(second.converged);
  EXPECT_GT(first.iterations, 1);
  EXPECT_EQ(second.iterations, 1);
  for (int pile = 0; pile < 4; ++pile) {
    EXPECT_NEAR(tip_force(second, pile, PileDofOrder::axial), tip_force(first, pile, PileDofOrder::axial), 1e-3)
        << "pile " << pile + 1;
  }
}

TEST_F(SuperstructureRun, TwoColumnsOnASingleRowCarryALateralLoadIntoThePiles) {
  // Three piles in a row (the second row missing, its cap cells removed)
  // under two columns: 10 kips along X at the top of column 1 reach the
  // ground whole through the piles, and every pile head moves with the cap.
  AnalysedInput& out = run_to_cases(example("pier_single_row.in"));
  ASSERT_EQ(out.results.outcomes.size(), 1u);
  const auto& o = out.results.outcomes[0];
  ASSERT_TRUE(o.converged);
  ASSERT_EQ(out.model.pile.piles, 3);
  double lateral = 0.0;
  double vertical = 0.0;
  for (int pile = 0; pile < 3; ++pile) {
    lateral += tip_force(o, pile, PileDofOrder::x);
    vertical += tip_force(o, pile, PileDofOrder::axial);
    EXPECT_GT(head(o, pile, PileDofOrder::x), 0.0) << "pile " << pile + 1;
  }
  EXPECT_NEAR(lateral, 10.0, 1e-6 * 10.0);
  EXPECT_NEAR(vertical, 0.0, 1e-6 * 10.0);
}

TEST_F(SuperstructureRun, SpringAtTheColumnTopTakesItsShareOfTheLoad) {
  // A bearing spring of 50 along X at the loaded top of column 1 (node 18):
  // the spring's k u and the pile tips carry the 10 kips together.
  std::string text = example("pier_single_row.in");
  text.insert(text.find("LOAD"), "SPRING\n1 0 0\n 18 0 0 S=50 0 0 0 0 0\n");
  AnalysedInput& out = run_to_cases(text);
  ASSERT_EQ(out.results.outcomes.size(), 1u);
  const auto& o = out.results.outcomes[0];
  ASSERT_TRUE(o.converged);
  const auto& s = *out.model.superstructure;
  EXPECT_EQ(s.groups.springs, 1);
  const double top = out.results.structure_displacements[0][static_cast<std::size_t>(s.equations()[17][0])];
  double piles = 0.0;
  for (int pile = 0; pile < 3; ++pile) piles += tip_force(o, pile, PileDofOrder::x);
  EXPECT_GT(50.0 * top, 1.0);  // a real share
  EXPECT_NEAR(piles + 50.0 * top, 10.0, 1e-6 * 10.0);
}

// How often `line` stands as a whole line in `text`.
int line_count(const std::string& text, const std::string& line) {
  int n = 0;
  for (std::size_t at = text.find("\n" + line + "\n"); at != std::string::npos;
       at = text.find("\n" + line + "\n", at + 1)) {
    ++n;
  }
  return n;
}

TEST_F(SuperstructureRun, ScreenAnnouncesEachStepOfTheUpdateAndTheSpringForces) {
  {
    SCOPED_TRACE("a column re-formed in every iteration");
    AnalysedInput& out = run_to_cases(four_piles(column_of_sections(), " 13 F=10 0 500 0 2000 0\n"));
    ASSERT_EQ(out.results.outcomes.size(), 1u);
    ASSERT_TRUE(out.results.outcomes[0].converged);
    const std::string screen = console(platform());
    // The assembly prints its own line before the condensation's.
    const std::string steps =
        "\n RECOVER Substructure Displacements \n Update Pier beam elements\n"
        " Non-linear equiv of elastic stiffness \n Assemble Substructure \n";
    const auto at = screen.find(steps);
    ASSERT_NE(at, std::string::npos) << screen;
    EXPECT_NE(screen.find("\n Re-condense Substructure to pile tops\n", at), std::string::npos);
    const int updates = line_count(screen, " RECOVER Substructure Displacements ");
    EXPECT_GT(updates, 0);
    EXPECT_EQ(line_count(screen, " Assemble Substructure "), updates);
    EXPECT_EQ(line_count(screen, " Re-condense Substructure to pile tops"), updates);
  }
  // A bearing spring: its forces are announced when the PRINT key B asks
  // for them, once per load case.
  for (const char* print : {" L=1 F=1 B=1", " L=1 F=1"}) {
    SCOPED_TRACE(print);
    std::string text = example("pier_single_row.in");
    text.replace(text.find(" L=1 F=1"), 8, print);
    text.insert(text.find("LOAD"), "SPRING\n1 0 0\n 18 0 0 S=50 0 0 0 0 0\n");
    auto p = layer(text);
    ASSERT_EQ(run_engine(*p), 0) << console(*p);
    const bool asked = std::string(print).find("B=1") != std::string::npos;
    EXPECT_EQ(line_count(console(*p), " Calculating Spring Member Forces"), asked ? 1 : 0);
    EXPECT_EQ(read_file(dir_ / "m.out").find("SPRING MEMBER FORCES") != std::string::npos, asked);
  }
}

TEST_F(SuperstructureRun, WallAndMastMemberLoadsReachThePilesWithoutLoadSection) {
  // A member 120 high on the cap centre, in three or four members: a sound
  // wall's pressure 0.01 over a width S = 100 acts along the column's local 2
  // (global X), 120 kips; a mast pole's line load 0.1 along its local 3
  // (global -Y: e3 = e1 x X with e1 pointing up, -Z), 12 kips. The pile tips
  // take it all.
  const char* props = " A=1000 J=100000 I=80000 80000 E=4000 G=1700\n";
  struct Case {
    const char* what;
    std::string structure;
    int direction;
    double total;
  };
  const Case cases[] = {
      {"sound wall", std::string("SOUND\n N=1 C=3 H=120 S=100\n") + props + " L=0.01\n", PileDofOrder::x, 120.0},
      // As the pre-processor writes a wall's line: the stem stands all the same.
      {"sound wall without N=", std::string("SOUND\n C=3 H=120 S=100\n") + props + " L=0.01\n", PileDofOrder::x,
       120.0},
      {"high mast", std::string("MAST\n N=1 C=3 H=120\n") + props + props + " C=0.1\n A=0\n", PileDofOrder::y,
       -12.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = four_piles(c.structure, "");
    text.erase(text.find("LOAD"));
    AnalysedInput& out = run_to_cases(text);
    ASSERT_EQ(out.results.outcomes.size(), 1u);
    const auto& o = out.results.outcomes[0];
    ASSERT_TRUE(o.converged);
    double sum = 0.0;
    for (int pile = 0; pile < 4; ++pile) sum += tip_force(o, pile, c.direction);
    EXPECT_NEAR(sum, c.total, 1e-6 * std::abs(c.total));
  }
}

TEST_F(SuperstructureRun, WallAndMastValuesOfACombinationCaseStop) {
  // One given case coded DC and STRENGTH IV on: case 2 is 1.5 times case 1,
  // formed by the program. A member-load value typed for case 2 would be
  // replaced by that without a word, so the run stops; typed for case 1
  // alone, case 2 carries 1.5 times its load (the sound wall's 120 kips along
  // X, the mast's 12 along -Y, the at-rest wall's 36 along -X).
  const char* props = " A=1000 J=100000 I=80000 80000 E=4000 G=1700\n";
  const std::string sound = std::string("SOUND\n N=1 C=3 H=120 S=100\n") + props;
  const std::string mast = std::string("MAST\n N=1 C=3 H=120\n") + props + props;
  const std::string retain = std::string("RETAIN\n N=1 H=120 S=100 A=0 0\n") + props +
                             " O=1 L=1\n A=90\n T=120 S=4 P=0 30 0 G=0.0001 0.0001\n";
  struct Case {
    const char* what;
    std::string structure;
    const char* message;  // none: the run goes on
    int direction = 0;
    double given_case_total = 0.0;
  };
  const Case cases[] = {
      {"sound wall L= for case 2", sound + " L=0.01 0.01\n",
       " *** ERROR - Sound wall L= value for load case   2 but only   1 load cases are given"},
      {"mast C= for case 2", mast + " C=0.1 0\n A=0\n",
       " *** ERROR - Mast C= value for load case   2 but only   1 load cases are given"},
      {"mast A= for case 2", mast + " C=0.1\n A=0 0.1\n",
       " *** ERROR - Mast A= value for load case   2 but only   1 load cases are given"},
      {"retaining wall L= for case 2", retain + " L=1 1\n",
       " *** ERROR - Retaining wall L= value for load case   2 but only   1 load cases are given"},
      {"sound wall, case 1 only", sound + " L=0.01\n", nullptr, PileDofOrder::x, 120.0},
      {"mast, case 1 only", mast + " C=0.1\n A=0\n", nullptr, PileDofOrder::y, -12.0},
      {"retaining wall, case 1 only", retain + " L=1\n", nullptr, PileDofOrder::x, -36.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = four_piles(c.structure, " 7 L=1 F=0 0 0 0 0 0 T=DC\n") +
                       "COMBINATION\n K=0 0 0 1 0 0 0 0 0 0 0\n N=0\n";
    if (c.message != nullptr) {
      auto p = layer(text);
      EXPECT_EQ(run_engine(*p), 1);
      const std::string out = read_file(dir_ / "m.out");
      EXPECT_NE(out.find(std::string(c.message) +
                         "\n The load combinations are formed from the given cases by the program\n"
                         " Analysis is not run."),
                std::string::npos)
          << out.substr(out.size() > 600 ? out.size() - 600 : 0);
      continue;
    }
    AnalysedInput& out = run_to_cases(text);
    ASSERT_EQ(out.results.outcomes.size(), 2u);
    for (int k = 0; k < 2; ++k) {
      const auto& o = out.results.outcomes[static_cast<std::size_t>(k)];
      ASSERT_TRUE(o.converged);
      double sum = 0.0;
      for (int pile = 0; pile < 4; ++pile) sum += tip_force(o, pile, c.direction);
      const double expected = (k == 0 ? 1.0 : 1.5) * c.given_case_total;
      EXPECT_NEAR(sum, expected, 1e-6 * std::abs(expected)) << "case " << k + 1;
    }
  }
}

TEST_F(SuperstructureRun, SinglePileWithoutStructureTakesItsHeadLoadWhole) {
  // Nothing stands on the one pile: its head keeps all six equations and the
  // LOAD on node 1 acts there. The cantilever of 240 fixed at the tip:
  // P L^3 / (3 E I) with E I = 29000 x 1000.
  std::string text = example("single_pile.in");
  text.erase(text.find("COLUMN"));
  text += "LOAD\n 1 F=10 0 0 0 0 0\n 0\n";
  auto p = layer(text);
  {
    Services run(*p);
    AnalysedInput out = analyse(run);
    ASSERT_EQ(out.results.outcomes.size(), 1u);
    const auto& o = out.results.outcomes[0];
    ASSERT_TRUE(o.converged);
    const double expected = 10.0 * 240.0 * 240.0 * 240.0 / (3.0 * 29000.0 * 1000.0);
    EXPECT_NEAR(o.u[static_cast<std::size_t>(fem::pile_equation(0, 0, PileDofOrder::x, 11))], expected,
                0.005 * expected);
    EXPECT_EQ(out.model.superstructure->groups.elements(), 0);
  }
  std::string shown;
  for (const auto& e : p->log())
    if (e.kind == platform::LogKind::console) shown += e.text + "\n";
  EXPECT_NE(shown.find(" *** WARNING - THERE IS NO SUPERSTRUCTURE ***"), std::string::npos);
}

// The rows of the printed pressure diagram: height, X1, X2, Y1, Y2.
std::vector<std::array<double, 5>> printed_wall_diagram(const std::string& report) {
  std::vector<std::array<double, 5>> rows;
  const auto at = report.find(" *** temp output from gwall ***");
  if (at == std::string::npos) return rows;
  std::istringstream in(report.substr(report.find("Y-pressure2", at) + 11));
  std::array<double, 5> r{};
  while (in >> r[0] >> r[1] >> r[2] >> r[3] >> r[4]) rows.push_back(r);
  return rows;
}

TEST_F(SuperstructureRun, RetainingWallPilesCarryTheResultantAndMomentOfItsPressureDiagram) {
  // A vertical wall 120 high (S = 1) at rest (O=1, K0 = 1 - sin phi) on the
  // cap centre of four pinned-head piles at x = -+36 from it, without soil:
  // each pile carries its head force down to its tip, so the tips hold the
  // pressure's resultant R = S int p dz (toward -X under the factor 1) and
  // its moment about the wall base M = S int p z dz as the couple of the
  // axial forces, sum N x = -M. Hand diagrams, pressure p = K0 sigma_v plus
  // the water below the table, G (H - z):
  // - one dry layer of phi 30, gamma 0.001: p = 0.0005 (120 - z), R = 0.0005
  //   x 120^2 / 2 = 3.6, M = 0.0005 x 120^3 / 6 = 144;
  // - phi 30 (K0 0.5) over 0..60 and phi 0 (K0 1) over 60..120, gamma 0.001,
  //   gamma_sat 0.0015, water 0.000625 standing at 30: sigma_v 0.06 at 60,
  //   0.09 at 30, 0.09 + 15 x 0.000875 at 15 and 0.09 + 30 x 0.000875 at 0,
  //   so at 60 the lower layer gives 0.03 and the upper 0.06, at 0 0.058125
  //   + 30 x 0.000625. R and M are the sums over the trapezoids between the
  //   points.
  struct Point {
    double z, below, above;  // height, pressure of the layer at and below it, of the layer above it
  };
  struct Case {
    const char* what;
    const char* wall_lines;
    std::vector<Point> diagram;
    double resultant, moment;
  };
  const Case cases[] = {
      {"one dry layer", " O=1 L=1\n A=90\n T=120 S=4 P=0 30 0 G=0.001 0.001\n",
       {{0, 0.06, 0.06}, {30, 0.045, 0.045}, {60, 0.03, 0.03}, {90, 0.015, 0.015}, {120, 0.0, 0.0}}, 3.6, 144.0},
      {"two layers and a water table", " O=1 L=2\n A=90 H=30 G=0.000625\n T=60 S=2 P=0 30 0 G=0.001 0.0015\n"
       " T=60 S=2 P=0 0 0 G=0.001 0.0015\n",
       {{0, 0.076875, 0.076875}, {15, 0.0609375, 0.0609375}, {30, 0.045, 0.045}, {45, 0.0375, 0.0375}, {60, 0.03, 0.06},
        {90, 0.03, 0.03}, {120, 0.0, 0.0}},
       4.753125, 218.53125},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The hand sums over the diagram: member k runs from point k (the
    // pressure of the layer above it) to point k + 1 (that of the layer below).
    double resultant = 0.0, moment = 0.0;
    for (std::size_t k = 0; k + 1 < c.diagram.size(); ++k) {
      const double za = c.diagram[k].z, zb = c.diagram[k + 1].z;
      const double pa = c.diagram[k].above, pb = c.diagram[k + 1].below;
      resultant += (zb - za) * (pa + pb) / 2.0;
      moment += (zb - za) * (pa * (2.0 * za + zb) + pb * (za + 2.0 * zb)) / 6.0;
    }
    EXPECT_NEAR(resultant, c.resultant, 1e-12 * c.resultant);
    EXPECT_NEAR(moment, c.moment, 1e-12 * c.moment);

    std::string text = four_piles(std::string("RETAIN\n N=1 H=120 S=1 A=0 0\n"
                                              " A=1000 J=100000 I=80000 80000 E=4000 G=1700\n") +
                                      c.wall_lines + " L=1\n",
                                  "");
    text.erase(text.find("LOAD"));
    double lateral = 0.0, couple = 0.0;
    {
      AnalysedInput& out = run_to_cases(text);
      ASSERT_EQ(out.results.outcomes.size(), 1u);
      const auto& o = out.results.outcomes[0];
      ASSERT_TRUE(o.converged);
      EXPECT_EQ(out.model.superstructure->joints, out.model.superstructure->geometry.counts.nodes);
      const double xs[] = {-36.0, 36.0, -36.0, 36.0};
      for (int pile = 0; pile < 4; ++pile) {
        lateral += tip_force(o, pile, PileDofOrder::x);
        couple += tip_force(o, pile, PileDofOrder::axial) * xs[pile];
      }
    }
    end_run();  // the report complete
    EXPECT_NEAR(lateral, -c.resultant, 1e-6 * c.resultant);
    EXPECT_NEAR(couple, -c.moment, 1e-6 * c.moment);

    // The report prints that diagram (to its three decimals).
    const auto printed = printed_wall_diagram(read_file(dir_ / "m.out"));
    ASSERT_EQ(printed.size(), c.diagram.size());
    for (std::size_t i = 0; i < printed.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "point " << i + 1);
      const Point& h = c.diagram[i];
      EXPECT_NEAR(printed[i][0], h.z, 5e-4);
      EXPECT_NEAR(printed[i][1], h.below, 5e-4 + 1e-12);
      EXPECT_NEAR(printed[i][2], i + 1 < printed.size() ? h.above : 0.0, 5e-4 + 1e-12);
    }
  }
}

// A wall 120 high, S = 100, over dry sand at rest as above: the pressure at
// height h is K0 gamma (120 - h) = 0.5 x 0.0001 x (120 - h).
struct StemLayer {
  double thickness;
  int sublayers;
};

double wall_pressure_at(double h) { return 0.5 * 0.0001 * (120.0 - h); }

// The stem's member ends, heights above the cap, as its layers divide it.
std::vector<double> stem_ends(const std::vector<StemLayer>& layers) {
  std::vector<double> ends{0.0};
  for (const StemLayer& l : layers) {
    const double from = ends.back();
    for (int k = 1; k <= l.sublayers; ++k) ends.push_back(from + k * l.thickness / l.sublayers);
  }
  return ends;
}

// The wall's force on the piles: the pressure, linear along each member,
// over the spacing S = 100; K0 gamma S 120^2 / 2 = 36 however the stem is divided.
double stem_force(const std::vector<double>& ends) {
  double f = 0.0;
  for (std::size_t k = 0; k + 1 < ends.size(); ++k) {
    f += 100.0 * (wall_pressure_at(ends[k]) + wall_pressure_at(ends[k + 1])) / 2.0 * (ends[k + 1] - ends[k]);
  }
  return f;
}

// The top's deflection from the base's position and rotation: the stem is a
// cantilever from its base, member k of stiffness ei[k], under the line load
// q(h) = S K0 gamma (H - h). By virtual work with a unit load at the top,
// u = int M(h) (H - h) / EI dh with M(h) = S K0 gamma (H - h)^3 / 6, the
// moment of the load above h; the integrand is a quartic on each member,
// where the three-point Gauss rule is exact.
double stem_top_deflection(const std::vector<double>& ends, const std::vector<double>& ei) {
  const std::size_t n = ends.size() - 1;
  const double top = ends.back();
  const auto moment = [&](double h) { return 100.0 * wall_pressure_at(h) * std::pow(top - h, 2) / 6.0; };
  const double g = std::sqrt(0.6);
  double u = 0.0;
  for (std::size_t k = 0; k < n; ++k) {
    const double half = 0.5 * (ends[k + 1] - ends[k]), mid = 0.5 * (ends[k] + ends[k + 1]);
    const auto f = [&](double t) {
      const double h = mid + half * t;
      return moment(h) * (top - h) / ei[k];
    };
    u += half * (5.0 * f(-g) + 8.0 * f(0.0) + 5.0 * f(g)) / 9.0;
  }
  return u;
}

struct WallSection {
  double a, i3, i2;
};

std::string wall_group(const WallSection& s) {
  std::ostringstream o;
  o.precision(17);
  o << " A=" << s.a << " J=100000 I=" << s.i3 << " " << s.i2 << " E=4000 G=1700\n";
  return o.str();
}

std::string retaining_wall(const std::string& taper, const std::string& groups, const std::vector<StemLayer>& layers) {
  std::ostringstream o;
  o << "RETAIN\n N=1 H=120 S=100 A=0 0 " << taper << "\n" << groups << " O=1 L=" << layers.size() << "\n A=90\n";
  for (const StemLayer& l : layers) o << " T=" << l.thickness << " S=" << l.sublayers << " P=0 30 0 G=0.0001 0.0001\n";
  o << " L=1\n";
  std::string text = four_piles(o.str(), "");
  text.erase(text.find("LOAD"));
  return text;
}

// A tapered stem grades its base and top sections over the members its
// layers make, whatever T= says: every member keeps a set of its own (so its
// own earth-pressure row) at the section of its mid-height. The stem hangs
// from its base node alone, so what reaches the cap and the piles does not
// depend on its sections: the piles carry the hand force and exactly what
// they carry under the untapered wall whose one section is the tapered
// stem's lowest (the connectors, 10000 times set 2, being then the same).
TEST_F(SuperstructureRun, TaperedRetainingWallIsGradedOverTheMembersItsLayersMake) {
  const WallSection base{1000.0, 80000.0, 50000.0};
  const WallSection top{400.0, 20000.0, 10000.0};
  struct Case {
    const char* what;
    const char* taper;
    std::vector<StemLayer> layers;
    bool prismatic;  // both end sections the base's
  };
  const Case cases[] = {
      {"T below the four members", "T=2", {{120.0, 4}}, false},
      {"T equal to the four members", "T=4", {{120.0, 4}}, false},
      {"T above the four members", "T=7", {{120.0, 4}}, false},
      {"members of unequal length", "T=2", {{90.0, 3}, {30.0, 2}}, false},
      {"a stem of one member", "T=3", {{120.0, 1}}, false},
      {"a prismatic stem with T", "T=3", {{120.0, 4}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<double> ends = stem_ends(c.layers);
    const std::size_t n = ends.size() - 1;
    const double height = ends.back();
    const WallSection& last = c.prismatic ? base : top;
    const auto graded = [&](double v0, double v1, std::size_t k) {
      return v0 + 0.5 * (ends[k] + ends[k + 1]) / height * (v1 - v0);
    };

    // The untapered wall of the stem's lowest graded section.
    const WallSection lowest{graded(base.a, last.a, 0), graded(base.i3, last.i3, 0), graded(base.i2, last.i2, 0)};
    std::vector<double> reference;
    {
      AnalysedInput& out = run_to_cases(retaining_wall("T=0", wall_group(lowest), c.layers));
      ASSERT_EQ(out.results.outcomes.size(), 1u);
      const auto& o = out.results.outcomes[0];
      ASSERT_TRUE(o.converged);
      for (int pile = 0; pile < 4; ++pile)
        for (int d = 0; d < 6; ++d) reference.push_back(tip_force(o, pile, d));
    }

    AnalysedInput& out = run_to_cases(retaining_wall(c.taper, wall_group(base) + wall_group(last), c.layers));
    ASSERT_EQ(out.results.outcomes.size(), 1u);
    const auto& o = out.results.outcomes[0];
    ASSERT_TRUE(o.converged);
    double lateral = 0.0;
    double largest = 0.0;
    for (double f : reference) largest = std::max(largest, std::abs(f));
    for (int pile = 0; pile < 4; ++pile) {
      lateral += tip_force(o, pile, PileDofOrder::x);
      for (int d = 0; d < 6; ++d) {
        EXPECT_NEAR(tip_force(o, pile, d), reference[static_cast<std::size_t>(6 * pile + d)], 1e-9 * largest)
            << "pile " << pile + 1 << " dof " << d;
      }
    }
    EXPECT_NEAR(lateral, -stem_force(ends), 1e-6 * stem_force(ends));

    // The stem members, base to top: a set each, below the first set after
    // the stem, its values those of the member's mid-height.
    const SuperstructureModel& s = *out.model.superstructure;
    std::vector<model::FrameMember> stem;
    for (const auto& m : s.members) {
      const int p = std::abs(m.property);
      if (p >= 2 && p < s.layout.cap_beam) stem.push_back(m);
    }
    ASSERT_EQ(stem.size(), n);
    std::vector<double> ei;
    for (std::size_t k = 0; k < n; ++k) {
      SCOPED_TRACE(testing::Message() << "member " << k + 1);
      EXPECT_EQ(stem[k].property, static_cast<int>(k) + 2);
      EXPECT_NEAR(s.z[static_cast<std::size_t>(stem[k].node_j - 1)], -ends[k + 1], 1e-9 * height);
      const model::PropertySet& p = s.sets[static_cast<std::size_t>(stem[k].property - 1)];
      EXPECT_NEAR(p.a, graded(base.a, last.a, k), 1e-9 * base.a);
      EXPECT_NEAR(p.i3, graded(base.i3, last.i3, k), 1e-9 * base.i3);
      EXPECT_NEAR(p.i2, graded(base.i2, last.i2, k), 1e-9 * base.i2);
      EXPECT_DOUBLE_EQ(p.e, 4000.0);
      ei.push_back(4000.0 * graded(base.i3, last.i3, k));
    }

    // The members bend with those sections: the top moves (toward -X) as the
    // graded cantilever does, whatever the cap beneath it does.
    const auto eq = [&s](int node, int d) {
      return s.equations()[static_cast<std::size_t>(node - 1)][static_cast<std::size_t>(d)];
    };
    const int b = stem.front().node_i;
    const int t = stem.back().node_j;
    const auto& v = out.results.structure_displacements[0];
    const double rigid = v[static_cast<std::size_t>(eq(b, 0))] +
                         v[static_cast<std::size_t>(eq(b, 4))] *
                             (s.z[static_cast<std::size_t>(t - 1)] - s.z[static_cast<std::size_t>(b - 1)]);
    const double expected = stem_top_deflection(ends, ei);
    EXPECT_NEAR(v[static_cast<std::size_t>(eq(t, 0))] - rigid, -expected, 1e-6 * expected);
  }
}

// A stem of cross sections (J=3) grades its rectangles by height as well: a
// base 36 wide and 24 deep, a top 24 wide and 36 deep, and members of 30
// and 15 take the width and depth of their mid-heights.
TEST_F(SuperstructureRun, TaperedWallOfCrossSectionsGradesItsRectanglesByHeight) {
  const auto rectangle = [](int width, int depth) {
    return " K=2 L=30 M=1 C=4,3600 S=60,0,0,0,3600,0,0,0 I=4\n W=" + std::to_string(width) +
           " D=" + std::to_string(depth) + " N=2\n NG=2 HPI=0\n 1.0 9 9 0 N=4 D=3\n 1.0 -9 9 0 N=4 D=3\n";
  };
  const std::vector<StemLayer> layers{{90.0, 3}, {30.0, 2}};
  const std::vector<double> ends = stem_ends(layers);
  AnalysedInput& out = run_to_cases(retaining_wall("T=2 J=3", rectangle(36, 24) + rectangle(24, 36), layers));
  ASSERT_EQ(out.results.outcomes.size(), 1u);
  const auto& o = out.results.outcomes[0];
  ASSERT_TRUE(o.converged);
  double lateral = 0.0;
  for (int pile = 0; pile < 4; ++pile) lateral += tip_force(o, pile, PileDofOrder::x);
  EXPECT_NEAR(lateral, -stem_force(ends), 1e-6 * stem_force(ends));

  const SuperstructureModel& s = *out.model.superstructure;
  int k = 0;
  for (const auto& m : s.members) {
    const int p = std::abs(m.property);
    if (p < 2 || p >= s.layout.cap_beam) continue;
    SCOPED_TRACE(testing::Message() << "member " << k + 1);
    ASSERT_LT(static_cast<std::size_t>(k) + 1, ends.size());
    const double t = 0.5 * (ends[static_cast<std::size_t>(k)] + ends[static_cast<std::size_t>(k) + 1]) / 120.0;
    const section::CurrentSection c = section::load_section(out.model.pile.sections, out.model.pile.nseg + p - 1);
    EXPECT_EQ(p, k + 2);
    ASSERT_NE(c.rectangular(), nullptr);
    EXPECT_NEAR(c.rectangular()->width, 36.0 - 12.0 * t, 1e-9);
    EXPECT_NEAR(c.rectangular()->depth, 24.0 + 12.0 * t, 1e-9);
    ++k;
  }
  EXPECT_EQ(k, 5);
}

// The report describes each member's cross section under its section
// number, after the pile segments' (NSEG + set - 1), as the grading made it:
// the same tapered stem over piles of two segments, each member's width and
// depth those of its mid-height.
TEST_F(SuperstructureRun, TaperedStemSectionsAreDescribedUnderTheirNumbersAfterThePileSegments) {
  const auto rectangle = [](int width, int depth) {
    return " K=2 L=30 M=1 C=4,3600 S=60,0,0,0,3600,0,0,0 I=4\n W=" + std::to_string(width) +
           " D=" + std::to_string(depth) + " N=2\n NG=2 HPI=0\n 1.0 9 9 0 N=4 D=3\n 1.0 -9 9 0 N=4 D=3\n";
  };
  const std::vector<StemLayer> layers{{90.0, 3}, {30.0, 2}};
  const std::vector<double> ends = stem_ends(layers);
  std::string text = retaining_wall("T=2 J=3", rectangle(36, 24) + rectangle(24, 36), layers);
  replace(text, " G=1\n K=1 L=480 E=4000 I=10180 J=20360 G=1700 A=452 D=24\n",
          " G=2\n K=1 L=240 E=4000 I=10180 J=20360 G=1700 A=452 D=24\n"
          " K=1 L=240 E=4000 I=10180 J=20360 G=1700 A=452 D=24\n");
  replace(text, "PRINT\n L=1\n", "PRINT\n L=1 M=1\n");
  auto p = layer(text);
  ASSERT_EQ(run_engine(*p), 0);
  const std::string out = read_file(dir_ / "m.out");

  // The value after `label` in the description of section `number`.
  const auto described = [&out](int number, const std::string& label) -> double {
    std::ostringstream heading;
    heading << " *   SECTION DESCRIPTION FOR MATERIAL # " << std::setw(3) << number << "  *";
    const auto at = out.find(heading.str());
    if (at == std::string::npos) return -1.0;
    const auto value = out.find(label, at);
    const auto next = out.find(" *   SECTION DESCRIPTION", at + 1);
    if (value == std::string::npos || value > next) return -1.0;
    return std::strtod(out.c_str() + value + label.size(), nullptr);
  };
  constexpr int nseg = 2;
  EXPECT_EQ(out.find(" *   SECTION DESCRIPTION FOR MATERIAL #   2  *"), std::string::npos);
  for (std::size_t k = 0; k + 1 < ends.size(); ++k) {
    SCOPED_TRACE(testing::Message() << "stem member " << k + 1);
    const double t = 0.5 * (ends[k] + ends[k + 1]) / 120.0;
    const int number = nseg + static_cast<int>(k) + 2 - 1;  // set k + 2
    EXPECT_NEAR(described(number, " SECTION WIDTH = "), 36.0 - 12.0 * t, 5e-5);
    EXPECT_NEAR(described(number, " SECTION DEPTH = "), 24.0 + 12.0 * t, 5e-5);
  }
}

// A wall's extra sets are property groups after the stem's: the count of
// the stem's members passes over them too (it once took the first for a wall
// line and stopped on a layer of no thickness). An extra member names its set
// by the groups as written: untapered the stem 2 and the first extra set 3;
// tapered base 2, top 3 and the first extra set 4, which must stay that set,
// not the stem's top, so that it takes no earth-pressure row either. The
// piles carry the hand force of the stem alone.
TEST_F(SuperstructureRun, ExtraMemberOfAWallKeepsItsOwnSet) {
  const WallSection base{1000.0, 80000.0, 50000.0};
  const WallSection top{400.0, 20000.0, 10000.0};
  const WallSection strut{50.0, 500.0, 500.0};
  struct Case {
    const char* what;
    const char* taper;
    std::string groups;
    const char* member;  // from cap corner 1 to the stem's third node (nodes 10..14 above the cap's nine)
    int set;
  };
  const Case cases[] = {
      {"untapered", "T=0", wall_group(base) + wall_group(strut), " 1 12 M=3\n", 3},
      {"tapered, stem sets 2 to 5", "T=2", wall_group(base) + wall_group(top) + wall_group(strut), " 1 12 M=4\n", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = retaining_wall(c.taper, c.groups, {{120.0, 4}});
    text.replace(text.find("A=0 0"), 5, "A=1 1");
    text.insert(text.find("CAP"), c.member);
    AnalysedInput& out = run_to_cases(text);
    ASSERT_EQ(out.results.outcomes.size(), 1u);
    const auto& o = out.results.outcomes[0];
    ASSERT_TRUE(o.converged);
    const SuperstructureModel& s = *out.model.superstructure;
    ASSERT_EQ(s.members.back(), (model::FrameMember{1, 12, c.set}));
    const model::PropertySet& p = s.sets[static_cast<std::size_t>(c.set - 1)];
    EXPECT_EQ(p.a, strut.a);
    EXPECT_EQ(p.i3, strut.i3);
    double lateral = 0.0;
    for (int pile = 0; pile < 4; ++pile) lateral += tip_force(o, pile, PileDofOrder::x);
    EXPECT_NEAR(lateral, -stem_force(stem_ends({{120.0, 4}})), 1e-6 * 36.0);
  }
}

// An extra member naming a set past the last is moved to the last set; the
// model then differs from the input, so the report says so, not only the screen.
TEST_F(SuperstructureRun, ExtraMemberSetPastTheLastIsReported) {
  const std::string wall =
      "RETAIN\n N=1 H=120 S=100 A=1 0\n A=1000 J=100000 I=80000 80000 E=4000 G=1700\n"
      " O=1 L=1\n A=90\n T=120 S=4 P=0 30 0 G=0.0001 0.0001\n L=1\n 6 7 M=9\n";
  std::string text = four_piles(wall, "");
  text.erase(text.find("LOAD"));
  auto p = layer(text);
  run_engine(*p);
  const std::string out = read_file(dir_ / "m.out");
  EXPECT_NE(out.find(" THE MATERIAL PROPERTY NUMBER FOR THE ELEMENT IS TOO LARGE\n"
                     " IT HAS BEEN CHANGED TO THE LARGEST NUMBER = "),
            std::string::npos);
}

// The printed uniaxial diagram of structure section `number`: its rows of
// axial load and the four moment capacities, compression positive.
std::vector<std::array<double, 5>> printed_diagram(const std::string& report, int number) {
  const std::string title = " Structure Cross Section Number = " + std::to_string(number);
  std::vector<std::array<double, 5>> rows;
  const auto at = report.find(title + "\n");
  if (at == std::string::npos) return rows;
  std::istringstream lines(report.substr(at + title.size() + 1));
  for (std::string line; std::getline(lines, line) && line.find("Cross Section Number") == std::string::npos;) {
    const std::vector<std::string> w = words(line);
    std::array<double, 5> row{};
    bool numbers = w.size() == 5;
    for (std::size_t k = 0; numbers && k < 5; ++k) {
      char* end = nullptr;
      row[k] = std::strtod(w[k].c_str(), &end);
      numbers = *end == '\0';
    }
    if (numbers) rows.push_back(row);
  }
  return rows;
}

// The ratio of a force point (P, M) to the curve of `rows` column `c` along
// the ray from the origin through it: the curve is taken as straight between
// its printed points.
double ratio_to_curve(const std::vector<std::array<double, 5>>& rows, std::size_t c, double p, double m) {
  for (std::size_t k = 0; k + 1 < rows.size(); ++k) {
    const double ap = rows[k][0], am = rows[k][c], dp = rows[k + 1][0] - ap, dm = rows[k + 1][c] - am;
    // s (p, m) = a + u d
    const double det = p * -dm + m * dp;
    if (det == 0.0) continue;
    const double s = (ap * -dm + am * dp) / det;
    const double u = (p * am - m * ap) / det;
    if (s > 0.0 && u >= 0.0 && u <= 1.0) return 1.0 / s;
  }
  return -1.0;
}

TEST_F(SuperstructureRun, PierMembersOfSectionsAreRecoveredAndRated) {
  // One column of three 40 in members on the four-pile cap, a cross section
  // of real concrete and bars in every member, loaded only at its top: 500
  // down, 10 along X and a moment of 4000. Every member carries the whole
  // axial load and shear, and the top member's upper end the whole moment.
  // The end moments (2800 to 4000) keep every end's ray on the part of the
  // curve the report prints, below the pure compression point.
  // A member's failure ratio is the ray ratio of its end forces to the
  // section's interaction curve, here read off the diagram the run prints
  // (no moment about local 2, so the uniaxial curve is the surface's trace).
  const std::string section =
      " K=2 L=30 M=1 C=4,3600 S=60,0,0,0,29000,0,0,0 I=4\n W=36 D=24 N=2\n NG=2 HPI=0\n"
      " 1.0 9 15 0 N=4 D=3\n 1.0 -9 15 0 N=4 D=3\n";
  struct Case {
    const char* what;
    int material_option;  // J
  };
  const Case cases[] = {{"sections re-formed in every iteration (J=2)", 2},
                        {"elastic members rated against their sections (J=3)", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string input = four_piles("STRUCT\n N=1 J=" + std::to_string(c.material_option) +
                                       " C=2 B=1 O=36 H=120\n" + section + section + section,
                                   " 13 F=10 0 500 0 4000 0\n");
    replace(input, "PRINT\n L=1\n", "PRINT\n L=1 F=1 I=1\n");
    auto p = layer(input);
    ASSERT_EQ(run_engine(*p), 0);
    const std::string report = read_file(dir_ / "m.out");
    const auto diagram = printed_diagram(report, 2);
    ASSERT_GE(diagram.size(), 10u);

    const auto at = report.find("*** COLUMN SEGMENTS FOR COLUMN NUMBER   1 ***");
    ASSERT_NE(at, std::string::npos);
    std::istringstream lines(report.substr(report.find('\n', at) + 1));
    const std::string vmd = read_file(dir_ / "m.VMD");
    for (int member = 5; member <= 7; ++member) {
      SCOPED_TRACE("member " + std::to_string(member));
      // The next line of the table, past a page break's heading lines and
      // the table's headings it repeats.
      auto next_row = [&lines](std::string& line) {
        while (std::getline(lines, line)) {
          const std::vector<std::string> w = words(line);
          if (w.empty() || line.find("Input File =") != std::string::npos) continue;
          if (w[0] == "The" || std::isdigit(static_cast<unsigned char>(w[0][0]))) return;
        }
      };
      std::string row_i, row_j, ratio_line;
      next_row(row_i);
      next_row(row_j);
      next_row(ratio_line);
      const std::vector<std::string> i = words(row_i), j = words(row_j), r = words(ratio_line);
      ASSERT_EQ(i.size(), 9u) << row_i;
      ASSERT_EQ(j.size(), 6u) << row_j;
      ASSERT_EQ(r.size(), 5u) << ratio_line;
      // FAX, F22 at each end; M33 at end j.
      EXPECT_NEAR(std::stod(i[3]), 500.0, 0.1);
      EXPECT_NEAR(std::stod(j[1]), -500.0, 0.1);
      EXPECT_NEAR(std::stod(i[4]), -10.0, 0.1);
      EXPECT_NEAR(std::stod(j[2]), 10.0, 0.1);
      if (member == 7) {
        EXPECT_NEAR(std::stod(j[5]), -4000.0, 0.5);
      }

      // The ratio of each end, the moment's sign choosing the diagram's
      // column (+3 or -3); the report prints the larger.
      const double p_axial = std::stod(i[3]);
      auto ratio_at = [&](double m33) { return ratio_to_curve(diagram, m33 >= 0.0 ? 1 : 3, p_axial, std::abs(m33)); };
      const double end_i = ratio_at(std::stod(i[7])), end_j = ratio_at(std::stod(j[5]));
      ASSERT_GT(end_i, 0.0);
      ASSERT_GT(end_j, 0.0);
      EXPECT_NEAR(std::stod(r[4]), std::max(end_i, end_j), 0.005 * std::max(end_i, end_j));

      // VMD places 12 and 13: the pile elements (4 x 4) come first.
      const std::size_t offset = static_cast<std::size_t>(16 + member - 1) * vmd_record_length;
      ASSERT_GE(vmd.size(), offset + vmd_record_length);
      float places[15];
      std::memcpy(places, vmd.data() + offset, sizeof places);
      EXPECT_NEAR(places[11], end_i, 0.005 * end_i);
      EXPECT_NEAR(places[12], end_j, 0.005 * end_j);
    }
  }
}

// The diagram of that section worked out again by strain compatibility:
// 0.003 at the compression face, the section's concrete curve without its
// tension branch (f'c 4, Ec 3600: the parabola to 0.85 f'c at 1.7 f'c / Ec),
// elastic-plastic bars (60, 29000) that displace their concrete, and 4 Gauss
// points through the depth as its I=4 asks. A printed design load phi Pn
// gives Pn back through the ACI 318-95 transition, phi = 0.9 - 2 phi Pn /
// (f'c Ag) down to 0.7, and the printed moments must be phi Mn there. The
// row near Pn = 0.1 f'c Ag was reduced by 0.7 in place of 0.75 once.
struct BendingAcross {
  double depth;                              // along the strain gradient
  double breadth;
  std::vector<std::pair<double, int>> bars;  // position from the centre (+ toward compression), bars of 1 sq in
};

double concrete_stress(double e) {
  const double fc = 4.0, e0 = 1.7 * fc / 3600.0;
  std::vector<std::pair<double, double>> curve{{-0.0038, -0.7225 * fc}};
  for (int j = 7; j >= 2; --j) {
    const double r = j / 7.0;
    curve.emplace_back(-j * e0 / 7.0, -0.85 * fc * r * (2.0 - r));
  }
  curve.emplace_back(-e0 / 7.0, -3600.0 * e0 / 7.0);
  curve.emplace_back(0.0, 0.0);
  if (e >= 0.0) return 0.0;
  for (std::size_t k = 0; k + 1 < curve.size(); ++k)
    if (e <= curve[k + 1].first)
      return curve[k].second + (curve[k + 1].second - curve[k].second) * (e - curve[k].first) /
                                   (curve[k + 1].first - curve[k].first);
  return curve.front().second;
}

// (Pn compression positive, |Mn|) with the neutral axis c below the face.
std::pair<double, double> nominal(const BendingAcross& s, double c) {
  const double h = s.depth;
  auto strain = [&](double y) { return -0.003 * (y - (h / 2.0 - c)) / c; };
  const double xi[] = {-0.8611363115940526, -0.3399810435848563, 0.3399810435848563, 0.8611363115940526};
  const double w[] = {0.3478548451374538, 0.6521451548625461, 0.6521451548625461, 0.3478548451374538};
  double n = 0.0, m = 0.0;
  for (int g = 0; g < 4; ++g) {
    const double y = h / 2.0 * xi[g], f = concrete_stress(strain(y)) * s.breadth * h / 2.0 * w[g];
    n += f;
    m += f * y;
  }
  for (const auto& [y, count] : s.bars) {
    const double e = strain(y), f = count * (std::clamp(29000.0 * e, -60.0, 60.0) - concrete_stress(e));
    n += f;
    m += f * y;
  }
  return {-n, std::abs(m)};
}

double nominal_moment_at(const BendingAcross& s, double pn) {
  double lo = 0.1, hi = 100.0;  // Pn rises with c
  for (int i = 0; i < 100; ++i) {
    const double c = 0.5 * (lo + hi);
    (nominal(s, c).first < pn ? lo : hi) = c;
  }
  return nominal(s, 0.5 * (lo + hi)).second;
}

TEST_F(SuperstructureRun, PierSectionDiagramAgreesWithStrainCompatibility) {
  const std::string section =
      " K=2 L=30 M=1 C=4,3600 S=60,0,0,0,29000,0,0,0 I=4\n W=36 D=24 N=2\n NG=2 HPI=0\n"
      " 1.0 9 15 0 N=4 D=3\n 1.0 -9 15 0 N=4 D=3\n";
  std::string input = four_piles("STRUCT\n N=1 J=2 C=2 B=1 O=36 H=120\n" + section + section + section,
                                 " 13 F=10 0 500 0 4000 0\n");
  replace(input, "PRINT\n L=1\n", "PRINT\n L=1 I=1\n");
  auto p = layer(input);
  ASSERT_EQ(run_engine(*p), 0);
  const auto diagram = printed_diagram(read_file(dir_ / "m.out"), 2);
  ASSERT_GE(diagram.size(), 10u);

  // "Moment(+3)": the gradient across the 36 in side, two bars at each of
  // +-15 and +-5; "Moment(-2)": across the 24 in side, four bars at +-9.
  const BendingAcross across36{36.0, 24.0, {{15.0, 2}, {5.0, 2}, {-5.0, 2}, {-15.0, 2}}};
  const BendingAcross across24{24.0, 36.0, {{9.0, 4}, {-9.0, 4}}};
  const double gross = 4.0 * 36.0 * 24.0;
  for (const auto& row : diagram) {
    const double design = row[0];
    if (design < 0.0) continue;  // no tension rows are expected here
    SCOPED_TRACE("phi Pn " + std::to_string(design));
    const double phi = design >= 0.1 * gross ? 0.7 : 0.9 - 2.0 * design / gross;
    const double pn = design / phi;
    EXPECT_NEAR(row[1], phi * nominal_moment_at(across36, pn), 0.01 * row[1]);
    EXPECT_NEAR(row[2], phi * nominal_moment_at(across24, pn), 0.01 * row[2]);
    EXPECT_NEAR(row[3], row[1], 1.0E-9);
    EXPECT_NEAR(row[4], row[2], 1.0E-9);
  }
}

TEST_F(SuperstructureRun, PierWithoutLoadSectionStops) {
  std::string text = example("pier_single_row.in");
  text.erase(text.find("LOAD"));
  auto p = layer(text);
  EXPECT_EQ(run_engine(*p), 1);
  EXPECT_NE(read_file(dir_ / "m.out").find(" *** ERROR - No loads applied to the structure (no LOAD header)"),
            std::string::npos);
}

// An extra member off the structure's joints stops the run, and the stop
// names the member's two nodes as the file gives them (it once named a blank
// member, "0 0", whatever the file gave). The four-pile group has 9 cap
// nodes and a pier of one column of C=2 and no cantilever 4 more: 13 joints.
TEST_F(SuperstructureRun, AnExtraMemberOffTheJointsStopsNamingItsNodes) {
  const struct {
    const char* what;
    const char* nodes;
    const char* named;
  } cases[] = {
      {"node 14 of 13", "10 14", "          10          14"},
      {"node 1e6", "13 1000000", "          13     1000000"},
      {"node 0", "0 13", "           0          13"},
      {"node -4", "-4 2", "          -4           2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string pier = std::string("STRUCT\n N=1 C=2 B=1 O=36 H=120 A=1 0\n") +
                             " A=1000 J=100000 I=80000 80000 E=4000 G=1700\n" +
                             " A=1000 J=100000 I=80000 80000 E=4000 G=1700\n" +
                             " A=1000 J=100000 I=80000 80000 E=4000 G=1700\n " + c.nodes + " M=2\n";
    auto p = layer(four_piles(pier, " 13 F=0 0 100 0 0 0\n"));
    EXPECT_EQ(run_engine(*p), 1);
    const std::string out = read_file(dir_ / "m.out");
    const std::string stop = std::string("  Extra member BAD! - connected to nodes") + c.named + "  MUST remove";
    EXPECT_NE(out.find(stop), std::string::npos) << out.substr(out.size() > 3000 ? out.size() - 3000 : 0);
    EXPECT_EQ(out.find("nodes           0           0"), std::string::npos);
  }
}

}  // namespace
}  // namespace zandor::driver
