// The stiffness option on generated pile groups under a two-column pier:
// switching on from off and again, cancelling, declining at the warning,
// and where the six loads go.
#include "zandor/pre_editors/stiffness_option.h"

#include <gtest/gtest.h>

#include "node_editor_fixture.h"

namespace zandor::pre_editors {
namespace {

using pre_model::SixValues;
using Entry = testing::ListEntry;

enum Choice : int { on = 1, cancel = 2 };

class StiffnessOption : public testing::NodeEditors {
 protected:
  void pier_group(int npx, int npy) {
    pre_model::PreModel& m = model();
    testing::generated_group(m, npx, npy, 2, quiet_);
    m.current.inertia = {100.0f, 200.0f};
    m.current.torsion = 50.0f;
    m.current.area = 30.0f;
    m.current.modulus = 4000.0f;
    m.members.slots[1] = {9, 9, 9, 9, 9, 9, 9};
    ASSERT_TRUE(m.model_present);
    ASSERT_EQ(m.counts.stiffness_mode, 0);
  }
  void click_intro() {
    const toolkit::ScreenLayout& s = g_.layout;
    script_.click(0.5f * (s.dialog_x1 + s.dialog_x2), 0.5f * (s.dialog_y1 + s.dialog_y2));
  }
  // The answers after the choice "on": the two messages, the pick and the
  // form with its typed rows.
  void six_loads(const std::vector<std::string>& rows) {
    dismiss();
    script_.click(400.0f, 400.0f);  // any pick
    type_form(6, rows);
    dismiss();
  }
  std::vector<testing::ListEntry> entries() { return testing::entries_of(model()); }
  int elements_of(ElementKind kind) {
    int n = 0;
    for (std::int32_t e = 0; e < model().counts.elements; ++e)
      n += model().arrays.elem(e, 0) == static_cast<std::int32_t>(kind);
    return n;
  }
};

// 3 x 2: the cap grid has 5 x 3 = 15 points, so the loads go on node 16.
TEST_F(StiffnessOption, OnThenOnAgainThenCancel) {
  pier_group(3, 2);
  pre_model::PreModel& m = model();
  ASSERT_GT(elements_of(ElementKind::pier_member), 0);
  const SixValues spring{1e3f, 1e3f, 0, 0, 0, 0};
  put_load(1, 1, {5, 0, 0, 0, 0, 0});
  put_load(1, 16, {0, 0, -7, 0, 0, 0});
  put_load(2, 3, {0, 9, 0, 0, 0, 0});
  put_load(3, 16, {1, 0, 0, 0, 0, 0});
  pre_model::put_node_spring(m.load_list, 7, spring, pre_model::PutMode::overwrite, quiet_);
  m.control.load_cases = 3;
  m.counts.current_load_case = 3;
  plot_.toggles.connectors = 0;
  plot_.toggles.loads = 0;

  click_intro();
  p_.push_answer(platform::MessageAnswer::no);  // go on with the option
  script_.answer(on, 2);
  six_loads({"10", "20", "-300", "", "", "1500"});
  stiffness_option_menu(session_);

  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(m.counts.stiffness_mode, 1);
  EXPECT_TRUE(toolkit::trace_shows(p_, "Stiffness Analysis is for finding an\n"));
  EXPECT_TRUE(toolkit::trace_shows(p_, "Current is   Stif opt on"));
  EXPECT_TRUE(toolkit::trace_shows(p_, "Load at node  16\nStiffness Option"));
  EXPECT_EQ(messages(), (std::vector<std::string>{"Must give the SIX loads to use\nfor generation of the stiffness",
                                                  "Stiffness option is active.  Loads are applied to\n"
                                                  "a node with connectors at the center of the cap."}));
  // The form showed the case-1 load found at the node, forces and moments
  // in the model's units.
  const auto pages = form_pages();
  ASSERT_FALSE(pages.empty());
  EXPECT_NE(pages.front().find("Force - Z = -7 kip\n"), std::string::npos) << pages.front();
  EXPECT_NE(pages.front().find("Moment - Z = 0 kip-in"), std::string::npos) << pages.front();
  // The pier is the stiffness frame: one column with the pile's values,
  // its node in the cap's centre, joined by connectors.
  EXPECT_EQ(m.pier.columns, 1);
  EXPECT_EQ(m.members.slots[1], (std::array<float, 7>{100, 200, 50, 30, 4000, 0, 0}));
  EXPECT_EQ(m.counts.cap_pier_nodes, 16);
  EXPECT_EQ(m.arrays.xyz(15, 0), 10.0f);
  EXPECT_EQ(m.arrays.xyz(15, 1), 5.0f);
  EXPECT_GT(elements_of(ElementKind::connector), 0);
  EXPECT_EQ(elements_of(ElementKind::pier_member), 0);
  // One load line, case 1 at node 16; the spring stays.
  EXPECT_EQ(entries(), (std::vector<Entry>{{-1, 7, spring}, {1, 16, {10, 20, -300, 0, 0, 1500}}}));
  EXPECT_EQ(m.control.load_cases, 1);
  EXPECT_EQ(m.counts.current_load_case, 1);
  EXPECT_EQ(plot_.toggles.connectors, 1);
  EXPECT_EQ(plot_.toggles.loads, 1);

  // On again: no explanation and no warning; the form shows the six loads.
  p_.clear_log();
  script_.answer(on, 2);
  six_loads({});
  stiffness_option_menu(session_);
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_FALSE(toolkit::trace_shows(p_, "Stiffness Analysis is for finding an"));
  EXPECT_TRUE(toolkit::trace_shows(p_, "Current is Cancel Stif opt"));
  const auto again = form_pages();
  ASSERT_FALSE(again.empty());
  for (const char* v : {"10", "20", "-300", "1500"})
    EXPECT_NE(again.front().find(v), std::string::npos) << v << " in " << again.front();
  EXPECT_EQ(entries(), (std::vector<Entry>{{-1, 7, spring}, {1, 16, {10, 20, -300, 0, 0, 1500}}}));

  // Cancel clears the flag and nothing else.
  const auto before = entries();
  script_.answer(cancel, 2);
  stiffness_option_menu(session_);
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(m.counts.stiffness_mode, 0);
  EXPECT_EQ(entries(), before);
  EXPECT_EQ(m.pier.columns, 1);
  EXPECT_EQ(m.control.load_cases, 1);
}

// Yes at the warning, the answer a run without a user takes, changes
// nothing at all.
TEST_F(StiffnessOption, YesAtTheWarningLeavesTheModelAlone) {
  pier_group(2, 2);
  pre_model::PreModel& m = model();
  put_load(1, 10, {1, 2, 3, 0, 0, 0});
  put_load(2, 5, {0, 0, 4, 0, 0, 0});
  m.control.load_cases = 2;
  m.counts.current_load_case = 2;
  const auto list = entries();
  const pre_model::ModelCounts counts = m.counts;
  const auto pier = std::make_tuple(m.pier.columns, m.pier.column_nodes, m.pier.beam_nodes);
  const auto slot = m.members.slots[1];
  const int connectors = plot_.toggles.connectors;

  click_intro();  // and no answer: the run takes Yes
  stiffness_option_menu(session_);

  EXPECT_EQ(p_.script_left(), 0u);
  bool warned = false;
  for (const auto& e : p_.log())
    if (e.kind == platform::LogKind::message_box && e.caption == "Change name warning") {
      warned = true;
      EXPECT_EQ(e.text,
                "Any pier structure and loads will be lost!\nBe sure to save under a different name.\n"
                "Do you want to quit Stiffness option?");
    }
  EXPECT_TRUE(warned);
  EXPECT_FALSE(toolkit::trace_shows(p_, "Stiffness Opt. forms the foundation stiffness"));
  EXPECT_EQ(m.counts.stiffness_mode, 0);
  EXPECT_EQ(entries(), list);
  EXPECT_EQ(m.counts.nodes, counts.nodes);
  EXPECT_EQ(m.counts.cap_pier_nodes, counts.cap_pier_nodes);
  EXPECT_EQ(m.counts.current_load_case, 2);
  EXPECT_EQ(m.control.load_cases, 2);
  EXPECT_EQ(std::make_tuple(m.pier.columns, m.pier.column_nodes, m.pier.beam_nodes), pier);
  EXPECT_EQ(m.members.slots[1], slot);
  EXPECT_EQ(plot_.toggles.connectors, connectors);
}

TEST_F(StiffnessOption, ASinglePileTakesTheLoadsAtNodeOne) {
  pier_group(1, 1);
  pre_model::PreModel& m = model();
  click_intro();
  p_.push_answer(platform::MessageAnswer::no);
  script_.answer(on, 2);
  six_loads({"", "", "-100"});
  stiffness_option_menu(session_);
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_TRUE(toolkit::trace_shows(p_, "Load at node   1\nStiffness Option"));
  EXPECT_EQ(entries(), (std::vector<Entry>{{1, 1, {0, 0, -100, 0, 0, 0}}}));
  EXPECT_EQ(m.control.load_cases, 1);
}

TEST(StiffnessLoadNode, CentreOfTheCapGridOrNodeOne) {
  struct Case {
    std::int32_t npx, npy, node;
  };
  const Case cases[] = {{1, 1, 1}, {1, 4, 1}, {5, 1, 1}, {2, 2, 10}, {3, 2, 16}, {4, 3, 36}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.npx << " x " << c.npy);
    pre_model::PileGridParameters grid;
    grid.npx = c.npx;
    grid.npy = c.npy;
    EXPECT_EQ(stiffness_load_node(grid), c.node);
  }
}

}  // namespace
}  // namespace zandor::pre_editors
