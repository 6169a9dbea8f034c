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

PileSystemSolver::PileSystemSolver(const PileSystemMatrix& structure, EliminationOrder order)
    : order_(order), neq_(structure.neq()) {
  const bool text_form = structure.form() == PileSystemMatrix::Form::text;
  if (text_form && order != EliminationOrder::text) {
    assert(order == EliminationOrder::heads_last);
    diag_.assign(structure.band_diag().begin(), structure.band_diag().end());
    text_heads_last_ = std::make_unique<HeadsLastSolve>(diag_, structure.nodes_per_pile());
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
  to_solver(v);
  solve_skyline(terms_, rhs_, diag_, neq_, 1, SolveMode::reduce, PivotCheck::none, &index_);
  solve_skyline(terms_, rhs_, diag_, neq_, 1, SolveMode::back_substitute, PivotCheck::none, &index_);
  to_text(v);
}

}  // namespace zandor::fem
