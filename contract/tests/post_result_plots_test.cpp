// The post-processor's member and contour plots drawn by its main loop from
// result files written through the engine's own writers (post_run_fixture.h:
// a pier on a 2 x 2 pile group with one cap cell; the engine's own runs do
// not yet write the per-case records the plots need). Colours are read from
// the headless raster, labels from its drawn-text log.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "post_run_fixture.h"
#include "zandor/common/testing/test_paths.h"
#include "zandor/platform/headless.h"
#include "zandor/post/contour_plots.h"
#include "zandor/post/member_plots.h"
#include "zandor/post/post_commands.h"
#include "zandor/post/post_main.h"
#include "zandor/post/result_caches.h"

namespace zandor::post {
namespace {

namespace fs = std::filesystem;

// A fresh folder of the test's own, removed when the test ends.
class TempDir {
 public:
  explicit TempDir(std::string_view name) : path_(test_temp_path(name)) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

PlotRun read_run(const fs::path& dir) {
  StartupResult r = read_plot_run(split_plot_path((dir / "pier.PLF").string()));
  EXPECT_TRUE(std::holds_alternative<PlotRun>(r));
  return std::move(std::get<PlotRun>(r));
}

platform::HeadlessOptions screen_options() {
  platform::HeadlessOptions o;
  o.display_colours = 256;
  o.start_time = platform::LocalDateTime{2026, 12, 13, 10, 0, 0, 0};
  return o;
}

// The run on a headless screen with load case 1 current; draw() is one pass
// of the main loop, its menu left out.
struct Picture {
  platform::HeadlessPlatform p{screen_options()};
  toolkit::Graphics g{p, toolkit::ProgramKind::post_processor};
  std::optional<PostSession> s;
  explicit Picture(PlotRun run) {
    DisplayState ds;
    post_init_display(g, ds, 51);
    s.emplace(PostSession{g, ds, std::move(run)});
    s->ds.current_load_case = 1;
  }
  void draw() {
    p.clear_log();
    main_loop_pass(*s, [](PostSession&) {});
  }
  float sx(int node) const { return s->run.work.screen_positions[static_cast<std::size_t>(node - 1)]; }
  float sy(int node) const {
    return s->run.work.screen_positions[static_cast<std::size_t>(s->run.node_count + node - 1)];
  }
  int at(float x, float y) const {
    return p.pixel(toolkit::world_to_device_x(g, x), toolkit::world_to_device_y(g, y));
  }
  // The colour at the middle of a member row.
  int member_colour(const ElementRow& row) const {
    return at(0.5F * (sx(row.node_i()) + sx(row.node_j())), 0.5F * (sy(row.node_i()) + sy(row.node_j())));
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const auto& e : p.log())
      if (e.kind == platform::LogKind::text) out.push_back(e.text);
    return out;
  }
  // The legend's box j from the right end of a bar of n boxes.
  int legend_box(int j, int n) const {
    const float w = s->ds.world_height, x0 = 0.07968F * w, bw = 0.6F * w;
    return at(x0 + bw - (static_cast<float>(j) + 0.5F) * bw / static_cast<float>(n), (0.92813F - 0.0125F) * w);
  }
};

bool has_text(const std::vector<std::string>& texts, const std::string& t) {
  return std::find(texts.begin(), texts.end(), t) != texts.end();
}

// Case 1 of the fixture: frames 11 (the connector, type 7, counted and not
// drawn), 12, 13; pile elements -(10 + k), k = 1 .. 16. The levels run from
// 13 down to -26.
TEST(PostResultPlots, AxialPlotOfTheRunThroughItsCommand) {
  TempDir dir("zandor_post_plots_axial");
  testing::write_run(dir.path(), {});
  Picture pic(read_run(dir.path()));
  select_axial_plot(*pic.s);
  ASSERT_TRUE(pic.s->ds.show_axial);
  pic.draw();
  const auto texts = pic.texts();
  // lo + k (hi - lo) / 3 over -26 .. 13.
  for (const char* label : {"-0.2600E+02", "-0.1300E+02", "0.0000E+00", "0.1300E+02"})
    EXPECT_TRUE(has_text(texts, label)) << label;
  const auto& elems = pic.s->run.work.elements;
  const ElementRow* top_frame = nullptr;
  const ElementRow* last_pile = nullptr;
  for (const ElementRow& r : elems) {
    if (r.kind == ElementKind::frame && r.number == 3) top_frame = &r;
    if (r.kind == ElementKind::pile) last_pile = &r;
  }
  ASSERT_TRUE(top_frame && last_pile);
  // The largest value in the rightmost box's colour (palette 1), the
  // smallest (-26, the last pile element) in the leftmost box's (205).
  EXPECT_EQ(pic.member_colour(*top_frame), 1);
  EXPECT_EQ(pic.legend_box(0, 8), 1);
  EXPECT_EQ(pic.member_colour(*last_pile), 205);
  EXPECT_EQ(pic.legend_box(7, 8), 205);
  EXPECT_TRUE(pic.s->ds.show_axial);
}

// Behind the interaction mode the main loop draws the moment plot of the
// current case in place of the model, and leaves the moment plot off.
TEST(PostResultPlots, MomentPlotBehindTheInteractionMode) {
  TempDir dir("zandor_post_plots_behind");
  testing::write_run(dir.path(), {});
  Picture pic(read_run(dir.path()));
  pic.s->menu_choice = 12;
  // The interaction mode then waits for a pick on that picture.
  EXPECT_THROW(pic.draw(), platform::InputExhausted);
  EXPECT_FALSE(pic.s->ds.show_moment);
  // Case 1 moments: frames 2 (10 + k), piles (1 + k) kip-feet after the
  // kip-inch conversion of units 3; the range holds zero, so the labels run
  // 0 .. 26 (the top frame) in thirds.
  const auto texts = pic.texts();
  for (const char* label : {"0.0000E+00", "0.8667E+01", "0.1733E+02", "0.2600E+02"})
    EXPECT_TRUE(has_text(texts, label)) << label;
  for (const ElementRow& r : pic.s->run.work.elements) {
    if (r.kind == ElementKind::frame && r.number == 3) {
      EXPECT_EQ(pic.member_colour(r), 1);
    }
  }
}

// The same moments written as a units-0 run (kip-inches throughout) and as
// a units-3 run (frames in kip-feet, piles in kip-inches): every member
// takes the same colour.
TEST(PostResultPlots, MomentColoursAgreeInBothUnitSystems) {
  const std::vector<double> frames_kip_in{120.0, -360.0, 600.0};
  std::vector<double> piles_kip_in;
  for (int k = 1; k <= 16; ++k) piles_kip_in.push_back(24.0 * (k - 8));
  std::vector<int> colours[2];
  int u = 0;
  for (int units : {0, 3}) {
    SCOPED_TRACE(units);
    TempDir dir(units == 0 ? "zandor_post_plots_units0" : "zandor_post_plots_units3");
    testing::Options o;
    o.units = units;
    testing::write_run(dir.path(), o);
    {
      auto mom = SequentialFile::open(dir.path() / "pier.MOM");
      write_mom_header(mom, 3);
      for (int c = 1; c <= testing::kCases; ++c) {
        AxlMomGroup f{AxlMomKind::pier_frames, {}};
        for (double m : frames_kip_in) f.values.push_back(units == 3 ? m / 12.0 : m);
        write_axl_mom_group(mom, f);
        write_axl_mom_group(mom, AxlMomGroup{AxlMomKind::pile_elements, piles_kip_in});
      }
      mom.close();
    }
    Picture pic(read_run(dir.path()));
    select_moment_plot(*pic.s);
    ASSERT_TRUE(pic.s->ds.show_moment);
    pic.draw();
    for (const ElementRow& r : pic.s->run.work.elements)
      if (r.kind == ElementKind::pile || r.kind == ElementKind::frame) colours[u].push_back(pic.member_colour(r));
    ++u;
  }
  EXPECT_EQ(colours[0], colours[1]);
  // 600 kip-in is the largest, -192 the smallest: the scale is in use.
  EXPECT_NE(std::count(colours[0].begin(), colours[0].end(), 1), 0);
  EXPECT_NE(std::count(colours[0].begin(), colours[0].end(), 205), 0);
}

// Mx over the cap cell (0 .. 60 by 0 .. 48) symmetric about x = 30 and
// rising with y, written as the engine's STR record of each case.
float mx_at(float x, float y) { return 100.0F - (x - 30.0F) * (x - 30.0F) / 10.0F + y; }

void write_symmetric_stresses(const fs::path& dir, const PlotRun& run) {
  const ElementRow* cap = nullptr;
  for (const ElementRow& r : run.work.elements)
    if (r.kind == ElementKind::cap_shell) cap = &r;
  ASSERT_TRUE(cap);
  const int nn = run.node_count;
  auto str = SequentialFile::open(dir / "pier.STR");
  for (int c = 1; c <= testing::kCases; ++c) {
    CapStressCase sc;
    for (int comp = 0; comp < 8; ++comp) {
      for (int slot = 1; slot <= 8; ++slot) {
        const auto n = static_cast<std::size_t>(cap->node(slot - 1) - 1);
        sc.values[static_cast<std::size_t>(comp)].push_back(
            mx_at(run.work.coordinates[n], run.work.coordinates[n + static_cast<std::size_t>(nn)]));
      }
    }
    write_cap_stress_case(str, sc);
  }
  str.close();
}

// Selects Mx of case 1 as the contour command does.
void select_mx(Picture& pic) {
  PostSession& s = *pic.s;
  std::vector<float>& values = s.plot_values.stress_contour;
  values.resize(static_cast<std::size_t>(s.run.stresses->record_length));
  auto levels = get_stress_component(values, *s.run.stresses, 0, 0, s.ds.contour_colours);
  ASSERT_TRUE(levels);
  s.ds.contour_levels = *levels;
  s.ds.show_stress_contours = true;
  s.contour_caption = " Plate - Mx  ";
}

// The screen point of a cap point (x, y): the cell is a parallelogram on
// the screen in any view, spanned from node 3 (0, 0) by nodes 4 (60, 0) and
// 1 (0, 48).
std::pair<float, float> cap_point(const Picture& pic, float x, float y) {
  const float u = x / 60.0F, v = y / 48.0F;
  return {pic.sx(3) + u * (pic.sx(4) - pic.sx(3)) + v * (pic.sx(1) - pic.sx(3)),
          pic.sy(3) + u * (pic.sy(4) - pic.sy(3)) + v * (pic.sy(1) - pic.sy(3))};
}

constexpr std::array<float, 9> kXyPlane{1, 0, 0, 0, -1, 0, 0, 0, -1};

TEST(PostResultPlots, StressContoursMirrorSymmetricAndZoomKeepsEachPoint) {
  TempDir dir("zandor_post_plots_stress");
  testing::write_run(dir.path(), {});
  write_symmetric_stresses(dir.path(), read_run(dir.path()));
  for (bool plane : {false, true}) {
    SCOPED_TRACE(plane ? "X-Y Plane" : "default view");
    Picture plain(read_run(dir.path()));
    if (plane) plain.s->ds.view_matrix = kXyPlane;
    // In the default view the cap is a parallelogram some 60 pixels
    // across, its cells a few pixels each: the mirror test samples their
    // centres, which the drawing's rounding to pixels keeps apart only at
    // the scale of the room from 0.02 of the world (no caption line below
    // it in this picture). The symmetry, not the room, is tested here.
    if (!plane) plain.s->ds.fit_bottom = plain.s->ds.fit_margin;
    select_mx(plain);
    plain.draw();
    EXPECT_TRUE(has_text(plain.texts(), " Plate - Mx  , load case 1"));
    // Cell centres (12 cells a side) and their mirror images about x = 30.
    int band_one = 0;
    for (int i = 0; i < 6; ++i) {
      for (int j = 0; j < 12; ++j) {
        const float x = 2.5F + 5.0F * static_cast<float>(i), y = 2.0F + 4.0F * static_cast<float>(j);
        const auto [ax, ay] = cap_point(plain, x, y);
        const auto [bx, by] = cap_point(plain, 60.0F - x, y);
        EXPECT_EQ(plain.at(ax, ay), plain.at(bx, by)) << x << ", " << y;
        EXPECT_NE(plain.at(ax, ay), 0);
        band_one += plain.at(ax, ay) == plain.legend_box(0, plain.s->ds.contour_colours) ? 1 : 0;
      }
    }
    // The top band (the highest Mx, along x = 30 at the top edge) shows in
    // the rightmost box's colour.
    EXPECT_GT(band_one, 0);
    const auto [tx, ty] = cap_point(plain, 27.5F, 46.0F);
    EXPECT_EQ(plain.at(tx, ty), plain.legend_box(0, plain.s->ds.contour_colours));

    // Zoomed in on the cap's left edge, the window a quarter of the cap's
    // width across, so that the window's sides cut through cells: each
    // cell centre in the window keeps its colour, and the points off the
    // cap stay empty.
    Picture zoomed(read_run(dir.path()));
    if (plane) zoomed.s->ds.view_matrix = kXyPlane;
    if (!plane) zoomed.s->ds.fit_bottom = zoomed.s->ds.fit_margin;
    select_mx(zoomed);
    zoomed.draw();  // projects and fits
    const auto [cx, cy] = cap_point(zoomed, 5.0F, 24.0F);
    const float width = std::hypot(zoomed.sx(4) - zoomed.sx(3), zoomed.sy(4) - zoomed.sy(3));
    const float half = 0.125F * width;
    const float scale = zoomed.s->ds.world_height / (2.0F * half);
    toolkit::ModelViewState& z = zoomed.s->ds.zoom;
    z.zoom_scale = scale;
    z.current_window = {cx - half, cy - half, cx + half, cy + half};
    Picture again(read_run(dir.path()));
    again.s->ds = zoomed.s->ds;
    again.s->run.work.screen_positions = zoomed.s->run.work.screen_positions;
    again.s->ds.view_changed = false;
    select_mx(again);
    again.s->ds.show_contour_legend = 0;
    again.draw();
    auto plot_at = [&](float wx, float wy) {
      return again.at((wx - z.current_window.x_from) * scale, (wy - z.current_window.y_from) * scale);
    };
    auto in_window = [&, cx = cx, cy = cy](float wx, float wy) {
      return std::fabs(wx - cx) < 0.9F * half && std::fabs(wy - cy) < 0.9F * half;
    };
    int inside = 0, outside = 0;
    for (float x = 2.5F; x < 60.0F; x += 5.0F) {
      for (float y = 2.0F; y < 48.0F; y += 4.0F) {
        const auto [wx, wy] = cap_point(zoomed, x, y);
        if (!in_window(wx, wy)) continue;
        ++inside;
        EXPECT_EQ(plot_at(wx, wy), plain.at(wx, wy)) << x << ", " << y;
      }
    }
    for (float y = 2.0F; y < 48.0F; y += 4.0F) {
      const auto [ox, oy] = cap_point(zoomed, -1.0F, y);
      if (!in_window(ox, oy)) continue;
      ++outside;
      EXPECT_EQ(plot_at(ox, oy), 0) << y;
    }
    EXPECT_GT(inside, 0);
    EXPECT_GT(outside, 0);
  }
}

// The second case's stress records cut short in STR: the first case still
// draws, the second has no record to select (never a read past the data).
TEST(PostResultPlots, StressFileCutShortLeavesTheLaterCaseOut) {
  TempDir dir("zandor_post_plots_cut");
  testing::write_run(dir.path(), {});
  const fs::path str = dir.path() / "pier.STR";
  testing::Bytes b = testing::bytes_of(str);
  b.resize(b.size() * 3 / 4);
  testing::put_bytes(str, b);
  Picture pic(read_run(dir.path()));
  ASSERT_TRUE(pic.s->run.stresses);
  std::vector<float> buffer(static_cast<std::size_t>(pic.s->run.stresses->record_length));
  EXPECT_FALSE(get_stress_component(buffer, *pic.s->run.stresses, 1, 0, 30));
  select_mx(pic);
  pic.draw();
  const auto [x, y] = cap_point(pic, 32.5F, 22.0F);
  EXPECT_NE(pic.at(x, y), 0);
}

}  // namespace
}  // namespace zandor::post
