#pragma once
// The structure on the cap: a pier bent of columns in a row along x joined by
// a cap beam with cantilevers beyond the outer columns, a high mast with its
// arm, a sound wall, a retaining wall whose stem follows its soil layers, or
// the single load node of the stiffness mode. Nodes, numbers and positions
// are those the engine generates from the same input file.
//
// Coordinates: z = 0 in the cap plane, negative upward (a column of height H
// ends at z = -H).
#include <cstdint>
#include <span>
#include <vector>

#include "zandor/generation/bent.h"
#include "zandor/pre_model/generation_state.h"

namespace zandor::pre_model {

struct PreModel;
struct PierParameters;

// The bearing spacings the input file carries: count - 1 copies of the
// bearing spacing when the bearings are uniform (one bearing, or all the
// distances equal to the first), else the distances one by one.
bool bearings_uniform(const PreModel& model);
std::vector<double> bearing_spacings(const PreModel& model);
// The spacing the node counts are raised by: the bearing spacing when
// uniform, else the mean of the distances.
double bearing_mean_spacing(const PreModel& model);

// The pier as the generation takes it from the normalised parameters:
// column 1 at the offset O for a pier outside the stiffness mode, else at the
// group's centre in x; every column at the centre in y.
generation::BentShape pier_shape(const PreModel& model);
// The same with the lengths the run takes (HeldCells::run_value): the
// bearings are placed, and the column bases tied to the cap, on these, so
// that a length on a tie is judged as the run judges it.
generation::BentShape run_pier_shape(const PreModel& model);

// The node-number ranges of the structure generated after `before_pier`
// nodes by gen_bent_nodes, for the normalised parameters.
PierNodeRanges number_pier_nodes(const PreModel& model, std::int32_t before_pier);

// Appends the structure's nodes (all six degrees of freedom free) after the
// cap grid, with the bearings moving the cap-beam nodes onto them
// (generation::place_bearing_nodes), records the column bases and the node ranges in `state`, COLAY
// for a retaining wall and, with bearings, BPAD and the bearing node table.
// The parameters must be normalised (normalise_structure).
void gen_bent_nodes(PreModel& model, GenerationState& state, const std::vector<double>& stem_points);

}  // namespace zandor::pre_model
