#include "zandor/post/beam_diagrams.h"

#include <gtest/gtest.h>

#include "zandor/post/testing/diagram_fixtures.h"
#include "zandor/platform/platform.h"
#include "zandor/post/post_main.h"

namespace zandor::post {
namespace {

using testing::Screen;
using testing::texts_at;

// Values numbered as the member-force file lists them (from 1).
VmdRecord vmd(std::initializer_list<std::pair<int, float>> values) {
  VmdRecord r{};
  for (const auto& [n, v] : values) r[static_cast<std::size_t>(n - 1)] = v;
  return r;
}

// A cantilever wall stem of height H = 10 (end I at the base, free top)
// under a uniform pressure w = 0.5: base shear w H = 5, base moment
// w H^2 / 2 = 25; from statics M(x) = -(w / 2)(H - x)^2, so M(H / 2) =
// -w H^2 / 8 = -3.125 ... with the sign of the end-I label -v6 = -25.
VmdRecord wall(float w) {
  return vmd({{1, w}, {2, 10.0F * w}, {6, 50.0F * w}, {11, 10.0F}});
}

TEST(BeamDiagramMaths, CurvesFollowTheStaticsOfAUniformlyLoadedMember) {
  struct Case {
    const char* what;
    VmdRecord v;
    DiagramPlane plane;
    int units;
    float x;
    float shear;   // closed form at x
    float moment;  // closed form at x
  };
  // Cantilever: V(x) = w (H - x), M(x) = -w (H - x)^2 / 2.
  // Simply supported span L = 8, w = 2: V = w (L/2 - x), M = w x (L - x) / 2.
  // High-mast pole H = 40, w = 0.2 in its 1-3 plane: V = w (H - x),
  // M = w (H - x)^2 / 2 with the 1-3 sign (end-I label -v7 = 160).
  // Units 3: the wall in inches (H = 120, w = 0.5 / 12 per inch), moments in
  // kip-feet: the mid-height moment is that of the wall in feet.
  const Case cases[] = {
      {"wall at mid-height", wall(0.5F), DiagramPlane::p12, 0, 5.0F, 2.5F, -6.25F},
      {"wall at the base", wall(0.5F), DiagramPlane::p12, 0, 0.0F, 5.0F, -25.0F},
      {"wall at the top", wall(0.5F), DiagramPlane::p12, 0, 10.0F, 0.0F, 0.0F},
      {"wall, reversed pressure", wall(-0.5F), DiagramPlane::p12, 0, 5.0F, -2.5F, 6.25F},
      {"wall, a quarter up", wall(0.5F), DiagramPlane::p12, 0, 2.5F, 3.75F, -14.0625F},
      {"simple span at mid-span", vmd({{1, 2.0F}, {2, 8.0F}, {4, 8.0F}, {10, 16.0F}, {11, 8.0F}}), DiagramPlane::p12,
       0, 4.0F, 0.0F, 16.0F},
      {"simple span at x = 2", vmd({{1, 2.0F}, {2, 8.0F}, {4, 8.0F}, {10, 16.0F}, {11, 8.0F}}), DiagramPlane::p12, 0,
       2.0F, 4.0F, 12.0F},
      {"pole at mid-height", vmd({{3, 8.0F}, {7, -160.0F}, {11, 40.0F}}), DiagramPlane::p13, 0, 20.0F, 4.0F, 40.0F},
      {"pole at the top", vmd({{3, 8.0F}, {7, -160.0F}, {11, 40.0F}}), DiagramPlane::p13, 0, 40.0F, 0.0F, 0.0F},
      {"wall in inches, units 3", vmd({{1, 0.5F / 12.0F}, {2, 5.0F}, {6, 25.0F}, {11, 120.0F}}), DiagramPlane::p12, 3,
       60.0F, 2.5F, -6.25F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PlaneDiagram d = plane_diagram(c.v, c.plane, c.units);
    EXPECT_NEAR(shear_at(d, c.x), c.shear, 1e-4);
    EXPECT_NEAR(moment_at(d, c.x), c.moment, 1e-3);
    // Every curve ends on its end-J values.
    EXPECT_NEAR(moment_at(d, d.length), d.moment_j, 1e-3);
    EXPECT_NEAR(shear_at(d, d.length), d.shear_j, 1e-4);
  }
}

TEST(BeamDiagramMaths, LargestMagnitudeAndReadoutDistance) {
  EXPECT_EQ(largest_magnitude_of_five(1, -7, 3, 0, 6.5F), 7.0F);
  EXPECT_EQ(largest_magnitude_of_five(0, 0, 0, 0, 0), 0.0F);
  // Four significant digits at every size: a foot in metres keeps its
  // 0.3048 (two decimals read 0.30), a length in millimetres its 4500.
  EXPECT_EQ(readout_distance_text(0.0F), "0.0000E+00");
  EXPECT_EQ(readout_distance_text(12.5F), "0.1250E+02");
  EXPECT_EQ(readout_distance_text(0.3048F), "0.3048E+00");
  EXPECT_EQ(readout_distance_text(4500.0F), "0.4500E+04");
}

// The labels at x = 0.22 W (end I) and 0.75 W (end J) in the moment band,
// read as numbers.
std::vector<float> moment_labels(const Screen& s, float x) {
  const float w = s.ds.world_height;
  std::vector<float> out;
  for (const auto& e : texts_at(s, x, 0.15F * w, 0.4F * w)) out.push_back(testing::number_in(e.text));
  return out;
}

TEST(BeamDiagramPlot, WallStemLabelsCurveAndReadout) {
  for (float w_load : {0.5F, -0.5F}) {
    SCOPED_TRACE(w_load);
    Screen s;
    const float w = s.ds.world_height;
    bool shown = false;
    const BeamDiagramInput in{wall(w_load), 0, 1};
    plot_beam_diagram_12(s.g, s.ds, in, 0, 0, shown);
    EXPECT_TRUE(shown);
    const float sign = w_load > 0 ? 1.0F : -1.0F;
    // Base label w H^2 / 2, top label 0, and no vertex label: the shear
    // passes zero at the free end, not inside the member.
    const auto base = moment_labels(s, 0.22F * w);
    ASSERT_EQ(base.size(), 1U);
    EXPECT_NEAR(base[0], -25.0F * sign, 1e-3);
    const auto top = moment_labels(s, 0.75F * w);
    ASSERT_EQ(top.size(), 1U);
    EXPECT_NEAR(top[0], 0.0F, 1e-6);
    // Station 5 of 20 (a quarter up, no hatch line there) lies on the
    // parabola: M = -14.0625 at a scale of 0.09 W per 25.
    const float sm = 0.09F * w / 25.0F;
    EXPECT_TRUE(s.colour_near(0.45F * w, 0.27F * w - sign * 14.0625F * sm, s.blue(), 1));
    // A straight line would pass at 18.75.
    EXPECT_FALSE(s.colour_near(0.45F * w, 0.27F * w - sign * 18.75F * sm, s.blue(), 1));

    // A click at mid-height in the moment band: w H^2 / 8 at 5.00.
    s.p.clear_log();
    plot_beam_diagram_12(s.g, s.ds, in, 0.55F * w, 0.27F * w, shown);
    const auto value = texts_at(s, 0.4F * w);
    ASSERT_EQ(value.size(), 1U);
    EXPECT_NEAR(testing::number_in(value[0].text), -6.25F * sign, 1e-3);
    EXPECT_TRUE(testing::said(s, "MOMENT="));
    EXPECT_TRUE(testing::said(s, "AT 0.5000E+01 FROM LEFT"));
    // Left of end I: end I at 0.00; shear band: the base shear.
    s.p.clear_log();
    plot_beam_diagram_12(s.g, s.ds, in, 0.31F * w, 0.55F * w, shown);
    EXPECT_TRUE(testing::said(s, "SHEAR="));
    EXPECT_TRUE(testing::said(s, "AT 0.0000E+00 FROM LEFT"));
    ASSERT_EQ(texts_at(s, 0.4F * w).size(), 1U);
    EXPECT_NEAR(testing::number_in(texts_at(s, 0.4F * w)[0].text), 5.0F * sign, 1e-4);
  }
}

TEST(BeamDiagramPlot, VertexInsideTheSpanIsMarked) {
  Screen s;
  const float w = s.ds.world_height;
  bool shown = false;
  // Simply supported span: vertex at mid-span with w L^2 / 8 = 16.
  const BeamDiagramInput in{vmd({{1, 2.0F}, {2, 8.0F}, {4, 8.0F}, {10, 16.0F}, {11, 8.0F}}), 0, 3};
  plot_beam_diagram_12(s.g, s.ds, in, 0, 0, shown);
  const auto left = moment_labels(s, 0.22F * w);
  ASSERT_EQ(left.size(), 2U);
  EXPECT_NEAR(left[1], 16.0F, 1e-3);
  // The tick in RED at 0.27 W + 0.09 W.
  EXPECT_TRUE(s.colour_near(0.355F * w, 0.36F * w, s.red(), 1));
}

TEST(BeamDiagramPlot, PoleShearRunsFromBaseToTopInTheOneThreePlane) {
  Screen s;
  const float w = s.ds.world_height;
  bool shown = false;
  const BeamDiagramInput in{vmd({{3, 8.0F}, {7, -160.0F}, {11, 40.0F}}), 0, 1};
  plot_beam_diagram_13(s.g, s.ds, in, 0, 0, shown);
  EXPECT_TRUE(testing::said(s, "1-3 PLANE"));
  const auto v_i = texts_at(s, 0.22F * w, 0.45F * w, 0.7F * w);
  const auto v_j = texts_at(s, 0.75F * w, 0.45F * w, 0.7F * w);
  ASSERT_EQ(v_i.size(), 1U);
  ASSERT_EQ(v_j.size(), 1U);
  EXPECT_NEAR(testing::number_in(v_i[0].text), 8.0F, 1e-4);
  EXPECT_NEAR(testing::number_in(v_j[0].text), 0.0F, 1e-6);
  // The shear line slopes: at mid-member it stands at 4 of 8 (scale 0.09 W / 8).
  EXPECT_TRUE(s.colour_near(0.55F * w, 0.55F * w + 0.045F * w, s.blue(), 1));
  s.p.clear_log();
  plot_beam_diagram_13(s.g, s.ds, in, 0.55F * w, 0.27F * w, shown);
  ASSERT_EQ(texts_at(s, 0.4F * w).size(), 1U);
  EXPECT_NEAR(testing::number_in(texts_at(s, 0.4F * w)[0].text), 40.0F, 1e-3);
}

TEST(MemberPicks, FirstMemberWithinReachPilesFirst) {
  const PlotRun run = testing::two_member_run();
  const PickableMembers m = pickable_members(run);
  ASSERT_EQ(m.rows, (std::vector<int>{1, 0}));
  EXPECT_EQ(shown_member_number(m, 1), 2);  // the pile element after the frame member
  EXPECT_EQ(shown_member_number(m, 2), 1);
  std::vector<float> mid;
  compute_member_midpoints(run, m, run.work.screen_positions, mid);
  EXPECT_EQ(mid, (std::vector<float>{300, 200, 300, 400}));

  DisplayState ds;
  ds.zoom.zoom_scale = 1.0F;
  const std::vector<float> close{100, 100, 110, 105};
  struct Case {
    const char* what;
    float scale, x_from, y_from, x, y;
    int expected;
  };
  const Case cases[] = {
      {"both within 20: the earlier", 1, 0, 0, 105, 102, 1},
      {"only the second", 1, 0, 0, 125, 105, 2},
      {"exactly 20 away", 1, 0, 0, 120, 120, 1},
      {"none", 1, 0, 0, 200, 200, 0},
      {"zoomed: within 20 screen units", 2, 50, 50, 110, 110, 1},
      {"zoomed: model distance 15 is 30 on the screen", 2, 50, 50, 150, 150, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ds.zoom.zoom_scale = c.scale;
    ds.zoom.current_window.x_from = c.x_from;
    ds.zoom.current_window.y_from = c.y_from;
    EXPECT_EQ(pick_member(ds, close, c.x, c.y), c.expected);
  }
}

struct ModeRun {
  Screen s;
  PlotRun run = testing::two_member_run();
  BeamDiagramState st;
  ModeRun() {
    s.ds.current_load_case = 1;
    s.ds.mode_fresh_entry = true;
  }
  BeamPassEnd enter() { return run_beam_diagram_mode(s.g, s.ds, run, st); }
  PanelBox box(PanelBox BeamPanel::*which) const { return beam_panel_layout(s.ds).*which; }
  void click_box(PanelBox BeamPanel::*which) {
    const PanelBox b = box(which);
    testing::click(s, 0.5F * (b.x1 + b.x2), 0.5F * (b.y1 + b.y2));
  }
};

TEST(BeamDiagramMode, PickPlotReadSelectAnotherAndMenu) {
  ModeRun t;
  const float w = t.s.ds.world_height;
  testing::attach_member_forces(t.run, testing::scratch_file("mode.VMD"), wall(0.5F), wall(0.5F));
  t.click_box(&BeamPanel::plane_12);     // no member yet: nothing
  testing::click(t.s, 305, 395);         // the frame member
  t.click_box(&BeamPanel::plane_12);
  testing::click(t.s, 0.31F * w, 0.27F * w);  // readout left of end I
  t.click_box(&BeamPanel::select_another);
  EXPECT_EQ(t.enter(), BeamPassEnd::again);
  EXPECT_EQ(t.st.picked, 0);
  EXPECT_TRUE(testing::said(t.s, "ELEMENT    1 FOUND"));
  EXPECT_TRUE(testing::said(t.s, "1-2 PLANE"));
  // The diagram's title, not only the box's label.
  EXPECT_EQ(texts_at(t.s, 0.42F * w).size(), 1U);
  EXPECT_TRUE(testing::said(t.s, "AT 0.0000E+00 FROM LEFT"));

  t.s.p.clear_log();
  t.click_box(&BeamPanel::menu);
  EXPECT_EQ(t.enter(), BeamPassEnd::to_main_menu);
}

TEST(BeamDiagramMode, TheEndsAreNamedSoFromLeftHasAMeaning) {
  // A pile's top element bent by its head (end J, the upper node): moment
  // -11.7 at end I and -173 at the head. The head's name and its moment must
  // be drawn at the same end, and every name inside the diagram panel.
  struct Case {
    const char* what;
    float pick_y;
    std::string left, right;
    bool pile;
  };
  const Case cases[] = {
      {"pile element 3 -> 1", 200.0F, "LEFT = END I, NODE    3", "END J, NODE    1", true},
      {"frame member 1 -> 2", 400.0F, "LEFT = END I, NODE    1", "END J, NODE    2", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ModeRun t;
    const float w = t.s.ds.world_height;
    const VmdRecord head_bent = vmd({{2, -1.3F}, {4, 1.3F}, {6, 11.7F}, {8, -173.0F}, {11, 10.0F}});
    testing::attach_member_forces(t.run, testing::scratch_file("ends.VMD"), head_bent, head_bent);
    testing::click(t.s, 300.0F, c.pick_y);
    t.click_box(&BeamPanel::plane_12);
    // The diagram stays until the next pick, which this script does not give.
    EXPECT_THROW(t.enter(), platform::InputExhausted);
    auto where = [&t](const std::string& text) {
      for (const auto& e : t.s.texts())
        if (e.text == text) return static_cast<float>(e.world_x);
      return -1.0F;
    };
    const float left = where(c.left);
    const float right = where(c.right);
    ASSERT_GE(left, 0.0F);
    ASSERT_GE(right, 0.0F);
    EXPECT_LT(left, 0.35F * w) << "left of end I's axis";
    EXPECT_GT(right, 0.5F * w);
    const float head = where("UPPER END, HEAD SIDE");
    const float tip = where("LOWER END, TIP SIDE");
    if (c.pile) {
      EXPECT_GT(head, 0.5F * w);
      EXPECT_LT(tip, 0.35F * w);
      const float head_moment = where("-0.1730E+03");
      ASSERT_GE(head_moment, 0.0F) << "the head's moment label";
      EXPECT_GT(head_moment, 0.5F * w);
    } else {
      EXPECT_LT(head, 0.0F);
      EXPECT_LT(tip, 0.0F);
    }
    // No green pixel of the names passes the panel's right edge.
    const platform::Raster r = t.s.p.snapshot();
    for (int y = t.s.py(0.74F * w); y <= t.s.py(0.69F * w); ++y)
      for (int x = t.s.px(0.87F * w) + 1; x < r.width(); ++x) ASSERT_NE(r.at(x, y), t.s.green()) << x << "," << y;
  }
}

TEST(BeamDiagramMode, MissingForcesOrNoLengthGiveAPanel) {
  struct Case {
    const char* what;
    bool file;
    VmdRecord v;
    const char* first_line;
  };
  const Case cases[] = {
      {"no VMD file", false, wall(0.5F), "SORRY! THE MEMBER FORCES OF THIS ELEMENT"},
      {"zero length", true, vmd({{1, 1.0F}, {2, 1.0F}}), "SORRY! THIS ELEMENT HAS NO LENGTH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ModeRun t;
    if (c.file) testing::attach_member_forces(t.run, testing::scratch_file("panel.VMD"), c.v, c.v);
    testing::click(t.s, 300, 200);  // the pile element
    t.click_box(&BeamPanel::plane_13);
    EXPECT_EQ(t.enter(), BeamPassEnd::again);
    EXPECT_EQ(t.st.picked, 0);
    EXPECT_TRUE(testing::said(t.s, "ELEMENT    2 FOUND"));
    bool panel = false;
    for (const auto& e : t.s.texts()) panel = panel || e.text.find(c.first_line) != std::string::npos;
    EXPECT_TRUE(panel);
  }
}

TEST(MainLoopModes, SelectAnotherRedrawsWithoutTheMenuAndMenuEndsTheMode) {
  Screen screen;
  PlotRun run = testing::two_member_run();
  run.work.coordinates = {0, 0, 0, 0, 0, 0, 0, -120, 60};
  run.work.equations.assign(18, 0);
  run.work.displacements.assign(18, 0.0F);
  run.work.screen_deflections.assign(9, 0.0F);
  PostSession s{screen.g, screen.ds, std::move(run)};
  s.ds.current_load_case = 1;
  s.menu_choice = 11;
  int menus = 0;
  int model_pixels_under_menu = 0;
  const MainMenu menu = [&](PostSession&) {
    ++menus;
    model_pixels_under_menu = screen.count(screen.red());
  };
  const PanelBox select = beam_panel_layout(s.ds).select_another;
  const PanelBox done = beam_panel_layout(s.ds).menu;
  testing::click(screen, 0.5F * (select.x1 + select.x2), 0.5F * (select.y1 + select.y2));
  testing::click(screen, 0.5F * (done.x1 + done.x2), 0.5F * (done.y1 + done.y2));
  EXPECT_EQ(main_loop_pass(s, menu), PassEnd::restarted);
  EXPECT_EQ(menus, 0);
  EXPECT_TRUE(s.mode_continues);
  EXPECT_EQ(s.menu_choice, 11);
  // MENU ends the mode and clears the screen: one more pass draws the model.
  EXPECT_EQ(main_loop_pass(s, menu), PassEnd::restarted);
  EXPECT_EQ(menus, 0);
  EXPECT_FALSE(s.mode_continues);
  EXPECT_EQ(s.menu_choice, 0);
  EXPECT_EQ(main_loop_pass(s, menu), PassEnd::menu_returned);
  EXPECT_EQ(menus, 1);
  EXPECT_GT(model_pixels_under_menu, 50) << "the menu over a blank plot";
}

TEST(MainLoopModes, WithoutMomentsTheModelIsDrawnToPickFrom) {
  Screen screen;
  PlotRun run = testing::two_member_run();
  run.work.coordinates = {0, 0, 0, 0, 0, 0, 0, -120, 60};
  run.work.equations.assign(18, 0);
  run.work.displacements.assign(18, 0.0F);
  run.work.screen_deflections.assign(9, 0.0F);
  PostSession s{screen.g, screen.ds, std::move(run)};
  s.ds.current_load_case = 1;
  s.menu_choice = 11;
  s.mode_continues = true;  // entered again after "SELECT ANOTHER"
  // The mode waits for a pick that the script does not hold.
  EXPECT_THROW(main_loop_pass(s, [](PostSession&) {}), platform::InputExhausted);
  const auto& sxy = s.run.work.screen_positions;
  // The frame member, nodes 1 and 2, drawn in RED.
  const float mx = 0.5F * (sxy[0] + sxy[1]);
  const float my = 0.5F * (sxy[3] + sxy[4]);
  EXPECT_TRUE(screen.colour_near(mx, my, screen.red(), 2));
}

}  // namespace
}  // namespace zandor::post
