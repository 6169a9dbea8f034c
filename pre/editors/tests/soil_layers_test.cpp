// The soil layer editor: the first layer proposed under the ground, layers
// added at a picked boundary (inserted, pushing the rest down, or appended),
// deleted with the next layer growing upward, the first-segment rule, the
// boundary and layer picks, the new layer's copy of its first entries, and
// user curves in every one of the 20 layers' slots.
#include "zandor/pre_editors/soil_layers.h"

#include <gtest/gtest.h>

#include <sstream>

#include "soil_fixture.h"
#include "zandor/pre_model/input_reader.h"
#include "zandor/pre_model/save_input_file.h"

namespace zandor::pre_editors {
namespace {

using testing::fill_form;
using testing::times_shown;
using testing::traced;

class Layers : public testing::SoilScreen {
 protected:
  void layer_done() { layer_button(12); }
  void expect_layer(int k, float top, float bottom) {
    SCOPED_TRACE(k);
    EXPECT_FLOAT_EQ(rows().top_elevation(k), top);
    EXPECT_FLOAT_EQ(rows().bottom_elevation(k), bottom);
    EXPECT_FLOAT_EQ(rows().thickness(k), top - bottom);
  }
};

TEST_F(Layers, TheFirstLayerIsProposedUnderTheGround) {
  pile(0.0f, 3.0f, {100.0f});
  dismiss();             // "Adding New Soil Layer"
  script_.form_done();   // the proposal as it stands
  layer_done();
  add_soil_layer(g_, model());
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(traced(p_, "value_form").front(), "New Soil Layer Elevations\nInput Top & Bottom Elevations");
  EXPECT_EQ(traced(p_, "value_form page").front(),
            "Layer Top Elevation = 0 in\nLayer Bottom Elevation = -100 in");
  EXPECT_EQ(model().soil.layers, 1);
  expect_layer(1, 0.0f, -100.0f);
  for (int c : {11, 12, 13}) EXPECT_FLOAT_EQ(rows().top(1, c), 1.0f);
  EXPECT_FLOAT_EQ(rows().top(1, 19), -1.0e9f);
  EXPECT_FLOAT_EQ(model().control.ground_elevation, 0.0f);
  EXPECT_FLOAT_EQ(model().pile.free_length, 0.0f);
  EXPECT_EQ(times_shown(p_, "Warning: first pile segment"), 0);
}

TEST_F(Layers, ABottomNotBelowTheTopIsRefused) {
  pile(0.0f, 3.0f, {100.0f});
  dismiss();
  fill_form(script_, 2, {{1, "-10"}, {2, "-10"}});
  dismiss();
  fill_form(script_, 2, {{2, "-40"}});
  layer_done();
  add_soil_layer(g_, model());
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(times_shown(p_, "Invalid Elevations\nRe-enter values"), 1);
  expect_layer(1, -10.0f, -40.0f);
  EXPECT_FLOAT_EQ(model().pile.free_length, 10.0f);
  EXPECT_FLOAT_EQ(model().control.ground_elevation, -10.0f);
}

// Ground at -20 under a first segment ending at -10: a new top layer from
// -20 lengthens the first segment to reach it.
TEST_F(Layers, AddingAtTheTopBelowTheFirstSegmentLengthensThePile) {
  pile(0.0f, 3.0f, {10.0f, 40.0f});
  layers({{-20.0f, -40.0f}});
  click_profile_depth(2.0f);  // within a quarter of layer 1 below its top
  fill_form(script_, 2, {{2, "-30"}});
  layer_done();
  dismiss();  // the warning
  add_soil_layer(g_, model());
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(times_shown(p_, "Warning: first pile segment\nlength has been changed"), 1);
  EXPECT_EQ(model().soil.layers, 2);
  expect_layer(1, -20.0f, -30.0f);
  expect_layer(2, -30.0f, -50.0f);
  EXPECT_FLOAT_EQ(model().property_sets.sets[0].length, 20.0f);
  EXPECT_FLOAT_EQ(model().pile.total_length, 60.0f);
  EXPECT_FLOAT_EQ(model().pile.free_length, 20.0f);
  EXPECT_FLOAT_EQ(model().control.ground_elevation, -20.0f);
}

TEST_F(Layers, AnInsertedLayerPushesTheLayersBelowDown) {
  pile(0.0f, 3.0f, {80.0f});
  layers({{0.0f, -20.0f}, {-20.0f, -60.0f}});
  rows().top(2, 1) = 33.0f;
  model().user_curves.curves[pre_model::user_curve_slot(2, 1)].x_top[0] = 7.0f;
  click_profile_depth(21.0f);  // just below the boundary of layers 1 and 2
  fill_form(script_, 2, {{2, "-35"}});
  layer_done();
  add_soil_layer(g_, model());
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(traced(p_, "value_form page").front(), "Layer Top Elevation = -20 in\nLayer Bottom Elevation = -120 in");
  EXPECT_EQ(model().soil.layers, 3);
  expect_layer(1, 0.0f, -20.0f);
  expect_layer(2, -20.0f, -35.0f);
  expect_layer(3, -35.0f, -75.0f);
  EXPECT_FLOAT_EQ(rows().top(2, 1), 33.0f) << "a copy of the layer that was there";
  EXPECT_FLOAT_EQ(rows().top(3, 1), 33.0f);
  EXPECT_FLOAT_EQ(model().user_curves.curves[pre_model::user_curve_slot(3, 1)].x_top[0], 7.0f);
}

// A top typed away from the picked boundary still leaves no gap and no
// overlap: the layer above ends at it (or the ground moves to it) and the
// layers below start at the new bottom.
TEST_F(Layers, AnInsertedLayerAwayFromTheBoundaryKeepsTheLayersContiguous) {
  struct Case {
    const char* what;
    float pick_depth;
    const char* top;
    const char* bottom;
    std::vector<std::pair<float, float>> expected;
    float ground;
  };
  const Case cases[] = {
      {"between layers, top lower", 21.0f, "-25", "-35", {{0.0f, -25.0f}, {-25.0f, -35.0f}, {-35.0f, -75.0f}}, 0.0f},
      {"between layers, top higher", 19.0f, "-15", "-30", {{0.0f, -15.0f}, {-15.0f, -30.0f}, {-30.0f, -70.0f}}, 0.0f},
      {"above the ground", 1.0f, "10", "0", {{10.0f, 0.0f}, {0.0f, -20.0f}, {-20.0f, -60.0f}}, 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    p_.clear_log();
    m_ = std::make_unique<testing::Model>();
    pile(20.0f, 3.0f, {100.0f});
    layers({{0.0f, -20.0f}, {-20.0f, -60.0f}});
    click_profile_depth(c.pick_depth);
    fill_form(script_, 2, {{1, c.top}, {2, c.bottom}});
    layer_done();
    add_soil_layer(g_, model());
    EXPECT_EQ(p_.script_left(), 0u);
    ASSERT_EQ(model().soil.layers, 3);
    for (int k = 1; k <= 3; ++k) expect_layer(k, c.expected[k - 1].first, c.expected[k - 1].second);
    EXPECT_FLOAT_EQ(model().control.ground_elevation, c.ground);
    EXPECT_FLOAT_EQ(model().pile.free_length, 20.0f - c.ground);
  }
}

TEST_F(Layers, AnAppendedLayerGoesUnderTheLastWhateverTopWasTyped) {
  pile(0.0f, 3.0f, {80.0f});
  layers({{0.0f, -20.0f}, {-20.0f, -50.0f}});
  rows().top(2, 1) = 33.0f;
  click_profile_depth(48.0f);
  fill_form(script_, 2, {{1, "-60"}, {2, "-90"}});
  layer_done();
  add_soil_layer(g_, model());
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(model().soil.layers, 3);
  expect_layer(3, -50.0f, -80.0f);
  EXPECT_FLOAT_EQ(rows().top(3, 1), 33.0f);
  expect_layer(2, -20.0f, -50.0f);
}

TEST_F(Layers, APickInALayersMiddleHalfSelectsNoBoundary) {
  pile(0.0f, 3.0f, {80.0f});
  layers({{0.0f, -20.0f}, {-20.0f, -60.0f}});
  // Layer 1 spans depths 0 to 20 (quarter 5), layer 2 20 to 60 (quarter 10).
  struct Case {
    float depth;
    int boundary;
  };
  const Case cases[] = {{-9.9f, 0},  {-10.1f, -1}, {0.0f, 0},   {4.9f, 0},   {5.0f, -1}, {10.0f, -1},
                        {15.1f, 1},  {20.0f, 1},   {29.9f, 1},  {30.0f, -1}, {45.0f, -1}, {50.1f, 2},
                        {60.0f, 2},  {79.9f, 2},   {80.1f, -1}};
  for (const Case& c : cases) EXPECT_EQ(find_soil_boundary(model(), c.depth), c.boundary) << c.depth;

  click_profile_depth(10.0f);
  dismiss();  // "No Soil" / "Boundary Selected"
  prompt_done();
  add_soil_layer(g_, model());
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(times_shown(p_, "No Soil\nBoundary Selected"), 1);
  EXPECT_EQ(traced(p_, "pick_in_plot").size(), 2u) << "asked again";
  EXPECT_EQ(model().soil.layers, 2);
}

TEST_F(Layers, TheTwentyFirstLayerIsRefused) {
  pile(0.0f, 3.0f, {80.0f});
  for (int k = 1; k <= 20; ++k) {
    const float top = -10.0f * static_cast<float>(k - 1);
    rows().top_elevation(k) = top;
    rows().bottom_elevation(k) = top - 10.0f;
  }
  model().soil.layers = 20;
  layer_thicknesses(model());
  dismiss();
  add_soil_layer(g_, model());
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(times_shown(p_, "Max Number of Layers Reached\nRefer to documentation"), 1);
  EXPECT_EQ(model().soil.layers, 20);
}

TEST_F(Layers, DeletingAMiddleLayerLetsTheNextGrowUp) {
  pile(0.0f, 3.0f, {80.0f});
  layers({{0.0f, -10.0f}, {-10.0f, -30.0f}, {-30.0f, -60.0f}});
  rows().top(3, 1) = 35.0f;
  model().user_curves.curves[pre_model::user_curve_slot(3, 2)].y_bottom[9] = 4.0f;
  click_profile_depth(20.0f);
  script_.answer(1, 2);
  delete_soil_layer(g_, model());
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(times_shown(p_, "Delete\nLayer #  2"), 1);
  EXPECT_EQ(model().soil.layers, 2);
  expect_layer(1, 0.0f, -10.0f);
  expect_layer(2, -10.0f, -60.0f);
  EXPECT_FLOAT_EQ(rows().top(2, 1), 35.0f);
  EXPECT_FLOAT_EQ(model().user_curves.curves[pre_model::user_curve_slot(2, 2)].y_bottom[9], 4.0f);
}

TEST_F(Layers, DeletingTheFirstLayerKeepsTheGround) {
  pile(0.0f, 3.0f, {80.0f});
  layers({{-5.0f, -10.0f}, {-10.0f, -30.0f}});
  click_profile_depth(2.0f);
  script_.answer(1, 2);
  click_profile_depth(200.0f);  // a second delete, below every layer
  dismiss();
  delete_soil_layer(g_, model());
  delete_soil_layer(g_, model());
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(model().soil.layers, 1);
  expect_layer(1, -5.0f, -30.0f);
  EXPECT_EQ(times_shown(p_, "Click in layer\nTo Remove"), 1);
}

TEST_F(Layers, WaterTableModeTurnsTheDisplayOnAndOff) {
  pile(0.0f, 3.0f, {80.0f});
  layers({{0.0f, -10.0f}, {-10.0f, -30.0f}});
  click_profile_depth(15.0f);
  click_profile_depth(15.0f);
  select_soil_layer(g_, model(), LayerPickMode::water_table);
  EXPECT_FLOAT_EQ(rows().bottom(2, 19), 1.0f);
  EXPECT_FLOAT_EQ(rows().bottom(1, 19), 0.0f);
  select_soil_layer(g_, model(), LayerPickMode::water_table);
  EXPECT_FLOAT_EQ(rows().bottom(2, 19), 0.0f);
  EXPECT_EQ(times_shown(p_, "Select Soil Layer\nTo Plot/Unplot Water Table"), 2);
}

// A new layer's first entry of a kind fills both ends; later entries and an
// old layer's entries fill only their own end.
TEST_F(Layers, ANewLayersFirstEntryFillsBothEnds) {
  for (bool new_layer : {true, false}) {
    SCOPED_TRACE(new_layer);
    p_.clear_log();
    m_ = std::make_unique<testing::Model>();
    pile(0.0f, 3.0f, {80.0f});
    layers({{0.0f, -10.0f}});
    layer_button(3);  // top lateral, sand: Phi, K, gamma
    fill_form(script_, 3, {{1, "30"}, {2, "100"}, {3, "0.00012"}});
    layer_button(3);
    fill_form(script_, 3, {{1, "32"}});
    layer_button(9);  // top torsional: G, TauF
    fill_form(script_, 2, {{1, "500"}, {2, "2"}});
    layer_done();
    edit_soil_layer(g_, model(), 1, new_layer);
    EXPECT_EQ(p_.script_left(), 0u);
    EXPECT_FLOAT_EQ(rows().top(1, 1), 32.0f);
    EXPECT_FLOAT_EQ(rows().bottom(1, 1), new_layer ? 30.0f : 0.0f);
    EXPECT_FLOAT_EQ(rows().bottom(1, 2), new_layer ? 100.0f : 0.0f);
    EXPECT_FLOAT_EQ(rows().bottom(1, 3), new_layer ? 0.00012f : 0.0f);
    EXPECT_FLOAT_EQ(rows().bottom(1, 7), new_layer ? 500.0f : 0.0f);
    EXPECT_FLOAT_EQ(rows().bottom(1, 9), new_layer ? 2.0f : 0.0f);
    EXPECT_EQ(traced(p_, "value_form").front(), "Edit Lateral Properties\nTop of Layer");
    EXPECT_NE(traced(p_, "value_form page").front().find("Friction Angle            (Phi) = "),
              std::string::npos);
  }
}

TEST_F(Layers, ModelsChooseTheirForms) {
  pile(0.0f, 3.0f, {80.0f});
  layers({{0.0f, -10.0f}});
  rows().top(1, 11) = 9.0f;  // no such lateral model: taken as 1
  rows().top(1, 12) = 4.0f;  // intermediate geomaterial
  layer_button(2);
  choose(5, 7, 21, true);  // clay, stiff below the water
  layer_button(4);
  fill_form(script_, 5, {{5, "1.5"}});  // Cavg at the bottom
  layer_button(7);  // bottom axial of a rock: refused
  dismiss();
  layer_button(6);
  fill_form(script_, 8, {{7, "6"}, {8, "0.15"}});
  layer_done();
  edit_soil_layer(g_, model(), 1, false);
  EXPECT_EQ(p_.script_left(), 0u);
  const auto choices = traced(p_, "choice_box_b");
  ASSERT_EQ(choices.size(), 1u);
  EXPECT_EQ(choices[0], "Input Soil Type\nCurrent Type is\nSand (O`Neill)");
  EXPECT_FLOAT_EQ(rows().top(1, 11), 5.0f);
  EXPECT_FLOAT_EQ(rows().bottom(1, 6), 1.5f);
  EXPECT_EQ(times_shown(p_, "Axial Rock ONLY has properties at\ntop (use uniformly in the layer"), 1);
  EXPECT_FLOAT_EQ(model().pile.slump, 6.0f);
  EXPECT_FLOAT_EQ(model().pile.unit_weight, 0.15f);
}

// The intermediate-geomaterial form's shaft concrete: a slump or unit
// weight below 0 is refused in the run's words and the form shown again;
// the values then typed are kept.
TEST_F(Layers, TheShaftConcreteBelowZeroIsRefused) {
  struct Case {
    int field;
    const char* typed;
    const char* refused;
  };
  const Case cases[] = {{7, "-1", "THE SHAFT CONCRETE SLUMP S= -0.1000E+01 OF THE PILE LINE MUST NOT BE NEGATIVE"},
                        {8, "-0.15", "THE SHAFT CONCRETE UNIT WEIGHT M= -0.1500E+00 OF THE PILE LINE MUST NOT BE NEGATIVE"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    p_.clear_log();
    m_ = std::make_unique<testing::Model>();
    pile(0.0f, 3.0f, {80.0f});
    layers({{0.0f, -10.0f}});
    rows().top(1, 12) = 4.0f;  // intermediate geomaterial
    layer_button(6);           // top axial
    fill_form(script_, 8, {{c.field, c.typed}});
    dismiss();
    fill_form(script_, 8, {{7, "6"}, {8, "0.15"}});
    layer_done();
    edit_soil_layer(g_, model(), 1, false);
    EXPECT_EQ(p_.script_left(), 0u);
    EXPECT_EQ(times_shown(p_, c.refused), 1);
    EXPECT_FLOAT_EQ(model().pile.slump, 6.0f);
    EXPECT_FLOAT_EQ(model().pile.unit_weight, 0.15f);
  }
}

// Each soil value carries its unit in the model's units: angles in degrees,
// a unit weight and the subgrade modulus as a force per volume, strengths
// and moduli as stresses, the core recovery in percent, strains none.
TEST_F(Layers, ParameterFormsNameTheUnitOfEachValue) {
  struct Case {
    int units;
    const char* lateral;
    const char* axial;
  };
  const Case cases[] = {
      {0, "(Phi) = 0 deg\nSoil Modulus K             (RK) = 0 kip/in3\nTotal Unit Weight       (GAMMA) = 0 kip/in3",
       "(Qu) = 0 ksi\nIGM Core Recovery %     (CoreR) = 0 %\nIGM Mass Modulus           (Em) = 0 ksi\n"
       "IGM mass/intact mat.    (Em/Ei) = 0\nSurface Type (1=rough,2=smooth) = 0\n"
       "Split Tension Strength     (Qt) = 0 ksi\nSlump of Pile Concrete  (Slump) = 0 in\n"
       "Unit Weight of pile concrete = 0 kip/in3"},
      {1, "(Phi) = 0 deg\nSoil Modulus K             (RK) = 0 kN/m3\nTotal Unit Weight       (GAMMA) = 0 kN/m3",
       "(Qu) = 0 kN/m2\nIGM Core Recovery %     (CoreR) = 0 %\nIGM Mass Modulus           (Em) = 0 kN/m2\n"
       "IGM mass/intact mat.    (Em/Ei) = 0\nSurface Type (1=rough,2=smooth) = 0\n"
       "Split Tension Strength     (Qt) = 0 kN/m2\nSlump of Pile Concrete  (Slump) = 0 m\n"
       "Unit Weight of pile concrete = 0 kN/m3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units);
    p_.clear_log();
    m_ = std::make_unique<testing::Model>();
    pile(0.0f, 3.0f, {80.0f});
    layers({{0.0f, -10.0f}});
    model().control.units_code = UnitsOption{c.units};
    rows().top(1, 12) = 4.0f;  // intermediate geomaterial
    layer_button(3);           // top lateral, sand
    fill_form(script_, 3, {{1, "30"}});
    layer_button(6);  // top axial
    fill_form(script_, 8, {{7, "6"}});
    layer_done();
    edit_soil_layer(g_, model(), 1, false);
    EXPECT_EQ(p_.script_left(), 0u);
    const auto pages = traced(p_, "value_form page");
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_NE(pages[0].find(c.lateral), std::string::npos) << pages[0];
    EXPECT_NE(pages[1].find(c.axial), std::string::npos) << pages[1];
  }
}

TEST_F(Layers, EditedElevationsMoveTheNeighbours) {
  pile(0.0f, 3.0f, {80.0f});
  layers({{0.0f, -10.0f}, {-10.0f, -30.0f}, {-30.0f, -60.0f}});
  layer_button(1);
  fill_form(script_, 2, {{1, "-12"}, {2, "-65"}});  // past the next layer's bottom
  dismiss();
  fill_form(script_, 2, {{2, "-40"}});
  layer_done();
  edit_soil_layer(g_, model(), 2, false);
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(times_shown(p_, "Invalid Elevations\nRe-enter values"), 1);
  expect_layer(1, 0.0f, -12.0f);
  expect_layer(2, -12.0f, -40.0f);
  expect_layer(3, -40.0f, -60.0f);
}

// Leaving a layer of no thickness makes it 100 thick, its bottom with it.
TEST_F(Layers, ALayerOfNoThicknessIsLeftAHundredThick) {
  pile(0.0f, 3.0f, {80.0f});
  layers({{-10.0f, -10.0f}});
  layer_done();
  edit_soil_layer(g_, model(), 1, false);
  expect_layer(1, -10.0f, -110.0f);
  layer_thicknesses(model());
  EXPECT_FLOAT_EQ(rows().thickness(1), 100.0f);
}

// The heads of a user curve's table name the units its values are read in:
// a p-y curve is a force per length of pile against a deflection, a t-z
// curve a shaft shear stress against a displacement, a tau-theta curve a
// shear stress against a twist in radians.
TEST_F(Layers, AUserCurveTableNamesTheUnitsOfItsColumns) {
  struct Case {
    int button;        // the top curve of the kind
    int model_column;  // the kind's model code
    float user_code;
    int units;
    const char* heads;
  };
  const Case cases[] = {
      {3, 11, 7.0f, 0, "P (kip/in) | Y (in)"},         {3, 11, 7.0f, 2, "P (kN/mm) | Y (mm)"},
      {6, 12, 5.0f, 1, "T (kN/m2) | Z (m)"},           {6, 12, 5.0f, 0, "T (ksi) | Z (in)"},
      {9, 13, 2.0f, 2, "Tau (kN/mm2) | Theta (rad)"},  {9, 13, 2.0f, 1, "Tau (kN/m2) | Theta (rad)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heads);
    p_.clear_log();
    m_ = std::make_unique<testing::Model>();
    pile(0.0f, 3.0f, {100.0f});
    layers({{0.0f, -50.0f}});
    model().control.units_code = UnitsOption{c.units};
    rows().top(1, c.model_column) = c.user_code;
    layer_button(c.button);
    table_cancel(10);
    layer_done();
    edit_soil_layer(g_, model(), 1, false);
    EXPECT_EQ(p_.script_left(), 0u);
    const auto tables = traced(p_, "curve table");
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_NE(tables.front().find("\n" + std::string(c.heads) + "\n"), std::string::npos) << tables.front();
  }
}

// The last layer's curves live in slots 58 to 60, beyond the 40 of old.
TEST_F(Layers, ACustomCurveOfLayerTwentyIsStoredAndReadBack) {
  pile(0.0f, 3.0f, {250.0f});
  // Soil springs without p-y multipliers: the file read back is one the
  // engine takes (it refuses a pile row without a multiplier).
  model().soil.iflex = 1;
  for (int k = 1; k <= 20; ++k) {
    const float top = -10.0f * static_cast<float>(k - 1);
    rows().top_elevation(k) = top;
    rows().bottom_elevation(k) = top - 10.0f;
    rows().top(k, 11) = rows().top(k, 12) = rows().top(k, 13) = 1.0f;
  }
  model().soil.layers = 20;
  layer_thicknesses(model());
  rows().top(20, 11) = 7.0f;  // custom p-y curve
  layer_button(4);            // its bottom curve
  type_x(10, {"0", "0.5", "1.5"});
  type_cell(10, 2, 0, "2");
  type_cell(10, 3, 0, "3");
  table_done(10);
  graph_done();
  layer_done();
  edit_soil_layer(g_, model(), 20, false);
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(traced(p_, "curve table").size(), 1u);
  EXPECT_TRUE(toolkit::trace_shows(p_, "P-Y Curve at bottom\nof layer #20"));
  const pre_model::UserCurve& c = model().user_curves.curves[pre_model::user_curve_slot(20, 1)];
  EXPECT_FLOAT_EQ(c.x_bottom[1], 0.5f);
  EXPECT_FLOAT_EQ(c.y_bottom[2], 3.0f);

  testing::Quiet quiet;
  std::array<int, 2> counts{};
  // Soil option 1: the run reads no p-y multipliers, which this model's
  // pile table, never generated, would leave blank (a file the run and
  // Retrieve refuse under option 0); an elastic pile, whose section this
  // model never set (its material option 0 is refused too), given the
  // stiffness a run needs (a 24 in concrete pile).
  model().soil.iflex = 1;
  model().control.nlopt = 1;
  // The layers a sand's weight (125 pcf), which its p-y curve needs.
  for (int row = 0; row < 2 * model().soil.layers; ++row) model().arrays.pydata(row, 2) = 0.0000723f;
  pre_model::PropertyValues& section = model().property_sets.sets[0];
  section.modulus = 4000.0f;
  section.inertia = {16286.0f, 16286.0f};
  section.torsion = 32572.0f;
  section.area = 452.0f;
  // As long as the 20 layers reach: the run stops on a pile node below them.
  section.length = 200.0f;
  model().pile.total_length = 200.0f;
  const pre_model::ComposedFile file =
      pre_model::compose_input_file(model(), counts, pre_model::UnitForm::kips_inches, quiet);
  ASSERT_TRUE(file.outcome.ok);
  testing::Model fresh;
  std::istringstream in(file.text);
  const pre_model::ReadOutcome read = pre_model::read_input_file(in, fresh.model, quiet);
  ASSERT_TRUE(read.ok) << read.failure.first << " / " << read.failure.second << "\n" << file.text;
  EXPECT_EQ(fresh.model.soil.layers, 20);
  const pre_model::UserCurve& back = fresh.model.user_curves.curves[pre_model::user_curve_slot(20, 1)];
  for (int i = 0; i < 10; ++i) {
    EXPECT_FLOAT_EQ(back.x_bottom[static_cast<std::size_t>(i)], c.x_bottom[static_cast<std::size_t>(i)]) << i;
    EXPECT_FLOAT_EQ(back.y_bottom[static_cast<std::size_t>(i)], c.y_bottom[static_cast<std::size_t>(i)]) << i;
  }
}

}  // namespace
}  // namespace zandor::pre_editors
