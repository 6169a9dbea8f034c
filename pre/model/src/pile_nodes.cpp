/*
 * Builds pile geometry for the model: head coordinates in plan from the pile group plan, a batter
 * table, and 16 nodes down each pile's axis. gen_pile_nodes reads the batter table, so
 * fill_batter_table must run before it. snap_second_click turns a two-point plan pick whose points
 * lie close together into a single-point pick.
 */
#include "zandor/pre_model/pile_nodes.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "zandor/generation/batter.h"
#include "zandor/pre_model/cap_grid.h"
#include "zandor/pre_model/model_data.h"
#include "zandor/pre_model/notices.h"

namespace zandor::pre_model {

void gen_pile_plan_coords(PreModel& m) {
  const PileGroupPlan plan = pile_group_plan(m);
  const std::vector<generation::Point3> heads = generation::pile_head_points(plan.layout());
  for (std::size_t pile = 0; pile < heads.size(); ++pile) {
    const auto row = static_cast<std::int64_t>(pile);
    m.arrays.pgeo(row, 0) = static_cast<float>(heads[pile].x);
    m.arrays.pgeo(row, 1) = static_cast<float>(heads[pile].y);
  }
}

// Zeroes the whole table, then stores for each pile the x and y batter as run per 12 of depth,
// scaling the xycbat values by 12 before generation::pile_batter.
void fill_batter_table(PreModel& m) {
  auto& batter = m.arrays.batter;
  std::fill(batter.data.begin(), batter.data.end(), 0.0f);
  const std::int32_t piles = m.counts.piles;
  for (std::int32_t p = 1; p <= piles; ++p) {
    // Run per 12 of depth.
    const auto [bx, by] = generation::pile_batter(p, piles, m.grid.npx, 12.0 * m.arrays.xycbat(p - 1, 0),
                                                  12.0 * m.arrays.xycbat(p - 1, 1), 12.0 * m.arrays.xycbat(p - 1, 2));
    batter(p - 1, 0) = static_cast<float>(bx);
    batter(p - 1, 1) = static_cast<float>(by);
  }
}

// Each axis starts at the pile's head (xyz row p-1) and runs along (bx, by, 12) scaled to unit
// length. With no free length the 16 steps are equal at total/16. Otherwise the first step is the
// free length measured along the axis, and the other 15 share what is left. For example, a plumb
// pile of length 64 with a free length of 16 takes one step of 16, then steps of 3.2.
void gen_pile_nodes(PreModel& m, std::int32_t first_node, Notices& notices) {
  const double total = m.pile.total_length;
  const double free = m.pile.free_length;
  // Only a warning: generation goes on with the remaining steps at zero or negative length.
  if (free > 0.0 && free >= total) {
    notices.message_box("Warning - Free length not less than", "the pile length: piles generated as given");
  }
  std::int32_t node = first_node - 1;
  for (std::int32_t p = 1; p <= m.counts.piles; ++p) {
    const double bx = m.arrays.batter(p - 1, 0);
    const double by = m.arrays.batter(p - 1, 1);
    const double ln = std::sqrt(bx * bx + by * by + 144.0);
    const double ux = bx / ln;
    const double uy = by / ln;
    const double uz = 12.0 / ln;
    double first = total / 16.0;
    double rest = first;
    if (free > 0.0) {
      first = free * ln / 12.0;
      rest = (total - first) / 15.0;
    }
    double along = 0.0;
    const double hx = m.arrays.xyz(p - 1, 0);
    const double hy = m.arrays.xyz(p - 1, 1);
    const double hz = m.arrays.xyz(p - 1, 2);
    for (int k = 1; k <= 16; ++k) {
      along += k == 1 ? first : rest;
      ++node;
      m.arrays.xyz(node - 1, 0) = static_cast<float>(hx + along * ux);
      m.arrays.xyz(node - 1, 1) = static_cast<float>(hy + along * uy);
      m.arrays.xyz(node - 1, 2) = static_cast<float>(hz + along * uz);
    }
  }
}

// For example, clicks at (0,0) and (3,4) differ by 3 + 4 = 7, which is within 8, so the pick
// becomes kind 1 at (0,0).
void snap_second_click(PlanPick& pick) {
  if (pick.kind != 4) return;
  if (std::abs(pick.x2 - pick.x1) + std::abs(pick.y2 - pick.y1) > 8.0f) return;
  pick.x2 = pick.x1;
  pick.y2 = pick.y1;
  pick.kind = 1;
}

}  // namespace zandor::pre_model
