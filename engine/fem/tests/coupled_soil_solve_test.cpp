// The pile system of a coupled soil solved by dense blocks, against a dense
// reference solve and the inertia of the dense matrix; and, where the blocks
// cannot go, the very result of the heads-last skyline solve.
#include "zandor/fem/coupled_soil_solve.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <vector>

#include "zandor/fem/testing/pile_matrix_testing.h"
#include "zandor/fem/pile_system.h"

namespace zandor::fem {
namespace {

using testing::random_pile_matrix;
using testing::SoilCoupling;

constexpr int kPiles = 4;
constexpr int kNodes = 7;

Eigen::MatrixXd dense(const SkylineStorage& k) {
  Eigen::MatrixXd d = Eigen::MatrixXd::Zero(k.neq(), k.neq());
  for (int j = 0; j < k.neq(); ++j)
    for (int i = skyline_top_row(k.diag(), j); i <= j; ++i) d(i, j) = d(j, i) = k.at(i, j);
  return d;
}

std::vector<int> soil_equations() {
  std::vector<int> list;
  for (int p = 0; p < kPiles; ++p)
    for (int n = 0; n < kNodes; ++n)
      for (int d = 0; d < 3; ++d) list.push_back(pile_equation(p, n, d, kNodes));
  return list;
}

std::vector<double> loads(int n) {
  std::vector<double> f(static_cast<std::size_t>(n));
  for (int e = 0; e < n; ++e) f[static_cast<std::size_t>(e)] = std::sin(0.3 + 0.7 * e);
  return f;
}

// u against the dense reference solution of d u = f (LU with full pivoting).
void expect_dense_solution(const Eigen::MatrixXd& d, const std::vector<double>& f, const std::vector<double>& u) {
  const Eigen::VectorXd ref = d.fullPivLu().solve(Eigen::Map<const Eigen::VectorXd>(f.data(), d.rows()));
  for (Eigen::Index e = 0; e < d.rows(); ++e) {
    EXPECT_NEAR(u[static_cast<std::size_t>(e)], ref(e), 1e-10 * (1.0 + std::abs(ref(e)))) << e;
  }
}

int negative_eigenvalues(const Eigen::MatrixXd& k) {
  const Eigen::VectorXd ev = Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd>(k).eigenvalues();
  int count = 0;
  for (Eigen::Index i = 0; i < ev.size(); ++i) count += ev(i) < 0.0 ? 1 : 0;
  return count;
}

TEST(CoupledSoilSolve, DenseBlocksSolveDefiniteAndIndefiniteSystems) {
  struct Case {
    const char* what;
    std::vector<int> softened;  // soil equations whose diagonal is made negative
  };
  const Case cases[] = {
      {"positive definite", {}},
      {"one soil node held negatively", {pile_equation(1, 3, 1, kNodes)}},
      {"soil nodes of two piles and a head", {pile_equation(0, 5, 0, kNodes), pile_equation(3, 2, 2, kNodes),
                                              pile_equation(2, 0, 1, kNodes)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SkylineStorage k = random_pile_matrix(kPiles, kNodes, SoilCoupling::halfspace, 11);
    for (const int e : c.softened) k.at(e, e) -= 400.0;
    const Eigen::MatrixXd d = dense(k);
    const std::vector<double> f = loads(k.neq());
    const std::vector<int> soil = soil_equations();
    CoupledSoilSolve solver(k.diag(), kNodes, soil);
    std::vector<double> u = f;
    const std::vector<double> before(k.values().begin(), k.values().end());
    const SkylineSolveResult r = solver.solve(k.values(), u, PivotCheck::report);
    EXPECT_TRUE(solver.dense_last());
    EXPECT_EQ(solver.dense_equations(), kPiles * (3 * kNodes + 3));
    EXPECT_TRUE(std::equal(before.begin(), before.end(), k.values().begin()));  // the matrix is left as it is
    EXPECT_TRUE(r.messages.empty());
    EXPECT_EQ(r.first_zero_pivot, -1);
    // As many negative pivots as the matrix has negative eigenvalues, and as
    // the LDL^T of the skyline counts.
    const int negative = negative_eigenvalues(d);
    EXPECT_EQ(negative, static_cast<int>(c.softened.size()));
    EXPECT_EQ(r.nonpositive_pivots, negative);
    HeadsLastSolve skyline(k.diag(), kNodes);
    std::vector<double> v = f;
    EXPECT_EQ(skyline.solve(k.values(), v, PivotCheck::report).nonpositive_pivots, negative);
    expect_dense_solution(d, f, u);
  }
}

// Vertical piles of linear elements under the half-space: no equation below
// the heads couples an axial displacement with a lateral one or a rotation.
void part_axial_from_lateral(SkylineStorage& k) {
  auto axial_below_head = [](int e) { return e % (6 * kNodes) >= 6 && e % 6 == PileDofOrder::axial; };
  auto below_head = [](int e) { return e % (6 * kNodes) >= 6; };
  for (int j = 0; j < k.neq(); ++j) {
    for (int i = skyline_top_row(k.diag(), j); i < j; ++i) {
      if (below_head(i) && below_head(j) && axial_below_head(i) != axial_below_head(j)) k.at(i, j) = 0.0;
    }
  }
}

TEST(CoupledSoilSolve, AxialAndLateralApartTheirZeroBlockIsSkipped) {
  // S is factorised lateral equations first, axial next, heads last; where
  // the two are apart, as two blocks and the heads. Against a dense
  // reference solve and the inertia of the dense matrix.
  const std::vector<int> cases[] = {
      {},
      {pile_equation(1, 3, 1, kNodes)},
      {pile_equation(0, 5, 0, kNodes), pile_equation(3, 2, 2, kNodes), pile_equation(2, 0, 1, kNodes)},
      {pile_equation(2, 4, 0, kNodes), pile_equation(2, 4, 1, kNodes)},
  };
  for (const auto& softened : cases) {
    SCOPED_TRACE(softened.size());
    SkylineStorage k = random_pile_matrix(kPiles, kNodes, SoilCoupling::halfspace, 17);
    part_axial_from_lateral(k);
    for (const int e : softened) k.at(e, e) -= 400.0;
    const Eigen::MatrixXd d = dense(k);
    const std::vector<double> f = loads(k.neq());
    CoupledSoilSolve solver(k.diag(), kNodes, soil_equations());
    std::vector<double> u = f;
    const SkylineSolveResult r = solver.solve(k.values(), u, PivotCheck::report);
    EXPECT_TRUE(solver.dense_last());
    const int negative = negative_eigenvalues(d);
    EXPECT_EQ(negative, static_cast<int>(softened.size()));
    EXPECT_EQ(r.nonpositive_pivots, negative);
    expect_dense_solution(d, f, u);
  }
}

TEST(CoupledSoilSolve, OneSolverThroughDefiniteAndIndefiniteMatricesInTurn) {
  // The iterations of a run solve with one solver, its arrays kept from
  // solve to solve: definite and indefinite matrices in turn, each against a
  // dense reference solve and the inertia of the dense matrix.
  const std::vector<int> soil = soil_equations();
  const SkylineStorage base = random_pile_matrix(kPiles, kNodes, SoilCoupling::halfspace, 23);
  CoupledSoilSolve solver(base.diag(), kNodes, soil);
  const int softened[] = {pile_equation(1, 3, 1, kNodes), pile_equation(3, 5, 0, kNodes)};
  // The number of soil nodes held negatively, solve by solve.
  for (const int negative_terms : {0, 2, 1, 2, 0, 0, 1}) {
    SCOPED_TRACE(negative_terms);
    SkylineStorage k = base;
    for (int t = 0; t < negative_terms; ++t) k.at(softened[t], softened[t]) -= 400.0;
    const Eigen::MatrixXd d = dense(k);
    const std::vector<double> f = loads(k.neq());
    std::vector<double> u = f;
    const SkylineSolveResult r = solver.solve(k.values(), u, PivotCheck::report);
    EXPECT_TRUE(solver.dense_last());
    const int negative = negative_eigenvalues(d);
    EXPECT_EQ(negative, negative_terms);
    EXPECT_EQ(r.nonpositive_pivots, negative);
    expect_dense_solution(d, f, u);
  }
}

TEST(CoupledSoilSolve, ThePilesPartIsFormedAgainWhenARotationTermChanges) {
  // The piles' condensation is kept while their rotation terms stay as they
  // are (linear piles, a soil stiffness changed every iteration) and formed
  // again when one changes, also after a solve that went to the skyline (a
  // pile's rotations not positive definite). One solver through the
  // sequence, each solve against a dense reference solve.
  struct Step {
    const char* what;
    double rotation_change;  // added to a rotation's diagonal term below a head
    double coupling_change;  // added to a rotation-rotation coupling of one pile
    double soil_change;      // added to a soil node's diagonal term
    bool dense;              // solved by the blocks
  };
  const Step steps[] = {
      {"the first", 0.0, 0.0, 0.0, true},
      {"the soil changed", 0.0, 0.0, 35.0, true},
      {"a rotation's diagonal changed", 60.0, 0.0, 35.0, true},
      {"a coupling of two rotations changed", 60.0, -0.5, 0.0, true},
      {"as the first again", 0.0, 0.0, 0.0, true},
      {"a rotation held negatively", -400.0, 0.0, 0.0, false},
      {"as the first after the skyline", 0.0, 0.0, 0.0, true},
  };
  const SkylineStorage base = random_pile_matrix(kPiles, kNodes, SoilCoupling::halfspace, 29);
  CoupledSoilSolve solver(base.diag(), kNodes, soil_equations());
  const int rotation = pile_equation(2, 4, 4, kNodes);
  const int other_rotation = pile_equation(2, 3, 5, kNodes);
  const int soil = pile_equation(1, 2, 1, kNodes);
  ASSERT_LE(skyline_top_row(base.diag(), rotation), other_rotation);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    SkylineStorage k = base;
    k.at(rotation, rotation) += step.rotation_change;
    k.at(other_rotation, rotation) += step.coupling_change;
    k.at(soil, soil) += step.soil_change;
    const Eigen::MatrixXd d = dense(k);
    const std::vector<double> f = loads(k.neq());
    std::vector<double> u = f;
    const SkylineSolveResult r = solver.solve(k.values(), u, PivotCheck::report);
    EXPECT_EQ(solver.dense_last(), step.dense);
    EXPECT_EQ(r.nonpositive_pivots, negative_eigenvalues(d));
    expect_dense_solution(d, f, u);
  }
}

TEST(CoupledSoilSolve, WhereTheBlocksCannotGoTheSkylineSolvesWithItsChecks) {
  struct Case {
    const char* what;
    int zero_diagonal = -1;      // its row and column cleared as well
    int negative_rotation = -1;  // a pile's rotation below its head held negatively
    bool stray_term = false;     // a rotation coupled with another pile's soil node
  };
  const Case cases[] = {
      {"a zero diagonal", pile_equation(2, 4, 4, kNodes), -1, false},
      {"a pile's rotations not positive definite", -1, pile_equation(1, 3, 5, kNodes), false},
      {"a rotation coupled with another pile", -1, -1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SkylineStorage k = random_pile_matrix(kPiles, kNodes, SoilCoupling::halfspace, 5);
    if (c.zero_diagonal >= 0) {
      const int e = c.zero_diagonal;
      for (int i = skyline_top_row(k.diag(), e); i <= e; ++i) k.at(i, e) = 0.0;
      for (int j = e + 1; j < k.neq(); ++j)
        if (skyline_top_row(k.diag(), j) <= e) k.at(e, j) = 0.0;
    }
    if (c.negative_rotation >= 0) k.at(c.negative_rotation, c.negative_rotation) -= 400.0;
    if (c.stray_term) {
      const int soil = pile_equation(3, 2, 1, kNodes), rotation = pile_equation(1, 4, 4, kNodes);
      ASSERT_LE(skyline_top_row(k.diag(), soil), rotation);
      k.at(rotation, soil) += 0.25;
    }
    const std::vector<double> f = loads(k.neq());
    CoupledSoilSolve solver(k.diag(), kNodes, soil_equations());
    std::vector<double> u = f;
    const SkylineSolveResult r = solver.solve(k.values(), u, PivotCheck::report);
    EXPECT_FALSE(solver.dense_last());
    HeadsLastSolve skyline(k.diag(), kNodes);
    std::vector<double> v = f;
    const SkylineSolveResult s = skyline.solve(k.values(), v, PivotCheck::report);
    EXPECT_EQ(u, v);
    EXPECT_EQ(r.nonpositive_pivots, s.nonpositive_pivots);
    EXPECT_EQ(r.repaired_diagonals, s.repaired_diagonals);
    EXPECT_EQ(r.first_zero_pivot, s.first_zero_pivot);
    ASSERT_EQ(r.messages.size(), s.messages.size());
    for (std::size_t m = 0; m < r.messages.size(); ++m) {
      EXPECT_EQ(r.messages[m].kind, s.messages[m].kind);
      EXPECT_EQ(r.messages[m].equation, s.messages[m].equation);
    }
    if (c.zero_diagonal >= 0) {
      ASSERT_EQ(r.messages.size(), 1u);
      EXPECT_EQ(r.messages[0].kind, SkylineMessage::Kind::zero_diagonal);
      EXPECT_EQ(r.messages[0].equation, c.zero_diagonal);
    } else {
      // The solution of the matrix as it is.
      std::vector<double> ku(u.size(), 0.0);
      skyline_multiply(k.values(), k.diag(), ku, u);
      for (std::size_t e = 0; e < u.size(); ++e) EXPECT_NEAR(ku[e], f[e], 1e-9) << e;
      EXPECT_EQ(r.nonpositive_pivots, c.negative_rotation >= 0 ? 1 : 0);
    }
  }
}

}  // namespace
}  // namespace zandor::fem
