#include "zandor/pre_model/main_menu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "zandor/common/fortran_format.h"
#include "zandor/common/report_units.h"
#include "zandor/toolkit/screen_layout.h"

namespace zandor::pre_model {

namespace {

enum Box : int {
  pick_in_view = 0,
  quit = 1,
  new_model = 2,
  retrieve = 3,
  save = 4,
  piles = 5,
  soil = 6,
  cap = 7,
  structure = 8,
  loads = 9,
  springs = 10,
  control = 11,
  view = 12,
  unplot = 13,
  zoom = 14,
  units = 15,
  print_options = 16,
  stiffness = 17,
  column = 18,
};

void run(const EditorHooks::Action& hook, PreSession& s) {
  if (hook) hook(s);
}

const std::string yes_no[] = {"Yes", "No "};

// The full view: with the scale back at 1.0 a zoomed window left in place
// would shift the markers and labels away from the lines.
void reset_view_zoom(PreSession& s) {
  s.plot.view.zoom_scale = 1.0f;
  s.plot.view.zoom_depth = 0;
  s.plot.view.current_window = s.plot.view.default_window;
}

// Sums the segment lengths into the total pile length, then generates.
void regenerate(PreSession& s) {
  PreModel& m = s.model;
  m.pile.total_length = 0.0f;
  for (int k = 1; k <= m.property_sets.nseg; ++k)
    if (get_propset(m.property_sets, m.current, k)) m.pile.total_length += m.current.length;
  run(s.hooks.gen_struct, s);
}

void soil_box(PreSession& s) {
  PreModel& m = s.model;
  if (m.soil.layers == 0) {
    s.menu.last_soil_answer = s.hooks.choose_soil_option ? s.hooks.choose_soil_option(s) : 4;
    if (s.menu.last_soil_answer == 4) return;
    if (m.soil.iflex == 2) {
      m.soil.itip = 2;
      m.soil.layers = 0;
      s.menu.unsaved = 1;
      return;
    }
  }
  run(s.hooks.soil_menu, s);
  s.menu.regeneration_request = true;
  s.menu.unsaved = 1;
}

// One pass's box after the guards; false when the program is to end.
bool dispatch(PreSession& s, MenuPick& pick) {
  MainMenuState& menu = s.menu;
  const EditorHooks& h = s.hooks;
  switch (pick.box) {
    case quit:
      s.ui.end_graphics();
      return false;
    case new_model:
      run(h.new_structure, s);
      menu.unsaved = 1;
      menu.column_model_defined = 0;
      reset_view_zoom(s);
      run(h.setpiletable, s);
      if (menu.regeneration_request) put_propset(s.model.property_sets, s.model.current, 1, s.ui);
      break;
    case retrieve:
      // A file read whole is the model as saved.
      if (h.retrieve_input_file && h.retrieve_input_file(s)) menu.unsaved = 0;
      reset_view_zoom(s);
      run(h.setpiletable, s);
      break;
    case save:
      save_model(s);
      break;
    case piles:
      run(h.pile_layout_menu, s);
      menu.unsaved = 1;
      menu.regeneration_request = true;
      break;
    case soil:
      soil_box(s);
      break;
    case cap:
      run(h.edit_cap_properties, s);
      menu.unsaved = 1;
      break;
    case structure:
      run(h.structure_menu, s);
      menu.unsaved = 1;
      break;
    case loads:
      run(h.plot_model, s);
      run(h.loads_menu, s);
      menu.unsaved = 1;
      menu.regeneration_request = true;
      break;
    case springs:
      run(h.springs_menu, s);
      menu.unsaved = 1;
      break;
    case control:
      run(h.control_menu, s);
      break;
    case view:
      run(h.view_direction_menu, s);
      break;
    case unplot:
      run(h.element_plot_toggles, s);
      break;
    case zoom:
      s.ui.show_zoom_help();
      break;
    case units:
      choose_units(s);
      menu.unsaved = 1;
      break;
    case print_options:
      run(h.print_options_menu, s);
      menu.unsaved = 1;
      break;
    case stiffness:
      run(h.stiffness_option_menu, s);
      menu.unsaved = 1;
      menu.regeneration_request = true;
      break;
    case column:
      run(h.column_analysis_menu, s);
      menu.unsaved = 1;
      menu.regeneration_request = true;
      break;
    case pick_in_view:
    default:
      if (h.zoom_command) h.zoom_command(s, pick);
      if (pick.kind == 1) pre_show_node_info(s, pick.x1, pick.y1);
      break;
  }
  return true;
}

// The guards of one pass; false when nothing is to be dispatched.
bool apply_guards(PreSession& s, MenuPick& pick) {
  PreModel& m = s.model;
  if (pick.box == quit && unsaved_work(s)) {
    switch (ask_unsaved(s)) {
      case platform::MessageAnswer::yes:
        pick.box = save;
        break;
      case platform::MessageAnswer::no:
        s.menu.unsaved = 0;
        break;
      default:  // the question was closed: stay
        return false;
    }
  }
  const int b = pick.box;
  if (!m.model_present && b != quit && b != new_model && b != retrieve && b != column) {
    s.ui.message_box("Must Retrieve Input File", "or start New pile group");
    return false;
  }
  if (m.structure.column_analysis == 1 && (pick.box == stiffness || (pick.box >= piles && pick.box <= control))) {
    const int answer = s.ui.question_box("Structure is a COLUMN Analysis", "(Modeled as a single pile)",
                                         "Do you want to change to a Pile system ?", yes_no);
    if (answer == 1) {
      m.structure.column_analysis = 0;
      s.menu.column_model_defined = 0;
    } else {
      pick.box = column;
    }
  }
  if (m.counts.stiffness_mode == 1 && (pick.box == column || (pick.box >= structure && pick.box <= springs))) {
    const int answer = s.ui.question_box("Structure is a STIFFNESS Analysis", "(Get stiffness of piles and cap only)",
                                         "Do you want to change to a regular Pile system ?", yes_no);
    if (answer == 1)
      m.counts.stiffness_mode = 0;
    else
      pick.box = stiffness;
  }
  return true;
}

// File > Exit or the frame's close button: asks while the model is unsaved.
// True when the program is to end.
bool close_allowed(PreSession& s) {
  if (!unsaved_work(s)) return true;
  switch (ask_unsaved(s)) {
    case platform::MessageAnswer::yes:
      return save_model(s);
    case platform::MessageAnswer::no:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool unsaved_work(const PreSession& s) { return s.menu.unsaved == 1 && s.model.model_present; }

platform::MessageAnswer ask_unsaved(PreSession& s) {
  platform::MessageBoxRequest request;
  request.caption = "File not saved";
  request.text = "Changes made and file not saved!\nDo you want  to save the file?";
  request.buttons = platform::MessageButtons::yes_no;
  request.icon = platform::MessageIcon::warning;
  // Without a user nothing can be saved; ending must not drop the model
  // silently either, so the run stays in the menu.
  request.unattended_answer = platform::MessageAnswer::cancel;
  request.closing_cancels = true;
  request.enter_answer = platform::MessageAnswer::yes;
  return s.ui.system_box(request);
}

bool save_model(PreSession& s) {
  if (!s.hooks.save_input_file) return false;
  // Only a save that wrote its whole file makes the model saved.
  const bool ok = s.hooks.save_input_file(s);
  if (ok) s.menu.unsaved = 0;
  return ok;
}

std::span<const std::string> main_menu_labels() {
  static const std::string labels[] = {
      "  QUIT   ", "  New    ", "Retrieve ", "  Save   ", "  Piles  ", "  Soil   ",
      "  Cap    ", "Structure", "  Loads  ", " Springs ", " Control ", "  View   ",
      " Unplot  ", "  Zoom   ", " Units   ", "Print Opt", "Stiffness", " Column  ",
  };
  return labels;
}

bool model_sizes_finite(const PreModel& m) {
  auto finite = [](float v) { return std::isfinite(v); };
  // Summed in 4 bytes, as the views and the generation sum them.
  float pile = 0.0f;
  for (int k = 1; k <= std::clamp(m.property_sets.nseg, 0, PropertySets::max_sets); ++k)
    pile += m.property_sets.sets[static_cast<std::size_t>(k - 1)].length;
  const float cap_top = m.pile.cap_elevation + m.cap.t;
  const float tip = m.pile.cap_elevation - pile;
  if (!finite(pile) || !finite(cap_top) || !finite(tip) || !finite(m.cap.t + pile) ||
      !finite(m.pile.cap_elevation - m.pile.free_length))
    return false;
  // Soil layer k: its thickness in row 2k - 2, column 10, its top and
  // bottom elevations in row 2k - 1, columns 15 and 16 (from 1).
  const int layers = m.soil.iflex == 2 ? 0 : std::clamp(m.soil.layers, 0, m.limits.soil_layers);
  float depth = 0.0f, high = cap_top, low = tip;
  for (int k = 1; k <= layers; ++k) {
    depth += m.arrays.pydata(2 * k - 2, 9);
    const float top = m.arrays.pydata(2 * k - 1, 14), bottom = m.arrays.pydata(2 * k - 1, 15);
    high = std::max(high, top);
    low = std::min(low, bottom);
    if (!finite(depth) || !finite(top) || !finite(bottom) || !finite(top - bottom)) return false;
  }
  if (!finite(high - low)) return false;
  for (std::int32_t n = 0; n < std::clamp(m.counts.nodes, 0, m.limits.maxnod); ++n)
    for (int k = 0; k < 3; ++k)
      if (!finite(m.arrays.xyz(n, k))) return false;
  return true;
}

void main_menu_loop(PreSession& s) {
  s.ui.set_model_view_region();
  reset_model(s.model, 1);
  clear_load_list(s.model.load_list);
  s.menu.unsaved = 0;
  s.menu.column_model_defined = 0;

  // No pass limit: only QUIT, or a close the unsaved question lets through,
  // ends the program.
  for (;;) {
    try {
      s.menu.regeneration_request = false;
      if (s.model.model_present) s.ui.menu_title("For Nodal Information Click on Node");
      MenuPick pick = s.ui.menu_of_boxes(main_menu_labels());
      // The model as it was, for a pass whose values make a size of it
      // overflow: those values are refused together.
      const PreModel before = s.model;
      const int unsaved_before = s.menu.unsaved;
      if (apply_guards(s, pick) && !dispatch(s, pick)) return;
      if (s.menu.regeneration_request) regenerate(s);
      if (!model_sizes_finite(s.model)) {
        s.ui.message_box("Values too large: the model's sizes", "overflow - the values before are kept");
        s.model = before;
        s.menu.unsaved = unsaved_before;
        if (s.model.model_present) regenerate(s);
      }
      run(s.hooks.plot_model, s);
    } catch (const platform::CloseRequested&) {
      if (close_allowed(s)) {
        s.ui.end_graphics();
        return;
      }
    }
  }
}

std::array<std::string, 5> node_info_lines(const PreModel& m, std::int32_t node) {
  std::array<std::string, 5> lines;
  lines[0] = "CLICK MOUSE ON NODE FOR NODAL INFORMATION ";
  lines[1] = format_lines("('NODE FOUND =',2X,I6)", {node}).front();
  std::string dof = "DOF=";
  dof.resize(40, ' ');
  for (int k = 0; k < 6; ++k)
    dof[static_cast<std::size_t>(5 + 3 * k)] = m.arrays.id(node - 1, k) > 0 ? 'R' : 'F';
  lines[2] = dof;
  // The model holds lengths in the units its option names (the mixed
  // option's in inches, as computed), which the report and Zandor_plot name
  // the same way.
  const int code = static_cast<int>(m.control.units_code);
  std::string heading = "Coordinates";
  if (code >= 0 && code <= 3) {
    std::string_view unit = common::report_units(common::computing_units(m.control.units_code)).length;
    heading += " (" + std::string(unit) + ")";
  }
  lines[3] = heading + ":";
  lines[4] = toolkit::xyz_line(m.arrays.xyz(node - 1, 0), m.arrays.xyz(node - 1, 1), m.arrays.xyz(node - 1, 2));
  return lines;
}

void pre_show_node_info(PreSession& s, float x, float y) {
  for (;;) {
    const std::int32_t node = s.hooks.pick_nearest_node ? s.hooks.pick_nearest_node(s, x, y) : 0;
    if (node < 1 || node > s.model.limits.maxnod) {
      s.ui.message_box("Ambiguous or no", "Node Selected");
      return;
    }
    const std::array<std::string, 5> lines = node_info_lines(s.model, node);
    for (;;) {
      MenuPick pick = s.ui.node_info_panel(lines);
      if (pick.box == 1) return;
      if (s.hooks.zoom_command) s.hooks.zoom_command(s, pick);
      if (pick.kind == 1) {
        x = pick.x1;
        y = pick.y1;
        break;
      }
      run(s.hooks.plot_model, s);
    }
  }
}

void choose_units(PreSession& s) {
  static const std::string labels[] = {"Eng. in/K   ", "Met. M/KN   ", "Met. mm/KN  "};
  UnitsOption& units = s.model.control.units_code;
  const int code = static_cast<int>(units);
  if (code < 0 || code > 2) return;
  const int answer =
      s.ui.choice_box("Select Type of Units Used", "Current Type is", labels[static_cast<std::size_t>(code)], labels);
  if (answer < 1 || answer > 3 || answer - 1 == code) return;
  const std::string& chosen = labels[static_cast<std::size_t>(answer - 1)];
  // The numbers the model holds are not converted: a spacing of 100 in
  // becomes 100 m. Said before it happens, so no model is saved at a scale
  // the user never typed without a word.
  if (s.model.model_present &&
      s.ui.question_box("The model's numbers are not converted:",
                        "they are read in " + chosen.substr(0, chosen.find_last_not_of(' ') + 1) + " from now on.",
                        "Change the units?", yes_no) != 1)
    return;
  units = static_cast<UnitsOption>(answer - 1);
}

}  // namespace zandor::pre_model
