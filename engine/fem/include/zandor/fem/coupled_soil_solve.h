#pragma once
// The pile system of the coupled soil modes solved by dense blocks. The soil
// stiffness couples every soil equation with every other and the condensed
// cap couples every head with every other, so over those equations (the
// dense set D) the factors are full whatever the order; the other equations
// (R: a pile's rotations below its head) couple only with their own pile.
// Ordered R first, pile by pile, and D last:
//
//   K = | K_RR  K_RD |    K_RR block diagonal, one block per pile,
//       | K_DR  K_DD |    K_RD coupling each pile's R with its own D only,
//
// each pile's K_RR,p = U_p^T U_p (Cholesky), W_p = U_p^-T K_RD,p, and the
// Schur complement S = K_DD - sum_p W_p^T W_p, full, is factorised by the
// skyline's LDL^T without interchanges, S = V^T D V (static condensation of
// R onto D; Bathe, Finite Element Procedures, 1996, sec. 8.2.4). Every step
// is a LAPACK or BLAS block (dpotrf, dtrsm, dsyrk, dgemm), so the work on D
// runs at the speed of a matrix product instead of the skyline's column by
// column.
//
// S is ordered the soil nodes' lateral equations below the heads first,
// their axial equations next and the heads last. Vertical piles of linear
// elements and the half-space couple no lateral equation with an axial one:
// S's lateral-axial block is then zero, the two are factorised on their own
// and the heads take both Schur complements (a third of the work of the
// whole S); otherwise S is factorised whole in the same order. The LDL^T
// counts S's negative pivots: by Sylvester's law of inertia as many as an
// LDL^T of K meets, K_RR being positive definite, whatever the order.
//
// The piles' part (U_p, W_p and W_p^T W_p) is kept from one solve to the
// next and formed again only when a term of the piles' R equations has
// changed: linear piles under a soil stiffness that changes every iteration
// leave it as it is.
//
// A zero diagonal term, a pile's K_RR that is not positive definite, a zero
// pivot of S, a term that couples R equations of different piles, or LAPACK
// missing makes the solve the heads-last LDL^T of the skyline
// (HeadsLastSolve), with its checks, messages and pivot counts.
#include <memory>
#include <span>
#include <vector>

#include "zandor/fem/heads_last_solve.h"
#include "zandor/fem/large_array.h"
#include "zandor/fem/skyline.h"

namespace zandor::fem {

class CoupledSoilSolve {
 public:
  // For the pile-system profile `diag` of piles with N nodes each (6 N
  // equations per pile, the head node first); `soil_equations` are the
  // equations the soil stiffness couples (any order). Every head equation
  // is in D besides.
  CoupledSoilSolve(std::span<const int> diag, int nodes_per_pile, std::span<const int> soil_equations);

  // Solves (a, diag) u = v in place (v becomes u) with the zero-pivot check
  // `check` of the fallback; a is left as it is.
  SkylineSolveResult solve(std::span<const double> a, std::span<double> v, PivotCheck check);

  // Whether the last solve went by the dense blocks (false: the fallback).
  bool dense_last() const { return dense_last_; }
  int dense_equations() const { return m_; }

 private:
  // Copies a into gathered_ (the piles' blocks) and S; false when a term
  // couples R equations of different piles (or an R equation with another
  // pile's D).
  bool gather(std::span<const double> a);
  // Each pile's R condensed onto its D (into S), from the blocks gathered:
  // factorised into blocks_ unless they are those of the last condensation;
  // false when a pile's K_RR is not positive definite or LAPACK is missing.
  bool condense();
  bool factorise();
  // S(r, c) for the places r and c in D, in S's order (its upper triangle).
  double& s_at(int r, int c);
  // Pile p's share of the blocks: its r R equations (from r_first in r_eq_),
  // its d D equations (from place d0), U_p (r x r) and W_p (r x d).
  struct PileBlock {
    int r_first, r, d0, d;
    double* u;
    double* w;
  };
  PileBlock pile_block(int p, LargeArray& in);
  PileBlock pile_block(int p) { return pile_block(p, blocks_); }
  void substitute(std::span<double> v);

  std::span<const int> diag_;
  int piles_ = 0;
  int per_pile_ = 0;
  int m_ = 0;                       // |D|
  std::vector<int> place_;          // equation -> its place: R within its pile, D within D
  std::vector<char> dense_;         // equation in D
  std::vector<int> r_start_;        // pile p's R equations: r_eq_[r_start_[p] .. r_start_[p + 1])
  std::vector<int> r_eq_;
  std::vector<int> d_start_;        // pile p's D equations: places d_start_[p] .. d_start_[p + 1]
  std::vector<int> d_eq_;           // place in D -> equation
  std::vector<std::size_t> u_at_;   // pile p's U_p (r x r) in blocks_
  std::vector<std::size_t> w_at_;   // pile p's W_p (r x d) in blocks_
  LargeArray blocks_;               // the piles' factors U_p, W_p
  LargeArray gathered_;             // the piles' blocks as the last gather found them
  LargeArray condensed_from_;       // and as the factors in blocks_ were formed from
  bool condensed_ = false;          // blocks_ and pile_s_all_ hold the condensation of condensed_from_
  std::vector<double> pile_s_all_;  // each pile's -W_p^T W_p (d x d) from pile_s_at_[p]
  std::vector<std::size_t> pile_s_at_;
  std::vector<int> pos_;            // place in D -> row and column of S
  std::vector<int> s_place_;        // equation -> its row and column of S, -1 for an R equation
  bool profile_covers_s_ = false;   // every D column's profile reaches the first D equation
  int n_lateral_ = 0;               // S's first equations: the lateral ones below the heads,
  int n_axial_ = 0;                 // then the axial ones below the heads, the rest last
  LargeArray s_;                    // S (m x m), column by column, its upper triangle used
  std::vector<double> work_;
  int negative_ = 0;
  std::vector<double> rhs_d_;
  std::vector<double> rhs_s_;       // rhs_d_ in S's order
  std::vector<double> rhs_r_;
  bool dense_last_ = false;
  std::unique_ptr<HeadsLastSolve> fallback_;
};

}  // namespace zandor::fem
