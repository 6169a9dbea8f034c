#pragma once
// The loads editor over the model view: the engineer chooses a load case,
// clicks cap and pier nodes to type their six load components, copies a
// node's load to other nodes, clears loads, adds and deletes load cases and
// edits the comment lines of the loads. Everything goes into the load and
// spring list under the current load case (0: none chosen).
//
// The editors run on the session's window (`PreSession::graphics` must be
// set); they redraw and zoom through the session's hooks, so the model view
// they show is the program's own.
#include <cstdint>
#include <span>
#include <string>

#include "zandor/pre_model/main_menu.h"

namespace zandor::pre_editors {

// The most load cases a model holds: the wall and mast factors (PRLD) and
// the L= lists of the input file have one place per case.
inline constexpr std::int32_t max_load_cases = 100;
// The key of the entries of a deleted load case.
inline constexpr std::int32_t deleted_case_key = -2;

// The main menu's "Loads" box. Refused in stiffness mode, whose loads the
// stiffness option sets. The loads switch of the view is on while the
// editor runs and is restored on leaving.
void loads_menu(pre_model::PreSession& s);

// A click on the model view at (x, y) with a load case chosen: the form of
// the nearest cap or pier node's load, stored back in overwrite mode (all
// zeros remove the entry). Pile positions and pier nodes take six
// components; the other cap grid points, whose rotation about z is fixed,
// five.
void edit_node_load(pre_model::PreSession& s, float x, float y);

// The labels of the six load components, forces then moments in X, Y, Z.
std::span<const std::string> load_field_labels();

// The form's first title line for a node and load case.
std::string load_form_title(std::int32_t node, std::int32_t load_case);
// Whether the node takes a moment about z: a pile position (at most
// NPX x NPY) or a node above the cap grid ((2 NPX - 1)(2 NPY - 1)).
bool node_takes_torsion(const pre_model::PreModel& m, std::int32_t node);

// "Copy Load": the load of one picked node, in the current case, onto
// further picked cap and pier nodes.
void copy_node_load(pre_model::PreSession& s);
// "Zero Load": removes the current case's load of each picked node.
void zero_node_loads(pre_model::PreSession& s);

// "Load Case": steps the current case, adds a case (copying, on request,
// another case's cap and pier loads into it) and deletes the current one.
void load_case_manager(pre_model::PreSession& s);

// Deletes load case c (1 to NUMLC): its entries take the key -2 and are
// never matched again, the cases above move down one with their wall and
// mast factors (PRLD), NUMLC drops by one and the current case follows.
void delete_load_case(pre_model::PreModel& m, std::int32_t c);

}  // namespace zandor::pre_editors
