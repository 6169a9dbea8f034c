#pragma once
// Skyline (profile) storage of symmetric matrices, the in-core LDL^T solver
// with partial elimination (full solutions and static condensation), the
// skyline product and the small vector routines the engine shares.
//
// Storage rule (every stiffness matrix of the engine). Indexes count from 0.
// Only the upper triangle is kept, column by column; column j holds the rows
// low(j)..j one after the other with the diagonal LAST, low(j) the lowest
// equation coupled to j. diag[j] is the position of K(j,j) in the value array:
//   diag[0] = 0,  diag[j] = diag[j-1] + j - low(j) + 1,
// so column j occupies diag[j-1]+1 .. diag[j], its height is
// diag[j] - diag[j-1] (1 for column 0), its top row is j - height + 1, and
// K(i,j), top(j) <= i <= j, is at diag[j] - (j - i). Terms outside the
// profile are zero and never stored; the value array has diag[NEQ-1] + 1 terms.
//
// After factorisation the same positions hold the factors: the diagonal the
// pivots D, the eliminated rows the multipliers L(r,j) = U(r,j)/D(r).
// Right-hand sides are V(NEQ, NLOAD), column by column.
//
// Equation numbers inside the engine count from 0; a negative equation number
// (no_equation) means "no equation" (0 in the files and in the input).
#include <cassert>
#include <cstdint>
#include <span>
#include <vector>

#include "zandor/fem/large_array.h"
#include "zandor/model/equations.h"

namespace zandor::fem {

using model::no_equation;  // one value for the whole engine (model/equations.h)

// ---------------------------------------------------------------------------
// Addresses

// Position of K(i,j), i <= j, inside the profile of column j.
inline std::int64_t skyline_position(std::span<const int> diag, int i, int j) {
  return static_cast<std::int64_t>(diag[j]) - (j - i);
}
// Number of stored terms of column j (the diagonal included).
inline int skyline_height(std::span<const int> diag, int j) {
  return j == 0 ? 1 : diag[j] - diag[j - 1];
}
// Lowest stored row of column j.
inline int skyline_top_row(std::span<const int> diag, int j) {
  return j - skyline_height(diag, j) + 1;
}
// Number of stored terms of a profile (the length of its value array).
inline int skyline_terms(std::span<const int> diag) {
  return diag.empty() ? 0 : diag.back() + 1;
}

// Builds diag from the lowest-coupled-equation list low (low[0] is not read;
// low[j] <= j) and returns the number of stored terms. A profile whose
// addresses would pass the range of a 4-byte integer throws std::length_error.
int profile_addresses(std::span<int> diag, std::span<const int> low);

enum class MatrixForm {
  full,      // every column complete from row 0 (packed full symmetric)
  diagonal,  // only the diagonal
};

// Addresses of a full symmetric (diag[i] = diag[i-1] + i + 1) or of a
// diagonal (diag[i] = i) matrix of diag.size() equations.
void full_matrix_addresses(std::span<int> diag, MatrixForm form);

// A skyline matrix that owns its terms: the addresses and the value array
// always agree in size.
class SkylineStorage {
 public:
  SkylineStorage() = default;
  // Zero matrix with the profile given by the lowest-coupled-equation list.
  explicit SkylineStorage(std::span<const int> low);
  // Zero matrix with the given diagonal addresses.
  static SkylineStorage from_addresses(std::vector<int> diag);

  int neq() const { return static_cast<int>(diag_.size()); }
  int terms() const { return static_cast<int>(values_.size()); }
  std::span<double> values() { return values_; }
  std::span<const double> values() const { return values_; }
  std::span<const int> diag() const { return diag_; }

  bool in_profile(int i, int j) const {
    return i <= j && i >= skyline_top_row(diag_, j);
  }
  // K(i,j) with i <= j inside the profile.
  double& at(int i, int j) {
    assert(i >= 0 && j < neq() && in_profile(i, j));
    return values_[static_cast<std::size_t>(skyline_position(diag_, i, j))];
  }
  double at(int i, int j) const {
    assert(i >= 0 && j < neq() && in_profile(i, j));
    return values_[static_cast<std::size_t>(skyline_position(diag_, i, j))];
  }

 private:
  std::vector<int> diag_;
  LargeArray values_;
};

// ---------------------------------------------------------------------------
// The LDL^T solver

// What solve_skyline does (the codes of the callers: 1, 2, 3, 4).
enum class SolveMode {
  factor = 1,           // factorise only
  reduce = 2,           // forward-reduce the right-hand sides on factorised terms
  back_substitute = 3,  // back-substitute reduced right-hand sides
  all = 4,              // factorise, reduce and back-substitute
};
// Mode from its numeric code: any code other than 2, 3 or 4 factorises only.
SolveMode solve_mode_from_code(int code);

// Whether the factorisation checks its diagonal terms and pivots (code 1)
// and reports the exact zeros it meets; any other code checks nothing.
// `pivots` checks the pivots alone: for a matrix whose diagonal was checked
// before it was reduced in part (a Schur complement), where a zero diagonal
// is a zero pivot, reported and kept, not a term without stiffness.
enum class PivotCheck { report, none, pivots };

// One exact zero met by the check, in the order the factorisation met it.
struct SkylineMessage {
  enum class Kind {
    zero_diagonal,  // K(n,n) was 0.0 before its reduction and was set to 1.0
    zero_pivot,     // the pivot D(n) came out 0.0 and was kept
  };
  Kind kind;
  int equation;  // 0-based
  double value;  // the term as met (0.0, or -0.0)
};

struct SkylineSolveResult {
  int repaired_diagonals = 0;  // zero diagonals met by the check and set to 1.0
  int reported_pivots = 0;     // zero pivots reported by the check (kept)
  // Over the eliminated equations 0..ne-1 after the call, whether checked or not:
  int first_zero_pivot = -1;   // lowest equation whose pivot is exactly 0.0, or -1
  int nonpositive_pivots = 0;  // pivots <= 0.0 (an unstable or indefinite structure)
  // The lines the check has to report (report_skyline_messages prints them).
  std::vector<SkylineMessage> messages;
  bool ok() const { return repaired_diagonals == 0 && first_zero_pivot < 0; }
};

// The equations whose zero diagonal the check set to 1.0, in the order met.
std::vector<int> repaired_equations(std::span<const SkylineMessage> messages);
// The first of `equations` whose term of v is not 0.0, else no_equation.
// For equations without stiffness of their own (a repaired zero diagonal, a
// zero pivot) and v the loads as reduced onto the equations, or the
// solution, such a term is a load that no part of the structure carries.
int first_loaded_equation(std::span<const int> equations, std::span<const double> v);

// A run of rows [begin, end) of one factor column.
struct SkylineRun {
  int begin;
  int end;
};

// Where the non-zero multipliers of a factorised skyline matrix lie: for
// every column n, the runs of rows r < min(n, ne) whose L(r,n) may be
// non-zero, in increasing order. The factorisation writes it; the reduction
// and the back-substitution then visit only those rows, so the exact zeros
// left inside a profile cost nothing. Valid for the factors it was made with.
class SkylineRunIndex {
 public:
  int columns() const { return static_cast<int>(first_.empty() ? 0 : first_.size() - 1); }
  std::span<const SkylineRun> runs(int column) const {
    const auto b = first_[static_cast<std::size_t>(column)];
    const auto e = first_[static_cast<std::size_t>(column) + 1];
    return std::span<const SkylineRun>(runs_).subspan(b, e - b);
  }
  // Rows r of all the runs together (the non-zero count of the factor's
  // off-diagonal terms, zeros that cancelled aside).
  std::int64_t rows() const;

  void clear() {
    first_.assign(1, 0);
    runs_.clear();
  }
  // Appends the next column (columns are added in order 0, 1, ...).
  void add_column(std::span<const SkylineRun> runs) {
    runs_.insert(runs_.end(), runs.begin(), runs.end());
    first_.push_back(runs_.size());
  }

 private:
  std::vector<std::size_t> first_{0};
  std::vector<SkylineRun> runs_;
};

// The substitutions of solve_skyline (reduce, then back_substitute) for one
// right-hand side v of NEQ = diag.size() terms over factors a of all NEQ
// equations, without an index: the same operations in the same order, so the
// same result to the bit, without the per-call pivot count (the preconditioner
// of the conjugate gradients applies its factors hundreds of times a case).
void substitute_skyline(std::span<const double> a, std::span<double> v, std::span<const int> diag);
// The same for count systems of one profile side by side: system s has its
// factors at a[s * a_stride ...] and its vector at v[s * v_stride ...]. Each
// system's operations are those above in the same order (so the same result
// to the bit); interleaved, their chains of dependent sums overlap.
void substitute_skyline(std::span<const double> a, std::size_t a_stride, std::span<double> v, std::size_t v_stride,
                        int count, std::span<const int> diag);

// Solves K x = v in place for nload right-hand sides, or condenses K onto its
// trailing equations. a holds K in skyline form with the addresses diag
// (NEQ = diag.size()); v holds nload columns of NEQ terms; ne (0..NEQ) is the
// number of leading equations to eliminate.
//  - ne = NEQ: a complete solution (mode all, or factor once and then
//    reduce + back_substitute for each later set of loads).
//  - ne < NEQ: static condensation. After factor and reduce, the stored terms
//    of rows and columns ne..NEQ-1 hold the Schur complement
//    K_bb - K_ba K_aa^-1 K_ab (in their own skyline positions) and
//    v(ne..NEQ-1) the condensed loads; v(0..ne-1) hold the reduced loads of
//    the eliminated equations, divided by their pivots. Writing the retained
//    solution into v(ne..NEQ-1) and calling back_substitute recovers
//    v(0..ne-1) without touching the trailing terms.
// Active-column LDL^T (Bathe, Finite Element Procedures, 1996, sec. 8.2.3),
// skipping exact zeros: the reduction of a column visits only the rows whose
// columns can reach one of its non-zero runs, so a profile with empty
// stretches (the pile heads numbered last) costs its non-zeros, not its
// size (only terms equal to 0.0 are skipped). Sixty-four
// or more consecutive columns with one top row (a full profile) are reduced
// in blocks through a matrix-product kernel. Mode all without an index keeps
// one of its own for its substitutions. Column 0 and
// columns holding only their diagonal are neither reduced nor checked. With
// PivotCheck::report an exact 0.0 diagonal before its reduction is recorded
// (SkylineMessage::zero_diagonal) and set to 1.0; an exact 0.0 pivot after
// reduction is recorded (zero_pivot) and kept. A zero pivot never divides:
// its rows stay undivided. index, when given, receives the runs of the
// factor (modes factor and all) or supplies them (modes reduce and
// back_substitute, when it has NEQ columns); without it the substitutions
// visit each column's whole profile.
SkylineSolveResult solve_skyline(std::span<double> a, std::span<double> v,
                                 std::span<const int> diag, int ne, int nload, SolveMode mode,
                                 PivotCheck check, SkylineRunIndex* index = nullptr);

// Mode factor of solve_skyline for a condensation (ne < NEQ): the same
// factors, checks, messages and index up to rounding. Where LAPACK is there
// and many equations are retained, their columns are reduced by blocks of
// rows through BLAS products (a forward substitution with the eliminated
// equations' factors, then S := S - L^T U), unless a pivot of the rows they
// reach is 0.0 (the method keeps such rows undivided): then, and otherwise,
// column by column as solve_skyline. `scratch`, when it holds m x m terms
// (m = NEQ - ne), is the blocks' work space for the Schur complement (its
// terms are overwritten); with less the blocks make their own.
SkylineSolveResult condense_skyline(std::span<double> a, std::span<const int> diag, int ne, PivotCheck check,
                                    SkylineRunIndex* index, std::span<double> scratch = {});

// Mode back_substitute of solve_skyline for one vector without an index,
// for a caller that holds the factors read-only: the same operations in the
// same order, so the same result to the bit.
void back_substitute_skyline(std::span<const double> a, std::span<double> v, std::span<const int> diag, int ne);

// b (n x n, column by column) := K^-1 of the skyline matrix (a, diag), with
// n = diag.size(). a is left holding its factors. Zero pivots are checked
// and recorded as by solve_skyline with PivotCheck::report.
SkylineSolveResult invert_skyline_matrix(std::span<double> a, std::span<double> b,
                                         std::span<const int> diag);

// y := K x for the symmetric skyline matrix K = (a, diag), NEQ = diag.size().
// The two names serve different callers and differ only in argument order.
void skyline_multiply(std::span<const double> a, std::span<const int> diag, std::span<double> y,
                      std::span<const double> x);
void skyline_matvec(std::span<double> y, std::span<const double> a, std::span<const double> x,
                    std::span<const int> diag);

// Floating-point operations of a complete factorisation of the profile
// (multiplications and additions of the reductions, divisions and pivot
// updates), for rate measurements.
double skyline_factor_flops(std::span<const int> diag);

// ---------------------------------------------------------------------------
// Small vector and matrix routines. Matrices are stored column by column.

// Sum of x(i) y(i) over the common length (x.size() == y.size()).
double dot_product(std::span<const double> x, std::span<const double> y);
// y := y + a x (y.size() == x.size()).
void axpy(std::span<double> y, std::span<const double> x, double a);
// b := a for an n x m array (n x m = a.size()).
void copy_matrix(std::span<const double> a, std::span<double> b);
// y := column k of a, a having n rows (y.size() >= n).
void copy_matrix_column(std::span<const double> a, std::span<double> y, int n, int k);
// u(ne + t) := w(k - (n - ne) + t), t = 0..n-ne-1, copied from the last term
// backwards; callers pass k = n - ne so that the short vector w fills the
// trailing terms ne..n-1 of u. Nothing when n - ne < 1.
void copy_backward(std::span<double> u, std::span<const double> w, int n, int ne, int k);
// a(i) := i; also the starting lowest-coupled-equation list of a profile.
void fill_index(std::span<int> a);
void zero_vector(std::span<double> v);
// a(i,j) := 0 for an nr x nc array.
void zero_matrix(std::span<double> a, int nr, int nc);
// nr x nc terms of a := 0 in one run (nothing when nr x nc < 1).
void zero_block(std::span<double> a, int nr, int nc);
void zero_int_matrix(std::span<int> a, int nr, int nc);
// a(i+1) := a(i) for i = n-1 down to 0 (a holds n + 1 terms); a(0) keeps its
// value for the caller to overwrite.
void shift_values_up(std::span<double> a, int n);

struct MaxDifference {
  double dmax = 0.0;  // largest |a(i) - b(i)|
  int imax = -1;      // its first index; -1 when no difference exceeds 0.0
};
MaxDifference max_abs_difference(std::span<const double> a, std::span<const double> b);

// a(first) + a(first + step) + ... for (last - first + step) / step terms
// (integer division); 0.0 when that count is below 1. step != 0.
double strided_sum(std::span<const double> a, int last, int first, int step);
// v(i) := a(i) x(lm(i)) where lm(i) is an equation, else 0.0; i < lm.size().
void scale_by_map(std::span<const int> lm, std::span<const double> a, std::span<double> v,
                  std::span<const double> x);
// y(i) := sum over j < lm.size() with lm(j) an equation of A(i,j) x(lm(j)),
// i = 0..nr-1, A having nr rows.
void matvec_by_map(int nr, std::span<const int> lm, std::span<const double> a, std::span<double> y,
                   std::span<const double> x);

}  // namespace zandor::fem
