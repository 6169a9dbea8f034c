// One model written in each units option gives one answer. The files in
// data/units hold the same pile groups in kips and inches, kN and metres, kN
// and millimetres and the mixed English units (kips and feet, pounds per
// square and cubic foot), converted with exact factors (1 in = 0.0254 m,
// 1 kip = 4.4482216152605 kN) and written to nine digits. No rounded unit
// constant enters these models (driven-pile axial curves, soft clay, no water
// table among the nodes), so the answers must agree to the input's digits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "whole_run_fixture.h"
#include "zandor/analysis/pile_soil_matrix.h"
#include "zandor/driver/pile_soil_model.h"
#include "zandor/driver/run_stages.h"
#include "zandor/fem/pile_system.h"
#include "zandor/report/pile_tip_report.h"
#include "zandor/soil/soil_springs.h"

namespace zandor::driver {
namespace {

using fem::PileDofOrder;

struct UnitsFile {
  const char* suffix;
  double inches_per_length;  // inches in one length unit of the analysis
  double kips_per_force;
};

// Option 3 is analysed in kips and inches.
const UnitsFile kUnits[] = {
    {"kips_in", 1.0, 1.0},
    {"kn_m", 1.0 / 0.0254, 1.0 / 4.4482216152605},
    {"kn_mm", 1.0 / 25.4, 1.0 / 4.4482216152605},
    {"kips_ft", 1.0, 1.0},
};

std::string units_model(const std::string& stem, const UnitsFile& u) {
  return read_file(std::filesystem::path(ZANDOR_TEST_DATA) / "units" / (stem + "_" + u.suffix + ".in"));
}

// The pile-system displacements in inches and radians.
struct Solved {
  bool converged = false;
  int iterations = 0;
  std::vector<double> u;
};

bool rotation(std::size_t equation) { return equation % 6 >= static_cast<std::size_t>(PileDofOrder::torsion); }

class UnitsOptionsRun : public WholeRun {
 protected:
  Solved solve(const std::string& stem, const UnitsFile& units) {
    AnalysedInput& out = run_to_cases(units_model(stem, units));
    Solved s;
    if (out.results.outcomes.size() != 1) return s;
    const auto& o = out.results.outcomes[0];
    s.converged = o.converged;
    s.iterations = o.iterations;
    s.u = o.u;
    for (std::size_t e = 0; e < s.u.size(); ++e) {
      if (!rotation(e)) s.u[e] *= units.inches_per_length;
    }
    return s;
  }

  // Every option converges and matches kips and inches: translations within
  // `rel` of the largest translation, rotations of the largest rotation.
  void expect_same_answer_in_every_option(const std::string& stem, double rel) {
    const Solved ref = solve(stem, kUnits[0]);
    ASSERT_TRUE(ref.converged) << stem << " in kips and inches";
    double umax = 0.0, rmax = 0.0;
    for (std::size_t e = 0; e < ref.u.size(); ++e) {
      (rotation(e) ? rmax : umax) = std::max(rotation(e) ? rmax : umax, std::abs(ref.u[e]));
    }
    ASSERT_GT(umax, 0.0);
    for (const UnitsFile& u : kUnits) {
      SCOPED_TRACE(stem + " in " + u.suffix);
      const Solved s = solve(stem, u);
      ASSERT_TRUE(s.converged);
      ASSERT_EQ(s.u.size(), ref.u.size());
      for (std::size_t e = 0; e < s.u.size(); ++e) {
        EXPECT_NEAR(s.u[e], ref.u[e], rel * (rotation(e) ? rmax : umax)) << "equation " << e;
      }
    }
  }
};

TEST_F(UnitsOptionsRun, CapResting4FtIntoSoftClayIsAsStiffInEveryOption) {
  // The clay's base modulus is 100 Cu per inch; taken per length unit the cap
  // settled 0.183 in when run in metres and 0.056 in in millimetres where
  // kips and inches give 0.104 in.
  expect_same_answer_in_every_option("cap_on_soft_clay", 1e-6);
}

TEST_F(UnitsOptionsRun, SoftClayGroupConvergesInEveryOption) {
  // Pile nodes far down hardly move (1e-14 in); the curve's small-deflection
  // line was set at 1e-14 of the run's length unit, and in metres the group
  // stalled on an out-of-balance force twice the tolerance.
  expect_same_answer_in_every_option("soft_clay_group", 1e-6);
}

TEST_F(UnitsOptionsRun, DrivenPilesInSoftClayConvergeToAFineTolerance) {
  // At 1e-5 kips the iteration meets the nodes whose deflection lies below
  // the soft clay's small-deflection threshold: p must not jump there.
  const Solved s = solve("driven_piles_fine_tolerance", kUnits[0]);
  ASSERT_TRUE(s.converged);
  EXPECT_LT(s.iterations, 100);
  expect_same_answer_in_every_option("driven_piles_fine_tolerance", 1e-6);
}

TEST_F(UnitsOptionsRun, NodeOnALayerInterfaceTakesTheUpperLayerInEveryOption) {
  // The top layer is 240 in deep and the piles' nodes are 24 in apart, so
  // node 11 lies on the interface; in millimetres its depth sums to
  // 6096.000000000001 against the layer's 6096.
  for (const UnitsFile& u : kUnits) {
    SCOPED_TRACE(u.suffix);
    AnalysedInput& out = run_to_cases(units_model("node_on_interface", u));
    ASSERT_TRUE(out.model.soil);
    const auto& node = out.model.soil->nodes[10];
    // The upper layer's bottom values: Cu 0.0069 ksi, not the 0.02 below.
    const double ksi = u.kips_per_force * std::pow(u.inches_per_length, -2.0);
    const double cu = node.values[model::LayerValue::cu] * ksi;
    EXPECT_NEAR(cu, 0.0069, 1e-8);
  }
  expect_same_answer_in_every_option("node_on_interface", 1e-6);
}

TEST_F(UnitsOptionsRun, RockTipConvergesToOneAnswerInEveryOption) {
  // A shaft socketed in rock from the ground onto a tip of Em 50 GPa: the
  // side and base curves in metres and kPa (Cq with c1^(2/3), the base force
  // Cq A w^(2/3)) give one answer whatever the length unit.
  expect_same_answer_in_every_option("rock_tip", 1e-6);
}

TEST_F(UnitsOptionsRun, SmoothSocketTakesItsConcretePressureInEveryOption) {
  // A smooth socket's side curve rests on the fresh concrete's pressure on
  // the wall: its weight (PILE M=, 150 pcf) times the depth. The mixed
  // English option gives that weight in pounds per cubic foot; taken as
  // kip/in^3 it weighed 1728000 times more, and Em over the pressure fell
  // below the chart's 400: the run stopped there with "Rock Properties are
  // outside limits" where kips and inches ran.
  expect_same_answer_in_every_option("smooth_socket", 1e-6);
}

TEST_F(UnitsOptionsRun, TipsHeldInTorsionHoldAlikeInEveryOption) {
  // Four 3 m shafts under a cap, their tips held in torsion (ITIP 1), under
  // a torque of 8000 kN-m. The hold is 1.0E12 kip-in/rad in every option:
  // 1.0E12 of the run's own unit would be 1.0E12 kN-mm/rad, only three
  // times a 3 m shaft's torsional stiffness over a 0.3 m element, and the
  // tips of the same group would hold 0.8 % less torque in kN and mm.
  expect_same_answer_in_every_option("held_tips", 1e-6);
  double reference = 0.0;
  for (const UnitsFile& u : kUnits) {
    SCOPED_TRACE(u.suffix);
    AnalysedInput& run = run_to_cases(units_model("held_tips", u));
    ASSERT_EQ(run.results.outcomes.size(), 1u);
    const auto& springs = run.model.system.tip_torsion_springs;
    ASSERT_EQ(springs.size(), 4u);
    double tips = 0.0;  // kip-in
    for (int pile = 0; pile < 4; ++pile) {
      tips += report::pile_tip_torque(run.results.outcomes[0].u, springs, 41, pile) * u.kips_per_force *
              u.inches_per_length;
    }
    // A share of the torque that the balance cannot leave out.
    EXPECT_GT(tips, 0.05 * 8000.0 / (4.4482216152605 * 0.0254));
    if (reference == 0.0) reference = tips;
    EXPECT_NEAR(tips, reference, 1.0E-6 * reference);
  }
}

TEST_F(UnitsOptionsRun, ATipSpringOnEveryDofIsOneStiffnessInEveryOption) {
  // A pile 120 in long without soil (IFLEX 2), free at its head, on a tip
  // spring in all six directions (ITIP 2) of TSTIF 1.0E5 kip/in: its
  // rotations take 1.0E5 kip-in/rad (TSTIF x (1 in)^2) in every option. Under
  // a head load H, an axial load P and a torque T it is a cantilever on
  // springs (Euler-Bernoulli, by superposition):
  //   head X = H/k + H L^2/kr + H L^3/(3 E I),
  //   head Z = P/k + P L/(E A),   head twist = T/kr + T L/(G J).
  // Taken as 1.0E5 of each option's own unit of moment per radian, kr would
  // be 1,550 times too stiff in kN and metres (5.7E4 kN-m/rad for 11.3).
  const double length = 120.0, e = 4000.0, g = 1700.0, inertia = 16286.0, polar = 32572.0, area = 452.0;
  const double k = 1.0E5, kr = 1.0E5;  // kip/in, kip-in/rad
  const double h = 10.0, p = 100.0, torque = 50.0;
  const double head_x = h / k + h * length * length / kr + h * length * length * length / (3.0 * e * inertia);
  const double head_z = p / k + p * length / (e * area);
  const double twist = torque / kr + torque * length / (g * polar);
  for (const UnitsFile& u : kUnits) {
    SCOPED_TRACE(u.suffix);
    const bool feet = std::string(u.suffix) == "kips_ft";
    // A kips-and-inches value of force^f length^l in the option's units;
    // option 3 takes the pile's length in feet and the loads' moments in
    // kip-feet, the rest in kips and inches.
    const auto in_option = [&](double v, int f, int l) {
      return v * std::pow(1.0 / u.kips_per_force, f) * std::pow(1.0 / u.inches_per_length, l);
    };
    const auto text = [](double v) {
      char out[32];
      std::snprintf(out, sizeof out, "%.12g", v);
      return std::string(out);
    };
    const std::string model =
        "PROBLEM\nA pile without soil on a tip spring in all six directions\nITIP 2\n:\nCONTROL\n 1 U=" +
        std::to_string(&u - kUnits) + " N=11\n S=2 T=2 " + text(in_option(k, 1, -1)) +
        " P=1\n I=20 T=" + text(in_option(1.0E-4, 1, 0)) + "\nPILE\n G=1\n K=1 L=" +
        text(feet ? length / 12.0 : in_option(length, 0, 1)) + " E=" + text(in_option(e, 1, -2)) +
        " I=" + text(in_option(inertia, 0, 4)) + " J=" + text(in_option(polar, 0, 4)) +
        " \\\n G=" + text(in_option(g, 1, -2)) + " A=" + text(in_option(area, 0, 2)) +
        " D=" + text(in_option(24.0, 0, 1)) + "\n F=0 H=1\n 1 1\nSTRUCT\n N=0\nLOAD\n 1 F=" +
        text(in_option(h, 1, 0)) + " 0 " + text(in_option(p, 1, 0)) + " 0 0 " +
        text(feet ? torque / 12.0 : in_option(torque, 1, 1)) + "\n 0\n";
    AnalysedInput& run = run_to_cases(model);
    ASSERT_EQ(run.results.outcomes.size(), 1u);
    const analysis::CaseOutcome& out = run.results.outcomes[0];
    ASSERT_TRUE(out.converged);
    const auto at = [&](int dof) { return out.u[static_cast<std::size_t>(fem::pile_equation(0, 0, dof, 11))]; };
    EXPECT_NEAR(at(PileDofOrder::x) * u.inches_per_length, head_x, 1.0E-7 * head_x);
    EXPECT_NEAR(at(PileDofOrder::axial) * u.inches_per_length, head_z, 1.0E-7 * head_z);
    EXPECT_NEAR(at(PileDofOrder::torsion), twist, 1.0E-7 * twist);
  }
}

TEST_F(UnitsOptionsRun, RockTipFollowsOnePathToItsBaseLawInEveryOption) {
  // The shaft of the test above, 24 in across and 240 in long, socketed from
  // the ground in rough rock of Em 700 ksi and Em/Ei 0.4, on a tip of
  // Em = 7251.887 ksi (50 GPa), under 2000 kips. Every option must iterate
  // along one path: the same iterations, and the tip settled to Q = Cq A
  // w^(2/3), Cq by hand from the socket's geometry (O'Neill et al.,
  // FHWA-RD-95-172, in metres and kPa), the side and the tip together
  // carrying the load. The starts of the socket's side (taken per unit of
  // shaft surface) and of its tip (a secant per length unit) differed by
  // option, and the same shaft took 14, 18, 17 and 14 iterations.
  constexpr double pi = std::numbers::pi;
  const double sq = std::sqrt(10.0);  // q = Ls / D = 240 / 24
  const double t = std::log10(4000.0 / 700.0);
  const double omega = double{1.14f} * sq - double{0.05f} * (sq - 1.0) * t - double{0.44f};
  const double gamma = double{0.37f} * sq - double{0.15f} * (sq - 1.0) * t + double{0.13f};
  const double ls = 240.0 * 0.0254;  // m
  // Cq in kips and inches: the kPa of the chart's Em cancel in Q.
  const double cq = 0.0134 * 7251.887 * 10.0 / 11.0 *
                    std::pow(200.0 * (sq - omega) * 11.0 / (pi * ls * gamma), 2.0 / 3.0) *
                    std::pow(0.0254, 2.0 / 3.0);
  const double load = 2000.0;  // kips
  const double toler = 0.001;  // kips, each node

  int reference_iterations = 0;
  double reference_tip = 0.0;
  for (const UnitsFile& u : kUnits) {
    SCOPED_TRACE(u.suffix);
    AnalysedInput& run = run_to_cases(units_model("rock_tip", u));
    ASSERT_EQ(run.results.outcomes.size(), 1u);
    const analysis::CaseOutcome& out = run.results.outcomes[0];
    ASSERT_TRUE(out.converged);
    if (reference_iterations == 0) reference_iterations = out.iterations;
    EXPECT_EQ(out.iterations, reference_iterations);

    ASSERT_TRUE(run.model.soil);
    const soil::SoilSpringModel& springs = run.model.soil->springs;
    const int n = springs.layout.nodes_per_pile;
    const soil::SoilSprings at_u = soil::eval_soil_springs(
        springs, analysis::soil_node_motions(out.u, springs.layout), std::vector<double>(1, 0.0),
        run.model.pile.soil_mode, {}, services().sink);
    const double kips = u.kips_per_force;
    const double tip = at_u.tip_resistance[0] * kips;
    const double w = out.u[static_cast<std::size_t>(fem::pile_equation(0, n - 1, PileDofOrder::axial, n))] *
                     u.inches_per_length;
    const double area = springs.segments.tip_area[0] * std::pow(u.inches_per_length, 2.0);
    EXPECT_NEAR(area, pi * 24.0 * 24.0 / 4.0, 1.0E-9 * area);  // a round pile's base
    EXPECT_NEAR(tip, cq * area * std::pow(w, 2.0 / 3.0), 1.0E-9 * tip);
    double side = 0.0;
    for (int s = 0; s < springs.layout.soil_nodes(); ++s) {
      side += at_u.resistance[static_cast<std::size_t>(springs.layout.dof(0, s, soil::SoilComponent::axial))] * kips;
    }
    EXPECT_NEAR(side + tip, load, n * toler);
    if (reference_tip == 0.0) reference_tip = tip;
    EXPECT_NEAR(tip, reference_tip, 1.0E-6 * reference_tip);
  }
}

}  // namespace
}  // namespace zandor::driver
