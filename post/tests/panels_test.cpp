/*
 * Checks the red error panels, the centred message panel, the dated page title and the numbered
 * screen dumps against a `Screen` test double that records drawn texts, pixels, waits, menus and
 * message boxes. Each test builds a fresh `Screen`, calls one panel or dump function and then
 * inspects what was logged or written to disk.
 */
#include "zandor/post/post_panels.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <thread>
#include <vector>

#include "zandor/post/testing/post_screen.h"

namespace zandor::post {
namespace {

namespace fs = std::filesystem;
using testing::Screen;

// One expected line of text and the world point where it should be drawn.
struct Line {
  std::string text;
  float x, y;
};

// Each case names a panel function, its lines, the seconds it waits and whether all red is gone
// from the screen afterwards.
TEST(PostPanels, RedPanelsTheirTextsAndWaits) {
  struct Case {
    const char* what;
    void (*show)(toolkit::Graphics&, const DisplayState&);
    std::vector<Line> lines;
    int seconds;
    bool cleared;
  };
  // World height of the default `Screen`; the expected positions are fractions of it.
  const float h = 950.0F;
  const std::vector<Case> cases{
      {"no convergence", show_no_convergence,
       {{"ERROR - CONVERGENCE NOT ACHIEVED", 0.16F * h, 0.51F * h}, {"NO RESULTS CAN BE SHOWN", 0.23F * h, 0.47F * h}},
       5, true},
      {"no load case", show_no_load_case,
       {{"ERROR - LOAD CASE HAS NOT", 0.36F * h, 0.51F * h}, {"BEEN SELECTED", 0.43F * h, 0.47F * h}}, 3, true},
      {"no cap elements", show_no_cap_elements, {{"ERROR - NO CAP ELEMENTS TO PLOT", 0.36F * h, 0.51F * h}}, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Screen s;
    // Only the waits made by the panel itself are counted, whatever the `Screen` did before.
    const long long before = s.p.waited_seconds();
    c.show(s.g, s.ds);
    EXPECT_EQ(s.p.waited_seconds() - before, c.seconds);
    const auto texts = s.texts();
    ASSERT_EQ(texts.size(), c.lines.size());
    for (std::size_t k = 0; k < texts.size(); ++k) {
      EXPECT_EQ(texts[k].text, c.lines[k].text);
      EXPECT_EQ(texts[k].colour, s.red());
      EXPECT_NEAR(texts[k].world_x, c.lines[k].x, 1e-3);
      // Text is placed by the top of its capitals, half a font cell above the point, so that half
      // cell is taken off before comparing.
      EXPECT_NEAR(texts[k].world_y - 0.5 * s.g.font.font_height, c.lines[k].y, 1e-3);
    }
    // The no convergence and no load case panels clear their red; the no cap elements panel leaves
    // it showing.
    EXPECT_EQ(s.count(s.red()) == 0, c.cleared);
  }
}

TEST(PostPanels, MessagePanelCentresItsLines) {
  Screen s;
  const std::vector<std::string> lines{std::string(60, 'A'), "", "ABCD"};
  show_message_panel(s.g, s.ds, lines);
  EXPECT_EQ(s.p.waited_seconds(), 3);
  const auto texts = s.texts();
  ASSERT_EQ(texts.size(), 3U);
  const float h = 950.0F;
  // x = ((60 - length) / 2 * 0.014 + 0.1) H; y = H - (0.45 + 0.05 i) H.
  const std::vector<std::pair<float, float>> at{
      {0.1F * h, 0.55F * h}, {0.1F * h + 30 * 0.014F * h, 0.5F * h}, {0.1F * h + 28 * 0.014F * h, 0.45F * h}};
  // The empty line counts as length 0, giving (60 - 0) / 2 = 30 columns of offset; "ABCD" gives
  // (60 - 4) / 2 = 28.
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_NEAR(texts[k].world_x, at[k].first, 1e-2);
    EXPECT_NEAR(texts[k].world_y - 0.5 * s.g.font.font_height, at[k].second, 1e-2);
  }
  EXPECT_EQ(s.count(s.red()), 0);
}

TEST(PostPanels, PageTitleCarriesTheDateAfterTheBaseName) {
  const platform::LocalDateTime d{2026, 12, 13, 9, 30, 0, 0};
  // "pier a" (6) plus "  Dec. 13,2026" (14) is 20 columns, and 42 spaces pad it to 62; a one-digit
  // day is padded with a space.
  EXPECT_EQ(page_title_text("pier a", d), "pier a  Dec. 13,2026" + std::string(42, ' '));
  EXPECT_EQ(page_title_text("x", {2027, 1, 5}), "x  Jan.  5,2027" + std::string(47, ' '));
  // A long base name is cut so that the date fits in the 62 columns.
  const std::string title = page_title_text(std::string(60, 'b'), d);
  // The 60-character name is cut to 48 so that the 14 date columns end at column 62.
  EXPECT_EQ(title.size(), 62U);
  EXPECT_EQ(title.substr(48), "  Dec. 13,2026");

  Screen s;
  post_draw_page_title(s.g, s.ds, "pier a");
  const auto texts = s.texts();
  ASSERT_EQ(texts.size(), 1U);
  EXPECT_EQ(texts[0].text.substr(0, 20), "pier a  Dec. 13,2026");
  EXPECT_EQ(texts[0].colour, s.black());
  // The title is drawn in black at 0.01 H across and 0.014 H up.
  EXPECT_NEAR(texts[0].world_x, 9.5, 1e-3);
  EXPECT_NEAR(texts[0].world_y - 0.5 * s.g.font.font_height, 0.014 * 950, 1e-3);
}

// A folder unique to this process and test, emptied on entry and removed when the test ends.
struct DumpFolder {
  fs::path dir = fs::temp_directory_path() / ("post_dumps_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  DumpFolder() {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~DumpFolder() { fs::remove_all(dir); }
};

TEST(PostDumps, TheWholeBaseNameAndANumberNoFileHas) {
  DumpFolder f;
  // An existing `_1` dump makes the next free number 2.
  std::ofstream(f.dir / "pier a_1.bmp") << "older dump";
  Screen s;
  PostDumpLink link;
  link.set_names(f.dir.string() + "/", "pier a");
  const PostDumpResult r = post_save_screen_bmp(s.p, link);
  EXPECT_TRUE(r.saved);
  EXPECT_EQ(r.path, (f.dir / "pier a_2.bmp").string());
  EXPECT_TRUE(fs::exists(f.dir / "pier a_2.bmp"));
  // The older dump is kept.
  std::ifstream older(f.dir / "pier a_1.bmp");
  std::string text;
  std::getline(older, text);
  EXPECT_EQ(text, "older dump");
  // Numbers go on past 99 with more digits.
  for (int k = 3; k <= 100; ++k) post_save_screen_bmp(s.p, link);
  EXPECT_TRUE(fs::exists(f.dir / "pier a_100.bmp"));
}

TEST(PostDumps, AnUnwritableFolderIsSaid) {
  Screen s;
  PostDumpLink link;
  link.set_names("/nonexistent_folder_of_post_dumps/", "pier");
  // Answers the message box that reports the failed save.
  s.p.push_answer(platform::MessageAnswer::ok);
  const PostDumpResult r = post_save_screen_bmp(s.p, link);
  EXPECT_FALSE(r.saved);
  bool said = false;
  for (const auto& e : s.p.log())
    said = said || (e.kind == platform::LogKind::message_box &&
                     e.text == "The screen could not be saved as\n/nonexistent_folder_of_post_dumps/pier_1.bmp");
  EXPECT_TRUE(said);
}

TEST(PostDumps, TenMenuDumpsDuringDrawingTakeTenNumbers) {
  DumpFolder f;
  Screen s;
  PostDumpLink link;
  // The folder is given without a trailing separator, yet the dumps are still expected inside it.
  link.set_names(f.dir.string(), "run");
  ASSERT_TRUE(toolkit::setup_window_menus(s.p, toolkit::ProgramKind::post_processor,
                                          [&s, &link] { post_save_bmp_callback(s.p, link); }));
  std::size_t item = 0;
  const auto menus = s.p.menus();
  ASSERT_FALSE(menus.empty());
  // The menu item is found by its label; `item` stays 0 if no label matches.
  for (std::size_t k = 0; k < menus[0].items.size(); ++k)
    if (menus[0].items[k].label == "&Save BMP file of Screen") item = k;
  std::vector<std::thread> clicks;
  // Ten clicks run on their own threads while the main thread draws 400 lines, so each dump must
  // still take its own number from 1 to 10.
  for (int k = 0; k < 10; ++k) clicks.emplace_back([&s, item] { s.p.activate_menu_item(0, item); });
  set_colour_by_name(s.g, "RED");
  for (int k = 0; k < 400; ++k) post_draw_clipped_line(s.g, s.ds, 0.0F, float(k), 950.0F, float(k), 1);
  for (auto& t : clicks) t.join();
  for (int k = 1; k <= 10; ++k) EXPECT_TRUE(fs::exists(f.dir / ("run_" + std::to_string(k) + ".bmp"))) << k;
  EXPECT_EQ(link.numbers_taken(), 10);
}

}  // namespace
}  // namespace zandor::post
