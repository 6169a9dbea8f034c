#pragma once
// The Structure box of the main menu: the kind of structure on the cap
// (pier, high mast, retaining wall, sound wall) and the kind's menu of
// geometry, member properties, extra members, bearings, taper, wall and
// mast loads, view controls, comments and change of kind. The structure is
// generated again after each action that asks for it, and the view redrawn.
#include <span>
#include <string>
#include <vector>

#include "zandor/pre_model/main_menu.h"
#include "zandor/toolkit/graphics.h"

namespace zandor::pre_editors {

// What the actions of the menu do, by number.
enum class StructureAction : int {
  zoom = 0,
  leave = 1,
  geometry = 2,
  material = 3,
  column_properties = 4,
  beam_properties = 5,
  center_properties = 6,
  extra_members = 7,
  plot_toggles = 8,
  view_direction = 9,
  change_type = 10,
  comments = 11,
  wall_soil = 12,
  load_cases = 13,
  bearings = 14,
  taper = 16,
  cantilever_properties = 17,
};

// The boxes of the current kind's menu (12 characters each) and the action
// of box k (from 1; 0 for a pick outside the menu).
std::vector<std::string> structure_menu_labels(const pre_model::PreModel& m);
StructureAction structure_action(const pre_model::PreModel& m, int box);

struct TypeChoice {
  bool regenerate = false;
  bool redraw = false;
  bool cancelled = false;
};

// The choice of kind. Cancel changes nothing; any kind clears the other
// three and fills its unset values: N= 1 for a mast or wall (a pier keeps
// its N=, below 1 becoming 0), column, beam and cantilever nodes below 1
// become 3, W= 0 becomes 30, H= 0 becomes 100, S= 0 becomes 40 (a mast keeps
// its S=).
TypeChoice pre_choose_structure_type(toolkit::Graphics& g, pre_model::PreModel& m);

// The editor. Refused in stiffness mode; asks the kind first when none is
// chosen, and returns when that is cancelled.
void structure_menu(pre_model::PreSession& s);

}  // namespace zandor::pre_editors
