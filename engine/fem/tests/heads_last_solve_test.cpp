// The pile system solved with its heads ordered last gives the solution of
// the pile system's own order, checked against the matrix itself (K u = f)
// on matrices shaped like the pile system of each soil mode.
#include "zandor/fem/heads_last_solve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "zandor/fem/pile_system.h"

namespace zandor::fem {
namespace {

struct PileSystem {
  int piles = 3;
  int n = 4;
  int neq = 0;
  std::vector<int> soil_list, diag;
  std::vector<double> a;

  // Random element blocks between neighbouring nodes, every head with every
  // head (a condensed cap), soil equations coupled in the coupled modes;
  // made diagonally dominant so that the answer is well defined.
  explicit PileSystem(model::SoilInteractionMode mode) {
    neq = 6 * n * piles;
    const bool coupled = mode == model::SoilInteractionMode::halfspace_linear;
    const int components = coupled ? 3 : 4;
    soil_list.resize(static_cast<std::size_t>(soil_dof_count(neq, n, components, 0.0)));
    list_soil_dofs(soil_list, neq, n, components, 0.0);
    diag.resize(static_cast<std::size_t>(neq));
    a.assign(static_cast<std::size_t>(pile_system_profile(soil_list, diag, neq, piles, mode, n)), 0.0);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    auto add = [&](int i, int j, double v) {
      if (i > j) std::swap(i, j);
      a[static_cast<std::size_t>(skyline_position(diag, i, j))] += v;
    };
    std::vector<double> row_sum(static_cast<std::size_t>(neq), 0.0);
    auto couple = [&](int i, int j) {
      const double v = u(rng);
      add(i, j, v);
      row_sum[static_cast<std::size_t>(i)] += std::abs(v);
      row_sum[static_cast<std::size_t>(j)] += std::abs(v);
    };
    for (int p = 0; p < piles; ++p) {
      for (int e = 0; e < n - 1; ++e) {
        for (int i = 0; i < 12; ++i)
          for (int j = i + 1; j < 12; ++j) {
            const int node_i = e + i / 6, node_j = e + j / 6;
            couple(pile_equation(p, node_i, i % 6, n), pile_equation(p, node_j, j % 6, n));
          }
      }
    }
    for (int p = 0; p < piles; ++p)
      for (int q = p + 1; q < piles; ++q)
        for (int d = 0; d < 6; ++d) couple(pile_equation(p, 0, d, n), pile_equation(q, 0, (d + q) % 6, n));
    if (coupled) {
      for (std::size_t s = 0; s < soil_list.size(); s += 5)
        for (std::size_t t = s + 3; t < soil_list.size(); t += 7) couple(soil_list[s], soil_list[t]);
    }
    for (int e = 0; e < neq; ++e) add(e, e, 1.0 + row_sum[static_cast<std::size_t>(e)]);
  }
};

TEST(HeadsLastSolve, SameSolutionAsThePileSystemOrder) {
  struct Case {
    const char* what;
    model::SoilInteractionMode mode;
    bool stray_term;  // a head coupled with another pile's node: the solve falls back
  };
  const Case cases[] = {
      {"uncoupled soil", model::SoilInteractionMode::nonlinear_no_multipliers, false},
      {"half-space coupled soil", model::SoilInteractionMode::halfspace_linear, false},
      {"a head coupled with another pile's node", model::SoilInteractionMode::nonlinear_no_multipliers, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PileSystem s(c.mode);
    if (c.stray_term) {
      const int head = pile_equation(2, 0, 1, s.n), node = pile_equation(0, 2, 3, s.n);
      ASSERT_LE(skyline_top_row(s.diag, head), node);
      s.a[static_cast<std::size_t>(skyline_position(s.diag, node, head))] += 0.5;
    }
    std::vector<double> f(static_cast<std::size_t>(s.neq));
    for (int e = 0; e < s.neq; ++e) f[static_cast<std::size_t>(e)] = std::sin(1.0 + e);
    HeadsLastSolve solver(s.diag, s.n);
    std::vector<double> x = f;
    const std::vector<double> before = s.a;
    const auto r = solver.solve(s.a, x, PivotCheck::report);
    EXPECT_EQ(s.a, before);  // the matrix is left as it is
    EXPECT_EQ(r.nonpositive_pivots, 0);
    std::vector<double> kx(x.size(), 0.0);
    skyline_multiply(s.a, s.diag, kx, x);
    for (std::size_t e = 0; e < x.size(); ++e) EXPECT_NEAR(kx[e], f[e], 1e-10) << e;
  }
}

TEST(HeadsLastSolve, PivotsAndMessagesNameThePileSystemEquations) {
  // An indefinite term and a zero diagonal at known equations.
  PileSystem s(model::SoilInteractionMode::nonlinear_no_multipliers);
  const int negative = pile_equation(1, 2, 4, s.n);
  const int zero = pile_equation(2, 0, 3, s.n);
  for (int e : {negative, zero}) {
    for (int i = skyline_top_row(s.diag, e); i < e; ++i) s.a[static_cast<std::size_t>(skyline_position(s.diag, i, e))] = 0.0;
    for (int j = e + 1; j < s.neq; ++j)
      if (skyline_top_row(s.diag, j) <= e) s.a[static_cast<std::size_t>(skyline_position(s.diag, e, j))] = 0.0;
  }
  s.a[static_cast<std::size_t>(s.diag[static_cast<std::size_t>(negative)])] = -2.0;
  s.a[static_cast<std::size_t>(s.diag[static_cast<std::size_t>(zero)])] = 0.0;
  HeadsLastSolve solver(s.diag, s.n);
  std::vector<double> x(static_cast<std::size_t>(s.neq), 1.0);
  const auto r = solver.solve(s.a, x, PivotCheck::report);
  EXPECT_EQ(r.nonpositive_pivots, 1);
  ASSERT_EQ(r.messages.size(), 1u);
  EXPECT_EQ(r.messages[0].kind, SkylineMessage::Kind::zero_diagonal);
  EXPECT_EQ(r.messages[0].equation, zero);
  EXPECT_NEAR(x[static_cast<std::size_t>(negative)], -0.5, 1e-12);
}

}  // namespace
}  // namespace zandor::fem
