#include <gtest/gtest.h>

#include <array>
#include <string>

#include "zandor/post/testing/post_screen.h"
#include "zandor/post/view_projection.h"
#include "zandor/toolkit/picks.h"

namespace zandor::post {
namespace {

using testing::Screen;

TEST(PostDisplay, StartValuesFollowThePalette) {
  struct Case {
    int display;
    int colours, contour, max_contour, member, green, menuline;
  };
  // GREEN is half the palette, MENULINE two thirds (integer division).
  for (const Case& c : {Case{16, 16, 11, 14, 14, 8, 10}, Case{256, 236, 30, 234, 234, 118, 157}}) {
    SCOPED_TRACE(c.display);
    Screen s(c.display);
    ASSERT_FALSE(s.refusal);
    EXPECT_EQ(s.ds.colour_count, c.colours);
    EXPECT_EQ(s.ds.contour_colours, c.contour);
    EXPECT_EQ(s.ds.max_contour_colours, c.max_contour);
    EXPECT_EQ(s.ds.member_colour_count, c.member);
    EXPECT_EQ(s.green(), c.green);
    EXPECT_EQ(colour_index_of("MENULINE", c.colours), c.menuline);
    EXPECT_EQ(colour_index_of("BLUE", c.colours), c.colours - 2);
    EXPECT_EQ(colour_index_of("BLACK", c.colours), c.colours - 1);
    EXPECT_EQ(colour_index_of("MENUTEXT", c.colours), c.colours - 1);
    EXPECT_EQ(colour_index_of("WHITE", c.colours), 0);
    EXPECT_EQ(colour_index_of("RED", c.colours), 1);
    EXPECT_EQ(colour_index_of("PURPLE", c.colours), 1);
    // Character height 0.015 of the world height; the font cell is twice it.
    EXPECT_FLOAT_EQ(s.g.font.font_height, 2.0F * 0.015F * 950.0F);
  }
  Screen hidden(256, 51);
  EXPECT_FLOAT_EQ(hidden.ds.node_label_size, -0.13F);
  EXPECT_FLOAT_EQ(hidden.ds.element_label_size, -0.17F);
  Screen shown(256, 50);
  EXPECT_FLOAT_EQ(shown.ds.node_label_size, 0.13F);
  EXPECT_FLOAT_EQ(shown.ds.element_label_size, 0.17F);
  EXPECT_FLOAT_EQ(shown.ds.label_offset, 9.5F);
}

TEST(PostDisplay, AnUnsupportedPaletteIsRefusedWithItsMessage) {
  Screen s(8);
  ASSERT_TRUE(s.refusal);
  EXPECT_EQ(s.refusal->exit_status, 1);
  const std::vector<std::string> expected{"", " *** ERROR *** ", "", " UNSUPPORTED NUMBER OF COLORS ENCOUNTERED. ",
                                          "", " NUM COLORS SPECIFIED =   8"};
  EXPECT_EQ(s.refusal->console_lines, expected);
}

TEST(PostDrawing, IntegerLabelsTakeTheFewestColumns) {
  Screen s;
  for (float v : {9.0F, 10.0F, 999.0F, 1000.0F, 9.9F}) post_draw_int_label(s.g, 100.0F, 100.0F, v);
  const auto t = s.texts();
  ASSERT_EQ(t.size(), 5U);
  const std::array<const char*, 5> expected{"9", "10", "999", "1000", "9"};
  for (std::size_t k = 0; k < t.size(); ++k) EXPECT_EQ(t[k].text, expected[k]);
}

TEST(PostDrawing, ClippedLinesFollowTheZoom) {
  Screen s;
  set_colour_by_name(s.g, "RED");
  // Unzoomed nothing is clipped or mapped.
  post_draw_clipped_line(s.g, s.ds, 100.0F, 300.0F, 300.0F, 300.0F, 1);
  EXPECT_EQ(s.at(200.0F, 300.0F), s.red());
  toolkit::update_screen(s.g);
  // The window (200, 200) - (400, 400): scale 950 / 200.
  push_zoom_window(s.ds, 200.0F, 400.0F, 200.0F, 400.0F, ZoomMode::push);
  ASSERT_FLOAT_EQ(s.ds.zoom.zoom_scale, 4.75F);
  // Half outside on the left: drawn from the window's edge, mapped.
  post_draw_clipped_line(s.g, s.ds, 100.0F, 300.0F, 300.0F, 300.0F, 1);
  EXPECT_EQ(s.at(20.0F, 475.0F), s.red());
  EXPECT_EQ(s.at(450.0F, 475.0F), s.red());
  EXPECT_NE(s.at(500.0F, 475.0F), s.red());
  // Entirely outside: nothing.
  toolkit::update_screen(s.g);
  post_draw_clipped_line(s.g, s.ds, 500.0F, 100.0F, 600.0F, 150.0F, 1);
  EXPECT_EQ(s.count(s.red()), 0);
}

TEST(PostDrawing, ColumnMenuPicksBoxesAndZoomsOutside) {
  Screen s;
  const std::array<std::string, 3> labels{"one", "two", "three"};
  BoxMenu m;
  m.x0 = 800.0F;
  m.x1 = 950.0F;
  m.bottom = 100.0F;
  m.top = 400.0F;
  m.size = 100.0F;
  m.text_position = 810.0F;
  m.text_offset = 60.0F;
  m.outline_x = {800.0F, 950.0F, 950.0F, 800.0F, 800.0F};
  m.outline_y = {100.0F, 100.0F, 400.0F, 400.0F, 100.0F};
  m.labels = labels;
  m.zoom_allowed = true;
  auto click = [&s](float x, float y) { s.p.push_click(s.px(x), s.py(y)); };
  // Box 2 spans y 200 to 300 (box 1 the lowest); a pick less than a unit
  // above the bottom is no box.
  click(850.0F, 250.0F);
  EXPECT_EQ(box_menu(s.g, s.ds, m, 0), 2);
  click(850.0F, 350.0F);
  EXPECT_EQ(box_menu(s.g, s.ds, m, 0), 3);
  // A pixel row whose world y lies half a unit above the bottom.
  const float row_y = toolkit::pixel_to_world(s.g, s.px(850.0F), s.py(150.0F)).y;
  BoxMenu low = m;
  low.bottom = row_y - 0.5F;
  s.p.push_click(s.px(850.0F), s.py(150.0F));
  EXPECT_EQ(box_menu(s.g, s.ds, low, 0), 0);
  // The labels were drawn in their boxes.
  bool saw_three = false;
  for (const auto& t : s.texts()) saw_three = saw_three || t.text.rfind("three", 0) == 0;
  EXPECT_TRUE(saw_three);

  // A drag outside the column pushes its window; a right click steps back.
  s.p.push_mouse({platform::MouseEventKind::left_down, s.px(100.0F), s.py(100.0F)});
  s.p.push_mouse({platform::MouseEventKind::left_up, s.px(300.0F), s.py(200.0F)});
  EXPECT_EQ(box_menu(s.g, s.ds, m, 5), 0);
  EXPECT_EQ(s.ds.zoom.zoom_depth, 1);
  EXPECT_GT(s.ds.zoom.zoom_scale, 4.0F);
  s.p.push_mouse({platform::MouseEventKind::right_down, s.px(100.0F), s.py(100.0F)});
  s.p.push_mouse({platform::MouseEventKind::right_up, s.px(100.0F), s.py(100.0F)});
  EXPECT_EQ(box_menu(s.g, s.ds, m, 5), 0);
  EXPECT_EQ(s.ds.zoom.zoom_depth, 0);
  EXPECT_FLOAT_EQ(s.ds.zoom.zoom_scale, 1.0F);
  // Both buttons reset the zoom from any depth.
  push_zoom_window(s.ds, 0.0F, 400.0F, 0.0F, 400.0F, ZoomMode::push);
  push_zoom_window(s.ds, 0.0F, 400.0F, 0.0F, 400.0F, ZoomMode::push);
  ASSERT_EQ(s.ds.zoom.zoom_depth, 2);
  s.p.push_mouse({platform::MouseEventKind::left_down, s.px(100.0F), s.py(100.0F)});
  s.p.push_mouse({platform::MouseEventKind::right_down, s.px(100.0F), s.py(100.0F)});
  s.p.push_mouse({platform::MouseEventKind::left_up, s.px(100.0F), s.py(100.0F)});
  s.p.push_mouse({platform::MouseEventKind::right_up, s.px(100.0F), s.py(100.0F)});
  EXPECT_EQ(box_menu(s.g, s.ds, m, 5), 0);
  EXPECT_EQ(s.ds.zoom.zoom_depth, 0);
  EXPECT_FLOAT_EQ(s.ds.zoom.current_window.x_to, 950.0F);
  // Without zoom a pick outside leaves the choice as it was.
  m.zoom_allowed = false;
  click(100.0F, 100.0F);
  EXPECT_EQ(box_menu(s.g, s.ds, m, 5), 5);
  EXPECT_EQ(s.ds.zoom.zoom_depth, 0);
}

TEST(PostDrawing, RowMenuWaitsForAPickInsideIt) {
  Screen s;
  const std::array<std::string, 4> labels{"a", "b", "c", "d"};
  BoxMenu m;
  m.x0 = 100.0F;
  m.x1 = 500.0F;
  m.bottom = 600.0F;
  m.top = 700.0F;
  m.size = 100.0F;
  m.text_position = 10.0F;
  m.text_offset = 40.0F;
  m.outline_x = {100.0F, 500.0F, 500.0F, 100.0F, 100.0F};
  m.outline_y = {600.0F, 600.0F, 700.0F, 700.0F, 600.0F};
  m.labels = labels;
  m.orientation = BoxOrientation::row;
  // A pick below the row is passed over; box 3 spans x 300 to 400.
  s.p.push_click(s.px(350.0F), s.py(300.0F));
  s.p.push_click(s.px(350.0F), s.py(650.0F));
  EXPECT_EQ(box_menu(s.g, s.ds, m, 0), 3);
  EXPECT_EQ(s.p.script_left(), 0U);
  // The picked box is filled with index 13 and its label redrawn in MENUTEXT,
  // its letter centred in the box (300 to 400), not at its left.
  EXPECT_EQ(s.at(330.0F, 690.0F), kPickedBoxFill);
  const auto texts = s.texts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back().text.substr(0, 1), "c");
  EXPECT_EQ(texts.back().colour, s.black());
  const int left = s.px(static_cast<float>(texts.back().world_x));
  EXPECT_NEAR(left + 0.5 * s.p.text_width("c"), s.px(350.0F), 1.0);
}

TEST(PostZoom, StackPushesStepsBackAndResets) {
  Screen s;
  DisplayState& ds = s.ds;
  const toolkit::PlotWindow& w = ds.zoom.current_window;
  // A 100 x 50 drag gives a square of side 100: scale 9.5.
  push_zoom_window(ds, 300.0F, 200.0F, 100.0F, 150.0F, ZoomMode::push);
  EXPECT_EQ(ds.zoom.zoom_depth, 1);
  EXPECT_FLOAT_EQ(ds.zoom.zoom_scale, 9.5F);
  EXPECT_FLOAT_EQ(w.x_from, 200.0F);
  EXPECT_FLOAT_EQ(w.y_from, 100.0F);
  EXPECT_FLOAT_EQ(w.x_to, 300.0F);
  EXPECT_FLOAT_EQ(w.y_to, 200.0F);
  // The next push is in plot units of this zoom: 95 plot units are 10 world units.
  push_zoom_window(ds, 95.0F, 190.0F, 0.0F, 95.0F, ZoomMode::push);
  EXPECT_EQ(ds.zoom.zoom_depth, 2);
  EXPECT_FLOAT_EQ(w.x_from, 210.0F);
  EXPECT_FLOAT_EQ(w.x_to, 220.0F);
  EXPECT_FLOAT_EQ(ds.zoom.zoom_scale, 95.0F);
  // Corners sharing an x change nothing.
  push_zoom_window(ds, 10.0F, 10.0F, 0.0F, 95.0F, ZoomMode::push);
  EXPECT_EQ(ds.zoom.zoom_depth, 2);
  push_zoom_window(ds, 0, 0, 0, 0, ZoomMode::back);
  EXPECT_EQ(ds.zoom.zoom_depth, 1);
  EXPECT_FLOAT_EQ(w.x_from, 200.0F);
  EXPECT_FLOAT_EQ(ds.zoom.zoom_scale, 9.5F);
  // From depth 1 back is the default.
  push_zoom_window(ds, 0, 0, 0, 0, ZoomMode::back);
  EXPECT_EQ(ds.zoom.zoom_depth, 0);
  EXPECT_FLOAT_EQ(ds.zoom.zoom_scale, 1.0F);
  EXPECT_FLOAT_EQ(w.x_to, 950.0F);

  // 39 levels fit; the 40th push changes nothing.
  for (int k = 0; k < 39; ++k) push_zoom_window(ds, 0.0F, 900.0F, 0.0F, 900.0F, ZoomMode::push);
  EXPECT_EQ(ds.zoom.zoom_depth, 39);
  const toolkit::PlotWindow before = w;
  const float scale = ds.zoom.zoom_scale;
  push_zoom_window(ds, 0.0F, 900.0F, 0.0F, 900.0F, ZoomMode::push);
  EXPECT_EQ(ds.zoom.zoom_depth, 39);
  EXPECT_FLOAT_EQ(ds.zoom.zoom_scale, scale);
  EXPECT_FLOAT_EQ(w.x_from, before.x_from);
  push_zoom_window(ds, 0, 0, 0, 0, ZoomMode::reset);
  EXPECT_EQ(ds.zoom.zoom_depth, 0);
  EXPECT_FLOAT_EQ(ds.zoom.zoom_scale, 1.0F);
}

TEST(PostZoom, AWindowPastTheWorldMovesBackInsideWithItsSize) {
  Screen s;
  DisplayState& ds = s.ds;
  // 200 wide from x 850: moved left to end at 950; from y -50 moved up to 0.
  push_zoom_window(ds, 850.0F, 1050.0F, -50.0F, 100.0F, ZoomMode::push);
  const toolkit::PlotWindow& w = ds.zoom.current_window;
  EXPECT_FLOAT_EQ(w.x_from, 750.0F);
  EXPECT_FLOAT_EQ(w.x_to, 950.0F);
  EXPECT_FLOAT_EQ(w.y_from, 0.0F);
  EXPECT_FLOAT_EQ(w.y_to, 200.0F);
  EXPECT_FLOAT_EQ(ds.zoom.zoom_scale, 4.75F);
}

}  // namespace
}  // namespace zandor::post

namespace zandor::post {
namespace {

TEST(PostProjection, RotationsAboutTheViewingDirectionAndTheirMagnification) {
  DisplayState ds = initial_display_state(51);
  // Z-X view: screen x = X, screen y = -Z, depth = Y.
  ds.view_matrix = {1, 0, 0, 0, 0, 1, 0, -1, 0};
  // One node: ux 2, uz 1, rotations (0.5, 0.01, 0.7).
  const std::vector<float> disp{2.0F, 0.0F, 1.0F, 0.5F, 0.01F, 0.7F};
  std::vector<float> dxy(3);
  project_nodes(ds, disp, dxy, 1, true);
  EXPECT_FLOAT_EQ(dxy[0], 2.0F);
  EXPECT_FLOAT_EQ(dxy[1], -1.0F);
  EXPECT_FLOAT_EQ(dxy[2], 0.01F);
  // Largest drawn translation 0.03 of 950 = 28.5, so f = 14.25; with the
  // geometry at s = 4 world units per model unit a slope is drawn f / s
  // times steeper, and twice that at twice the start rotation factor.
  ds.fit_scale = 4.0F;
  for (float factor : {0.003F, 0.006F}) {
    SCOPED_TRACE(factor);
    ds.rotation_factor = factor;
    std::vector<float> d = dxy;
    scale_deflections(ds, d, 1);
    EXPECT_FLOAT_EQ(d[0], 28.5F);
    EXPECT_FLOAT_EQ(d[1], -14.25F);
    EXPECT_FLOAT_EQ(d[2], 0.01F * 14.25F / 4.0F * factor / 0.003F);
  }
  // A field of zeros stays zero (the largest taken as 1).
  std::vector<float> zeros(3, 0.0F);
  scale_deflections(ds, zeros, 1);
  EXPECT_FLOAT_EQ(ds.deflection_scale, 28.5F);
  EXPECT_FLOAT_EQ(zeros[0], 0.0F);
}

TEST(PostProjection, AModelSeenEndOnFitsAsOneUnit) {
  DisplayState ds = initial_display_state(51);
  std::vector<float> sxy{3.0F, 3.0F, 5.0F, 5.0F};
  fit_to_window(ds, sxy, 2);
  // Both extents count as 1. The room is 703 wide from 19 (0.74 and 0.02
  // of 950) and 660.25 high from 61.75 (0.065 of 950, above the caption
  // lines, to 0.76): scale 660.25, the point at y 61.75, centred across at
  // 19 + (703 - 660.25) / 2 = 40.375.
  EXPECT_FLOAT_EQ(ds.model_size, 1.0F);
  EXPECT_FLOAT_EQ(ds.fit_scale, 660.25F);
  EXPECT_FLOAT_EQ(sxy[0], 40.375F);
  EXPECT_FLOAT_EQ(sxy[1], 40.375F);
  EXPECT_FLOAT_EQ(sxy[2], 61.75F);
  EXPECT_FLOAT_EQ(sxy[3], 61.75F);
}

}  // namespace
}  // namespace zandor::post
