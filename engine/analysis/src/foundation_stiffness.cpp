/*
 * Measures the foundation's flexibility at up to six reference equations and inverts it into a
 * stiffness. foundation_flexibility loads each held direction in turn. Each load passes through
 * the condensed superstructure onto the pile heads and through the pile system, and is recovered
 * back up to the reference displacements. foundation_stiffness checks that flexibility's diagonal,
 * inverts it with invert_symmetric and zeroes negligible couplings. The pile matrix passed to
 * foundation_flexibility holds its factors afterwards.
 */
#include "zandor/analysis/foundation_stiffness.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "zandor/fem/solver_report.h"

namespace zandor::analysis {

namespace {

// Column-major index of term (i, j) in an n x n array, computed in size_t.
std::size_t at(int i, int j, int n) { return static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * n; }

}  // namespace

InversionOutcome invert_symmetric(std::span<double> a, int n) {
  assert(static_cast<int>(a.size()) >= n * n);
  double scale = 0.0;
  for (int k = 0; k < n; ++k) scale = std::max(scale, std::abs(a[at(k, k, n)]));
  // Pivots are judged against the largest diagonal magnitude: with a largest diagonal of 100, a
  // pivot up to about 1.4E-12 counts as zero.
  const double tiny = 64.0 * std::numeric_limits<double>::epsilon() * scale;
  // Gauss-Jordan on a symmetric matrix: after pivot k the column k holds
  // -A(.,k)/p and the pivot -1/p, so the last sign change gives the inverse.
  for (int k = 0; k < n; ++k) {
    const double p = a[at(k, k, n)];
    // Pivots are taken down the diagonal without interchanges; the first non-finite or negligible
    // one returns its index and value with a partly eliminated. An all-zero diagonal fails at k =
    // 0.
    if (!std::isfinite(p) || std::abs(p) <= tiny || scale == 0.0) return {k, p};
    for (int j = 0; j < n; ++j) {
      if (j == k) continue;
      const double t = a[at(j, k, n)] / p;
      for (int m = j; m < n; ++m) {
        if (m == k) continue;
        a[at(j, m, n)] -= t * a[at(k, m, n)];
        a[at(m, j, n)] = a[at(j, m, n)];
      }
    }
    for (int j = 0; j < n; ++j) {
      if (j == k) continue;
      const double t = a[at(j, k, n)] / p;
      a[at(j, k, n)] = t;
      a[at(k, j, n)] = t;
    }
    a[at(k, k, n)] = -1.0 / p;
  }
  for (int i = 0; i < n * n; ++i) a[static_cast<std::size_t>(i)] = -a[static_cast<std::size_t>(i)];
  return {};
}

FoundationFlexibility foundation_flexibility(CondensedSuperstructure& s, fem::SkylineStorage& piles,
                                             std::span<const int> pile_top_dofs,
                                             const std::array<int, 6>& reference, DiagnosticSink* solver_sink) {
  FoundationFlexibility out;
  for (int d = 0; d < 6; ++d) {
    // Only directions with a reference equation are measured: reference {-1, 5, 7, -1, -1, 12}
    // gives a 3 x 3 flexibility over directions 1, 2 and 5.
    if (reference[static_cast<std::size_t>(d)] >= 0) out.dofs.push_back(d);
  }
  const int n = static_cast<int>(out.dofs.size());
  out.flexibility.assign(static_cast<std::size_t>(n) * n, 0.0);

  const int npile = piles.neq();
  // Factorised once, in place; every pile solve below reuses these factors.
  const auto factored = fem::solve_skyline(piles.values(), {}, piles.diag(), npile, 0, fem::SolveMode::factor,
                                           fem::PivotCheck::report);
  if (solver_sink != nullptr) fem::report_skyline_messages(*solver_sink, factored.messages);

  std::vector<double> v(static_cast<std::size_t>(s.neq));
  std::vector<double> w(static_cast<std::size_t>(npile));
  // Retained equations past the pile-top list pass no load to the piles.
  const int tops = std::min(s.m, static_cast<int>(pile_top_dofs.size()));
  // A small load, read back per unit load: the displacements stay small
  // against the coordinates for any later use of the vectors.
  const double load = 0.01;
  for (int j = 0; j < n; ++j) {
    std::fill(v.begin(), v.end(), 0.0);
    std::fill(w.begin(), w.end(), 0.0);
    v[static_cast<std::size_t>(reference[static_cast<std::size_t>(out.dofs[static_cast<std::size_t>(j)])])] = load;
    // Reduction over the s.ne eliminated equations leaves in the retained entries of v the loads
    // handed to the pile heads below.
    fem::solve_skyline(s.matrix.values(), v, s.matrix.diag(), s.ne, 1, fem::SolveMode::reduce,
                       fem::PivotCheck::none, &s.index);
    for (int i = 0; i < tops; ++i) {
      const int e = pile_top_dofs[static_cast<std::size_t>(i)];
      if (e >= 0 && e < npile) w[static_cast<std::size_t>(e)] = v[static_cast<std::size_t>(s.ne + i)];
    }
    // Reduction then back-substitution with the pile factors gives the pile displacements under
    // those head loads.
    fem::solve_skyline(piles.values(), w, piles.diag(), npile, 1, fem::SolveMode::reduce, fem::PivotCheck::none);
    fem::solve_skyline(piles.values(), w, piles.diag(), npile, 1, fem::SolveMode::back_substitute,
                       fem::PivotCheck::none);
    // A retained equation without a pile head under it has nothing to move it.
    for (int i = 0; i < s.m; ++i) {
      const int e = i < tops ? pile_top_dofs[static_cast<std::size_t>(i)] : -1;
      v[static_cast<std::size_t>(s.ne + i)] = e >= 0 && e < npile ? w[static_cast<std::size_t>(e)] : 0.0;
    }
    // With the head displacements set, back-substitution recovers every superstructure
    // displacement.
    fem::solve_skyline(s.matrix.values(), v, s.matrix.diag(), s.ne, 1, fem::SolveMode::back_substitute,
                       fem::PivotCheck::none, &s.index);
    for (int m = 0; m < n; ++m) {
      const int e = reference[static_cast<std::size_t>(out.dofs[static_cast<std::size_t>(m)])];
      // Reference displacements per unit load: 0.0003 under the 0.01 load gives 0.03.
      out.flexibility[at(m, j, n)] = v[static_cast<std::size_t>(e)] / load;
    }
  }
  for (int j = 0; j < n; ++j) {
    for (int m = 0; m < j; ++m) {
      // Averaging the halves makes the matrix symmetric for invert_symmetric: 0.030 and 0.032 both
      // become 0.031.
      const double mean = 0.5 * (out.flexibility[at(m, j, n)] + out.flexibility[at(j, m, n)]);
      out.flexibility[at(m, j, n)] = mean;
      out.flexibility[at(j, m, n)] = mean;
    }
  }
  return out;
}

FoundationStiffness foundation_stiffness(std::span<const double> flexibility, int n) {
  FoundationStiffness out;
  for (int k = 0; k < n; ++k) {
    // A zero, negative or NaN diagonal stops before the inversion, recording its index; stiffness
    // is not set.
    if (!(flexibility[at(k, k, n)] > 0.0)) {
      out.nonpositive_diagonal = k;
      return out;
    }
  }
  std::vector<double> a(flexibility.begin(), flexibility.begin() + static_cast<std::ptrdiff_t>(n) * n);
  // A copy is inverted, so the flexibility passed in is kept; a failed pivot returns with no
  // stiffness.
  out.inversion = invert_symmetric(a, n);
  if (!out.inversion.ok()) return out;
  double smallest = std::numeric_limits<double>::infinity();
  for (int k = 0; k < n; ++k) smallest = std::min(smallest, std::abs(a[at(k, k, n)]));
  // The cut-off keeps the 4-byte value of 1.0E-4 the printed matrices have
  // always been cleaned with.
  const double threshold = smallest * static_cast<double>(1.0E-4f);
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      // With a smallest diagonal of 500 the cut-off is about 0.05, so an off-diagonal 0.03 becomes
      // 0.0; diagonal terms are never cleared.
      if (i != j && std::abs(a[at(i, j, n)]) <= threshold) a[at(i, j, n)] = 0.0;
    }
  }
  out.stiffness = std::move(a);
  return out;
}

}  // namespace zandor::analysis
