/*
 * Tests the open and save file dialog wrappers and their error texts on a headless platform. The
 * platform replays queued dialog results and scripted failures, and records every dialog request
 * and message box. Each test queues results with push_file or push_script and then calls
 * open_file_dialog or save_file_dialog. It then reads back the recorded requests (kind, initial
 * name, folder, owner and parsed filters) and the boxes that the boxes helper picks out of the
 * log. The wrappers return true for a cancel or a failure and false for a chosen path, which they
 * write into the caller's string only in that case.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "zandor/common/testing/test_paths.h"
#include "zandor/platform/headless.h"
#include "zandor/toolkit/file_dialogs.h"

namespace zandor::toolkit {
namespace {

using namespace std::string_view_literals;
using platform::FileDialogKind;
using platform::FileDialogResult;
using platform::HeadlessPlatform;
using platform::LogKind;

// Description and pattern strings, each ended by a NUL, with one more NUL at the end. The sv
// literal keeps the embedded NULs, which a plain char pointer would cut at the first one. The
// request splits this into two filters, the first described by the .in text and the second with
// pattern *.*.
constexpr auto input_filter = "Zandor input files  (*.in)\0*.in\0All files  (*.*)\0*.*\0\0"sv;

// Keeps only the message box entries of the log, in logged order, so a test can count and read the
// boxes that a dialog call raised.
std::vector<platform::LogEntry> boxes(const HeadlessPlatform& p) {
  std::vector<platform::LogEntry> out;
  for (const auto& e : p.log())
    if (e.kind == LogKind::message_box) out.push_back(e);
  return out;
}

// An empty FileDialogResult is a cancel: both wrappers return true, leave the path as given and
// raise no box.
TEST(FileDialogs, CancelLeavesThePathAndShowsNothing) {
  HeadlessPlatform p;
  p.push_file(FileDialogResult{});
  p.push_file(FileDialogResult{});
  std::string path = "keep.in";
  EXPECT_TRUE(open_file_dialog(p, path, input_filter));
  EXPECT_EQ(path, "keep.in");
  EXPECT_TRUE(save_file_dialog(p, path, input_filter));
  EXPECT_EQ(path, "keep.in");
  EXPECT_TRUE(boxes(p).empty());
}

TEST(FileDialogs, ChosenPathsOfAnyLength) {
  HeadlessPlatform p;
  // A path over 300 characters long, with a blank in its last part, must come back whole.
  const std::string deep = "/tmp/" + std::string(300, 'd') + "/pier 3.in";
  p.push_file(deep);
  p.push_file("/tmp/x/report.out");
  std::string path;
  // False means a path was chosen; the frame window passed as owner appears as the recorded
  // request's owner id.
  EXPECT_FALSE(open_file_dialog(p, path, input_filter, p.frame_window()));
  EXPECT_EQ(path, deep);
  path = "/tmp/x/pier.out";
  EXPECT_FALSE(save_file_dialog(p, path, input_filter));
  EXPECT_EQ(path, "/tmp/x/report.out");
  // file_requests lists each dialog in the order asked, so entry 0 is the open and entry 1 the
  // save.
  const auto asked = p.file_requests();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].kind, FileDialogKind::open);
  EXPECT_EQ(asked[0].initial_name, "") << "the open dialog starts empty";
  EXPECT_EQ(asked[0].owner.id, p.frame_window().id);
  ASSERT_EQ(asked[0].filters.size(), 2u);
  EXPECT_EQ(asked[0].filters[0].description, "Zandor input files  (*.in)");
  EXPECT_EQ(asked[0].filters[1].pattern, "*.*");
  EXPECT_EQ(asked[1].kind, FileDialogKind::save);
  EXPECT_EQ(asked[1].initial_name, "/tmp/x/pier.out") << "the save dialog offers the name";
}

TEST(FileDialogs, TheDialogOpensInTheModelsFolderElseTheWorkingFolder) {
  const std::filesystem::path model_folder = test_temp_path("dialog_folder_check");
  std::filesystem::create_directories(model_folder);
  const std::string cwd = std::filesystem::current_path().generic_string();
  struct Case {
    const char* what;
    std::string path;
    std::string folder;
  };
  // Each case runs through both wrappers. Only a path whose folder exists gives that folder; an
  // empty path, a bare name or a missing folder all give the working folder in generic,
  // forward-slash form.
  const Case cases[] = {
      {"no model yet", "", cwd},
      {"a model in its own folder", (model_folder / "pier.in").generic_string(), model_folder.generic_string()},
      {"a bare name lives in the working folder", "pier.in", cwd},
      {"a folder that is gone", "/no/such/folder/pier.in", cwd},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const bool save : {false, true}) {
      HeadlessPlatform p;
      // A cancel is enough, since only the recorded request is checked, not the outcome.
      p.push_file(FileDialogResult{});
      std::string path = c.path;
      if (save)
        save_file_dialog(p, path, input_filter);
      else
        open_file_dialog(p, path, input_filter);
      ASSERT_EQ(p.file_requests().size(), 1u);
      EXPECT_EQ(p.file_requests()[0].initial_folder, c.folder) << (save ? "save" : "open");
    }
  }
  std::filesystem::remove_all(model_folder);
}

TEST(FileDialogs, AFailureIsShownInABoxAndCountsAsCancelled) {
  HeadlessPlatform p;
  // push_script returns 0 when every line parses. Each fail line makes the next dialog fail with
  // that code, and an answer follows each one for the error box it raises.
  ASSERT_EQ(p.push_script("fail 0x3003\nanswer ok\nfail 0xFFFF no display found\nanswer ok\n"), 0);
  std::string path = "keep.out";
  // The save takes the first failure and the open takes the second; both return true like a cancel
  // and leave the path alone.
  EXPECT_TRUE(save_file_dialog(p, path, input_filter));
  EXPECT_TRUE(open_file_dialog(p, path, input_filter));
  EXPECT_EQ(path, "keep.out");
  const auto shown = boxes(p);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].caption, "Error");
  EXPECT_EQ(shown[0].text, "The file name is longer than the dialog can take.");
  // The words after the code on the fail line are appended to the code's sentence after a newline.
  EXPECT_EQ(shown[1].text, "The file dialog could not be opened.\nno display found");
  // A zero code, or one that does not parse as a number, makes push_script reject the script with
  // 1.
  EXPECT_EQ(p.push_script("fail 0\n"), 1) << "a failure needs a code";
  EXPECT_EQ(p.push_script("fail x12\n"), 1);
}

TEST(FileDialogs, EveryErrorCodeHasItsOwnText) {
  std::set<std::string> texts;
  // 27 codes in all: these five, then 1 to 11 and 0x1001 to 0x100B below; the set must end with as
  // many distinct texts.
  std::vector<unsigned> codes = {0xFFFF, 0x2001, 0x3001, 0x3002, 0x3003};
  for (unsigned c = 1; c <= 11; ++c) codes.push_back(c);
  for (unsigned c = 0x1001; c <= 0x100B; ++c) codes.push_back(c);
  for (unsigned code : codes) {
    SCOPED_TRACE(code);
    const std::string text = common_dialog_error_text(code);
    EXPECT_FALSE(text.empty());
    texts.insert(text);
  }
  EXPECT_EQ(texts.size(), codes.size()) << "one sentence for each message number";
  // Any other non-zero code gets a generic sentence with the code in uppercase hex after 0x, so 12
  // shows as 0xC. Zero gives an empty string.
  EXPECT_EQ(common_dialog_error_text(0x4005), "The file dialog failed (error code 0x4005).");
  EXPECT_EQ(common_dialog_error_text(12), "The file dialog failed (error code 0xC).");
  EXPECT_EQ(common_dialog_error_text(0), "");

  HeadlessPlatform p;
  // Code zero is a plain cancel, so no box is raised.
  common_dialog_error_box(p, 0);
  EXPECT_TRUE(boxes(p).empty()) << "a plain cancel shows nothing";
}

}  // namespace
}  // namespace zandor::toolkit
