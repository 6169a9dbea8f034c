#pragma once
// A pre-processor screen on the headless layer, for widget tests: 632 x 448
// pixels showing the 950 x 950 world (about 1.5 world units a pixel across
// and 2.1 down), the layout and colour roles in place, and a script helper.
#include <gtest/gtest.h>

#include "zandor/platform/headless.h"
#include "zandor/toolkit/graphics.h"
#include "zandor/toolkit/gui_script.h"
#include "zandor/toolkit/screen_layout.h"

namespace zandor::toolkit::testing {

class Screen : public ::testing::Test {
 protected:
  Screen() : p_(options()), g_(p_, ProgramKind::pre_processor), script_(p_, g_) {
    init_plot(g_, plot_);
    layout_screen(g_);
  }
  static platform::HeadlessOptions options() {
    platform::HeadlessOptions o;
    o.arguments = {"Zandor_gen"};
    return o;
  }

  // Pixels of the palette index inside the world rectangle (edges included).
  long count_in(int index, float x1, float x2, float y1, float y2) const {
    const int c1 = world_to_device_x(g_, std::min(x1, x2)), c2 = world_to_device_x(g_, std::max(x1, x2));
    const int r1 = world_to_device_y(g_, std::max(y1, y2)), r2 = world_to_device_y(g_, std::min(y1, y2));
    long n = 0;
    for (int r = r1; r <= r2; ++r)
      for (int c = c1; c <= c2; ++c) n += p_.pixel(c, r) == index;
    return n;
  }
  // Pixels that are not background inside the world rectangle.
  long drawn_in(float x1, float x2, float y1, float y2) const {
    const int c1 = world_to_device_x(g_, std::min(x1, x2)), c2 = world_to_device_x(g_, std::max(x1, x2));
    const int r1 = world_to_device_y(g_, std::max(y1, y2)), r2 = world_to_device_y(g_, std::min(y1, y2));
    long n = 0;
    for (int r = r1; r <= r2; ++r)
      for (int c = c1; c <= c2; ++c) n += p_.pixel(c, r) > 0;
    return n;
  }
  int index_of(int code) const { return class_colour_index(code, g_.roles.palette_size); }

  platform::HeadlessPlatform p_;
  Graphics g_;
  PlotView plot_;
  GuiScript script_;
};

}  // namespace zandor::toolkit::testing
