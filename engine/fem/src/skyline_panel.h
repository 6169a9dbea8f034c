#pragma once
// Kernels of the skyline solver's dense path (a full block of the profile):
// products on a panel, the reduced rows of a block of columns held row by row
// in slabs of panel_slab_width columns.
//
// Panel layout: the term of row r and block column l is at
//   (l / panel_slab_width) * slab_stride + r * panel_slab_width + l % panel_slab_width
// from the panel's row 0, so one row of a slab is one run of
// panel_slab_width terms and a slab's rows follow one another.
#include <cstddef>

namespace zandor::fem {

inline constexpr int panel_slab_width = 8;
inline constexpr int panel_tile_rows = 8;

struct PanelShape {
  std::ptrdiff_t slab_stride;  // terms from one slab to the next
  int slabs;                   // slabs of the block
};

// c(q, :) -= sum over k < depth of a[q][k] b(k, :) for the panel rows
// q = 0..rows-1 starting at c and k = 0..depth-1 starting at b: each a[q]
// a run of depth terms (a column of the matrix, from the product's first
// row). a has room for a multiple of panel_tile_rows pointers; those past
// rows must point at depth readable terms (their results are dropped).
void panel_product(const double* const* a, int rows, int depth, const double* b, double* c,
                   PanelShape shape);

// The panel row c(:) -= sum over r < len of a[r] b(r, :), b the panel rows
// from its row 0 on (one row reduced by the stored column a of its matrix).
void panel_row_update(const double* a, int len, const double* b, double* c, PanelShape shape);

// The division step for the panel rows r = 0..len-1 from b, for the block
// columns l < width: L(r, l) = U(r, l) / d[r] (U itself where d[r] is 0.0)
// goes to cols[l][r], and s[l] += L(r, l) U(r, l), rows in order. The panel
// keeps U.
void panel_divide_rows(const double* d, int len, const double* b, PanelShape shape, int width,
                       double* const* cols, double* s);

// The same three without the wide vector unit (the path of machines that
// lack it; the dispatching forms above use them there).
void panel_product_portable(const double* const* a, int rows, int depth, const double* b,
                            double* c, PanelShape shape);
void panel_row_update_portable(const double* a, int len, const double* b, double* c,
                               PanelShape shape);
void panel_divide_rows_portable(const double* d, int len, const double* b, PanelShape shape,
                                int width, double* const* cols, double* s);

}  // namespace zandor::fem
