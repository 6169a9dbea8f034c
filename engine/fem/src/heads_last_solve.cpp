/*
 * Re-solves a symmetric skyline system with each pile's six head equations moved to the end, after
 * every other equation. The constructor builds the permutation (equation_ gives the old equation
 * at each new place, position_ the reverse), the smaller profile of the reordered matrix and map_,
 * which sends each old skyline term to its new address or to -1 when the coupling is dropped.
 * solve scatters the matrix through map_, permutes the right-hand side in and the solution and
 * pivot reports back out. When a dropped coupling holds a non-zero term, it solves the original
 * profile instead.
 */
#include "zandor/fem/heads_last_solve.h"

#include <algorithm>

namespace zandor::fem {

namespace {
std::size_t ix(std::int64_t i) { return static_cast<std::size_t>(i); }
}  // namespace

HeadsLastSolve::HeadsLastSolve(std::span<const int> diag, int nodes_per_pile) : diag_(diag) {
  const int n = static_cast<int>(diag.size());
  const int per_pile = 6 * nodes_per_pile;
  position_.assign(ix(n), 0);
  equation_.assign(ix(n), 0);
  // Pile p's head is its first six equations; a head couples with another
  // pile's head, never with the rest of another pile.
  auto pile_of = [per_pile](int e) { return e / per_pile; };
  auto is_head = [per_pile](int e) { return e % per_pile < 6; };
  int next = 0;
  // Two passes keep the original order within each group. With nodes_per_pile 2 (per_pile 12) and
  // n 24, the new order is 6–11, 18–23, then 0–5, 12–17, so position_[0] is 12.
  for (int e = 0; e < n; ++e) {
    if (!is_head(e)) equation_[ix(next++)] = e;
  }
  for (int e = 0; e < n; ++e) {
    if (is_head(e)) equation_[ix(next++)] = e;
  }
  for (int k = 0; k < n; ++k) position_[ix(equation_[ix(k)])] = k;

  // Only terms this predicate admits are carried into the new profile; the rest are checked in
  // solve and must be zero.
  auto allowed = [&](int i, int j) {
    return pile_of(i) == pile_of(j) || is_head(i) == is_head(j);
  };
  // low[c] is the topmost new row holding a term in new column c, starting at the diagonal;
  // profile_addresses turns it into the new diagonal addresses and the term count.
  std::vector<int> low(ix(n));
  for (int k = 0; k < n; ++k) low[ix(k)] = k;
  for (int j = 0; j < n; ++j) {
    for (int i = skyline_top_row(diag, j); i < j; ++i) {
      if (!allowed(i, j)) continue;
      const int r = std::min(position_[ix(i)], position_[ix(j)]);
      const int c = std::max(position_[ix(i)], position_[ix(j)]);
      low[ix(c)] = std::min(low[ix(c)], r);
    }
  }
  new_diag_.assign(ix(n), 0);
  const int terms = profile_addresses(new_diag_, low);
  terms_.assign(ix(terms), 0.0);
  rhs_.assign(ix(n), 0.0);
  // Old positions left at -1 are the dropped couplings that solve tests for non-zero values.
  map_.assign(ix(skyline_terms(diag)), -1);
  for (int j = 0; j < n; ++j) {
    for (int i = skyline_top_row(diag, j); i <= j; ++i) {
      if (!allowed(i, j)) continue;
      const int r = std::min(position_[ix(i)], position_[ix(j)]);
      const int c = std::max(position_[ix(i)], position_[ix(j)]);
      map_[ix(skyline_position(diag, i, j))] = skyline_position(new_diag_, r, c);
    }
  }
}

SkylineSolveResult HeadsLastSolve::solve(std::span<const double> a, std::span<double> v, PivotCheck check) {
  const int n = static_cast<int>(diag_.size());
  std::fill(terms_.begin(), terms_.end(), 0.0);
  bool fits = true;
  // The scan stops at the first non-zero dropped term, leaving terms_ partly filled; the fallback
  // does not use it.
  for (std::size_t k = 0; k < map_.size(); ++k) {
    if (map_[k] >= 0) {
      terms_[ix(map_[k])] = a[k];
    } else if (a[k] != 0.0) {
      fits = false;
      break;
    }
  }
  if (!fits) {
    // The fallback works on a copy, so the caller's matrix is never factored in place.
    copy_.assign(a.begin(), a.end());
    return solve_skyline(copy_, v, diag_, n, 1, SolveMode::all, check);
  }
  for (int e = 0; e < n; ++e) rhs_[ix(position_[ix(e)])] = v[ix(e)];
  SkylineSolveResult out = solve_skyline(terms_, rhs_, new_diag_, n, 1, SolveMode::all, check);
  for (int e = 0; e < n; ++e) v[ix(e)] = rhs_[ix(position_[ix(e)])];
  // Messages carry new equation numbers, so each is translated back to the caller's numbering.
  for (auto& m : out.messages) m.equation = equation_[ix(m.equation)];
  if (out.first_zero_pivot >= 0) {
    // The lowest pile-system equation among the zero pivots is not known in
    // the new order; the first one met names it.
    out.first_zero_pivot = equation_[ix(out.first_zero_pivot)];
  }
  return out;
}

}  // namespace zandor::fem
