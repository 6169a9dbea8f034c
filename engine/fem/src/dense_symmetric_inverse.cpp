#include "zandor/fem/dense_symmetric_inverse.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <string>
#include <vector>

#include "openblas.h"
#include "zandor/fem/large_array.h"

namespace zandor::fem {

namespace {

std::size_t ix(int i) { return static_cast<std::size_t>(i); }
std::size_t packed_at(int i, int j) { return ix(j) * ix(j + 1) / 2 + ix(i); }

// The groups of equations that no non-zero off-diagonal term couples, each
// in increasing order, the groups in the order of their lowest equation.
std::vector<std::vector<int>> coupled_groups(std::span<const double> packed, int n) {
  std::vector<int> parent(ix(n));
  std::iota(parent.begin(), parent.end(), 0);
  auto root = [&parent](int i) {
    while (parent[ix(i)] != i) {
      parent[ix(i)] = parent[ix(parent[ix(i)])];
      i = parent[ix(i)];
    }
    return i;
  };
  for (int j = 1; j < n; ++j) {
    const double* column = packed.data() + packed_at(0, j);
    // The root of j's group, kept through the column: a join makes the
    // lower root the root of both.
    int b = root(j);
    for (int i = 0; i < j; ++i) {
      if (column[i] == 0.0) continue;
      const int a = root(i);
      if (a == b) continue;
      parent[ix(std::max(a, b))] = std::min(a, b);
      b = std::min(a, b);
    }
  }
  std::vector<int> group_of(ix(n), -1);
  std::vector<std::vector<int>> groups;
  for (int i = 0; i < n; ++i) {
    const int r = root(i);
    if (group_of[ix(r)] < 0) {
      group_of[ix(r)] = static_cast<int>(groups.size());
      groups.emplace_back();
    }
    groups[ix(group_of[ix(r)])].push_back(i);
  }
  return groups;
}

// The upper triangle of the group's matrix, g x g column by column; false
// when a term is not a finite number.
bool gather_upper(std::span<const double> packed, const std::vector<int>& members, double* a) {
  const int g = static_cast<int>(members.size());
  // Its lower triangle is written from the upper after the inversion.
  for (int c = 0; c < g; ++c) {
    for (int r = 0; r <= c; ++r) {
      const double v = packed[packed_at(members[ix(r)], members[ix(c)])];
      if (!std::isfinite(v)) return false;
      a[ix(c) * ix(g) + ix(r)] = v;
    }
  }
  return true;
}

// Negative eigenvalues of D of an upper Bunch-Kaufman factorisation: a 1 x 1
// block counts when negative; a 2 x 2 block (ipiv(k) = ipiv(k+1) < 0, rows k
// and k + 1) holds one when its determinant is negative, two when it is
// positive with a negative trace.
int negative_eigenvalues_of_d(const double* a, const std::vector<int>& ipiv, int g) {
  int count = 0;
  auto at = [&](int r, int c) { return a[ix(c) * ix(g) + ix(r)]; };
  for (int k = 0; k < g; ++k) {
    if (ipiv[ix(k)] > 0 || k + 1 == g) {
      if (at(k, k) < 0.0) ++count;
      continue;
    }
    const double d1 = at(k, k);
    const double d2 = at(k + 1, k + 1);
    const double off = at(k, k + 1);
    const double det = d1 * d2 - off * off;
    if (det < 0.0) {
      ++count;
    } else if (d1 + d2 < 0.0) {
      count += 2;
    }
    ++k;
  }
  return count;
}

// The lower triangle of the g x g matrix a := its upper triangle, tile by
// tile so that the transposed reads stay in cache.
void mirror_upper(double* a, int g) {
  constexpr int tile = 32;
  for (int c0 = 0; c0 < g; c0 += tile) {
    const int c1 = std::min(c0 + tile, g);
    for (int r0 = c0; r0 < g; r0 += tile) {
      const int r1 = std::min(r0 + tile, g);
      for (int c = c0; c < c1; ++c) {
        for (int r = std::max(r0, c + 1); r < r1; ++r) a[ix(c) * ix(g) + ix(r)] = a[ix(r) * ix(g) + ix(c)];
      }
    }
  }
}

struct GroupInverse {
  int negative = 0;
  int singular = -1;  // index inside the group
};

// a (g x g, upper triangle) := the upper triangle of its inverse. Cholesky
// first when `try_cholesky`; where dpotrf stops, the group is gathered again.
GroupInverse invert_group(const Lapack& lp, std::span<const double> packed, const std::vector<int>& members,
                          bool try_cholesky, double* a, std::vector<int>& ipiv,
                          std::vector<double>& work) {
  const int g = static_cast<int>(members.size());
  const char upper = 'U';
  int info = 0;
  if (try_cholesky) {
    lp.dpotrf(&upper, &g, a, &g, &info, 1);
    if (info == 0) {
      lp.dpotri(&upper, &g, a, &g, &info, 1);
      return {};
    }
    gather_upper(packed, members, a);
  }
  // Not positive definite: with interchanges.
  ipiv.assign(ix(g), 0);
  int query = -1;
  double best = 0.0;
  lp.dsytrf(&upper, &g, a, &g, ipiv.data(), &best, &query, &info, 1);
  const int lwork = std::max({g, static_cast<int>(best), 1});
  work.resize(ix(lwork));
  lp.dsytrf(&upper, &g, a, &g, ipiv.data(), work.data(), &lwork, &info, 1);
  if (info > 0) return {0, info - 1};
  GroupInverse out;
  out.negative = negative_eigenvalues_of_d(a, ipiv, g);
  lp.dsytri(&upper, &g, a, &g, ipiv.data(), work.data(), &info, 1);
  if (info > 0) out.singular = info - 1;
  return out;
}

}  // namespace

const char* lapack_library() { return ZANDOR_OPENBLAS_SONAME; }

std::string lapack_load_failure(const std::string& library) { return openblas_load_failure(library); }

DenseInverseResult invert_packed_symmetric(std::span<const double> packed, int n, GroupedInverse& inverse,
                                           std::vector<int>* indefinite_groups) {
  assert(n >= 0 && packed.size() >= packed_at(0, n));
  DenseInverseResult out;
  inverse.n = n;
  inverse.equation.clear();
  inverse.first.assign(1, 0);
  inverse.at.clear();
  const std::vector<std::vector<int>> groups = coupled_groups(packed, n);
  std::size_t words = 0;
  for (const std::vector<int>& members : groups) words += members.size() * members.size();
  // Kept from call to call: the iterations of a run form the inverses of
  // the same groups, whose pages are then touched once.
  inverse.values.resize(words);
  // Each group is gathered, inverted and kept in its own place.
  std::size_t next = 0;
  auto place = [&inverse, &next](const std::vector<int>& members) {
    double* to = inverse.values.data() + next;
    inverse.equation.insert(inverse.equation.end(), members.begin(), members.end());
    inverse.first.push_back(static_cast<int>(inverse.equation.size()));
    inverse.at.push_back(next);
    next += members.size() * members.size();
    return to;
  };

  thread_local std::vector<int> ipiv;
  thread_local std::vector<double> work;
  thread_local std::vector<int> found_indefinite;
  found_indefinite.clear();
  for (const std::vector<int>& members : groups) {
    const int g = static_cast<int>(members.size());
    if (g == 1) {
      const int e = members[0];
      const double f = packed[packed_at(e, e)];
      if (!std::isfinite(f) || f == 0.0) {
        out.singular_equation = e;
        break;
      }
      if (f < 0.0) ++out.negative_eigenvalues;
      *place(members) = 1.0 / f;
      continue;
    }
    double* a = place(members);
    if (!gather_upper(packed, members, a)) {
      out.singular_equation = members[0];
      break;
    }
    const Lapack* lp = lapack();
    if (lp == nullptr) {
      out.lapack_missing = true;
      break;
    }
    // dpotrf would stop at a negative pivot of a group found indefinite last
    // time, after most of its work (its blocks update all that is left).
    const bool known_indefinite = indefinite_groups != nullptr &&
                                  std::binary_search(indefinite_groups->begin(), indefinite_groups->end(), members[0]);
    const GroupInverse gi = invert_group(*lp, packed, members, !known_indefinite, a, ipiv, work);
    if (gi.singular >= 0) {
      out.singular_equation = members[ix(gi.singular)];
      break;
    }
    out.negative_eigenvalues += gi.negative;
    if (gi.negative > 0) found_indefinite.push_back(members[0]);
    mirror_upper(a, g);
  }
  if (!out.ok()) {
    inverse.equation.clear();
    inverse.first.assign(1, 0);
    inverse.at.clear();
  }
  if (indefinite_groups != nullptr) indefinite_groups->assign(found_indefinite.begin(), found_indefinite.end());
  return out;
}

}  // namespace zandor::fem
