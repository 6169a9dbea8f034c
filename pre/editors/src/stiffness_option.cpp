/*
 * Turns the stiffness option on or off from its sub-menu. stiffness_option_menu shows an intro and
 * a loss warning only while the option is off, then asks On or Off. Off just clears
 * counts.stiffness_mode; On runs switch_on. switch_on marks the mode, puts the pile's linear
 * values into member slot 1 as a single column, and regenerates the structure through the session
 * hook or gen_struct. It then asks the six values of load case 1 at the node from
 * stiffness_load_node, after freeing every other load entry.
 */
#include "zandor/pre_editors/stiffness_option.h"

#include <array>
#include <string>

#include "node_editing.h"
#include "unit_labels.h"
#include "zandor/pre_editors/loads_editor.h"
#include "zandor/pre_model/gen_struct.h"
#include "zandor/toolkit/boxes.h"
#include "zandor/toolkit/menus.h"
#include "zandor/toolkit/message_boxes.h"
#include "zandor/toolkit/screen_layout.h"
#include "zandor/toolkit/text_in_box.h"
#include "zandor/toolkit/value_form.h"

namespace zandor::pre_editors {

namespace pm = zandor::pre_model;

namespace {

const std::array<std::string, 2> choices{"  Stif opt on  ", "Cancel Stif opt"};

// "Yes" to the warning leaves the option off; a closed box does the same.
bool warning_declined(pm::PreSession& s) {
  platform::MessageBoxRequest r;
  r.caption = "Change name warning";
  r.text =
      "Any pier structure and loads will be lost!\nBe sure to save under a different name.\n"
      "Do you want to quit Stiffness option?";
  r.buttons = platform::MessageButtons::yes_no;
  r.icon = platform::MessageIcon::warning;
  // With no one to answer, the box returns yes, so an unattended run counts as declined and the
  // option is left as it was.
  r.unattended_answer = platform::MessageAnswer::yes;
  return s.ui.system_box(r) != platform::MessageAnswer::no;
}

// Every load but case 1 at the load node is freed; springs stay.
void free_other_loads(pm::LoadSpringList& list, std::int32_t load_node) {
  for (pm::LoadSpringEntry& e : list.entries) {
    // Entries with key 0 or below are left alone, and key 1 is kept only at load_node. Setting key
    // and node to 0 marks an entry unused.
    if (e.key > 1 || (e.key == 1 && e.node != load_node)) {
      e.key = 0;
      e.node = 0;
    }
  }
}

void ask_six_loads(pm::PreSession& s, std::int32_t load_node) {
  toolkit::Graphics& g = *s.graphics;
  pm::PreModel& m = s.model;
  toolkit::message_box(g, "Must give the SIX loads to use", "for generation of the stiffness");
  toolkit::prompt_and_pick(g, "Six load cases will be created from this line.",
                           "The output will generate the stiffness from these six cases.", 1);
  // Freeing comes before reading, so get_node_load sees only the case 1 entry at this node, and
  // any values it holds seed the form.
  free_other_loads(m.load_list, load_node);
  pm::SixValues values = pm::get_node_load(m.load_list, 1, load_node);
  // A single load case remains, matching the one entry kept.
  m.control.load_cases = 1;
  toolkit::value_form(g, "Load at node " + detail::right_aligned(load_node, 3), "Stiffness Option", load_field_labels(),
                      values, m.control.units_code, detail::six_load_units(m.control.units_code));
  // The edited values are written back in overwrite mode as the load of case 1 at this node.
  pm::put_node_load(m.load_list, 1, load_node, values, pm::PutMode::overwrite, s.ui);
  s.plot.toggles.connectors = 1;
}

void switch_on(pm::PreSession& s) {
  pm::PreModel& m = s.model;
  m.counts.stiffness_mode = 1;
  s.plot.toggles.loads = 1;
  // The stiffness frame's column takes the pile's linear values.
  const pm::PropertyValues& pile = m.current;
  m.members.slots[1] = {pile.inertia[0], pile.inertia[1], pile.torsion, pile.area, pile.modulus, 0.0f, 0.0f};
  // One column is set before generation so the frame is generated with a single column.
  m.pier.columns = 1;
  // A session hook, when set, takes the place of the built-in gen_struct call.
  if (s.hooks.gen_struct)
    s.hooks.gen_struct(s);
  else
    pm::gen_struct(m, s.ui);
  m.counts.current_load_case = 1;
  const std::int32_t load_node = stiffness_load_node(m.grid);
  // A node numbered past the cap and pier nodes gets a message and no load form, but the option
  // stays on.
  if (load_node > m.counts.cap_pier_nodes)
    toolkit::message_box(*s.graphics, "Loads allowed only on", "Pile cap and Pier");
  else
    ask_six_loads(s, load_node);
  toolkit::message_box(*s.graphics, "Stiffness option is active.  Loads are applied to",
                       "a node with connectors at the center of the cap.");
}

}  // namespace

// Example: npx 3 and npy 2 give (5 × 3) + 1 = 16. A single row in either direction gives node 1.
std::int32_t stiffness_load_node(const pm::PileGridParameters& grid) {
  if (grid.npx == 1 || grid.npy == 1) return 1;
  return (2 * grid.npx - 1) * (2 * grid.npy - 1) + 1;
}

void show_stiffness_intro(toolkit::Graphics& g) {
  static constexpr std::string_view lines[] = {
      "Stiffness Analysis is for finding an",
      "equivalent stiffness matrix for the substructure.",
      "The loads are entered from this sub-menu",
      "and assumed to be applied at the cap center.",
      "No structure can exist.  The pile & soil main",
      "menu options are used to define the system.",
      "Click in box to continue"};
  const toolkit::ScreenLayout& l = g.layout;
  const float x1 = l.dialog_x1, x2 = l.dialog_x2, top = l.dialog_y2, bottom = l.dialog_y1;
  // Nine equal steps span the box. The first line sits 1.5 steps below the top and each later line
  // one step lower, but the last line is pinned half a step above the bottom in the prompt colour.
  const float step = (top - bottom) / 9.0f;
  toolkit::clear_box(g, x1, x2, top, bottom);
  toolkit::outline_box(g, x1, x2, top, bottom, g.roles.dialog_outline);
  std::string text;
  float y = top - 1.5f * step;
  for (std::string_view line : lines) {
    // The last line is found by its text, which no other line repeats.
    const bool last = line == lines[6];
    toolkit::text_centred_in_box(g, line, x1, x2, last ? bottom + 0.5f * step : y,
                                 last ? g.roles.prompt : g.roles.dialog_text);
    y -= step;
    if (!text.empty()) text += '\n';
    text += line;
  }
  // The joined lines go to the platform trace before the wait for a click.
  g.platform.trace("stiffness intro", text);
  toolkit::wait_click_in_box(g, x1, x2, top, bottom);
  toolkit::clear_box(g, x1, x2, top, bottom);
}

void stiffness_option_menu(pm::PreSession& s) {
  toolkit::Graphics& g = *s.graphics;
  pm::PreModel& m = s.model;
  if (m.counts.stiffness_mode == 0) {
    show_stiffness_intro(g);
    // The intro and warning come only while the option is off, and declining leaves it off.
    if (warning_declined(s)) return;
  }
  const std::string current = "Current is " + choices[m.counts.stiffness_mode == 1 ? 1 : 0];
  const int answer = toolkit::question_box(g, "Stiffness Opt. forms the foundation stiffness",
                                           "of piles and cap - Select On or Off", current, choices);
  // Box 2 turns the option off with no other change. Any other answer runs the whole setup again,
  // even when the option was already on.
  if (answer == 2) {
    m.counts.stiffness_mode = 0;
    return;
  }
  switch_on(s);
}

}  // namespace zandor::pre_editors
