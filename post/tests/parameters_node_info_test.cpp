// The display parameters' dialogs and the node information command, driven
// through scripted picks and keys.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "zandor/common/testing/test_paths.h"
#include "zandor/post/testing/post_screen.h"
#include "zandor/post/testing/post_script.h"
#include "zandor/post/display_parameters.h"
#include "zandor/post/post_commands.h"
#include "zandor/post/post_main.h"
#include "zandor/post/unplot_commands.h"

namespace zandor::post {
namespace {

using testing::PostScript;
using testing::Screen;

int times_drawn(const Screen& s, std::string_view text) {
  int n = 0;
  for (const auto& e : s.texts()) n += e.text.find(text) != std::string::npos;
  return n;
}

// Each case: its start, the script after the parameter box, the check.
struct ParamCase {
  const char* what;
  int colours;
  int box;
  std::function<void(DisplayState&)> start;
  std::function<void(PostScript&)> script;
  std::function<void(const Screen&)> check;
};

TEST(DisplayParameters, OneDialogEach) {
  const std::vector<ParamCase> cases{
      {"element size: 0.05 and 0.6 refused, 0.1 taken", 256, 2, [](DisplayState&) {},
       [](PostScript& p) {
         p.row(1, 4);  // node: cancel
         p.row(2, 4);  // element: change
         p.type("0.05");
         p.type("0.6");
         p.type("0.1");
       },
       [](const Screen& s) {
         EXPECT_FLOAT_EQ(s.ds.element_label_size, 0.1F);
         EXPECT_FLOAT_EQ(s.ds.node_label_size, -0.13F);
         EXPECT_EQ(times_drawn(s, "(0.1 to 0.5 inches):  "), 3);
       }},
      {"element size 0.5 taken", 256, 2, [](DisplayState&) {},
       [](PostScript& p) {
         p.row(1, 4);
         p.row(2, 4);
         p.type("0.5");
       },
       [](const Screen& s) { EXPECT_FLOAT_EQ(s.ds.element_label_size, 0.5F); }},
      {"node size: none twice keeps it hidden", 256, 2, [](DisplayState& ds) { ds.node_label_size = 0.3F; },
       [](PostScript& p) {
         p.row(3, 4);
         p.row(1, 4);
         p.param_box(2);
         p.row(3, 4);
         p.row(1, 4);
       },
       [](const Screen& s) { EXPECT_FLOAT_EQ(s.ds.node_label_size, -0.3F); }},
      {"element size: none, then defalt shows 0.17", 256, 2, [](DisplayState& ds) { ds.element_label_size = 0.3F; },
       [](PostScript& p) {
         p.row(1, 4);
         p.row(3, 4);
       },
       [](const Screen& s) { EXPECT_FLOAT_EQ(s.ds.element_label_size, -0.3F); }},
      {"segments: fwd three times ends on 14 to 20", 256, 3, [](DisplayState&) {},
       [](PostScript& p) {
         p.change();
         p.forward();
         p.forward();
         p.forward();
         p.page_number(1);
       },
       [](const Screen& s) {
         EXPECT_EQ(s.ds.frame_segments, 14);
         // The pages shown: 1-7, 8-14, 14-20, 14-20.
         EXPECT_EQ(times_drawn(s, "  8"), 1);
         EXPECT_EQ(times_drawn(s, " 20"), 2);
       }},
      {"segments: fwd once, 8", 256, 3, [](DisplayState&) {},
       [](PostScript& p) {
         p.change();
         p.forward();
         p.page_number(1);
       },
       [](const Screen& s) { EXPECT_EQ(s.ds.frame_segments, 8); }},
      {"contour colours: 16 colours page after 5-11 is 8-14; 12 stores 11", 16, 5, [](DisplayState&) {},
       [](PostScript& p) {
         p.change();
         p.forward();
         p.page_number(5);
       },
       [](const Screen& s) {
         EXPECT_EQ(s.ds.contour_colours, 11);
         // " 14" on the second page and in "Max. allowed is 14"; no 15.
         EXPECT_EQ(times_drawn(s, " 14"), 2);
         EXPECT_EQ(times_drawn(s, " 15"), 0);
       }},
      {"contour regions: 12 picked is 12 stored", 256, 7, [](DisplayState&) {},
       [](PostScript& p) {
         p.change();
         p.forward();
         p.page_number(1);
       },
       [](const Screen& s) { EXPECT_EQ(s.ds.contour_regions, 12); }},
      {"shrink: -1 refused, 100 gives 1.0", 256, 4, [](DisplayState&) {},
       [](PostScript& p) {
         p.change();
         p.type("-1");
         p.type("100");
       },
       [](const Screen& s) {
         EXPECT_FLOAT_EQ(s.ds.shrink_fraction, 1.0F);
         EXPECT_EQ(times_drawn(s, "Enter new percentage:"), 2);
       }},
      {"deflection: 5 per cent, shown as 3.000 before", 256, 1, [](DisplayState&) {},
       [](PostScript& p) {
         p.change();
         p.type("20");
         p.type("5");
         p.change();
         p.type("0.01");
       },
       [](const Screen& s) {
         EXPECT_FLOAT_EQ(s.ds.deflection_factor, 0.05F);
         EXPECT_FLOAT_EQ(s.ds.rotation_factor, 0.01F);
         EXPECT_EQ(times_drawn(s, "(% Maximum Dimension) is 3.000"), 1);
         EXPECT_EQ(times_drawn(s, "rotations is:0.0030"), 1);
       }},
      {"rotation: typed numbers read as the forms read them, hostile ones refused", 256, 1,
       [](DisplayState&) {},
       [](PostScript& p) {
         p.change();
         p.type("5");
         p.change();
         for (const char* t : {"", "abc", "nan", "inf", "1,5", "1e308", "-1e308",
                               "1234567890123456789012345678901234567890", "5e-4"})
           p.type(t);
       },
       [](const Screen& s) {
         // 5e-4 is inside 0.0001 to 10 and kept whole, not read as 5.
         EXPECT_FLOAT_EQ(s.ds.rotation_factor, 5.0e-4F);
         EXPECT_EQ(times_drawn(s, "Not a number: abc"), 1);
         EXPECT_EQ(times_drawn(s, "Not a number: nan"), 1);
         EXPECT_EQ(times_drawn(s, "Not a number: inf"), 1);
         EXPECT_EQ(times_drawn(s, "One value only, not 1,5"), 1);
         EXPECT_EQ(times_drawn(s, "Too large a number: 1e308"), 1);
         EXPECT_EQ(times_drawn(s, "Too large a number: -1e308"), 1);
         // 40 digits do not fit the 31 characters of the entry.
         EXPECT_EQ(times_drawn(s, "More characters typed than"), 1);
         // Asked again after each: the empty entry, seven refusals, then 5e-4.
         EXPECT_EQ(times_drawn(s, "(0.0001-10.0):"), 9);
       }},
      {"mesh nodes flipped twice", 256, 6, [](DisplayState&) {}, [](PostScript& p) { p.param_box(6); },
       [](const Screen& s) {
         EXPECT_EQ(s.ds.show_mesh_nodes, 1);
         EXPECT_EQ(times_drawn(s, "   NOT be displayed"), 1);
         EXPECT_EQ(s.p.waited_seconds(), 2);
       }},
      {"beam axes on, three seconds", 256, 8, [](DisplayState&) {}, [](PostScript&) {},
       [](const Screen& s) {
         EXPECT_EQ(s.ds.show_beam_axes, 1);
         EXPECT_EQ(s.p.waited_seconds(), 3);
       }},
  };
  for (const ParamCase& c : cases) {
    SCOPED_TRACE(c.what);
    Screen s(c.colours);
    c.start(s.ds);
    PostScript script(s.p, s.g, s.ds);
    script.param_box(c.box);
    c.script(script);
    script.param_box(9);
    s.p.clear_log();
    param_command(s.g, s.ds);
    EXPECT_EQ(s.p.script_left(), 0U);
    c.check(s);
  }
}

// A value refused at a prompt (out of range, no number, nothing typed) is
// answered in the command panel with the range, and the picture beside the
// panel stays: a square drawn left of the panel before the dialog is still
// there when the value is taken, and no text was drawn outside the panel.
TEST(DisplayParameters, RefusedValuesSayTheRangeAndKeepThePicture) {
  struct Case {
    const char* what;
    const char* typed;
    const char* first;
  };
  const Case cases[] = {
      {"a size of 5e-4", "5e-4", "Out of range: 0.0005"},
      {"a size of 0.6", "0.6", "Out of range: 0.6"},
      {"letters", "abc", "Not a number: abc"},
      {"nothing", "", "Nothing typed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Screen s(256);
    const float h = s.ds.world_height;
    // A palette index no text or panel of the dialog uses.
    toolkit::draw_rectangle(s.g, 0.1F * h, 0.5F * h, 0.2F * h, 0.6F * h, 200);
    const long square = s.count(200);
    ASSERT_GT(square, 100);
    PostScript script(s.p, s.g, s.ds);
    script.param_box(2);
    script.row(1, 4);  // node: cancel
    script.row(2, 4);  // element: change
    script.type(c.typed);
    script.type("0.2");
    script.param_box(9);
    s.p.clear_log();
    param_command(s.g, s.ds);
    EXPECT_EQ(s.p.script_left(), 0U);
    EXPECT_FLOAT_EQ(s.ds.element_label_size, 0.2F);
    EXPECT_EQ(times_drawn(s, c.first), 1);
    EXPECT_EQ(times_drawn(s, "Enter a value from 0.1 to 0.5"), 1);
    EXPECT_EQ(s.count(200), square) << "the picture was cleared";
    for (const auto& e : s.texts())
      if (e.text.find("Enter a value") != std::string::npos) EXPECT_GE(e.world_x, 0.5F * h) << "inside the panel";
  }
}

TEST(DisplayParameters, NoneTwiceThenDefaltAndTheShownValues) {
  Screen s(16);
  PostScript script(s.p, s.g, s.ds);
  s.ds.element_label_size = 0.3F;
  for (int k = 0; k < 2; ++k) {
    script.param_box(2);
    script.row(1, 4);
    script.row(3, 4);
  }
  script.param_box(2);
  script.row(1, 4);
  script.row(4, 4);
  // Contour colours: 9 picked (8 stored), then the dialog shows 9.
  script.param_box(5);
  script.change();
  script.forward();
  script.page_number(2);
  script.param_box(5);
  script.cancel();
  // Regions: 13 picked is 13 shown.
  script.param_box(7);
  script.change();
  script.forward();
  script.page_number(2);
  script.param_box(7);
  script.cancel();
  script.param_box(9);
  param_command(s.g, s.ds);
  EXPECT_FLOAT_EQ(s.ds.element_label_size, 0.17F);
  EXPECT_EQ(times_drawn(s, "size is-0.30(approx)"), 2);
  EXPECT_EQ(s.ds.contour_colours, 8);
  EXPECT_EQ(times_drawn(s, "colors defined is  9"), 1);
  EXPECT_EQ(s.ds.contour_regions, 13);
  EXPECT_EQ(times_drawn(s, "lines defined is 13"), 1);
}

// Two nodes in memory: node 1 restrained, node 2 free, one load case.
struct NodeRun {
  std::vector<float> sxy{100.0F, 400.0F, 200.0F, 600.0F};  // x of 1, 2; y of 1, 2
  std::vector<float> pxyz{0.0F, 12.7F, 0.0F, -3.0F, 0.0F, -120.0F};
  std::vector<int> pid{0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6};
  std::vector<float> disp{0.0F, 0.5F, 0.0F, -0.25F, 0.0F, 0.0F, 0.0F, 0.001F, 0.0F, 0.0F, 0.0F, 0.0F};
  NodeInfoInput input(bool with_case, ResultUnits units = {}) const {
    return NodeInfoInput{sxy, pxyz, pid, 2, 6, with_case ? std::span<const float>(disp) : std::span<const float>(),
                         units};
  }
};

TEST(NodeInformation, PicksWithinFivePlotUnits) {
  NodeRun r;
  Screen s;
  DisplayState& ds = s.ds;
  struct Case {
    float x, y;
    int node;
  };
  for (const Case& c : {Case{403.0F, 597.0F, 2}, Case{395.0F, 605.0F, 2}, Case{406.0F, 600.0F, 0},
                        Case{100.0F, 200.0F, 1}, Case{250.0F, 400.0F, 0}})
    EXPECT_EQ(find_picked_node(ds, r.input(false), c.x, c.y), c.node) << c.x << " " << c.y;
  // Two nodes within reach: the lower number.
  r.sxy = {400.0F, 402.0F, 600.0F, 601.0F};
  EXPECT_EQ(find_picked_node(ds, r.input(false), 401.0F, 600.0F), 1);
  // Zoomed in on (300, 500) - (500, 700): scale 4.75, node 2 at plot
  // (100 x 4.75, 100 x 4.75); 5 plot units are a little over one world unit.
  r.sxy = {100.0F, 400.0F, 200.0F, 600.0F};
  ds.zoom.current_window = {300.0F, 500.0F, 500.0F, 700.0F};
  ds.zoom.zoom_scale = 4.75F;
  EXPECT_EQ(find_picked_node(ds, r.input(false), 475.0F + 4.0F, 475.0F - 4.0F), 2);
  EXPECT_EQ(find_picked_node(ds, r.input(false), 475.0F + 6.0F, 475.0F), 0);
}

TEST(NodeInformation, LinesOfANodeWithAndWithoutACase) {
  NodeRun r;
  const std::vector<std::string> bare = node_info_lines(r.input(false), 2);
  const std::vector<std::string> expected_bare{
      "NODE FOUND =       2                    ",
      "DOF= R  R  R  R  R  R                   ",
      "Coordinates:                            ",
      "X=     12.70 Y=    -3.000 Z=    -120.0  ",
  };
  EXPECT_EQ(bare, expected_bare) << "no unit named when the run's units are not known";
  const std::vector<std::string> full = node_info_lines(r.input(true), 1);
  ASSERT_EQ(full.size(), 8U);
  EXPECT_EQ(full[1], "DOF= F  F  F  F  F  F                   ");
  EXPECT_EQ(full[4], "Translations are:                       ");
  EXPECT_EQ(full[5], "X=     0.000 Y=     0.000 Z=     0.000  ");
  const std::vector<std::string> moved = node_info_lines(r.input(true), 2);
  EXPECT_EQ(moved[5], "X=    0.5000 Y=   -0.2500 Z=     0.000  ");
  EXPECT_EQ(moved[6], "Rotations are:                          ");
  EXPECT_EQ(moved[7], "X=  0.001000 Y=     0.000 Z=     0.000  ");
  // Four significant digits in ten columns, the widest values included.
  NodeRun wide;
  wide.pxyz[1] = -1.23456e-5F;
  wide.pxyz[3] = 0.0912345F;
  wide.pxyz[5] = -98765.4F;
  EXPECT_EQ(node_info_lines(wide.input(false), 2)[3], "X=-1.235E-05 Y=   0.09123 Z=-9.877E+04  ");
}

// Each heading names the unit of the values under it, as the run's report
// names it: option 3 computes in inches, so its coordinates and
// translations come in inches whatever its input was in.
TEST(NodeInformation, HeadingsNameTheRunsUnits) {
  struct Case {
    int units_option;
    const char* coordinates;
    const char* translations;
  } cases[] = {
      {0, "Coordinates (in):", "Translations are (in):"},
      {1, "Coordinates (M):", "Translations are (M):"},
      {2, "Coordinates (mm):", "Translations are (mm):"},
      {3, "Coordinates (in):", "Translations are (in):"},
  };
  NodeRun r;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units_option);
    const std::vector<std::string> lines = node_info_lines(r.input(true, result_units(c.units_option)), 2);
    ASSERT_EQ(lines.size(), 8U);
    auto padded = [](std::string s) {
      s.resize(40, ' ');
      return s;
    };
    EXPECT_EQ(lines[2], padded(c.coordinates));
    EXPECT_EQ(lines[4], padded(c.translations));
    EXPECT_EQ(lines[6], padded("Rotations are (rad):"));
    EXPECT_EQ(lines[3], "X=     12.70 Y=    -3.000 Z=    -120.0  ") << "the values as the file holds them";
  }
}

TEST(NodeInformation, ScriptedPicksPrintAndMenu) {
  NodeRun r;
  Screen s;
  const std::filesystem::path dir = test_temp_path("zandor_post_node_info");
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  PostDumpLink dumps;
  dumps.set_names(dir.string(), "job");
  PostScript script(s.p, s.g, s.ds);
  script.click(402.0F, 601.0F);  // node 2
  script.click(250.0F, 400.0F);  // nothing
  script.row(2, 2);              // PRINT
  script.row(1, 2);              // MENU
  post_show_node_info(s.g, s.ds, r.input(true), &dumps);
  EXPECT_EQ(times_drawn(s, "CLICK MOUSE ON NODE FOR NODAL INFORMATION"), 1);
  EXPECT_EQ(times_drawn(s, "NODE FOUND =       2"), 1);
  EXPECT_EQ(times_drawn(s, "NODE FOUND ="), 1);
  EXPECT_EQ(times_drawn(s, "X=    0.5000 Y=   -0.2500"), 1);
  EXPECT_TRUE(std::filesystem::exists(dir / "job_1.bmp"));
  std::filesystem::remove_all(dir);
}

TEST(NodeInformation, TheLinesStayInsideThePanelClearOfTheMenuColumn) {
  // The panel ends at 0.87 H, the menu column starts at 0.875 H: the title
  // and the node's 40-column lines must not run on into it.
  NodeRun r;
  Screen s;
  PostScript script(s.p, s.g, s.ds);
  script.click(402.0F, 601.0F);  // node 2; the panel then waits for a pick
  EXPECT_THROW(post_show_node_info(s.g, s.ds, r.input(true), nullptr), platform::InputExhausted);
  ASSERT_EQ(times_drawn(s, "NODE FOUND =       2"), 1);
  const PanelRect p = command_panel(s.ds);
  const platform::Raster raster = s.p.snapshot();
  const int beyond = s.px(p.x2) + 1;
  const int top = s.py(p.y2) + 1, bottom = s.py(p.y1) - 1;
  int stray = 0;
  for (int y = top; y <= bottom; ++y)
    for (int x = beyond; x < raster.width(); ++x) stray += raster.at(x, y) != 0;
  EXPECT_EQ(stray, 0) << "text drawn past the panel's right edge";
}

}  // namespace
}  // namespace zandor::post
