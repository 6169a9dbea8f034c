// The pile layout editor as the user drives it: the menu's commit and
// Cancel, the rows, spacing, pile and cap-cell editors, batter and fixity.
#include "zandor/pre_editors/pile_layout.h"

#include <gtest/gtest.h>

#include "pile_fixture.h"
#include "zandor/pre_editors/zandor_gen.h"
#include "zandor/pre_model/input_writer.h"
#include "zandor/pre_model/toolkit_ui.h"

namespace zandor::pre_editors {
namespace {

using testing::fill_form;
using testing::times_shown;
using testing::traced;

// Adds two helpers to the pile screen: reading back the committed missing-pile list, and pressing
// boxes of the five-box rows sub-menu.
class PileLayoutTest : public testing::PileScreen {
 protected:
  // Pairs (column, row) from rows 0 and 1 of mspile for the first grid.missing entries, kept in
  // their stored order so a test can check the order the commit leaves.
  std::vector<std::pair<int, int>> missing_list() {
    std::vector<std::pair<int, int>> out;
    for (int k = 0; k < model().grid.missing; ++k)
      out.emplace_back(model().arrays.mspile(0, k), model().arrays.mspile(1, k));
    return out;
  }
  // Box 1 leaves the rows editor, 2 is "Remove Row", 3 "Remove Col", and 4 adds a row, as the
  // tests below use them.
  void rows_box(int k) { script_.menu_box(k, 5); }
};

// The whole script is queued first and played back only by run_layout. With spacings of 10 from
// the origin, clicks at (10, 10) and (20, 0) remove the piles at column 2 row 2 and column 3 row
// 1.
TEST_F(PileLayoutTest, CancelAfterRemovingPilesRestoresThem) {
  grid(3, 3, 10.0f, 10.0f);
  const PilePlanView v = plan().view;
  layout_box(5);  // "Add/Rm Pile"
  click_plan(v, 10.0f, 10.0f);
  click_plan(v, 20.0f, 0.0f);
  prompt_done(v);
  // Cancel asks for confirmation, and answer(1, 2) takes the first of its two answers, so the
  // model keeps its nine piles while the edit copy still holds two missing.
  layout_box(10);  // "  Cancel   "
  script_.answer(1, 2);
  run_layout();
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_TRUE(toolkit::trace_shows(p_, "LOSE all pile changes\nand return to main menu"));
  EXPECT_EQ(model().grid.missing, 0);
  EXPECT_EQ(model().grid.piles, 9);
  EXPECT_EQ(model().pile_edit.missing, 2) << "the copy had them removed";

  // The same removal committed.
  p_.clear_log();
  layout_box(5);
  click_plan(v, 10.0f, 10.0f);
  click_plan(v, 20.0f, 0.0f);
  prompt_done(v);
  // Box 1, "   Menu    ", commits the edit copy to the model.
  layout_box(1);
  run_layout();
  EXPECT_EQ(p_.script_left(), 0u);
  // The committed list comes out as (3, 1) then (2, 2), not in the order the piles were clicked.
  EXPECT_EQ(missing_list(), (std::vector<std::pair<int, int>>{{3, 1}, {2, 2}}));
  EXPECT_EQ(model().grid.piles, 7);
}

// Clicking the same position twice removes the pile and puts it back. Numbering row by row from 1,
// row 1 holds piles 1 to 3, so column 2 of row 2 is still pile 5.
TEST_F(PileLayoutTest, APileToggledTwiceKeepsItsNumber) {
  grid(3, 3, 10.0f, 10.0f);
  const PilePlanView v = plan().view;
  layout_box(5);
  click_plan(v, 10.0f, 10.0f);
  click_plan(v, 10.0f, 10.0f);
  prompt_done(v);
  layout_box(1);
  run_layout();
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(model().grid.missing, 0);
  EXPECT_FLOAT_EQ(pile_table_of(model()).at(2, 2, PilePlane::number), 5.0f);
}

// A grid without a pile is not committed; the editor stays until the user
// cancels or mends it.
TEST_F(PileLayoutTest, MenuRefusesAGroupWithoutAPile) {
  struct Case {
    const char* what;
    int n;
  };
  const Case cases[] = {{"1 x 1 without its pile", 1}, {"2 x 2 without its four piles", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh model and a cleared log for each case keep one case's grid and message counts out of
    // the next.
    m_ = std::make_unique<testing::Model>();
    p_.clear_log();
    grid(c.n, c.n, 10.0f, 10.0f);
    const PilePlanView v = plan().view;
    layout_box(5);
    // Clicks every position, row by row, so that no pile is left.
    for (int j = 0; j < c.n; ++j)
      for (int i = 0; i < c.n; ++i) click_plan(v, 10.0f * static_cast<float>(i), 10.0f * static_cast<float>(j));
    prompt_done(v);
    // The commit is refused with a message, which is dismissed; the test then cancels and
    // confirms, and the model keeps every pile.
    layout_box(1);
    dismiss();
    layout_box(10);
    script_.answer(1, 2);
    run_layout();
    EXPECT_EQ(p_.script_left(), 0u);
    EXPECT_EQ(times_shown(p_, "The pile group has no pile"), 1);
    EXPECT_EQ(model().grid.npy, c.n);
    EXPECT_EQ(model().grid.piles, c.n * c.n);
  }
}

// A group being built may pass through a single row of several piles (New
// refuses one only as the grid it starts from): "   Menu    " commits it as
// it stands, and Save then names it in the run's words.
TEST_F(PileLayoutTest, ASingleRowIsCommittedAndSaveNamesIt) {
  struct Case {
    const char* what;
    int rows_box;  // 2 "Remove Row", 3 "Remove Col"
    float x, y;    // a pile of the row or column removed
    int npx, npy;
  };
  const Case cases[] = {
      {"the second row of a 2 x 2", 2, 0.0f, 10.0f, 2, 1},
      {"the second column of a 2 x 2", 3, 10.0f, 0.0f, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_ = std::make_unique<testing::Model>();
    p_.clear_log();
    grid(2, 2, 10.0f, 10.0f);
    const PilePlanView v = plan().view;
    // Box 3 opens the rows editor, where the removal is made on the case's chosen row or column
    // before leaving and committing.
    layout_box(3);
    rows_box(c.rows_box);
    click_plan(v, c.x, c.y);
    rows_box(1);
    layout_box(1);
    run_layout();
    EXPECT_EQ(p_.script_left(), 0u);
    // No refusal is shown, so the single row of two piles is committed as it stands.
    EXPECT_EQ(times_shown(p_, "Can only have a 1 x 1 pile system or"), 0);
    EXPECT_EQ(model().grid.npx, c.npx);
    EXPECT_EQ(model().grid.npy, c.npy);
    EXPECT_EQ(model().grid.piles, 2);
    EXPECT_EQ(model().grid.missing, 0);
    // Save's check lists what would stop the run; the pile group must be first, named in the run's
    // wording.
    const std::vector<pre_model::RunGap> gaps = pre_model::gaps_the_run_stops_on(model(), pre_model::UnitForm::kips_inches);
    ASSERT_FALSE(gaps.empty());
    EXPECT_EQ(gaps.front().what, "Pile group");
    EXPECT_EQ(gaps.front().wrong,
              "Can not specify a single row of piles. Must have more rows and remove piles to get single row"
              " or a 1 x 1 (Single) pile.");
  }
  // The 2 x 2 it came from is named by none.
  m_ = std::make_unique<testing::Model>();
  grid(2, 2, 10.0f, 10.0f);
  for (const pre_model::RunGap& gap : pre_model::gaps_the_run_stops_on(model(), pre_model::UnitForm::kips_inches))
    EXPECT_NE(gap.what, "Pile group");
}

// The only row cannot go; with 50 rows none can come.
TEST_F(PileLayoutTest, RowLimits) {
  // A 1 x 1 grid: removing its only row is refused with a message that the script dismisses.
  grid(1, 1, 0.0f, 0.0f);
  const PilePlanView v = plan().view;
  layout_box(3);
  rows_box(2);
  click_plan(v, 0.0f, 0.0f);
  testing::dismiss_message(script_, g_);
  rows_box(1);
  layout_box(1);
  run_layout();
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(times_shown(p_, "The only Row of the group"), 1);
  EXPECT_EQ(model().grid.npy, 1);

  m_ = std::make_unique<testing::Model>();
  p_.clear_log();
  // Fifty rows at a spacing of 1: pressing the add-row box is refused at once, before any click on
  // the plan.
  grid(2, 50, 10.0f, 1.0f);
  layout_box(3);
  rows_box(4);
  dismiss();
  rows_box(1);
  layout_box(1);
  run_layout();
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(times_shown(p_, "Maximum number of Rows\nattained"), 1);
  // py_ receives the grid's counts (npx, npy) from the menu, unchanged at 2 and 50.
  EXPECT_EQ(py_, (std::array<int, 2>{2, 50})) << "the row counts of the model";
}

// 3 x 3 with cell (1, 2) 2.0 thick and rows at 0, 10 and 22: a row added
// in the space between rows 2 and 3 lands at 16 and splits the cell; Cancel
// gives back the cells held at entry.
TEST_F(PileLayoutTest, AddedRowSplitsACellAndCancelPutsItBack) {
  // One pass commits with "Menu", the other cancels, each starting from the same freshly built
  // model.
  for (const bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "Cancel" : "Menu");
    m_ = std::make_unique<testing::Model>();
    grid(3, 3, 10.0f, 10.0f);
    // Y spacings of 10 and 12 put the rows at 0, 10 and 22.
    model().arrays.pspacy.data[1] = 12.0f;
    model().cap.t = 3.0f;
    // Cell (1, 2) is listed with its own thickness of 2.0, thinner than the cap's 3.0.
    model().arrays.lthcap(0, 0) = 1;
    model().arrays.lthcap(0, 1) = 2;
    model().arrays.thcap(0, 0) = 2.0f;
    model().cap.own_thickness_cells = 1;
    // Cell (2, 2) is listed as removed.
    model().arrays.lrmcap(0, 0) = 2;
    model().arrays.lrmcap(0, 1) = 2;
    model().cap.removed_cells = 1;
    const PilePlanView v = plan().view;
    layout_box(3);
    rows_box(4);
    // Row 3 at 22 less the click at 16 is 6, and 16 less row 2 at 10 is 6, so the 12 splits into
    // spacings of 6 and 6. Cells in row 2 split into rows 2 and 3, keeping their thickness and
    // removed state.
    click_plan(v, 0.5f, 16.0f);
    rows_box(1);
    if (cancel) {
      layout_box(10);
      script_.answer(1, 2);
    } else {
      layout_box(1);
    }
    run_layout();
    EXPECT_EQ(p_.script_left(), 0u);
    const CapCellLists cells = cap_cells_of(model());
    if (cancel) {
      EXPECT_EQ(model().grid.npy, 3);
      EXPECT_EQ(cells.own, (std::vector<CapCell>{{1, 2}}));
      EXPECT_EQ(cells.removed, (std::vector<CapCell>{{2, 2}}));
    } else {
      EXPECT_EQ(model().grid.npy, 4);
      EXPECT_FLOAT_EQ(model().arrays.pspacy.data[1], 6.0f);
      EXPECT_FLOAT_EQ(model().arrays.pspacy.data[2], 6.0f);
      EXPECT_EQ(cells.own, (std::vector<CapCell>{{1, 2}, {1, 3}}));
      EXPECT_EQ(cells.own_thickness, (std::vector<float>{2.0f, 2.0f}));
      EXPECT_EQ(cells.removed, (std::vector<CapCell>{{2, 2}, {2, 3}}));
    }
  }
}

// Box 4 opens the spacing editor, and every click at (5, 0.3) picks the X space between columns 1
// and 2 in row 1.
TEST_F(PileLayoutTest, SpacingChangesAndRefusals) {
  grid(3, 3, 10.0f, 10.0f);
  const PilePlanView v = plan().view;
  layout_box(4);
  // 15 is taken, 0 and -2 are refused with a message that is dismissed, and "3*4" is evaluated to
  // 12. So the prompt shows 10 once, then 15 for each of the three later entries.
  for (const char* typed : {"15", "0", "-2", "3*4"}) {
    click_plan(v, 5.0f, 0.3f);  // row 1 between columns 1 and 2
    script_.keys(typed);
    script_.enter();
    if (std::string(typed) == "0" || std::string(typed) == "-2") dismiss();
  }
  prompt_done(v);
  layout_box(1);
  run_layout();
  EXPECT_EQ(p_.script_left(), 0u);
  // Refused in the run's words, the spacing unchanged.
  EXPECT_EQ(times_shown(p_, "Pile spacing   1 in X =  0.0000     - it must be greater than 0.0"), 1);
  EXPECT_EQ(times_shown(p_, "Pile spacing   1 in X = -2.0000     - it must be greater than 0.0"), 1);
  EXPECT_EQ(times_shown(p_, "X spacing chosen, current space is   10.000\nEnter new spacing"), 1);
  EXPECT_EQ(times_shown(p_, "X spacing chosen, current space is   15.000\nEnter new spacing"), 3);
  EXPECT_FLOAT_EQ(model().arrays.pspacx.data[0], 12.0f) << "3*4";
  EXPECT_FLOAT_EQ(model().arrays.pspacx.data[1], 10.0f);
  EXPECT_FLOAT_EQ(model().arrays.pspacy.data[0], 10.0f);
}

// Removing a cell outlines it in the removed-cell class, restoring it in
// the grid-line class; the removed list is rebuilt on Done.
TEST_F(PileLayoutTest, CapCellToggle) {
  // One click removes cell (2, 1); a second click restores it and leaves no removed cell.
  for (const int clicks : {1, 2}) {
    SCOPED_TRACE(clicks);
    m_ = std::make_unique<testing::Model>();
    grid(3, 3, 10.0f, 10.0f);
    PilePlan p = plan();
    p.attributes.show_pile_symbol = -1.0f;
    plot_pile_plan(p);
    // The fixity warning checked below comes up first, so its dismissal is queued ahead of the
    // cell clicks.
    dismiss();
    // (15, 4) lies inside cell (2, 1), which spans 10 to 20 in x and 0 to 10 in y.
    for (int k = 0; k < clicks; ++k) click_plan(p.view, 15.0f, 4.0f);
    prompt_done(p.view);
    toggle_cap_element(p);
    EXPECT_EQ(p_.script_left(), 0u);
    EXPECT_TRUE(toolkit::trace_shows(p_, "Removing cap elements FIXES all nodes NOT\nattached to a cap element!"));
    // The cell's right edge is probed at its middle, (20, 5), for an outline in the class the
    // toggle should leave.
    const float ex = plan_x_to_screen(p.view, 20.0f), ey = plan_y_to_screen(p.view, 5.0f);
    EXPECT_TRUE(index_near(index_of(clicks == 1 ? 4 : 1), ex, ey, 0));
    EXPECT_EQ(model().cap.removed_cells, clicks == 1 ? 1 : 0);
    if (clicks == 1) {
      EXPECT_EQ(cap_cells_of(model()).removed, (std::vector<CapCell>{{2, 1}}));
    }
  }
}

TEST_F(PileLayoutTest, CapThickness) {
  grid(3, 3, 10.0f, 10.0f);
  model().cap.t = 3.0f;
  PilePlan p = plan();
  // The script is played by edit_cap_thickness: -1 is refused and 4.5 is taken for cell (1, 2);
  // cell (2, 1) gets an empty form and keeps the cap's thickness; then 0 is refused for cell (1,
  // 2) and 0.001 replaces 4.5.
  click_plan(p.view, 5.0f, 15.0f);  // cell (1, 2)
  fill_form(script_, 1, {{1, "-1"}});
  dismiss();
  fill_form(script_, 1, {{1, "4.5"}});
  click_plan(p.view, 15.0f, 5.0f);  // cell (2, 1): the cap's own thickness
  fill_form(script_, 1, {});
  click_plan(p.view, 5.0f, 15.0f);
  fill_form(script_, 1, {{1, "0"}});
  dismiss();
  fill_form(script_, 1, {{1, "0.001"}});
  prompt_done(p.view);
  edit_cap_thickness(p);
  EXPECT_EQ(p_.script_left(), 0u);
  // A cell's thickness above 0, as the run takes it: -1 and 0 refused in its words.
  EXPECT_EQ(times_shown(p_, "PILE CAP CELL    1    2 THICKNESS T = -0.1000E+01 MUST BE GREATER THAN 0.0"), 1);
  EXPECT_EQ(times_shown(p_, "PILE CAP CELL    1    2 THICKNESS T =  0.0000E+00 MUST BE GREATER THAN 0.0"), 1);
  EXPECT_TRUE(toolkit::trace_shows(p_, "Change Thickness for this element\nin position:  1,  2"));
  const CapCellLists cells = cap_cells_of(model());
  // Only cell (1, 2) ends up with its own thickness, the last value accepted.
  EXPECT_EQ(cells.own, (std::vector<CapCell>{{1, 2}}));
  EXPECT_EQ(cells.own_thickness, (std::vector<float>{0.001f}));
}

TEST_F(PileLayoutTest, BatterForm) {
  struct Form {
    std::vector<std::pair<int, std::string>> rows;
    int messages;  // boxes to click away after it
  };
  struct Case {
    const char* what;
    int units;
    std::vector<Form> forms;
    float x, y;
    int converted, refused;
    // Counts of messages expected: conversions of a run per 12 to a slope, refusals steeper than
    // 0.5, and refusals past 12 per 12.
    int beyond_the_run = 0;  // refused in the run's words: more than 12 (1 to 1) typed
  };
  const Case cases[] = {
      {"100 is no batter the run takes", 0, {{{{2, "100"}}, 1}, {{{2, "6"}}, 1}}, 0.0f, 0.5f, 1, 0, 1},
      {"-12.01 neither", 0, {{{{1, "-12.01"}}, 1}, {{{1, "-0.5"}}, 0}}, -0.5f, 0.0f, 0, 0, 1},
      {"runs per 12", 0, {{{{1, "3"}, {2, "0.5"}}, 1}}, 0.25f, 0.5f, 1, 0},
      {"a negative run", 0, {{{{1, "-3"}}, 1}}, -0.25f, 0.0f, 1, 0},
      {"metric units too", 1, {{{{1, "3"}}, 1}}, 0.25f, 0.0f, 1, 0},
      {"slopes kept", 2, {{{{1, "0.1"}, {2, "-0.5"}}, 0}}, 0.1f, -0.5f, 0, 0},
      // Steeper than 0.5 as a run per 12, which Save writes in that form.
      {"9 per 12 is a slope of 0.75", 0, {{{{1, "9"}}, 1}}, 0.75f, 0.0f, 1, 0},
      {"12 per 12 is the steepest, 1 to 1", 0, {{{{2, "-12"}}, 1}}, 0.0f, -1.0f, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_ = std::make_unique<testing::Model>();
    p_.clear_log();
    grid(2, 2, 10.0f, 10.0f);
    // The units code is part of the case; the metric case converts a run per 12 just as the
    // default does.
    model().control.units_code = UnitsOption{c.units};
    PilePlan p = plan();
    for (const Form& f : c.forms) {
      // Each form is filled, then its messages are dismissed, before the next form is filled.
      fill_form(script_, 2, f.rows);
      for (int k = 0; k < f.messages; ++k) dismiss();
    }
    // Position (2, 2) of the 2 x 2 is pile number 4, as the form's title shows.
    edit_pile_batter(p, 2, 2);
    EXPECT_EQ(p_.script_left(), 0u);
    EXPECT_TRUE(toolkit::trace_shows(p_, "Change Batter Values\nPile Number   4"));
    EXPECT_FLOAT_EQ(p.table.at(2, 2, PilePlane::batter_x), c.x);
    EXPECT_FLOAT_EQ(p.table.at(2, 2, PilePlane::batter_y), c.y);
    EXPECT_EQ(times_shown(p_, "Batter converted to slope\n(tangent of angle from vert)"), c.converted);
    EXPECT_EQ(times_shown(p_, "Batter steeper than 0.5"), c.refused);
    EXPECT_EQ(times_shown(p_, "horizontal to 1 vertical\nA batter is at most 12"), c.beyond_the_run);
  }
}

TEST_F(PileLayoutTest, BatterMenuCopiesAndZeroes) {
  // Position (2, 2) is missing, and pile (1, 1) is given batters 0.1 and 0.2 as the source to
  // copy.
  grid(3, 3, 10.0f, 10.0f, {{2, 2}});
  PilePlan p = plan();
  p.table.at(1, 1, PilePlane::batter_x) = 0.1f;
  p.table.at(1, 1, PilePlane::batter_y) = 0.2f;
  const PilePlanAttributes before = p.attributes;
  // Clicking the missing position opens no batter form.
  click_plan(p.view, 10.0f, 10.0f);  // the missing position: no form
  script_.menu_box(3, 4);            // "Copy  Batter"
  // In copy mode a click at (5, 5) finds no pile and shows "No Pile Selected". The next click, at
  // (0, 0), picks pile (1, 1), and the three after it receive its batter.
  click_plan(p.view, 5.0f, 5.0f);    // no pile
  dismiss();
  click_plan(p.view, 0.0f, 0.0f);
  for (const auto& [x, y] : {std::pair{10.0f, 0.0f}, {20.0f, 0.0f}, {0.0f, 10.0f}}) click_plan(p.view, x, y);
  prompt_done(p.view);
  script_.menu_box(4, 4);  // "Zero Batter "
  // Zero Batter clears pile (2, 1), which had just received the copy; pile (3, 3) was never
  // touched and stays at zero.
  click_plan(p.view, 10.0f, 0.0f);
  prompt_done(p.view);
  script_.menu_box(1, 4);
  batter_menu(p);
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_TRUE(traced(p_, "value_form").empty()) << "a missing position opens no form";
  EXPECT_EQ(times_shown(p_, "No Pile Selected"), 1);
  EXPECT_TRUE(toolkit::trace_shows(p_, "Select Pile to Edit Batter"));
  for (const auto& [i, j, x, y] : {std::tuple{1, 1, 0.1f, 0.2f}, {3, 1, 0.1f, 0.2f}, {1, 2, 0.1f, 0.2f},
                                    {2, 1, 0.0f, 0.0f}, {3, 3, 0.0f, 0.0f}}) {
    EXPECT_FLOAT_EQ(p.table.at(i, j, PilePlane::batter_x), x) << i << "," << j;
    EXPECT_FLOAT_EQ(p.table.at(i, j, PilePlane::batter_y), y) << i << "," << j;
  }
  // Leaving the batter menu leaves the batter display attribute as it was on entry.
  EXPECT_FLOAT_EQ(p.attributes.show_batter, before.show_batter);
}

// A new model's piles are fixed at the head; the choice is committed with
// the group.
TEST_F(PileLayoutTest, FixityThroughTheMainMenuHook) {
  grid(2, 2, 10.0f, 10.0f);
  // kfix 1 is shown as the current fixity, "Fixed".
  model().grid.kfix = 1;
  static const std::string options[] = {"Fixed ", "Pinned"};
  ScreenDumpLink link;
  const pre_model::EditorHooks hooks = editor_hooks(link);
  pre_model::ToolkitUi ui(g_);
  pre_model::MainMenuState menu;
  pre_model::PreSession s{model(), menu, ui, plot_, hooks, &g_};
  layout_box(8);
  // Taking the second option, "Pinned", then committing with box 1 leaves kfix at 0.
  script_.option(2, options);
  layout_box(1);
  // The layout menu is reached through the session's hook, as the main menu would call it, rather
  // than directly.
  hooks.pile_layout_menu(s);
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_TRUE(toolkit::trace_shows(p_, "Select Pile Head Fixity\nCurrent Fixity is Fixed"));
  EXPECT_EQ(model().grid.kfix, 0);
}

}  // namespace
}  // namespace zandor::pre_editors
