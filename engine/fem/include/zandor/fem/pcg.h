#pragma once
// Preconditioned conjugate gradients for the pile system, with an incomplete
// copy of the system's skyline matrix (a narrow band plus the pile-head
// columns) as the preconditioner.
#include <span>

#include "zandor/fem/skyline.h"

namespace zandor {
struct EngineIo;
}

namespace zandor::fem {

// Copies the truncated profile of K = (a, diag) into Kp = (ap, diagp), both of
// NEQ = diag.size() equations, and returns the number of terms of ap. Every
// column keeps its min(height, 12) terms nearest the diagonal, except the
// six columns of each pile head (column c with c mod 6N < 6, N nodes per
// pile), which the condensed superstructure couples with every pile and
// which are copied whole. ap must have room for the terms of a.
int build_preconditioner_profile(std::span<const double> a, std::span<double> ap,
                                 std::span<const int> diag, std::span<int> diagp,
                                 int nodes_per_pile);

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
  SkylineSolveResult preconditioner;  // what the factorisation of Kp met
  bool converged() const { return stop == PcgStop::converged || stop == PcgStop::exact; }
};

// Solves K x = b by conjugate gradients preconditioned with Kp (Hestenes and
// Stiefel 1952; Golub and Van Loan, Matrix Computations, 4th ed., alg. 11.5.1).
// ap and diagp come straight from build_preconditioner_profile; ap is
// factorised in place (zero pivots reported through io). Stops when
// |alpha d| / |x| < 1.0E-5 (the tolerance a 4-byte real), writing
// "# cycles= " with the cycle count to the screen, or after 100 cycles
// silently. On return x holds the solution, q the residual as the recurrence
// carries it, r the last preconditioned residual and b the last search
// direction. All vectors have NEQ terms.
PcgResult pcg_solve(std::span<double> ap, std::span<double> x, std::span<double> b,
                    std::span<const double> a, std::span<const int> diag,
                    std::span<const int> diagp, std::span<double> r, std::span<double> q,
                    PcgStart start, EngineIo& io);

}  // namespace zandor::fem
