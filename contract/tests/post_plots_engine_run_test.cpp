// The post-processor's member and contour plots on runs the engine made end
// to end (examples/pier.in: two columns on a cap over six shafts; case 1
// 300 kips down at each column top, case 2 adds 20 kips along X at each),
// picked through the main menu as a user picks them. Colours are read from
// the headless raster, labels from the drawn-text log; the expected values
// come from statics, from the report's displacement tables and from the
// eight-node interpolation written out here in closed form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "example_run.h"
#include "post_engine_run.h"
#include "zandor/post/testing/post_screen.h"
#include "zandor/post/testing/post_script.h"
#include "zandor/common/testing/test_paths.h"
#include "zandor/post/contour_plots.h"
#include "zandor/post/post_commands.h"
#include "zandor/post/post_main.h"

namespace zandor::post {
namespace {

namespace fs = std::filesystem;

// An example run by the engine in a folder of its own, read by the
// post-processor and shown on a headless screen; the folder goes with it.
struct EngineRun : testing::PostOnEngineRun {
  // `before_reading` may damage the run's files before the post-processor
  // opens them.
  EngineRun(const std::string& what, const char* example,
            const std::function<void(const fs::path&)>& before_reading = {})
      : PostOnEngineRun(
            test_temp_path("zandor_post_plots_run_" + what),
            [example](const fs::path& dir) { return zandor::testing::run_example(dir, example); }, before_reading) {}

  float px(int node, int axis) const {
    return s->run.work.coordinates[static_cast<std::size_t>(axis * s->run.node_count + node - 1)];
  }
  bool drew(const std::string& text) const {
    for (const auto& e : screen.texts())
      if (e.text == text) return true;
    return false;
  }
  // A legend's caption as drawn: it names the load case shown.
  bool drew_caption(const std::string& text) const {
    return drew(text + ", load case " + std::to_string(s->ds.current_load_case));
  }
  int times_drawn(std::string_view text) const {
    int n = 0;
    for (const auto& e : screen.texts()) n += e.text.find(text) != std::string::npos ? 1 : 0;
    return n;
  }
  // Box j from the right end of a legend bar of n boxes.
  int legend_box(int j, int n) const {
    const float w = s->ds.world_height, x0 = 0.07968F * w, bw = 0.6F * w;
    return screen.at(x0 + bw - (static_cast<float>(j) + 0.5F) * bw / static_cast<float>(n), (0.92813F - 0.0125F) * w);
  }
  // Legend boxes of the contour bar that hold a colour (the cleared screen
  // is colour 0).
  int coloured_legend_boxes() const {
    const int n = s->ds.contour_colours;
    int k = 0;
    for (int j = 0; j < n; ++j) k += legend_box(j, n) != 0 ? 1 : 0;
    return k;
  }
};

// A legend value written out by hand: sign, "0.", four digits, "E", a
// signed two-digit exponent, no blanks around it.
std::string e12_4_by_hand(double v) {
  int e = 0;
  double m = std::fabs(v);
  if (m > 0.0) {
    e = static_cast<int>(std::floor(std::log10(m))) + 1;
    m /= std::pow(10.0, e);
    if (std::round(m * 10000.0) >= 10000.0) {
      m /= 10.0;
      ++e;
    }
  }
  char body[32];
  std::snprintf(body, sizeof body, "%s%.4fE%c%02d", v < 0.0 ? "-" : "", m, e < 0 ? '-' : '+', std::abs(e));
  return body;
}

// A pure torsion case: one column in the middle of a square 2 x 2 group in
// sand, 1000 kip-in about Z at its top. By the group's symmetry no pile
// and no member carries an axial force; the engine's are round-off (about
// 1E-11 kips beside pile moments of tens of kip-in) and the axial plot says
// so instead of colouring noise; the moments, real, are plotted.
TEST(PostPlotsOnEngineRun, PureTorsionHasNoAxialForcesToPlot) {
  const std::string model =
      "PROBLEM\nOne column over a square group under torsion alone\nkips and inches\n:\n"
      "CONTROL\n 1 U=0 N=17\n S=1 T=0 0.0 P=1\n I=40 T=0.01\n"
      "PILE\n G=1\n K=1 L=480 E=4000 I=16286 J=32572 G=1700 A=452 D=24\n F=0 H=1\n 2 2\n 72\n 72\n"
      "SOIL\n L=1\n 35 0.09 0.0000723 0 0 0 5 0.3 0.01 600 1 2 1 0 0 0 0 0 0 E=0 -600 B=-600\n"
      " 35 0.09 0.0000723 0 0 0 5 0.3 0.01\n 30 0 0 2\n"
      "STRUCT\n N=1 C=2 B=1 O=36 S=72 H=180\n A=1000 J=100000 I=80000 80000 E=4000 G=1700\n"
      " A=1200 J=120000 I=90000 90000 E=4000 G=1700\n A=1000 J=100000 I=80000 80000 E=4000 G=1700\n"
      "CAP\n E=3600 U=0.2 T=48\n 0\n"
      "LOAD\n 13 F=0 0 0 0 0 1000\n 0\n";
  testing::PostOnEngineRun r(test_temp_path("zandor_post_plots_run_torsion"),
                             [&model](const fs::path& dir) { return zandor::testing::run_model(dir, model); });
  ASSERT_TRUE(r.s);
  ASSERT_GE(r.s->run.load_case_count, 1);
  ASSERT_TRUE(r.s->run.axial && r.s->run.moments);
  // The engine's values: the axial forces tiny but not all zero, so an
  // exact test would plot them.
  float axial = 0.0F, moment = 0.0F;
  for (float v : r.s->run.axial->record(0)) axial = std::max(axial, std::abs(v));
  for (float v : r.s->run.moments->record(0)) moment = std::max(moment, std::abs(v));
  ASSERT_GT(axial, 0.0F);
  ASSERT_LT(axial, 1.0E-6F);
  ASSERT_GT(moment, 1.0F);
  r.s->ds.current_load_case = 1;
  r.draw();
  r.screen.p.clear_log();
  r.script->main_box(9);  // axial
  post_main_menu(*r.s);
  EXPECT_FALSE(r.s->ds.show_axial);
  bool said = false;
  for (const auto& e : r.screen.texts()) said = said || e.text == "ALL AXIAL FORCES ARE ZERO";
  EXPECT_TRUE(said);
  r.script->main_box(10);  // moment
  post_main_menu(*r.s);
  EXPECT_TRUE(r.s->ds.show_moment);
}

// The axial plot of case 1 picked from the main menu. Statics: each
// column carries its 300 kips top load down to the cap, and the six shaft
// heads carry the 600 kips between them.
TEST(PostPlotsOnEngineRun, AxialPlotOfTheSymmetricPierUnderItsVerticalLoad) {
  EngineRun r("axial", "pier.in");
  ASSERT_TRUE(r.s);
  ASSERT_GE(r.s->run.load_case_count, 1);
  r.s->ds.current_load_case = 1;
  r.draw();  // the model fitted to the window
  r.script->main_box(9);
  post_main_menu(*r.s);
  ASSERT_TRUE(r.s->ds.show_axial);
  r.draw();

  // One value per member row (bars, pile elements, frames, connectors), in
  // row order. The connectors between the cap and the column bases are
  // never drawn, yet their values join the range.
  const auto& rows = r.s->run.work.elements;
  const auto& values = r.s->plot_values.member_values;
  std::vector<std::pair<const ElementRow*, float>> members;
  float lo = 0.0F, hi = 0.0F;
  std::size_t m = 0;
  for (const ElementRow& row : rows) {
    if (!row.is_member()) continue;
    ASSERT_LT(m, values.size());
    const float v = values[m++];
    if (row.number <= 0) continue;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    if (row.kind != ElementKind::connector) members.emplace_back(&row, v);
  }
  ASSERT_FALSE(members.empty());
  EXPECT_EQ(values.size(), m);

  // The column members: frame rows joining two nodes above the cap on one
  // vertical line.
  std::vector<std::pair<const ElementRow*, float>> columns;
  float head_sum = 0.0F;
  for (const auto& [row, v] : members) {
    const int i = row->node_i(), j = row->node_j();
    const bool vertical = r.px(i, 0) == r.px(j, 0) && r.px(i, 1) == r.px(j, 1) && r.px(i, 2) != r.px(j, 2);
    if (row->kind == ElementKind::frame && vertical && std::min(r.px(i, 2), r.px(j, 2)) < 0.0F) columns.push_back({row, v});
    // The top shaft element of each shaft starts at a head (z = 0).
    if (row->kind == ElementKind::pile && (r.px(i, 2) == 0.0F || r.px(j, 2) == 0.0F)) head_sum += v;
  }
  ASSERT_EQ(columns.size(), 6U);  // three members a column
  for (const auto& [row, v] : columns) EXPECT_NEAR(v, -300.0F, 3.0F) << "column member " << row->number;
  EXPECT_NEAR(head_sum, -600.0F, 6.0F);

  // Levels over the shown values with zero in the range; the labels E11.3
  // of lo + k (hi - lo) / 3.
  const ElementRow* largest = members.front().first;
  float largest_value = members.front().second;
  for (const auto& [row, v] : members) {
    if (v > largest_value) {
      largest = row;
      largest_value = v;
    }
  }
  EXPECT_LT(lo, 0.0F);
  EXPECT_GE(hi, 0.0F);  // the range always holds zero
  for (int k = 0; k <= 3; ++k) {
    const std::string label = e12_4_by_hand(lo + k * (static_cast<double>(hi) - lo) / 3.0);
    EXPECT_TRUE(r.drew(label)) << label;
  }

  // Colours at the middles of the members, from the raster.
  auto colour_of = [&](const ElementRow& row) {
    return r.screen.at(0.5F * (r.sx(row.node_i()) + r.sx(row.node_j())),
                       0.5F * (r.sy(row.node_i()) + r.sy(row.node_j())));
  };
  // 236 colours: the rightmost box is palette 1, the leftmost 205.
  EXPECT_EQ(r.legend_box(0, 8), 1);
  EXPECT_EQ(r.legend_box(7, 8), 205);
  // Both columns in one colour, that of the lowest level: 300 kips of
  // compression is the smallest value of the run.
  EXPECT_NEAR(lo, -300.0F, 3.0F);
  for (const auto& [row, v] : columns) EXPECT_EQ(colour_of(*row), r.legend_box(7, 8)) << "column member " << row->number;
  // The largest drawn value lies within half a level spacing of the top
  // level, so its member takes the rightmost box's colour.
  ASSERT_LT(hi - largest_value, 0.5F * (hi - lo) / 7.0F);
  EXPECT_EQ(colour_of(*largest), r.legend_box(0, 8));
}


// The eight-node serendipity functions in closed form: corner i at
// (xi_i, eta_i) = (+-1, +-1): (1 + xi xi_i)(1 + eta eta_i)(xi xi_i + eta eta_i - 1) / 4;
// mid-side nodes at xi_i = 0: (1 - xi^2)(1 + eta eta_i) / 2, at eta_i = 0:
// (1 + xi xi_i)(1 - eta^2) / 2. Node order 1 (+1, +1), 2 (-1, +1),
// 3 (-1, -1), 4 (+1, -1), 5 (0, +1), 6 (-1, 0), 7 (0, -1), 8 (+1, 0).
std::array<double, 8> serendipity(double xi, double eta) {
  constexpr std::array<std::array<double, 2>, 8> at{{{1, 1}, {-1, 1}, {-1, -1}, {1, -1}, {0, 1}, {-1, 0}, {0, -1}, {1, 0}}};
  std::array<double, 8> h{};
  for (std::size_t i = 0; i < 8; ++i) {
    const double a = at[i][0], b = at[i][1];
    if (i < 4) h[i] = (1 + xi * a) * (1 + eta * b) * (xi * a + eta * b - 1) / 4;
    else if (a == 0) h[i] = (1 - xi * xi) * (1 + eta * b) / 2;
    else h[i] = (1 + xi * a) * (1 - eta * eta) / 2;
  }
  return h;
}

// z of every node of load case `c` in the report's displacement tables
// (the pile heads' summary, the rest of the cap, the pier nodes).
std::map<int, double> report_z(const fs::path& out, int c) {
  std::ifstream in(out);
  std::string line;
  std::map<int, double> z;
  int current = 0;
  bool table = false;
  while (std::getline(in, line)) {
    if (line.find("LOAD CASE #=") != std::string::npos) current = std::stoi(line.substr(line.find('=') + 1));
    if (current != c) continue;
    if (line.find("SUMMARY OF DISPLACEMENTS AT PILE HEADS") != std::string::npos) table = true;
    if (line.find("OUT-OF-BALANCE") != std::string::npos) table = false;
    if (!table) continue;
    std::istringstream row(line);
    int node = 0;
    double x = 0, y = 0, zz = 0;
    if (row >> node >> x >> y >> zz) z[node] = zz;
  }
  return z;
}

// "z translation" of case 2 picked from the menu. Band k of the levels
// holds L(k+1) <= v <= L(k); above L(1) band 1, below the last level the
// last band; box j of the legend from the right shows band j + 1.
TEST(PostPlotsOnEngineRun, CapSettlementUnderTheOverturningCase) {
  EngineRun r("ztrans", "pier.in");
  ASSERT_TRUE(r.s);
  ASSERT_EQ(r.s->run.load_case_count, 2);
  r.s->ds.current_load_case = 2;
  // Seen from above ("X-Y Plane"), so that the cap's cells are squares on
  // the screen and the vertical shafts and columns stand on single points.
  r.s->ds.view_matrix = {1, 0, 0, 0, -1, 0, 0, 0, -1};
  r.draw();
  r.script->main_box(8);
  r.script->row(2, 2);     // "displacement "
  r.script->column(3, 7);  // "z translation"
  post_main_menu(*r.s);
  ASSERT_TRUE(r.s->ds.show_displacement_contours);
  ASSERT_EQ(r.s->contour_caption, "z translation (in)");
  r.draw();
  EXPECT_TRUE(r.drew_caption("z translation (in)"));

  const int nn = r.s->run.node_count;
  const auto& disp = r.s->run.work.displacements;
  auto z_of = [&](int node) { return disp[static_cast<std::size_t>(6 * nn + 2 * nn + node - 1)]; };
  // The plot's values are the report's, to its four decimals.
  const auto table = report_z(r.dir / "m.out", 2);
  ASSERT_GE(table.size(), 20U);
  for (const auto& [node, z] : table) EXPECT_NEAR(z_of(node), z, 0.6e-4) << node;

  const DisplayState& ds = r.s->ds;
  const auto& L = ds.contour_levels;
  const int n_bands = ds.contour_colours;
  // Only the first contour_colours levels are used.
  ASSERT_GE(L.size(), static_cast<std::size_t>(n_bands));
  auto band = [&](double v) {
    if (v > L[0]) return 1;
    for (int j = 1; j < n_bands; ++j)
      if (L[static_cast<std::size_t>(j)] <= v && v <= L[static_cast<std::size_t>(j - 1)]) return j;
    return n_bands;
  };
  // The levels run over every node of the model: level 1 is the largest
  // settlement anywhere, the top of the leeward column, above any node of
  // the cap.
  float zmax = z_of(1);
  for (int k = 1; k <= nn; ++k) zmax = std::max(zmax, z_of(k));
  EXPECT_EQ(L[0], zmax);
  EXPECT_NEAR(zmax, table.at(24), 0.6e-4);

  // The cap's cells, each centre mapped to the screen and valued through
  // the eight-node functions; the cap spans x from 0 to 144, the wind
  // blows along +X, so the edge x = 144 settles most (its shaft heads
  // settle more than those at x = 0).
  EXPECT_GT(table.at(3), table.at(1) + 0.01);
  const int n = ds.contour_regions;
  const double s = 2.0 / n;
  const double cell = 72.0 / n;
  int cells = 0, above_top = 0, rim_top = n_bands + 1, cap_bottom = 0, settled_edge = n_bands + 1, risen_edge = 0;
  for (const ElementRow& row : r.s->run.work.elements) {
    if (row.kind != ElementKind::cap_shell) continue;
    std::array<int, 8> node{};
    constexpr std::array<int, 8> slot{5, 7, 1, 3, 6, 8, 2, 4};
    for (std::size_t i = 0; i < 8; ++i) node[i] = row.node(slot[i] - 1);
    for (int q : node) EXPECT_LT(z_of(q), L[0]);
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        const auto h = serendipity(-1 + (i + 0.5) * s, -1 + (j + 0.5) * s);
        double x = 0, y = 0, v = 0, wx = 0, wy = 0;
        for (std::size_t q = 0; q < 8; ++q) {
          x += h[q] * r.sx(node[q]);
          y += h[q] * r.sy(node[q]);
          v += h[q] * z_of(node[q]);
          wx += h[q] * r.px(node[q], 0);
          wy += h[q] * r.px(node[q], 1);
        }
        const int b = band(v);
        above_top += v > L[0] ? 1 : 0;
        ++cells;
        EXPECT_EQ(r.screen.at(static_cast<float>(x), static_cast<float>(y)), r.legend_box(b - 1, n_bands))
            << "shell " << row.number << " cell " << i << ", " << j << ": " << v << " in band " << b;
        if (wx < cell || wx > 144.0 - cell || wy < cell || wy > 72.0 - cell) rim_top = std::min(rim_top, b);
        cap_bottom = std::max(cap_bottom, b);
        if (wx > 144.0 - cell) settled_edge = std::min(settled_edge, b);
        if (wx < cell) risen_edge = std::max(risen_edge, b);
      }
    }
  }
  EXPECT_EQ(cells, 2 * n * n);
  // No cap node reaches level 1 and every cap value stands above the last
  // level (the shafts' tips settle least), so neither end band lies along
  // the cap's edges: the most-settled edge holds the highest band of the
  // cap's rim, the opposite edge the cap's lowest band. Where the
  // interpolation overshoots level 1 inside a shell (a cap whose mid-side
  // nodes settle more than its corners), the cells take band 1, as each
  // cell's check above asks.
  EXPECT_GT(rim_top, 1);
  EXPECT_LT(cap_bottom, n_bands);
  EXPECT_EQ(settled_edge, rim_top);
  EXPECT_EQ(risen_edge, cap_bottom);
  RecordProperty("cells_above_level_1", above_top);

  // Every level above zero: five labels from L(N) - |L(N - 1) - L(N)| up to
  // L(1), and only the positive delta L(1) - L(2).
  const auto used = static_cast<std::size_t>(n_bands);
  ASSERT_GT(L[used - 1], 0.0F);
  const double last = L[used - 1], bottom = last - std::fabs(L[used - 2] - last);
  for (int k = 0; k <= 4; ++k) {
    const std::string label = e12_4_by_hand(bottom + k * (L[0] - bottom) / 4.0);
    EXPECT_TRUE(r.drew(label)) << label;
  }
  EXPECT_TRUE(r.drew("Pos. delta = " + e12_4_by_hand(L[0] - L[1])));
  EXPECT_EQ(r.times_drawn("Neg. delta"), 0);

}

// The stress file cut short inside the second case's records: the first
// case's stress contours still come up through the menu, the second's say
// "STRESSES CAN NOT BE PLOTTED" in the command panel, never reading past
// the data, and its displacement contours still run.
TEST(PostPlotsOnEngineRun, StressFileCutShortInTheSecondCase) {
  EngineRun r("str_cut", "pier.in", [](const fs::path& dir) {
    const fs::path str = dir / "m.STR";
    const auto size = fs::file_size(str);
    ASSERT_GT(size, 100U);
    fs::resize_file(str, size * 3 / 4);
  });
  ASSERT_TRUE(r.s);
  ASSERT_EQ(r.s->run.load_case_count, 2);
  ASSERT_GT(r.s->run.kind_counts[ElementKind::cap_shell], 0);
  r.s->ds.current_load_case = 2;
  r.draw();
  r.screen.p.clear_log();
  r.script->main_box(8);
  r.script->row(1, 2);     // "   stress    "
  r.script->column(1, 9);  // " Plate - Mx  "
  post_main_menu(*r.s);
  EXPECT_EQ(r.times_drawn("STRESSES CAN NOT BE PLOTTED"), 1);
  EXPECT_FALSE(r.s->ds.show_stress_contours);
  r.draw();
  EXPECT_FALSE(r.drew_caption("Plate - Mx (Kip-in per in)"));

  r.s->ds.current_load_case = 1;
  r.screen.p.clear_log();
  r.script->main_box(8);
  r.script->row(1, 2);
  r.script->column(1, 9);
  post_main_menu(*r.s);
  EXPECT_EQ(r.times_drawn("STRESSES CAN NOT BE PLOTTED"), 0);
  EXPECT_TRUE(r.s->ds.show_stress_contours);
  r.draw();
  EXPECT_TRUE(r.drew_caption("Plate - Mx (Kip-in per in)"));

  r.s->ds.current_load_case = 2;
  r.script->main_box(8);
  r.script->row(2, 2);
  r.script->column(3, 7);  // "z translation"
  post_main_menu(*r.s);
  EXPECT_TRUE(r.s->ds.show_displacement_contours);
  EXPECT_EQ(r.screen.p.script_left(), 0U);
}

// A refused stress pick leaves no contour plot on: whatever contours were
// up (the first case's stresses before a change of case, the second case's
// displacements) would be redrawn under the refused component's caption as
// if they were its values. The load command's change of case comes first in
// the first row, as a user reaches the second case.
TEST(PostPlotsOnEngineRun, RefusedStressPickSwitchesTheContoursOff) {
  EngineRun r("str_cut_stale", "pier.in", [](const fs::path& dir) {
    const fs::path str = dir / "m.STR";
    const auto size = fs::file_size(str);
    ASSERT_GT(size, 100U);
    fs::resize_file(str, size * 3 / 4);
  });
  ASSERT_TRUE(r.s);
  ASSERT_EQ(r.s->run.load_case_count, 2);
  struct Row {
    const char* what;
    int first_case;
    bool stress_first;  // else "z translation"
    bool change_case;   // "  load   ", "change", case 2 before the stress pick
  };
  const Row rows[] = {
      {"Mx of case 1, then case 2 through the load command", 1, true, true},
      {"z translation of case 2", 2, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    r.s->ds.current_load_case = row.first_case;
    r.draw();
    r.script->main_box(8);
    r.script->row(row.stress_first ? 1 : 2, 2);
    if (row.stress_first)
      r.script->column(1, 9);  // " Plate - Mx  "
    else
      r.script->column(3, 7);  // "z translation"
    post_main_menu(*r.s);
    ASSERT_TRUE(r.s->ds.show_stress_contours || r.s->ds.show_displacement_contours);
    r.draw();
    // The picture that must not survive: its legend is up.
    ASSERT_EQ(r.coloured_legend_boxes(), r.s->ds.contour_colours);

    r.screen.p.clear_log();
    if (row.change_case) {
      r.script->main_box(2);
      r.script->change_of(3);
      r.script->row(2, 2);  // case 2 of 2
    }
    r.script->main_box(8);
    r.script->row(1, 2);     // "   stress    "
    r.script->column(1, 9);  // " Plate - Mx  "
    post_main_menu(*r.s);
    EXPECT_EQ(r.screen.p.script_left(), 0U);
    EXPECT_EQ(r.s->ds.current_load_case, 2);
    EXPECT_EQ(r.times_drawn("STRESSES CAN NOT BE PLOTTED"), 1);
    EXPECT_FALSE(r.s->ds.show_stress_contours);
    EXPECT_FALSE(r.s->ds.show_displacement_contours);
    r.draw();
    EXPECT_FALSE(r.drew_caption("Plate - Mx (Kip-in per in)"));
    EXPECT_FALSE(r.drew_caption("z translation (in)"));
    EXPECT_EQ(r.coloured_legend_boxes(), 0);
  }
}

// The load command's three answers over the first case's contours (whole
// files): "cancel" keeps the picture, "change" to the second case and
// " none " take the contours off, the values on screen being the first
// case's; a change brings up the second case's deflected shape instead. An
// axial plot never outlives the command either.
TEST(PostPlotsOnEngineRun, ChangeOfLoadCaseTakesTheFirstCasesContoursOff) {
  EngineRun r("load_change", "pier.in");
  ASSERT_TRUE(r.s);
  ASSERT_EQ(r.s->run.load_case_count, 2);
  struct Row {
    const char* what;
    int answer;  // of "cancel", "change", " none "
    int case_after;
    bool contours_after;
    bool deflected_after;
  };
  const Row rows[] = {
      {"cancel", 1, 1, true, false},
      {"change to case 2", 2, 2, false, true},
      {"none", 3, 0, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    r.s->ds.current_load_case = 1;
    r.draw();
    r.script->main_box(8);
    r.script->row(2, 2);
    r.script->column(3, 7);  // "z translation"
    post_main_menu(*r.s);
    ASSERT_TRUE(r.s->ds.show_displacement_contours);

    r.script->main_box(2);
    r.script->row(row.answer, 3);
    if (row.answer == 2) r.script->row(2, 2);  // case 2 of 2
    // The load command asks for no redraw: a zoom pick outside the menu
    // column brings the next one, as a user's would.
    r.script->click(0.5F * r.s->ds.world_height, 0.5F * r.s->ds.world_height);
    post_main_menu(*r.s);
    EXPECT_EQ(r.screen.p.script_left(), 0U);
    EXPECT_EQ(r.s->ds.current_load_case, row.case_after);
    EXPECT_EQ(r.s->ds.show_displacement_contours, row.contours_after);
    EXPECT_FALSE(r.s->ds.show_stress_contours);
    EXPECT_EQ(r.s->ds.show_deflected, row.deflected_after);
    r.draw();
    EXPECT_EQ(r.drew_caption("z translation (in)"), row.contours_after);
    EXPECT_EQ(r.coloured_legend_boxes(), row.contours_after ? r.s->ds.contour_colours : 0);
  }

  r.s->ds.current_load_case = 1;
  r.script->main_box(9);
  post_main_menu(*r.s);
  ASSERT_TRUE(r.s->ds.show_axial);
  r.script->main_box(2);
  r.script->change_of(3);
  r.script->row(2, 2);
  r.script->click(0.5F * r.s->ds.world_height, 0.5F * r.s->ds.world_height);
  post_main_menu(*r.s);
  EXPECT_EQ(r.s->ds.current_load_case, 2);
  EXPECT_FALSE(r.s->ds.show_axial);
  EXPECT_FALSE(r.s->ds.show_moment);
}

}  // namespace
}  // namespace zandor::post
