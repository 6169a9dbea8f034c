// The soil menu, the soil option and the tip model: the "no soil" option's
// free length and cap, the soil-wide values with their refusals, the tip
// soil type and spring forms, and the main menu's Soil box on a model
// without layers. Soil menu boxes: 1 Main Menu, 3 Load Cycles, 4 Tip Model,
// 10 Axial Eff.
#include "zandor/pre_editors/soil_menu.h"

#include <gtest/gtest.h>

#include "soil_fixture.h"
#include "zandor/pre_editors/zandor_gen.h"

namespace zandor::pre_editors {
namespace {

using testing::fill_form;
using testing::times_shown;
using testing::traced;

class Soil : public testing::SoilScreen {
 protected:
  void box(int k) { script_.menu_box(k, 12); }
  void soil_option(int k) { choose(k, 4, 16, true); }
  void tip_option(int k) { choose(k, 4, 14, true); }
  void tip_type(int k) { choose(k, 5, 21, true); }
  void run_menu() {
    SoilEditing e = editing();
    soil_menu(e);
  }
  int run_option() {
    SoilEditing e = editing();
    return choose_soil_option(e);
  }
  void run_tip() {
    SoilEditing e = editing();
    tip_model_menu(e);
  }
};

// "No Soil": the ground at 0.0, the cap's height above it the free length,
// unless that would take the whole pile.
TEST_F(Soil, NoSoilTakesTheGroundAtZero) {
  struct Case {
    float pile_length;
    float cap_elevation, free_length;
  };
  const Case cases[] = {{50.0f, 10.0f, 10.0f}, {8.0f, 0.0f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pile_length);
    p_.clear_log();
    m_ = std::make_unique<testing::Model>();
    model().control.ground_elevation = -4.0f;
    pile(10.0f, 3.0f, {c.pile_length});
    layers({{-4.0f, -30.0f}});
    soil_option(3);
    fill_form(script_, 1, {{1, "-5"}});
    dismiss();
    fill_form(script_, 1, {{1, "250"}});
    EXPECT_EQ(run_option(), 3);
    EXPECT_EQ(p_.script_left(), 0u);
    // The run's words: a tip spring that pulls the tip the way it moves.
    EXPECT_EQ(times_shown(p_, "TSTIF = -0.5000E+01 (the tip spring of ITIP 2) MUST NOT BE NEGATIVE"), 1);
    const pre_model::PreModel& m = model();
    EXPECT_EQ(m.soil.iflex, 2);
    EXPECT_EQ(m.soil.itip, 2);
    EXPECT_EQ(m.soil.layers, 0);
    EXPECT_FLOAT_EQ(m.soil.tstif, 250.0f);
    EXPECT_FLOAT_EQ(m.control.ground_elevation, 0.0f);
    EXPECT_FLOAT_EQ(m.pile.cap_elevation, c.cap_elevation);
    EXPECT_FLOAT_EQ(m.pile.free_length, c.free_length);
    EXPECT_EQ(traced(p_, "value_form").front(), "No Soil !\nSet Tip Spring Properties");
  }
}

TEST_F(Soil, CancelAndTheOtherOptions) {
  pile(0.0f, 3.0f, {50.0f});
  model().grid.npx = 3;
  model().grid.npy = 2;
  model().soil.iflex = 2;
  soil_option(4);
  EXPECT_EQ(run_option(), 4);
  EXPECT_EQ(model().soil.iflex, 2);
  EXPECT_EQ(traced(p_, "choice_box_b").front(), "Input Soil Model\nCurrent Model Uses\nNo Soil");

  soil_option(2);
  EXPECT_EQ(run_option(), 2);
  EXPECT_EQ(model().soil.iflex, 1);
  for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(model().arrays.pymult(k, 0), 1.0f);
  for (int k = 0; k < 2; ++k) EXPECT_FLOAT_EQ(model().arrays.pymult(k, 1), 1.0f);
  EXPECT_FLOAT_EQ(model().arrays.pymult(2, 1), 0.0f) << "beyond the grid's rows";

  soil_option(1);
  choose(3, 3, 16);  // the multiplier editor's Done
  EXPECT_EQ(run_option(), 1);
  EXPECT_EQ(model().soil.iflex, 0);
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_TRUE(toolkit::trace_shows(p_, "Chose Direction to edit"));
}

TEST_F(Soil, AnEfficiencyNotAboveZeroIsShownAsOneAndRefused) {
  pile(0.0f, 3.0f, {50.0f});
  model().pile.axeff = 0.0f;
  box(10);
  fill_form(script_, 1, {{1, "0"}});
  dismiss();
  fill_form(script_, 1, {{1, "0.8"}});
  box(1);
  run_menu();
  EXPECT_EQ(p_.script_left(), 0u);
  const auto pages = traced(p_, "value_form page");
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0], "Axial Efficiency = 1");
  EXPECT_EQ(times_shown(p_, "Invalid Axial Efficiency\nRenter value"), 1);
  EXPECT_FLOAT_EQ(model().pile.axeff, 0.8f);
}

TEST_F(Soil, LoadCyclesAreRoundedAndNeverNegative) {
  pile(0.0f, 3.0f, {50.0f});
  box(3);
  fill_form(script_, 1, {{1, "-1"}});
  dismiss();
  fill_form(script_, 1, {{1, "2.5"}});
  box(1);
  run_menu();
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(times_shown(p_, "Invalid Number of Cycles\nRenter value"), 1);
  EXPECT_EQ(model().grid.cycles, 3) << "halves away from zero";
  EXPECT_EQ(traced(p_, "value_form").front(), "Enter Number of Load Cycles\nfor Cyclic PY adjustment");
}

TEST_F(Soil, APileWithoutWidthIsDrawnTwelveWideInInches) {
  pile(0.0f, 3.0f, {50.0f});
  model().property_sets.sets[0].width = 0.0f;
  box(1);
  run_menu();
  EXPECT_FLOAT_EQ(model().current.width, 12.0f);
  EXPECT_FLOAT_EQ(model().property_sets.sets[0].width, 0.0f) << "the set is not changed";
}

// The tip's own curve is the whole force on the tip against its settlement.
TEST_F(Soil, AUserTipCurveTableNamesItsUnits) {
  model().control.units_code = UnitsOption::metric_m_kn;
  tip_option(1);
  tip_type(5);
  table_cancel(10);
  run_tip();
  EXPECT_EQ(p_.script_left(), 0u);
  const auto tables = traced(p_, "curve table");
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_NE(tables.front().find("\nQ (kN) | Z (m)\n"), std::string::npos) << tables.front();
}

TEST_F(Soil, AStoredTipTypeZeroShowsTolmerAndANegativeValueIsRefused) {
  model().soil.tip_soil_model = 0.0f;
  model().soil.itip = 2;
  tip_option(1);
  tip_type(2);  // drilled shaft on sand
  fill_form(script_, 1, {{1, "-3"}});
  dismiss();
  fill_form(script_, 1, {{1, "12"}});
  run_tip();
  EXPECT_EQ(p_.script_left(), 0u);
  const auto choices = traced(p_, "choice_box_b");
  ASSERT_EQ(choices.size(), 2u);
  EXPECT_EQ(choices[0], "Input Tip Model\nCurrent Model Uses\nAll DOF Spring");
  EXPECT_EQ(choices[1], "Input Tip Soil Type\nCurrent Type is\nDriven Pile (Tolmer)");
  EXPECT_EQ(times_shown(p_, "Invalid Shear Modulus\nRenter value"), 1);
  const auto pages = traced(p_, "value_form page");
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[1], "QZ(1): NSPT = -3") << "shown again as typed";
  EXPECT_FLOAT_EQ(model().soil.tip_soil_model, 2.0f);
  EXPECT_FLOAT_EQ(model().soil.qz[0], 12.0f);
  EXPECT_EQ(model().soil.itip, 0);
}

TEST_F(Soil, TolmerTipValuesAreCheckedEach) {
  tip_option(1);
  tip_type(1);
  fill_form(script_, 3, {{1, "100"}, {2, "-0.3"}, {3, "-2"}});
  dismiss();
  dismiss();
  fill_form(script_, 3, {{2, "0.3"}, {3, "2"}});
  run_tip();
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(times_shown(p_, "Invalid Shear Modulus"), 0);
  EXPECT_EQ(times_shown(p_, "Invalid Possion Ratio\nRenter value"), 1);
  EXPECT_EQ(times_shown(p_, "Invalid Bearing Failure\nRenter value"), 1);
  EXPECT_EQ(model().soil.qz, (std::array<float, 3>{100.0f, 0.3f, 2.0f}));
  // The modulus a stress, the ratio none, the failure load a force.
  const auto pages = traced(p_, "value_form page");
  ASSERT_FALSE(pages.empty());
  EXPECT_EQ(pages[0], "QZ(1): Shear Modulus = 0 ksi\nQZ(2): Possion Ratio = 0\nQZ(3): Bearing failure = 0 kip");
}

TEST_F(Soil, TipSpringsSetTheTipOption) {
  struct Case {
    int option;
    int itip;
    const char* title;
    const char* refused;  // -1, in the run's words
    const char* taken;
    float tstif;
  };
  // Each side of 0: -1 refused, then 80, or 0 (no spring) taken.
  const Case cases[] = {{2, 1, "Linear Axial Pile Tip Spring\nSet Tip Spring (AXIAL ONLY) Properties",
                         "TSTIF = -0.1000E+01 (the tip spring of ITIP 1) MUST NOT BE NEGATIVE", "80", 80.0f},
                        {3, 2, "Linear Pile Tip Springs\nSet Tip Spring (ALL DOF) Properties",
                         "TSTIF = -0.1000E+01 (the tip spring of ITIP 2) MUST NOT BE NEGATIVE", "0", 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    p_.clear_log();
    model().soil.itip = 0;
    model().soil.tstif = 5.0f;
    tip_option(c.option);
    fill_form(script_, 1, {{1, "-1"}});
    dismiss();
    fill_form(script_, 1, {{1, c.taken}});
    run_tip();
    EXPECT_EQ(p_.script_left(), 0u);
    EXPECT_EQ(model().soil.itip, c.itip);
    EXPECT_FLOAT_EQ(model().soil.tstif, c.tstif);
    EXPECT_EQ(traced(p_, "value_form").front(), c.title);
    EXPECT_EQ(traced(p_, "value_form page").front(), "Spring Constant= = 5 kip/in");
    EXPECT_EQ(times_shown(p_, c.refused), 1);
  }
}

TEST_F(Soil, AUserTipCurveIsKept) {
  tip_option(1);
  tip_type(5);
  type_x(10, {"0", "0.1", "0.4"});
  type_cell(10, 3, 0, "50");
  table_done(10);
  graph_done();
  run_tip();
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_TRUE(toolkit::trace_shows(p_, "Q-Z Curve for TIP\nUser defined"));
  EXPECT_FLOAT_EQ(model().soil.tip_soil_model, 5.0f);
  EXPECT_FLOAT_EQ(model().soil.tip_curve.displacements[2], 0.4f);
  EXPECT_FLOAT_EQ(model().soil.tip_curve.resistances[2], 50.0f);
}

// Through the program's main menu, after New: Soil on a model without
// layers asks the soil option first; its Cancel shows no soil menu, changes
// no soil value and does not regenerate.
TEST_F(Soil, TheSoilBoxOfAModelWithoutLayersAsksTheOptionFirst) {
  ScreenDumpLink link;
  pre_model::EditorHooks hooks = editor_hooks(link);
  int generations = 0;
  const auto generate = hooks.gen_struct;
  hooks.gen_struct = [&](pre_model::PreSession& s) {
    ++generations;
    if (generate) generate(s);
  };
  std::vector<std::array<int, 3>> seen;  // soil option, tip option, layers at each redraw
  const auto draw = hooks.plot_model;
  hooks.plot_model = [&](pre_model::PreSession& s) {
    draw(s);
    seen.push_back({s.model.soil.iflex, s.model.soil.itip, s.model.soil.layers});
  };
  script_.menu_box(2, 18);  // New: a 3 x 3 group of piles 40 long
  script_.click(300.0f, 300.0f);
  fill_form(script_, 4, {{1, "3"}, {2, "3"}, {3, "8"}, {4, "8"}});
  fill_form(script_, 1, {{1, "40"}});
  fill_form(script_, 4, {{1, "4"}});
  dismiss();
  script_.menu_box(6, 18);  // Soil
  soil_option(4);           // Cancel
  script_.menu_box(1, 18);  // QUIT: not saved
  p_.push_answer(platform::MessageAnswer::no);
  EXPECT_EQ(platform::run_program(p_, zandor_gen_setup(link, hooks)), 0);
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(times_shown(p_, "Input Soil Model\nCurrent Model Uses"), 1);
  EXPECT_FALSE(toolkit::trace_shows(p_, "Load Cycles")) << "no soil menu";
  EXPECT_EQ(generations, 1) << "New only";
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1], seen[0]);
}

}  // namespace
}  // namespace zandor::pre_editors
