// The main menu in a headless run over a two-node frame held in memory:
// box picks go through the dispatcher to the commands, and the picture the
// next pass draws follows what they chose.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "zandor/post/testing/post_screen.h"
#include "zandor/post/testing/post_script.h"
#include "zandor/post/post_commands.h"
#include "zandor/post/post_main.h"
#include "zandor/post/view_projection.h"

namespace zandor::post {
namespace {

using testing::PostScript;
using testing::Screen;

// Node 2 stands 120 above node 1; case 1 moves it 0.5 along -X, case 2
// 0.5 along +X. A cap shell is counted so that the contour choice runs.
PlotRun two_case_run() {
  PlotRun run;
  run.names.base_name = "frame";
  run.node_count = 2;
  run.model_node_count = 2;
  run.element_count = 1;
  run.equation_count = 6;
  run.load_case_count = 2;
  run.kind_counts[ElementKind::frame] = 1;
  PlotWorkArray& w = run.work;
  w.coordinates = {0, 0, 0, 0, 0, -120};
  w.equations.assign(12, 0);
  for (int j = 0; j < 6; ++j) w.equations[static_cast<std::size_t>(1 + 2 * j)] = j + 1;
  w.elements = {ElementRow{ElementKind::frame, 1, {1, 2, 0, 1, 0}}};
  w.displacements.assign(24, 0.0F);
  w.displacements[1] = -0.5F;       // case 1, ux of node 2
  w.displacements[12 + 1] = 0.5F;   // case 2
  w.displacements[12 + 2] = 0.25F;  // case 2, uy of node 1
  w.screen_positions.assign(4, 0.0F);
  w.screen_deflections.assign(6, 0.0F);
  return run;
}

struct Menu {
  Screen screen;
  PostSession s{screen.g, screen.ds, two_case_run()};
  PostScript script{screen.p, screen.g, s.ds};
  int times_drawn(std::string_view text) const {
    int n = 0;
    for (const auto& e : screen.texts()) n += e.text.find(text) != std::string::npos;
    return n;
  }
};

TEST(MainMenu, LoadChangeTwoThenPlotDrawsCaseTwo) {
  Menu m;
  m.script.main_box(2);
  m.script.change_of(3);
  m.script.row(2, 2);    // case 2 of two: one box each
  m.script.main_box(1);
  m.script.column(6, 10);  // "Z-X Plane": the new view is drawn at once
  post_main_menu(m.s);
  EXPECT_EQ(m.s.menu_choice, 1);
  main_loop_pass(m.s, [](PostSession&) {});
  m.script.main_box(4);
  post_main_menu(m.s);
  EXPECT_EQ(m.screen.p.script_left(), 0U);
  EXPECT_EQ(m.s.menu_choice, 4);
  EXPECT_EQ(m.s.ds.current_load_case, 2);
  EXPECT_EQ(m.s.ds.geometry_line_style, -1);
  main_loop_pass(m.s, [](PostSession&) {});
  // Fitted upright, 120 long, from y 61.75 to 722 (0.065 and 0.76 of 950:
  // clear above the caption lines), its zero width (counted as 1) centred
  // at the same scale on the pixels. The top moved 28.5 (0.03 of 950) to
  // the right.
  const float k = m.s.ds.y_per_x;
  const float x = 19.0F + 0.5F * (703.0F - 660.25F / (120.0F * k));
  EXPECT_NEAR(m.s.run.work.screen_positions[1], x, 1e-3);
  EXPECT_NEAR(m.s.run.work.screen_positions[3], 722.0F, 1e-3);
  const int green = m.screen.green();
  EXPECT_TRUE(m.screen.colour_near(x + 28.5F, 722.0F, green));
  EXPECT_FALSE(m.screen.colour_near(x - 28.5F, 722.0F, green));
}

TEST(MainMenu, ADeflectionFactorOfFivePerCentDraws47AndAHalf) {
  Menu m;
  m.script.main_box(3);
  m.script.param_box(1);
  m.script.change();
  m.script.type("5");
  m.script.cancel();  // the rotation factor kept
  m.script.param_box(9);
  m.script.main_box(1);
  m.script.column(6, 10);
  post_main_menu(m.s);
  main_loop_pass(m.s, [](PostSession&) {});
  m.script.main_box(2);
  m.script.change_of(3);
  m.script.row(2, 2);
  m.script.main_box(4);
  post_main_menu(m.s);
  EXPECT_EQ(m.screen.p.script_left(), 0U);
  main_loop_pass(m.s, [](PostSession&) {});
  // 5 % of the world height 950; the column upright as above.
  const float x = 19.0F + 0.5F * (703.0F - 660.25F / (120.0F * m.s.ds.y_per_x));
  const int green = m.screen.green();
  EXPECT_TRUE(m.screen.colour_near(x + 47.5F, 722.0F, green));
  EXPECT_FALSE(m.screen.colour_near(x + 28.5F, 722.0F, green));
}

TEST(MainMenu, PlotWithoutACaseDrawsThePlainModel) {
  Menu m;
  m.s.ds.show_deflected = true;
  m.s.ds.geometry_line_style = -1;
  m.s.ds.show_stress_contours = true;
  m.script.main_box(4);
  post_main_menu(m.s);
  EXPECT_FALSE(m.s.ds.show_deflected);
  EXPECT_FALSE(m.s.ds.show_stress_contours);
  EXPECT_EQ(m.s.ds.geometry_line_style, 1);
}

TEST(MainMenu, AZoomOutsideTheColumnReturnsForARedraw) {
  Menu m;
  m.script.gui().drag(100.0F, 100.0F, 400.0F, 300.0F);
  post_main_menu(m.s);
  EXPECT_EQ(m.s.ds.zoom.zoom_depth, 1);
  EXPECT_EQ(m.s.menu_choice, 0);
}

// The window command's instructions ask for a drag over the plot while its
// row "Default" / " Menu  " waits: the drag zooms to the dragged square and
// the picture is drawn again through it. The upright frame at x is drawn at
// (x - x min) * 950 / side on the zoomed screen.
TEST(MainMenu, TheWindowCommandZoomsToTheDragItAsksFor) {
  Menu m;
  main_loop_pass(m.s, [](PostSession&) {});
  const float x = m.s.run.work.screen_positions[0];
  // Corners on whole pixels, so that the world points are known exactly.
  auto on_pixel = [&m](float wx, float wy) {
    const toolkit::GuiScript::Pixel p = m.script.gui().pixel_of(wx, wy);
    return toolkit::pixel_to_world(m.screen.g, p.x, p.y);
  };
  const toolkit::WorldPoint a = on_pixel(x - 60.0F, 300.0F), b = on_pixel(x + 60.0F, 360.0F);
  m.script.main_box(5);
  m.script.gui().drag(a.x, a.y, b.x, b.y);
  post_main_menu(m.s);
  EXPECT_EQ(m.screen.p.script_left(), 0U);
  ASSERT_EQ(m.s.ds.zoom.zoom_depth, 1);
  // The square's side is the drag's larger extent (x here).
  const float side = b.x - a.x;
  EXPECT_NEAR(m.s.ds.zoom.zoom_scale, 950.0F / side, 1e-3F);
  EXPECT_FLOAT_EQ(m.s.ds.zoom.current_window.x_from, a.x);
  EXPECT_FLOAT_EQ(m.s.ds.zoom.current_window.y_from, std::min(a.y, b.y));
  main_loop_pass(m.s, [](PostSession&) {});
  const float zoomed_x = (x - a.x) * 950.0F / side;
  const int red = m.screen.red();
  EXPECT_TRUE(m.screen.colour_near(zoomed_x, 475.0F, red));
  EXPECT_FALSE(m.screen.colour_near(x, 475.0F, red)) << "the frame is no longer where the unzoomed view had it";
}

// A plain click beside the row neither zooms nor answers; a right click
// there steps back one level.
TEST(MainMenu, TheWindowCommandIgnoresClicksAndStepsBackOnARightClick) {
  Menu m;
  push_zoom_window(m.s.ds, 100.0F, 300.0F, 100.0F, 300.0F, ZoomMode::push);
  m.script.main_box(5);
  m.script.click(200.0F, 200.0F);
  m.script.row(2, 2);  // " Menu  "
  m.script.main_box(5);
  m.script.gui().right_click(200.0F, 200.0F);
  post_main_menu(m.s);
  EXPECT_EQ(m.screen.p.script_left(), 0U);
  EXPECT_EQ(m.s.ds.zoom.zoom_depth, 0);
  EXPECT_FLOAT_EQ(m.s.ds.zoom.zoom_scale, 1.0F);
}

TEST(MainMenu, QuitEndsTheLoop) {
  Menu m;
  m.script.main_box(15);
  post_main_menu(m.s);
  EXPECT_TRUE(m.s.quit);
}

TEST(MainMenu, ContourChoiceLeftForTheMenuDoesNotRedraw) {
  Menu m;
  m.s.ds.current_load_case = 1;
  m.s.run.kind_counts[ElementKind::cap_shell] = 1;
  m.script.main_box(8);
  m.script.row(2, 2);      // displacement
  m.script.column(7, 7);   // "  main menu  "
  m.script.main_box(6);    // shrink: no redraw either
  m.script.main_box(4);    // plot: the redraw
  post_main_menu(m.s);
  EXPECT_EQ(m.screen.p.script_left(), 0U);
  EXPECT_EQ(m.s.menu_choice, 4);
  EXPECT_FALSE(m.s.ds.show_displacement_contours);
  EXPECT_EQ(m.s.contour_caption, "  main menu  ");
}

// Unplot ends with a redraw however it is left: the dialog's panel is not
// left over the model, and the next pass draws the model without the
// hidden member.
TEST(MainMenu, UnplotEndsWithARedrawWithoutTheHiddenMember) {
  for (const bool through_second_menu : {true, false}) {
    SCOPED_TRACE(through_second_menu);
    Menu m;
    m.script.main_box(7);
    m.script.column(2, 5);  // pier members
    m.script.column(2, 6);  // "   unplot all    "
    if (through_second_menu) {
      m.script.column(6, 6);  // "   main menu     "
    } else {
      m.script.column(5, 6);  // "   element menu  "
      m.script.column(5, 5);  // "   main menu     "
    }
    post_main_menu(m.s);
    EXPECT_EQ(m.screen.p.script_left(), 0U);
    EXPECT_EQ(m.s.menu_choice, 7);
    EXPECT_LT(m.s.run.work.elements[0].number, 0);
    EXPECT_EQ(m.screen.count(m.screen.green()), 0) << "the panel was cleared away";
    main_loop_pass(m.s, [](PostSession&) {});
    EXPECT_EQ(m.screen.count(m.screen.red()), 0) << "the hidden member is not drawn";
  }
}

TEST(MainMenu, DisplacementContoursTakeTheComponent) {
  Menu m;
  m.s.ds.current_load_case = 2;
  m.s.ds.show_deflected = true;
  m.s.ds.node_label_size = 0.13F;
  m.s.run.kind_counts[ElementKind::cap_shell] = 1;
  m.script.main_box(8);
  m.script.row(2, 2);
  m.script.column(2, 7);  // "y translation"
  post_main_menu(m.s);
  EXPECT_EQ(m.s.menu_choice, 8);
  EXPECT_TRUE(m.s.ds.show_displacement_contours);
  EXPECT_FALSE(m.s.ds.show_stress_contours);
  EXPECT_FALSE(m.s.ds.show_deflected);
  EXPECT_EQ(m.s.contour_caption, "y translation (in)");  // the run's units option 0
  EXPECT_EQ(m.s.plot_values.node_contour, (std::vector<float>{0.25F, 0.0F}));
  EXPECT_FLOAT_EQ(m.s.ds.contour_levels.front(), 0.25F);
  EXPECT_FLOAT_EQ(m.s.ds.node_label_size, -0.13F);
  EXPECT_EQ(m.s.ds.shrink_on, 2);
  EXPECT_EQ(m.s.ds.geometry_line_style, -1);
}

TEST(MainMenu, StressContoursWithoutReadableStresses) {
  // Cap shells present, the stress file not read: said so, no record read;
  // displacement contours still run.
  Menu m;
  m.s.ds.current_load_case = 1;
  m.s.run.kind_counts[ElementKind::cap_shell] = 1;
  m.s.run.no_stress_data = true;
  m.script.main_box(8);
  m.script.row(1, 2);
  m.script.column(1, 9);
  post_main_menu(m.s);
  EXPECT_EQ(m.times_drawn("STRESSES CAN NOT BE PLOTTED"), 1);
  EXPECT_FALSE(m.s.ds.show_stress_contours);
  m.script.main_box(8);
  m.script.row(2, 2);
  m.script.column(1, 7);
  post_main_menu(m.s);
  EXPECT_TRUE(m.s.ds.show_displacement_contours);
}

// A case whose member moments (or axial forces) are all zero has nothing
// to colour: the command says so and leaves the model on the screen; a case
// with a moment turns the plot on.
TEST(MainMenu, MemberPlotsOfACaseWithAllValuesZeroSaySo) {
  struct Case {
    const char* what;
    bool axial;
    std::vector<float> case_1, case_2;
  };
  const Case cases[] = {
      {"moments", false, {0.0F}, {35.0F}},
      {"axial forces", true, {0.0F}, {-12.0F}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Menu m;
    std::vector<float> values = c.case_1;
    values.insert(values.end(), c.case_2.begin(), c.case_2.end());
    (c.axial ? m.s.run.axial : m.s.run.moments) = CaseCache{1, values};
    (c.axial ? m.s.run.no_axial_data : m.s.run.no_moment_data) = false;
    const char* said = c.axial ? "ALL AXIAL FORCES ARE ZERO" : "ALL MOMENTS ARE ZERO";
    m.s.ds.current_load_case = 1;
    c.axial ? select_axial_plot(m.s) : select_moment_plot(m.s);
    EXPECT_EQ(m.times_drawn(said), 1);
    EXPECT_FALSE(m.s.ds.show_axial || m.s.ds.show_moment);
    m.screen.p.clear_log();
    m.s.ds.current_load_case = 2;
    c.axial ? select_axial_plot(m.s) : select_moment_plot(m.s);
    EXPECT_EQ(m.times_drawn(said), 0);
    EXPECT_TRUE(c.axial ? m.s.ds.show_axial : m.s.ds.show_moment);
  }
}

TEST(MainMenu, CommandsNeedingACaseOrCapSaySo) {
  Menu m;
  m.s.run.kind_counts[ElementKind::cap_shell] = 0;
  m.s.ds.current_load_case = 1;
  m.script.main_box(8);
  post_main_menu(m.s);
  EXPECT_EQ(m.times_drawn("ERROR - NO CAP ELEMENTS TO PLOT"), 1);
  m.s.run.kind_counts[ElementKind::cap_shell] = 1;
  m.s.ds.current_load_case = 0;
  m.script.main_box(8);
  post_main_menu(m.s);
  EXPECT_EQ(m.times_drawn("ERROR - LOAD CASE HAS NOT"), 1);
}

}  // namespace
}  // namespace zandor::post
