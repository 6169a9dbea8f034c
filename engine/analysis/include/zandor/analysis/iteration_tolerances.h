#pragma once
// The convergence tolerances of the nonlinear iteration, fixed for a run.

namespace zandor::analysis {

struct ConvergenceTolerances {
  double force = 0.0;               // TOLER
  double moment = 0.0;              // L TOLER / (N - 1)
  // Soil mode 2 leaves its uncoupled first stage at ten times TOLER: close
  // enough for the coupled stage to start near the answer, loose enough to
  // be reached before the iteration limit.
  double first_stage_force = 0.0;   // 10 TOLER
  double first_stage_moment = 0.0;  // L first_stage_force / (N - 1)
};

// From TOLER, the pile length L and the nodes per pile N (at least 3).
ConvergenceTolerances convergence_tolerances(double toler, double pile_length, int nodes_per_pile);

}  // namespace zandor::analysis
