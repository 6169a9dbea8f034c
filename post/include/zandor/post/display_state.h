#pragma once
// The post-processor's display record: what governs the picture (view,
// fit, labels, plot modes, zoom) and its start-up values, and the display
// start-up that opens the graphics window.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "zandor/toolkit/graphics.h"
#include "zandor/toolkit/screen_layout.h"

namespace zandor::post {

// The view turned 40 degrees about the vertical and tilted 70 degrees,
// column by column (V(i, j) at [i + 3 j] from 0).
inline constexpr std::array<float, 9> kDefaultViewMatrix{0.7663196F, -0.2196943F, 0.6037290F,
                                                         -0.6424596F, -0.2620493F, 0.7201220F,
                                                         0.0F,        -0.9397150F, -0.3419582F};

struct DisplayState {
  int colour_count = 0;            // palette size, 16 or 236
  int show_material_numbers = 2;   // 1: property numbers as element labels
  int show_mesh_nodes = 1;
  int show_beam_axes = 0;
  float view_step_angle = 10.0F;
  bool view_changed = true;        // project and fit again at the next redraw
  bool deflection_stale = true;    // project and scale the deflections again
  bool mode_fresh_entry = false;
  std::vector<float> contour_levels;
  int contour_colours = 11;
  int max_contour_colours = 14;
  int show_contour_legend = 1;
  int contour_regions = 12;
  std::array<float, 9> view_matrix = kDefaultViewMatrix;
  float label_offset = 9.5F;
  float node_label_size = -0.13F;     // negative: hidden
  float element_label_size = -0.17F;  // negative: hidden
  int current_load_case = 0;          // from 1; 0 none
  int geometry_line_style = 1;        // -1: dotted under a deflected shape
  int deflected_line_style = 1;
  bool show_deflected = false;
  int shrink_on = 2;  // 1 shrunk, 2 not
  float shrink_fraction = 0.1F;
  bool show_displacement_contours = false;
  bool show_stress_contours = false;
  bool show_axial = false;
  bool show_moment = false;
  std::array<float, 8> member_levels{};
  int member_level_count = 8;
  int member_colour_count = 14;
  float world_width = 950.0F;
  float world_height = 950.0F;
  // World units along y that span as many pixels as one along x: the world
  // square is stretched over a window that is seldom square, and the model
  // keeps its shape on the pixels only when its y is scaled this much more.
  float y_per_x = 1.0F;
  float deflection_factor = 0.03F;
  float rotation_factor = 0.003F;
  float model_size = 0.0F;
  float fit_fraction = 0.74F;
  float fit_margin = 0.02F;
  // The bottom of the model's room, as a fraction of the world height: the
  // page title (at 0.014) and the deflected shape's caption (at 0.04), text
  // 0.0136 high, end below 0.055, and the model stands clear above them.
  float fit_bottom = 0.065F;
  // Set by the fit and the deflection scaling: world units per model unit of
  // the geometry (s) and of the drawn translations (f).
  float fit_scale = 1.0F;
  float deflection_scale = 1.0F;
  int frame_segments = 10;
  // The zoom window, the default window, the scale and the stack of levels,
  // in the toolkit's record that its clipped line reads; the record's other
  // fields (its view matrix, label sizes, dump counter) are the
  // pre-processor's and stay unused here.
  toolkit::ModelViewState zoom;
};

// The start values of every field; label argument above 50 starts the node
// and element numbers hidden.
DisplayState initial_display_state(int label_argument);

// Why the display cannot start: the console lines, and the exit status.
struct DisplayRefusal {
  std::vector<std::string> console_lines;
  int exit_status = 1;
};

// Sets the start values, opens the graphics window with the world size,
// sets the character height to 0.015 of the world height, clears the window
// and sets the colour-dependent values: 16 colours give 11 contour colours
// (at most 14) and 14 member colours, 236 give 30 (at most 234) and 234.
// Any other palette size is refused with its console message.
std::optional<DisplayRefusal> post_init_display(toolkit::Graphics& g, DisplayState& ds, int label_argument);

}  // namespace zandor::post
