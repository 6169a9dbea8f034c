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
//    fill of a minimum-degree order): a fraction of the work of heads_last.
//    It is held by blocks, not as one skyline: every pile is a banded
//    skyline of its own, its chain C_p (tips first) and then its head, and
//    is factorised alone with only the chain eliminated, which condenses the
//    pile onto its head: the head's columns then hold K_pp - B_p^T C_p^-1 B_p
//    (B_p the chain's coupling with the head, at the second node). These
//    blocks and the structure's couplings between heads form the heads'
//    matrix H, full, factorised last (Cholesky by LAPACK, or the LDL^T of
//    the skyline when H is not positive definite or LAPACK is missing). A
//    solution reduces each pile's loads onto its head, solves H u_h = f_h
//    with the condensed loads and recovers each chain from its head (static
//    condensation of each pile onto its head; Bathe, Finite Element
//    Procedures, 1996, sec. 8.2.4).
// The two head orders give the same solution up to rounding (a few units in
// the last place of the displacements).
//
// In the skyline orders the copy writes only the structure's terms, and the
// positions the last factorisation filled in are cleared first (the
// factor's non-zero runs): nothing of the old factors is left and the rest
// of the profile, zeros, is not touched. The blocks of tips_first hold
// nothing but the structure's terms, which the copy writes every one: no
// clearing, and no array is made or cleared after the constructor.
//
// The checks of the factorisation (a zero diagonal reported and set to 1.0,
// a zero pivot reported and kept) are those of solve_skyline in every
// order; tips_first checks a head's diagonal as it stands before any
// reduction, as heads_last does, and lists the messages in the order the
// heads-last elimination meets them.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "zandor/fem/coupled_soil_solve.h"
#include "zandor/fem/heads_last_solve.h"
#include "zandor/fem/large_array.h"
#include "zandor/fem/pile_system_matrix.h"
#include "zandor/fem/skyline.h"

namespace zandor::fem {

enum class EliminationOrder { text, heads_last, tips_first };

class PileSystemSolver {
 public:
  // For matrices of the structure (form, piles and nodes) of `structure`.
  // A text-form matrix of several piles in the order heads_last is solved as
  // HeadsLastSolve solves it: heads last while its terms keep to the
  // coupling structure, in the text order when they do not. With the
  // equations of a coupled soil (`soil_equations`, not empty) it is solved
  // as CoupledSoilSolve solves it: by dense blocks over the soil equations
  // and the heads, heads last where that cannot be.
  PileSystemSolver(const PileSystemMatrix& structure, EliminationOrder order,
                   std::span<const int> soil_equations = {});

  // Factorises k and solves k u = v in place (v becomes u), with the pivot
  // check `check`; the result counts the non-positive pivots and its messages
  // name the pile system's equations. The factors are kept. A matrix in the
  // coupling structure equal term for term to the one last factorised with
  // the same check is not factorised again: its kept factors solve it, with
  // the same bits and the same result (messages included) as a new
  // factorisation would give. In the order tips_first the factors of the
  // first matrix factorised are kept as well, beside the last: every load
  // case starts from that matrix (the matrix restored, the initial soil
  // springs added), so that only the first case factorises it.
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
  // The 8-byte words a solver of tips_first holds for a coupling structure
  // of `piles` piles of N nodes: twice (the first factors and the last)
  // every pile's skyline, the heads' full matrix and the copy of the matrix
  // factorised, and the loads of every pile and of the heads (a few arrays
  // of one pile's size besides; when the heads' matrix is not positive
  // definite, or LAPACK is missing, a packed copy of it for the LDL^T, made
  // at the first such factorisation).
  static std::int64_t tips_first_words(int piles, int nodes_per_pile);

 private:
  void to_solver(std::span<const double> v);
  void to_text(std::span<double> v) const;
  // tips_first: the factorisation by blocks and a solution with its factors.
  void set_up_blocks(const PileSystemMatrix& structure);
  // lower: H's lower triangle written too (it holds other values).
  void copy_head_blocks(std::span<const double> values, bool lower = true);
  bool same_as_factorised(const PileSystemMatrix& k) const;
  // Whether the factors set aside were made of `k` with `check`.
  bool same_as_aside(const PileSystemMatrix& k, PivotCheck check) const;
  // The factors in use and those set aside change places.
  void swap_factors();
  // Where the structure's head blocks start among its values.
  std::size_t head_values_start() const { return ix_size(piles_) * pile_band_terms_; }
  static std::size_t ix_size(int i) { return static_cast<std::size_t>(i); }
  void factor_pile(int p, PivotCheck check);
  void factor_heads(std::span<const double> values, PivotCheck check);
  // Also keeps the band of `values` in factorised_values_.
  SkylineSolveResult factor_blocks(std::span<const double> values, PivotCheck check, bool lower_kept);
  void solve_blocks(std::span<double> v);

  // The blocks of tips_first, in terms_: every pile's skyline (pile_terms_
  // each, pile_diag_: its chain from the tip, then its head), then H (full,
  // 6 P x 6 P, column by column, its upper triangle used); pile_rhs_ every
  // pile's loads, rhs_ the heads'. The heads' LDL^T, when H is not
  // positive definite, in head_skyline_ (addresses head_diag_).
  int piles_ = 0;
  int nodes_ = 0;
  int chain_neq_ = 0;
  std::vector<int> pile_diag_;
  std::size_t pile_terms_ = 0;
  std::size_t head_start_ = 0;
  std::vector<double> pile_rhs_;
  std::size_t pile_band_terms_ = 0;       // a pile's terms in the structure's band
  std::vector<int> pile_source_;          // a term of a pile's skyline -> its band term (-1: none)
  bool heads_cholesky_ = false;
  std::vector<int> head_diag_;
  std::vector<double> head_skyline_;
  SkylineSolveResult factor_result_;
  std::vector<SkylineMessage> pile_messages_;
  std::vector<SkylineMessage> head_messages_;

  EliminationOrder order_;
  int neq_ = 0;
  std::vector<int> position_;       // pile-system equation -> solver equation (empty: the same)
  std::vector<int> equation_;       // solver equation -> pile-system equation
  std::vector<int> diag_;           // the solver's skyline profile
  std::vector<std::int64_t> map_;   // stored term of the structure -> term of the profile
  LargeArray terms_;
  std::vector<double> rhs_;
  SkylineRunIndex index_;
  bool factored_ = false;
  bool factorised_last_ = false;
  int factors_nonpositive_ = 0;
  // The matrix the kept factors are of, and what their factorisation met.
  LargeArray factorised_values_;
  std::uint64_t factorised_heads_stamp_ = 0;  // the matrix's heads_stamp(); 0: none
  PivotCheck factorised_check_ = PivotCheck::none;
  SkylineSolveResult factorised_result_;
  // tips_first: the other set of factors, the first or the last (terms_,
  // head_skyline_, heads_cholesky_ and the factorised_ members hold the set
  // in use); active_is_first_: the set in use is the first factorisation.
  struct FactorSet {
    LargeArray terms;
    std::vector<double> head_skyline;
    bool heads_cholesky = false;
    bool factored = false;
    int nonpositive = 0;
    LargeArray values;
    std::uint64_t heads_stamp = 0;
    PivotCheck check = PivotCheck::none;
    SkylineSolveResult result;
  };
  FactorSet aside_;
  bool active_is_first_ = true;
  std::unique_ptr<HeadsLastSolve> text_heads_last_;
  std::unique_ptr<CoupledSoilSolve> coupled_soil_;
};

}  // namespace zandor::fem
