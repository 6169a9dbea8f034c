#include "zandor/pre_model/cap_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "zandor/generation/bent.h"
#include "zandor/generation/cap_connectors.h"
#include "zandor/pre_model/bent_nodes.h"
#include "zandor/pre_model/model_data.h"

namespace zandor::pre_model {

generation::PileGroupLayout PileGroupPlan::layout() const { return {npx, npy, sx, sy, missing}; }

PileGroupPlan pile_group_plan(const PreModel& m) {
  PileGroupPlan g;
  g.npx = m.grid.npx;
  g.npy = m.grid.npy;
  for (std::int32_t i = 1; i < g.npx; ++i) g.sx.push_back(m.arrays.pspacx.data[static_cast<std::size_t>(i - 1)]);
  for (std::int32_t j = 1; j < g.npy; ++j) g.sy.push_back(m.arrays.pspacy.data[static_cast<std::size_t>(j - 1)]);
  const std::int32_t n = std::clamp(m.grid.missing, 0, m.arrays.mspile.columns);
  for (std::int32_t k = 0; k < n; ++k) g.missing.push_back({m.arrays.mspile(0, k), m.arrays.mspile(1, k)});
  return g;
}

PileGroupPlan run_pile_group_plan(const PreModel& m) {
  PileGroupPlan g = pile_group_plan(m);
  for (std::size_t i = 0; i < g.sx.size(); ++i)
    g.sx[i] = m.in_full.run_value(ValuePlace::pile_spacings, 0, static_cast<int>(i), m.arrays.pspacx.data[i]);
  for (std::size_t j = 0; j < g.sy.size(); ++j)
    g.sy[j] = m.in_full.run_value(ValuePlace::pile_spacings, 1, static_cast<int>(j), m.arrays.pspacy.data[j]);
  return g;
}

bool pile_missing(const PreModel& m, std::int32_t column, std::int32_t row) {
  const std::int32_t n = std::clamp(m.grid.missing, 0, m.arrays.mspile.columns);
  for (std::int32_t k = 0; k < n; ++k)
    if (m.arrays.mspile(0, k) == column && m.arrays.mspile(1, k) == row) return true;
  return false;
}

void gen_cap_grid_nodes(PreModel& m, GenerationState& s) {
  const PileGroupPlan plan = pile_group_plan(m);
  const generation::PileGroupLayout group = plan.layout();
  s.node_count = 0;
  // Every cap node is free in all six degrees of freedom, as the engine makes it.
  for (const generation::Point3& p : generation::cap_grid_points(group)) {
    const std::int32_t node = ++s.node_count;
    m.arrays.xyz(node - 1, 0) = static_cast<float>(p.x);
    m.arrays.xyz(node - 1, 1) = static_cast<float>(p.y);
    m.arrays.xyz(node - 1, 2) = 0.0f;
    for (int d = 0; d < 6; ++d) m.arrays.id(node - 1, d) = 1;
  }
  m.counts.piles = group.present_piles();
}

void number_cap_grid(PreModel& m, GenerationState& s) {
  const PileGroupPlan plan = pile_group_plan(m);
  const generation::PileGroupLayout group = plan.layout();
  generation::CapGrid grid = generation::number_grid_nodes(group);

  // The removed cells go before the connectors are listed.
  s.removed_cells = 0;
  if (m.cap.removed_cells > 0) {
    std::vector<generation::RemoveCell> cells;
    const std::int32_t listed = std::clamp(m.cap.removed_cells, 0, m.arrays.lrmcap.rows);
    for (std::int32_t k = 0; k < listed; ++k) cells.push_back({m.arrays.lrmcap(k, 0), m.arrays.lrmcap(k, 1)});
    s.removed_cells = generation::remove_cap_cells(group, cells, grid);
    for (const int n : grid.node)
      if (n < 0)
        for (int d = 0; d < 6; ++d) m.arrays.id(-n - 1, d) = 0;
  }
  auto& icap = m.arrays.icap;
  std::fill(icap.data.begin(), icap.data.end(), 0);
  for (int r = 0; r < grid.rows; ++r)
    for (int c = 0; c < grid.cols; ++c) icap(r, c) = grid.at(r, c);

  s.connectors = 0;
  s.ibeam_count = 0;
  if (s.column_base.empty()) return;
  // The connectors find their grid points by the coordinates the run gives
  // the grid and the column bases (from the lengths it takes), so that a
  // base on a tie is tied to the points the run ties it to.
  std::vector<generation::Point3> nodes(static_cast<std::size_t>(s.node_count));
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const auto n = static_cast<std::int64_t>(i);
    nodes[i] = {m.arrays.xyz(n, 0), m.arrays.xyz(n, 1), m.arrays.xyz(n, 2)};
  }
  const PileGroupPlan run_plan = run_pile_group_plan(m);  // the layout views its spacings
  const generation::PileGroupLayout run_group = run_plan.layout();
  const std::vector<generation::Point3> grid_points = generation::cap_grid_points(run_group);
  std::copy_n(grid_points.begin(), std::min(grid_points.size(), nodes.size()), nodes.begin());
  const generation::BentShape shape = run_pier_shape(m);
  for (std::size_t k = 0; k < s.column_base.size(); ++k) {
    const auto at = static_cast<std::size_t>(s.column_base[k] - 1);
    if (at < nodes.size()) nodes[at] = {shape.x0 + static_cast<double>(k) * shape.spacing, shape.y0, 0.0};
  }
  std::vector<generation::Member> members = generation::cap_connectors(run_group, grid, nodes, s.column_base);
  s.connectors = static_cast<std::int32_t>(members.size());
  if (m.counts.stiffness_mode != 1) {
    // The pre-processor's list keeps the member kind, not the taper's set:
    // columns 2, beams and cantilevers 3, the middle beam member 4.
    for (generation::Member member : generation::bent_members(pier_shape(m), s.column_base, 0, 0)) {
      member.property = std::abs(member.property);
      members.push_back(member);
    }
  }
  // The caller has checked that the list can hold every member.
  for (const generation::Member& member : members) {
    const auto k = s.ibeam_count++;
    m.arrays.ibeam(0, k) = member.node_i;
    m.arrays.ibeam(1, k) = member.node_j;
    m.arrays.ibeam(2, k) = member.property;
  }
}

}  // namespace zandor::pre_model
