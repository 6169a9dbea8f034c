/*
 * Saves the screen as numbered 8-bit BMP files beside the model's input file and checks the
 * result. The tests cover how names are built from the input path, that existing files and the
 * numbers of failed saves are skipped, and that the bitmap holds the date-and-file stamp pixel for
 * pixel. They also cover the default name for an unnamed model and distinct numbers when dumps
 * come from two threads at once. Bitmap and read_bmp read a saved file back on their own, so its
 * pixels can be compared with the screen's. Each Dumps test has its own temporary directory and a
 * ScreenDumpLink, whose sync ties the model's name and the view's dump counter to the numbering.
 */
#include "zandor/pre_editors/screen_dump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>
#include <vector>

#include "view_fixture.h"
#include "zandor/pre_editors/view_controls.h"
#include "zandor/pre_editors/zandor_gen.h"
#include "zandor/pre_model/pre_main.h"

namespace zandor::pre_editors {
namespace {

namespace fs = std::filesystem;

// dump_base drops only an extension that follows the last slash or backslash, so a dot in a
// directory name stays. The number follows an underscore without padding, and long names are not
// shortened.
TEST(DumpNames, BaseAndNumber) {
  struct Case {
    const char* input;
    int number;
    const char* expected;
  };
  const Case cases[] = {
      {"/home/eng/jobs/pier2.in", 1, "/home/eng/jobs/pier2_1.bmp"},
      {"/home/eng/jobs/pier2.in", 10, "/home/eng/jobs/pier2_10.bmp"},
      {"/home/eng/jobs/pier2.in", 100, "/home/eng/jobs/pier2_100.bmp"},
      {"/home/eng/jobs.old/pier", 1, "/home/eng/jobs.old/pier_1.bmp"},
      {"C:\\jobs.old\\pier", 1, "C:\\jobs.old\\pier_1.bmp"},
      {"C:\\jobs\\pier2.in", 1, "C:\\jobs\\pier2_1.bmp"},
      {"jobs/pier.2.in", 3, "jobs/pier.2_3.bmp"},
      {"a.in", 1, "a_1.bmp"},
      {"default.in", 1, "default_1.bmp"},
      {"/a/very/long/path/with/a/base/name/of/more/than/fifty/characters_in_all_of_it.in", 7,
       "/a/very/long/path/with/a/base/name/of/more/than/fifty/characters_in_all_of_it_7.bmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(dump_file_name(dump_base(c.input), c.number), c.expected);
  }
}

// An 8-bit BMP read back on its own: its size and each pixel's index.
struct Bitmap {
  int width = 0, height = 0;
  std::vector<std::uint8_t> bytes;
  std::uint32_t word(std::size_t at) const {
    // Reads a little-endian 32-bit value. The top byte is widened before its 24-bit shift so the
    // result fits an unsigned value.
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
  }
  int pixel(int x, int y) const {
    // BMP rows are padded to a multiple of 4 bytes: a width of 5 takes 8 bytes, while 632 needs no
    // padding.
    const std::size_t row = (static_cast<std::size_t>(width) + 3) & ~std::size_t{3};
    // Byte 10 of the header holds the offset of the pixel data, and rows are stored bottom-up,
    // hence height - 1 - y.
    return bytes[word(10) + (static_cast<std::size_t>(height - 1 - y)) * row + static_cast<std::size_t>(x)];
  }
};

Bitmap read_bmp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  Bitmap b;
  b.bytes.assign(std::istreambuf_iterator<char>(in), {});
  // A short file, or one without the BM signature, gives width and height 0, so size checks fail
  // instead of reading past the end.
  if (b.bytes.size() < 54 || b.bytes[0] != 'B' || b.bytes[1] != 'M') return {};
  b.width = static_cast<int>(b.word(18));
  b.height = static_cast<int>(b.word(22));
  return b;
}

class Dumps : public testing::Screen {
 protected:
  Dumps() {
    dir_ = fs::temp_directory_path() /
           ("zandor_dumps_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    link_.set_stamp_style(stamp_style_of(g_));
  }
  ~Dumps() override { fs::remove_all(dir_); }
  void name_model(const std::string& name) { link_.sync(plot_.view, name); }
  std::vector<std::string> boxes() const {
    std::vector<std::string> out;
    for (const auto& e : p_.log())
      if (e.kind == platform::LogKind::message_box) out.push_back(e.caption + "|" + e.text);
    return out;
  }
  fs::path dir_;
  ScreenDumpLink link_;
};

TEST_F(Dumps, NumberedBesideTheInputAndNeverOverwriting) {
  const std::string input = (dir_ / "pier2.in").string();
  name_model(input);
  { std::ofstream(dir_ / "pier2_1.bmp") << "an earlier run's dump"; }
  // The existing pier2_1.bmp must push the first dump to number 2 and keep its own contents.
  const DumpResult first = save_screen_bmp(p_, link_);
  EXPECT_TRUE(first.saved);
  EXPECT_EQ(first.path, (dir_ / "pier2_2.bmp").string());
  EXPECT_EQ(fs::file_size(dir_ / "pier2_1.bmp"), std::string("an earlier run's dump").size());
  // Each next_number takes a number. After 2, the seven calls take 3 to 9 and the dump takes 10;
  // the later 89 calls lead in the same way to 100.
  for (int k = 3; k < 10; ++k) link_.next_number();
  EXPECT_EQ(save_screen_bmp(p_, link_).path, (dir_ / "pier2_10.bmp").string());
  for (int k = 11; k < 100; ++k) link_.next_number();
  EXPECT_EQ(save_screen_bmp(p_, link_).path, (dir_ / "pier2_100.bmp").string());
  EXPECT_TRUE(boxes().empty());
  // The view's counter shows the numbers taken at the next redraw.
  link_.sync(plot_.view, input);
  EXPECT_EQ(plot_.view.dump_counter.value(), 100);
}

// The dump's stamp, drawn through the layer under the drawing hold, is the
// one the program draws through its own pen; the pen is left as it was.
TEST_F(Dumps, TheBitmapHoldsTheStamp) {
  const std::string input = (dir_ / "pier2.in").string();
  name_model(input);
  toolkit::set_class_colour(g_, 2);
  const toolkit::GraphicsState pen = g_.pen;
  p_.set_colour(7);
  const DumpResult r = save_screen_bmp(p_, link_);
  ASSERT_TRUE(r.saved);
  EXPECT_EQ(p_.colour(), 7);
  EXPECT_EQ(g_.pen.line_colour, pen.line_colour);

  const Bitmap bmp = read_bmp(r.path);
  ASSERT_EQ(bmp.width, 632);
  ASSERT_EQ(bmp.height, 448);
  // Redraw the screen and stamp it directly. The bitmap must match it pixel for pixel, and more
  // than 100 stamp pixels show that something was drawn.
  toolkit::update_screen(g_);
  stamp_date_and_file(g_, input);
  long stamp_pixels = 0, differences = 0;
  for (int y = 0; y < bmp.height; ++y)
    for (int x = 0; x < bmp.width; ++x) {
      stamp_pixels += p_.pixel(x, y) != 0;
      differences += p_.pixel(x, y) != bmp.pixel(x, y);
    }
  EXPECT_GT(stamp_pixels, 100);
  EXPECT_EQ(differences, 0);
  EXPECT_EQ(stamp_text(input, p_.local_time()).substr(0, 20), "pier2.in 14/12/2026 ");
}

TEST_F(Dumps, AModelWithoutANameIsDumpedAsDefaultInTheWorkingDirectory) {
  const fs::path kept = fs::current_path();
  // The unnamed dump lands in the working directory, which is set back before the checks.
  fs::current_path(dir_);
  name_model("");
  const DumpResult r = save_screen_bmp(p_, link_);
  fs::current_path(kept);
  EXPECT_TRUE(r.saved);
  EXPECT_EQ(r.path, "default_1.bmp");
  EXPECT_TRUE(fs::exists(dir_ / "default_1.bmp"));
  EXPECT_EQ(boxes(), std::vector<std::string>{"NO File Name|No file name!\nSaved under default.in!"});
  // The model keeps the name at its next redraw; a later name replaces it.
  EXPECT_EQ(link_.sync(plot_.view, ""), "default.in");
  EXPECT_EQ(link_.sync(plot_.view, "/jobs/x.in"), "/jobs/x.in");
  // The default name holds until a real name replaces it; after that an empty name stays empty.
  EXPECT_EQ(link_.sync(plot_.view, ""), "");
}

TEST_F(Dumps, AFailedSaveSaysSoAndItsNumberIsNotUsedAgain) {
  const fs::path missing = dir_ / "no such directory";
  name_model((missing / "pier.in").string());
  EXPECT_FALSE(save_screen_bmp(p_, link_).saved);
  // Each failed save uses up a number of its own, so the second message names pier_2.
  EXPECT_FALSE(save_screen_bmp(p_, link_).saved);
  const std::vector<std::string> expected = {
      "Screen not saved|The screen could not be saved as\n" + (missing / "pier_1.bmp").string(),
      "Screen not saved|The screen could not be saved as\n" + (missing / "pier_2.bmp").string()};
  EXPECT_EQ(boxes(), expected);
}

// The File menu's dumps on another thread while the program thread dumps by
// both-buttons picks: every dump a number of its own, every file written.
TEST_F(Dumps, DumpsFromBothThreadsTakeDistinctNumbers) {
  name_model((dir_ / "pier2.in").string());
  // Menu item (0, 0) is wired to the menu callback. The other thread triggers it while this thread
  // dumps through both-buttons zoom picks and draws between them.
  pre_model::setup_pre_menus(p_, [this] { save_bmp_menu_callback(p_, link_); });
  constexpr int each = 6;
  std::thread first([this] {
    for (int k = 0; k < each; ++k) p_.activate_menu_item(0, 0);
  });
  for (int k = 0; k < each; ++k) {
    toolkit::Pick pick;
    pick.kind = toolkit::PickKind::both_buttons;
    zoom_command(p_, plot_.view, pick, link_);
    toolkit::set_class_colour(g_, 1 + k % 3);
    const float xs[2] = {100.0f, 700.0f}, ys[2] = {100.0f + 50.0f * k, 600.0f};
    toolkit::draw_polyline(g_, xs, ys);
  }
  first.join();
  // Twelve numbers are taken, and the files numbered 1 to 12 each read back at the full width.
  EXPECT_EQ(link_.numbers_taken(), 2 * each);
  for (int k = 1; k <= 2 * each; ++k) {
    SCOPED_TRACE(k);
    const Bitmap b = read_bmp(dir_ / ("pier2_" + std::to_string(k) + ".bmp"));
    EXPECT_EQ(b.width, 632);
  }
  EXPECT_TRUE(boxes().empty());
}

}  // namespace
}  // namespace zandor::pre_editors
