/*
 * Tests run_engine through a HeadlessPlatform that supplies the arguments, a fixed start time, and
 * scripted file-dialog results and message-box answers. The platform's log of console lines,
 * message boxes and file dialogs is read back to check what a user would have seen. The EngineRun
 * fixture gives each test its own temporary folder, writes minimal_input there as x.in, and
 * deletes the folder afterwards. The cases cover the usage text, the report heading, missing or
 * fatal input ending with status 1, the cancel-and-abort dialog flow, stops in the control
 * sections, and the layout of whole reports.
 */
#include "zandor/driver/engine_main.h"

#include <gtest/gtest.h>

#include "zandor/common/testing/test_paths.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "zandor/platform/headless.h"

namespace zandor::driver {
namespace {

namespace fs = std::filesystem;
using platform::HeadlessOptions;
using platform::HeadlessPlatform;
using platform::LogKind;
using platform::MessageAnswer;

// A PROBLEM block with two title lines closed by ":", a PRINT card, three CONTROL cards and one
// PILE group; several tests overwrite x.in with their own text.
const char* const minimal_input =
    "PROBLEM\n"
    "Example pier\n"
    "Second title line\n"
    ":\n"
    "PRINT  L=1\n"
    "CONTROL\n"
    "U=0 N=9 0\n"
    "S=0 T=2 1.0E6 P=1\n"
    "I=30 T=0.5\n"
    "PILE\n G=1\n K=1 L=240 E=29000 I=1000 J=2000 G=11200 A=20 D=12\n F=0\n 1 1\n 0\n 0\n";

class EngineRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is named after the current test so that tests sharing the temporary base never
    // share files, and it is cleared first in case an earlier run left it behind.
    dir_ = test_temp_path(std::string("zandor_engine_") +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    input_ = (dir_ / "x.in").string();
    std::ofstream(input_) << minimal_input;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A run without a user, at a fixed date and time; extra answers are scripted.
  std::unique_ptr<HeadlessPlatform> layer(std::vector<std::string> args, bool unattended = true) {
    HeadlessOptions o;
    // Tests pass only the words after the program name, so the name is put in front to form the
    // full argument list the platform hands the engine.
    args.insert(args.begin(), "zandor");
    o.arguments = std::move(args);
    o.unattended = unattended;
    // The fixed start time lets the report's heading be compared as an exact string.
    o.start_time = platform::LocalDateTime{2026, 3, 7, 9, 5, 0, 0};
    return std::make_unique<HeadlessPlatform>(o);
  }

  // Joins only the console entries, one per line, so tests can search the screen text with find.
  static std::string console_text(const HeadlessPlatform& p) {
    std::string text;
    for (const auto& e : p.log())
      if (e.kind == LogKind::console) text += e.text + "\n";
    return text;
  }
  // Records message boxes and file dialogs together as "caption|text" in log order, so indices
  // into the result count both kinds.
  static std::vector<std::string> boxes(const HeadlessPlatform& p) {
    std::vector<std::string> out;
    for (const auto& e : p.log())
      if (e.kind == LogKind::message_box || e.kind == LogKind::file_dialog) out.push_back(e.caption + "|" + e.text);
    return out;
  }

  fs::path dir_;
  std::string input_;
};

// Each argument list holds a "?", alone or after other options; each run must print the usage line
// and leave the folder's entry count unchanged, so no input, report or closing file is made.
TEST_F(EngineRun, UsageTextCreatesNothing) {
  for (const auto& args : {std::vector<std::string>{"/?"}, std::vector<std::string>{"m:9", "i:x.in", "?"}}) {
    auto p = layer(args);
    const auto before = std::distance(fs::directory_iterator(dir_), fs::directory_iterator());
    EXPECT_EQ(run_engine(*p), 0);
    EXPECT_NE(console_text(*p).find(" ZANDOR m:#megs i:input file  o:output file"), std::string::npos);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), before);
  }
}

// A stale x.NCV is planted first and must be gone after the run. The report's first line names the
// input by file name, not by full path, and carries the fixed start time and page 1.
TEST_F(EngineRun, ReportStartsWithItsHeading) {
  const std::string out = (dir_ / "x.out").string();
  std::ofstream(dir_ / "x.NCV") << "stale";
  auto p = layer({"m:9", "i:" + input_, "o:" + out});
  EXPECT_EQ(run_engine(*p), 0);
  std::ifstream report(out);
  std::string first;
  std::getline(report, first);
  EXPECT_EQ(first, " Input File = \"x.in\" Analysis Run on  3- 7-2026 at  9: 5  Page     1");
  EXPECT_FALSE(fs::exists(dir_ / "x.NCV")) << "an earlier run's closing file must not survive";
  EXPECT_NE(console_text(*p).find(" Loading ZANDOR - Time to load depends on amount of memory and speed of system"),
            std::string::npos);
}

// A missing input ends with status 1 before anything is written: no input is created, no report is
// opened, and the screen message quotes the full path.
TEST_F(EngineRun, MissingInputStopsWithStatusOne) {
  const std::string missing = (dir_ / "none.in").string();
  auto p = layer({"i:" + missing, "o:" + (dir_ / "none.out").string()});
  EXPECT_EQ(run_engine(*p), 1);
  EXPECT_FALSE(fs::exists(missing));
  EXPECT_FALSE(fs::exists(dir_ / "none.out"));
  EXPECT_NE(console_text(*p).find(" *** ERROR - The input file \"" + missing + "\" was not found"), std::string::npos);
}

// The order of steps matters. shown[0] is the cancelled input dialog and shown[1] the abort
// question. Dialogs 2 and 3 pick the input and then the same path as output, which the box at 4
// refuses. script_left of 0 proves every scripted step was used.
TEST_F(EngineRun, CancelledDialogsAskWhetherToAbort) {
  // Cancel, answer NO: the dialog returns; then a name is chosen, and the
  // report equal to the input is refused until another one is given.
  auto p = layer({}, false);
  p->push_file(platform::FileDialogResult{});
  p->push_answer(MessageAnswer::no);
  p->push_file(input_);
  p->push_file(input_);
  p->push_answer(MessageAnswer::ok);
  p->push_file((dir_ / "chosen.out").string());
  EXPECT_EQ(run_engine(*p), 0);
  EXPECT_TRUE(fs::exists(dir_ / "chosen.out"));
  EXPECT_EQ(p->script_left(), 0u);
  const auto shown = boxes(*p);
  ASSERT_GE(shown.size(), 6u);
  EXPECT_EQ(shown[1], "NO File Name|No Input file name chosen!\nAbort Analysis?");
  EXPECT_EQ(shown[4], "NO File Name|Input and Output File are the same!\nChoose Another Output File Name");
}

// Answering yes to the abort question ends the run at once with status 1.
TEST_F(EngineRun, CancelAndYesStops) {
  auto p = layer({}, false);
  p->push_file(platform::FileDialogResult{});
  p->push_answer(MessageAnswer::yes);
  EXPECT_EQ(run_engine(*p), 1);
}

// Running unattended with nothing scripted, the input dialog yields no file; the run logs just
// that dialog and the abort question, then stops with status 1.
TEST_F(EngineRun, WithoutADisplayDialogsCountAsCancelled) {
  auto p = layer({});
  EXPECT_EQ(run_engine(*p), 1);
  const auto shown = boxes(*p);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1], "NO File Name|No Input file name chosen!\nAbort Analysis?");
}

// Input with no CONTROL header still opens the report, and the fatal message is written into it.
TEST_F(EngineRun, AFatalInputErrorEndsWithStatusOne) {
  std::ofstream(input_) << "PROBLEM\nno control\n\n:\n";
  auto p = layer({"i:" + input_, "o:" + (dir_ / "x.out").string()});
  EXPECT_EQ(run_engine(*p), 1);
  std::ifstream report(dir_ / "x.out");
  std::stringstream text;
  text << report.rdbuf();
  EXPECT_NE(text.str().find(" *** Error - No CONTROL header found"), std::string::npos);
}

// The whole file is parsed at once, but a stop in the run-control sections
// still ends the run before anything of a later section is told: here a
// comment card and a value out of range in PILE.
TEST_F(EngineRun, AStopInControlEndsTheRunBeforeLaterSectionsAreTold) {
  // The later PILE text holds a comment card and a G value too large for an int. If any of it were
  // reported, the screen would show "A PILE COMMENT" or "Integer out of range", so each control
  // text must stop the run before it is reached.
  const std::string later = "PILE\nC a pile comment\n G=99999999999\n K=1 L=240 E=29000 D=12\n F=0\n 1 1\n";
  const struct Case {
    const char* what;
    const char* control;
    const char* message;
  } cases[] = {
      {"negative NUMLC", "CONTROL\n -1 U=0 N=9\n S=0 P=1\n I=30 T=0.5\n", "NUMLC was given as"},
      {"NLOPT out of range", "CONTROL\n 1 U=0 N=9\n S=0 P=5\n I=30 T=0.5\n", "NLOPT MUST BE INPUT AS"},
      {"no CONTROL header", "", "does not seem to have the correct data"},
      {"more load cases than the store holds", "CONTROL\n 2000000000 U=0 N=9\n S=0 P=1\n I=30 T=0.5\n",
       "NUMLC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(input_) << "PROBLEM\nt\nu\n:\n" << c.control << later;
    auto p = layer({"i:" + input_, "o:" + (dir_ / "x.out").string()});
    EXPECT_EQ(run_engine(*p), 1);
    const std::string screen = console_text(*p);
    EXPECT_NE(screen.find(c.message), std::string::npos) << screen;
    EXPECT_EQ(screen.find("A PILE COMMENT"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Integer out of range"), std::string::npos) << screen;
  }
}

// Each report must begin with the page-1 heading, then any control warning, then the row of stars.
// The last block of model heading and joint counts must come after the foundation echo.
TEST_F(EngineRun, WholeReportOfTheExampleAndOfAWarning) {
  // The report of a run without load cases: page 1's heading, then whatever
  // the sink and the model generation wrote, in the order it was written,
  // the foundation echo between the two rows of stars.
  const std::string heading = " Input File = \"x.in\" Analysis Run on  3- 7-2026 at  9: 5  Page     1\n\n";
  const std::string stars = "\n ***************************************************************************\n\n";
  const std::string model = stars + "\n                    INPUT FOR STRUCTURAL ANALYSIS\n";
  const std::string pile = "PILE\n G=1\n K=1 L=240 E=29000 I=1000 J=2000 G=11200 A=20 D=12\n  F=0\n 1 1\n 1.0\n 1.0\nSOIL\n L=0\n E=0\n";
  const std::string warning =
      "\n"
      "*** Warning - IFLEX was given as  7 which is not valid.\n"
      " It is changed to 0 for this run\n";
  struct Case {
    const char* what;
    std::string input;
    std::string report;
    std::string counts;  // the superstructure's counts after the model
  };
  std::ifstream example(std::string(ZANDOR_SOURCE_DIR) + "/examples/pier.in", std::ios::binary);
  std::stringstream example_text;
  example_text << example.rdbuf();
  // Failing on empty text makes a missing example file fail the test instead of running empty
  // input.
  ASSERT_FALSE(example_text.str().empty());
  // The superstructure follows: the joint count of the cap grid, (2 NPX - 1)
  // (2 NPY - 1), with the pier's joints, and no load conditions.
  const auto without_load_cases = [](std::string text) {
    // Setting the CONTROL card's load-case count to 0 turns the example into a run with no load
    // cases.
    text.replace(text.find(" 2 U=0"), 6, " 0 U=0");
    return text;
  };
  // The joint count is right-aligned in four columns: 24 prints as "  24" and 1 as "   1".
  const auto counts = [](int joints) {
    return "\n\n NUMBER OF JOINTS                   =" + std::string(joints < 10 ? "   " : "  ") +
           std::to_string(joints) +
           "\n NUMBER OF DIFFERENT ELEMENT TYPES  =   3\n NUMBER OF LOAD CONDITIONS          =   0\n";
  };
  const Case cases[] = {
      {"the shipped example without its load cases", without_load_cases(example_text.str()), heading + stars,
       counts(24)},
      {"a control warning", "PROBLEM\nt\nt\n:\nCONTROL\n U=0 N=9 0\n S=7 T=0 0 P=1\n I=30 T=0.5\n" + pile,
       heading + warning + stars, counts(1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(input_, std::ios::binary | std::ios::trunc) << c.input;
    auto p = layer({"i:" + input_, "o:" + (dir_ / "x.out").string()});
    EXPECT_EQ(run_engine(*p), 0);
    std::ifstream report(dir_ / "x.out", std::ios::binary);
    std::stringstream text;
    text << report.rdbuf();
    const std::string got = text.str();
    EXPECT_TRUE(got.starts_with(c.report)) << got;
    const auto echo = got.find("INPUT FOR FOUNDATION ANALYSIS");
    EXPECT_NE(echo, std::string::npos);
    // rfind takes the last model-and-counts block, so the check holds even if the same text
    // appears earlier in the report.
    const auto counted = got.rfind(model + c.counts);
    ASSERT_NE(counted, std::string::npos) << got;
    EXPECT_GT(counted, echo);
  }
}

}  // namespace
}  // namespace zandor::driver
