#include "zandor/fem/pile_system_solver.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <limits>

#include "dot_run.h"
#include "openblas.h"

namespace zandor::fem {

namespace {

std::size_t ix(std::int64_t i) { return static_cast<std::size_t>(i); }

// The solver's numbering of every pile-system equation in a head order.
std::vector<int> head_order_positions(EliminationOrder order, int piles, int nodes) {
  const int per_pile = 6 * nodes;
  std::vector<int> position(ix(per_pile * piles));
  int next = 0;
  for (int p = 0; p < piles; ++p) {
    for (int k = 1; k < nodes; ++k) {
      const int node = order == EliminationOrder::tips_first ? nodes - k : k;
      for (int d = 0; d < 6; ++d) position[ix(per_pile * p + 6 * node + d)] = next++;
    }
  }
  for (int p = 0; p < piles; ++p) {
    for (int d = 0; d < 6; ++d) position[ix(per_pile * p + d)] = next++;
  }
  return position;
}

// Calls visit(i, j, k) for every stored term k of the structure, K(i,j).
template <class Visit>
void for_each_term(const PileSystemMatrix& s, Visit visit) {
  const std::span<const int> diag = s.band_diag();
  const int n = s.neq();
  for (int j = 0; j < n; ++j) {
    for (int i = skyline_top_row(diag, j); i <= j; ++i) visit(i, j, skyline_position(diag, i, j));
  }
  if (s.form() == PileSystemMatrix::Form::text) return;
  const int per_pile = 6 * s.nodes_per_pile();
  std::int64_t k = s.band_terms();
  for (int p = 1; p < s.piles(); ++p) {
    for (int q = 0; q < p; ++q) {
      for (int c = 0; c < 6; ++c) {
        for (int r = 0; r < 6; ++r) visit(per_pile * q + r, per_pile * p + c, k++);
      }
    }
  }
}

}  // namespace

std::int64_t PileSystemSolver::tips_first_words(int piles, int nodes_per_pile) {
  // In floating point: a count past any store saturates rather than wraps.
  const double p = std::max(piles, 0), n = std::max(nodes_per_pile, 1);
  // A pile's skyline holds the terms of its band: 21 for its first node's
  // columns, 57 for each further node's (the node next to it and itself).
  const double pile_skylines = p * (21 + 57 * (n - 1));
  const double heads = 36 * p * p;
  const double loads = p * 6 * n + 6 * p;
  // The copy of the matrix factorised: its band (the heads' blocks are kept
  // in the unused triangle of H). Two sets: the first factors and the last.
  const double words = 2 * (pile_skylines + heads + pile_skylines) + loads;
  const double largest = static_cast<double>(std::numeric_limits<std::int64_t>::max() / 4);
  return static_cast<std::int64_t>(std::min(words, largest));
}

void PileSystemSolver::set_up_blocks(const PileSystemMatrix& structure) {
  assert(structure.form() == PileSystemMatrix::Form::coupling);
  piles_ = structure.piles();
  nodes_ = structure.nodes_per_pile();
  chain_neq_ = 6 * (nodes_ - 1);
  const int per_pile = 6 * nodes_;
  const int cn = chain_neq_;
  const int en = cn + 6;
  // A pile's equation in its own system: its chain from the tip, then its head.
  auto local = [per_pile, cn, this](int e) {
    const int r = e % per_pile;
    return r < 6 ? cn + r : 6 * (nodes_ - 1 - r / 6) + r % 6;
  };
  std::vector<int> low(ix(en));
  for (int l = 0; l < en; ++l) low[ix(l)] = l;
  for_each_term(structure, [&](int i, int j, std::int64_t) {
    if (i / per_pile != j / per_pile) return;
    const int a = local(i), b = local(j);
    low[ix(std::max(a, b))] = std::min(low[ix(std::max(a, b))], std::min(a, b));
  });
  pile_diag_.assign(ix(en), 0);
  pile_terms_ = ix(profile_addresses(pile_diag_, low));
  const int hn = 6 * piles_;
  head_start_ = pile_terms_ * ix(piles_);
  terms_.assign(head_start_ + ix(hn) * ix(hn), 0.0);
  pile_rhs_.assign(ix(en) * ix(piles_), 0.0);
  rhs_.assign(ix(hn), 0.0);
  // Every pile's band is the same pattern at its own place: the first
  // pile's band terms, in the order the structure stores them, give the
  // places in every pile's skyline.
  const std::span<const int> band_diag = structure.band_diag();
  pile_band_terms_ = ix(band_diag[ix(per_pile - 1)]) + 1;
  assert(ix(structure.band_terms()) == ix(piles_) * pile_band_terms_);
  // Every term of a pile's profile is a term of the structure (each node
  // meets the node next to it); any that is not (-1) is cleared at each copy.
  pile_source_.assign(pile_terms_, -1);
  for (int j = 0; j < per_pile; ++j) {
    for (int i = skyline_top_row(band_diag, j); i <= j; ++i) {
      const int a = local(i), b = local(j);
      const auto to = skyline_position(pile_diag_, std::min(a, b), std::max(a, b));
      pile_source_[ix(to)] = static_cast<int>(skyline_position(band_diag, i, j));
    }
  }
  head_messages_.reserve(ix(hn));
}

void PileSystemSolver::copy_head_blocks(std::span<const double> values, bool lower) {
  // The structure's block of heads q < p: K(6 N q + r, 6 N p + c) at 6 c + r,
  // the pairs (0,1), (0,2), (1,2), (0,3), ...; into H(6 q + r, 6 p + c), and
  // into H(6 p + c, 6 q + r) of the lower triangle, which the factorisation
  // leaves as it is: the copy of the matrix last factorised.
  const int hn = 6 * piles_;
  const double* from = values.data() + head_values_start();
  double* h = terms_.data() + head_start_;
  for (int p = 1; p < piles_; ++p) {
    for (int q = 0; q < p; ++q, from += 36) {
      for (int c = 0; c < 6; ++c) {
        // Six terms a column: a call to the library's copy for each would
        // cost more than the copy.
        double* upper = h + ix(6 * p + c) * ix(hn) + ix(6 * q);
        for (int r = 0; r < 6; ++r) upper[r] = from[6 * c + r];
        if (lower)
          for (int r = 0; r < 6; ++r) h[ix(6 * q + r) * ix(hn) + ix(6 * p + c)] = from[6 * c + r];
      }
    }
  }
}

namespace {

// Whether the structure's values are those kept: the band in `band`, the
// heads' blocks of q < p in the lower triangle of H (hn x hn at h), unless
// the heads are known to be the same (`same_heads`).
bool same_blocks(std::span<const double> values, std::size_t head_values_start, std::span<const double> band,
                 bool same_heads, const double* h, int piles) {
  const auto band_end = values.begin() + static_cast<std::ptrdiff_t>(head_values_start);
  if (!std::equal(values.begin(), band_end, band.begin(), band.end())) return false;
  if (same_heads) return true;
  const int hn = 6 * piles;
  const double* from = values.data() + head_values_start;
  for (int p = 1; p < piles; ++p) {
    for (int q = 0; q < p; ++q, from += 36) {
      for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r)
          if (!(h[ix(6 * q + r) * ix(hn) + ix(6 * p + c)] == from[6 * c + r])) return false;
    }
  }
  return true;
}

}  // namespace

bool PileSystemSolver::same_as_factorised(const PileSystemMatrix& k) const {
  const std::span<const double> values = k.values();
  if (order_ != EliminationOrder::tips_first) {
    return std::equal(values.begin(), values.end(), factorised_values_.begin(), factorised_values_.end());
  }
  return same_blocks(values, head_values_start(), factorised_values_, k.heads_stamp() == factorised_heads_stamp_,
                     terms_.data() + head_start_, piles_);
}

bool PileSystemSolver::same_as_aside(const PileSystemMatrix& k, PivotCheck check) const {
  return aside_.factored && check == aside_.check &&
         same_blocks(k.values(), head_values_start(), aside_.values, k.heads_stamp() == aside_.heads_stamp,
                     aside_.terms.data() + head_start_, piles_);
}

void PileSystemSolver::swap_factors() {
  std::swap(terms_, aside_.terms);
  std::swap(head_skyline_, aside_.head_skyline);
  std::swap(heads_cholesky_, aside_.heads_cholesky);
  std::swap(factored_, aside_.factored);
  std::swap(factors_nonpositive_, aside_.nonpositive);
  std::swap(factorised_values_, aside_.values);
  std::swap(factorised_heads_stamp_, aside_.heads_stamp);
  std::swap(factorised_check_, aside_.check);
  std::swap(factorised_result_, aside_.result);
  active_is_first_ = !active_is_first_;
}

void PileSystemSolver::factor_pile(int p, PivotCheck check) {
  const int cn = chain_neq_;
  const int en = cn + 6;
  const int per_pile = 6 * nodes_;
  const std::span<const int> diag = pile_diag_;
  double* a = terms_.data() + ix(p) * pile_terms_;
  auto text = [=, this](int l) {
    return l >= cn ? per_pile * p + (l - cn) : per_pile * p + 6 * (nodes_ - 1 - l / 6) + l % 6;
  };
  // Steps 2 to 6 of the active-column method for every column; the head's
  // columns (n >= cn) are reduced by the chain's rows only, which leaves in
  // them the head's own block minus the chain's part, B^T C^-1 B. Their
  // diagonal is checked here, as it stands before any reduction; their
  // pivot only once the heads are factorised.
  for (int n = 1; n < en; ++n) {
    const int m = skyline_top_row(diag, n);
    if (m == n) continue;  // only the diagonal: nothing to reduce, nothing checked
    double* coln = a + (static_cast<std::ptrdiff_t>(diag[ix(n)]) - n);
    for (int i = m + 1; i < n; ++i) {
      const int lo = std::max(m, skyline_top_row(diag, i));
      const int hi = std::min(i, cn);
      if (hi > lo) coln[i] -= dot_run(a + (static_cast<std::ptrdiff_t>(diag[ix(i)]) - i) + lo, coln + lo, hi - lo);
    }
    if (check == PivotCheck::report && coln[n] == 0.0) {
      (n < cn ? pile_messages_ : head_messages_).push_back({SkylineMessage::Kind::zero_diagonal, text(n), coln[n]});
      coln[n] = 1.0;
      ++factor_result_.repaired_diagonals;
    }
    double s = 0.0;
    const int lim = std::min(n, cn);
    for (int r = m; r < lim; ++r) {
      const double d = a[diag[ix(r)]];
      if (d != 0.0) {  // a zero pivot's row stays undivided and adds nothing
        const double g = coln[r];
        const double t = g / d;
        coln[r] = t;
        s += t * g;
      }
    }
    coln[n] -= s;
    if (n < cn && check == PivotCheck::report && coln[n] == 0.0) {
      pile_messages_.push_back({SkylineMessage::Kind::zero_pivot, text(n), coln[n]});
      ++factor_result_.reported_pivots;
    }
  }
  for (int l = 0; l < cn; ++l) {
    const double d = a[diag[ix(l)]];
    if (d <= 0.0) ++factor_result_.nonpositive_pivots;
    if (d == 0.0 && (factor_result_.first_zero_pivot < 0 || text(l) < factor_result_.first_zero_pivot))
      factor_result_.first_zero_pivot = text(l);
  }
  // The pile's part of the heads' matrix: its head block as condensed.
  const int hn = 6 * piles_;
  double* h = terms_.data() + head_start_;
  for (int c = 0; c < 6; ++c) {
    const double* col = a + (static_cast<std::ptrdiff_t>(diag[ix(cn + c)]) - (cn + c));
    for (int r = 0; r <= c; ++r) h[ix(6 * p + c) * ix(hn) + ix(6 * p + r)] = col[cn + r];
  }
}

void PileSystemSolver::factor_heads(std::span<const double> values, PivotCheck check) {
  const int hn = 6 * piles_;
  const int per_pile = 6 * nodes_;
  double* h = terms_.data() + head_start_;
  heads_cholesky_ = false;
  if (hn == 0) return;
  // The heads' matrix is positive definite in every sound model: Cholesky
  // by LAPACK, blocked for the cache. Pivots then are all positive and
  // none is zero.
  if (const Lapack* lp = lapack()) {
    const char upper = 'U';
    int info = 0;
    lp->dpotrf(&upper, &hn, h, &hn, &info, 1);
    if (info == 0) {
      heads_cholesky_ = true;
      return;
    }
  }
  // Otherwise the LDL^T of the text (its checks, zero pivots kept, negative
  // pivots counted) over the matrix formed again, held as a full skyline.
  copy_head_blocks(values);
  for (int p = 0; p < piles_; ++p) {
    const double* a = terms_.data() + ix(p) * pile_terms_;
    for (int c = 0; c < 6; ++c) {
      const int n = chain_neq_ + c;
      const double* col = a + (static_cast<std::ptrdiff_t>(pile_diag_[ix(n)]) - n);
      for (int r = 0; r <= c; ++r) h[ix(6 * p + c) * ix(hn) + ix(6 * p + r)] = col[chain_neq_ + r];
    }
  }
  if (head_diag_.empty()) {
    head_diag_.assign(ix(hn), 0);
    full_matrix_addresses(head_diag_, MatrixForm::full);
  }
  if (head_skyline_.empty()) head_skyline_.assign(ix(skyline_terms(head_diag_)), 0.0);
  for (int j = 0; j < hn; ++j)
    for (int i = 0; i <= j; ++i) head_skyline_[ix(skyline_position(head_diag_, i, j))] = h[ix(j) * ix(hn) + ix(i)];
  // Each head's diagonal was checked in its pile's factorisation; here only
  // the pivots are.
  const PivotCheck pivots = check == PivotCheck::none ? PivotCheck::none : PivotCheck::pivots;
  SkylineSolveResult r = solve_skyline(head_skyline_, {}, head_diag_, hn, 0, SolveMode::factor, pivots);
  auto text = [per_pile](int e) { return per_pile * (e / 6) + e % 6; };
  factor_result_.repaired_diagonals += r.repaired_diagonals;
  factor_result_.reported_pivots += r.reported_pivots;
  factor_result_.nonpositive_pivots += r.nonpositive_pivots;
  // Column 0 is never checked by the text's method; its pivot, the first
  // head's condensed diagonal, is one all the same.
  if (pivots == PivotCheck::pivots && head_skyline_[0] == 0.0) {
    head_messages_.push_back({SkylineMessage::Kind::zero_pivot, text(0), head_skyline_[0]});
    ++factor_result_.reported_pivots;
  }
  for (const SkylineMessage& m : r.messages) head_messages_.push_back({m.kind, text(m.equation), m.value});
  for (int e = 0; e < hn; ++e) {
    if (head_skyline_[ix(head_diag_[ix(e)])] == 0.0 &&
        (factor_result_.first_zero_pivot < 0 || text(e) < factor_result_.first_zero_pivot))
      factor_result_.first_zero_pivot = text(e);
  }
}

SkylineSolveResult PileSystemSolver::factor_blocks(std::span<const double> values, PivotCheck check,
                                                   bool lower_kept) {
  factor_result_ = SkylineSolveResult{};
  pile_messages_.clear();
  head_messages_.clear();
  // Each pile's band is read once for both copies, the matrix kept and the
  // pile's skyline: its terms are still in the cache for the second. The
  // skyline is written in order (a gather), which the processor does faster
  // than the scatter it replaces.
  factorised_values_.resize(head_values_start());
  for (int p = 0; p < piles_; ++p) {
    double* to = terms_.data() + ix(p) * pile_terms_;
    const double* from = values.data() + ix(p) * pile_band_terms_;
    std::copy(from, from + pile_band_terms_, factorised_values_.data() + ix(p) * pile_band_terms_);
    for (std::size_t t = 0; t < pile_terms_; ++t) {
      const int source = pile_source_[t];
      to[t] = source < 0 ? 0.0 : from[source];
    }
  }
  copy_head_blocks(values, !lower_kept);
  for (int p = 0; p < piles_; ++p) factor_pile(p, check);
  factor_heads(values, check);
  // The messages in the order of the heads-last elimination: every
  // equation below a head in the pile system's order, then the heads.
  auto by_equation = [](const SkylineMessage& x, const SkylineMessage& y) { return x.equation < y.equation; };
  std::stable_sort(pile_messages_.begin(), pile_messages_.end(), by_equation);
  std::stable_sort(head_messages_.begin(), head_messages_.end(), by_equation);
  SkylineSolveResult out = factor_result_;
  out.messages = pile_messages_;
  out.messages.insert(out.messages.end(), head_messages_.begin(), head_messages_.end());
  return out;
}

void PileSystemSolver::solve_blocks(std::span<double> v) {
  const int cn = chain_neq_;
  const int en = cn + 6;
  const int per_pile = 6 * nodes_;
  const int hn = 6 * piles_;
  const std::span<const int> diag = pile_diag_;
  // The piles are independent of one another until their heads meet, and
  // each pile's substitution is a chain of dependent steps (an equation
  // waits for the one before it). A few piles go through their steps side
  // by side, so that the processor overlaps their chains; each pile's own
  // operations, and their order, are those of a pile alone.
  constexpr int side_by_side = 4;
  const double* a[side_by_side];
  double* w[side_by_side];
  // Each pile's equations are condensed onto its head: the chain's loads
  // reduced and divided by their pivots, the head's condensed.
  for (int p0 = 0; p0 < piles_; p0 += side_by_side) {
    const int g = std::min(side_by_side, piles_ - p0);
    for (int k = 0; k < g; ++k) {
      const int p = p0 + k;
      a[k] = terms_.data() + ix(p) * pile_terms_;
      w[k] = pile_rhs_.data() + ix(p) * ix(en);
      const double* from = v.data() + ix(per_pile * p);
      for (int j = 0; 6 * j < cn; ++j)
        for (int d = 0; d < 6; ++d) w[k][6 * j + d] = from[6 * (nodes_ - 1 - j) + d];
      for (int d = 0; d < 6; ++d) w[k][cn + d] = from[d];
    }
    for (int n = 1; n < en; ++n) {
      const int m = skyline_top_row(diag, n);
      const int c = std::min(n, cn) - m;
      if (c <= 0) continue;
      const std::ptrdiff_t col = static_cast<std::ptrdiff_t>(diag[ix(n)]) - n + m;
      for (int k = 0; k < g; ++k) w[k][n] -= dot_run(a[k] + col, w[k] + m, c);
    }
    for (int k = 0; k < g; ++k) {
      for (int l = 0; l < cn; ++l) {
        const double d = a[k][diag[ix(l)]];
        if (d != 0.0) w[k][l] /= d;
      }
      for (int d = 0; d < 6; ++d) rhs_[ix(6 * (p0 + k) + d)] = w[k][cn + d];
    }
  }
  if (heads_cholesky_) {
    const char upper = 'U';
    const int one = 1;
    int info = 0;
    lapack()->dpotrs(&upper, &hn, &one, terms_.data() + head_start_, &hn, rhs_.data(), &hn, &info, 1);
  } else if (hn > 0) {
    substitute_skyline(head_skyline_, rhs_, head_diag_);
  }
  // Back: every chain from its head's displacements.
  for (int p0 = 0; p0 < piles_; p0 += side_by_side) {
    const int g = std::min(side_by_side, piles_ - p0);
    for (int k = 0; k < g; ++k) {
      a[k] = terms_.data() + ix(p0 + k) * pile_terms_;
      w[k] = pile_rhs_.data() + ix(p0 + k) * ix(en);
      for (int d = 0; d < 6; ++d) w[k][cn + d] = rhs_[ix(6 * (p0 + k) + d)];
    }
    for (int n = en - 1; n >= 1; --n) {
      const int m = skyline_top_row(diag, n);
      const int c = std::min(n, cn) - m;
      const std::ptrdiff_t col = static_cast<std::ptrdiff_t>(diag[ix(n)]) - n;
      for (int k = 0; k < g; ++k) {
        const double* coln = a[k] + col;
        double* wk = w[k];
        const double f = wk[n];
        for (int r = m; r < m + c; ++r) wk[r] -= coln[r] * f;
      }
    }
    for (int k = 0; k < g; ++k) {
      double* to = v.data() + ix(per_pile * (p0 + k));
      for (int j = 0; 6 * j < cn; ++j)
        for (int d = 0; d < 6; ++d) to[6 * (nodes_ - 1 - j) + d] = w[k][6 * j + d];
      for (int d = 0; d < 6; ++d) to[d] = w[k][cn + d];
    }
  }
}

PileSystemSolver::PileSystemSolver(const PileSystemMatrix& structure, EliminationOrder order,
                                   std::span<const int> soil_equations)
    : order_(order), neq_(structure.neq()) {
  const bool text_form = structure.form() == PileSystemMatrix::Form::text;
  if (text_form && order != EliminationOrder::text) {
    assert(order == EliminationOrder::heads_last);
    diag_.assign(structure.band_diag().begin(), structure.band_diag().end());
    if (!soil_equations.empty()) {
      coupled_soil_ = std::make_unique<CoupledSoilSolve>(diag_, structure.nodes_per_pile(), soil_equations);
    } else {
      text_heads_last_ = std::make_unique<HeadsLastSolve>(diag_, structure.nodes_per_pile());
    }
    return;
  }
  if (order == EliminationOrder::tips_first) {
    set_up_blocks(structure);
    return;
  }
  if (order != EliminationOrder::text) {
    position_ = head_order_positions(order, structure.piles(), structure.nodes_per_pile());
    equation_.assign(ix(neq_), 0);
    for (int e = 0; e < neq_; ++e) equation_[ix(position_[ix(e)])] = e;
  }
  auto solver_equation = [this](int e) { return position_.empty() ? e : position_[ix(e)]; };
  std::vector<int> low(ix(neq_));
  for (int e = 0; e < neq_; ++e) low[ix(e)] = e;
  for_each_term(structure, [&](int i, int j, std::int64_t) {
    const int a = solver_equation(i), b = solver_equation(j);
    const int c = std::max(a, b);
    low[ix(c)] = std::min(low[ix(c)], std::min(a, b));
  });
  diag_.assign(ix(neq_), 0);
  const int terms = profile_addresses(diag_, low);
  terms_.assign(ix(terms), 0.0);
  rhs_.assign(ix(neq_), 0.0);
  map_.assign(structure.values().size(), 0);
  for_each_term(structure, [&](int i, int j, std::int64_t k) {
    const int a = solver_equation(i), b = solver_equation(j);
    map_[ix(k)] = skyline_position(diag_, std::min(a, b), std::max(a, b));
  });
}

void PileSystemSolver::to_solver(std::span<const double> v) {
  if (position_.empty()) {
    std::copy(v.begin(), v.begin() + neq_, rhs_.begin());
    return;
  }
  for (int e = 0; e < neq_; ++e) rhs_[ix(position_[ix(e)])] = v[ix(e)];
}

void PileSystemSolver::to_text(std::span<double> v) const {
  if (position_.empty()) {
    std::copy(rhs_.begin(), rhs_.end(), v.begin());
    return;
  }
  for (int e = 0; e < neq_; ++e) v[ix(e)] = rhs_[ix(position_[ix(e)])];
}

SkylineSolveResult PileSystemSolver::solve(const PileSystemMatrix& k, std::span<double> v, PivotCheck check) {
  assert(k.neq() == neq_ && v.size() >= ix(neq_));
  if (text_heads_last_) {
    factorised_last_ = true;
    return text_heads_last_->solve(k.band(), v, check);
  }
  if (coupled_soil_) {
    factorised_last_ = true;
    return coupled_soil_->solve(k.band(), v, check);
  }
  const std::span<const double> values = k.values();
  assert(order_ == EliminationOrder::tips_first || values.size() == map_.size());
  const bool keep = k.form() == PileSystemMatrix::Form::coupling;
  if (keep && factored_ && check == factorised_check_ && same_as_factorised(k)) {
    factorised_last_ = false;
    solve_with_factors(v);
    return factorised_result_;
  }
  if (order_ == EliminationOrder::tips_first) {
    if (keep && same_as_aside(k, check)) {
      swap_factors();
      factorised_last_ = false;
      solve_with_factors(v);
      return factorised_result_;
    }
    // The first factors stay; a later matrix takes the other set's arrays,
    // made at the second factorisation.
    if (factored_ && active_is_first_) {
      swap_factors();
      if (terms_.empty()) terms_.assign(aside_.terms.size(), 0.0);
    }
    // No factorisation writes H's lower triangle: when the set's last
    // factorisation was of the same heads (the stamp), it holds them still.
    SkylineSolveResult out = factor_blocks(values, check, factored_ && k.heads_stamp() == factorised_heads_stamp_);
    factors_nonpositive_ = out.nonpositive_pivots;
    factored_ = true;
    factorised_last_ = true;
    solve_blocks(v);
    // The band was kept by factor_blocks, the heads' blocks in H's lower
    // triangle (copy_head_blocks).
    factorised_heads_stamp_ = k.heads_stamp();
    factorised_check_ = check;
    factorised_result_ = out;
    return out;
  }
  if (factored_) {
    // The fill of the last factors: every other term is zero or is written below.
    for (int n = 1; n < neq_; ++n) {
      double* col = terms_.data() + (static_cast<std::ptrdiff_t>(diag_[ix(n)]) - n);
      for (const SkylineRun& run : index_.runs(n)) std::fill(col + run.begin, col + run.end, 0.0);
    }
  }
  for (std::size_t t = 0; t < map_.size(); ++t) terms_[ix(map_[t])] = values[t];
  to_solver(v);
  SkylineSolveResult out = solve_skyline(terms_, rhs_, diag_, neq_, 1, SolveMode::all, check, &index_);
  factors_nonpositive_ = out.nonpositive_pivots;
  factored_ = true;
  factorised_last_ = true;
  to_text(v);
  if (!equation_.empty()) {
    for (auto& m : out.messages) m.equation = equation_[ix(m.equation)];
    // The lowest pile-system equation among the zero pivots is not known in
    // the solver's order; the first one met names it.
    if (out.first_zero_pivot >= 0) out.first_zero_pivot = equation_[ix(out.first_zero_pivot)];
  }
  if (keep) {
    factorised_values_.assign(values.begin(), values.end());
    factorised_check_ = check;
    factorised_result_ = out;
  }
  return out;
}

void PileSystemSolver::solve_with_factors(std::span<double> v) {
  assert(factored_ && v.size() >= ix(neq_));
  if (order_ == EliminationOrder::tips_first) {
    solve_blocks(v);
    return;
  }
  to_solver(v);
  solve_skyline(terms_, rhs_, diag_, neq_, 1, SolveMode::reduce, PivotCheck::none, &index_);
  solve_skyline(terms_, rhs_, diag_, neq_, 1, SolveMode::back_substitute, PivotCheck::none, &index_);
  to_text(v);
}

}  // namespace zandor::fem
