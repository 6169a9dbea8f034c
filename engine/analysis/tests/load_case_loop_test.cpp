#include "zandor/analysis/load_case_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "zandor/common/report.h"
#include "zandor/common/run_stop.h"
#include "zandor/common/testing/report_testing.h"
#include "zandor/fem/testing/pile_matrix_testing.h"

namespace zandor::analysis {
namespace {

// One pile node: six uncoupled equations, each its own skyline column.
struct OneNode {
  std::vector<int> diag{0, 1, 2, 3, 4, 5};
  std::vector<double> base{4.0, 4.0, 4.0, 4.0, 4.0, 4.0};
  fem::PileSystemMatrix a = fem::PileSystemMatrix::text_profile(diag, 1, 1);
  std::vector<double> f{1.0, 2.0, 0.0, 0.0, 0.0, 0.0};
  std::ostringstream screen, report_text;
  Report report{report_text, "t.in", RunDate{}};
  PageCheck page_check{report_text, report};
  DiagnosticSink sink;
  CaseSteps steps;
  IterationLimits limits;
  OtherImbalances other;

  OneNode() {
    steps.restore = [this](fem::PileSystemMatrix& m) { std::copy(base.begin(), base.end(), m.values().begin()); };
    limits.tolerances = convergence_tolerances(0.01, 10.0, 3);
    limits.maxitn = 5;
    limits.nodes_per_pile = 1;
  }
  CaseOutcome run() {
    fem::PileSystemSolver solver(a, fem::EliminationOrder::text);
    return iterate_load_case(a, solver, f, 1, limits, steps, other, sink);
  }
  int count(const std::string& text) const {
    int n = 0;
    for (const auto& e : sink.entries())
      for (const auto& l : e.lines)
        if (l.find(text) != std::string::npos) ++n;
    return n;
  }
};

// NaN compares false with every tolerance: a case whose numbers are not
// finite must fail, never pass the test "imbalance < tolerance".
TEST(IterateLoadCase, NonFiniteNumbersAreNotConverged) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    std::vector<double> f;     // the case's loads
    std::vector<double> base;  // the matrix's diagonal
    double structure;          // the structure's imbalance from the update
  };
  const Case cases[] = {
      {"a NaN load", {nan, 0, 0, 0, 0, 0}, {4, 4, 4, 4, 4, 4}, 0.0},
      {"an infinite moment", {0, 0, 0, inf, 0, 0}, {4, 4, 4, 4, 4, 4}, 0.0},
      {"a stiffness that overflows the displacement", {1, 0, 0, 0, 0, 0}, {1e-320, 4, 4, 4, 4, 4}, 0.0},
      {"a NaN imbalance of the structure", {1, 0, 0, 0, 0, 0}, {4, 4, 4, 4, 4, 4}, nan},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OneNode t;
    t.f = c.f;
    t.base = c.base;
    t.steps.update = [&c](fem::PileSystemMatrix&, std::span<const double>, int, int, model::SoilInteractionMode,
                          OtherImbalances& other) { other.structure = c.structure; };
    const CaseOutcome o = t.run();
    EXPECT_FALSE(o.converged);
    EXPECT_TRUE(o.not_finite);
    // It stops at once: more iterations cannot bring a NaN back.
    EXPECT_EQ(o.iterations, 1);
    EXPECT_EQ(t.count("not finite numbers"), 2);  // screen and report
    EXPECT_EQ(t.count("CONVERGENCE NOT ACHIEVED"), 2);
    EXPECT_EQ(t.count("THE SOLUTION CONVERGED IN"), 0);
  }
}

TEST(IterateLoadCase, ConvergenceRules) {
  struct Case {
    const char* what;
    model::SoilInteractionMode mode;
    bool at_least_two;
    int iterations;
    int first_convergence;
  };
  const Case cases[] = {
      {"a linear system converges at once", model::SoilInteractionMode::no_soil, false, 1, 0},
      {"nonlinear piles make a second iteration", model::SoilInteractionMode::no_soil, true, 2, 0},
      {"mode 2 leaves its first stage once, then converges coupled",
       model::SoilInteractionMode::halfspace_two_stage, false, 2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OneNode t;
    t.limits.mode = c.mode;
    t.limits.at_least_two = c.at_least_two;
    std::vector<model::SoilInteractionMode> seen;
    t.steps.update = [&seen](fem::PileSystemMatrix&, std::span<const double>, int, int, model::SoilInteractionMode m,
                             OtherImbalances&) { seen.push_back(m); };
    const CaseOutcome o = t.run();
    EXPECT_TRUE(o.converged);
    EXPECT_EQ(o.iterations, c.iterations);
    EXPECT_EQ(t.count("first convergence"), c.first_convergence);
    EXPECT_NEAR(o.u[0], 0.25, 1e-15);
    EXPECT_NEAR(o.u[1], 0.5, 1e-15);
    if (c.first_convergence > 0) {
      ASSERT_EQ(seen.size(), 2u);
      EXPECT_EQ(seen[1], model::SoilInteractionMode::halfspace_linear);
    }
    EXPECT_EQ(t.count("THE SOLUTION CONVERGED IN"), 1);
  }
}

TEST(IterateLoadCase, AStructureOrFreeLengthImbalanceKeepsTheCaseOpen) {
  // The pile system is in balance, but the update reports a structure force
  // above TOLER in every iteration: the limit is reached.
  OneNode t;
  t.steps.update = [](fem::PileSystemMatrix&, std::span<const double>, int, int, model::SoilInteractionMode,
                      OtherImbalances& other) {
    other.structure = 0.5;
    other.structure_dof = 7;
  };
  const CaseOutcome o = t.run();
  EXPECT_FALSE(o.converged);
  EXPECT_EQ(o.iterations, 5);
  EXPECT_EQ(t.count("::::CONVERGENCE NOT ACHIEVED FOR PIER ANALYSIS:::"), 2);  // screen and report
  EXPECT_EQ(t.count(" THE SOLUTION WOULD NOT CONVERGE IN         5 ITERATIONS"), 2);
  EXPECT_EQ(t.count(" F-MAX= 0.5000E+00 at structure dof    7"), 5);
}

TEST(IterateLoadCase, NegativePivotOfTheLastSolveWarns) {
  OneNode t;
  t.base[3] = -4.0;
  const CaseOutcome o = t.run();
  EXPECT_TRUE(o.converged);
  EXPECT_EQ(o.nonpositive_pivots, 1);
  EXPECT_EQ(t.count(" *** Warning - Structure may be unstable ***"), 1);
}

TEST(IterateLoadCase, UpdatePivotsWarnOnlyWhenTheConvergingSolveUsedThem) {
  // The update's stiffness enters the next solve: pivots it met in the
  // first iteration are in the matrix of the second, the converging one;
  // pivots met in the second are never solved.
  struct Case {
    int pivots_at;
    int warnings;
  };
  for (const Case c : {Case{1, 1}, Case{2, 0}}) {
    SCOPED_TRACE(c.pivots_at);
    OneNode t;
    t.limits.at_least_two = true;
    t.steps.update = [&c](fem::PileSystemMatrix&, std::span<const double>, int, int it, model::SoilInteractionMode,
                          OtherImbalances& other) { other.update_pivots = it == c.pivots_at ? 1 : 0; };
    const CaseOutcome o = t.run();
    EXPECT_TRUE(o.converged);
    EXPECT_EQ(o.iterations, 2);
    EXPECT_EQ(o.nonpositive_pivots, c.warnings);
    EXPECT_EQ(t.count(" *** Warning - Structure may be unstable ***"), c.warnings);
  }
}

TEST(IterateLoadCase, ASoilFlexibilityThatIsNotPositiveDefiniteIsToldWithItsCaseAndCount) {
  // The converged displacements rest on the stiffness of the converging
  // solve (formed by the update before it) and on that of the update at
  // them, which the imbalance test used: negative pivots of either make the
  // soil unsound and are told, with the load case and their number; those of
  // an update the case moved on from are not. A case that does not converge
  // is told its cause as well.
  struct Case {
    const char* what;
    std::vector<int> pivots;  // the update's negative pivots, iteration by iteration
    int maxitn;
    int soil_pivots;
  };
  const Case cases[] = {
      {"in the matrix of the converging solve", {3, 0}, 5, 3},
      {"in the update at the converged displacements", {0, 2}, 5, 2},
      {"both, the larger counts", {2, 4}, 5, 4},
      {"only in an update the case moved on from", {5, 0, 0}, 5, 0},
      {"in a case that does not converge", {2}, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OneNode t;
    t.limits.at_least_two = c.pivots.size() != 3;
    t.limits.maxitn = c.maxitn;
    if (c.pivots.size() == 3) {
      // Converges in the third iteration: the structure measure is above the
      // tolerance until then.
      t.steps.update = [&c](fem::PileSystemMatrix&, std::span<const double>, int, int it,
                            model::SoilInteractionMode, OtherImbalances& other) {
        other.update_pivots = c.pivots[static_cast<std::size_t>(it - 1)];
        other.structure = it < 3 ? 1.0 : 0.0;
      };
    } else {
      t.steps.update = [&c](fem::PileSystemMatrix&, std::span<const double>, int, int it,
                            model::SoilInteractionMode, OtherImbalances& other) {
        other.update_pivots = c.pivots[static_cast<std::size_t>(it - 1)];
      };
    }
    const CaseOutcome o = t.run();
    EXPECT_EQ(o.converged, c.maxitn > 1);
    EXPECT_EQ(o.soil_negative_pivots, c.soil_pivots);
    EXPECT_EQ(t.count("is not positive definite"), c.soil_pivots > 0 ? 1 : 0);
    if (c.soil_pivots > 0) {
      EXPECT_EQ(t.count(" *** Warning - The soil flexibility of load case    1 is not positive definite:    " +
                        std::to_string(c.soil_pivots) + " negative pivots"),
                1);
      EXPECT_EQ(t.count(" The half-space coupling between the piles outweighs the piles' own soil flexibility"), 1);
      EXPECT_EQ(t.count(" same soil, or analyse the group uncoupled (IFLEX 0 or 1)"), 1);
    }
  }
}

TEST(IterateLoadCase, ConjugateGradientsFromTheSecondIteration) {
  // Six uncoupled equations, K1 = 4 I for the first solve; the update makes
  // the matrix K2 of every later solve. Conjugate gradients start from the
  // first solution, preconditioned by the factors of K1.
  //  - K2 = 8 I: the preconditioned matrix is 2 I, one cycle solves exactly.
  //  - K2 = diag(4, 8, 2, 4, 4, 4) with a first displacement of 1e6: after
  //    one cycle the correction is 1.6e-7 of the displacements (the step
  //    test) but the residual is still 0.35 (hand calculation: alpha =
  //    0.3125 / 0.53125, q = (0, 0.176, 0.353)): the cycles go on, and the
  //    second solves exactly (two eigenvalues, 2 and 1/2, left).
  struct Case {
    const char* what;
    std::vector<double> k2;
    std::vector<double> f;
    int cycles;
  };
  const Case cases[] = {
      {"a preconditioner proportional to the matrix", {8, 8, 8, 8, 8, 8}, {1, 2, 0, 0, 0, 0}, 1},
      {"a small step with the residual above the tolerance", {4, 8, 2, 4, 4, 4}, {4e6, 1, 1, 0, 0, 0}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OneNode t;
    t.f = c.f;
    t.limits.conjugate_gradients = true;
    t.steps.update = [&c](fem::PileSystemMatrix& a, std::span<const double>, int, int, model::SoilInteractionMode,
                          OtherImbalances&) {
      for (std::size_t i = 0; i < 6; ++i) a.values()[i] = c.k2[i];
    };
    const CaseOutcome o = t.run();
    EXPECT_TRUE(o.converged);
    EXPECT_EQ(o.iterations, 2);
    EXPECT_EQ(o.counts.factorisations, 1);
    EXPECT_EQ(o.counts.cg_solutions, 1);
    EXPECT_EQ(o.counts.cg_stalls, 0);
    EXPECT_EQ(o.counts.cg_cycles, c.cycles);
    EXPECT_EQ(t.count("# cycles= "), 1);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(o.u[i], c.f[i] / c.k2[i], 1e-9 * (1.0 + std::abs(o.u[i]))) << i;
  }
}

TEST(IterateLoadCase, ConjugateGradientsThatStallGiveWayToAFactorisation) {
  // 600 uncoupled equations, K1 = I, K2 with diagonal terms spread evenly in
  // logarithm from 1 to 1e6: conjugate gradients preconditioned by K1 need
  // more than 100 cycles (their error falls by about 2 / sqrt(1e6) per
  // cycle at best). The case still converges in two iterations, the second
  // solved by a factorisation of K2; no cycle count is shown.
  const int n = 600;
  std::vector<int> diag(n);
  fem::fill_index(diag);
  std::vector<double> k2(n);
  for (int i = 0; i < n; ++i) k2[static_cast<std::size_t>(i)] = std::pow(10.0, 6.0 * i / (n - 1));
  fem::PileSystemMatrix a = fem::PileSystemMatrix::text_profile(diag, 1, n / 6);
  fem::PileSystemSolver solver(a, fem::EliminationOrder::text);
  CaseSteps steps;
  steps.restore = [](fem::PileSystemMatrix& m) { std::fill(m.values().begin(), m.values().end(), 1.0); };
  steps.update = [&k2](fem::PileSystemMatrix& m, std::span<const double>, int, int, model::SoilInteractionMode,
                       OtherImbalances&) { std::copy(k2.begin(), k2.end(), m.values().begin()); };
  IterationLimits limits;
  limits.tolerances = convergence_tolerances(0.01, 10.0, 3);
  limits.maxitn = 5;
  limits.nodes_per_pile = n / 6;
  limits.conjugate_gradients = true;
  const std::vector<double> f(n, 1.0);
  OtherImbalances other;
  DiagnosticSink sink;
  const CaseOutcome o = iterate_load_case(a, solver, f, 1, limits, steps, other, sink);
  EXPECT_TRUE(o.converged);
  EXPECT_EQ(o.iterations, 2);
  EXPECT_EQ(o.counts.cg_stalls, 1);
  EXPECT_EQ(o.counts.cg_cycles, 100);
  EXPECT_EQ(o.counts.cg_solutions, 0);
  EXPECT_EQ(o.counts.factorisations, 2);
  for (int i = 0; i < n; ++i) EXPECT_NEAR(o.u[static_cast<std::size_t>(i)] * k2[static_cast<std::size_t>(i)], 1.0, 1e-12);
  for (const auto& e : sink.entries())
    for (const auto& l : e.lines) EXPECT_EQ(l.find("# cycles="), std::string::npos);
}

TEST(IterateLoadCase, AConjugateGradientSolutionKeepsTheUnstableStructureWarning) {
  // K = I with K(1,2) = 2: a positive diagonal, but the pivots are 1, 1, -3,
  // 1, 1, 1. The second iteration, the converging one, is solved by
  // conjugate gradients, which factorise nothing: the pivots of the factors
  // they were preconditioned with still warn.
  std::vector<int> diag(6);
  fem::full_matrix_addresses(diag, fem::MatrixForm::full);
  std::vector<double> base(21, 0.0);
  for (int i = 0; i < 6; ++i) base[static_cast<std::size_t>(diag[static_cast<std::size_t>(i)])] = 1.0;
  base[static_cast<std::size_t>(fem::skyline_position(diag, 1, 2))] = 2.0;
  fem::PileSystemMatrix a = fem::PileSystemMatrix::text_profile(diag, 1, 1);
  fem::PileSystemSolver solver(a, fem::EliminationOrder::text);
  CaseSteps steps;
  steps.restore = [&base](fem::PileSystemMatrix& m) { std::copy(base.begin(), base.end(), m.values().begin()); };
  IterationLimits limits;
  limits.tolerances = convergence_tolerances(0.01, 10.0, 3);
  limits.maxitn = 5;
  limits.nodes_per_pile = 1;
  limits.at_least_two = true;
  limits.conjugate_gradients = true;
  const std::vector<double> f{1, 2, 3, 0, 0, 0};
  OtherImbalances other;
  DiagnosticSink sink;
  const CaseOutcome o = iterate_load_case(a, solver, f, 1, limits, steps, other, sink);
  EXPECT_TRUE(o.converged);
  EXPECT_EQ(o.counts.cg_solutions, 1);
  EXPECT_EQ(o.nonpositive_pivots, 1);
  int warnings = 0;
  for (const auto& e : sink.entries())
    for (const auto& l : e.lines) warnings += l.find("Structure may be unstable") != std::string::npos;
  EXPECT_EQ(warnings, 1);
  // u solves K u = f: u1 + 2 u2 = 2, 2 u1 + u2 = 3 gives u1 = 4/3, u2 = 1/3.
  EXPECT_NEAR(o.u[1], 4.0 / 3.0, 1e-9);
  EXPECT_NEAR(o.u[2], 1.0 / 3.0, 1e-9);
}

TEST(IterateLoadCase, DirectSolverNeverUsesConjugateGradients) {
  OneNode t;
  t.limits.at_least_two = true;
  const CaseOutcome o = t.run();
  EXPECT_EQ(o.iterations, 2);
  EXPECT_EQ(o.counts.factorisations + o.counts.factor_reuses, 2);
  EXPECT_EQ(o.counts.cg_cycles, 0);
  EXPECT_EQ(t.count("# cycles= "), 0);
}

// A node's equations in a chain (each coupled to the one before it, so the
// solver checks every diagonal but the first) with equation 3, a rotation,
// without any stiffness: the solver sets its zero diagonal to 1.0 and goes
// on. Loads elsewhere are carried as before; a load on equation 3 would only
// stretch the unit spring and must stop the run.
TEST(IterateLoadCase, ALoadOnAFreedomWithoutStiffnessStops) {
  struct Case {
    const char* what;
    std::vector<double> f;
    bool stops;
  };
  const Case cases[] = {
      {"loads away from the freedom", {1.0, 2.0, 0.0, 0.0, 0.0, 0.0}, false},
      {"a moment on it", {1.0, 0.0, 0.0, 5.0, 0.0, 0.0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OneNode t;
    t.diag = {0, 2, 4, 6, 8, 10};
    t.base = {4.0, -1.0, 4.0, -1.0, 4.0, 0.0, 0.0, 0.0, 4.0, -1.0, 4.0};
    t.a = fem::PileSystemMatrix::text_profile(t.diag, 1, 1);
    t.f = c.f;
    if (c.stops) {
      EXPECT_THROW(t.run(), RunStop);
      EXPECT_EQ(t.count(" *** ERROR - A LOAD OF LOAD CASE    1 REACHES PILE   1, NODE  1 IN THE RZ DIRECTION"), 1);
      EXPECT_EQ(t.count("CONVERGENCE ACHIEVED"), 0);
      continue;
    }
    const CaseOutcome o = t.run();
    ASSERT_TRUE(o.converged);
    // Equations 0 to 2, 4 u0 - u1 = 1, -u0 + 4 u1 - u2 = 2, -u1 + 4 u2 = 0,
    // by hand: u1 = 9/14, u0 = (1 + u1) / 4 = 23/56, u2 = u1 / 4 = 9/56.
    EXPECT_NEAR(o.u[0], 23.0 / 56.0, 1e-12);
    EXPECT_NEAR(o.u[1], 9.0 / 14.0, 1e-12);
    EXPECT_NEAR(o.u[2], 9.0 / 56.0, 1e-12);
    EXPECT_EQ(o.u[3], 0.0);
    EXPECT_EQ(t.count("DIAGONAL TERM"), 1);
  }
}

// The same check on a group of piles factorised pile by pile from the tips
// and the heads last (the direct solver's order for several piles): a pile
// node's rotation and a head's displacement without any stiffness, each
// loaded in turn, stop the run naming that node; loads elsewhere converge.
TEST(IterateLoadCase, ALoadOnAPileNodeWithoutStiffnessStopsAGroupSolvedByBlocks) {
  const int piles = 3, nodes = 4;
  const int rotation = fem::pile_equation(2, 2, fem::PileDofOrder::rot_y, nodes);
  const int head = fem::pile_equation(1, 0, fem::PileDofOrder::x, nodes);
  fem::SkylineStorage k = fem::testing::random_pile_matrix(piles, nodes, fem::testing::SoilCoupling::none, 21);
  for (int j = 0; j < k.neq(); ++j)
    for (int i = fem::skyline_top_row(k.diag(), j); i <= j; ++i)
      if (i == rotation || j == rotation || i == head || j == head) k.at(i, j) = 0.0;
  struct Case {
    const char* what;
    int loaded;  // no_equation: loads elsewhere only
    const char* message;
  };
  const Case cases[] = {
      {"loads elsewhere", fem::no_equation, nullptr},
      {"a moment on the rotation", rotation,
       " *** ERROR - A LOAD OF LOAD CASE    1 REACHES PILE   3, NODE  3 IN THE RY DIRECTION"},
      {"a force on the head", head, " *** ERROR - A LOAD OF LOAD CASE    1 REACHES PILE   2, NODE  1 IN THE X DIRECTION"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fem::PileSystemMatrix a = fem::PileSystemMatrix::coupling(piles, nodes);
    a.gather(k.values(), k.diag());
    const std::vector<double> base(a.values().begin(), a.values().end());
    fem::PileSystemSolver solver(a, fem::EliminationOrder::tips_first);
    std::vector<double> f(static_cast<std::size_t>(k.neq()), 0.0);
    f[0] = 1.0;
    f[static_cast<std::size_t>(fem::pile_equation(2, 3, fem::PileDofOrder::y, nodes))] = 2.0;
    if (c.loaded != fem::no_equation) f[static_cast<std::size_t>(c.loaded)] = 5.0;
    CaseSteps steps;
    steps.restore = [&base](fem::PileSystemMatrix& m) { std::copy(base.begin(), base.end(), m.values().begin()); };
    IterationLimits limits;
    limits.tolerances = convergence_tolerances(0.01, 10.0, nodes);
    limits.maxitn = 5;
    limits.nodes_per_pile = nodes;
    OtherImbalances other;
    DiagnosticSink sink;
    auto count = [&sink](const std::string& text) {
      int n = 0;
      for (const auto& e : sink.entries())
        for (const auto& l : e.lines) n += l.find(text) != std::string::npos;
      return n;
    };
    if (c.message != nullptr) {
      EXPECT_THROW(iterate_load_case(a, solver, f, 1, limits, steps, other, sink), RunStop);
      EXPECT_EQ(count(c.message), 1);
      EXPECT_EQ(count("CONVERGENCE ACHIEVED"), 0);
      continue;
    }
    const CaseOutcome o = iterate_load_case(a, solver, f, 1, limits, steps, other, sink);
    EXPECT_TRUE(o.converged);
    EXPECT_EQ(count("DIAGONAL TERM"), 2);
    EXPECT_EQ(o.u[static_cast<std::size_t>(rotation)], 0.0);
    EXPECT_EQ(o.u[static_cast<std::size_t>(head)], 0.0);
  }
}

}  // namespace
}  // namespace zandor::analysis
