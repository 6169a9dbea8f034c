#pragma once
// The pixel rules of the drawing calls, on any raster: a line between two
// points clipped to a rectangle with its dash mask, an ellipse outlined or
// filled, a block of cells. The screen's own raster and its drawing at the
// size of a resized frame (display_list.h) both follow them, so the two look
// alike at any size.
#include <cstdint>

#include "zandor/platform/raster.h"

namespace zandor::platform::detail {

// A clipping rectangle of pixels, corners inclusive; empty when x2 < x1 or
// y2 < y1.
struct Clip {
  int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
  bool empty() const { return x2 < x1 || y2 < y1; }
  bool holds(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

// A line between raster points (ends rounded to the nearest pixel), clipped
// to `clip`; a pixel is drawn where its bit of the 16-bit mask is set, the
// mask running from the line's true start. `pixels_per_bit` is the pixels a
// bit of the mask covers: 1 on the screen's raster, the drawing scale on a
// larger one, so that dashes keep their length.
void draw_line(Raster& r, double ax, double ay, double bx, double by, const Clip& clip, std::uint16_t mask,
               int colour, double pixels_per_bit = 1.0);

// The ellipse of centre (cx, cy) and half-axes rx, ry (raster pixels):
// outlined (every row's and every column's two ends, so neither the steep
// nor the flat parts show gaps) or filled row by row.
void draw_ellipse(Raster& r, double cx, double cy, double rx, double ry, bool filled, const Clip& clip, int colour);

// Every pixel of the rows y1..y2 and columns x1..x2 inside `clip`.
void fill_cells(Raster& r, int x1, int y1, int x2, int y2, const Clip& clip, int colour);

}  // namespace zandor::platform::detail
