#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "screen_fixture.h"
#include "zandor/toolkit/boxes.h"
#include "zandor/toolkit/message_boxes.h"
#include "zandor/toolkit/screen_layout.h"
#include "zandor/toolkit/text_entry.h"

namespace zandor::toolkit {
namespace {

using platform::InputExhausted;
using testing::Screen;

// The message box spans x 180.5 to 598.5 and y 237.5 to 570 (0.19, 0.63,
// 0.25 and 0.6 of 950); erasing widens it by 19 units each way.
constexpr float mx1 = 180.5f, mx2 = 598.5f, mtop = 570.0f, mbottom = 237.5f;

using MessageBox = Screen;

TEST_F(MessageBox, ShowsItsLinesAndWaitsForAClickInside) {
  script_.click(100.0f, 400.0f);  // left of the box
  script_.click(mx2 + 1.0f, 400.0f);  // just right of it
  p_.clear_log();
  // The box stays up while the script has nothing inside it.
  EXPECT_THROW(message_box(g_, "Must Retrieve Input File", "before saving"), InputExhausted);
  EXPECT_TRUE(trace_shows(p_, "Must Retrieve Input File\nbefore saving\nClick in box to continue"));
  EXPECT_GT(count_in(index_of(4), mx1 - 3.0f, mx2 + 3.0f, mtop + 3.0f, mbottom - 3.0f), 800) << "outline in the message outline role";
  EXPECT_GT(count_in(index_of(0), mx1, mx2, mtop, mbottom), 100) << "lines in the message text role";
  EXPECT_GT(count_in(index_of(3), mx1, mx2, mbottom + 60.0f, mbottom + 100.0f), 100) << "the prompt";

  script_.click(100.0f, 400.0f);
  script_.click(400.0f, 400.0f);
  message_box(g_, "Must Retrieve Input File", "");
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(drawn_in(mx1 - 19.0f, mx2 + 19.0f, mtop + 19.0f, mbottom - 19.0f), 0) << "only background is left";
}

// A refusal longer than the box (Retrieve's words for a cap line with E=0)
// is broken at blanks into lines of the normal size, each inside the box;
// shrunk to fit on one line it came out a few pixels high. The ink of each
// line is read back from the raster and compared with a line of the same
// capitals drawn at the normal size.
TEST_F(MessageBox, LongLinesWrapAtTheNormalSize) {
  const int text_index = index_of(g_.roles.message_text);
  // Runs of pixel rows holding the message text's ink inside the box.
  auto ink_runs = [&] {
    std::vector<std::pair<int, int>> runs;
    const int c1 = world_to_device_x(g_, mx1), c2 = world_to_device_x(g_, mx2);
    for (int r = world_to_device_y(g_, mtop + 100.0f); r <= world_to_device_y(g_, mbottom - 100.0f); ++r) {
      bool inked = false;
      for (int c = c1; c <= c2; ++c) inked = inked || p_.pixel(c, r) == text_index;
      if (!inked) continue;
      if (!runs.empty() && runs.back().second == r - 1)
        runs.back().second = r;
      else
        runs.emplace_back(r, r);
    }
    return runs;
  };
  script_.click(400.0f, 400.0f);
  message_box(g_, "", "PILE CAP");
  // The box is erased after the click: draw it again without one.
  EXPECT_THROW(message_box(g_, "", "PILE CAP"), InputExhausted);
  const auto reference = ink_runs();
  ASSERT_EQ(reference.size(), 1u);
  const int normal = reference[0].second - reference[0].first + 1;

  const std::string line1 = "CAP: PILE CAP MODULUS OF ELASTICITY E = 0.0000E+00 ON THE CAP LINE MUST BE GREATER THAN 0.0";
  const std::string line2 = "Nothing was retrieved";
  update_screen(g_);
  p_.clear_log();
  EXPECT_THROW(message_box(g_, line1, line2), InputExhausted);
  EXPECT_TRUE(trace_shows(p_, line1 + "\n" + line2 + "\nClick in box to continue")) << "the trace keeps the lines whole";
  std::string joined;
  int pieces = 0;
  for (const platform::LogEntry& e : p_.log()) {
    if (e.kind != platform::LogKind::text || e.colour != text_index) continue;
    joined += (joined.empty() ? "" : " ") + e.text;
    ++pieces;
    EXPECT_LE(e.pixel_x + p_.text_width(e.text), world_to_device_x(g_, mx2)) << e.text;
    EXPECT_GE(e.pixel_x, world_to_device_x(g_, mx1)) << e.text;
  }
  EXPECT_EQ(joined, line1 + " " + line2) << "every word drawn, none cut";
  EXPECT_GE(pieces, 3);
  const auto runs = ink_runs();
  EXPECT_EQ(static_cast<int>(runs.size()), pieces) << "lines apart from one another";
  for (const auto& [first, last] : runs) EXPECT_GE(last - first + 1, normal - 1) << "rows " << first << " to " << last;
  EXPECT_GT(count_in(index_of(4), mx1 - 3.0f, mx2 + 3.0f, mtop + 3.0f, mbottom - 3.0f), 800) << "the outline";
}

// A line holding line ends (Retrieve's refusal in every line of the run's
// message) starts a line of the box at each; the lines keep their order, a
// blank part gives no line, and nothing of a line end is drawn.
TEST_F(MessageBox, LineEndsStartLinesOfTheirOwn) {
  const std::string first = "PILE: L= 3E+38 in the PILE section is too large";
  const std::string second =
      "Taken from feet to inches it passes 3.40282E+38, the largest 4-byte real\n\nInput line: K=1 L=3.0E38 - "
      "nothing retrieved";
  p_.clear_log();
  EXPECT_THROW(message_box(g_, first, second), InputExhausted);
  std::vector<std::string> drawn;
  for (const platform::LogEntry& e : p_.log())
    if (e.kind == platform::LogKind::text && e.colour == index_of(g_.roles.message_text)) drawn.push_back(e.text);
  ASSERT_GE(drawn.size(), 4u);
  EXPECT_EQ(drawn.front(), first);
  EXPECT_TRUE(drawn[1].starts_with("Taken from feet")) << drawn[1];
  const auto input = std::find_if(drawn.begin(), drawn.end(), [](const std::string& d) { return d.starts_with("Input line:"); });
  ASSERT_NE(input, drawn.end()) << "the third line of the message starts a line";
  EXPECT_TRUE((input - 1)->ends_with("real")) << *(input - 1);
  std::string joined;
  for (const std::string& d : drawn) {
    EXPECT_EQ(d.find('\n'), std::string::npos);
    EXPECT_FALSE(d.empty());
    joined += (joined.empty() ? "" : " ") + d;
  }
  EXPECT_EQ(joined, first + " Taken from feet to inches it passes 3.40282E+38, the largest 4-byte real Input line: "
                            "K=1 L=3.0E38 - nothing retrieved");
}

// Without a display the box's text is printed as the user meets it, before
// the click it waits for (which a run without a user never gives): Save's
// error box told nothing there.
TEST(HeadlessMessageBox, PrintsItsLinesBeforeItWaits) {
  const struct {
    const char* first;
    const char* second;
    const char* printed;
  } cases[] = {
      {"Error in writing to file (File too large)", "/scratch/pier.in",
       "Message: Error in writing to file (File too large)\n/scratch/pier.in\n"},
      {"Must Retrieve Input File", "", "Message: Must Retrieve Input File\n"},
      {"PILE: L= 3E+38 in the PILE section is too large", "Taken from feet to inches\nInput line: L=3.0E38   ",
       "Message: PILE: L= 3E+38 in the PILE section is too large\nTaken from feet to inches\nInput line: L=3.0E38\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    platform::HeadlessOptions o;
    o.arguments = {"Zandor_gen"};
    o.echo_to_stdout = true;
    o.unattended = true;
    platform::HeadlessPlatform p(o);
    Graphics g(p, ProgramKind::pre_processor);
    PlotView plot;
    init_plot(g, plot);
    layout_screen(g);
    ::testing::internal::CaptureStdout();
    EXPECT_THROW(message_box(g, c.first, c.second), InputExhausted);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.printed);
  }
}

struct Typed {
  const char* what;
  std::vector<int> keys;
  const char* text;
  int count;
};

using TextEntryBox = Screen;

TEST_F(TextEntryBox, FieldOfEight) {
  const Typed cases[] = {
      {"Enter at once", {13}, "        ", 0},
      {"1 2 Backspace 3", {'1', '2', 8, '3', 13}, "13      ", 2},
      {"ten characters", {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 13}, "abcdefgh", 8},
      {"eight then Backspace", {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 8, 13}, "abcdefg ", 7},
      {"Tab and an arrow", {9, 0, 72, '7', 0, 75, 13}, "7       ", 1},
      {"Backspace with nothing typed", {8, 8, 'x', 13}, "x       ", 1},
      {"Escape keeps the text", {'4', '.', '5', 27}, "4.5     ", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    p_.clear_log();
    for (int k : c.keys) script_.key(k);
    const TextEntry e = text_entry_box(g_, "Enter the pile length", "in feet", 8);
    EXPECT_EQ(e.text, c.text);
    EXPECT_EQ(e.count, c.count);
    EXPECT_EQ(p_.script_left(), 0u);
    const auto trace = widget_trace(p_);
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[0], "text_entry_box: Enter the pile length\nin feet");
    EXPECT_EQ(trace[1], "typed: " + std::string(c.text).substr(0, static_cast<std::size_t>(c.count)));
    // The box, widened by 19 units, is erased.
    EXPECT_EQ(drawn_in(161.5f, 617.5f, 672.125f, 159.125f), 0);
  }
}

// A 79-character line (a file's description) typed in full stays inside the
// box: the box takes the dialog's width, 47.5 to 684 (0.05 and 0.72 of 950),
// and the echo shrinks to fit it.
TEST_F(TextEntryBox, ALongLineStaysInsideItsBox) {
  for (int k = 0; k < 79; ++k) script_.key('W');
  script_.enter();
  p_.clear_log();
  const TextEntry e = text_entry_box(g_, "Enter new Description for file:", "default.in", 79);
  EXPECT_EQ(e.count, 79);
  std::vector<int> xs;
  for (const platform::LogEntry& l : p_.log())
    if (l.kind == platform::LogKind::text && l.text == "W") xs.push_back(l.pixel_x);
  ASSERT_EQ(xs.size(), 79u);
  const int step = xs[1] - xs[0];
  EXPECT_GT(step, 0);
  EXPECT_GE(xs.front(), world_to_device_x(g_, 47.5f));
  EXPECT_LE(xs.back() + step, world_to_device_x(g_, 684.0f));
  // The prompt lines keep the full font: the entry gave back what it shrank.
  EXPECT_FLOAT_EQ(g_.font.font_height, 2.0f * 0.013f * 950.0f);
}

TEST_F(TextEntryBox, ThreeLineBoxAndTheNoColourField) {
  script_.keys("12");
  script_.enter();
  const TextEntry e = prompt_entry_box(g_, "first", "second", "third", 4);
  EXPECT_EQ(e.text, "12  ");
  EXPECT_TRUE(trace_shows(p_, "first\nsecond\nthird"));
  EXPECT_FALSE(read_text_field(g_, 100.0f, 100.0f, 4, g_.roles.no_colour).has_value());
  // A field longer than 80 takes 80 characters and comes back padded.
  script_.keys(std::string(90, 'z'));
  script_.enter();
  const auto long_entry = read_text_field(g_, 10.0f, 100.0f, 100, 0);
  ASSERT_TRUE(long_entry.has_value());
  EXPECT_EQ(long_entry->count, 80);
  EXPECT_EQ(long_entry->text, std::string(80, 'z') + std::string(20, ' '));
}

// One world unit per pixel in transformation 2: world (x, y) is pixel (x, 447 - y).
TEST_F(Screen, TypedTextEchoesAndBackspaceErases) {
  float x1 = 0.0f, x2 = 1.0f, y1 = 0.0f, y2 = 1.0f;
  set_viewport(g_, 2, x1, x2, y1, y2);
  set_world_window(g_, 2, 0.0f, 631.0f, 0.0f, 447.0f);
  select_transform(g_, 2);
  set_text_colour(g_, 9);
  auto inked = [&](int xa, int xb) {
    long n = 0;
    for (int y = 100 - 12; y <= 100 + 16; ++y)
      for (int x = xa; x < xb; ++x) n += p_.pixel(x, 447 - y) == 9;
    return n;
  };
  std::string field(5, '-');
  script_.keys("12");
  script_.backspace();
  script_.enter();
  EXPECT_EQ(read_typed_text(g_, 200.0f, 100.0f, field), 1);
  EXPECT_EQ(field, "1 ---") << "the end blanks one position and no more";
  EXPECT_GT(inked(200, 210), 0) << "the 1, 10 units a character";
  EXPECT_EQ(inked(210, 223), 0) << "the 2, erased";

  // A full field ends without writing past it.
  std::string full(3, '-');
  script_.keys("abcd");
  script_.enter();
  EXPECT_EQ(read_typed_text(g_, 200.0f, 300.0f, full), 3);
  EXPECT_EQ(full, "abc");
  EXPECT_EQ(full.c_str()[3], '\0') << "not even the end blank goes past the field";
}

TEST_F(Screen, PromptAtMarkStaysAndFillsTheCallersField) {
  std::string field(10, ' ');
  script_.keys("2.5");
  script_.enter();
  EXPECT_EQ(prompt_at_mark(g_, "X spacing chosen", "Enter new spacing", 600.0f, 800.0f, field).count, 3);
  EXPECT_EQ(field, "2.5       ");
  EXPECT_GT(count_in(index_of(4), 0.0f, 600.0f, 950.0f, 800.0f), 500) << "the area is left on the screen";
  EXPECT_TRUE(trace_shows(p_, "X spacing chosen\nEnter new spacing"));
}

// The prompt area of prompt_and_pick: x 0 to 0.98 x 642.96 = 630.1, y 836 to
// 950 (h = 114). k = trunc(4 x 8.645) = 34, so "Done" spans x 562.1 to
// 613.1 and y 864.5 to 921.5.
constexpr float pright = 630.1f, pbottom = 836.0f;

using PlotPrompt = Screen;

TEST_F(PlotPrompt, DoneEndsAndErases) {
  script_.click(590.0f, 893.0f);
  const PlotPick r = prompt_and_pick(g_, "Pick a node", "or Done", 1);
  EXPECT_EQ(r.done, 1);
  EXPECT_TRUE(r.picked);
  EXPECT_EQ(drawn_in(0.0f, pright + 2.0f, 950.0f, pbottom - 3.0f), 0);
  EXPECT_TRUE(trace_shows(p_, "Pick a node\nor Done"));
}

TEST_F(PlotPrompt, APickElsewhereComesBackAndTheAreaStays) {
  script_.drag(300.0f, 500.0f, 100.0f, 200.0f);
  const PlotPick r = prompt_and_pick(g_, "Pick a node", "or Done", 1);
  EXPECT_EQ(r.done, 0);
  EXPECT_EQ(r.pick.kind, PickKind::drag);
  EXPECT_NEAR(r.pick.x[0], 300.0f, 1.0f);
  EXPECT_NEAR(r.pick.y[1], 200.0f, 1.1f);
  EXPECT_GT(count_in(index_of(3), 562.1f, 613.1f, 921.5f, 864.5f), 50) << "the Done frame stays";
  // A click on the button's edge row is not inside it.
  script_.click(590.0f, 921.5f + 1.0f);
  EXPECT_EQ(prompt_and_pick(g_, "a", "b", 1).done, 0);
}

TEST_F(PlotPrompt, ModesThatTakeNoPick) {
  // No script: a wait would raise.
  const PlotPick shown = prompt_and_pick(g_, "Heading", "", -1);
  EXPECT_FALSE(shown.picked);
  EXPECT_GT(count_in(index_of(3), 562.1f, 613.1f, 921.5f, 864.5f), 50) << "mode -1 draws the button";
  update_screen(g_);
  prompt_and_pick(g_, "Heading", "", 0);
  EXPECT_EQ(count_in(index_of(3), 562.1f, 613.1f, 921.5f, 864.5f), 0) << "mode 0 has no button";
}

TEST_F(Screen, MenuTitleStaysInItsBox) {
  menu_title(g_, "PILE EDITOR");
  // 0.8 x 642.96 = 514.4 wide, from 902.5 to 950.
  EXPECT_GT(count_in(index_of(4), 0.0f, 514.4f, 950.0f, 902.5f), 300);
  EXPECT_EQ(drawn_in(0.0f, 950.0f, 898.0f, 0.0f), 0);
  EXPECT_EQ(drawn_in(520.0f, 950.0f, 950.0f, 0.0f), 0);
  EXPECT_EQ(widget_trace(p_).back(), "menu_title: PILE EDITOR");
}

}  // namespace
}  // namespace zandor::toolkit
