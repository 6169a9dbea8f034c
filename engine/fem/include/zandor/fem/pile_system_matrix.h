#pragma once
// The pile system held in its coupling structure: only the terms that can be
// non-zero. A pile couples with itself through its elements and springs (a
// band: each node with the node above); different piles couple only through
// their heads (the condensed cap and pier). The text profile (pile_system.h)
// lets every head column reach equation 0, so that nine in ten of its stored
// terms of a large group are zeros that every restore, product and solve
// would walk through.
//
// Storage, in the pile system's own numbering (0-based):
//  - the band: a skyline matrix (skyline.h) of NEQ equations whose column j
//    reaches the first equation of the node above, and a head column only
//    its own head's first equation (band_diag); a column below the head is
//    the text profile's column, term for term;
//  - the heads: for every pair of piles q < p the 6 x 6 block
//    K(6 N q + r, 6 N p + c), r, c = 0..5, column by column, the pairs in the
//    order (0,1), (0,2), (1,2), (0,3), ...: block p (p - 1) / 2 + q.
// values() holds the band and then the head blocks, one array, so that a
// restore or a zero fill is one pass over the non-zeros.
//
// A model whose couplings reach beyond this structure (the coupled soil
// modes, where every soil equation meets every other) keeps the whole text
// profile instead: the band is then the text profile itself and there are
// no head blocks (text_profile()).
#include <cstdint>
#include <span>
#include <vector>

#include "zandor/fem/large_array.h"
#include "zandor/fem/skyline.h"

namespace zandor::fem {

class PileSystemMatrix {
 public:
  enum class Form {
    coupling,  // the band and the head blocks
    text,      // the text profile, whole
  };

  PileSystemMatrix() = default;
  PileSystemMatrix(const PileSystemMatrix&) = default;
  PileSystemMatrix& operator=(const PileSystemMatrix&) = default;
  // The matrix moved from holds nothing: its stamp is a new one.
  PileSystemMatrix(PileSystemMatrix&& other) noexcept;
  PileSystemMatrix& operator=(PileSystemMatrix&& other) noexcept;
  // Zero matrix in the coupling structure of `piles` piles of N nodes.
  static PileSystemMatrix coupling(int piles, int nodes_per_pile);
  // The number of terms coupling() stores, without storing them.
  static std::int64_t coupling_terms(int piles, int nodes_per_pile);
  // Zero matrix with the text profile `diag` (pile_system_profile).
  static PileSystemMatrix text_profile(std::span<const int> diag, int piles, int nodes_per_pile);

  Form form() const { return form_; }
  int neq() const { return static_cast<int>(band_diag_.size()); }
  int piles() const { return piles_; }
  int nodes_per_pile() const { return nodes_; }

  // Every stored term: the band, then the head blocks. The span is written
  // at once, not kept to write after the matrix has been solved (the stamp
  // below is taken when it is given).
  std::span<double> values() {
    heads_stamp_ = new_stamp();
    return values_;
  }
  std::span<const double> values() const { return values_; }
  // The band as a skyline matrix: what the routines that add element
  // matrices and diagonal terms into (a, diag) fill, for pairs inside a pile.
  std::span<double> band() { return std::span<double>(values_).first(band_terms()); }
  std::span<const double> band() const { return std::span<const double>(values_).first(band_terms()); }
  std::span<const int> band_diag() const { return band_diag_; }
  int band_terms() const { return skyline_terms(band_diag_); }

  // A number that changes whenever the head blocks may be written (values(),
  // term(), add_element_matrix(), gather()): two matrices of one stamp hold
  // the same head blocks, a copy those of its original. A solver that keeps
  // factors need not compare the heads' millions of terms again while the
  // stamp stays.
  std::uint64_t heads_stamp() const { return heads_stamp_; }

  // The stored place of K(i,j) (either order), or nullptr where the
  // structure keeps no term (the term is zero there by construction).
  double* term(int i, int j);
  const double* term(int i, int j) const;

  // Adds the upper triangle of the nd x nd matrix s (nd = lm.size()) as
  // add_element_matrix does into a skyline matrix; every pair of equations
  // must lie in the structure (a condensed block on the pile heads does):
  // a pair outside it throws std::logic_error.
  void add_element_matrix(std::span<const double> s, std::span<const int> lm);

  // y := K x, with each sum taken in the order skyline_multiply takes it over
  // the text profile (the zeros left out add nothing), so both give the same
  // bits.
  void multiply(std::span<const double> x, std::span<double> y) const;

  // The number of equations whose diagonal term is 0.0 or below.
  int count_nonpositive_diagonal() const;

  // Whether every non-zero term of the text-profile matrix (a, diag) lies in
  // the coupling structure of `piles` piles of N nodes.
  static bool fits(std::span<const double> a, std::span<const int> diag, int piles, int nodes_per_pile);
  // This matrix := the text-profile matrix (a, diag), which fits it.
  void gather(std::span<const double> a, std::span<const int> diag);
  // The text-profile matrix (a, diag) := this matrix (zeros elsewhere).
  void scatter(std::span<double> a, std::span<const int> diag) const;

 private:
  int head_block(int q, int p) const { return p * (p - 1) / 2 + q; }
  bool is_head(int e) const { return e % (6 * nodes_) < 6; }
  int pile_of(int e) const { return e / (6 * nodes_); }

  Form form_ = Form::coupling;
  int piles_ = 0;
  int nodes_ = 0;
  std::vector<int> band_diag_;
  LargeArray values_;
  std::uint64_t heads_stamp_ = new_stamp();

  // Unique in the process, from every thread.
  static std::uint64_t new_stamp();
};

}  // namespace zandor::fem
