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
void tile_product_portable(const double* ap, int depth, const double* b, double* c, Index stride,
                           int rows) {
  double acc[R][S * W] = {};
  for (int k = 0; k < depth; ++k) {
    const double* ak = ap + static_cast<Index>(k) * R;
    for (int q = 0; q < R; ++q)
      for (int s = 0; s < S; ++s)
        for (int l = 0; l < W; ++l) acc[q][s * W + l] += ak[q] * b[s * stride + k * W + l];
  }
  for (int q = 0; q < rows; ++q)
    for (int s = 0; s < S; ++s)
      for (int l = 0; l < W; ++l) c[s * stride + q * W + l] -= acc[q][s * W + l];
}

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

#ifdef ZANDOR_PANEL_AVX512
// One tile of R rows by S slabs: R x S accumulators of eight terms, each
// step one load per slab and one broadcast per row.
template <int S>
__attribute__((target("avx512f"))) void tile_product_avx512(const double* ap, int depth,
                                                             const double* b, double* c,
                                                             Index stride, int rows) {
  __m512d acc[R][S];
#pragma GCC unroll 8
  for (int q = 0; q < R; ++q)
#pragma GCC unroll 3
    for (int s = 0; s < S; ++s) acc[q][s] = _mm512_setzero_pd();
  for (int k = 0; k < depth; ++k) {
    __m512d bv[S];
#pragma GCC unroll 3
    for (int s = 0; s < S; ++s) bv[s] = _mm512_loadu_pd(b + s * stride + k * W);
    const double* ak = ap + static_cast<Index>(k) * R;
#pragma GCC unroll 8
    for (int q = 0; q < R; ++q) {
      const __m512d av = _mm512_set1_pd(ak[q]);
#pragma GCC unroll 3
      for (int s = 0; s < S; ++s) acc[q][s] = _mm512_fmadd_pd(av, bv[s], acc[q][s]);
    }
  }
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
  static const bool yes = __builtin_cpu_supports("avx512f");
  return yes;
}
#else
bool wide_kernels() { return false; }
#endif

template <int S>
void tile_product(bool wide, const double* ap, int depth, const double* b, double* c, Index stride,
                  int rows) {
#ifdef ZANDOR_PANEL_AVX512
  if (wide) return tile_product_avx512<S>(ap, depth, b, c, stride, rows);
#endif
  (void)wide;
  tile_product_portable<S>(ap, depth, b, c, stride, rows);
}

}  // namespace

void panel_product(const double* ap, int rows, int depth, const double* b, double* c,
                   PanelShape shape) {
  if (rows <= 0 || depth <= 0) return;
  const bool wide = wide_kernels();
  const Index st = shape.slab_stride;
  // Three slabs per tile: 24 accumulators, the most the 32 wide registers
  // hold beside the loaded operands.
  for (int s0 = 0; s0 < shape.slabs; s0 += 3) {
    const int slabs = std::min(3, shape.slabs - s0);
    const double* bs = b + s0 * st;
    double* cs = c + s0 * st;
    for (int t = 0; t * R < rows; ++t) {
      const int tile_rows = std::min(R, rows - t * R);
      const double* at = ap + static_cast<Index>(t) * depth * R;
      double* ct = cs + static_cast<Index>(t) * R * W;
      switch (slabs) {
        case 1: tile_product<1>(wide, at, depth, bs, ct, st, tile_rows); break;
        case 2: tile_product<2>(wide, at, depth, bs, ct, st, tile_rows); break;
        default: tile_product<3>(wide, at, depth, bs, ct, st, tile_rows); break;
      }
    }
  }
}

void panel_row_update(const double* a, int len, const double* b, double* c, PanelShape shape) {
  if (len <= 0 || shape.slabs <= 0) return;
#ifdef ZANDOR_PANEL_AVX512
  if (wide_kernels()) return row_update_avx512(a, len, b, c, shape);
#endif
  row_update_portable(a, len, b, c, shape);
}

}  // namespace zandor::fem
