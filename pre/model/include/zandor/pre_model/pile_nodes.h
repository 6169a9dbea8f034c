#pragma once
// The piles under the cap: their plan positions, the batter each is generated
// with, and the 16 nodes below each head along the pile's own axis.
#include <cstdint>

namespace zandor::pre_model {

struct PreModel;
class Notices;

// PGEO: x and y of each present pile, piles numbered as their head nodes.
void gen_pile_plan_coords(PreModel& model);

// BATTER: horizontal runs in x and y per 12 of depth. A diagonal batter
// (XYCBAT column 3) points away from the group by pile number: pile 1
// (-, +), pile NPX (+, +), the last pile (+, -), every other pile (-, -).
void fill_batter_table(PreModel& model);

// The 16 nodes below each pile head, numbered after `first_node - 1`, pile by
// pile: with a free length F above 0 the first element spans F vertically and
// the other 15 share the rest of the pile, else all 16 are equal. The nodes'
// degrees of freedom are left as they are. A free length not less than the
// pile length is generated as given, after a warning.
void gen_pile_nodes(PreModel& model, std::int32_t first_node, Notices& notices);

// A pick of the pile plan: a drag (kind 4) whose corners lie within 8.0
// (|dx| + |dy|) becomes a click (kind 1) at its first corner.
struct PlanPick {
  int kind = 0;
  float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
};
void snap_second_click(PlanPick& pick);

}  // namespace zandor::pre_model
