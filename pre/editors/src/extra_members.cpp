#include "zandor/pre_editors/extra_members.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "node_editing.h"
#include "structure_common.h"
#include "zandor/pre_editors/member_properties.h"
#include "zandor/pre_editors/node_pick.h"
#include "zandor/pre_model/input_writer.h"
#include "zandor/toolkit/menus.h"
#include "zandor/toolkit/message_boxes.h"

namespace zandor::pre_editors {

namespace pm = zandor::pre_model;
using detail::padded;
using detail::right_aligned;

namespace {

// Loop bounds: running out of menu passes leaves the menu with the generated flag, and running out
// of choices drops the member edit unsaved and waits for another click.
constexpr int most_menu_passes = 99999;
constexpr int most_choices = 999;

// Box numbers 1 to 7 run in the order of menu_labels; 0 and any unlisted number go to the zoom
// hook in extra_members_menu.
enum Box : int { in_view = 0, properties = 1, add = 2, undo = 3, redo = 4, clear = 5, edit = 6, leave = 7 };

const std::array<std::string, 7> menu_labels{"Properties   ", "Add Extra Mem", "Undo Last Add", "Redo Last Add",
                                             "Clr Extra Mem", "Edit xtra Mem", "Return       "};
const std::array<std::string, 2> yes_no{"Yes", "No "};

int standard_count(const pm::PreModel& m) { return pm::basic_property_count(m); }
int total_properties(const pm::PreModel& m) {
  return standard_count(m) + std::max(m.pier.extra_property_sets, 0);
}

// The code a member stores for property number n, and back.
std::int32_t code_of(const pm::PreModel& m, int n) {
  // With 5 standard properties, n = 4 is stored as 4 and n = 7 as -2; number_of turns -2 back into
  // 5 + 2 = 7.
  const int b = standard_count(m);
  return n <= b ? n : -(n - b);
}
int number_of(const pm::PreModel& m, std::int32_t code) { return code < 0 ? standard_count(m) - code : code; }

bool ask(toolkit::Graphics& g, const char* first, const char* second) {
  return toolkit::question_box(g, first, second, "", yes_no) == 1;
}

std::string current_line(const pm::PreModel& m, int n) { return "Curr. Property : " + structure_property_label(m, n); }
std::string total_line(const pm::PreModel& m) { return "Total Properties : " + right_aligned(total_properties(m), 3); }

// " +" and " -" step n within 2 to the total.
void step(const pm::PreModel& m, int answer, int& n) {
  if (answer == 1 && n < total_properties(m)) ++n;
  if (answer == 2 && n > 2) --n;
}

// The Properties choice; true when an extra-member property was edited.
bool choose_property(pm::PreSession& s, int& current) {
  static const std::array<std::string, 4> buttons{" +  ", " -  ", "New ", "Done"};
  toolkit::Graphics& g = *s.graphics;
  pm::PreModel& m = s.model;
  for (;;) {
    const int answer = toolkit::choice_box(g, "Select Property To Use With Extra Memb.", current_line(m, current),
                                           total_line(m), buttons);
    if (answer == 3) {
      // The limit covers standard and extra properties together; on reaching it the box shows
      // again, so the user can still step or finish.
      if (total_properties(m) >= m.limits.structure_properties) {
        toolkit::message_box(g, "Maximum Number of", "Properties Achieved");
        continue;
      }
      ++m.pier.extra_property_sets;
      current = total_properties(m);
      break;
    }
    if (answer == 4) break;
    step(m, answer, current);
  }
  // A standard property chosen here stays in current, so Add still uses it, but it is not editable
  // here; extra sets number from 1, so with 5 standard properties current 7 edits extra kind 2.
  if (current <= standard_count(m)) {
    toolkit::message_box(g, "cannot modify column, cap, center", "cap or cantilever property from this menu");
    return false;
  }
  return detail::member_properties(s, extra_member_kind(current - standard_count(m)));
}

// A node picked for an end of a member: 0 when the user chose Done.
std::int32_t pick_end(pm::PreSession& s, const std::string& first, const std::string& second, std::int32_t other) {
  toolkit::Graphics& g = *s.graphics;
  for (;;) {
    const toolkit::PlotPick pick = toolkit::prompt_and_pick(g, first, second, 1);
    if (pick.done == 1) return 0;
    float x = 0.0f, y = 0.0f;
    if (detail::plain_click(s, pick.pick, x, y)) {
      const std::int32_t node = detail::node_at_pick(s, x, y);
      if (node == 0)
        toolkit::message_box(g, "Ambiguous or no", "Node Selected");
      else if (node > s.model.counts.cap_pier_nodes)
        // A pile node is renumbered with every change of the piles.
        toolkit::message_box(g, "Extra members join only", "Pile cap and Pier nodes");
      else if (node == other)
        // A member from a node to itself has no length to form.
        toolkit::message_box(g, "I and J must differ", "Select another J Node");
      else
        return node;
    }
    detail::redraw(s);
  }
}

// One member added, the structure generated with it and drawn; true when
// it was.
bool add_member(pm::PreSession& s, int current) {
  toolkit::Graphics& g = *s.graphics;
  pm::PreModel& m = s.model;
  const std::int32_t count = std::max(m.pier.extra_members, 0);
  // The smaller of the model limit and the array's rows, so row count is a valid index when
  // written below.
  if (count >= std::min(m.limits.extra_members, m.arrays.lmxtra.rows)) {
    toolkit::message_box(g, "Maximum Number of Extra Members", "that can be added is Reached");
    return false;
  }
  const std::int32_t i = pick_end(s, "Select I Node of Beam or Done", "Current Property " + right_aligned(current, 3), 0);
  if (i == 0) return false;
  const std::int32_t j = pick_end(s, "Select J Node of Beam or Done", "I Node Selected  " + right_aligned(i, 3), i);
  if (j == 0) return false;
  m.arrays.lmxtra(count, 0) = i;
  m.arrays.lmxtra(count, 1) = j;
  m.arrays.lmxtra(count, 2) = code_of(m, current);
  pm::forget_extra_member_places(m, count);
  // The count grows only after the row is complete, so Done at either pick leaves the model
  // unchanged.
  m.pier.extra_members = count + 1;
  if (m.pier.columns < 1) m.pier.columns = 1;
  detail::regenerate(s);
  detail::redraw(s);
  toolkit::prompt_and_pick(g, "Choose from menu again or return", "J Node Selected  " + right_aligned(j, 3), 1);
  return true;
}

}  // namespace

// Numbers 2 to 7 name standard properties, whose meaning shifts with tapered columns (tc) and
// tapered cantilevers (tk); others are extra member properties, indexed by subtracting 4, plus 1
// for tc and 2 for tk: with neither, n = 5 is extra 1; with both, n = 8 gives 8 - 1 - 2 - 4 = 1.
std::string structure_property_label(const pm::PreModel& m, int n) {
  const bool tc = m.pier.taper_column_steps > 0;
  const bool tk = m.pier.taper_cantilever_steps > 0;
  const char* text = nullptr;
  switch (n) {
    case 2: text = tc ? "Col. base prop #" : "Column prop #"; break;
    case 3: text = tc ? "Col. tip prop #" : "Beam prop #"; break;
    case 4: text = tc ? "Beam prop #" : "Center prop #"; break;
    case 5: text = tc ? "Center prop #" : tk ? "Cant. B prop #" : nullptr; break;
    case 6: text = tc && tk ? "Cant. B prop #" : !tc && tk ? "Cant. T prop #" : nullptr; break;
    case 7: text = tc && tk ? "Cant. T prop #" : nullptr; break;
    default: break;
  }
  if (text != nullptr) return padded(std::string(text) + right_aligned(n, 2), 21);
  return padded("Extra mem. prop #" + right_aligned(n - (tc ? 1 : 0) - (tk ? 2 : 0) - 4, 2), 21);
}

void edit_extra_member_property(pm::PreSession& s, int& current) {
  static const std::array<std::string, 3> buttons{" +  ", " -  ", "Done"};
  toolkit::Graphics& g = *s.graphics;
  pm::PreModel& m = s.model;
  const std::int32_t count = std::min(std::max(m.pier.extra_members, 0), m.arrays.lmxtra.rows);
  if (count == 0) {
    toolkit::message_box(g, "No extra members to edit", "Returning to menu ");
    return;
  }
  const auto& sxyz = m.arrays.sxyz;
  const auto& view = s.plot.view;
  for (;;) {
    const toolkit::PlotPick pick =
        toolkit::prompt_and_pick(g, "Click Center of member to edit Property", "or select DONE to quit", 1);
    if (pick.done == 1) return;
    float x = 0.0f, y = 0.0f;
    if (!detail::plain_click(s, pick.pick, x, y)) {
      detail::redraw(s);
      continue;
    }
    // The click and the midpoints in plot coordinates, distances on the display.
    const float f = view.zoom_scale;
    // Dividing by zoom_scale and adding the window origin undoes the display transform: at zoom 2
    // with window origin 10, a click at x 40 lands at plot x 30.
    const float px = x / f + view.current_window.x_from, py = y / f + view.current_window.y_from;
    std::int32_t member = -1;
    float best = pick_limit;
    for (std::int32_t k = 0; k < count; ++k) {
      const std::int32_t i = m.arrays.lmxtra(k, 0), j = m.arrays.lmxtra(k, 1);
      if (i < 1 || j < 1 || i > std::min(m.counts.nodes, sxyz.rows) || j > std::min(m.counts.nodes, sxyz.rows)) continue;
      const float mx = 0.5f * (sxyz(i - 1, 0) + sxyz(j - 1, 0)), my = 0.5f * (sxyz(i - 1, 1) + sxyz(j - 1, 1));
      const float d = std::hypot((mx - px) * f, (my - py) * f);
      if (d <= best) {
        best = d;
        member = k;
      }
    }
    if (member < 0) continue;  // near no member: wait for the next click
    // The stored code becomes a property number again, kept within 2 to the total, the same range
    // step allows.
    current = std::clamp(number_of(m, m.arrays.lmxtra(member, 2)), 2, std::max(total_properties(m), 2));
    for (int n = 0; n < most_choices; ++n) {
      const int answer = toolkit::choice_box(g, "Select Property To Use With Extra Memb.", current_line(m, current),
                                             total_line(m), buttons);
      // Done stores the chosen property and ends the edit; nothing is regenerated, since the
      // menu's edit case leaves regenerate false.
      if (answer == 3) {
        m.arrays.lmxtra(member, 2) = code_of(m, current);
        return;
      }
      step(m, answer, current);
    }
    detail::redraw(s);
  }
}

// Current starts at property 2, the lowest step allows; the result turns true once an add,
// property edit, undo, redo or clear has regenerated the structure.
bool extra_members_menu(pm::PreSession& s) {
  toolkit::Graphics& g = *s.graphics;
  pm::PreModel& m = s.model;
  int current = 2;
  bool generated = false;
  toolkit::prompt_and_pick(g, "You MUST choose the Property FIRST and", "then add extra members (with that prop)", 1);
  for (int pass = 0; pass < most_menu_passes; ++pass) {
    const pm::MenuPick pick = s.ui.menu_of_boxes(menu_labels);
    bool regenerate = false;
    std::int32_t& count = m.pier.extra_members;
    switch (pick.box) {
      case properties:
        regenerate = choose_property(s, current);
        break;
      case add:
        if (add_member(s, current)) generated = true;
        break;
      case undo:
        if (count <= 0) {
          toolkit::message_box(g, "Nothing to Undo", "");
        } else if (ask(g, "Undo Last Extra", "Memb. Added?")) {
          --count;  // the record stays behind the count for Redo
          regenerate = true;
        }
        break;
      case redo:
        if (count >= 0 && count < m.arrays.lmxtra.rows && m.arrays.lmxtra(count, 0) != 0) {
          if (ask(g, "Redo Last Extra", "Memb. Added?")) {
            ++count;
            regenerate = true;
          }
        } else {
          toolkit::message_box(g, "Nothing to Redo", "");
        }
        break;
      case clear:
        if (ask(g, "Clear All", "Extra Membs.?")) {
          count = 0;
          regenerate = true;
        }
        break;
      case edit:
        edit_extra_member_property(s, current);
        break;
      case leave:
        toolkit::prompt_and_pick(g, "", "", 0);
        return generated;
      case in_view:
      default: {
        pm::MenuPick p = pick;
        if (s.hooks.zoom_command) s.hooks.zoom_command(s, p);
        break;
      }
    }
    if (regenerate) {
      detail::regenerate(s);
      generated = true;
    }
    detail::redraw(s);
  }
  return generated;
}

}  // namespace zandor::pre_editors
