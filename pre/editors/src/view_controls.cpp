/*
 * Handles the model view's zoom and orientation and the panel of switches for what is plotted.
 * Drag, right-click and two-button picks reach zoom_command, which zooms to a square window kept
 * on a stack of levels in ModelViewState; zoom_reset empties the stack and restores the default
 * window. The view-direction panel redraws itself on every pass and either replaces the view
 * matrix with a preset or premultiplies it by a turn of the current step about X, Y or Z. The
 * layer panel reaches eleven switches through pointers, so the choice box can flip local copies
 * and write them all back when it closes.
 */
#include "zandor/pre_editors/view_controls.h"

#include <cmath>
#include <cstdio>

#include "zandor/pre_editors/model_view.h"
#include "zandor/toolkit/boxes.h"
#include "zandor/toolkit/text_in_box.h"

namespace zandor::pre_editors {

namespace {

using toolkit::ModelViewState;
using toolkit::PlotWindow;

// A matrix given by its rows, stored by columns.
Matrix3 by_rows(float a11, float a12, float a13, float a21, float a22, float a23, float a31, float a32, float a33) {
  // Column-major order: element (i, j) sits at index (i-1) + 3(j-1), the layout at() reads.
  return {a11, a21, a31, a12, a22, a32, a13, a23, a33};
}

// Indices are 1-based, so at(m, 1, 1) is m[0] and at(m, 3, 2) is m[5].
float at(const Matrix3& m, int i, int j) { return m[static_cast<std::size_t>((i - 1) + 3 * (j - 1))]; }

void push(ModelViewState& view, float x1, float y1, float x2, float y2) {
  // A rectangle collapsed to a line in either direction is not zoomed to.
  if (x1 == x2 || y1 == y2) return;
  // The history has 39 levels; a further zoom-in is not taken.
  if (view.zoom_depth >= ModelViewState::zoom_levels) return;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 < y2) std::swap(y1, y2);  // y1 is the top
  const PlotWindow full = view.default_window;
  const float w = full.x_to, h = full.y_to;
  const float zoom = view.zoom_scale;
  // The larger side sets the new window, so it stays square: s screen units become s / zoom model
  // units both ways, and the scale grows by w / s. Example: w = 100, zoom = 1 and a 30 by 20 drag
  // give a 30-unit window and a scale of about 3.33.
  const float s = std::max(x2 - x1, y1 - y2);
  const float f = w / s;
  PlotWindow next;
  // The screen x and the distance below the top (h - y1) are divided by the current scale and
  // measured from the current window's left and top, so nested zooms build on each other.
  next.x_from = x1 / zoom + view.current_window.x_from;
  next.y_to = view.current_window.y_to - (h - y1) / zoom;
  next.x_to = next.x_from + s / zoom;
  next.y_from = next.y_to - s / zoom;
  // Cut at the right and bottom edges, keeping the window square and its
  // top-left corner where it is.
  if (next.x_to > w) {
    const float e = next.x_to - w;
    next.x_to = w;
    next.y_from += e;
  }
  if (next.y_from < full.y_from) {
    const float e = full.y_from - next.y_from;
    next.y_from = full.y_from;
    next.x_to -= e;
  }
  view.zoom_depth += 1;
  view.current_window = next;
  view.zoom_scale = zoom * f;
  // The level just reached is stored at index depth - 1, which back() reads after stepping down.
  view.zoom_history[static_cast<std::size_t>(view.zoom_depth - 1)] = toolkit::ZoomLevel{view.zoom_scale, next};
}

void back(ModelViewState& view) {
  // With one level or none on the stack, going back means the unzoomed default window.
  if (view.zoom_depth <= 1) {
    zoom_reset(view);
    return;
  }
  view.zoom_depth -= 1;
  // After the decrement, depth - 1 indexes the level below the one left, so its window and scale
  // come back together.
  const toolkit::ZoomLevel& level = view.zoom_history[static_cast<std::size_t>(view.zoom_depth - 1)];
  view.current_window = level.window;
  view.zoom_scale = level.scale;
}

}  // namespace

// Any operation other than push steps back; the coordinates are read only when pushing.
void zoom_stack(ModelViewState& view, ZoomOperation op, float x1, float y1, float x2, float y2) {
  if (op == ZoomOperation::push)
    push(view, x1, y1, x2, y2);
  else
    back(view);
}

// Empties the stack, so the next push is stored at index 0.
void zoom_reset(ModelViewState& view) {
  view.zoom_scale = 1.0f;
  view.zoom_depth = 0;
  view.current_window = view.default_window;
}

void zoom_command(platform::Platform& p, ModelViewState& view, toolkit::Pick& pick, ScreenDumpLink& dumps) {
  switch (pick.kind) {
    case toolkit::PickKind::drag: {
      // Manhattan length of the drag. A drag this short becomes a click: its end point moves onto
      // its start, and the pick's kind is changed so the caller handles a click, with no zoom.
      const float d = std::fabs(pick.x[0] - pick.x[1]) + std::fabs(pick.y[0] - pick.y[1]);
      if (d <= drag_as_click) {
        pick.x[1] = pick.x[0];
        pick.y[1] = pick.y[0];
        pick.kind = toolkit::PickKind::click;
        return;
      }
      zoom_stack(view, ZoomOperation::push, pick.x[0], pick.y[0], pick.x[1], pick.y[1]);
      return;
    }
    case toolkit::PickKind::right_click:
      zoom_stack(view, ZoomOperation::back);
      return;
    case toolkit::PickKind::both_buttons:
      // Both buttons at once save the screen instead of zooming.
      save_screen_bmp(p, dumps);
      return;
    case toolkit::PickKind::click:
      return;
  }
}

// Replaces v with r times v. The product goes to s first because each entry reads a whole column
// of v, which writing in place would already have changed.
void rotate_view_matrix(const Matrix3& r, Matrix3& v) {
  Matrix3 s{};
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) {
      float t = 0.0f;
      t += at(r, i, 1) * at(v, 1, j);
      t += at(r, i, 2) * at(v, 2, j);
      t += at(r, i, 3) * at(v, 3, j);
      s[static_cast<std::size_t>((i - 1) + 3 * (j - 1))] = t;
    }
  }
  v = s;
}

Matrix3 default_view_matrix() {
  // About 40 degrees about the vertical and 20 degrees of tilt, as stored
  // 4-byte values.
  return by_rows(0.76631957f, -0.64245957f, 0.0f, -0.2196943f, -0.26204929f, -0.93971503f, 0.60372901f, 0.72012198f,
                 -0.34195819f);
}
// Each plane preset replaces the current view matrix outright rather than turning it.
Matrix3 xy_plane_matrix() { return by_rows(1, 0, 0, 0, -1, 0, 0, 0, -1); }
Matrix3 yz_plane_matrix() { return by_rows(0, 1, 0, 0, 0, -1, -1, 0, 0); }
Matrix3 zx_plane_matrix() { return by_rows(1, 0, 0, 0, 0, -1, 0, 1, 0); }

// Turns by a radians; view_direction_menu passes plus or minus the current step in radians.
Matrix3 turn_about_x(float a) {
  const float c = std::cos(a), s = std::sin(a);
  return by_rows(1, 0, 0, 0, c, -s, 0, s, c);
}
Matrix3 turn_about_y(float a) {
  const float c = std::cos(a), s = std::sin(a);
  return by_rows(c, 0, -s, 0, 1, 0, s, 0, c);
}
Matrix3 turn_about_z(float a) {
  const float c = std::cos(a), s = std::sin(a);
  return by_rows(c, -s, 0, s, c, 0, 0, 0, 1);
}

// Each label is nine characters wide, the width view_panel_buttons allows; a step of 5 gives "  5
// Deg. ".
std::array<std::string, 10> view_panel_labels(bool forward, int step) {
  char step_label[16];
  std::snprintf(step_label, sizeof step_label, " %2d Deg. ", step);
  return {"  menu   ", " default ", "X-Y Plane",         "Y-Z Plane", "Z-X Plane",
          forward ? "   FWD   " : "   REV   ", "    X    ", "    Y    ", "    Z    ", step_label};
}

// Cycles 5, 10, 45, 2 and back to 5; any other step starts again at 5.
int next_view_step(int step) {
  switch (step) {
    case 5:
      return 10;
    case 10:
      return 45;
    case 45:
      return 2;
    default:
      return 5;
  }
}

toolkit::CellRect view_panel_buttons(const toolkit::Graphics& g) {
  const toolkit::ScreenLayout& s = g.layout;
  const float w = s.message_x2 - s.message_x1, h = s.message_y2 - s.message_y1;
  const float right = s.message_x2 - 0.02f * w;
  // Nine characters plus 8%, to fit the nine-character labels; the column is inset 2% of the
  // message box's width from its right edge and 2% of its height from top and bottom.
  const float width = 1.08f * 9.0f * s.char_width;
  return {right - width, right, s.message_y2 - 0.02f * h, s.message_y1 + 0.02f * h};
}

// Runs until the menu button: each pass redraws the box, the axes under the current matrix and the
// button column, then acts on the button pressed.
void view_direction_menu(toolkit::Graphics& g, ModelViewState& view) {
  int step = 5;
  bool forward = true;
  // The turn is kept signed: FWD gives +step degrees, REV gives -step.
  float angle = static_cast<float>(step) * radians_per_degree;
  for (;;) {
    const toolkit::ScreenLayout& s = g.layout;
    const float x1 = s.message_x1, x2 = s.message_x2, top = s.message_y2, bottom = s.message_y1;
    const float h = top - bottom;
    toolkit::fill_box(g, x1, x2, top, bottom);
    toolkit::outline_box(g, x1, x2, top, bottom, g.roles.message_outline);
    const toolkit::CellRect buttons = view_panel_buttons(g);
    toolkit::text_centred_in_box(g, "DEFINE VIEW", x1, buttons.x1, top - 0.1f * h, g.roles.message_text);
    toolkit::text_centred_in_box(g, "DIRECTION", x1, buttons.x1, top - 0.25f * h, g.roles.message_text);
    g.platform.trace("view panel", "DEFINE VIEW\nDIRECTION");
    draw_view_axes(g, view, x1 + 0.8f * (s.axes_x2 - s.axes_x1), bottom + 0.3f * h,
                   0.3f * ((x2 - x1) - 0.1525f * s.screen_width));
    const std::array<std::string, 10> labels = view_panel_labels(forward, step);
    const int button = toolkit::draw_button_row(g, toolkit::ButtonLayout::column, buttons.x1, buttons.x2, buttons.top,
                                                buttons.bottom, labels, g.roles.message_outline,
                                                g.roles.message_text, true);
    Matrix3& v = view.view_matrix;
    switch (button) {
      case 1:
        return;
      case 2:
        v = default_view_matrix();
        break;
      case 3:
        v = xy_plane_matrix();
        break;
      case 4:
        v = yz_plane_matrix();
        break;
      case 5:
        v = zx_plane_matrix();
        break;
      case 6:
        forward = !forward;
        angle = (forward ? 1.0f : -1.0f) * static_cast<float>(step) * radians_per_degree;
        break;
      case 7:
        // Turns add up, since each press premultiplies the stored matrix.
        rotate_view_matrix(turn_about_x(angle), v);
        break;
      case 8:
        rotate_view_matrix(turn_about_y(angle), v);
        break;
      case 9:
        rotate_view_matrix(turn_about_z(angle), v);
        break;
      case 10:
        step = next_view_step(step);
        // A new step keeps the chosen direction by carrying the old angle's sign; REV at 10
        // degrees becomes -45 degrees.
        angle = (angle > 0.0f ? 1.0f : -1.0f) * static_cast<float>(step) * radians_per_degree;
        break;
      default:
        break;
    }
  }
}

namespace {

// The switches of the layer panel, in the panel's order.
template <class View>
auto toggle_slots(View& plot) {
  // Written as a template so the same slot list gives const pointers for plot_toggle_cells and
  // writable ones for element_plot_toggles; the shrink switch lives in plot.view, not in the
  // toggles.
  auto& t = plot.toggles;
  return std::array{&t.piles,      &t.pier_beams,     &t.extra_beams,       &t.pile_cap,
                    &t.connectors, &t.spring_markers, &t.pile_node_numbers, &t.structure_node_numbers,
                    &t.element_numbers, &plot.view.shrink, &t.bearing_pads};
}

// Same order as toggle_slots; cells_of pairs the two by index.
constexpr const char* toggle_labels[] = {"Piles",          "Pier Beams",  "Extra Beams",      "Pile Cap",
                                         "Connectors",     "Spring Markers", "Pile Node #",   "Structure Node #",
                                         "Elem. Numbers",  "Shrink Elements", "Bearing Pads"};

std::array<std::string, 12> cells_of(const std::array<int, 11>& on) {
  std::array<std::string, 12> cells;
  for (std::size_t k = 0; k < 11; ++k) {
    std::string cell = toggle_labels[k];
    // Padding the label to 17 and writing "No " with its trailing space makes every cell 20 wide,
    // the width of the Main Menu cell.
    cell.resize(17, ' ');
    cell += on[k] > 0 ? "Yes" : "No ";
    cells[k] = cell;
  }
  // The twelfth cell is the exit: choosing it gives 12, which element_plot_toggles treats as
  // leaving.
  cells[11] = "   Main Menu";
  cells[11].resize(20, ' ');
  return cells;
}

}  // namespace

std::array<std::string, 12> plot_toggle_cells(const toolkit::PlotView& plot) {
  std::array<int, 11> on{};
  const auto slots = toggle_slots(plot);
  for (std::size_t k = 0; k < 11; ++k) on[k] = *slots[k];
  return cells_of(on);
}

void element_plot_toggles(toolkit::Graphics& g, toolkit::PlotView& plot) {
  const auto slots = toggle_slots(plot);
  std::array<int, 11> on{};
  // Switches are held as +1 or -1 so that negation flips them; only a value above 0 is on, so a
  // stored 0 starts as -1.
  for (std::size_t k = 0; k < 11; ++k) on[k] = *slots[k] > 0 ? 1 : -1;
  for (;;) {
    const std::array<std::string, 12> cells = cells_of(on);
    const int choice = toolkit::choice_box(g, "Elements Plotted", "Select to Toggle", "", cells);
    // Any choice outside the eleven switches, Main Menu among them, ends the panel.
    if (choice < 1 || choice > 11) break;
    on[static_cast<std::size_t>(choice - 1)] = -on[static_cast<std::size_t>(choice - 1)];
  }
  // All eleven switches are written back as +1 or -1 whether or not they were flipped, so a switch
  // stored as 2 comes back as 1.
  for (std::size_t k = 0; k < 11; ++k) *slots[k] = on[k];
}

}  // namespace zandor::pre_editors
