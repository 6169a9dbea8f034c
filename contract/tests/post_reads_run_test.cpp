// A run's result files written through the engine's own writers (see
// post_run_fixture.h), read back by the post-processor.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <unistd.h>

#include "post_run_fixture.h"
#include "zandor/platform/headless.h"
#include "zandor/post/plot_run.h"
#include "zandor/soil/pile_geometry.h"

namespace zandor::post {
namespace {

namespace fs = std::filesystem;
using namespace testing;

class TempDir {
 public:
  TempDir() {
    static int counter = 0;
    path_ = fs::temp_directory_path() / ("zandor_post_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    fs::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::map<std::string, Bytes> folder(const fs::path& dir) {
  std::map<std::string, Bytes> out;
  for (const auto& e : fs::directory_iterator(dir)) out[e.path().filename().string()] = bytes_of(e.path());
  return out;
}

// The file cut `extra` bytes after the end of its record `records` (the
// leading byte and the records' frames counted as the writer writes them).
void cut_after_record(const fs::path& p, int records, std::size_t extra) {
  auto in = SequentialFile::open_read_only(p);
  ASSERT_TRUE(in);
  const fs::path head = p.string() + ".head";
  {
    auto out = SequentialFile::open(head);
    std::vector<std::byte> r;
    for (int k = 0; k < records; ++k) {
      ASSERT_EQ(in->read(r), ReadStatus::ok);
      out.write(r);
    }
    out.close();
  }
  in->close();
  const std::size_t at = fs::file_size(head) - 1;  // without the trailer
  fs::remove(head);
  Bytes b = bytes_of(p);
  b.resize(std::min(b.size(), at + extra));
  put_bytes(p, b);
}

PostFileNames names_in(const fs::path& dir) { return split_plot_path((dir / "pier.PLF").string()); }

TEST(PostReadsRun, PierOnTwoByTwoGroup) {
  TempDir dir;
  write_run(dir.path(), {});
  const auto before = folder(dir.path());
  StartupResult result = read_plot_run(names_in(dir.path()));
  ASSERT_TRUE(std::holds_alternative<PlotRun>(result)) << std::get<StartupRefusal>(result).detail;
  PlotRun& run = std::get<PlotRun>(result);
  EXPECT_EQ(folder(dir.path()), before);  // nothing created or changed

  const int nnode = 12;
  const int pe = 16;
  const int nn = nnode + kPiles * kNpp - kPiles;
  EXPECT_EQ(run.model_node_count, nnode);
  EXPECT_EQ(run.node_count, nn);
  EXPECT_EQ(run.load_case_count, 2);
  EXPECT_EQ(run.header.title, "pier.in");
  EXPECT_EQ(run.plf_section_list, std::vector<int>{1});
  EXPECT_EQ(run.header.units_option, 3);
  // 72 model equations less the restrained one, then six per pile node.
  EXPECT_EQ(run.equation_count, 72 + 6 * (nn - nnode));

  // Element rows: frames (the member of property 1 as a connector), the cap
  // cell round its edge with three corners negated, the spring, then the
  // pile elements numbered after the three frames, release 2 on each top.
  const auto& e = run.work.elements;
  ASSERT_EQ(run.element_count, 3 + 1 + 1 + pe);
  EXPECT_EQ(e[0], (ElementRow{ElementKind::connector, 1, {7, 10, 0, 1, 0, 0, 0, 0, 0}}));
  EXPECT_EQ(e[1], (ElementRow{ElementKind::frame, 2, {10, 11, 0, 2, 0, 0, 0, 0, 0}}));
  EXPECT_EQ(e[2], (ElementRow{ElementKind::frame, 3, {11, 12, 0, 3, 1, 0, 0, 0, 0}}));
  EXPECT_EQ(e[3], (ElementRow{ElementKind::cap_shell, 1, {1, 5, -2, 8, -4, 9, -3, 6, 7}}));
  EXPECT_EQ(e[4], (ElementRow{ElementKind::spring, 1, {12, 0, 0, 0, 0, 0, 0, 0, 0}}));
  EXPECT_EQ(e[5], (ElementRow{ElementKind::pile, 4, {13, 1, 0, 0, 2, 0, 0, 0, 0}}));
  EXPECT_EQ(e[6], (ElementRow{ElementKind::pile, 5, {14, 13, 0, 0, 0, 0, 0, 0, 0}}));
  EXPECT_EQ(e[5 + 4], (ElementRow{ElementKind::pile, 8, {17, 2, 0, 0, 2, 0, 0, 0, 0}}));
  EXPECT_EQ(e.back(), (ElementRow{ElementKind::pile, 19, {28, 27, 0, 0, 0, 0, 0, 0, 0}}));
  // Elements of each kind, by the kinds' codes 1 to 8.
  EXPECT_EQ(run.kind_counts.by_code, (std::array<int, 8>{0, pe, 2, 1, 0, 0, 1, 1}));
  EXPECT_TRUE(run.cap_present);
  EXPECT_EQ(run.header.frame_count, 3);

  // Model nodes as written; pile nodes where the engine's own geometry puts them.
  const auto& p = run.work.coordinates;
  EXPECT_FLOAT_EQ(p[10 + nn * 2], -72.0F);  // node 11, z
  std::vector<double> plan(2 * kPiles), table(kBatter), pile_nodes(3 * kPiles * kNpp);
  soil::pile_coordinates(plan, {}, kPiles, 0, kSx, kSy, 2, 2);
  DiagnosticSink sink;
  soil::pile_batter_geometry(pile_nodes, plan, kPiles, table, kNpp, kPileLength, 0.0, sink);
  for (int k = 0; k < kPiles; ++k) {
    for (int n = 1; n < kNpp; ++n) {
      const int row = nnode + k * (kNpp - 1) + (n - 1);
      for (int c = 0; c < 3; ++c) {
        const double engine = pile_nodes[static_cast<std::size_t>(k * kNpp + n + kPiles * kNpp * c)];
        const double head = c < 2 ? plan[static_cast<std::size_t>(k + kPiles * c)] : 0.0;
        EXPECT_NEAR(p[static_cast<std::size_t>(row + nn * c)], c < 2 ? engine : engine, 1e-3)
            << "pile " << k << " node " << n << " c " << c << " head " << head;
      }
    }
  }

  // Displacements: model nodes from the plot file, pile nodes from the pile
  // file with (axial, X, Y, torsion, about X, about Y) turned into (X, Y, Z, ...).
  const std::array<int, 6> pile_order{1, 2, 0, 4, 5, 3};
  for (int c = 1; c <= 2; ++c) {
    const auto disp =
        std::span<const float>(run.work.displacements).subspan(static_cast<std::size_t>(6 * nn * (c - 1)));
    for (int j = 0; j < 6; ++j) {
      EXPECT_FLOAT_EQ(disp[static_cast<std::size_t>(4 + nn * j)], static_cast<float>(plf_value(c, 5, j)));
      EXPECT_FLOAT_EQ(disp[static_cast<std::size_t>(nnode + 4 + 1 + nn * j)],  // pile 2, node 2 below the head
                      static_cast<float>(pil_value(c, 2, 2, pile_order[static_cast<std::size_t>(j)])));
    }
  }

  // Caches: frames first, then the piles; the pile moments in kip-feet.
  ASSERT_TRUE(run.axial && run.moments && run.stresses);
  EXPECT_FALSE(run.no_axial_data || run.no_moment_data || run.no_stress_data);
  for (int c = 1; c <= 2; ++c) {
    const auto a = run.axial->record(c - 1);
    const auto m = run.moments->record(c - 1);
    ASSERT_EQ(a.size(), 3u + pe);
    EXPECT_FLOAT_EQ(a[1], static_cast<float>(frame_axial(c, 2)));
    EXPECT_FLOAT_EQ(a[3 + 5], static_cast<float>(pile_axial(c, 6)));
    EXPECT_FLOAT_EQ(m[2], static_cast<float>(2 * frame_axial(c, 3)));
    EXPECT_FLOAT_EQ(m[3 + 5], static_cast<float>(c + 6));  // 12 (c + 6) kip-inches
  }
  // STD record k is STR record k.
  ASSERT_EQ(run.stresses->records(), 16);
  for (int c = 1; c <= 2; ++c)
    for (int comp = 0; comp < 8; ++comp)
      for (int q = 0; q < 8; ++q)
        EXPECT_EQ(run.stresses->record(stress_record(comp, c - 1))[q], stress(c, comp, q));
  std::vector<float> buffer(static_cast<std::size_t>(std::max(run.stresses->record_length, nn)));
  const auto levels = get_stress_component(buffer, *run.stresses, 1, 6, 11);
  ASSERT_TRUE(levels);
  EXPECT_FLOAT_EQ(buffer[7], stress(2, 6, 7));
  EXPECT_FALSE(get_stress_component(buffer, *run.stresses, 2, 0, 11));
  get_displacement_component(buffer, run.work.displacements, nn, 1, 2, 11);
  EXPECT_FLOAT_EQ(buffer[0], static_cast<float>(plf_value(2, 1, 2)));

  // Member forces: pile elements, then frames.
  const auto v = read_member_forces(run, 2, pe + 3);
  ASSERT_TRUE(v);
  EXPECT_EQ((*v)[0], 2.0F);
  EXPECT_EQ((*v)[1], static_cast<float>(pe + 3));
  EXPECT_FALSE(read_member_forces(run, 3, 1));

  // Load contours: three sections (the partial-fixity one last).
  ASSERT_FALSE(run.no_interaction_data);
  EXPECT_EQ(run.section_kinds, (std::vector<int>{1, 2, 1}));
  EXPECT_EQ(run.work.interaction_sections.curve_counts, (std::vector<int>{2, 0, 3}));
  EXPECT_EQ(run.work.interaction_sections.first[2], 102.0F);
  EXPECT_EQ(run.work.interaction_sections.further[3][1], 5.0F);
  const int m = run.header.sli_curves;
  const int n = run.header.sli_points;
  // Section 3, row 2, value 12.
  EXPECT_EQ(run.work.interaction_curves[static_cast<std::size_t>(2 + m * (11 + n * 2))], 2000.0F + 200.0F + 11.0F);
}

TEST(PostReadsRun, FreeStandingPilesAndBatterMatchTheEngine) {
  TempDir dir;
  Options o;
  o.free_height = 24.0;
  o.kfix = 1;
  write_run(dir.path(), o);
  StartupResult result = read_plot_run(names_in(dir.path()));
  ASSERT_TRUE(std::holds_alternative<PlotRun>(result));
  const PlotRun& run = std::get<PlotRun>(result);
  const int nnode = 12;
  const int nn = run.node_count;
  std::vector<double> plan(2 * kPiles), table(kBatter), pile_nodes(3 * kPiles * kNpp);
  soil::pile_coordinates(plan, {}, kPiles, 0, kSx, kSy, 2, 2);
  DiagnosticSink sink;
  soil::pile_batter_geometry(pile_nodes, plan, kPiles, table, kNpp, kPileLength, 24.0, sink);
  for (int k = 0; k < kPiles; ++k) {
    for (int n = 1; n < kNpp; ++n) {
      for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(run.work.coordinates[static_cast<std::size_t>(nnode + k * (kNpp - 1) + n - 1 + nn * c)],
                    pile_nodes[static_cast<std::size_t>(k * kNpp + n + kPiles * kNpp * c)], 1e-3);
      }
    }
    EXPECT_NEAR(run.work.pile_directions[static_cast<std::size_t>(k + 2 * kPiles)],
                table[static_cast<std::size_t>(k + 2 * kPiles)], 1e-4);
  }
  EXPECT_EQ(run.work.elements[5].end_release(), 0);  // fixed heads: no release
}

TEST(PostReadsRun, PileGroupWithoutStructure) {
  TempDir dir;
  Options o;
  o.structure = false;
  o.units = 0;
  write_run(dir.path(), o);
  StartupResult result = read_plot_run(names_in(dir.path()));
  ASSERT_TRUE(std::holds_alternative<PlotRun>(result));
  const PlotRun& run = std::get<PlotRun>(result);
  EXPECT_EQ(run.node_count, 4 + 16);
  EXPECT_EQ(run.element_count, 16);
  EXPECT_EQ(run.work.elements[0], (ElementRow{ElementKind::pile, 1, {5, 1, 0, 0, 2, 0, 0, 0, 0}}));
  EXPECT_TRUE(run.no_stress_data);
  EXPECT_TRUE(run.notices.empty()) << "no cap, no stresses to save";
  ASSERT_TRUE(run.axial && run.moments);
  EXPECT_EQ(run.axial->record_length, 16);
  EXPECT_FLOAT_EQ(run.moments->record(1)[0], static_cast<float>(pile_moment(2, 1)));  // units 0: as written
  EXPECT_EQ(run.load_case_count, 2);
}

// Damaged copies of the run: each refused with its message or its data
// left out, never a crash, and the folder left as it was.
TEST(PostReadsRun, DamagedCopies) {
  struct Case {
    const char* what;
    Options options;
    std::function<void(const fs::path&)> damage;
    std::string refusal;  // first words of the box; empty: the run loads
    std::function<void(const PlotRun&)> check;
    const char* missing = nullptr;  // the file a refusal must name
  };
  auto cut = [](const char* ext, int records, std::size_t extra) {
    return [=](const fs::path& dir) { cut_after_record(dir / (std::string("pier.") + ext), records, extra); };
  };
  Options no_ncv;
  no_ncv.ncv_cases = -1;
  Options mark0;
  mark0.ncv_mark = 0;
  Options many_springs;
  many_springs.springs_announced = 2;
  Options no_mom;
  no_mom.mom_header = false;
  Options huge;
  huge.nnode_written = INT_MAX;
  Options huge_first;
  huge_first.axl_first = INT_MAX / 8;
  Options more_cases;
  more_cases.ncv_cases = 3;
  more_cases.pil_cases = 3;
  Options no_nodes;
  no_nodes.nnode_written = 0;
  // Twelve nodes hold 72 equations at most; the fixture's last is 72.
  Options equation_73;
  equation_73.first_equation = 73;
  Options equation_72;
  equation_72.first_equation = 72;
  // Plot-file records before the coordinates: 1, the list, one section,
  // title, sizes, parameters, dimensions.
  constexpr int head = 7;
  const std::vector<Case> cases{
      {"no closing file", no_ncv, nullptr, "Results file missing\n", nullptr, "pier.NCV"},
      {"empty closing file", {}, [](const fs::path& d) { fs::resize_file(d / "pier.NCV", 0); },
       "Old results file!\nYou must re-run the analysis?", nullptr},
      {"no plot file", {}, [](const fs::path& d) { fs::remove(d / "pier.PLF"); }, "Results file missing\n", nullptr,
       "pier.PLF"},
      {"no pile file", {}, [](const fs::path& d) { fs::remove(d / "pier.PIL"); }, "Results file missing\n", nullptr,
       "pier.PIL"},
      {"format mark 0", mark0, nullptr, "Old results file!", nullptr},
      {"plot file cut in the coordinates", {}, cut("PLF", head + 2, 5), "ERROR IN READING COORDINATES", nullptr},
      {"plot file cut before its groups", {}, cut("PLF", head + 24 + 2, 0), "Results files do not match", nullptr},
      {"spring header counting too many", many_springs, nullptr, "Results files do not match", nullptr},
      {"pile file head cut", {}, cut("PIL", 3, 2), "Results files do not match", nullptr},
      {"2^31 nodes", huge, nullptr, "Results files do not match", nullptr},
      {"no nodes", no_nodes, nullptr, "Results files do not match", nullptr},
      {"an equation number above six per node", equation_73, nullptr, "Results files do not match", nullptr},
      {"the last equation number six per node allow", equation_72, nullptr, "",
       [](const PlotRun& r) {
         EXPECT_EQ(r.equation_count, 72 + 6 * 16);
         EXPECT_EQ(r.work.equations[0], 72);
       }},
      {"plot file cut in case 2", {}, cut("PLF", head + 24 + 9 + 12 + 5, 7), "",
       [](const PlotRun& r) {
         EXPECT_EQ(r.load_case_count, 1);
         EXPECT_TRUE(r.header.not_converged);
         ASSERT_EQ(r.notices.size(), 2u);
         EXPECT_NE(r.notices[0].find("ends early in load case 2"), std::string::npos) << r.notices[0];
         EXPECT_EQ(r.notices[1], " saving stresses") << "the case that reads has its stresses";
         ASSERT_TRUE(r.axial);
         EXPECT_EQ(r.axial->records(), 1);
       }},
      {"closing file counting more cases than run", more_cases, nullptr, "",
       [](const PlotRun& r) {
         // The plot file's closing records never pass for a third case.
         EXPECT_EQ(r.load_case_count, 2);
         EXPECT_TRUE(r.header.not_converged);
       }},
      {"axial header with a first count no file holds", huge_first, nullptr, "",
       [](const PlotRun& r) {
         EXPECT_TRUE(r.no_axial_data);
         EXPECT_FALSE(r.no_moment_data);
       }},
      {"no moment header", no_mom, nullptr, "",
       [](const PlotRun& r) {
         EXPECT_TRUE(r.no_moment_data);
         EXPECT_FALSE(r.no_axial_data);
       }},
      {"stress file cut in case 2", {}, cut("STR", 10, 3), "",
       [](const PlotRun& r) {
         EXPECT_EQ(r.notices, std::vector<std::string>{" saving stresses"});
         ASSERT_TRUE(r.stresses);
         EXPECT_EQ(r.stresses->records(), 8);
         EXPECT_FALSE(r.no_stress_data);
       }},
      {"load-contour file cut", {}, cut("SLI", 6, 4), "",
       [](const PlotRun& r) {
         EXPECT_TRUE(r.no_interaction_data);
         EXPECT_TRUE(r.work.interaction_curves.empty());
         EXPECT_EQ(r.load_case_count, 2);
       }},
      {"member-force file too short", {}, [](const fs::path& d) { fs::resize_file(d / "pier.VMD", 600); }, "",
       [](const PlotRun& r) { EXPECT_FALSE(r.member_forces); }},
      {"no axial file", {}, [](const fs::path& d) { fs::remove(d / "pier.AXL"); }, "",
       [](const PlotRun& r) {
         EXPECT_TRUE(r.no_axial_data);
         EXPECT_FALSE(r.no_moment_data);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    write_run(dir.path(), c.options);
    if (c.damage) c.damage(dir.path());
    const auto before = folder(dir.path());
    StartupResult result = read_plot_run(names_in(dir.path()));
    EXPECT_EQ(folder(dir.path()), before);
    if (!c.refusal.empty()) {
      ASSERT_TRUE(std::holds_alternative<StartupRefusal>(result));
      const auto& r = std::get<StartupRefusal>(result);
      EXPECT_EQ(r.box_text.rfind(c.refusal, 0), 0u) << r.box_text;
      if (c.missing) {
        EXPECT_NE(r.box_text.find((dir.path() / c.missing).string()), std::string::npos) << r.box_text;
      }
    } else {
      ASSERT_TRUE(std::holds_alternative<PlotRun>(result)) << std::get<StartupRefusal>(result).detail;
      c.check(std::get<PlotRun>(result));
    }
  }
}

// A node count the plot file's bytes allow, with every other count sound,
// whose arrays need more words than the plot store has: the storage message
// with the excess, before anything is sized. Words through the pile arrays:
// 9 NN (coordinates, equations) + 3 piles (pile_directions) + NPX + NPY + PE (pile_segments) + 3 piles (pile_lengths,
// free_lengths, pile_list_values) + 2 missing + 2 piles (pile_positions), with NN = 140000 + 20 - 4 =
// 140016, 4 piles of 5 nodes, a 2 x 2 grid, PE = 16:
// 1260144 + 12 + 2 + 2 + 16 + 12 + 0 + 8 = 1260196, 60196 beyond 1200000.
TEST(PostReadsRun, StoreTooSmallForTheCounts) {
  TempDir dir;
  Options big;
  big.nnode_written = 140000;
  write_run(dir.path(), big);
  Bytes plf = bytes_of(dir.path() / "pier.PLF");
  plf.resize(plf.size() + 140000, 0);
  put_bytes(dir.path() / "pier.PLF", plf);
  StartupResult result = read_plot_run(names_in(dir.path()));
  ASSERT_TRUE(std::holds_alternative<StartupRefusal>(result));
  const auto& r = std::get<StartupRefusal>(result);
  const std::vector<std::string> lines{"", "", " *****   STORAGE ALLOCATION EXCEEDED BY60196   *****"};
  EXPECT_EQ(r.console_lines, lines);
  EXPECT_EQ(r.exit_status, 1);
}

// Inputs the result-file fuzzer found, replayed through its damage (bytes
// as base64 in the corpus). Each must end in the bad-file message.
TEST(PostReadsRun, FuzzFindingsAreRefused) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> input;
  };
  const std::vector<Case> cases{
      // xA5dAABi/P//f/ElCgpA: an equation number of 2^31 - 4 in the plot file,
      // which the pile nodes' equations carried past the largest int.
      {"equation number near 2^31",
       {0xc4, 0x0e, 0x5d, 0x00, 0x00, 0x62, 0xfc, 0xff, 0xff, 0x7f, 0xf1, 0x25, 0x0a, 0x0a, 0x40}},
  };
  TempDir dir;
  write_run(dir.path(), {});
  const auto good = folder(dir.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto damaged = fuzz_damage(good, c.input);
    ASSERT_TRUE(damaged);
    put_bytes(dir.path() / damaged->first, damaged->second);
    StartupResult result = read_plot_run(names_in(dir.path()));
    put_bytes(dir.path() / damaged->first, good.at(damaged->first));
    ASSERT_TRUE(std::holds_alternative<StartupRefusal>(result));
    const auto& r = std::get<StartupRefusal>(result);
    EXPECT_EQ(r.box_text.rfind("Results files do not match current format", 0), 0u) << r.box_text;
    ASSERT_FALSE(r.console_lines.empty());
    EXPECT_EQ(r.console_lines[0], " *** Error - Results files do not match current format");
  }
}

// The start as the program runs it: the dialog, then the run or the
// refusal shown on the console and in a box, with the exit status.
TEST(PostReadsRun, StartShowsTheRefusal) {
  TempDir dir;
  write_run(dir.path(), {});
  {
    platform::HeadlessPlatform p;
    ASSERT_EQ(p.push_script("file " + (dir.path() / "pier.PLF").string() + "\n"), 0);
    int status = -1;
    const auto run = start_plot_run(p, status);
    ASSERT_TRUE(run);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(run->load_case_count, 2);
  }
  cut_after_record(dir.path() / "pier.PIL", 1, 3);
  platform::HeadlessPlatform p;
  ASSERT_EQ(p.push_script("file " + (dir.path() / "pier.PLF").string() + "\nanswer ok\n"), 0);
  int status = -1;
  EXPECT_FALSE(start_plot_run(p, status));
  EXPECT_EQ(status, 1);
  std::vector<std::string> console;
  int boxes = 0;
  for (const auto& e : p.log()) {
    if (e.kind == platform::LogKind::console) console.push_back(e.text);
    if (e.kind == platform::LogKind::message_box) {
      ++boxes;
      EXPECT_EQ(e.caption, "Results Files");
      EXPECT_NE(e.text.find("pier.PIL"), std::string::npos) << e.text;
    }
  }
  EXPECT_EQ(boxes, 1);
  const std::vector<std::string> lines{" *** Error - Results files do not match current format",
                                       "     " + (dir.path() / "pier.PIL").string(),
                                       "     You must re-run the analysis", ""};
  EXPECT_EQ(console, lines);
}

// A bounded run of random damage (a fixed seed, so a failure repeats): bytes
// overwritten or the file cut short in any of the run's files. Whatever the
// damage, the reading ends in a run or a refusal and changes no file.
TEST(PostReadsRun, RandomDamageNeverCrashes) {
  TempDir dir;
  write_run(dir.path(), {});
  const auto good = folder(dir.path());
  std::vector<std::string> files;
  for (const auto& [name, bytes] : good) files.push_back(name);
  std::mt19937 rng(20261214);
  int refused = 0;
  for (int trial = 0; trial < 100; ++trial) {
    const std::string& file = files[rng() % files.size()];
    Bytes b = good.at(file);
    if (rng() % 3 == 0) {
      b.resize(rng() % (b.size() + 1));
    } else {
      const int n = 1 + static_cast<int>(rng() % 4);
      for (int k = 0; k < n && !b.empty(); ++k) b[rng() % b.size()] = static_cast<char>(rng() % 256);
    }
    put_bytes(dir.path() / file, b);
    const auto before = folder(dir.path());
    StartupResult result = read_plot_run(names_in(dir.path()));
    if (std::holds_alternative<StartupRefusal>(result)) ++refused;
    ASSERT_EQ(folder(dir.path()), before) << file << " trial " << trial;
    put_bytes(dir.path() / file, good.at(file));
  }
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace zandor::post
