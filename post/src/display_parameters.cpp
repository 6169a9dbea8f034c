/*
 * Runs the parameter menu. A nine-box main column is offered for up to 100 picks, box 9 ends it,
 * and boxes 1 to 8 each open a panel in the command panel that shows a display setting from
 * DisplayState. When the user picks "change", that panel reads a new value and stores it there.
 * After each panel the command panel is cleared for the next pick.
 */
#include "zandor/post/display_parameters.h"

#include <cmath>
#include <cstdio>

#include "zandor/post/command_panels.h"

namespace zandor::post {

namespace {

// Box 2 means change; any other pick cancels.
const std::array<std::string, 2> kCancelChange{"cancel", "change"};

// A value in a fixed-width field: printf's layout for the width and decimals.
std::string fixed(double v, int width, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%*.*f", width, decimals, v);
  return text;
}

std::string whole(int v, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%*d", width, v);
  return text;
}

bool change_asked(toolkit::Graphics& g, DisplayState& ds) { return ask_row(g, ds, kCancelChange) == 2; }

// Box 2 reads a size from 0.1 to 0.5, box 3 stores the size as its negative with the magnitude
// kept, and box 4 restores 0.13 for nodes or 0.17 for elements; any other pick leaves it.
void label_size_panel(toolkit::Graphics& g, DisplayState& ds, float& size, bool node) {
  PanelText text(g, ds);
  text.open();
  if (node) {
    text.line("  DEFINE NEW NODE AND ELEMENT");
    text.line("            SIZE");
    text.line("Current node character size");
    text.line("is" + fixed(size, 5, 2) + "(approx.)");
    text.line("Default character size is");
    text.line(".13");
  } else {
    text.line("DEFINE NEW NODE AND ELEMENT");
    text.line("          SIZE");
    text.line("Current element character");
    text.line("size is" + fixed(size, 5, 2) + "(approx)");
    text.line("Default character size is");
    text.line(".17");
  }
  static const std::array<std::string, 4> kAnswers{"cancel", "change", " none ", "defalt"};
  switch (ask_row(g, ds, kAnswers)) {
    case 2:
      size = node ? ask_value_in_range(g, ds, text, "Enter new size", "(0.1 to 0.5 inches):", 0.1F, 0.5F)
                  : ask_value_in_range(g, ds, text, "Enter new size ", "(0.1 to 0.5 inches):  ", 0.1F, 0.5F);
      break;
    case 3: size = -std::abs(size); break;
    case 4: size = node ? 0.13F : 0.17F; break;
    default: break;
  }
}

// The flag flips before the panel is drawn, so the panel reports the new state; any value but 1
// becomes 1. The message then stays up for one second for mesh nodes, three for beam coordinates.
void flip_panel(toolkit::Graphics& g, DisplayState& ds, int& flag, bool mesh) {
  flag = flag == 1 ? 0 : 1;
  PanelText text(g, ds);
  text.open();
  text.line("  TURN ON AND OFF DISPLAY");
  text.line(mesh ? "       OF MESH NODES" : "     OF BEAM COORDIANTES");
  text.line(mesh ? "  Mesh nodes will now" : "  Beam coordinates will now");
  text.line(flag == 1 ? "    Be displayed" : "   NOT be displayed", "RED");
  toolkit::wait_seconds(g, mesh ? 1 : 3);
}

}  // namespace

// Two pages, one for the deflection factor and one for the rotation factor; a change to either
// marks the deflected shape stale.
void define_deflection_factors(toolkit::Graphics& g, DisplayState& ds) {
  PanelText text(g, ds);
  text.open();
  text.line("    DEFINE NEW FACTORS FOR");
  text.line("        DEFLECTED SHAPE");
  text.line("Current factor for deflection");
  text.line("(% Maximum Dimension) is" + fixed(100.0 * ds.deflection_factor, 6, 3));
  if (change_asked(g, ds)) {
    // Typed in per cent of the drawing's height, held as a fraction of it.
    const float percent = ask_value_in_range(g, ds, text, "Enter new factor", " (0.001 to 15%):", 0.001F, 15.0F);
    // A typed 2.5 per cent is stored as 0.025.
    ds.deflection_factor = percent / 100.0F;
    ds.deflection_stale = true;
  }
  // Clears the first page before the second is drawn.
  text.open();
  text.line("DEFINE NEW FACTORS FOR");
  text.line("  DEFLECTED SHAPE");
  text.line("Current factor for nodal");
  text.line("rotations is:" + fixed(ds.rotation_factor, 6, 4));
  if (change_asked(g, ds)) {
    ds.rotation_factor = ask_value_in_range(g, ds, text, "Enter new factor", "(0.0001-10.0):", 0.0001F, 10.0F);
    ds.deflection_stale = true;
  }
}

void define_char_size(toolkit::Graphics& g, DisplayState& ds) {
  label_size_panel(g, ds, ds.node_label_size, true);
  label_size_panel(g, ds, ds.element_label_size, false);
}

// Twenty numbers are too many for one row, so the pick pages seven at a time.
void define_segments(toolkit::Graphics& g, DisplayState& ds) {
  PanelText text(g, ds);
  text.open();
  text.line("DEFINE NEW NUMBER OF SEGMENTS");
  text.line("   USED TO PLOT DEFLECTED");
  text.line("      FRAME ELEMENTS");
  text.line("Current number of sements to");
  text.line("define each deflected frame");
  text.line("element --> NSEG =" + whole(ds.frame_segments, 2));
  if (!change_asked(g, ds)) return;
  text.line("Choose a new value", "RED");
  ds.frame_segments = ask_paged_number(g, ds, 1, 20);
}

void define_shrink_percent(toolkit::Graphics& g, DisplayState& ds) {
  PanelText text(g, ds);
  text.open();
  text.line("DEFINE NEW PERCENT OF SHRINKAGE");
  text.line("   OF ELEMENTS FOR PLOTTING");
  text.line("Current percent shrinkage of");
  text.line("elements for plotting is");
  text.line("currently" + fixed(100.0 * ds.shrink_fraction, 7, 2) + "%");
  if (!change_asked(g, ds)) return;
  // A typed 25 per cent is stored as 0.25.
  ds.shrink_fraction = ask_value_in_range(g, ds, text, "Enter new percentage:", "", 0.0F, 100.0F) * 0.01F;
}

void define_contour_colours(toolkit::Graphics& g, DisplayState& ds) {
  PanelText text(g, ds);
  text.open();
  text.line("DEFINE NEW NUMBER OF CONTOUR");
  text.line("  COLORS to USE");
  text.line("Current number of contour");
  // Shows the stored count plus one.
  text.line("colors defined is" + whole(ds.contour_colours + 1, 3));
  text.line("Max. allowed is" + whole(ds.max_contour_colours, 3));
  if (!change_asked(g, ds)) return;
  text.line("Choose new number:", "RED");
  // Stores the pick minus one, so a pick of 12 is held as 11 and shown as 12 again.
  ds.contour_colours = ask_paged_number(g, ds, 5, ds.max_contour_colours) - 1;
}

void toggle_mesh_nodes(toolkit::Graphics& g, DisplayState& ds) { flip_panel(g, ds, ds.show_mesh_nodes, true); }

void define_contour_regions(toolkit::Graphics& g, DisplayState& ds) {
  PanelText text(g, ds);
  text.open();
  text.line("DEFINE NEW NUMBER OF REGIONS");
  text.line("  for CONTOURS");
  text.line("Current number of regions");
  text.line("lines defined is" + whole(ds.contour_regions, 3));
  text.line("Max. allowed is" + whole(100, 3));
  if (!change_asked(g, ds)) return;
  text.line("Choose new number:", "RED");
  // Stored as picked: the number shown next time is the one chosen.
  ds.contour_regions = ask_paged_number(g, ds, 5, 100);
}

void toggle_beam_coordinates(toolkit::Graphics& g, DisplayState& ds) {
  flip_panel(g, ds, ds.show_beam_axes, false);
}

// Any k outside 1 to 8 returns without clearing the panel.
void parameter_menu(toolkit::Graphics& g, DisplayState& ds, int k) {
  switch (k) {
    case 1: define_deflection_factors(g, ds); break;
    case 2: define_char_size(g, ds); break;
    case 3: define_segments(g, ds); break;
    case 4: define_shrink_percent(g, ds); break;
    case 5: define_contour_colours(g, ds); break;
    case 6: toggle_mesh_nodes(g, ds); break;
    case 7: define_contour_regions(g, ds); break;
    case 8: toggle_beam_coordinates(g, ds); break;
    default: return;
  }
  const PanelRect p = command_panel(ds);
  clear_panel_rect(g, p.x1, p.y1, p.x2, p.y2, false);
}

// Returns after 100 picks even when box 9 is never chosen; picks outside 1 to 9 are ignored.
void param_command(toolkit::Graphics& g, DisplayState& ds) {
  for (int pass = 0; pass < 100; ++pass) {
    BoxMenu m = main_menu_column(ds, 9);
    m.labels = kParameterLabels;
    m.zoom_allowed = false;
    const int k = box_menu(g, ds, m, 0);
    if (k == 9) return;
    if (k >= 1 && k <= 8) parameter_menu(g, ds, k);
  }
}

}  // namespace zandor::post
