#include "zandor/fem/coupled_soil_solve.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>

#include "openblas.h"

namespace zandor::fem {

namespace {
std::size_t ix(std::int64_t i) { return static_cast<std::size_t>(i); }

// The LDL^T of the skyline, U^T D U with U unit upper, over the full m x m
// matrix a (column by column, its upper triangle): the same reduction
// without interchanges, by blocks of nb columns. A block's own columns are
// reduced as the skyline reduces a column; its rows right of it become
// G = U_KK^-T A_KJ (dtrsm), U_KJ = D_K^-1 G, and the rest of the upper
// triangle takes A_JJ - G^T U_KJ (dgemm, one block column at a time). The
// pivots D stay on the diagonal. False at an exact zero pivot (the
// skyline's to report) or one that is not a number; `nonpositive` counts
// the pivots below zero.
bool factor_ldlt(const Lapack& lp, double* a, int m, std::vector<double>& g, int& nonpositive) {
  constexpr int nb = 96;
  const char upper = 'U', left = 'L', trans = 'T', no_trans = 'N', unit = 'U';
  const double one = 1.0, minus_one = -1.0;
  auto at = [a, m](int i, int j) -> double& { return a[ix(j) * ix(m) + ix(i)]; };
  nonpositive = 0;
  g.resize(ix(nb) * ix(m));
  for (int k0 = 0; k0 < m; k0 += nb) {
    const int kb = std::min(nb, m - k0);
    for (int j = k0; j < k0 + kb; ++j) {
      double* col = &at(0, j);
      for (int i = k0 + 1; i < j; ++i) {
        const double* ci = &at(0, i);
        double sum = 0.0;
        for (int r = k0; r < i; ++r) sum += ci[r] * col[r];
        col[i] -= sum;
      }
      double s = 0.0;
      for (int r = k0; r < j; ++r) {
        const double gr = col[r];
        const double t = gr / at(r, r);
        col[r] = t;
        s += t * gr;
      }
      col[j] -= s;
      if (col[j] == 0.0 || std::isnan(col[j])) return false;
      if (col[j] < 0.0) ++nonpositive;
    }
    const int j0 = k0 + kb;
    const int rest = m - j0;
    if (rest == 0) break;
    double* akj = &at(k0, j0);
    lp.dtrsm(&left, &upper, &trans, &unit, &kb, &rest, &one, &at(k0, k0), &m, akj, &m, 1, 1, 1, 1);
    for (int c = 0; c < rest; ++c) {
      double* from = akj + ix(c) * ix(m);
      double* to = g.data() + ix(c) * ix(kb);
      for (int r = 0; r < kb; ++r) {
        to[r] = from[r];
        from[r] /= at(k0 + r, k0 + r);
      }
    }
    for (int c0 = 0; c0 < rest; c0 += nb) {
      const int cb = std::min(nb, rest - c0);
      const int rows = c0 + cb;
      lp.dgemm(&trans, &no_trans, &rows, &cb, &kb, &minus_one, g.data(), &kb, akj + ix(c0) * ix(m), &m, &one,
               &at(j0, j0 + c0), &m, 1, 1);
    }
  }
  return true;
}

// u := S^-1 u with the factors of factor_ldlt.
void solve_ldlt(const Lapack& lp, const double* a, int m, double* u) {
  const char upper = 'U', trans = 'T', no_trans = 'N', unit = 'U';
  const int inc = 1;
  lp.dtrsv(&upper, &trans, &unit, &m, a, &m, u, &inc, 1, 1, 1);
  for (int i = 0; i < m; ++i) u[i] /= a[ix(i) * ix(m) + ix(i)];
  lp.dtrsv(&upper, &no_trans, &unit, &m, a, &m, u, &inc, 1, 1, 1);
}

}  // namespace

CoupledSoilSolve::CoupledSoilSolve(std::span<const int> diag, int nodes_per_pile,
                                   std::span<const int> soil_equations)
    : diag_(diag) {
  const int n = static_cast<int>(diag.size());
  per_pile_ = 6 * nodes_per_pile;
  assert(per_pile_ > 0 && n % per_pile_ == 0);
  piles_ = n / per_pile_;
  dense_.assign(ix(n), 0);
  for (const int e : soil_equations) {
    assert(e >= 0 && e < n);
    dense_[ix(e)] = 1;
  }
  for (int e = 0; e < n; ++e) {
    if (e % per_pile_ < 6) dense_[ix(e)] = 1;
  }
  place_.assign(ix(n), 0);
  r_start_.assign(ix(piles_) + 1, 0);
  d_start_.assign(ix(piles_) + 1, 0);
  u_at_.assign(ix(piles_), 0);
  w_at_.assign(ix(piles_), 0);
  std::size_t words = 0;
  for (int p = 0; p < piles_; ++p) {
    r_start_[ix(p)] = static_cast<int>(r_eq_.size());
    d_start_[ix(p)] = static_cast<int>(d_eq_.size());
    int r = 0;
    for (int e = p * per_pile_; e < (p + 1) * per_pile_; ++e) {
      if (dense_[ix(e)]) {
        place_[ix(e)] = static_cast<int>(d_eq_.size());
        d_eq_.push_back(e);
      } else {
        place_[ix(e)] = r++;
        r_eq_.push_back(e);
      }
    }
    const std::size_t d = d_eq_.size() - ix(d_start_[ix(p)]);
    u_at_[ix(p)] = words;
    w_at_[ix(p)] = words + ix(r) * ix(r);
    words += ix(r) * (ix(r) + d);
  }
  r_start_[ix(piles_)] = static_cast<int>(r_eq_.size());
  d_start_[ix(piles_)] = static_cast<int>(d_eq_.size());
  m_ = static_cast<int>(d_eq_.size());
  next_d_.assign(ix(n), m_);
  for (int e = n - 1, next = m_; e >= 0; --e) {
    if (dense_[ix(e)]) next = place_[ix(e)];
    next_d_[ix(e)] = next;
  }
  blocks_.assign(words, 0.0);
  s_.assign(ix(m_) * ix(m_), 0.0);
  rhs_d_.assign(ix(m_), 0.0);
  rhs_r_.assign(r_eq_.size(), 0.0);
}

bool CoupledSoilSolve::gather(std::span<const double> a) {
  std::fill(blocks_.begin(), blocks_.end(), 0.0);
  for (int p = 0; p < piles_; ++p) {
    const int first = p * per_pile_;
    const int r = r_start_[ix(p) + 1] - r_start_[ix(p)];
    const int d0 = d_start_[ix(p)];
    double* u = blocks_.data() + u_at_[ix(p)];
    double* w = blocks_.data() + w_at_[ix(p)];
    for (int j = first; j < first + per_pile_; ++j) {
      const int top = skyline_top_row(diag_, j);
      const double* col = a.data() + (static_cast<std::ptrdiff_t>(diag_[ix(j)]) - j);
      const int own = std::max(top, first);
      if (dense_[ix(j)]) {
        // A column of S: the D rows of its profile; the D rows above the
        // profile are zeros of the matrix.
        const int c = place_[ix(j)];
        double* s = s_.data() + ix(c) * ix(m_);
        std::fill(s, s + next_d_[ix(top)], 0.0);
        for (int i = top; i < own; ++i) {
          if (dense_[ix(i)]) {
            s[place_[ix(i)]] = col[i];
          } else if (col[i] != 0.0) {
            return false;
          }
        }
        double* wc = w + ix(c - d0) * ix(r);
        for (int i = own; i <= j; ++i) {
          if (dense_[ix(i)]) {
            s[place_[ix(i)]] = col[i];
          } else {
            wc[place_[ix(i)]] = col[i];
          }
        }
      } else {
        const int c = place_[ix(j)];
        for (int i = top; i < own; ++i) {
          if (col[i] != 0.0) return false;
        }
        double* uc = u + ix(c) * ix(r);
        for (int i = own; i <= j; ++i) {
          if (dense_[ix(i)]) {
            w[ix(place_[ix(i)] - d0) * ix(r) + ix(c)] = col[i];
          } else {
            uc[place_[ix(i)]] = col[i];
          }
        }
      }
    }
  }
  return true;
}

bool CoupledSoilSolve::condense() {
  const Lapack* lp = lapack();
  if (lp == nullptr) return false;
  const char upper = 'U', left = 'L', trans = 'T', non_unit = 'N';
  const double one = 1.0, minus_one = -1.0;
  int info = 0;
  for (int p = 0; p < piles_; ++p) {
    const int r = r_start_[ix(p) + 1] - r_start_[ix(p)];
    const int d0 = d_start_[ix(p)];
    const int d = d_start_[ix(p) + 1] - d0;
    if (r == 0) continue;
    double* u = blocks_.data() + u_at_[ix(p)];
    double* w = blocks_.data() + w_at_[ix(p)];
    lp->dpotrf(&upper, &r, u, &r, &info, 1);
    if (info != 0) return false;
    lp->dtrsm(&left, &upper, &trans, &non_unit, &r, &d, &one, u, &r, w, &r, 1, 1, 1, 1);
    lp->dsyrk(&upper, &trans, &d, &r, &minus_one, w, &r, &one, s_.data() + ix(d0) * ix(m_) + ix(d0), &m_, 1, 1);
  }
  return true;
}

bool CoupledSoilSolve::factorise(std::span<const double> a) {
  if (!condense()) return false;
  const Lapack& lp = *lapack();
  // Positive definite in a sound model whose soil stiffness is: Cholesky.
  // Otherwise (the half-space couples some node more strongly than its own
  // springs hold it) dpotrf stops at the first pivot that is not positive,
  // having changed S, and S is formed again and factorised as the skyline
  // would factorise it, LDL^T without interchanges, which counts its
  // negative pivots. The iterations of a case change S little: after an
  // indefinite S the next goes to LDL^T at once, neither attempt nor second
  // gathering paid again (both factorisations are exact; they differ in
  // rounding only).
  if (try_cholesky_) {
    const char upper = 'U';
    int info = 0;
    lp.dpotrf(&upper, &m_, s_.data(), &m_, &info, 1);
    if (info == 0) {
      cholesky_ = true;
      negative_ = 0;
      return true;
    }
    if (!gather(a) || !condense()) return false;
  }
  cholesky_ = false;
  if (!factor_ldlt(lp, s_.data(), m_, work_, negative_)) return false;
  try_cholesky_ = negative_ == 0;
  return true;
}

void CoupledSoilSolve::substitute(std::span<double> v) {
  const Lapack& lp = *lapack();
  const char upper = 'U', trans = 'T', no_trans = 'N', non_unit = 'N';
  const double one = 1.0, minus_one = -1.0;
  const int inc = 1;
  for (std::size_t k = 0; k < d_eq_.size(); ++k) rhs_d_[k] = v[ix(d_eq_[k])];
  for (std::size_t k = 0; k < r_eq_.size(); ++k) rhs_r_[k] = v[ix(r_eq_[k])];
  // Forward: z_p = U_p^-T f_R,p; f_D,p -= W_p^T z_p.
  for (int p = 0; p < piles_; ++p) {
    const int r = r_start_[ix(p) + 1] - r_start_[ix(p)];
    const int d0 = d_start_[ix(p)];
    const int d = d_start_[ix(p) + 1] - d0;
    if (r == 0) continue;
    double* z = rhs_r_.data() + r_start_[ix(p)];
    const double* u = blocks_.data() + u_at_[ix(p)];
    const double* w = blocks_.data() + w_at_[ix(p)];
    lp.dtrsv(&upper, &trans, &non_unit, &r, u, &r, z, &inc, 1, 1, 1);
    lp.dgemv(&trans, &r, &d, &minus_one, w, &r, z, &inc, &one, rhs_d_.data() + d0, &inc, 1);
  }
  const int nrhs = 1;
  int info = 0;
  if (cholesky_) {
    lp.dpotrs(&upper, &m_, &nrhs, s_.data(), &m_, rhs_d_.data(), &m_, &info, 1);
  } else {
    solve_ldlt(lp, s_.data(), m_, rhs_d_.data());
  }
  // Back: u_R,p = U_p^-1 (z_p - W_p u_D,p).
  for (int p = 0; p < piles_; ++p) {
    const int r = r_start_[ix(p) + 1] - r_start_[ix(p)];
    const int d0 = d_start_[ix(p)];
    const int d = d_start_[ix(p) + 1] - d0;
    if (r == 0) continue;
    double* z = rhs_r_.data() + r_start_[ix(p)];
    const double* u = blocks_.data() + u_at_[ix(p)];
    const double* w = blocks_.data() + w_at_[ix(p)];
    lp.dgemv(&no_trans, &r, &d, &minus_one, w, &r, rhs_d_.data() + d0, &inc, &one, z, &inc, 1);
    lp.dtrsv(&upper, &no_trans, &non_unit, &r, u, &r, z, &inc, 1, 1, 1);
  }
  for (std::size_t k = 0; k < d_eq_.size(); ++k) v[ix(d_eq_[k])] = rhs_d_[k];
  for (std::size_t k = 0; k < r_eq_.size(); ++k) v[ix(r_eq_[k])] = rhs_r_[k];
}

SkylineSolveResult CoupledSoilSolve::solve(std::span<const double> a, std::span<double> v, PivotCheck check) {
  assert(v.size() >= diag_.size());
  // A zero diagonal is the skyline's to report and repair.
  bool zero_diagonal = false;
  for (std::size_t e = 0; e < diag_.size(); ++e) zero_diagonal = zero_diagonal || a[ix(diag_[e])] == 0.0;
  dense_last_ = !zero_diagonal && gather(a) && factorise(a);
  if (!dense_last_) {
    // Made at the first solve that needs it: its profile is as large as the
    // matrix.
    if (!fallback_) fallback_ = std::make_unique<HeadsLastSolve>(diag_, per_pile_ / 6);
    return fallback_->solve(a, v, check);
  }
  substitute(v);
  SkylineSolveResult out;
  out.nonpositive_pivots = negative_;
  return out;
}

}  // namespace zandor::fem
