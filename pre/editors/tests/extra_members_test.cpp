// The extra-members menu driven through its boxes, clicks on the nodes of
// the model view and its choices; the checks read the member records, the
// counts and the structure values, and what the dialogs showed.
//
// The model: the 2 x 2 group of node_editor_fixture.h with one pier column
// over the middle of the cap: cap nodes 1 to 9, the column from its base
// (node 10) up to its top (node 14), 20 above the cap.
#include "zandor/pre_editors/extra_members.h"

#include <gtest/gtest.h>

#include <cmath>

#include "structure_fixture.h"

namespace zandor::pre_editors {
namespace {

constexpr int menu = 7;
enum Box : int { properties = 1, add = 2, undo = 3, redo = 4, clear = 5, edit = 6, leave = 7 };
const std::array<std::string, 4> property_buttons{" +  ", " -  ", "New ", "Done"};
const std::array<std::string, 3> edit_buttons{" +  ", " -  ", "Done"};

class ExtraMembers : public testing::StructureEditors {
 protected:
  ExtraMembers() { group_under(1); }
  void add_member(std::int32_t i, std::int32_t j) {
    script_.menu_box(add, menu);
    click_node(i);
    click_node(j);
    note();  // "Choose from menu again or return"
  }
  void answer_yes() { script_.answer(1, 2); }
  std::array<std::int32_t, 3> member(int k) {
    const auto& a = model().arrays.lmxtra;
    return {a(k, 0), a(k, 1), a(k, 2)};
  }
};

TEST_F(ExtraMembers, UndoRedoAndAnAddAfterUndoOverwrites) {
  note();  // "You MUST choose the Property FIRST"
  add_member(14, 1);
  add_member(13, 2);
  script_.menu_box(undo, menu);
  answer_yes();
  script_.menu_box(redo, menu);
  answer_yes();
  script_.menu_box(leave, menu);
  EXPECT_TRUE(extra_members_menu(session_));
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(model().pier.extra_members, 2);
  EXPECT_EQ(member(0), (std::array<std::int32_t, 3>{14, 1, 2}));
  EXPECT_EQ(member(1), (std::array<std::int32_t, 3>{13, 2, 2}));
  EXPECT_TRUE(toolkit::trace_shows(p_, "Select J Node of Beam or Done\nI Node Selected   14"));
  EXPECT_TRUE(toolkit::trace_shows(p_, "Choose from menu again or return\nJ Node Selected    2"));
  // Both members became frame elements of the generated model.
  int extra_elements = 0;
  for (std::int32_t e = 0; e < model().counts.elements; ++e) extra_elements += model().arrays.elem(e, 0) == 5;
  EXPECT_EQ(extra_elements, 2);

  p_.clear_log();
  note();
  script_.menu_box(undo, menu);
  answer_yes();
  add_member(12, 3);
  script_.menu_box(redo, menu);
  dismiss();
  script_.menu_box(leave, menu);
  extra_members_menu(session_);
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(model().pier.extra_members, 2);
  EXPECT_EQ(member(1), (std::array<std::int32_t, 3>{12, 3, 2}));
  EXPECT_EQ(messages(), (std::vector<std::string>{"Nothing to Redo\n"}));
}

TEST_F(ExtraMembers, ClearKeepsTheRecordsForRedoAndUndoNeedsAMember) {
  note();
  script_.menu_box(undo, menu);
  dismiss();
  add_member(14, 1);
  script_.menu_box(clear, menu);
  answer_yes();
  script_.menu_box(redo, menu);
  answer_yes();
  script_.menu_box(leave, menu);
  extra_members_menu(session_);
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(messages(), (std::vector<std::string>{"Nothing to Undo\n"}));
  EXPECT_EQ(model().pier.extra_members, 1);
  EXPECT_EQ(member(0), (std::array<std::int32_t, 3>{14, 1, 2}));
}

TEST_F(ExtraMembers, PileNodesAndMembersOfNoLengthAreRefused) {
  note();
  script_.menu_box(add, menu);
  click_node(30);  // on pile 2, below the cap
  dismiss();
  click_node(1);
  click_node(1);
  dismiss();
  done();
  script_.menu_box(leave, menu);
  EXPECT_FALSE(extra_members_menu(session_));
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(messages(), (std::vector<std::string>{"Extra members join only\nPile cap and Pier nodes",
                                                  "I and J must differ\nSelect another J Node"}));
  EXPECT_EQ(model().pier.extra_members, 0);
  EXPECT_EQ(generations_, 0);
}

TEST_F(ExtraMembers, AnAddOnAPierWithoutColumnsGivesItOne) {
  group_under(0);
  note();
  add_member(1, 4);
  script_.menu_box(leave, menu);
  extra_members_menu(session_);
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(model().pier.columns, 1);
  EXPECT_EQ(model().pier.extra_members, 1);
  EXPECT_EQ(member(0), (std::array<std::int32_t, 3>{1, 4, 2}));
  EXPECT_EQ(generations_, 1);
}

// A pier's standard properties are numbers 2 to 4; with 6 extra-member
// properties the total is the limit of 10.
TEST_F(ExtraMembers, NewPropertyUpToTenAndItsFormByNumber) {
  model().pier.extra_property_sets = 6;
  note();
  script_.menu_box(properties, menu);
  script_.option(3, property_buttons);  // New
  dismiss();
  script_.option(4, property_buttons);  // Done with property 2
  dismiss();
  script_.menu_box(leave, menu);
  extra_members_menu(session_);
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(messages(), (std::vector<std::string>{"Maximum Number of\nProperties Achieved",
                                                  "cannot modify column, cap, center\ncap or cantilever property from this menu"}));
  EXPECT_EQ(model().pier.extra_property_sets, 6);
  EXPECT_TRUE(toolkit::trace_shows(p_, "Curr. Property : Column prop # 2"));
  EXPECT_TRUE(toolkit::trace_shows(p_, "Total Properties :  10"));

  // One extra property: number 5, in slot 8; a member added with it
  // stores -1.
  p_.clear_log();
  model().pier.extra_property_sets = 0;
  model().members.pier_material_option = 1;
  note();
  script_.menu_box(properties, menu);
  script_.option(3, property_buttons);
  type_form(6, {"77"});
  add_member(14, 1);
  script_.menu_box(leave, menu);
  extra_members_menu(session_);
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(model().pier.extra_property_sets, 1);
  EXPECT_EQ(model().members.slots[7][0], 77.0f);
  EXPECT_TRUE(toolkit::trace_shows(p_, "Extra Mem Property   1"));
  EXPECT_EQ(member(0), (std::array<std::int32_t, 3>{14, 1, -1}));
}

TEST_F(ExtraMembers, PropertyLabels) {
  struct Case {
    int column_steps, cantilever_steps, number;
    const char* label;
  };
  const std::vector<Case> cases{
      {0, 0, 2, "Column prop # 2"},     {3, 0, 2, "Col. base prop # 2"}, {0, 0, 3, "Beam prop # 3"},
      {3, 0, 3, "Col. tip prop # 3"},   {0, 0, 4, "Center prop # 4"},    {3, 0, 4, "Beam prop # 4"},
      {3, 0, 5, "Center prop # 5"},     {0, 2, 5, "Cant. B prop # 5"},   {0, 0, 5, "Extra mem. prop # 1"},
      {3, 2, 6, "Cant. B prop # 6"},    {0, 2, 6, "Cant. T prop # 6"},   {3, 2, 7, "Cant. T prop # 7"},
      {3, 2, 9, "Extra mem. prop # 2"}, {0, 2, 9, "Extra mem. prop # 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    model().pier.taper_column_steps = c.column_steps;
    model().pier.taper_cantilever_steps = c.cantilever_steps;
    const std::string label = structure_property_label(model(), c.number);
    EXPECT_EQ(label.size(), 21u);
    EXPECT_EQ(label.substr(0, std::string(c.label).size()), c.label);
  }
}

// Two members (column top to cap corners 1 and 3); a click far from both
// midpoints is ignored, one on the second member's midpoint edits it.
TEST_F(ExtraMembers, EditTakesTheMemberAtTheClickedMidpoint) {
  pre_model::PreModel& m = model();
  const std::int32_t ends[2][2] = {{14, 1}, {14, 3}};
  for (int k = 0; k < 2; ++k) {
    m.arrays.lmxtra(k, 0) = ends[k][0];
    m.arrays.lmxtra(k, 1) = ends[k][1];
    m.arrays.lmxtra(k, 2) = 2;
    pre_model::forget_extra_member_places(m, k);
  }
  m.pier.extra_members = 2;
  pre_model::gen_struct(m, quiet_);
  hooks_.plot_model(session_);
  const auto mid = [&](int k) {
    const ScreenPoint a = at(ends[k][0]), b = at(ends[k][1]);
    return ScreenPoint{0.5f * (a.x + b.x), 0.5f * (a.y + b.y)};
  };
  // A point on the plot more than 100 display units from both midpoints.
  ScreenPoint far{};
  bool found = false;
  for (float x = 20.0f; x < 0.8f * g_.layout.work_right && !found; x += 20.0f)
    for (float y = 20.0f; y < 0.8f * g_.layout.screen_height && !found; y += 20.0f) {
      const bool clear0 = std::hypot(x - mid(0).x, y - mid(0).y) > 150.0f;
      const bool clear1 = std::hypot(x - mid(1).x, y - mid(1).y) > 150.0f;
      if (clear0 && clear1) {
        far = {x, y};
        found = true;
      }
    }
  ASSERT_TRUE(found);
  script_.click(far.x, far.y);
  script_.click(mid(1).x, mid(1).y);
  script_.option(1, edit_buttons);
  script_.option(1, edit_buttons);
  script_.option(1, edit_buttons);  // stays at the total, 4
  script_.option(3, edit_buttons);
  int current = 2;
  edit_extra_member_property(session_, current);
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(current, 4);
  EXPECT_EQ(member(0)[2], 2);
  EXPECT_EQ(member(1)[2], 4);
  EXPECT_EQ(testing::times_shown(p_, "Click Center of member to edit Property"), 2);
}

TEST_F(ExtraMembers, EditWithoutMembers) {
  dismiss();
  int current = 2;
  edit_extra_member_property(session_, current);
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(messages(), (std::vector<std::string>{"No extra members to edit\nReturning to menu"}));
}

}  // namespace
}  // namespace zandor::pre_editors
