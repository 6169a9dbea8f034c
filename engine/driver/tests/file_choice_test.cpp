/*
 * Tests how the input and report file names are chosen. `split_input_name` splits a path into its
 * directory, name and base name. `choose_files` takes the names from the command line, or asks for
 * them through a `FileChoiceUi` when they are empty or refused. `ScriptedUi` plays that UI from
 * queued answers and logs every dialog, question and notice in `shown`, so a test can compare the
 * exact sequence. Each `FileChoice` test gets its own temp folder holding `jobs.v2/pier.3.in` and
 * a `DiagnosticSink` writing to `screen_`, so the error text can be checked. Aborts and bad input
 * must surface as `RunStop`.
 */
#include "zandor/driver/file_choice.h"

#include <gtest/gtest.h>

#include "zandor/common/testing/test_paths.h"

#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "zandor/common/run_stop.h"

namespace zandor::driver {
namespace {

namespace fs = std::filesystem;

// Answers come from a script; running out of answers is a test failure, not a hang.
class ScriptedUi : public FileChoiceUi {
 public:
  // Each open or save dialog takes the front entry; `std::nullopt` plays a cancelled dialog.
  std::deque<std::optional<std::string>> dialog_answers;
  std::deque<bool> yes_no_answers;
  // One entry per UI call, such as "open:pattern", "save:default:pattern" or "ask:caption:text",
  // in call order.
  std::vector<std::string> shown;

  std::optional<std::string> open_file_dialog(std::span<const FileFilter> filters) override {
    // Only the first filter is read, so every call must pass at least one filter.
    shown.push_back("open:" + filters[0].pattern);
    return next_dialog();
  }
  std::optional<std::string> save_file_dialog(const std::string& default_name,
                                              std::span<const FileFilter> filters) override {
    shown.push_back("save:" + default_name + ":" + filters[0].pattern);
    return next_dialog();
  }
  bool ask_yes_no(std::string_view caption, std::string_view text) override {
    shown.push_back("ask:" + std::string(caption) + ":" + std::string(text));
    // Throwing makes an unexpected extra question fail the test instead of taking a made-up
    // answer.
    if (yes_no_answers.empty()) throw std::runtime_error("script ran out of yes/no answers");
    const bool yes = yes_no_answers.front();
    yes_no_answers.pop_front();
    return yes;
  }
  void tell(std::string_view caption, std::string_view text) override {
    shown.push_back("tell:" + std::string(caption) + ":" + std::string(text));
  }

 private:
  std::optional<std::string> next_dialog() {
    if (dialog_answers.empty()) throw std::runtime_error("script ran out of dialog answers");
    auto a = dialog_answers.front();
    dialog_answers.pop_front();
    return a;
  }
};

class FileChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    // The current test's name goes into the folder name, so tests never share a folder.
    dir_ = test_temp_path(std::string("zandor_choice_") +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The dot in "jobs.v2" and the two dots in "pier.3.in" check that only the file name's last
    // extension is dropped, giving the base name "pier.3".
    fs::create_directories(dir_ / "jobs.v2");
    input_ = (dir_ / "jobs.v2" / "pier.3.in").string();
    std::ofstream(input_) << "PROBLEM\n";
    // No report is attached, so error messages land only in `screen_`, where the tests search
    // them.
    sink_.attach(&screen_, nullptr);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
  std::string input_;
  std::ostringstream screen_;
  DiagnosticSink sink_;
};

TEST(InputNames, BaseNameAndDirectory) {
  struct Case {
    const char* path;
    const char* directory;
    const char* name;
    const char* base;
  };
  // For example, "/x/y/pier.in" splits into directory "/x/y/" (trailing slash kept), name
  // "pier.in" and base "pier". A name without a dot keeps its whole name as the base, and a path
  // without a slash has an empty directory.
  const Case cases[] = {
      {"a.b.in", "", "a.b.in", "a.b"},
      {"jobs.v2/pier", "jobs.v2/", "pier", "pier"},  // a dot in the directory does not count
      {"/x/y/pier.in", "/x/y/", "pier.in", "pier"},
      {"pier", "", "pier", "pier"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const auto parts = split_input_name(c.path);
    EXPECT_EQ(parts.directory, c.directory);
    EXPECT_EQ(parts.name, c.name);
    EXPECT_EQ(parts.base_name, c.base);
  }
}

TEST_F(FileChoice, NamesFromTheCommandLineNeedNoDialog) {
  ScriptedUi ui;
  const auto chosen = choose_files(input_, (dir_ / "r.out").string(), ui, sink_);
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_EQ(chosen.names.base_name, "pier.3");
  // The directory keeps its trailing slash, so the base name and an extension join straight onto
  // it, as the PLF name shows.
  EXPECT_EQ(chosen.names.input_directory, (dir_ / "jobs.v2").string() + "/");
  EXPECT_EQ(chosen.names.input_name, "pier.3.in");
  EXPECT_EQ(chosen.names.report_name, "r.out");
  EXPECT_EQ(job_file_name(chosen.names, "PLF"), dir_ / "jobs.v2" / "pier.3.PLF");
}

TEST_F(FileChoice, CancelledInputDialogAsksAndReturnsOnNo) {
  ScriptedUi ui;
  // Traced: open is cancelled, No; open returns `input_`; save is cancelled, No; cancelled again,
  // No; the third save gives "r.out". That uses all three No answers. The save dialog's default is
  // the input directory plus the base name plus ".out".
  ui.dialog_answers = {std::nullopt, input_, std::nullopt, std::nullopt, std::string("r.out")};
  ui.yes_no_answers = {false, false, false};
  const auto chosen = choose_files("", "", ui, sink_);
  EXPECT_EQ(chosen.input_path, input_);
  EXPECT_EQ(chosen.report_path, "r.out");
  const std::string default_out = (dir_ / "jobs.v2" / "pier.3.out").string();
  const std::vector<std::string> expected = {
      "open:*.in",
      "ask:NO File Name:No Input file name chosen!\nAbort Analysis?",
      "open:*.in",
      "save:" + default_out + ":*.out",
      "ask:NO File Name:No Output file name choosen!\nAbort Analysis!",
      "save:" + default_out + ":*.out",
      "ask:NO File Name:No Output file name choosen!\nAbort Analysis!",
      "save:" + default_out + ":*.out",
  };
  EXPECT_EQ(ui.shown, expected);
}

TEST_F(FileChoice, CancelAndYesStopsTheRun) {
  ScriptedUi ui;
  // Cancel, then Yes to abort, ends the run with `RunStop` rather than returning names.
  ui.dialog_answers = {std::nullopt};
  ui.yes_no_answers = {true};
  EXPECT_THROW(choose_files("", "", ui, sink_), RunStop);
}

TEST_F(FileChoice, ReportEqualToInputIsRefused) {
  // The same file on the command line, then again by dialog under another spelling.
  ScriptedUi ui;
  // The ".." spelling names the same file, so the check must compare the files themselves, not the
  // strings.
  const std::string other_spelling = (dir_ / "jobs.v2" / ".." / "jobs.v2" / "pier.3.in").string();
  ui.dialog_answers = {other_spelling, std::string((dir_ / "ok.out").string())};
  const auto chosen = choose_files(input_, input_, ui, sink_);
  EXPECT_EQ(chosen.report_path, (dir_ / "ok.out").string());
  const std::string same = "tell:NO File Name:Input and Output File are the same!\nChoose Another Output File Name";
  // Expected log: notice, save dialog (answers the other spelling, refused), notice again, save
  // dialog (answers ok.out).
  ASSERT_EQ(ui.shown.size(), 4u);
  EXPECT_EQ(ui.shown[0], same);
  EXPECT_EQ(ui.shown[2], same);
}

TEST_F(FileChoice, MissingInputStopsWithoutCreatingIt) {
  ScriptedUi ui;
  const std::string missing = (dir_ / "none.in").string();
  EXPECT_THROW(choose_files(missing, "", ui, sink_), RunStop);
  // A missing input must be reported without the file being created on the way.
  EXPECT_FALSE(fs::exists(missing));
  EXPECT_NE(screen_.str().find(" *** ERROR - The input file \"" + missing + "\" was not found"), std::string::npos);
}

}  // namespace
}  // namespace zandor::driver

namespace zandor::driver {
namespace {

TEST_F(FileChoice, ReportNamedLikeAResultFileIsRefused) {
  // Same folder and base name as the input: the run would write both.
  // Another extension, base name or folder is a report like any other.
  struct Case {
    std::string report;
    bool refused;
  };
  const fs::path jobs = dir_ / "jobs.v2";
  const Case cases[] = {
      {(jobs / "pier.3.PLF").string(), true},
      {(jobs / "pier.3.NCV").string(), true},
      {(jobs / ".." / "jobs.v2" / "pier.3.VMD").string(), true},
      {(jobs / "pier.3.out").string(), false},
      {(jobs / "pier.4.PLF").string(), false},
      {(dir_ / "pier.3.PLF").string(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.report);
    ScriptedUi ui;
    ui.dialog_answers = {std::string((dir_ / "ok.out").string())};
    const auto chosen = choose_files(input_, c.report, ui, sink_);
    EXPECT_EQ(chosen.report_path, c.refused ? (dir_ / "ok.out").string() : c.report);
    // A refused report gives one notice and one save dialog; an accepted one shows no UI at all.
    ASSERT_EQ(ui.shown.size(), c.refused ? 2u : 0u);
    if (c.refused) {
      EXPECT_NE(ui.shown[0].find("is the result file"), std::string::npos) << ui.shown[0];
    }
  }
  // Nothing was created while the names were weighed.
  EXPECT_FALSE(fs::exists(jobs / "pier.3.PLF"));
}

TEST_F(FileChoice, AFolderGivenAsInputIsNamedAsOne) {
  ScriptedUi ui;
  // A folder passed as the input stops the run with a message naming it as a folder.
  EXPECT_THROW(choose_files(dir_.string(), "", ui, sink_), RunStop);
  EXPECT_NE(screen_.str().find(" *** ERROR - The input file \"" + dir_.string() + "\" is a folder, not a file"),
            std::string::npos)
      << screen_.str();
}

}  // namespace
}  // namespace zandor::driver
