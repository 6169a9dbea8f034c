#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "view_fixture.h"
#include "zandor/pre_editors/view_controls.h"

namespace zandor::pre_editors {
namespace {

using toolkit::PlotWindow;

struct Corners {
  float x1, y1, x2, y2;
};

void expect_window(const toolkit::ModelViewState& v, PlotWindow w, float scale, int depth) {
  EXPECT_NEAR(v.current_window.x_from, w.x_from, 1e-3f);
  EXPECT_NEAR(v.current_window.y_from, w.y_from, 1e-3f);
  EXPECT_NEAR(v.current_window.x_to, w.x_to, 1e-3f);
  EXPECT_NEAR(v.current_window.y_to, w.y_to, 1e-3f);
  EXPECT_NEAR(v.zoom_scale, scale, 1e-4f);
  EXPECT_EQ(v.zoom_depth, depth);
}

toolkit::ModelViewState full_view() {
  toolkit::ModelViewState v;
  v.default_window = v.current_window = PlotWindow{0.0f, 0.0f, 950.0f, 950.0f};
  return v;
}

// Hand-worked windows from the full view: side s = the larger of the
// drag's width and height, scale 950 / s, top-left corner at the drag's.
TEST(ZoomStack, PushesFromTheFullView) {
  struct Case {
    const char* what;
    Corners drag;
    PlotWindow window;
    float scale;
    int depth;
  };
  const Case cases[] = {
      {"a square drag", {100, 800, 300, 600}, {100, 600, 300, 800}, 4.75f, 1},
      {"corners given the other way round", {300, 600, 100, 800}, {100, 600, 300, 800}, 4.75f, 1},
      {"a wide drag keeps its width", {100, 800, 500, 700}, {100, 400, 500, 800}, 2.375f, 1},
      // 900 + 400 runs 350 past the right edge: cut there, raised as much.
      {"a tall narrow drag at the right edge", {900, 900, 940, 500}, {900, 850, 950, 900}, 2.375f, 1},
      // 200 - 500 runs 300 below the bottom: cut there, narrowed as much.
      {"a wide drag at the bottom", {100, 200, 600, 150}, {100, 0, 300, 200}, 1.9f, 1},
      {"corners sharing their x", {400, 900, 400, 100}, {0, 0, 950, 950}, 1.0f, 0},
      {"corners sharing their y", {100, 500, 800, 500}, {0, 0, 950, 950}, 1.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    toolkit::ModelViewState v = full_view();
    zoom_stack(v, ZoomOperation::push, c.drag.x1, c.drag.y1, c.drag.x2, c.drag.y2);
    expect_window(v, c.window, c.scale, c.depth);
  }
}

TEST(ZoomStack, BackRetracesTheHistory) {
  toolkit::ModelViewState v = full_view();
  zoom_stack(v, ZoomOperation::back);
  expect_window(v, {0, 0, 950, 950}, 1.0f, 0);
  zoom_stack(v, ZoomOperation::push, 100, 800, 300, 600);
  // The second window in display units of the first: its left half.
  zoom_stack(v, ZoomOperation::push, 0, 950, 475, 475);
  expect_window(v, {100, 700, 200, 800}, 9.5f, 2);
  zoom_stack(v, ZoomOperation::back);
  expect_window(v, {100, 600, 300, 800}, 4.75f, 1);
  zoom_stack(v, ZoomOperation::back);
  expect_window(v, {0, 0, 950, 950}, 1.0f, 0);
}

TEST(ZoomStack, AFortiethZoomInChangesNothing) {
  toolkit::ModelViewState v = full_view();
  for (int k = 0; k < 39; ++k) zoom_stack(v, ZoomOperation::push, 0, 950, 900, 50);
  ASSERT_EQ(v.zoom_depth, 39);
  const toolkit::ModelViewState before = v;
  zoom_stack(v, ZoomOperation::push, 0, 950, 900, 50);
  expect_window(v, before.current_window, before.zoom_scale, 39);
  // The history is intact: one step back is level 38.
  zoom_stack(v, ZoomOperation::back);
  EXPECT_EQ(v.zoom_depth, 38);
  EXPECT_EQ(v.zoom_scale, v.zoom_history[37].scale);
}

class ZoomCommand : public testing::Screen {
 protected:
  toolkit::Pick next_pick() { return toolkit::get_mouse_pick(g_); }
  ScreenDumpLink dumps_;
};

// A drag whose corners lie 20 world units apart or less is a click at its
// first corner; on the default screen such a drag is already a click by the
// mouse's own 15-pixel rule, on a large screen it is not.
TEST_F(ZoomCommand, ShortDragsAreClicks) {
  struct Case {
    Corners drag;
    bool click;
  };
  const Case cases[] = {{{300, 500, 310, 510}, true}, {{300, 500, 320, 500}, true}, {{300, 500, 300, 480}, true},
                        {{300, 500, 320.5f, 499}, false}, {{300, 500, 311, 510}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.drag.x2 << ", " << c.drag.y2);
    toolkit::ModelViewState& v = plot_.view;
    zoom_reset(v);
    toolkit::Pick p;
    p.kind = toolkit::PickKind::drag;
    p.x = {c.drag.x1, c.drag.x2};
    p.y = {c.drag.y1, c.drag.y2};
    zoom_command(p_, v, p, dumps_);
    EXPECT_EQ(p.kind == toolkit::PickKind::click, c.click);
    EXPECT_EQ(v.zoom_depth, c.click ? 0 : 1);
    if (c.click) {
      EXPECT_EQ(p.x[1], c.drag.x1);
      EXPECT_EQ(p.y[1], c.drag.y1);
    }
  }
}

// The picks as the mouse makes them: a drag zooms, a right click steps
// back, a click is left to the caller.
TEST_F(ZoomCommand, ScriptedDragsAndRightClicks) {
  script_.drag(100.0f, 800.0f, 300.0f, 600.0f);
  script_.right_click(500.0f, 500.0f);
  script_.click(200.0f, 200.0f);
  toolkit::ModelViewState& v = plot_.view;

  toolkit::Pick p = next_pick();
  zoom_command(p_, v, p, dumps_);
  EXPECT_EQ(v.zoom_depth, 1);
  // Within a pixel (1.5 world units across, 2.1 down) of the drag's window.
  EXPECT_NEAR(v.current_window.x_from, 100.0f, 1.5f);
  EXPECT_NEAR(v.current_window.y_to, 800.0f, 2.2f);
  EXPECT_NEAR(v.zoom_scale, 4.75f, 0.1f);

  p = next_pick();
  EXPECT_EQ(p.kind, toolkit::PickKind::right_click);
  zoom_command(p_, v, p, dumps_);
  EXPECT_EQ(v.zoom_depth, 0);
  EXPECT_EQ(v.zoom_scale, 1.0f);

  p = next_pick();
  zoom_command(p_, v, p, dumps_);
  EXPECT_EQ(p.kind, toolkit::PickKind::click);
  EXPECT_EQ(v.zoom_depth, 0);
  EXPECT_EQ(dumps_.numbers_taken(), 0);
}

TEST(RotateViewMatrix, MultipliesFromTheLeft) {
  // R = turn about z by 90 degrees; V = the X-Y plane: R V by hand.
  const Matrix3 r = turn_about_z(static_cast<float>(M_PI / 2));
  Matrix3 v = xy_plane_matrix();
  rotate_view_matrix(r, v);
  // rows of R: (0,-1,0), (1,0,0), (0,0,1); rows of V: (1,0,0), (0,-1,0), (0,0,-1)
  const float expected[9] = {0, 1, 0, 1, 0, 0, 0, 0, -1};  // by columns: rows (0,1,0), (1,0,0), (0,0,-1)
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(v[static_cast<std::size_t>(k)], expected[k], 1e-6f) << k;
}

class ViewPanel : public testing::Screen {
 protected:
  void press(int button) {
    const toolkit::CellRect c = view_panel_buttons(g_);
    const float dh = (c.top - c.bottom) / 10.0f;
    script_.click(0.5f * (c.x1 + c.x2), c.top - (static_cast<float>(button) - 0.5f) * dh);
  }
  void run() { view_direction_menu(g_, plot_.view); }
  static Matrix3 rows(std::array<float, 9> r) {
    return {r[0], r[3], r[6], r[1], r[4], r[7], r[2], r[5], r[8]};
  }
};

TEST_F(ViewPanel, PlaneButtonsSetTheirMatrices) {
  struct Case {
    int button;
    Matrix3 matrix;
  };
  const Case cases[] = {
      {3, rows({1, 0, 0, 0, -1, 0, 0, 0, -1})},
      {4, rows({0, 1, 0, 0, 0, -1, -1, 0, 0})},
      {5, rows({1, 0, 0, 0, 0, -1, 0, 1, 0})},
      {2, rows({0.76631957f, -0.64245957f, 0.0f, -0.2196943f, -0.26204929f, -0.93971503f, 0.60372901f, 0.72012198f,
                -0.34195819f})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    plot_.view.view_matrix = turn_about_x(0.3f);
    press(c.button);
    press(1);
    run();
    EXPECT_EQ(plot_.view.view_matrix, c.matrix);
  }
  EXPECT_TRUE(toolkit::trace_shows(p_, "DEFINE VIEW"));
}

// 72 turns of 5 degrees at 0.01745 rad a degree make 6.282 rad, 0.0012 short
// of a full turn: the view comes back near, but not onto, where it started.
// After the direction button the next turn goes back one step.
TEST_F(ViewPanel, SeventyTwoTurnsAboutZFallJustShortOfAFullTurn) {
  const Matrix3 start = default_view_matrix();
  // The view after a net number of 5-degree turns about the screen's z,
  // worked in double precision.
  const auto turned = [&](int turns) {
    const double a = turns * 0.08725, c = std::cos(a), s = std::sin(a);
    std::array<double, 9> e{};
    for (int j = 0; j < 3; ++j) {
      const double v1 = start[static_cast<std::size_t>(3 * j)], v2 = start[static_cast<std::size_t>(3 * j + 1)];
      e[static_cast<std::size_t>(3 * j)] = c * v1 - s * v2;
      e[static_cast<std::size_t>(3 * j + 1)] = s * v1 + c * v2;
      e[static_cast<std::size_t>(3 * j + 2)] = start[static_cast<std::size_t>(3 * j + 2)];
    }
    return e;
  };
  const auto expect_turned = [&](int turns) {
    const std::array<double, 9> e = turned(turns);
    for (std::size_t k = 0; k < 9; ++k) EXPECT_NEAR(plot_.view.view_matrix[k], e[k], 5e-5) << k;
  };
  plot_.view.view_matrix = start;
  for (int k = 0; k < 72; ++k) press(9);
  press(1);
  run();
  expect_turned(72);
  double off = 0.0;
  for (std::size_t k = 0; k < 9; ++k)
    off = std::max(off, std::fabs(static_cast<double>(plot_.view.view_matrix[k]) - start[k]));
  EXPECT_GT(off, 5e-4);

  // The panel starts forward again; REV then turns back.
  press(6);
  press(9);
  press(1);
  run();
  expect_turned(71);
}

TEST_F(ViewPanel, TheStepCyclesThroughItsFourValues) {
  for (int k = 0; k < 4; ++k) press(10);
  press(1);
  run();
  std::vector<std::string> steps;
  for (const std::string& line : toolkit::widget_trace(p_)) {
    if (line.rfind("draw_button_row: ", 0) != 0) continue;
    steps.push_back(line.substr(line.rfind('|') + 2));
  }
  const std::vector<std::string> expected = {"  5 Deg.", " 10 Deg.", " 45 Deg.", "  2 Deg.", "  5 Deg."};
  EXPECT_EQ(steps, expected);
}

// The step's turn keeps the direction: after REV and a change of step the
// turn about X is backward by 10 degrees.
TEST_F(ViewPanel, AChangedStepKeepsTheDirection) {
  plot_.view.view_matrix = xy_plane_matrix();
  press(6);
  press(10);
  press(7);
  press(1);
  run();
  Matrix3 expected = xy_plane_matrix();
  rotate_view_matrix(turn_about_x(-10.0f * radians_per_degree), expected);
  EXPECT_EQ(plot_.view.view_matrix, expected);
}

class LayerPanel : public testing::Screen {
 protected:
  static constexpr const char* names[] = {"Piles",          "Pier Beams",    "Extra Beams",      "Pile Cap",
                                          "Connectors",     "Spring Markers", "Pile Node #",     "Structure Node #",
                                          "Elem. Numbers",  "Shrink Elements", "Bearing Pads"};
  void choose(int k) { script_.option(k, cells_); }
  std::array<std::string, 12> cells_ = plot_toggle_cells(plot_);
};

TEST_F(LayerPanel, LeavingTurnsEverySwitchIntoPlusOrMinusOne) {
  plot_.toggles.loads = 0;  // not on the panel; left alone
  choose(1);                // piles off
  choose(9);                // element numbers on
  choose(12);
  element_plot_toggles(g_, plot_);
  const toolkit::PlotToggles& t = plot_.toggles;
  EXPECT_EQ(t.piles, -1);
  EXPECT_EQ(t.element_numbers, 1);
  EXPECT_EQ(t.pile_node_numbers, -1);
  EXPECT_EQ(t.structure_node_numbers, -1);
  EXPECT_EQ(t.connectors, -1);
  EXPECT_EQ(plot_.view.shrink, -1);
  EXPECT_EQ(t.pier_beams, 1);
  EXPECT_EQ(t.bearing_pads, 1);
  EXPECT_EQ(t.loads, 0);
  EXPECT_TRUE(toolkit::trace_shows(p_, "Piles            Yes | Pier Beams"));
  EXPECT_TRUE(toolkit::trace_shows(p_, "Piles            No | Pier Beams"));
  EXPECT_TRUE(toolkit::trace_shows(p_, "Elements Plotted"));
}

// The panel reads as a table: every switch name starts at one edge and every
// Yes or No at another, right of the widest name.
TEST_F(LayerPanel, NamesAndAnswersStandInTwoStraightColumns) {
  plot_.toggles.piles = 1;
  plot_.toggles.connectors = 0;
  choose(12);
  element_plot_toggles(g_, plot_);
  std::set<int> name_x, answer_x;
  int answers = 0;
  for (const platform::LogEntry& e : p_.log()) {
    if (e.kind != platform::LogKind::text) continue;
    if (e.text == "Yes" || e.text == "No ") {
      answer_x.insert(e.pixel_x);
      ++answers;
    } else if (std::find(std::begin(names), std::end(names), e.text) != std::end(names)) {
      name_x.insert(e.pixel_x);
    }
  }
  EXPECT_EQ(answers, 11);
  ASSERT_EQ(name_x.size(), 1u);
  ASSERT_EQ(answer_x.size(), 1u);
  EXPECT_GT(*answer_x.begin(), *name_x.begin() + p_.text_width("Structure Node #"));
}

}  // namespace
}  // namespace zandor::pre_editors
