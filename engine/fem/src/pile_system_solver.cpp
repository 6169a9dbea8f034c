#include "zandor/fem/pile_system_solver.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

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

void PileSystemSolver::set_up_blocks(const PileSystemMatrix& structure) {
  assert(structure.form() == PileSystemMatrix::Form::coupling);
  piles_ = structure.piles();
  nodes_ = structure.nodes_per_pile();
  chain_neq_ = 6 * (nodes_ - 1);
  const int per_pile = 6 * nodes_;
  const int cn = chain_neq_;
  // A pile's equation below its head in its chain, tips first.
  auto local = [per_pile, this](int e) {
    const int r = e % per_pile;
    return 6 * (nodes_ - 1 - r / 6) + r % 6;
  };
  auto is_head = [per_pile](int e) { return e % per_pile < 6; };
  auto head = [per_pile](int e) { return 6 * (e / per_pile) + e % per_pile; };
  std::vector<int> low(ix(cn));
  for (int l = 0; l < cn; ++l) low[ix(l)] = l;
  for_each_term(structure, [&](int i, int j, std::int64_t) {
    if (i >= per_pile || j >= per_pile || is_head(i) || is_head(j)) return;
    const int a = local(i), b = local(j);
    low[ix(std::max(a, b))] = std::min(low[ix(std::max(a, b))], std::min(a, b));
  });
  chain_diag_.assign(ix(cn), 0);
  const std::size_t chain_terms = cn > 0 ? ix(profile_addresses(chain_diag_, low)) : 0;
  head_diag_.assign(ix(6 * piles_), 0);
  full_matrix_addresses(head_diag_, MatrixForm::full);
  link_start_ = chain_terms * ix(piles_);
  head_start_ = link_start_ + ix(cn) * 6 * ix(piles_);
  terms_.assign(head_start_ + ix(skyline_terms(head_diag_)), 0.0);
  b_last_.assign(ix(36 * piles_), 0.0);
  chain_rhs_.assign(ix(cn) * ix(piles_), 0.0);
  rhs_.assign(ix(6 * piles_), 0.0);
  map_.assign(structure.values().size(), 0);
  for_each_term(structure, [&](int i, int j, std::int64_t k) {
    const int p = j / per_pile;
    std::size_t to;
    if (is_head(i) && is_head(j)) {
      to = head_start_ + ix(skyline_position(head_diag_, head(i), head(j)));
    } else if (is_head(i)) {  // a head with its pile's second node
      to = link_start_ + (ix(p) * 6 + ix(i % per_pile)) * ix(cn) + ix(local(j));
    } else {
      const int a = local(i), b = local(j);
      to = ix(p) * chain_terms + ix(skyline_position(chain_diag_, std::min(a, b), std::max(a, b)));
    }
    map_[ix(k)] = static_cast<std::int64_t>(to);
  });
}

SkylineSolveResult PileSystemSolver::factor_blocks(PivotCheck check) {
  SkylineSolveResult out;
  auto take = [&out](const SkylineSolveResult& r, auto text_equation) {
    out.repaired_diagonals += r.repaired_diagonals;
    out.reported_pivots += r.reported_pivots;
    out.nonpositive_pivots += r.nonpositive_pivots;
    if (out.first_zero_pivot < 0 && r.first_zero_pivot >= 0) out.first_zero_pivot = text_equation(r.first_zero_pivot);
    for (const SkylineMessage& m : r.messages) out.messages.push_back({m.kind, text_equation(m.equation), m.value});
  };
  const int cn = chain_neq_;
  const int per_pile = 6 * nodes_;
  const std::size_t chain_terms = link_start_ / ix(piles_);
  const std::span<double> h(terms_.data() + head_start_, terms_.size() - head_start_);
  for (int p = 0; p < piles_ && cn > 0; ++p) {
    const std::span<double> chain(terms_.data() + ix(p) * chain_terms, chain_terms);
    take(solve_skyline(chain, {}, chain_diag_, cn, 0, SolveMode::factor, check),
         [=, this](int l) { return per_pile * p + 6 * (nodes_ - 1 - l / 6) + l % 6; });
    const std::span<double> x(terms_.data() + link_start_ + ix(p) * 6 * ix(cn), 6 * ix(cn));
    double* b = b_last_.data() + 36 * ix(p);
    for (int c = 0; c < 6; ++c)
      for (int t = 0; t < 6; ++t) b[6 * c + t] = x[ix(c) * ix(cn) + ix(cn - 6 + t)];
    solve_skyline(chain, x, chain_diag_, cn, 6, SolveMode::reduce, PivotCheck::none);
    solve_skyline(chain, x, chain_diag_, cn, 6, SolveMode::back_substitute, PivotCheck::none);
    // The pile's part of the Schur complement, B_p^T X_p, off its head block.
    for (int c2 = 0; c2 < 6; ++c2) {
      for (int c1 = 0; c1 <= c2; ++c1) {
        double s = 0.0;
        for (int t = 0; t < 6; ++t) s += b[6 * c1 + t] * x[ix(c2) * ix(cn) + ix(cn - 6 + t)];
        h[ix(skyline_position(head_diag_, 6 * p + c1, 6 * p + c2))] -= s;
      }
    }
  }
  take(solve_skyline(h, {}, head_diag_, 6 * piles_, 0, SolveMode::factor, check),
       [per_pile](int e) { return per_pile * (e / 6) + e % 6; });
  return out;
}

void PileSystemSolver::solve_blocks(std::span<double> v) {
  const int cn = chain_neq_;
  const int per_pile = 6 * nodes_;
  const std::size_t chain_terms = link_start_ / ix(piles_);
  const std::span<double> h(terms_.data() + head_start_, terms_.size() - head_start_);
  // Chain equation l = 6 k + d of pile p is the text's equation
  // per_pile p + 6 (nodes - 1 - k) + d: node by node, six equations at a time.
  auto gather_chain = [&](int p, double* to) {
    const double* from = v.data() + ix(per_pile * p);
    for (int k = 0; 6 * k < cn; ++k)
      for (int d = 0; d < 6; ++d) to[6 * k + d] = from[6 * (nodes_ - 1 - k) + d];
  };
  auto scatter_chain = [&](int p, const double* from) {
    double* to = v.data() + ix(per_pile * p);
    for (int k = 0; 6 * k < cn; ++k)
      for (int d = 0; d < 6; ++d) to[6 * (nodes_ - 1 - k) + d] = from[6 * k + d];
  };
  for (int p = 0; p < piles_; ++p)
    for (int d = 0; d < 6; ++d) rhs_[ix(6 * p + d)] = v[ix(per_pile * p + d)];
  if (cn > 0) {
    // Every pile's chain at once: the piles' substitutions are independent.
    for (int p = 0; p < piles_; ++p) gather_chain(p, chain_rhs_.data() + ix(p) * ix(cn));
    substitute_skyline(std::span<const double>(terms_.data(), link_start_), chain_terms, chain_rhs_, ix(cn), piles_,
                       chain_diag_);
    for (int p = 0; p < piles_; ++p) {
      const double* w = chain_rhs_.data() + ix(p) * ix(cn);
      const double* b = b_last_.data() + 36 * ix(p);
      for (int c = 0; c < 6; ++c) {
        double s = 0.0;
        for (int t = 0; t < 6; ++t) s += b[6 * c + t] * w[ix(cn - 6 + t)];
        rhs_[ix(6 * p + c)] -= s;
      }
      scatter_chain(p, w);
    }
  }
  substitute_skyline(h, rhs_, head_diag_);
  for (int p = 0; p < piles_; ++p) {
    const double* x = terms_.data() + link_start_ + ix(p) * 6 * ix(cn);
    const double* uh = rhs_.data() + 6 * ix(p);
    if (cn > 0) {
      // Each equation takes the six head terms in the order c = 0..5.
      double* w = chain_rhs_.data() + ix(p) * ix(cn);
      for (int c = 0; c < 6; ++c) {
        const double* xc = x + ix(c) * ix(cn);
        const double u = uh[c];
        for (int l = 0; l < cn; ++l) w[l] -= xc[l] * u;
      }
      scatter_chain(p, w);
    }
    for (int d = 0; d < 6; ++d) v[ix(per_pile * p + d)] = uh[d];
  }
}

PileSystemSolver::PileSystemSolver(const PileSystemMatrix& structure, EliminationOrder order)
    : order_(order), neq_(structure.neq()) {
  const bool text_form = structure.form() == PileSystemMatrix::Form::text;
  if (text_form && order != EliminationOrder::text) {
    assert(order == EliminationOrder::heads_last);
    diag_.assign(structure.band_diag().begin(), structure.band_diag().end());
    text_heads_last_ = std::make_unique<HeadsLastSolve>(diag_, structure.nodes_per_pile());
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
  const std::span<const double> values = k.values();
  assert(values.size() == map_.size());
  const bool keep = k.form() == PileSystemMatrix::Form::coupling;
  if (keep && factored_ && check == factorised_check_ &&
      std::equal(values.begin(), values.end(), factorised_values_.begin(), factorised_values_.end())) {
    factorised_last_ = false;
    solve_with_factors(v);
    return factorised_result_;
  }
  if (order_ == EliminationOrder::tips_first) {
    std::fill(terms_.begin(), terms_.end(), 0.0);
    for (std::size_t t = 0; t < map_.size(); ++t) terms_[ix(map_[t])] = values[t];
    SkylineSolveResult out = factor_blocks(check);
    factors_nonpositive_ = out.nonpositive_pivots;
    factored_ = true;
    factorised_last_ = true;
    solve_blocks(v);
    factorised_values_.assign(values.begin(), values.end());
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
