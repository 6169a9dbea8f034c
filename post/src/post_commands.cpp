/*
 * Carries out the post-processor's main menu: the loop that shows it, the dispatcher, and the
 * commands behind each box. The commands change flags in DisplayState and the session's plot
 * values: view matrix, load case, zoom window, shrink, labels, and which of the deflected,
 * contour, axial and moment plots are on. post_main_menu calls post_menu_dispatch for each pick
 * and returns to its caller when the command changed the picture, so the caller redraws it.
 * Otherwise it clears the command panel and shows the menu again. Refusals print BLUE text in the
 * command panel, and the commands leave the colour at GREEN.
 */
#include "zandor/post/post_commands.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string_view>
#include <vector>

#include "zandor/post/command_panels.h"
#include "zandor/post/contour_plots.h"
#include "zandor/post/display_parameters.h"
#include "zandor/post/member_plots.h"
#include "zandor/post/post_panels.h"
#include "zandor/post/result_caches.h"
#include "zandor/post/result_units.h"
#include "zandor/post/unplot_commands.h"
#include "zandor/post/view_projection.h"
#include "zandor/toolkit/picks.h"

namespace zandor::post {

namespace {

using View = std::array<float, 9>;

// Each group of three entries is where one model axis (X, then Y, then Z) points in the view, and
// post_draw_view_axes reads the first two as screen x and y. In this plane X lies along screen x
// and Z along negative screen y.
constexpr View kZxPlane{1, 0, 0, 0, 0, 1, 0, -1, 0};
constexpr View kYzPlane{0, 0, -1, 1, 0, 0, 0, -1, 0};
constexpr View kXyPlane{1, 0, 0, 0, -1, 0, 0, 0, -1};

// The view is kept in two places, and both copies must match. view_changed marks the view for the
// next redraw.
void set_view(DisplayState& ds, const View& v) {
  ds.view_matrix = v;
  ds.zoom.view_matrix = v;
  ds.view_changed = true;
}

// Load case 0, the value "none" sets, counts as no case selected.
bool case_selected(const PostSession& s) {
  return s.ds.current_load_case >= 1 && s.ds.current_load_case <= s.run.load_case_count;
}

// resize also cuts longer text down to the width, so each label has exactly `width` characters.
std::string pad(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

void clear_command_area(toolkit::Graphics& g, const DisplayState& ds) {
  const PanelRect p = command_panel(ds);
  clear_panel_rect(g, p.x1, p.y1, p.x2, p.y2, false);
}

// A refusal of the axial, moment and stress plots: BLUE text in the panel.
void cannot_plot(toolkit::Graphics& g, const DisplayState& ds, TextPlace at, std::string_view text, int seconds) {
  const PanelRect p = command_panel(ds);
  set_colour_by_name(g, "MENULINE");
  clear_panel_rect(g, p.x1, p.y1, p.x2, p.y2, true);
  set_colour_by_name(g, "BLUE");
  post_plot_text(g, at.x * ds.world_height, at.y * ds.world_height, text);
  toolkit::wait_seconds(g, seconds);
  set_colour_by_name(g, "GREEN");
}

// The current case's record of a cache into the member plot's values. False
// when the cache does not hold the case.
bool fetch_record(PostSession& s, const std::optional<CaseCache>& cache) {
  const int k = s.ds.current_load_case - 1;
  // With no cache, or a case the cache does not hold, member_values is left as it was.
  if (!cache || k < 0 || k >= cache->records()) return false;
  const std::span<const float> record = cache->record(k);
  s.plot_values.member_values.assign(record.begin(), record.end());
  return true;
}

// Whether the member values just fetched have a spread to colour; a case
// whose values are all zero, or round-off of the case's forces, would draw
// an empty picture or a bar of noise, so it says so and the model stays on
// the screen.
bool shows_member_values(PostSession& s, TextPlace at, MemberPlot plot, std::string_view all_zero) {
  const int k = s.ds.current_load_case - 1;
  const auto record = [k](const std::optional<CaseCache>& c) {
    return c && k >= 0 && k < c->records() ? c->record(k) : std::span<const float>();
  };
  // Round-off is judged from this case's axial and moment records together with the coordinates.
  // An absent record is passed as an empty span.
  const MemberRoundOff zero = member_round_off(record(s.run.axial), record(s.run.moments), s.run.work.coordinates);
  // The axial plot is tested against the force round-off and the moment plot against the moment
  // round-off.
  if (member_value_range(s.ds, s.run.work.elements, s.plot_values.member_values, plot,
                         plot == MemberPlot::axial ? zero.force : zero.moment))
    return true;
  cannot_plot(s.g, s.ds, at, all_zero, 2);
  return false;
}

void plain_geometry(DisplayState& ds) {
  ds.geometry_line_style = 1;
  ds.show_deflected = false;
  ds.show_displacement_contours = false;
  ds.show_stress_contours = false;
}

}  // namespace

void turn_view(DisplayState& ds, int axis, float degrees) {
  // Converts degrees to radians: 90 degrees becomes pi/2.
  const float a = degrees * std::numbers::pi_v<float> / 180.0F;
  const float c = std::cos(a), sn = std::sin(a);
  // Rows of R.
  std::array<std::array<float, 3>, 3> r{};
  // Axis 2 turns about Z and axis 1 about Y; any other value turns about X.
  if (axis == 2)
    r = {{{c, -sn, 0}, {sn, c, 0}, {0, 0, 1}}};
  else if (axis == 1)
    r = {{{c, 0, -sn}, {0, 1, 0}, {sn, 0, c}}};
  else
    r = {{{1, 0, 0}, {0, c, -sn}, {0, sn, c}}};
  const View& v = ds.view_matrix;
  View out{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      float sum = 0.0F;
      // This computes R times the view, treating each group of three as a column, so every axis
      // direction is rotated. For example, turning 90 degrees about Z takes the X group (1,0,0) to
      // (0,1,0).
      for (int k = 0; k < 3; ++k) sum += r[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)] * v[static_cast<std::size_t>(k + 3 * j)];
      out[static_cast<std::size_t>(i + 3 * j)] = sum;
    }
  set_view(ds, out);
}

void post_draw_view_axes(toolkit::Graphics& g, const DisplayState& ds, float x, float y, float length) {
  static constexpr std::array<const char*, 3> kLetters{"X", "Y", "Z"};
  static constexpr std::array<const char*, 3> kColours{"RED", "GREEN", "BLUE"};
  for (std::size_t j = 0; j < 3; ++j) {
    set_colour_by_name(g, kColours[j]);
    // Each axis is drawn from (x, y) out to length times its first two view entries. The third
    // entry does not show.
    const float xe = x + length * ds.view_matrix[3 * j];
    const float ye = y + length * ds.view_matrix[3 * j + 1];
    const float xs[2] = {x, xe};
    const float ys[2] = {y, ye};
    toolkit::draw_polyline(g, xs, ys);
    post_plot_text(g, xe, ye, kLetters[j]);
  }
  set_colour_by_name(g, "GREEN");
}

bool define_view_direction(toolkit::Graphics& g, DisplayState& ds) {
  // Each entry to the dialog starts with a 5-degree step and marks the view as changed.
  ds.view_step_angle = 5.0F;
  ds.view_changed = true;
  bool forward = true;
  bool turned = false;
  const PanelRect p = command_panel(ds);
  const float h = ds.world_height;
  for (;;) {
    PanelText text(g, ds);
    text.open();
    text.line("DEFINE VIEW");
    text.line(" DIRECTION");
    char step[16];
    std::snprintf(step, sizeof step, "%2d Deg.", static_cast<int>(ds.view_step_angle));
    const std::array<std::string, 10> labels{pad(step, 9),   "    Z    ", "    Y    ", "    X    ",
                                             forward ? "   FWD   " : "   REV   ",
                                             "Z-X Plane",    "Y-Z Plane", "X-Y Plane", " default ", "  menu   "};
    // The axes are drawn inside the command panel, offset by 0.23 of the world height from its
    // middle.
    post_draw_view_axes(g, ds, 0.5F * (p.x1 + 0.23F * h + p.x2), 0.5F * (p.y1 + p.y2), 0.06F * h);
    const int k = ask_column(g, ds, labels);
    // REV turns by the negative step.
    const float signed_step = forward ? ds.view_step_angle : -ds.view_step_angle;
    switch (k) {
      case 1: {
        const int s = static_cast<int>(ds.view_step_angle);
        // The step cycles 2, 5, 10, 45 and back to 2; any other value goes to 2.
        ds.view_step_angle = s == 2 ? 5.0F : s == 5 ? 10.0F : s == 10 ? 45.0F : 2.0F;
        break;
      }
      case 2: turn_view(ds, 2, signed_step); turned = true; break;
      case 3: turn_view(ds, 1, signed_step); turned = true; break;
      case 4: turn_view(ds, 0, signed_step); turned = true; break;
      case 5: forward = !forward; break;
      case 6: set_view(ds, kZxPlane); return true;
      case 7: set_view(ds, kYzPlane); return true;
      case 8: set_view(ds, kXyPlane); return true;
      case 9: set_view(ds, kDefaultViewMatrix); return true;
      // Menu or any other answer returns whether a turn happened. The plane and default buttons
      // return true at once.
      default: return turned;
    }
  }
}

std::string load_condition_line(int current, int cases) {
  std::string line = "defined is      (max    )      ";
  char n[8];
  // Clamping keeps each %3d field at three characters (-99 to 999), so replace does not change the
  // line's length. Current goes to columns 11-13 and max to 21-23.
  std::snprintf(n, sizeof n, "%3d", std::clamp(current, -99, 999));
  line.replace(11, 3, n);
  std::snprintf(n, sizeof n, "%3d", std::clamp(cases, -99, 999));
  line.replace(21, 3, n);
  return line;
}

void define_load_condition(toolkit::Graphics& g, DisplayState& ds, int cases) {
  // Set before any answer, so even a cancel marks the deflection for recomputation.
  ds.deflection_stale = true;
  PanelText text(g, ds);
  text.open();
  text.line("    DEFINE NEW LOAD CONDITION");
  text.line("Current load condition");
  text.line(load_condition_line(ds.current_load_case, cases));
  static const std::array<std::string, 3> kAnswers{"cancel", "change", " none "};
  // With no cases the row is only drawn, and any pick is taken as "none".
  int answer = 3;
  if (cases > 0) {
    answer = ask_row(g, ds, kAnswers);
  } else {
    draw_panel_row(g, ds, kAnswers);
    toolkit::get_mouse_pick(g);
  }
  // Cancel leaves the case and the contour flags untouched.
  if (answer == 1) return;
  // The contour values were fetched for the case being left; drawn at the
  // next redraw they would pass for the new case's. The new case's deflected
  // shape (or the bare model) is shown instead until the contours are picked
  // again. Axial and moment plots are already switched off by every command.
  ds.show_displacement_contours = false;
  ds.show_stress_contours = false;
  if (answer == 3) {
    // "none" stores case 0, which case_selected treats as no case.
    ds.current_load_case = 0;
    ds.show_deflected = false;
    return;
  }
  text.line("CHOOSE LOAD CONDITION", "RED");
  int picked = 0;
  // Fewer than 10 cases are offered as one row of buttons; more are picked with the paged number
  // panel.
  if (cases < 10) {
    std::vector<std::string> labels;
    for (int n = 1; n <= cases; ++n) {
      char label[8];
      std::snprintf(label, sizeof label, "%3d", n);
      labels.emplace_back(label);
    }
    picked = ask_row(g, ds, labels);
  } else {
    picked = ask_paged_number(g, ds, 1, cases);
  }
  ds.current_load_case = picked;
  ds.show_deflected = true;
}

bool window_in(toolkit::Graphics& g, DisplayState& ds) {
  PanelText text(g, ds);
  text.open();
  text.line("WINDOW IN ON A NEW PLOT AREA ");
  for (const char* line : {"To window in on a portion of the", "structure, press LEFT button for",
                           "upper left corner of window.", "Hold button down and drag to",
                           "form lower right corner - Then", "RELEASE left button.  Plot will",
                           "ZOOM to choosen area."})
    text.line(line);
  text.line("Press RIGHT button to back up", "BLUE");
  text.line("one window.", "BLUE");
  text.line("Press BOTH buttons for default ", "RED");
  static const std::array<std::string, 2> kAnswers{"Default", " Menu  "};
  // The drag the instructions ask for is taken while the row waits.
  BoxMenu m = panel_row(ds, static_cast<int>(kAnswers.size()));
  // zoom_allowed lets the drag be taken while the row waits.
  m.labels = kAnswers;
  m.zoom_allowed = true;
  const int answer = box_menu(g, ds, m, 0);
  // Default (answer 1) resets the zoom. Only an answer of 0 returns true; Default and Menu return
  // false.
  if (answer == 1) push_zoom_window(ds, 0.0F, 0.0F, 0.0F, 0.0F, ZoomMode::reset);
  return answer == 0;
}

void toggle_shrink(toolkit::Graphics& g, DisplayState& ds) {
  // 1 means shrink on and 2 means off; any other value becomes 1.
  ds.shrink_on = ds.shrink_on == 1 ? 2 : 1;
  PanelText text(g, ds);
  text.open();
  text.line("TURN ON AND OFF ELEMENT SHRINK");
  text.line("Geometry will now use");
  text.line(ds.shrink_on == 1 ? "Shrunken elements" : "NO Shrunken elements", "RED");
  toolkit::wait_seconds(g, 1);
}

void toggle_material_numbers(toolkit::Graphics& g, DisplayState& ds) {
  // 1 shows the numbers and 2 hides them; any other value becomes 1.
  ds.show_material_numbers = ds.show_material_numbers == 1 ? 2 : 1;
  PanelText text(g, ds);
  text.open();
  text.line("TURN ON AND OFF MATERIAL NUMBERS");
  text.line("Plot will now");
  const std::string what = "Display material propertiy #\"s";
  text.line(ds.show_material_numbers == 1 ? what : "NOT " + what, "RED");
  toolkit::wait_seconds(g, 1);
}

void select_axial_plot(PostSession& s, TextPlace at) {
  // Cleared first, so the plot stays off on every path that does not confirm it.
  s.ds.show_axial = false;
  if (s.run.no_axial_data || !s.run.axial) {
    cannot_plot(s.g, s.ds, at, "AXIAL STRESS CAN NOT BE PLOTTED", 2);
    return;
  }
  if (!case_selected(s)) {
    show_no_load_case(s.g, s.ds);
  } else if (fetch_record(s, s.run.axial)) {
    // The plot goes on only when the values have a spread; a failed fetch leaves it off with no
    // message.
    s.ds.show_axial = shows_member_values(s, at, MemberPlot::axial, "ALL AXIAL FORCES ARE ZERO");
  }
  set_colour_by_name(s.g, "GREEN");
}

void select_moment_plot(PostSession& s, TextPlace at) {
  s.ds.show_moment = false;
  if (s.run.no_moment_data || !s.run.moments) {
    cannot_plot(s.g, s.ds, at, "MOMENTS CAN NOT BE PLOTTED", 1);
    return;
  }
  if (!case_selected(s)) {
    show_no_load_case(s.g, s.ds);
  } else if (fetch_record(s, s.run.moments)) {
    s.ds.show_moment = shows_member_values(s, at, MemberPlot::moment, "ALL MOMENTS ARE ZERO");
  }
  set_colour_by_name(s.g, "GREEN");
}

int choose_contour_selection(PostSession& s) {
  toolkit::Graphics& g = s.g;
  DisplayState& ds = s.ds;
  // Contours need cap shell elements and a selected case; otherwise a message is shown and
  // kContourCannotRun is returned.
  if (s.run.kind_counts[ElementKind::cap_shell] == 0) {
    show_no_cap_elements(g, ds);
    return kContourCannotRun;
  }
  if (!case_selected(s)) {
    show_no_load_case(g, ds);
    return kContourCannotRun;
  }
  PanelText text(g, ds);
  text.open();
  text.line("    CHOOSE CONTOUR SELECTION");
  static const std::array<std::string, 2> kKinds{"   stress    ", "displacement "};
  // Answer 1 chooses stress, and any other answer chooses displacement.
  const bool stress = ask_row(g, ds, kKinds) == 1;
  static const std::array<std::string, 9> kStress{" Plate - Mx  ", " Plate - My  ", " Plate - Mxy ",
                                                  " Plate - Sxz ", " Plate - Syz ", " Membrane Sy ",
                                                  " Membrane Sx ", " Membrane Sxy", "  main menu  "};
  static const std::array<std::string, 7> kDisplacement{"x translation", "y translation", "z translation",
                                                        " x rotation  ", " y rotation  ", " z rotation  ",
                                                        "  main menu  "};
  const std::span<const std::string> labels = stress ? std::span<const std::string>(kStress)
                                                     : std::span<const std::string>(kDisplacement);
  text.open();
  text.line("    CHOOSE CONTOUR SELECTION");
  const int k = ask_column(g, ds, labels);
  s.contour_caption = labels[static_cast<std::size_t>(k - 1)];
  // The last label in either column is "main menu", which clears the panel and returns without
  // changing any plot flag.
  if (k == static_cast<int>(labels.size())) {
    clear_command_area(g, ds);
    return kContourLeftToMain;
  }
  const ResultUnits units = result_units(s.run.header.units_option);
  // The caption adds the unit of component k for the run's units option.
  s.contour_caption = contour_caption(labels[static_cast<std::size_t>(k - 1)],
                                      stress ? stress_component_unit(units, k) : displacement_component_unit(units, k));
  // Converts to a 0-based case for the value getters.
  const int load_case = ds.current_load_case - 1;
  if (stress) {
    std::optional<std::vector<float>> levels;
    if (!s.run.no_stress_data && s.run.stresses) {
      std::vector<float>& values = s.plot_values.stress_contour;
      // The buffer is sized to one stress record before the component is taken from it.
      values.resize(static_cast<std::size_t>(s.run.stresses->record_length));
      levels = get_stress_component(values, *s.run.stresses, load_case, k - 1, ds.contour_colours);
    }
    if (!levels) {
      // The stress file could not be read: no record to take the values from.
      // Contours left on would redraw whatever values and levels they still
      // hold (another case's or another component's) under this case's
      // caption.
      ds.show_stress_contours = false;
      ds.show_displacement_contours = false;
      cannot_plot(g, ds, TextPlace{}, "STRESSES CAN NOT BE PLOTTED", 2);
      return kContourCannotRun;
    }
    ds.contour_levels = std::move(*levels);
    ds.show_stress_contours = true;
    ds.show_displacement_contours = false;
  } else {
    const int nn = s.run.node_count;
    std::vector<float>& values = s.plot_values.node_contour;
    values.resize(static_cast<std::size_t>(nn));
    // Displacement contours take one value per node from this case's block of the displacements.
    ds.contour_levels =
        get_displacement_component(values, s.run.work.displacements, nn, load_case, k - 1, ds.contour_colours);
    ds.show_displacement_contours = true;
    ds.show_stress_contours = false;
  }
  // Negating turns the node and element labels off but keeps their sizes, which are still used
  // when the labels come back.
  ds.node_label_size = -std::abs(ds.node_label_size);
  ds.element_label_size = -std::abs(ds.element_label_size);
  ds.shrink_on = 2;
  ds.show_deflected = false;
  ds.geometry_line_style = -1;
  ds.deflected_line_style = 1;
  // Returns 8, the contour menu's own number. The main loop redraws for any value other than
  // kContourLeftToMain.
  return 8;
}

int post_menu_dispatch(PostSession& s, int pick) {
  toolkit::Graphics& g = s.g;
  DisplayState& ds = s.ds;
  // A new view shows the same plot from elsewhere: the axial or moment plot
  // on screen stays on through the view command.
  const bool axial = ds.show_axial, moment = ds.show_moment;
  // Every command except the view command turns the axial and moment plots off.
  ds.show_axial = false;
  ds.show_moment = false;
  int menu_pick = pick;
  switch (pick) {
    case 1:
      ds.show_axial = axial;
      ds.show_moment = moment;
      if (define_view_direction(g, ds)) menu_pick = kViewSet;
      break;
    case 2: define_load_condition(g, ds, s.run.load_case_count); break;
    case 3: param_command(g, ds); break;
    case 4:
      // The deflected shape needs a selected case; without one the bare geometry is drawn.
      if (!case_selected(s)) {
        plain_geometry(ds);
      } else {
        ds.show_deflected = true;
        ds.show_displacement_contours = false;
        ds.show_stress_contours = false;
        ds.geometry_line_style = -1;
        ds.deflected_line_style = 1;
      }
      break;
    case 5:
      if (window_in(g, ds)) menu_pick = kWindowZoomed;
      break;
    case 6: toggle_shrink(g, ds); break;
    case 7:
      menu_pick = unplot_menu(g, ds, s.run.work.elements, s.run.kind_counts);
      break;
    case 8: menu_pick = choose_contour_selection(s); break;
    case 9:
      // The plain geometry is set after the selection, so the member plot is drawn over the
      // undeflected model with no contours.
      select_axial_plot(s);
      plain_geometry(ds);
      break;
    case 10:
      select_moment_plot(s);
      plain_geometry(ds);
      break;
    case 11:
    case 12: plain_geometry(ds); break;
    case 13: {
      const PlotWorkArray& w = s.run.work;
      // disp stays empty when no case is selected.
      NodeInfoInput in{w.screen_positions, w.coordinates, w.equations, s.run.node_count, s.run.equation_count, {},
                       result_units(s.run.header.units_option)};
      if (case_selected(s)) {
        // Each case holds 6 * node_count values, so case n starts at (n - 1) times the block.
        const auto block = static_cast<std::size_t>(6 * s.run.node_count);
        in.disp = std::span<const float>(w.displacements)
                      .subspan(static_cast<std::size_t>(ds.current_load_case - 1) * block, block);
      }
      post_show_node_info(g, ds, in, s.dumps);
      break;
    }
    case 14: toggle_material_numbers(g, ds); break;
    case 15:
      toolkit::update_screen(g);
      toolkit::end_graphics(g);
      // Quit returns before the panel clear, since the graphics have already ended.
      s.quit = true;
      return menu_pick;
    default: break;
  }
  // Unplot clears the panel unless it returned one of the two codes listed here.
  const bool clear = pick == 1 || pick == 2 || pick == 5 || pick == 6 || pick == 12 || pick == 14 ||
                     (pick == 7 && menu_pick != kContourCannotRun && menu_pick != kLeftUnplotToMain);
  if (clear) clear_command_area(g, ds);
  return menu_pick;
}

void post_main_menu(PostSession& s) {
  toolkit::Graphics& g = s.g;
  DisplayState& ds = s.ds;
  const float h = ds.world_height;
  // The loop is capped at 9000 picks; after that it returns without updating the screen.
  for (int picks = 0; picks < 9000; ++picks) {
    toolkit::set_char_height(g, 0.013635F * h);
    toolkit::set_line_style(g, 1);
    // The view axes square is redrawn unless the last pick was contour, axial or moment.
    if (s.menu_choice != 8 && s.menu_choice != 9 && s.menu_choice != 10) {
      const PanelRect sq = view_axes_square(ds);
      set_colour_by_name(g, "MENULINE");
      clear_panel_rect(g, sq.x1, sq.y1, sq.x2, sq.y2, true);
      post_draw_view_axes(g, ds, 0.5F * (sq.x1 + sq.x2), 0.5F * (sq.y1 + sq.y2), 0.35F * (sq.x2 - sq.x1));
    }
    BoxMenu m = main_menu_column(ds);
    m.labels = kMainMenuLabels;
    m.zoom_allowed = true;
    const int box = box_menu(g, ds, m, 0);
    // Box 0 ends the menu after updating the screen.
    if (box == 0) {
      toolkit::update_screen(g);
      return;
    }
    toolkit::set_char_height(g, 0.013F * h);
    s.menu_choice = box;
    const int menu_pick = post_menu_dispatch(s, box);
    if (s.quit) return;
    // Unplot ends with a redraw too: the model is shown with the elements
    // hidden or restored, and no panel of the dialog is left over it. A new
    // view is drawn at once, in the plot mode on screen.
    const bool redraw = box == 4 || box == 7 || box == 9 || box == 10 || box == 11 || box == 12 ||
                        (box == 8 && menu_pick != kContourLeftToMain) || (box == 5 && menu_pick == kWindowZoomed) ||
                        (box == 1 && menu_pick == kViewSet);
    // Returning hands the redraw to the caller, which calls the menu again afterwards.
    if (redraw) {
      toolkit::update_screen(g);
      return;
    }
  }
}

}  // namespace zandor::post
