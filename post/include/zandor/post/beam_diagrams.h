#pragma once
// Shear and moment diagrams of one picked pile element or pier frame member
// for the current load case, in its 1-2 or 1-3 plane, with a readout of the
// shear or moment at any point along it.
//
// Along the member, x from end I (length L = value 11 of the member-force
// record, values counted from 1 as the file lists them):
//   1-2 plane, load q = value 1:        V(x) = v2 - q x,
//                                       M(x) = -v6 + f (v2 x - q x^2 / 2);
//   1-3 plane, load q13 = (v3 + v5)/L:  V(x) = v3 - q13 x,
//                                       M(x) = -v7 - f (v3 x - q13 x^2 / 2);
// the engine's own equilibrium of a member under a uniform load, so that the
// curves end on the end-J values -v4, v8 (1-2) and -v5, v9 (1-3). f is 1/12
// under units option 3 (lengths in inches, moments in kip-feet), else 1.
// Without a load the moment runs straight from -v6 to v8 (-v7 to v9).
#include <optional>
#include <string>
#include <vector>

#include "zandor/common/load_case_records.h"
#include "zandor/post/display_state.h"
#include "zandor/post/member_picks.h"
#include "zandor/post/plot_run.h"
#include "zandor/post/result_units.h"
#include "zandor/toolkit/graphics.h"

namespace zandor::post {

enum class DiagramPlane { none, p12, p13 };

// One plane's values as the diagrams use them.
struct PlaneDiagram {
  float q = 0.0F;         // uniform load along the member
  float shear_i = 0.0F;   // V(0)
  float shear_j = 0.0F;   // V(L) as labelled
  float moment_i = 0.0F;  // M(0)
  float moment_j = 0.0F;  // M(L) as labelled
  float length = 0.0F;
  float turn = 1.0F;    // +1 in the 1-2 plane, -1 in the 1-3 plane
  float factor = 1.0F;  // 1/12 under units option 3
  bool loaded() const { return q != 0.0F; }
};
PlaneDiagram plane_diagram(const VmdRecord& v, DiagramPlane plane, int units_option);
float shear_at(const PlaneDiagram& d, float x);
float moment_at(const PlaneDiagram& d, float x);

// The units of the diagrams' values and of the readouts' distances, drawn
// under the plane's name: "Shear (Kips), moment (Kip-in), distance (in)";
// empty when the units are not known.
std::string beam_diagram_units_line(const ResultUnits& u);

// The largest of |a| ... |e|.
float largest_magnitude_of_five(float a, float b, float c, float d, float e);

// The distance of a readout, to four significant digits as every number
// the diagrams show.
std::string readout_distance_text(float d);

// The pick panel's boxes.
struct BeamPanel {
  PanelBox panel, select_another, plane_12, plane_13, menu;
  float h = 0.0F;  // 0.4 of the panel height
};
BeamPanel beam_panel_layout(const DisplayState& ds);
BeamPanel draw_beam_menu_panel(toolkit::Graphics& g, const DisplayState& ds);

// The diagram panel, prompt and axes; returns the shear and moment base
// lines.
struct DiagramBases {
  float shear = 0.0F;
  float moment = 0.0F;
};
DiagramBases draw_diagram_frame(toolkit::Graphics& g, const DisplayState& ds);

// What the two plot routines need of the member.
struct BeamDiagramInput {
  VmdRecord forces{};
  int units_option = 0;
  int shown_number = 0;
  // The member's end nodes (from 1; 0 when not known). A pile element's end
  // I is its lower node, so its head side is drawn at the right.
  int node_i = 0;
  int node_j = 0;
  bool pile = false;
};

// With `shown` false: draw the diagrams and set `shown`. With `shown` true:
// (x, y) is a click on the diagrams and its readout is written.
void plot_beam_diagram_12(toolkit::Graphics& g, const DisplayState& ds, const BeamDiagramInput& in, float x, float y,
                          bool& shown);
void plot_beam_diagram_13(toolkit::Graphics& g, const DisplayState& ds, const BeamDiagramInput& in, float x, float y,
                          bool& shown);

// What the mode keeps from one pass of the main loop to the next.
struct BeamDiagramState {
  int picked = 0;  // position from 1, 0 none
  DiagramPlane plane = DiagramPlane::none;
  bool shown = false;
};

// How a pass of the mode ended.
enum class BeamPassEnd {
  again,         // the main loop redraws and runs the mode on its next pass
  to_main_menu,  // left through "  MENU": no mode is chosen any more
};

// One pass of the mode on the current load case: picks until "  MENU" or
// "SELECT ANOTHER" ends it. A member whose forces cannot be read or that has
// no length shows a panel instead of a diagram, which also ends the pass
// (the panel has cleared the window).
BeamPassEnd run_beam_diagram_mode(toolkit::Graphics& g, DisplayState& ds, PlotRun& run, BeamDiagramState& st);

}  // namespace zandor::post
