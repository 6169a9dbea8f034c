#pragma once
// A headless post-processor screen for the drawing tests: the display
// started as the program starts it, pixel and log helpers in world units.
#include <string>
#include <vector>

#include "zandor/platform/headless.h"
#include "zandor/post/display_state.h"
#include "zandor/post/post_drawing.h"
#include "zandor/toolkit/graphics.h"

namespace zandor::post::testing {

// `frame` is the program's window size argument ("s:800"), none by default.
inline platform::HeadlessOptions screen_options(int colours, const std::string& frame = {}) {
  platform::HeadlessOptions o;
  o.display_colours = colours;
  if (!frame.empty()) o.arguments = {"Zandor_plot", frame};
  o.start_time = platform::LocalDateTime{2026, 12, 13, 10, 0, 0, 0};
  return o;
}

struct Screen {
  explicit Screen(int colours = 256, int label_argument = 51, const std::string& frame = {})
      : p(screen_options(colours, frame)), g(p, toolkit::ProgramKind::post_processor) {
    refusal = post_init_display(g, ds, label_argument);
  }
  int green() const { return colour_index_of("GREEN", ds.colour_count); }
  int red() const { return colour_index_of("RED", ds.colour_count); }
  int blue() const { return colour_index_of("BLUE", ds.colour_count); }
  int black() const { return colour_index_of("BLACK", ds.colour_count); }
  int px(float wx) const { return toolkit::world_to_device_x(g, wx); }
  int py(float wy) const { return toolkit::world_to_device_y(g, wy); }
  // The palette index at a world point.
  int at(float wx, float wy) const { return p.pixel(px(wx), py(wy)); }
  // True when a pixel of that colour lies within `r` pixels of the point.
  bool colour_near(float wx, float wy, int colour, int r = 1) const {
    for (int dx = -r; dx <= r; ++dx)
      for (int dy = -r; dy <= r; ++dy)
        if (p.pixel(px(wx) + dx, py(wy) + dy) == colour) return true;
    return false;
  }
  // Pixels of that colour in the whole area.
  int count(int colour) const {
    const platform::Raster r = p.snapshot();
    int n = 0;
    for (int y = 0; y < r.height(); ++y)
      for (int x = 0; x < r.width(); ++x)
        if (r.at(x, y) == colour) ++n;
    return n;
  }
  // The world width a text takes in the current font.
  float text_world_width(const std::string& text) const {
    const float per_unit = static_cast<float>(px(ds.world_height) - px(0.0F)) / ds.world_height;
    return static_cast<float>(p.text_width(text)) / per_unit;
  }
  // The texts drawn on the graphics area since the log was last cleared.
  std::vector<platform::LogEntry> texts() const {
    std::vector<platform::LogEntry> out;
    for (const auto& e : p.log())
      if (e.kind == platform::LogKind::text) out.push_back(e);
    return out;
  }

  platform::HeadlessPlatform p;
  toolkit::Graphics g;
  DisplayState ds;
  std::optional<DisplayRefusal> refusal;
};

}  // namespace zandor::post::testing
