/*
 * Checks start-up of the graphics layer on the headless platform: window and console sizes from
 * the first argument, colour counts, palettes, window title, font option text, font failures,
 * frame menus, plot defaults, the dump counter and waits. Most tests build a HeadlessPlatform from
 * options, wrap it in a Graphics for one program kind, and call init_graphics_window before
 * reading device, font or palette state. The About test installs the menus before that call, and
 * the plot test runs init_plot then layout_screen, the order the widget fixture also uses.
 */
#include <gtest/gtest.h>

#include "zandor/common/testing/test_paths.h"

#include <cstdlib>
#include <filesystem>

#include "zandor/common/run_stop.h"
#include "zandor/platform/headless.h"
#include "zandor/toolkit/graphics.h"
#include "zandor/toolkit/screen_layout.h"

namespace zandor::toolkit {
namespace {

using platform::HeadlessOptions;
using platform::HeadlessPlatform;

// Builds options whose argument list stands in for the command line; colours sets the display's
// colour depth, 256 unless a test asks for 16.
HeadlessOptions with_args(std::vector<std::string> args, int colours = 256) {
  HeadlessOptions o;
  o.arguments = std::move(args);
  o.display_colours = colours;
  return o;
}

// Only an "s:" or "S:" first argument with a whole number sets the width N; any other form keeps
// 640.
TEST(GraphicsStartup, WindowSizeFromTheFirstArgument) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int frame_w, frame_h, graphics_w, graphics_h, columns, rows;
  };
  // Frame N x 0.75 N, graphics area (N - 8) x (0.75 N - 32), console grid
  // N / 8 columns by 0.75 N / 16 rows.
  const Case cases[] = {
      {"no arguments", {"zandor"}, 640, 480, 632, 448, 80, 30},
      {"S:1024", {"zandor", "S:1024"}, 1024, 768, 1016, 736, 128, 48},
      {"s:300 is raised to the minimum width", {"zandor", "s:300"}, 400, 300, 392, 268, 50, 18},
      {"s:1024 as the second argument is ignored", {"zandor", "i:pier.in", "s:1024"}, 640, 480, 632, 448, 80, 30},
      {"not an integer after s:", {"zandor", "s:wide"}, 640, 480, 632, 448, 80, 30},
      {"digits and letters after s:", {"zandor", "s:800x600"}, 640, 480, 632, 448, 80, 30},
      {"blanks around the width", {"zandor", "s: 800 "}, 800, 600, 792, 568, 100, 37},
      {"s:1001 rounds 750.75 to 751", {"zandor", "s:1001"}, 1001, 751, 993, 719, 125, 46},
      {"an absurd width is capped", {"zandor", "s:99999999999"}, 4096, 3072, 4088, 3040, 512, 192},
  };
  // Worked case: s:1001 gives frame height 0.75 x 1001 = 750.75, rounded to 751; console rows 751
  // / 16 = 46.9 truncate to 46 and columns 1001 / 8 to 125.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessPlatform p(with_args(c.args));
    Graphics g(p, ProgramKind::pre_processor);
    init_graphics_window(g, 950.0f, 950.0f);
    EXPECT_EQ(p.frame_size().width, c.frame_w);
    EXPECT_EQ(p.frame_size().height, c.frame_h);
    EXPECT_EQ(g.device.pixel_width, c.graphics_w);
    EXPECT_EQ(g.device.pixel_height, c.graphics_h);
    // The raster the platform keeps must match the graphics area, not the frame.
    EXPECT_EQ(p.snapshot().width(), c.graphics_w);
    EXPECT_EQ(p.console_columns(), c.columns);
    EXPECT_EQ(p.console_rows(), c.rows);
  }
}

// The colour count comes back from init_graphics_window and is also stored on the device; a
// 256-colour display yields 236 usable entries, a 16-colour one all 16.
TEST(GraphicsStartup, ColourCountTitleAndProgramDirectory) {
  struct Case {
    const char* what;
    ProgramKind kind;
    int display_colours;
    int expected_colours;
    const char* title;
  };
  const Case cases[] = {
      {"256-colour display gives 236", ProgramKind::pre_processor, 256, 236,
       "Zandor_gen - Tevrada Pier Pre-Processor"},
      {"16-colour display gives 16", ProgramKind::engine, 16, 16, "Zandor - Tevrada Pier Analysis Engine"},
      {"post-processor", ProgramKind::post_processor, 256, 236, "Zandor_plot - Tevrada Pier Post-Processor"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessPlatform p(with_args({"prog"}, c.display_colours));
    Graphics g(p, c.kind);
    EXPECT_EQ(init_graphics_window(g, 950.0f, 950.0f), c.expected_colours);
    EXPECT_EQ(g.device.colour_count, c.expected_colours);
    std::string title = c.title;
    // The window title is compared padded with blanks to 80 characters.
    title.resize(80, ' ');
    EXPECT_EQ(p.window_config().title, title);
    // The test binary's own directory, read from the system, not argument 0.
    const auto self = std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/";
    EXPECT_EQ(g.program_directory, self);
    // Start-up also selects transformation 1 and resets the pen: marker base size 0.008 of the 950
    // world width (7.6), size factor 0.25, line colour 1, marker kind 1.
    EXPECT_EQ(g.transforms.current, 1);
    EXPECT_EQ(g.pen.marker_base_size, 0.008f * 950.0f);
    EXPECT_EQ(g.pen.marker_size_factor, 0.25f);
    EXPECT_EQ(g.pen.line_colour, 1);
    EXPECT_EQ(g.pen.marker_kind, 1);
  }
}

// The 16-colour palette as the start-up table gives it: 0 white; 1 to 6 red
// 248 down by 6 with green 1 and blue 170 up by 6; 7 to 14 red 212 down by
// 6, green 254 down by 10, blue 206 up by 6; 15 black.
TEST(GraphicsStartup, SixteenColourPaletteEqualsTheTable) {
  const int table[16][3] = {{255, 255, 255}, {248, 1, 170}, {242, 1, 176}, {236, 1, 182}, {230, 1, 188},
                            {224, 1, 194},   {218, 1, 200}, {212, 254, 206}, {206, 244, 212}, {200, 234, 218},
                            {194, 224, 224}, {188, 214, 230}, {182, 204, 236}, {176, 194, 242}, {170, 184, 248},
                            {0, 0, 0}};
  // A 16-colour display is what selects the 16-entry table.
  HeadlessPlatform p(with_args({"prog"}, 16));
  Graphics g(p, ProgramKind::pre_processor);
  init_graphics_window(g, 950.0f, 950.0f);
  const auto raster = p.snapshot();
  const auto& pal = raster.palette();
  for (int k = 0; k < 16; ++k) {
    SCOPED_TRACE("index " + std::to_string(k));
    EXPECT_EQ(pal[static_cast<std::size_t>(k)], platform::rgb(table[k][0], table[k][1], table[k][2]));
  }
}

// Index 15 shows that the 236-entry palette depends on the program kind: red in the pre-processor,
// black in the engine.
TEST(GraphicsStartup, Palette236Landmarks) {
  struct Case {
    const char* what;
    ProgramKind kind;
    int index;
    int r, g, b;
  };
  const Case cases[] = {
      {"index 0 white", ProgramKind::pre_processor, 0, 255, 255, 255},
      {"index 1", ProgramKind::pre_processor, 1, 251, 1, 1},
      {"red bottoms out at 116", ProgramKind::pre_processor, 116, 2, 1, 1},
      {"green jumps at 117", ProgramKind::pre_processor, 117, 1, 254, 1},
      {"index 234", ProgramKind::pre_processor, 234, 1, 1, 251},
      {"index 235 black", ProgramKind::pre_processor, 235, 0, 0, 0},
      {"index 15 in the pre-processor", ProgramKind::pre_processor, 15, 221, 1, 1},
      {"index 15 black in the engine", ProgramKind::engine, 15, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessPlatform p(with_args({"prog"}));
    Graphics g(p, c.kind);
    init_graphics_window(g, 950.0f, 950.0f);
    EXPECT_EQ(p.snapshot().palette()[static_cast<std::size_t>(c.index)], platform::rgb(c.r, c.g, c.b));
  }
}

// Worked case for start-up at 632 x 448: h = 0.0156 x 950 = 14.82, so height digits trunc(448 x 2
// x 14.82 / 950) + 1 = trunc(13.98) + 1 = 14 and width digits trunc(632 x 0.7 x 14.82 / 950) + 1 =
// trunc(6.90) + 1 = 7, giving "h14" and "w7".
TEST(GraphicsStartup, FontSpecCarriesPixelSizes) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    float char_height;
    const char* size_text;
  };
  // Height digits trunc(pixel height x 2 h / 950) + 1, width digits
  // trunc(pixel width x 0.7 h / 950) + 1.
  const Case cases[] = {
      {"start-up at 632 x 448", {"p"}, 0.0156f * 950.0f, "h14    w7     "},
      {"layout size at 632 x 448", {"p"}, 0.013f * 950.0f, "h12    w6     "},
      {"start-up at 1016 x 736", {"p", "s:1024"}, 0.0156f * 950.0f, "h23    w12    "},
      {"large text", {"p"}, 500.0f, "h472   w233   "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessPlatform p(with_args(c.args));
    Graphics g(p, ProgramKind::engine);
    init_graphics_window(g, 950.0f, 950.0f);
    // set_char_height rebuilds the size text after start-up, so each case reads the text for its
    // own height.
    set_char_height(g, c.char_height);
    EXPECT_EQ(g.font.size_text, c.size_text);
    // The option text is the 14-character prefix "t'modern' v b " followed by the size text.
    EXPECT_EQ(g.font.option_text, std::string("t'modern' v b ") + c.size_text);
    // The font height is twice the character height passed in.
    EXPECT_FLOAT_EQ(g.font.font_height, 2.0f * c.char_height);
  }
}

// In the pre-processor the template text is 21 characters and the option text 35.
TEST(GraphicsStartup, PreProcessorTemplateIsTwentyOneCharacters) {
  HeadlessPlatform p(with_args({"p"}));
  Graphics g(p, ProgramKind::pre_processor);
  init_graphics_window(g, 950.0f, 950.0f);
  EXPECT_EQ(g.font.template_text.size(), 21u);
  EXPECT_EQ(g.font.option_text.size(), 35u);
  // The font width is 0.35 x font height x expansion, which matches the 0.7 h width factor used
  // for the width digits.
  set_char_expansion(g, 2.0f);
  EXPECT_FLOAT_EQ(g.font.font_width, 0.35f * g.font.font_height * 2.0f);
}

// Both cases must end in RunStop with status 1 and three console lines: a blank, the error banner
// and the case's own message.
TEST(GraphicsStartup, FontFailuresStopWithTheirMessage) {
  struct Case {
    const char* what;
    bool empty_font_dir;
    const char* second_line;
  };
  const Case cases[] = {
      {"no stroke fonts at start-up", true, " Unable to set correct font."},
      {"a height too large for the size field", false, " Unable to adjust font height "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto empty = zandor::test_temp_path("zandor_no_fonts");
    std::filesystem::create_directories(empty);
    // Pointing the stroke-font directory at an empty folder makes init_graphics_window itself
    // fail; the second case keeps the default fonts and fails on the oversized height instead.
    if (c.empty_font_dir) setenv("ZANDOR_HERSHEY_DIR", empty.c_str(), 1);
    HeadlessPlatform p(with_args({"p"}));
    Graphics g(p, ProgramKind::engine);
    try {
      init_graphics_window(g, 950.0f, 950.0f);
      // 1.0e6 is reached only when start-up succeeded; it is too large for the size field.
      set_char_height(g, 1.0e6f);
      ADD_FAILURE() << "no stop";
    } catch (const RunStop& stop) {
      EXPECT_EQ(stop.status(), 1);
    }
    // The variable is cleared before the next case, so the second case starts with the default
    // font directory.
    unsetenv("ZANDOR_HERSHEY_DIR");
    std::vector<std::string> lines;
    for (const auto& e : p.log())
      if (e.kind == platform::LogKind::console) lines.push_back(e.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"", " *** Error *** ", c.second_line}));
  }
}

// Each program gets a File menu ending in a separator and Exit, and a Help menu with the manual
// and About.
TEST(FrameMenus, EachProgramHoldsItsItems) {
  using platform::MenuAction;
  struct Case {
    const char* what;
    ProgramKind kind;
    std::vector<std::string> file_items;
  };
  const Case cases[] = {
      {"pre-processor", ProgramKind::pre_processor, {"&Save BMP file of Screen", "&Print Screen", "", "E&xit"}},
      {"engine", ProgramKind::engine, {"&Print Screen", "", "E&xit"}},
      {"post-processor", ProgramKind::post_processor, {"&Save BMP file of Screen", "&Print Screen", "", "E&xit"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessPlatform p;
    int saves = 0;
    // The callback counts saves; only programs whose File menu begins with the BMP item can reach
    // it.
    EXPECT_TRUE(setup_window_menus(p, c.kind, [&] { ++saves; }));
    const auto menus = p.menus();
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[0].label, "&File");
    std::vector<std::string> labels;
    for (const auto& item : menus[0].items) labels.push_back(item.label);
    EXPECT_EQ(labels, c.file_items);
    EXPECT_EQ(menus[0].items.back().action, MenuAction::exit);
    EXPECT_EQ(menus[0].items[menus[0].items.size() - 2].action, MenuAction::separator);
    EXPECT_EQ(menus[1].label, "&Help");
    ASSERT_EQ(menus[1].items.size(), 2u);
    EXPECT_EQ(menus[1].items[0].label, "&Zandor Manual");
    EXPECT_EQ(menus[1].items[1].label, "&About");
    EXPECT_EQ(menus[1].items[1].action, MenuAction::about);
    if (c.kind != ProgramKind::engine) {
      // Item 0 of menu 0 is the BMP save in both programs that have it, so activating it must run
      // the callback once.
      EXPECT_TRUE(p.activate_menu_item(0, 0));
      EXPECT_EQ(saves, 1);
    }
    // The manual item leaves a help entry whose text must be a path that exists on disk.
    EXPECT_TRUE(p.activate_menu_item(1, 0));
    const auto log = p.log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().kind, platform::LogKind::help);
    EXPECT_TRUE(std::filesystem::exists(log.back().text)) << log.back().text;
  }
}

// The menus are set up before init_graphics_window here; About's text must begin with the
// post-processor's first line and hold four carriage returns.
TEST(FrameMenus, AboutShowsTheProgramsFirstLine) {
  HeadlessPlatform p(with_args({"p"}));
  Graphics g(p, ProgramKind::post_processor);
  setup_window_menus(p, g.program, [] {});
  init_graphics_window(g, 950.0f, 950.0f);
  EXPECT_TRUE(p.activate_menu_item(1, 1));
  const auto about = p.log().back();
  EXPECT_EQ(about.kind, platform::LogKind::about);
  EXPECT_EQ(about.text.substr(0, about.text.find('\r')), "Tevrada Pier post-processing");
  EXPECT_EQ(std::count(about.text.begin(), about.text.end(), '\r'), 4);
}

TEST(PlotStart, DefaultsWindowsAndLayout) {
  HeadlessPlatform p(with_args({"Zandor_gen"}));
  Graphics g(p, ProgramKind::pre_processor);
  PlotView plot;
  // Advancing the counter first shows that init_plot resets it to 0 rather than leaving it alone.
  plot.view.dump_counter.next();
  init_plot(g, plot);
  layout_screen(g);
  EXPECT_EQ(g.roles.palette_size, 236);
  EXPECT_EQ(plot.view.dump_counter.value(), 0);
  EXPECT_EQ(plot.view.zoom_scale, 1.0f);
  EXPECT_FLOAT_EQ(plot.view.label_offset, 9.5f);
  EXPECT_EQ(plot.view.current_window.x_to, 950.0f);
  EXPECT_EQ(plot.view.default_window.y_to, 950.0f);
  EXPECT_EQ(plot.view.view_matrix[3], -0.6424596f);
  EXPECT_EQ(plot.toggles.piles, 1);
  EXPECT_EQ(plot.toggles.loads, 0);
  EXPECT_EQ(plot.layout.fill_fraction, 0.77f);
  // The screen regions of a 950 x 950 world: the menu column is 152 wide.
  const ScreenLayout& s = g.layout;
  // Worked values from the 950 world: the menu column is 0.16 x 950 = 152 wide, so it starts at
  // 950 - 152 = 798; message_x1 is 0.19 x 950 = 180.5 and dialog_y2 0.75 x 950 = 712.5.
  EXPECT_FLOAT_EQ(s.menu_left, 798.0f);
  EXPECT_FLOAT_EQ(s.menu_width, 152.0f);
  EXPECT_FLOAT_EQ(s.work_right, 798.0f - 155.04f);
  EXPECT_FLOAT_EQ(s.axes_cx, 798.0f - 76.76f);
  EXPECT_FLOAT_EQ(s.axes_y1, 798.0f);
  EXPECT_FLOAT_EQ(s.message_x1, 180.5f);
  EXPECT_FLOAT_EQ(s.message_y2, 570.0f);
  EXPECT_FLOAT_EQ(s.view_x2, 598.5f - 14.84375f);
  EXPECT_FLOAT_EQ(s.dialog_y2, 712.5f);
  // The layout font height is 2 x 0.013 x 950 = 24.7 and the character width 0.35 x 24.7 = 8.645.
  EXPECT_FLOAT_EQ(s.font_height, 24.7f);
  EXPECT_FLOAT_EQ(s.char_width, 8.645f);
  EXPECT_EQ(g.roles.message_text, 0);
  EXPECT_EQ(g.roles.dialog_outline, 4);
  // no_colour is -1, outside every palette index.
  EXPECT_EQ(g.roles.no_colour, -1);
  // The cleared screen is white.
  EXPECT_EQ(p.pixel(300, 200), 0);
  EXPECT_EQ(p.snapshot().palette()[0], platform::rgb(255, 255, 255));
}

// A copy carries the current value and then counts on its own: the copy's next gives 3 while the
// original stays at 2.
TEST(PlotStart, DumpCounterHandsOutEachNumberOnce) {
  DumpCounter c;
  EXPECT_EQ(c.next(), 1);
  EXPECT_EQ(c.next(), 2);
  DumpCounter copy = c;
  EXPECT_EQ(copy.next(), 3);
  EXPECT_EQ(c.value(), 2);
}

// The headless clock records whole seconds waited.
TEST(Waits, WaitSecondsMovesTheClockByWholeSeconds) {
  HeadlessPlatform p;
  Graphics g(p, ProgramKind::engine);
  wait_seconds(g, 3);
  EXPECT_EQ(p.waited_seconds(), 3);
  // A wait of zero still moves the clock one second, so the total goes from 3 to 4.
  wait_seconds(g, 0);  // at least one change of the seconds field
  EXPECT_EQ(p.waited_seconds(), 4);
}

}  // namespace
}  // namespace zandor::toolkit
