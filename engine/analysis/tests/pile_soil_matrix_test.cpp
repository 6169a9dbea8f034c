#include "zandor/analysis/pile_soil_matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <numeric>
#include <span>
#include <vector>

#include "zandor/soil/testing/spring_fixture.h"
#include "zandor/analysis/iteration_tolerances.h"
#include "zandor/common/testing/report_testing.h"
#include "zandor/fem/pile_system.h"
#include "zandor/fem/skyline.h"
#include "zandor/fem/testing/grouped_inverse_testing.h"
#include "zandor/soil/halfspace.h"

namespace zandor::analysis {
namespace {

using model::SoilInteractionMode;
using soil::testing::SpringFixture;

// Largest |K F - I| of a full n x n K (column by column) and a packed F.
double identity_error(std::span<const double> k, std::span<const double> packed, int n) {
  auto f = [&](int i, int j) { return i <= j ? packed[soil::packed_index(i, j)] : packed[soil::packed_index(j, i)]; };
  double worst = 0.0;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      double s = 0.0;
      for (int t = 0; t < n; ++t) s += k[static_cast<std::size_t>(t) * static_cast<std::size_t>(n) + static_cast<std::size_t>(i)] * f(t, j);
      worst = std::max(worst, std::abs(s - (i == j ? 1.0 : 0.0)));
    }
  }
  return worst;
}

TEST(SoilNodeMotions, TakeEachSoilNodesSixDegreesOfFreedom) {
  // Heads above the ground: pile nodes 1 and 2 of each of two 3-node piles.
  const soil::SoilDofLayout l{2, 3, 4, 1.0};
  std::vector<double> u(36);
  std::iota(u.begin(), u.end(), 0.0);
  const auto m = soil_node_motions(u, l);
  ASSERT_EQ(m.size(), 4u);
  // Pile 1, node 2 starts at equation 6 x 3 x 1 + 6 x 2 = 30.
  EXPECT_EQ(m[3].axial, 30.0);
  EXPECT_EQ(m[3].x, 31.0);
  EXPECT_EQ(m[3].y, 32.0);
  EXPECT_EQ(m[3].torsion, 33.0);
  EXPECT_EQ(m[3].rot_x, 34.0);
  EXPECT_EQ(m[3].rot_y, 35.0);
  EXPECT_EQ(m[0].axial, 6.0);
}

TEST(PileSoilMatrix, CoupledStiffnessInvertsTheRelaxedFlexibility) {
  SpringFixture f;
  // Shaft springs soft enough that each node's own flexibility exceeds what
  // the half-space (Gs from the clay's 100 Cu) couples it with, so F stays
  // positive definite.
  f.each_node([](soil::NodeSoil& s) {
    s.lateral = soil::LateralSoilModel::soft_clay_below_water;
    s.axial = soil::AxialSoilModel::user_curve;
  });
  for (auto& c : f.axial) c = soil::NodeCurve{{0.01}, {30.0}};
  soil::SoilSpringModel& m = f.rebind(3);
  const int n = m.layout.dofs();
  CapturedIo io;
  const soil::HalfspaceSoil h = soil::halfspace_soil(m, io.sink);
  const auto halfspace = soil::halfspace_flexibility(m.layout, m.node_coordinates, h.shear_modulus, h.poisson_ratio);

  // The initial flexibility couples nothing: its stiffness by term.
  const InitialPileSoilMatrix init = initial_pile_soil_matrix(m);
  ASSERT_FALSE(init.stiffness.full);
  const auto initial = soil::initial_soil_flexibility(m).flexibility;
  ASSERT_EQ(init.stiffness.values.size(), static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    EXPECT_NEAR(init.stiffness.values[static_cast<std::size_t>(i)], 1.0 / initial[static_cast<std::size_t>(i)],
                1.0E-9 / initial[static_cast<std::size_t>(i)]);
  }

  std::vector<double> u(static_cast<std::size_t>(6 * 5 * 2), 0.0);
  for (int p = 0; p < 2; ++p) {
    for (int j = 0; j < 5; ++j) {
      u[static_cast<std::size_t>(fem::pile_equation(p, j, fem::PileDofOrder::x, 5))] = 0.02 - 0.004 * j;
      u[static_cast<std::size_t>(fem::pile_equation(p, j, fem::PileDofOrder::axial, 5))] = 0.003;
    }
  }
  const auto before = init.state.relaxation;
  const PileSoilMatrix r = form_pile_soil_matrix(m, init.state, u, halfspace, SoilInteractionMode::halfspace_linear,
                                                 {}, static_cast<double>(0.9f), io.sink);
  EXPECT_EQ(init.state.relaxation.size(), before.size());
  EXPECT_EQ(init.state.relaxation[4].previous, before[4].previous);
  ASSERT_TRUE(r.stiffness.full);
  EXPECT_EQ(r.stiffness.inverse.negative_eigenvalues, 0);
  const std::vector<double> full = fem::testing::full_matrix(r.stiffness.groups);
  EXPECT_LT(identity_error(full, r.update.flexibility, n), 1.0E-9);
  // The coupling survives the inverse: pile 0's X stiffens pile 1's X.
  EXPECT_NE(full[static_cast<std::size_t>(m.layout.dof(1, 2, 0) * n + m.layout.dof(0, 2, 0))], 0.0);

  // Uncoupled: one over each term.
  const PileSoilMatrix d = form_pile_soil_matrix(m, init.state, u, {}, SoilInteractionMode::halfspace_two_stage, {},
                                                 static_cast<double>(0.9f), io.sink);
  ASSERT_FALSE(d.stiffness.full);
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(d.stiffness.values[static_cast<std::size_t>(i)], 1.0 / d.update.flexibility[static_cast<std::size_t>(i)]);
  }
}

TEST(PileSoilMatrix, SecantIterationReachesTheCurvesUnderLoad) {
  // Springs alone (no pile elements): loads equal to the curves' resistances
  // at X = 0.01 and settlement 0.005 at every node. Solving with the soil
  // stiffness, re-forming it at the solution and committing the state each
  // time must come back to those displacements.
  SpringFixture f(1, 5);
  f.each_node([](soil::NodeSoil& s) {
    s.lateral = soil::LateralSoilModel::soft_clay_below_water;
    s.axial = soil::AxialSoilModel::user_curve;
  });
  for (auto& c : f.axial) c = soil::NodeCurve{{0.002, 0.01}, {20.0, 30.0}};
  soil::SoilSpringModel& m = f.rebind();
  m.tip.model = soil::TipSoilModel::user_curve;
  m.tip.z = {0.01};
  m.tip.q = {400.0};
  const int neq = 30;
  std::vector<int> list(static_cast<std::size_t>(fem::soil_dof_count(neq, 5, 4, 0.0)));
  fem::list_soil_dofs(list, neq, 5, 4, 0.0);
  const auto mode = SoilInteractionMode::nonlinear_no_multipliers;

  CapturedIo io;
  const std::vector<soil::SoilNodeMotion> target(5, soil::SoilNodeMotion{0.005, 0.01, 0.0, 0.0, 0.0, 0.0});
  const auto at_target = soil::eval_soil_springs(m, target, {}, mode, {}, io.sink);
  std::vector<double> load = at_target.resistance;
  load[static_cast<std::size_t>(m.layout.dof(0, 4, 2))] += at_target.tip_resistance[0];

  InitialPileSoilMatrix start = initial_pile_soil_matrix(m);
  soil::SoilSpringState state = start.state;
  SoilStiffness k = start.stiffness;
  std::vector<double> u(static_cast<std::size_t>(neq), 0.0);
  int iteration = 0;
  double error = 1.0;
  for (; iteration < 200 && error > 1.0E-9; ++iteration) {
    for (std::size_t i = 0; i < list.size(); ++i) u[static_cast<std::size_t>(list[i])] = load[i] / k.values[i];
    PileSoilMatrix r = form_pile_soil_matrix(m, state, u, {}, mode, {}, static_cast<double>(0.9f), io.sink);
    state = std::move(r.update.state);
    k = std::move(r.stiffness);
    error = 0.0;
    for (int j = 0; j < 5; ++j) {
      error = std::max(error, std::abs(u[static_cast<std::size_t>(fem::pile_equation(0, j, fem::PileDofOrder::x, 5))] - 0.01));
      error = std::max(error, std::abs(u[static_cast<std::size_t>(fem::pile_equation(0, j, fem::PileDofOrder::axial, 5))] - 0.005));
    }
  }
  EXPECT_LE(error, 1.0E-9);
  EXPECT_LT(iteration, 100);
  for (const auto& t : state.relaxation) {
    EXPECT_GE(t.weight, static_cast<double>(0.6f));
    EXPECT_LE(t.weight, static_cast<double>(1.6f));
  }
}

TEST(PileSoilMatrix, SecantStiffnessGivesBackTheSpringForcesOfBatteredPiles) {
  // Two piles battered 3 in X and 4 in Y per 12 (C = (3, 4, 12)/13) and -5 in
  // X per 12 (C = (-5, 0, 12)/13) on linear user curves: p = 1000 y Lt
  // laterally, t = 1000 w axially, and a tip curve.
  // Once the relaxation has settled (a second update at the same
  // displacements), the soil stiffness the pile system gets must give back,
  // from the displacements and its offsets (K (u + offset)), the forces of
  // the law of each axial switch:
  //   on:  the shaft force F = Lt P 1000 w, w = C . (X, Y, Z), and the tip
  //        force Q act along the axis: (C1, C2, C3)(F + Q) added to X, Y, Z;
  //   off: F + Q on Z alone;
  // and with torsion terms the torque of the twist about the axis on Z.
  struct Case {
    const char* what;
    bool along_axis;
    SoilInteractionMode mode;
  };
  const Case cases[] = {
      {"switch on, uncoupled", true, SoilInteractionMode::nonlinear_no_multipliers},
      {"switch off, uncoupled", false, SoilInteractionMode::nonlinear_no_multipliers},
      {"switch on, coupled", true, SoilInteractionMode::halfspace_linear},
      {"switch off, coupled", false, SoilInteractionMode::halfspace_linear},
  };
  const double cosines[2][3] = {{3.0 / 13.0, 4.0 / 13.0, 12.0 / 13.0}, {-5.0 / 13.0, 0.0, 12.0 / 13.0}};
  const int nodes = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool coupled = c.mode == SoilInteractionMode::halfspace_linear;
    const int components = coupled ? 3 : 4;
    SpringFixture f(2, nodes);
    f.batter = {3.0, -5.0, 4.0, 0.0, f.le, f.le};
    f.each_node([](soil::NodeSoil& s) {
      s.lateral = soil::LateralSoilModel::user_curve;
      s.axial = soil::AxialSoilModel::user_curve;
      s.torsional = soil::TorsionalSoilModel::user_curve;
    });
    for (auto& k : f.lateral) k = soil::NodeCurve{{1.0}, {1000.0}};
    for (auto& k : f.axial) k = soil::NodeCurve{{1.0}, {1000.0}};
    for (auto& k : f.torsional) k = soil::NodeCurve{{1.0}, {100.0}};
    soil::SoilSpringModel& m = f.rebind(components);
    m.axial_batter = c.along_axis;
    m.tip.model = soil::TipSoilModel::user_curve;
    m.tip.z = {0.01};
    m.tip.q = {400.0};
    const int n = m.layout.dofs();
    const int neq = 6 * nodes * 2;

    // Settlements of both signs along the piles, the tips settling; sway in X
    // and Y, twists.
    const double settlement[] = {0.004, 0.0025, 0.001, -0.0005, 0.003};
    std::vector<double> u(static_cast<std::size_t>(neq), 0.0);
    for (int p = 0; p < 2; ++p) {
      for (int j = 0; j < nodes; ++j) {
        auto at = [&](int d) -> double& { return u[static_cast<std::size_t>(fem::pile_equation(p, j, d, nodes))]; };
        at(fem::PileDofOrder::axial) = settlement[j] + 0.001 * p;
        at(fem::PileDofOrder::x) = 0.01 - 0.003 * j;
        at(fem::PileDofOrder::y) = -0.006 + 0.001 * j;
        at(fem::PileDofOrder::torsion) = 0.001;
        at(fem::PileDofOrder::rot_x) = 0.002;
        at(fem::PileDofOrder::rot_y) = -0.003;
      }
    }

    CapturedIo io;
    const std::vector<double> halfspace(coupled ? soil::packed_index(0, n) : 0, 0.0);
    const InitialPileSoilMatrix start = initial_pile_soil_matrix(m);
    const PileSoilMatrix first =
        form_pile_soil_matrix(m, start.state, u, halfspace, c.mode, {}, static_cast<double>(0.9f), io.sink);
    const PileSoilMatrix settled =
        form_pile_soil_matrix(m, first.update.state, u, halfspace, c.mode, {}, static_cast<double>(0.9f), io.sink);

    std::vector<int> list(static_cast<std::size_t>(fem::soil_dof_count(neq, nodes, components, 0.0)));
    fem::list_soil_dofs(list, neq, nodes, components, 0.0);
    std::vector<int> diag(static_cast<std::size_t>(neq));
    const int terms = fem::pile_system_profile(list, diag, neq, 2, c.mode, nodes);
    std::vector<double> a(static_cast<std::size_t>(terms), 0.0);
    add_soil_stiffness(a, diag, list, settled.stiffness);
    std::vector<double> ku(static_cast<std::size_t>(neq), 0.0);
    fem::skyline_multiply(a, diag, ku, u);
    // The forces the offsets carry (the switch off): K times the offsets.
    if (!settled.stiffness.offset.empty()) {
      const std::vector<double> held = soil_stiffness_times(settled.stiffness, settled.stiffness.offset);
      for (std::size_t i = 0; i < held.size(); ++i) ku[static_cast<std::size_t>(list[i])] += held[i];
    }
    // The switch off holds the vertical springs' offsets; with torsion terms
    // the battered piles' torsion springs hold theirs either way.
    EXPECT_EQ(settled.stiffness.offset.empty(), c.along_axis && components == 3);

    const double perimeter = std::numbers::pi * 0.6;
    for (int p = 0; p < 2; ++p) {
      const double* cp = cosines[p];
      for (int j = 0; j < nodes; ++j) {
        SCOPED_TRACE("pile " + std::to_string(p) + " node " + std::to_string(j));
        auto at = [&](int d) { return u[static_cast<std::size_t>(fem::pile_equation(p, j, d, nodes))]; };
        auto force = [&](int d) { return ku[static_cast<std::size_t>(fem::pile_equation(p, j, d, nodes))]; };
        const double lt = j == 0 || j == nodes - 1 ? 0.5 * f.le : f.le;
        const double w =
            cp[0] * at(fem::PileDofOrder::x) + cp[1] * at(fem::PileDofOrder::y) + cp[2] * at(fem::PileDofOrder::axial);
        double axial = lt * perimeter * 1000.0 * w;
        if (j == nodes - 1) axial += settled.update.springs.tip_resistance[static_cast<std::size_t>(p)];
        double fx = lt * 1000.0 * at(fem::PileDofOrder::x);
        double fy = lt * 1000.0 * at(fem::PileDofOrder::y);
        double fz = axial;
        if (c.along_axis) {
          fx += cp[0] * axial;
          fy += cp[1] * axial;
          fz = cp[2] * axial;
        }
        const double scale = 1.0E-9 * (std::abs(fx) + std::abs(fy) + std::abs(fz));
        EXPECT_NEAR(force(fem::PileDofOrder::x), fx, scale);
        EXPECT_NEAR(force(fem::PileDofOrder::y), fy, scale);
        EXPECT_NEAR(force(fem::PileDofOrder::axial), fz, scale);
        if (components == 4) {
          // The torque of the twist about the axis, T = 100 theta P r Lt,
          // theta = C . (rotations about X and Y, torsion), about Z.
          const double theta = cp[0] * at(fem::PileDofOrder::rot_x) + cp[1] * at(fem::PileDofOrder::rot_y) +
                               cp[2] * at(fem::PileDofOrder::torsion);
          const double torque = 100.0 * theta * perimeter * 0.3 * lt;
          EXPECT_NEAR(force(fem::PileDofOrder::torsion), torque, 1.0E-9 * std::abs(torque));
        }
      }
    }
    // Both tips settle along their axes: the tip curve takes part.
    EXPECT_GT(settled.update.springs.tip_resistance[0], 0.0);
    EXPECT_GT(settled.update.springs.tip_resistance[1], 0.0);
  }
}

TEST(PileSoilMatrix, AnIndefiniteFlexibilityIsReported) {
  // Coupling stronger than the own flexibilities, as when the half-space is
  // softer than the shaft springs: F = [[1, 2], [2, 1]] has a negative
  // eigenvalue. Its inverse exists and is returned, with the count.
  const std::vector<double> packed = {1.0, 2.0, 1.0};
  const SoilStiffness k = soil_stiffness(packed, 2, true);
  EXPECT_EQ(k.inverse.negative_eigenvalues, 1);
  EXPECT_LT(identity_error(fem::testing::full_matrix(k.groups), packed, 2), 1.0E-15);
  const SoilStiffness spd = soil_stiffness(std::vector<double>{2.0, 1.0, 2.0}, 2, true);
  EXPECT_EQ(spd.inverse.negative_eigenvalues, 0);
  EXPECT_LT(identity_error(fem::testing::full_matrix(spd.groups), std::vector<double>{2.0, 1.0, 2.0}, 2), 1.0E-15);
}

TEST(PileSoilMatrix, StiffnessGoesOntoTheSoilEquations) {
  // Two piles of three nodes, heads in the soil, three components: the full
  // soil stiffness lands on (list(i), list(j)), held as two groups (the
  // lateral terms and the axial ones), the terms between them zeros.
  const int piles = 2, n = 3, neq = 6 * n * piles;
  std::vector<int> list(static_cast<std::size_t>(fem::soil_dof_count(neq, n, 3, 0.0)));
  fem::list_soil_dofs(list, neq, n, 3, 0.0);
  std::vector<int> diag(static_cast<std::size_t>(neq));
  const int terms = fem::pile_system_profile(list, diag, neq, piles, SoilInteractionMode::halfspace_linear, n);
  const int ns = static_cast<int>(list.size());
  auto group_of = [](int i) { return i % 3 == 2 ? 1 : 0; };
  auto term = [](int i, int j) { return 1.0 + std::min(i, j) + 100.0 * std::max(i, j); };
  SoilStiffness k;
  k.full = true;
  k.n = ns;
  k.groups.n = ns;
  for (int g = 0; g < 2; ++g) {
    std::vector<int> members;
    for (int i = 0; i < ns; ++i)
      if (group_of(i) == g) members.push_back(i);
    k.groups.at.push_back(k.groups.values.size());
    for (const int j : members)
      for (const int i : members) k.groups.values.push_back(term(i, j));
    k.groups.equation.insert(k.groups.equation.end(), members.begin(), members.end());
    k.groups.first.push_back(static_cast<int>(k.groups.equation.size()));
  }
  std::vector<double> a(static_cast<std::size_t>(terms), 0.0);
  add_soil_stiffness(a, diag, list, k);
  for (int i = 0; i < ns; ++i) {
    for (int j = i; j < ns; ++j) {
      const int r = std::min(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
      const int c = std::max(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
      EXPECT_EQ(a[static_cast<std::size_t>(fem::skyline_position(diag, r, c))],
                group_of(i) == group_of(j) ? term(i, j) : 0.0);
    }
  }

  SoilStiffness d;
  d.n = ns;
  d.values.assign(static_cast<std::size_t>(ns), 0.0);
  for (int i = 0; i < ns; ++i) d.values[static_cast<std::size_t>(i)] = 0.5 * i;
  std::vector<double> b(static_cast<std::size_t>(terms), 1.0);
  add_soil_stiffness(b, diag, list, d);
  for (int i = 0; i < ns; ++i) {
    EXPECT_EQ(b[static_cast<std::size_t>(diag[static_cast<std::size_t>(list[static_cast<std::size_t>(i)])])], 1.0 + 0.5 * i);
  }
}

TEST(PileTipCondition, EveryTipOption) {
  const int piles = 2, n = 3, neq = 6 * n * piles;
  std::vector<int> diag(static_cast<std::size_t>(neq));
  fem::full_matrix_addresses(diag, fem::MatrixForm::diagonal);
  const auto tips = pile_tip_dofs(piles, n);
  ASSERT_EQ(tips.size(), 12u);
  EXPECT_EQ(tips[6], fem::pile_equation(1, 2, 0, n));
  const double held = 999999995904.0;  // 1.0E12 as a 4-byte real
  struct Case {
    int itip;
    std::array<double, 6> tip;  // expected diagonal of a tip node, each starting at 5.0
  };
  // TSTIF 100 on the translations, a rotational spring of 7 on the rotations.
  const Case cases[] = {
      {2, {105.0, 105.0, 105.0, 12.0, 12.0, 12.0}},
      {1, {105.0, 5.0, 5.0, held, 5.0, 5.0}},
      {3, {5.0, 5.0, 5.0, held, 5.0, 5.0}},
      {-1, {5.0, 5.0, 5.0, held, 5.0, 5.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.itip);
    std::vector<double> a(static_cast<std::size_t>(neq), 5.0);
    const std::vector<double> springs = apply_pile_tip_condition(a, diag, tips, c.itip, 100.0, 7.0, held);
    // The torsional spring each tip gained: the torque it holds over its twist.
    ASSERT_EQ(springs.size(), static_cast<std::size_t>(piles));
    for (const double k : springs) EXPECT_EQ(k, c.tip[3] - 5.0);
    for (int p = 0; p < piles; ++p) {
      for (int node = 0; node < n; ++node) {
        for (int dof = 0; dof < 6; ++dof) {
          const double expected = node == n - 1 ? c.tip[static_cast<std::size_t>(dof)] : 5.0;
          EXPECT_EQ(a[static_cast<std::size_t>(fem::pile_equation(p, node, dof, n))], expected);
        }
      }
    }
  }
}

TEST(PileTipCondition, TheHoldIsOneStiffnessInEveryUnitsOption) {
  // 1.0E12 kip-in/rad (as a 4-byte real) with 1 kip = 4.4482216152605 kN and
  // 1 in = 0.0254 m exactly.
  const double held = 999999995904.0;
  struct Case {
    model::UnitsOption units;
    double expected;
  };
  const Case cases[] = {
      {model::UnitsOption::kips_inches, held},
      {model::UnitsOption::english_mixed, held},
      {model::UnitsOption::metric_m_kn, held * 4.4482216152605 * 0.0254},
      {model::UnitsOption::metric_mm_kn, held * 4.4482216152605 * 25.4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.units));
    EXPECT_NEAR(held_tip_torsion(c.units), c.expected, 1.0E-15 * c.expected);
  }
}

TEST(PileTipCondition, TheRotationalSpringIsOneStiffnessInEveryUnitsOption) {
  // One tip, TSTIF 100 kip/in and so 100 kip-in/rad on its rotations, typed
  // in each option's units (1 kip = 4.4482216152605 kN, 1 in = 0.0254 m):
  // 100 kip/in = 17,512.683 kN/m = 17.512683 kN/mm, and 100 kip-in/rad =
  // 11.298483 kN-m/rad = 11,298.483 kN-mm/rad. Option 3 computes in inches
  // and takes TSTIF in kip/in.
  const double kip = 4.4482216152605;
  struct Case {
    model::UnitsOption units;
    double tstif;     // as typed
    double rotation;  // kip-in/rad, kN-m/rad or kN-mm/rad
  };
  const Case cases[] = {
      {model::UnitsOption::kips_inches, 100.0, 100.0},
      {model::UnitsOption::english_mixed, 100.0, 100.0},
      {model::UnitsOption::metric_m_kn, 100.0 * kip / 0.0254, 100.0 * kip * 0.0254},
      {model::UnitsOption::metric_mm_kn, 100.0 * kip / 25.4, 100.0 * kip * 25.4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.units));
    EXPECT_NEAR(tip_rotation_spring(c.tstif, c.units), c.rotation, 1.0E-12 * c.rotation);
  }
  // The cap of TSTIF stays a hold on the rotations too.
  EXPECT_GT(tip_rotation_spring(1.0E20, model::UnitsOption::metric_m_kn), 1.0E16);
  EXPECT_EQ(tip_rotation_spring(0.0, model::UnitsOption::metric_mm_kn), 0.0);
}

TEST(ConvergenceTolerances, MomentAndFirstStageValues) {
  const ConvergenceTolerances t = convergence_tolerances(0.5, 480.0, 17);
  EXPECT_EQ(t.force, 0.5);
  EXPECT_EQ(t.moment, 15.0);
  EXPECT_EQ(t.first_stage_force, 5.0);
  EXPECT_EQ(t.first_stage_moment, 150.0);
}

}  // namespace
}  // namespace zandor::analysis
