#include "zandor/post/post_main.h"

#include <gtest/gtest.h>

#include "zandor/post/testing/post_screen.h"
#include "zandor/post/unplot_commands.h"

namespace zandor::post {
namespace {

using testing::Screen;

// A two-node frame member in memory, one load case moving node 2 along X.
PlotRun two_node_run() {
  PlotRun run;
  run.names.base_name = "frame";
  run.node_count = 2;
  run.model_node_count = 2;
  run.element_count = 1;
  run.equation_count = 6;
  run.load_case_count = 1;
  PlotWorkArray& w = run.work;
  w.coordinates = {0, 0, 0, 0, 0, -120};  // x, x, y, y, z, z: node 2 above node 1
  w.equations.assign(12, 0);
  for (int j = 0; j < 6; ++j) w.equations[static_cast<std::size_t>(1 + 2 * j)] = j + 1;
  w.elements = {ElementRow{ElementKind::frame, 1, {1, 2, 0, 1, 0}}};
  w.displacements.assign(12, 0.0F);
  w.displacements[1] = 0.5F;  // ux of node 2
  w.screen_positions.assign(4, 0.0F);
  w.screen_deflections.assign(6, 0.0F);
  return run;
}

struct Session {
  Screen screen;
  PostSession s{screen.g, screen.ds, two_node_run()};
  int menus = 0;
  MainMenu menu = [this](PostSession&) { ++menus; };
};

TEST(MainLoop, TheConvergencePanelShowsOnce) {
  Session t;
  t.s.run.header.not_converged = true;
  EXPECT_EQ(main_loop_pass(t.s, t.menu), PassEnd::menu_returned);
  EXPECT_EQ(t.screen.p.waited_seconds(), 5);
  main_loop_pass(t.s, t.menu);
  EXPECT_EQ(t.screen.p.waited_seconds(), 5);
  EXPECT_EQ(t.menus, 2);
}

TEST(MainLoop, ADiagramWithoutALoadCaseGoesBackToPlot) {
  for (int choice : {11, 12}) {
    SCOPED_TRACE(choice);
    Session t;
    t.s.menu_choice = choice;
    EXPECT_EQ(main_loop_pass(t.s, t.menu), PassEnd::restarted);
    EXPECT_EQ(t.s.menu_choice, 4);
    EXPECT_EQ(t.menus, 0);
    bool said = false;
    for (const auto& e : t.screen.texts()) said = said || e.text == "ERROR - LOAD CASE HAS NOT";
    EXPECT_TRUE(said);
    EXPECT_EQ(main_loop_pass(t.s, t.menu), PassEnd::menu_returned);
  }
}

TEST(MainLoop, APassDrawsTheModelItsDeflectionAndTheTitle) {
  Session t;
  DisplayState& ds = t.s.ds;
  // The view looking along Y: the member stands upright on the screen.
  ds.view_matrix = {1, 0, 0, 0, 0, 1, 0, -1, 0};
  ds.show_deflected = true;
  ds.current_load_case = 1;
  ds.geometry_line_style = -1;
  ds.show_beam_axes = 1;
  main_loop_pass(t.s, t.menu);
  EXPECT_FALSE(ds.view_changed);
  EXPECT_FALSE(ds.deflection_stale);
  // Upright member 120 long: fitted from y 61.75 to 722 (0.065 and 0.76
  // of 950: the caption lines below stay clear), y scaled k = 1.41 times x
  // so that the shape holds on the 632 x 448 pixels: x scale s = 660.25 /
  // (120 k). Its zero width counts as 1, centred across the 703 of the
  // square: x = 19 + (703 - s) / 2. The top moved 28.5 (0.03 of 950) to the
  // right in GREEN.
  const float k = ds.y_per_x;
  EXPECT_NEAR(k, 631.0F / 447.0F, 1e-4);
  const auto& sxy = t.s.run.work.screen_positions;
  const float x = 19.0F + 0.5F * (703.0F - 660.25F / (120.0F * k));
  EXPECT_NEAR(sxy[0], x, 1e-3);
  EXPECT_NEAR(sxy[1], x, 1e-3);
  EXPECT_NEAR(sxy[2], 61.75F, 1e-3);
  EXPECT_NEAR(sxy[3], 722.0F, 1e-3);
  EXPECT_TRUE(t.screen.colour_near(x + 28.5F, 722.0F, t.screen.green()));
  EXPECT_FALSE(t.screen.colour_near(x + 14.0F, 722.0F, t.screen.green()));
  // No member axes under a deflected shape; the title closes the pass.
  const auto texts = t.screen.texts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back().text.substr(0, 5), "frame");
  for (const auto& e : texts) EXPECT_NE(e.text, "1");
}

// A square of frame members 36 on a side seen in plan: a square of pixels
// on the 632 x 448 screen (the world square is 1.41 times as many pixels
// across as down), centred across the plot's square; a click on a corner's
// pixel finds that corner's node.
TEST(MainLoop, ASquareIsDrawnSquareOnThePixelsAndPicksMapBack) {
  Session t;
  PlotRun& run = t.s.run;
  run.node_count = run.model_node_count = 4;
  run.element_count = 4;
  run.load_case_count = 0;
  PlotWorkArray& w = run.work;
  w.coordinates = {0, 36, 36, 0, 0, 0, 36, 36, 0, 0, 0, 0};
  w.equations.assign(24, 1);
  w.elements.clear();
  for (int k = 1; k <= 4; ++k) w.elements.push_back(ElementRow{ElementKind::frame, k, {k, k % 4 + 1, 0, 1, 0}});
  w.screen_positions.assign(8, 0.0F);
  w.screen_deflections.assign(12, 0.0F);
  t.s.ds.view_matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  main_loop_pass(t.s, t.menu);
  const auto& sxy = w.screen_positions;
  const Screen& sc = t.screen;
  const int width = sc.px(sxy[1]) - sc.px(sxy[0]);
  const int height = sc.py(sxy[4]) - sc.py(sxy[6]);
  EXPECT_GT(height, 300);
  EXPECT_NEAR(width, height, 1);
  EXPECT_NEAR(0.5F * (sxy[0] + sxy[1]), 19.0F + 0.5F * 703.0F, 1e-2);
  for (int node = 1; node <= 4; ++node) {
    SCOPED_TRACE(node);
    const auto n = static_cast<std::size_t>(node - 1);
    const toolkit::WorldPoint p = toolkit::pixel_to_world(sc.g, sc.px(sxy[n]), sc.py(sxy[n + 4]));
    NodeInfoInput in;
    in.sxy = sxy;
    in.nodes = 4;
    EXPECT_EQ(find_picked_node(t.s.ds, in, p.x, p.y), node);
  }
}

TEST(PostMain, UnsupportedDisplayEndsWithStatusOne) {
  platform::HeadlessPlatform p(testing::screen_options(8));
  PostDumpLink dumps;
  EXPECT_EQ(post_main(p, dumps), 1);
  bool said = false;
  for (const auto& e : p.log()) said = said || e.text == " NUM COLORS SPECIFIED =   8";
  EXPECT_TRUE(said);
}

TEST(PostMain, CreditsThenTheFileChoiceAndAnAbort) {
  platform::HeadlessPlatform p(testing::screen_options(256));
  p.push_file(platform::FileDialogResult{});  // cancelled
  p.push_answer(platform::MessageAnswer::yes);
  PostDumpLink dumps;
  EXPECT_EQ(post_main(p, dumps), 0);
  EXPECT_EQ(p.waited_seconds(), 3);
  EXPECT_EQ(p.exit_behaviour(), platform::ExitBehaviour::close_without_prompt);
  bool credits = false, asked = false;
  for (const auto& e : p.log()) {
    credits = credits || (e.kind == platform::LogKind::text && e.text.find("Zandor_plot") != std::string::npos);
    asked = asked || (e.kind == platform::LogKind::message_box && e.text == "No file name chosen!\nAbort Analysis?");
  }
  EXPECT_TRUE(credits);
  EXPECT_TRUE(asked);
}

}  // namespace
}  // namespace zandor::post
