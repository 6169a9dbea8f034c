#include "zandor/fem/dense_symmetric_inverse.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <limits>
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
bool gather_upper(std::span<const double> packed, const std::vector<int>& members, LargeArray& a) {
  const int g = static_cast<int>(members.size());
  // Its lower triangle is written from the upper after the inversion. Kept
  // at the largest group's size: the groups of an inversion alternate.
  if (a.size() < ix(g) * ix(g)) a.resize(ix(g) * ix(g));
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
int negative_eigenvalues_of_d(const LargeArray& a, const std::vector<int>& ipiv, int g) {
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
void mirror_upper(LargeArray& a, int g) {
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

// The working arrays of an inversion, kept from call to call: the
// iterations of a run invert groups of the same sizes, whose pages are then
// touched once.
struct Work {
  LargeArray a;                 // the group's matrix, then its factors
  LargeArray x;                 // the inverse from the factors of dsytrf
  std::vector<int> ipiv;
  std::vector<double> e;        // the off-diagonal terms of D (dsyconv)
  std::vector<double> w_rows;   // a block of rows of W = U^-1
  std::vector<double> y_rows;   // the same rows of D^-1 W
  std::vector<double> d_inv;    // the inverse of their blocks of D
  std::vector<double> lapack;   // dsytrf's workspace
  std::vector<int> order;       // row (and column) of x for each row of the group's inverse
  std::vector<int> equation;    // the equation of each row of x
};

// Whether row k (0-based) of the D of an upper Bunch-Kaufman factorisation
// begins a 2 x 2 block. dsytrf goes up from the last row, so a 2 x 2 block
// (ipiv(k) = ipiv(k+1) < 0) is found by the same walk.
std::vector<char> pair_starts(const std::vector<int>& ipiv, int g) {
  std::vector<char> starts(ix(g), 0);
  for (int k = g - 1; k >= 0; --k) {
    if (ipiv[ix(k)] < 0 && k > 0) {
      starts[ix(k - 1)] = 1;
      --k;
    }
  }
  return starts;
}

// x (g x g, its upper triangle) := W^T D^-1 W, W = U^-1 unit upper
// triangular in the strict upper triangle of w, D block diagonal with its
// diagonal on w's diagonal and D(k, k+1) in e[k + 1] (dsyconv). By blocks of
// rows K of W (a 2 x 2 block of D never split): Y_K = D_K^-1 W_K, and
// X += W_K^T Y_K over the columns right of K's first, each column block's
// rows down to its last (dgemm), which is a third of the work of a full
// product: the upper triangle only, W_K being zero left of K.
void form_inverse_from_factors(const Lapack& lp, const LargeArray& w, const std::vector<double>& e,
                               const std::vector<char>& starts, int g, Work& s) {
  constexpr int nb = 64;
  const char trans = 'T', no_trans = 'N';
  const double one = 1.0, zero = 0.0;
  auto wt = [&w, g](int r, int c) { return w[ix(c) * ix(g) + ix(r)]; };
  s.w_rows.resize(ix(nb + 1) * ix(g));
  s.y_rows.resize(ix(nb + 1) * ix(g));
  for (int k0 = 0; k0 < g;) {
    int k1 = std::min(k0 + nb, g);
    if (k1 < g && k1 > k0 && starts[ix(k1 - 1)]) ++k1;
    const int kb = k1 - k0;
    const int cols = g - k0;
    double* wk = s.w_rows.data();
    double* yk = s.y_rows.data();
    // D_K^-1 row by row: a 1 x 1 block's inverse in d11, a 2 x 2 block's
    // [i11 i12; i12 i22] on its first row, the second marked by `second`.
    s.d_inv.resize(ix(3) * ix(kb));
    double* d11 = s.d_inv.data();
    double* d12 = d11 + kb;
    double* d22 = d12 + kb;
    for (int r = 0; r < kb; ++r) {
      const int k = k0 + r;
      d12[r] = 0.0;
      if (!starts[ix(k)]) {
        d11[r] = 1.0 / wt(k, k);
        continue;
      }
      // The inverse of the 2 x 2 block [d1 b; b d2], scaled by |b| as the
      // block was chosen for: |b| is the largest term of its column.
      const double t = std::abs(e[ix(k + 1)]);
      const double d1 = wt(k, k) / t, d2 = wt(k + 1, k + 1) / t, b = e[ix(k + 1)] / t;
      const double det = t * (d1 * d2 - b * b);
      d11[r] = d2 / det;
      d12[r] = -b / det;
      d22[r] = d1 / det;
      d11[r + 1] = std::numeric_limits<double>::quiet_NaN();  // the pair's second row: not read
      ++r;
    }
    for (int c = 0; c < cols; ++c) {
      double* wc = wk + ix(c) * ix(kb);
      const double* from = &w[ix(k0 + c) * ix(g) + ix(k0)];
      if (c >= kb) {
        std::copy(from, from + kb, wc);
      } else {
        for (int r = 0; r < kb; ++r) wc[r] = c < r ? 0.0 : c == r ? 1.0 : from[r];
      }
      double* yc = yk + ix(c) * ix(kb);
      for (int r = 0; r < kb; ++r) {
        if (d12[r] == 0.0) {
          yc[r] = d11[r] * wc[r];
        } else {
          yc[r] = d11[r] * wc[r] + d12[r] * wc[r + 1];
          yc[r + 1] = d12[r] * wc[r] + d22[r] * wc[r + 1];
          ++r;
        }
      }
    }
    // The first block reaches every term of the upper triangle, which it
    // writes; the others add.
    const double* beta = k0 == 0 ? &zero : &one;
    constexpr int cb_max = 96;
    for (int c0 = 0; c0 < cols; c0 += cb_max) {
      const int cb = std::min(cb_max, cols - c0);
      const int rows = c0 + cb;
      lp.dgemm(&trans, &no_trans, &rows, &cb, &kb, &one, wk, &kb, yk + ix(c0) * ix(kb), &kb, beta,
               s.x.data() + ix(k0 + c0) * ix(g) + ix(k0), &g, 1, 1);
    }
    k0 = k1;
  }
}

// The interchanges of dsytrf as a gather: row i of the inverse is row
// order[i] of W^T D^-1 W (A = P U D U^T P^T, P the interchanges taken from
// the first row down).
void interchange_order(const std::vector<int>& ipiv, const std::vector<char>& starts, int g,
                       std::vector<int>& order) {
  order.resize(ix(g));
  std::iota(order.begin(), order.end(), 0);
  for (int k = 0; k < g;) {
    const int kp = std::abs(ipiv[ix(k)]) - 1;
    if (!starts[ix(k)]) {
      std::swap(order[ix(k)], order[ix(kp)]);
      ++k;
    } else {
      std::swap(order[ix(k)], order[ix(kp)]);
      k += 2;
    }
  }
}

struct GroupInverse {
  int negative = 0;
  int singular = -1;  // index inside the group
  // The inverse, both triangles (g x g): row and column i of the group are
  // row and column order[i] of it, or i where order is empty.
  const LargeArray* inverse = nullptr;
  const std::vector<int>* order = nullptr;
};

// The inverse of the group gathered into s.a (its upper triangle). Cholesky
// first when `try_cholesky` (dpotrf, dpotri); where dpotrf stops, the group
// is gathered again and factorised with interchanges (dsytrf), and the
// inverse formed from the factors by blocks (form_inverse_from_factors):
// dsytri would form it a column at a time, at the speed of a matrix-vector
// product.
GroupInverse invert_group(const Lapack& lp, std::span<const double> packed, const std::vector<int>& members,
                          bool try_cholesky, Work& s) {
  const int g = static_cast<int>(members.size());
  const char upper = 'U', unit = 'U', convert = 'C';
  int info = 0;
  if (try_cholesky) {
    lp.dpotrf(&upper, &g, s.a.data(), &g, &info, 1);
    if (info == 0) {
      lp.dpotri(&upper, &g, s.a.data(), &g, &info, 1);
      mirror_upper(s.a, g);
      return {0, -1, &s.a, nullptr};
    }
    gather_upper(packed, members, s.a);
  }
  // Not positive definite: with interchanges.
  s.ipiv.assign(ix(g), 0);
  int query = -1;
  double best = 0.0;
  lp.dsytrf(&upper, &g, s.a.data(), &g, s.ipiv.data(), &best, &query, &info, 1);
  const int lwork = std::max({g, static_cast<int>(best), 1});
  s.lapack.resize(ix(lwork));
  lp.dsytrf(&upper, &g, s.a.data(), &g, s.ipiv.data(), s.lapack.data(), &lwork, &info, 1);
  // An exact zero block of D: no inverse.
  if (info > 0) return {0, info - 1};
  GroupInverse out;
  out.negative = negative_eigenvalues_of_d(s.a, s.ipiv, g);
  const std::vector<char> starts = pair_starts(s.ipiv, g);
  s.e.assign(ix(g), 0.0);
  lp.dsyconv(&upper, &convert, &g, s.a.data(), &g, s.ipiv.data(), s.e.data(), &info, 1, 1);
  lp.dtrtri(&upper, &unit, &g, s.a.data(), &g, &info, 1, 1);
  if (s.x.size() < ix(g) * ix(g)) s.x.resize(ix(g) * ix(g));
  form_inverse_from_factors(lp, s.a, s.e, starts, g, s);
  mirror_upper(s.x, g);
  interchange_order(s.ipiv, starts, g, s.order);
  out.inverse = &s.x;
  out.order = &s.order;
  return out;
}

}  // namespace

const char* lapack_library() { return ZANDOR_OPENBLAS_SONAME; }

std::string lapack_load_failure(const std::string& library) { return openblas_load_failure(library); }

DenseInverseResult invert_packed_symmetric(std::span<const double> packed, int n, std::span<double> inverse,
                                           std::vector<int>* indefinite_groups) {
  assert(n >= 0 && packed.size() >= packed_at(0, n) && inverse.size() >= ix(n) * ix(n));
  DenseInverseResult out;
  // Each column of the inverse is written once, by its group: zeros where
  // other groups' rows are, while the column is in cache.
  auto column = [&inverse, n](int e) {
    double* c = inverse.data() + ix(e) * ix(n);
    std::fill(c, c + n, 0.0);
    return c;
  };

  thread_local Work work;
  thread_local std::vector<int> found_indefinite;
  found_indefinite.clear();
  for (const std::vector<int>& members : coupled_groups(packed, n)) {
    const int g = static_cast<int>(members.size());
    if (g == 1) {
      const int e = members[0];
      const double f = packed[packed_at(e, e)];
      if (!std::isfinite(f) || f == 0.0) {
        out.singular_equation = e;
        break;
      }
      if (f < 0.0) ++out.negative_eigenvalues;
      column(e)[e] = 1.0 / f;
      continue;
    }
    if (!gather_upper(packed, members, work.a)) {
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
    const GroupInverse gi = invert_group(*lp, packed, members, !known_indefinite, work);
    if (gi.singular >= 0) {
      out.singular_equation = members[ix(gi.singular)];
      break;
    }
    out.negative_eigenvalues += gi.negative;
    if (gi.negative > 0) found_indefinite.push_back(members[0]);
    // Row i of the group's inverse is row order[i] of gi.inverse: each row
    // of gi.inverse goes to the equation of its group row, read in order.
    const std::vector<int>* equation = &members;
    if (gi.order != nullptr) {
      work.equation.resize(ix(g));
      for (int i = 0; i < g; ++i) work.equation[ix((*gi.order)[ix(i)])] = members[ix(i)];
      equation = &work.equation;
    }
    for (int c = 0; c < g; ++c) {
      const double* from = gi.inverse->data() + ix(c) * ix(g);
      double* to = column((*equation)[ix(c)]);
      for (int r = 0; r < g; ++r) to[(*equation)[ix(r)]] = from[r];
    }
  }
  if (!out.ok()) {
    std::fill(inverse.begin(), inverse.begin() + static_cast<std::ptrdiff_t>(ix(n) * ix(n)), 0.0);
  }
  if (indefinite_groups != nullptr) indefinite_groups->assign(found_indefinite.begin(), found_indefinite.end());
  return out;
}

}  // namespace zandor::fem
