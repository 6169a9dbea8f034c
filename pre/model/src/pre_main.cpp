#include "zandor/pre_model/pre_main.h"

#include <memory>
#include <utility>
#include <ostream>

#include "zandor/common/fortran_format.h"
#include "zandor/platform/run_program.h"
#include "zandor/pre_model/gen_struct.h"
#include "zandor/pre_model/retrieve.h"
#include "zandor/pre_model/save_input_file.h"
#include "zandor/pre_model/toolkit_ui.h"
#include "zandor/toolkit/screen_layout.h"
#include "zandor/toolkit/text_in_box.h"

namespace zandor::pre_model {

bool setup_pre_menus(platform::Platform& p, std::function<void()> save_bmp) {
  if (!save_bmp) save_bmp = [] {};
  return toolkit::setup_window_menus(p, toolkit::ProgramKind::pre_processor, std::move(save_bmp));
}

void show_credits_screen(toolkit::Graphics& g) {
  const float w = g.device.world_width;
  const float h = g.device.world_height;
  const float top = g.layout.message_y2;
  toolkit::set_class_colour(g, 1);
  toolkit::set_char_height(g, 0.14f * h);
  // On a screen narrower than it is high the name at this height would run
  // past the right edge: the font shrinks to fit instead.
  toolkit::text_at_within(g, 0.08f * w, top, "Zandor_gen", 0.98f * w);

  toolkit::set_char_height(g, 0.0125f * h);
  const int colour = 1;
  const auto centred = [&](std::string_view text, float y) { toolkit::text_centred_in_box(g, text, 0.0f, w, y, colour); };
  centred("Pre-processor of the ZANDOR pile group analysis, release 1.0", top - 0.13f * h);
  centred("Builds the model of a bridge pier or wall on a pile group", top - 0.25f * h);
  centred("in layered soil and writes the input file of the ZANDOR analysis", top - 0.30f * h);
  // The block's third line, 0.35 H below the top, would fall on the first
  // line of the block below (0.25 H against 0.24 H above the bottom): it is
  // left blank.
  centred("Written by the ZANDOR developers", 1.8f * h / 7.5f);
  centred("Piles, cap, soil layers, pier, loads and springs", 1.3f * h / 7.5f);
  centred("are edited through the menu at the right", 0.8f * h / 7.5f);
  centred("Help > Zandor Manual describes every box", 0.3f * h / 7.5f);
  g.platform.trace("credits", "Zandor_gen");

  toolkit::wait_seconds(g, 3);
  toolkit::update_screen(g);
}

int pre_main(platform::Platform& p, const EditorHooks& hooks, const ModelLimits& limits) {
  p.set_exit_behaviour(platform::ExitBehaviour::close_without_prompt);

  auto model = std::make_unique<PreModel>();
  model->limits = limits;
  model->print.fill(0);
  model->texts.file_name.clear();

  std::ostream& screen = p.console();
  model->units = PreUnitNumbers{};
  model->units.current_input = model->units.keyboard;
  // A fault here throws RunStop(1) after its lines: nothing has been drawn.
  report_store_use(screen, model_table_shapes(model->limits), model->limits.mtot);
  size_model_tables(*model);
  screen.flush();

  toolkit::Graphics g(p, toolkit::ProgramKind::pre_processor);
  toolkit::PlotView plot;
  toolkit::init_plot(g, plot);
  model->structure.nodes_per_pile = 17;
  toolkit::layout_screen(g);
  show_credits_screen(g);

  ToolkitUi ui(g);
  MainMenuState menu;
  PreSession session{*model, menu, ui, plot, hooks, &g};
  // File > Exit and the close button come to the menu, which asks first
  // while the model is unsaved.
  p.set_close_guard(true);
  main_menu_loop(session);
  p.set_close_guard(false);
  return 0;
}

EditorHooks pre_editor_hooks() {
  EditorHooks hooks;
  hooks.gen_struct = [](PreSession& s) { gen_struct(s.model, s.ui); };
  hooks.save_input_file = [](PreSession& s) { return save_input_file(s); };
  hooks.retrieve_input_file = [](PreSession& s) { return retrieve_input_file(s); };
  return hooks;
}

}  // namespace zandor::pre_model
