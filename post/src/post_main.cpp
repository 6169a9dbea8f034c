/*
 * Drives the post-processor: one main_loop_pass reprojects the model when the view or deflections
 * are stale, draws labels, geometry, the deflected shape and chosen results, and then either runs
 * the beam or interaction mode or shows the main menu. All passes share one PostSession, whose
 * display state, menu choice and mode flags carry decisions from one pass to the next; post_main
 * repeats passes until quit is set. A pass returns restarted whenever the screen must be drawn
 * again before the menu can appear. zandor_plot_setup wires post_main and a screen-dump menu
 * callback to the platform around one shared PostDumpLink.
 */
#include "zandor/post/post_main.h"

#include <array>
#include <string>

#include "zandor/post/member_picks.h"
#include "zandor/post/model_plots.h"
#include "zandor/post/number_labels.h"
#include "zandor/post/post_drawing.h"
#include "zandor/post/result_plots.h"
#include "zandor/post/view_projection.h"
#include "zandor/common/output_files.h"

namespace zandor::post {

namespace {

// The current case's displacements turned and magnified into screen_deflections.
void project_deflections(PostSession& s) {
  PlotWorkArray& w = s.run.work;
  const int nn = s.run.node_count;
  // Displacements hold six values per node for each load case, case after case; with 10 nodes,
  // case 3's block of 60 starts at 120. Called only when case_selected holds, so the offset stays
  // inside the array.
  const auto block = static_cast<std::size_t>(6) * static_cast<std::size_t>(nn);
  const auto first = static_cast<std::size_t>(s.ds.current_load_case - 1) * block;
  const std::span<const float> disp(w.displacements.data() + first, block);
  project_nodes(s.ds, disp, w.screen_deflections, nn, true);
  scale_deflections(s.ds, w.screen_deflections, nn);
}

void take_interaction_pass(PostSession& s, const InteractionPassEnd& end) {
  s.mode_continues = end.continues;
  // Going to the main menu resets the choice to 0, so the next pass does not re-enter the mode.
  if (end.to_main_menu) s.menu_choice = 0;
  s.interaction_kind = end.next_kind;
}

void take_beam_pass(PostSession& s, BeamPassEnd end) {
  // Only again keeps the beam mode running on the next pass.
  s.mode_continues = end == BeamPassEnd::again;
  if (end == BeamPassEnd::to_main_menu) s.menu_choice = 0;
}

bool case_selected(const PostSession& s) {
  return s.ds.current_load_case >= 1 && s.ds.current_load_case <= s.run.load_case_count;
}

}  // namespace

PassEnd main_loop_pass(PostSession& s, const MainMenu& menu) {
  toolkit::Graphics& g = s.g;
  DisplayState& ds = s.ds;
  PlotWorkArray& w = s.run.work;
  const int nn = s.run.node_count;

  // The warning shows once; clearing the flag keeps later passes from repeating it.
  if (s.run.header.not_converged) {
    show_no_convergence(g, ds);
    s.run.header.not_converged = false;
  }
  if (ds.view_changed) {
    // New screen positions invalidate the projected deflections too, so they are rebuilt below
    // from the same view.
    ds.deflection_stale = true;
    ds.y_per_x = toolkit::world_y_per_x(g);
    project_nodes(ds, w.coordinates, w.screen_positions, nn, false);
    fit_to_window(ds, w.screen_positions, nn);
  }
  const bool deflected = ds.show_deflected && case_selected(s);
  // Deflections are projected only when they are shown, a case is selected and the view moved or
  // the cache is stale.
  if (deflected && (ds.view_changed || ds.deflection_stale)) {
    ds.deflection_stale = false;
    project_deflections(s);
  }
  set_colour_by_name(g, "RED");
  bool interrupted = false;
  const bool member_or_contour = ds.show_moment || ds.show_axial || ds.show_displacement_contours ||
                                 ds.show_stress_contours;
  // Numbers and plain geometry are drawn only while no member or contour result is on.
  if (!member_or_contour) {
    const LabelInput labels{w.screen_positions, nn, w.elements, w.equations, s.run.equation_count};
    interrupted = ds.show_material_numbers == 1 ? plot_numbers_alt(g, ds, labels) : plot_numbers(g, ds, labels);
    // A continuing mode or choice 12 needs a load case; without one the choice becomes 4 and the
    // pass restarts.
    if ((s.mode_continues || s.menu_choice == 12) && !case_selected(s)) {
      show_no_load_case(g, ds);
      s.menu_choice = 4;
      return PassEnd::restarted;
    }
    set_colour_by_name(g, "RED");
    if (s.mode_continues || s.menu_choice == 12) {
      plot_moments_behind_mode(s);
      // Without moments to draw, the model itself is the picture to pick from.
      if (moment_plot_draws_nothing(s.run, ds.current_load_case)) {
        set_colour_by_name(g, "RED");
        // The plot call sits before || so it always runs; interruptions from every plot accumulate
        // instead of skipping later drawing.
        interrupted = plot_geometry(g, ds, w.screen_positions, nn, w.elements, ds.geometry_line_style) || interrupted;
      }
    } else {
      interrupted = plot_geometry(g, ds, w.screen_positions, nn, w.elements, ds.geometry_line_style) || interrupted;
    }
    if (ds.show_beam_axes == 1 && !ds.show_deflected)
      interrupted = plot_member_axes(g, ds, w.screen_positions, w.coordinates, nn, w.elements) || interrupted;
  }
  if (deflected) {
    set_colour_by_name(g, "GREEN");
    interrupted = plot_deflected_shape(g, ds, w.screen_deflections, w.screen_positions, nn, w.elements,
                                       ds.deflected_line_style) ||
                  interrupted;
    draw_deflected_shape_caption(g, ds);
  }
  plot_selected_results(g, ds, s.run, s.plot_values, s.contour_caption);
  if (interrupted) {
    // An interrupted drawing forces a full reprojection on the restarted pass.
    ds.view_changed = true;
    ds.deflection_stale = true;
    post_draw_page_title(g, ds, s.run.names.base_name);
    return PassEnd::restarted;
  }
  set_colour_by_name(g, "GREEN");
  const bool mode_ran = s.menu_choice == 11 || s.menu_choice == 12;
  // Choice 11 runs the beam diagram mode and 12 the interaction mode, each only with a case
  // selected.
  if (mode_ran) {
    if (!case_selected(s)) {
      show_no_load_case(g, ds);
      s.menu_choice = 4;
      post_draw_page_title(g, ds, s.run.names.base_name);
      return PassEnd::restarted;
    }
    if (s.menu_choice == 11)
      take_beam_pass(s, run_beam_diagram_mode(g, ds, s.run, s.beam_mode));
    else
      take_interaction_pass(s, run_interaction_mode(g, ds, s.run, s.interaction_mode, s.interaction_kind));
  }
  post_draw_page_title(g, ds, s.run.names.base_name);
  // A mode clears the screen as it ends: the model is drawn again before the
  // menu, so that the menu's commands (info, unplot) have something to pick.
  if (s.mode_continues || mode_ran) return PassEnd::restarted;
  // The view is marked current only once a pass reaches the menu, so restarted passes keep
  // reprojecting.
  ds.view_changed = false;
  set_colour_by_name(g, "GREEN");
  // mode_fresh_entry is false while the menu runs and true after it, so the next pass into a mode
  // sees a fresh entry.
  ds.mode_fresh_entry = false;
  menu(s);
  ds.mode_fresh_entry = true;
  return PassEnd::menu_returned;
}

// post_main_menu: in post_commands.cpp with the commands it runs.

int post_main(platform::Platform& p, PostDumpLink& dumps, const MainMenu& menu) {
  p.set_exit_behaviour(platform::ExitBehaviour::close_without_prompt);
  toolkit::Graphics g(p, toolkit::ProgramKind::post_processor);
  DisplayState ds;
  // 51: the node and element numbers start hidden.
  if (const auto refusal = post_init_display(g, ds, 51)) {
    // On refusal its console lines are printed and its exit status ends the program before any
    // screen is shown.
    for (const std::string& line : refusal->console_lines) p.write_console(line + "\n");
    return refusal->exit_status;
  }
  show_about_screen(g, ds);
  toolkit::wait_seconds(g, 3);
  int status = 0;
  std::optional<PlotRun> run = start_plot_run(p, status, p.frame_window());
  // start_plot_run sets status when it yields no run, and that status becomes the exit code.
  if (!run) return status;
  dumps.set_names(run->names.directory, run->names.base_name);
  for (const std::string& notice : run->notices) p.write_console(notice + "\n");
  // The display state and plot run are moved into the session, so from here on only s.ds and s.run
  // are used.
  PostSession s{g, std::move(ds), std::move(*run)};
  s.dumps = &dumps;
  set_colour_by_name(g, "GREEN");
  toolkit::update_screen(g);
  while (!s.quit) main_loop_pass(s, menu);
  return 0;
}

platform::ProgramSetup zandor_plot_setup(PostDumpLink& dumps) {
  platform::ProgramSetup setup;
  // Both lambdas keep dumps by reference, so it must outlive the program run, as zandor_plot_main
  // arranges.
  setup.menu_hook = [&dumps](platform::Platform& p) {
    return toolkit::setup_window_menus(p, toolkit::ProgramKind::post_processor,
                                       [&p, &dumps] { post_save_bmp_callback(p, dumps); });
  };
  setup.main_routine = [&dumps](platform::Platform& p) { return post_main(p, dumps); };
  return setup;
}

int zandor_plot_main(int argc, char** argv) {
  // The link outlives the main routine and the frame, whose menu callback
  // may fire until the program has ended.
  PostDumpLink dumps;
  // Set before any file is written (Save, a screen dump): a write past the
  // file size limit then fails with a message instead of ending the program
  // with the user's model unsaved.
  guard_run_files();
  return platform::run_program(argc, argv, zandor_plot_setup(dumps));
}

}  // namespace zandor::post
