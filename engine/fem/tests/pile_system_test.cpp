#include "zandor/fem/pile_system.h"

#include <gtest/gtest.h>

#include "zandor/common/testing/report_testing.h"

#include <Eigen/Dense>
#include <climits>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <sstream>
#include <vector>

#include "zandor/common/report.h"
#include "zandor/common/run_stop.h"
#include "zandor/fem/frame_element.h"
#include "zandor/fem/pile_equation_order.h"
#include "zandor/fem/skyline.h"
#include "zandor/soil/pile_geometry.h"

namespace zandor::fem {
namespace {

using model::SoilInteractionMode;

TEST(PileSystemLists, ElementAndPileTopEquations) {
  // 3 nodes per pile: pile 1 (0-based) starts at equation 18.
  std::vector<int> lm(12);
  pile_element_dofs(lm, 1, 1, 3);  // its lower element: node 1 above node 2
  EXPECT_EQ(lm, (std::vector<int>{30, 31, 32, 33, 34, 35, 24, 25, 26, 27, 28, 29}));
  pile_element_dofs(lm, 0, 0, 3);  // the top element of pile 0
  EXPECT_EQ(lm, (std::vector<int>{6, 7, 8, 9, 10, 11, 0, 1, 2, 3, 4, 5}));

  // Last pile first, each head in X, Y, Z, RX, RY, RZ: pile DOFs 1, 2, 0, 4, 5, 3.
  std::vector<int> top(12);
  pile_top_dofs(top, 2, 3);
  EXPECT_EQ(top, (std::vector<int>{19, 20, 18, 22, 23, 21, 1, 2, 0, 4, 5, 3}));
  // The head of pile 0 in global order: entry i is fed by input component i.
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(PileDofOrder::input_component[static_cast<std::size_t>(top[static_cast<std::size_t>(6 + i)])], i);
  }
}

TEST(PileSystemLists, SoilEquationsLeaveOutHeadsAboveGround) {
  struct Case {
    const char* what;
    double z;
    int ncomp;
    std::vector<int> expected;
  };
  // 2 piles of 2 nodes: node blocks start at 0 (head), 6, 12 (head), 18.
  const Case cases[] = {
      {"heads above ground, three components", 24.0, 3, {7, 8, 6, 19, 20, 18}},
      {"heads above ground, with torsion", 0.5, 4, {7, 8, 6, 9, 19, 20, 18, 21}},
      {"cap on the ground: heads carry soil", 0.0, 3, {1, 2, 0, 7, 8, 6, 13, 14, 12, 19, 20, 18}},
      {"embedded cap", -36.0, 3, {1, 2, 0, 7, 8, 6, 13, 14, 12, 19, 20, 18}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int count = soil_dof_count(24, 2, c.ncomp, c.z);
    ASSERT_EQ(static_cast<std::size_t>(count), c.expected.size());
    std::vector<int> list(static_cast<std::size_t>(count), -7);
    EXPECT_EQ(list_soil_dofs(list, 24, 2, c.ncomp, c.z), count);
    EXPECT_EQ(list, c.expected);
  }
}

TEST(PileSystemProfile, HeadsReachEquationZeroAndCoupledSoilFillsIn) {
  // 2 piles of 3 nodes, NEQ 36, heads above ground.
  const int n = 3, piles = 2, neq = 36;
  std::vector<int> soil(static_cast<std::size_t>(soil_dof_count(neq, n, 3, 10.0)));
  list_soil_dofs(soil, neq, n, 3, 10.0);
  struct Case {
    const char* what;
    SoilInteractionMode mode;
  };
  for (const Case c : {Case{"uncoupled", SoilInteractionMode::nonlinear_multipliers},
                       Case{"coupled", SoilInteractionMode::halfspace_linear},
                       Case{"coupled two-stage", SoilInteractionMode::halfspace_two_stage}}) {
    SCOPED_TRACE(c.what);
    std::vector<int> diag(neq);
    const int terms = pile_system_profile(soil, diag, neq, piles, c.mode, n);
    EXPECT_EQ(terms, diag.back() + 1);
    const bool coupled = c.mode != SoilInteractionMode::nonlinear_multipliers;
    for (int j = 0; j < neq; ++j) {
      const int node = (j / 6) % n;
      int low = node == 0 ? 0 : j - j % 6 - 6;
      // The lowest soil equation is 7 (X of pile 0, node 1); the others reach it.
      const bool is_soil = std::find(soil.begin(), soil.end(), j) != soil.end();
      if (coupled && is_soil && j > 6) low = std::min(low, 6);
      EXPECT_EQ(skyline_top_row(diag, j), low) << j;
    }
  }
}

// A dense reference: the same terms added to a full NEQ x NEQ matrix.
void add_dense(std::vector<double>& k, int neq, std::span<const double> s, std::span<const int> lm) {
  const int nd = static_cast<int>(lm.size());
  for (int j = 0; j < nd; ++j)
    for (int i = 0; i <= j; ++i) {
      const int a = lm[static_cast<std::size_t>(i)], b = lm[static_cast<std::size_t>(j)];
      if (a < 0 || b < 0) continue;
      const int r = std::min(a, b), c = std::max(a, b);
      k[static_cast<std::size_t>(r + neq * c)] += s[static_cast<std::size_t>(i + nd * j)];
    }
}

using Io = CapturedIo;

// Lays out a group and returns its batter table (pile geometry as the driver makes it).
std::vector<double> group_table(const std::vector<double>& batters, int n, double pile_length, double free_height) {
  const int piles = static_cast<int>(batters.size() / 2);
  std::vector<double> table(static_cast<std::size_t>(3 * piles));
  for (int p = 0; p < piles; ++p) {
    table[static_cast<std::size_t>(p)] = batters[static_cast<std::size_t>(2 * p)];
    table[static_cast<std::size_t>(p + piles)] = batters[static_cast<std::size_t>(2 * p + 1)];
  }
  std::vector<double> plan(static_cast<std::size_t>(2 * piles), 0.0);
  std::vector<double> nodes(static_cast<std::size_t>(3 * piles * n));
  Io io;
  soil::pile_batter_geometry(nodes, plan, piles, table, n, pile_length, free_height, io.sink);
  return table;
}

// A 2 x 2 group assembled as the driver does it (elastic pile elements, tip
// springs, a condensed superstructure block on the heads, the soil) in the
// text's order and in the solver's, each list mapped at assembly. In either
// order every stored term equals the dense assembly and nothing lies outside
// the profile; the solutions, mapped back, agree with a dense solve and with
// each other; and eliminating all but the heads in the solver's order (the
// heads are its trailing equations) leaves the dense Schur complement onto
// the heads.
TEST(PileSystemAssembly, TwoByTwoGroupInBothOrdersEqualsDenseAssembly) {
  const int n = 4, piles = 4, neq = 6 * n * piles, nload = 2;
  const model::MemberValues member{1.0e4, 2.0e4, 3.0e4, 400.0, 4000.0, 1700.0};
  const auto table = group_table({0, 0, 3, 0, 0, -2, 1.5, 2.5}, n, 480.0, 36.0);
  const model::PileMesh mesh{
      .piles = piles, .nodes_per_pile = n, .batter_table = table, .free_height = 36.0, .pile_length = 480.0};
  // Loads in the text's order: two columns of values on every equation.
  std::vector<double> loads(static_cast<std::size_t>(neq * nload));
  for (std::size_t i = 0; i < loads.size(); ++i) loads[i] = std::sin(0.7 * static_cast<double>(i) + 0.3);

  for (SoilInteractionMode mode : {SoilInteractionMode::nonlinear_multipliers, SoilInteractionMode::halfspace_linear}) {
    std::vector<double> text_solution;
    for (EquationOrder which : {EquationOrder::text, EquationOrder::tips_first}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(mode)) + (which == EquationOrder::text ? " text order" : " tips first"));
      const PileEquationOrder order(which, piles, n);
      const int ncomp = mode == SoilInteractionMode::halfspace_linear ? 3 : 4;
      std::vector<int> soil(static_cast<std::size_t>(soil_dof_count(neq, n, ncomp, mesh.free_height)));
      list_soil_dofs(soil, neq, n, ncomp, mesh.free_height);
      std::vector<int> diag(neq);
      const int terms = ordered_pile_system_profile(order, soil, diag, mode);
      std::vector<double> a(static_cast<std::size_t>(terms), 0.0);
      std::vector<double> dense(static_cast<std::size_t>(neq * neq), 0.0);
      // Every list is mapped once, where it is assembled.
      auto assemble = [&](std::span<const double> s, std::span<const int> text_list) {
        std::vector<int> lm(text_list.size());
        order.to_solver(text_list, lm);
        add_element_matrix(a, s, diag, lm);
        add_dense(dense, neq, s, lm);
      };

      // Elastic pile elements, the top one over the free length with a pinned head.
      std::vector<double> k(144), s(96);
      std::vector<int> lm(12);
      for (int p = 0; p < piles; ++p) {
        for (int e = 0; e < n - 1; ++e) {
          const PileElement element{p, e == 0 ? PileElementPlace::top : PileElementPlace::regular,
                                    e == 0 ? UpperEnd::released : UpperEnd::fixed};
          frame_element_stiffness(k, 12, s, mesh, element, member);
          pile_element_dofs(lm, p, e, n);
          assemble(k, lm);
        }
        // Tip springs on the six DOFs of the last node.
        std::vector<int> tip(6), tip_solver(6);
        std::vector<double> springs = {900.0, 80.0, 70.0, 6.0, 5.0, 4.0};
        for (int d = 0; d < 6; ++d) tip[static_cast<std::size_t>(d)] = pile_equation(p, n - 1, d, n);
        order.to_solver(tip, tip_solver);
        add_diagonal_terms(a, springs, diag, tip_solver);
        for (int d = 0; d < 6; ++d) dense[static_cast<std::size_t>(tip_solver[d] * (neq + 1))] += springs[static_cast<std::size_t>(d)];
      }
      // A condensed superstructure block coupling every head with every other.
      std::vector<int> top(static_cast<std::size_t>(6 * piles));
      pile_top_dofs(top, piles, n);
      const int m = 6 * piles;
      std::vector<double> block(static_cast<std::size_t>(m * m));
      for (int j = 0; j < m; ++j)
        for (int i = 0; i < m; ++i)
          block[static_cast<std::size_t>(i + m * j)] = i == j ? 50.0 + i : 1.0 / (1.0 + i + j);
      assemble(block, top);
      // The soil: a full matrix over the soil list when coupled, a diagonal otherwise.
      const int ns = static_cast<int>(soil.size());
      if (mode == SoilInteractionMode::halfspace_linear) {
        std::vector<double> ks(static_cast<std::size_t>(ns * ns));
        for (int j = 0; j < ns; ++j)
          for (int i = 0; i < ns; ++i) ks[static_cast<std::size_t>(i + ns * j)] = i == j ? 10.0 : 0.01 * (i + 1) * (j + 1);
        assemble(ks, soil);
      } else {
        std::vector<double> kd(static_cast<std::size_t>(ns));
        for (int i = 0; i < ns; ++i) kd[static_cast<std::size_t>(i)] = 3.0 + i;
        std::vector<int> soil_solver(soil.size());
        order.to_solver(soil, soil_solver);
        add_diagonal_terms(a, kd, diag, soil_solver);
        for (int i = 0; i < ns; ++i) dense[static_cast<std::size_t>(soil_solver[static_cast<std::size_t>(i)] * (neq + 1))] += kd[static_cast<std::size_t>(i)];
      }

      // Every stored term equals the dense one; nothing lies outside the profile.
      for (int j = 0; j < neq; ++j)
        for (int i = 0; i <= j; ++i) {
          const double want = dense[static_cast<std::size_t>(i + neq * j)];
          if (i >= skyline_top_row(diag, j)) {
            EXPECT_EQ(a[static_cast<std::size_t>(skyline_position(diag, i, j))], want) << i << "," << j;
          } else {
            EXPECT_EQ(want, 0.0) << "outside the profile: " << i << "," << j;
          }
        }

      // The full symmetric matrix in the solver's order.
      Eigen::MatrixXd kfull(neq, neq);
      for (int j = 0; j < neq; ++j)
        for (int i = 0; i <= j; ++i) kfull(i, j) = kfull(j, i) = dense[static_cast<std::size_t>(i + neq * j)];

      // Solve: loads into the solver's order, displacements back.
      {
        std::vector<double> ka = a, v(loads.size()), x(loads.size());
        order.vectors_to_solver(loads, v, nload);
        const Eigen::MatrixXd want = kfull.fullPivLu().solve(Eigen::Map<const Eigen::MatrixXd>(v.data(), neq, nload));
        const auto result = solve_skyline(ka, v, diag, neq, nload, SolveMode::all, PivotCheck::none);
        EXPECT_TRUE(result.ok());
        EXPECT_LT((Eigen::Map<const Eigen::MatrixXd>(v.data(), neq, nload) - want).norm() / want.norm(), 1e-10);
        order.vectors_to_text(v, x, nload);
        if (which == EquationOrder::text) {
          text_solution = x;
        } else {
          double num = 0.0, den = 0.0;
          for (std::size_t i = 0; i < x.size(); ++i) {
            num += (x[i] - text_solution[i]) * (x[i] - text_solution[i]);
            den += text_solution[i] * text_solution[i];
          }
          // Both are backward stable: they differ by rounding amplified by the
          // condition of the group.
          EXPECT_LT(std::sqrt(num / den), 1e-10) << "the two orders disagree";
        }
      }

      // Condensation onto the heads, which the solver's order puts last.
      if (which == EquationOrder::tips_first) {
        const int ne = neq - m;
        for (int e = ne; e < neq; ++e) EXPECT_EQ(pile_equation(order.text_equation(e) / (6 * n), 0, order.text_equation(e) % 6, n), order.text_equation(e)) << "not a head: " << e;
        std::vector<double> ka = a, v(loads.size());
        order.vectors_to_solver(loads, v, nload);
        const Eigen::Map<const Eigen::MatrixXd> b(v.data(), neq, nload);
        const Eigen::MatrixXd kaa = kfull.topLeftCorner(ne, ne), kab = kfull.topRightCorner(ne, m);
        const auto lu = kaa.fullPivLu();
        const Eigen::MatrixXd schur = kfull.bottomRightCorner(m, m) - kab.transpose() * lu.solve(kab);
        const Eigen::MatrixXd bcond = b.bottomRows(m) - kab.transpose() * lu.solve(b.topRows(ne));
        solve_skyline(ka, v, diag, ne, nload, SolveMode::factor, PivotCheck::none);
        solve_skyline(ka, v, diag, ne, nload, SolveMode::reduce, PivotCheck::none);
        std::vector<double> kc(static_cast<std::size_t>(m * m)), rc(static_cast<std::size_t>(m * nload));
        extract_condensed_block(ka, v, diag, ne, kc, rc, nload);
        const double scale = schur.norm();
        for (int j = 0; j < m; ++j) {
          for (int i = 0; i < m; ++i) EXPECT_NEAR(kc[static_cast<std::size_t>(i + m * j)], schur(i, j), 1e-12 * scale) << i << "," << j;
          for (int l = 0; l < nload; ++l) EXPECT_NEAR(rc[static_cast<std::size_t>(j + m * l)], bcond(j, l), 1e-12 * bcond.norm());
        }
      }
    }
  }
}

// A single vertical pile fixed at its tip, loaded at its head by H in X:
// the head moves H L^3 / 3EI (a cantilever; the cubic beam elements are
// exact for end loads) and turns H L^2 / 2EI about -Y.
TEST(PileSystemAssembly, SingleVerticalPileUnderHeadLoadThroughTheSolver) {
  struct Case {
    const char* what;
    double z;
    int n;
    EquationOrder order;
  };
  const Case cases[] = {{"cap on the ground", 0.0, 6, EquationOrder::text},
                        {"heads 40 above ground", 40.0, 9, EquationOrder::text},
                        {"cap on the ground, tips first", 0.0, 6, EquationOrder::tips_first},
                        {"heads 40 above ground, tips first", 40.0, 9, EquationOrder::tips_first}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const double l = 360.0, e = 29000.0, i1 = 800.0, i2 = 1200.0, h = 15.0, fixed = 1.0e20;
    const model::MemberValues member{i1, i2, 2000.0, 50.0, e, 11000.0};
    const auto table = group_table({0, 0}, c.n, l, c.z);
    const model::PileMesh mesh{.piles = 1, .nodes_per_pile = c.n, .batter_table = table, .free_height = c.z, .pile_length = l};
    const int neq = 6 * c.n;
    const PileEquationOrder order(c.order, 1, c.n);
    std::vector<int> soil(static_cast<std::size_t>(soil_dof_count(neq, c.n, 4, c.z)));
    list_soil_dofs(soil, neq, c.n, 4, c.z);
    std::vector<int> diag(neq);
    std::vector<double> a(static_cast<std::size_t>(ordered_pile_system_profile(order, soil, diag, SoilInteractionMode::no_soil)), 0.0);
    std::vector<double> k(144), s(96);
    std::vector<int> lm(12), mapped(12);
    for (int el = 0; el < c.n - 1; ++el) {
      frame_element_stiffness(k, 12, s, mesh, {0, el == 0 ? PileElementPlace::top : PileElementPlace::regular},
                              member);
      pile_element_dofs(lm, 0, el, c.n);
      order.to_solver(lm, mapped);
      add_element_matrix(a, k, diag, mapped);
    }
    std::vector<int> tip(6), tip_solver(6);
    for (int d = 0; d < 6; ++d) tip[static_cast<std::size_t>(d)] = pile_equation(0, c.n - 1, d, c.n);
    order.to_solver(tip, tip_solver);
    add_diagonal_terms(a, std::vector<double>(6, fixed), diag, tip_solver);

    // Two load cases: H in X, then H in Y.
    std::vector<double> loads(static_cast<std::size_t>(2 * neq), 0.0), v(loads.size());
    loads[static_cast<std::size_t>(PileDofOrder::x)] = h;
    loads[static_cast<std::size_t>(neq + PileDofOrder::y)] = h;
    order.vectors_to_solver(loads, v, 2);
    const auto result = solve_skyline(a, v, diag, neq, 2, SolveMode::all, PivotCheck::none);
    order.vectors_to_text(std::vector<double>(v), v, 2);
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(result.nonpositive_pivots, 0);
    // X bends through I2, Y through I1.
    EXPECT_NEAR(v[static_cast<std::size_t>(PileDofOrder::x)], h * l * l * l / (3 * e * i2), 1e-9);
    EXPECT_NEAR(v[static_cast<std::size_t>(PileDofOrder::rot_y)], -h * l * l / (2 * e * i2), 1e-11);
    EXPECT_NEAR(v[static_cast<std::size_t>(neq + PileDofOrder::y)], h * l * l * l / (3 * e * i1), 1e-9);
    EXPECT_NEAR(v[static_cast<std::size_t>(neq + PileDofOrder::rot_x)], h * l * l / (2 * e * i1), 1e-11);
  }
}

TEST(FindMaxImbalance, LargestForceAndMomentTiesKeepTheFirst) {
  const std::vector<double> r = {1, -5, 2, 0.5, -0.5, 0.1, 5, 3, -4, 0.2, 0.7, -0.7};
  std::vector<double> u(12);
  for (int i = 0; i < 12; ++i) u[static_cast<std::size_t>(i)] = 100.0 + i;
  const MaxImbalance m = find_max_imbalance(r, u);
  EXPECT_EQ(m.fmax, 5.0);
  EXPECT_EQ(m.feq, 1);  // |-5| at 1 ties with 5 at 6: the first wins
  EXPECT_EQ(m.fdisp, 101.0);
  EXPECT_EQ(m.mmax, 0.7);
  EXPECT_EQ(m.meq, 10);
  EXPECT_EQ(m.mdisp, 110.0);

  const MaxImbalance zero = find_max_imbalance(std::vector<double>(12, 0.0), u);
  EXPECT_EQ(zero.fmax, 0.0);
  EXPECT_EQ(zero.feq, no_equation);
  EXPECT_EQ(zero.meq, no_equation);
}

TEST(FreeLengthEndForces, AddThenSubtractRestoresTheLoads) {
  const int n = 3, piles = 2, neq = 36;
  std::vector<double> f(24);
  for (int i = 0; i < 24; ++i) f[static_cast<std::size_t>(i)] = 0.1 * (i + 1) + 1.0 / 3.0;
  std::vector<double> v(neq);
  for (int i = 0; i < neq; ++i) v[static_cast<std::size_t>(i)] = std::sin(1.0 + i);
  const std::vector<double> before = v;
  add_free_length_end_forces(v, f, n, piles, EndForceAction::add);
  // Pile 1: terms 0-5 at node 1 (equations 24..29), terms 6-11 at its head (18..23).
  EXPECT_EQ(v[24], before[24] + f[12]);
  EXPECT_EQ(v[18], before[18] + f[18]);
  EXPECT_EQ(v[12], before[12]);  // node 2 of pile 0 untouched
  add_free_length_end_forces(v, f, n, piles, EndForceAction::subtract);
  for (int i = 0; i < neq; ++i) EXPECT_NEAR(v[static_cast<std::size_t>(i)], before[static_cast<std::size_t>(i)], 1e-15) << i;
}

// The condensed block of a partially eliminated skyline matrix equals the
// Schur complement K_bb - K_ba K_aa^-1 K_ab formed densely.
TEST(ExtractCondensedBlock, EqualsTheSchurComplement) {
  const int neq = 6, ne = 3, m = 3, nload = 2;
  // A banded SPD matrix whose last column reaches row 0 and column 4 row 2.
  const std::vector<int> low = {0, 0, 1, 2, 2, 0};
  std::vector<int> diag(neq);
  const int terms = profile_addresses(diag, low);
  std::vector<double> a(static_cast<std::size_t>(terms));
  std::vector<double> dense(neq * neq, 0.0);
  for (int j = 0; j < neq; ++j)
    for (int i = low[static_cast<std::size_t>(j)]; i <= j; ++i) {
      const double x = i == j ? 10.0 + j : 1.0 / (1.0 + i + 2 * j);
      a[static_cast<std::size_t>(skyline_position(diag, i, j))] = x;
      dense[static_cast<std::size_t>(i + neq * j)] = dense[static_cast<std::size_t>(j + neq * i)] = x;
    }
  std::vector<double> v = {1, 2, 3, 4, 5, 6, -1, 0, 2, 1, -3, 0.5};
  const std::vector<double> v0 = v;
  solve_skyline(a, v, diag, ne, nload, SolveMode::factor, PivotCheck::none);
  solve_skyline(a, v, diag, ne, nload, SolveMode::reduce, PivotCheck::none);
  std::vector<double> kc(m * m, -1.0), rc(m * nload, -1.0);
  extract_condensed_block(a, v, diag, ne, kc, rc, nload);

  // Dense Schur complement by Gaussian elimination of the first ne equations.
  std::vector<double> d = dense, w = v0;
  for (int c = 0; c < ne; ++c)
    for (int r = c + 1; r < neq; ++r) {
      const double f = d[static_cast<std::size_t>(r + neq * c)] / d[static_cast<std::size_t>(c + neq * c)];
      for (int j = c; j < neq; ++j) d[static_cast<std::size_t>(r + neq * j)] -= f * d[static_cast<std::size_t>(c + neq * j)];
      for (int l = 0; l < nload; ++l) w[static_cast<std::size_t>(r + neq * l)] -= f * w[static_cast<std::size_t>(c + neq * l)];
    }
  for (int j = 0; j < m; ++j) {
    for (int i = 0; i < m; ++i)
      EXPECT_NEAR(kc[static_cast<std::size_t>(i + m * j)], d[static_cast<std::size_t>(ne + i + neq * (ne + j))], 1e-12) << i << "," << j;
    for (int l = 0; l < nload; ++l)
      EXPECT_NEAR(rc[static_cast<std::size_t>(j + m * l)], w[static_cast<std::size_t>(ne + j + neq * l)], 1e-12);
  }
}

TEST(SmallMatrixRoutines, GatherScatterAndProducts) {
  const std::vector<double> x = {10, 11, 12, 13, 14};
  std::vector<double> y(3);
  gather_by_index(x, y, std::vector<int>{4, 0, 2});
  EXPECT_EQ(y, (std::vector<double>{14, 10, 12}));

  // Rows 3 and 1 of a 4 x 2 matrix overwritten by the rows of a 2 x 2 one.
  std::vector<double> a = {1, 1, 1, 1, 2, 2, 2, 2};
  scatter_rows_by_index(a, std::vector<double>{7, 8, 9, 10}, std::vector<int>{3, 1}, 4, 2);
  EXPECT_EQ(a, (std::vector<double>{1, 8, 1, 7, 2, 10, 2, 9}));

  // Two basic columns and two combinations 1.25 c0 + 1.5 c1 and 0.9 c0.
  std::vector<double> q = {1, 2, 3, 10, 20, 30, 0, 0, 0, 100, 100, 100};
  matmul_accumulate(q, 3, 2, 2, std::vector<double>{1.25, 0.9, 1.5, 0.0});
  const std::vector<double> want = {1, 2, 3, 10, 20, 30, 16.25, 32.5, 48.75, 100.9, 101.8, 102.7};
  for (std::size_t i = 0; i < q.size(); ++i) EXPECT_NEAR(q[i], want[i], 1e-13) << i;

  // [1 2; 3 4; 5 6] [1 0 2; -1 1 0] = [-1 2 2; -1 4 6; -1 6 10].
  std::vector<double> c(9, 99.0);
  matmul_dot(std::vector<double>{1, 3, 5, 2, 4, 6}, std::vector<double>{1, -1, 0, 1, 2, 0}, c, 3, 2, 3);
  EXPECT_EQ(c, (std::vector<double>{-1, -1, -1, 2, 4, 6, 2, 6, 10}));
}

}  // namespace
}  // namespace zandor::fem

namespace zandor::fem {
namespace {

// Without soil coupling a pile head's six columns reach equation 0 (heights
// 6Np + d + 1) and every other node's columns the node above (heights d + 7):
// P piles of N nodes store 36 N P (P - 1) / 2 + P (21 + 57 (N - 1)) terms.
// The count must hold past 2^31, where a 4-byte count wraps.
TEST(PileSystemProfileTerms, CountInSixtyFourBitsByTheClosedForm) {
  struct Case {
    int piles, nodes;
  };
  const Case cases[] = {{1, 3}, {4, 5}, {36, 51}, {20'000, 5}, {65'536, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.piles) + " piles of " + std::to_string(c.nodes) + " nodes");
    const std::int64_t p = c.piles;
    const std::int64_t n = c.nodes;
    const std::int64_t expected = 36 * n * p * (p - 1) / 2 + p * (21 + 57 * (n - 1));
    EXPECT_EQ(pile_system_profile_terms({}, 6 * c.nodes * c.piles, model::SoilInteractionMode::no_soil, c.nodes),
              expected);
    if (expected < INT_MAX) {
      std::vector<int> diag(static_cast<std::size_t>(6 * c.nodes * c.piles));
      EXPECT_EQ(pile_system_profile({}, diag, 6 * c.nodes * c.piles, c.piles, model::SoilInteractionMode::no_soil,
                                    c.nodes),
                expected);
    }
  }
}

// Addresses past a 4-byte integer are refused, not wrapped into the array.
TEST(ProfileAddresses, RefusesAProfilePastFourByteAddresses) {
  // 70,000 full columns: 70,000 x 70,001 / 2 terms, past 2^31.
  const std::vector<int> low(70'000, 0);
  std::vector<int> diag(low.size());
  EXPECT_THROW(profile_addresses(diag, low), std::length_error);
}

}  // namespace
}  // namespace zandor::fem
