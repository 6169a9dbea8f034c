// The pile system's direct solution from its coupling structure, in every
// elimination order, against a dense reference solve; the factors kept for
// the conjugate gradients; and the heads-last order giving the very bits of
// the solve the run has always made (HeadsLastSolve on the text profile).
#include "zandor/fem/pile_system_solver.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <cmath>
#include <functional>
#include <vector>

#include "zandor/fem/testing/pile_matrix_testing.h"
#include "zandor/fem/pile_system.h"

namespace zandor::fem {
namespace {

using testing::random_pile_matrix;
using testing::SoilCoupling;

Eigen::MatrixXd dense(const SkylineStorage& k) {
  Eigen::MatrixXd d = Eigen::MatrixXd::Zero(k.neq(), k.neq());
  for (int j = 0; j < k.neq(); ++j)
    for (int i = skyline_top_row(k.diag(), j); i <= j; ++i) d(i, j) = d(j, i) = k.at(i, j);
  return d;
}

std::vector<double> loads(int n, double phase) {
  std::vector<double> f(static_cast<std::size_t>(n));
  for (int e = 0; e < n; ++e) f[static_cast<std::size_t>(e)] = std::sin(phase + 0.7 * e);
  return f;
}

void expect_solves(const SkylineStorage& k, const std::vector<double>& f, const std::vector<double>& u) {
  const Eigen::VectorXd ref = dense(k).ldlt().solve(Eigen::Map<const Eigen::VectorXd>(f.data(), k.neq()));
  for (int e = 0; e < k.neq(); ++e) EXPECT_NEAR(u[static_cast<std::size_t>(e)], ref(e), 1e-10 * (1.0 + std::abs(ref(e)))) << e;
}

TEST(PileSystemSolver, EveryOrderSolvesAgainAndAgainWithItsFactors) {
  // Two different matrices through one solver: the second factorisation
  // must not keep any fill of the first (the heads-last order fills every
  // head column down its pile), and the kept factors solve the second.
  // Piles of one node are heads alone: no chains to condense. Six piles
  // substitute as a group of four side by side and a group of two.
  struct Group {
    int piles, nodes;
  };
  for (const Group g : {Group{4, 5}, Group{3, 1}, Group{6, 3}})
  for (EliminationOrder order : {EliminationOrder::text, EliminationOrder::heads_last, EliminationOrder::tips_first}) {
    const int piles = g.piles, nodes = g.nodes;
    SCOPED_TRACE(::testing::Message() << static_cast<int>(order) << ", " << piles << " piles of " << nodes);
    PileSystemMatrix m = PileSystemMatrix::coupling(piles, nodes);
    PileSystemSolver solver(m, order);
    EXPECT_FALSE(solver.has_factors());
    for (unsigned seed : {1u, 2u}) {
      SCOPED_TRACE(seed);
      const SkylineStorage k = random_pile_matrix(piles, nodes, SoilCoupling::none, seed);
      m.gather(k.values(), k.diag());
      const std::vector<double> f = loads(k.neq(), seed);
      std::vector<double> u = f;
      const SkylineSolveResult r = solver.solve(m, u, PivotCheck::report);
      EXPECT_TRUE(r.ok());
      EXPECT_EQ(r.nonpositive_pivots, 0);
      expect_solves(k, f, u);
      const std::vector<double> g = loads(k.neq(), 10.0 + seed);
      std::vector<double> v = g;
      solver.solve_with_factors(v);
      expect_solves(k, g, v);
    }
  }
}

TEST(PileSystemSolver, TheMatrixLastFactorisedIsSolvedByItsKeptFactors) {
  // The first iteration of every load case meets the same matrix: solved
  // again by the kept factors, with the same bits and the same messages; a
  // single changed term, or another pivot check, factorises anew.
  const int piles = 3, nodes = 4;
  SkylineStorage k = random_pile_matrix(piles, nodes, SoilCoupling::none, 5);
  const int tip = pile_equation(2, nodes - 1, PileDofOrder::y, nodes);
  for (int j = 0; j < k.neq(); ++j)
    for (int i = skyline_top_row(k.diag(), j); i <= j; ++i)
      if (i == tip || j == tip) k.at(i, j) = 0.0;  // reported and repaired in every factorisation
  PileSystemMatrix m = PileSystemMatrix::coupling(piles, nodes);
  m.gather(k.values(), k.diag());
  PileSystemSolver solver(m, EliminationOrder::tips_first);
  std::vector<double> first = loads(k.neq(), 0.0);
  const SkylineSolveResult r1 = solver.solve(m, first, PivotCheck::report);
  EXPECT_TRUE(solver.factorised_last());
  std::vector<double> again = loads(k.neq(), 0.0);
  const SkylineSolveResult r2 = solver.solve(m, again, PivotCheck::report);
  EXPECT_FALSE(solver.factorised_last());
  EXPECT_EQ(again, first);
  ASSERT_EQ(r2.messages.size(), 1u);
  EXPECT_EQ(r2.messages[0].equation, tip);
  EXPECT_EQ(r2.repaired_diagonals, r1.repaired_diagonals);
  std::vector<double> other_check = loads(k.neq(), 0.0);
  EXPECT_TRUE(solver.solve(m, other_check, PivotCheck::none).messages.empty());
  EXPECT_TRUE(solver.factorised_last());
  *m.term(0, 6) += 0.25;  // a head with its pile's second node
  k.at(0, 6) += 0.25;
  std::vector<double> changed = loads(k.neq(), 0.0);
  solver.solve(m, changed, PivotCheck::none);
  EXPECT_TRUE(solver.factorised_last());
  k.at(tip, tip) = 1.0;  // an undivided zero pivot of a free equation acts as 1.0
  expect_solves(k, loads(k.neq(), 0.0), changed);
}

TEST(PileSystemSolver, AChangeOfTheHeadsCouplingsAloneFactorisesAnew) {
  // The band equal term for term, the couplings between heads changed: by
  // term(), values(), add_element_matrix() or a copy of another matrix.
  // Each must be factorised anew and solve its own matrix; a copy of the
  // matrix last factorised is solved by the kept factors, with their bits.
  const int piles = 3, nodes = 4;
  const SkylineStorage k0 = random_pile_matrix(piles, nodes, SoilCoupling::none, 11);
  const int h0 = pile_equation(0, 0, PileDofOrder::x, nodes), h2 = pile_equation(2, 0, PileDofOrder::y, nodes);
  const std::vector<std::function<void(PileSystemMatrix&, SkylineStorage&)>> changes = {
      [&](PileSystemMatrix& m, SkylineStorage& k) {
        *m.term(h0, h2) += 0.125;
        k.at(h0, h2) += 0.125;
      },
      [&](PileSystemMatrix& m, SkylineStorage& k) {
        // The last stored value is a coupling of the last two heads.
        m.values().back() -= 0.0625;
        k.at(pile_equation(1, 0, 5, nodes), pile_equation(2, 0, 5, nodes)) -= 0.0625;
      },
      [&](PileSystemMatrix& m, SkylineStorage& k) {
        const std::vector<double> s = {0.0, 0.03125, 0.03125, 0.0};  // 2 x 2, upper triangle read
        const std::vector<int> lm = {h0, h2};
        m.add_element_matrix(s, lm);
        k.at(h0, h2) += 0.03125;
      },
      [&](PileSystemMatrix& m, SkylineStorage& k) {
        PileSystemMatrix other = m;
        *other.term(h0, h2) -= 0.5;
        m = other;
        k.at(h0, h2) -= 0.5;
      },
  };
  int n = 0;
  for (const auto& change : changes) {
    SCOPED_TRACE(n++);
    SkylineStorage k = k0;
    PileSystemMatrix m = PileSystemMatrix::coupling(piles, nodes);
    m.gather(k.values(), k.diag());
    PileSystemSolver solver(m, EliminationOrder::tips_first);
    std::vector<double> u = loads(k.neq(), 0.0);
    solver.solve(m, u, PivotCheck::report);
    const PileSystemMatrix copy = m;
    std::vector<double> again = loads(k.neq(), 0.0);
    solver.solve(copy, again, PivotCheck::report);
    EXPECT_FALSE(solver.factorised_last());
    EXPECT_EQ(again, u);
    change(m, k);
    std::vector<double> changed = loads(k.neq(), 0.0);
    solver.solve(m, changed, PivotCheck::report);
    EXPECT_TRUE(solver.factorised_last());
    expect_solves(k, loads(k.neq(), 0.0), changed);
    // The first matrix again, its factors set aside: those are used.
    std::vector<double> first = loads(k.neq(), 0.0);
    solver.solve(copy, first, PivotCheck::report);
    EXPECT_FALSE(solver.factorised_last());
    EXPECT_EQ(first, u);
  }
}

TEST(PileSystemSolver, ChangesOfTheBandAloneKeepTheHeadsForTheComparison) {
  // Soil springs change only the band: factorisation after factorisation
  // of the same heads, in both sets of factors. The kept heads must still
  // be those of the matrix: the same terms gathered again (a new stamp, so
  // compared term for term) are solved by the kept factors; a changed
  // coupling between heads is not.
  const int piles = 4, nodes = 3;
  SkylineStorage k = random_pile_matrix(piles, nodes, SoilCoupling::none, 13);
  PileSystemMatrix m = PileSystemMatrix::coupling(piles, nodes);
  m.gather(k.values(), k.diag());
  PileSystemSolver solver(m, EliminationOrder::tips_first);
  const int e = pile_equation(1, 2, PileDofOrder::x, nodes);
  for (int step = 0; step < 4; ++step) {
    SCOPED_TRACE(step);
    m.band()[static_cast<std::size_t>(m.band_diag()[static_cast<std::size_t>(e)])] += 0.5;
    k.at(e, e) += 0.5;
    std::vector<double> u = loads(k.neq(), 0.0);
    solver.solve(m, u, PivotCheck::report);
    EXPECT_TRUE(solver.factorised_last());
    expect_solves(k, loads(k.neq(), 0.0), u);
  }
  PileSystemMatrix same = PileSystemMatrix::coupling(piles, nodes);
  same.gather(k.values(), k.diag());
  std::vector<double> u = loads(k.neq(), 0.0);
  solver.solve(same, u, PivotCheck::report);
  EXPECT_FALSE(solver.factorised_last());
  expect_solves(k, loads(k.neq(), 0.0), u);
  const int h1 = pile_equation(1, 0, PileDofOrder::axial, nodes), h3 = pile_equation(3, 0, PileDofOrder::y, nodes);
  *same.term(h1, h3) += 0.25;
  k.at(h1, h3) += 0.25;
  std::vector<double> w = loads(k.neq(), 0.0);
  solver.solve(same, w, PivotCheck::report);
  EXPECT_TRUE(solver.factorised_last());
  expect_solves(k, loads(k.neq(), 0.0), w);
}

TEST(PileSystemSolver, TipsFirstKeepsTheFirstFactorsBesideTheLast) {
  // Every load case starts from the matrix the run factorised first, after
  // the iterations of the case before changed it: that matrix is solved by
  // its kept factors with the bits of its first solve, while a matrix met
  // only once before the last is factorised anew. Each solve is checked
  // against a dense reference, and the conjugate gradients' preconditioner
  // (solve_with_factors) is the matrix of the last solve.
  const int piles = 3, nodes = 4;
  const SkylineStorage ka = random_pile_matrix(piles, nodes, SoilCoupling::none, 7);
  const SkylineStorage kb = random_pile_matrix(piles, nodes, SoilCoupling::none, 8);
  const SkylineStorage kc = random_pile_matrix(piles, nodes, SoilCoupling::none, 9);
  PileSystemMatrix m = PileSystemMatrix::coupling(piles, nodes);
  PileSystemSolver solver(m, EliminationOrder::tips_first);
  std::vector<double> first_a;
  struct Step {
    const SkylineStorage* k;
    PivotCheck check;
    bool factorises;
  };
  const Step steps[] = {{&ka, PivotCheck::report, true},  {&kb, PivotCheck::report, true},
                        {&ka, PivotCheck::report, false}, {&kb, PivotCheck::report, false},
                        {&kc, PivotCheck::report, true},  {&kb, PivotCheck::report, true},
                        {&ka, PivotCheck::report, false}, {&ka, PivotCheck::none, true},
                        {&ka, PivotCheck::report, false}};
  int n = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(n++);
    m.gather(s.k->values(), s.k->diag());
    std::vector<double> u = loads(s.k->neq(), 0.0);
    solver.solve(m, u, s.check);
    EXPECT_EQ(solver.factorised_last(), s.factorises);
    expect_solves(*s.k, loads(s.k->neq(), 0.0), u);
    if (s.k == &ka && s.check == PivotCheck::report) {
      if (first_a.empty()) first_a = u;
      EXPECT_EQ(u, first_a);
    }
    std::vector<double> v = loads(s.k->neq(), 3.0);
    solver.solve_with_factors(v);
    expect_solves(*s.k, loads(s.k->neq(), 3.0), v);
  }
}

TEST(PileSystemSolver, TipsFirstFillsLessThanHeadsLast) {
  // A head column of the heads-last order reaches down its whole pile; of
  // tips first, only its pile's second node: 6 x (N - 2) x 6 terms fewer
  // per pile in the columns of the heads, 36 piles of 51 nodes.
  const PileSystemMatrix m = PileSystemMatrix::coupling(36, 51);
  const PileSystemSolver heads_last(m, EliminationOrder::heads_last);
  const PileSystemSolver tips_first(m, EliminationOrder::tips_first);
  EXPECT_GT(heads_last.profile_terms(), tips_first.profile_terms());
}

TEST(PileSystemSolver, HeadsLastHasTheBitsOfTheTextProfilesSolve) {
  const int piles = 5, nodes = 6;
  const SkylineStorage k = random_pile_matrix(piles, nodes, SoilCoupling::none, 4);
  PileSystemMatrix m = PileSystemMatrix::coupling(piles, nodes);
  m.gather(k.values(), k.diag());
  PileSystemSolver solver(m, EliminationOrder::heads_last);
  HeadsLastSolve reference(k.diag(), nodes);
  for (double phase : {0.0, 1.0}) {  // twice: the second over the first one's factors
    std::vector<double> u = loads(k.neq(), phase), expected = u;
    solver.solve(m, u, PivotCheck::report);
    reference.solve(k.values(), expected, PivotCheck::report);
    EXPECT_EQ(u, expected);
  }
}

TEST(PileSystemSolver, MessagesNameThePileSystemsEquations) {
  // An exact zero on the diagonal of a tip's X equation, alone in its
  // column and row: repaired to 1.0 and named by its own equation in every
  // order. (Not the tip's axial equation: tips first, its column holds only
  // its diagonal, and such a column is never checked.)
  const int piles = 2, nodes = 3;
  const int tip = pile_equation(1, nodes - 1, PileDofOrder::x, nodes);
  for (EliminationOrder order : {EliminationOrder::text, EliminationOrder::heads_last, EliminationOrder::tips_first}) {
    SCOPED_TRACE(static_cast<int>(order));
    SkylineStorage k = random_pile_matrix(piles, nodes, SoilCoupling::none, 8);
    for (int j = 0; j < k.neq(); ++j) {
      for (int i = skyline_top_row(k.diag(), j); i <= j; ++i)
        if (i == tip || j == tip) k.at(i, j) = 0.0;
    }
    PileSystemMatrix m = PileSystemMatrix::coupling(piles, nodes);
    m.gather(k.values(), k.diag());
    PileSystemSolver solver(m, order);
    std::vector<double> u = loads(k.neq(), 0.0);
    const SkylineSolveResult r = solver.solve(m, u, PivotCheck::report);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0].kind, SkylineMessage::Kind::zero_diagonal);
    EXPECT_EQ(r.messages[0].equation, tip);
  }
}

TEST(PileSystemSolver, TipsFirstChecksAndReportsAsHeadsLast) {
  // Equations without any stiffness in a chain and at a head (their rows
  // and columns zero, the cap's coupling with that head too): each is
  // reported once, repaired to 1.0, in the order the heads-last elimination
  // meets them (the piles' equations in the pile system's order, then the
  // heads), and the rest of the solution is the dense solve's.
  const int piles = 3, nodes = 5;
  const int chain_a = pile_equation(2, 1, PileDofOrder::torsion, nodes);
  const int chain_b = pile_equation(0, 3, PileDofOrder::rot_x, nodes);
  const int chain_c = pile_equation(0, 2, PileDofOrder::y, nodes);
  const int head = pile_equation(1, 0, PileDofOrder::x, nodes);
  SkylineStorage k = random_pile_matrix(piles, nodes, SoilCoupling::none, 11);
  for (int j = 0; j < k.neq(); ++j)
    for (int i = skyline_top_row(k.diag(), j); i <= j; ++i)
      for (int e : {chain_a, chain_b, chain_c, head})
        if (i == e || j == e) k.at(i, j) = 0.0;
  PileSystemMatrix m = PileSystemMatrix::coupling(piles, nodes);
  m.gather(k.values(), k.diag());
  const std::vector<double> f = loads(k.neq(), 3.0);
  std::vector<SkylineMessage> heads_last_messages;
  for (EliminationOrder order : {EliminationOrder::heads_last, EliminationOrder::tips_first}) {
    SCOPED_TRACE(static_cast<int>(order));
    PileSystemSolver solver(m, order);
    std::vector<double> u = f;
    const SkylineSolveResult r = solver.solve(m, u, PivotCheck::report);
    ASSERT_EQ(r.messages.size(), 4u);
    const int expected[] = {chain_c, chain_b, chain_a, head};
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(r.messages[i].kind, SkylineMessage::Kind::zero_diagonal);
      EXPECT_EQ(r.messages[i].equation, expected[i]);
    }
    EXPECT_EQ(r.repaired_diagonals, 4);
    EXPECT_EQ(r.nonpositive_pivots, 0);
    SkylineStorage repaired = k;
    for (int e : expected) repaired.at(e, e) = 1.0;
    expect_solves(repaired, f, u);
  }
}

TEST(PileSystemSolver, AHeadThatItsPileAloneHoldsIsAZeroPivotNotAFreedomWithoutStiffness) {
  // One pile's head held in X only by its pile (no cap term on that
  // equation), the pile a chain of equal springs k free at its tip: the
  // chain condenses onto the head to exactly 0.0. The head's own diagonal
  // (k) is not zero: no repair, but a zero pivot at the head, kept, in both
  // orders; and the pivots count it.
  const int piles = 2, nodes = 3;
  const double spring = 4.0;
  const int x = PileDofOrder::x;
  for (EliminationOrder order : {EliminationOrder::heads_last, EliminationOrder::tips_first}) {
    SCOPED_TRACE(static_cast<int>(order));
    SkylineStorage k = random_pile_matrix(piles, nodes, SoilCoupling::none, 12);
    for (int j = 0; j < k.neq(); ++j)
      for (int i = skyline_top_row(k.diag(), j); i <= j; ++i)
        if ((i % (6 * nodes)) % 6 == x && i / (6 * nodes) == 1) k.at(i, j) = 0.0;
    for (int j = 0; j < k.neq(); ++j)
      for (int i = skyline_top_row(k.diag(), j); i <= j; ++i)
        if ((j % (6 * nodes)) % 6 == x && j / (6 * nodes) == 1) k.at(i, j) = 0.0;
    // X of pile 1: head - node 1 - node 2 (tip), springs between them only.
    for (int n = 0; n + 1 < nodes; ++n) {
      const int a = pile_equation(1, n, x, nodes), b = pile_equation(1, n + 1, x, nodes);
      k.at(a, a) += spring;
      k.at(b, b) += spring;
      k.at(a, b) -= spring;
    }
    PileSystemMatrix m = PileSystemMatrix::coupling(piles, nodes);
    m.gather(k.values(), k.diag());
    PileSystemSolver solver(m, order);
    std::vector<double> u = loads(k.neq(), 1.0);
    const SkylineSolveResult r = solver.solve(m, u, PivotCheck::report);
    EXPECT_EQ(r.repaired_diagonals, 0);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0].kind, SkylineMessage::Kind::zero_pivot);
    EXPECT_EQ(r.nonpositive_pivots, 1);
  }
}

}  // namespace
}  // namespace zandor::fem
