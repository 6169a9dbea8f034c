#include "zandor/post/member_plots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "zandor/post/testing/post_screen.h"

namespace zandor::post {
namespace {

using testing::Screen;

using enum ElementKind;

ElementRow member(ElementKind kind, int number, int i, int j) { return ElementRow{kind, number, {i, j}}; }

// Members k = 0, 1, ... run across the screen at y = 100 + 100 k, from
// x = 100 to 600: node 2k + 1 at the left end, 2k + 2 at the right.
struct Rows {
  std::vector<float> sxy;
  std::vector<ElementRow> elems;
  int nodes = 0;
  explicit Rows(const std::vector<std::pair<ElementKind, int>>& kind_and_number) {
    nodes = 2 * static_cast<int>(kind_and_number.size());
    sxy.assign(static_cast<std::size_t>(2 * nodes), 0.0F);
    int k = 0;
    for (const auto& [kind, number] : kind_and_number) {
      const auto a = static_cast<std::size_t>(2 * k), n = static_cast<std::size_t>(nodes);
      sxy[a] = 100.0F;
      sxy[a + 1] = 600.0F;
      sxy[n + a] = sxy[n + a + 1] = y(k);
      elems.push_back(member(kind, number, 2 * k + 1, 2 * k + 2));
      ++k;
    }
  }
  static float y(int k) { return 100.0F + 100.0F * static_cast<float>(k); }
};

TEST(MemberPlot, LevelColoursOfBothPalettes) {
  struct Case {
    int display;
    std::array<int, 8> colours;
  };
  // trunc(i c / 8 + 1) for c = 14 and 234 colours.
  const Case cases[] = {{16, {1, 2, 4, 6, 8, 9, 11, 13}}, {256, {1, 30, 59, 88, 118, 147, 176, 205}}};
  for (const Case& c : cases) {
    Screen s(c.display);
    for (int i = 0; i < 8; ++i) {
      SCOPED_TRACE(::testing::Message() << c.display << " colours, level index " << i);
      EXPECT_EQ(member_level_colour(s.ds, i), c.colours[static_cast<std::size_t>(i)]);
    }
    // Below the last level: the last colour the palette gives members.
    EXPECT_EQ(member_level_colour(s.ds, 8), s.ds.member_colour_count);
  }
}

// Values 7 and 0 give the levels 7, 6, ..., 0 one apart.
TEST(MemberPlot, EachMemberInTheColourOfItsNearestLevelHalfwayTakingTheHigher) {
  Screen s;
  Rows r({{frame, 1}, {frame, 2}, {frame, 3}, {frame, 4}, {pile, 5}});
  const std::vector<float> values{7.0F, 0.0F, 5.5F, 2.4F, 6.5F};
  s.ds.show_axial = true;
  plot_member_values(s.g, s.ds, r.sxy, r.nodes, r.elems, 1, values, ResultUnits{});
  EXPECT_TRUE(s.ds.show_axial);
  const int expected[] = {
      1,    // 7: level 1
      205,  // 0: the last level
      30,   // 5.5 halfway between 6 and 5: the higher, level index 1
      147,  // 2.4: nearest level 2, index 5
      1,    // 6.5 halfway between 7 and 6
  };
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(s.at(350.0F, Rows::y(k)), expected[k]);
  }
}

TEST(MemberPlot, HiddenMemberKeepsItsPlaceAndItsValueStaysOutOfTheRange) {
  Screen s;
  // The hidden member's 100 would stretch the range; the member after it
  // reads the next value, 3.5, halfway between levels 4 and 3 of 7 .. 0.
  Rows r({{frame, 1}, {frame, -2}, {frame, 3}, {frame, 0}});
  const std::vector<float> values{7.0F, 100.0F, 3.5F, -50.0F};
  s.ds.show_moment = true;
  plot_member_values(s.g, s.ds, r.sxy, r.nodes, r.elems, 1, values, ResultUnits{});
  EXPECT_FLOAT_EQ(s.ds.member_levels[0], 7.0F);
  EXPECT_FLOAT_EQ(s.ds.member_levels[7], 0.0F);
  EXPECT_EQ(s.at(350.0F, Rows::y(0)), 1);
  EXPECT_EQ(s.at(350.0F, Rows::y(1)), 0) << "a hidden member is not drawn";
  EXPECT_EQ(s.at(350.0F, Rows::y(2)), 88);
  EXPECT_EQ(s.at(350.0F, Rows::y(3)), 0) << "a row numbered 0 is not drawn";
}

TEST(MemberPlot, BarsOnlyInTheAxialPlotConnectorsCountedNeverDrawn) {
  // A bar, a connector and a frame: the axial record holds three values,
  // the moment record two (the bar not counted).
  Rows r({{bar, 1}, {connector, 2}, {frame, 3}});
  {
    Screen s;
    s.ds.show_axial = true;
    plot_member_values(s.g, s.ds, r.sxy, r.nodes, r.elems, 1, std::vector<float>{0.0F, 3.0F, 7.0F}, ResultUnits{});
    EXPECT_EQ(s.at(350.0F, Rows::y(0)), 205);
    EXPECT_EQ(s.at(350.0F, Rows::y(1)), 0);
    EXPECT_EQ(s.at(350.0F, Rows::y(2)), 1);
  }
  {
    Screen s;
    s.ds.show_moment = true;
    plot_member_values(s.g, s.ds, r.sxy, r.nodes, r.elems, 1, std::vector<float>{-7.0F, 0.0F}, ResultUnits{});
    EXPECT_EQ(s.at(350.0F, Rows::y(0)), 0);
    EXPECT_EQ(s.at(350.0F, Rows::y(1)), 0);
    EXPECT_EQ(s.at(350.0F, Rows::y(2)), 1) << "the frame takes the second value, 0, the top of -7 .. 0";
  }
}

TEST(MemberPlot, NothingToShowDrawsNothingAndClearsTheFlag) {
  struct Case {
    const char* what;
    bool axial;
    std::vector<std::pair<ElementKind, int>> rows;
    std::vector<float> values;
  };
  const Case cases[] = {
      {"all values zero, axial", true, {{frame, 1}, {pile, 2}}, {0.0F, 0.0F}},
      {"all values zero, moment", false, {{frame, 1}, {pile, 2}}, {0.0F, 0.0F}},
      {"only hidden members carry values", true, {{frame, -1}, {pile, 2}}, {5.0F, 0.0F}},
      {"only bars, moment", false, {{bar, 1}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Screen s;
    Rows r(c.rows);
    (c.axial ? s.ds.show_axial : s.ds.show_moment) = true;
    s.p.clear_log();
    plot_member_values(s.g, s.ds, r.sxy, r.nodes, r.elems, 1, c.values, ResultUnits{});
    EXPECT_FALSE(s.ds.show_axial || s.ds.show_moment);
    EXPECT_TRUE(s.texts().empty());
    EXPECT_EQ(s.count(0), s.p.snapshot().width() * s.p.snapshot().height());
  }
}

// Whether a case's values are round-off is judged against the case's force
// scale: a pure torsion case's axial forces of 1E-10 beside moments of
// hundreds are zero, while a force a thousandth of the scale is not; the
// same model in kN-mm (moments and lengths 1000 times larger) judges alike.
// The largest value that passes is checked against 8 float epsilons of the
// scale by hand: scale 250 (moment 5000 over the 20 long model), floor
// 250 x 9.54E-7 = 2.4E-4.
TEST(MemberPlot, RoundOffOfTheCaseCountsAsZero) {
  struct Case {
    const char* what;
    std::vector<float> axial;
    std::vector<float> moments;
    float length;  // the model's extent in z
    bool axial_shown;
    bool moments_shown;
  };
  const Case cases[] = {
      {"pure torsion, kN-m", {7.6E-11F, -2.4E-10F, 4.1E-10F}, {-5000.0F, 3200.0F, 0.0F}, 20.0F, false, true},
      {"pure torsion, kN-mm", {7.6E-11F, -2.4E-10F, 4.1E-10F}, {-5.0E6F, 3.2E6F, 0.0F}, 20000.0F, false, true},
      {"a force of a thousandth of the scale", {0.25F, -0.1F, 0.0F}, {-5000.0F, 3200.0F, 0.0F}, 20.0F, true, true},
      {"just above the floor", {2.5E-4F, 0.0F, 0.0F}, {-5000.0F, 0.0F, 0.0F}, 20.0F, true, true},
      {"just below the floor", {2.3E-4F, 0.0F, 0.0F}, {-5000.0F, 0.0F, 0.0F}, 20.0F, false, true},
      {"round-off moments under axial loads", {-800.0F, -805.0F, 0.0F}, {3.0E-9F, -1.0E-8F, 0.0F}, 20.0F, true, false},
      {"small genuine values alone", {1.0E-6F, 0.0F, 0.0F}, {0.0F, 2.0E-6F, 0.0F}, 20.0F, true, true},
      {"a model of one point", {1.0E-6F, 0.0F, 0.0F}, {0.0F, 1.0F, 0.0F}, 0.0F, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Screen s;
    const std::vector<float> coordinates{0.0F, 0.0F, 0.0F, 0.0F, 0.0F, c.length, 0.0F, 0.0F, 0.5F * c.length};
    const MemberRoundOff zero = member_round_off(c.axial, c.moments, coordinates);
    Rows r({{frame, 1}, {frame, 2}, {pile, 3}});
    EXPECT_EQ(member_value_range(s.ds, r.elems, c.axial, MemberPlot::axial, zero.force), c.axial_shown);
    EXPECT_EQ(member_value_range(s.ds, r.elems, c.moments, MemberPlot::moment, zero.moment), c.moments_shown);
  }
}

TEST(MemberPlot, LegendLabelsAndBoxes) {
  for (const bool axial : {true, false}) {
    SCOPED_TRACE(axial ? "axial" : "moment");
    Screen s;
    Rows r({{frame, 1}, {frame, 2}});
    (axial ? s.ds.show_axial : s.ds.show_moment) = true;
    s.p.clear_log();
    // -2249.6 .. 4337.2: three digits read the top as 0.434E+04 whether it
    // is 4337 or 4344.
    plot_member_values(s.g, s.ds, r.sxy, r.nodes, r.elems, 1, std::vector<float>{4337.2F, -2249.6F}, ResultUnits{});
    const double lo = -2249.6F, hi = 4337.2F;
    const auto texts = s.texts();
    ASSERT_EQ(texts.size(), 5u);
    const float w = s.ds.world_height, x0 = 0.07968F * w, bw = 0.6F * w;
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE(k);
      const auto& t = texts[static_cast<std::size_t>(k)];
      // lo + k (hi - lo) / 3 to four significant digits, read back.
      const double value = lo + k * (hi - lo) / 3.0;
      EXPECT_NEAR(std::stod(t.text), value, 0.5e-3 * std::fabs(value) + 1e-9) << t.text;
      EXPECT_EQ(t.text.find_first_of("E"), t.text.find_first_of("0123456789") + 6) << "four digits after 0." << t.text;
      // Centred over its tick, the leftmost one kept inside the legend.
      const float tick = x0 + static_cast<float>(k) * bw / 3.0F, width = s.text_world_width(t.text);
      if (t.world_x > 0.01875F * w + 0.01F) {
        EXPECT_NEAR(t.world_x + 0.5F * width, tick, 2.0);
      }
      EXPECT_LT(t.world_x, tick);
      EXPECT_GT(t.world_x + width, tick);
      EXPECT_LT(t.world_x + width, 0.75F * w) << "clear of the view-axes square";
      // The log places a text at the top of its font cell, one character
      // height (0.014 W) above the line it was written on.
      EXPECT_NEAR(t.world_y, (0.95938F + 0.014F) * w, 0.01F);
    }
    EXPECT_EQ(texts[4].text, axial ? "member axial force" : "member moment") << "no unit when none is known";
  }
  Screen s;
  Rows r({{frame, 1}, {frame, 2}});
  s.ds.show_axial = true;
  plot_member_values(s.g, s.ds, r.sxy, r.nodes, r.elems, 1, std::vector<float>{6.0F, -3.0F}, ResultUnits{});
  const float w = s.ds.world_height, x0 = 0.07968F * w, bw = 0.6F * w;
  // Box j from the right holds level index j: the largest value's colour
  // at the right end, the smallest's at the left.
  const float yb = (0.92813F - 0.0125F) * w, box = bw / 8.0F;
  for (int j = 0; j < 8; ++j) {
    SCOPED_TRACE(j);
    EXPECT_EQ(s.at(x0 + bw - (static_cast<float>(j) + 0.5F) * box, yb), member_level_colour(s.ds, j));
  }
  EXPECT_EQ(s.at(350.0F, Rows::y(0)), s.at(x0 + bw - 0.5F * box, yb));
  EXPECT_EQ(s.at(350.0F, Rows::y(1)), s.at(x0 + 0.5F * box, yb));
}

}  // namespace
}  // namespace zandor::post
