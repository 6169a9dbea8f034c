// The loads editor driven as the engineer drives it: menu boxes, clicks at
// the nodes' places on the model view, typed form values and answers; the
// checks read the load list, the wall and mast factors, NUMLC and the
// current case, and what the dialogs showed.
#include "zandor/pre_editors/loads_editor.h"

#include <gtest/gtest.h>

#include "node_editor_fixture.h"
#include "zandor/pre_editors/view_controls.h"

namespace zandor::pre_editors {
namespace {

using pre_model::SixValues;

constexpr int menu = 7;
enum MenuBox : int { main_menu = 1, zero_load = 4, copy_load = 5, load_case = 6 };
constexpr int manager_answers = 5;
enum Manager : int { plus = 1, minus = 2, add_case = 3, remove = 4, done = 5 };
constexpr int copy_answers = 3;
enum Copy : int { copy_plus = 1, copy_minus = 2, copy_done = 3 };

class LoadsEditor : public testing::NodeEditors {};

TEST_F(LoadsEditor, ACaseMustBeChosenFirstAndNewMakesCaseOneWithoutCopying) {
  plot_.toggles.loads = 0;
  click_node(1);
  dismiss();
  script_.menu_box(load_case, menu);
  script_.answer(add_case, manager_answers);
  click_node(1);
  type_form(6, {"12.5", "", "-3"});
  script_.menu_box(main_menu, menu);

  loads_menu(session_);

  EXPECT_EQ(p_.script_left(), 0u);
  const auto shown = messages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "Must Select Load Case\nFirst");
  EXPECT_FALSE(toolkit::trace_shows(p_, "Select Load Case or Done")) << "no copy choice for the first case";
  EXPECT_EQ(model().control.load_cases, 1);
  EXPECT_EQ(model().counts.current_load_case, 1);
  EXPECT_EQ(load(1, 1), (SixValues{12.5f, 0, -3.0f, 0, 0, 0}));
  // The title tells the user to choose a case until one is chosen.
  const auto titles = testing::traced(p_, "menu_title");
  ASSERT_GE(titles.size(), 3u);
  EXPECT_EQ(titles.front(), "Choose Load Case to view loads");
  EXPECT_EQ(titles.back(), "Click on Node to Apply Loads");
  // Loads are drawn during the visit; the switch is back as it was after.
  ASSERT_FALSE(redraws_.empty());
  for (const auto& r : redraws_) EXPECT_EQ(r.loads, 1);
  EXPECT_EQ(plot_.toggles.loads, 0);
}

// "Done" of the case question double-clicked, then "Main Menu": the double
// click is one answer, and its second half is not taken by the editor's
// menu as a click on the model (which found no node there and asked for a
// click in its message before the menu answered).
TEST_F(LoadsEditor, ADoubleClickOnDoneIsOneAnswerAndTheMenuTakesTheNextClick) {
  model().control.load_cases = 2;
  script_.menu_box(load_case, menu);
  script_.answer(plus, manager_answers);
  const toolkit::CellRect row = toolkit::question_answer_row(g_);
  const float cell = (row.x2 - row.x1) / static_cast<float>(manager_answers);
  script_.double_click(row.x1 + (static_cast<float>(done) - 0.5f) * cell, 0.5f * (row.top + row.bottom));
  script_.menu_box(main_menu, menu);

  loads_menu(session_);

  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(model().counts.current_load_case, 1);
}

// Three cases on nodes 1 and 5, wall factors 0.5, 0.7, 0.9 (and a mast arm
// column); case 2 is deleted: old case 3 becomes case 2 with its factors.
TEST_F(LoadsEditor, DeletingACaseMovesTheHigherCasesAndTheirFactorsDown) {
  pre_model::PreModel& m = model();
  for (std::int32_t c = 1; c <= 3; ++c) {
    put_load(c, 1, {10.0f * c, 0, 0, 0, 0, 0});
    put_load(c, 5, {0, 0, -100.0f * c, 0, 0, 0});
  }
  const float factors[3] = {0.5f, 0.7f, 0.9f}, arm[3] = {1.5f, 1.7f, 1.9f};
  for (int k = 0; k < 3; ++k) {
    m.arrays.prld(k, 0) = factors[k];
    m.arrays.prld(k, 1) = arm[k];
  }
  m.control.load_cases = 3;
  m.counts.current_load_case = 2;
  const std::int32_t entries = m.load_list.count();

  script_.menu_box(load_case, menu);
  script_.answer(remove, manager_answers);
  script_.answer(1, 2);  // Yes
  script_.answer(done, manager_answers);
  script_.menu_box(main_menu, menu);
  loads_menu(session_);

  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_TRUE(toolkit::trace_shows(p_, "Delete the current load case ?\nCurrent Load Case is   2\n"
                                       "Yes will permanently remove it."));
  EXPECT_EQ(m.control.load_cases, 2);
  EXPECT_EQ(m.counts.current_load_case, 2);
  EXPECT_EQ(load(1, 1), (SixValues{10.0f, 0, 0, 0, 0, 0}));
  EXPECT_EQ(load(2, 1), (SixValues{30.0f, 0, 0, 0, 0, 0}));
  EXPECT_EQ(load(2, 5), (SixValues{0, 0, -300.0f, 0, 0, 0}));
  EXPECT_FALSE(has_load(3, 1));
  EXPECT_FALSE(has_load(3, 5));
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const float wall[4] = {0.5f, 0.9f, 0.0f, 0.0f}, mast[4] = {1.5f, 1.9f, 0.0f, 0.0f};
    EXPECT_EQ(m.arrays.prld(k, 0), wall[k]);
    EXPECT_EQ(m.arrays.prld(k, 1), mast[k]);
  }
  // The old case-2 entries keep their places under the deleted key; a new
  // load goes to a place of its own.
  int deleted = 0;
  for (const pre_model::LoadSpringEntry& e : m.load_list.entries) deleted += e.key == deleted_case_key;
  EXPECT_EQ(deleted, 2);
  put_load(1, 7, {1, 0, 0, 0, 0, 0});
  EXPECT_EQ(m.load_list.count(), entries + 1);
}

TEST_F(LoadsEditor, StepsStayWithinTheCasesAndDeleteNeedsACase) {
  pre_model::PreModel& m = model();
  m.control.load_cases = 2;
  put_load(1, 1, {1, 0, 0, 0, 0, 0});
  script_.menu_box(load_case, menu);
  script_.answer(remove, manager_answers);  // none chosen
  dismiss();
  for (int k = 0; k < 3; ++k) script_.answer(plus, manager_answers);
  script_.answer(minus, manager_answers);
  script_.answer(remove, manager_answers);
  script_.answer(2, 2);  // No
  script_.answer(done, manager_answers);
  script_.menu_box(main_menu, menu);
  loads_menu(session_);

  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(messages(), (std::vector<std::string>{"Before you can delete a Load Case you\n"
                                                  "must select an active one with + or -"}));
  EXPECT_TRUE(toolkit::trace_shows(p_, "Current Load Case is   2\nCurrent Total is   2"));
  EXPECT_EQ(m.counts.current_load_case, 1);
  EXPECT_EQ(m.control.load_cases, 2);
  EXPECT_TRUE(has_load(1, 1));
}

// Case 1 carries loads on cap nodes 1 and 5 and, as a file may leave it, on
// pile node 20; a new case 3 copied from case 1 takes the cap loads only. A
// second new case with its source stepped down to 0 copies nothing.
TEST_F(LoadsEditor, NewCaseCopiesTheCapAndPierLoadsOfTheChosenCase) {
  pre_model::PreModel& m = model();
  put_load(1, 1, {1, 2, 3, 4, 5, 6});
  put_load(1, 5, {0, 0, -50.0f, 0, 0, 0});
  put_load(1, 20, {7, 0, 0, 0, 0, 0});
  put_load(2, 5, {0, 0, -80.0f, 0, 0, 0});
  m.control.load_cases = 2;
  m.counts.current_load_case = 1;

  script_.menu_box(load_case, menu);
  script_.answer(add_case, manager_answers);
  for (int k = 0; k < 3; ++k) script_.answer(copy_plus, copy_answers);  // stops at 2
  script_.answer(copy_minus, copy_answers);
  script_.answer(copy_done, copy_answers);
  script_.menu_box(load_case, menu);
  script_.answer(add_case, manager_answers);
  for (int k = 0; k < 4; ++k) script_.answer(copy_minus, copy_answers);  // stops at 0
  script_.answer(copy_done, copy_answers);
  script_.menu_box(main_menu, menu);
  loads_menu(session_);

  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_TRUE(toolkit::trace_shows(p_, "Select Load Case or Done\nCopy from Load Case    1\nCurrent Total is   2"));
  // The source as shown before each answer: from the current case, within
  // 0 to NUMLC.
  std::vector<int> sources;
  const std::string copy_line = "Copy from Load Case  ";
  for (const std::string& t : testing::traced(p_, "question_box"))
    if (const auto at = t.find(copy_line); at != std::string::npos)
      sources.push_back(std::stoi(t.substr(at + copy_line.size(), 3)));
  EXPECT_EQ(sources, (std::vector<int>{1, 2, 2, 2, 1, 3, 2, 1, 0, 0}));
  EXPECT_EQ(m.control.load_cases, 4);
  EXPECT_EQ(m.counts.current_load_case, 4);
  EXPECT_EQ(load(3, 1), (SixValues{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(load(3, 5), (SixValues{0, 0, -50.0f, 0, 0, 0}));
  EXPECT_FALSE(has_load(3, 20));
  EXPECT_EQ(load(2, 5), (SixValues{0, 0, -80.0f, 0, 0, 0}));
  for (std::int32_t node = 1; node <= m.counts.nodes; ++node) EXPECT_FALSE(has_load(4, node)) << node;
}

TEST_F(LoadsEditor, NoCaseBeyondTheHundredth) {
  pre_model::PreModel& m = model();
  m.control.load_cases = max_load_cases;
  m.counts.current_load_case = 7;
  script_.menu_box(load_case, menu);
  script_.answer(add_case, manager_answers);
  dismiss();
  script_.menu_box(main_menu, menu);
  loads_menu(session_);

  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(messages(), (std::vector<std::string>{"Maximum of 100\nload cases reached"}));
  EXPECT_EQ(m.control.load_cases, 100);
  EXPECT_EQ(m.counts.current_load_case, 7);
}

// In the 2 x 2 group nodes 1 to 4 are pile heads and 5 to 9 the mid-side
// and centre points, whose rotation about z is fixed; pile nodes take no
// loads.
TEST_F(LoadsEditor, MidSidePointsTakeFiveComponentsAndZerosRemoveALoad) {
  pre_model::PreModel& m = model();
  m.control.load_cases = 1;
  m.counts.current_load_case = 1;
  put_load(1, 1, {1, 2, 3, 4, 5, 6});
  click_node(44);  // on pile 3, below the cap
  dismiss();
  click_node(5);
  type_form(5, {"", "", "-40"});
  click_node(1);
  type_form(6, {"0", "0", "0", "0", "0", "0"});
  script_.menu_box(main_menu, menu);
  loads_menu(session_);

  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(messages(), (std::vector<std::string>{"Loads allowed only on\nPile cap and Pier"}));
  EXPECT_TRUE(toolkit::trace_shows(p_, " Load at node   5   Load Case  1\n"
                                       "No moment Z (torsion) at midside nodes"));
  const auto pages = form_pages();
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].find("Moment - Z"), std::string::npos) << pages[0];
  EXPECT_NE(pages[0].find("Moment - Y ="), std::string::npos);
  EXPECT_NE(pages[1].find("Moment - Z ="), std::string::npos);
  EXPECT_NE(pages[1].find("Moment - Z = 6"), std::string::npos) << "the stored load is shown: " << pages[1];
  EXPECT_EQ(load(1, 5), (SixValues{0, 0, -40.0f, 0, 0, 0}));
  EXPECT_FALSE(has_load(1, 1));
}

TEST(LoadFields, PilePositionsAndPierNodesTakeTorsion) {
  struct Case {
    std::int32_t npx, npy, node;
    bool torsion;
  };
  // 2 x 2: 4 pile positions, 9 grid points. 3 x 2: 6 and 15.
  const Case cases[] = {{2, 2, 1, true},  {2, 2, 4, true},  {2, 2, 5, false}, {2, 2, 9, false},
                        {2, 2, 10, true}, {3, 2, 6, true},  {3, 2, 7, false}, {3, 2, 15, false},
                        {3, 2, 16, true}, {1, 3, 3, true},  {1, 3, 4, false}, {1, 3, 6, true}};
  pre_model::PreModel m;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.npx << " x " << c.npy << " node " << c.node);
    m.grid.npx = c.npx;
    m.grid.npy = c.npy;
    EXPECT_EQ(node_takes_torsion(m, c.node), c.torsion);
  }
  EXPECT_EQ(load_form_title(123, 45), " Load at node 123   Load Case 45  ");
}

TEST_F(LoadsEditor, CopyLoadGoesOnCapAndPierNodesOnly) {
  pre_model::PreModel& m = model();
  m.control.load_cases = 1;
  m.counts.current_load_case = 1;
  put_load(1, 2, {0, 0, -25.0f, 0, 0, 0});
  script_.menu_box(copy_load, menu);
  click_node(8);  // no load there: the copy ends
  dismiss();
  script_.menu_box(copy_load, menu);
  click_node(2);
  dismiss();
  click_node(12);  // on pile 1, below the cap
  dismiss();
  click_node(7);
  click_node(9);
  prompt_done();
  script_.menu_box(main_menu, menu);
  loads_menu(session_);

  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(messages(), (std::vector<std::string>{"No Load at\nNode Selected", "Load Copied from Node\n   2",
                                                  "Loads can only be\nApplied in SuperStructure"}));
  EXPECT_EQ(load(1, 7), (SixValues{0, 0, -25.0f, 0, 0, 0}));
  EXPECT_EQ(load(1, 9), (SixValues{0, 0, -25.0f, 0, 0, 0}));
  EXPECT_FALSE(has_load(1, 12));
  EXPECT_FALSE(has_load(1, 8));
}

TEST_F(LoadsEditor, ZeroLoadRemovesThePickedNodesLoadOfTheCurrentCase) {
  pre_model::PreModel& m = model();
  m.control.load_cases = 2;
  m.counts.current_load_case = 2;
  put_load(1, 3, {5, 0, 0, 0, 0, 0});
  put_load(2, 3, {6, 0, 0, 0, 0, 0});
  put_load(2, 4, {7, 0, 0, 0, 0, 0});
  script_.menu_box(zero_load, menu);
  click_node(3);
  script_.click(940.0f, 100.0f);  // far from every node
  dismiss();
  prompt_done();
  script_.menu_box(main_menu, menu);
  loads_menu(session_);

  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_TRUE(toolkit::trace_shows(p_, "Select Point to zero\nLoad or Done"));
  EXPECT_EQ(messages(), (std::vector<std::string>{"Ambiguous or no\nNode Selected"}));
  EXPECT_FALSE(has_load(2, 3));
  EXPECT_TRUE(has_load(1, 3));
  EXPECT_TRUE(has_load(2, 4));
}

// Nodes 1, 6 and 3 lie on one line of sight along y: the pick gives the one
// in front, node 1 at y = 10 (the view has +y toward the viewer: screen x is
// x and screen up is -z). In the plan, cap node 3 stands over its pile's
// nodes and takes the load.
TEST_F(LoadsEditor, PicksOnSharedScreenPoints) {
  pre_model::PreModel& m = model();
  m.control.load_cases = 1;
  m.counts.current_load_case = 1;
  view_along(zx_plane_matrix());
  ASSERT_EQ(at(1).x, at(3).x);
  ASSERT_EQ(at(1).y, at(6).y);
  click_node(1);
  type_form(6, {"11"});
  script_.menu_box(main_menu, menu);
  loads_menu(session_);
  EXPECT_EQ(load(1, 1), (SixValues{11, 0, 0, 0, 0, 0}));
  EXPECT_FALSE(has_load(1, 6));

  view_along(xy_plane_matrix());
  click_node(3);
  type_form(6, {"", "22"});
  script_.menu_box(main_menu, menu);
  loads_menu(session_);
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(load(1, 3), (SixValues{0, 22, 0, 0, 0, 0}));
}

TEST_F(LoadsEditor, RefusedInStiffnessMode) {
  model().counts.stiffness_mode = 1;
  plot_.toggles.loads = 0;
  dismiss();
  loads_menu(session_);
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(messages(), (std::vector<std::string>{"Stiffness option Selected\nLoads are defined in Stif. Option"}));
  EXPECT_FALSE(toolkit::trace_shows(p_, "menu_of_boxes"));
  EXPECT_EQ(plot_.toggles.loads, 0);
}

TEST_F(LoadsEditor, TheNoticeLiesBesideTheModelAndAClickOnItPicksNothing) {
  script_.menu_box(main_menu, menu);
  loads_menu(session_);
  // The notice's two lines as drawn: each inside its box (an outline on
  // either side of it on its row) and over no node of the model.
  const int outline = index_of(g_.roles.message_outline);
  float cx = 0.0f, cy = 0.0f;
  int lines = 0;
  for (const auto& e : p_.log()) {
    if (e.kind != platform::LogKind::text) continue;
    if (e.text.find("Self Weight") == std::string::npos && e.text.find("Click on any node") == std::string::npos) continue;
    ++lines;
    SCOPED_TRACE(e.text);
    const float x1 = static_cast<float>(e.world_x), top = static_cast<float>(e.world_y);
    const float x2 = x1 + static_cast<float>(e.text.size()) * g_.layout.char_width;
    const float bottom = top - 0.5f * g_.font.font_height;
    for (std::int32_t n = 1; n <= model().counts.nodes; ++n) {
      const ScreenPoint q = at(n);
      EXPECT_FALSE(q.x >= x1 && q.x <= x2 && q.y >= bottom - 5.0f && q.y <= top + 5.0f) << "node " << n << " hidden";
    }
    const int row = toolkit::world_to_device_y(g_, 0.5f * (top + bottom));
    const int left = toolkit::world_to_device_x(g_, x1), right = toolkit::world_to_device_x(g_, x2);
    EXPECT_GE(pixel_box(outline, 0, row, left - 1, row).x2, 0) << "no box edge left of the text";
    EXPECT_GE(pixel_box(outline, right + 1, row, g_.device.pixel_width - 1, row).x2, 0)
        << "the text passes its box";
    cx = 0.5f * (x1 + x2);
    cy = 0.5f * (top + bottom);
  }
  EXPECT_EQ(lines, 2);

  // A click on it, before any load case: no node pick, so no message.
  p_.clear_log();
  script_.click(cx, cy);
  script_.menu_box(main_menu, menu);
  loads_menu(session_);
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_TRUE(messages().empty()) << messages().front();
}

}  // namespace
}  // namespace zandor::pre_editors
