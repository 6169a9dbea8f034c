/*
 * Draws the shear and moment diagrams of one picked member in plane 1-2 or 1-3, and reads values
 * off them under the mouse. run_beam_diagram_mode loops over picks within one pass. A pick near a
 * member midpoint marks that member; a plane box reads its forces and draws both diagrams once;
 * later picks on a diagram write the shear or moment at that distance. plane_diagram turns a force
 * record into end values, a load intensity and a sign, and shear_at and moment_at evaluate between
 * the ends for both the drawing and the readout. Diagrams and panel boxes are laid out in
 * fractions of the world height W.
 */
#include "zandor/post/beam_diagrams.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "zandor/common/fortran_format.h"
#include "zandor/common/units.h"
#include "zandor/post/legend_bar.h"
#include "zandor/post/post_drawing.h"
#include "zandor/post/post_panels.h"
#include "zandor/toolkit/picks.h"
#include "zandor/toolkit/text_in_box.h"

namespace zandor::post {

namespace {

// Value n of the record as the file counts it (from 1).
float val(const VmdRecord& v, int n) { return v[static_cast<std::size_t>(n - 1)]; }

std::string label(float x) { return four_digit_value(static_cast<double>(x)); }

// One straight segment in the current colour, drawn as a two-point polyline.
void line(toolkit::Graphics& g, float x1, float y1, float x2, float y2) {
  const std::array<float, 2> xs{x1, x2};
  const std::array<float, 2> ys{y1, y2};
  toolkit::draw_polyline(g, xs, ys);
}

// Screen scale of a largest value: 0.09 W per largest, 0 when all are 0.
float scale_of(float largest, float w) { return largest > 0.0F ? 0.09F * w / largest : 0.0F; }

// Two lines through show_message_panel, which waits 3 seconds and clears the window, so the caller
// must redraw before the next pick.
void show_lines(toolkit::Graphics& g, const DisplayState& ds, const std::string& a, const std::string& b) {
  const std::array<std::string, 2> lines{a, b};
  show_message_panel(g, ds, lines);
}

// The readout measures " FROM LEFT", so the screen says which end is the
// left one; a pile's elements run upward from I, which a user reading a
// pile from the head down would not guess.
void draw_end_names(toolkit::Graphics& g, float w, const BeamDiagramInput& in) {
  // Without both end node numbers positive, no end is named, and the pile lines are skipped too.
  if (in.node_i <= 0 || in.node_j <= 0) return;
  // The node number right-justified in five columns, the first of format_lines' lines.
  auto node = [](int n) { return format_lines("(I5)", {n}).front(); };
  set_colour_by_name(g, "GREEN");
  post_plot_text(g, 0.16F * w, 0.72F * w, "LEFT = END I, NODE" + node(in.node_i));
  post_plot_text(g, 0.6F * w, 0.72F * w, "END J, NODE" + node(in.node_j));
  if (in.pile) {
    post_plot_text(g, 0.16F * w, 0.7F * w, "LOWER END, TIP SIDE");
    post_plot_text(g, 0.6F * w, 0.7F * w, "UPPER END, HEAD SIDE");
  }
}

void draw_diagrams(toolkit::Graphics& g, const DisplayState& ds, const BeamDiagramInput& in, DiagramPlane plane) {
  const float w = ds.world_height;
  const VmdRecord& v = in.forces;
  toolkit::update_screen(g);
  const BeamPanel panel = draw_beam_menu_panel(g, ds);
  set_colour_by_name(g, "GREEN");
  post_plot_text(g, panel.panel.x1 + 0.01F * w, panel.panel.y2 - 0.6F * panel.h,
                 element_found_text(in.shown_number, false));
  const DiagramBases base = draw_diagram_frame(g, ds);
  set_colour_by_name(g, "GREEN");
  post_plot_text(g, 0.42F * w, 0.7F * w, plane == DiagramPlane::p12 ? "1-2 PLANE" : "1-3 PLANE");
  // beam_diagram_units_line returns empty text unless force, moment and length units are all
  // known, and then the line is left out.
  const std::string units = beam_diagram_units_line(result_units(in.units_option));
  if (!units.empty()) toolkit::text_centred_within(g, 0.15F * w, 0.87F * w, 0.67F * w, units);

  draw_end_names(g, w, in);

  // The scales take the shears and moments of both planes (values 2 to 5 and 6 to 10), so a
  // member's 1-2 and 1-3 diagrams share one scale. Example: a largest shear of 50 gives sv =
  // 0.0018 W, so a shear of 50 sits 0.09 W from its base, inside the frame's axis of 0.1 W either
  // side.
  const float sv = scale_of(largest_magnitude_of_five(val(v, 2), val(v, 4), val(v, 3), val(v, 5), 0.0F), w);
  const float sm = scale_of(largest_magnitude_of_five(val(v, 6), val(v, 7), val(v, 8), val(v, 9), val(v, 10)), w);
  const PlaneDiagram d = plane_diagram(v, plane, in.units_option);
  const float xi = 0.35F * w;
  const float xj = 0.75F * w;

  // Shear: sloping under a load, else constant, drawn signed like its label.
  const float yv_i = base.shear + sv * d.shear_i;
  // Unloaded, the end-J shear is not used and the line stays level at the end-I value.
  const float yv_j = base.shear + sv * (d.loaded() ? d.shear_j : d.shear_i);
  set_colour_by_name(g, "BLUE");
  line(g, xi, yv_i, xj, yv_j);
  // Eleven hatch lines, 0.04 W apart, each from the base to the shear interpolated at its station.
  for (int k = 0; k <= 10; ++k) {
    const float x = xi + static_cast<float>(k) * 0.04F * w;
    line(g, x, base.shear, x, yv_i + (yv_j - yv_i) * static_cast<float>(k) / 10.0F);
  }
  set_colour_by_name(g, "GREEN");
  post_plot_text(g, 0.22F * w, yv_i, label(d.shear_i));
  // The end-J label is written only when loaded; unloaded it would repeat the end-I value.
  if (d.loaded()) post_plot_text(g, xj, yv_j, label(d.shear_j));

  // Moment: 20 stations along the member, a parabola under a load.
  set_colour_by_name(g, "BLUE");
  std::array<float, 21> xs{};
  std::array<float, 21> ys{};
  for (int k = 0; k <= 20; ++k) {
    const float t = static_cast<float>(k) / 20.0F;
    xs[static_cast<std::size_t>(k)] = xi + t * 0.4F * w;
    // Loaded, moment_at gives the parabola at distance t × length; unloaded, the moment runs
    // linearly between the end values, as the readout also takes it.
    const float m = d.loaded() ? moment_at(d, t * d.length) : d.moment_i + t * (d.moment_j - d.moment_i);
    ys[static_cast<std::size_t>(k)] = base.moment + sm * m;
  }
  toolkit::draw_polyline(g, xs, ys);
  // Hatching at every second station: 11 lines from the base to the curve.
  for (int k = 0; k <= 20; k += 2) line(g, xs[static_cast<std::size_t>(k)], base.moment, xs[static_cast<std::size_t>(k)], ys[static_cast<std::size_t>(k)]);
  set_colour_by_name(g, "GREEN");
  const float label_i_y = ys[0];
  post_plot_text(g, 0.22F * w, label_i_y, label(d.moment_i));
  post_plot_text(g, xj, ys[20], label(d.moment_j));
  // The largest moment inside the member, where the shear passes zero
  // between the ends.
  if (plane == DiagramPlane::p12 && d.loaded()) {
    const float vertex = val(v, 2) / d.q;
    const bool equal = val(v, 6) == val(v, 8) && val(v, 8) == val(v, 10);
    if (vertex > 0.0F && vertex < d.length && !equal) {
      const float y10 = base.moment + sm * val(v, 10);
      set_colour_by_name(g, "RED");
      // A short red tick at the vertical axis, from 0.35 W to 0.36 W, at the height of value 10.
      line(g, xi, y10, 0.36F * w, y10);
      set_colour_by_name(g, "GREEN");
      // The peak label shares x = 0.22 W with the end-I moment label; when it lies below that
      // label or less than 0.05 W above it, it is lifted 0.01 W.
      const float label_y = y10 - label_i_y < 0.05F * w ? y10 + 0.01F * w : y10;
      post_plot_text(g, 0.22F * w, label_y, label(val(v, 10)));
    }
  }
  set_colour_by_name(g, "GREEN");
}

// Writes the shear or moment under a pick on a drawn diagram. Picks outside 0.3 W to 0.8 W in x
// write nothing. Picks between 0.3 W and 0.35 W, or 0.75 W and 0.8 W, are clamped and read the end
// values. Example: x = 0.55 W gives f = 0.5, which on a member of length 20 reads the value at 10.
void write_readout(toolkit::Graphics& g, const DisplayState& ds, const BeamDiagramInput& in, DiagramPlane plane,
                   float x, float y) {
  const float w = ds.world_height;
  if (!(x > 0.3F * w && x < 0.8F * w)) return;
  const float xc = std::clamp(x, 0.35F * w, 0.75F * w);
  const float f = (xc - 0.35F * w) / (0.4F * w);
  const PlaneDiagram d = plane_diagram(in.forces, plane, in.units_option);
  const float dist = f * d.length;
  auto write = [&](float y1, float y2, float yt, const char* what, float value) {
    // Each readout first clears its strip below the diagram, so the previous readout is replaced
    // rather than overprinted.
    clear_panel_rect(g, 0.25F * w, y1, 0.8F * w, y2, false);
    set_colour_by_name(g, "GREEN");
    post_plot_text(g, 0.3F * w, yt, what);
    post_plot_text(g, 0.4F * w, yt, four_digit_value(static_cast<double>(value)));
    // One text: the distance's width varies with its exponent form.
    post_plot_text(g, 0.54F * w, yt, "AT " + readout_distance_text(dist) + " FROM LEFT");
  };
  // The y bands are the extents of the frame's two vertical axes: 0.45 W to 0.65 W for shear, 0.17
  // W to 0.37 W for moment. A pick elsewhere writes nothing.
  if (y > 0.45F * w && y < 0.65F * w) {
    write(0.38F * w, 0.44F * w, 0.41F * w, "SHEAR=", d.loaded() ? shear_at(d, dist) : d.shear_i);
  } else if (y > 0.17F * w && y < 0.37F * w) {
    // Unloaded, the moment is interpolated linearly by f like the drawn line; loaded, it follows
    // the same parabola as the diagram.
    const float m = d.loaded() ? moment_at(d, dist) : d.moment_i + f * (d.moment_j - d.moment_i);
    write(0.11F * w, 0.16F * w, 0.14F * w, "MOMENT=", m);
  }
}

// The first call for a plane draws the diagrams and sets `shown`; every later call while it stays
// set only writes a readout at (x, y).
void plot_beam_diagram(toolkit::Graphics& g, const DisplayState& ds, const BeamDiagramInput& in, DiagramPlane plane,
                       float x, float y, bool& shown) {
  if (shown) {
    write_readout(g, ds, in, plane, x, y);
    return;
  }
  draw_diagrams(g, ds, in, plane);
  shown = true;
}

}  // namespace

// Reads one plane's end values from a force record, with value 11 the length. Plane 1-2 takes the
// load intensity from value 1. Plane 1-3 derives it from the end shears as (v3 + v5) / length, or
// 0 for a length of 0. The end-J shear and the end-I moment are negated, and turn sets the sense
// in which shear builds up moment.
PlaneDiagram plane_diagram(const VmdRecord& v, DiagramPlane plane, int units_option) {
  PlaneDiagram d;
  d.length = val(v, 11);
  // Units option 3 holds lengths in inches and member moments in kip-feet, so shear × distance in
  // moment_at is divided by unit::feet_to_inches to match the end moments.
  d.factor = units_option == 3 ? 1.0F / static_cast<float>(unit::feet_to_inches) : 1.0F;
  if (plane == DiagramPlane::p13) {
    d.q = d.length > 0.0F ? (val(v, 3) + val(v, 5)) / d.length : 0.0F;
    d.shear_i = val(v, 3);
    d.shear_j = -val(v, 5);
    d.moment_i = -val(v, 7);
    d.moment_j = val(v, 9);
    d.turn = -1.0F;
  } else {
    d.q = val(v, 1);
    d.shear_i = val(v, 2);
    d.shear_j = -val(v, 4);
    d.moment_i = -val(v, 6);
    d.moment_j = val(v, 8);
    d.turn = 1.0F;
  }
  return d;
}

std::string beam_diagram_units_line(const ResultUnits& u) {
  if (u.force.empty() || u.moment.empty() || u.length.empty()) return {};
  return "Shear" + unit_suffix(u.force) + ", moment" + unit_suffix(u.moment) + ", distance" + unit_suffix(u.length);
}

// Linear shear under the uniform intensity q. Example: shear_i = 10 and q = 1 give 0 at x = 10.
float shear_at(const PlaneDiagram& d, float x) { return d.shear_i - d.q * x; }

// Integrates the shear from end I: moment_i + turn·factor·(shear_i x − q x²/2). Example: moment_i
// = 0, shear_i = 10, q = 1, factor and turn 1 give 50 at x = 10, the peak where the shear is 0.
float moment_at(const PlaneDiagram& d, float x) {
  return d.moment_i + d.turn * d.factor * (d.shear_i * x - 0.5F * d.q * x * x);
}

float largest_magnitude_of_five(float a, float b, float c, float d, float e) {
  return std::max({std::abs(a), std::abs(b), std::abs(c), std::abs(d), std::abs(e)});
}

std::string readout_distance_text(float d) { return four_digit_value(static_cast<double>(d)); }

// The panel spans 0.01 W to 0.61 W and 0.78 W to 0.99 W, so h = 0.084 W, and the boxes span 0.1 h
// to h above its bottom. With p = 0.61 W, the 0.02 p between 0.83 p and 0.85 p is split into three
// equal gaps, one after each of the first three boxes. The menu box is h wide.
BeamPanel beam_panel_layout(const DisplayState& ds) {
  const float w = ds.world_height;
  BeamPanel b;
  b.panel = PanelBox{0.01F * w, 0.78F * w, 0.61F * w, 0.99F * w};
  b.h = 0.4F * (b.panel.y2 - b.panel.y1);
  const float p = 0.61F * w;
  const float gap = (0.85F - 0.83F) / 3.0F * p;
  const float y1 = b.panel.y1 + 0.1F * b.h;
  const float y2 = b.panel.y1 + b.h;
  b.select_another = PanelBox{0.03F * p, y1, 0.43F * p, y2};
  b.plane_12 = PanelBox{0.43F * p + gap, y1, 0.63F * p + gap, y2};
  b.plane_13 = PanelBox{0.63F * p + 2.0F * gap, y1, 0.83F * p + 2.0F * gap, y2};
  b.menu = PanelBox{0.85F * p, y1, 0.85F * p + b.h, y2};
  return b;
}

// Labels sit 0.4 h above the panel's bottom, inset 0.01 W except the menu's, whose text carries
// its own blanks. The returned layout is what picks are tested against.
BeamPanel draw_beam_menu_panel(toolkit::Graphics& g, const DisplayState& ds) {
  const float w = ds.world_height;
  const BeamPanel b = beam_panel_layout(ds);
  set_colour_by_name(g, "RED");
  clear_panel_rect(g, b.panel.x1, b.panel.y1, b.panel.x2, b.panel.y2, true);
  const float ty = b.panel.y1 + 0.4F * b.h;
  const float dx = 0.01F * w;
  draw_panel_box(g, b.select_another, b.select_another.x1 + dx, ty, "SELECT ANOTHER");
  draw_panel_box(g, b.plane_12, b.plane_12.x1 + dx, ty, "1-2 PLANE");
  draw_panel_box(g, b.plane_13, b.plane_13.x1 + dx, ty, "1-3 PLANE");
  draw_panel_box(g, b.menu, b.menu.x1, ty, "  MENU");
  set_colour_by_name(g, "GREEN");
  post_plot_text(g, b.panel.x1 + dx, b.panel.y2 - 0.3F * b.h, "CLICK MOUSE ON BEAM CENTROID TO SELECT ELEMENT");
  return b;
}

// Clears the diagram area and the instruction strip beneath it. Draws each diagram's base line
// from 0.35 W to 0.75 W and a vertical axis 0.1 W either side of it. The returned bases, shear at
// 0.55 W and moment at 0.27 W, are what the drawing and the readouts measure from.
DiagramBases draw_diagram_frame(toolkit::Graphics& g, const DisplayState& ds) {
  const float w = ds.world_height;
  set_colour_by_name(g, "RED");
  clear_panel_rect(g, 0.15F * w, 0.1F * w, 0.87F * w, 0.75F * w, true);
  clear_panel_rect(g, 0.15F * w, 0.03F * w, 0.87F * w, 0.1F * w, true);
  set_colour_by_name(g, "GREEN");
  post_plot_text(g, 0.33F * w, 0.07F * w, "CLICK MOUSE ON DIAGRAM TO DISPLAY");
  post_plot_text(g, 0.35F * w, 0.05F * w, "SHEAR OR MOMENT AND LOCATION");
  set_colour_by_name(g, "RED");
  DiagramBases b{0.55F * w, 0.27F * w};
  post_plot_text(g, 0.2F * w, b.shear, "V");
  line(g, 0.35F * w, b.shear, 0.75F * w, b.shear);
  line(g, 0.35F * w, 0.65F * w, 0.35F * w, 0.45F * w);
  post_plot_text(g, 0.2F * w, b.moment, "M");
  line(g, 0.35F * w, b.moment, 0.75F * w, b.moment);
  line(g, 0.35F * w, 0.37F * w, 0.35F * w, 0.17F * w);
  return b;
}

void plot_beam_diagram_12(toolkit::Graphics& g, const DisplayState& ds, const BeamDiagramInput& in, float x, float y,
                          bool& shown) {
  plot_beam_diagram(g, ds, in, DiagramPlane::p12, x, y, shown);
}

void plot_beam_diagram_13(toolkit::Graphics& g, const DisplayState& ds, const BeamDiagramInput& in, float x, float y,
                          bool& shown) {
  plot_beam_diagram(g, ds, in, DiagramPlane::p13, x, y, shown);
}

// One pass of the diagram mode between redraws of the picture. Returns to_main_menu on the menu
// box. Returns again when the caller must redraw and re-enter: after SELECT ANOTHER, or for a
// member whose forces cannot be used.
BeamPassEnd run_beam_diagram_mode(toolkit::Graphics& g, DisplayState& ds, PlotRun& run, BeamDiagramState& st) {
  const float w = ds.world_height;
  const PickableMembers members = pickable_members(run);
  // The projection changes only with the view, between passes: the
  // midpoints of this pass hold for every pick in it.
  std::vector<float> midpoints;
  compute_member_midpoints(run, members, run.work.screen_positions, midpoints);
  ds.mode_fresh_entry = false;
  BeamPanel panel = draw_beam_menu_panel(g, ds);
  // A diagram of an earlier pass is gone with the redraw.
  st.shown = false;

  // The member's forces, or a panel saying why there are none.
  auto input_of = [&](int k) -> std::optional<BeamDiagramInput> {
    const auto forces = read_member_forces(run, ds.current_load_case, k);
    if (!forces) {
      show_lines(g, ds, "SORRY! THE MEMBER FORCES OF THIS ELEMENT", "CAN NOT BE READ (VMD FILE MISSING OR SHORT)");
      return std::nullopt;
    }
    // Value 11, the length, must be positive; a NaN length also fails this test and is refused.
    if (!((*forces)[10] > 0.0F)) {
      show_lines(g, ds, "SORRY! THIS ELEMENT HAS NO LENGTH", "NO SHEAR OR MOMENT DIAGRAM CAN BE DRAWN");
      return std::nullopt;
    }
    // k counts pickable members from 1; members.rows maps it to the element row whose nodes name
    // the diagram's ends.
    const ElementRow& row = run.work.elements[static_cast<std::size_t>(members.rows[static_cast<std::size_t>(k - 1)])];
    return BeamDiagramInput{*forces, run.header.units_option, shown_member_number(members, k),
                            row.node_i(), row.node_j(), members.is_pile(k)};
  };
  // Reads the picked member's forces afresh on every call, each readout included. Returns false
  // when a panel was shown instead.
  auto plot = [&](float x, float y) {
    const auto in = input_of(st.picked);
    if (!in) return false;
    if (st.plane == DiagramPlane::p12)
      plot_beam_diagram_12(g, ds, *in, x, y, st.shown);
    else
      plot_beam_diagram_13(g, ds, *in, x, y, st.shown);
    return true;
  };

  for (;;) {
    const toolkit::Pick pick = toolkit::get_mouse_pick(g);
    const float x = pick.x[0];
    const float y = pick.y[0];
    // Clears 0.01 W below and to the right of the panel box before leaving for the main menu.
    if (panel.menu.contains(x, y)) {
      clear_panel_rect(g, panel.panel.x1, panel.panel.y1 - 0.01F * w, panel.panel.x2 + 0.01F * w, panel.panel.y2,
                       false);
      toolkit::update_screen(g);
      return BeamPassEnd::to_main_menu;
    }
    if (panel.select_another.contains(x, y)) {
      // Resetting forgets the picked member and plane; the caller's redraw erases the marked
      // member and any diagram.
      st = BeamDiagramState{};
      toolkit::update_screen(g);
      return BeamPassEnd::again;
    }
    const bool p12 = panel.plane_12.contains(x, y);
    if (p12 || panel.plane_13.contains(x, y)) {
      // Plane boxes do nothing until a member has been picked.
      if (st.picked == 0) continue;
      st.plane = p12 ? DiagramPlane::p12 : DiagramPlane::p13;
      // Clearing shown makes plot draw the full diagrams for the new plane instead of a readout.
      st.shown = false;
      if (!plot(x, y)) {
        // The panel has cleared the window: pick again after a redraw.
        st = BeamDiagramState{};
        return BeamPassEnd::again;
      }
      // Only the layout is taken again, since draw_diagrams has just drawn the panel.
      panel = beam_panel_layout(ds);
      continue;
    }
    // While a diagram is on screen every other pick is a readout; picking another member needs
    // SELECT ANOTHER.
    if (st.shown) {
      plot(x, y);
      continue;
    }
    const int k = pick_member(ds, midpoints, x, y);
    // A miss forgets the plane, but the previously picked member stays picked.
    if (k == 0) {
      st.plane = DiagramPlane::none;
      continue;
    }
    st.picked = k;
    // The green mark shows which member a plane box will draw; no diagram appears until a plane is
    // picked.
    mark_found_member(g, ds, run, members, k, "GREEN");
  }
}

}  // namespace zandor::post
