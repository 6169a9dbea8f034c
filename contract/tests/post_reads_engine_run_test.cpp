// The engine runs small example models to the end; the post-processor reads
// what the run wrote.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "zandor/common/load_case_records.h"
#include "zandor/common/testing/test_paths.h"
#include "example_run.h"
#include "zandor/platform/headless.h"
#include "zandor/post/plot_run.h"

namespace zandor::post {
namespace {

namespace fs = std::filesystem;

TEST(PostReadsEngineRun, FourPilesUnderACap) {
  const fs::path dir = test_temp_path("zandor_post_engine_four_piles");
  ASSERT_EQ(zandor::testing::run_example(dir, "four_piles_cap.in"), 0);
  StartupResult r = read_plot_run(split_plot_path((dir / "m.PLF").string()));
  ASSERT_TRUE(std::holds_alternative<PlotRun>(r)) << std::get<StartupRefusal>(r).detail << dir;
  const PlotRun& run = std::get<PlotRun>(r);
  EXPECT_EQ(run.header.piles, 4);
  EXPECT_EQ(run.header.nodes_per_pile, 5);
  // The cap cell's nine nodes hold the four pile heads; the piles add four
  // nodes each below their heads.
  EXPECT_EQ(run.node_count, run.model_node_count + 4 * 4);
  EXPECT_EQ(run.kind_counts[ElementKind::cap_shell], 1);
  EXPECT_EQ(run.kind_counts[ElementKind::pile], 16);

  // The cap cell round its edge, as the engine numbered its grid.
  const auto& cap = run.work.elements[0];
  EXPECT_EQ(cap.kind, ElementKind::cap_shell);
  EXPECT_LT(cap.slots[2], 0);
  EXPECT_LT(cap.slots[4], 0);
  EXPECT_LT(cap.slots[6], 0);
  // Pinned or fixed, every top pile element joins the first node below a
  // head to the head.
  EXPECT_EQ(run.work.elements[1].node_j(), 1);
  EXPECT_EQ(run.work.elements[1].node_i(), run.model_node_count + 1);

  // The pile nodes' displacements are the pile file's, turned into X, Y, Z.
  // (Checked once the engine writes the plot file's displacement records:
  // without them no case can be shown and the reader says so.)
  if (run.load_case_count == 0) {
    EXPECT_TRUE(run.header.not_converged);
    EXPECT_TRUE(run.no_axial_data && run.no_moment_data && run.no_stress_data);
    ASSERT_EQ(run.notices.size(), 1u);
  } else {
    auto pil = SequentialFile::open_read_only(dir / "m.PIL");
    ASSERT_TRUE(pil);
    std::vector<std::byte> skip;
    const int head_records = 2 + 1 + 1 + 4 + 1 + 1 + 4 + 4;  // no missing positions
    for (int k = 0; k < head_records; ++k) ASSERT_EQ(pil->read(skip), ReadStatus::ok);
    const auto pile1 = read_node_values(*pil, 5, "PIL");
    ASSERT_TRUE(pile1);
    const int nn = run.node_count;
    const std::size_t below_head = static_cast<std::size_t>(run.model_node_count);
    EXPECT_FLOAT_EQ(run.work.displacements[below_head], static_cast<float>((*pile1)[1][1]));
    EXPECT_FLOAT_EQ(run.work.displacements[below_head + 2 * static_cast<std::size_t>(nn)],
                    static_cast<float>((*pile1)[1][0]));
    EXPECT_FLOAT_EQ(run.work.displacements[below_head + 5 * static_cast<std::size_t>(nn)],
                    static_cast<float>((*pile1)[1][3]));
  }
  fs::remove_all(dir);
}

TEST(PostReadsEngineRun, TwoColumnPierOnOneRowOfPiles) {
  const fs::path dir = test_temp_path("zandor_post_engine_pier_row");
  ASSERT_EQ(zandor::testing::run_example(dir, "pier_single_row.in"), 0);
  const auto before = std::distance(fs::directory_iterator(dir), {});
  StartupResult r = read_plot_run(split_plot_path((dir / "m.PLF").string()));
  ASSERT_TRUE(std::holds_alternative<PlotRun>(r)) << std::get<StartupRefusal>(r).detail << dir;
  const PlotRun& run = std::get<PlotRun>(r);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), before);
  // A 3 x 2 grid (spacings 72) whose second row, the lower one, is missing:
  // three piles along the top row, y = 72, at x = 0, 72, 144.
  EXPECT_EQ(run.header.piles, 3);
  EXPECT_EQ(run.work.x_spacings, (std::vector<float>{72.0F, 72.0F}));
  EXPECT_EQ(run.node_count, run.model_node_count + 3 * 4);
  const int nn = run.node_count;
  for (int k = 0; k < 3; ++k) {
    const auto first = static_cast<std::size_t>(run.model_node_count + 4 * k);  // first node below head k
    EXPECT_FLOAT_EQ(run.work.coordinates[first], 72.0F * static_cast<float>(k));
    EXPECT_FLOAT_EQ(run.work.coordinates[first + static_cast<std::size_t>(nn)], 72.0F);
    EXPECT_FLOAT_EQ(run.work.coordinates[first + 2 * static_cast<std::size_t>(nn)], 480.0F / 4);
  }
  // Both cells removed: no cap shells, no stresses; the pier's members are
  // the frame rows.
  EXPECT_FALSE(run.cap_present);
  EXPECT_TRUE(run.no_stress_data);
  EXPECT_GT(run.header.frame_count, 0);
  EXPECT_EQ(run.kind_counts[ElementKind::frame] + run.kind_counts[ElementKind::connector], run.header.frame_count);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace zandor::post
