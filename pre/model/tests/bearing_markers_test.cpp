// The bearing markers of the model view land on the bearings' nodes.
#include <gtest/gtest.h>

#include <memory>

#include "generation_fixture.h"
#include "recording_notices.h"
#include "zandor/platform/headless.h"
#include "zandor/pre_model/bent_nodes.h"
#include "zandor/pre_model/gen_struct.h"
#include "zandor/toolkit/screen_layout.h"

namespace zandor::pre_model {
namespace {

TEST(BearingMarkers, FilledSquareAtEachBearingNode) {
  auto c = std::make_unique<testing::CarvedModel>();
  PreModel& m = c->model;
  testing::set_group(m, testing::Group{2, 2, {40.0f}, {12.0f}});
  testing::set_pier(m, 2, 30.0f, 30.0f, 5.0f);
  m.pier.bearing_count = 2;
  m.pier.bearing_spacing = 30.0f;  // on the two column tops
  m.bearings.fill(30.0f);
  testing::RecordingNotices notices;
  gen_struct(m, notices);
  ASSERT_EQ(m.bearing_nodes.size(), 2u);
  ASSERT_GT(m.bearing_nodes[1], m.bearing_nodes[0]);

  platform::HeadlessPlatform p;
  toolkit::Graphics g(p, toolkit::ProgramKind::pre_processor);
  toolkit::PlotView plot;
  toolkit::init_plot(g, plot);
  toolkit::layout_screen(g);
  // Projected places as the model view leaves them; the view is zoomed in
  // twice on a window from (100, 50).
  m.arrays.sxyz(m.bearing_nodes[0] - 1, 0) = 150.0f;
  m.arrays.sxyz(m.bearing_nodes[0] - 1, 1) = 200.0f;
  m.arrays.sxyz(m.bearing_nodes[1] - 1, 0) = 300.0f;
  m.arrays.sxyz(m.bearing_nodes[1] - 1, 1) = 200.0f;
  plot.view.current_window = {100.0f, 50.0f, 575.0f, 525.0f};
  plot.view.zoom_scale = 2.0f;
  const int colour = 7;
  mark_node_list(g, plot.view, m, colour);

  const auto pixel = [&](float x, float y) {
    return p.pixel(toolkit::world_to_device_x(g, x), toolkit::world_to_device_y(g, y));
  };
  const float half = 0.004f * 950.0f;
  EXPECT_EQ(pixel(100.0f, 300.0f), colour);
  EXPECT_EQ(pixel(400.0f + 0.8f * half, 300.0f - 0.8f * half), colour);
  EXPECT_NE(pixel(400.0f + 2.0f * half, 300.0f), colour);
  EXPECT_NE(pixel(250.0f, 300.0f), colour);
}

}  // namespace
}  // namespace zandor::pre_model
