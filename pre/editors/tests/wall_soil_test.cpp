// The retaining wall's soil: which boundary or layer a height picks, layers
// inserted and removed through the view, the layer editor's thickness, kind
// and values, and the wall-wide form.
#include "zandor/pre_editors/wall_soil.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "editor_script.h"

namespace zandor::pre_editors {
namespace {

using testing::fill_form;
using testing::times_shown;
using testing::traced;

const std::string layer_options[] = {"Thickness     ", "Prop. or Press", "Properties    ", "Done          "};
const std::string kind_options[] = {"Data is Soil Property", "Data is Pressure     "};
constexpr int menu_boxes = 5;
enum Box : int { add = 1, remove = 2, edit = 3, geometry = 4, done = 5 };

class WallSoil : public testing::Screen {
 protected:
  WallSoil() {
    model().pier.height = 20.0f;
    model().cap.t = 5.0f;
    model().current.width = 3.0f;
  }
  using Row = std::array<float, 7>;
  void set_layers(const std::vector<Row>& rows) {
    model().wall.layers = static_cast<std::int32_t>(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (int c = 0; c < 7; ++c) model().arrays.rwdata(static_cast<int>(r), c) = rows[r][static_cast<std::size_t>(c)];
  }
  Row row(int layer) const {
    Row out{};
    for (int c = 0; c < 7; ++c) out[static_cast<std::size_t>(c)] = m_->model.arrays.rwdata(layer - 1, c);
    return out;
  }
  // A click in the view at a height above the cap's bottom.
  void pick_height(float h) {
    const ElevationView v = draw_wall_soil_view(g_, model());
    p_.clear_log();
    script_.click(0.5f * (v.left_x + v.right_x), elev_y_to_screen(v, -h));
  }
  void dismiss() { testing::dismiss_message(script_, g_); }
  void layer_done() { script_.option(4, layer_options); }
  void prompt_done() {
    const toolkit::ScreenLayout& s = g_.layout;
    const float right = 0.98f * s.work_right, bottom = 0.88f * s.screen_height, top = s.screen_height;
    script_.click(right - 1.25f * std::trunc(4.0f * s.char_width), top - 0.5f * (top - bottom));
  }
};

// Cap 5 thick, layers 10 and 4: boundaries drawn at 5, 15 and 19.
TEST_F(WallSoil, PickedHeightSelectsTheNearestDrawnBoundaryOrTheLayerHoldingIt) {
  set_layers({{0, 30, 20, 0.12f, 0.13f, 10, 1}, {0, 32, 20, 0.12f, 0.13f, 4, 1}});
  struct Case {
    float height;
    int boundary, layer;
  };
  const Case cases[] = {
      {5.0f, 0, 1},     {0.0f, 0, 0},    {-0.5f, -1, 0},  // half of layer 1 below the cap top
      {7.4f, 0, 1},     {7.6f, -1, 1},                    // a quarter of layer 1 above it
      {13.0f, 1, 1},    {15.0f, 1, 1},   {16.0f, 1, 2},   // a quarter of layer 2 above 15
      {16.1f, -1, 2},   {18.2f, 2, 2},   {19.0f, 2, 2},
      {19.9f, 2, 0},    {20.1f, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    EXPECT_EQ(find_wall_boundary(model(), c.height), c.boundary);
    EXPECT_EQ(wall_layer_at(model(), c.height), c.layer);
  }
}

TEST_F(WallSoil, WallWithoutHeightIsRefused) {
  model().pier.height = 0.0f;
  dismiss();
  retaining_wall_soil_menu(g_, model());
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(times_shown(p_, "NO structure defined !\nMUST define wall(column) properties"), 1);
  EXPECT_EQ(model().wall.layers, 0);
}

TEST_F(WallSoil, FirstOpeningMakesLayerOneBeforeTheMenu) {
  dismiss();
  layer_done();
  script_.menu_box(done, menu_boxes);
  retaining_wall_soil_menu(g_, model());
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(model().wall.layers, 1);
  const auto lines = toolkit::widget_trace(p_);
  const auto first = [&](std::string_view text) {
    for (std::size_t k = 0; k < lines.size(); ++k)
      if (lines[k].find(text) != std::string::npos) return static_cast<long>(k);
    return -1L;
  };
  const long message = first("Adding New Soil Layer\nFor Retaining Wall Load"), layer = first("Layer Chosen:   1");
  EXPECT_EQ(message, 0);
  EXPECT_GT(layer, message);
  EXPECT_GT(first("Add Layer"), layer);
}

TEST_F(WallSoil, InsertingCopiesTheLayerAtTheBoundary) {
  const Row a{1, 30, 20, 0.12f, 0.13f, 10, 2}, b{2, 32, 21, 0.11f, 0.14f, 4, 3};
  struct Case {
    const char* what;
    float height;
    std::vector<Row> after;
  };
  const Case cases[] = {
      {"cap top", 5.5f, {a, a, b}},
      {"between the layers", 14.0f, {a, b, b}},
      {"top boundary", 19.5f, {a, b, b}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set_layers({a, b});
    script_.menu_box(add, menu_boxes);
    pick_height(c.height);
    layer_done();
    script_.menu_box(done, menu_boxes);
    retaining_wall_soil_menu(g_, model());
    EXPECT_EQ(p_.script_left(), 0u);
    ASSERT_EQ(model().wall.layers, 3);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(row(k), c.after[static_cast<std::size_t>(k - 1)]) << k;
  }
}

// The script's click is queued before the editor draws, so the pick is
// computed on the same view the editor draws (same model, same screen).
TEST_F(WallSoil, PickOffEveryBoundaryAsksAgainAndDoneLeaves) {
  set_layers({{0, 30, 20, 0.12f, 0.13f, 10, 1}});
  script_.menu_box(add, menu_boxes);
  pick_height(10.0f);
  dismiss();
  prompt_done();
  retaining_wall_soil_menu(g_, model());
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(times_shown(p_, "No Soil\nBoundary Selected"), 1);
  EXPECT_EQ(model().wall.layers, 1);
}

TEST_F(WallSoil, RemovingTheOnlyLayerStartsANewOne) {
  set_layers({{0, 30, 20, 0.12f, 0.13f, 10, 1}});
  script_.menu_box(remove, menu_boxes);
  pick_height(1.0f);  // in the cap: no layer
  dismiss();
  pick_height(9.0f);
  dismiss();  // "Adding New Soil Layer"
  layer_done();
  script_.menu_box(done, menu_boxes);
  retaining_wall_soil_menu(g_, model());
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(times_shown(p_, "Click in layer\nTo Choose"), 1);
  EXPECT_EQ(times_shown(p_, "Adding New Soil Layer"), 1);
  EXPECT_EQ(model().wall.layers, 1);
}

TEST_F(WallSoil, LayerEditorTakesOnlyAPositiveThicknessAndKeepsSoilValues) {
  set_layers({{0, 30, 20, 0.00012f, 0.00013f, 10, 0}});
  script_.option(1, layer_options);
  script_.keys("-2");
  script_.enter();
  dismiss();
  script_.keys("7.5");
  script_.enter();
  script_.option(2, layer_options);
  script_.option(2, kind_options, true);
  dismiss();
  script_.option(3, layer_options);
  fill_form(script_, 6, {{1, "0.5"}});
  layer_done();
  edit_wall_layer(g_, model(), 1);
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(times_shown(p_, "Invalid Thickness\nRenter value"), 1);
  EXPECT_EQ(times_shown(p_, "Pressure layers are not carried\nby the input file - give soil values"), 1);
  EXPECT_EQ(row(1), (Row{0.5f, 30, 20, 0.00012f, 0.00013f, 7.5f, 1.0f})) << "sub-layers 0 stored as 1.0";
  const auto pages = traced(p_, "value_form page");
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0],
            "Soil Cohesion = 0 ksi\nFrict. Angl. = 30 deg\nAng Fric. W-S = 20 deg\nSoil Unit wgt = 0.1200000E-03 kip/in3\n"
            "Soil Sat. wgt = 0.1300000E-03 kip/in3\n# sub layers = 1");
  EXPECT_EQ(traced(p_, "value_form"), std::vector<std::string>{"Edit Wall Soil Properties\nWall Soil Layer  1"});
}

TEST_F(WallSoil, WallValuesHoldTheOptionsToTheirRanges) {
  // An earth pressure option other than 1 or 2 is refused, not taken as
  // the nearest (the engine stops on it; none is chosen for the user).
  struct Case {
    const char* pressure;
    bool refused;
    int stored;
  };
  const Case cases[] = {{"3", true, 1}, {"0.4", true, 1}, {"1.9", true, 1}, {"0", true, 1}, {"2", false, 2}, {"1", false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pressure);
    p_.clear_log();
    fill_form(script_, 9, {{1, c.pressure}, {2, "90"}, {6, "5"}});
    dismiss();
    fill_form(script_, 9, {{6, "2"}, {7, "0.25"}});
    if (c.refused) {
      dismiss();
      fill_form(script_, 9, {{1, "1"}});
    }
    wall_parameters_form(g_, model());
    EXPECT_EQ(p_.script_left(), 0u);
    EXPECT_EQ(times_shown(p_, "Surcharge Opt., 0=none,1=uniform,2=line,3=strip"), c.refused ? 4 : 3)
        << "the forms and the refusal";
    EXPECT_EQ(times_shown(p_, "Earth pressure option MUST be\n1 (at rest) or 2 (active)"), c.refused ? 1 : 0);
    EXPECT_EQ(model().wall.pressure_option, c.stored);
    EXPECT_EQ(model().wall.surcharge_option, 2);
    EXPECT_EQ(model().wall.angle, 90.0f);
    EXPECT_EQ(model().wall.surcharge[0], 0.25f);
  }
}

// The back of the wall is measured from the horizontal: the engine takes no
// back at or beyond 0 and 180 degrees, so the form refuses one and asks
// again.
TEST_F(WallSoil, WallAngleOutsideZeroTo180IsRefused) {
  for (const char* angle : {"0", "-5", "180", "200"}) {
    SCOPED_TRACE(angle);
    p_.clear_log();
    fill_form(script_, 9, {{1, "1"}, {2, angle}, {6, "0"}});
    dismiss();
    fill_form(script_, 9, {{2, "95"}});
    wall_parameters_form(g_, model());
    EXPECT_EQ(p_.script_left(), 0u);
    EXPECT_EQ(times_shown(p_, "Wall Angle MUST be above 0, below 180:\n90 vertical, below 90 fill rests on back"), 1);
    EXPECT_EQ(model().wall.angle, 95.0f);
  }
}

// The surcharge's magnitude is a pressure for a uniform or strip surcharge
// and a load per length for a line surcharge, in the model's units; the
// other values are angles, a height and a unit weight.
TEST_F(WallSoil, WallValuesNameTheirUnitsTheSurchargeByItsOption) {
  struct Case {
    int units;
    int option;
    const char* magnitude;
  };
  const Case cases[] = {{0, 1, "Magnitude of Surcharge = 0 ksi\n"},
                        {0, 2, "Magnitude of Surcharge = 0 kip/in\n"},
                        {1, 2, "Magnitude of Surcharge = 0 kN/m\n"},
                        {2, 3, "Magnitude of Surcharge = 0 kN/mm2\n"},
                        {0, 0, "Magnitude of Surcharge = 0\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    p_.clear_log();
    model().control.units_code = UnitsOption{c.units};
    model().wall = {};
    model().wall.surcharge_option = c.option;
    fill_form(script_, 9, {});
    wall_parameters_form(g_, model());
    const auto pages = traced(p_, "value_form page");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].find(c.magnitude), std::string::npos) << pages[0];
    // A new wall is proposed at rest, as Save writes it.
    EXPECT_NE(pages[0].find("1=rest, 2=active pres. = 1\n"), std::string::npos) << pages[0];
    EXPECT_EQ(model().wall.pressure_option, 1);
    const char* length = c.units == 0 ? "in" : c.units == 1 ? "m" : "mm";
    // A new wall's back is vertical.
    EXPECT_NE(pages[0].find(std::string("Wall Angle from Horiz. = 90 deg\nGround Slope = 0 deg\n"
                                        "Water Table Height = 0 ") + length),
              std::string::npos)
        << pages[0];
    EXPECT_NE(pages[0].find(std::string("Dist. to Surcharge = 0 ") + length), std::string::npos) << pages[0];
  }
}

}  // namespace
}  // namespace zandor::pre_editors

namespace zandor::pre_editors {
namespace {

// The view: the stack fits the height (cap 5 + the larger of wall 20 and
// layers 30, times 1.05), each layer is filled in its colour right of the
// wall, and a sloping ground lifts the top layer's far edge.
TEST_F(WallSoil, ViewFitsTheStackAndFillsEachLayerInItsColour) {
  struct Case {
    float slope;
    bool wedge_filled;
  };
  for (const Case c : {Case{0.0f, false}, Case{30.0f, true}}) {
    SCOPED_TRACE(c.slope);
    set_layers({{0, 30, 20, 0.12f, 0.13f, 10, 1}, {0, 30, 20, 0.12f, 0.13f, 20, 1}});
    model().wall.ground_slope = c.slope;
    const ElevationView v = draw_wall_soil_view(g_, model());
    EXPECT_FLOAT_EQ(v.scale, (v.top_y - v.bottom_y) / (1.05f * 35.0f));
    const float x = v.right_x - 10.0f;
    const auto y = [&](float h) { return elev_y_to_screen(v, -h); };
    EXPECT_TRUE(index_near(index_of(1), x, y(10.0f), 2)) << "layer 1 from 5 to 15";
    EXPECT_TRUE(index_near(index_of(2), x, y(25.0f), 2)) << "layer 2 from 15 to 35";
    // Just above the top layer at the far edge: soil only under a slope.
    EXPECT_EQ(index_near(index_of(2), x, y(35.0f) + 6.0f, 1), c.wedge_filled);
  }
}

}  // namespace
}  // namespace zandor::pre_editors
