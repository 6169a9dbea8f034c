#include <gtest/gtest.h>

#include "zandor/common/testing/test_paths.h"

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "zandor/platform/headless.h"
#include "zandor/platform/stroke_font.h"

namespace zandor::platform {
namespace {

class Drawing : public ::testing::Test {
 protected:
  Drawing() {
    p_.set_window_config(WindowConfig{200, 100, 0, 0, 256, 0, "t"});
    p_.remap_palette(0, rgb(255, 255, 255));
    p_.set_background_colour(0);
    p_.clear_screen();
  }
  long count(int index) const {
    const Raster r = p_.snapshot();
    long n = 0;
    for (auto v : r.pixels()) n += v == index;
    return n;
  }
  HeadlessPlatform p_;
};

TEST_F(Drawing, LineMaskPatternsRepeatEverySixteenPixels) {
  struct Case {
    const char* what;
    std::uint16_t mask;
    const char* pattern;  // the first 16 pixels from the start point
  };
  const Case cases[] = {
      {"solid", 0xFFFF, "################"},
      {"dashed", 0xF0F0, "####....####...."},
      {"dotted", 0xC0C0, "##......##......"},
      {"sparse", 0x8080, "#.......#......."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    p_.clear_screen();
    p_.set_colour(3);
    p_.set_line_mask(c.mask);
    p_.move_to(10, 20);
    p_.line_to(41, 20);
    for (int k = 0; k < 32; ++k) EXPECT_EQ(p_.pixel(10 + k, 20) == 3, c.pattern[k % 16] == '#') << k;
    EXPECT_EQ(p_.pixel(42, 20), 0);
  }
}

TEST_F(Drawing, WorldWindowWithYUpMapsCornersAndClipsToTheViewport) {
  p_.set_viewport(50, 10, 149, 59);  // 100 x 50 pixels
  p_.set_world_window(true, 0.0, 0.0, 10.0, 5.0);
  p_.set_colour(4);
  p_.rectangle_w(true, 0.0, 0.0, 10.0, 5.0);
  EXPECT_EQ(count(4), 100L * 50L);
  EXPECT_EQ(p_.pixel(50, 10), 4);
  EXPECT_EQ(p_.pixel(149, 59), 4);
  EXPECT_EQ(p_.pixel(49, 30), 0);
  EXPECT_EQ(p_.pixel(150, 30), 0);
  p_.clear_screen();
  // World (0, 0) is the viewport's lower left pixel.
  p_.move_to_w(0.0, 0.0);
  p_.line_to_w(0.0, 0.0);
  EXPECT_EQ(p_.pixel(50, 59), 4);
  // A line far beyond the viewport is clipped, not walked.
  p_.move_to_w(-1.0e9, 2.5);
  p_.line_to_w(1.0e9, 2.5);
  EXPECT_EQ(count(4), 1L + 100L);
  // So far off that the ends lose whole pixels of precision: still quick, and
  // only the viewport's pixels are touched.
  p_.move_to_w(-1.0e300, 2.0);
  p_.line_to_w(1.0e300, 2.0);
  EXPECT_NEAR(static_cast<double>(count(4)), 1.0 + 200.0, 4.0);
  EXPECT_EQ(p_.pixel(49, 38), 0);
}

TEST_F(Drawing, EllipseOutlineAndFill) {
  p_.set_colour(5);
  p_.ellipse_w(false, 60, 20, 100, 60);  // pixels: a circle of radius 20 round (80, 40)
  EXPECT_EQ(p_.pixel(60, 40), 5);
  EXPECT_EQ(p_.pixel(100, 40), 5);
  EXPECT_EQ(p_.pixel(80, 20), 5);
  EXPECT_EQ(p_.pixel(80, 60), 5);
  EXPECT_EQ(p_.pixel(80, 40), 0);
  // Every row and column through the circle meets the outline on both sides.
  for (int k = 22; k <= 58; k += 4) {
    int row = 0, col = 0;
    for (int x = 55; x <= 105; ++x) row += p_.pixel(x, k) == 5;
    for (int y = 15; y <= 65; ++y) col += p_.pixel(k + 40, y) == 5;
    EXPECT_GE(row, 2) << k;
    EXPECT_GE(col, 2) << k;
  }
  p_.clear_screen();
  p_.ellipse_w(true, 60, 20, 100, 60);
  EXPECT_NEAR(static_cast<double>(count(5)), 3.14159 * 20.5 * 20.5, 60.0);
}

TEST_F(Drawing, TextFollowsTheFontSizeAndMovesThePosition) {
  ASSERT_GT(p_.initialize_fonts(), 0);
  EXPECT_GE(p_.set_font("t'modern' v b h20    w10    "), 0);
  EXPECT_NEAR(p_.text_width("ABCDEFGHIJ"), 100, 25);
  p_.set_colour(6);
  p_.move_to(10, 10);
  p_.out_text("H");
  // H: capitals fill the upper half of the 20-pixel cell, from row 10 to the baseline at row 20.
  int top = 1000, bottom = -1;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x)
      if (p_.pixel(x, y) == 6) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  EXPECT_NEAR(top, 10, 1);
  EXPECT_NEAR(bottom, 20, 1);
}

// A frame twice the raster's size shows the screen drawn anew at that size:
// a one-pixel line stays one pixel wide (not a two-pixel block), a filled
// box fills exactly its doubled cells, a circle stays a circle twice as
// large, and a letter's stem is one pixel wide at twice the height.
TEST_F(Drawing, TheScreenDrawnAtTwiceItsSizeKeepsLinesThin) {
  ASSERT_GT(p_.initialize_fonts(), 0);
  p_.set_colour(3);
  p_.move_to(30, 10);
  p_.line_to(30, 40);
  p_.set_colour(4);
  p_.rectangle_w(true, 100, 10, 119, 29);
  p_.set_colour(5);
  p_.ellipse_w(false, 140, 50, 180, 90);
  ASSERT_GE(p_.set_font("t'modern' h20 w10"), 0);
  p_.set_colour(6);
  p_.move_to(40, 60);
  p_.out_text("H");

  const Raster big = p_.snapshot_at_scale(2.0);
  ASSERT_EQ(big.width(), 400);
  ASSERT_EQ(big.height(), 200);
  EXPECT_EQ(p_.snapshot().width(), 200) << "the program's raster keeps its size";
  const auto count_in = [&big](int index, int x1, int y1, int x2, int y2) {
    long n = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) n += big.at(x, y) == index;
    return n;
  };
  // Pixel 30's middle is at 61 of the doubled raster; rows 10 to 40 at 21 to 81.
  for (int y = 21; y <= 81; ++y) {
    SCOPED_TRACE(y);
    EXPECT_EQ(big.at(61, y), 3);
    EXPECT_EQ(count_in(3, 55, y, 67, y), 1);
  }
  EXPECT_EQ(count_in(3, 0, 0, 399, 199), 61);
  EXPECT_EQ(count_in(4, 0, 0, 399, 199), 40 * 40);
  EXPECT_EQ(count_in(4, 200, 20, 239, 59), 40 * 40);
  // The circle of radius 20 round (160, 70): radius 40 round (320.5, 140.5).
  int x1 = 1000, x2 = -1, y1 = 1000, y2 = -1;
  for (int y = 0; y < big.height(); ++y)
    for (int x = 0; x < big.width(); ++x)
      if (big.at(x, y) == 5) {
        x1 = std::min(x1, x);
        x2 = std::max(x2, x);
        y1 = std::min(y1, y);
        y2 = std::max(y2, y);
      }
  EXPECT_EQ(x2 - x1, y2 - y1);
  EXPECT_NEAR(x2 - x1, 80, 1);
  // The H: capitals from row 60 to the baseline at 70, so 120 to 140 here;
  // each row through its stems meets them in no more pixels than at the
  // raster's own size, where a stem is one pixel wide.
  int top = 1000, bottom = -1;
  for (int y = 0; y < big.height(); ++y)
    for (int x = 0; x < big.width(); ++x)
      if (big.at(x, y) == 6) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  EXPECT_NEAR(top, 120, 2);
  EXPECT_NEAR(bottom, 140, 2);
  EXPECT_EQ(count_in(6, 60, 125, 140, 125), 2) << "two stems, one pixel each";
}

// More drawing than the screen keeps for a redraw: the larger frame shows
// every pixel enlarged until the screen is cleared.
TEST_F(Drawing, PastWhatIsKeptTheScreenIsEnlargedPixelByPixel) {
  p_.set_colour(7);
  for (int k = 0; k < 200001; ++k) {
    p_.move_to(k % 10, 90);
    p_.line_to(k % 10, 90);
  }
  p_.set_colour(3);
  p_.move_to(30, 10);
  p_.line_to(30, 40);
  Raster big = p_.snapshot_at_scale(2.0);
  EXPECT_EQ(big.at(60, 50), 3);
  EXPECT_EQ(big.at(61, 50), 3);
  p_.clear_screen();
  p_.move_to(30, 10);
  p_.line_to(30, 40);
  big = p_.snapshot_at_scale(2.0);
  EXPECT_EQ(big.at(60, 50), 0);
  EXPECT_EQ(big.at(61, 50), 3);
}

TEST_F(Drawing, FontOptionFailures) {
  struct Case {
    const char* options;
    bool ok;
  };
  const Case cases[] = {
      {"t'modern' v b h14    w7     ", true},   {"t'MODERN'h14w7", true}, {"t'rowmand' h14 w7", true},
      {"t'courier' h14 w7", false},            {"t'modern' h*****", false}, {"t'modern h14", false},
      {"t'modern' h0 w7", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    EXPECT_EQ(p_.set_font(c.options) >= 0, c.ok);
  }
}

TEST(StrokeFont, ParsesWrappedRecordsAndPenUps) {
  // Space, then '!' as two strokes with its record wrapped over two lines.
  const std::string jhf =
      "12345  1JZ\n"
      "12345  9MWRFRT RRY\r\nQZR[SZRY\n";
  const auto f = parse_jhf(jhf, "test");
  ASSERT_TRUE(f.has_value());
  ASSERT_EQ(f->glyphs.size(), 2u);
  EXPECT_EQ(f->glyphs[0].left, -8);
  EXPECT_EQ(f->glyphs[0].right, 8);
  EXPECT_TRUE(f->glyphs[0].strokes.empty());
  const auto& bang = f->glyph('!');
  EXPECT_EQ(bang.left, -5);
  EXPECT_EQ(bang.right, 5);
  ASSERT_EQ(bang.strokes.size(), 2u);
  EXPECT_EQ(bang.strokes[0].size(), 2u);
  EXPECT_EQ(bang.strokes[0][0].y, -12);  // 'F' - 'R'
  EXPECT_EQ(bang.strokes[1].size(), 5u);
  // A character the font lacks falls back without reading out of range.
  EXPECT_EQ(&f->glyph('~'), &f->glyphs[0]);
  EXPECT_FALSE(parse_jhf("not a font\n", "x").has_value());
}

TEST(StrokeFont, TheInstalledSetHoldsTheProgramsTypeface) {
  StrokeFontSet set(hershey_font_directory());
  ASSERT_GT(set.count(), 0);
  const int modern = set.find("Modern");
  ASSERT_GE(modern, 0);
  EXPECT_EQ(set.font(modern).glyphs.size(), 96u);
  EXPECT_EQ(set.find("no such face"), -1);
}

// Reads the BMP back by its documented layout.
TEST_F(Drawing, BmpHeaderPaletteAndBottomUpRows) {
  p_.remap_palette(7, rgb(10, 20, 30));
  p_.set_colour(7);
  p_.move_to(0, 0);
  p_.line_to(0, 0);  // the top left pixel
  const auto path = zandor::test_temp_path("zandor_drawing_test.bmp");
  ASSERT_TRUE(p_.save_image_bmp(path.string(), 0, 0, 4, 2));
  std::ifstream f(path, std::ios::binary);
  const std::vector<unsigned char> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  auto u32 = [&](std::size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24; };
  ASSERT_EQ(b.size(), 14u + 40u + 1024u + 3u * 8u);  // rows of 5 pixels padded to 8
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  EXPECT_EQ(u32(2), b.size());
  EXPECT_EQ(u32(10), 14u + 40u + 1024u);
  EXPECT_EQ(u32(18), 5u);
  EXPECT_EQ(u32(22), 3u);
  EXPECT_EQ(b[28], 8);
  // Palette entries are blue, green, red.
  EXPECT_EQ(b[54 + 4 * 7], 30);
  EXPECT_EQ(b[54 + 4 * 7 + 1], 20);
  EXPECT_EQ(b[54 + 4 * 7 + 2], 10);
  // The top row is stored last.
  const std::size_t data = u32(10);
  EXPECT_EQ(b[data + 2 * 8], 7);
  EXPECT_EQ(b[data], 0);
  EXPECT_FALSE(p_.save_image_bmp("/nonexistent-dir/x.bmp"));
  std::filesystem::remove(path);
}

TEST_F(Drawing, DrawingHoldPutsThePenBack) {
  p_.set_colour(9);
  p_.set_line_mask(0xF0F0);
  {
    Platform::DrawingHold hold(p_);
    p_.set_colour(2);
    p_.set_line_mask(0xFFFF);
    p_.set_viewport(0, 0, 10, 10);
  }
  EXPECT_EQ(p_.colour(), 9);
  EXPECT_EQ(p_.line_mask(), 0xF0F0);
}

// Save BMP from the first thread while the program thread draws: every save
// gets its own number and a whole image.
TEST(TwoThreads, SavesFromTheMenuWhileTheProgramDraws) {
  HeadlessPlatform p;
  p.set_window_config(WindowConfig{320, 200, 0, 0, 256, 0, "t"});
  const auto dir = zandor::test_temp_path("zandor_two_threads");
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::atomic<int> counter{0};
  p.set_menus({Menu{"&File",
                    {MenuItem{"&Save BMP file of Screen", MenuAction::callback, [&] {
                                const int n = counter.fetch_add(1) + 1;
                                p.save_image_bmp((dir / ("dump_" + std::to_string(n) + ".bmp")).string());
                              }}}}});
  std::atomic<bool> stop{false};
  std::thread program([&] {
    for (long k = 0; !stop.load(); ++k) {
      p.set_colour(static_cast<int>(1 + k % 250));
      p.move_to(static_cast<int>(k % 320), 0);
      p.line_to(static_cast<int>((k * 7) % 320), 199);
      p.rectangle_w(true, 10, 10, 20 + static_cast<double>(k % 50), 30);
    }
  });
  std::vector<std::thread> menus;
  for (int t = 0; t < 2; ++t)
    menus.emplace_back([&] {
      for (int k = 0; k < 10; ++k) p.activate_menu_item(0, 0);
    });
  for (auto& t : menus) t.join();
  stop.store(true);
  program.join();
  EXPECT_EQ(counter.load(), 20);
  for (int n = 1; n <= 20; ++n) {
    const auto path = dir / ("dump_" + std::to_string(n) + ".bmp");
    ASSERT_TRUE(std::filesystem::exists(path)) << n;
    EXPECT_EQ(std::filesystem::file_size(path), 14u + 40u + 1024u + 320u * 200u);
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "dump_21.bmp"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zandor::platform
