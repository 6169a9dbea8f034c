#pragma once
// The springs editor over the model view: six nodal spring stiffnesses
// (three translational, three rotational) on cap and pier nodes, copied from
// node to node and removed. Springs are the list entries of the spring key;
// the model view marks every node that has one.
//
// The editors run on the session's window (`PreSession::graphics` must be
// set); they redraw and zoom through the session's hooks.
#include <cstdint>
#include <string>

#include "zandor/pre_model/main_menu.h"

namespace zandor::pre_editors {

// The main menu's "Springs" box. The spring markers are shown while the
// editor runs and their switch is restored on leaving.
void springs_menu(pre_model::PreSession& s);

// A click on the model view at (x, y): the form of the nearest cap or pier
// node's springs, stored back in overwrite mode (all zeros remove them).
void edit_node_spring(pre_model::PreSession& s, float x, float y);

// The form's first title line for a node.
std::string spring_form_title(std::int32_t node);

// "Copy Spring": the springs of one picked node onto further picked cap and
// pier nodes.
void copy_node_spring(pre_model::PreSession& s);
// "Zero Spring": removes the springs of each picked node.
void zero_node_springs(pre_model::PreSession& s);

}  // namespace zandor::pre_editors
