#include "zandor/fem/coupled_soil_solve.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "openblas.h"
#include "zandor/fem/pile_system.h"

namespace zandor::fem {

namespace {
std::size_t ix(std::int64_t i) { return static_cast<std::size_t>(i); }

// The LDL^T of the skyline, U^T D U with U unit upper, over the full m x m
// matrix a (column by column, leading dimension lda, its upper triangle):
// the same reduction
// without interchanges, by blocks of nb columns. A block's own columns are
// reduced as the skyline reduces a column; its rows right of it become
// G = U_KK^-T A_KJ (dtrsm), U_KJ = D_K^-1 G, and the rest of the upper
// triangle takes A_JJ - G^T U_KJ (dgemm, one block column at a time). The
// pivots D stay on the diagonal. False at an exact zero pivot (the
// skyline's to report) or one that is not a number; `nonpositive` counts
// the pivots below zero.
bool factor_ldlt(const Lapack& lp, double* a, int m, int lda, std::vector<double>& g, int& nonpositive) {
  constexpr int nb = 96;
  const char upper = 'U', left = 'L', trans = 'T', no_trans = 'N', unit = 'U';
  const double one = 1.0, minus_one = -1.0;
  auto at = [a, lda](int i, int j) -> double& { return a[ix(j) * ix(lda) + ix(i)]; };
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
    lp.dtrsm(&left, &upper, &trans, &unit, &kb, &rest, &one, &at(k0, k0), &lda, akj, &lda, 1, 1, 1, 1);
    for (int c = 0; c < rest; ++c) {
      double* from = akj + ix(c) * ix(lda);
      double* to = g.data() + ix(c) * ix(kb);
      for (int r = 0; r < kb; ++r) {
        to[r] = from[r];
        from[r] /= at(k0 + r, k0 + r);
      }
    }
    for (int c0 = 0; c0 < rest; c0 += nb) {
      const int cb = std::min(nb, rest - c0);
      const int rows = c0 + cb;
      lp.dgemm(&trans, &no_trans, &rows, &cb, &kb, &minus_one, g.data(), &kb, akj + ix(c0) * ix(lda), &lda, &one,
               &at(j0, j0 + c0), &lda, 1, 1);
    }
  }
  return true;
}

// The LDL^T of factor_ldlt over the m x m matrix a ordered [X | Y | H]
// (nx and ny equations first) whose X-Y block is zero: X and Y are
// factorised on their own, H takes both Schur complements and is factorised
// last. The same reduction as factor_ldlt's over the whole matrix, the zero
// block skipped (its factors are zeros too): a third of the work when X and
// Y are two thirds and a third of a. False as factor_ldlt.
bool factor_ldlt_split(const Lapack& lp, double* a, int m, int nx, int ny, std::vector<double>& g,
                       int& nonpositive) {
  const char upper = 'U', left = 'L', trans = 'T', no_trans = 'N', unit = 'U';
  const double one = 1.0, minus_one = -1.0;
  auto at = [a, m](int i, int j) -> double* { return a + ix(j) * ix(m) + ix(i); };
  const int nh = m - nx - ny;
  nonpositive = 0;
  int count = 0;
  std::vector<double> gh;
  for (const int k0 : {0, nx}) {
    const int kb = k0 == 0 ? nx : ny;
    if (kb == 0) continue;
    if (!factor_ldlt(lp, at(k0, k0), kb, m, g, count)) return false;
    nonpositive += count;
    if (nh == 0) continue;
    // G = U_KK^-T A_KH, U_KH = D_K^-1 G, A_HH -= G^T U_KH.
    double* akh = at(k0, nx + ny);
    lp.dtrsm(&left, &upper, &trans, &unit, &kb, &nh, &one, at(k0, k0), &m, akh, &m, 1, 1, 1, 1);
    gh.resize(ix(kb) * ix(nh));
    for (int c = 0; c < nh; ++c) {
      double* from = akh + ix(c) * ix(m);
      double* to = gh.data() + ix(c) * ix(kb);
      for (int r = 0; r < kb; ++r) {
        to[r] = from[r];
        from[r] /= *at(k0 + r, k0 + r);
      }
    }
    lp.dgemm(&trans, &no_trans, &nh, &nh, &kb, &minus_one, gh.data(), &kb, akh, &m, &one, at(nx + ny, nx + ny), &m,
             1, 1);
  }
  if (!factor_ldlt(lp, at(nx + ny, nx + ny), nh, m, g, count)) return false;
  nonpositive += count;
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
  // S in the order [X | Y | H]: the soil nodes' lateral equations below the
  // heads, their axial ones, then the heads (and any other D equation).
  // Vertical piles of linear elements couple no lateral equation with an
  // axial one, nor does the half-space: the X-Y block is zero and
  // factor_ldlt_split skips it. The heads, which the cap couples with one
  // another, come last so that eliminating them makes no fill between X and
  // Y.
  pos_.assign(ix(m_), 0);
  std::vector<int> kind(ix(m_));
  for (int k = 0; k < m_; ++k) {
    const int e = d_eq_[ix(k)];
    const int dof = e % 6;
    const bool below_head = e % per_pile_ >= 6;
    kind[ix(k)] = !below_head ? 2 : dof == PileDofOrder::x || dof == PileDofOrder::y ? 0 : dof == PileDofOrder::axial ? 1 : 2;
  }
  int next = 0;
  for (int group = 0; group < 3; ++group) {
    for (int k = 0; k < m_; ++k) {
      if (kind[ix(k)] == group) pos_[ix(k)] = next++;
    }
    if (group == 0) n_lateral_ = next;
    if (group == 1) n_axial_ = next - n_lateral_;
  }
  s_place_.assign(ix(n), -1);
  for (int k = 0; k < m_; ++k) s_place_[ix(d_eq_[ix(k)])] = pos_[ix(k)];
  profile_covers_s_ = std::all_of(d_eq_.begin(), d_eq_.end(),
                                  [&](int e) { return skyline_top_row(diag_, e) <= d_eq_.front(); });
  blocks_.assign(words, 0.0);
  gathered_.assign(words, 0.0);
  condensed_from_.assign(words, 0.0);
  pile_s_at_.assign(ix(piles_) + 1, 0);
  for (int p = 0; p < piles_; ++p) {
    const std::size_t d = ix(d_start_[ix(p) + 1] - d_start_[ix(p)]);
    pile_s_at_[ix(p) + 1] = pile_s_at_[ix(p)] + d * d;
  }
  pile_s_all_.assign(pile_s_at_[ix(piles_)], 0.0);
  s_.assign(ix(m_) * ix(m_), 0.0);
  rhs_s_.assign(ix(m_), 0.0);
  rhs_d_.assign(ix(m_), 0.0);
  rhs_r_.assign(r_eq_.size(), 0.0);
}

double& CoupledSoilSolve::s_at(int r, int c) {
  const int i = pos_[ix(r)], j = pos_[ix(c)];
  return i <= j ? s_[ix(j) * ix(m_) + ix(i)] : s_[ix(i) * ix(m_) + ix(j)];
}

bool CoupledSoilSolve::gather(std::span<const double> a) {
  std::fill(gathered_.begin(), gathered_.end(), 0.0);
  // S's upper triangle: the terms no column of a reaches are zeros (none
  // where every D column reaches the first D equation, as under a soil
  // stiffness that couples every soil equation with every other).
  for (int j = 0; j < m_ && !profile_covers_s_; ++j) {
    double* col = s_.data() + ix(j) * ix(m_);
    std::fill(col, col + j + 1, 0.0);
  }
  for (int p = 0; p < piles_; ++p) {
    const int first = p * per_pile_;
    const auto [r_first, r, d0, d, u, w] = pile_block(p, gathered_);
    for (int j = first; j < first + per_pile_; ++j) {
      const int top = skyline_top_row(diag_, j);
      const double* col = a.data() + (static_cast<std::ptrdiff_t>(diag_[ix(j)]) - j);
      const int own = std::max(top, first);
      if (dense_[ix(j)]) {
        // A column of S: the D rows of its profile; the D rows above the
        // profile are zeros of the matrix. A row after the column in S's
        // order goes to S's upper triangle as the column's term in the row's
        // column.
        const int c = place_[ix(j)];
        const int sj = s_place_[ix(j)];
        double* s_col = s_.data() + ix(sj) * ix(m_);
        auto put = [&](int si, double v) {
          if (si <= sj) {
            s_col[si] = v;
          } else {
            s_[ix(si) * ix(m_) + ix(sj)] = v;
          }
        };
        for (int i = top; i < own; ++i) {
          const int si = s_place_[ix(i)];
          if (si >= 0) {
            put(si, col[i]);
          } else if (col[i] != 0.0) {
            return false;
          }
        }
        double* wc = w + ix(c - d0) * ix(r);
        for (int i = own; i <= j; ++i) {
          const int si = s_place_[ix(i)];
          if (si >= 0) {
            put(si, col[i]);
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
  // The same bits give the same factors: compared as bytes, so that a NaN
  // or a zero's sign counts as a change.
  if (!condensed_ ||
      std::memcmp(gathered_.data(), condensed_from_.data(), gathered_.size() * sizeof(double)) != 0) {
    condensed_ = false;
    std::copy(gathered_.begin(), gathered_.end(), condensed_from_.begin());
    std::copy(gathered_.begin(), gathered_.end(), blocks_.begin());
    const char upper = 'U', left = 'L', trans = 'T', non_unit = 'N';
    const double one = 1.0, minus_one = -1.0, zero = 0.0;
    int info = 0;
    for (int p = 0; p < piles_; ++p) {
      const auto [r_first, r, d0, d, u, w] = pile_block(p);
      if (r == 0) continue;
      lp->dpotrf(&upper, &r, u, &r, &info, 1);
      if (info != 0) return false;
      lp->dtrsm(&left, &upper, &trans, &non_unit, &r, &d, &one, u, &r, w, &r, 1, 1, 1, 1);
      // The pile's D equations lie apart in S's order: -W_p^T W_p formed on
      // its own, then added.
      lp->dsyrk(&upper, &trans, &d, &r, &minus_one, w, &r, &zero, pile_s_all_.data() + pile_s_at_[ix(p)], &d, 1, 1);
    }
    condensed_ = true;
  }
  for (int p = 0; p < piles_; ++p) {
    const auto [r_first, r, d0, d, u, w] = pile_block(p);
    if (r == 0) continue;
    const double* pile_s = pile_s_all_.data() + pile_s_at_[ix(p)];
    for (int c = 0; c < d; ++c) {
      for (int k = 0; k <= c; ++k) s_at(d0 + k, d0 + c) += pile_s[ix(c) * ix(d) + ix(k)];
    }
  }
  return true;
}

bool CoupledSoilSolve::factorise() {
  if (!condense()) return false;
  const Lapack& lp = *lapack();
  // As the skyline would factorise it, LDL^T without interchanges, which
  // counts the negative pivots (positive definite or not: the half-space can
  // couple some node more strongly than its own springs hold it). Split
  // where the lateral-axial block is zero (a battered pile couples the two).
  bool split = true;
  for (int j = n_lateral_; j < n_lateral_ + n_axial_ && split; ++j) {
    const double* col = s_.data() + ix(j) * ix(m_);
    split = std::all_of(col, col + n_lateral_, [](double v) { return v == 0.0; });
  }
  return split ? factor_ldlt_split(lp, s_.data(), m_, n_lateral_, n_axial_, work_, negative_)
               : factor_ldlt(lp, s_.data(), m_, m_, work_, negative_);
}

CoupledSoilSolve::PileBlock CoupledSoilSolve::pile_block(int p, LargeArray& in) {
  const int r_first = r_start_[ix(p)];
  const int d0 = d_start_[ix(p)];
  return {r_first, r_start_[ix(p) + 1] - r_first, d0, d_start_[ix(p) + 1] - d0, in.data() + u_at_[ix(p)],
          in.data() + w_at_[ix(p)]};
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
    const auto [r_first, r, d0, d, u, w] = pile_block(p);
    if (r == 0) continue;
    double* z = rhs_r_.data() + r_first;
    lp.dtrsv(&upper, &trans, &non_unit, &r, u, &r, z, &inc, 1, 1, 1);
    lp.dgemv(&trans, &r, &d, &minus_one, w, &r, z, &inc, &one, rhs_d_.data() + d0, &inc, 1);
  }
  for (int k = 0; k < m_; ++k) rhs_s_[ix(pos_[ix(k)])] = rhs_d_[ix(k)];
  solve_ldlt(lp, s_.data(), m_, rhs_s_.data());
  for (int k = 0; k < m_; ++k) rhs_d_[ix(k)] = rhs_s_[ix(pos_[ix(k)])];
  // Back: u_R,p = U_p^-1 (z_p - W_p u_D,p).
  for (int p = 0; p < piles_; ++p) {
    const auto [r_first, r, d0, d, u, w] = pile_block(p);
    if (r == 0) continue;
    double* z = rhs_r_.data() + r_first;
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
  dense_last_ = !zero_diagonal && gather(a) && factorise();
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
