#include "zandor/fem/pcg.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <random>
#include <vector>


namespace zandor::fem {

namespace {

// Terms kept per column of the preconditioner outside the pile heads: two
// nodes of six degrees of freedom, the reach of a pile element.
constexpr int band_terms = 12;
constexpr int cycle_cap = 100;
// The convergence threshold is a 4-byte real in the original program's
// arithmetic; widened exactly so that runs stop at the same cycle.
const double step_tolerance = static_cast<double>(1.0E-5f);

bool all_zero(std::span<const double> v) {
  return std::all_of(v.begin(), v.end(), [](double t) { return t == 0.0; });
}

}  // namespace

int build_preconditioner_profile(SkylineMatrixView k, PreconditionerStore kp, HeadColumns heads) {
  assert(kp.diag.size() >= k.diag.size());
  const int neq = static_cast<int>(k.diag.size());
  int pos = -1;
  for (int j = 0; j < neq; ++j) {
    const int h = skyline_height(k.diag, j);
    const int kept = heads.contains(j) ? h : std::min(h, band_terms);
    const auto from = static_cast<std::ptrdiff_t>(k.diag[j]) - kept + 1;
    assert(kp.a.size() >= static_cast<std::size_t>(pos + 1 + kept));
    std::copy_n(k.a.begin() + from, kept, kp.a.begin() + (pos + 1));
    pos += kept;
    kp.diag[j] = pos;
  }
  return pos + 1;
}

PcgResult conjugate_gradients(const PcgOperators& op, PcgVectors v, PcgStart start) {
  const std::size_t neq = v.x.size();
  assert(v.b.size() >= neq && v.r.size() >= neq && v.q.size() >= neq);
  const std::span<double> x = v.x, b = v.b.first(neq), r = v.r.first(neq), q = v.q.first(neq);
  PcgResult result;

  if (start == PcgStart::random) {
    std::minstd_rand gen(12345);
    std::uniform_real_distribution<double> value(0.0, 1.0);
    for (double& t : x) t = value(gen);
  }
  op.multiply(x, r);
  for (std::size_t i = 0; i < neq; ++i) q[i] = b[i] - r[i];
  std::copy(q.begin(), q.end(), r.begin());
  op.precondition(r);
  std::copy(r.begin(), r.end(), b.begin());  // the search direction d lives in b
  const std::span<double> d = b;
  double rho = dot_product(q, r);
  if (rho == 0.0) {
    // Nothing to correct (or nothing the preconditioner can see): stop
    // before the first cycle would divide zero by zero.
    result.stop = all_zero(q) ? PcgStop::exact : PcgStop::breakdown;
    return result;
  }

  for (int cycle = 1; cycle <= cycle_cap; ++cycle) {
    result.cycles = cycle;
    op.multiply(d, r);
    const double curvature = dot_product(d, r);
    if (curvature == 0.0) {
      result.stop = PcgStop::breakdown;
      return result;
    }
    const double alpha = rho / curvature;
    double s1 = 0.0, s2 = 0.0;
    // r goes on as the copy of the new residual q that the preconditioner
    // works on, written in the same pass.
    for (std::size_t i = 0; i < neq; ++i) {
      const double step = alpha * d[i];
      x[i] += step;
      q[i] -= alpha * r[i];
      r[i] = q[i];
      s1 += step * step;
      s2 += x[i] * x[i];
    }
    op.precondition(r);
    const double rho_old = rho;
    rho = dot_product(q, r);
    const double beta = rho / rho_old;
    for (std::size_t i = 0; i < neq; ++i) d[i] = r[i] + beta * d[i];
    if (rho == 0.0) {
      // The next cycle would have no direction; x is as good as it gets.
      result.stop = all_zero(q) ? PcgStop::exact : PcgStop::breakdown;
      return result;
    }
    if (s2 > 0.0 && std::sqrt(std::abs(s1)) / std::sqrt(std::abs(s2)) < step_tolerance &&
        (!op.close_enough || op.close_enough(q, x))) {
      result.stop = PcgStop::converged;
      return result;
    }
  }
  result.stop = PcgStop::cycle_cap;
  return result;
}

PcgResult pcg_solve(SkylineMatrixView k, PreconditionerStore kp, PcgVectors v, PcgStart start) {
  const std::size_t neq = k.diag.size();
  assert(v.x.size() >= neq && v.b.size() >= neq && v.r.size() >= neq && v.q.size() >= neq);
  const std::span<const int> diagp = kp.diag.first(neq);
  const int ne = static_cast<int>(neq);
  SkylineRunIndex runs;  // where the preconditioner's factors are non-zero
  std::vector<double> none;
  const SkylineSolveResult factors =
      solve_skyline(kp.a, none, diagp, ne, 0, SolveMode::factor, PivotCheck::report, &runs);
  const PcgOperators op{
      [&k](std::span<const double> x, std::span<double> y) { skyline_matvec(y, k.a, x, k.diag); },
      [&](std::span<double> r) {
        solve_skyline(kp.a, r, diagp, ne, 1, SolveMode::reduce, PivotCheck::none, &runs);
        solve_skyline(kp.a, r, diagp, ne, 1, SolveMode::back_substitute, PivotCheck::none, &runs);
      },
      {}};
  PcgResult result = conjugate_gradients(op, {v.x.first(neq), v.b, v.r, v.q}, start);
  result.preconditioner = factors;
  return result;
}

}  // namespace zandor::fem
