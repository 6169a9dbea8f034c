#include "zandor/post/result_palette.h"

#include <algorithm>
#include <cmath>

#include "zandor/post/post_drawing.h"
#include "zandor/toolkit/screen_layout.h"

namespace zandor::post {

namespace {

// The palette whose first half fades to black; the 16-colour one does not.
constexpr int kRampedPalette = 236;

}  // namespace

bool kept_palette_index(int index, int n) {
  if (n != kRampedPalette) return false;
  return index == toolkit::class_colour_index(2, n) || index == toolkit::class_colour_index(4, n) ||
         index == colour_index_of("MENULINE", n) || index == kPickedBoxFill;
}

int band_palette_index(int index, int n) {
  while (kept_palette_index(index, n)) ++index;
  return index;
}

platform::ColourValue result_ramp_colour(int index, int n) {
  // Hue 0 (red) at index 1 to 240 degrees (blue) at index n - 2, full
  // saturation and value: each sextant of 60 degrees moves one channel.
  const double hue = 240.0 * std::clamp(index - 1, 0, n - 3) / std::max(n - 3, 1);
  const int sextant = std::min(static_cast<int>(hue / 60.0), 3);
  const auto up = static_cast<int>(std::lround(255.0 * (hue - 60.0 * sextant) / 60.0));
  switch (sextant) {
    case 0: return platform::rgb(255, up, 0);        // red to yellow
    case 1: return platform::rgb(255 - up, 255, 0);  // yellow to green
    case 2: return platform::rgb(0, 255, up);        // green to cyan
    default: return platform::rgb(0, 255 - up, 255); // cyan to blue
  }
}

void set_result_palette(toolkit::Graphics& g, int n) {
  if (n != kRampedPalette) return;
  for (int j = 1; j <= n - 2; ++j)
    if (!kept_palette_index(j, n)) g.platform.remap_palette(j, result_ramp_colour(j, n));
}

}  // namespace zandor::post
