/*
 * Updates dense panels stored in slabs of eight columns (slab s at s times slab_stride, row k of a
 * slab at k times eight) for a skyline factorization: panel_product subtracts the product of
 * row-pointed rows and a panel from another panel, panel_row_update does the same for a single
 * row, and panel_divide_rows divides each panel row by its pivot into column arrays while summing
 * quotient times value per column. Each entry point runs an AVX-512 kernel when the build targets
 * x86-64 with GCC-compatible compilers and the CPU reports avx512f, and otherwise the portable
 * loops. The portable entry points always take the portable loops and serve as the reference.
 */
#include "skyline_panel.h"

#include <algorithm>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define ZANDOR_PANEL_AVX512 1
#endif

namespace zandor::fem {

namespace {

using Index = std::ptrdiff_t;
constexpr int W = panel_slab_width;
constexpr int R = panel_tile_rows;
static_assert(W == 8 && R == 8, "the wide kernels hold one slab row in one 8-term register");

// Portable forms: the reference the wide kernels must agree with, and the
// path of machines without them.
template <int S>
void tile_product_portable(const double* const* a, int depth, const double* b, double* c,
                           Index stride, int rows) {
  // Rows beyond `rows` are still accumulated, so all R row pointers of the tile are read, but
  // their sums are dropped at the store.
  double acc[R][S * W] = {};
  for (int k = 0; k < depth; ++k) {
    for (int q = 0; q < R; ++q)
      for (int s = 0; s < S; ++s)
        for (int l = 0; l < W; ++l) acc[q][s * W + l] += a[q][k] * b[s * stride + k * W + l];
  }
  for (int q = 0; q < rows; ++q)
    for (int s = 0; s < S; ++s)
      for (int l = 0; l < W; ++l) c[s * stride + q * W + l] -= acc[q][s * W + l];
}

// For each slab, the eight terms of c become c minus the sum over r of a[r] times row r of that
// slab; rows of b are eight apart within a slab.
void row_update_portable(const double* a, int len, const double* b, double* c, PanelShape shape) {
  for (int s = 0; s < shape.slabs; ++s) {
    double acc[W] = {};
    const double* bs = b + s * shape.slab_stride;
    for (int r = 0; r < len; ++r)
      for (int l = 0; l < W; ++l) acc[l] += a[r] * bs[r * W + l];
    double* cs = c + s * shape.slab_stride;
    for (int l = 0; l < W; ++l) cs[l] -= acc[l];
  }
}

// Width counts real columns, so the last slab may have fewer than eight lanes; with width 20 and
// three slabs, lanes run 8, 8, 4. Cols holds one pointer per column and entry r of column j
// receives row r's result, while s[j] gathers the sum of quotient times original value.
void divide_rows_portable(const double* d, int len, const double* b, PanelShape shape, int width,
                          double* const* cols, double* s) {
  for (int slab = 0; slab < shape.slabs; ++slab) {
    const double* bs = b + slab * shape.slab_stride;
    const int lanes = std::min(W, width - slab * W);
    for (int r = 0; r < len; ++r) {
      if (d[r] == 0.0) {  // a zero pivot's row stays undivided and adds nothing
        for (int l = 0; l < lanes; ++l) cols[slab * W + l][r] = bs[r * W + l];
        continue;
      }
      for (int l = 0; l < lanes; ++l) {
        const double u = bs[r * W + l];
        const double t = u / d[r];
        cols[slab * W + l][r] = t;
        s[slab * W + l] += t * u;
      }
    }
  }
}

#ifdef ZANDOR_PANEL_AVX512
__attribute__((target("avx512f"))) void divide_rows_avx512(const double* d, int len,
                                                            const double* b, PanelShape shape,
                                                            int width, double* const* cols,
                                                            double* s) {
  // Aligned to 64 bytes because _mm512_store_pd needs an aligned target.
  alignas(64) double t[W];
  for (int slab = 0; slab < shape.slabs; ++slab) {
    const double* bs = b + slab * shape.slab_stride;
    const int lanes = std::min(W, width - slab * W);
    double* const* out = cols + slab * W;
    __m512d acc = _mm512_setzero_pd();
    for (int r = 0; r < len; ++r) {
      // All eight terms of the row are loaded even in a short last slab, so b's slabs must hold
      // full rows; only `lanes` results are written out.
      const __m512d u = _mm512_loadu_pd(bs + r * W);
      __m512d l = u;
      if (d[r] != 0.0) {  // a zero pivot's row stays undivided and adds nothing
        l = _mm512_div_pd(u, _mm512_set1_pd(d[r]));
        acc = _mm512_add_pd(acc, _mm512_mul_pd(l, u));
      }
      _mm512_store_pd(t, l);
      for (int q = 0; q < lanes; ++q) out[q][r] = t[q];
    }
    // The column sums are built in the register across all rows and added to s once per slab, so
    // rounding can differ from the portable form, which adds each term into s directly.
    _mm512_store_pd(t, acc);
    for (int q = 0; q < lanes; ++q) s[slab * W + q] += t[q];
  }
}

// One tile of R rows by S slabs: R x S accumulators of eight terms, each
// step one load per slab and one broadcast per row, straight from the rows'
// columns (contiguous in k, so no packing is needed).
template <int S>
__attribute__((target("avx512f"))) void tile_product_avx512(const double* const* a, int depth,
                                                             const double* b, double* c,
                                                             Index stride, int rows) {
  // All eight row pointers are read up front, so the tile needs R valid pointers even when rows is
  // smaller.
  const double* a0 = a[0];
  const double* a1 = a[1];
  const double* a2 = a[2];
  const double* a3 = a[3];
  const double* a4 = a[4];
  const double* a5 = a[5];
  const double* a6 = a[6];
  const double* a7 = a[7];
  const double* ak[R] = {a0, a1, a2, a3, a4, a5, a6, a7};
  __m512d acc[R][S];
#pragma GCC unroll 8
  for (int q = 0; q < R; ++q)
#pragma GCC unroll 3
    for (int s = 0; s < S; ++s) acc[q][s] = _mm512_setzero_pd();
  for (int k = 0; k < depth; ++k) {
    __m512d bv[S];
#pragma GCC unroll 3
    // Loads row k of each slab in the tile; within a slab, consecutive k are eight terms apart.
    for (int s = 0; s < S; ++s) bv[s] = _mm512_loadu_pd(b + s * stride + k * W);
#pragma GCC unroll 8
    for (int q = 0; q < R; ++q) {
      const __m512d av = _mm512_set1_pd(ak[q][k]);
#pragma GCC unroll 3
      for (int s = 0; s < S; ++s) acc[q][s] = _mm512_fmadd_pd(av, bv[s], acc[q][s]);
    }
  }
  // Only the real rows of a short tile are written back; the unaligned load and store allow c at
  // any address.
  for (int q = 0; q < rows; ++q)
    for (int s = 0; s < S; ++s) {
      double* cp = c + s * stride + q * W;
      _mm512_storeu_pd(cp, _mm512_sub_pd(_mm512_loadu_pd(cp), acc[q][s]));
    }
}

// Four slabs at a time, two rows per step in separate sums, so that eight
// independent chains keep both multiply-add units busy.
__attribute__((target("avx512f"))) void row_update_avx512(const double* a, int len,
                                                           const double* b, double* c,
                                                           PanelShape shape) {
  const Index st = shape.slab_stride;
  int s = 0;
  // Even rows go to the x sums and odd rows to the y sums; the two are added only when c is
  // updated.
  for (; s + 4 <= shape.slabs; s += 4) {
    __m512d x0 = _mm512_setzero_pd(), x1 = x0, x2 = x0, x3 = x0;
    __m512d y0 = x0, y1 = x0, y2 = x0, y3 = x0;
    const double* bs = b + s * st;
    int r = 0;
    for (; r + 2 <= len; r += 2) {
      const __m512d p = _mm512_set1_pd(a[r]);
      const __m512d q = _mm512_set1_pd(a[r + 1]);
      const double* b0 = bs + r * W;
      const double* b1 = b0 + W;
      x0 = _mm512_fmadd_pd(p, _mm512_loadu_pd(b0), x0);
      x1 = _mm512_fmadd_pd(p, _mm512_loadu_pd(b0 + st), x1);
      x2 = _mm512_fmadd_pd(p, _mm512_loadu_pd(b0 + 2 * st), x2);
      x3 = _mm512_fmadd_pd(p, _mm512_loadu_pd(b0 + 3 * st), x3);
      y0 = _mm512_fmadd_pd(q, _mm512_loadu_pd(b1), y0);
      y1 = _mm512_fmadd_pd(q, _mm512_loadu_pd(b1 + st), y1);
      y2 = _mm512_fmadd_pd(q, _mm512_loadu_pd(b1 + 2 * st), y2);
      y3 = _mm512_fmadd_pd(q, _mm512_loadu_pd(b1 + 3 * st), y3);
    }
    // An odd last row goes into the x sums alone.
    if (r < len) {
      const __m512d p = _mm512_set1_pd(a[r]);
      const double* b0 = bs + r * W;
      x0 = _mm512_fmadd_pd(p, _mm512_loadu_pd(b0), x0);
      x1 = _mm512_fmadd_pd(p, _mm512_loadu_pd(b0 + st), x1);
      x2 = _mm512_fmadd_pd(p, _mm512_loadu_pd(b0 + 2 * st), x2);
      x3 = _mm512_fmadd_pd(p, _mm512_loadu_pd(b0 + 3 * st), x3);
    }
    double* cs = c + s * st;
    _mm512_storeu_pd(cs, _mm512_sub_pd(_mm512_loadu_pd(cs), _mm512_add_pd(x0, y0)));
    _mm512_storeu_pd(cs + st, _mm512_sub_pd(_mm512_loadu_pd(cs + st), _mm512_add_pd(x1, y1)));
    _mm512_storeu_pd(cs + 2 * st,
                     _mm512_sub_pd(_mm512_loadu_pd(cs + 2 * st), _mm512_add_pd(x2, y2)));
    _mm512_storeu_pd(cs + 3 * st,
                     _mm512_sub_pd(_mm512_loadu_pd(cs + 3 * st), _mm512_add_pd(x3, y3)));
  }
  // Leftover slabs, at most three, take the same two-sum scheme one slab at a time.
  for (; s < shape.slabs; ++s) {
    __m512d x = _mm512_setzero_pd(), y = x;
    const double* bs = b + s * st;
    int r = 0;
    for (; r + 2 <= len; r += 2) {
      x = _mm512_fmadd_pd(_mm512_set1_pd(a[r]), _mm512_loadu_pd(bs + r * W), x);
      y = _mm512_fmadd_pd(_mm512_set1_pd(a[r + 1]), _mm512_loadu_pd(bs + (r + 1) * W), y);
    }
    if (r < len) x = _mm512_fmadd_pd(_mm512_set1_pd(a[r]), _mm512_loadu_pd(bs + r * W), x);
    double* cs = c + s * st;
    _mm512_storeu_pd(cs, _mm512_sub_pd(_mm512_loadu_pd(cs), _mm512_add_pd(x, y)));
  }
}

bool wide_kernels() {
  // The CPU check runs once, on the first call; C++ makes that static's initialization safe across
  // threads.
  static const bool yes = __builtin_cpu_supports("avx512f");
  return yes;
}
#else
// Without the AVX-512 build every entry point falls back to the portable loops.
bool wide_kernels() { return false; }
#endif

// Without the AVX-512 build the wide flag is ignored and the portable loop always runs.
template <int S>
void tile_product(bool wide, const double* const* a, int depth, const double* b, double* c,
                  Index stride, int rows) {
#ifdef ZANDOR_PANEL_AVX512
  if (wide) return tile_product_avx512<S>(a, depth, b, c, stride, rows);
#endif
  (void)wide;
  tile_product_portable<S>(a, depth, b, c, stride, rows);
}

void product(bool wide, const double* const* a, int rows, int depth, const double* b, double* c,
             PanelShape shape) {
  // Nothing to subtract when either dimension is empty; slabs of zero or less just skip the loop
  // below.
  if (rows <= 0 || depth <= 0) return;
  const Index st = shape.slab_stride;
  // Three slabs per tile: 24 accumulators, the most the 32 wide registers
  // hold beside the loaded operands.
  for (int s0 = 0; s0 < shape.slabs; s0 += 3) {
    const int slabs = std::min(3, shape.slabs - s0);
    const double* bs = b + s0 * st;
    double* cs = c + s0 * st;
    // Rows split into tiles of eight; 20 rows give tiles of 8, 8 and 4.
    for (int t = 0; t * R < rows; ++t) {
      const int tile_rows = std::min(R, rows - t * R);
      const double* const* at = a + static_cast<Index>(t) * R;
      // Each slab row is W terms, so tile t begins t times 64 terms into the slab.
      double* ct = cs + static_cast<Index>(t) * R * W;
      // Turns the run-time group size into the template argument so accumulator arrays have fixed
      // size.
      switch (slabs) {
        case 1: tile_product<1>(wide, at, depth, bs, ct, st, tile_rows); break;
        case 2: tile_product<2>(wide, at, depth, bs, ct, st, tile_rows); break;
        default: tile_product<3>(wide, at, depth, bs, ct, st, tile_rows); break;
      }
    }
  }
}

}  // namespace

void panel_product(const double* const* a, int rows, int depth, const double* b, double* c,
                   PanelShape shape) {
  // Picks the kernel by the cached CPU check on every call.
  product(wide_kernels(), a, rows, depth, b, c, shape);
}

void panel_product_portable(const double* const* a, int rows, int depth, const double* b,
                            double* c, PanelShape shape) {
  // Forces the portable loops, giving the result the wide path is checked against.
  product(false, a, rows, depth, b, c, shape);
}

void panel_row_update_portable(const double* a, int len, const double* b, double* c,
                               PanelShape shape) {
  // Empty rows or no slabs leave c unchanged.
  if (len <= 0 || shape.slabs <= 0) return;
  row_update_portable(a, len, b, c, shape);
}

void panel_divide_rows_portable(const double* d, int len, const double* b, PanelShape shape,
                                int width, double* const* cols, double* s) {
  // A zero or negative slab count needs no guard here, since the slab loop then runs no times.
  if (len <= 0) return;
  divide_rows_portable(d, len, b, shape, width, cols, s);
}

void panel_row_update(const double* a, int len, const double* b, double* c, PanelShape shape) {
  if (len <= 0 || shape.slabs <= 0) return;
#ifdef ZANDOR_PANEL_AVX512
  // Dispatches to the vector kernel when the CPU supports it; its sum order differs, so the last
  // bits can differ from the portable result.
  if (wide_kernels()) return row_update_avx512(a, len, b, c, shape);
#endif
  row_update_portable(a, len, b, c, shape);
}

void panel_divide_rows(const double* d, int len, const double* b, PanelShape shape, int width,
                       double* const* cols, double* s) {
  if (len <= 0) return;
#ifdef ZANDOR_PANEL_AVX512
  // Same dispatch as the row update; both kernels leave a zero-pivot row undivided and out of the
  // sums.
  if (wide_kernels()) return divide_rows_avx512(d, len, b, shape, width, cols, s);
#endif
  divide_rows_portable(d, len, b, shape, width, cols, s);
}

}  // namespace zandor::fem
