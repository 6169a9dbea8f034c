#include "zandor/pre_editors/zandor_gen.h"

#include "zandor/pre_editors/cap_properties.h"
#include "zandor/pre_editors/column_analysis.h"
#include "zandor/pre_editors/loads_editor.h"
#include "zandor/pre_editors/model_view.h"
#include "zandor/pre_editors/new_structure.h"
#include "zandor/pre_editors/node_pick.h"
#include "zandor/pre_editors/pile_layout.h"
#include "zandor/pre_editors/run_options.h"
#include "zandor/pre_editors/soil_menu.h"
#include "zandor/pre_editors/springs_editor.h"
#include "zandor/pre_editors/stiffness_option.h"
#include "zandor/pre_editors/structure_menu.h"
#include "zandor/pre_editors/view_controls.h"
#include "zandor/pre_model/pre_main.h"
#include "zandor/common/output_files.h"

namespace zandor::pre_editors {

namespace {

toolkit::Pick to_pick(const pre_model::MenuPick& m) {
  toolkit::Pick p;
  p.kind = static_cast<toolkit::PickKind>(m.kind);
  p.x = {m.x1, m.x2};
  p.y = {m.y1, m.y2};
  return p;
}

void from_pick(const toolkit::Pick& p, pre_model::MenuPick& m) {
  m.kind = static_cast<int>(p.kind);
  m.x1 = p.x[0];
  m.x2 = p.x[1];
  m.y1 = p.y[0];
  m.y2 = p.y[1];
}

}  // namespace

StampStyle stamp_style_of(const toolkit::Graphics& g) {
  StampStyle s;
  s.font_option = g.font.option_text;
  s.colour = toolkit::class_colour_index(g.roles.message_text, g.roles.palette_size);
  s.world_width = g.device.world_width;
  s.world_height = g.device.world_height;
  s.char_height = 0.5f * g.font.font_height;
  return s;
}

pre_model::EditorHooks editor_hooks(ScreenDumpLink& link) {
  using pre_model::PreSession;
  // What the model library provides by itself, then the views.
  pre_model::EditorHooks h = pre_model::pre_editor_hooks();
  h.plot_model = [&link](PreSession& s) {
    s.model.texts.file_name = link.sync(s.plot.view, s.model.texts.file_name);
    if (!s.graphics) return;
    plot_model(*s.graphics, s.plot, s.model, s.model.bearing_nodes);
    // The stamp leaves the window's font at the stamp's height.
    if (s.model.model_present) link.set_stamp_style(stamp_style_of(*s.graphics));
  };
  h.zoom_command = [&link](PreSession& s, pre_model::MenuPick& m) {
    if (!s.graphics) return;
    toolkit::Pick p = to_pick(m);
    zoom_command(s.graphics->platform, s.plot.view, p, link);
    from_pick(p, m);
  };
  // Node information takes any node.
  h.pick_nearest_node = [](PreSession& s, float x, float y) {
    const pre_model::PreModel& m = s.model;
    return pick_nearest_node(s.plot.view, m.arrays.xyz, m.arrays.sxyz, m.counts.nodes, x, y, m.counts.nodes);
  };
  h.view_direction_menu = [](PreSession& s) {
    if (s.graphics) view_direction_menu(*s.graphics, s.plot.view);
  };
  h.element_plot_toggles = [](PreSession& s) {
    if (s.graphics) element_plot_toggles(*s.graphics, s.plot);
  };
  // The done flag of New is the pass's request to generate.
  h.new_structure = [](PreSession& s) {
    if (s.graphics) s.menu.regeneration_request = new_structure(*s.graphics, s.model, s.menu.py_multiplier_row_counts);
  };
  h.edit_cap_properties = [](PreSession& s) {
    if (s.graphics) edit_cap_properties(*s.graphics, s.model);
  };
  // The menu marks no change after Control by itself; the iteration limit
  // and tolerance are saved with the file, so a change of them must be.
  h.control_menu = [](PreSession& s) {
    if (s.graphics && control_menu(*s.graphics, s.model.control)) s.menu.unsaved = 1;
  };
  // The structure menu and the forms it opens.
  h.structure_menu = [](PreSession& s) {
    if (s.graphics) structure_menu(s);
  };
  h.setpiletable = [](PreSession& s) { setpiletable(s.model); };
  h.pile_layout_menu = [&link](PreSession& s) {
    if (s.graphics) pile_layout_menu(*s.graphics, s.model, s.menu.py_multiplier_row_counts, &link);
  };
  h.print_options_menu = [](PreSession& s) {
    if (s.graphics) print_options_menu(*s.graphics, s.model.print);
  };
  h.loads_menu = [](PreSession& s) {
    if (s.graphics) loads_menu(s);
  };
  h.springs_menu = [](PreSession& s) {
    if (s.graphics) springs_menu(s);
  };
  h.stiffness_option_menu = [](PreSession& s) {
    if (s.graphics) stiffness_option_menu(s);
  };
  // The soil editors.
  h.choose_soil_option = [](PreSession& s) {
    if (!s.graphics) return 4;
    SoilEditing e{*s.graphics, s.model, s.menu.py_multiplier_row_counts};
    return choose_soil_option(e);
  };
  h.soil_menu = [](PreSession& s) {
    if (!s.graphics) return;
    SoilEditing e{*s.graphics, s.model, s.menu.py_multiplier_row_counts};
    soil_menu(e);
  };
  // The column editor.
  h.column_analysis_menu = [](PreSession& s) {
    if (s.graphics) column_analysis_menu(s);
  };
  return h;
}

platform::ProgramSetup zandor_gen_setup(ScreenDumpLink& link, const pre_model::EditorHooks& hooks) {
  platform::ProgramSetup setup;
  setup.menu_hook = [&link](platform::Platform& p) {
    return pre_model::setup_pre_menus(p, [&p, &link] { save_bmp_menu_callback(p, link); });
  };
  setup.main_routine = [&hooks](platform::Platform& p) { return pre_model::pre_main(p, hooks); };
  return setup;
}

int zandor_gen_main(int argc, char** argv) {
  // The link outlives both the main routine and the frame, whose menu
  // callback may fire until the program has ended.
  ScreenDumpLink link;
  // Set before any file is written (Save, a screen dump): a write past the
  // file size limit then fails with a message instead of ending the program
  // with the user's model unsaved.
  guard_run_files();
  const pre_model::EditorHooks hooks = editor_hooks(link);
  return platform::run_program(argc, argv, zandor_gen_setup(link, hooks));
}

}  // namespace zandor::pre_editors
