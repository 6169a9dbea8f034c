#pragma once
// The inverse of a dense symmetric matrix by LAPACK (OpenBLAS), for the soil
// flexibility of the coupled soil modes: the half-space couples every soil
// degree of freedom of one pile with those of every other pile, so the
// flexibility is a full matrix whose inverse, the soil stiffness, is added
// into the pile system.
//
// Input: the upper triangle packed by columns, column j holding rows 0..j,
// F(i, j) at j (j + 1) / 2 + i (the storage of soil_flexibility.h). Output:
// the inverse group by group (GroupedInverse).
//
// The equations fall into groups that no non-zero term couples with one
// another (the half-space gives no X-Z or Y-Z terms, so the X and Y terms of
// every soil node form one group and the axial terms another); each group is
// inverted on its own and the terms between groups are exact zeros, which
// are not stored: the n x n inverse would be half zeros. A group
// of one equation is inverted exactly as 1/f. A larger group is factorised
// by Cholesky (dpotrf, then dpotri) when it is positive definite; when
// dpotrf meets a pivot that is not positive, the group is only symmetric
// (the half-space couples some node more strongly than its own springs hold
// it) and is factorised by diagonal pivoting, U D U^T with 1 x 1 and 2 x 2
// blocks D (Bunch and Kaufman, Math. Comp. 31 (1977) 163-179; dsytrf, then
// dsytri). The blocks of D give the inertia of the group (Sylvester's law):
// a 2 x 2 block of negative determinant holds one negative eigenvalue.
//
// OpenBLAS is loaded at the first group that needs it, with one thread, so
// the result does not depend on the machine's cores and a run that never
// inverts a coupled group starts no threads.
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "zandor/fem/large_array.h"

namespace zandor::fem {

// A symmetric n x n matrix whose equations fall into groups that no term
// couples: each group's own g x g matrix, column by column, both triangles.
// A term between two groups is an exact zero.
struct GroupedInverse {
  int n = 0;
  std::vector<int> equation;         // the groups' equations, group after group, each group increasing
  std::vector<int> first{0};         // group k: equation[first[k] .. first[k + 1])
  std::vector<std::size_t> at;       // group k's matrix from values[at[k]]
  LargeArray values;
  int groups() const { return static_cast<int>(at.size()); }
  int size(int k) const { return first[static_cast<std::size_t>(k) + 1] - first[static_cast<std::size_t>(k)]; }
  std::span<const int> members(int k) const {
    return std::span<const int>(equation).subspan(static_cast<std::size_t>(first[static_cast<std::size_t>(k)]),
                                                  static_cast<std::size_t>(size(k)));
  }
  std::span<const double> matrix(int k) const {
    const auto g = static_cast<std::size_t>(size(k));
    return std::span<const double>(values).subspan(at[static_cast<std::size_t>(k)], g * g);
  }
};

struct DenseInverseResult {
  // Negative eigenvalues of the matrix (the inertia of its factors): the
  // count of pivots that a factorisation without interchanges would find
  // below 0.0.
  int negative_eigenvalues = 0;
  // The lowest equation (0-based) of a group that has no inverse (an exact
  // zero pivot of its factors, or a term that is not a finite number), or -1.
  // The inverse is then not formed: `inverse` holds no group.
  int singular_equation = -1;
  // LAPACK (OpenBLAS) could not be loaded: no inverse either.
  bool lapack_missing = false;
  bool ok() const { return singular_equation < 0 && !lapack_missing; }
  bool positive_definite() const { return ok() && negative_eigenvalues == 0; }
};

// The shared library LAPACK is loaded from when a run needs it: a run-time
// need of the engine that no link lists.
const char* lapack_library();

// Loads LAPACK from the library as the first inversion would, ahead of it:
// empty when it loads with every routine the inverse calls, else why not
// (what the loader said, or the routine it lacks). The engine's own library
// (lapack_library()) is loaded once and kept for the inversions; another is
// only tried.
std::string lapack_load_failure(const std::string& library = lapack_library());

// inverse := F^-1 of the packed symmetric F (n (n + 1) / 2 terms), group by
// group; no group at all where the inverse is not formed (its arrays are
// kept for the next call).
// `indefinite_groups`, when given, lists (by their lowest equation, in
// increasing order) the groups an inversion of a matrix coupled alike found
// indefinite: those go to diagonal pivoting at once, without the Cholesky
// attempt that would stop at their first negative pivot (the iterations of a
// load case change the flexibility little). On return it lists the groups
// this inversion found indefinite.
DenseInverseResult invert_packed_symmetric(std::span<const double> packed, int n, GroupedInverse& inverse,
                                           std::vector<int>* indefinite_groups = nullptr);

}  // namespace zandor::fem
