#pragma once
// What the load-case loop returns: the outcome of every case it analysed,
// the maxima over the converged ones, the superstructure's displacements in
// each, the matrix a foundation-stiffness run
// reads, and what the loop cost.
#include <vector>

#include "zandor/analysis/load_case_loop.h"
#include "zandor/model/result_maxima.h"

namespace zandor::driver {

struct LoadCaseResults {
  // The cases analysed, in order; the loop ends at the first that does not converge.
  std::vector<analysis::CaseOutcome> outcomes;
  model::ResultMaxima maxima;  // over the converged cases
  // Per converged case, the displacements of every superstructure equation
  // (empty without a superstructure).
  std::vector<std::vector<double>> structure_displacements;
  // A foundation-stiffness run: the pile-system matrix as the last iteration
  // assembled it, in the text profile; empty in any other run.
  std::vector<double> last_matrix;
  // Processor seconds of the loop: iterating, and the results of the
  // converged cases (the engine benchmark reads them).
  double iterating_seconds = 0.0;
  double results_seconds = 0.0;
  // The converged cases (1-based) whose lateral load springs standing in for
  // soil without lateral stiffness carried: their results are not sound.
  std::vector<int> without_lateral_soil;
  // How the pile system was solved, over the cases analysed.
  analysis::SolverCounts solver_counts;
};

}  // namespace zandor::driver
