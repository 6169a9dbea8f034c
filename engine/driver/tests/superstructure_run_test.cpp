// Whole runs with a superstructure: a cap or a pier condensed onto the pile
// heads, the pile system solved, the structure recovered. The piles stand
// without soil on tips held by springs of 1e20, so a tip's reaction is
// 1e20 times its displacement and carries the pile's whole force.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>

#include "zandor/common/test_paths.h"
#include "zandor/driver/engine_main.h"
#include "zandor/driver/run_stages.h"
#include "zandor/fem/pile_system.h"
#include "zandor/platform/headless.h"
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
    RunContext& run = run_to_cases(four_piles(c.structure, c.load));
    ASSERT_EQ(run.system.outcomes.size(), 1u);
    const auto& o = run.system.outcomes[0];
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
    ASSERT_TRUE(run.superstructure.has_value());
    const auto& s = *run.superstructure;
    ASSERT_EQ(s.displacements.size(), 1u);
    double mean = 0.0;
    for (int pile = 0; pile < 4; ++pile) mean += head(o, pile, PileDofOrder::axial) / 4.0;
    const int centre_z = s.id[6][2];
    ASSERT_NE(centre_z, model::no_equation);
    EXPECT_NEAR(s.displacements[0][static_cast<std::size_t>(centre_z)], mean, 1e-3 * std::abs(mean));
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

TEST_F(SuperstructureRun, SecondCaseStartsFromTheNewestCondensation) {
  // Two identical cases on a column re-formed in every iteration: the second
  // starts where the first converged, its loads condensed with the newest
  // factors, so its first solve is already in balance and gives the same
  // pile forces.
  std::string input = four_piles(column_of_sections(), " 13 L=1 2 F=10 0 500 0 2000 0\n");
  input.replace(input.find(" 1 U=0 N=5"), 10, " 2 U=0 N=5");
  RunContext& run = run_to_cases(input);
  ASSERT_EQ(run.system.outcomes.size(), 2u);
  const auto& first = run.system.outcomes[0];
  const auto& second = run.system.outcomes[1];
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
  RunContext& run = run_to_cases(example("pier_single_row.in"));
  ASSERT_EQ(run.system.outcomes.size(), 1u);
  const auto& o = run.system.outcomes[0];
  ASSERT_TRUE(o.converged);
  ASSERT_EQ(run.pile.piles, 3);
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
  RunContext& run = run_to_cases(text);
  ASSERT_EQ(run.system.outcomes.size(), 1u);
  const auto& o = run.system.outcomes[0];
  ASSERT_TRUE(o.converged);
  const auto& s = *run.superstructure;
  EXPECT_EQ(s.groups.springs, 1);
  const double top = s.displacements[0][static_cast<std::size_t>(s.id[17][0])];
  double piles = 0.0;
  for (int pile = 0; pile < 3; ++pile) piles += tip_force(o, pile, PileDofOrder::x);
  EXPECT_GT(50.0 * top, 1.0);  // a real share
  EXPECT_NEAR(piles + 50.0 * top, 10.0, 1e-6 * 10.0);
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
      {"high mast", std::string("MAST\n N=1 C=3 H=120\n") + props + props + " C=0.1\n A=0\n", PileDofOrder::y,
       -12.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = four_piles(c.structure, "");
    text.erase(text.find("LOAD"));
    RunContext& run = run_to_cases(text);
    ASSERT_EQ(run.system.outcomes.size(), 1u);
    const auto& o = run.system.outcomes[0];
    ASSERT_TRUE(o.converged);
    double sum = 0.0;
    for (int pile = 0; pile < 4; ++pile) sum += tip_force(o, pile, c.direction);
    EXPECT_NEAR(sum, c.total, 1e-6 * std::abs(c.total));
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
    RunContext run(*p);
    analyse(run);
    ASSERT_EQ(run.system.outcomes.size(), 1u);
    const auto& o = run.system.outcomes[0];
    ASSERT_TRUE(o.converged);
    const double expected = 10.0 * 240.0 * 240.0 * 240.0 / (3.0 * 29000.0 * 1000.0);
    EXPECT_NEAR(o.u[static_cast<std::size_t>(fem::pile_equation(0, 0, PileDofOrder::x, 11))], expected,
                0.005 * expected);
    EXPECT_EQ(run.superstructure->groups.elements(), 0);
  }
  std::string shown;
  for (const auto& e : p->log())
    if (e.kind == platform::LogKind::console) shown += e.text + "\n";
  EXPECT_NE(shown.find(" *** WARNING - THERE IS NO SUPERSTRUCTURE ***"), std::string::npos);
}

TEST_F(SuperstructureRun, RetainingWallEarthPressureReachesThePiles) {
  // A wall 120 high in four members of 30 over a width S = 100, dry sand of
  // phi 30 and unit weight 0.0001 at rest: K0 = 1 - sin 30 = 0.5, pressure
  // K0 gamma (120 - z). Each member takes the pressure row of its lower end
  // (0.006, 0.0045, 0.003, 0.0015) over its length: 100 x 30 x 0.015 = 45
  // kips, toward -X under a factor of 1, all of it at the pile tips.
  const std::string wall =
      "RETAIN\n N=1 H=120 S=100 A=0 0\n A=1000 J=100000 I=80000 80000 E=4000 G=1700\n"
      " O=1 L=1\n A=90\n T=120 S=4 P=0 30 0 G=0.0001 0.0001\n L=1\n";
  std::string text = four_piles(wall, "");
  text.erase(text.find("LOAD"));
  RunContext& run = run_to_cases(text);
  ASSERT_EQ(run.system.outcomes.size(), 1u);
  const auto& o = run.system.outcomes[0];
  ASSERT_TRUE(o.converged);
  EXPECT_EQ(run.superstructure->joints, run.superstructure->geometry.counts.nodes);
  double lateral = 0.0;
  for (int pile = 0; pile < 4; ++pile) lateral += tip_force(o, pile, PileDofOrder::x);
  EXPECT_NEAR(lateral, -45.0, 1e-6 * 45.0);
}

// A tapered stem numbers its members 2, 3, ... one set each, but the stem's
// member count follows the wall's layers, not T=: members past the graded sets
// took the sets after them and their earth-pressure rows went astray (T=2 on
// the wall above put 58.5 kips on the piles for its 45), and a count above the
// members' grades the sections over sets no member uses. Such a wall stops
// before anything is formed, whatever the count given.
TEST_F(SuperstructureRun, TaperedRetainingWallStops) {
  for (const char* taper : {"T=2", "T=4", "T=7"}) {
    SCOPED_TRACE(taper);
    const std::string group = " A=1000 J=100000 I=80000 80000 E=4000 G=1700\n";
    const std::string wall = std::string("RETAIN\n N=1 H=120 S=100 A=0 0 ") + taper + "\n" + group + group +
                             " O=1 L=1\n A=90\n T=120 S=4 P=0 30 0 G=0.0001 0.0001\n L=1\n";
    std::string text = four_piles(wall, "");
    text.erase(text.find("LOAD"));
    auto p = layer(text);
    EXPECT_EQ(run_engine(*p), 1);
    const std::string out = read_file(dir_ / "m.out");
    EXPECT_NE(out.find(" *** ERROR - A tapered retaining wall stem is not analysed by this version of the engine\n"
                       " Set T=0 on the RETAIN line\n"),
              std::string::npos);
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

TEST_F(SuperstructureRun, PierWithoutLoadSectionStops) {
  std::string text = example("pier_single_row.in");
  text.erase(text.find("LOAD"));
  auto p = layer(text);
  EXPECT_EQ(run_engine(*p), 1);
  EXPECT_NE(read_file(dir_ / "m.out").find(" *** ERROR - No loads applied to the structure (no LOAD header)"),
            std::string::npos);
}

}  // namespace
}  // namespace zandor::driver
