/*
 * Tests the drawing primitives on a headless raster: polygon fills, line styles and their masks,
 * the world-to-device mapping, class colours, clipped and zoomed lines, markers, text placement
 * and integer labels. The Raster fixture selects transformation 2, which maps the whole 632 x 448
 * area to a world of one unit per pixel, so at() reads a pixel by world coordinates. Tests that
 * need the 950 x 950 world switch to transformation 1. Drawing calls write palette indexes into
 * the platform's raster, and the tests sample them through pixel or count them through snapshot.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "zandor/platform/headless.h"
#include "zandor/toolkit/graphics.h"
#include "zandor/toolkit/screen_layout.h"

namespace zandor::toolkit {
namespace {

// A fill index kept apart from the background 0 and from the other indexes the tests draw in.
constexpr int fill_index = 9;

// A 632 x 448 graphics area (no arguments) with transformation 2 showing a
// world of one unit per pixel, y upward: world (x, y) is pixel (x, 447 - y).
class Raster : public ::testing::Test {
 protected:
  // The update_screen at the end leaves every pixel at index 0, so each test starts on a blank
  // raster.
  Raster() : p_(options()), g_(p_, ProgramKind::pre_processor) {
    init_graphics_window(g_, 950.0f, 950.0f);
    // set_viewport can clamp its bounds in place, as the right-half case below shows, so they are
    // passed as variables.
    float x1 = 0.0f, x2 = 1.0f, y1 = 0.0f, y2 = 1.0f;
    set_viewport(g_, 2, x1, x2, y1, y2);
    set_world_window(g_, 2, 0.0f, 631.0f, 0.0f, 447.0f);
    select_transform(g_, 2);
    update_screen(g_);
  }
  static platform::HeadlessOptions options() {
    platform::HeadlessOptions o;
    o.arguments = {"Zandor_gen"};
    return o;
  }
  // World y 0 is row 447, so a world point is flipped into its pixel row.
  int at(int wx, int wy) const { return p_.pixel(wx, 447 - wy); }
  long count(int index) const {
    long n = 0;
    const auto raster = p_.snapshot();
    for (auto v : raster.pixels()) n += v == index;
    return n;
  }
  // Sets the fill colour first, so gfa draws in fill_index.
  void fill(const std::vector<float>& x, const std::vector<float>& y) {
    set_fill_colour(g_, fill_index);
    gfa(g_, x, y);
  }

  platform::HeadlessPlatform p_;
  Graphics g_;
};

TEST_F(Raster, GfaSquareFillsEveryRowAndTheOutline) {
  fill({100, 200, 200, 100}, {100, 100, 200, 200});
  // Corners 100 and 200 are both drawn, so each side spans 101 pixels and the square holds 10201.
  EXPECT_EQ(count(fill_index), 101L * 101L);
  for (int y = 100; y <= 200; y += 25) {
    SCOPED_TRACE(y);
    EXPECT_EQ(at(100, y), fill_index);
    EXPECT_EQ(at(150, y), fill_index);
    EXPECT_EQ(at(200, y), fill_index);
    EXPECT_EQ(at(99, y), 0);
    EXPECT_EQ(at(201, y), 0);
  }
  EXPECT_EQ(at(150, 99), 0);
  EXPECT_EQ(at(150, 201), 0);
  EXPECT_EQ(g_.pen.line_style, 1);
}

TEST_F(Raster, GfaTriangleCoversItsArea) {
  fill({100, 300, 200}, {100, 100, 300});
  EXPECT_EQ(at(200, 166), fill_index);
  EXPECT_EQ(at(110, 290), 0);
  // The points beside the apex lie outside the two sloped edges.
  EXPECT_EQ(at(290, 290), 0);
  // Area 0.5 x 200 x 200; the outline adds at most about one pixel per unit of perimeter.
  EXPECT_NEAR(static_cast<double>(count(fill_index)), 20000.0, 700.0);
}

TEST_F(Raster, GfaConcavePolygonLeavesTheNotchEmpty) {
  // A U: two arms rising from a base, the notch between them open at the top.
  fill({100, 300, 300, 250, 250, 150, 150, 100}, {100, 100, 300, 300, 150, 150, 300, 300});
  EXPECT_EQ(at(125, 250), fill_index);
  EXPECT_EQ(at(275, 250), fill_index);
  EXPECT_EQ(at(200, 125), fill_index);
  EXPECT_EQ(at(200, 250), 0);
  EXPECT_EQ(at(200, 160), 0);
  // Area 200 x 200 less the 100 x 150 notch.
  EXPECT_NEAR(static_cast<double>(count(fill_index)), 25000.0, 1000.0);
}

TEST_F(Raster, GfaTakesAPolygonOfManyPoints) {
  // A circle of radius 200 as 150 points: area 0.5 x 150 x r^2 x sin(2 pi / 150).
  const int n = 150;
  const double r = 200.0;
  std::vector<float> x, y;
  for (int k = 0; k < n; ++k) {
    const double a = 2.0 * std::numbers::pi * k / n;
    x.push_back(static_cast<float>(300.0 + r * std::cos(a)));
    y.push_back(static_cast<float>(220.0 + r * std::sin(a)));
  }
  fill(x, y);
  const double area = 0.5 * n * r * r * std::sin(2.0 * std::numbers::pi / n);
  // The polygon's area is about 125,600, so a 1 % tolerance is about 1,256 pixels.
  EXPECT_NEAR(static_cast<double>(count(fill_index)), area, 0.01 * area);
  EXPECT_EQ(at(300, 220), fill_index);
  EXPECT_EQ(at(300 + 190, 220), fill_index);
  EXPECT_EQ(at(300, 220 - 195), fill_index);
  // This point lies 145 x 1.414 = 205 from the centre, past the radius of 200.
  EXPECT_EQ(at(300 + 145, 220 + 145), 0);
}

TEST_F(Raster, GfaFarOffTheScreenDrawsNothingAndReturns) {
  // Coordinates of 1e12 must be drawn without failing; this triangle covers the whole area.
  fill({-1.0e12f, 1.0e12f, 0.0f}, {-1.0e12f, -1.0e12f, 1.0e12f});
  fill({2000, 3000, 2500}, {2000, 2000, 3000});
  EXPECT_EQ(count(fill_index) > 0, true);  // the huge triangle covers the area
  // Clearing first isolates the triangle lying wholly off the area, which must leave every pixel
  // at 0.
  update_screen(g_);
  fill({2000, 3000, 2500}, {2000, 2000, 3000});
  EXPECT_EQ(count(fill_index), 0);
}

TEST_F(Raster, LineStylesSetThePlatformMask) {
  struct Case {
    const char* what;
    int before;
    int code;
    std::uint16_t mask;
  };
  const Case cases[] = {
      {"0 is solid", 2, 0, 0xFFFF}, {"1 solid", 2, 1, 0xFFFF}, {"2", 1, 2, 0xF0F0},
      {"3", 1, 3, 0xC0C0},          {"4", 1, 4, 0x8080},       {"5 after 2 stays dashed", 2, 5, 0xF0F0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Setting the earlier style first fixes the mask each case starts from, so a code that leaves
    // the mask alone shows that earlier mask.
    set_line_style(g_, c.before);
    set_line_style(g_, c.code);
    EXPECT_EQ(p_.line_mask(), c.mask);
    EXPECT_EQ(g_.pen.line_style, c.code);
  }
}

TEST_F(Raster, DashedLineDrawsFourOnFourOff) {
  set_line_style(g_, 2);
  set_line_colour(g_, 5);
  const float x[2] = {10, 41};
  const float y[2] = {50, 50};
  draw_polyline(g_, x, y);
  for (int k = 0; k < 32; ++k) {
    SCOPED_TRACE(k);
    // Mask 0xF0F0 gives runs from the line's start: columns 10 to 13 drawn, 14 to 17 blank, and so
    // on up to 41.
    EXPECT_EQ(at(10 + k, 50), (k / 4) % 2 == 0 ? 5 : 0);
  }
}

TEST_F(Raster, WorldToDeviceAtTheCorners) {
  select_transform(g_, 1);  // the 950 x 950 world on the whole area
  EXPECT_EQ(world_to_device_x(g_, 0.0f), 0);
  EXPECT_EQ(world_to_device_x(g_, 950.0f), 631);
  EXPECT_EQ(world_to_device_y(g_, 0.0f), 447);
  EXPECT_EQ(world_to_device_y(g_, 950.0f), 0);
  EXPECT_EQ(world_to_device_x(g_, 475.0f), 315);  // 631 / 2 truncated
  const auto a = pixel_to_world(g_, 0, 447);
  EXPECT_FLOAT_EQ(a.x, 0.0f);
  EXPECT_FLOAT_EQ(a.y, 0.0f);
  EXPECT_EQ(a.transform, 1);
  const auto b = pixel_to_world(g_, 631, 0);
  EXPECT_FLOAT_EQ(b.x, 950.0f);
  EXPECT_FLOAT_EQ(b.y, 950.0f);
  // The right half of the area: viewport columns 315.5 to 631.
  float x1 = 0.5f, x2 = 1.5f, y1 = -0.5f, y2 = 1.0f;
  // The bounds are clamped to 0..1, so x2 becomes 1.0 and y1 becomes 0.0. The viewport then starts
  // at 0.5 x 631 = 315.5, which truncates to column 315.
  set_viewport(g_, 3, x1, x2, y1, y2);
  EXPECT_EQ(x2, 1.0f);
  EXPECT_EQ(y1, 0.0f);
  set_world_window(g_, 3, 0.0f, 100.0f, 0.0f, 100.0f);
  select_transform(g_, 3);
  EXPECT_EQ(world_to_device_x(g_, 0.0f), 315);
  EXPECT_EQ(world_to_device_x(g_, 100.0f), 631);
  // Numbers outside 0 to 4 change nothing.
  select_transform(g_, 7);
  EXPECT_EQ(g_.transforms.current, 3);
}

TEST(ClassColour, CodesMapToPaletteIndexes) {
  struct Case {
    int code;
    int index16;
    int index236;
  };
  // Codes 0 to 5 have their own index in each palette size, and 6 and -1 both give the index of
  // code 1.
  const Case cases[] = {{0, 15, 235}, {1, 1, 1},   {2, 7, 116}, {3, 14, 234},
                        {4, 11, 165}, {5, 0, 0},   {6, 1, 1},   {-1, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(class_colour_index(c.code, 16), c.index16);
    EXPECT_EQ(class_colour_index(c.code, 236), c.index236);
  }
}

TEST_F(Raster, SetClassColourSetsAllFourPens) {
  g_.roles.palette_size = 16;
  // The code is looked up with the palette_size set just above and applied to the text, line, fill
  // and marker pens alike.
  set_class_colour(g_, 0);
  EXPECT_EQ(g_.pen.text_colour, 15);
  EXPECT_EQ(g_.pen.line_colour, 15);
  EXPECT_EQ(g_.pen.fill_colour, 15);
  EXPECT_EQ(g_.pen.marker_colour, 15);
  set_class_colour(g_, 1);
  EXPECT_EQ(g_.pen.fill_colour, 1);
}

// Plot window (0, 0)-(200, 100) zoomed by 2: the window fills (0, 0)-(400, 200).
TEST_F(Raster, ClippedLines) {
  struct Case {
    const char* what;
    float f;
    PlotWindow window;
    float x1, y1, x2, y2;
    std::vector<std::pair<int, int>> drawn;      // world points of the 1:1 transform
    std::vector<std::pair<int, int>> not_drawn;
  };
  const PlotWindow w{0.0f, 0.0f, 200.0f, 100.0f};
  // At zoom 1 the line is drawn as given, past the window. At zoom 2 it is cut to the plot window
  // and the window is stretched to twice its size. For example, world (100, 50) on the crossing
  // line lands at (200, 100). In the steep case, y 50 on the line is x 1000.5, which maps to (1,
  // 100).
  const Case cases[] = {
      {"no zoom: drawn unclipped and unmapped", 1.0f, w, 150, 50, 350, 50, {{151, 50}, {349, 50}}, {{352, 50}}},
      {"wholly left of the window", 2.0f, w, -50, 10, -10, 90, {}, {}},
      {"crossing the left edge: cut and scaled", 2.0f, w, -50, 50, 100, 50, {{0, 100}, {200, 100}},
       {{202, 100}}},
      {"vertical at x = 0: clipped by y", 2.0f, w, 0, -50, 0, 150, {{0, 0}, {0, 100}, {0, 200}}, {{0, 203}}},
      {"first end at x = 0, second past the right edge", 2.0f, w, 0, 0, 300, 150, {{0, 0}, {200, 100}, {399, 199}},
       {{450, 225}, {500, 250}}},
      {"steep line far from the origin", 2.0f, PlotWindow{1000.0f, 0.0f, 1200.0f, 100.0f}, 1000, 0, 1005, 500,
       {{1, 100}, {2, 190}}, {{9, 190}, {10, 200}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    update_screen(g_);
    ModelViewState view;
    view.zoom_scale = c.f;
    view.current_window = c.window;
    set_line_colour(g_, 5);
    // The last argument is the line class, which also sets the line style, as the next test shows.
    draw_clipped_line(g_, view, c.x1, c.y1, c.x2, c.y2, 1);
    if (c.drawn.empty()) {
      EXPECT_EQ(count(5), 0);
    }
    for (auto [x, y] : c.drawn) {
      // Within a pixel of the point.
      bool hit = false;
      for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) hit = hit || at(x + dx, y + dy) == 5;
      }
      EXPECT_TRUE(hit) << x << "," << y;
    }
    for (auto [x, y] : c.not_drawn) EXPECT_NE(at(x, y), 5) << x << "," << y;
  }
}

TEST_F(Raster, ClippedLineStyleFollowsItsClass) {
  struct Case {
    int line_class;
    int style;
  };
  // Classes 1 to 5 take their own number as style; 0 and negative classes take 3, and 6 takes 0.
  const Case cases[] = {{1, 1}, {4, 4}, {5, 5}, {0, 3}, {-2, 3}, {6, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line_class);
    ModelViewState view;
    draw_clipped_line(g_, view, 10, 10, 20, 20, c.line_class);
    EXPECT_EQ(g_.pen.line_style, c.style);
  }
}

TEST_F(Raster, CrossMarkerArmsAndCircleMarker) {
  set_marker_colour(g_, 6);
  set_line_colour(g_, 3);
  set_line_style(g_, 2);
  set_marker_kind(g_, 2);
  set_marker_size(g_, 20.0f);  // h = 0.5 x 7.6 x 20 = 76
  const float x[1] = {300};
  const float y[1] = {200};
  draw_polymarker(g_, x, y);
  EXPECT_EQ(at(300, 200 + 95), 6);  // vertical arm 1.25 h
  EXPECT_EQ(at(300, 200 - 95), 6);
  EXPECT_NE(at(300, 200 + 97), 6);
  EXPECT_EQ(at(300 + 76, 200), 6);  // horizontal arm h
  EXPECT_NE(at(300 + 78, 200), 6);
  EXPECT_EQ(g_.pen.line_colour, 3);
  EXPECT_EQ(g_.pen.line_style, 2);
  // The marker's arms leave the line pen's colour, style and mask as they were set.
  EXPECT_EQ(p_.line_mask(), 0xF0F0);

  update_screen(g_);
  // The size 0.4 becomes factor 20, 50 times the given size, and the kind switches to 1, which
  // draws a circle.
  draw_sized_marker(g_, 300, 200, 0.4f);  // factor 20: a circle of radius 76
  EXPECT_EQ(g_.pen.marker_kind, 1);
  EXPECT_EQ(g_.pen.marker_size_factor, 20.0f);
  EXPECT_EQ(at(300 + 76, 200), 6);
  EXPECT_EQ(at(300, 200 - 76), 6);
  // The circle is hollow, so its centre stays at 0.
  EXPECT_EQ(at(300, 200), 0);
}

TEST(IntLabel, TextOfTheIntegerPart) {
  struct Case {
    float value;
    const char* text;
  };
  // The fraction is dropped, and a negative value that truncates to zero prints 0, while -3 prints
  // one star. From 100000 up the text is five stars, so it never passes five characters.
  const Case cases[] = {{7.9f, "7"},       {123.4f, "123"},    {-3.0f, "*"},    {12.0f, "12"},
                        {9999.9f, "9999"}, {44500.0f, "44500"}, {0.2f, "0"},    {1.0e12f, "*****"},
                        {123456.0f, "*****"},
                        {-0.5f, "0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(int_label_text(c.value), c.text);
  }
}

TEST_F(Raster, TextStandsOnItsLowerLeftCorner) {
  select_transform(g_, 1);
  set_char_height(g_, 0.0156f * 950.0f);  // cell of 14 pixels, capitals 7 high
  set_text_colour(g_, 5);
  draw_text(g_, 475.0f, 475.0f, "EEE");
  const int col = world_to_device_x(g_, 475.0f);
  const int row = world_to_device_y(g_, 475.0f);
  int top = 1 << 30, bottom = -1, left = 1 << 30, right = -1;
  const auto r = p_.snapshot();
  for (int yy = 0; yy < r.height(); ++yy)
    for (int xx = 0; xx < r.width(); ++xx)
      if (r.at(xx, yy) == 5) {
        top = std::min(top, yy);
        bottom = std::max(bottom, yy);
        left = std::min(left, xx);
        right = std::max(right, xx);
      }
  // The ink's lowest row is the row of the given point, and the capitals rise about 7 rows above
  // it.
  EXPECT_NEAR(bottom, row, 1);
  EXPECT_NEAR(bottom - top, 7, 1);
  EXPECT_GE(left, col);
  EXPECT_NEAR(right - left, 3 * 7, 6);  // about three character widths
}

TEST_F(Raster, RectangleUpdateAndEnd) {
  draw_rectangle(g_, 100, 100, 120, 110, 9);
  // Corners are inclusive: 21 columns by 11 rows.
  EXPECT_EQ(count(9), 21L * 11L);
  update_screen(g_);
  // update_screen clears all 632 x 448 pixels to 0.
  EXPECT_EQ(count(0), 632L * 448L);
  end_graphics(g_);
  // end_graphics puts the mask back to solid.
  EXPECT_EQ(p_.line_mask(), 0xFFFF);
}

TEST(ScaleByAspect, LeavesTheValue) {
  float v = 12.5f;
  // A value passed in comes back as 12.5, unchanged.
  scale_by_aspect(v);
  EXPECT_EQ(v, 12.5f);
}

}  // namespace
}  // namespace zandor::toolkit
