// Solver choice 1 on the shipped examples: from the second iteration of a
// case the pile system is solved by conjugate gradients, and the converged
// answer is the direct solver's within what the out-of-balance test lets
// through.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "whole_run_fixture.h"

namespace zandor::driver {
namespace {

// The example with the solver choice set on its first CONTROL line.
std::string with_solver_choice(std::string text, int choice) {
  const auto control = text.find("CONTROL\n");
  EXPECT_NE(control, std::string::npos);
  const auto line = control + 8;
  const auto first_number_end = text.find_first_of(" \n", text.find_first_not_of(' ', line));
  text.insert(first_number_end, " " + std::to_string(choice));
  return text;
}

class SolverChoiceRun : public WholeRun {};

TEST_F(SolverChoiceRun, ConjugateGradientsConvergeToTheDirectSolution) {
  struct Case {
    const char* example;
    double tolerance;  // TOLER of its CONTROL line (kips)
  };
  for (const Case c : {Case{"pier.in", 0.01}, Case{"cap_in_clay.in", 0.01}, Case{"group_py_multipliers.in", 0.01}}) {
    SCOPED_TRACE(c.example);
    std::vector<analysis::CaseOutcome> direct, cg;
    analysis::SolverCounts counts;
    for (int choice : {0, 1}) {
      AnalysedInput& out = run_to_cases(with_solver_choice(example(c.example), choice));
      ASSERT_EQ(out.blocks.run.solver_choice, choice);
      (choice == 0 ? direct : cg) = out.results.outcomes;
      if (choice == 1) {
        counts = out.results.solver_counts;
        EXPECT_NE(console(platform()).find("# cycles= "), std::string::npos);
      }
    }
    // Every iteration solved once: the first of each case and each stall
    // of the conjugate gradients by a factorisation (or the factors kept of
    // the same matrix), the others by conjugate gradients.
    int iterations = 0;
    for (const auto& o : cg) iterations += o.iterations;
    EXPECT_GT(counts.cg_solutions, 0);
    EXPECT_EQ(counts.factorisations + counts.factor_reuses + counts.cg_solutions, iterations);
    EXPECT_EQ(counts.factorisations + counts.factor_reuses, static_cast<int>(cg.size()) + counts.cg_stalls);
    ASSERT_EQ(direct.size(), cg.size());
    for (std::size_t k = 0; k < direct.size(); ++k) {
      SCOPED_TRACE(k + 1);
      ASSERT_TRUE(direct[k].converged);
      ASSERT_TRUE(cg[k].converged);
      // Each run's own out-of-balance forces passed the test ...
      EXPECT_LT(cg[k].imbalance.fmax, c.tolerance);
      // ... and the two displacement fields agree within the conjugate
      // gradients' own step test, 1.0E-5 of the displacements (they differ
      // by 1e-6 of the largest at most on these models).
      double umax = 0.0, dmax = 0.0;
      for (std::size_t e = 0; e < direct[k].u.size(); ++e) {
        umax = std::max(umax, std::abs(direct[k].u[e]));
        dmax = std::max(dmax, std::abs(direct[k].u[e] - cg[k].u[e]));
      }
      EXPECT_GT(umax, 0.0);
      EXPECT_LT(dmax, 1e-5 * umax) << dmax << " of " << umax;
    }
  }
}

}  // namespace
}  // namespace zandor::driver
