// The post-processor's picture of runs whose result files are written
// through the engine's own writers: a column on a 1 x 1 pile group (the pile
// head is the column's top) and a one-member cantilever held at its base.
// (The engine's run does not yet write its plot and pile files; these are
// the records such a run writes.)
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "zandor/common/closing_records.h"
#include "zandor/common/load_case_records.h"
#include "zandor/common/structure_records.h"
#include "zandor/model/equations.h"
#include "zandor/platform/headless.h"
#include "zandor/platform/run_program.h"
#include "zandor/post/plot_run.h"
#include "zandor/post/post_drawing.h"
#include "zandor/post/post_main.h"
#include "zandor/report/pile_file.h"
#include "zandor/report/pile_segment_records.h"
#include "zandor/report/plot_records.h"
#include "zandor/section/section.h"

namespace zandor::post {
namespace {

namespace fs = std::filesystem;

// Column: a vertical pile 240 long below its head, 60 of it free; 11 nodes.
constexpr int kNpp = 11;
constexpr double kLength = 240.0;
constexpr double kFree = 60.0;
// Cantilever: H = 120 above the head, P = 10, EI = 1e6: top deflection
// P H^3 / 3EI and slope P H^2 / 2EI.
constexpr double kHeight = 120.0;
constexpr double kLoad = 10.0;
constexpr double kEI = 1.0e6;
constexpr double kTipDeflection = kLoad * kHeight * kHeight * kHeight / (3.0 * kEI);
constexpr double kTipSlope = kLoad * kHeight * kHeight / (2.0 * kEI);

struct Folder {
  fs::path dir;
  explicit Folder(const std::string& what) {
    dir = fs::temp_directory_path() / ("post_picture_" + std::to_string(::getpid()) + "_" + what);
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~Folder() { fs::remove_all(dir); }
};

// Column top deflection as the pile file gives it: a cantilever fixed at the
// tip, its head moved along X (u = P t^2 (3L - t) / 6EI, t from the tip).
double column_deflection(double z) {
  const double t = kLength - z;
  return kLoad * t * t * (3.0 * kLength - t) / (6.0 * kEI);
}

// Writes the run "job" into dir: the pile head is model node 1; with
// `cantilever` a frame member runs from it to node 2, kHeight above.
fs::path write_run(const fs::path& dir, bool cantilever) {
  const fs::path base = dir / "job";
  auto name = [&base](const char* ext) { return fs::path(base.string() + "." + ext); };
  const int nnode = cantilever ? 2 : 1;

  auto plf = SequentialFile::open(name("PLF"));
  section::SectionTables tables;
  tables.slot(1).ktype = 1;
  tables.slot(1).dia = 18.0;
  report::write_pile_segment_records(plf, tables, 1);
  write_plot_model_header(plf, "job.in");
  model::StructureControl sc;
  sc.kind = cantilever ? model::StructureType::pier : model::StructureType::none;
  sc.columns = cantilever ? 1 : 0;
  std::vector<double> x(nnode, 0.0), y(nnode, 0.0), z(nnode, 0.0);
  std::vector<model::DofCodes> id(nnode);
  if (cantilever) z[1] = -kHeight;
  for (int k = 0; k < nnode; ++k)
    for (int j = 0; j < 6; ++j) id[k][j] = 6 * k + j;
  const model::NodeArrays nodes{x, y, z, id};
  report::write_structure_records(plf, sc, nnode, nnode, model::UnitsOption{0});
  report::write_coordinate_records(plf, nodes, nnode);
  report::write_equation_records(plf, nodes, nnode);
  write_plot_group_header(plf, PlotElementType::frame, cantilever ? 1 : 0);
  if (cantilever) write_plot_element(plf, {1, {1, 2, 0, 1, 0}});
  write_plot_group_header(plf, PlotElementType::cap_shell, 0);
  write_plot_group_header(plf, PlotElementType::spring, 0);
  std::vector<NodeValues> d(nnode);
  for (auto& v : d) v.fill(0.0);
  if (cantilever) {
    d[1][0] = kTipDeflection;
    // Turning the top from -Z toward +X is a negative turn about Y.
    d[1][4] = -kTipSlope;
  } else {
    d[0][0] = column_deflection(0.0);
  }
  write_node_values(plf, d);
  RecordBuilder maxima;
  for (int k = 0; k < 26; ++k) maxima.i32(1);
  plf.write(maxima);
  RecordBuilder zeros;
  for (int k = 0; k < 12; ++k) zeros.i32(0);
  plf.write(zeros);
  plf.close();

  auto pil = SequentialFile::open(name("PIL"));
  const std::vector<double> batter{0.0, 0.0, 0.0};
  const std::vector<int> segments(kNpp - 1, 1);
  report::PilHeader ph;
  ph.npx = 1;
  ph.npy = 1;
  ph.load_cases = 1;
  ph.batter_table = batter;
  ph.piles = 1;
  ph.kfix = 1;
  ph.nodes_per_pile = kNpp;
  ph.element_segments = segments;
  ph.pile_length = kLength;
  ph.free_height = cantilever ? 0.0 : kFree;
  report::write_pile_file(pil, ph);
  // Per node: axial, X, Y, torsion, about X, about Y. The held cantilever's
  // pile does not move.
  std::vector<double> u;
  const double first = cantilever ? 0.0 : kFree;
  const double step = cantilever ? kLength / (kNpp - 1) : (kLength - kFree) / (kNpp - 2);
  for (int n = 0; n < kNpp; ++n) {
    const double depth = n == 0 ? 0.0 : first + step * (n - (cantilever ? 0 : 1));
    const double ux = cantilever ? 0.0 : column_deflection(depth);
    for (double v : {0.0, ux, 0.0, 0.0, 0.0, 0.0}) u.push_back(v);
  }
  write_pile_case(pil, u);
  pil.close();
  write_closing_file(name("NCV"), {1, 0, 1});
  return name("PLF");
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
  float sx(int node) const { return s->run.work.SXY[static_cast<std::size_t>(node - 1)]; }
  float sy(int node) const {
    return s->run.work.SXY[static_cast<std::size_t>(node - 1 + s->run.node_count)];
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
  Picture pic(write_run(f.dir, false));
  ASSERT_EQ(pic.s->run.node_count, kNpp);
  // The head (node 1) is the highest point, the tip (the last pile node) the
  // lowest: 0.76 and 0.02 of 950.
  EXPECT_NEAR(pic.sy(1), 0.76F * 950.0F, 1e-3);
  EXPECT_NEAR(pic.sy(kNpp), 19.0F, 1e-3);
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
  const fs::path plf = write_run(f.dir, false);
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
