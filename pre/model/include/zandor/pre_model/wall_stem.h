#pragma once
// Heights of the intermediate nodes of a retaining wall's stem, placed where
// the engine places them (generation::wall_stem_points over the model's wall
// soil layers, RWDATA), and the stem's rows of COLAY.
//
// Heights are measured up from the wall base; layer 1 (RWDATA row 1) is the
// lowest. Values are the model's (kips and inches).
#include <vector>

#include "zandor/generation/wall_stem.h"

namespace zandor::pre_model {

struct PreModel;

// The model's wall and its soil layers as the generation takes them: the
// sub-layer count of each layer rounded as the file carries it (halves away
// from zero, at least 1), the layers stacked from 0 by their thicknesses.
generation::WallBackfill wall_backfill(const PreModel& model);

// The points from the first above the base to the top of the last layer.
// The stem has one intermediate node per point but the last. A wall with a
// cohesive layer whose coefficients are undefined (the engine refuses such a
// wall) takes the top of the wall as its zero-pressure point.
std::vector<double> wall_stem_points(const PreModel& model);

// Appends each layer's sub-layer heights to COLAY column 1 (as many as fit
// in its rows) and the layer's upper bound, lower bound and sub-layer count
// to columns 2 to 4 of its row.
void member_node_spacing(PreModel& model, const std::vector<double>& points);

}  // namespace zandor::pre_model
