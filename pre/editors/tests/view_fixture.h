#pragma once
// The model view's test fixtures: a pre-processor screen on the headless
// layer (632 x 448 pixels showing the 950 x 950 world), a sized model, and
// a 2 x 2 pile group under a cap: spacing 10, piles 40 long in 16 elements.
//
// Nodes: 1 to 4 the pile heads (1 (0, 10), 2 (10, 10), 3 (0, 0), 4 (10, 0)),
// 5 to 9 the other cap points (5 (5, 10), 6 (0, 5), 7 (5, 5), 8 (10, 5),
// 9 (5, 0)), then each pile's 16 nodes down to z = 40 (pile 3: 42 to 57).
// Elements: one 9-node cap shell, then 64 pile elements.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>

#include "zandor/platform/headless.h"
#include "zandor/pre_editors/model_view.h"
#include "zandor/pre_model/model_data.h"
#include "zandor/pre_model/notices.h"
#include "zandor/toolkit/gui_script.h"
#include "zandor/toolkit/screen_layout.h"

namespace zandor::pre_editors::testing {

// Sets node n (from 1) with its six degree-of-freedom flags.
inline void set_node(pre_model::PreModel& m, std::int32_t n, float x, float y, float z, int free_dofs = 6) {
  m.arrays.xyz(n - 1, 0) = x;
  m.arrays.xyz(n - 1, 1) = y;
  m.arrays.xyz(n - 1, 2) = z;
  for (int k = 0; k < 6; ++k) m.arrays.id(n - 1, k) = k < free_dofs ? 1 : 0;
}

// Sets element e (from 1): kind, number and nodes.
inline void set_element(pre_model::PreModel& m, std::int32_t e, ElementKind kind, std::int32_t number,
                        std::initializer_list<std::int32_t> nodes) {
  m.arrays.elem(e - 1, 0) = static_cast<std::int32_t>(kind);
  m.arrays.elem(e - 1, 1) = number;
  int k = 2;
  for (std::int32_t n : nodes) m.arrays.elem(e - 1, k++) = n;
}

inline void fill_cap_and_piles(pre_model::PreModel& m) {
  const float heads[4][2] = {{0, 10}, {10, 10}, {0, 0}, {10, 0}};
  for (int k = 0; k < 4; ++k) set_node(m, k + 1, heads[k][0], heads[k][1], 0.0f);
  const float others[5][2] = {{5, 10}, {0, 5}, {5, 5}, {10, 5}, {5, 0}};
  for (int k = 0; k < 5; ++k) set_node(m, k + 5, others[k][0], others[k][1], 0.0f, 5);
  set_element(m, 1, ElementKind::cap_shell, 1, {1, 5, 2, 8, 4, 9, 3, 6, 7});
  std::int32_t node = 9, element = 1;
  for (int pile = 0; pile < 4; ++pile) {
    std::int32_t above = pile + 1;
    for (int j = 1; j <= 16; ++j) {
      set_node(m, ++node, heads[pile][0], heads[pile][1], 2.5f * static_cast<float>(j));
      ++element;
      set_element(m, element, ElementKind::pile, element - 1, {above, node});
      above = node;
    }
  }
  m.counts.nodes = node;
  m.counts.elements = element;
  m.counts.cap_pier_nodes = 9;
  m.counts.piles = 4;
  m.model_present = true;
}

// Notices nobody reads.
struct Quiet : pre_model::Notices {
  void console_line(std::string_view) override {}
  void message_box(std::string_view, std::string_view) override {}
};

struct Model {
  Model() {
    pre_model::size_model_tables(model);
    pre_model::reset_model(model, 1);
    pre_model::clear_load_list(model.load_list);
  }
  pre_model::PreModel model;
};

inline platform::HeadlessOptions screen_options() {
  platform::HeadlessOptions o;
  o.arguments = {"Zandor_gen"};
  o.unattended = true;
  o.start_time = platform::LocalDateTime{2026, 12, 14, 9, 30, 0, 40};
  return o;
}

class Screen : public ::testing::Test {
 protected:
  Screen() : p_(screen_options()), g_(p_, toolkit::ProgramKind::pre_processor), script_(p_, g_) {
    toolkit::init_plot(g_, plot_);
    toolkit::layout_screen(g_);
    p_.clear_log();
  }
  pre_model::PreModel& model() { return m_->model; }
  void use_matrix(const std::array<float, 9>& v) { plot_.view.view_matrix = v; }

  // The palette index of a colour class.
  int index_of(int code) const { return toolkit::class_colour_index(code, g_.roles.palette_size); }
  // True when a pixel of the index lies within `r` pixels of the world point.
  bool index_near(int index, float x, float y, int r = 1) const {
    const int cx = toolkit::world_to_device_x(g_, x), cy = toolkit::world_to_device_y(g_, y);
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx) {
        const int px = cx + dx, py = cy + dy;
        if (px >= 0 && py >= 0 && px < g_.device.pixel_width && py < g_.device.pixel_height && p_.pixel(px, py) == index)
          return true;
      }
    return false;
  }
  // The pixel bounding box of the pixels of one index inside a pixel
  // rectangle (corners inclusive); empty (x2 < x1) when there are none.
  struct PixelBox {
    int x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1;
    int width() const { return x2 - x1 + 1; }
    int height() const { return y2 - y1 + 1; }
  };
  PixelBox pixel_box(int index, int px1, int py1, int px2, int py2) const {
    PixelBox b;
    for (int y = std::max(py1, 0); y <= std::min(py2, g_.device.pixel_height - 1); ++y)
      for (int x = std::max(px1, 0); x <= std::min(px2, g_.device.pixel_width - 1); ++x)
        if (p_.pixel(x, y) == index) {
          b.x1 = std::min(b.x1, x);
          b.x2 = std::max(b.x2, x);
          b.y1 = std::min(b.y1, y);
          b.y2 = std::max(b.y2, y);
        }
    return b;
  }
  // Pixels per world unit across and up the screen, from its pixel size.
  float pixels_per_x() const { return static_cast<float>(g_.device.pixel_width - 1) / g_.device.world_width; }
  float pixels_per_y() const { return static_cast<float>(g_.device.pixel_height - 1) / g_.device.world_height; }
  // Pixels that are not background inside the world rectangle.
  long drawn_in(float x1, float x2, float y1, float y2) const {
    const int c1 = toolkit::world_to_device_x(g_, std::min(x1, x2)), c2 = toolkit::world_to_device_x(g_, std::max(x1, x2));
    const int r1 = toolkit::world_to_device_y(g_, std::max(y1, y2)), r2 = toolkit::world_to_device_y(g_, std::min(y1, y2));
    long n = 0;
    for (int r = r1; r <= r2; ++r)
      for (int c = c1; c <= c2; ++c) n += p_.pixel(c, r) > 0;
    return n;
  }

  platform::HeadlessPlatform p_;
  toolkit::Graphics g_;
  toolkit::PlotView plot_;
  toolkit::GuiScript script_;
  std::unique_ptr<Model> m_ = std::make_unique<Model>();
};

}  // namespace zandor::pre_editors::testing
