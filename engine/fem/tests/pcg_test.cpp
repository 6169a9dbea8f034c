// The truncated preconditioner profile and the conjugate-gradient solver
// against the direct skyline solution on random pile-system matrices.
#include "zandor/fem/pcg.h"

#include <gtest/gtest.h>

#include "zandor/common/testing/report_testing.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "zandor/common/report.h"
#include "zandor/common/run_stop.h"
#include "zandor/fem/pile_equation_order.h"
#include "zandor/fem/testing/pile_matrix_testing.h"
#include "zandor/fem/pile_system.h"
#include "zandor/fem/skyline.h"
#include "zandor/fem/solver_report.h"

namespace zandor::fem {
namespace {

using Io = CapturedIo;

using testing::random_pile_matrix;
using testing::SoilCoupling;

// Fills n terms uniformly from [-1, 1) with a generator seeded by `seed`, so each case's load and
// reference solution are the same on every run.
std::vector<double> random_vector(int n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  std::vector<double> v(n);
  for (double& t : v) t = value(gen);
  return v;
}

// Returns ||b - Kx|| / ||b|| in the Euclidean norm, with Kx formed by the skyline product over K's
// own profile; x and b must have K's number of equations.
double relative_residual(const SkylineStorage& k, std::span<const double> x,
                         std::span<const double> b) {
  std::vector<double> kx(x.size());
  skyline_matvec(kx, k.values(), x, k.diag());
  double num = 0.0, den = 0.0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    num += (b[i] - kx[i]) * (b[i] - kx[i]);
    den += b[i] * b[i];
  }
  return std::sqrt(num / den);
}

// Works on a copy because the skyline solve factors the values in place; b is taken by value and
// comes back overwritten with the solution for its single load vector, solved without pivot
// checks.
std::vector<double> direct_solution(const SkylineStorage& k0, std::vector<double> b) {
  SkylineStorage k = k0;
  solve_skyline(k.values(), b, k.diag(), k.neq(), 1, SolveMode::all, PivotCheck::none);
  return b;
}

// Everything one PCG call needs, sized for K.
struct PcgWork {
  std::vector<double> ap;
  std::vector<int> diagp;
  std::vector<double> r, q;
  // The preconditioner profile is built once per matrix; ap gets as many terms as K, which is
  // enough because its columns are never taller than K's.
  PcgWork(const SkylineStorage& k, HeadColumns heads)
      : ap(k.values().size()), diagp(k.neq()), r(k.neq()), q(k.neq()) {
    build_preconditioner_profile({k.values(), k.diag()}, {ap, diagp}, heads);
  }
  // b is taken by value since the solve works in it. r and q are scratch. The result is then
  // reported through the captured sink, so each test can read what reached the screen and the
  // report.
  PcgResult solve(const SkylineStorage& k, std::vector<double>& x, std::vector<double> b,
                  PcgStart start, Io& io) {
    const PcgResult res = pcg_solve({k.values(), k.diag()}, {ap, diagp}, {x, b, r, q}, start);
    report_pcg_result(io.sink, res);
    return res;
  }
};

// Each column of Kp keeps at most 12 terms down to its diagonal, except head columns, which keep
// their whole height; every kept term is a copy of K's term at the same place.
TEST(PreconditionerProfile, KeepsBandAndWholePileHeadColumns) {
  struct Case {
    const char* what;
    int piles, nodes;
    SoilCoupling soil;
  };
  const Case cases[] = {
      {"17 nodes per pile", 3, 17, SoilCoupling::halfspace},
      {"10 nodes per pile", 4, 10, SoilCoupling::halfspace},
      {"band only, heads whole", 3, 6, SoilCoupling::none},
  };
  for (const auto& c : cases) {
    for (EquationOrder which : {EquationOrder::text, EquationOrder::tips_first}) {
      SCOPED_TRACE(std::string(c.what) + (which == EquationOrder::text ? ", text order" : ", tips first"));
      const PileEquationOrder order(which, c.piles, c.nodes);
      const SkylineStorage k = random_pile_matrix(c.piles, c.nodes, c.soil, 1, which);
      std::vector<double> ap(k.values().size());
      std::vector<int> diagp(k.neq());
      const int terms = build_preconditioner_profile({k.values(), k.diag()}, {ap, diagp}, order.head_columns());
      EXPECT_EQ(terms, skyline_terms(diagp));
      for (int j = 0; j < k.neq(); ++j) {
        const int h = skyline_height(k.diag(), j);
        const int text = order.text_equation(j);
        // Text equations run 6 per node and 6 * nodes per pile, so a remainder below 6 picks node
        // 0; with 10 nodes, text equation 63 leaves 3, a head DOF of the second pile.
        const bool head = text % (6 * c.nodes) < 6;  // node 0 of its pile
        ASSERT_EQ(skyline_height(diagp, j), head ? h : std::min(h, 12)) << "column " << j;
        for (int i = skyline_top_row(diagp, j); i <= j; ++i) {
          ASSERT_EQ(ap[skyline_position(diagp, i, j)], k.at(i, j)) << i << "," << j;
        }
      }
    }
  }
}

// Every column starts at row 0, giving the full 6 by 6 triangle of 6 * 7 / 2 = 21 terms; no column
// is taller than 12, so nothing is cut and Kp equals K.
TEST(PreconditionerProfile, SmallSystemIsCopiedWhole) {
  const int low[] = {0, 0, 0, 0, 0, 0};
  SkylineStorage k(low);
  for (std::size_t t = 0; t < k.values().size(); ++t) k.values()[t] = 1.0 + t;
  std::vector<double> ap(k.values().size());
  std::vector<int> diagp(6);
  EXPECT_EQ(build_preconditioner_profile({k.values(), k.diag()}, {ap, diagp}, HeadColumns{1}), 21);
  EXPECT_EQ(std::vector<int>(k.diag().begin(), k.diag().end()), diagp);
  EXPECT_EQ(std::vector<double>(k.values().begin(), k.values().end()), ap);
}

TEST(PcgSolve, AgreesWithTheDirectSolution) {
  struct Case {
    const char* what;
    int piles, nodes;
    PcgStart start;
    unsigned seed;
  };
  const Case cases[] = {
      {"4 piles of 10 nodes from zero", 4, 10, PcgStart::from_x, 2},
      {"6 piles of 17 nodes from zero", 6, 17, PcgStart::from_x, 3},
      {"3 piles of 12 nodes, random start", 3, 12, PcgStart::random, 4},
  };
  for (const auto& c : cases) {
    // The reference is solved in text order; the same seed then builds the matrix in each solver
    // order, b is moved into that order, and the PCG answer is moved back before comparing.
    const SkylineStorage text = random_pile_matrix(c.piles, c.nodes, SoilCoupling::halfspace, c.seed);
    const std::vector<double> b = random_vector(text.neq(), c.seed + 10);
    const std::vector<double> want = direct_solution(text, b);
    for (EquationOrder which : {EquationOrder::text, EquationOrder::tips_first}) {
      SCOPED_TRACE(std::string(c.what) + (which == EquationOrder::text ? ", text order" : ", tips first"));
      const PileEquationOrder order(which, c.piles, c.nodes);
      const SkylineStorage k = random_pile_matrix(c.piles, c.nodes, SoilCoupling::halfspace, c.seed, which);
      std::vector<double> bs(b.size()), xs(b.size(), 0.0), x(b.size());
      order.vectors_to_solver(b, bs, 1);
      PcgWork work(k, order.head_columns());
      Io io;
      const PcgResult res = work.solve(k, xs, bs, c.start, io);
      order.vectors_to_text(xs, x, 1);
      EXPECT_TRUE(res.converged());
      EXPECT_GT(res.cycles, 1) << "the cut soil coupling needs more than one cycle";
      // A converged solve writes exactly one screen line, the cycle count.
      EXPECT_EQ(io.screen.str(), list_line({"# cycles= ", res.cycles}) + "\n");
      EXPECT_LT(relative_residual(text, x, b), 1e-5);
      double num = 0.0, den = 0.0;
      for (int i = 0; i < k.neq(); ++i) {
        num += (x[i] - want[i]) * (x[i] - want[i]);
        den += want[i] * want[i];
      }
      EXPECT_LT(std::sqrt(num / den), 1e-4);
    }
  }
}

// A start within 1e-8 of the solution: the first correction is far below
// 1e-5 of x, so one cycle ends the iteration.
TEST(PcgSolve, NearExactStartTakesOneCycle) {
  const SkylineStorage k = random_pile_matrix(3, 8, SoilCoupling::halfspace, 5);
  const std::vector<double> b = random_vector(k.neq(), 15);
  std::vector<double> x = direct_solution(k, b);
  // i % 3 gives 0, 1, 2, so the factor is 1 - 1e-8, 1 or 1 + 1e-8 in turn.
  for (std::size_t i = 0; i < x.size(); ++i) x[i] *= 1.0 + 1e-8 * ((i % 3) - 1.0);
  PcgWork work(k, HeadColumns{8});
  Io io;
  const PcgResult res = work.solve(k, x, b, PcgStart::from_x, io);
  EXPECT_EQ(res.stop, PcgStop::converged);
  EXPECT_EQ(res.cycles, 1);
  EXPECT_EQ(io.screen.str(), list_line({"# cycles= ", 1}) + "\n");
  EXPECT_EQ(io.report_text.str(), "") << "the cycle count is a screen line";
  EXPECT_LT(relative_residual(k, x, b), 1e-8);
}

// Exact residuals: the start already solves the system (integer terms, so
// b = K x holds exactly), or six equations make Kp = K and the first cycle
// exact. Neither may divide zero by zero.
TEST(PcgSolve, ExactResidualReturnsTheSolution) {
  // Column 2 starts at row 1, so K(0, 2) lies outside the profile, which matches the zero in the
  // matrix below; the profile holds 1 + 2 + 2 + 4 = 9 terms.
  const int low[] = {0, 0, 1, 0};
  SkylineStorage k(low);
  // K = [[4 1 0 1] [1 5 2 0] [0 2 6 1] [1 0 1 7]]
  k.at(0, 0) = 4; k.at(0, 1) = 1; k.at(1, 1) = 5; k.at(1, 2) = 2; k.at(2, 2) = 6;
  k.at(0, 3) = 1; k.at(1, 3) = 0; k.at(2, 3) = 1; k.at(3, 3) = 7;
  const std::vector<double> solution = {1, -2, 3, 4};
  std::vector<double> b(4);
  // With integer terms the product is exact: b = (6, -3, 18, 32).
  skyline_matvec(b, k.values(), solution, k.diag());
  {
    SCOPED_TRACE("start at the solution");
    PcgWork work(k, HeadColumns{1});
    std::vector<double> x = solution;
    Io io;
    const PcgResult res = work.solve(k, x, b, PcgStart::from_x, io);
    // The starting residual is exactly zero, so the solver stops before any cycle and leaves x as
    // given.
    EXPECT_EQ(res.stop, PcgStop::exact);
    EXPECT_EQ(res.cycles, 0);
    EXPECT_EQ(x, solution);
  }
  {
    SCOPED_TRACE("start at zero, Kp = K");
    // Four columns, none taller than 12, so Kp = K and the first preconditioned step lands on the
    // solution.
    PcgWork work(k, HeadColumns{1});
    std::vector<double> x(4, 0.0);
    Io io;
    const PcgResult res = work.solve(k, x, b, PcgStart::from_x, io);
    EXPECT_TRUE(res.converged());
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(x[i], solution[i], 1e-12);
  }
  {
    SCOPED_TRACE("no load");
    PcgWork work(k, HeadColumns{1});
    std::vector<double> x(4, 0.0);
    Io io;
    // Zero load and a zero start give a zero residual at once, the same exact stop as a start at
    // the solution.
    const PcgResult res = work.solve(k, x, std::vector<double>(4, 0.0), PcgStart::from_x, io);
    EXPECT_EQ(res.stop, PcgStop::exact);
    EXPECT_EQ(x, std::vector<double>(4, 0.0));
  }
}

TEST(PcgSolve, StopsSilentlyAfterOneHundredCycles) {
  // Coupled soil made dominant and strongly graded: the band preconditioner
  // no longer captures the system.
  const int n = 300;
  // Every column starts at row 0, so K is stored full while Kp keeps only the 12-term band.
  std::vector<int> low(n, 0);
  SkylineStorage k(low);
  std::mt19937 gen(9);
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  // K = Q diag(lambda) Q^T with eigenvalues from 1e-6 to 1, Q from random
  // Householder reflections: dense, and far from its band.
  std::vector<double> dense(n * n, 0.0);
  // The diagonal runs 10^(-6 i / 299): 1 at i = 0 down to 1e-6 at i = 299, a condition number of
  // 1e6.
  for (int i = 0; i < n; ++i) dense[i * n + i] = std::pow(10.0, -6.0 * i / (n - 1));
  // Each reflection H is symmetric and orthogonal, so H A H keeps A symmetric and keeps its
  // eigenvalues while spreading terms across the whole matrix.
  for (int h = 0; h < 3; ++h) {
    std::vector<double> v(n);
    double nv = 0.0;
    for (double& t : v) {
      t = value(gen);
      nv += t * t;
    }
    for (double& t : v) t /= std::sqrt(nv);
    // dense := H dense H with H = I - 2 v v^T.
    std::vector<double> w(n, 0.0);
    // w = A v, read by columns; this is the same as by rows because A stays symmetric.
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) w[j] += dense[i + j * n] * v[i];
    const double vw = [&] {
      double s = 0.0;
      for (int i = 0; i < n; ++i) s += v[i] * w[i];
      return s;
    }();
    // Expands (I - 2vv^T) A (I - 2vv^T) = A - 2 v w^T - 2 w v^T + 4 (v^T w) v v^T, with w = A v.
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i)
        dense[i + j * n] += -2.0 * v[i] * w[j] - 2.0 * w[i] * v[j] + 4.0 * vw * v[i] * v[j];
  }
  // Only the upper triangle goes into the skyline; the symmetric lower half is implied.
  for (int j = 0; j < n; ++j)
    for (int i = 0; i <= j; ++i) k.at(i, j) = dense[i + j * n];
  const std::vector<double> b = random_vector(n, 19);
  PcgWork work(k, HeadColumns{1000});
  std::vector<double> x(n, 0.0);
  Io io;
  const PcgResult res = work.solve(k, x, b, PcgStart::from_x, io);
  // The iteration stops at its cap of 100 cycles without converging, and no cycle line reaches the
  // screen.
  EXPECT_EQ(res.stop, PcgStop::cycle_cap);
  EXPECT_EQ(res.cycles, 100);
  EXPECT_FALSE(res.converged());
  EXPECT_EQ(io.screen.str(), "");
  // Even unconverged, the returned iterate must hold finite values.
  for (double t : x) ASSERT_TRUE(std::isfinite(t));
}

}  // namespace
}  // namespace zandor::fem
