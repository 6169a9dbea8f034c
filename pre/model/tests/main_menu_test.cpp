/*
 * Drives the main-menu loop through a scripted interface. ScriptedUi takes the user's picks,
 * answers, choices and save paths from queues in order and records every box, question and title
 * it shows. When any queue runs dry, it throws ScriptEnded, which MenuRun::run reports as false; a
 * normal return from the loop (QUIT or an allowed close) gives true. MenuRun wires each editor
 * hook to a stub that only records its name, and flags steer what New, Save and the soil option
 * do. The tests check which editors ran, which questions came up, and the unsaved mark. A few swap
 * in the real generation or save hook from pre_editor_hooks.
 */
#include "zandor/pre_model/main_menu.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>

#include "zandor/pre_model/pre_main.h"

namespace zandor::pre_model {
namespace {

using platform::MessageAnswer;

// Thrown when the script has no answer left. It ends a run that has no QUIT or close in its
// script.
struct ScriptEnded {};

// What the user does, in order, and what the menu showed.
class ScriptedUi : public PreUi {
 public:
  std::deque<MenuPick> picks;  // a pick with box -1 stands for the frame's close request
  std::deque<int> questions;
  std::deque<MessageAnswer> system_answers;
  std::deque<int> choices;
  std::vector<std::string> shown;  // every box, question and title, in order

  // Each override appends a tagged string to shown, such as "message:a|b" or "question:a". The
  // tests count these exact strings.
  void console_line(std::string_view line) override { shown.push_back("console:" + std::string(line)); }
  void message_box(std::string_view a, std::string_view b) override {
    shown.push_back("message:" + std::string(a) + "|" + std::string(b));
  }
  void menu_title(std::string_view title) override { shown.push_back("title:" + std::string(title)); }
  MenuPick menu_of_boxes(std::span<const std::string> labels) override {
    // The main menu always offers 18 boxes.
    EXPECT_EQ(labels.size(), 18u);
    if (picks.empty()) throw ScriptEnded{};
    const MenuPick p = picks.front();
    picks.pop_front();
    // A pick of box -1 becomes platform::CloseRequested, as if the frame's close had been used.
    if (p.box == -1) throw platform::CloseRequested();
    return p;
  }
  int question_box(std::string_view a, std::string_view, std::string_view, std::span<const std::string>) override {
    shown.push_back("question:" + std::string(a));
    if (questions.empty()) throw ScriptEnded{};
    const int q = questions.front();
    questions.pop_front();
    return q;
  }
  int choice_box(std::string_view title, std::string_view, std::string_view current,
                 std::span<const std::string>) override {
    shown.push_back("choice:" + std::string(title) + "|" + std::string(current));
    if (choices.empty()) throw ScriptEnded{};
    const int c = choices.front();
    choices.pop_front();
    return c;
  }
  MessageAnswer system_box(const platform::MessageBoxRequest& r) override {
    shown.push_back("system:" + r.caption + "|" + r.text);
    if (system_answers.empty()) throw ScriptEnded{};
    const MessageAnswer a = system_answers.front();
    system_answers.pop_front();
    return a;
  }
  void show_zoom_help() override { shown.push_back("zoom help"); }
  // The node panel takes its next pick from the same queue as the menu. "done" and further clicks
  // are scripted among the menu picks.
  MenuPick node_info_panel(std::span<const std::string> lines) override {
    shown.push_back("node:" + lines[1]);
    if (picks.empty()) throw ScriptEnded{};
    const MenuPick p = picks.front();
    picks.pop_front();
    return p;
  }
  void set_model_view_region() override {}
  void end_graphics() override { shown.push_back("end graphics"); }
  // The save dialog: the path chosen, or an empty one for a cancel.
  std::deque<std::string> save_paths;
  bool save_file_dialog(std::string& path) override {
    if (save_paths.empty()) throw ScriptEnded{};
    const std::string chosen = save_paths.front();
    save_paths.pop_front();
    // An empty path stands for a cancelled dialog, and the path is left untouched.
    if (chosen.empty()) return false;
    path = chosen;
    return true;
  }

  // Counts entries equal to the whole string, not ones that merely contain it.
  int count(std::string_view what) const {
    int n = 0;
    for (const auto& s : shown) n += s == what;
    return n;
  }
};

// A menu pick of box b. view_click is a pick of box 0 at x, y, and pick_nearest_node turns it into
// node x.
MenuPick box(int b) { return MenuPick{b, 1, 900.0f, 100.0f, 900.0f, 100.0f}; }
MenuPick view_click(float x, float y) { return MenuPick{0, 1, x, y, x, y}; }
const MenuPick close_request{-1};

const std::string no_model = "message:Must Retrieve Input File|or start New pile group";
const std::string unsaved_question =
    "system:File not saved|Changes made and file not saved!\nDo you want  to save the file?";

// A menu over a model whose editors only note that they ran.
struct MenuRun {
  MenuRun() {
    size_model_tables(model);
    // Makes a hook that only records the given name when it runs.
    auto note = [this](const char* name) { return [this, name](PreSession&) { calls.push_back(name); }; };
    // New makes a model and asks for a regeneration only while new_goes_ahead is set. Otherwise it
    // is an abandoned New.
    hooks.new_structure = [this](PreSession& s) {
      calls.push_back("new");
      if (new_goes_ahead) {
        s.model.model_present = true;
        s.menu.regeneration_request = true;
      }
    };
    hooks.retrieve_input_file = [this](PreSession& s) {
      calls.push_back("retrieve");
      s.model.model_present = true;
      return true;
    };
    // The editor's result is save_succeeds. The tests use it to check what a failed save leaves.
    hooks.save_input_file = [this](PreSession&) {
      calls.push_back("save");
      return save_succeeds;
    };
    hooks.setpiletable = note("setpiletable");
    hooks.pile_layout_menu = note("piles");
    // Writes soil_option_sets into iflex and returns soil_answer as the user's choice.
    hooks.choose_soil_option = [this](PreSession& s) {
      calls.push_back("soil option");
      s.model.soil.iflex = soil_option_sets;
      return soil_answer;
    };
    hooks.soil_menu = note("soil menu");
    hooks.edit_cap_properties = note("cap");
    hooks.structure_menu = note("structure");
    hooks.loads_menu = note("loads");
    hooks.springs_menu = note("springs");
    hooks.control_menu = note("control");
    hooks.view_direction_menu = note("view");
    hooks.element_plot_toggles = note("unplot");
    hooks.print_options_menu = note("print");
    hooks.stiffness_option_menu = note("stiffness");
    hooks.column_analysis_menu = note("column");
    hooks.gen_struct = note("gen_struct");
    hooks.plot_model = note("plot");
    // Returns x truncated as the node number, so a click at x = 0 finds node 0.
    hooks.pick_nearest_node = [](PreSession&, float x, float) { return static_cast<std::int32_t>(x); };
  }

  // Runs the loop; true when it returned (QUIT or an allowed close).
  bool run() {
    PreSession s{model, menu, ui, plot, hooks};
    try {
      // Returns only on QUIT or on a close the menu allows. A script that runs dry leaves by the
      // throw.
      main_menu_loop(s);
      return true;
    } catch (const ScriptEnded&) {
      return false;
    }
  }
  int called(std::string_view what) const {
    int n = 0;
    for (const auto& c : calls) n += c == what;
    return n;
  }

  PreModel model;
  MainMenuState menu;
  ScriptedUi ui;
  toolkit::PlotView plot;
  EditorHooks hooks;
  std::vector<std::string> calls;
  // These flags are read by the hooks above and are set by each test before run().
  bool new_goes_ahead = true;
  bool save_succeeds = true;
  int soil_answer = 1;
  std::int32_t soil_option_sets = 0;
};

// Boxes 4 to 17 and a click in the view each get the no-model message, which makes 15 messages.
// Box 1, QUIT, then ends the loop.
TEST(MainMenu, WithoutAModelOnlyQuitNewRetrieveAndColumnAreObeyed) {
  auto r = std::make_unique<MenuRun>();
  const int refused[] = {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
  for (int b : refused) r->ui.picks.push_back(box(b));
  r->ui.picks.push_back(view_click(100.0f, 100.0f));
  r->ui.picks.push_back(box(1));
  EXPECT_TRUE(r->run());
  EXPECT_EQ(r->ui.count(no_model), 15);
  // Nothing but the redraw of every pass ran; no title without a model.
  EXPECT_EQ(r->calls, std::vector<std::string>(15, "plot"));
  EXPECT_EQ(r->ui.count("end graphics"), 1);
  EXPECT_EQ(r->menu.unsaved, 0);
  for (const auto& s : r->ui.shown) EXPECT_NE(s.rfind("title:", 0), 0u) << s;
}

// New marks a change, so the first QUIT asks whether to save. Only "No" ends at once.
TEST(MainMenu, QuitWithUnsavedChangesAsksFirst) {
  struct Case {
    const char* what;
    MessageAnswer answer;
    bool save_succeeds;
    bool ends;  // on the first QUIT
    int saves;
  };
  const Case cases[] = {
      {"yes saves and stays in the menu", MessageAnswer::yes, true, false, 1},
      {"yes with a failed save stays too", MessageAnswer::yes, false, false, 1},
      {"no ends without saving", MessageAnswer::no, true, true, 0},
      {"a closed question stays", MessageAnswer::cancel, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = std::make_unique<MenuRun>();
    r->save_succeeds = c.save_succeeds;
    r->ui.picks = {box(2), box(1)};
    r->ui.system_answers = {c.answer};
    EXPECT_EQ(r->run(), c.ends);
    EXPECT_EQ(r->called("save"), c.saves);
    EXPECT_EQ(r->ui.count(unsaved_question), 1);
    EXPECT_EQ(r->ui.count("end graphics"), c.ends ? 1 : 0);
  }
  // After a save that wrote the file, QUIT ends at once.
  auto r = std::make_unique<MenuRun>();
  // Yes saves successfully, so the second QUIT finds nothing unsaved and ends without asking
  // again.
  r->ui.picks = {box(2), box(1), box(1)};
  r->ui.system_answers = {MessageAnswer::yes};
  EXPECT_TRUE(r->run());
  EXPECT_EQ(r->ui.count(unsaved_question), 1);
}

// The frame's close follows the same rule as QUIT, but it also ends after "Yes" when the save
// succeeded.
TEST(MainMenu, TheFramesCloseAsksWhileUnsaved) {
  struct Case {
    const char* what;
    bool change_first;
    std::deque<MessageAnswer> answers;
    bool save_succeeds;
    bool ends;
    int questions;
  };
  const Case cases[] = {
      {"saved model: ends at once", false, {}, true, true, 0},
      {"unsaved, no: ends", true, {MessageAnswer::no}, true, true, 1},
      {"unsaved, yes and saved: ends", true, {MessageAnswer::yes}, true, true, 1},
      {"unsaved, yes but the save failed: stays", true, {MessageAnswer::yes}, false, false, 1},
      {"unsaved, question closed: stays", true, {MessageAnswer::cancel}, true, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = std::make_unique<MenuRun>();
    r->save_succeeds = c.save_succeeds;
    if (c.change_first) r->ui.picks.push_back(box(2));
    r->ui.picks.push_back(close_request);
    r->ui.system_answers = c.answers;
    EXPECT_EQ(r->run(), c.ends);
    EXPECT_EQ(r->ui.count(unsaved_question), c.questions);
    EXPECT_EQ(r->ui.count("end graphics"), c.ends ? 1 : 0);
  }
}

// A New abandoned before its model was made, or a column analysis left with
// none, leaves nothing that Save could write: QUIT and the frame's close end
// at once instead of asking a question whose Yes would be refused.
TEST(MainMenu, NoQuestionWhenThereIsNoModelToSave) {
  // With new_goes_ahead cleared, box 2 (New) and box 18 (Column) both mark a change without making
  // a model.
  struct Case {
    const char* what;
    int change;  // the box that marks a change without making a model
    MenuPick leave;
  };
  const Case cases[] = {
      {"New abandoned, QUIT", 2, box(1)},
      {"New abandoned, close", 2, close_request},
      {"Column left, QUIT", 18, box(1)},
      {"Column left, close", 18, close_request},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = std::make_unique<MenuRun>();
    r->new_goes_ahead = false;
    r->ui.picks = {box(c.change), c.leave};
    EXPECT_TRUE(r->run());
    EXPECT_EQ(r->ui.count(unsaved_question), 0);
    EXPECT_EQ(r->ui.count(no_model), 0);
    EXPECT_EQ(r->ui.count("end graphics"), 1);
  }
}

// In column or stiffness mode, picking another editor asks a question. Answer 1 opens the picked
// editor, and answer 2 opens the mode's own editor. View (12) and Cap (7) ask nothing.
TEST(MainMenu, ModeQuestionsSendNoToTheModesEditor) {
  struct Case {
    const char* what;
    int column_mode, stiffness_mode;
    int picked;
    std::deque<int> answers;
    const char* opened;
    int questions;
  };
  const Case cases[] = {
      {"column mode, Piles, no: Column opens", 1, 0, 5, {2}, "column", 1},
      {"column mode, Piles, yes: Piles opens", 1, 0, 5, {1}, "piles", 1},
      {"column mode, Stiffness, no: Column opens", 1, 0, 17, {2}, "column", 1},
      {"column mode, View: no question", 1, 0, 12, {}, "view", 0},
      {"stiffness mode, Loads, no: Stiffness opens", 0, 1, 9, {2}, "stiffness", 1},
      {"stiffness mode, Column, yes: Column opens", 0, 1, 18, {1}, "column", 1},
      {"stiffness mode, Cap: no question", 0, 1, 7, {}, "cap", 0},
      {"both, Stiffness, yes: no second question", 1, 1, 17, {1}, "stiffness", 1},
      {"both, Springs, column no: the Column box asks again", 1, 1, 10, {2, 2}, "stiffness", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = std::make_unique<MenuRun>();
    r->ui.picks = {box(3), box(c.picked)};  // Retrieve makes a model
    r->ui.questions = c.answers;
    // Retrieve makes the model with the case's modes already set, before the second pick.
    r->hooks.retrieve_input_file = [&c](PreSession& s) {
      s.model.model_present = true;
      s.model.structure.column_analysis = c.column_mode;
      s.model.counts.stiffness_mode = c.stiffness_mode;
      return true;
    };
    EXPECT_FALSE(r->run());
    EXPECT_EQ(r->called(c.opened), 1);
    // Every scripted answer was used, so no more questions came up than the case allows.
    EXPECT_EQ(static_cast<int>(r->ui.questions.size()), 0);
    int asked = 0;
    for (const auto& s : r->ui.shown) asked += s.rfind("question:", 0) == 0;
    EXPECT_EQ(asked, c.questions);
  }
}

// Box 6 with no soil layers runs the soil-option choice first. Answer 4 cancels, 3 sets no soil
// with tip model 2, and 1 goes on to the soil menu and a regeneration.
TEST(MainMenu, SoilBoxWithoutLayersAsksForTheSoilOptionFirst) {
  struct Case {
    const char* what;
    std::int32_t layers;
    int answer;
    std::int32_t option_chosen;
    int soil_menus, generations, unsaved, tip;
  };
  const Case cases[] = {
      {"cancelled: nothing changes", 0, 4, 0, 0, 0, 0, 0},
      {"no soil: tip model 2, no soil menu", 0, 3, 2, 0, 0, 1, 2},
      {"p-y multipliers: the soil menu and a regeneration", 0, 1, 0, 1, 1, 1, 0},
      {"layers present: the soil menu at once", 2, 4, 0, 1, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = std::make_unique<MenuRun>();
    r->soil_answer = c.answer;
    r->soil_option_sets = c.option_chosen;
    r->hooks.retrieve_input_file = [&c](PreSession& s) {
      s.model.model_present = true;
      s.model.soil.layers = c.layers;
      return true;
    };
    r->ui.picks = {box(3), box(6)};
    EXPECT_FALSE(r->run());
    EXPECT_EQ(r->called("soil option"), c.layers == 0 ? 1 : 0);
    EXPECT_EQ(r->called("soil menu"), c.soil_menus);
    EXPECT_EQ(r->called("gen_struct"), c.generations);
    EXPECT_EQ(r->menu.unsaved, c.unsaved);
    EXPECT_EQ(r->model.soil.itip, c.tip);
  }
}

TEST(MainMenu, UnitsChoiceSetsTheCodeOnlyForAKnownCode) {
  // A model's numbers are not converted: the change is said and asked
  // first, and "No " keeps the units.
  for (const int answer : {1, 2}) {
    SCOPED_TRACE(answer);
    auto r = std::make_unique<MenuRun>();
    // Box 15 offers the units choice. Choice 2 is metric in metres and kN; choice 1 is kips and
    // inches, the units already in force.
    r->ui.picks = {box(3), box(15)};
    r->ui.choices = {2};
    r->ui.questions = {answer};
    EXPECT_FALSE(r->run());
    // Only answer 1 applies the new code and marks the model unsaved. Answer 2 keeps kips and
    // inches.
    EXPECT_EQ(r->model.control.units_code, answer == 1 ? UnitsOption::metric_m_kn : UnitsOption::kips_inches);
    EXPECT_EQ(r->ui.count("choice:Select Type of Units Used|Eng. in/K   "), 1);
    EXPECT_EQ(r->ui.count("question:The model's numbers are not converted:"), 1);
    if (answer == 1) {
      EXPECT_EQ(r->menu.unsaved, 1);
    }
  }
  // The units already in force: nothing to ask.
  auto same = std::make_unique<MenuRun>();
  same->ui.picks = {box(3), box(15)};
  same->ui.choices = {1};
  EXPECT_FALSE(same->run());
  EXPECT_EQ(same->model.control.units_code, UnitsOption::kips_inches);
  EXPECT_EQ(same->ui.count("question:The model's numbers are not converted:"), 0);

  // Code 3 is not one the menu knows. The code is kept and no choice box is offered at all.
  auto odd = std::make_unique<MenuRun>();
  odd->hooks.retrieve_input_file = [](PreSession& s) {
    s.model.model_present = true;
    s.model.control.units_code = UnitsOption{3};
    return true;
  };
  odd->ui.picks = {box(3), box(15)};
  EXPECT_FALSE(odd->run());
  EXPECT_EQ(odd->model.control.units_code, UnitsOption{3});
  for (const auto& s : odd->ui.shown) EXPECT_NE(s.rfind("choice:", 0), 0u);
}

// New always resets the zoom and marks the model unsaved. Only a New that went ahead stores the
// working values as set 1 and runs a generation.
TEST(MainMenu, NewStoresTheWorkingValuesAsSetOneOnlyWhenItWentAhead) {
  for (bool ahead : {true, false}) {
    SCOPED_TRACE(ahead ? "went ahead" : "declined");
    auto r = std::make_unique<MenuRun>();
    r->new_goes_ahead = ahead;
    r->model.property_sets.sets[0].modulus = 1.0f;
    r->hooks.new_structure = [&r, ahead](PreSession& s) {
      if (!ahead) return;
      s.model.model_present = true;
      s.model.current.modulus = 3600.0f;
      s.model.current.length = 40.0f;
      s.model.property_sets.nseg = 1;
      s.menu.regeneration_request = true;
    };
    r->plot.view.zoom_scale = 4.0f;
    r->plot.view.zoom_depth = 2;
    r->ui.picks = {box(2)};
    EXPECT_FALSE(r->run());
    EXPECT_EQ(r->model.property_sets.sets[0].modulus, ahead ? 3600.0f : 1.0f);
    EXPECT_EQ(r->called("setpiletable"), 1);
    EXPECT_EQ(r->called("gen_struct"), ahead ? 1 : 0);
    // The total length is the stored set 1's length, 40, or stays 0 when New was declined.
    EXPECT_EQ(r->model.pile.total_length, ahead ? 40.0f : 0.0f);
    EXPECT_EQ(r->plot.view.zoom_scale, 1.0f);
    EXPECT_EQ(r->plot.view.zoom_depth, 0);
    EXPECT_EQ(r->menu.unsaved, 1);
  }
}

// The total covers the first nseg sets only: 10 + 20.5 + 4 = 34.5. The 100 in set 4 is ignored.
TEST(MainMenu, RegenerationTotalsTheSegmentLengths) {
  auto r = std::make_unique<MenuRun>();
  r->ui.picks = {box(3), box(5)};
  r->hooks.retrieve_input_file = [](PreSession& s) {
    s.model.model_present = true;
    s.model.property_sets.nseg = 3;
    s.model.property_sets.sets[0].length = 10.0f;
    s.model.property_sets.sets[1].length = 20.5f;
    s.model.property_sets.sets[2].length = 4.0f;
    s.model.property_sets.sets[3].length = 100.0f;  // not a segment
    return true;
  };
  EXPECT_FALSE(r->run());
  EXPECT_EQ(r->called("gen_struct"), 1);
  EXPECT_EQ(r->model.pile.total_length, 34.5f);
}

// Cap marks a change, and the second Retrieve clears it, so QUIT asks nothing. Each Retrieve runs
// setpiletable once.
TEST(MainMenu, RetrieveThatReadTheFileLeavesTheModelSaved) {
  auto r = std::make_unique<MenuRun>();
  r->ui.picks = {box(3), box(7), box(3), box(1)};
  EXPECT_TRUE(r->run());
  EXPECT_EQ(r->ui.count(unsaved_question), 0);
  EXPECT_EQ(r->called("setpiletable"), 2);
}

// Node 42 reads row 41 of the tables. A nonzero freedom id shows R and a zero shows F.
TEST(NodeInfo, LinesShowTheNodeItsFreedomsAndItsCoordinates) {
  auto r = std::make_unique<MenuRun>();
  PreModel& m = r->model;
  const std::int32_t ids[6] = {1, 2, 0, 3, 0, 4};
  for (int k = 0; k < 6; ++k) m.arrays.id(41, k) = ids[k];
  m.arrays.xyz(41, 0) = 12.5f;
  m.arrays.xyz(41, 1) = -3.25f;
  m.arrays.xyz(41, 2) = 1234.0f;
  const auto lines = node_info_lines(m, 42);
  EXPECT_EQ(lines[0], "CLICK MOUSE ON NODE FOR NODAL INFORMATION ");
  EXPECT_EQ(lines[1], "NODE FOUND =      42");
  EXPECT_EQ(lines[2], "DOF= R  R  F  R  F  R" + std::string(19, ' '));
  EXPECT_EQ(lines[3], "Coordinates (in):");
  EXPECT_EQ(lines[4], "X=     12.50 Y=    -3.250 Z=     1234.");
}

// Each units option names its length, and the coordinates keep four
// significant digits: a 3 ft spacing in metres is 0.9144, not 0.91.
TEST(NodeInfo, CoordinatesCarryTheirUnitAndFourSignificantDigits) {
  struct Case {
    UnitsOption units;
    float x, y, z;
    const char* heading;
    const char* xyz;
  };
  const Case cases[] = {
      {UnitsOption::kips_inches, 36.0f, 0.0f, -480.0f, "Coordinates (in):", "X=     36.00 Y=     0.000 Z=    -480.0"},
      {UnitsOption::metric_m_kn, 0.9144f, 1.8288f, -12.192f, "Coordinates (M):", "X=    0.9144 Y=     1.829 Z=    -12.19"},
      {UnitsOption::metric_mm_kn, 914.4f, 0.0f, -12192.0f, "Coordinates (mm):", "X=     914.4 Y=     0.000 Z=-1.219E+04"},
      {UnitsOption::english_mixed, 36.0f, 0.0f, -480.0f, "Coordinates (in):", "X=     36.00 Y=     0.000 Z=    -480.0"},
  };
  // Every case puts node 7's coordinates in row 6.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    auto r = std::make_unique<MenuRun>();
    PreModel& m = r->model;
    m.control.units_code = c.units;
    m.arrays.xyz(6, 0) = c.x;
    m.arrays.xyz(6, 1) = c.y;
    m.arrays.xyz(6, 2) = c.z;
    const auto lines = node_info_lines(m, 7);
    EXPECT_EQ(lines[3], c.heading);
    EXPECT_EQ(lines[4], c.xyz);
  }
}

TEST(NodeInfo, AnotherClickShowsTheNextNodeUntilDone) {
  auto r = std::make_unique<MenuRun>();
  MenuPick done{1};
  // Each click shows that node's panel. The "done" pick leaves the panel, and the click at x = 0
  // back in the menu finds no node.
  r->ui.picks = {box(3), view_click(7.0f, 1.0f), view_click(9.0f, 1.0f), done, view_click(0.0f, 0.0f)};
  EXPECT_FALSE(r->run());
  EXPECT_EQ(r->ui.count("node:NODE FOUND =       7"), 1);
  EXPECT_EQ(r->ui.count("node:NODE FOUND =       9"), 1);
  EXPECT_EQ(r->ui.count("message:Ambiguous or no|Node Selected"), 1);  // node 0 at x = 0
}

}  // namespace
}  // namespace zandor::pre_model

namespace zandor::pre_model {
namespace {

// Runs the program's own generation on a 2 x 2 group with one segment of 80. It gives 73 nodes,
// and the last lies at z = 80.
TEST(MainMenu, TheProgramsGenerationRunsAfterAPilesPass) {
  auto r = std::make_unique<MenuRun>();
  r->ui.picks = {box(3), box(5)};
  r->hooks.gen_struct = pre_editor_hooks().gen_struct;
  r->hooks.retrieve_input_file = [](PreSession& s) {
    s.model.model_present = true;
    s.model.grid.npx = 2;
    s.model.grid.npy = 2;
    s.model.arrays.pspacx.data[0] = 10.0f;
    s.model.arrays.pspacy.data[0] = 10.0f;
    s.model.property_sets.nseg = 1;
    s.model.property_sets.sets[0].length = 80.0f;
    return true;
  };
  EXPECT_FALSE(r->run());
  EXPECT_EQ(r->model.counts.nodes, 73);
  EXPECT_EQ(r->model.arrays.xyz(72, 2), 80.0f);  // the last pile node
}

}  // namespace
}  // namespace zandor::pre_model

namespace zandor::pre_model {
namespace {

TEST(MainMenu, SaveBoxClearsTheMarkOnlyWhenTheFileIsWritten) {
  namespace fs = std::filesystem;
  // Each case retrieves a model, changes it with Cap and saves, and checks whether the unsaved
  // mark is cleared. A cancelled dialog or a refused pier keeps the mark and leaves the old file
  // as it was.
  const struct {
    const char* what;
    std::string chosen;  // empty: the dialog is cancelled
    bool refused;        // a pier without linear member properties
    int unsaved;
    const char* shown;
  } cases[] = {
      {"written", "pier.in", false, 0, nullptr},
      {"cancelled", "", false, 1, "system:NO File Name|No file name choosen!\nNOTHING DONE!"},
      {"stopped", "pier.in", true, 1, "message:Error-No linear properties set|Save stopped, go back to structure->properties"},
  };
  // A directory named with the process id, emptied before each case.
  const fs::path dir = fs::temp_directory_path() / ("zandor_menu_save_" + std::to_string(::getpid()));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path target = dir / "pier.in";
    // The old content is checked again when the save did not go through.
    std::ofstream(target, std::ios::binary) << "PROBLEM\nbefore\n";
    auto r = std::make_unique<MenuRun>();
    r->hooks.save_input_file = pre_editor_hooks().save_input_file;
    r->hooks.retrieve_input_file = [&c](PreSession& s) {
      s.model.model_present = true;
      s.model.control.nlopt = 1;  // elastic piles: no section the engine would stop on
      if (c.refused) {
        s.model.pier.columns = 2;
        s.model.pier.height = 100.0f;
        s.model.members.pier_material_option = 1;
      }
      return true;
    };
    r->ui.picks = {box(3), box(7), box(4)};  // Retrieve, Cap (a change), Save
    r->ui.questions = {1, 1};                // keep both lines
    r->ui.save_paths = {c.chosen.empty() ? std::string() : (dir / c.chosen).string()};
    // Answers the box that a cancelled dialog raises.
    r->ui.system_answers = {MessageAnswer::ok};
    EXPECT_FALSE(r->run());
    EXPECT_EQ(r->menu.unsaved, c.unsaved);
    std::ifstream in(target, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (c.unsaved == 0) {
      EXPECT_EQ(text.str().rfind("PROBLEM\n", 0), 0u);
      EXPECT_NE(text.str().find("CONTROL"), std::string::npos);
    } else {
      EXPECT_EQ(text.str(), "PROBLEM\nbefore\n");
      EXPECT_EQ(r->ui.count(c.shown), 1);
    }
    // The directory holds only the target file after each case.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  }
  fs::remove_all(dir);
}

// Sizes that add up past the 4-byte range: each value is finite, their
// sum (or a coordinate made from it) is not.
TEST(MainMenu, ModelSizesThatOverflowAreFound) {
  struct Case {
    const char* what;
    float pile, cap_t, cap_elevation, layer_top, layer_bottom, node_z;
    bool finite;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The first two cases stay finite, even at 1E38. Each later case overflows one sum: pile plus
  // cap, cap top, pile tip, or layer thickness; the last holds a node that is not a number.
  const Case cases[] = {
      {"a pier's sizes", 20.0f, 1.5f, 0.0f, 0.0f, -30.0f, -20.0f, true},
      {"large but finite", 1.0e38f, 1.0e38f, 0.0f, 0.0f, -1.0e38f, -1.0e38f, true},
      {"pile 1E38 under a cap 3E38 thick", 1.0e38f, 3.0e38f, 0.0f, 0.0f, -30.0f, -20.0f, false},
      {"cap top past the range", 20.0f, 3.0e38f, 1.0e38f, 0.0f, -30.0f, -20.0f, false},
      {"pile tip past the range", 3.0e38f, 1.0f, -1.0e38f, 0.0f, -30.0f, -20.0f, false},
      {"a layer 3E38 above a bottom of -3E38", 20.0f, 1.5f, 0.0f, 3.0e38f, -3.0e38f, -20.0f, false},
      {"a node that is not a number", 20.0f, 1.5f, 0.0f, 0.0f, -30.0f, nan, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PreModel m;
    size_model_tables(m);
    m.property_sets.nseg = 1;
    m.property_sets.sets[0].length = c.pile;
    m.cap.t = c.cap_t;
    m.pile.cap_elevation = c.cap_elevation;
    m.soil.layers = 1;
    // Column 9 of the first row takes the layer thickness, and columns 14 and 15 of the second row
    // take the top and bottom.
    m.arrays.pydata(0, 9) = c.layer_top - c.layer_bottom;
    m.arrays.pydata(1, 14) = c.layer_top;
    m.arrays.pydata(1, 15) = c.layer_bottom;
    // Two nodes, so the z coordinate of the second, in row 1, is among those checked.
    m.counts.nodes = 2;
    m.arrays.xyz(1, 2) = c.node_z;
    EXPECT_EQ(model_sizes_finite(m), c.finite);
  }
}

// A pass that makes a size overflow is refused with a word and undone; the
// next pass with sound values keeps them.
TEST(MainMenu, APassThatOverflowsTheModelsSizesIsUndone) {
  auto r = std::make_unique<MenuRun>();
  r->hooks.retrieve_input_file = [](PreSession& s) {
    s.model.model_present = true;
    s.model.property_sets.nseg = 1;
    // A pile of 1E38 under a cap 2 thick is still finite. A cap of 3E38 then overflows.
    s.model.property_sets.sets[0].length = 1.0e38f;
    s.model.cap.t = 2.0f;
    return true;
  };
  std::vector<float> typed{3.0e38f, 4.0f};
  std::vector<float> seen;  // the cap thickness after each pass, as the view draws it
  r->hooks.edit_cap_properties = [&](PreSession& s) {
    s.model.cap.t = typed.front();
    typed.erase(typed.begin());
  };
  r->hooks.plot_model = [&](PreSession& s) { seen.push_back(s.model.cap.t); };
  r->ui.picks = {box(3), box(7), box(7)};
  EXPECT_FALSE(r->run());
  EXPECT_EQ(r->ui.count("message:Values too large: the model's sizes|overflow - the values before are kept"), 1);
  // The refused pass draws the cap thickness from before it, 2. The next pass keeps its 4.
  EXPECT_EQ(seen, (std::vector<float>{2.0f, 2.0f, 4.0f}));
}

}  // namespace
}  // namespace zandor::pre_model
