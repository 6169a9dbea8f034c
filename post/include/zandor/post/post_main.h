#pragma once
// Zandor_plot's main routine: display start-up, credits, the run's reading
// and the main loop that redraws the picture for the current modes and hands
// the next pick to the main menu.
#include <functional>
#include <string>
#include <vector>

#include "zandor/platform/platform.h"
#include "zandor/platform/run_program.h"
#include "zandor/post/beam_diagrams.h"
#include "zandor/post/display_state.h"
#include "zandor/post/interaction_plots.h"
#include "zandor/post/plot_run.h"
#include "zandor/post/post_panels.h"
#include "zandor/toolkit/graphics.h"

namespace zandor::post {

// The values each result plot draws, loaded by the command that switched it
// on and drawn again at every redraw while it stays on.
struct ResultPlotValues {
  std::vector<float> node_contour;    // NN values of the chosen displacement component
  std::vector<float> stress_contour;  // eight values per cap shell of the chosen stress component
  std::vector<float> member_values;   // the current case's axial or moment record
};

// Everything the main loop keeps between its passes.
struct PostSession {
  toolkit::Graphics& g;
  DisplayState ds;
  PlotRun run;
  int menu_choice = 0;  // the main-menu box last picked (1 to 15)
  bool mode_continues = false;  // a diagram or interaction mode wants another pass
  InteractionKind interaction_kind = InteractionKind::biaxial;
  // What the diagram and interaction modes keep between passes.
  BeamDiagramState beam_mode{};
  InteractionState interaction_mode{};
  bool quit = false;
  // The menu's commands: the dumps the node information's "PRINT" takes, and
  // the label of the contour component chosen last.
  PostDumpLink* dumps = nullptr;
  std::string contour_caption{};
  ResultPlotValues plot_values{};
};

// The main menu as the loop calls it: returns when a redraw is due, or sets
// `quit`.
using MainMenu = std::function<void(PostSession&)>;

enum class PassEnd { menu_returned, restarted };

// One pass of the main loop: the convergence panel once, projection and fit
// after a view change, the deflections of the current case when they are
// shown and stale, the labels, the model and its member axes, the deflected
// shape in GREEN, the page title, then the menu (unless a mode continues).
PassEnd main_loop_pass(PostSession& s, const MainMenu& menu);

// The column of 15 boxes at the right of the plot: a pick outside it zooms
// and returns for a redraw, "  quit   " ends the program; the other boxes
// are stored as the choice and return for a redraw.
void post_main_menu(PostSession& s);

// The main routine on the program thread: exit status 0 after quit or a
// chosen abort at the file dialog, 1 after a refused display or run.
int post_main(platform::Platform& p, PostDumpLink& dumps, const MainMenu& menu = post_main_menu);

// The program: the frame with its File menu's screen dump, then post_main.
platform::ProgramSetup zandor_plot_setup(PostDumpLink& dumps);
int zandor_plot_main(int argc, char** argv);

}  // namespace zandor::post
