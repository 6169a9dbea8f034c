// Zandor_gen headless through its main menu: the Loads, Springs and
// Stiffness boxes open their editors on the program's own model and view.
#include <gtest/gtest.h>

#include "node_editor_fixture.h"

namespace zandor::pre_editors {
namespace {

using pre_model::SixValues;
using Entry = testing::ListEntry;
using testing::entries_of;

class NodeEditorsSession : public testing::NodeEditors {};

TEST_F(NodeEditorsSession, LoadsSpringsAndStiffnessFromTheMainMenu) {
  // The program's model will be this one: a 2 x 2 group under one column.
  testing::generated_group(model(), 2, 2, 1, quiet_);
  hooks_.plot_model(session_);
  ASSERT_EQ(model().counts.cap_pier_nodes, 14);  // 9 cap points, 5 column nodes
  const std::int32_t top = 14;
  ASSERT_LT(model().arrays.xyz(top - 1, 2), -19.0f) << "the column's top";

  ScreenDumpLink link;
  pre_model::EditorHooks hooks = editor_hooks(link);
  hooks.retrieve_input_file = [](pre_model::PreSession& s) {
    testing::Quiet quiet;
    testing::generated_group(s.model, 2, 2, 1, quiet);
    return true;
  };
  std::vector<Entry> after_loads, after_springs, after_stiffness;
  std::int32_t cases_after_loads = 0, cases_after_stiffness = 0;
  const auto loads = hooks.loads_menu, springs = hooks.springs_menu, stiffness = hooks.stiffness_option_menu;
  hooks.loads_menu = [&](pre_model::PreSession& s) {
    loads(s);
    after_loads = entries_of(s.model);
    cases_after_loads = s.model.control.load_cases;
  };
  hooks.springs_menu = [&](pre_model::PreSession& s) {
    springs(s);
    after_springs = entries_of(s.model);
  };
  hooks.stiffness_option_menu = [&](pre_model::PreSession& s) {
    stiffness(s);
    after_stiffness = entries_of(s.model);
    cases_after_stiffness = s.model.control.load_cases;
  };

  script_.menu_box(3, 18);  // Retrieve
  script_.menu_box(9, 18);  // Loads
  script_.menu_box(6, 7);   // Load Case
  script_.answer(3, 5);     // New
  click_node(top);
  type_form(6, {"50", "", "", "", "", "75"});
  script_.menu_box(1, 7);
  script_.menu_box(10, 18);  // Springs
  click_node(5);
  type_form(6, {"", "", "2e4"});
  script_.menu_box(1, 5);
  script_.menu_box(17, 18);  // Stiffness
  const toolkit::ScreenLayout& s = g_.layout;
  script_.click(0.5f * (s.dialog_x1 + s.dialog_x2), 0.5f * (s.dialog_y1 + s.dialog_y2));
  p_.push_answer(platform::MessageAnswer::no);  // go on
  script_.answer(1, 2);
  dismiss();
  script_.click(400.0f, 400.0f);
  type_form(6, {"", "-1"});
  dismiss();
  script_.menu_box(1, 18);  // QUIT
  p_.push_answer(platform::MessageAnswer::no);  // not saved

  EXPECT_EQ(platform::run_program(p_, zandor_gen_setup(link, hooks)), 0);
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(after_loads, (std::vector<Entry>{{1, top, {50, 0, 0, 0, 0, 75}}}));
  EXPECT_EQ(cases_after_loads, 1);
  EXPECT_EQ(after_springs, (std::vector<Entry>{{-1, 5, {0, 0, 2e4f, 0, 0, 0}}, {1, top, {50, 0, 0, 0, 0, 75}}}));
  // The column's load followed its node through the regeneration to the
  // one stiffness node 10, where the form showed it and took the change.
  EXPECT_TRUE(toolkit::trace_shows(p_, "Load at node  10\nStiffness Option"));
  EXPECT_EQ(after_stiffness, (std::vector<Entry>{{-1, 5, {0, 0, 2e4f, 0, 0, 0}}, {1, 10, {50, -1, 0, 0, 0, 75}}}));
  EXPECT_EQ(cases_after_stiffness, 1);
}

}  // namespace
}  // namespace zandor::pre_editors
