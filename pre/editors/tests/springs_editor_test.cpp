// The springs editor driven through its menu, clicks on the model view and
// typed forms; the checks read the spring entries, the markers on the
// screen and the springs count each redraw leaves.
#include "zandor/pre_editors/springs_editor.h"

#include <gtest/gtest.h>

#include "node_editor_fixture.h"

namespace zandor::pre_editors {
namespace {

using pre_model::SixValues;

constexpr int menu = 5;
enum MenuBox : int { main_menu = 1, zero_spring = 4, copy_spring = 5 };

class SpringsEditor : public testing::NodeEditors {
 protected:
  SixValues spring(std::int32_t node) { return pre_model::get_node_spring(model().load_list, node); }
  bool has_spring(std::int32_t node) { return pre_model::find_spring_entry(model().load_list, node).has_value(); }
  bool marker_at(std::int32_t node) {
    const ScreenPoint p = at(node);
    return index_near(index_of(spring_marker_class), p.x, p.y);
  }
};

// A spring typed on cap node 7 is marked and counted at the next redraw;
// six zeros remove it and its marker. A pile node below the cap is refused.
TEST_F(SpringsEditor, PileNodesRefusedAndSixZerosRemoveSpringAndMarker) {
  plot_.toggles.spring_markers = -1;
  click_node(30);  // on pile 2, below the cap
  dismiss();
  click_node(7);
  type_form(6, {"1000", "", "", "", "", "5e5"});
  click_node(7);
  type_form(6, {"0", "0", "0", "0", "0", "0"});
  script_.menu_box(main_menu, menu);
  springs_menu(session_);

  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(messages(), (std::vector<std::string>{"Springs allowed only on\nPile cap and Pier"}));
  EXPECT_TRUE(toolkit::trace_shows(p_, " Spring at node   7\n"));
  const auto pages = form_pages();
  ASSERT_EQ(pages.size(), 2u);
  for (const char* label : {"Transl.  - X =", "Transl.  - Z =", "Rotation - XX =", "Rotation - ZZ ="})
    EXPECT_NE(pages[0].find(label), std::string::npos) << label;
  EXPECT_NE(pages[1].find(" = 500000"), std::string::npos) << "the stored spring is shown: " << pages[1];
  EXPECT_FALSE(has_spring(7));
  // One redraw per pass: refused, set, removed. Markers shown throughout.
  ASSERT_EQ(redraws_.size(), 3u);
  EXPECT_EQ(redraws_[0].springs, 0);
  EXPECT_EQ(redraws_[1].springs, 1);
  EXPECT_EQ(redraws_[2].springs, 0);
  for (const auto& r : redraws_) EXPECT_EQ(r.spring_markers, 1);
  EXPECT_FALSE(marker_at(7));
  EXPECT_EQ(plot_.toggles.spring_markers, -1) << "the switch as it was found";
}

// Each stiffness not below 0, in the run's words naming the node and the
// direction: the form is shown again, the node's spring kept until it
// passes; a 0 beside a stiffness is taken.
TEST_F(SpringsEditor, ANegativeStiffnessIsRefusedInTheRunsWords) {
  struct Case {
    const char* what;
    std::vector<std::string> typed;
    const char* refusal;
  };
  const Case cases[] = {
      {"X -5", {"-5", "5"}, "Spring at node     7 : stiffness X = -0.5000E+01 MUST NOT BE NEGATIVE"},
      {"ZZ -1e-6", {"5", "", "", "", "", "-1e-6"}, "Spring at node     7 : stiffness ZZ = -0.1000E-05"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    p_.clear_log();
    pre_model::put_node_spring(model().load_list, 7, {1, 2, 3, 4, 5, 6}, pre_model::PutMode::overwrite, quiet_);
    click_node(7);
    type_form(6, c.typed);
    dismiss();
    type_form(6, {"0", "5", "", "", "", "0"});
    script_.menu_box(main_menu, menu);
    springs_menu(session_);
    EXPECT_EQ(p_.script_left(), 0u);
    EXPECT_EQ(testing::times_shown(p_, c.refusal), 1);
    EXPECT_EQ(messages().size(), 1u);
    EXPECT_EQ(spring(7), (SixValues{0, 5, 3, 4, 5, 0}));
  }
}

// A translational spring is a force per length, a rotational one a moment
// per radian, in the model's units.
TEST_F(SpringsEditor, TheFormNamesTheSpringUnitsOfTheModel) {
  struct Case {
    int units;
    const char* translational;
    const char* rotational;
  };
  for (const Case& c : {Case{0, "kip/in", "kip-in/rad"}, Case{1, "kN/m", "kN-m/rad"}, Case{2, "kN/mm", "kN-mm/rad"}}) {
    SCOPED_TRACE(c.units);
    p_.clear_log();
    model().control.units_code = UnitsOption{c.units};
    click_node(7);
    type_form(6, {"1000"});
    script_.menu_box(main_menu, menu);
    springs_menu(session_);
    const auto pages = form_pages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].find(std::string("Transl.  - Y = 0 ") + c.translational + "\n"), std::string::npos) << pages[0];
    EXPECT_NE(pages[0].find(std::string("Rotation - ZZ = 0 ") + c.rotational), std::string::npos) << pages[0];
  }
}

TEST_F(SpringsEditor, SpringIsMarkedAfterTheFormIsDone) {
  click_node(7);
  type_form(6, {"1000"});
  script_.menu_box(main_menu, menu);
  springs_menu(session_);
  EXPECT_EQ(spring(7), (SixValues{1000.0f, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(marker_at(7));
  EXPECT_FALSE(marker_at(5));
  EXPECT_EQ(model().counts.springs, 1);
}

// Copying from a node without a spring ends the copy at once; a copy from
// node 7 goes on cap nodes and is refused on a pile node. Zero Spring then
// removes one of them.
TEST_F(SpringsEditor, CopyAndZero) {
  const SixValues k{100, 200, 300, 4e4f, 5e4f, 6e4f};
  pre_model::put_node_spring(model().load_list, 7, k, pre_model::PutMode::overwrite, quiet_);
  script_.menu_box(copy_spring, menu);
  click_node(8);
  dismiss();
  script_.menu_box(copy_spring, menu);
  click_node(7);
  dismiss();
  click_node(1);
  click_node(20);  // on pile 1, below the cap
  dismiss();
  click_node(9);
  prompt_done();
  script_.menu_box(zero_spring, menu);
  click_node(7);
  prompt_done();
  script_.menu_box(main_menu, menu);
  springs_menu(session_);

  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(messages(), (std::vector<std::string>{"No Spring at\nNode Selected", "Spring Copied from Node\n   7",
                                                  "Springs can only be\nApplied in SuperStructure"}));
  // The first copy asked for no target.
  const auto prompts = testing::traced(p_, "pick_in_plot");
  ASSERT_GE(prompts.size(), 2u);
  EXPECT_EQ(prompts[0], "Select Spring to Copy\nor Done");
  EXPECT_EQ(prompts[1], "Select Spring to Copy\nor Done");
  EXPECT_TRUE(toolkit::trace_shows(p_, "Select Point to zero\nSpring or Done"));
  EXPECT_EQ(spring(1), k);
  EXPECT_EQ(spring(9), k);
  EXPECT_FALSE(has_spring(20));
  EXPECT_FALSE(has_spring(8));
  EXPECT_FALSE(has_spring(7));
  EXPECT_EQ(model().counts.springs, 2);
}

}  // namespace
}  // namespace zandor::pre_editors
