// The column editor on a session: the question before a pile group is
// replaced, the one-pile column it makes, the three things it needs before
// it commits, when it regenerates, and a second visit.
#include "zandor/pre_editors/column_analysis.h"

#include <gtest/gtest.h>

#include "structure_fixture.h"

namespace zandor::pre_editors {
namespace {

constexpr int column_boxes = 7;
enum Box : int { menu = 1, properties = 2, ends = 3, loads = 4, cancel = 5 };
const std::string case_answers[] = {"  +   ", "  -   ", " New  ", "Delete", " Done "};

class ColumnAnalysis : public testing::StructureEditors {
 protected:
  ColumnAnalysis() {
    generated_group(model(), 3, 3, 2, quiet_);
    model().model_present = true;
    model().control.load_cases = 1;
    put_load(1, 1, {10, 0, 0, 0, 0, 0});
    put_load(1, 12, {0, 5, 0, 0, 0, 0});
    pre_model::put_node_spring(model().load_list, 3, {1, 1, 1, 0, 0, 0}, pre_model::PutMode::overwrite, quiet_);
    // A section the pile section menu lets go at once.
    model().current.matopt = 1;
    model().current.ktype = 2;
    model().current.width = 12.0f;
    hooks_.plot_model(session_);
    redraws_.clear();
    generations_ = 0;
  }
  void replace(bool yes) { script_.answer(yes ? 1 : 2, 2); }
  void intro() {
    const toolkit::ScreenLayout& s = g_.layout;
    script_.click(0.5f * s.menu_left, 0.55f * s.screen_height);
  }
  void box(int k) { script_.menu_box(k, column_boxes); }
  // A click on the model view, outside the menu.
  void in_view() { script_.click(0.3f * g_.layout.work_right, 0.3f * g_.layout.screen_height); }
};

TEST_F(ColumnAnalysis, NoKeepsTheGroupYesMakesOneFixedPileWithoutSoil) {
  const auto before = testing::entries_of(model());
  replace(false);
  column_analysis_menu(session_);
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(testing::times_shown(p_, "Column Analysis replaces the\npile group, its loads and springs\nContinue ?"), 1);
  EXPECT_EQ(model().grid.npx, 3);
  EXPECT_EQ(model().structure.pier, 1);
  EXPECT_EQ(model().structure.column_analysis, 0);
  EXPECT_EQ(testing::entries_of(model()), before);
  EXPECT_EQ(generations_, 0);

  p_.clear_log();
  model().grid.missing = 1;  // one pile of the group removed
  replace(true);
  intro();
  type_form(1, {"0"});
  box(cancel);
  script_.answer(1, 2);
  column_analysis_menu(session_);
  EXPECT_EQ(p_.script_left(), 0u);
  const pre_model::PreModel& m = model();
  EXPECT_EQ(m.grid.npx, 1);
  EXPECT_EQ(m.grid.npy, 1);
  EXPECT_EQ(m.grid.kfix, 1);
  EXPECT_EQ(m.grid.piles, 1);
  EXPECT_EQ(m.grid.missing, 0);
  EXPECT_EQ(m.soil.iflex, 2);
  EXPECT_EQ(m.control.nlopt, 2);
  EXPECT_EQ(m.structure.pier, 0);
  EXPECT_EQ(m.pier.columns, 0);
  EXPECT_EQ(m.structure.column_analysis, 0) << "Cancel turns the mode off";
  EXPECT_EQ(m.pile.total_length, 100.0f) << "a length of 0 becomes 100.0";
  EXPECT_EQ(m.property_sets.sets[0].length, 100.0f);
  EXPECT_TRUE(testing::entries_of(m).empty());
  EXPECT_EQ(m.control.load_cases, 0);
  EXPECT_EQ(menu_.column_model_defined, 0);
  EXPECT_EQ(generations_, 1);
}

TEST_F(ColumnAnalysis, CommitsOnlyWithAllThreeAndRegeneratesAfterLoads) {
  replace(true);
  intro();
  type_form(1, {"30"});
  box(properties);
  script_.menu_box(1, 5);  // the section menu's "Return Prop Menu"
  box(ends);
  script_.menu_box(2, 2);
  type_form(6, {"1e6", "1e6", "1e6", "1e9", "1e9", "1e9"});
  type_form(6, {"", "", "2e6"});
  script_.menu_box(1, 2);
  in_view();
  box(menu);
  dismiss();  // not yet: no loads
  box(loads);
  script_.menu_box(2, 4);
  dismiss();  // no case chosen
  script_.menu_box(3, 4);
  script_.answer(3, 5);  // New: case 1
  script_.menu_box(2, 4);
  type_form(6, {"", "", "-250"});
  type_form(6, {});
  script_.menu_box(1, 4);
  in_view();
  box(menu);
  column_analysis_menu(session_);
  EXPECT_EQ(p_.script_left(), 0u);

  EXPECT_EQ(testing::times_shown(p_, "MUST set Properties, End Conditions\nAND Loading on ends before finishing."), 1);
  EXPECT_EQ(testing::times_shown(p_, "Must Select Load Case\nFirst"), 1);
  EXPECT_EQ(testing::times_shown(p_, "Give loads at top of column\n    for Load Case   1"), 1);
  // Once on entry, then for the Loads pass and the pick after it; the pick
  // before Loads redraws only.
  EXPECT_EQ(generations_, 3);
  const pre_model::PreModel& m = model();
  EXPECT_EQ(menu_.column_model_defined, 1);
  EXPECT_EQ(m.structure.column_analysis, 1);
  EXPECT_EQ(m.grid.piles, 1);
  EXPECT_EQ(m.pile.total_length, 30.0f);
  const std::int32_t bottom = m.structure.nodes_per_pile;
  EXPECT_EQ(pre_model::get_node_spring(m.load_list, 1), (pre_model::SixValues{1e6f, 1e6f, 1e6f, 1e9f, 1e9f, 1e9f}));
  EXPECT_EQ(pre_model::get_node_spring(m.load_list, bottom), (pre_model::SixValues{0, 0, 2e6f, 0, 0, 0}));
  EXPECT_EQ(load(1, 1), (pre_model::SixValues{0, 0, -250.0f, 0, 0, 0}));
  EXPECT_FALSE(has_load(1, bottom)) << "all zeros store nothing";

  // A second visit asks nothing, keeps loads and springs and may leave at once.
  p_.clear_log();
  intro();
  box(menu);
  column_analysis_menu(session_);
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(testing::times_shown(p_, "Column Analysis replaces the"), 0);
  EXPECT_EQ(testing::times_shown(p_, "Column Properties"), 0);
  EXPECT_EQ(load(1, 1), (pre_model::SixValues{0, 0, -250.0f, 0, 0, 0}));
  EXPECT_EQ(pre_model::get_node_spring(m.load_list, bottom), (pre_model::SixValues{0, 0, 2e6f, 0, 0, 0}));
  EXPECT_EQ(m.pile.total_length, 30.0f);
}

// A linear pile is made nonlinear only when the user says so; kept linear,
// the column's Properties are the linear values.
TEST_F(ColumnAnalysis, ALinearPileIsMadeNonlinearOnlyWhenAsked) {
  for (const bool nonlinear : {false, true}) {
    SCOPED_TRACE(nonlinear);
    p_.clear_log();
    menu_.column_model_defined = 0;
    model().model_present = true;
    model().control.nlopt = 1;
    replace(true);
    intro();
    type_form(1, {"30"});
    script_.answer(nonlinear ? 1 : 2, 2);
    box(properties);
    if (nonlinear)
      script_.menu_box(1, 5);  // the section menu's "Return Prop Menu"
    else
      type_form(9, {"", "4000", "1018", "1018", "2036", "113.1", "12", "", "1"});
    box(cancel);
    script_.answer(1, 2);
    column_analysis_menu(session_);
    EXPECT_EQ(p_.script_left(), 0u);
    EXPECT_EQ(testing::times_shown(p_, "The pile section is Linear\nMake the column section Nonlinear ?"), 1);
    EXPECT_EQ(model().control.nlopt, nonlinear ? 2 : 1);
    EXPECT_EQ(testing::times_shown(p_, "Properties for All Piles"), nonlinear ? 0 : 1);
    if (!nonlinear) {
      EXPECT_EQ(model().property_sets.sets[0].modulus, 4000.0f);
      EXPECT_EQ(model().property_sets.sets[0].length, 30.0f);
    }
  }
  // A pile of a nonlinear or linear-with-properties design asks nothing.
  p_.clear_log();
  menu_.column_model_defined = 0;
  model().control.nlopt = 3;
  replace(true);
  intro();
  type_form(1, {"30"});
  box(cancel);
  script_.answer(1, 2);
  column_analysis_menu(session_);
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(testing::times_shown(p_, "The pile section is Linear"), 0);
  EXPECT_EQ(model().control.nlopt, 2);
}

// The column's end springs not below 0, in the run's words naming the end
// and the direction; the form is shown again, and 0 (a free end) is taken.
TEST_F(ColumnAnalysis, ANegativeEndSpringIsRefusedInTheRunsWords) {
  type_form(6, {"", "", "-1"});
  dismiss();
  type_form(6, {"", "", "0"});
  type_form(6, {"", "", "", "", "-5"});
  dismiss();
  type_form(6, {"", "", "", "", "2e6"});
  column_spring_form(session_);
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(testing::times_shown(p_, "COLUMN top spring Z = -0.1000E+01 MUST NOT BE NEGATIVE"), 1);
  EXPECT_EQ(testing::times_shown(p_, "COLUMN tip spring Theta-Y = -0.5000E+01 MUST NOT BE NEGATIVE"), 1);
  const pre_model::PreModel& m = model();
  EXPECT_EQ(pre_model::get_node_spring(m.load_list, 1), (pre_model::SixValues{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(pre_model::get_node_spring(m.load_list, column_bottom_node(m)),
            (pre_model::SixValues{0, 0, 0, 0, 2e6f, 0}));
}

}  // namespace
}  // namespace zandor::pre_editors
