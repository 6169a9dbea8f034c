#pragma once
// What has been drawn on the screen since it was last cleared, kept as the
// drawing calls made it (lines, ellipses, blocks of cells, in raster pixels
// before rounding), so that a resized frame can draw the screen again at its
// own size: lines stay one pixel wide, text is stroked at the larger size and
// filled areas fill their larger cells, instead of every pixel growing into
// a block.
//
// The list is bounded: past `capacity` calls it stops keeping them and says
// so (complete() false) until the next clear, and the caller shows the
// raster enlarged pixel by pixel instead.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "raster_draw.h"

namespace zandor::platform::detail {

class DisplayList {
 public:
  static constexpr std::size_t capacity = 200000;

  // The screen cleared to a background colour: nothing drawn on it.
  void clear(int background);
  void add_line(double ax, double ay, double bx, double by, const Clip& clip, std::uint16_t mask, int colour);
  void add_ellipse(double cx, double cy, double rx, double ry, bool filled, const Clip& clip, int colour);
  void add_cells(int x1, int y1, int x2, int y2, const Clip& clip, int colour);
  bool complete() const { return complete_; }

  // Draws the list onto `target`, whose size is `scale` times the raster's
  // it was recorded on, over the background it was cleared to. A raster pixel p
  // stands for the target's pixels from p x scale to (p + 1) x scale, so a
  // point at the middle of pixel p lands at the middle of that run.
  void render(Raster& target, double scale) const;

 private:
  enum class Kind : std::uint8_t { line, ellipse, filled_ellipse, cells };
  struct Call {
    Kind kind;
    std::uint8_t colour;
    std::uint16_t mask;
    Clip clip;
    double a, b, c, d;  // line: ends; ellipse: centre and half-axes; cells: corners
  };
  void add(const Call& call);

  std::vector<Call> calls_;
  int background_ = 0;
  bool complete_ = true;
};

}  // namespace zandor::platform::detail
