// Whole runs of the engine on small models whose answers are known in closed
// form, and the exit status and closing file of runs that do not end well.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "zandor/common/load_case_records.h"
#include "zandor/common/record_file.h"
#include "zandor/common/run_files.h"
#include "zandor/common/structure_records.h"
#include "zandor/common/run_stop.h"
#include "zandor/common/testing/test_paths.h"
#include "zandor/driver/engine_main.h"
#include "zandor/driver/run_stages.h"
#include "zandor/fem/pile_system.h"
#include "zandor/platform/headless.h"
#include "zandor/report/closing_file.h"
#include "zandor/section/section.h"
#include "whole_run_fixture.h"

namespace zandor::driver {
namespace {

namespace fs = std::filesystem;

class AnalysisRun : public WholeRun {};

TEST_F(AnalysisRun, CantileverPileHeadDeflection) {
  // 240 in of pile, 60 of them above the ground, fixed at the tip, 10 kips at
  // the head: P L^3 / (3 E I) with E I = 29000 x 1000.
  auto p = layer(example("single_pile.in"));
  Services run(*p);
  AnalysedInput out = analyse(run);
  ASSERT_EQ(out.results.outcomes.size(), 1u);
  const auto& o = out.results.outcomes[0];
  EXPECT_TRUE(o.converged);
  EXPECT_EQ(o.iterations, 1);
  const double expected = 10.0 * 240.0 * 240.0 * 240.0 / (3.0 * 29000.0 * 1000.0);
  const double head = o.u[static_cast<std::size_t>(fem::pile_equation(0, 0, fem::PileDofOrder::x, 11))];
  EXPECT_NEAR(head, expected, 0.005 * expected);
  // The head rotates by P L^2 / (2 E I); the tip stays where it is.
  const double rotation = o.u[static_cast<std::size_t>(fem::pile_equation(0, 0, fem::PileDofOrder::rot_y, 11))];
  EXPECT_NEAR(std::abs(rotation), 10.0 * 240.0 * 240.0 / (2.0 * 29000.0 * 1000.0), 0.005 * 0.0099);
  EXPECT_NEAR(o.u[static_cast<std::size_t>(fem::pile_equation(0, 10, fem::PileDofOrder::x, 11))], 0.0, 1e-12);
}

TEST_F(AnalysisRun, CompletedRunWritesItsClosingFile) {
  auto p = layer(example("single_pile.in"));
  EXPECT_EQ(run_engine(*p), 0);
  const auto closing = report::read_closing_file(dir_ / "m.NCV");
  ASSERT_TRUE(closing.has_value());
  EXPECT_EQ(closing->load_cases, 1);
  EXPECT_EQ(closing->unconverged_case, 0);
  EXPECT_EQ(closing->format, report::kCurrentResultFormat);
  EXPECT_NE(read_file(dir_ / "m.out").find("    THE SOLUTION CONVERGED IN          1 ITERATIONS"),
            std::string::npos);
}

TEST_F(AnalysisRun, CaseNotConvergedEndsWithStatusTwo) {
  // A tolerance no solve can meet: the first case fails at the limit, the
  // second is not analysed, and the closing file says so.
  std::string text = example("single_pile.in");
  text.replace(text.find(" 1 U=0"), 6, " 2 U=0");
  text.replace(text.find("I=10 T=0.001"), 12, "I=2 T=1E-30");
  text += " 1 L=2 F=0,5,0,0,0,0\n 2 L=2 F=0,0,0,0,0,0\n";
  auto p = layer(text);
  EXPECT_EQ(run_engine(*p), 2);
  const std::string shown = console(*p);
  EXPECT_NE(shown.find("                   ::::CONVERGENCE NOT ACHIEVED FOR PIER ANALYSIS:::"), std::string::npos);
  EXPECT_NE(shown.find(" THE SOLUTION WOULD NOT CONVERGE IN         2 ITERATIONS"), std::string::npos);
  EXPECT_EQ(shown.find("LOAD CASE #=           2"), std::string::npos);
  const std::string report_text = read_file(dir_ / "m.out");
  EXPECT_NE(report_text.find("::::CONVERGENCE NOT ACHIEVED FOR PIER ANALYSIS:::"), std::string::npos);
  const auto closing = report::read_closing_file(dir_ / "m.NCV");
  ASSERT_TRUE(closing.has_value());
  EXPECT_EQ(closing->load_cases, 0);
  EXPECT_EQ(closing->unconverged_case, 1);
}

TEST_F(AnalysisRun, FatalInputErrorLeavesNoClosingFile) {
  std::string text = example("single_pile.in");
  text.erase(text.find("PILE"));
  std::ofstream(dir_ / "m.NCV") << "from an earlier run";
  auto p = layer(text);
  EXPECT_EQ(run_engine(*p), 1);
  EXPECT_FALSE(fs::exists(dir_ / "m.NCV"));
  EXPECT_EQ(read_file(dir_ / "m.in"), text);
  EXPECT_NE(read_file(dir_ / "m.out").find(" *** ERROR - No PILE data found - program stopped"), std::string::npos);
}

TEST_F(AnalysisRun, WithoutSoilTheTipsAreFixed) {
  // No SOIL section and ITIP 0: the tips get their restraint after the switch
  // to the no-soil mode, so the group is no mechanism.
  const std::string text =
      "PROBLEM\nt\nt\n:\nCONTROL\n 0 U=0 N=5\n S=0 T=0 0 P=1\n I=5 T=0.5\n"
      "PILE\n G=1\n K=1 L=240 E=29000 I=1000 J=2000 G=11200 A=20 D=12\n F=0\n 1 1\n 0\n 0\n";
  auto p = layer(text);
  {
    Services run(*p);
    AnalysedInput out = analyse(run);
    // The control input stays as read; the run analyses without soil.
    EXPECT_EQ(out.blocks.analysis.mode, model::SoilInteractionMode::nonlinear_multipliers);
    EXPECT_EQ(out.blocks.analysis.itip, 0);
    EXPECT_EQ(out.model.pile.soil_mode, model::SoilInteractionMode::no_soil);
    EXPECT_EQ(out.model.pile.tips.itip, 2);
    EXPECT_EQ(out.model.pile.tips.tstif, 1.0e20);
  }  // the report is complete once the run's files are closed
  const std::string report_text = read_file(dir_ / "m.out");
  EXPECT_NE(report_text.find(" *** WARNING - No SOIL Header found - resetting IFLEX to 2 (no soil)"),
            std::string::npos);
  EXPECT_NE(report_text.find(" ITIP is set to 2"), std::string::npos);
}

TEST_F(AnalysisRun, NonlinearColumnIteratesToEquilibrium) {
  // The cracking section needs more than one iteration; once converged, the
  // fixed base carries the top loads back (5 kips of shear, 50 of axial
  // force and the moment) within what the residuals the tolerance allows at
  // the ten free nodes can add up to.
  auto p = layer(example("nonlinear_column.in"));
  {
    Services run(*p);
    AnalysedInput out = analyse(run);
    ASSERT_EQ(out.results.outcomes.size(), 1u);
    const auto& o = out.results.outcomes[0];
    EXPECT_TRUE(o.converged);
    EXPECT_GT(o.iterations, 1);
    auto tip = [&o](int dof) { return 1.0e20 * o.u[static_cast<std::size_t>(fem::pile_equation(0, 10, dof, 11))]; };
    const double toler = 0.001;
    EXPECT_NEAR(tip(fem::PileDofOrder::x), 5.0, 10 * toler);
    EXPECT_NEAR(tip(fem::PileDofOrder::axial), -50.0, 10 * toler);
    // The elements keep equilibrium in the deflected shape: the 50 kips of
    // tension at the head, moved by its deflection, take off their share.
    const double head = o.u[static_cast<std::size_t>(fem::pile_equation(0, 0, fem::PileDofOrder::x, 11))];
    EXPECT_GT(head, 0.1);
    EXPECT_NEAR(std::abs(tip(fem::PileDofOrder::rot_y)), 5.0 * 240.0 - 50.0 * head, 10 * (toler * 24.0 + toler * 240.0));
  }
  EXPECT_NE(read_file(dir_ / "m.out").find("**** CONVERGENCE ACHIEVED FOR PIER ANALYSIS ****"), std::string::npos);
}

TEST_F(AnalysisRun, FreeLengthLoadReachesTheBase) {
  // 3 kips in X on free-length node 2 of 5 (the free 60 in divided into five,
  // node 2 24 in below the head, 216 above the base) besides the head loads.
  auto p = layer(example("nonlinear_column.in") + "FREELD\n I=1\n 2 0 0 F=3,0,0,0,0,0 L=1\n 0\n");
  Services run(*p);
  AnalysedInput out = analyse(run);
  ASSERT_TRUE(out.model.system.chain.has_value());
  EXPECT_EQ(out.model.system.chain->mesh.load_switch, 0);
  ASSERT_EQ(out.results.outcomes.size(), 1u);
  const auto& o = out.results.outcomes[0];
  ASSERT_TRUE(o.converged);
  auto tip = [&o](int dof) { return 1.0e20 * o.u[static_cast<std::size_t>(fem::pile_equation(0, 10, dof, 11))]; };
  const double toler = 0.001;
  EXPECT_NEAR(tip(fem::PileDofOrder::x), 8.0, 10 * toler);
  const double head = o.u[static_cast<std::size_t>(fem::pile_equation(0, 0, fem::PileDofOrder::x, 11))];
  EXPECT_NEAR(std::abs(tip(fem::PileDofOrder::rot_y)), 5.0 * 240.0 + 3.0 * 216.0 - 50.0 * head,
              10 * (toler * 24.0 + toler * 240.0));
}

TEST_F(AnalysisRun, NonlinearPilesNeverConvergeInTheFirstIteration) {
  std::string text = example("nonlinear_column.in");
  text.replace(text.find("I=100"), 5, "I=1  ");
  auto p = layer(text);
  EXPECT_EQ(run_engine(*p), 2);
  EXPECT_NE(read_file(dir_ / "m.out").find(" THE SOLUTION WOULD NOT CONVERGE IN         1 ITERATIONS"),
            std::string::npos);
}

// The number after "label" in text.
double number_after(const std::string& text, const std::string& label) {
  const auto at = text.find(label);
  if (at == std::string::npos) return std::nan("");
  return std::stod(text.substr(at + label.size(), 24));
}

// The pile-element group of the MOM file's first load case.
std::vector<double> pile_moments(const fs::path& mom_path) {
  SequentialFile mom = SequentialFile::open(mom_path);
  if (!read_mom_header(mom)) return {};
  const auto group = read_axl_mom_group(mom, "MOM");
  return group ? group->values : std::vector<double>{};
}

TEST_F(AnalysisRun, LongPileInElasticSoilIsTheBeamOnElasticFoundation) {
  // 720 in of pile (EI 29000 x 1000) in soil whose p-y curve is a straight
  // line of slope k = 1 ksi, 10 kips at the free head at the ground. The
  // semi-infinite beam: beta = (k / 4EI)^1/4, head deflection 2 P beta / k,
  // largest moment (P / beta) e^(-pi/4) sin(pi/4). beta L is near 7: long.
  auto p = layer(example("long_pile_elastic_soil.in"));
  const double beta = std::pow(1.0 / (4.0 * 29000.0 * 1000.0), 0.25);
  const double head = 2.0 * 10.0 * beta / 1.0;
  const double moment = 10.0 / beta * std::exp(-std::numbers::pi / 4.0) * std::sin(std::numbers::pi / 4.0);
  {
    Services run(*p);
    AnalysedInput out = analyse(run);
    ASSERT_EQ(out.results.outcomes.size(), 1u);
    const auto& o = out.results.outcomes[0];
    ASSERT_TRUE(o.converged);
    EXPECT_NEAR(o.u[static_cast<std::size_t>(fem::pile_equation(0, 0, fem::PileDofOrder::x, 51))], head,
                0.01 * head);
  }
  // The governing moment of every element as the post-processor reads it.
  const std::vector<double> m = pile_moments(dir_ / "m.MOM");
  ASSERT_EQ(m.size(), 50u);
  double largest = 0.0;
  for (double v : m) largest = std::max(largest, std::abs(v));
  EXPECT_NEAR(largest, moment, 0.01 * moment);
  // The soil carries the whole load: its springs sum to the 10 kips.
  EXPECT_NEAR(number_after(read_file(dir_ / "m.out"), "IN X DIRECTION ="), 10.0, 1e-3);
}

TEST_F(AnalysisRun, NonlinearSandConvergesAndTheSoilBalancesTheLoads) {
  // 50 kips lateral and 200 kips down on a drilled shaft in sand: the
  // curves soften, the secant iteration needs several passes. Once
  // converged the soil carries the loads, as the report's check, its
  // near-field table and the SOI records show, to within what TOLER
  // (0.01 kips) leaves at each of the 25 nodes.
  auto p = layer(example("sand_shaft.in"));
  EXPECT_EQ(run_engine(*p), 0);
  EXPECT_NE(console(*p).find("ITERATION # =            3"), std::string::npos);
  const std::string report_text = read_file(dir_ / "m.out");
  const double iterations = number_after(report_text, "    THE SOLUTION CONVERGED IN ");
  EXPECT_GE(iterations, 3.0);
  EXPECT_LT(iterations, 40.0);
  const double slack = 25 * 0.01;
  EXPECT_NEAR(number_after(report_text, "IN X DIRECTION ="), 50.0, slack);
  EXPECT_NEAR(number_after(report_text, "IN Z DIRECTION ="), 200.0, slack);

  // The near-field table: every soil node of the pile, the tip's force in
  // the last node's axial column.
  const auto table = report_text.find("NEAR FIELD SOIL RESISTANCE");
  const auto table_end = report_text.find("*** Force Results", table);
  ASSERT_NE(table, std::string::npos);
  std::istringstream rows(report_text.substr(table, table_end - table));
  std::vector<std::array<double, 4>> printed;
  for (std::string line; std::getline(rows, line);) {
    std::istringstream in(line);
    int node = 0;
    std::array<double, 4> v{};
    if (in >> node >> v[0] >> v[1] >> v[2] >> v[3] && node == static_cast<int>(printed.size()) + 1) {
      printed.push_back(v);
    }
  }
  ASSERT_EQ(printed.size(), 25u);
  std::array<double, 4> table_sums{};
  for (const auto& v : printed)
    for (std::size_t d = 0; d < 4; ++d) table_sums[d] += v[d];
  EXPECT_NEAR(table_sums[0], 50.0, slack);
  EXPECT_NEAR(table_sums[2], 200.0, slack);

  // SOI holds what the table prints, the tip's force at the last node among
  // it, so its records carry the load as well.
  SequentialFile soi = SequentialFile::open(dir_ / "m.SOI");
  std::vector<std::byte> first;
  ASSERT_EQ(soi.read(first), ReadStatus::ok);
  RecordParser header(first);
  EXPECT_EQ(header.i32(), 1);
  EXPECT_EQ(header.i32(), 25);
  const auto record = read_soil_record(soi, 25 * 4);
  ASSERT_TRUE(record.has_value());
  std::array<double, 4> sums{};
  for (std::size_t i = 0; i < record->size(); ++i) sums[i % 4] += (*record)[i];
  EXPECT_NEAR((*record)[24 * 4 + 2], printed.back()[2], 0.0005);
  EXPECT_GT(printed.back()[2], 0.5 * printed[23][2] + 1.0);  // the base's share beside half an element of shaft
  EXPECT_NEAR(sums[0], 50.0, slack);
  EXPECT_NEAR(sums[1], 0.0, 1e-9);
  EXPECT_NEAR(sums[2], 200.0, slack);
  const auto closing = report::read_closing_file(dir_ / "m.NCV");
  ASSERT_TRUE(closing.has_value());
  EXPECT_EQ(closing->load_cases, 1);
}

TEST_F(AnalysisRun, SandCaseCutShortAtTwoIterationsEndsWithStatusTwo) {
  std::string text = example("sand_shaft.in");
  text.replace(text.find("I=40"), 4, "I=2 ");
  auto p = layer(text);
  EXPECT_EQ(run_engine(*p), 2);
  const std::string shown = console(*p);
  EXPECT_NE(shown.find("                   ::::CONVERGENCE NOT ACHIEVED FOR PIER ANALYSIS:::"), std::string::npos);
  EXPECT_NE(shown.find(" THE SOLUTION WOULD NOT CONVERGE IN         2 ITERATIONS"), std::string::npos);
  EXPECT_NE(read_file(dir_ / "m.out").find(" THE SOLUTION WOULD NOT CONVERGE IN         2 ITERATIONS"),
            std::string::npos);
  const auto closing = report::read_closing_file(dir_ / "m.NCV");
  ASSERT_TRUE(closing.has_value());
  EXPECT_EQ(closing->load_cases, 0);
  EXPECT_EQ(closing->unconverged_case, 1);
}

TEST_F(AnalysisRun, HalfSpaceCouplingSoftensTheGroupAndBothCoupledModesAgree) {
  // Four shafts under a stiff cap: the half-space couples every pile with
  // the others, so the group moves further than on its piles' own springs
  // alone; mode 2 leaves its uncoupled first stage once and ends where
  // mode 1 does.
  struct Case {
    const char* iflex;
    std::size_t first_convergence;
  };
  const Case cases[] = {{"S=1 ", 0}, {"S=-1", 0}, {"S=-2", 1}};
  std::vector<double> lateral, vertical;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.iflex);
    std::string text = example("group_halfspace.in");
    text.replace(text.find("S=-2"), 4, c.iflex);
    auto p = layer(text);
    Services run(*p);
    AnalysedInput out = analyse(run);
    ASSERT_EQ(out.results.outcomes.size(), 1u);
    const auto& o = out.results.outcomes[0];
    ASSERT_TRUE(o.converged);
    EXPECT_EQ(o.nonpositive_pivots, 0);
    const std::string shown = console(*p);
    std::size_t seen = 0;
    for (auto at = shown.find("first convergence"); at != std::string::npos;
         at = shown.find("first convergence", at + 1)) {
      ++seen;
    }
    EXPECT_EQ(seen, c.first_convergence);
    lateral.push_back(o.u[static_cast<std::size_t>(fem::pile_equation(0, 0, fem::PileDofOrder::x, 17))]);
    vertical.push_back(o.u[static_cast<std::size_t>(fem::pile_equation(0, 0, fem::PileDofOrder::axial, 17))]);
  }
  EXPECT_GT(lateral[1], 1.05 * lateral[0]);
  EXPECT_GT(vertical[1], 1.5 * vertical[0]);
  EXPECT_NEAR(lateral[2], lateral[1], 0.01 * lateral[1]);
  EXPECT_NEAR(vertical[2], vertical[1], 0.01 * vertical[1]);
}

// Two elastic piles in line with the load (the grid's second row missing),
// heads fixed to a very stiff cap, on linear user curves p = 1.0 y (kips/in
// per in) and t = 0.3 u (ksi per in), no tip resistance, 100 kips in X. The
// half-space takes Gs = Es / (2 (1 + 0.35)) = 0.370 ksi from the p-y modulus
// Es = 1.0; each node's own axial flexibility, 1 / (0.3 pi 24 Lt), is
// 1.5E-3 in/kip at Lt = 30 in, small beside the vertical Mindlin terms
// between the piles. An LDL^T of the vertical block (those terms and that
// diagonal, formed from the formulas apart from the engine) meets 3
// negative pivots; the lateral block, whose own flexibility is 1 / (1.0 Lt),
// none. The group then moves against its load (-0.254 in).
const char* const two_piles_stiff_tz = R"(PROBLEM
Two elastic piles in line with the load under a stiff cap
Linear user p-y and t-z curves, pile-soil-pile coupling by the half-space
:
CONTROL
 1 U=0 N=17
 S=-1 T=0 0.0 P=1
 I=60 T=0.01
PILE
 G=1
 K=1 L=480 E=4000 I=16286 J=32572 G=1700 A=452 D=24
 F=0 H=1
 2 2
 72
 72
MISSING
 2
 1 2
 2 2
SOIL
 L=1
 0 0 0.0000723 0 0 0 0 0.3 0 600 7 5 1 0 0 0 0 0 0 E=0 -600 B=-600
 0 0 0.0000723 0 0 0 0 0.3 0
 0 1 2 3 4 5 6 7 8 9
 0 1 2 3 4 5 6 7 8 9
 0 1 2 3 4 5 6 7 8 9
 0 1 2 3 4 5 6 7 8 9
 0 1 2 3 4 5 6 7 8 9
 0 0.3 0.6 0.9 1.2 1.5 1.8 2.1 2.4 2.7
 0 1 2 3 4 5 6 7 8 9
 0 0.3 0.6 0.9 1.2 1.5 1.8 2.1 2.4 2.7
 0 0 0 2
STRUCT
 N=0
CAP
 E=4.0E8 U=0.2 T=100
 0
LOAD
 1 F=100 0 0 0 0 0
 0
)";

TEST_F(AnalysisRun, ACoupledSoilFlexibilityThatIsNotPositiveDefiniteEndsTheRunWithStatus2) {
  // Both coupled modes (mode 2 after its uncoupled first stage) tell the
  // case, its count and the cause on the screen and in the report, and end
  // with a last message and status 2; the results are written in full.
  for (const char* iflex : {"S=-1", "S=-2"}) {
    SCOPED_TRACE(iflex);
    std::string text = two_piles_stiff_tz;
    replace(text, "S=-1", iflex);
    auto p = layer(text);
    EXPECT_EQ(run_engine(*p), 2);
    const std::string case_message =
        " *** Warning - The soil flexibility of load case    1 is not positive definite:    3 negative pivots\n"
        " The half-space coupling between the piles outweighs the piles' own soil flexibility\n"
        " (the near field of their p-y and t-z curves): the soil acts with negative stiffness\n";
    const std::string last_message =
        " *** Warning - The soil flexibility of    1 load case(s) was not positive definite (the first: load case"
        "    1)\n Their results rest on a soil of negative stiffness and are not sound: see the message at each case\n";
    const std::string shown = console(*p);
    const std::string report_text = read_file(dir_ / "m.out");
    for (const std::string* told : {&shown, &report_text}) {
      EXPECT_NE(told->find(case_message), std::string::npos);
      const auto last = told->find(last_message);
      ASSERT_NE(last, std::string::npos);
      EXPECT_EQ(told->find_first_not_of(" \n", last + last_message.size()), std::string::npos)
          << told->substr(last);
    }
    EXPECT_NE(report_text.find("Final Maximums for all load cases"), std::string::npos);
    const auto closing = report::read_closing_file(dir_ / "m.NCV");
    ASSERT_TRUE(closing.has_value());
    EXPECT_EQ(closing->load_cases, 1);
    EXPECT_EQ(closing->unconverged_case, 0);
  }
  // The shipped group's coupled flexibility is positive definite: a plain
  // success, nothing told.
  auto p = layer(example("group_halfspace.in"));
  EXPECT_EQ(run_engine(*p), 0);
  EXPECT_EQ(console(*p).find("not positive definite"), std::string::npos);
  EXPECT_EQ(read_file(dir_ / "m.out").find("not positive definite"), std::string::npos);
}

TEST_F(AnalysisRun, PierOnAPileGroupCarriesBothLoadCasesIntoTheSoil) {
  // The shipped example: two columns on a cap over six shafts in sand.
  // Case 1 puts 300 kips down on each column top, case 2 adds 20 kips of
  // wind at each. The soil takes 600 kips down in both and 40 sideways in
  // the second, within what TOLER (0.01) leaves at the 102 pile nodes.
  auto p = layer(example("pier.in"));
  EXPECT_EQ(run_engine(*p), 0);
  const std::string report_text = read_file(dir_ / "m.out");
  const auto second = report_text.find("LOAD CASE #=           2");
  ASSERT_NE(second, std::string::npos);
  const double slack = 102 * 0.01;
  struct Case {
    std::size_t from;
    double x, z;
  };
  for (const Case c : {Case{0, 0.0, 600.0}, Case{second, 40.0, 600.0}}) {
    const std::string part = report_text.substr(c.from);
    EXPECT_NEAR(number_after(part, "IN X DIRECTION ="), c.x, slack);
    EXPECT_NEAR(number_after(part, "IN Y DIRECTION ="), 0.0, 1e-3);
    EXPECT_NEAR(number_after(part, "IN Z DIRECTION ="), c.z, slack);
  }
  const auto closing = report::read_closing_file(dir_ / "m.NCV");
  ASSERT_TRUE(closing.has_value());
  EXPECT_EQ(closing->load_cases, 2);
  EXPECT_EQ(closing->unconverged_case, 0);
}

TEST_F(AnalysisRun, LinearPilesTakeTheFreeLengthLoadsOfADividedFreeLength) {
  // The column of the nonlinear example analysed linearly (NLOPT 3): the
  // top element spans the free 60 in, the FREELD load of 3 kips on
  // free-length node 2 (216 in above the base) reaches it as end forces.
  // Without P-delta the base takes 8 kips and 5 x 240 + 3 x 216 kip-in,
  // and the head moves by the cantilever's two point loads.
  std::string text = example("nonlinear_column.in");
  text.replace(text.find("P=2  :"), 3, "P=3");
  auto p = layer(text + "FREELD\n I=1\n 2 0 0 F=3,0,0,0,0,0 L=1\n 0\n");
  Services run(*p);
  AnalysedInput out = analyse(run);
  ASSERT_TRUE(out.model.system.chain.has_value());
  ASSERT_EQ(out.results.outcomes.size(), 1u);
  const auto& o = out.results.outcomes[0];
  ASSERT_TRUE(o.converged);
  auto tip = [&o](int dof) { return 1.0e20 * o.u[static_cast<std::size_t>(fem::pile_equation(0, 10, dof, 11))]; };
  EXPECT_NEAR(tip(fem::PileDofOrder::x), 8.0, 1e-6);
  EXPECT_NEAR(std::abs(tip(fem::PileDofOrder::rot_y)), 5.0 * 240.0 + 3.0 * 216.0, 1e-4);
  // Head deflection: P L^3 / 3EI + Q a^2 (3L - a) / 6EI, a = 216, L = 240,
  // with the section's elastic EI as the run takes it.
  const auto member = section::member_values_of(section::load_section(out.model.pile.sections, 1));
  const double ei = member.e * member.i2;
  const double expected = 5.0 * std::pow(240.0, 3) / (3.0 * ei) + 3.0 * 216.0 * 216.0 * (3.0 * 240.0 - 216.0) / (6.0 * ei);
  EXPECT_NEAR(o.u[static_cast<std::size_t>(fem::pile_equation(0, 0, fem::PileDofOrder::x, 11))], expected,
              0.005 * expected);
}

TEST_F(AnalysisRun, FreeLengthLoadsOfACombinationAreTheFactoredGivenOnes) {
  // The linear column above with its one case coded DC and STRENGTH IV on:
  // case 2 is 1.5 times case 1, free-length load included, so the base takes
  // 1.5 x 8 kips. A FREELD card of its own for case 2 would be listed and
  // then replaced: the run stops instead.
  std::string text = example("nonlinear_column.in");
  text.replace(text.find("P=2  :"), 3, "P=3");
  text += "COMBINATION\n K=0 0 0 1 0 0 0 0 0 0 0\n N=0\nLOAD\n 1 L=1 T=DC\n 0\n";
  const std::string freeld = "FREELD\n I=1\n 2 0 0 F=3,0,0,0,0,0 L=1\n";
  {
    auto p = layer(text + freeld + " 0\n");
    Services run(*p);
    AnalysedInput out = analyse(run);
    ASSERT_EQ(out.results.outcomes.size(), 2u);
    for (int k = 0; k < 2; ++k) {
      const auto& o = out.results.outcomes[static_cast<std::size_t>(k)];
      ASSERT_TRUE(o.converged);
      const double tip = 1.0e20 * o.u[static_cast<std::size_t>(fem::pile_equation(0, 10, fem::PileDofOrder::x, 11))];
      EXPECT_NEAR(tip, (k == 0 ? 1.0 : 1.5) * 8.0, 1e-6) << "case " << k + 1;
    }
  }
  auto p = layer(text + freeld + " 2 0 0 F=3,0,0,0,0,0 L=2\n 0\n");
  EXPECT_EQ(run_engine(*p), 1);
  EXPECT_NE(read_file(dir_ / "m.out")
                .find(" *** ERROR - FREELD card for load case   2 but only   1 load cases are given\n"
                      " The load combinations are formed from the given cases by the program\n"
                      " Analysis is not run."),
            std::string::npos);
}

TEST_F(AnalysisRun, FreeLengthLoadsWithoutSubElementsAreNotDroppedSilently) {
  std::string text = example("single_pile.in");
  auto p = layer(text + "FREELD\n I=1\n 2 0 0 F=3,0,0,0,0,0 L=1\n 0\n");
  EXPECT_EQ(run_engine(*p), 0);
  EXPECT_NE(read_file(dir_ / "m.out").find(" The FREELD loads are not applied in this run"), std::string::npos);
}

TEST_F(AnalysisRun, WithoutStructureThePlotFileHoldsThePilesWhereTheyStand) {
  // IFLEX -5 (with a SOIL section, or the run works without soil) on a
  // 2 x 2 group at 72 by 60: the plot file's model is the
  // four pile heads, row of largest y first, each with its six equations,
  // and no elements; the header carries the units option like any other.
  const std::string text =
      "PROBLEM\nt\nt\n:\nCONTROL\n 1 U=1 N=5\n S=-5 T=2 1E20 P=1\n I=5 T=0.5\n"
      "PILE\n G=1\n K=1 L=10 E=2E7 I=0.01 J=0.02 G=8E6 A=0.2 D=0.5\n F=0 H=1\n 2 2\n 72\n 60\n"
      "SOIL\n L=1\n 35 20000 19 0 0 0 10000 0.3 50 20 1 2 1 0 0 0 0 0 0\n 35 20000 19 0 0 0 10000 0.3 50\n"
      " 30 0 0 2\n";
  auto p = layer(text);
  EXPECT_EQ(run_engine(*p), 0);
  SequentialFile plf = SequentialFile::open(dir_ / "m.PLF");
  std::vector<std::byte> rec;
  // The pile-section records come first: one count, one segment, its record.
  ASSERT_EQ(plf.read(rec), ReadStatus::ok);
  EXPECT_EQ(RecordParser(rec).i32(), 1);
  ASSERT_EQ(plf.read(rec), ReadStatus::ok);
  EXPECT_EQ(RecordParser(rec).i32(), 1);
  ASSERT_EQ(plf.read(rec), ReadStatus::ok);
  EXPECT_EQ(rec.size(), 4u + 3u * 8u);
  ASSERT_EQ(plf.read(rec), ReadStatus::ok);
  EXPECT_EQ(rec.size(), 256u);
  ASSERT_EQ(plf.read(rec), ReadStatus::ok);
  RecordParser sizes(rec);
  EXPECT_EQ(sizes.i32(), 4);
  EXPECT_EQ(sizes.i32(), 4);
  EXPECT_EQ(sizes.i32(), 0);
  ASSERT_EQ(plf.read(rec), ReadStatus::ok);
  ASSERT_EQ(rec.size(), 11u * 4u);
  RecordParser params(rec);
  for (int k = 0; k < 8; ++k) params.i32();
  EXPECT_EQ(params.i32(), 1);  // units option
  ASSERT_EQ(plf.read(rec), ReadStatus::ok);
  EXPECT_EQ(rec.size(), 5u * 8u);
  const double where[4][2] = {{0.0, 60.0}, {72.0, 60.0}, {0.0, 0.0}, {72.0, 0.0}};
  for (const auto& w : where) {
    ASSERT_EQ(plf.read(rec), ReadStatus::ok);
    RecordParser xyz(rec);
    EXPECT_EQ(xyz.f64(), w[0]);
    EXPECT_EQ(xyz.f64(), w[1]);
    EXPECT_EQ(xyz.f64(), 0.0);
  }
  for (int pile = 0; pile < 4; ++pile) {
    ASSERT_EQ(plf.read(rec), ReadStatus::ok);
    RecordParser eq(rec);
    for (int d = 1; d <= 6; ++d) EXPECT_EQ(eq.i32(), 6 * pile + d);
  }
  const auto groups = read_plot_element_groups(plf);
  ASSERT_TRUE(groups.has_value());
  ASSERT_EQ(groups->size(), 3u);
  for (const auto& g : *groups) EXPECT_TRUE(g.elements.empty());
}

TEST_F(AnalysisRun, PyMultipliersOfOneChangeNothingAndSmallerOnesSoftenTheGroup) {
  // Mode 0 reads a line of X multipliers and a line of Y multipliers after
  // the spacings, a value per pile row. Rows of 1.0 leave every p-y curve as
  // mode 1 (IFLEX 1) has it; the usual trailing 0.4 and leading 0.8 let the
  // group move further.
  struct Case {
    const char* iflex;
    const char* rows;  // the X line, then the Y line
  };
  const Case cases[] = {{"S=1 ", ""}, {"S=0 ", " 1.0 1.0\n 1.0 1.0\n"}, {"S=0 ", " 0.4 0.8\n 0.4 0.8\n"}};
  std::vector<double> lateral;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.iflex) + c.rows);
    std::string text = example("group_halfspace.in");
    text.replace(text.find("S=-2"), 4, c.iflex);
    text.insert(text.find("SOIL"), c.rows);
    auto p = layer(text);
    Services run(*p);
    AnalysedInput out = analyse(run);
    ASSERT_EQ(out.results.outcomes.size(), 1u);
    ASSERT_TRUE(out.results.outcomes[0].converged);
    lateral.push_back(
        out.results.outcomes[0].u[static_cast<std::size_t>(fem::pile_equation(0, 0, fem::PileDofOrder::x, 17))]);
  }
  EXPECT_NEAR(lateral[1], lateral[0], 1e-9 * lateral[0]);
  EXPECT_GT(lateral[2], 1.1 * lateral[0]);
}

TEST(EquationPlace, PileNodeAndDirection) {
  struct Case {
    int e, n, pile, node;
    char dir;
  };
  const Case cases[] = {{0, 11, 1, 1, 'Z'}, {1, 11, 1, 1, 'X'}, {5, 11, 1, 1, 'Y'},
                        {66, 11, 2, 1, 'Z'}, {6 * 11 + 6 * 3 + 4, 11, 2, 4, 'X'}, {-1, 11, 0, 0, ' '}};
  for (const auto& c : cases) {
    const auto place = analysis::equation_place(c.e, c.n);
    EXPECT_EQ(place.pile, c.pile) << c.e;
    EXPECT_EQ(place.node, c.node) << c.e;
    EXPECT_EQ(place.direction, c.dir) << c.e;
  }
}

}  // namespace
}  // namespace zandor::driver
