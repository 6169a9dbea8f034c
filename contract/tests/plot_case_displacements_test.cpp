// The engine runs example models to the end and the post-processor reads the
// load cases back from the plot and pile files: the displacements it reads
// are checked against closed forms and against the pile file's own values.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "zandor/common/load_case_records.h"
#include "zandor/common/testing/test_paths.h"
#include "zandor/driver/engine_main.h"
#include "zandor/platform/headless.h"
#include "zandor/post/plot_run.h"

namespace zandor::post {
namespace {

namespace fs = std::filesystem;

std::string example_text(const char* name) {
  std::ifstream in(fs::path(ZANDOR_SOURCE_DIR) / "examples" / name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// `from` replaced by `to` once; the test fails when `from` is absent.
std::string edited(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Runs the engine on `input` in a directory of its own: its exit status.
int run_engine_on(const fs::path& dir, const std::string& input) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "m.in", std::ios::binary) << input;
  platform::HeadlessOptions o;
  o.arguments = {"zandor", "i:" + (dir / "m.in").string(), "o:" + (dir / "m.out").string()};
  o.unattended = true;
  o.start_time = platform::LocalDateTime{2026, 3, 7, 9, 5, 0, 0};
  platform::HeadlessPlatform p(o);
  return driver::run_engine(p);
}

// What the post-processor reads of the run in `dir`.
struct ReadRun {
  PlotRun run;
  // Displacement d (0 X, 1 Y, 2 Z, 3 about X, 4 about Y, 5 about Z) of node
  // (from 1) in load case c (from 1).
  double at(int c, int node, int d) const {
    const auto nn = static_cast<std::size_t>(run.node_count);
    return run.work.displacements[static_cast<std::size_t>(c - 1) * 6 * nn + static_cast<std::size_t>(d) * nn +
                                  static_cast<std::size_t>(node - 1)];
  }
};

ReadRun read_back(const fs::path& dir) {
  StartupResult r = read_plot_run(split_plot_path((dir / "m.PLF").string()));
  if (!std::holds_alternative<PlotRun>(r)) {
    ADD_FAILURE() << std::get<StartupRefusal>(r).detail;
    return {};
  }
  ReadRun out{std::get<PlotRun>(std::move(r))};
  // A sound run tells only of its progress.
  for (const std::string& notice : out.run.notices) EXPECT_EQ(notice, " saving stresses");
  return out;
}

// The pile file's case records: the last `cases` x `nodes` records, six
// values each (axial, X, Y, torsion, about X, about Y).
std::vector<std::array<double, 6>> pile_case_records(const fs::path& dir, int cases, int nodes) {
  auto pil = SequentialFile::open_read_only(dir / "m.PIL");
  EXPECT_TRUE(pil);
  std::vector<std::vector<std::byte>> records;
  if (pil) {
    std::vector<std::byte> r;
    while (pil->read(r) == ReadStatus::ok) records.push_back(r);
  }
  std::vector<std::array<double, 6>> out;
  const std::size_t want = static_cast<std::size_t>(cases) * static_cast<std::size_t>(nodes);
  EXPECT_GE(records.size(), want);
  if (records.size() < want) return out;
  for (std::size_t k = records.size() - want; k < records.size(); ++k) {
    EXPECT_EQ(records[k].size(), 48u);
    RecordParser p(records[k]);
    std::array<double, 6> v{};
    for (double& x : v) x = p.f64();
    out.push_back(v);
  }
  return out;
}

// Every pile head of the plot model (nodes 1 ... piles) reads as its pile's
// head in the pile file, turned into X, Y, Z.
void expect_heads_match_pile_file(const fs::path& dir, const ReadRun& r, int cases) {
  const int piles = r.run.header.piles;
  const int npp = r.run.header.nodes_per_pile;
  const auto pil = pile_case_records(dir, cases, piles * npp);
  ASSERT_EQ(pil.size(), static_cast<std::size_t>(cases * piles * npp));
  constexpr std::array<int, 6> from{1, 2, 0, 4, 5, 3};
  for (int c = 1; c <= cases; ++c) {
    for (int p = 1; p <= piles; ++p) {
      const auto& head = pil[static_cast<std::size_t>(((c - 1) * piles + (p - 1)) * npp)];
      for (int d = 0; d < 6; ++d) {
        const double want = head[static_cast<std::size_t>(from[static_cast<std::size_t>(d)])];
        EXPECT_NEAR(r.at(c, p, d), want, 1e-6 * std::abs(want) + 1e-12) << "case " << c << " pile " << p << " d " << d;
      }
    }
  }
}

// A column: the head stands at the top of a 240 in cantilever, fixed at the
// tip. A second case with twice the load checks that each case reads its own
// records.
TEST(PlotCaseDisplacements, ColumnHeadIsACantileverTip) {
  const fs::path dir = test_temp_path("zandor_plot_case_column");
  std::string in = edited(example_text("single_pile.in"), " 1 U=0 N=11", " 2 U=0 N=11");
  in = edited(in, " 2 L=1 F=0,0,0,0,0,0\n", " 2 L=1 F=0,0,0,0,0,0\n 1 L=2 F=20,0,0,0,0,0\n 2 L=2 F=0,0,0,0,0,0\n");
  ASSERT_EQ(run_engine_on(dir, in), 0);
  const ReadRun r = read_back(dir);
  ASSERT_EQ(r.run.load_case_count, 2);
  EXPECT_EQ(r.run.header.ncv_cases, 2);
  EXPECT_EQ(r.run.model_node_count, 1);
  const double length = 240.0;
  const double ei = 29000.0 * 1000.0;
  for (int c = 1; c <= 2; ++c) {
    const double p = 10.0 * c;
    SCOPED_TRACE(c);
    EXPECT_NEAR(r.at(c, 1, 0), p * length * length * length / (3.0 * ei), 1e-4 * r.at(c, 1, 0));
    // Z down: the slope of the deflected line at the head is -P L^2 / (2 E I).
    EXPECT_NEAR(r.at(c, 1, 4), -p * length * length / (2.0 * ei), 1e-4 * std::abs(r.at(c, 1, 4)));
    for (int d : {1, 2, 3, 5}) EXPECT_NEAR(r.at(c, 1, d), 0.0, 1e-12);
    // The pile's nodes below the head lie on the same cubic: at depth a
    // below the head, y = P/(6EI) (2 L^3 - 3 L^2 a + a^3).
    const int below = r.run.model_node_count + 5;  // the fifth node below the head, a = 60 + 4 x 20
    const double a = 140.0;
    EXPECT_NEAR(r.at(c, below, 0), p / (6.0 * ei) * (2 * length * length * length - 3 * length * length * a + a * a * a),
                1e-4 * r.at(c, below, 0));
  }
  expect_heads_match_pile_file(dir, r, 2);
  fs::remove_all(dir);
}

// Four equal axial piles (E A / L each, tips fixed) under a stiff cap: the
// vertical load settles every head by P / (n k), the moment about Y adds
// -/+ M x / (sum x^2 k) at x = -/+ 36 from the centre, and the cap turns by
// the difference over the 72 in spacing.
TEST(PlotCaseDisplacements, FourPilesSettleUnderAStiffCap) {
  const fs::path dir = test_temp_path("zandor_plot_case_four_piles");
  ASSERT_EQ(run_engine_on(dir, example_text("four_piles_cap.in")), 0);
  const ReadRun r = read_back(dir);
  ASSERT_EQ(r.run.load_case_count, 1);
  EXPECT_EQ(r.run.header.ncv_cases, 1);
  const double k = 4000.0 * 452.0 / 480.0;
  const double p = 500.0;
  const double m = 2000.0;
  const double mean = p / (4.0 * k);
  const double extra = m * 36.0 / (4.0 * 36.0 * 36.0) / k;
  for (int node = 1; node <= 4; ++node) {
    const double x = r.run.work.coordinates[static_cast<std::size_t>(node - 1)];
    SCOPED_TRACE(node);
    EXPECT_NEAR(r.at(1, node, 2), x < 36.0 ? mean + extra : mean - extra, 1e-3 * mean);
    EXPECT_NEAR(r.at(1, node, 4), 2.0 * extra / 72.0, 1e-3 * 2.0 * extra / 72.0);
    EXPECT_NEAR(r.at(1, node, 0), 0.0, 1e-9);
  }
  // The shafts shorten evenly down to the fixed tips: a quarter of the way
  // down, three quarters of the head's settlement.
  const int first_below = r.run.model_node_count + 1;
  EXPECT_NEAR(r.at(1, first_below, 2), 0.75 * r.at(1, 1, 2), 1e-9);
  expect_heads_match_pile_file(dir, r, 1);
  fs::remove_all(dir);
}

// A pier on one row of piles, linear throughout, under a second case of
// twice the first's load: every node of case 2 reads twice its case-1
// value, so each case reads its own records; the heads are the pile file's,
// and with key T the report's final displacement table prints every node
// after the heads with the values the plot file holds.
TEST(PlotCaseDisplacements, PierRowHeadsAndFinalTable) {
  const fs::path dir = test_temp_path("zandor_plot_case_pier_row");
  std::string in = edited(example_text("pier_single_row.in"), " L=1 F=1\n", " L=1 F=1 T=1\n");
  in = edited(in, " 1 U=0 N=5", " 2 U=0 N=5");
  in = edited(in, " 18 F=10 0 0 0 0 0\n", " 18 F=10 0 0 0 0 0\n 18 F=20 0 0 0 0 0 L=2\n");
  ASSERT_EQ(run_engine_on(dir, in), 0);
  const ReadRun r = read_back(dir);
  ASSERT_EQ(r.run.load_case_count, 2);
  EXPECT_EQ(r.run.header.ncv_cases, 2);
  expect_heads_match_pile_file(dir, r, 2);
  for (int node = 1; node <= r.run.node_count; ++node) {
    for (int d = 0; d < 6; ++d) {
      EXPECT_NEAR(r.at(2, node, d), 2.0 * r.at(1, node, d), 1e-6 * std::abs(r.at(1, node, d)) + 1e-12)
          << "node " << node << " d " << d;
    }
  }
  // The cap beam ties the heads along X.
  EXPECT_GT(r.at(1, 1, 0), 0.0);
  for (int p = 2; p <= 3; ++p) EXPECT_NEAR(r.at(1, p, 0), r.at(1, 1, 0), 1e-3 * r.at(1, 1, 0));

  std::ifstream out(dir / "m.out");
  std::string line;
  bool in_table = false;
  int rows = 0;
  while (std::getline(out, line)) {
    if (line.find(" *** REST OF PILE CAP *****") != std::string::npos) in_table = true;
    if (!in_table) continue;
    if (line.empty() && rows > 0) break;
    std::istringstream row(line);
    int node = 0;
    std::array<double, 6> v{};
    if (!(row >> node >> v[0] >> v[1] >> v[2] >> v[3] >> v[4] >> v[5])) continue;
    ASSERT_GT(node, 3);
    ASSERT_LE(node, r.run.model_node_count);
    for (int d = 0; d < 6; ++d) {
      EXPECT_NEAR(v[static_cast<std::size_t>(d)], r.at(1, node, d), 1e-4 + 1e-4 * std::abs(v[static_cast<std::size_t>(d)]))
          << "node " << node << " d " << d;
    }
    ++rows;
  }
  EXPECT_GT(rows, 0);
  fs::remove_all(dir);
}

// Every example run: the plot file opens with one section record per pile
// segment, and the post-processor reads as many load cases as the closing
// file vouches for and the input asks, each without a notice, and
// the plot file's pile heads are the pile file's in every case (soil, half
// space, p-y multipliers, nonlinear column, cap, pier).
TEST(PlotCaseDisplacements, EveryExampleShowsItsCases) {
  struct Case {
    const char* example;
    int cases;
    int segments;  // G= of the PILE section
  };
  for (const Case& c : {Case{"single_pile.in", 1, 1}, Case{"nonlinear_column.in", 1, 1},
                        Case{"four_piles_cap.in", 1, 1}, Case{"group_halfspace.in", 1, 1},
                        Case{"long_pile_elastic_soil.in", 1, 1}, Case{"sand_shaft.in", 1, 1},
                        Case{"input_echo.in", 1, 2}, Case{"pier.in", 2, 1}, Case{"pier_single_row.in", 1, 1},
                        Case{"group_py_multipliers.in", 2, 1}}) {
    SCOPED_TRACE(c.example);
    const fs::path dir = test_temp_path(std::string("zandor_plot_case_") + c.example);
    ASSERT_EQ(run_engine_on(dir, example_text(c.example)), 0);
    const ReadRun r = read_back(dir);
    // The plot file opens with the pile segments' section records.
    EXPECT_EQ(r.run.plf_section_list, std::vector<int>{c.segments});
    EXPECT_EQ(r.run.header.ncv_cases, c.cases);
    ASSERT_EQ(r.run.load_case_count, c.cases);
    expect_heads_match_pile_file(dir, r, c.cases);
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace zandor::post
