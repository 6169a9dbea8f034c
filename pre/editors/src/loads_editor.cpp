/*
 * Edits point loads of cap and pier nodes one load case at a time: a menu loop turns plot clicks
 * into a form for the picked node, and its boxes zero or copy a load, manage cases and edit
 * comments. The selected case is m.counts.current_load_case, with 0 meaning none, and
 * m.control.load_cases is the total; loads sit in m.load_list keyed by case and node. A new case
 * can copy another case's loads, and deleting a case renumbers every later one so the numbers stay
 * contiguous.
 */
#include "zandor/pre_editors/loads_editor.h"

#include <algorithm>
#include <array>
#include <span>

#include "node_editing.h"
#include "unit_labels.h"
#include "zandor/pre_editors/comment_lines.h"
#include "zandor/toolkit/menus.h"
#include "zandor/toolkit/message_boxes.h"
#include "zandor/toolkit/value_form.h"

namespace zandor::pre_editors {

namespace pm = zandor::pre_model;
using detail::padded;
using detail::right_aligned;

namespace {

// Boxes 2 and 3, Plot/Unplot and Change View, have no name here and reach detail::view_box through
// the default case.
enum Box : int { in_view = 0, main_menu = 1, zero_load = 4, copy_load = 5, load_case = 6,
                 comments = 7 };

const std::array<std::string, 7> menu_labels{"Main Menu   ", "Plot/Unplot ", "Change View ", "Zero Load   ",
                                             "Copy Load   ", "Load Case   ", " Comments   "};

const std::array<std::string, 6> load_labels{" Force - X", " Force - Y", " Force - Z",
                                             "Moment - X", "Moment - Y", "Moment - Z"};

// Bound on menu passes; reaching it leaves the loop and still restores the loads toggle.
constexpr int most_passes = 999999;

const detail::SixValueWords load_words{"Select Load to Copy", "No Load at",        "Load Copied from Node",
                                       "Select Node to place Load", "Loads can only be", "Load or Done"};

void must_select_case(toolkit::Graphics& g) { toolkit::message_box(g, "Must Select Load Case", "First"); }

std::string current_case_line(const pm::PreModel& m) {
  return padded("Current Load Case is " + right_aligned(m.counts.current_load_case, 3), 25);
}
std::string total_line(const pm::PreModel& m) {
  return padded("Current Total is " + right_aligned(m.control.load_cases, 3), 25);
}

// The loads of every cap and pier node of case `from` added into case `to`.
void add_case_loads(pm::PreSession& s, std::int32_t from, std::int32_t to) {
  // PutMode::add sums into whatever case `to` already holds; only cap and pier nodes are scanned,
  // the same nodes edit_node_load accepts.
  pm::LoadSpringList& list = s.model.load_list;
  for (std::int32_t node = 1; node <= s.model.counts.cap_pier_nodes; ++node)
    if (pm::find_load_entry(list, from, node))
      pm::put_node_load(list, to, node, pm::get_node_load(list, from, node), pm::PutMode::add, s.ui);
}

// The source case of a new case's copy, stepped until Done; 0 for none.
std::int32_t choose_copy_source(toolkit::Graphics& g, const pm::PreModel& m) {
  static const std::array<std::string, 3> answers{" +  ", " -  ", "Done"};
  // Starts at the selected case, which may be 0; + stops at the total, - at 0, and any other
  // answer returns the shown case, 0 meaning no copy.
  std::int32_t source = m.counts.current_load_case;
  for (;;) {
    const std::string line = "Copy from Load Case  " + right_aligned(source, 3);
    switch (toolkit::question_box(g, "Select Load Case or Done", line, total_line(m), answers)) {
      case 1:
        if (source < m.control.load_cases) ++source;
        break;
      case 2:
        if (source > 0) --source;
        break;
      default:
        return source;
    }
  }
}

void new_load_case(pm::PreSession& s) {
  toolkit::Graphics& g = *s.graphics;
  pm::PreModel& m = s.model;
  if (m.control.load_cases >= max_load_cases) {
    toolkit::message_box(g, "Maximum of 100", "load cases reached");
    return;
  }
  const std::int32_t added = m.control.load_cases + 1;
  // A copy is offered only when more than one case exists already; with exactly one, the new case
  // starts empty.
  const std::int32_t source = m.control.load_cases > 1 ? choose_copy_source(g, m) : 0;
  // The new case is selected before the copy and counted only after it.
  m.counts.current_load_case = added;
  if (source > 0) add_case_loads(s, source, added);
  m.control.load_cases = added;
}

}  // namespace

std::span<const std::string> load_field_labels() { return load_labels; }

std::string load_form_title(std::int32_t node, std::int32_t load_case) {
  return padded(" Load at node " + right_aligned(node, 3), 18) + " " +
         padded(" Load Case " + right_aligned(load_case, 2), 15);
}

// With npx = 3 and npy = 2, nodes 1 to 6 and 16 upward take torsion, while 7 to 15 do not and get
// a five-field form.
bool node_takes_torsion(const pm::PreModel& m, std::int32_t node) {
  const std::int32_t npx = m.grid.npx, npy = m.grid.npy;
  return node <= npx * npy || node > (2 * npx - 1) * (2 * npy - 1);
}

void edit_node_load(pm::PreSession& s, float x, float y) {
  toolkit::Graphics& g = *s.graphics;
  pm::PreModel& m = s.model;
  const std::int32_t load_case = m.counts.current_load_case;
  if (load_case <= 0) {
    must_select_case(g);
    return;
  }
  const std::int32_t node = detail::node_at_pick(s, x, y);
  if (node == 0) {
    toolkit::message_box(g, "Ambiguous or no", "Node Selected");
    return;
  }
  if (node > m.counts.cap_pier_nodes) {
    toolkit::message_box(g, "Loads allowed only on", "Pile cap and Pier");
    return;
  }
  pm::SixValues values = pm::get_node_load(m.load_list, load_case, node);
  // A five-field form leaves moment Z at the value read from the list, so the overwrite below
  // stores it unchanged.
  const std::size_t fields = node_takes_torsion(m, node) ? 6 : 5;
  const auto units = detail::six_load_units(m.control.units_code);
  // The form edits values in place through the span, so the put below stores whatever the user
  // left in it.
  toolkit::value_form(g, load_form_title(node, load_case), "No moment Z (torsion) at midside nodes",
                      std::span<const std::string>(load_labels.data(), fields),
                      std::span<float>(values.data(), fields), m.control.units_code,
                      std::span<const std::string>(units.data(), fields));
  pm::put_node_load(m.load_list, load_case, node, values, pm::PutMode::overwrite, s.ui);
}

void copy_node_load(pm::PreSession& s) {
  if (s.model.counts.current_load_case <= 0) {
    must_select_case(*s.graphics);
    return;
  }
  detail::copy_six_values(s, s.model.counts.current_load_case, load_words);
}

void zero_node_loads(pm::PreSession& s) { detail::zero_six_values(s, s.model.counts.current_load_case, load_words); }

// Entries of case c get deleted_case_key and later cases move down one: deleting case 2 of 4 turns
// keys 3 and 4 into 2 and 3, and earlier keys stay.
void delete_load_case(pm::PreModel& m, std::int32_t c) {
  for (pm::LoadSpringEntry& e : m.load_list.entries) {
    std::int32_t& key = e.key;
    if (key == c)
      key = deleted_case_key;
    else if (key > c)
      --key;
  }
  // The wall, sound-wall and mast factors go with their cases.
  auto& prld = m.arrays.prld;
  // Row c - 1 of prld belongs to case c; the rows after it move up one and the last row is zeroed.
  for (std::int32_t row = c - 1; row + 1 < prld.rows; ++row)
    for (std::int32_t col = 0; col < prld.columns; ++col) prld(row, col) = prld(row + 1, col);
  for (std::int32_t col = 0; col < prld.columns; ++col) prld(prld.rows - 1, col) = 0.0f;
  m.control.load_cases = std::max(m.control.load_cases - 1, 0);
  // Deleting the last case moves the selection to the new last one; otherwise the same number now
  // selects the case that followed.
  if (m.counts.current_load_case > m.control.load_cases) m.counts.current_load_case = m.control.load_cases;
}

void load_case_manager(pm::PreSession& s) {
  toolkit::Graphics& g = *s.graphics;
  pm::PreModel& m = s.model;
  static const std::array<std::string, 5> answers{"  +   ", "  -   ", " New  ", "Delete", " Done "};
  static const std::array<std::string, 2> yes_no{" Yes ", " No  "};
  for (;;) {
    // Rebound each pass to the model's selected case; + stops at the total and - at 0, where no
    // case is selected.
    std::int32_t& current = m.counts.current_load_case;
    switch (toolkit::question_box(g, "Select Load Case, Done or Delete", current_case_line(m), total_line(m),
                                  answers)) {
      case 1:
        if (current < m.control.load_cases) ++current;
        break;
      case 2:
        if (current > 0) --current;
        break;
      case 3:
        new_load_case(s);
        // New ends the manager at once with the new case selected.
        return;
      case 4:
        if (current <= 0) {
          toolkit::message_box(g, "Before you can delete a Load Case you", "must select an active one with + or -");
        } else if (toolkit::question_box(g, "Delete the current load case ?", current_case_line(m),
                                         "Yes will permanently remove it.", yes_no) == 1) {
          delete_load_case(m, current);
        }
        break;
      default:
        return;
    }
  }
}

void loads_menu(pm::PreSession& s) {
  toolkit::Graphics& g = *s.graphics;
  pm::PreModel& m = s.model;
  if (m.counts.stiffness_mode == 1) {
    toolkit::message_box(g, "Stiffness option Selected", "Loads are defined in Stif. Option");
    return;
  }
  int& loads_shown = s.plot.toggles.loads;
  // The loads toggle is forced on while the menu runs and restored from on_entry on Main Menu or
  // when the pass bound runs out.
  const int on_entry = loads_shown;
  loads_shown = 1;
  for (int pass = 0; pass < most_passes; ++pass) {
    s.ui.menu_title(m.counts.current_load_case > 0 ? "Click on Node to Apply Loads" : "Choose Load Case to view loads");
    detail::show_message_lines(g, "Self Weight is NOT automaticaly included, use point loads.",
                               "Click on any node to apply loads to that node.");
    const pm::MenuPick pick = s.ui.menu_of_boxes(menu_labels);
    switch (pick.box) {
      case main_menu:
        loads_shown = on_entry;
        return;
      case zero_load:
        zero_node_loads(s);
        break;
      case copy_load:
        copy_node_load(s);
        break;
      case load_case:
        load_case_manager(s);
        break;
      case comments:
        edit_comment_lines(g, m.comments, pm::comment_owner::loads, 0);
        break;
      case in_view: {
        const toolkit::CellRect notice = detail::message_lines_area(g);
        if (pick.kind == static_cast<int>(toolkit::PickKind::click) && pick.x1 > notice.x1 && pick.x1 < notice.x2 &&
            pick.y1 < notice.top && pick.y1 > notice.bottom)
          break;  // a click on the notice is not a node pick
        float x = 0.0f, y = 0.0f;
        if (!detail::plain_click(s, pick, x, y)) break;
        // A click with no case selected only asks for one; edit_node_load checks the case again
        // itself.
        if (m.counts.current_load_case > 0)
          edit_node_load(s, x, y);
        else
          must_select_case(g);
        break;
      }
      default:
        detail::view_box(s, pick.box);
        break;
    }
    detail::redraw(s);
  }
  loads_shown = on_entry;
}

}  // namespace zandor::pre_editors
