#pragma once
// Preconditioned conjugate gradients for the pile system, with an incomplete
// copy of the system's skyline matrix (a narrow band plus the pile-head
// columns) as the preconditioner.
#include <functional>
#include <span>

#include "zandor/fem/pile_equation_order.h"
#include "zandor/fem/skyline.h"

namespace zandor::fem {

// The pile system K = (a, diag) as the iteration reads it.
struct SkylineMatrixView {
  std::span<const double> a;
  std::span<const int> diag;  // NEQ = diag.size()
};

// The preconditioner Kp: room for as many terms as K has, and NEQ addresses.
struct PreconditionerStore {
  std::span<double> a;
  std::span<int> diag;
};

// Copies the truncated profile of K into Kp and returns the number of terms
// of Kp. Every column keeps its min(height, 12) terms nearest the diagonal,
// except the six columns of each pile head (PileEquationOrder::head_columns),
// which the condensed superstructure couples with every pile and which are
// copied whole.
int build_preconditioner_profile(SkylineMatrixView k, PreconditionerStore kp, HeadColumns heads);

// The vectors of one iteration, NEQ terms each.
struct PcgVectors {
  std::span<double> x;  // in: the start (PcgStart::from_x); out: the solution
  std::span<double> b;  // in: the right-hand side; out: the last search direction
  std::span<double> r;  // work; out: the last preconditioned residual
  std::span<double> q;  // work; out: the residual as the recurrence carries it
};

enum class PcgStart {
  random,  // x is first filled with pseudo-random values
  from_x,  // x holds the start (the previous iteration's solution)
};

enum class PcgStop {
  converged,  // the last correction was below 1.0E-5 of the new solution
  exact,      // the residual vanished exactly
  cycle_cap,  // 100 cycles without convergence; x holds the last iterate
  breakdown,  // a zero curvature d.Kd or a zero preconditioned residual q.z
              // with a non-zero residual (K or Kp not positive definite)
};

struct PcgResult {
  int cycles = 0;
  PcgStop stop = PcgStop::cycle_cap;
  SkylineSolveResult preconditioner;  // what the factorisation of Kp met (checked)
  bool converged() const { return stop == PcgStop::converged || stop == PcgStop::exact; }
};

// The operators of a conjugate-gradient solution: y := K x for the
// symmetric positive definite K, and r := M^-1 r for a preconditioner M
// near K (both x and y of NEQ terms). `close_enough`, when given, is asked
// whenever a cycle meets the step test, with the residual q = b - K x and
// x: the iteration stops there only when it says yes.
struct PcgOperators {
  std::function<void(std::span<const double> x, std::span<double> y)> multiply;
  std::function<void(std::span<double> r)> precondition;
  std::function<bool(std::span<const double> q, std::span<const double> x)> close_enough;
};

// Solves K x = b by preconditioned conjugate gradients (Hestenes and Stiefel
// 1952; Golub and Van Loan, Matrix Computations, 4th ed., alg. 11.5.1), NEQ
// = v.x.size(). The cycle and its stop are those of pcg_solve below: at most
// 100 cycles, converged when |alpha d| / |x| < 1.0E-5 (and close_enough
// agrees); the vectors hold on return what pcg_solve says they hold.
PcgResult conjugate_gradients(const PcgOperators& op, PcgVectors v, PcgStart start);

// Solves K x = b by conjugate gradients preconditioned with Kp (Hestenes and
// Stiefel 1952; Golub and Van Loan, Matrix Computations, 4th ed., alg. 11.5.1).
// kp comes straight from build_preconditioner_profile and is factorised in
// place, its zero pivots checked and returned in result.preconditioner.
// Stops when |alpha d| / |x| < 1.0E-5 (the tolerance a 4-byte real), or
// after 100 cycles; report_pcg_result (solver_report.h) prints the
// preconditioner's messages and, on convergence, the cycle count.
PcgResult pcg_solve(SkylineMatrixView k, PreconditionerStore kp, PcgVectors v, PcgStart start);

}  // namespace zandor::fem
