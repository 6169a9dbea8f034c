// The Control menu (iteration limit, tolerance, summary output) and the
// Print Options list, alone and as the main menu opens them.
#include "zandor/pre_editors/run_options.h"

#include <gtest/gtest.h>

#include "editor_script.h"
#include "zandor/pre_editors/zandor_gen.h"
#include "zandor/pre_model/toolkit_ui.h"

namespace zandor::pre_editors {
namespace {

using testing::dismiss_message;
using testing::fill_form;
using testing::times_shown;
using testing::traced;

// Box numbers of the four-box Control menu; leave ends the menu.
enum ControlBox { leave = 1, summary, iterations, tolerance };

class Options : public testing::Screen {
 protected:
  void control_box(ControlBox b) { script_.menu_box(b, 4); }
  // Picks entry k of the print list; entry 12, after the eleven keys, is Main Menu and ends it.
  void toggle(int k) { script_.option(k, print_option_entries({})); }
};

TEST_F(Options, IterationsRoundHalvesAwayAndOnlyAboveZeroCount) {
  struct Case {
    const char* typed;
    int expected;
  };
  // Typed values round half away from zero, so 2.5 gives 3. A value of 0.4 rounds to 0, and like
  // 0, -5 and 1E12 it is refused, leaving the 50.
  const Case cases[] = {{"2.6", 3}, {"2.5", 3}, {"2.4", 2}, {"0.4", 50}, {"0", 50}, {"-5", 50}, {"1E12", 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    pre_model::ModelControl control;  // 50 iterations
    control_box(iterations);
    fill_form(script_, 1, {{1, c.typed}});
    control_box(leave);
    // The result is true in exactly the cases whose count changed.
    EXPECT_EQ(control_menu(g_, control), c.expected != 50);
    EXPECT_EQ(control.max_iterations, c.expected);
    EXPECT_EQ(p_.script_left(), 0u);
  }
  EXPECT_EQ(traced(p_, "value_form").front(), "Maximum Number of Iterations\nfor nonlinear solution");
}

TEST_F(Options, ToleranceAskedUntilPositive) {
  pre_model::ModelControl control;
  control.tolerance = 0.5f;
  control_box(tolerance);
  fill_form(script_, 1, {{1, "0"}});
  // Each refusal shows a message that must be dismissed before the form comes back.
  dismiss_message(script_, g_);
  fill_form(script_, 1, {{1, "-1"}});
  dismiss_message(script_, g_);
  fill_form(script_, 1, {{1, "0.01"}});
  control_box(leave);
  EXPECT_TRUE(control_menu(g_, control));
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_FLOAT_EQ(control.tolerance, 0.01f);
  EXPECT_EQ(times_shown(p_, "Tolerance must\nbe positive"), 2);
  const auto pages = traced(p_, "value_form page");
  ASSERT_EQ(pages.size(), 3u);
  // An out-of-balance force, in the model's units (kips here).
  for (const std::string& page : pages) EXPECT_EQ(page, "tolerance = 0.5000000 kip") << "each from the tolerance held";
}

TEST_F(Options, SummaryOutputAndPicksBesideTheColumn) {
  pre_model::ModelControl control;
  // A pick off the column does nothing but redraw the menu, giving three menus in all with the one
  // after the summary answer.
  script_.click(300.0f, 300.0f);  // beside the column: the menu again
  control_box(summary);
  script_.answer(2, 2);  // "No "
  control_box(leave);
  EXPECT_FALSE(control_menu(g_, control)) << "the file carries no summary answer";
  EXPECT_EQ(control.summary_output, 0);
  EXPECT_TRUE(toolkit::trace_shows(p_, "Use Summary Output\nIn ZANDOR ?"));
  EXPECT_EQ(traced(p_, "menu_of_boxes").size(), 3u);
  EXPECT_EQ(p_.script_left(), 0u);
}

// As the main menu opens them: a changed limit marks the model unsaved, a
// visit that changes neither value does not.
TEST_F(Options, TheMenuMarksAChangedControlUnsaved) {
  ScreenDumpLink link;
  const pre_model::EditorHooks hooks = editor_hooks(link);
  pre_model::ToolkitUi ui(g_);
  pre_model::MainMenuState menu;
  // The session joins the model, the menu state, the toolkit UI, the plot and the hooks, so
  // hooks.control_menu can set menu.unsaved.
  pre_model::PreSession s{model(), menu, ui, plot_, hooks, &g_};

  control_box(iterations);
  fill_form(script_, 1, {{1, "200"}});
  control_box(leave);
  hooks.control_menu(s);
  // Typing 200 counts as no change for this model, so unsaved stays 0; the 30 on the second visit
  // then marks it.
  EXPECT_EQ(menu.unsaved, 0);

  control_box(iterations);
  fill_form(script_, 1, {{1, "30"}});
  control_box(leave);
  hooks.control_menu(s);
  EXPECT_EQ(menu.unsaved, 1);
  EXPECT_EQ(model().control.max_iterations, 30);
  EXPECT_EQ(p_.script_left(), 0u);
}

TEST_F(Options, PrintEntryKTogglesTheKthKey) {
  // The PRINT keys in the list's order, for the failure messages.
  const char keys[] = "LMDOSPTFCBI";
  for (int k = 1; k <= 11; ++k) {
    SCOPED_TRACE(std::string(1, keys[k - 1]));
    pre_model::PrePrintFlags flags{};
    p_.clear_log();
    toggle(k);
    toggle(12);
    print_options_menu(g_, flags);
    pre_model::PrePrintFlags expected{};
    // Entry k maps to flags index k - 1, in the list's order.
    expected[static_cast<std::size_t>(k - 1)] = 1;
    EXPECT_EQ(flags, expected);
    // Toggled twice: as it was.
    toggle(k);
    // The two toggles cancel out, and the menu opens from the already set flags, so the result is
    // unchanged.
    toggle(k);
    toggle(12);
    print_options_menu(g_, flags);
    EXPECT_EQ(flags, expected);
    EXPECT_EQ(p_.script_left(), 0u);
  }
}

TEST_F(Options, ANewModelShowsNoOnEveryEntry) {
  pre_model::PrePrintFlags flags = model().print;
  toggle(3);
  toggle(12);
  print_options_menu(g_, flags);
  const auto rows = traced(p_, "draw_button_row");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0],
            "Pile Coord.      No | Structure Prop   No | Pile & Cap Disp  No | Out Bal. Forces  No | "
            "Soil Forces      No | Pile Forces      No | Pier Displ.      No | Pier Forces      No | "
            "Pile Cap Stress  No | Brdg Sprg Force  No | Interact. Dgrm   No |    Main Menu");
  // After a toggle the list is drawn again, showing the third entry's new state.
  EXPECT_NE(rows[1].find("Pile & Cap Disp  Yes | Out Bal."), std::string::npos) << "shown again with its state";
  EXPECT_TRUE(toolkit::trace_shows(p_, "Print Options\nSelect to Toggle"));
  // Every entry, its state included, is 20 characters wide.
  for (const std::string& e : print_option_entries({})) EXPECT_EQ(e.size(), 20u);
}

}  // namespace
}  // namespace zandor::pre_editors
