/*
 * Rasterises lines, ellipses and cell blocks onto a Raster, testing each pixel against the Clip so
 * that nothing outside it is written. draw_line rounds its ends and cuts the segment to the clip.
 * It then walks the segment with Bresenham, stepping the dash mask from the unclipped start.
 * draw_ellipse scans the clipped bounding box and either fills each row through fill_cells or
 * plots the row's two ends.
 */
#include "raster_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zandor::platform::detail {

namespace {

void plot(Raster& r, const Clip& clip, int x, int y, int colour) {
  if (clip.holds(x, y)) r.put(x, y, static_cast<std::uint8_t>(colour));
}

}  // namespace

void draw_line(Raster& r, double ax, double ay, double bx, double by, const Clip& clip, std::uint16_t mask,
               int colour, double pixels_per_bit) {
  ax = std::round(ax);
  ay = std::round(ay);
  bx = std::round(bx);
  by = std::round(by);
  // A NaN end fails every comparison in code() and would look inside, so non-finite ends are
  // rejected first.
  if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by)) return;
  // Cohen-Sutherland against the clip: a moved end is put exactly on the edge
  // it crosses, so even ends far off the screen keep their precision where
  // it matters.
  const double xmin = clip.x1, xmax = clip.x2, ymin = clip.y1, ymax = clip.y2;
  if (clip.empty()) return;
  auto code = [&](double x, double y) {
    // Bit 1 means x < xmin, 2 means x > xmax, 4 means y < ymin and 8 means y > ymax. A bit shared
    // by both ends puts the whole line outside.
    return (x < xmin ? 1 : 0) | (x > xmax ? 2 : 0) | (y < ymin ? 4 : 0) | (y > ymax ? 8 : 0);
  };
  const double sx0 = ax, sy0 = ay;
  int ca = code(ax, ay), cb = code(bx, by);
  for (int guard = 0; guard < 8 && (ca | cb) != 0; ++guard) {
    if ((ca & cb) != 0) return;
    const int c = ca != 0 ? ca : cb;
    double x = 0.0, y = 0.0;
    if (c & 8) {
      // The two ends differ in this bit, or the line would already have been rejected, so the
      // divisor is never zero.
      x = ax + (bx - ax) * ((ymax - ay) / (by - ay));
      y = ymax;
    } else if (c & 4) {
      x = ax + (bx - ax) * ((ymin - ay) / (by - ay));
      y = ymin;
    } else if (c & 2) {
      y = ay + (by - ay) * ((xmax - ax) / (bx - ax));
      x = xmax;
    } else {
      y = ay + (by - ay) * ((xmin - ax) / (bx - ax));
      x = xmin;
    }
    if (c == ca) {
      ax = x;
      ay = y;
      ca = code(ax, ay);
    } else {
      bx = x;
      by = y;
      cb = code(bx, by);
    }
  }
  if ((ca | cb) != 0) return;
  // The mask runs on from the true start of the line.
  const long skipped = std::lround(std::max(std::abs(ax - sx0), std::abs(ay - sy0)));
  int xa = static_cast<int>(std::lround(ax));
  int ya = static_cast<int>(std::lround(ay));
  const int xb = static_cast<int>(std::lround(bx));
  const int yb = static_cast<int>(std::lround(by));
  // Bresenham.
  const int ddx = std::abs(xb - xa), ddy = -std::abs(yb - ya);
  const int sx = xa < xb ? 1 : -1, sy = ya < yb ? 1 : -1;
  int err = ddx + ddy;
  const double per_bit = pixels_per_bit > 1.0 ? pixels_per_bit : 1.0;
  for (long step = skipped;; ++step) {
    // With pixels_per_bit 2.5, steps 0-2 use bit 0, steps 3-4 use bit 1 and step 5 uses bit 2. The
    // bit & 15 wraps the mask, taking its top bit first.
    const long bit = per_bit == 1.0 ? step : static_cast<long>(std::floor(static_cast<double>(step) / per_bit));
    if (mask & (0x8000u >> (bit & 15))) plot(r, clip, xa, ya, colour);
    // Plotting before this test draws both ends, and draws a zero-length line as one pixel.
    if (xa == xb && ya == yb) break;
    const int e2 = 2 * err;
    if (e2 >= ddy) {
      err += ddy;
      xa += sx;
    }
    if (e2 <= ddx) {
      err += ddx;
      ya += sy;
    }
  }
}

void draw_ellipse(Raster& r, double cx, double cy, double rx, double ry, bool filled, const Clip& clip, int colour) {
  if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(rx) || !std::isfinite(ry) || clip.empty()) return;
  // Rows and columns of the box that reach the clip.
  const int ylo = static_cast<int>(std::max(std::round(cy - ry), static_cast<double>(clip.y1)));
  const int yhi = static_cast<int>(std::min(std::round(cy + ry), static_cast<double>(clip.y2)));
  const int xlo = static_cast<int>(std::max(std::round(cx - rx), static_cast<double>(clip.x1)));
  const int xhi = static_cast<int>(std::min(std::round(cx + rx), static_cast<double>(clip.x2)));
  auto extent = [](double r_along, double r_across, double d) {
    // Gives the chord's half-length at offset d. With rx 10, ry 5 and d 3 it is 10 * sqrt(1 -
    // 0.36) = 8. A zero radius across gives the full radius along, and an offset beyond the edge
    // gives 0.
    if (r_across <= 0.0) return r_along;
    const double q = 1.0 - (d / r_across) * (d / r_across);
    return q <= 0.0 ? 0.0 : r_along * std::sqrt(q);
  };
  for (int y = ylo; y <= yhi; ++y) {
    const double w = extent(rx, ry, y - cy);
    const int xa = static_cast<int>(std::lround(cx - w)), xb = static_cast<int>(std::lround(cx + w));
    if (filled) {
      fill_cells(r, xa, y, xb, y, clip, colour);
    } else {
      plot(r, clip, xa, y, colour);
      plot(r, clip, xb, y, colour);
    }
  }
  if (!filled) {
    for (int x = xlo; x <= xhi; ++x) {
      const double h = extent(ry, rx, x - cx);
      plot(r, clip, x, static_cast<int>(std::lround(cy - h)), colour);
      plot(r, clip, x, static_cast<int>(std::lround(cy + h)), colour);
    }
  }
}

void fill_cells(Raster& r, int x1, int y1, int x2, int y2, const Clip& clip, int colour) {
  // Corners may come in either order and are cut to the clip; a block outside the clip gives an
  // empty range.
  const int xa = std::max(std::min(x1, x2), clip.x1), xb = std::min(std::max(x1, x2), clip.x2);
  const int ya = std::max(std::min(y1, y2), clip.y1), yb = std::min(std::max(y1, y2), clip.y2);
  for (int y = ya; y <= yb; ++y)
    for (int x = xa; x <= xb; ++x) r.put(x, y, static_cast<std::uint8_t>(colour));
}

}  // namespace zandor::platform::detail
