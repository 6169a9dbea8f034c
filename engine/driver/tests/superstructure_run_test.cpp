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

namespace zandor::driver {
namespace {

namespace fs = std::filesystem;
using fem::PileDofOrder;

constexpr double kTipSpring = 1.0e20;
constexpr int kNodes = 5;

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class SuperstructureRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test_temp_path(std::string("zandor_super_") +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::unique_ptr<platform::HeadlessPlatform> layer(const std::string& input_text) {
    std::ofstream(dir_ / "m.in", std::ios::binary) << input_text;
    platform::HeadlessOptions o;
    o.arguments = {"zandor", "i:" + (dir_ / "m.in").string(), "o:" + (dir_ / "m.out").string()};
    o.unattended = true;
    o.start_time = platform::LocalDateTime{2026, 3, 7, 9, 5, 0, 0};
    return std::make_unique<platform::HeadlessPlatform>(o);
  }

  fs::path dir_;
};

void analyse(RunContext& run) {
  CommandLine line;
  ASSERT_FALSE(start_run(run, line).has_value());
  open_run_files(run, line);
  read_control_stage(run);
  read_model_input_stage(run);
  generate_model_stage(run);
  load_case_stage(run);
}

std::string example(const char* name) { return read_file(fs::path(ZANDOR_SOURCE_DIR) / "examples" / name); }

// The tip reaction of pile p (0-based) in pile degree of freedom d.
double tip_force(const analysis::CaseOutcome& o, int p, int d) {
  return kTipSpring * o.u[static_cast<std::size_t>(fem::pile_equation(p, kNodes - 1, d, kNodes))];
}

double head(const analysis::CaseOutcome& o, int p, int d) {
  return o.u[static_cast<std::size_t>(fem::pile_equation(p, 0, d, kNodes))];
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
  const Case cases[] = {
      {"loads at the cap centre", "STRUCT\n N=0\n", " 7 F=0 0 500 0 2000 0\n", 0.0, 2000.0},
      {"loads at the top of a column 120 high", pier, " 13 F=10 0 500 0 2000 0\n", 10.0, 2000.0 - 10.0 * 120.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = example("four_piles_cap.in");
    const auto at = text.find("STRUCT");
    ASSERT_NE(at, std::string::npos);
    std::string input = text.substr(0, at) + c.structure + "CAP\n E=4000000 U=0.2 T=100\n 0\nLOAD\n" + c.load + " 0\n";
    auto p = layer(input);
    RunContext run(*p);
    analyse(run);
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

TEST_F(SuperstructureRun, TwoColumnsOnASingleRowCarryALateralLoadIntoThePiles) {
  // Three piles in a row (the second row missing, its cap cells removed)
  // under two columns: 10 kips along X at the top of column 1 reach the
  // ground whole through the piles, and every pile head moves with the cap.
  auto p = layer(example("pier_single_row.in"));
  RunContext run(*p);
  analyse(run);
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
