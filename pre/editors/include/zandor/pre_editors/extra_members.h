#pragma once
// Extra members: frame members the engineer adds between any two cap or
// structure nodes, each with a standard structure property or an extra-
// member property of its own.
//
// Structure property numbers as the user counts them: the standard ones 2
// to B (B = basic_property_count: 4 for a pier, 3 for a mast, 2 for a wall,
// one more with a tapered column, and the tapered cantilever's), then
// extra-member property m as B + m; at most 10 in all. A member's record
// (LMXTRA, from row 0) holds I, J and its property code: the number for a
// standard property, -m for extra-member property m.
#include <cstdint>
#include <string>

#include "zandor/pre_model/main_menu.h"

namespace zandor::pre_editors {

// The label of property number n (21 characters): its text and n in two
// columns; extra-member properties as "Extra mem. prop #" and their own m.
std::string structure_property_label(const pre_model::PreModel& m, int n);

// The extra-members menu (Properties, Add, Undo, Redo, Clear, Edit,
// Return). It generates the structure again after each box that changed it
// and redraws; true when it did so at least once.
bool extra_members_menu(pre_model::PreSession& s);

// Changes the property of the member whose midpoint on the view lies
// nearest a click (within 100 display units; later members win ties; a
// click near none is ignored). `current` is the menu's current property
// number, left at the one chosen.
void edit_extra_member_property(pre_model::PreSession& s, int& current);

}  // namespace zandor::pre_editors
