/*
 * Edits the six-component node springs of the pile cap and pier. springs_menu turns the spring
 * markers on, loops over a box menu, and on a plain click in the view edits the node under the
 * pointer. That form reopens until deck::spring_stiffness_stop accepts the six values, which then
 * overwrite the node's spring. Zero and copy go through the shared six-value helpers with
 * spring_words.
 */
#include "zandor/pre_editors/springs_editor.h"

#include <algorithm>
#include <array>

#include "domain_box.h"
#include "node_editing.h"
#include "unit_labels.h"
#include "zandor/deck/structure_domains.h"
#include "zandor/toolkit/message_boxes.h"
#include "zandor/toolkit/value_form.h"

namespace zandor::pre_editors {

namespace pm = zandor::pre_model;

namespace {

// Boxes 2 and 3, and any other value, go to detail::view_box.
enum Box : int { in_view = 0, main_menu = 1, zero_spring = 4, copy_spring = 5 };

const std::array<std::string, 5> menu_labels{"Main Menu   ", "Plot/Unplot ", "Change View ", "Zero Spring ",
                                             "Copy Spring "};

const std::array<std::string, 6> spring_labels{"Transl.  - X ", "Transl.  - Y ", "Transl.  - Z ",
                                               "Rotation - XX", "Rotation - YY", "Rotation - ZZ"};

constexpr int most_passes = 999999;

const detail::SixValueWords spring_words{"Select Spring to Copy", "No Spring at",        "Spring Copied from Node",
                                         "Select Node to place Spring", "Springs can only be", "Spring or Done"};

}  // namespace

std::string spring_form_title(std::int32_t node) {
  return detail::padded(" Spring at node " + detail::right_aligned(node, 3), 20);
}

void edit_node_spring(pm::PreSession& s, float x, float y) {
  toolkit::Graphics& g = *s.graphics;
  pm::PreModel& m = s.model;
  const std::int32_t node = detail::node_at_pick(s, x, y);
  // A result of 0 means no node, or more than one node, near the click.
  if (node == 0) {
    toolkit::message_box(g, "Ambiguous or no", "Node Selected");
    return;
  }
  // Nodes numbered above cap_pier_nodes are refused.
  if (node > m.counts.cap_pier_nodes) {
    toolkit::message_box(g, "Springs allowed only on", "Pile cap and Pier");
    return;
  }
  pm::SixValues values = pm::get_node_spring(m.load_list, node);
  // A negative stiffness pushes the node the way it moves; the run refuses it.
  for (;;) {
    toolkit::value_form(g, spring_form_title(node), "", spring_labels, values, m.control.units_code,
                        detail::six_spring_units(m.control.units_code));
    if (!detail::refused(g, deck::spring_stiffness_stop(node, {values[0], values[1], values[2], values[3],
                                                                values[4], values[5]})))
      break;
  }
  pm::put_node_spring(m.load_list, node, values, pm::PutMode::overwrite, s.ui);
}

void copy_node_spring(pm::PreSession& s) { detail::copy_six_values(s, pm::spring_key, spring_words); }

void zero_node_springs(pm::PreSession& s) { detail::zero_six_values(s, pm::spring_key, spring_words); }

void springs_menu(pm::PreSession& s) {
  int& markers = s.plot.toggles.spring_markers;
  const int on_entry = markers;
  // Markers are forced on while editing, and the entry setting is put back on leaving.
  markers = 1;
  for (int pass = 0; pass < most_passes; ++pass) {
    s.ui.menu_title("To Edit Spring Click on Node");
    const pm::MenuPick pick = s.ui.menu_of_boxes(menu_labels);
    switch (pick.box) {
      case main_menu:
        markers = on_entry;
        return;
      case zero_spring:
        zero_node_springs(s);
        break;
      case copy_spring:
        copy_node_spring(s);
        break;
      case in_view: {
        float x = 0.0f, y = 0.0f;
        if (detail::plain_click(s, pick, x, y)) edit_node_spring(s, x, y);
        break;
      }
      default:
        detail::view_box(s, pick.box);
        break;
    }
    // The view is redrawn after every pick, view changes included.
    detail::redraw(s);
  }
  // Reached only if the pass bound runs out, and it restores the markers there as well.
  markers = on_entry;
}

}  // namespace zandor::pre_editors
