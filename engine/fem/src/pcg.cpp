#include "zandor/fem/pcg.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <random>

#include "zandor/common/fortran_format.h"
#include "zandor/common/run_stop.h"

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

void write_cycles(EngineIo& io, int cycles) { write_list(io.screen, {"# cycles= ", cycles}); }

}  // namespace

int build_preconditioner_profile(std::span<const double> a, std::span<double> ap,
                                 std::span<const int> diag, std::span<int> diagp,
                                 int nodes_per_pile) {
  assert(nodes_per_pile >= 1);
  assert(diagp.size() >= diag.size());
  const int neq = static_cast<int>(diag.size());
  const int pile_block = 6 * nodes_per_pile;
  int pos = -1;
  for (int j = 0; j < neq; ++j) {
    const int h = skyline_height(diag, j);
    const bool whole = j % pile_block < 6;
    const int k = whole ? h : std::min(h, band_terms);
    const auto from = static_cast<std::ptrdiff_t>(diag[j]) - k + 1;
    assert(ap.size() >= static_cast<std::size_t>(pos + 1 + k));
    std::copy_n(a.begin() + from, k, ap.begin() + (pos + 1));
    pos += k;
    diagp[j] = pos;
  }
  return pos + 1;
}

PcgResult pcg_solve(std::span<double> ap, std::span<double> x, std::span<double> b,
                    std::span<const double> a, std::span<const int> diag,
                    std::span<const int> diagp, std::span<double> r, std::span<double> q,
                    PcgStart start, EngineIo& io) {
  const std::size_t neq = diag.size();
  assert(x.size() >= neq && b.size() >= neq && r.size() >= neq && q.size() >= neq);
  x = x.first(neq);
  b = b.first(neq);
  r = r.first(neq);
  q = q.first(neq);
  const int ne = static_cast<int>(neq);
  PcgResult result;

  if (start == PcgStart::random) {
    std::minstd_rand gen(12345);
    std::uniform_real_distribution<double> value(0.0, 1.0);
    for (double& t : x) t = value(gen);
  }
  skyline_matvec(r, a, x, diag);
  for (std::size_t i = 0; i < neq; ++i) q[i] = b[i] - r[i];
  std::copy(q.begin(), q.end(), r.begin());
  result.preconditioner =
      solve_skyline(ap, r, diagp, ne, 1, SolveMode::all, PivotCheck::report, &io);
  std::copy(r.begin(), r.end(), b.begin());  // the search direction d lives in b
  const std::span<double> d = b;
  double rho = dot_product(q, r);
  if (rho == 0.0) {
    // Nothing to correct (or nothing the preconditioner can see): stop
    // before the first cycle would divide zero by zero.
    result.stop = all_zero(q) ? PcgStop::exact : PcgStop::breakdown;
    if (result.stop == PcgStop::exact) write_cycles(io, 0);
    return result;
  }

  for (int cycle = 1; cycle <= cycle_cap; ++cycle) {
    result.cycles = cycle;
    skyline_matvec(r, a, d, diag);
    const double curvature = dot_product(d, r);
    if (curvature == 0.0) {
      result.stop = PcgStop::breakdown;
      return result;
    }
    const double alpha = rho / curvature;
    double s1 = 0.0, s2 = 0.0;
    for (std::size_t i = 0; i < neq; ++i) {
      const double step = alpha * d[i];
      x[i] += step;
      q[i] -= alpha * r[i];
      s1 += step * step;
      s2 += x[i] * x[i];
    }
    std::copy(q.begin(), q.end(), r.begin());
    solve_skyline(ap, r, diagp, ne, 1, SolveMode::reduce, PivotCheck::none, nullptr);
    solve_skyline(ap, r, diagp, ne, 1, SolveMode::back_substitute, PivotCheck::none, nullptr);
    const double rho_old = rho;
    rho = dot_product(q, r);
    const double beta = rho / rho_old;
    for (std::size_t i = 0; i < neq; ++i) d[i] = r[i] + beta * d[i];
    if (rho == 0.0) {
      // The next cycle would have no direction; x is as good as it gets.
      result.stop = all_zero(q) ? PcgStop::exact : PcgStop::breakdown;
      if (result.stop == PcgStop::exact) write_cycles(io, cycle);
      return result;
    }
    if (s2 > 0.0 && std::sqrt(std::abs(s1)) / std::sqrt(std::abs(s2)) < step_tolerance) {
      result.stop = PcgStop::converged;
      write_cycles(io, cycle);
      return result;
    }
  }
  result.stop = PcgStop::cycle_cap;
  return result;
}

}  // namespace zandor::fem
