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

// c(q, :) -= sum over k < depth of A(k, q) b(k, :) for the panel rows
// q = 0..rows-1 starting at c and k = 0..depth-1 starting at b. A is packed
// in tiles of panel_tile_rows rows: tile t, step k, row q of the tile at
// ap[(t * depth + k) * panel_tile_rows + q].
void panel_product(const double* ap, int rows, int depth, const double* b, double* c,
                   PanelShape shape);

// The panel row c(:) -= sum over r < len of a[r] b(r, :), b the panel rows
// from its row 0 on (one row reduced by the stored column a of its matrix).
void panel_row_update(const double* a, int len, const double* b, double* c, PanelShape shape);

}  // namespace zandor::fem
