#include "zandor/post/model_plots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "zandor/post/testing/post_screen.h"
#include "zandor/post/number_labels.h"
#include "zandor/post/view_projection.h"

namespace zandor::post {
namespace {

using testing::Screen;

// Node positions and drawn deflections, column by column.
struct Picture {
  std::vector<float> sxy;
  std::vector<float> dxy;
  int nodes = 0;
  explicit Picture(int n) : sxy(static_cast<std::size_t>(2 * n)), dxy(static_cast<std::size_t>(3 * n)), nodes(n) {}
  void node(int k, float x, float y, float dx = 0, float dy = 0, float rot = 0) {
    const auto i = static_cast<std::size_t>(k - 1);
    const auto n = static_cast<std::size_t>(nodes);
    sxy[i] = x;
    sxy[i + n] = y;
    dxy[i] = dx;
    dxy[i + n] = dy;
    dxy[i + 2 * n] = rot;
  }
};

using enum ElementKind;

ElementRow member(ElementKind kind, int number, int i, int j, int release = 0) {
  return ElementRow{kind, number, {i, j, 0, 0, release}};
}

// A cantilever 600 long held at I, its free end J deflected 100 across it.
// In drawn units the true end slopes are psi = 100 / 600 at the chord and
// theta_J = 1.5 psi (P L^2 / 2EI against P L^3 / 3EI), so the middle lies
// 5/16 of the end's deflection off the undeformed line.
constexpr float kLength = 600.0F;
constexpr float kTip = 100.0F;
constexpr float kTipRotation = 1.5F * kTip / kLength;

TEST(DeflectedShape, CantileverMiddleAtFiveSixteenthsInAnyViewTurn) {
  struct Case {
    const char* what;
    float xi, yi, xj, yj;  // undeformed ends
    float dx, dy;          // deflection of J
    float mx, my;          // expected middle of the curve
    float chord_x, chord_y;  // the chord's middle (what a wrong turn draws)
  };
  const float off = 5.0F / 16.0F * kTip;
  // The second is the first turned 90 degrees about the viewing direction:
  // (x, y) -> (-y, x) about (400, 400).
  const std::vector<Case> cases{
      {"screen-horizontal", 100, 400, 700, 400, 0, kTip, 400, 400 + off, 400, 450},
      {"turned 90 degrees", 400, 100, 400, 700, -kTip, 0, 400 - off, 400, 350, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Screen s;
    s.ds.show_deflected = true;
    Picture pic(2);
    pic.node(1, c.xi, c.yi);
    pic.node(2, c.xj, c.yj, c.dx, c.dy, kTipRotation);
    const std::vector<ElementRow> rows{member(frame, 1, 1, 2)};
    set_colour_by_name(s.g, "GREEN");
    plot_deflected_shape(s.g, s.ds, pic.dxy, pic.sxy, 2, rows, 1);
    EXPECT_TRUE(s.colour_near(c.mx, c.my, s.green()));
    EXPECT_FALSE(s.colour_near(c.chord_x, c.chord_y, s.green(), 2));
    // The curve ends at the deflected end.
    EXPECT_TRUE(s.colour_near(c.xj + c.dx, c.yj + c.dy, s.green()));
  }
}

TEST(DeflectedShape, OneSegmentDrawsTheChordAndAReleaseTakesHalfTheOtherSlope) {
  {
    Screen s;
    s.ds.frame_segments = 1;
    Picture pic(2);
    pic.node(1, 100, 400);
    pic.node(2, 700, 400, 0, kTip, kTipRotation);
    const std::vector<ElementRow> rows{member(pile, 1, 1, 2)};
    set_colour_by_name(s.g, "GREEN");
    plot_deflected_shape(s.g, s.ds, pic.dxy, pic.sxy, 2, rows, 1);
    EXPECT_TRUE(s.colour_near(400, 450, s.green()));
    EXPECT_FALSE(s.colour_near(400, 400 + 5.0F / 16.0F * kTip, s.green(), 2));
  }
  // Ends held in place, I turned by t, J released (a pinned pile head): the
  // curve is L t (xi - 2 xi^2 + xi^3) - (L t / 2)(xi^3 - xi^2), 3/16 L t at
  // the middle, whatever rotation J holds.
  Screen s;
  Picture pic(2);
  const float t = 0.2F;
  pic.node(1, 100, 400, 0, 0, t);
  pic.node(2, 700, 400, 0, 0, 5.0F);
  const std::vector<ElementRow> rows{member(pile, 1, 1, 2, 2)};
  set_colour_by_name(s.g, "GREEN");
  plot_deflected_shape(s.g, s.ds, pic.dxy, pic.sxy, 2, rows, 1);
  EXPECT_TRUE(s.colour_near(400, 400 + 3.0F / 16.0F * kLength * t, s.green()));
}

// The caption names the case and the magnification: a displacement of d
// is drawn d x (caption) long where the model's own length d is drawn d
// long, the ratio the screen shows at any fit scale.
TEST(DeflectedShape, CaptionNamesTheCaseAndTheMagnificationTheScreenShows) {
  for (const float fit : {0.5F, 2.0F, 37.0F}) {
    SCOPED_TRACE(fit);
    Screen s;
    s.ds.fit_scale = fit;
    s.ds.current_load_case = 2;
    // Two nodes, the larger displacement 0.04 model units across.
    std::vector<float> dxy{0.04F, -0.01F, 0.0F, 0.02F, 0.0F, 0.0F};
    scale_deflections(s.ds, dxy, 2);
    const double magnification = dxy[0] / (fit * 0.04);
    s.p.clear_log();
    draw_deflected_shape_caption(s.g, s.ds);
    const auto texts = s.texts();
    ASSERT_EQ(texts.size(), 1U);
    const std::string head = "Deflected shape, load case 2, displacements drawn x ";
    ASSERT_EQ(texts[0].text.substr(0, head.size()), head);
    const double shown = std::stod(texts[0].text.substr(head.size()));
    EXPECT_NEAR(shown, magnification, 0.5e-3 * magnification) << texts[0].text;
  }
  EXPECT_EQ(deflected_shape_caption(1, 1234.56), "Deflected shape, load case 1, displacements drawn x 1235");
  EXPECT_EQ(deflected_shape_caption(12, 0.012345), "Deflected shape, load case 12, displacements drawn x 0.01235");
}

TEST(ModelPlots, AHiddenElementIsDrawnByNoPlot) {
  Screen s(256, 50);
  s.ds.show_beam_axes = 1;
  Picture pic(2);
  pic.node(1, 400, 100);
  pic.node(2, 400, 700, 50, 0, 0.1F);
  const std::vector<float> pxyz{0, 0, 0, 0, 0, -600};
  const std::vector<int> pid(12, 0);
  for (ElementKind kind : {pile, frame, connector}) {
    SCOPED_TRACE(element_kind_code(kind));
    toolkit::update_screen(s.g);
    s.p.clear_log();
    const std::vector<ElementRow> rows{member(kind, -1, 1, 2)};
    plot_geometry(s.g, s.ds, pic.sxy, 2, rows, 1);
    plot_deflected_shape(s.g, s.ds, pic.dxy, pic.sxy, 2, rows, 1);
    plot_member_axes(s.g, s.ds, pic.sxy, pxyz, 2, rows);
    plot_numbers(s.g, s.ds, LabelInput{pic.sxy, 2, rows, pid, 0});
    // Only the node numbers: no line, no triad, no element label.
    const platform::Raster r = s.p.snapshot();
    EXPECT_FALSE(s.colour_near(400, 400, s.red(), 3));
    EXPECT_FALSE(s.colour_near(425, 400, s.green(), 3));
    for (const auto& text : s.texts()) EXPECT_TRUE(text.text == "1" || text.text == "2") << text.text;
    EXPECT_EQ(s.texts().size(), 2U);
  }
}

TEST(ModelPlots, ShrinkMovesBothEndsTenPercentUnlessDeflected) {
  Screen s;
  s.ds.shrink_on = 1;
  Picture pic(2);
  pic.node(1, 100, 400);
  pic.node(2, 700, 400);
  const std::vector<ElementRow> rows{member(frame, 1, 1, 2)};
  set_colour_by_name(s.g, "RED");
  plot_geometry(s.g, s.ds, pic.sxy, 2, rows, 1);
  // Each end 10 % of its way to the middle (400): drawn from 130 to 670.
  EXPECT_TRUE(s.colour_near(135, 400, s.red(), 0));
  EXPECT_FALSE(s.colour_near(122, 400, s.red(), 1));
  EXPECT_TRUE(s.colour_near(665, 400, s.red(), 0));
  EXPECT_FALSE(s.colour_near(678, 400, s.red(), 1));
  toolkit::update_screen(s.g);
  s.ds.show_deflected = true;
  plot_geometry(s.g, s.ds, pic.sxy, 2, rows, 1);
  EXPECT_TRUE(s.colour_near(105, 400, s.red(), 0));
}

TEST(ModelPlots, SpringMarkersOnlyStrictlyInsideTheWindow) {
  Screen s(256, 50);
  Picture pic(2);
  pic.node(1, 300, 300);
  pic.node(2, 900, 900);
  const ElementRow spring{ElementKind::spring, 1, {1}};
  ElementRow edge = spring;
  edge.slots[0] = 2;
  const std::vector<ElementRow> rows{spring, edge};
  // The window (100, 100) - (300 + ..): node 1 inside, node 2 outside.
  s.ds.zoom.current_window = toolkit::PlotWindow{100, 100, 500, 500};
  s.ds.zoom.zoom_scale = 950.0F / 400.0F;
  set_colour_by_name(s.g, "RED");
  plot_geometry(s.g, s.ds, pic.sxy, 2, rows, 1);
  EXPECT_TRUE(s.colour_near(200 * s.ds.zoom.zoom_scale, 200 * s.ds.zoom.zoom_scale, s.blue(), 3));
  // On the window's edge: no marker.
  toolkit::update_screen(s.g);
  s.ds.zoom.current_window = toolkit::PlotWindow{300, 100, 700, 500};
  plot_geometry(s.g, s.ds, pic.sxy, 2, rows, 1);
  EXPECT_EQ(s.count(s.blue()), 0);
}

// Screen axes of the Z-X view: screen x = X, screen y = -Z.
constexpr std::array<float, 9> kZxView{1, 0, 0, 0, 0, 1, 0, -1, 0};

TEST(MemberAxes, TriadsOfAVerticalPileAndAHorizontalFrame) {
  Screen s;
  s.ds.view_matrix = kZxView;
  // Pile element from its lower node (z 240, z grows downward) to its upper
  // one; a frame member along X.
  const std::vector<float> pxyz{0, 0, 0, 120, 0, 0, 0, 0, 240, 0, 0, 0};
  Picture pic(4);
  pic.node(1, 400, 100);
  pic.node(2, 400, 700);
  pic.node(3, 100, 800);
  pic.node(4, 700, 800);
  const std::vector<ElementRow> rows{member(pile, 1, 1, 2), member(frame, 2, 3, 4)};
  plot_member_axes(s.g, s.ds, pic.sxy, pxyz, 4, rows);
  const float len = 0.05F * 950.0F;
  struct Expect {
    const char* digit;
    float x, y;
    int colour;
  };
  // Pile: e1 up (-Z), e3 = e1 x X = -Y, e2 = e3 x e1 = +X.
  // Frame: e1 = X, reference Z (not vertical), e3 = X x Z = -Y, e2 = +Z,
  // drawn downward in this view.
  const std::vector<Expect> expected{
      {"1", 400, 400 + len, s.green()}, {"2", 400 + len, 400, s.blue()}, {"3", 400, 400, s.black()},
      {"1", 400 + len, 800, s.green()}, {"2", 400, 800 - len, s.blue()}, {"3", 400, 800, s.black()},
  };
  const auto texts = s.texts();
  ASSERT_EQ(texts.size(), expected.size());
  for (std::size_t k = 0; k < texts.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(texts[k].text, expected[k].digit);
    EXPECT_EQ(texts[k].colour, expected[k].colour);
    ASSERT_TRUE(texts[k].world_known);
    EXPECT_NEAR(texts[k].world_x, expected[k].x, 1e-3);
    EXPECT_NEAR(texts[k].world_y - 0.5 * s.g.font.font_height, expected[k].y, 1e-3);
  }
}

TEST(MemberAxes, NearlyVerticalFrameTakesTheEnginesReference) {
  // 1e-4 sideways over 120: within the engine's vertical tolerance, though
  // |e1_z| is not exactly 1. Its axes are a vertical member's (reference X:
  // e2 = +X), not those of e1 x Z (which would give e2 = +Y).
  const std::vector<float> pxyz{0, 0, 1e-4F, 0, 0, -120};
  const auto axes = member_axes_of(member(frame, 1, 1, 2), pxyz, 2);
  ASSERT_TRUE(axes);
  EXPECT_NEAR(common::rot(axes->r, 1, 0), 1.0, 1e-6);
  EXPECT_NEAR(common::rot(axes->r, 1, 1), 0.0, 1e-6);
  EXPECT_NEAR(common::rot(axes->r, 2, 1), -1.0, 1e-6);
}

TEST(Unplot, RangesAndWholeTypes) {
  struct Case {
    const char* what;
    UnplotMode mode;
    int first, last, step;
    std::vector<int> numbers;  // of the frame rows after the call
  };
  const std::vector<Case> cases{
      {"5 alone", UnplotMode::hide_range, 5, 5, 1, {1, 2, 3, 4, -5, 6}},
      {"2 to 6 step 2", UnplotMode::hide_range, 2, 6, 2, {1, -2, 3, -4, 5, -6}},
      {"5 down to 1 is empty", UnplotMode::hide_range, 5, 1, 1, {1, 2, 3, 4, 5, 6}},
      {"all", UnplotMode::hide_all, 0, 0, 1, {-1, -2, -3, -4, -5, -6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<ElementRow> rows;
    for (int k = 1; k <= 6; ++k) rows.push_back(member(frame, k, 1, 2));
    rows.push_back(member(pile, 5, 1, 2));  // another kind keeps its number
    mark_unplotted_range(rows, frame, c.mode, c.first, c.last, c.step);
    for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(rows[k].number, c.numbers[k]);
    EXPECT_EQ(rows[6].number, 5);
    mark_unplotted_range(rows, frame, UnplotMode::restore_all, 0, 0, 1);
    for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(rows[k].number, static_cast<int>(k) + 1);
  }
}

}  // namespace
}  // namespace zandor::post
