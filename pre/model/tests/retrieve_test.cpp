/*
 * Tests Retrieve, which reads an input file into the pre-processor's model, and the main menu path
 * that calls it. ScriptedUi plays the user: it takes answers from queues and records each box it
 * shows as a prefixed string. Session wraps a carved linear model, a snapshot of its saved text
 * and a temporary input path, and runs retrieve_input_file through a fresh PreSession.
 * expect_untouched checks that a refused or cancelled Retrieve left the model, its file name and
 * the menu state as they were.
 */
#include "zandor/pre_model/retrieve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>

#include "zandor/pre_model/testing/old_layout_fixture.h"
#include "zandor/pre_model/testing/retrieve_fixture.h"
#include "zandor/common/testing/test_paths.h"
#include "zandor/deck/group_line_carry.h"
#include "zandor/pre_model/gen_struct.h"
#include "zandor/pre_model/input_reader.h"
#include "zandor/pre_model/pre_main.h"

namespace zandor::pre_model {
namespace {

using platform::MessageAnswer;

// Thrown when a scripted queue runs dry or an unscripted box is reached, so a test that asks more
// than it scripted ends with an exception instead of an invented answer.
struct ScriptEnded {};

class ScriptedUi : public PreUi {
 public:
  // Each queue is consumed front first by its box; picks feeds menu_of_boxes, questions feeds
  // question_box and system_answers feeds system_box.
  std::deque<MenuPick> picks;
  std::deque<int> questions;
  std::deque<MessageAnswer> system_answers;
  // Every box shown, prefixed "message:", "question:" or "system:" (and "end graphics"), so a test
  // can compare the whole sequence or only its first and last entries.
  std::vector<std::string> shown;

  void console_line(std::string_view) override {}
  void message_box(std::string_view a, std::string_view b) override {
    shown.push_back("message:" + std::string(a) + "|" + std::string(b));
  }
  void menu_title(std::string_view) override {}
  MenuPick menu_of_boxes(std::span<const std::string>) override {
    if (picks.empty()) throw ScriptEnded{};
    const MenuPick p = picks.front();
    picks.pop_front();
    return p;
  }
  int question_box(std::string_view a, std::string_view b, std::string_view c, std::span<const std::string>) override {
    // Recorded before the queue is checked, so a question the script did not expect still appears
    // in shown when ScriptEnded is thrown.
    shown.push_back("question:" + std::string(a) + "|" + std::string(b) + "|" + std::string(c));
    if (questions.empty()) throw ScriptEnded{};
    const int q = questions.front();
    questions.pop_front();
    return q;
  }
  int choice_box(std::string_view, std::string_view, std::string_view, std::span<const std::string>) override {
    // Retrieve is not expected to reach a choice box, so any call ends the test.
    throw ScriptEnded{};
  }
  MessageAnswer system_box(const platform::MessageBoxRequest& r) override {
    shown.push_back("system:" + r.caption);
    // With no scripted answer, system boxes answer ok and do not throw, so error boxes such as "NO
    // File Name" let Retrieve go on to return false.
    if (system_answers.empty()) return MessageAnswer::ok;
    const MessageAnswer a = system_answers.front();
    system_answers.pop_front();
    return a;
  }
  void show_zoom_help() override {}
  MenuPick node_info_panel(std::span<const std::string>) override { throw ScriptEnded{}; }
  void set_model_view_region() override {}
  void end_graphics() override { shown.push_back("end graphics"); }
  // An empty chosen path makes the dialog report a cancel.
  bool open_file_dialog(std::string& path) override {
    if (chosen.empty()) return false;
    path = chosen;
    return true;
  }
  std::string chosen;  // empty: the dialog is cancelled
};

// Expected entries of ScriptedUi::shown, in its prefix|part format.
const std::string losing = "question:Retrieve New file,|Losing Current|Structure?";
const std::string unsaved = "system:File not saved";
const std::string no_load = "message:NO LOAD header found|The system has NO loads applied";

// The pre-processor over a carved model holding a saved linear model.
struct Session {
  // Clears the load list and records the saved text in kips-inches before any Retrieve, so
  // expect_untouched can compare against it; the save hook only counts calls and returns
  // save_succeeds, so no file is written when Retrieve offers to save.
  Session() {
    PreModel& m = c->model;
    clear_load_list(m.load_list);
    m.model_present = true;
    m.texts.file_name = "/old/pier.in";
    before = testing::save_text(m, UnitForm::kips_inches);
    hooks.save_input_file = [this](PreSession&) {
      ++saves;
      return save_succeeds;
    };
  }
  // Removing a path that was never written only returns false, so cases that write no file are
  // also cleaned up without error.
  ~Session() { std::filesystem::remove(path); }

  void write(const std::string& text) const { std::ofstream(path) << text; }
  bool retrieve() {
    // Re-set on every call: cancel gives the dialog an empty path, which it reports as a cancel.
    ui.chosen = cancel ? std::string() : path.string();
    // A new PreSession each time, over the same model, menu and UI, so a second Retrieve sees what
    // the first one left.
    PreSession s{c->model, menu, ui, plot, hooks};
    return retrieve_input_file(s);
  }
  // Everything the model had, as the file it saves to, and its surroundings.
  void expect_untouched() {
    PreModel& m = c->model;
    EXPECT_EQ(testing::save_text(m, UnitForm::kips_inches), before);
    EXPECT_EQ(m.texts.file_name, "/old/pier.in");
    EXPECT_TRUE(m.model_present);
    // The carved linear model's two comment lines; a Retrieve that took the file would replace
    // them.
    EXPECT_EQ(m.comments.lines.size(), 2u);
    EXPECT_EQ(m.load_list.count(), 0);
    // mark holds the unsaved flag the test set beforehand; it stays 0 unless a case sets both.
    EXPECT_EQ(menu.unsaved, mark);
    EXPECT_FALSE(menu.regeneration_request);
  }

  std::unique_ptr<testing::CarvedModel> c = testing::linear_model();
  MainMenuState menu;
  ScriptedUi ui;
  toolkit::PlotView plot;
  EditorHooks hooks;
  std::filesystem::path path = test_temp_path("retrieve_test.in");
  std::string before;
  // cancel drives the file dialog, save_succeeds the save hook's answer, and saves counts the
  // hook's calls.
  bool cancel = false;
  bool save_succeeds = true;
  int saves = 0;
  int mark = 0;
};

// A full model saved in kips-inches: text that Retrieve takes, and the base that the bad-file
// cases edit.
std::string good_file() {
  auto saved = testing::full_model();
  return testing::save_text(saved->model, UnitForm::kips_inches);
}

// Replaces the first occurrence only; if `from` is absent, the test records a failure naming it
// and returns the text unchanged.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Reads a shipped example under the source tree; a missing file gives an empty string.
std::string example(const std::string& name) {
  std::ifstream in(std::string(ZANDOR_SOURCE_DIR) + "/examples/" + name);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Loads on the piles' free length load the model without a LOAD section;
// a FREELD section of factors only does not.
// A refusal shows every line of the run's message, not its first and last
// alone: why a value is too large (taken from feet to inches), and the row
// of names over the values the first line speaks of, each name joined to
// its value as the run's columns put them (a row wrapping to a second one
// included). The numbers as the run's (7G11.5) prints them, by hand.
TEST(Retrieve, ARefusalShowsEveryLineOfTheRunsMessage) {
  // Turns a refusal into its two box lines joined by "|", or "not refused" when refuse_read
  // returns without throwing.
  const auto refused = [](const std::string& where, const Message& stop) {
    try {
      refuse_read(where, stop);
    } catch (const ReadFailure& f) {
      return f.first + "|" + f.second;
    }
    return std::string("not refused");
  };
  // Each section has exactly one value that is not positive (E=0 here, A=0 for the rectangle), so
  // linear_section_stop yields a message and the dereference below is valid.
  deck::LinearSectionValues round;
  round.k = 1;
  round.length = 480.0;
  round.e = 0.0;
  round.i = {16286.0, 0.0};
  round.j = 32572.0;
  round.a = 452.0;
  round.diameter = 24.0;
  // A rectangle prints eight values, more than the seven a (7G11.5) row holds, so the eighth wraps
  // onto a row of its own.
  deck::LinearSectionValues rectangle;
  rectangle.k = 2;
  rectangle.length = 10.0;
  rectangle.e = 3600.0;
  rectangle.i = {1728.0, 0.0};
  rectangle.j = 2919.0;
  rectangle.a = 0.0;
  rectangle.width = 12.0;
  rectangle.depth = 10.0;
  Message two;
  two.text(" *** ERROR - THE PILE SHAPE").text(" is not given");
  Message short_row;
  short_row.text(" *** ERROR - A BAD ROW").text(" THE VALUES ARE").text("   1.0   2.0");
  // The length is scaled by 12: 3.0E38 × 12 = 3.6E39, which passes the largest 4-byte real,
  // 3.40282E+38.
  const ReadFailure feet = refusal_of(ValueBeyondStore{"PILE", 'L', 3.0e38, 12.0, " K=1 L=3.0E38 E=4000"});
  const struct {
    const char* what;
    std::string said;
    std::string expected;
  } cases[] = {
      {"a length in feet past the 4-byte real once in inches", feet.first + "|" + feet.second,
       "PILE: L= 3E+38 in the PILE section is too large|Taken from feet to inches it passes 3.40282E+38, the "
       "largest 4-byte real\nInput line:  K=1 L=3.0E38 E=4000 - nothing retrieved"},
      {"a round elastic group with E=0", refused("PILE", *deck::linear_section_stop(round)),
       "PILE: ALL INPUT VALUES BELOW MUST BE POSITIVE|XPL=480.00, E=0.0000, RINER2=16286., RINER3=16286., "
       "TORJ=32572., AREA=452.00, DIA=24.000 - nothing retrieved"},
      {"a rectangle with A=0, its eighth value on a row of its own", refused("PILE", *deck::linear_section_stop(rectangle)),
       "PILE: ALL INPUT VALUES BELOW MUST BE POSITIVE|XPL=10.000, E=3600.0, RINER2=1728.0, RINER3=1728.0, "
       "TORJ=2919.0, AREA=0.0000, WIDTH=12.000, DEPTH=10.000 - nothing retrieved"},
      {"two lines", refused("PILE", two), "PILE: THE PILE SHAPE|is not given - nothing retrieved"},
      {"names without as many values", refused("SOIL", short_row),
       "SOIL: A BAD ROW|THE VALUES ARE\n1.0   2.0 - nothing retrieved"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.said, c.expected);
  }
}

// Without a LOAD section the run stops where it loads a bare cap or a pier
// and has cases to run, loads on the piles' free length or not: Retrieve
// refuses the file in its words. With no case to run the run goes on, and
// Retrieve takes the file with its notice.
TEST(Retrieve, TheNoLoadsNoticeOnlyForAModelWithoutAnyLoad) {
  const std::string with_load = good_file();
  // Cut before the last "LOAD\n", so the file has no LOAD section; the CONTROL line still asks for
  // two cases.
  const std::string cases = with_load.substr(0, with_load.rfind("LOAD\n"));
  // Sets the CONTROL case count from 2 to 0, the "no case to run" form of the same file.
  const std::string no_case = replaced(cases, "CONTROL\n2 U=", "CONTROL\n0 U=");
  struct Case {
    const char* name;
    std::string text;
    bool taken;
    bool notice;
  };
  const Case rows[] = {{"a LOAD section of no line", with_load, true, false},
                       {"no case to run", no_case, true, true},
                       {"no case to run, free-length factors only", no_case + "FREELD\n I=1\n 0\n", true, true},
                       {"two cases", cases, false, false},
                       {"two cases and free-length loads", cases + "FREELD\n I=1\n 1 F=4 L=1\n 0\n", false, false},
                       {"two cases and free-length factors only", cases + "FREELD\n I=1\n 0\n", false, false}};
  for (const Case& c : rows) {
    SCOPED_TRACE(c.name);
    const auto r = testing::retrieve_text(c.text);
    EXPECT_EQ(r->outcome.ok, c.taken);
    if (!c.taken) {
      EXPECT_EQ(r->outcome.failure.first, "LOAD: No loads applied to the structure (no LOAD header)");
      EXPECT_EQ(r->outcome.failure.second, "Nothing was retrieved");
    }
    const auto& boxes = r->notices.boxes;
    // The notice must appear exactly once when expected and never otherwise, not merely be
    // present.
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), "NO LOAD header found|The system has NO loads applied"),
              c.notice ? 1 : 0);
  }
}

std::string example_pier() { return example("pier.in"); }

TEST(Retrieve, ABadFileShowsItsMessageAndChangesNothing) {
  const std::string good = good_file();
  // Cut at the first "0. 0. 0. 0." after the SOIL header, so the file ends inside the SOIL
  // section.
  std::string cut = good.substr(0, good.find("0. 0. 0. 0.", good.find("SOIL")));
  // Claims 25 layers where the file gives two; the line after the second layer is then read as
  // layer 3.
  std::string layers25 = replaced(good, "L= 2 C= 0", "L= 25 C= 0");
  const std::string old = testing::old_pier_file();
  // Cut inside the old layout's soil lines, before its loads are reached.
  const std::string old_cut = old.substr(0, old.find("35 0.09"));
  // The eight combination cases' codes and 43 more, on lines of case 8:
  // load line 51 gives the 51st.
  const std::string lrfd = example("verification/lrfd_combinations.in");
  std::string more_codes;
  // 43 load lines of case 8 with codes X10 to X52, each distinct, added to the combination cases'
  // own eight codes.
  for (int k = 0; k < 43; ++k) more_codes += " 7 L=8 F=0 0 1 0 0 0 T=X" + std::to_string(10 + k) + "\n";
  const std::string codes51 = replaced(lrfd, "T=TU\n", "T=TU\n" + more_codes);
  struct Case {
    const char* what;
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {"no CONTROL", replaced(good, "CONTROL\n", "C ONTROL\n"),
       "message:The choosen input file does not|have a CONTROL header - choose another"},
      {"P= 7", replaced(good, "P= 2\n", "P= 7\n"),
       "message:CONTROL: NLOPT MUST BE INPUT AS|1 FOR LINEAR MATERIAL ANALYSIS WITHOUT INTERACTION DIAGRAMS OR\n"
       "2 FOR NONLINEAR MATERIAL ANALYSIS. OR\n3 FOR LINAEAR MATERAIL ANALYSIS AND INTERACTION DIAGRAMS - nothing retrieved"},
      {"K= 5", replaced(good, "K= 2\nW= 24.", "K= 5\nW= 24."),
       "message:PILE: THE VALUE FOR KTYPE MUST BE 1 2 OR 3|USE KTYPE = 1 FOR CIRCULAR PILE.\n"
       "USE KTYPE = 2 FOR RECTANGULAR PILE.\nUSE KTYPE = 3 FOR STEEL H-PILE.\nThe input value for KTYPE =     5\n"
       "In the cross section of pile segment   1 (PILE section) - nothing retrieved"},
      {"NPX = 60", replaced(good, "3 2 : NPX", "60 2 : NPX"),
       "message:PILE: NPX 60|is outside 1 to 50 - nothing retrieved"},
      {"a missing pair outside the grid", replaced(good, "MISSING\n1 : number of missing pile\n2 1",
                                                   "MISSING\n1 : number of missing pile\n2 3"),
       "message:MISSING: Missing pile position     2     3 is outside the grid of   3 x   2 piles|Nothing was retrieved"},
      {"the file cut at the missing count", good.substr(0, good.find("MISSING\n") + 8),
       "message:The input file ends inside the MISSING section|Nothing was retrieved"},
      {"the file cut before the first missing position", good.substr(0, good.find("missing pile\n") + 13),
       "message:The input file ends inside the MISSING section|Nothing was retrieved"},
      {"the file cut before the second missing position",
       replaced(good, "MISSING\n1 : number", "MISSING\n2 : number").substr(0, good.find("missing pile\n2 1\n") + 17),
       "message:The input file ends inside the MISSING section|Nothing was retrieved"},
      {"a missing position given twice", replaced(good, "MISSING\n1 : number of missing pile\n2 1",
                                                  "MISSING\n2 : number of missing pile\n2 1\n2 1"),
       "message:MISSING: Missing pile position     2     1 is given twice|Nothing was retrieved"},
      // The run reads the tip line as layer 3 and stops on its lateral code,
      // before the model's limit of 20 layers could matter.
      {"25 layers, two given", layers25,
       "message:SOIL: Soil layer   3: lateral model code   0.00000     is not one of 1 to 7|Nothing was retrieved"},
      {"cut inside SOIL", cut, "message:The input file ends inside the SOIL section|Nothing was retrieved"},
      // A line the engine stops on is not taken for another model: a blank
      // line read as the tip line (all 0), a layer's code outside its models.
      {"a blank line inside SOIL", replaced(example("sand_shaft.in"), " 0.01\n 30 0 0 2", " 0.01\n\n 30 0 0 2"),
       "message:SOIL: Pile tip model code   0.00000     is not one of 1 to 5|Nothing was retrieved"},
      {"a lateral model code 9", replaced(example("sand_shaft.in"), "600 1 2 1", "600 9 2 1"),
       "message:SOIL: Soil layer   1: lateral model code   9.00000     is not one of 1 to 7|Nothing was retrieved"},
      // A column load line the engine reads for a case it has not.
      {"a column load for a case past NUMLC",
       replaced(example("single_pile.in"), " 2 L=1 F=0,0,0,0,0,0", " 2 L=2 F=0,0,0,0,0,0"),
       "message:COLUMN: COLUMN load case number L=     2 is outside the load cases 1 to     1|Nothing was retrieved"},
      // With combinations on, the run stops past 50 load cases or 50
      // distinct type codes: Save kept the codes of NUMLC cases alone. In
      // the run's words.
      {"51 load type codes with combinations", codes51,
       "message:LOAD: More than 50 load type codes (T=) in the LOAD section|Nothing was retrieved"},
      {"51 load cases with combinations", replaced(lrfd, " 8 U=0 N=5", " 51 U=0 N=5"),
       "message:COMBINATION: More than 50 load cases given with load combinations|Nothing was retrieved"},
      // A file without a PILE header is read as the old positional layout.
      {"no PILE: the example's run control only", example_pier().substr(0, example_pier().find("PILE")),
       "message:The Nonlinear/Linear option MUST|be specified (nlopt line 5) ** ABORT"},
      {"old layout cut inside its soil lines", old_cut,
       "message:The input file ends before its loads|Nothing was retrieved"},
      {"old layout with 60 piles along X", replaced(testing::old_pier_file(), "3 2\n36 48", "60 2\n36 48"),
       "message:Grid line: NPX 60|is outside 1 to 50 - nothing retrieved"},
  };
  // A fresh Session for each case answers Yes (1) to the losing question; the first box shown must
  // be that question, the last the case's message, and nothing may change.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Session s;
    s.write(k.text);
    s.ui.questions = {1};
    EXPECT_FALSE(s.retrieve());
    ASSERT_FALSE(s.ui.shown.empty());
    EXPECT_EQ(s.ui.shown.front(), losing);
    EXPECT_EQ(s.ui.shown.back(), k.message);
    s.expect_untouched();
  }
}

TEST(Retrieve, NoFileCancelAndTheUnsavedQuestion) {
  {
    SCOPED_TRACE("No at the question");
    Session s;
    // Answer 2 declines the losing question, so no dialog opens and nothing is read.
    s.ui.questions = {2};
    EXPECT_FALSE(s.retrieve());
    s.expect_untouched();
  }
  {
    SCOPED_TRACE("cancelled dialog");
    Session s;
    s.ui.questions = {1};
    s.cancel = true;
    EXPECT_FALSE(s.retrieve());
    EXPECT_EQ(s.ui.shown.back(), "system:NO File Name");
    s.expect_untouched();
  }
  {
    SCOPED_TRACE("no such file");
    Session s;
    s.ui.questions = {1};
    // Nothing was written at the path, so the dialog returns a name that does not exist.
    EXPECT_FALSE(s.retrieve());
    EXPECT_EQ(s.ui.shown.back(), "message:" + s.path.string() + "|Does not exist");
    s.expect_untouched();
  }
  {
    SCOPED_TRACE("unsaved, Yes, and the save fails: nothing read");
    Session s;
    s.write(good_file());
    // mark is set too, so expect_untouched requires the unsaved flag to survive the failed save.
    s.menu.unsaved = s.mark = 1;
    // Yes at the unsaved box calls the save hook; a failing save stops Retrieve before the dialog
    // or any read.
    s.ui.system_answers = {MessageAnswer::yes};
    s.save_succeeds = false;
    EXPECT_FALSE(s.retrieve());
    EXPECT_EQ(s.saves, 1);
    EXPECT_EQ(s.ui.shown, std::vector<std::string>{unsaved});
    s.expect_untouched();
  }
  {
    SCOPED_TRACE("unsaved, Yes, saved: read without the losing question");
    Session s;
    s.write(good_file());
    s.menu.unsaved = 1;
    s.ui.system_answers = {MessageAnswer::yes};
    // After a successful save, the losing question is not asked: shown holds only the unsaved box,
    // and no question is scripted.
    EXPECT_TRUE(s.retrieve());
    EXPECT_EQ(s.saves, 1);
    EXPECT_EQ(s.ui.shown, std::vector<std::string>{unsaved});
    EXPECT_EQ(s.c->model.texts.file_name, s.path.string());
    EXPECT_EQ(s.c->model.property_sets.nseg, 4);
  }
  {
    SCOPED_TRACE("unsaved, No: read without saving");
    Session s;
    s.write(good_file());
    s.menu.unsaved = 1;
    s.ui.system_answers = {MessageAnswer::no};
    EXPECT_TRUE(s.retrieve());
    // No at the unsaved box skips the save hook and reads the file.
    EXPECT_EQ(s.saves, 0);
  }
}

TEST(Retrieve, ASecondRetrieveStartsAfreshAndTheModelEqualsTheFile) {
  Session s;
  const std::string text = good_file();
  // An extra comment line and a COMBINATION section follow the good text; both must survive a
  // second Retrieve without being doubled.
  s.write(text + "C a comment at the end\nCOMBINATION\n 1\n 1 1.4\n:\n");
  // Each pass needs its own Yes, since the model is present after the first Retrieve too.
  for (int pass = 0; pass < 2; ++pass) {
    s.ui.questions = {1};
    ASSERT_TRUE(s.retrieve());
  }
  PreModel& m = s.c->model;
  EXPECT_EQ(m.comments.lines.size(), 3u);  // not doubled, nothing of the old model's
  // A section Retrieve does not model is kept verbatim, as one string.
  EXPECT_EQ(m.carried_sections, std::vector<std::string>{"COMBINATION\n 1\n 1 1.4\n:\n"});
  EXPECT_TRUE(s.menu.regeneration_request);
  EXPECT_EQ(s.menu.py_multiplier_row_counts, (std::array<int, 2>{3, 2}));
  auto saved = testing::full_model();
  testing::save_text(saved->model, UnitForm::kips_inches);
  // Compared with exact tolerance (0.0f): reading the saved text must give back the same values.
  testing::expect_same_model(saved->model, m, 0.0f);
  testing::present_all(*s.c);  // the pile table the menu builds after Retrieve
  EXPECT_EQ(testing::save_text(m, UnitForm::kips_inches), text);
}

TEST(Retrieve, AnOldLayoutFileReplacesTheModel) {
  Session s;
  s.write(testing::old_pier_file());
  s.menu.unsaved = 1;
  // No at the unsaved box, so the hook is not called and the old-layout file is read directly.
  s.ui.system_answers = {MessageAnswer::no};
  ASSERT_TRUE(s.retrieve());
  EXPECT_EQ(s.ui.shown, std::vector<std::string>{unsaved});
  PreModel& m = s.c->model;
  EXPECT_EQ(m.texts.file_name, s.path.string());
  EXPECT_EQ(m.texts.title, "Pier 3 on a 3 x 2 group, old layout");
  EXPECT_TRUE(m.model_present);
  EXPECT_EQ(m.pier.columns, 2);
  EXPECT_EQ(m.grid.piles, 5);
  // Five comment lines, none of the two the carved model had before.
  EXPECT_EQ(m.comments.lines.size(), 5u);  // the old model's two are gone
  EXPECT_EQ(m.load_list.count(), 3);         // a spring and two loads
  EXPECT_EQ(s.menu.py_multiplier_row_counts, (std::array<int, 2>{3, 2}));
  EXPECT_TRUE(s.menu.regeneration_request);
  // Retrieve leaves the unsaved flag as it found it here.
  EXPECT_EQ(s.menu.unsaved, 1);
  // Not the file's layout: the first generation records where the loads,
  // springs and extra members stand.
  EXPECT_EQ(m.last_layout.structure_kind, -1);
}

TEST(Retrieve, TheMenuRetrievesGeneratesAndQuitsWithoutAQuestion) {
  Session s;
  s.write(good_file());
  // With no model present, the loop reaches the file dialog without the losing question, so no
  // question is scripted.
  s.c->model.model_present = false;
  // The real generation and Retrieve hooks replace the Session's defaults, so the loop runs them
  // as the editor would.
  s.hooks.gen_struct = pre_editor_hooks().gen_struct;
  s.hooks.retrieve_input_file = pre_editor_hooks().retrieve_input_file;
  s.ui.chosen = s.path.string();
  // Two scripted menu picks; a third menu call would throw ScriptEnded, so the loop must end after
  // these.
  s.ui.picks = {MenuPick{3, 1}, MenuPick{1, 1}};
  PreSession session{s.c->model, s.menu, s.ui, s.plot, s.hooks};
  main_menu_loop(session);
  // Retrieve and generation showed no box; only the loop's end of graphics was recorded.
  EXPECT_EQ(s.ui.shown, (std::vector<std::string>{"end graphics"}));
  EXPECT_EQ(s.menu.unsaved, 0);
  EXPECT_TRUE(s.c->model.model_present);
  EXPECT_GT(s.c->model.counts.nodes, 0);
  EXPECT_EQ(s.c->model.grid.piles, 5);
}

}  // namespace
}  // namespace zandor::pre_model
