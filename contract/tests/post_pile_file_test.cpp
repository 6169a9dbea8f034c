// The pile file's head as the engine writes it, read by the post-processor:
// the pile nodes it builds stand where the engine's own pile geometry puts
// them, missing grid positions included.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>

#include "zandor/post/result_readers.h"
#include "zandor/report/pile_file.h"
#include "zandor/soil/pile_geometry.h"

namespace zandor::post {
namespace {

namespace fs = std::filesystem;

// The defaults give a 3 x 2 grid with four nodes per pile. sx holds the npx - 1 spacings along x
// and sy the npy - 1 along y.
struct PileRun {
  int npx = 3;
  int npy = 2;
  std::vector<int> missing;  // (column, row) pairs from 1
  int npp = 4;
  double length = 300.0;
  double free_height = 0.0;
  std::vector<double> sx{40.0, 50.0};
  std::vector<double> sy{36.0};
};

// Fills the batter table. Its first block holds x batters that alternate between 1.5 and -2.0. Its
// second block holds y batters, 3.0 on every third pile. The third block stays 0. For the full
// grid of six piles, y is 3,0,0,3,0,0. Each call writes to the same pid-named file.
fs::path write_pil(const PileRun& r, std::vector<double>& batter) {
  const fs::path name = fs::temp_directory_path() / ("zandor_post_pil_" + std::to_string(::getpid()) + ".PIL");
  // `missing` is stored flat, so two entries make one missing position.
  const int nmiss = static_cast<int>(r.missing.size() / 2);
  const int piles = soil::pile_count(r.npx, r.npy, nmiss);
  batter.assign(static_cast<std::size_t>(3 * piles), 0.0);
  for (int k = 0; k < piles; ++k) {
    batter[static_cast<std::size_t>(k)] = k % 2 == 0 ? 1.5 : -2.0;  // x batter
    batter[static_cast<std::size_t>(k + piles)] = k % 3 == 0 ? 3.0 : 0.0;  // y batter
  }
  const std::vector<int> segments(static_cast<std::size_t>(r.npp - 1), 1);
  report::PilHeader h;
  h.npx = r.npx;
  h.npy = r.npy;
  h.missing = r.missing;
  h.nmiss = nmiss;
  h.load_cases = 1;
  h.batter_table = batter;
  h.piles = piles;
  h.sx = r.sx;
  h.sy = r.sy;
  h.kfix = 1;
  h.nodes_per_pile = r.npp;
  h.element_segments = segments;
  h.pile_length = r.length;
  h.free_height = r.free_height;
  auto f = SequentialFile::open(name);
  report::write_pile_file(f, h);
  f.close();
  return name;
}

TEST(PostPileFile, PileNodesStandWhereTheEngineLaysThemOut) {
  struct Case {
    const char* what;
    PileRun run;
  };
  const std::vector<Case> cases{
      {"full grid", {}},
      {"first position missing shifts every pile on", {.missing = {1, 1}}},
      {"two missing, free-standing", {.missing = {3, 1, 2, 2}, .npp = 6, .free_height = 30.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<double> batter;
    const fs::path name = write_pil(c.run, batter);
    // The 20 model nodes come first. Each pile adds npp - 1 nodes after them. For the full grid:
    // 20 + 6 × 3 = 38.
    const int nnode = 20;
    auto pil = SequentialFile::open_read_only(name);
    ASSERT_TRUE(pil);
    PostResultHeader h;
    PlotWorkArray w;
    int cases = 0;
    PlotStore store;
    read_pile_file_header(*pil, name, fs::file_size(name), nnode, h, cases, w, store);
    const int piles = h.piles;
    const int npp = c.run.npp;
    const int nn = nnode + piles * (npp - 1);
    w.coordinates.assign(static_cast<std::size_t>(3 * nn), 0.0F);
    w.equations.assign(static_cast<std::size_t>(6 * nn), 0);
    // Reading continues from this equation counter. The first pile node's first equation is 101,
    // and each added node takes six equations: 100 + 6 × 18 = 208 for the full grid.
    std::int64_t equations = 100;
    read_pile_geometry(*pil, name, h, nnode, nn, equations, w);
    fs::remove(name);
    EXPECT_EQ(equations, 100 + 6 * piles * (npp - 1));
    EXPECT_EQ(w.equations[static_cast<std::size_t>(nnode)], 101);

    std::vector<double> plan(static_cast<std::size_t>(2 * piles));
    std::vector<double> nodes(static_cast<std::size_t>(3 * piles * npp));
    // The engine's own layout of the same piles gives the expected positions.
    soil::pile_coordinates(plan, c.run.missing, piles, static_cast<int>(c.run.missing.size() / 2), c.run.sx,
                           c.run.sy, c.run.npx, c.run.npy);
    DiagnosticSink sink;
    soil::pile_batter_geometry(nodes, plan, piles, batter, npp, c.run.length, c.run.free_height, sink);
    for (int k = 0; k < piles; ++k) {
      EXPECT_NEAR(w.pile_directions[static_cast<std::size_t>(k + 2 * piles)],
                  batter[static_cast<std::size_t>(k + 2 * piles)], 1e-4);
      for (int n = 1; n < npp; ++n) {
        for (int j = 0; j < 3; ++j) {
          // The post-processor keeps node n (from 1) of pile k at nnode + k(npp - 1) + n - 1, with
          // each axis nn apart. The engine keeps it at k·npp + n, with each axis piles·npp apart.
          // Pile 1, node 1, x: 23 against 5. The engine's node 0 is not compared.
          EXPECT_NEAR(w.coordinates[static_cast<std::size_t>(nnode + k * (npp - 1) + n - 1 + nn * j)],
                      nodes[static_cast<std::size_t>(k * npp + n + piles * npp * j)], 1e-3)
              << "pile " << k << " node " << n << " axis " << j;
        }
      }
    }
  }
}

// Each head must be refused with ResultsRefused: one has only two nodes per pile, and the other
// has six piles on five model nodes.
TEST(PostPileFile, HeadsThatCannotBeAreRefused) {
  struct Case {
    const char* what;
    PileRun run;
    int nnode;
  };
  const std::vector<Case> cases{
      {"two nodes per pile", {.missing = {}, .npp = 2}, 20},
      {"more piles than model nodes", {}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<double> batter;
    const fs::path name = write_pil(c.run, batter);
    auto pil = SequentialFile::open_read_only(name);
    ASSERT_TRUE(pil);
    PostResultHeader h;
    PlotWorkArray w;
    int cases = 0;
    PlotStore store;
    EXPECT_THROW(read_pile_file_header(*pil, name, fs::file_size(name), c.nnode, h, cases, w, store), ResultsRefused);
    fs::remove(name);
  }
}

}  // namespace
}  // namespace zandor::post
