// The post-processor's picture of the column of examples/single_pile.in
// (run by the engine) and of the held cantilever of post_picture_fixture.h.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "example_run.h"
#include "post_picture_fixture.h"
#include "zandor/platform/headless.h"
#include "zandor/platform/run_program.h"
#include "zandor/post/plot_run.h"
#include "zandor/post/post_drawing.h"
#include "zandor/post/post_main.h"

namespace zandor::post {
namespace {

namespace fs = std::filesystem;

struct Folder {
  fs::path dir;
  explicit Folder(const std::string& what) {
    dir = fs::temp_directory_path() / ("post_picture_" + std::to_string(::getpid()) + "_" + what);
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~Folder() { fs::remove_all(dir); }
};

using namespace zandor::post::testing;

// The example column (a pile 240 long, its head 60 above the ground, 11
// nodes, 10 kips along X at the head) run by the engine as "job": its plot
// file.
fs::path run_column(const fs::path& dir) {
  EXPECT_EQ(zandor::testing::run_example(dir, "single_pile.in", "job"), 0);
  return dir / "job.PLF";
}

constexpr std::array<float, 9> kZxView{1, 0, 0, 0, 0, 1, 0, -1, 0};

struct Picture {
  platform::HeadlessPlatform p{[] {
    platform::HeadlessOptions o;
    o.start_time = platform::LocalDateTime{2026, 12, 13, 10, 0, 0, 0};
    return o;
  }()};
  toolkit::Graphics g{p, toolkit::ProgramKind::post_processor};
  std::optional<PostSession> s;

  explicit Picture(const fs::path& plf) {
    DisplayState ds;
    EXPECT_FALSE(post_init_display(g, ds, 51));
    StartupResult r = read_plot_run(split_plot_path(plf.string()));
    EXPECT_TRUE(std::holds_alternative<PlotRun>(r));
    s.emplace(PostSession{g, ds, std::move(std::get<PlotRun>(r))});
    // What the view command's "Z-X Plane" and "  plot   " with case 1 set.
    s->ds.view_matrix = kZxView;
    s->ds.show_deflected = true;
    s->ds.current_load_case = 1;
    s->ds.geometry_line_style = -1;
    main_loop_pass(*s, [](PostSession&) {});
  }
  float sx(int node) const { return s->run.work.screen_positions[static_cast<std::size_t>(node - 1)]; }
  float sy(int node) const {
    return s->run.work.screen_positions[static_cast<std::size_t>(node - 1 + s->run.node_count)];
  }
  int green() const { return colour_index_of("GREEN", s->ds.colour_count); }
  bool colour_near(float wx, float wy, int colour, int r = 1) const {
    const int px = toolkit::world_to_device_x(g, wx), py = toolkit::world_to_device_y(g, wy);
    for (int dx = -r; dx <= r; ++dx)
      for (int dy = -r; dy <= r; ++dy)
        if (p.pixel(px + dx, py + dy) == colour) return true;
    return false;
  }
};

TEST(PostPicture, ColumnOnOnePileInTheZxPlane) {
  Folder f("column");
  Picture pic(run_column(f.dir));
  ASSERT_EQ(pic.s->run.node_count, kNpp);
  // The head (node 1) is the highest point, the tip (the last pile node) the
  // lowest: 0.76 and 0.065 of 950 (the room above the caption lines).
  EXPECT_NEAR(pic.sy(1), 0.76F * 950.0F, 1e-3);
  EXPECT_NEAR(pic.sy(kNpp), 0.065F * 950.0F, 1e-3);
  // The top's deflection is the largest: drawn 0.03 of 950 to the right.
  EXPECT_TRUE(pic.colour_near(pic.sx(1) + 28.5F, 722.0F, pic.green()));
  EXPECT_FALSE(pic.colour_near(pic.sx(1) + 14.0F, 722.0F, pic.green()));
  // The title of the run closes the pass.
  bool title = false;
  for (const auto& e : pic.p.log()) title = title || (e.kind == platform::LogKind::text && e.text.rfind("job  Dec. 13,2026", 0) == 0);
  EXPECT_TRUE(title);
}

TEST(PostPicture, HeldCantileverMiddleAtFiveSixteenthsOfItsTop) {
  Folder f("cantilever");
  Picture pic(write_run(f.dir, true));
  // Node 2 is the top; node 1 the held base (the pile head).
  const float top_offset = 28.5F;
  const float mid_x = pic.sx(1) + 5.0F / 16.0F * top_offset;
  const float mid_y = 0.5F * (pic.sy(1) + pic.sy(2));
  // One pixel is 1.5 world units across: the middle lies within a pixel of
  // 5/16 of the top's offset, and clear of the chord's 1/2.
  EXPECT_TRUE(pic.colour_near(mid_x, mid_y, pic.green(), 1));
  EXPECT_FALSE(pic.colour_near(pic.sx(1) + 0.5F * top_offset, mid_y, pic.green(), 1));
  EXPECT_TRUE(pic.colour_near(pic.sx(2) + top_offset, pic.sy(2), pic.green(), 1));
}

TEST(PostPicture, TheProgramOpensTheRunDrawsItAndQuits) {
  Folder f("program");
  const fs::path plf = run_column(f.dir);
  platform::HeadlessOptions o;
  o.start_time = platform::LocalDateTime{2026, 12, 13, 10, 0, 0, 0};
  platform::HeadlessPlatform p(o);
  p.push_file(plf.string());
  PostDumpLink dumps;
  // "  quit   " is the highest of the 15 boxes of the column at the right:
  // the point (0.94 H, 0.97 H) on the default 632 x 448 graphics area.
  p.push_click(static_cast<int>(0.94 * 631), static_cast<int>(0.03 * 447));
  EXPECT_EQ(platform::run_program(p, zandor_plot_setup(dumps)), 0);
  bool title = false, menu = false;
  for (const auto& e : p.log()) {
    title = title || (e.kind == platform::LogKind::text && e.text.rfind("job  Dec. 13,2026", 0) == 0);
    menu = menu || (e.kind == platform::LogKind::text && e.text.rfind("  quit   ", 0) == 0);
  }
  EXPECT_TRUE(title);
  EXPECT_TRUE(menu);
}

}  // namespace
}  // namespace zandor::post
