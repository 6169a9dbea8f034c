#include "zandor/pre_editors/model_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "view_fixture.h"
#include "zandor/pre_editors/node_pick.h"
#include "zandor/pre_editors/view_controls.h"
#include "zandor/pre_model/load_spring_list.h"

namespace zandor::pre_editors {
namespace {

using testing::set_element;
using testing::set_node;

class ModelView : public testing::Screen {
 protected:
  void fit() {
    pre_model::ModelArrays& a = model().arrays;
    project_model_nodes(plot_.view, a.xyz, a.sxyz, model().counts.nodes);
    set_plot_window(a.sxyz, model().counts.nodes, plot_.layout, 950.0f);
  }
  ScreenPoint at(std::int32_t node) const {
    return {m_->model.arrays.sxyz(node - 1, 0), m_->model.arrays.sxyz(node - 1, 1)};
  }
};

// In the plane view x runs right and y down: the 10 x 10 plan fills 0.77 of
// the height from a margin of 0.05 of it: 0.05 x 950 = 47.5 and
// 47.5 + 0.77 x 950 = 779.0.
TEST_F(ModelView, ThePlanOfTheGroupFillsThePlotFromItsMargin) {
  testing::fill_cap_and_piles(model());
  use_matrix(xy_plane_matrix());
  fit();
  EXPECT_NEAR(at(3).x, 47.5f, 1e-3f);
  EXPECT_NEAR(at(3).y, 779.0f, 1e-3f);
  EXPECT_NEAR(at(2).x, 779.0f, 1e-3f);
  EXPECT_NEAR(at(2).y, 47.5f, 1e-3f);
  // Pile 3 lies under its head.
  EXPECT_NEAR(at(57).x, 47.5f, 1e-3f);
  EXPECT_NEAR(at(57).y, 779.0f, 1e-3f);
}

// The 632 x 448 screen shows the square world 1.41 times as many pixels
// across as down: the model keeps its shape on the pixels. The 10 x 10 cap
// of the plan is a square of pixels, centred across the square plot area,
// and a click on a corner's pixel picks that corner.
TEST_F(ModelView, ASquareCapIsDrawnSquareOnThePixelsAndPicksMapBack) {
  testing::fill_cap_and_piles(model());
  use_matrix(xy_plane_matrix());
  plot_.toggles.pile_cap = 1;
  plot_model(g_, plot_, model());
  const auto pixel = [&](std::int32_t node) {
    return std::pair{toolkit::world_to_device_x(g_, at(node).x), toolkit::world_to_device_y(g_, at(node).y)};
  };
  const auto [x3, y3] = pixel(3);
  const auto [x2, y2] = pixel(2);
  const int width = std::abs(x2 - x3), height = std::abs(y2 - y3);
  EXPECT_GT(height, 300) << "the cap fills the plot's height";
  EXPECT_NEAR(width, height, 1);
  // What was drawn: the cap's outline in class 1.
  const PixelBox b = pixel_box(index_of(1), std::min(x2, x3) - 4, std::min(y2, y3) - 4, std::max(x2, x3) + 4,
                               std::max(y2, y3) + 4);
  EXPECT_NEAR(b.width(), b.height(), 1);
  EXPECT_NEAR(0.5f * (at(2).x + at(3).x), 413.25f, 0.5f) << "centred across the plot's square";
  // Each corner picked at its own pixel, through the pixel's world point.
  for (std::int32_t node : {1, 2, 3, 4}) {
    SCOPED_TRACE(node);
    const auto [px, py] = pixel(node);
    const toolkit::WorldPoint w = toolkit::pixel_to_world(g_, px, py);
    const pre_model::ModelArrays& a = model().arrays;
    EXPECT_EQ(pick_nearest_node(plot_.view, a.xyz, a.sxyz, model().counts.nodes, w.x, w.y, 9), node);
  }
}

// The default view against the same projection and fit done apart in
// double precision from the stored matrix.
TEST_F(ModelView, TheDefaultViewMatchesADoublePrecisionProjection) {
  testing::fill_cap_and_piles(model());
  fit();
  const double v[2][3] = {{0.76631957, -0.64245957, 0.0}, {-0.2196943, -0.26204929, -0.93971503}};
  const std::int32_t n = model().counts.nodes;
  std::vector<double> sx(n), sy(n);
  for (std::int32_t k = 0; k < n; ++k) {
    const double p[3] = {model().arrays.xyz(k, 0), model().arrays.xyz(k, 1), model().arrays.xyz(k, 2)};
    sx[k] = v[0][0] * p[0] + v[0][1] * p[1] + v[0][2] * p[2];
    sy[k] = v[1][0] * p[0] + v[1][1] * p[1] + v[1][2] * p[2];
  }
  const auto [xmin, xmax] = std::minmax_element(sx.begin(), sx.end());
  const auto [ymin, ymax] = std::minmax_element(sy.begin(), sy.end());
  const double rx = *xmax - *xmin, ry = *ymax - *ymin;
  const double s = 0.77 * 950.0 / std::max(rx, ry);
  const double ox = 47.5 - s * *xmin + (ry > rx ? 0.5 * s * (ry - rx) : 0.0);
  const double oy = 47.5 - s * *ymin + (ry > rx ? 0.0 : 0.5 * s * (rx - ry));
  for (std::int32_t k = 0; k < n; ++k) {
    SCOPED_TRACE(k + 1);
    EXPECT_NEAR(at(k + 1).x, ox + s * sx[k], 2e-3);
    EXPECT_NEAR(at(k + 1).y, oy + s * sy[k], 2e-3);
  }
}

// Nodes on one vertical line: the horizontal range counts as 1.0, whose
// middle is put in the middle of the plot, 47.5 + 731.5 / 2 = 413.25.
TEST_F(ModelView, NodesOnOneVerticalLineAreCentred) {
  for (int k = 1; k <= 3; ++k) set_node(model(), k, 4.0f, 5.0f * static_cast<float>(k - 1), 0.0f);
  model().counts.nodes = 3;
  use_matrix(xy_plane_matrix());
  fit();
  const float s = 0.77f * 950.0f / 10.0f;
  for (int k = 1; k <= 3; ++k) EXPECT_NEAR(at(k).x + 0.5f * s, 413.25f, 1e-3f);
  EXPECT_NEAR(at(1).y, 779.0f, 1e-3f);
  EXPECT_NEAR(at(3).y, 47.5f, 1e-3f);
}

TEST_F(ModelView, NoModelLeavesTheScreenClear) {
  testing::fill_cap_and_piles(model());
  plot_model(g_, plot_, model());
  ASSERT_GT(drawn_in(0, 950, 0, 950), 0);
  model().model_present = false;
  plot_model(g_, plot_, model());
  EXPECT_EQ(drawn_in(0, 950, 0, 950), 0);
}

// The plan of the cap: its eight edges in the base colour, at a quarter and
// three quarters of each side (away from the node markers).
TEST_F(ModelView, TheCapShellDrawsItsEightEdges) {
  testing::fill_cap_and_piles(model());
  use_matrix(xy_plane_matrix());
  plot_model(g_, plot_, model());
  const int base = index_of(1);
  // Corner 3 at the left and bottom of the plan's drawing, corner 2 at its
  // right and top (y runs down).
  const float left = at(3).x, right = at(2).x, bottom = at(2).y, top = at(3).y;
  const float x1 = left + 0.25f * (right - left), x3 = left + 0.75f * (right - left);
  const float y1 = bottom + 0.25f * (top - bottom), y3 = bottom + 0.75f * (top - bottom);
  const ScreenPoint edges[] = {{x1, bottom}, {x3, bottom}, {right, y1}, {right, y3},
                               {x1, top},    {x3, top},    {left, y1},  {left, y3}};
  for (const ScreenPoint& e : edges) {
    SCOPED_TRACE(::testing::Message() << e.x << ", " << e.y);
    EXPECT_TRUE(index_near(base, e.x, e.y));
  }
  // A 4-node shell (mid-side places empty) keeps its four sides.
  set_element(model(), 1, ElementKind::cap_shell, 1, {1, 0, 2, 0, 4, 0, 3, 0, 7});
  plot_model(g_, plot_, model());
  for (const ScreenPoint& e : edges) EXPECT_TRUE(index_near(base, e.x, e.y));
  // The cap switched off draws none of them.
  plot_.toggles.pile_cap = -1;
  plot_model(g_, plot_, model());
  for (const ScreenPoint& e : edges) EXPECT_FALSE(index_near(base, e.x, e.y));
}

// Columns of the base colour along the row of a horizontal pier member.
struct Extent {
  int first = -1, last = -1;
};

TEST_F(ModelView, ShrinkingDrawsNinetyPercentOfALine) {
  // Both nodes fully fixed, so no marker touches the line.
  set_node(model(), 1, 0.0f, 0.0f, 0.0f, 0);
  set_node(model(), 2, 10.0f, 0.0f, 0.0f, 0);
  set_element(model(), 1, ElementKind::pier_member, 1, {1, 2});
  model().counts.nodes = 2;
  model().counts.elements = 1;
  model().model_present = true;
  use_matrix(xy_plane_matrix());
  const auto extent = [&] {
    plot_model(g_, plot_, model());
    const int row = toolkit::world_to_device_y(g_, model().arrays.sxyz(0, 1));
    Extent e;
    for (int c = 0; c < g_.device.pixel_width; ++c)
      if (p_.pixel(c, row) == index_of(1)) {
        if (e.first < 0) e.first = c;
        e.last = c;
      }
    return e;
  };
  const Extent whole = extent();
  plot_.view.shrink = 1;
  const Extent shrunk = extent();
  // 47.5 to 779.0 whole; each end a tenth of 365.75 toward the middle.
  EXPECT_EQ(whole.first, toolkit::world_to_device_x(g_, 47.5f));
  EXPECT_EQ(whole.last, toolkit::world_to_device_x(g_, 779.0f));
  EXPECT_NEAR(shrunk.first, toolkit::world_to_device_x(g_, 84.075f), 1);
  EXPECT_NEAR(shrunk.last, toolkit::world_to_device_x(g_, 742.425f), 1);
}

TEST_F(ModelView, FullyFixedNodesHaveNoMarker) {
  set_node(model(), 1, 0.0f, 0.0f, 0.0f, 1);  // one free degree of freedom
  set_node(model(), 2, 10.0f, 10.0f, 0.0f, 0);
  model().counts.nodes = 2;
  model().model_present = true;
  use_matrix(xy_plane_matrix());
  plot_model(g_, plot_, model());
  const ScreenPoint free = at(1), fixed = at(2);
  EXPECT_GT(drawn_in(free.x - 10.0f, free.x + 10.0f, free.y - 10.0f, free.y + 10.0f), 0);
  EXPECT_EQ(drawn_in(fixed.x - 10.0f, fixed.x + 10.0f, fixed.y - 10.0f, fixed.y + 10.0f), 0);
}

// Node 12345 reads "12345": its label is the text drawn apart at the
// label's place, and not the asterisks of a five-column field.
TEST_F(ModelView, NodeNumbersKeepAllTheirDigits) {
  constexpr std::int32_t n = 12345;
  for (std::int32_t k = 1; k <= n; ++k) set_node(model(), k, k == 1 ? 10.0f : 0.0f, k == 2 ? 10.0f : 5.0f, 0.0f, 0);
  set_node(model(), n, 5.0f, 5.0f, 0.0f);
  model().counts.nodes = n;
  model().counts.cap_pier_nodes = 9;
  model().model_present = true;
  plot_.toggles.pile_node_numbers = 1;
  use_matrix(xy_plane_matrix());
  plot_model(g_, plot_, model());
  const ScreenPoint p = to_display(plot_.view, model().arrays.sxyz(n - 1, 0), model().arrays.sxyz(n - 1, 1));
  const float x = p.x + plot_.view.label_offset, y = p.y + plot_.view.label_offset;
  const float w = 6.0f * g_.layout.char_width, h = 1.2f * g_.layout.font_height;
  const auto pixels = [&] {
    std::vector<int> out;
    for (int r = toolkit::world_to_device_y(g_, y + h); r <= toolkit::world_to_device_y(g_, y - 0.2f * h); ++r)
      for (int c = toolkit::world_to_device_x(g_, x); c <= toolkit::world_to_device_x(g_, x + w); ++c)
        out.push_back(p_.pixel(c, r));
    return out;
  };
  const std::vector<int> drawn = pixels();
  const auto reference = [&](const char* text) {
    toolkit::update_screen(g_);
    toolkit::set_char_height(g_, 0.013f * 950.0f);
    toolkit::set_class_colour(g_, 2);
    toolkit::draw_text(g_, x, y, text);
    return pixels();
  };
  EXPECT_EQ(drawn, reference("12345"));
  EXPECT_NE(drawn, reference("*****"));
}

class Arrows : public ModelView {
 protected:
  // Class-3 columns on the row through the display point.
  Extent arrow_row(ScreenPoint p) const {
    const int row = toolkit::world_to_device_y(g_, p.y);
    Extent e;
    for (int c = 0; c < g_.device.pixel_width; ++c)
      if (p_.pixel(c, row) == index_of(3)) {
        if (e.first < 0) e.first = c;
        e.last = c;
      }
    return e;
  }
  void two_nodes() {
    set_node(model(), 1, 0.0f, 0.0f, 0.0f, 0);
    set_node(model(), 2, 10.0f, 10.0f, 0.0f, 0);
    model().counts.nodes = 2;
    use_matrix(xy_plane_matrix());
    fit();
    toolkit::update_screen(g_);
  }
  float reference = 0.07f * 0.77f * 950.0f;
};

// A negative X force: its shaft runs from the node toward +X, the node
// being the tip. The smaller force, 1 % of the larger, is drawn at 20 %.
TEST_F(Arrows, ASmallForceIsDrawnAtAFifthAndTheTipIsAtTheNode) {
  two_nodes();
  model().arrays.load(0, 0) = -100.0f;
  model().arrays.load(1, 0) = -1.0f;
  plot_load_arrows(g_, plot_, model().arrays.sxyz, 2, model().arrays.load);
  const ScreenPoint p1 = at(1), p2 = at(2);
  const Extent big = arrow_row(p1), small = arrow_row(p2);
  EXPECT_EQ(big.first, toolkit::world_to_device_x(g_, p1.x));
  EXPECT_NEAR(big.last, toolkit::world_to_device_x(g_, p1.x + reference), 1);
  EXPECT_EQ(small.first, toolkit::world_to_device_x(g_, p2.x));
  EXPECT_NEAR(small.last, toolkit::world_to_device_x(g_, p2.x + 0.2f * reference), 1);
}

TEST_F(Arrows, APositiveForcePointsTheOtherWay) {
  two_nodes();
  model().arrays.load(0, 0) = 50.0f;
  plot_load_arrows(g_, plot_, model().arrays.sxyz, 2, model().arrays.load);
  const Extent e = arrow_row(at(1));
  // The node lies at the plot's left margin; the shaft runs off to the left
  // of it and only the tip is in view.
  EXPECT_EQ(e.last, toolkit::world_to_device_x(g_, at(1).x));
}

// Moments alone, drawn from the list of the current case by the redraw.
TEST_F(Arrows, MomentsAloneDrawTheirArrows) {
  set_node(model(), 1, 0.0f, 0.0f, 0.0f, 0);
  set_node(model(), 2, 10.0f, 10.0f, 0.0f, 0);
  model().counts.nodes = 2;
  model().counts.cap_pier_nodes = 2;
  model().model_present = true;
  model().control.load_cases = 1;
  model().counts.current_load_case = 1;
  plot_.toggles.loads = 1;
  testing::Quiet quiet;
  pre_model::put_node_load(model().load_list, 1, 2, {0, 0, 0, -30.0f, 0, 0}, pre_model::PutMode::overwrite, quiet);
  use_matrix(xy_plane_matrix());
  plot_model(g_, plot_, model());
  const Extent e = arrow_row(at(2));
  // The shaft of Mx < 0 runs from node 2 toward +X, the full reference length.
  EXPECT_EQ(e.first, toolkit::world_to_device_x(g_, at(2).x));
  EXPECT_NEAR(e.last, toolkit::world_to_device_x(g_, at(2).x + reference), 1);
}

TEST_F(ModelView, SpringAndBearingMarkersOnTheirNodes) {
  testing::fill_cap_and_piles(model());
  use_matrix(xy_plane_matrix());
  testing::Quiet quiet;
  pre_model::put_node_spring(model().load_list, 7, {100.0f, 0, 0, 0, 0, 0}, pre_model::PutMode::overwrite, quiet);
  // A spring on a pile node is marked only in column-analysis mode.
  pre_model::put_node_spring(model().load_list, 20, {100.0f, 0, 0, 0, 0, 0}, pre_model::PutMode::overwrite, quiet);
  const std::int32_t bearings[] = {2};
  plot_model(g_, plot_, model(), bearings);
  const int spring = index_of(spring_marker_class), bearing = index_of(bearing_marker_class);
  EXPECT_TRUE(index_near(spring, 413.25f, 413.25f));
  EXPECT_TRUE(index_near(bearing, at(2).x, at(2).y));
  EXPECT_EQ(model().counts.springs, 1);
  model().structure.column_analysis = 1;
  plot_model(g_, plot_, model(), bearings);
  EXPECT_EQ(model().counts.springs, 2);
  plot_.toggles.spring_markers = -1;
  plot_.toggles.bearing_pads = 0;
  plot_model(g_, plot_, model(), bearings);
  EXPECT_FALSE(index_near(spring, 413.25f, 413.25f));
  EXPECT_FALSE(index_near(bearing, at(2).x, at(2).y));
}

// The name and date are drawn once per redraw, after the model and its
// numbers, so that nothing of the model crosses them.
TEST_F(ModelView, TheStampIsDrawnOnceAndLast) {
  testing::fill_cap_and_piles(model());
  model().texts.file_name = "/jobs/pier2.in";
  plot_.toggles.element_numbers = 1;
  plot_model(g_, plot_, model());
  std::vector<std::string> texts;
  for (const platform::LogEntry& e : p_.log())
    if (e.kind == platform::LogKind::text) texts.push_back(e.text);
  ASSERT_GT(texts.size(), 1u);  // the element numbers came first
  const auto stamps = std::count_if(texts.begin(), texts.end(),
                                    [](const std::string& t) { return t.find("14/12/2026") != std::string::npos; });
  EXPECT_EQ(stamps, 1);
  EXPECT_EQ(texts.back().substr(0, 20), "pier2.in 14/12/2026 ");
}

// Zoomed on the plan's top edge (window 0 to 200 across, 600 to 800 up:
// 4.75 times), the cap's edge at y = 779 would come to 850 on the display,
// inside the strip above the fitted model (798 to 950) where node
// information stands: the strip stays empty and the rest of the model is
// drawn below it.
TEST_F(ModelView, AZoomedViewLeavesTheInformationStripClear) {
  testing::fill_cap_and_piles(model());
  use_matrix(xy_plane_matrix());
  const toolkit::ScreenLayout& l = g_.layout;
  const auto strip = [&] { return drawn_in(l.info_x1, l.info_x2, l.info_y1 + 2.0f, l.info_y2); };
  plot_model(g_, plot_, model());
  EXPECT_EQ(strip(), 0);
  zoom_stack(plot_.view, ZoomOperation::push, 0.0f, 800.0f, 200.0f, 600.0f);
  ASSERT_NEAR(plot_.view.zoom_scale, 4.75f, 1e-4f);
  plot_model(g_, plot_, model());
  EXPECT_EQ(strip(), 0);
  // The cap's left edge runs up to the strip, 4.75 times as far from the
  // window's left side as on the whole view.
  const float left = to_display(plot_.view, at(3).x, 0.0f).x;
  EXPECT_NEAR(left, 4.75f * at(3).x, 1e-2f);
  EXPECT_TRUE(index_near(index_of(1), left, 400.0f));
  EXPECT_TRUE(index_near(index_of(1), left, l.info_y1 - 10.0f));
}

TEST(Stamp, NameDateAndRoomForLongNames) {
  const platform::LocalDateTime t{2026, 3, 5, 9, 30, 0, 0};
  struct Case {
    const char* name;
    const char* expected;
  };
  const Case cases[] = {
      {"/home/eng/jobs/pier2.in", "pier2.in  5/ 3/2026"},
      {"C:\\jobs\\pier2.in", "pier2.in  5/ 3/2026"},
      {"", "  5/ 3/2026"},
      // 32 characters of the name leave one blank and the ten of the date.
      {"/a/abcdefghijklmnopqrstuvwxyz0123456789.in", "abcdefghijklmnopqrstuvwxyz012345  5/ 3/2026"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string expected = c.expected;
    expected.resize(43, ' ');
    EXPECT_EQ(stamp_text(c.name, t), expected);
  }
}

}  // namespace
}  // namespace zandor::pre_editors
