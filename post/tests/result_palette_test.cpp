#include "zandor/post/result_palette.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "zandor/post/contour_plots.h"
#include "zandor/post/member_plots.h"
#include "zandor/post/testing/post_screen.h"
#include "zandor/toolkit/screen_layout.h"

namespace zandor::post {
namespace {

using testing::Screen;

int brightest_channel(platform::ColourValue c) {
  return std::max({platform::red_of(c), platform::green_of(c), platform::blue_of(c)});
}

// Every band of a contour or member plot is drawn in a bright colour: the
// shared ramp's dark reds in mid-range read as cells without data.
TEST(ResultPalette, NoBandIsDarkWhateverTheBandCount) {
  Screen s;
  ASSERT_EQ(s.ds.colour_count, 236);
  const auto palette = s.p.snapshot().palette();
  for (const int bands : {5, 11, 30, 60, 117, 234}) {
    s.ds.contour_colours = bands;
    for (int k = 1; k <= bands; ++k) {
      const int index = contour_band_colour(s.ds, k);
      SCOPED_TRACE(::testing::Message() << bands << " bands, band " << k << ", index " << index);
      EXPECT_GE(brightest_channel(palette[static_cast<std::size_t>(index)]), 250);
      EXPECT_FALSE(kept_palette_index(index, s.ds.colour_count));
    }
  }
  for (int j = 0; j < s.ds.member_level_count; ++j)
    EXPECT_GE(brightest_channel(palette[static_cast<std::size_t>(member_level_colour(s.ds, j))]), 250) << j;
  // The top band red, the lowest blue.
  s.ds.contour_colours = 30;
  EXPECT_EQ(palette[static_cast<std::size_t>(contour_band_colour(s.ds, 1))], platform::rgb(255, 0, 0));
  EXPECT_EQ(palette[static_cast<std::size_t>(contour_band_colour(s.ds, 30))] & 0xFF, 0u) << "no red at the bottom";
}

// Neighbouring indices differ by at most a few steps of one channel: the
// ramp has no jump that reads as a border between bands.
TEST(ResultPalette, RampRunsWithoutJumpsFromRedToBlue) {
  const int n = 236;
  EXPECT_EQ(result_ramp_colour(1, n), platform::rgb(255, 0, 0));
  EXPECT_EQ(result_ramp_colour(n - 2, n), platform::rgb(0, 0, 255));
  const platform::ColourValue middle = result_ramp_colour(n / 2, n);
  EXPECT_EQ(platform::green_of(middle), 255);
  EXPECT_LE(platform::red_of(middle) + platform::blue_of(middle), 10) << "green in the middle";
  for (int j = 1; j < n - 2; ++j) {
    const platform::ColourValue a = result_ramp_colour(j, n), b = result_ramp_colour(j + 1, n);
    const int step = std::abs(platform::red_of(a) - platform::red_of(b)) +
                     std::abs(platform::green_of(a) - platform::green_of(b)) +
                     std::abs(platform::blue_of(a) - platform::blue_of(b));
    EXPECT_LE(step, 8) << j;
    EXPECT_GE(brightest_channel(a), 255) << j;
  }
}

// The indices that draw texts and lines keep the colours the other programs
// show them in; a 16-colour palette is left alone.
TEST(ResultPalette, TextAndLineColoursKeepTheirLook) {
  for (const int colours : {256, 16}) {
    SCOPED_TRACE(colours);
    Screen s(colours);
    platform::HeadlessPlatform plain_platform(testing::screen_options(colours));
    toolkit::Graphics plain(plain_platform, toolkit::ProgramKind::post_processor);
    toolkit::init_graphics_window(plain, 950.0F, 950.0F);
    const auto shared = plain_platform.snapshot().palette();
    const auto shown = s.p.snapshot().palette();
    const int n = s.ds.colour_count;
    for (const int index : {toolkit::class_colour_index(2, n), toolkit::class_colour_index(4, n),
                            colour_index_of("MENULINE", n), kPickedBoxFill, 0, n - 1})
      EXPECT_EQ(shown[static_cast<std::size_t>(index)], shared[static_cast<std::size_t>(index)]) << index;
    if (n == 16) {
      EXPECT_EQ(shown, shared);
    }
  }
}

}  // namespace
}  // namespace zandor::post
