#pragma once
// The forms of the structure menu that shape the structure on the cap: its
// geometry (pier columns, mast and arm, or wall), the bearings along a
// pier's cap beam, and the wind and soil loads of walls and masts per load
// case. They change the model's records only; the structure menu
// regenerates afterwards when they ask for it.
#include <string>

#include "zandor/pre_model/model_data.h"
#include "zandor/toolkit/graphics.h"
#include "zandor/toolkit/screen_layout.h"

namespace zandor::pre_editors {

// The pile group's length in X: the sum of its first NPX - 1 X spacings.
float pile_group_length_x(const pre_model::PreModel& m);

// The geometry form of the current structure kind, shown again until its
// values pass: a pier must fit the cap (its length (N - 1) S + O not above
// `length_x`), start on it (O not below 0) and stand up (H not below 0), and
// no kind takes a negative column, column-node or cantilever-node count (a
// pier's beam nodes below 0 mean no cap beam, as in the input file). Columns are cut toward
// zero, node counts rounded (halves away from zero). A mast or wall stands
// at the middle of the cap in X with one column and keeps the width typed; a
// pier of one column has no spacing. Always asks for regeneration (true).
bool structure_geometry(toolkit::Graphics& g, pre_model::PreModel& m, float length_x);

// The bearings of a pier, Uniform (count, spacing, position of the first
// from the left column) or Individual (count, position, then the distance
// to each next bearing). Counts below 0, a uniform spacing not above
// 0 with more than one bearing and individual distances not above 0 are
// refused. Accepted bearings raise the node counts as generation does
// (raise_nodes_for_bearings) and switch the pads on in the view. True when
// the bearings changed and the structure must be generated again.
bool bearing_locations(toolkit::Graphics& g, pre_model::PreModel& m, toolkit::PlotToggles& toggles);

// The label of load case k in the load-case forms: "Load case #" and k in
// two columns, 14 characters.
std::string load_case_label(int k);

// The per-case forms over PRLD: a retaining wall's soil load factors, a
// sound wall's wind pressures, or a mast's wind line loads on its column
// (PRLD column 1) and then on its arm (column 2). A pier has none.
void wall_load_cases(toolkit::Graphics& g, pre_model::PreModel& m);

}  // namespace zandor::pre_editors
