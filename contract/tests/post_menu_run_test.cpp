// The post-processor's menu commands over a run's result files written
// through the engine's own writers (post_run_fixture.h): scripted picks,
// then the display record, the drawn texts and the raster.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

#include "post_run_fixture.h"
#include "zandor/post/testing/post_screen.h"
#include "zandor/post/testing/post_script.h"
#include "zandor/post/post_commands.h"
#include "zandor/post/post_main.h"

namespace zandor::post {
namespace {

namespace fs = std::filesystem;
using testing::PostScript;
using testing::Screen;

// Sets up one run per test: it writes the run's result files into a folder of its own, can take
// one of them away, reads the run as the post-processor does, and ties the session to a dump link
// and a scripted screen. The destructor removes the folder.
struct MenuRun {
  fs::path dir;
  Screen screen;
  std::optional<PostSession> s;
  std::optional<PostScript> script;
  PostDumpLink dumps;

  MenuRun(const std::string& what, const testing::Options& o, const char* drop = nullptr) {
    // The process id and `what` keep the folders of parallel test processes, and of two runs in
    // one test, apart. The remove_all clears whatever an earlier aborted run left behind.
    dir = fs::temp_directory_path() / ("zandor_post_menu_" + std::to_string(::getpid()) + "_" + what);
    fs::remove_all(dir);
    fs::create_directories(dir);
    testing::write_run(dir, o);
    // `drop` is an extension: "STR", for example, removes pier.STR so that the run is read with
    // that result file missing.
    if (drop != nullptr) fs::remove(dir / (std::string("pier.") + drop));
    StartupResult r = read_plot_run(split_plot_path((dir / "pier.PLF").string()));
    // If the reader refuses the run, std::get on the next line throws std::bad_variant_access.
    EXPECT_TRUE(std::holds_alternative<PlotRun>(r));
    s.emplace(PostSession{screen.g, screen.ds, std::move(std::get<PlotRun>(r))});
    dumps.set_names(s->run.names.directory, s->run.names.base_name);
    s->dumps = &dumps;
    // The script is made after the session because it takes the session's display state.
    script.emplace(screen.p, screen.g, s->ds);
  }
  ~MenuRun() { fs::remove_all(dir); }
  // Counts the drawn texts that contain `text`. A text that holds it twice still counts once.
  int times_drawn(std::string_view text) const {
    int n = 0;
    for (const auto& e : screen.texts()) n += e.text.find(text) != std::string::npos;
    return n;
  }
  // screen_positions holds every node's x first and then every y, with node_count between the two
  // halves. For node 12, x is at index 11 and y at 11 + node_count.
  float sx(int node) const { return s->run.work.screen_positions[static_cast<std::size_t>(node - 1)]; }
  float sy(int node) const {
    return s->run.work.screen_positions[static_cast<std::size_t>(node - 1 + s->run.node_count)];
  }
};

TEST(PostMenuRun, MomentsMissingWhileAxialForcesWork) {
  testing::Options o;
  o.mom_header = false;
  MenuRun m("moments", o);
  // Case 2 is the current case. Since the moment header is left out, box 10 prints one refusal,
  // leaves show_moment off and waits one second, while box 9 (axial) still reads its values.
  m.s->ds.current_load_case = 2;
  m.script->main_box(10);
  post_main_menu(*m.s);
  EXPECT_EQ(m.times_drawn("MOMENTS CAN NOT BE PLOTTED"), 1);
  EXPECT_FALSE(m.s->ds.show_moment);
  EXPECT_EQ(m.screen.p.waited_seconds(), 1);
  m.script->main_box(9);
  post_main_menu(*m.s);
  ASSERT_TRUE(m.s->ds.show_axial);
  // The record of case 2: 3 frames and 16 pile elements, the frames first,
  // then the piles.
  const auto& values = m.s->plot_values.member_values;
  // 19 = 3 frames + 16 pile elements.
  ASSERT_EQ(values.size(), 19u);
  for (int k = 1; k <= 3; ++k) EXPECT_FLOAT_EQ(values[static_cast<std::size_t>(k - 1)], testing::frame_axial(2, k));
  // The first pile element's value follows right after the three frame values, at index 3.
  EXPECT_FLOAT_EQ(values[3], testing::pile_axial(2, 1));
  EXPECT_EQ(m.times_drawn("AXIAL STRESS CAN NOT BE PLOTTED"), 0);
}

// No case is chosen here, so each of the two commands prints the same error once, which makes two
// in all.
TEST(PostMenuRun, AxialAndMomentWithoutACaseAskForOne) {
  MenuRun m("nocase", testing::Options{});
  m.script->main_box(9);
  post_main_menu(*m.s);
  m.script->main_box(10);
  post_main_menu(*m.s);
  EXPECT_EQ(m.times_drawn("ERROR - LOAD CASE HAS NOT"), 2);
  EXPECT_FALSE(m.s->ds.show_axial);
  EXPECT_FALSE(m.s->ds.show_moment);
}

TEST(PostMenuRun, ContoursOfTheCapStressesAndWithoutCap) {
  MenuRun m("stress", testing::Options{});
  m.s->ds.current_load_case = 2;
  m.script->main_box(8);
  m.script->row(1, 2);
  m.script->column(3, 9);  // " Plate - Mxy "
  post_main_menu(*m.s);
  ASSERT_TRUE(m.s->ds.show_stress_contours);
  EXPECT_EQ(m.s->contour_caption, "Plate - Mxy (Kip-ft per ft)");  // the run's units option 3
  for (int q = 0; q < 8; ++q)
    EXPECT_FLOAT_EQ(m.s->plot_values.stress_contour[static_cast<std::size_t>(q)], testing::stress(2, 2, q));

  testing::Options piles;
  piles.structure = false;
  // This second run has a different `what`, so its folder does not clash with the first run's, and
  // both exist at the same time.
  MenuRun bare("nocap", piles);
  bare.s->ds.current_load_case = 1;
  bare.script->main_box(8);
  post_main_menu(*bare.s);
  EXPECT_EQ(bare.times_drawn("ERROR - NO CAP ELEMENTS TO PLOT"), 1);
  EXPECT_FALSE(bare.s->ds.show_stress_contours);
}

TEST(PostMenuRun, StressFileMissingStillGivesDisplacementContours) {
  // With pier.STR gone the run still has cap shells. Only the stress contours are refused, and the
  // displacement contours are read from the plot file.
  MenuRun m("nostr", testing::Options{}, "STR");
  ASSERT_GT(m.s->run.kind_counts[ElementKind::cap_shell], 0);
  m.s->ds.current_load_case = 2;
  m.script->main_box(8);
  m.script->row(1, 2);
  m.script->column(1, 9);
  post_main_menu(*m.s);
  EXPECT_EQ(m.times_drawn("STRESSES CAN NOT BE PLOTTED"), 1);
  EXPECT_FALSE(m.s->ds.show_stress_contours);
  m.script->main_box(8);
  m.script->row(2, 2);
  m.script->column(1, 7);  // x translation
  post_main_menu(*m.s);
  ASSERT_TRUE(m.s->ds.show_displacement_contours);
  // Each of the 12 nodes carries the plot file's component 0 for case 2.
  for (int node = 1; node <= 12; ++node)
    EXPECT_FLOAT_EQ(m.s->plot_values.node_contour[static_cast<std::size_t>(node - 1)], testing::plf_value(2, node, 0));
}

TEST(PostMenuRun, NodeInformationShowsThePlotFileValues) {
  MenuRun m("info", testing::Options{});
  m.s->ds.current_load_case = 2;
  // This pass fills screen_positions, so sx and sy below are valid. clearing the log then makes
  // the counts see only this command's texts.
  main_loop_pass(*m.s, [](PostSession&) {});
  m.screen.p.clear_log();
  // The pier's top (node 12): its z translation is restrained.
  m.script->main_box(13);
  m.script->click(m.sx(12) + 3.0F, m.sy(12) - 2.0F);
  m.script->click(m.sx(12) + 40.0F, m.sy(12) + 40.0F);
  m.script->row(2, 2);  // PRINT
  m.script->row(1, 2);  // MENU
  m.script->main_box(4);
  post_main_menu(*m.s);
  // Zero left means every queued click and box was used up by the command.
  EXPECT_EQ(m.screen.p.script_left(), 0U);
  EXPECT_EQ(m.times_drawn("NODE FOUND ="), 1);
  EXPECT_EQ(m.times_drawn("NODE FOUND =      12"), 1);
  EXPECT_EQ(m.times_drawn("DOF= R  R  F  R  R  R"), 1);
  EXPECT_EQ(m.times_drawn("X=     30.00 Y=     24.00 Z=    -132.0"), 1);
  // Case 2: 200 + 12 + 0.125 j for the six components, to four digits (a
  // tie, such as 212.125, to the even last digit).
  EXPECT_EQ(m.times_drawn("X=     212.0 Y=     212.1 Z=     212.2"), 1);
  // The same formula gives 212.375 → 212.4 and 212.625 → 212.6, a tie that goes to the even digit.
  EXPECT_EQ(m.times_drawn("X=     212.4 Y=     212.5 Z=     212.6"), 1);
  // PRINT writes the picture as the run's base name with "_1".
  EXPECT_TRUE(fs::exists(m.dir / "pier_1.bmp"));
}

TEST(PostMenuRun, UnplotAllPilesLeavesNoPilePixel) {
  MenuRun m("unplot", testing::Options{});
  main_loop_pass(*m.s, [](PostSession&) {});
  // The red index is taken before the piles are unplotted, so it can be compared after the redraw.
  const int red = m.screen.red();
  // The middles of the pile elements below the top ones (the top ones end
  // at the heads, under the cap's outline).
  std::vector<std::pair<float, float>> middles;
  // A pile element whose two nodes both number above the model nodes lies wholly below the pile
  // heads.
  const int nnode = m.s->run.model_node_count;
  for (const ElementRow& row : m.s->run.work.elements)
    if (row.kind == ElementKind::pile && row.node_i() > nnode && row.node_j() > nnode)
      middles.emplace_back(0.5F * (m.sx(row.node_i()) + m.sx(row.node_j())),
                           0.5F * (m.sy(row.node_i()) + m.sy(row.node_j())));
  ASSERT_FALSE(middles.empty());
  // The check looks up to 2 pixels around each middle.
  for (const auto& [x, y] : middles) EXPECT_TRUE(m.screen.colour_near(x, y, red, 2));
  m.script->main_box(7);
  m.script->column(1, 5);  // "3-D Piles        "
  m.script->column(2, 6);  // "   unplot all    "
  m.script->column(6, 6);
  m.script->main_box(4);
  post_main_menu(*m.s);
  // A second pass redraws the picture without the unplotted piles.
  main_loop_pass(*m.s, [](PostSession&) {});
  for (const ElementRow& row : m.s->run.work.elements) {
    if (row.kind == ElementKind::pile) {
      // Unplotting is recorded as a negative element number.
      EXPECT_LT(row.number, 0);
    }
  }
  for (const auto& [x, y] : middles) EXPECT_FALSE(m.screen.colour_near(x, y, red, 2)) << x << " " << y;
}

// Runs the whole program headless. The pushed file answers the file prompt, and the pushed click
// lands on box 15 of the main menu column.
TEST(PostMenuRun, QuitEndsTheProgramWithStatusZero) {
  const fs::path dir = fs::temp_directory_path() / ("zandor_post_menu_quit_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  testing::write_run(dir, testing::Options{});
  Screen where;  // the same screen size: its transform places the click
  platform::HeadlessPlatform p(testing::screen_options(256));
  p.push_file((dir / "pier.PLF").string());
  const PlanePoint quit = box_centre(main_menu_column(where.ds), 15);
  p.push_click(where.px(quit.x), where.py(quit.y));
  PostDumpLink dumps;
  EXPECT_EQ(post_main(p, dumps), 0);
  // Both the file and the click were used up before the program returned 0.
  EXPECT_EQ(p.script_left(), 0U);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace zandor::post
