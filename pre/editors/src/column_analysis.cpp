/*
 * Turns the model into a single column: one pile of one segment, with springs and loads only at
 * its top node 1 and its bottom node, numbered nodes_per_pile. column_analysis_menu drives the
 * work. It asks before replacing an existing model, shows an intro, and sets up the one-pile model
 * through column_properties. It then loops over a menu whose Properties, End Conds. and Loads
 * boxes must each be visited before the Menu box commits the edit copy through
 * commit_column_model. The session flag column_model_defined marks a column already set up: it
 * skips the replace question, the length form and the clearing of loads. The structure and plot
 * hooks run after picks when they are present.
 */
#include "zandor/pre_editors/column_analysis.h"

#include <array>
#include <string>

#include "domain_box.h"
#include "unit_labels.h"
#include "node_editing.h"
#include "silent_notices.h"
#include "zandor/common/fortran_format.h"
#include "zandor/deck/structure_domains.h"
#include "zandor/pre_editors/comment_lines.h"
#include "zandor/pre_editors/loads_editor.h"
#include "zandor/pre_editors/pile_segments.h"
#include "zandor/pre_editors/section_editor.h"
#include "zandor/pre_model/load_spring_list.h"
#include "zandor/pre_model/model_defaults.h"
#include "zandor/pre_model/property_sets.h"
#include "zandor/toolkit/boxes.h"
#include "zandor/toolkit/menus.h"
#include "zandor/toolkit/message_boxes.h"
#include "zandor/toolkit/text_in_box.h"
#include "zandor/toolkit/value_form.h"

namespace zandor::pre_editors {

namespace pm = zandor::pre_model;

namespace {

// Caps the passes of each menu loop; the loops leave through their Menu or Cancel boxes.
constexpr int most_passes = 999999;

// A hook left empty is skipped, so the menus still run in a session without generation or
// plotting.
void run(const pm::EditorHooks::Action& a, pm::PreSession& s) {
  if (a) a(s);
}

// The six values of one end in a form, stored back in overwrite mode.
// The six values of one end, shown again while `check` refuses them.
template <typename Put, typename Check>
void end_values_form(pm::PreSession& s, const std::string& title, const std::string& line,
                     std::span<const std::string> labels, const std::array<std::string, 6>& units,
                     pm::SixValues values, Put put, Check check) {
  // The form works on a float copy. When check's result is refused, the form reopens with the
  // typed values kept, and nothing is stored until check accepts them.
  std::array<float, 6> v{};
  for (std::size_t k = 0; k < 6; ++k) v[k] = values[k];
  do {
    toolkit::value_form(*s.graphics, title, line, labels, v, s.model.control.units_code, units);
  } while (detail::refused(*s.graphics, check(v)));
  // values is the caller's copy from the get call; it is filled back and handed to put, which is
  // what stores it.
  for (std::size_t k = 0; k < 6; ++k) values[k] = v[k];
  put(values);
}

// Only choice 1, " Yes ", lets the column replace the model already present.
bool ask_replace(pm::PreSession& s) {
  static const std::array<std::string, 2> yes_no{" Yes ", " No  "};
  return toolkit::question_box(*s.graphics, "Column Analysis replaces the", "pile group, its loads and springs",
                               "Continue ?", yes_no) == 1;
}

// True on Yes, which asks column_properties to switch the section to nonlinear.
bool ask_nonlinear(toolkit::Graphics& g) {
  static const std::array<std::string, 2> yes_no{" Yes ", " No  "};
  return toolkit::question_box(g, "The pile section is Linear", "Make the column section Nonlinear ?",
                               "No keeps the linear values", yes_no) == 1;
}

}  // namespace

// The bottom end of the column is the pile's last node. Node 1 is taken as the top by the spring
// and load forms, so this pair of numbers gives the two ends.
std::int32_t column_bottom_node(const pm::PreModel& m) { return m.structure.nodes_per_pile; }

// Shows the box from 10% to 90% of the width left of the menu, and waits for a click inside it
// before clearing it.
void show_column_intro(toolkit::Graphics& g) {
  const toolkit::ScreenLayout& s = g.layout;
  const float x1 = 0.1f * s.menu_left, x2 = 0.9f * s.menu_left;
  const float top = 0.8f * s.screen_height, bottom = 0.3f * s.screen_height;
  toolkit::clear_box(g, x1, x2, top, bottom);
  toolkit::outline_box(g, x1, x2, bottom, top, g.roles.message_outline);
  static const char* lines[] = {"Column Analysis is for a single column with", "springs and loads at the ends ONLY.",
                                "All data is entered from this sub-menu.",    "A single pile is used for the single column.",
                                "The springs MUST povide a stable structure.", "Click in box to continue"};
  // The box is split into seven steps and line k sits k steps below the top. The sixth line
  // therefore lands one step above the bottom, leaving room for the click prompt.
  const float step = (top - bottom) / 7.0f;
  for (int k = 0; k < 6; ++k)
    toolkit::text_centred_in_box(g, lines[k], x1, x2, top - static_cast<float>(k + 1) * step, g.roles.message_text);
  toolkit::wait_click_in_box(g, x1, x2, top, bottom);
  toolkit::clear_box(g, x1, x2, top, bottom);
}

// Rebuilds the model as one pile of one segment on a 1 by 1 grid, clears every structure-type
// flag, and fills the edit copy to match. With column_model_defined at 0 it also asks for the
// length and the section kind, and clears all loads and cases.
void column_properties(toolkit::Graphics& g, pm::PreModel& m, int column_model_defined) {
  float length = m.current.length;
  const float default_width = pm::default_in_units(pm::model_default::pile_width, m.control.units_code);
  // A positive width of the current segment is kept; otherwise the model default in the current
  // units is used.
  float width = m.current.width > 0.0f ? m.current.width : default_width;
  if (column_model_defined == 0) {
    static const std::string labels[] = {"Column Length (TPL)    "};
    toolkit::value_form(g, "Column Properties", "Applied to Column", labels, std::span<float>(&length, 1),
                        m.control.units_code, detail::unit_labels<1>({detail::Quantity::length}, m.control.units_code));
  }
  // The negated test also catches NaN, so any length that is not positive falls back to the
  // default pile length.
  if (!(length > 0.0f)) length = pm::default_in_units(pm::model_default::pile_length, m.control.units_code);
  if (!(width > 0.0f)) width = default_width;
  // With a single segment, the segment length is the whole pile length.
  m.current.length = m.pile.total_length = length;
  m.current.width = width;
  m.property_sets.nseg = 1;
  m.grid.npx = m.grid.npy = 1;
  // A missing or battered pile of the old group would leave the column
  // without its pile, or leaning.
  m.grid.missing = 0;
  m.grid.kfix = 1;
  m.grid.piles = 1;
  // The single pile's row of xycbat is zeroed in all three columns.
  m.arrays.xycbat(0, 0) = m.arrays.xycbat(0, 1) = m.arrays.xycbat(0, 2) = 0.0f;
  pm::StructureTypeFlags& f = m.structure;
  // column_analysis is cleared here too; column_analysis_menu sets it to 1 again after this
  // returns.
  f.pier = f.retaining_wall = f.sound_wall = f.high_mast = f.column_analysis = 0;
  m.pier.columns = 0;
  m.soil.iflex = 2;
  // The engine runs a column on a linear section too: a linear pile keeps
  // its values unless the user asks for a nonlinear section.
  if (m.control.nlopt != 1 || (column_model_defined == 0 && ask_nonlinear(g))) m.control.nlopt = 2;
  // The edit copy mirrors the model, because the Menu box later commits from it through
  // commit_column_model.
  pm::PileEditCopy& c = m.pile_edit;
  c.properties = m.current;
  c.nx = c.ny = 1;
  c.missing = 0;
  c.piles = 1;
  c.kfix = 1;
  c.total_length = length;
  detail::SilentNotices silent;
  // m.current is stored as property set 1, the column's only set.
  pm::put_propset(m.property_sets, m.current, 1, silent);
  if (column_model_defined == 0) {
    // Only a first setup starts without loads; a column defined before keeps the loads and cases
    // entered earlier.
    pm::clear_load_list(m.load_list);
    // The cases went with their loads.
    m.control.load_cases = 0;
    m.counts.current_load_case = 0;
  }
}

// Copies the edit copy back into the model. The pile count is nx * ny - missing, which is 1 for
// the column's 1 by 1 grid with none missing.
void commit_column_model(pm::PreModel& m) {
  pm::PileEditCopy& c = m.pile_edit;
  // The copy may have served another set since; the column is set 1.
  pm::get_edit_propset(m.property_sets, c, 1);
  m.current = c.properties;
  m.pile.total_length = c.total_length;
  m.grid.npx = c.nx;
  m.grid.npy = c.ny;
  m.grid.missing = c.missing;
  m.grid.kfix = c.kfix;
  m.grid.piles = c.nx * c.ny - c.missing;
}

// Asks six spring values at the top end, then at the bottom end, each stored in overwrite mode.
// column_spring_stop gets the end index (0 top, 1 bottom) and may refuse the values, which reopens
// that end's form.
void column_spring_form(pm::PreSession& s) {
  static const std::string labels[] = {"Transl.  - X ", "Transl.  - Y ", "Transl.  - Z ",
                                       "Rotation - XX", "Rotation - YY", "Rotation - ZZ"};
  const std::int32_t ends[] = {1, column_bottom_node(s.model)};
  const char* titles[] = {"Give springs at top of column   ", "Give springs at bottom of column"};
  for (int k = 0; k < 2; ++k) {
    const std::int32_t node = ends[k];
    end_values_form(s, titles[k], " ", labels, detail::six_spring_units(s.model.control.units_code),
                    pm::get_node_spring(s.model.load_list, node), [&](const pm::SixValues& v) {
                      pm::put_node_spring(s.model.load_list, node, v, pm::PutMode::overwrite, s.ui);
                    },
                    [k](const std::array<float, 6>& v) {
                      return deck::column_spring_stop(k, {v[0], v[1], v[2], v[3], v[4], v[5]});
                    });
  }
}

// Box 1 leaves at once. Any other pick, Set End Cond included, is followed by a redraw through
// plot_model.
void column_springs_menu(pm::PreSession& s) {
  static const std::array<std::string, 2> boxes{"Main Menu   ", "Set End Cond"};
  for (int pass = 0; pass < most_passes; ++pass) {
    const pm::MenuPick pick = s.ui.menu_of_boxes(boxes);
    if (pick.box == 1) return;
    if (pick.box == 2) column_spring_form(s);
    run(s.hooks.plot_model, s);
  }
}

// Loads are stored per load case; with no case selected (current_load_case 0 or less) only a
// message is shown.
void column_load_form(pm::PreSession& s) {
  const std::int32_t c = s.model.counts.current_load_case;
  if (c <= 0) {
    toolkit::message_box(*s.graphics, "Must Select Load Case", "First");
    return;
  }
  static const std::string labels[] = {" Force - X", " Force - Y", " Force - Z", "Moment - X", "Moment - Y", "Moment - Z"};
  const std::int32_t ends[] = {1, column_bottom_node(s.model)};
  const char* titles[] = {"Give loads at top of column   ", "Give loads at bottom of column"};
  // (I3) right-aligns the case number in three characters: case 4 gives "  4".
  const std::string line = "    for Load Case " + format_lines("(I3)", {c}).front();
  for (int k = 0; k < 2; ++k) {
    const std::int32_t node = ends[k];
    end_values_form(s, titles[k], line, labels, detail::six_load_units(s.model.control.units_code),
                    pm::get_node_load(s.model.load_list, c, node), [&](const pm::SixValues& v) {
                      pm::put_node_load(s.model.load_list, c, node, v, pm::PutMode::overwrite, s.ui);
                    },
                    [](const std::array<float, 6>&) { return std::optional<Message>(); });
  }
}

// Load Case opens load_case_manager, the box from which a case is chosen before Set Load can act;
// every pass except Main Menu redraws the model.
void column_loads_menu(pm::PreSession& s) {
  static const std::array<std::string, 4> boxes{"Main Menu   ", " Set Load   ", "Load Case   ", " Comments   "};
  for (int pass = 0; pass < most_passes; ++pass) {
    s.ui.menu_title("Choose Load Case to view loads");
    const pm::MenuPick pick = s.ui.menu_of_boxes(boxes);
    switch (pick.box) {
      case 1:
        return;
      case 2:
        column_load_form(s);
        break;
      case 3:
        load_case_manager(s);
        break;
      case 4:
        // Load comments are kept under the loads owner with key 0.
        edit_comment_lines(*s.graphics, s.model.comments, pm::comment_owner::loads, 0);
        break;
      default:
        break;
    }
    run(s.hooks.plot_model, s);
  }
}

void column_analysis_menu(pm::PreSession& s) {
  // Without graphics the model is left exactly as it was.
  if (!s.graphics) return;
  toolkit::Graphics& g = *s.graphics;
  pm::PreModel& m = s.model;
  int& defined = s.menu.column_model_defined;
  // The question is asked only when a model exists and no column has been defined yet; No leaves
  // before anything changes.
  if (defined == 0 && m.model_present && !ask_replace(s)) return;
  show_column_intro(g);
  column_properties(g, m, defined);
  // Spring markers and loads are switched on in the plot so that the end conditions and loads
  // being entered can be seen.
  s.plot.toggles.spring_markers = 1;
  s.plot.toggles.loads = 1;
  m.structure.column_analysis = 1;
  run(s.hooks.gen_struct, s);
  run(s.hooks.plot_model, s);
  // A column defined before counts as complete, so the Menu box can close at once.
  bool properties_done = defined == 1, ends_done = defined == 1, loads_done = defined == 1;
  bool regenerate = false;
  static const std::array<std::string, 7> boxes{"   Menu   ", "Properties", "End Conds.", "  Loads   ",
                                                "  Cancel  ", " Comments ", " Control  "};
  static const std::array<std::string, 2> yes_no{" Yes ", " No  "};
  for (int pass = 0; pass < most_passes; ++pass) {
    pm::MenuPick pick = s.ui.menu_of_boxes(boxes);
    switch (pick.box) {
      case 1:
        // The model is committed only after all three parts were set, in this run or by an earlier
        // definition.
        if (properties_done && ends_done && loads_done) {
          // commit_column_model takes the total length from the copy; setting the copy first keeps
          // the model's current total through the commit.
          m.pile_edit.total_length = m.pile.total_length;
          const toolkit::ScreenLayout& l = g.layout;
          toolkit::fill_box(g, 0.0f, l.screen_width, l.screen_height, 0.0f);
          m.structure.high_mast = m.structure.sound_wall = m.structure.retaining_wall = 0;
          defined = 1;
          m.model_present = true;
          commit_column_model(m);
          return;
        }
        toolkit::message_box(g, "MUST set Properties, End Conditions", "AND Loading on ends before finishing.");
        break;
      case 2:
        // The segment count is forced to 1 before segment 1 is edited, so the column keeps a
        // single segment.
        m.property_sets.nseg = 1;
        edit_segment_properties(g, m, 1);
        properties_done = true;
        break;
      case 3:
        column_springs_menu(s);
        ends_done = true;
        break;
      case 4:
        column_loads_menu(s);
        loads_done = true;
        // Once loads were visited, regenerate stays set, and every later pass rebuilds the
        // structure before plotting.
        regenerate = true;
        break;
      case 5:
        // Yes clears the column flag and leaves; column_model_defined keeps its value.
        if (toolkit::question_box(g, "LOSE all pile changes", "and return to main menu", " ", yes_no) == 1) {
          m.structure.column_analysis = 0;
          return;
        }
        break;
      case 6:
        edit_comment_lines(g, m.comments, pm::comment_owner::pile_group, 0);
        break;
      case 7:
        run(s.hooks.control_menu, s);
        break;
      default:
        // Picks that are outside the boxes (box 0 or any other number) go to the zoom hook when
        // one is present.
        if (s.hooks.zoom_command) s.hooks.zoom_command(s, pick);
        break;
    }
    if (regenerate) run(s.hooks.gen_struct, s);
    run(s.hooks.plot_model, s);
  }
}

}  // namespace zandor::pre_editors
