#pragma once
// The pile-cap grid of the model (generation/cap_grid.h): its nodes, ICAP
// with the removed cells taken out, the connectors from the pier column bases
// to the cap and the pier's frame members in IBEAM, numbered as the engine
// numbers them.
//
// Grid row 1 is the first pile row (largest y), grid column 1 the first pile
// column (x = 0); ICAP entry (r, c) is row r - 1, column c - 1 of the array.
#include <cstdint>
#include <vector>

#include "zandor/generation/cap_grid.h"
#include "zandor/pre_model/generation_state.h"

namespace zandor::pre_model {

struct PreModel;

// The model's pile group as the generation takes it (the spacings widened to
// 8-byte reals, the missing list as far as it is counted); `layout` views it.
struct PileGroupPlan {
  std::int32_t npx = 1;
  std::int32_t npy = 1;
  std::vector<double> sx;
  std::vector<double> sy;
  std::vector<generation::MissingPile> missing;
  generation::PileGroupLayout layout() const;
};
PileGroupPlan pile_group_plan(const PreModel& model);
// The same with the spacings the run takes (HeldCells::run_value), on which
// Zandor_gen judges what the run judges on lengths that may tie.
PileGroupPlan run_pile_group_plan(const PreModel& model);

// True when pile column i, row j (from 1) is in the missing list.
bool pile_missing(const PreModel& model, std::int32_t column, std::int32_t row);

// Creates the (2 NPX - 1)(2 NPY - 1) cap grid nodes, all six degrees of
// freedom free. Records the number of piles; the node count becomes the grid
// size.
void gen_cap_grid_nodes(PreModel& model, GenerationState& state);

// Fills ICAP and takes the listed cells out of it (the nodes no remaining cell
// uses get all six degrees of freedom fixed; their count in the state), then,
// with a pier of at least one column, the connectors from each column base to
// the cap, and, outside the stiffness mode, the pier members (property 2
// columns, 3 beams and cantilevers, 4 the middle member of each beam) into
// IBEAM.
void number_cap_grid(PreModel& model, GenerationState& state);

}  // namespace zandor::pre_model
