// The connectors that tie each column base to the cap: always present, never
// ending on a removed grid point, and carrying a load at the pier top down
// to the pile heads.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

#include "structure_geometry_fixture.h"
#include "zandor/analysis/superstructure.h"
#include "zandor/driver/bent.h"
#include "zandor/fem/frame_elements.h"

namespace zandor::driver {
namespace {

using testing_support::GeometryRun;

std::unique_ptr<GeometryRun> pier(const std::string& text, int npx, int npy, std::vector<double> sx,
                                  std::vector<double> sy, int columns) {
  auto run = std::make_unique<GeometryRun>(text, npx, npy, std::move(sx), std::move(sy));
  run->s.kind = model::StructureType::pier;
  run->s.columns = columns;
  run->s.column_nodes = 1;
  run->s.span_nodes = 1;
  return run;
}

// Each column base carries at least one connector and every connector ends
// on a present grid point.
void expect_attached(const StructureGeometry& g, const std::vector<int>& bases) {
  for (const int base : bases) {
    SCOPED_TRACE(base);
    int count = 0;
    for (int k = 0; k < g.connectors; ++k) {
      const Member& m = g.ibeam[static_cast<std::size_t>(k)];
      if (m.node_i != base) continue;
      ++count;
      EXPECT_NE(std::find(g.icap.node.begin(), g.icap.node.end(), m.node_j), g.icap.node.end())
          << "connector " << m.node_i << "-" << m.node_j << " ends on a removed or missing point";
    }
    EXPECT_GE(count, 1);
  }
}

TEST(BentConnectors, SingleRowOfPilesCarriesThePierTopLoadToThePileHeads) {
  // 1 x 3 piles at 15 along X; two columns at X = 5 and 25, 18 high, with a
  // cap beam. A lateral load P at the top of column 1 must reach the pile
  // heads whole: the condensed loads at the heads sum to P along X.
  auto owner = pier("STRUCT\n N=2 C=1 B=1 O=5 S=20 H=18\n", 3, 1, {15, 15}, {}, 2);
  auto& run = *owner;
  const StructureGeometry g = run.geometry();
  const int cap_nodes = g.counts.cap_nodes;
  expect_attached(g, {cap_nodes + 1, cap_nodes + 1 + 1 + 2 + 1});
  for (int k = 0; k < g.connectors; ++k) EXPECT_LE(g.ibeam[static_cast<std::size_t>(k)].node_j, g.counts.piles);

  const int neq = g.counts.equations;
  const int m = g.counts.retained_dofs;
  const model::EquationNumbers& eq = g.equations;
  std::vector<model::FrameMember> members;
  for (const Member& mb : g.ibeam) members.push_back({mb.node_i, mb.node_j, mb.property});
  const std::vector<model::PropertySet> sets{{1e4, 1e4, 1e4, 1e4, 4000, 1600},
                                             {10, 20, 30, 40, 4000, 1600},
                                             {10, 20, 30, 40, 4000, 1600},
                                             {10, 20, 30, 40, 4000, 1600}};
  auto stf = SequentialFile::scratch();
  auto stb = SequentialFile::scratch();
  auto results = SequentialFile::scratch();
  auto plot = SequentialFile::scratch();
  std::vector<int> low(static_cast<std::size_t>(neq));
  std::iota(low.begin(), low.end(), 0);
  const std::span<const double> xs(run.x.data(), static_cast<std::size_t>(g.counts.nodes));
  const std::span<const double> ys(run.y.data(), static_cast<std::size_t>(g.counts.nodes));
  const std::span<const double> zs(run.z.data(), static_cast<std::size_t>(g.counts.nodes));
  const auto formed = fem::form_frame_elements({xs, ys, zs, eq}, members, sets, {4, 3, 3, 0, 5}, {}, true, 1, 1,
                                               {stf, stb, results, plot}, low, run.sink);
  // The top of column 1: its base plus C + 1.
  const int top = cap_nodes + 1 + 2;
  ASSERT_DOUBLE_EQ(run.z[static_cast<std::size_t>(top - 1)], -18.0);
  std::vector<double> loads(static_cast<std::size_t>(neq), 0.0);
  const double p = 7.0;
  loads[static_cast<std::size_t>(eq[static_cast<std::size_t>(top - 1)][0])] = p;
  std::vector<fem::ElementFile> files{{stf, "STF", formed.connectors}, {stb, "STB", formed.stb_records}};
  const auto s = analysis::analyse_superstructure(files, low, m, loads, 1, fem::PivotCheck::none, {}, run.sink,
                                                  nullptr);
  double sum_x = 0.0;
  for (int pile = 0; pile < g.counts.piles; ++pile) {
    const int e = eq[static_cast<std::size_t>(pile)][0];
    ASSERT_GE(e, neq - m);
    sum_x += s.rc[static_cast<std::size_t>(e - (neq - m))];
  }
  EXPECT_NEAR(sum_x, p, 1e-9 * p);
}

TEST(BentConnectors, NoConnectorEndsOnARemovedPoint) {
  // 3 x 3 piles at 15; column 1 at X = 5 would connect to the grid column at
  // X = 7.5, which the two removed cells of pile column 1 take away.
  struct Case {
    const char* what;
    const char* remove;
  };
  for (const Case c : {Case{"two cells beside the base", "REMOVE\n 1 1\n 1 2\n 0\n"},
                       Case{"one cell", "REMOVE\n 1 1\n 0\n"}}) {
    SCOPED_TRACE(c.what);
    auto owner = pier(std::string("STRUCT\n N=2 C=1 B=1 O=5 S=20 H=18\n") + c.remove, 3, 3, {15, 15}, {15, 15}, 2);
    auto& run = *owner;
    const StructureGeometry g = run.geometry();
    EXPECT_GT(g.counts.removed_cells, 0);
    expect_attached(g, {g.counts.cap_nodes + 1, g.counts.cap_nodes + 1 + 1 + 2 + 1});
  }
}

}  // namespace
}  // namespace zandor::driver
