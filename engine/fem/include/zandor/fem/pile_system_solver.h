#pragma once
// The direct solution of the pile system held in its coupling structure
// (pile_system_matrix.h): the matrix is copied into the skyline of an
// elimination order, factorised by solve_skyline (LDL^T) and solved; the
// factors stay for later solutions with the same matrix, which is what the
// conjugate gradients use as their preconditioner.
//
// Orders (each numbers the pile system's equations for the factorisation
// only; vectors and messages come back in the pile system's numbering):
//  - text: the pile system's own numbering (a single pile: it is banded);
//  - heads_last: every equation below a pile head in the pile system's order
//    (each pile from its second node down to its tip), then every head, so
//    that the heads do not couple the piles above them. A head column still
//    fills down its own pile;
//  - tips_first: each pile from its tip up to its second node, then every
//    head. Eliminating a chain from its tip makes no fill outside the chain,
//    and a head meets only its pile's second node and the other heads (the
//    fill of a minimum-degree order): about half the work of heads_last.
//    It is held by blocks, not as one skyline: every pile's chain C_p is a
//    banded skyline of its own, factorised alone; its coupling B_p with its
//    head (the second node's six rows) is turned into X_p = C_p^-1 B_p; the
//    heads keep one full matrix H = K_hh - sum of B_p^T X_p (the Schur
//    complement of the chains), factorised last. A solution is then
//    y_p = C_p^-1 f_p, H u_h = f_h - sum B_p^T y_p, u_p = y_p - X_p u_h
//    (static condensation of each pile onto its head; Bathe, Finite Element
//    Procedures, 1996, sec. 8.2.4).
// The two head orders give the same solution up to rounding (a few units in
// the last place of the displacements).
//
// In the skyline orders the copy writes only the structure's terms, and the
// positions the last factorisation filled in are cleared first (the
// factor's non-zero runs): nothing of the old factors is left and the rest
// of the profile, zeros, is not touched. The blocks of tips_first hold
// nothing but the structure and its fill and are cleared whole.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "zandor/fem/heads_last_solve.h"
#include "zandor/fem/pile_system_matrix.h"
#include "zandor/fem/skyline.h"

namespace zandor::fem {

enum class EliminationOrder { text, heads_last, tips_first };

class PileSystemSolver {
 public:
  // For matrices of the structure (form, piles and nodes) of `structure`.
  // A text-form matrix of several piles in the order heads_last is solved as
  // HeadsLastSolve solves it: heads last while its terms keep to the
  // coupling structure, in the text order when they do not.
  PileSystemSolver(const PileSystemMatrix& structure, EliminationOrder order);

  // Factorises k and solves k u = v in place (v becomes u), with the pivot
  // check `check`; the result counts the non-positive pivots and its messages
  // name the pile system's equations. The factors are kept. A matrix in the
  // coupling structure equal term for term to the one last factorised with
  // the same check is not factorised again: its kept factors solve it, with
  // the same bits and the same result (messages included) as a new
  // factorisation would give.
  SkylineSolveResult solve(const PileSystemMatrix& k, std::span<double> v, PivotCheck check);
  // Whether the last solve factorised (false: it reused the kept factors).
  bool factorised_last() const { return factorised_last_; }

  // v := K^-1 v with the factors of the last solve (has_factors()).
  void solve_with_factors(std::span<double> v);
  bool has_factors() const { return factored_; }
  // The non-positive pivots of the kept factors.
  int factors_nonpositive_pivots() const { return factors_nonpositive_; }

  EliminationOrder order() const { return order_; }
  // Stored terms of the factors (the skyline profile of the order, or the
  // blocks of tips_first).
  std::int64_t profile_terms() const {
    return order_ == EliminationOrder::tips_first ? static_cast<std::int64_t>(terms_.size()) : skyline_terms(diag_);
  }

 private:
  void to_solver(std::span<const double> v);
  void to_text(std::span<double> v) const;
  // tips_first: the factorisation by blocks and a solution with its factors.
  void set_up_blocks(const PileSystemMatrix& structure);
  SkylineSolveResult factor_blocks(PivotCheck check);
  void solve_blocks(std::span<double> v);

  // The blocks of tips_first, in terms_: every chain's skyline (chain_terms
  // each), then every X_p (chain_neq x 6, column by column), then H (full,
  // head_diag_); b_last_ the six rows of every B_p at its second node.
  int piles_ = 0;
  int nodes_ = 0;
  int chain_neq_ = 0;
  std::vector<int> chain_diag_;
  std::vector<int> head_diag_;
  std::vector<double> b_last_;
  std::vector<double> chain_rhs_;  // every pile's chain equations, chain_neq each
  std::size_t link_start_ = 0;
  std::size_t head_start_ = 0;

  EliminationOrder order_;
  int neq_ = 0;
  std::vector<int> position_;       // pile-system equation -> solver equation (empty: the same)
  std::vector<int> equation_;       // solver equation -> pile-system equation
  std::vector<int> diag_;           // the solver's skyline profile
  std::vector<std::int64_t> map_;   // stored term of the structure -> term of the profile
  std::vector<double> terms_;
  std::vector<double> rhs_;
  SkylineRunIndex index_;
  bool factored_ = false;
  bool factorised_last_ = false;
  int factors_nonpositive_ = 0;
  // The matrix the kept factors are of, and what their factorisation met.
  std::vector<double> factorised_values_;
  PivotCheck factorised_check_ = PivotCheck::none;
  SkylineSolveResult factorised_result_;
  std::unique_ptr<HeadsLastSolve> text_heads_last_;
};

}  // namespace zandor::fem
