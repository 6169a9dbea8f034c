#include "zandor/post/contour_plots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "zandor/post/testing/post_screen.h"

namespace zandor::post {
namespace {

using testing::Screen;

// Natural coordinates of nodes 1 .. 8.
constexpr double kXi[8] = {1, -1, -1, 1, 0, -1, 0, 1};
constexpr double kEta[8] = {1, 1, -1, -1, 1, 0, -1, 0};

TEST(ContourShapeFunctions, OneAtTheirNodeZeroAtTheOthersSummingToOne) {
  const std::array<int, 9> eight{1, 2, 3, 4, 5, 6, 7, 8, 0};
  const std::array<int, 9> four{1, 2, 3, 4, 0, 0, 0, 0, 0};
  for (const auto* nodes : {&eight, &four}) {
    const int n = (*nodes)[4] == 0 ? 4 : 8;
    for (int j = 0; j < n; ++j) {
      const auto h = shell_shape_functions(kXi[j], kEta[j], *nodes);
      for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(::testing::Message() << n << " nodes, h" << i + 1 << " at node " << j + 1);
        EXPECT_NEAR(h[static_cast<std::size_t>(i)], i == j ? 1.0 : 0.0, 1e-12);
      }
    }
    for (double xi : {-0.9, -0.3, 0.2, 0.77}) {
      for (double eta : {-0.6, 0.1, 0.95}) {
        const auto h = shell_shape_functions(xi, eta, *nodes);
        double sum = 0.0;
        for (double v : h) sum += v;
        EXPECT_NEAR(sum, 1.0, 1e-12) << n << " nodes at " << xi << ", " << eta;
        if (n == 4) {
          // The bilinear functions (1 + xi xi_i)(1 + eta eta_i) / 4.
          for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(h[static_cast<std::size_t>(i)], (1 + xi * kXi[i]) * (1 + eta * kEta[i]) / 4.0, 1e-12);
        }
      }
    }
  }
  // The one-dimensional factors at a point inside.
  EXPECT_DOUBLE_EQ(shape_factor(0.5, -1), 0.25);
  EXPECT_DOUBLE_EQ(shape_factor(0.5, 0), 0.75);
  EXPECT_DOUBLE_EQ(shape_factor(0.5, 1), 0.75);
}

// Serendipity functions reproduce any quadratic of the form a + b xi + c eta
// + d xi eta + e xi^2 + f eta^2 from its nodal values.
TEST(ContourShapeFunctions, EightNodesInterpolateAQuadraticExactly) {
  const std::array<int, 9> eight{1, 2, 3, 4, 5, 6, 7, 8, 0};
  auto q = [](double x, double y) { return 2.0 - x + 3.0 * y + 0.5 * x * y + 1.5 * x * x - 2.0 * y * y; };
  for (double xi : {-0.7, 0.0, 0.45}) {
    for (double eta : {-0.2, 0.8}) {
      const auto h = shell_shape_functions(xi, eta, eight);
      double v = 0.0;
      for (int i = 0; i < 8; ++i) v += h[static_cast<std::size_t>(i)] * q(kXi[i], kEta[i]);
      EXPECT_NEAR(v, q(xi, eta), 1e-12);
    }
  }
}

TEST(ContourBands, BandOfAValue) {
  Screen s;
  s.ds.contour_colours = 5;
  s.ds.contour_levels = {5.0F, 3.0F, 1.0F, 0.0F, -2.0F, -4.0F};
  struct Case {
    float v;
    int band;
  };
  const Case cases[] = {
      {6.0F, 1},   // above level 1: with the highest values
      {5.0F, 1},   {4.0F, 1},
      {3.0F, 1},   // on level 2: the band above it
      {1.0F, 2},   // on level 3
      {0.5F, 3},   {0.0F, 3},  {-1.0F, 4}, {-2.0F, 4},
      {-3.0F, 5},  // below the last used level (the sixth is not used)
  };
  for (const Case& c : cases) EXPECT_EQ(contour_band(s.ds, c.v), c.band) << c.v;
}

TEST(ContourBands, BandColoursOfBothPalettes) {
  Screen small(16), large(256);
  // trunc((k - 1) 14 / 11 + 1) and trunc((k - 1) 234 / 30 + 1).
  const int expected16[] = {1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 13};
  for (int k = 1; k <= 11; ++k) EXPECT_EQ(contour_band_colour(small.ds, k), expected16[k - 1]) << k;
  EXPECT_EQ(contour_band_colour(large.ds, 1), 1);
  EXPECT_EQ(contour_band_colour(large.ds, 2), 8);
  EXPECT_EQ(contour_band_colour(large.ds, 30), 227);
}

struct Legend {
  std::vector<float> levels;
  int zero_index;
  std::vector<std::pair<std::string, float>> labels;  // value label and its tick's x / bar width from x0
  std::vector<std::pair<std::string, float>> deltas;  // text and its x / bar width from x0
};

TEST(ContourLegend, LabelsZeroMarkAndDeltas) {
  const Legend cases[] = {
      // Levels through zero: the end labels over bottom = -2 - |0 - -2| =
      // -4 .. 5, "0" at the fourth level, both deltas.
      {{5, 3, 1, 0, -2},
       4,
       {{"-0.4000E+01", 0.0F}, {"0.5000E+01", 1.0F}, {"0", 1.0F - 3.0F / 5.0F}},
       {{"Pos. delta = 0.2000E+01", 0.55F}, {"Neg. delta = -0.2000E+01", 0.1F}}},
      // All above zero: five labels over 0 .. 10, the positive delta only.
      {{10, 8, 6, 4, 2},
       5,
       {{"0.0000E+00", 0.0F}, {"0.2500E+01", 0.25F}, {"0.5000E+01", 0.5F}, {"0.7500E+01", 0.75F}, {"0.1000E+02", 1.0F}},
       {{"Pos. delta = 0.2000E+01", 0.4F}}},
      // None above zero: five labels over -10 .. 0, the negative delta only.
      {{0, -2, -4, -6, -8},
       0,
       {{"-0.1000E+02", 0.0F},
        {"-0.7500E+01", 0.25F},
        {"-0.5000E+01", 0.5F},
        {"-0.2500E+01", 0.75F},
        {"0.0000E+00", 1.0F}},
       {{"Neg. delta = -0.2000E+01", 0.4F}}},
      // Values of four digits that three would round alike (4337 and 4344).
      {{4337.2F, 2690.4F, 1043.6F, 0.0F, -1646.8F},
       4,
       {{"-0.3294E+04", 0.0F}, {"0.4337E+04", 1.0F}, {"0", 1.0F - 3.0F / 5.0F}},
       {{"Pos. delta = 0.1647E+04", 0.55F}, {"Neg. delta = -0.1647E+04", 0.1F}}},
  };
  for (const Legend& c : cases) {
    SCOPED_TRACE(c.levels[0]);
    Screen s;
    s.ds.contour_colours = 5;
    s.ds.contour_levels = c.levels;
    EXPECT_EQ(contour_zero_index(s.ds), c.zero_index);
    s.p.clear_log();
    draw_contour_legend(s.g, s.ds, "z translation");
    const auto texts = s.texts();
    ASSERT_EQ(texts.size(), c.labels.size() + c.deltas.size() + 1);
    const float w = s.ds.world_height, x0 = 0.07968F * w, bw = 0.6F * w;
    for (std::size_t k = 0; k < c.labels.size(); ++k) {
      SCOPED_TRACE(c.labels[k].first);
      EXPECT_EQ(texts[k].text, c.labels[k].first);
      // Centred over its tick, the leftmost one kept inside the legend.
      const float tick = x0 + c.labels[k].second * bw, width = s.text_world_width(texts[k].text);
      if (texts[k].world_x > 0.01875F * w + 0.01F) {
        EXPECT_NEAR(texts[k].world_x + 0.5F * width, tick, 2.0);
      }
      EXPECT_LT(texts[k].world_x, tick);
      EXPECT_GT(texts[k].world_x + width, tick);
    }
    for (std::size_t k = 0; k < c.deltas.size(); ++k) {
      const auto& t = texts[c.labels.size() + k];
      EXPECT_EQ(t.text, c.deltas[k].first);
      EXPECT_NEAR(t.world_x, x0 + c.deltas[k].second * bw, 0.02);
    }
    EXPECT_EQ(texts.back().text, "z translation");
    // Logged at the top of its font cell, one character height (0.014 W) up.
    EXPECT_NEAR(texts.back().world_y, (0.85 + 0.014) * w, 0.01);
    // Every text ends left of the view-axes square the main menu draws in
    // the corner (from 0.75 W).
    for (const auto& t : texts) EXPECT_LT(t.world_x + s.text_world_width(t.text), 0.75F * w) << t.text;
    // The rightmost box in band 1's colour, the leftmost in the last band's.
    const float yb = (0.92813F - 0.0125F) * w;
    EXPECT_EQ(s.at(x0 + bw - 0.1F * bw, yb), contour_band_colour(s.ds, 1));
    EXPECT_EQ(s.at(x0 + 0.1F * bw, yb), contour_band_colour(s.ds, 5));
  }
}

// One square shell from (x0, y0) to (x0 + a, y0 + a) on the screen; `flip`
// runs its eta axis down the screen, so its cells run clockwise.
struct Shell {
  std::vector<float> sxy;
  int nodes = 8;
  ElementRow row{ElementKind::cap_shell, 1, {}};
  Shell(float x0, float y0, float a, bool flip, int first_node = 1, int shells = 1) {
    nodes = 8 * shells;
    sxy.assign(static_cast<std::size_t>(2 * nodes), 0.0F);
    // Slot k (1 .. 8) holds the node that kContourNodeSlot sends there.
    for (int i = 0; i < 8; ++i) {
      const int node = first_node + i;
      row.slots[static_cast<std::size_t>(kContourNodeSlot[static_cast<std::size_t>(i)] - 1)] = node;
      const auto at = static_cast<std::size_t>(node - 1);
      sxy[at] = x0 + a * static_cast<float>(kXi[i] + 1.0) / 2.0F;
      const float e = static_cast<float>(flip ? -kEta[i] : kEta[i]);
      sxy[static_cast<std::size_t>(nodes) + at] = y0 + a * (e + 1.0F) / 2.0F;
    }
  }
};

// The cap's edges are drawn over the bands in BLACK and a pile under them,
// so the bands read against the cap's outline and the piles; the bands
// cover the pile where the cap lies in front of it.
TEST(ContourPlot, CapOutlineAndPilesOverTheBands) {
  const Shell sh(200.0F, 200.0F, 400.0F, false, 1, 2);
  std::vector<float> sxy = sh.sxy;
  // Node 9 and 10: a pile from the middle of the cap down to below it.
  const int nodes = 10;
  std::vector<float> xy(2 * nodes, 0.0F);
  for (int i = 0; i < 8; ++i) {
    xy[static_cast<std::size_t>(i)] = sxy[static_cast<std::size_t>(i)];
    xy[static_cast<std::size_t>(nodes + i)] = sxy[static_cast<std::size_t>(sh.nodes + i)];
  }
  xy[8] = 400.0F, xy[nodes + 8] = 400.0F;
  xy[9] = 400.0F, xy[nodes + 9] = 100.0F;
  const std::vector<ElementRow> elems{sh.row, ElementRow{ElementKind::pile, 1, {9, 10}}};
  std::vector<float> values(nodes);
  for (int i = 0; i < nodes; ++i) values[static_cast<std::size_t>(i)] = xy[static_cast<std::size_t>(i)] / 100.0F;
  Screen s;
  s.ds.contour_colours = 5;
  s.ds.contour_levels = {6.0F, 5.0F, 4.0F, 3.0F, 2.0F};
  s.ds.contour_regions = 8;
  plot_displacement_contours(s.g, s.ds, xy, nodes, elems, values, "x translation");
  for (const auto& [x, y] : std::vector<std::pair<float, float>>{{200, 400}, {600, 400}, {400, 200}, {400, 600}})
    EXPECT_TRUE(s.colour_near(x, y, s.black())) << "cap edge at " << x << ", " << y;
  EXPECT_TRUE(s.colour_near(400.0F, 150.0F, s.black())) << "the pile below the cap";
  EXPECT_FALSE(s.colour_near(400.0F, 300.0F, s.black(), 0)) << "the pile behind the cap";
  EXPECT_EQ(s.at(500.0F, 500.0F), contour_band_colour(s.ds, contour_band(s.ds, 5.0F))) << "bands inside the outline";
}

// Displacement values rising along screen x: the cells on the right edge
// are in band 1, those on the left in the lowest band, and zoomed or not,
// each screen point keeps its colour.
TEST(ContourPlot, DisplacementCellsByBandZoomedAndNot) {
  for (bool flip : {false, true}) {
    SCOPED_TRACE(flip ? "clockwise cells" : "counter-clockwise cells");
    const Shell sh(200.0F, 200.0F, 400.0F, flip);
    std::vector<float> values(8);
    for (int i = 0; i < 8; ++i) values[static_cast<std::size_t>(i)] = sh.sxy[static_cast<std::size_t>(i)] / 100.0F;
    Screen plain;
    plain.ds.contour_colours = 5;
    plain.ds.contour_levels = {6.0F, 5.0F, 4.0F, 3.0F, 2.0F};
    plain.ds.contour_regions = 8;
    plot_displacement_contours(plain.g, plain.ds, sh.sxy, sh.nodes, std::vector<ElementRow>{sh.row}, values,
                               "x translation");
    // Cell centres 25 in from the edges: values 2.25 .. 5.75.
    EXPECT_EQ(plain.at(575.0F, 400.0F), contour_band_colour(plain.ds, 1));
    EXPECT_EQ(plain.at(225.0F, 400.0F), contour_band_colour(plain.ds, 4));
    EXPECT_EQ(plain.at(425.0F, 400.0F), contour_band_colour(plain.ds, 2));  // 4.25
    EXPECT_EQ(plain.at(100.0F, 400.0F), 0) << "nothing outside the shell";

    // The window 300 .. 775 across x and 350 .. 825 up y at twice the scale.
    Screen zoomed;
    zoomed.ds.contour_colours = 5;
    zoomed.ds.contour_levels = plain.ds.contour_levels;
    zoomed.ds.contour_regions = 8;
    zoomed.ds.zoom.zoom_scale = 2.0F;
    zoomed.ds.zoom.current_window = {300.0F, 350.0F, 775.0F, 825.0F};
    zoomed.ds.show_contour_legend = 0;
    plot_displacement_contours(zoomed.g, zoomed.ds, sh.sxy, sh.nodes, std::vector<ElementRow>{sh.row}, values,
                               "x translation");
    for (float x = 325.0F; x < 600.0F; x += 50.0F) {
      for (float y = 375.0F; y < 600.0F; y += 50.0F) {
        SCOPED_TRACE(::testing::Message() << "world " << x << ", " << y);
        EXPECT_EQ(zoomed.at((x - 300.0F) * 2.0F, (y - 350.0F) * 2.0F), plain.at(x, y));
      }
    }
    // The shell's top edge is at y = 600: above it (plot y 500 ..) nothing;
    // its right edge at x = 600 (plot x 600 ..) likewise.
    EXPECT_EQ(zoomed.at(300.0F, 700.0F), 0);
    EXPECT_EQ(zoomed.at(700.0F, 300.0F), 0);
  }
}

// Sutherland-Hodgman against the window of 0 .. 10 by 0 .. 10 (scale 1):
// a square from (5, 5) to (15, 15) keeps the quarter (5, 5) .. (10, 10),
// whichever way it runs.
TEST(ContourPlot, PolygonClipKeepsTheInsideInEitherOrientation) {
  toolkit::ModelViewState view;
  view.zoom_scale = 1.0F;
  view.current_window = {0.0F, 0.0F, 10.0F, 10.0F};
  auto area = [](const std::vector<PlotPoint>& p) {
    double a = 0.0;
    for (std::size_t k = 0; k < p.size(); ++k) {
      const PlotPoint& u = p[k];
      const PlotPoint& v = p[(k + 1) % p.size()];
      a += static_cast<double>(u.x) * v.y - static_cast<double>(v.x) * u.y;
    }
    return std::fabs(a) / 2.0;
  };
  struct Case {
    const char* what;
    std::vector<PlotPoint> polygon;
    double area;
  };
  const Case cases[] = {
      {"counter-clockwise over a corner", {{5, 5}, {15, 5}, {15, 15}, {5, 15}}, 25.0},
      {"clockwise over a corner", {{5, 5}, {5, 15}, {15, 15}, {15, 5}}, 25.0},
      {"clockwise round the window", {{-5, -5}, {-5, 15}, {15, 15}, {15, -5}}, 100.0},
      {"wholly outside", {{12, 12}, {14, 12}, {14, 14}}, 0.0},
      {"clockwise across one side", {{2, -5}, {2, 5}, {8, 5}, {8, -5}}, 30.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto p = clip_polygon_to_window(view, c.polygon);
    EXPECT_NEAR(area(p), c.area, 1e-4);
    for (const PlotPoint& q : p) {
      EXPECT_TRUE(q.x >= -1e-4F && q.x <= 10.0001F && q.y >= -1e-4F && q.y <= 10.0001F);
    }
  }
}

// Two shells side by side, the first hidden: the second shows its own eight
// stress values (all 5, band 1), not the hidden shell's (all 2).
TEST(ContourPlot, HiddenShellIsSkippedAndTheNextKeepsItsValues) {
  Shell a(100.0F, 300.0F, 200.0F, false, 1, 2);
  Shell b(400.0F, 300.0F, 200.0F, false, 9, 2);
  std::vector<float> sxy(32);
  for (int n = 0; n < 8; ++n) {
    const auto i = static_cast<std::size_t>(n);
    sxy[i] = a.sxy[i];
    sxy[16 + i] = a.sxy[16 + i];
    sxy[8 + i] = b.sxy[8 + i];
    sxy[24 + i] = b.sxy[24 + i];
  }
  a.row.number = -1;
  b.row.number = 2;
  std::vector<float> values(16, 2.0F);
  for (std::size_t k = 8; k < 16; ++k) values[k] = 5.0F;
  Screen s;
  s.ds.contour_colours = 4;
  s.ds.contour_levels = {5.0F, 4.0F, 3.0F, 2.0F};
  plot_stress_contours(s.g, s.ds, sxy, 16, std::vector<ElementRow>{a.row, b.row}, values, " Plate - Mx  ");
  EXPECT_EQ(s.at(200.0F, 400.0F), 0);
  EXPECT_EQ(s.at(500.0F, 400.0F), contour_band_colour(s.ds, 1));
  // Values cut short: the second shell has no record and is not drawn.
  Screen cut;
  cut.ds.contour_colours = 4;
  cut.ds.contour_levels = s.ds.contour_levels;
  plot_stress_contours(cut.g, cut.ds, sxy, 16, std::vector<ElementRow>{a.row, b.row},
                       std::span<const float>(values).first(12), " Plate - Mx  ");
  EXPECT_EQ(cut.at(500.0F, 400.0F), 0);
}

}  // namespace
}  // namespace zandor::post
