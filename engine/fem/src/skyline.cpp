#include "zandor/fem/skyline.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "dot_run.h"
#include "openblas.h"
#include "skyline_panel.h"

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

// The magnitude bits of x: zero for +0.0 and -0.0 alone.
inline std::uint64_t magnitude_bits(const double* x) {
  std::uint64_t u;
  __builtin_memcpy(&u, x, sizeof u);
  return u << 1;
}

// Columns reduced together at most, and the fewest rows above them for which
// that pays.
constexpr int max_group = 6;
constexpr int group_threshold = 32;
// Consecutive columns with one top row from which on the blocked kernel
// reduces them (a full profile, or a full block of one).
constexpr int dense_min_columns = 64;
// Columns per block of the dense path (a multiple of the kernel's three
// slabs of eight), rows per block of its earlier columns, and rows of the
// inner dimension per product step: a step's three slabs of the panel
// (256 x 24 terms, 48 KB) stay near the first-level cache while every tile
// of rows passes over them. Chosen by timing n = 5,000 (128 and 384 deep
// were 5 and 20 % slower).
constexpr int dense_block_columns = 144;
constexpr int dense_block_rows = 64;
constexpr int dense_depth = 256;
// Columns per entry of the lowest-top table that lets the reduction step
// over rows whose columns cannot reach the active column's non-zeros.
constexpr int top_block = 64;

// The state of one factorisation.
struct Factor {
  double* a;
  std::span<const int> diag;
  int ne;
  PivotCheck check;
  SkylineSolveResult& result;
  SkylineRunIndex* index;
  std::vector<int> block_min_top;       // lowest top row of each top_block columns
  std::vector<int> top_count;           // columns starting at each row
  std::vector<SkylineRun> structure;    // non-zero runs of the active columns as assembled
  std::vector<SkylineRun> runs;         // non-zero runs of the reduced active columns
  std::vector<SkylineRun> column_runs;  // the eliminated rows of one column

  int top(int i) const { return skyline_top_row(diag, i); }
  double* column(int i) const { return column_base(a, diag, i); }
};

// Steps 3 to 6 of column c, whose rows are reduced; the rows r < min(c, ne)
// that may be non-zero are `runs`, which go to the index. The rows of
// `divide` are divided here; the others of `runs` were divided already,
// their sum of L(r,c) U(r,c) being `s`.
void finish_column(Factor& f, int c, std::span<const SkylineRun> runs,
                   std::span<const SkylineRun> divide, double s) {
  double* col = f.column(c);
  if (f.check == PivotCheck::report && col[c] == 0.0) {
    f.result.messages.push_back({SkylineMessage::Kind::zero_diagonal, c, col[c]});
    col[c] = 1.0;
    ++f.result.repaired_diagonals;
  }
  for (const SkylineRun& run : divide) {
    for (int r = run.begin; r < run.end; ++r) {
      const double d = f.a[f.diag[r]];
      if (d != 0.0) {  // a zero pivot's row stays undivided and adds nothing
        const double g = col[r];
        const double t = g / d;
        col[r] = t;
        s += t * g;
      }
    }
  }
  col[c] -= s;
  if (f.check != PivotCheck::none && col[c] == 0.0) {
    f.result.messages.push_back({SkylineMessage::Kind::zero_pivot, c, col[c]});
    ++f.result.reported_pivots;
  }
  if (f.index != nullptr) f.index->add_column(runs);
}
void finish_column(Factor& f, int c, std::span<const SkylineRun> runs) {
  finish_column(f, c, runs, runs, 0.0);
}

void add_row(std::vector<SkylineRun>& runs, int row) {
  if (!runs.empty() && runs.back().end == row) {
    ++runs.back().end;
  } else {
    runs.push_back({row, row + 1});
  }
}

// The rows m..n-1 where any of the G columns holds a non-zero, as runs.
template <int G>
void find_structure(const double* const* cols, int m, int n, std::vector<SkylineRun>& out) {
  out.clear();
  int r = m;
  for (; r + 8 <= n; r += 8) {
    std::uint64_t any = 0;
    for (int g = 0; g < G; ++g)
      for (int q = 0; q < 8; ++q) any |= magnitude_bits(cols[g] + r + q);
    if (any == 0) continue;
    for (int q = 0; q < 8; ++q) {
      std::uint64_t row = 0;
      for (int g = 0; g < G; ++g) row |= magnitude_bits(cols[g] + r + q);
      if (row != 0) add_row(out, r + q);
    }
  }
  for (; r < n; ++r) {
    std::uint64_t row = 0;
    for (int g = 0; g < G; ++g) row |= magnitude_bits(cols[g] + r);
    if (row != 0) add_row(out, r);
  }
}

// The first row of i..stop-1 whose column reaches above `reach` (can meet a
// non-zero of the active columns), else stop.
int next_reaching_row(const Factor& f, int i, int stop, int reach) {
  if (reach <= 0) return stop;
  while (i < stop) {
    if (i % top_block == 0 && i + top_block <= stop &&
        f.block_min_top[static_cast<std::size_t>(i / top_block)] >= reach) {
      i += top_block;
      continue;
    }
    if (f.top(i) < reach) return i;
    ++i;
  }
  return stop;
}

// The runs of `runs` clipped to rows below lim, followed by the rows
// from..lim-1 (the group's own rows).
void clipped_runs(std::span<const SkylineRun> runs, int from, int lim,
                  std::vector<SkylineRun>& out) {
  out.clear();
  for (const SkylineRun& run : runs) {
    if (run.begin >= lim) break;
    out.push_back({run.begin, std::min(run.end, lim)});
  }
  if (lim > from) {
    if (!out.empty() && out.back().end == from) {
      out.back().end = lim;
    } else {
      out.push_back({from, lim});
    }
  }
}

// Steps 2 to 6 for the G columns n..n+G-1, which all start at row m. Step 2
// for the rows above the group visits only the rows that are non-zero in one
// of the columns or whose column reaches a non-zero already reduced (fill);
// each such row's column is read once for all G columns, and only over the
// non-zero runs.
template <int G>
void factor_group(Factor& f, int n, int m) {
  double* cols[G];
  for (int t = 0; t < G; ++t) cols[t] = f.column(n + t);
  find_structure<G>(cols, m, n, f.structure);
  const std::vector<SkylineRun>& listed = f.structure;
  std::vector<SkylineRun>& runs = f.runs;
  runs.clear();
  int reach = -1;  // rows below reach (and below ne) hold reduced non-zeros
  std::size_t s = 0;
  int i = m;
  while (i < n) {
    while (s < listed.size() && listed[s].end <= i) ++s;
    if (s == listed.size() || listed[s].begin > i) {
      const int stop = s < listed.size() ? listed[s].begin : n;
      i = next_reaching_row(f, i, stop, reach);
      if (i >= stop) {
        i = stop;
        continue;
      }
    }
    const int lo = std::max(m, f.top(i));
    const int hi = std::min(i, f.ne);
    if (hi > lo && !runs.empty()) {
      const double* ci = f.column(i);
      double sum[G] = {};
      auto it = std::partition_point(runs.begin(), runs.end(),
                                     [lo](const SkylineRun& r) { return r.end <= lo; });
      for (; it != runs.end() && it->begin < hi; ++it) {
        const int b = std::max(it->begin, lo);
        const int e = std::min(it->end, hi);
        const double* t[G];
        for (int g = 0; g < G; ++g) t[g] = cols[g] + b;
        double part[G];
        dot_multi<G>(ci + b, t, e - b, part);
        for (int g = 0; g < G; ++g) sum[g] += part[g];
      }
      for (int g = 0; g < G; ++g) cols[g][i] -= sum[g];
    }
    std::uint64_t nonzero = 0;
    for (int g = 0; g < G; ++g) nonzero |= magnitude_bits(cols[g] + i);
    if (nonzero != 0) {
      add_row(runs, i);
      if (i < f.ne) reach = i + 1;
    }
    ++i;
  }
  // The group's own rows, column by column, then each column's pivot.
  for (int t = 0; t < G; ++t) {
    const int c = n + t;
    double* colc = cols[t];
    for (int r = n; r < c; ++r) {
      const int hi = std::min(r, f.ne);
      const double* cr = f.column(r);
      double sum = 0.0;
      auto it = std::partition_point(runs.begin(), runs.end(),
                                     [m](const SkylineRun& q) { return q.end <= m; });
      for (; it != runs.end() && it->begin < hi; ++it) {
        const int b = it->begin;
        sum += dot_run(cr + b, colc + b, std::min(it->end, hi) - b);
      }
      if (hi > n) sum += dot_run(cr + n, colc + n, hi - n);
      colc[r] -= sum;
    }
    clipped_runs(runs, n, std::min(c, f.ne), f.column_runs);
    finish_column(f, c, f.column_runs);
  }
}

// Steps 2 to 6 for a short column n (fewer than group_threshold rows above
// its diagonal, a node of a pile chain): every row, as the text of the
// method has it; tracking its zeros would cost more than it saves.
void factor_short_column(Factor& f, int n, int m) {
  double* coln = f.column(n);
  for (int i = m; i < n; ++i) {
    const int lo = std::max(m, f.top(i));
    const int hi = std::min(i, f.ne);
    if (hi > lo) coln[i] -= dot_run(f.column(i) + lo, coln + lo, hi - lo);
  }
  const int lim = std::min(n, f.ne);
  f.column_runs.clear();
  if (lim > m) f.column_runs.push_back({m, lim});
  finish_column(f, n, f.column_runs);
}

void factor_column_group(Factor& f, int n, int g, int m) {
  switch (g) {
    case 1: factor_group<1>(f, n, m); break;
    case 2: factor_group<2>(f, n, m); break;
    case 3: factor_group<3>(f, n, m); break;
    case 4: factor_group<4>(f, n, m); break;
    case 5: factor_group<5>(f, n, m); break;
    default: factor_group<6>(f, n, m); break;
  }
}

// Steps 2 to 6 for the g >= dense_min_columns consecutive columns n..n+g-1,
// all with the top row m (a full block of the profile), in blocks J of
// columns (left-looking, Crout form). A block's reduced rows live in a panel
// of slabs of panel_slab_width columns, row by row, so that
//   U(i, J) := K(i, J) - sum over r of L(r, i) U(r, J)
// runs along the rows of the panel: the rows above the sequence one by one;
// the rows of earlier blocks in blocks of rows, by a product with their
// finished columns over all rows above the row block, then a short triangle
// within it; the block's own rows by the division step over the rows above
// the block (L(r, J) = U(r, J) / D(r), into the columns), one product with
// those columns, then row by row between the pivots of the block's columns.
// The sums of each term are those of the column-by-column method, in
// another order; pivots, checks, zero pivots and the index are as there.
void factor_dense(Factor& f, int n, int g) {
  const int m = f.top(n);
  const int end = n + g;
  std::vector<double> bp, pivots, sums, pad, spill;
  std::vector<const double*> cols;
  std::vector<double*> dst;
  // Terms read for the rows past the end of a tile or above a column's top.
  const std::vector<double> idle(static_cast<std::size_t>(dense_depth), 0.0);
  // The rows k0..k0+depth-1 of the columns i0..i0+rows-1, padded to whole
  // tiles: a column's own terms where it has them, zeros above its top.
  auto column_rows = [&](int i0, int rows, int k0, int depth) {
    const int padded = (rows + panel_tile_rows - 1) / panel_tile_rows * panel_tile_rows;
    cols.assign(static_cast<std::size_t>(padded), idle.data());
    pad.resize(static_cast<std::size_t>(rows) * depth);
    for (int q = 0; q < rows; ++q) {
      const int i = i0 + q;
      const int top = f.top(i);
      const double* col = f.column(i);
      if (top <= k0) {
        cols[static_cast<std::size_t>(q)] = col + k0;
      } else if (top < k0 + depth) {
        double* to = pad.data() + static_cast<Index>(q) * depth;
        std::fill(to, to + (top - k0), 0.0);
        std::copy(col + top, col + k0 + depth, to + (top - k0));
        cols[static_cast<std::size_t>(q)] = to;
      }
    }
    return cols.data();
  };
  for (int j0 = n; j0 < end; j0 += dense_block_columns) {
    const int j1 = std::min(end, j0 + dense_block_columns);
    const int slabs = (j1 - j0 + panel_slab_width - 1) / panel_slab_width;
    const PanelShape shape{static_cast<Index>(j1 - m) * panel_slab_width, slabs};
    bp.assign(static_cast<std::size_t>(shape.slab_stride) * slabs, 0.0);
    // row r of the panel (slab 0); column c of the block sits in slab
    // (c - j0) / width, position (c - j0) % width.
    auto row = [&](int r) { return bp.data() + static_cast<Index>(r - m) * panel_slab_width; };
    auto term = [&](int r, int c) -> double& {
      const int lane = c - j0;
      return bp[static_cast<std::size_t>((lane / panel_slab_width) * shape.slab_stride +
                                         static_cast<Index>(r - m) * panel_slab_width +
                                         lane % panel_slab_width)];
    };
    // A column's rows above its top stay 0.0 in the panel: every product
    // they take part in has only zeros of that column in it.
    for (int c = j0; c < j1; ++c) {
      const double* col = f.column(c);
      for (int r = f.top(c); r < c; ++r) term(r, c) = col[r];
    }
    // Rows above the block, in blocks of rows: a product with their columns
    // over all rows above the row block, then the triangle within it.
    for (int i0 = m; i0 < j0; i0 += dense_block_rows) {
      const int i1 = std::min(j0, i0 + dense_block_rows);
      const int k1 = std::min(i0, f.ne);
      for (int k0 = m; k0 < k1; k0 += dense_depth) {
        const int depth = std::min(dense_depth, k1 - k0);
        panel_product(column_rows(i0, i1 - i0, k0, depth), i1 - i0, depth, row(k0), row(i0), shape);
      }
      for (int i = i0; i < i1; ++i) {
        const int lo = std::max(i0, f.top(i));
        const int hi = std::min(i, f.ne);
        if (hi > lo) panel_row_update(f.column(i) + lo, hi - lo, row(lo), row(i), shape);
      }
    }
    // The block's own rows. First the division step over the rows above the
    // block, L(k, J) = U(k, J) / D(k) into the columns (the panel keeps U;
    // a column starting lower takes its rows from a spill area), then the
    // product with those columns.
    const int k1 = std::min(j0, f.ne);
    const int width = j1 - j0;
    const int divided = std::max(0, k1 - m);
    pivots.resize(static_cast<std::size_t>(divided));
    for (int r = m; r < k1; ++r) pivots[static_cast<std::size_t>(r - m)] = f.a[f.diag[r]];
    dst.resize(static_cast<std::size_t>(width));
    spill.resize(static_cast<std::size_t>(width) * divided);
    for (int q = 0; q < width; ++q) {
      const int c = j0 + q;
      dst[static_cast<std::size_t>(q)] =
          f.top(c) == m ? f.column(c) + m : spill.data() + static_cast<Index>(q) * divided;
    }
    sums.assign(static_cast<std::size_t>(width), 0.0);
    panel_divide_rows(pivots.data(), divided, row(m), shape, width, dst.data(), sums.data());
    for (int c = j0; c < j1; ++c) {
      double* col = f.column(c);
      const int top = f.top(c);
      if (top > m) {
        const double* from = dst[static_cast<std::size_t>(c - j0)] - m;
        for (int r = top; r < k1; ++r) col[r] = from[r];
      }
      for (int r = std::max({m, k1, top}); r < j0; ++r) col[r] = term(r, c);  // retained rows: U
    }
    for (int k0 = m; k0 < k1; k0 += dense_depth) {
      const int depth = std::min(dense_depth, k1 - k0);
      panel_product(column_rows(j0, width, k0, depth), width, depth, row(k0), row(j0), shape);
    }
    for (int i = j0; i < j1; ++i) {
      double* col = f.column(i);
      const int top = f.top(i);
      const int from = std::max(j0, top);
      for (int r = from; r < i; ++r) col[r] = term(r, i);
      const int lim = std::min(i, f.ne);
      SkylineRun all[1] = {{top, lim}};
      SkylineRun own[1] = {{from, lim}};
      finish_column(f, i, std::span<const SkylineRun>(all, lim > top ? 1 : 0),
                    std::span<const SkylineRun>(own, lim > from ? 1 : 0),
                    sums[static_cast<std::size_t>(i - j0)]);
      // Row i of the block's later columns (their slabs from the one holding i + 1).
      if (i + 1 < j1 && lim > from) {
        const int first_slab = (i + 1 - j0) / panel_slab_width;
        const PanelShape rest{shape.slab_stride, slabs - first_slab};
        const Index skip = first_slab * shape.slab_stride;
        panel_row_update(col + from, lim - from, row(from) + skip, row(i) + skip, rest);
      }
    }
  }
}

// Steps 2 to 6 for the columns from column `from` on (every earlier column
// factorised), up to the last or to column `stop` where the steps reach it
// (not where a group of columns passes over it); returns where they ended.
int factor_columns(Factor& f, int from, int stop = -1) {
  const int to = static_cast<int>(f.diag.size());
  int n = from;
  while (n < to && n != stop) {
    const int m = f.top(n);
    if (m == n) {  // only the diagonal: nothing to reduce, nothing checked
      if (f.index != nullptr) f.index->add_column({});
      ++n;
      continue;
    }
    // A full block: columns starting at m with, between them, columns
    // starting lower down (in the coupled soil modes the soil columns reach
    // the first soil equation, the rotations only the node above), at least
    // dense_min_columns of them at m and at least a third of the block.
    if (f.top_count[static_cast<std::size_t>(m)] >= dense_min_columns) {
      int longs = 1, last = n;
      for (int c = n + 1; c < to && f.top(c) >= m && c - n <= 3 * longs + dense_min_columns; ++c) {
        if (f.top(c) == m) {
          ++longs;
          last = c;
        }
      }
      if (longs >= dense_min_columns && last + 1 - n <= 3 * longs) {
        factor_dense(f, n, last + 1 - n);
        n = last + 1;
        continue;
      }
    }
    // Neighbouring columns with the same top row (the six columns of a pile
    // head) are reduced together over the rows above the first.
    int g = 1;
    while (n + g < to && f.top(n + g) == m) ++g;
    if (n - m < group_threshold) {
      factor_short_column(f, n, m);
      ++n;
      continue;
    }
    g = std::min(g, max_group);
    factor_column_group(f, n, g, m);
    n += g;
  }
  return n;
}

void start_factor(Factor& f) {
  const int neq = static_cast<int>(f.diag.size());
  f.block_min_top.assign(static_cast<std::size_t>((neq + top_block - 1) / top_block), INT_MAX);
  f.top_count.assign(static_cast<std::size_t>(neq), 0);
  for (int i = 0; i < neq; ++i) {
    int& t = f.block_min_top[static_cast<std::size_t>(i / top_block)];
    t = std::min(t, f.top(i));
    ++f.top_count[static_cast<std::size_t>(f.top(i))];
  }
  if (f.index != nullptr) {
    f.index->clear();
    if (neq > 0) f.index->add_column({});
  }
}

// The trailing block of a condensation by dense products. With the
// eliminated equations factorised, the retained columns c (tops t_c) are
//   U(i, c) = K(i, c) - sum over r < i of L(r, i) U(r, c),  t_c <= i < ne,
//   S(i, c) = K(i, c) - sum over r < ne of L(r, i) U(r, c),  ne <= i <= c,
// L(r, c) = U(r, c) / D(r): a forward substitution with the eliminated
// equations' factors and a product, the sums of the column-by-column method
// in another order. The eliminated rows go by blocks of `rows`: the block's
// rows of every retained column that reaches them are reduced by one product
// with the rows above it within the band (the few rows whose columns reach
// higher take their longer part by dot products), solved with the block's
// unit triangle, and their part of S taken by one product; the retained
// columns are ordered by their tops, so that a block works on those that
// reach it. Pivots, checks, messages and the index are those of the
// column-by-column method. Declines (false, nothing changed) where a pivot
// of the eliminated rows is 0.0, whose rows the method keeps undivided,
// where a term is not finite, or without BLAS.
constexpr int trailing_min_columns = 64;
constexpr int trailing_rows = 128;
constexpr int trailing_band = 256;

bool factor_trailing_blocks(Factor& f, std::span<double> scratch) {
  const Lapack* lp = lapack();
  const int neq = static_cast<int>(f.diag.size());
  const int ne = f.ne;
  const int nt = neq - ne;
  if (lp == nullptr || nt < trailing_min_columns || ne < 1) return false;
  // The retained columns in the order of their tops (clamped to ne).
  std::vector<int> order(static_cast<std::size_t>(nt));
  for (int k = 0; k < nt; ++k) order[static_cast<std::size_t>(k)] = ne + k;
  auto reach = [&f, ne](int c) { return std::min(f.top(c), ne); };
  std::stable_sort(order.begin(), order.end(), [&reach](int x, int y) { return reach(x) < reach(y); });
  const int r0 = reach(order.front());
  for (int r = r0; r < ne; ++r)
    if (f.a[f.diag[r]] == 0.0) return false;
  // A term past a double's range (input out of all reason) is left to the
  // method, which never multiplies the exact zeros it skips: a product of
  // the blocks would spread it into every term as NaN, its checks unmet.
  const std::size_t first_term = r0 == 0 ? 0 : static_cast<std::size_t>(f.diag[r0 - 1]) + 1;
  std::uint64_t exponents = 0;
  const double* const terms_end = f.a + f.diag[neq - 1] + 1;
  for (const double* t = f.a + first_term; t < terms_end; ++t) {
    std::uint64_t u;
    __builtin_memcpy(&u, t, sizeof u);
    exponents |= static_cast<std::uint64_t>(((u >> 52) & 0x7ff) == 0x7ff);
  }
  if (exponents != 0) return false;
  std::vector<int> place(static_cast<std::size_t>(nt));
  for (int k = 0; k < nt; ++k) place[static_cast<std::size_t>(order[static_cast<std::size_t>(k)] - ne)] = k;

  // A zero diagonal is met before any reduction (a column of its diagonal
  // alone is not checked); `met` keeps it as met (0.0 or -0.0).
  std::vector<char> repaired(static_cast<std::size_t>(nt), 0);
  std::vector<double> met(static_cast<std::size_t>(nt), 0.0);
  if (f.check == PivotCheck::report) {
    for (int c = ne; c < neq; ++c) {
      double& d = f.a[f.diag[c]];
      if (d == 0.0 && f.top(c) < c) {
        repaired[static_cast<std::size_t>(c - ne)] = 1;
        met[static_cast<std::size_t>(c - ne)] = d;
        d = 1.0;
      }
    }
  }
  // S in the order of the tops, its upper triangle in that order.
  std::vector<double> own;
  const std::size_t s_terms = static_cast<std::size_t>(nt) * static_cast<std::size_t>(nt);
  if (scratch.size() < s_terms) own.resize(s_terms);
  double* const sd = scratch.size() >= s_terms ? scratch.data() : own.data();
  auto s_at = [sd, nt](int p, int q) -> double& {
    return sd[static_cast<std::size_t>(q) * static_cast<std::size_t>(nt) + static_cast<std::size_t>(p)];
  };
  for (int c = ne; c < neq; ++c) {
    const double* col = f.column(c);
    const int q = place[static_cast<std::size_t>(c - ne)];
    for (int k = 0; k < nt; ++k) s_at(k, q) = 0.0;
    for (int i = std::max(ne, f.top(c)); i <= c; ++i) {
      const int p = place[static_cast<std::size_t>(i - ne)];
      s_at(std::min(p, q), std::max(p, q)) = col[i];
    }
  }

  std::vector<double> w, lt, lr;
  const double one = 1.0, minus_one = -1.0;
  for (int i0 = r0; i0 < ne; i0 += trailing_rows) {
    const int i1 = std::min(ne, i0 + trailing_rows);
    const int rb = i1 - i0;
    // The retained columns that reach the block.
    const int active = static_cast<int>(
        std::partition_point(order.begin(), order.end(), [&reach, i1](int c) { return reach(c) < i1; }) -
        order.begin());
    // The rows above the block that the block's columns reach within the band.
    int lo = i0;
    for (int i = i0; i < i1; ++i) lo = std::min(lo, f.top(i));
    lo = std::max({lo, i0 - trailing_band, r0});
    const int ld = i1 - lo;
    // w: rows lo..i1-1 of the active columns (U above the block, K in it,
    // zeros above each column's top); lt: the block's columns of the
    // eliminated equations over the same rows (L, zeros elsewhere).
    w.resize(static_cast<std::size_t>(ld) * static_cast<std::size_t>(active));
    for (int k = 0; k < active; ++k) {
      const int c = order[static_cast<std::size_t>(k)];
      const double* col = f.column(c);
      double* to = w.data() + static_cast<std::size_t>(k) * static_cast<std::size_t>(ld);
      const int top = std::clamp(f.top(c), lo, i1);
      std::fill(to, to + (top - lo), 0.0);
      std::copy(col + top, col + i1, to + (top - lo));
    }
    lt.assign(static_cast<std::size_t>(ld) * static_cast<std::size_t>(rb), 0.0);
    for (int q = 0; q < rb; ++q) {
      const int i = i0 + q;
      const int top = std::max(f.top(i), lo);
      std::copy(f.column(i) + top, f.column(i) + i, lt.data() + static_cast<std::size_t>(q) * ld + (top - lo));
    }
    double* wb = w.data() + (i0 - lo);
    if (i0 > lo && active > 0) {
      const int depth = i0 - lo;
      lp->dgemm("T", "N", &rb, &active, &depth, &minus_one, lt.data(), &ld, w.data(), &ld, &one, wb, &ld, 1, 1);
    }
    // Rows whose columns reach above lo: their longer part, from the
    // finished rows above (U, still undivided, in the columns).
    for (int q = 0; q < rb; ++q) {
      const int i = i0 + q;
      if (f.top(i) >= lo) continue;
      const double* ci = f.column(i);
      for (int k = 0; k < active; ++k) {
        const int c = order[static_cast<std::size_t>(k)];
        const int b = std::max(f.top(i), f.top(c));
        if (b < lo) wb[static_cast<std::size_t>(k) * ld + q] -= dot_run(ci + b, f.column(c) + b, lo - b);
      }
    }
    if (active > 0) {
      lp->dtrsm("L", "U", "T", "U", &rb, &active, &one, lt.data() + (i0 - lo), &ld, wb, &ld, 1, 1, 1, 1);
    }
    // The block's U into the columns, and its L = U / D for S.
    lr.resize(static_cast<std::size_t>(rb) * static_cast<std::size_t>(active));
    for (int k = 0; k < active; ++k) {
      const int c = order[static_cast<std::size_t>(k)];
      double* col = f.column(c);
      const double* from = wb + static_cast<std::size_t>(k) * ld;
      for (int i = std::max(i0, f.top(c)); i < i1; ++i) col[i] = from[i - i0];
      double* l = lr.data() + static_cast<std::size_t>(k) * rb;
      for (int q = 0; q < rb; ++q) l[q] = from[q] / f.a[f.diag[i0 + q]];
    }
    // S := S - L^T U over the block's rows, upper triangle, by column panels.
    for (int j0 = 0; j0 < active; j0 += 256) {
      const int width = std::min(256, active - j0);
      const int rows = j0 + width;
      lp->dgemm("T", "N", &rows, &width, &rb, &minus_one, lr.data(), &rb, wb + static_cast<std::size_t>(j0) * ld, &ld,
                &one, &s_at(0, j0), &nt, 1, 1);
    }
  }

  // S into the columns' retained rows; the eliminated rows divided by their
  // pivots; then each column's pivot check and its runs, in column order.
  std::vector<SkylineRun> runs;
  for (int c = ne; c < neq; ++c) {
    double* col = f.column(c);
    const int q = place[static_cast<std::size_t>(c - ne)];
    for (int i = std::max(ne, f.top(c)); i <= c; ++i) {
      const int p = place[static_cast<std::size_t>(i - ne)];
      col[i] = s_at(std::min(p, q), std::max(p, q));
    }
    const int top = f.top(c);
    for (int r = top; r < ne; ++r) col[r] /= f.a[f.diag[r]];
    if (repaired[static_cast<std::size_t>(c - ne)] != 0) {
      f.result.messages.push_back({SkylineMessage::Kind::zero_diagonal, c, met[static_cast<std::size_t>(c - ne)]});
      ++f.result.repaired_diagonals;
    }
    if (f.check != PivotCheck::none && top < c && col[c] == 0.0) {
      f.result.messages.push_back({SkylineMessage::Kind::zero_pivot, c, col[c]});
      ++f.result.reported_pivots;
    }
    if (f.index != nullptr) {
      const double* cols[1] = {col};
      find_structure<1>(cols, std::min(top, ne), ne, runs);
      f.index->add_column(runs);
    }
  }
  return true;
}

void factorise(Factor& f) {
  start_factor(f);
  factor_columns(f, 1);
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
    // The addresses are 4-byte: a profile past them is refused, not wrapped
    // (callers that can check the size against the store do so first).
    if (pos >= INT_MAX) throw std::length_error("a skyline profile of more than 2,147,483,646 terms");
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

namespace {

// The back substitution of one vector vl over each column's whole profile,
// rows below ne only.
void back_substitute(const double* ap, double* vl, std::span<const int> diag, int ne) {
  const int neq = static_cast<int>(diag.size());
  for (int n = neq - 1; n >= 1; --n) {
    const double* coln = column_base(ap, diag, n);
    const double f = vl[n];
    double* __restrict out = vl;
    const int m = skyline_top_row(diag, n);
    const int c = std::min(n, ne) - m;
    for (int r = m; r < m + c; ++r) out[r] -= coln[r] * f;
  }
}

// The pivot counts of the eliminated equations 0..ne-1 as they stand.
void count_pivots(SkylineSolveResult& result, const double* ap, std::span<const int> diag, int ne) {
  for (int i = 0; i < ne; ++i) {
    const double d = ap[diag[i]];
    if (d <= 0.0) ++result.nonpositive_pivots;
    if (d == 0.0 && result.first_zero_pivot < 0) result.first_zero_pivot = i;
  }
}

}  // namespace

void back_substitute_skyline(std::span<const double> a, std::span<double> v, std::span<const int> diag, int ne) {
  assert(ne >= 0 && static_cast<std::size_t>(ne) <= diag.size() && v.size() >= diag.size());
  assert(a.size() >= static_cast<std::size_t>(skyline_terms(diag)));
  back_substitute(a.data(), v.data(), diag, ne);
}

SkylineSolveResult solve_skyline(std::span<double> a, std::span<double> v,
                                 std::span<const int> diag, int ne, int nload, SolveMode mode,
                                 PivotCheck check, SkylineRunIndex* index) {
  const int neq = static_cast<int>(diag.size());
  assert(ne >= 0 && ne <= neq);
  assert(a.size() >= static_cast<std::size_t>(skyline_terms(diag)));
  SkylineSolveResult result;
  double* const ap = a.data();
  SkylineRunIndex local;
  // A complete solution in one call keeps its own index for the substitutions.
  if (index == nullptr && mode == SolveMode::all) index = &local;

  if (mode == SolveMode::factor || mode == SolveMode::all) {
    Factor f{ap, diag, ne, check, result, index, {}, {}, {}, {}, {}};
    factorise(f);
  }

  if (nload > 0 && (mode == SolveMode::reduce || mode == SolveMode::back_substitute ||
                    mode == SolveMode::all)) {
    assert(v.size() >= static_cast<std::size_t>(neq) * static_cast<std::size_t>(nload));
    const bool indexed = index != nullptr && index->columns() == neq;
    // The reductions of a few loads at a time, column by column, so that a
    // column is read once for all of them; each load's operations are those
    // of a reduction on its own, in the same order.
    constexpr int loads_together = 8;
    for (int first = 0; mode != SolveMode::back_substitute && first < nload; first += loads_together) {
      const int last = std::min(nload, first + loads_together);
      for (int n = 1; n < neq; ++n) {
        const double* coln = column_base(ap, diag, n);
        for (int load = first; load < last; ++load) {
          double* vl = v.data() + static_cast<Index>(load) * neq;
          if (indexed) {
            double s = 0.0;
            for (const SkylineRun& run : index->runs(n))
              s += dot_run(coln + run.begin, vl + run.begin, run.end - run.begin);
            vl[n] -= s;
            continue;
          }
          const int m = skyline_top_row(diag, n);
          const int c = std::min(n, ne) - m;
          if (c > 0) vl[n] -= dot_run(coln + m, vl + m, c);
        }
      }
      for (int load = first; load < last; ++load) {
        double* vl = v.data() + static_cast<Index>(load) * neq;
        for (int i = 0; i < ne; ++i) {
          const double d = ap[diag[i]];
          if (d != 0.0) vl[i] /= d;
        }
      }
    }
    for (int load = 0; load < nload; ++load) {
      double* vl = v.data() + static_cast<Index>(load) * neq;
      if (mode != SolveMode::reduce && !indexed) back_substitute(ap, vl, diag, ne);
      if (mode != SolveMode::reduce && indexed) {
        for (int n = neq - 1; n >= 1; --n) {
          const double* coln = column_base(ap, diag, n);
          const double f = vl[n];
          double* __restrict out = vl;
          for (const SkylineRun& run : index->runs(n))
            for (int r = run.begin; r < run.end; ++r) out[r] -= coln[r] * f;
        }
      }
    }
  }

  count_pivots(result, ap, diag, ne);
  return result;
}

SkylineSolveResult condense_skyline(std::span<double> a, std::span<const int> diag, int ne, PivotCheck check,
                                    SkylineRunIndex* index, std::span<double> scratch) {
  assert(ne >= 0 && static_cast<std::size_t>(ne) <= diag.size());
  assert(a.size() >= static_cast<std::size_t>(skyline_terms(diag)));
  SkylineSolveResult result;
  Factor f{a.data(), diag, ne, check, result, index, {}, {}, {}, {}, {}};
  start_factor(f);
  const int reached = factor_columns(f, 1, ne);
  if (reached != ne || !factor_trailing_blocks(f, scratch)) factor_columns(f, reached);
  count_pivots(result, a.data(), diag, ne);
  return result;
}

void substitute_skyline(std::span<const double> a, std::span<double> v, std::span<const int> diag) {
  substitute_skyline(a, 0, v, 0, 1, diag);
}

void substitute_skyline(std::span<const double> a, std::size_t a_stride, std::span<double> v, std::size_t v_stride,
                        int count, std::span<const int> diag) {
  const int neq = static_cast<int>(diag.size());
  if (count < 1 || neq < 1) return;
  [[maybe_unused]] const auto last = static_cast<std::size_t>(count - 1);
  assert(v.size() >= last * v_stride + static_cast<std::size_t>(neq));
  assert(a.size() >= last * a_stride + static_cast<std::size_t>(skyline_terms(diag)));
  const double* const a0 = a.data();
  double* const v0 = v.data();
  for (int n = 1; n < neq; ++n) {
    const int m = skyline_top_row(diag, n);
    const int c = n - m;
    if (c <= 0) continue;
    for (int s = 0; s < count; ++s) {
      const double* ap = a0 + static_cast<std::size_t>(s) * a_stride;
      double* vl = v0 + static_cast<std::size_t>(s) * v_stride;
      vl[n] -= dot_run(column_base(ap, diag, n) + m, vl + m, c);
    }
  }
  for (int s = 0; s < count; ++s) {
    const double* ap = a0 + static_cast<std::size_t>(s) * a_stride;
    double* vl = v0 + static_cast<std::size_t>(s) * v_stride;
    for (int i = 0; i < neq; ++i) {
      const double d = ap[diag[i]];
      if (d != 0.0) vl[i] /= d;
    }
  }
  for (int n = neq - 1; n >= 1; --n) {
    const int m = skyline_top_row(diag, n);
    for (int s = 0; s < count; ++s) {
      const double* coln = column_base(a0 + static_cast<std::size_t>(s) * a_stride, diag, n);
      double* __restrict out = v0 + static_cast<std::size_t>(s) * v_stride;
      const double f = out[n];
      for (int r = m; r < n; ++r) out[r] -= coln[r] * f;
    }
  }
}

std::vector<int> repaired_equations(std::span<const SkylineMessage> messages) {
  std::vector<int> out;
  for (const SkylineMessage& m : messages) {
    if (m.kind == SkylineMessage::Kind::zero_diagonal) out.push_back(m.equation);
  }
  return out;
}

int first_loaded_equation(std::span<const int> equations, std::span<const double> v) {
  for (const int e : equations) {
    if (v[static_cast<std::size_t>(e)] != 0.0) return e;
  }
  return no_equation;
}

std::int64_t SkylineRunIndex::rows() const {
  std::int64_t count = 0;
  for (const SkylineRun& run : runs_) count += run.end - run.begin;
  return count;
}

SkylineSolveResult invert_skyline_matrix(std::span<double> a, std::span<double> b,
                                         std::span<const int> diag) {
  const int n = static_cast<int>(diag.size());
  assert(b.size() >= static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
  std::fill(b.begin(), b.begin() + static_cast<Index>(n) * n, 0.0);
  for (int i = 0; i < n; ++i) b[static_cast<std::size_t>(i) * n + i] = 1.0;
  return solve_skyline(a, b, diag, n, n, SolveMode::all, PivotCheck::report);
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
