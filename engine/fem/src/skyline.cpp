#include "zandor/fem/skyline.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstddef>
#include <ostream>
#include <string_view>

#include "zandor/common/fortran_format.h"
#include "zandor/common/report.h"
#include "zandor/common/run_stop.h"

namespace zandor::fem {

namespace {

using Index = std::ptrdiff_t;

// Pointer p such that p[r] is K(r,j) for the stored rows r of column j.
inline double* column_base(double* a, std::span<const int> diag, int j) {
  return a + (static_cast<Index>(diag[j]) - j);
}
inline const double* column_base(const double* a, std::span<const int> diag, int j) {
  return a + (static_cast<Index>(diag[j]) - j);
}

// Two doubles in one SIMD register (SSE2 and every later x86-64 level, NEON
// on ARM64). The dot products below are written on it because compilers do
// not vectorise a floating-point sum by themselves: that would reorder it.
typedef double Pair __attribute__((vector_size(16)));

inline Pair load_pair(const double* p) {
  Pair v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}

// Sum of x[r] y[r], r = 0..n-1. Partial sums in fixed lanes break the chain
// of dependent additions; the summation order is fixed, so results repeat.
inline double dot_run(const double* __restrict x, const double* __restrict y, Index n) {
  Pair s0 = {0.0, 0.0}, s1 = {0.0, 0.0};
  Index r = 0;
  for (; r + 4 <= n; r += 4) {
    s0 += load_pair(x + r) * load_pair(y + r);
    s1 += load_pair(x + r + 2) * load_pair(y + r + 2);
  }
  if (r + 2 <= n) {
    s0 += load_pair(x + r) * load_pair(y + r);
    r += 2;
  }
  const Pair s = s0 + s1;
  double t = s[0] + s[1];
  if (r < n) t += x[r] * y[r];
  return t;
}

// G dot products of x with the columns t[0..G-1] over r = 0..n-1: one pass
// over x serves G active columns, so x is read from memory once for all.
template <int G>
inline void dot_multi(const double* __restrict x, const double* const* t, Index n, double* out) {
  Pair s0[G], s1[G];
  for (int g = 0; g < G; ++g) s0[g] = s1[g] = Pair{0.0, 0.0};
  Index r = 0;
  for (; r + 4 <= n; r += 4) {
    const Pair xa = load_pair(x + r), xb = load_pair(x + r + 2);
    for (int g = 0; g < G; ++g) {
      s0[g] += xa * load_pair(t[g] + r);
      s1[g] += xb * load_pair(t[g] + r + 2);
    }
  }
  for (int g = 0; g < G; ++g) {
    const Pair s = s0[g] + s1[g];
    double v = s[0] + s[1];
    for (Index q = r; q < n; ++q) v += x[q] * t[g][q];
    out[g] = v;
  }
}

// Four dot products of y with the columns c0..c3 over r = 0..n-1: one pass
// over y serves four rows of the active column.
inline void dot_run4(const double* __restrict c0, const double* __restrict c1,
                     const double* __restrict c2, const double* __restrict c3,
                     const double* __restrict y, Index n, double out[4]) {
  const double* cols[4] = {c0, c1, c2, c3};
  dot_multi<4>(y, cols, n, out);
}

constexpr std::string_view zero_diagonal_layout = "(' EQUATION #',I4,' DIAGONAL TERM =',E15.7)";
constexpr std::string_view zero_pivot_layout = "(' EQUATION #',I4,' DIAG DEVEL =',E15.7)";

// A one-line solver message: the screen, then the report after its page check.
void report_line(EngineIo& io, std::string_view layout, int equation, double value) {
  write_fmt(io.screen, layout, {equation, value});
  io.report.block(layout, {equation, value});
}

// Rows shorter than this are reduced one at a time; longer runs of four rows
// share one pass over the active column.
constexpr Index block_threshold = 16;

// Reduces the rows m..n-1 of the active column n (step 2 of the active-column
// method): K(i,n) -= sum of L(r,i) U(r,n) over the rows r stored in both
// columns that are eliminated (r < ne) and above i.
void reduce_active_column(double* a, std::span<const int> diag, int n, int m, int ne) {
  double* coln = column_base(a, diag, n);
  int i = m;
  while (i < n) {
    if (i + 4 <= n) {
      int r0[4];
      int cs = m;
      for (int k = 0; k < 4; ++k) {
        r0[k] = std::max(m, skyline_top_row(diag, i + k));
        cs = std::max(cs, r0[k]);
      }
      const int ce = std::min(i, ne);
      if (ce - cs >= block_threshold) {
        const double* c[4];
        for (int k = 0; k < 4; ++k) c[k] = column_base(a, diag, i + k);
        double s[4];
        dot_run4(c[0] + cs, c[1] + cs, c[2] + cs, c[3] + cs, coln + cs, ce - cs, s);
        for (int k = 0; k < 4; ++k) {
          // The rows of column i+k outside the shared run: those above it and
          // those between i and i+k, which this block has just finished.
          const int r1 = std::min(i + k, ne);
          double t = s[k];
          if (cs > r0[k]) t += dot_run(c[k] + r0[k], coln + r0[k], cs - r0[k]);
          if (r1 > ce) t += dot_run(c[k] + ce, coln + ce, r1 - ce);
          coln[i + k] -= t;
        }
        i += 4;
        continue;
      }
    }
    const int r0 = std::max(m, skyline_top_row(diag, i));
    const int r1 = std::min(i, ne);
    if (r1 > r0) coln[i] -= dot_run(column_base(a, diag, i) + r0, coln + r0, r1 - r0);
    ++i;
  }
}

// Columns reduced together at most, and the fewest rows above them for which
// that pays.
constexpr int max_group = 6;
constexpr int group_threshold = 32;

template <int G>
void reduce_group_rows(double* a, std::span<const int> diag, int n, int m, int ne) {
  double* cols[G];
  for (int t = 0; t < G; ++t) cols[t] = column_base(a, diag, n + t);
  for (int i = m; i < n; ++i) {
    const int r0 = std::max(m, skyline_top_row(diag, i));
    const int r1 = std::min(i, ne);
    if (r1 <= r0) continue;
    const double* t[G];
    for (int g = 0; g < G; ++g) t[g] = cols[g] + r0;
    double s[G];
    dot_multi<G>(column_base(a, diag, i) + r0, t, r1 - r0, s);
    for (int g = 0; g < G; ++g) cols[g][i] -= s[g];
  }
}

// Step 2 for the rows m..n-1 of the g columns n..n+g-1, which all start at
// row m: each column i above them is read once for all g.
void reduce_column_group(double* a, std::span<const int> diag, int n, int g, int m, int ne) {
  switch (g) {
    case 2: reduce_group_rows<2>(a, diag, n, m, ne); break;
    case 3: reduce_group_rows<3>(a, diag, n, m, ne); break;
    case 4: reduce_group_rows<4>(a, diag, n, m, ne); break;
    case 5: reduce_group_rows<5>(a, diag, n, m, ne); break;
    default: reduce_group_rows<6>(a, diag, n, m, ne); break;
  }
}

}  // namespace

// ---------------------------------------------------------------------------

int profile_addresses(std::span<int> diag, std::span<const int> low) {
  assert(low.size() >= diag.size());
  if (diag.empty()) return 0;
  std::int64_t pos = 0;
  diag[0] = 0;
  for (std::size_t j = 1; j < diag.size(); ++j) {
    const auto jj = static_cast<std::int64_t>(j);
    assert(low[j] >= 0 && low[j] <= jj);
    pos += jj - low[j] + 1;
    assert(pos < INT_MAX);
    diag[j] = static_cast<int>(pos);
  }
  return static_cast<int>(pos + 1);
}

void full_matrix_addresses(std::span<int> diag, MatrixForm form) {
  std::int64_t pos = -1;
  for (std::size_t i = 0; i < diag.size(); ++i) {
    pos += form == MatrixForm::full ? static_cast<std::int64_t>(i) + 1 : 1;
    assert(pos < INT_MAX);
    diag[i] = static_cast<int>(pos);
  }
}

SkylineStorage::SkylineStorage(std::span<const int> low) : diag_(low.size()) {
  values_.assign(static_cast<std::size_t>(profile_addresses(diag_, low)), 0.0);
}

SkylineStorage SkylineStorage::from_addresses(std::vector<int> diag) {
  SkylineStorage s;
  s.diag_ = std::move(diag);
#ifndef NDEBUG
  for (std::size_t j = 0; j < s.diag_.size(); ++j) {
    assert(skyline_height(s.diag_, static_cast<int>(j)) >= 1);
    assert(skyline_top_row(s.diag_, static_cast<int>(j)) >= 0);
  }
#endif
  s.values_.assign(static_cast<std::size_t>(skyline_terms(s.diag_)), 0.0);
  return s;
}

SolveMode solve_mode_from_code(int code) {
  switch (code) {
    case 2: return SolveMode::reduce;
    case 3: return SolveMode::back_substitute;
    case 4: return SolveMode::all;
    default: return SolveMode::factor;
  }
}

SkylineSolveResult solve_skyline(std::span<double> a, std::span<double> v,
                                 std::span<const int> diag, int ne, int nload, SolveMode mode,
                                 PivotCheck check, EngineIo* io) {
  const int neq = static_cast<int>(diag.size());
  assert(ne >= 0 && ne <= neq);
  assert(a.size() >= static_cast<std::size_t>(skyline_terms(diag)));
  assert(check == PivotCheck::none || io != nullptr);
  SkylineSolveResult result;
  double* const ap = a.data();

  if (mode == SolveMode::factor || mode == SolveMode::all) {
    // Steps 3 to 6 of column n, once its rows are reduced.
    auto finish_column = [&](int n, int m) {
      double* coln = column_base(ap, diag, n);
      if (check == PivotCheck::report && coln[n] == 0.0) {
        report_line(*io, zero_diagonal_layout, n + 1, coln[n]);
        coln[n] = 1.0;
        ++result.repaired_diagonals;
      }
      double s = 0.0;
      const int rend = std::min(n, ne);
      for (int r = m; r < rend; ++r) {
        const double d = ap[diag[r]];
        if (d != 0.0) {  // a zero pivot's row stays undivided and adds nothing
          const double g = coln[r];
          const double t = g / d;
          coln[r] = t;
          s += t * g;
        }
      }
      coln[n] -= s;
      if (check == PivotCheck::report && coln[n] == 0.0) {
        report_line(*io, zero_pivot_layout, n + 1, coln[n]);
        ++result.reported_pivots;
      }
    };
    int n = 1;
    while (n < neq) {
      const int m = skyline_top_row(diag, n);
      if (m == n) {  // only the diagonal: nothing to reduce, nothing checked
        ++n;
        continue;
      }
      // Neighbouring columns with the same top row (the six columns of a
      // pile head) are reduced together over the rows above the first.
      int g = 1;
      while (g < max_group && n + g < neq && skyline_top_row(diag, n + g) == m) ++g;
      if (g == 1 || n - m < group_threshold) {
        reduce_active_column(ap, diag, n, m, ne);
        finish_column(n, m);
        ++n;
        continue;
      }
      reduce_column_group(ap, diag, n, g, m, ne);
      for (int t = 0; t < g; ++t) {
        const int c = n + t;
        double* colc = column_base(ap, diag, c);
        for (int i = n; i < c; ++i) {  // the rows of the group's own columns
          const int r0 = std::max(m, skyline_top_row(diag, i));
          const int r1 = std::min(i, ne);
          if (r1 > r0) colc[i] -= dot_run(column_base(ap, diag, i) + r0, colc + r0, r1 - r0);
        }
        finish_column(c, m);
      }
      n += g;
    }
  }

  if (nload > 0 && (mode == SolveMode::reduce || mode == SolveMode::back_substitute ||
                    mode == SolveMode::all)) {
    assert(v.size() >= static_cast<std::size_t>(neq) * static_cast<std::size_t>(nload));
    for (int load = 0; load < nload; ++load) {
      double* vl = v.data() + static_cast<Index>(load) * neq;
      if (mode != SolveMode::back_substitute) {
        for (int n = 1; n < neq; ++n) {
          const int m = skyline_top_row(diag, n);
          const int c = std::min(n, ne) - m;
          if (c > 0) vl[n] -= dot_run(column_base(ap, diag, n) + m, vl + m, c);
        }
        for (int i = 0; i < ne; ++i) {
          const double d = ap[diag[i]];
          if (d != 0.0) vl[i] /= d;
        }
      }
      if (mode != SolveMode::reduce) {
        for (int n = neq - 1; n >= 1; --n) {
          const int m = skyline_top_row(diag, n);
          const int c = std::min(n, ne) - m;
          if (c <= 0) continue;
          const double* coln = column_base(ap, diag, n);
          const double f = vl[n];
          double* __restrict out = vl;
          for (int r = m; r < m + c; ++r) out[r] -= coln[r] * f;
        }
      }
    }
  }

  for (int i = 0; i < ne; ++i) {
    const double d = ap[diag[i]];
    if (d <= 0.0) ++result.nonpositive_pivots;
    if (d == 0.0 && result.first_zero_pivot < 0) result.first_zero_pivot = i;
  }
  return result;
}

SkylineSolveResult invert_skyline_matrix(std::span<double> a, std::span<double> b,
                                         std::span<const int> diag, EngineIo& io) {
  const int n = static_cast<int>(diag.size());
  assert(b.size() >= static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
  std::fill(b.begin(), b.begin() + static_cast<Index>(n) * n, 0.0);
  for (int i = 0; i < n; ++i) b[static_cast<std::size_t>(i) * n + i] = 1.0;
  return solve_skyline(a, b, diag, n, n, SolveMode::all, PivotCheck::report, &io);
}

void skyline_multiply(std::span<const double> a, std::span<const int> diag, std::span<double> y,
                      std::span<const double> x) {
  const int neq = static_cast<int>(diag.size());
  assert(y.size() >= diag.size() && x.size() >= diag.size());
  std::fill(y.begin(), y.begin() + neq, 0.0);
  const double* xp = x.data();
  double* __restrict yp = y.data();
  for (int j = 0; j < neq; ++j) {
    const int m = skyline_top_row(diag, j);
    const double* colj = column_base(a.data(), diag, j);
    const double xj = xp[j];
    for (int r = m; r < j; ++r) yp[r] += colj[r] * xj;
    yp[j] += dot_run(colj + m, xp + m, j - m + 1);
  }
}

void skyline_matvec(std::span<double> y, std::span<const double> a, std::span<const double> x,
                    std::span<const int> diag) {
  skyline_multiply(a, diag, y, x);
}

double skyline_factor_flops(std::span<const int> diag) {
  const int neq = static_cast<int>(diag.size());
  double flops = 0.0;
  for (int n = 1; n < neq; ++n) {
    const int m = skyline_top_row(diag, n);
    if (m == n) continue;
    for (int i = m; i < n; ++i) {
      const int c = i - std::max(m, skyline_top_row(diag, i));
      flops += 2.0 * c;  // one multiplication and one addition per term of the dot product
    }
    flops += 3.0 * (n - m) + 1.0;  // division, product and sum per row, the pivot update
  }
  return flops;
}

// ---------------------------------------------------------------------------

double dot_product(std::span<const double> x, std::span<const double> y) {
  assert(x.size() == y.size());
  return dot_run(x.data(), y.data(), static_cast<Index>(x.size()));
}

void axpy(std::span<double> y, std::span<const double> x, double a) {
  assert(x.size() == y.size());
  for (std::size_t i = 0; i < y.size(); ++i) y[i] += a * x[i];
}

void copy_matrix(std::span<const double> a, std::span<double> b) {
  assert(b.size() >= a.size());
  std::copy(a.begin(), a.end(), b.begin());
}

void copy_matrix_column(std::span<const double> a, std::span<double> y, int n, int k) {
  if (n < 1) return;
  const auto first = static_cast<std::size_t>(k) * static_cast<std::size_t>(n);
  assert(a.size() >= first + n && y.size() >= static_cast<std::size_t>(n));
  std::copy_n(a.begin() + static_cast<Index>(first), n, y.begin());
}

void copy_backward(std::span<double> u, std::span<const double> w, int n, int ne, int k) {
  for (int t = n - ne - 1; t >= 0; --t) {
    const int from = k - (n - ne) + t;
    assert(ne + t < static_cast<int>(u.size()) && from >= 0 && from < static_cast<int>(w.size()));
    u[static_cast<std::size_t>(ne + t)] = w[static_cast<std::size_t>(from)];
  }
}

void fill_index(std::span<int> a) {
  for (std::size_t i = 0; i < a.size(); ++i) a[i] = static_cast<int>(i);
}

void zero_vector(std::span<double> v) { std::fill(v.begin(), v.end(), 0.0); }

void zero_matrix(std::span<double> a, int nr, int nc) { zero_block(a, nr, nc); }

void zero_block(std::span<double> a, int nr, int nc) {
  if (nr < 1 || nc < 1) return;
  const auto count = static_cast<std::size_t>(nr) * static_cast<std::size_t>(nc);
  assert(a.size() >= count);
  std::fill_n(a.begin(), count, 0.0);
}

void zero_int_matrix(std::span<int> a, int nr, int nc) {
  if (nr < 1 || nc < 1) return;
  const auto count = static_cast<std::size_t>(nr) * static_cast<std::size_t>(nc);
  assert(a.size() >= count);
  std::fill_n(a.begin(), count, 0);
}

void shift_values_up(std::span<double> a, int n) {
  if (n < 1) return;
  assert(a.size() >= static_cast<std::size_t>(n) + 1);
  for (int i = n - 1; i >= 0; --i) a[static_cast<std::size_t>(i) + 1] = a[static_cast<std::size_t>(i)];
}

MaxDifference max_abs_difference(std::span<const double> a, std::span<const double> b) {
  assert(a.size() == b.size());
  MaxDifference out;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const double d = a[i] > b[i] ? a[i] - b[i] : b[i] - a[i];
    if (d > out.dmax) {
      out.dmax = d;
      out.imax = static_cast<int>(i);
    }
  }
  return out;
}

double strided_sum(std::span<const double> a, int last, int first, int step) {
  assert(step != 0);
  const int count = (last - first + step) / step;
  double s = 0.0;
  for (int t = 0; t < count; ++t) {
    const int i = first + t * step;
    assert(i >= 0 && i < static_cast<int>(a.size()));
    s += a[static_cast<std::size_t>(i)];
  }
  return s;
}

void scale_by_map(std::span<const int> lm, std::span<const double> a, std::span<double> v,
                  std::span<const double> x) {
  assert(a.size() >= lm.size() && v.size() >= lm.size());
  for (std::size_t i = 0; i < lm.size(); ++i) {
    v[i] = lm[i] >= 0 ? a[i] * x[static_cast<std::size_t>(lm[i])] : 0.0;
  }
}

void matvec_by_map(int nr, std::span<const int> lm, std::span<const double> a, std::span<double> y,
                   std::span<const double> x) {
  if (nr < 1) return;
  assert(y.size() >= static_cast<std::size_t>(nr));
  assert(a.size() >= static_cast<std::size_t>(nr) * lm.size());
  std::fill_n(y.begin(), nr, 0.0);
  for (std::size_t j = 0; j < lm.size(); ++j) {
    if (lm[j] < 0) continue;
    const double xj = x[static_cast<std::size_t>(lm[j])];
    const double* col = a.data() + j * static_cast<std::size_t>(nr);
    for (int i = 0; i < nr; ++i) y[static_cast<std::size_t>(i)] += col[i] * xj;
  }
}

}  // namespace zandor::fem
