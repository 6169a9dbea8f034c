#pragma once
// One load case of the nonlinear static analysis: the pile system (every pile,
// with whatever is condensed onto the heads) is solved again and again with
// stiffnesses that follow the displacements, until the four out-of-balance
// measures (pile force, pile moment, structure force, free-length force) fall
// below their tolerances or the iteration limit is reached.
//
// The loop owns the order of the steps, the convergence test, the console log
// and the messages; what changes with the run (which matrix parts are
// restored, the pile elements, the soil springs, the pier) comes in as steps.
#include <functional>
#include <span>
#include <vector>

#include "zandor/analysis/iteration_tolerances.h"
#include "zandor/common/diagnostics.h"
#include "zandor/common/run_stop.h"
#include "zandor/fem/pile_system.h"
#include "zandor/fem/pile_system_matrix.h"
#include "zandor/fem/pile_system_solver.h"
#include "zandor/fem/skyline.h"
#include "zandor/model/run_blocks.h"

namespace zandor::analysis {

// The measures of one iteration besides the pile force and moment. Each keeps
// its last value while no update fills it.
struct OtherImbalances {
  double structure = 0.0;
  int structure_dof = 0;
  double free_length = 0.0;
  int free_length_dof = 0;
  // Negative pivots met by the update while forming the stiffness it added:
  // those of a coupled soil flexibility that is not positive definite. They
  // count with the pivots of the solve that uses that stiffness.
  int update_pivots = 0;
};

// The parts of one iteration that depend on the run. Every step may be empty.
struct CaseSteps {
  // Puts the matrix back to what every iteration assembles onto.
  std::function<void(fem::PileSystemMatrix& a)> restore;
  // At the case start, after restore: what the first solve needs on top.
  std::function<void(fem::PileSystemMatrix& a, int load_case)> start_case;
  // After a solve and restore: the updated stiffness at displacements u added
  // into a, with the measures it forms. `working_mode` is the case's soil
  // mode (mode 2 works as mode 1 after its first stage).
  std::function<void(fem::PileSystemMatrix& a, std::span<const double> u, int load_case, int iteration,
                     model::SoilInteractionMode working_mode, OtherImbalances& other)>
      update;
  // The free-length end forces of the case, added into the loads before each
  // solve and subtracted from the out-of-balance vector after it.
  std::function<void(std::span<double> v, fem::EndForceAction action)> free_length_forces;
  // The forces the last update's soil springs carry beyond those of the
  // stiffness it added (a spring that acts on more than its own term's
  // displacement), at the displacements it was given, times factor, added
  // into v: subtracted from the loads before each solve (factor -1.0) and
  // added to the out-of-balance vector after the update (factor 1.0).
  std::function<void(std::span<double> v, double factor)> soil_forces;
};

struct IterationLimits {
  ConvergenceTolerances tolerances;
  int maxitn = 0;
  // Nonlinear piles: a convergence in the first iteration does not count.
  bool at_least_two = false;
  model::SoilInteractionMode mode = model::SoilInteractionMode::no_soil;
  int nodes_per_pile = 0;
  // Solver choice 1: from the second iteration of a case on, conjugate
  // gradients from the last displacements, preconditioned by the last
  // factorisation, in place of a factorisation.
  bool conjugate_gradients = false;
};

// How a case's pile system was solved.
struct SolverCounts {
  int factorisations = 0;  // direct solutions that factorised the matrix
  int factor_reuses = 0;   // direct solutions of the matrix last factorised, by its kept factors
  int cg_solutions = 0;    // solutions by conjugate gradients that converged
  int cg_cycles = 0;       // their cycles, and those of the stalled ones
  int cg_stalls = 0;       // conjugate gradients that stalled (a factorisation followed)
  double seconds = 0.0;    // processor time of the solutions, factorisations and cycles alike

  SolverCounts& operator+=(const SolverCounts& o) {
    factorisations += o.factorisations;
    factor_reuses += o.factor_reuses;
    cg_solutions += o.cg_solutions;
    cg_cycles += o.cg_cycles;
    cg_stalls += o.cg_stalls;
    seconds += o.seconds;
    return *this;
  }
};

struct CaseOutcome {
  bool converged = false;
  bool not_finite = false;  // stopped at a non-finite displacement or imbalance
  int iterations = 0;
  int nonpositive_pivots = 0;  // of the last solve, with the update pivots of the matrix it solved
  // The negative pivots of the soil flexibility the case's displacements
  // rest on (the update pivots of the matrix last solved, or of the update
  // at its solution, whichever is more): a soil of negative stiffness in some
  // mode, whose results are not sound however well they balance.
  int soil_negative_pivots = 0;
  std::vector<double> u;       // the pile-system displacements of the last solve
  fem::MaxImbalance imbalance;
  OtherImbalances other;
  SolverCounts counts;
};

// Iterates load case `load_case` (1-based) with the loads f (NEQ terms). The
// matrix a holds what restore gives; the steps set it up; `solver` solves it
// (and keeps the factors the conjugate gradients are preconditioned with,
// from case to case). The console log and the case's closing message go to
// the sink; a case that does not converge gets the non-convergence message
// and comes back with converged false. A case whose soil flexibility is not
// positive definite gets the message of soil_flexibility_warning. `other` carries the structure and
// free-length measures from case to case.
//
// The conjugate gradients stop at their own step test once their residual
// is also within a tenth of the force and moment tolerances. A solution that
// stalls (the cycle limit, a breakdown, or a non-finite iterate) is replaced
// by a factorisation of the same matrix, whose factors then precondition the
// next ones.
CaseOutcome iterate_load_case(fem::PileSystemMatrix& a, fem::PileSystemSolver& solver, std::span<const double> f,
                              int load_case, const IterationLimits& limits, const CaseSteps& steps,
                              OtherImbalances& other, DiagnosticSink& sink);

// The vectors the iterations of a case work in, of the pile system's size:
// kept by the caller from case to case, so that a case neither allocates
// nor clears them again (at a few hundred kilobytes each, a fresh array
// costs its pages' first touch every case). After a case, `residual` holds
// its out-of-balance vector at its last displacements, until the next case.
struct CaseWork {
  std::vector<double> residual;
  std::vector<double> x, b, r, q;  // the conjugate gradients' own
};
CaseOutcome iterate_load_case(fem::PileSystemMatrix& a, fem::PileSystemSolver& solver, std::span<const double> f,
                              int load_case, const IterationLimits& limits, const CaseSteps& steps,
                              OtherImbalances& other, DiagnosticSink& sink, CaseWork& work);

// The message of a load case whose coupled soil flexibility has `pivots`
// negative pivots: where the half-space terms between the piles outweigh
// the piles' own soil flexibility (their p-y and t-z springs), the soil
// stiffness, its inverse, pushes the piles along with their displacement in
// some mode, and the group can move against its load.
std::vector<std::string> soil_flexibility_warning(int load_case, int pivots);

// The console line of an out-of-balance measure's place: pile, node (both
// from 1) and the direction letter of 0-based equation e.
struct EquationPlace {
  int pile = 0;
  int node = 0;
  char direction = ' ';
};
EquationPlace equation_place(int e, int nodes_per_pile);

}  // namespace zandor::analysis
