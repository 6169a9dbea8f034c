#pragma once
// The generation of the finite-element model from the model's parameters:
// node coordinates XYZ, degree-of-freedom codes and equation numbers ID,
// elements ELEM, the cap grid table ICAP and the frame member list IBEAM.
// It rebuilds everything each time; loads, springs and extra members follow
// their nodes through a renumbering (reattach.h).
#include "zandor/pre_model/model_data.h"

namespace zandor::pre_model {

class Notices;

// Brings the structure values to what the engine makes of them when it reads
// the saved file, and stores them back: N = 1 for a mast or a wall (and in
// stiffness mode, with no subdivision and no cantilever); W = 0 for walls
// and without a cap beam; a column taper T1 > 0 gives T1 - 1 column nodes (1
// counting as 2), a cantilever taper likewise the cantilever nodes when W > 0;
// bearings raise the beam nodes to max(b, 4, round(3 S / s)) and, with two or
// more and W > 0, the cantilever nodes to max(c, 4, round(3 W / s)); a
// retaining wall's column nodes are its stem nodes.
void normalise_structure(PreModel& model);

// The node counts raised so that a pier's bearings fall on nodes, with s the
// bearing spacing (or the mean of the distances): with one bearing or more
// the beam nodes become max(b, 4, round(3 S / s)); with two or more and a
// cantilever (W > 0) the cantilever nodes become max(c, 4, round(3 W / s)),
// and a tapered cantilever takes c + 1 steps. A spacing of 0 or less counts
// 1 for round(...), as the engine reads it.
void raise_nodes_for_bearings(PierParameters& pier, double spacing);

// The layout the node numbering follows, as it stands now.
LastGeneratedLayout current_layout(const PreModel& model);

// Generates the model. A generation that cannot fit (member list, nodes or
// elements beyond their arrays, too many wall stem nodes) says so and what to
// reduce, empties only the generated arrays and leaves every parameter, load,
// spring and extra member as it was; the model stays present.
void gen_struct(PreModel& model, Notices& notices);

}  // namespace zandor::pre_model
