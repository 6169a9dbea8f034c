/*
 * Keeps drawing calls in raster coordinates and replays them at a scale onto a larger raster.
 * clear empties the list, marks it complete and stores the background. Each add_* packs its
 * arguments into a Call and passes it through add, which enforces the capacity. render fills the
 * target with that background, maps each call's ends, centre and clip into target pixels, and
 * hands the call to the raster_draw routines.
 */
#include "display_list.h"

#include <cmath>

namespace zandor::platform::detail {

void DisplayList::clear(int background) {
  calls_.clear();
  background_ = background;
  complete_ = true;
}

void DisplayList::add(const Call& call) {
  if (!complete_) return;
  // Reaching capacity empties the list and releases its memory. Because complete_ is now false,
  // the check above makes every later add a no-op until clear.
  if (calls_.size() >= capacity) {
    calls_.clear();
    calls_.shrink_to_fit();
    complete_ = false;
    return;
  }
  calls_.push_back(call);
}

void DisplayList::add_line(double ax, double ay, double bx, double by, const Clip& clip, std::uint16_t mask,
                           int colour) {
  add({Kind::line, static_cast<std::uint8_t>(colour), mask, clip, ax, ay, bx, by});
}

void DisplayList::add_ellipse(double cx, double cy, double rx, double ry, bool filled, const Clip& clip,
                              int colour) {
  add({filled ? Kind::filled_ellipse : Kind::ellipse, static_cast<std::uint8_t>(colour), 0xFFFF, clip, cx, cy, rx,
       ry});
}

void DisplayList::add_cells(int x1, int y1, int x2, int y2, const Clip& clip, int colour) {
  add({Kind::cells, static_cast<std::uint8_t>(colour), 0xFFFF, clip, static_cast<double>(x1),
       static_cast<double>(y1), static_cast<double>(x2), static_cast<double>(y2)});
}

void DisplayList::render(Raster& target, double scale) const {
  const double s = scale;
  target.fill(static_cast<std::uint8_t>(background_));
  // The first and last target pixel of raster pixel p.
  const auto first = [s](double p) { return static_cast<int>(std::lround(p * s)); };
  // For example, at scale 2.5 raster pixel 3 covers target pixels lround(7.5) = 8 through
  // lround(10) - 1 = 9.
  const auto last = [s](double p) { return static_cast<int>(std::lround((p + 1.0) * s)) - 1; };
  // Maps a pixel's centre to target pixel-centre coordinates, so pixel 3 at scale 2.5 gives 3.5 *
  // 2.5 - 0.5 = 8.25.
  const auto point = [s](double p) { return (p + 0.5) * s - 0.5; };
  for (const Call& c : calls_) {
    const Clip clip{first(c.clip.x1), first(c.clip.y1), last(c.clip.x2), last(c.clip.y2)};
    switch (c.kind) {
      case Kind::line:
        draw_line(target, point(c.a), point(c.b), point(c.c), point(c.d), clip, c.mask, c.colour, s);
        break;
      case Kind::ellipse:
      case Kind::filled_ellipse:
        // Half-axes are lengths, so they are scaled without the half-pixel shift that the centre
        // gets.
        draw_ellipse(target, point(c.a), point(c.b), c.c * s, c.d * s, c.kind == Kind::filled_ellipse, clip,
                     c.colour);
        break;
      case Kind::cells:
        // Cells take whole first..last runs, so neighbouring cells tile the target with no gaps or
        // overlaps.
        fill_cells(target, first(c.a), first(c.b), last(c.c), last(c.d), clip, c.colour);
        break;
    }
  }
}

}  // namespace zandor::platform::detail
