#pragma once
// The pile-cap grid: a 9-node shell cell between every four neighbouring pile
// positions, its nodes numbered as the engine numbers them (present pile
// heads 1 to piles, the missing positions after them, then the other grid
// points grid row by grid row), the grid table ICAP, the connectors from the
// pier column bases to the cap and the pier's frame members, and the nodes
// that removed cells leave unattached.
//
// Grid row 1 is the first pile row (largest y), grid column 1 the first pile
// column (x = 0); ICAP entry (r, c) is row r - 1, column c - 1 of the array.
#include <cstdint>

#include "zandor/pre_model/generation_state.h"

namespace zandor::pre_model {

struct PreModel;

// True when pile column i, row j (from 1) is in the missing list.
bool pile_missing(const PreModel& model, std::int32_t column, std::int32_t row);

// Creates the (2 NPX - 1)(2 NPY - 1) cap grid nodes: pile positions with all
// six degrees of freedom free, the other points with the rotation about z
// fixed. Records the number of piles; the node count becomes the grid size.
void gen_cap_grid_nodes(PreModel& model, GenerationState& state);

// Fills ICAP and takes the listed cells out of it (fix_unattached_cap_nodes,
// their count in the state), then, with a pier of at least one column, the
// connectors from each column base to the cap (to the present grid points
// around it, or the nearest present ones when none is left; to the nearest
// pile heads on a single row or column of piles), and, outside the stiffness
// mode, the pier members (property 2 columns, 3 beams and cantilevers, 4 the
// middle member of each beam) into IBEAM.
void number_cap_grid(PreModel& model, GenerationState& state);

// Marks (negates in ICAP) the centre of every removed cell and each side and
// corner point that no remaining cell uses, keeps present pile heads, and
// fixes all six degrees of freedom of the marked nodes. A cell outside the
// grid or listed twice counts once or not at all; returns the cells removed.
std::int32_t fix_unattached_cap_nodes(PreModel& model);

}  // namespace zandor::pre_model
