/*
 * Tests how a picked plot-file path splits into a directory and a base name, how sibling result
 * file names are built from that split, and how choosing a plot file asks again after a cancel
 * until a file is picked or the user agrees to abort. The headless platform plays a script of
 * dialog answers and records the file requests and message boxes it was given, so the checks can
 * inspect them.
 */
#include "zandor/post/plot_files.h"

#include <gtest/gtest.h>

#include "zandor/platform/headless.h"

namespace zandor::post {
namespace {

TEST(PlotFiles, SiblingNamesFromThePickedPath) {
  // An 80-character base name checks that long names come through whole.
  const std::string long_base(80, 'b');
  struct Case {
    const char* path;
    const char* directory;
    std::string base;
    const char* ncv;
  };
  // As these cases show, only a plf extension in any letter case is dropped; the new extension is
  // lower case only when the picked one was all lower case.
  const std::vector<Case> cases{
      {"/runs/a.b/job.plf", "/runs/a.b/", "job", "/runs/a.b/job.ncv"},
      {"/runs/a.b/job", "/runs/a.b/", "job", "/runs/a.b/job.NCV"},
      {"runs/job.v2.PLF", "runs/", "job.v2", "runs/job.v2.NCV"},
      {"/job.PLF", "/", "job", "/job.NCV"},
      {"job.plf", "", "job", "job.ncv"},
      {"job.Plf", "", "job", "job.NCV"},
      {"", "", "", ".NCV"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const PostFileNames n = split_plot_path(c.path);
    EXPECT_EQ(n.directory, c.directory);
    EXPECT_EQ(n.base_name, c.base);
    EXPECT_EQ(result_file_name(n, "NCV").string(), c.ncv);
  }
  const PostFileNames n = split_plot_path("/d/" + long_base + ".plf");
  EXPECT_EQ(n.base_name, long_base);
  EXPECT_EQ(result_file_name(n, "AXL").string(), "/d/" + long_base + ".axl");
  // A blank extension gives the bare base name with no dot.
  EXPECT_EQ(result_file_name(n, "   ").string(), "/d/" + long_base);
  // A directory given without its closing separator gets one.
  PostFileNames bare = n;
  bare.directory = "/d";
  EXPECT_EQ(result_file_name(bare, "PLF").string(), "/d/" + long_base + ".plf");
}

TEST(PlotFiles, ChoosingAsksAgainUntilAFileOrAbort) {
  {
    platform::HeadlessPlatform p;
    // Cancel, then "no" to the abort question, then a file: two file dialogs are shown.
    ASSERT_EQ(p.push_script("cancel\nanswer no\nfile /r/pier.plf\n"), 0);
    const auto n = choose_plot_file(p);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->chosen, "/r/pier.plf");
    EXPECT_EQ(n->base_name, "pier");
    const auto requests = p.file_requests();
    ASSERT_EQ(requests.size(), 2u);
    ASSERT_EQ(requests[0].filters.size(), 1u);
    EXPECT_EQ(requests[0].filters[0].description, "ZANDOR plot files  (*.plf)");
    EXPECT_EQ(requests[0].filters[0].pattern, "*.plf;*.PLF");
    EXPECT_EQ(requests[0].kind, platform::FileDialogKind::open);
    bool asked = false;
    for (const auto& e : p.log()) {
      if (e.kind == platform::LogKind::message_box) {
        EXPECT_EQ(e.caption, "NO File Name");
        EXPECT_EQ(e.text, "No file name chosen!\nAbort Analysis?");
        asked = true;
      }
    }
    EXPECT_TRUE(asked);
  }
  {
    platform::HeadlessPlatform p;
    // Cancel, then "yes": choosing gives nothing, and every scripted step is used.
    ASSERT_EQ(p.push_script("cancel\nanswer yes\n"), 0);
    EXPECT_FALSE(choose_plot_file(p));
    EXPECT_EQ(p.script_left(), 0u);
  }
}

}  // namespace
}  // namespace zandor::post
