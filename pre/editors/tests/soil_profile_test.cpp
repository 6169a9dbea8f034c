// The soil profile: its scale and axis from the vertical range, the layers,
// water tables and headings it draws, and the "no soil" drawing of cap and
// pile alone. Expected screen positions are worked from the drawing area of
// the 950 x 950 world: x from 0.08 W = 76 to 0.7 x 0.84 W = 558.6, y from
// 0.08 H = 76 to 0.75 H = 712.5 (636.5 high).
#include "zandor/pre_editors/soil_profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "soil_fixture.h"

namespace zandor::pre_editors {
namespace {

constexpr float area_left = 76.0f, area_right = 558.6f, area_bottom = 76.0f, area_height = 636.5f;

class Profile : public testing::SoilScreen {
 protected:
  int texts_of(const SoilProfileDrawing& d, const std::string& text) const {
    return static_cast<int>(std::count_if(d.texts.begin(), d.texts.end(),
                                          [&](const ProfileText& t) { return t.text == text; }));
  }
};

TEST_F(Profile, WithoutLayersTheRangeIsCapThicknessPlusPileLength) {
  pile(0.0f, 3.0f, {100.0f});
  const SoilProfileDrawing d = plot_soil_profile(g_, model());
  EXPECT_NEAR(d.view.scale, area_height / 103.0f, 1e-4f);
  EXPECT_NEAR(elev_x_to_screen(d.view, 0.0f), area_left + 0.35f * (area_right - area_left), 1e-3f)
      << "the pile axis at 0.35 of the area's width";
  // The cap top at the area's top, the pile tip at its bottom.
  EXPECT_NEAR(elev_y_to_screen(d.view, -3.0f), area_bottom + area_height, 1e-3f);
  EXPECT_NEAR(elev_y_to_screen(d.view, 100.0f), area_bottom, 1e-3f);
  EXPECT_EQ(d.layer_boxes, 0);
  EXPECT_EQ(texts_of(d, "SOIL LAYER"), 1);
  EXPECT_EQ(texts_of(d, "ELEVATIONS"), 1);
  const int outline = index_of(elevation_outline_colour);
  EXPECT_TRUE(index_near(outline, area_left + 40.0f, area_bottom + area_height, 2)) << "cap top edge";
  EXPECT_TRUE(index_near(outline, elev_x_to_screen(d.view, 0.0f), area_bottom, 2)) << "pile tip";
}

TEST_F(Profile, TwoWaterTablesShownDrawTwoLinesAndOneHeading) {
  pile(0.0f, 3.0f, {60.0f});
  layers({{0.0f, -20.0f}, {-20.0f, -50.0f}});
  const LayerRows r = rows();
  r.top(1, 19) = -5.0f;
  r.bottom(1, 19) = 1.0f;
  r.top(2, 19) = -30.0f;
  r.bottom(2, 19) = 1.0f;
  const SoilProfileDrawing d = plot_soil_profile(g_, model());
  // Range from the cap top 3 down to the tip -60: 63; depth 0 at the ground,
  // 3 + 0 below the top.
  const float s = area_height / 63.0f;
  EXPECT_NEAR(d.view.scale, s, 1e-4f);
  EXPECT_EQ(d.layer_boxes, 2);
  ASSERT_EQ(d.water_lines.size(), 2u);
  EXPECT_NEAR(d.water_lines[0], area_bottom + (63.0f - 3.0f - 5.0f) * s, 1e-3f);
  EXPECT_NEAR(d.water_lines[1], area_bottom + (63.0f - 3.0f - 30.0f) * s, 1e-3f);
  EXPECT_EQ(texts_of(d, " WATER"), 1);
  EXPECT_EQ(texts_of(d, " TABLE"), 1);
  EXPECT_EQ(texts_of(d, " ELEV."), 1);
  // The lines reach left of the layer boxes, in their layers' colours.
  EXPECT_TRUE(index_near(index_of(elevation_colours[0]), 40.0f, d.water_lines[0], 1));
  EXPECT_TRUE(index_near(index_of(elevation_colours[1]), 40.0f, d.water_lines[1], 1));
  EXPECT_EQ(texts_of(d, "PILE CAP &"), 0) << "the cap stands at the ground";
}

// Elevations near the ends of the 4-byte range keep their signs in the
// labels (G12.5 and G12.2: "-0.30000E+39" fills the 12 columns).
TEST_F(Profile, ElevationsNearTheRangesEndKeepTheirSigns) {
  pile(0.0f, 3.0f, {100.0f});
  layers({{0.0f, -3.0e38f}});
  const SoilProfileDrawing d = plot_soil_profile(g_, model());
  EXPECT_EQ(texts_of(d, "-0.30000E+39"), 1);
  EXPECT_EQ(texts_of(d, " 0.30000E+39"), 0);
  EXPECT_TRUE(std::isfinite(d.view.scale) && d.view.scale > 0.0f);
}

TEST_F(Profile, NoWaterTableShownDrawsNoHeading) {
  pile(0.0f, 3.0f, {60.0f});
  layers({{0.0f, -20.0f}});
  rows().top(1, 19) = -5.0f;
  rows().bottom(1, 19) = 2.0f;  // only 1.0 shows it
  const SoilProfileDrawing d = plot_soil_profile(g_, model());
  EXPECT_TRUE(d.water_lines.empty());
  EXPECT_EQ(texts_of(d, " WATER"), 0);
}

TEST_F(Profile, NoSoilDrawsOnlyCapAndPileWithDepthsFromElevationZero) {
  pile(10.0f, 2.0f, {50.0f});
  layers({{0.0f, -20.0f}});
  model().soil.iflex = 2;
  model().pile.free_length = 10.0f;
  const SoilProfileDrawing d = plot_soil_profile(g_, model());
  EXPECT_EQ(d.layer_boxes, 0);
  EXPECT_TRUE(d.texts.empty()) << "no elevations and no headings";
  // Range 2 + 50; the cap's underside at elevation 10 is depth -10.
  const float s = area_height / 52.0f;
  const float cap_bottom = area_bottom + (52.0f - 10.0f - 2.0f + 10.0f) * s;
  EXPECT_NEAR(elev_y_to_screen(d.view, -10.0f), cap_bottom, 1e-3f);
  EXPECT_TRUE(index_near(index_of(elevation_outline_colour), area_left + 40.0f, cap_bottom, 2));
  // Nothing where the layer would have been, left of the pile (12 wide,
  // 147 on the screen, about the axis at 245).
  EXPECT_EQ(drawn_in(area_left + 5.0f, area_left + 80.0f, area_bottom + 5.0f, cap_bottom - 5.0f), 0);
}

// A layer top above the cap top widens the range upward, a tip below the
// last layer downward, a last layer below the tip downward.
TEST_F(Profile, TheRangeCoversCapLayersAndTip) {
  struct Case {
    const char* what;
    float cap_elevation, layer_top, layer_bottom;
    float range;
    float ground_screen_depth;  // depth 0 below the area's top, in model units
  };
  const Case cases[] = {
      {"layer top above the cap top", 0.0f, 10.0f, -20.0f, 10.0f + 40.0f, 0.0f},
      {"tip below the last layer", 0.0f, 0.0f, -20.0f, 3.0f + 40.0f, 3.0f},
      {"last layer below the tip", 0.0f, 0.0f, -60.0f, 3.0f + 60.0f, 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_ = std::make_unique<testing::Model>();
    pile(c.cap_elevation, 3.0f, {40.0f});
    layers({{c.layer_top, c.layer_bottom}});
    const ElevationView v = soil_profile_view(g_, model());
    EXPECT_NEAR(v.scale, area_height / c.range, 1e-4f);
    EXPECT_NEAR(elev_y_to_screen(v, 0.0f), area_bottom + area_height - c.ground_screen_depth * v.scale, 1e-3f);
    EXPECT_NEAR(elev_to_world(v, elev_y_to_screen(v, 17.0f)), 17.0f, 1e-3f);
  }
}

}  // namespace
}  // namespace zandor::pre_editors
