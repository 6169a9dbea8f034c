#include "zandor/pre_model/pre_main.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "zandor/platform/headless.h"
#include "zandor/platform/run_program.h"
#include "zandor/toolkit/gui_script.h"
#include "zandor/toolkit/screen_layout.h"

namespace zandor::pre_model {
namespace {

using platform::MessageAnswer;

// A headless Zandor_gen: a script helper over a screen laid out as the
// program lays out its own, and the program run on the same layer.
class Session : public ::testing::Test {
 protected:
  Session() : p_(options()), g_(p_, toolkit::ProgramKind::pre_processor), script_(p_, g_) {
    toolkit::PlotView plot;
    toolkit::init_plot(g_, plot);
    toolkit::layout_screen(g_);
    p_.clear_log();
  }
  static platform::HeadlessOptions options() {
    platform::HeadlessOptions o;
    o.arguments = {"Zandor_gen"};
    o.start_time = platform::LocalDateTime{2026, 12, 14, 9, 30, 0, 40};
    return o;
  }
  int run(const EditorHooks& hooks = {}, const ModelLimits& limits = {}) {
    platform::ProgramSetup setup;
    setup.menu_hook = [](platform::Platform& p) { return setup_pre_menus(p); };
    setup.main_routine = [&](platform::Platform& p) { return pre_main(p, hooks, limits); };
    return platform::run_program(p_, setup);
  }
  std::vector<std::string> console() const {
    std::vector<std::string> lines;
    for (const auto& e : p_.log())
      if (e.kind == platform::LogKind::console) lines.push_back(e.text);
    return lines;
  }
  int count_shown(std::string_view text) const {
    int n = 0;
    for (const auto& line : toolkit::widget_trace(p_)) n += line.find(text) != std::string::npos;
    return n;
  }
  int questions() const {
    int n = 0;
    for (const auto& e : p_.log()) n += e.kind == platform::LogKind::message_box && e.caption == "File not saved";
    return n;
  }
  void quit() { script_.menu_box(1, 18); }
  void continue_message() {
    const auto& s = g_.layout;
    script_.click(0.5f * (s.message_x1 + s.message_x2), 0.5f * (s.message_y1 + s.message_y2));
  }
  std::size_t exit_item() const {
    const auto file = p_.menus().at(0);
    for (std::size_t k = 0; k < file.items.size(); ++k)
      if (file.items[k].action == platform::MenuAction::exit) return k;
    return file.items.size();
  }

  platform::HeadlessPlatform p_;
  toolkit::Graphics g_;
  toolkit::GuiScript script_;
};

TEST_F(Session, StartShowsTheMemoryTheCreditsAndTheMenuThenQuitEndsIt) {
  quit();
  EXPECT_EQ(run(), 0);
  const auto lines = console();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], " MEMORY REQUIRED  =  957442");
  EXPECT_EQ(lines[1], " MEMORY AVAILABLE =  960000");
  EXPECT_GE(p_.waited_seconds(), 2);
  EXPECT_LE(p_.waited_seconds(), 3);
  EXPECT_EQ(count_shown("Zandor_gen"), 1);
  for (const std::string& label : main_menu_labels()) {
    const auto last = label.find_last_not_of(' ');
    const auto first = label.find_first_not_of(' ');
    EXPECT_GE(count_shown(label.substr(first, last - first + 1)), 1) << label;
  }
  EXPECT_EQ(p_.exit_behaviour(), platform::ExitBehaviour::close_without_prompt);
  EXPECT_EQ(p_.script_left(), 0u);
}

// The credits' small lines each keep a line of their own: no two of their
// font cells (twice the character height of 0.0125 of the screen) overlap.
TEST_F(Session, TheCreditLinesDoNotOverlap) {
  quit();
  EXPECT_EQ(run(), 0);
  std::vector<int> tops;
  for (const auto& e : p_.log()) {
    if (e.kind == platform::LogKind::widget && e.caption == "credits") break;
    if (e.kind == platform::LogKind::text && e.text != "Zandor_gen") tops.push_back(e.pixel_y);
  }
  ASSERT_GE(tops.size(), 7u);
  std::sort(tops.begin(), tops.end());
  const double cell = 2.0 * 0.0125 * g_.device.pixel_height;
  for (std::size_t k = 1; k < tops.size(); ++k) EXPECT_GE(tops[k] - tops[k - 1], cell) << k;
}

TEST_F(Session, WithoutAModelTheEditorsAskForOne) {
  script_.menu_box(5, 18);  // Piles
  continue_message();
  script_.click(300.0f, 400.0f);  // a click on the model view
  continue_message();
  quit();
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(count_shown("Must Retrieve Input File\nor start New pile group"), 2);
}

TEST_F(Session, QuitWithUnsavedChangesAnsweredNoEnds) {
  EditorHooks hooks;
  hooks.column_analysis_menu = [](PreSession& s) { s.model.model_present = true; };
  script_.menu_box(18, 18);  // Column: allowed without a model, and a change
  quit();
  p_.push_answer(MessageAnswer::no);
  EXPECT_EQ(run(hooks), 0);
  EXPECT_EQ(questions(), 1);
}

TEST_F(Session, EnterOnTheUnsavedQuestionKeepsTheModel) {
  // Enter on the question must not end the run: it goes to Save (which the
  // user cancels here) and back to the menu; only an explicit No ends.
  int saves = 0;
  EditorHooks hooks;
  hooks.column_analysis_menu = [](PreSession& s) { s.model.model_present = true; };
  hooks.save_input_file = [&saves](PreSession&) {
    ++saves;
    return false;
  };
  script_.menu_box(18, 18);
  quit();
  p_.push_enter();
  quit();
  p_.push_answer(MessageAnswer::no);
  EXPECT_EQ(run(hooks), 0);
  EXPECT_EQ(questions(), 2);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(p_.script_left(), 0u);
}

TEST_F(Session, FileExitAsksWhileUnsavedAndEndsAtOnceWhenSaved) {
  // The Column box's editor stands for any change; it also picks File > Exit,
  // as the frame would while the program waits in the menu.
  EditorHooks changed;
  changed.column_analysis_menu = [this](PreSession& s) {
    s.model.model_present = true;
    p_.activate_menu_item(0, exit_item());
  };
  script_.menu_box(18, 18);
  p_.push_answer(MessageAnswer::no);
  EXPECT_EQ(run(changed), 0);
  EXPECT_EQ(questions(), 1);
  EXPECT_EQ(p_.script_left(), 0u);
}

TEST_F(Session, FileExitOfASavedModelEndsWithoutAQuestion) {
  EditorHooks saved;
  saved.retrieve_input_file = [this](PreSession&) {
    p_.activate_menu_item(0, exit_item());
    return true;
  };
  script_.menu_box(3, 18);  // Retrieve
  EXPECT_EQ(run(saved), 0);
  EXPECT_EQ(questions(), 0);
}

TEST_F(Session, FileExitAnsweredYesEndsOnlyAfterASave) {
  int saves = 0;
  EditorHooks hooks;
  hooks.column_analysis_menu = [this](PreSession& s) {
    s.model.model_present = true;
    p_.activate_menu_item(0, exit_item());
  };
  hooks.save_input_file = [&saves](PreSession&) {
    ++saves;
    return saves > 1;  // the first save fails, the second writes its file
  };
  script_.menu_box(18, 18);
  p_.push_answer(MessageAnswer::yes);  // save fails: the menu stays
  script_.menu_box(18, 18);
  p_.push_answer(MessageAnswer::yes);  // saved: ends
  EXPECT_EQ(run(hooks), 0);
  EXPECT_EQ(saves, 2);
  EXPECT_EQ(questions(), 2);
}

TEST_F(Session, ZoomHelpUnitsAndNodeInformationOnAModel) {
  EditorHooks hooks;
  hooks.retrieve_input_file = [](PreSession& s) {
    s.model.model_present = true;
    s.model.arrays.id(0, 0) = 1;
    s.model.arrays.xyz(0, 2) = -12.5f;
    return true;
  };
  hooks.pick_nearest_node = [](PreSession&, float, float) { return std::int32_t{1}; };
  script_.menu_box(3, 18);  // Retrieve
  script_.menu_box(14, 18);  // Zoom: the instructions until a click in their box
  continue_message();
  script_.menu_box(15, 18);  // Units: the second choice
  const std::string units[] = {"Eng. in/K   ", "Met. M/KN   ", "Met. mm/KN  "};
  script_.option(2, units);
  script_.answer(1, 2);  // the numbers are not converted: Yes
  script_.click(300.0f, 400.0f);  // a node of the model view
  script_.click(550.0f, 874.0f);  // "Done" of the node information, above the model
  quit();
  p_.push_answer(MessageAnswer::no);  // the units changed the model
  EXPECT_EQ(run(hooks), 0);
  EXPECT_EQ(count_shown("Zoom/UnZoom Instructions"), 1);
  EXPECT_EQ(count_shown("Select Type of Units Used\nCurrent Type is Eng. in/K"), 1);
  EXPECT_GE(count_shown("Met. M/KN"), 2);  // offered, then answered
  EXPECT_EQ(count_shown("The model's numbers are not converted:\nthey are read in Met. M/KN from now on."), 1);
  EXPECT_EQ(count_shown("NODE FOUND =       1\nDOF= R  F  F  F  F  F"), 1);
  // In metres after the units choice.
  EXPECT_EQ(count_shown("Coordinates (M):\nX=     0.000 Y=     0.000 Z=    -12.50"), 1);
  EXPECT_EQ(count_shown("For Nodal Information Click on Node"), 4);
  EXPECT_EQ(questions(), 1);
  EXPECT_EQ(p_.script_left(), 0u);
}

TEST_F(Session, AStoreTooSmallForTheArraysStopsBeforeAnyGraphics) {
  ModelLimits raised;
  raised.maxnod = 50000;
  EXPECT_EQ(run({}, raised), 1);
  const auto lines = console();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], " STORAGE FAULT IN DEFIN");
  EXPECT_EQ(lines[2].substr(0, 20), " STORAGE REQUIRED  =");
  EXPECT_EQ(lines[3], " STORAGE AVAILABLE = 960000");
  EXPECT_TRUE(toolkit::widget_trace(p_).empty());
  EXPECT_EQ(p_.waited_seconds(), 0);
}

}  // namespace
}  // namespace zandor::pre_model
