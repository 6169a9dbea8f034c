// The shear and moment diagrams of the post-processor on the members of a
// run the engine made end to end: the diagram formulas must end on the end
// values the engine's frame analysis found, and the labels must be those
// values.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "zandor/post/testing/diagram_fixtures.h"
#include "zandor/common/testing/test_paths.h"
#include "example_run.h"
#include "zandor/platform/headless.h"
#include "zandor/post/beam_diagrams.h"
#include "zandor/post/interaction_plots.h"
#include "zandor/post/post_main.h"

namespace zandor::post {
namespace {

namespace fs = std::filesystem;

TEST(PostDiagramsOnEngineRun, UnloadedMembersRunStraightToTheirEndJMoments) {
  const fs::path dir = test_temp_path("zandor_post_diagrams_pier_row");
  ASSERT_EQ(zandor::testing::run_example(dir, "pier_single_row.in"), 0);
  StartupResult r = read_plot_run(split_plot_path((dir / "m.PLF").string()));
  ASSERT_TRUE(std::holds_alternative<PlotRun>(r)) << std::get<StartupRefusal>(r).detail;
  PlotRun run = std::move(std::get<PlotRun>(r));
  // The engine does not write the plot file's case records yet, so the
  // reader shows no case; the member-force file of the run's one case is
  // complete and is read as the mode reads it.
  const int items = run.header.pile_element_count + run.header.frame_count;
  ASSERT_GT(run.header.frame_count, 0);
  if (run.load_case_count == 0) {
    run.load_case_count = 1;
    run.member_forces = DirectFile::open_read_only(dir / "m.VMD", vmd_record_length);
  }
  ASSERT_TRUE(run.member_forces.has_value());
  int nonzero = 0;
  for (int k = 1; k <= items; ++k) {
    SCOPED_TRACE(k);
    const auto v = read_member_forces(run, 1, k);
    ASSERT_TRUE(v);
    const float scale = 1.0F + largest_magnitude_of_five((*v)[5], (*v)[6], (*v)[7], (*v)[8], 0.0F);
    if (scale > 1.001F) ++nonzero;
    // No member load here: the equilibrium of the element alone carries the
    // moment from end I to end J in both planes.
    for (DiagramPlane plane : {DiagramPlane::p12, DiagramPlane::p13}) {
      const PlaneDiagram d = plane_diagram(*v, plane, run.header.units_option);
      ASSERT_GT(d.length, 0.0F);
      const float m_j = d.moment_i + d.turn * d.factor * d.shear_i * d.length;
      EXPECT_NEAR(m_j, d.moment_j, 2e-3F * scale);
    }
  }
  EXPECT_GT(nonzero, 0);

  // The diagram drawn through the mode: pick the first pier member's
  // midpoint, then its 1-2 plane, then leave.
  testing::Screen screen;
  PostSession s{screen.g, screen.ds, std::move(run)};
  s.ds.current_load_case = 1;
  main_loop_pass(s, [](PostSession&) {});  // the view fitted
  const PickableMembers members = pickable_members(s.run);
  std::vector<float> mid;
  compute_member_midpoints(s.run, members, s.run.work.screen_positions, mid);
  const int first_frame = members.pile_elements + 1;
  const float mx = mid[static_cast<std::size_t>(2 * (first_frame - 1))];
  const float my = mid[static_cast<std::size_t>(2 * first_frame - 1)];
  const int k = pick_member(s.ds, mid, mx, my);  // an earlier member may lie within reach
  ASSERT_GE(k, 1);
  const auto v = read_member_forces(s.run, 1, k);
  const float w = s.ds.world_height;
  const BeamPanel panel = beam_panel_layout(s.ds);
  testing::click(screen, mx, my);
  testing::click(screen, 0.5F * (panel.plane_12.x1 + panel.plane_12.x2), 0.5F * (panel.plane_12.y1 + panel.plane_12.y2));
  testing::click(screen, 0.5F * (panel.menu.x1 + panel.menu.x2), 0.5F * (panel.menu.y1 + panel.menu.y2));
  screen.p.clear_log();
  s.menu_choice = 11;
  // Left by MENU: the next pass draws the model again under the menu.
  EXPECT_EQ(main_loop_pass(s, [](PostSession&) {}), PassEnd::restarted);
  EXPECT_TRUE(testing::said(screen, element_found_text(shown_member_number(members, k), true)));
  const auto at_i = testing::texts_at(screen, 0.22F * w, 0.15F * w, 0.4F * w);
  const auto at_j = testing::texts_at(screen, 0.75F * w, 0.15F * w, 0.4F * w);
  ASSERT_FALSE(at_i.empty());
  ASSERT_EQ(at_j.size(), 1U);
  // G10.3: three significant digits.
  const float mi = -(*v)[5];
  const float mj = (*v)[7];
  EXPECT_NEAR(testing::number_in(at_i[0].text), mi, 5e-3F * std::abs(mi) + 1e-6F);
  EXPECT_NEAR(testing::number_in(at_j[0].text), mj, 5e-3F * std::abs(mj) + 1e-6F);
  fs::remove_all(dir);
}

TEST(PostDiagramsOnEngineRun, InteractionTableOfANonlinearPileElement) {
  const fs::path dir = test_temp_path("zandor_post_diagrams_nonlinear_piles");
  ASSERT_EQ(zandor::testing::run_example(dir, "input_echo.in"), 0);
  StartupResult r = read_plot_run(split_plot_path((dir / "m.PLF").string()));
  ASSERT_TRUE(std::holds_alternative<PlotRun>(r)) << std::get<StartupRefusal>(r).detail;
  PlotRun run = std::move(std::get<PlotRun>(r));
  ASSERT_FALSE(run.no_interaction_data);
  ASSERT_GT(run.header.sli_pile_sections, 0);
  // As above: the run's one case from its member-force and axial files.
  const int pe = run.header.pile_element_count;
  if (run.load_case_count == 0) {
    run.load_case_count = 1;
    run.member_forces = DirectFile::open_read_only(dir / "m.VMD", vmd_record_length);
    auto axl = SequentialFile::open_read_only(dir / "m.AXL");
    ASSERT_TRUE(axl);
    const auto head = read_axl_header(*axl);
    ASSERT_TRUE(head);
    run.header.axl_first = head->first;
    run.header.frame_values = head->frame_values;
    run.axial = build_axial_cache(*axl, head->first, head->frame_values, pe, 1);
    run.no_axial_data = !run.axial;
  }
  ASSERT_TRUE(run.axial && run.member_forces);

  testing::Screen screen;
  PostSession s{screen.g, screen.ds, std::move(run)};
  s.ds.current_load_case = 1;
  main_loop_pass(s, [](PostSession&) {});
  const PickableMembers members = pickable_members(s.run);
  std::vector<float> mid;
  compute_member_midpoints(s.run, members, s.run.work.screen_positions, mid);
  const int k = pick_member(s.ds, mid, mid[0], mid[1]);
  ASSERT_EQ(k, 1);
  const auto v = read_member_forces(s.run, 1, k);
  ASSERT_TRUE(v);
  const InteractionPanel panel = interaction_panel_layout(s.ds, false);
  auto centre = [&](int box) {
    const PanelBox& b = panel.boxes[static_cast<std::size_t>(box - 1)];
    testing::click(screen, 0.5F * (b.x1 + b.x2), 0.5F * (b.y1 + b.y2));
  };
  testing::click(screen, mid[0], mid[1]);
  centre(2);
  screen.p.push_answer(platform::MessageAnswer::no);  // the full section, should it ask
  centre(4);
  screen.p.clear_log();
  s.menu_choice = 12;
  // Left by MENU: the next pass draws the model again under the menu.
  EXPECT_EQ(main_loop_pass(s, [](PostSession&) {}), PassEnd::restarted);
  const float w = s.ds.world_height;
  const float ww = s.ds.world_width;
  ASSERT_TRUE(testing::said(screen, "LOAD CONTOUR @ Pu = "));
  // The engine's failure ratios of both ends and their verdicts.
  const auto row = [&](float x, float y) {
    const auto t = testing::texts_at(screen, x, y - 1.0F, y + 0.03F * w);
    return t.size() == 1 ? t[0].text : std::string("?");
  };
  const float ri = (*v)[11];
  const float rj = (*v)[12];
  EXPECT_NEAR(std::stof(row(0.61F * ww, 0.16F * w)), ri, 0.0051F);
  EXPECT_NEAR(std::stof(row(0.61F * ww, 0.12F * w)), rj, 0.0051F);
  EXPECT_EQ(row(0.75F * ww, 0.16F * w), ri > 1.0F ? "FAILED" : "SAFE  ");
  EXPECT_EQ(row(0.75F * ww, 0.12F * w), rj > 1.0F ? "FAILED" : "SAFE  ");
  // The section of the top pile element, from the pile's segments.
  const auto sec = testing::texts_at(screen, 0.357F * w);
  ASSERT_EQ(sec.size(), 1U);
  EXPECT_EQ(std::stoi(sec[0].text), s.run.work.pile_segments[0]);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace zandor::post
