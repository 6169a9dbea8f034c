/*
 * Exercises the headless platform, which answers for a user: console text, message boxes, file
 * dialogs, a virtual clock and mouse and key input all come from a scripted queue or from the
 * unattended defaults, and console lines and dialogs are written to log(). Tests queue input with
 * the push_* calls or a text script, then check what the program-facing calls return and what the
 * log holds. When the queue has nothing left for a call it throws InputExhausted. run_program
 * turns that, and RunStop, into an exit status, either on a given platform or on one it builds
 * from environment variables.
 */
#include <gtest/gtest.h>

#include "zandor/common/testing/test_paths.h"

#include <filesystem>
#include <fstream>
#include <ostream>

#include "zandor/common/run_stop.h"
#include "zandor/platform/headless.h"
#include "zandor/platform/run_program.h"

namespace zandor::platform {
namespace {

// Options for a run with no user: dialogs take their unattended answers, and the virtual clock
// starts two seconds before a year ends so the clock test can cross into the next year.
HeadlessOptions unattended() {
  HeadlessOptions o;
  o.unattended = true;
  o.start_time = LocalDateTime{2026, 12, 31, 23, 59, 58, 0};
  return o;
}

TEST(HeadlessConsole, LinesGoIntoTheLogOnePerEntry) {
  HeadlessPlatform p;
  // Console text becomes one log entry per newline; flush() does not end the pending " partial",
  // so it joins the next write and the third entry is " partial line".
  p.console() << " Reading data\n Load case " << 3 << "\n partial";
  p.console().flush();
  p.console() << " line\n";
  std::vector<std::string> lines;
  for (const auto& e : p.log())
    if (e.kind == LogKind::console) lines.push_back(e.text);
  EXPECT_EQ(lines, (std::vector<std::string>{" Reading data", " Load case 3", " partial line"}));
}

// Unattended, the box returns unattended_answer fitted to its buttons: ok on a YES/NO box comes
// back as yes, while no stays no. Each box adds exactly one log entry carrying its caption and
// text.
TEST(HeadlessMessageBox, UnattendedRunTakesTheAnswerThatStops) {
  struct Case {
    const char* what;
    MessageButtons buttons;
    MessageAnswer unattended_answer;
    MessageAnswer expected;
  };
  const Case cases[] = {
      {"OK box", MessageButtons::ok, MessageAnswer::ok, MessageAnswer::ok},
      {"YES/NO box asking to abort: YES", MessageButtons::yes_no, MessageAnswer::ok, MessageAnswer::yes},
      {"YES/NO box whose safe answer is NO", MessageButtons::yes_no, MessageAnswer::no, MessageAnswer::no},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessPlatform p(unattended());
    MessageBoxRequest r;
    r.caption = "NO File Name";
    r.text = "No Input file name chosen!\nAbort Analysis?";
    r.buttons = c.buttons;
    r.unattended_answer = c.unattended_answer;
    EXPECT_EQ(p.message_box(r), c.expected);
    ASSERT_EQ(p.log().size(), 1u);
    EXPECT_EQ(p.log()[0].kind, LogKind::message_box);
    EXPECT_EQ(p.log()[0].caption, "NO File Name");
    EXPECT_EQ(p.log()[0].text, r.text);
  }
  // Pins the numeric value of MessageAnswer::yes at 6.
  EXPECT_EQ(static_cast<int>(MessageAnswer::yes), 6);
}

// Scripted answers are taken in the order pushed; a third box with none left throws rather than
// inventing an answer.
TEST(HeadlessMessageBox, ScriptedAnswersComeInOrderAndRunningOutIsAnError) {
  HeadlessPlatform p;
  p.push_answer(MessageAnswer::no);
  p.push_answer(MessageAnswer::yes);
  MessageBoxRequest r;
  r.caption = "Q";
  r.text = "Again?";
  r.buttons = MessageButtons::yes_no;
  EXPECT_EQ(p.message_box(r), MessageAnswer::no);
  EXPECT_EQ(p.message_box(r), MessageAnswer::yes);
  EXPECT_THROW(p.message_box(r), InputExhausted);
}

TEST(HeadlessFileDialog, CancelledWithoutAUserAndScriptedOtherwise) {
  HeadlessPlatform u(unattended());
  FileDialogRequest open;
  // The list is description and pattern strings, each ended by a NUL, closed by an empty string;
  // the explicit length 55 keeps the embedded NULs, which a view built from the bare literal would
  // stop at.
  open.filters = parse_filter_list(std::string_view("Zandor input files  (*.in)\0*.in\0All files  (*.*)\0*.*\0\0", 55));
  // With no user the dialog reports cancelled and logs the word "cancelled".
  EXPECT_TRUE(u.file_dialog(open).cancelled);
  EXPECT_EQ(u.log().back().kind, LogKind::file_dialog);
  EXPECT_EQ(u.log().back().text, "cancelled");

  HeadlessPlatform s;
  s.push_file("/jobs/pier2.in");
  const auto r = s.file_dialog(open);
  EXPECT_FALSE(r.cancelled);
  EXPECT_EQ(r.path, "/jobs/pier2.in");
  EXPECT_THROW(s.file_dialog(open), InputExhausted);
}

TEST(FilterList, PairsUpToTheEmptyEntry) {
  // Parsing stops at the first empty entry, so "ignored" after the double NUL never becomes a
  // filter.
  const std::string_view list("Zandor input files  (*.in)\0*.in\0All files  (*.*)\0*.*\0\0ignored\0", 63);
  const auto f = parse_filter_list(list);
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].description, "Zandor input files  (*.in)");
  EXPECT_EQ(f[0].pattern, "*.in");
  EXPECT_EQ(f[1].pattern, "*.*");
  // A description with no pattern before the empty entry makes no pair, so the result is empty.
  EXPECT_TRUE(parse_filter_list(std::string_view("lonely\0\0", 8)).empty());
}

// From two seconds before the year ends, wait_seconds(3) advances only the virtual clock, landing
// one second into the next year, and waited_seconds reports the total waited.
TEST(HeadlessClock, WaitsMoveTheVirtualClockAcrossMidnightAndNewYear) {
  HeadlessPlatform p(unattended());
  const auto t0 = p.local_time();
  EXPECT_EQ(t0.second, 58);
  p.wait_seconds(3);
  const auto t1 = p.local_time();
  EXPECT_EQ(t1.year, 2027);
  EXPECT_EQ(t1.month, 1);
  EXPECT_EQ(t1.day, 1);
  EXPECT_EQ(t1.hour, 0);
  EXPECT_EQ(t1.minute, 0);
  EXPECT_EQ(t1.second, 1);
  EXPECT_EQ(p.waited_seconds(), 3);
}

TEST(AddSeconds, CalendarCases) {
  struct Case {
    const char* what;
    LocalDateTime from;
    long long seconds;
    LocalDateTime to;
  };
  // A year divisible by four gets a leap day but a century year not divisible by 400 does not;
  // negative seconds step back across a month end, and 86400 seconds is exactly one day.
  const Case cases[] = {
      {"leap day", {2028, 2, 28, 23, 59, 59}, 1, {2028, 2, 29, 0, 0, 0}},
      {"no leap day in 2100", {2100, 2, 28, 23, 59, 59}, 1, {2100, 3, 1, 0, 0, 0}},
      {"backwards over a month", {2026, 3, 1, 0, 0, 0}, -1, {2026, 2, 28, 23, 59, 59}},
      {"one day", {2026, 12, 14, 9, 0, 0}, 86400, {2026, 12, 15, 9, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = add_seconds(c.from, c.seconds);
    EXPECT_EQ(std::tie(r.year, r.month, r.day, r.hour, r.minute, r.second),
              std::tie(c.to.year, c.to.month, c.to.day, c.to.hour, c.to.minute, c.to.second));
  }
}

TEST(HeadlessInput, MouseEventsOutsideTheMaskAreDroppedAndRunningOutThrows) {
  HeadlessPlatform p;
  p.push_mouse({MouseEventKind::right_up, 1, 1});
  p.push_mouse({MouseEventKind::left_down, 10, 20});
  p.push_key('7');
  // Events whose kind is not in the mask are dropped from the queue, so right_up is discarded and
  // left_down returned; the key queued after them is unaffected.
  const auto e = p.wait_mouse_event(mouse_mask(MouseEventKind::left_down) | mouse_mask(MouseEventKind::right_down));
  EXPECT_EQ(e.kind, MouseEventKind::left_down);
  EXPECT_EQ(e.x, 10);
  EXPECT_EQ(e.y, 20);
  EXPECT_EQ(p.read_key(), '7');
  // With nothing queued both kinds of wait throw, and an unattended platform with no script throws
  // too instead of waiting.
  EXPECT_THROW(p.wait_mouse_event(31), InputExhausted);
  EXPECT_THROW(p.read_key(), InputExhausted);
  HeadlessPlatform u(unattended());
  EXPECT_THROW(u.wait_mouse_event(31), InputExhausted);
}

// The script is one timeline: keys scripted before the last action the
// program took were pressed before it, and only those are pending.
TEST(HeadlessInput, DiscardingDropsOnlyTheKeysPressedBeforeTheLastActionTaken) {
  HeadlessPlatform p;
  p.push_keys("ab");
  p.push_click(5, 5);
  p.push_keys("cd");
  p.push_answer(MessageAnswer::yes);
  p.push_keys("e");
  p.discard_pending_keys();  // nothing taken yet: nothing is pending
  EXPECT_EQ(p.read_key(), 'a');
  // The click's press is taken here; push_click also queued a release, which is still pending at
  // the end.
  p.wait_mouse_event(mouse_mask(MouseEventKind::left_down));
  p.discard_pending_keys();  // 'b' came before the click
  EXPECT_EQ(p.read_key(), 'c');
  MessageBoxRequest question;
  question.buttons = MessageButtons::yes_no;
  EXPECT_EQ(p.message_box(question), MessageAnswer::yes);
  p.discard_pending_keys();  // 'd' came before the answer
  EXPECT_EQ(p.read_key(), 'e');
  EXPECT_EQ(p.script_left(), 1u) << "the click's release is still scripted";
}

// set_window_config reports whether the colour count was granted exactly; a 16-colour display caps
// 256 to 16 and returns false, while the size is kept and the snapshot raster takes it.
TEST(HeadlessWindow, ConfigurationIsKeptAndColoursCappedByTheDisplay) {
  struct Case {
    const char* what;
    int display_colours;
    int asked;
    int expected;
    bool exact;
  };
  const Case cases[] = {
      {"256 asked of a 256-colour display", 256, 256, 256, true},
      {"256 asked of a 16-colour display", 16, 256, 16, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessOptions o;
    o.display_colours = c.display_colours;
    HeadlessPlatform p(o);
    WindowConfig w{632, 448, 0, 0, c.asked, 0, "Zandor"};
    EXPECT_EQ(p.set_window_config(w), c.exact);
    const auto back = p.window_config();
    EXPECT_EQ(back.graphics_width, 632);
    EXPECT_EQ(back.graphics_height, 448);
    EXPECT_EQ(back.colours, c.expected);
    EXPECT_EQ(p.snapshot().width(), 632);
    EXPECT_EQ(p.snapshot().height(), 448);
  }
}

// Script lines: comments after "#", blank lines and CRLF endings are accepted; "keys" queues every
// character after the word, the space included, and "file" takes the rest of the line, spaces and
// all. push_script returns 0 when every line is valid.
TEST(HeadlessScript, TextScriptFeedsEveryKindOfInput) {
  HeadlessPlatform p;
  EXPECT_EQ(p.push_script("# a session\n"
                          "click 10 20\r\n"
                          "mouse right_down 5 6\n"
                          "\n"
                          "keys 1.5 e3\n"
                          "key 13\n"
                          "answer no\n"
                          "file /jobs/pier 2.in\n"
                          "cancel"),
            0);
  // click queues a press and a release, mouse one event, keys one per character, key, answer, file
  // and cancel one each: 3 + 6 + 1 + 1 + 2 = 13.
  EXPECT_EQ(p.script_left(), 3u + 6u + 1u + 1u + 2u);
  EXPECT_EQ(p.wait_mouse_event(1).x, 10);
  EXPECT_EQ(p.wait_mouse_event(2).y, 20);
  EXPECT_EQ(p.wait_mouse_event(8).x, 5);
  std::string typed;
  for (int k = 0; k < 6; ++k) typed.push_back(static_cast<char>(p.read_key()));
  EXPECT_EQ(typed, "1.5 e3");
  EXPECT_EQ(p.read_key(), 13);
  MessageBoxRequest r;
  r.buttons = MessageButtons::yes_no;
  EXPECT_EQ(p.message_box(r), MessageAnswer::no);
  EXPECT_EQ(p.file_dialog({}).path, "/jobs/pier 2.in");
  EXPECT_TRUE(p.file_dialog({}).cancelled);
  EXPECT_EQ(p.script_left(), 0u);
  EXPECT_THROW(p.read_key(), InputExhausted);

  struct Bad {
    const char* script;
    int line;
  };
  // On the first bad line push_script returns its number counted from 1: too few coordinates, an
  // unknown mouse kind, an unknown answer, an unknown command after two blank lines, a key code
  // out of range, and a file with no path.
  const Bad bad[] = {{"click 1\n", 1}, {"key 13\nmouse middle_down 1 1\n", 2}, {"answer maybe", 1},
                     {"\n\nfly 1 2", 3}, {"key 300", 1}, {"file", 1}};
  for (const auto& b : bad) {
    SCOPED_TRACE(b.script);
    HeadlessPlatform q;
    EXPECT_EQ(q.push_script(b.script), b.line);
  }
}

// run_program calls the setup hook before the main routine and returns the routine's value on a
// normal end, the RunStop code on a stop, and 1 when the routine asks for the mouse with no user,
// since that wait throws.
TEST(RunProgram, HeadlessRunsHookThenMainAndMapsRunStopToItsStatus) {
  struct Case {
    const char* what;
    std::function<int(Platform&)> main_routine;
    int expected;
  };
  const Case cases[] = {
      {"normal end", [](Platform&) { return 0; }, 0},
      {"fatal stop", [](Platform&) -> int { throw RunStop(1); }, 1},
      {"asks for the mouse without a user",
       [](Platform& p) {
         p.wait_mouse_event(1);
         return 0;
       },
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessPlatform p(unattended());
    bool hooked = false;
    ProgramSetup setup{[&](Platform&) {
                         hooked = true;
                         return true;
                       },
                       c.main_routine};
    EXPECT_EQ(run_program(p, setup), c.expected);
    EXPECT_TRUE(hooked);
  }
}

}  // namespace
}  // namespace zandor::platform

namespace zandor::platform {
namespace {

// With ZANDOR_HEADLESS set, run_program(argc, argv, setup) builds its own headless platform fed
// from the file named by ZANDOR_SCRIPT; an unreadable script ends the run with status 1 before the
// main routine runs, so key stays -1.
TEST(RunProgram, ScriptFileFromTheEnvironment) {
  const auto path = zandor::test_temp_path("zandor_script_test.txt");
  std::ofstream(path) << "answer no\nkey 65\n";
  struct Case {
    const char* what;
    std::string script;
    int status;
    int key;
  };
  const Case cases[] = {
      {"a readable script answers the program", path.string(), 0, 65},
      {"a missing script ends the run before the program", "/nonexistent/script.txt", 1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    setenv("ZANDOR_HEADLESS", "1", 1);
    setenv("ZANDOR_SCRIPT", c.script.c_str(), 1);
    int key = -1;
    ProgramSetup setup{{}, [&](Platform& p) {
                         MessageBoxRequest r;
                         r.buttons = MessageButtons::yes_no;
                         // The script's "answer no" lets the routine go on; any other answer makes
                         // it return 2, which fails the status check.
                         if (p.message_box(r) != MessageAnswer::no) return 2;
                         key = p.read_key();
                         return 0;
                       }};
    char name[] = "prog";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(run_program(1, argv, setup), c.status);
    EXPECT_EQ(key, c.key);
    unsetenv("ZANDOR_SCRIPT");
  }
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace zandor::platform
