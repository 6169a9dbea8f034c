/*
 * Runs the pile group layout menu and its sub-editors, which change the PileTable grid held in a
 * PilePlan and the model's cap cell lists. Most sub-editors loop the same way: redraw the plan
 * with plot_pile_plan, prompt for a pick, hand zoom, refit and dump picks to pile_plan_pick_loop,
 * and act only on a plain click mapped to a grid position, cap cell or inter-pile space. Grid line
 * edits, cap toggles and thickness edits write the cap cells back through put_cap_cells as they
 * go. Menu commits the table through unsetpiletable, but only when some grid position holds a
 * pile. Sub-editors that force plot switches on restore them when they return.
 */
#include "zandor/pre_editors/pile_layout.h"

#include <cmath>

#include "domain_box.h"
#include "unit_labels.h"
#include "zandor/deck/structure_domains.h"
#include "zandor/common/fortran_format.h"
#include "zandor/pre_editors/comment_lines.h"
#include "zandor/pre_editors/pile_segments.h"
#include "zandor/toolkit/boxes.h"
#include "zandor/toolkit/menus.h"
#include "zandor/toolkit/message_boxes.h"
#include "zandor/toolkit/text_entry.h"
#include "zandor/toolkit/value_form.h"
#include "zandor/toolkit/value_list.h"

namespace zandor::pre_editors {

namespace pm = zandor::pre_model;

namespace {

// Passes model notices to the toolkit: console lines get a trailing newline before reaching the
// platform console, and message boxes go to the toolkit's two-line box.
class ToolkitNotices final : public pm::Notices {
 public:
  explicit ToolkitNotices(toolkit::Graphics& g) : g_(g) {}
  void console_line(std::string_view line) override {
    std::string text(line);
    text += '\n';
    g_.platform.write_console(text);
  }
  void message_box(std::string_view first, std::string_view second) override { toolkit::message_box(g_, first, second); }

 private:
  toolkit::Graphics& g_;
};

// Pads with blanks to exactly n characters; a longer string is cut to n.
std::string padded(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

// Pile shape code 1, 2 or 3 from the edit copy's ktype, with any other value falling back to 1;
// draw_pile_symbol draws 2 as a rectangle, 3 as an H and anything else as a circle.
float shape_code(const PileTable& t) {
  const int k = t.copy->properties.ktype;
  return static_cast<float>(k >= 1 && k <= 3 ? k : 1);
}

// The sub-editors' prompt against the top of the plan area, 0.05 of its
// width left of its right edge.
struct PlanClick {
  // done is set when Done was taken; click only when the pick is still a plain click after
  // pile_plan_pick_loop, with x and y its screen coordinates.
  bool done = false;
  bool click = false;
  float x = 0.0f, y = 0.0f;
};

// One prompt and pick: Done, a click, or a zoom, full plan or dump that the
// plan has taken (neither done nor click).
PlanClick prompt_on_plan(PilePlan& p, std::string_view line1, std::string_view line2) {
  // The prompt is anchored 0.95 of the way across the plan and at its top edge, yb + h.
  const float right = p.view.xl + 0.95f * p.view.w, bottom = p.view.yb + p.view.h;
  toolkit::PlotPick pp = toolkit::pick_in_plot(p.g, line1, line2, right, bottom, 1);
  PlanClick out;
  if (pp.done == 1) {
    out.done = true;
    return out;
  }
  // The pick loop runs before the kind is checked because it may turn a short drag into a click,
  // and it carries out zoom, refit and dump picks itself.
  pile_plan_pick_loop(p, pp.pick);
  if (pp.pick.kind != toolkit::PickKind::click) return out;
  out.click = true;
  out.x = pp.pick.x[0];
  out.y = pp.pick.y[0];
  return out;
}

// Box menu in the message outline and text roles; box 0 is a pick on the plan and boxes from 1
// follow the label order.
toolkit::MenuPick boxes(toolkit::Graphics& g, std::span<const std::string> labels) {
  return toolkit::menu_of_boxes(g, labels, g.roles.message_outline, g.roles.message_text);
}

void no_pile_selected(toolkit::Graphics& g) { toolkit::message_box(g, "No Pile Selected", ""); }

// select_line gives 0 for no match, so both indices must be positive for a real grid position.
bool pile_position(const GridPosition& at) { return at.column > 0 && at.row > 0; }

// Removes or inserts one grid line with the cap cells following it.
void remove_line(PilePlan& p, GridAxis axis, int line, bool& changed) {
  const int lines = axis == GridAxis::rows ? p.table.ny() : p.table.nx();
  // A group keeps at least one row and one column.
  if (lines <= 1) {
    toolkit::message_box(p.g, axis == GridAxis::rows ? "The only Row of the group" : "The only Column of the group",
                         "cannot be removed");
    return;
  }
  // Cap cells are read before the grid changes so they can be re-indexed against the old
  // numbering; if the table refuses the removal nothing is written back.
  CapCellLists cells = cap_cells_of(p.model);
  const bool removed = axis == GridAxis::rows ? remove_grid_row(p.table, line) : remove_grid_column(p.table, line);
  if (!removed) return;
  cap_cells_after_removal(cells, axis, line);
  put_cap_cells(p.model, cells);
  // Tells the layout menu that cap indices moved, so Cancel puts back the lists read on entry.
  changed = true;
}

void insert_line(PilePlan& p, GridAxis axis, int after, bool& changed) {
  // The count before insertion is what cap_cells_after_insertion needs to shift the cells after
  // `after`.
  const int lines = axis == GridAxis::rows ? p.table.ny() : p.table.nx();
  CapCellLists cells = cap_cells_of(p.model);
  const bool inserted = axis == GridAxis::rows ? insert_grid_row(p.table, after) : insert_grid_column(p.table, after);
  if (!inserted) return;
  cap_cells_after_insertion(cells, axis, after, lines);
  put_cap_cells(p.model, cells);
  changed = true;
}

void add_line(PilePlan& p, GridAxis axis, bool& changed) {
  const bool rows = axis == GridAxis::rows;
  // No more lines than maxpil in either direction.
  if ((rows ? p.table.ny() : p.table.nx()) >= p.table.maxpil) {
    toolkit::message_box(p.g, rows ? "Maximum number of Rows" : "Maximum number of Columns", "attained");
    return;
  }
  const PlanClick c = rows ? prompt_on_plan(p, "Select space to add Row", "Click on space, side, or Done")
                           : prompt_on_plan(p, "Select space to add Column", "Click on space, sides, or Done");
  if (!c.click) return;
  const PileSpace space = Closet_Pile(p, c.x, c.y);
  const float at = rows ? plan_y_to_world(p.view, c.y) : plan_x_to_world(p.view, c.x);
  const float width = rows ? p.table.group_width_y : p.table.group_width_x;
  // A click before the group's start (world coordinate below 0) adds a line before the first and
  // one beyond the group width adds a line after the last; inside the group only a space in the
  // same direction counts (1 for rows, 0 for columns). For example with 4 rows over a width of 30,
  // y = -2 gives after = 0 and y = 35 gives after = 4; any other miss adds nothing.
  int after = -1;
  if (at < 0.0f)
    after = 0;
  else if (at > width)
    after = rows ? p.table.ny() : p.table.nx();
  else if (space.direction == (rows ? 1 : 0))
    after = space.index;
  if (after >= 0) insert_line(p, axis, after, changed);
}

// Switches the sub-editors turn on while they run, put back at their end.
struct SwitchesKept {
  PilePlanAttributes& a;
  PilePlanAttributes kept;
  // Copies every switch on construction; the destructor writes the whole copy back on every return
  // path, undoing whatever the sub-editor changed.
  explicit SwitchesKept(PilePlanAttributes& s) : a(s), kept(s) {}
  ~SwitchesKept() { a = kept; }
};

// A cell's own thickness when it is in the own list, with its index in *listed; otherwise *listed
// is -1 and the cap's general thickness t is returned.
float thickness_of(const pm::PreModel& m, const CapCellLists& l, const CapCell& c, int* listed) {
  for (std::size_t k = 0; k < l.own.size(); ++k)
    if (l.own[k] == c) {
      *listed = static_cast<int>(k);
      return l.own_thickness[k];
    }
  *listed = -1;
  return m.cap.t;
}

// The removed cells as RMCAP marks them, each outlined: removed in the
// removed-cell class, the others in the grid class.
void outline_marked_cells(PilePlan& p) {
  // rmcap holds cap cell centres; a negative x centre at (j-1, i-1) marks the cell as removed, as
  // build_cap_cell_centres and toggle_cap_element set it.
  const auto& rm = p.model.arrays.rmcap;
  for (int i = 1; i < p.table.nx(); ++i)
    for (int j = 1; j < p.table.ny(); ++j)
      if (rm(j - 1, i - 1) < 0.0f) {
        toolkit::set_class_colour(p.g, plan_label_class);
        outline_cap_cell(p, i, j);
      }
}

}  // namespace

// Labels of the layout menu's boxes 1 to 12, in the order pile_layout_menu's cases use them.
std::array<std::string, 12> pile_layout_labels() {
  return {"   Menu    ", "Properties ", "  # Rows   ", "  Spacing  ", "Add/Rm Pile", "Add/Rm Cap ",
          "  Batter   ", "  Fixity   ", "  Unplot   ", "  Cancel   ", " Comments  ", "Chg Cap thk"};
}

// Two message lines refusing Menu when no grid position holds a pile; both strings are empty when
// at least one does.
std::array<std::string, 2> pile_grid_refusal(const PileTable& t) {
  int piles = 0;
  for (int j = 1; j <= t.ny(); ++j)
    for (int i = 1; i <= t.nx(); ++i) piles += t.present(i, j) ? 1 : 0;
  if (piles == 0) return {"The pile group has no pile", "Add a pile before Menu"};
  return {};
}

void pile_layout_menu(toolkit::Graphics& g, pm::PreModel& m, std::array<int, 2>& py_counts, ScreenDumpLink* dumps) {
  // The table is read from the model by setpiletable and handed back by unsetpiletable under Menu.
  PilePlan p{g, m, setpiletable(m), pile_plan_area(g), {}, dumps};
  p.attributes = {shape_code(p.table), 1.0f, 1.0f, 0.0f, 1.0f, 0.0f};
  // Cap lists as they were on entry, put back by Cancel when rows or columns were added or
  // removed.
  const CapCellLists entry_cells = cap_cells_of(m);
  bool grid_lines_changed = false;
  const std::array<std::string, 12> labels = pile_layout_labels();
  for (;;) {
    // Re-derived each pass so a pile type changed under Properties shows in the symbol.
    p.attributes.show_pile_symbol = shape_code(p.table);
    // The view is refitted to the group and its batter extents on every pass.
    fit_pile_plan(p.view, p.table);
    plot_pile_plan(p);
    toolkit::MenuPick pick = boxes(g, labels);
    switch (pick.box) {
      case 0:
        // Box 0 is a pick on the plan; zoom, refit and dump picks are handled here.
        pile_plan_pick_loop(p, pick.pick);
        break;
      case 1: {
        const std::array<std::string, 2> refusal = pile_grid_refusal(p.table);
        // An empty first line means the group may be committed.
        if (!refusal[0].empty()) {
          toolkit::message_box(g, refusal[0], refusal[1]);
          break;
        }
        // Notices raised while the table is written back go to the console and to message boxes.
        ToolkitNotices notices(g);
        unsetpiletable(m, p.table, notices);
        toolkit::update_screen(g);
        return;
      }
      case 2:
        pile_segment_menu(g, m);
        break;
      case 3:
        // The grid counts are handed back as they were before the row editor runs.
        py_counts = {m.grid.npx, m.grid.npy};
        edit_pile_rows(p, grid_lines_changed);
        break;
      case 4:
        edit_pile_spacing(p);
        break;
      case 5:
        toggle_pile(p);
        break;
      case 6:
        toggle_cap_element(p);
        break;
      case 7:
        batter_menu(p);
        break;
      case 8:
        choose_pile_fixity(g, *p.table.copy);
        break;
      case 9:
        choose_pile_plot_attributes(g, p.attributes);
        break;
      case 10: {
        static const std::string answers[] = {" Yes ", " No  "};
        // Answer 1 is Yes; any other answer stays in the menu.
        if (toolkit::question_box(g, "LOSE all pile changes", "and return to main menu", "", answers) != 1) break;
        // The cap lists were re-indexed for a grid that is now dropped.
        if (grid_lines_changed) put_cap_cells(m, entry_cells);
        return;
      }
      case 11:
        // Comment lines owned by the pile group, with owner index 0.
        edit_comment_lines(g, m.comments, pm::comment_owner::pile_group, 0);
        break;
      case 12:
        edit_cap_thickness(p);
        break;
      default:
        break;
    }
  }
}

void edit_pile_rows(PilePlan& p, bool& changed) {
  // Grid lines and spacing values are forced on here and restored when the editor returns.
  SwitchesKept kept(p.attributes);
  p.attributes.show_grid_lines = 1.0f;
  p.attributes.show_spacing_values = 1.0f;
  static const std::string labels[] = {"   Done   ", "Remove Row", "Remove Col", " Add Row  ", " Add Col  "};
  for (;;) {
    plot_pile_plan(p);
    toolkit::MenuPick pick = boxes(p.g, labels);
    switch (pick.box) {
      case 0:
        pile_plan_pick_loop(p, pick.pick);
        break;
      case 1:
        return;
      case 2:
      case 3: {
        // Box 2 removes a row and box 3 a column; the click picks a pile position whose row or
        // column index is the line to remove.
        const bool rows = pick.box == 2;
        const PlanClick c = rows ? prompt_on_plan(p, "Select Row to remove", "Click on pile in row")
                                 : prompt_on_plan(p, "Select Column to remove", "Click on pile in column");
        if (!c.click) break;
        const GridPosition at = pile_at_pick(p, c.x, c.y);
        const int line = rows ? at.row : at.column;
        // A click on no line gives 0 and removes nothing.
        if (line > 0) remove_line(p, rows ? GridAxis::rows : GridAxis::columns, line, changed);
        break;
      }
      case 4:
        add_line(p, GridAxis::rows, changed);
        break;
      case 5:
        add_line(p, GridAxis::columns, changed);
        break;
      default:
        break;
    }
  }
}

void edit_pile_spacing(PilePlan& p) {
  SwitchesKept kept(p.attributes);
  p.attributes.show_grid_lines = 1.0f;
  p.attributes.show_spacing_values = 1.0f;
  PileTable& t = p.table;
  for (;;) {
    plot_pile_plan(p);
    const PlanClick c = prompt_on_plan(p, "Select Pile Spacing to Change", "Click on any inter-pile line or done");
    if (c.done) return;
    if (!c.click) continue;
    const PileSpace space = Closet_Pile(p, c.x, c.y);
    // A click near no inter-pile line gives no space and is ignored.
    if (space.direction < 0) continue;
    const bool x_space = space.direction == 0;
    const int k = space.index;
    // The current spacing is measured along the first row (x) or first column (y), so grid lines
    // are taken as straight.
    const float s = x_space ? t.at(k + 1, 1, PilePlane::x) - t.at(k, 1, PilePlane::x)
                            : t.at(1, k + 1, PilePlane::y) - t.at(1, k, PilePlane::y);
    toolkit::set_class_colour(p.g, plan_batter_class);
    // Highlights the chosen space: the segment between lines k and k+1 is drawn in each row for an
    // x space, in each column for a y space.
    const int across = x_space ? t.ny() : t.nx();
    for (int n = 1; n <= across; ++n) {
      const int i1 = x_space ? k : n, j1 = x_space ? n : k;
      const int i2 = x_space ? k + 1 : n, j2 = x_space ? n : k + 1;
      const float xs[2] = {plan_x_to_screen(p.view, t.at(i1, j1, PilePlane::x)),
                           plan_x_to_screen(p.view, t.at(i2, j2, PilePlane::x))};
      const float ys[2] = {plan_y_to_screen(p.view, t.at(i1, j1, PilePlane::y)),
                           plan_y_to_screen(p.view, t.at(i2, j2, PilePlane::y))};
      toolkit::draw_polyline(p.g, xs, ys);
    }
    const FieldArg v[] = {std::string(x_space ? "X" : "Y") + " spacing chosen, current space is ",
                          static_cast<double>(s)};
    // First prompt line, the message and spacing padded to 45 characters.
    const std::string line1 = padded(format_lines("(A,F8.3)", v).front(), 45);
    // Ten blanks that receive the typed text.
    std::string field(10, ' ');
    const toolkit::TypedKeys keys = toolkit::prompt_at_mark(p.g, line1, "Enter new spacing",
                                                            p.view.xl + 0.95f * p.view.w, p.view.yb + p.view.h, field);
    // Nothing typed leaves the spacing as it is; what is no number is refused.
    const toolkit::TypedValues read =
        toolkit::typed_entry_value(p.g, {field, keys.count, keys.dropped}, p.model.control.units_code);
    if (!read.ok()) continue;
    const float typed = read.values.front();
    // Refused, the spacing is not changed.
    if (detail::refused(p.g, deck::pile_spacing_stop(x_space ? "X" : "Y", k, typed, p.model.control.units_code))) continue;
    // Every line after k moves by the change, so the other spacings keep their values. For example
    // columns at 0, 10 and 20 with space 1 set to 12 become 0, 12 and 22.
    if (x_space)
      offset_grid_columns(t, k + 1, t.nx(), typed - s);
    else
      offset_grid_rows(t, k + 1, t.ny(), typed - s);
  }
}

void toggle_pile(PilePlan& p) {
  SwitchesKept kept(p.attributes);
  // Symbol, pile numbers and grid lines are forced on and restored on return.
  p.attributes.show_pile_symbol = shape_code(p.table);
  p.attributes.show_pile_numbers = 1.0f;
  p.attributes.show_grid_lines = 1.0f;
  for (;;) {
    plot_pile_plan(p);
    const PlanClick c = prompt_on_plan(p, "Select Pile to Add/Remove ", "Click on any pile position or done");
    if (c.done) return;
    if (!c.click) continue;
    const GridPosition at = pile_at_pick(p, c.x, c.y);
    if (!pile_position(at)) continue;
    float& presence = p.table.at(at.column, at.row, PilePlane::presence);
    // Any nonzero presence counts as a pile and is cleared; zero becomes 1.
    presence = presence == 0.0f ? 1.0f : 0.0f;
    // Pile numbers follow the present piles, so they are recounted after every toggle.
    number_existing_piles(p.table);
  }
}

void toggle_cap_element(PilePlan& p) {
  // Removed cells start with negative centres, so the signs in rmcap are this editor's working
  // state until Done.
  build_cap_cell_centres(p, true);
  toolkit::message_box(p.g, "Removing cap elements FIXES all nodes NOT", "attached to a cap element!");
  auto& rm = p.model.arrays.rmcap;
  bool redraw = true;
  for (;;) {
    // A full redraw happens on the first pass and after zoom, refit or dump picks; a toggled cell
    // is redrawn alone.
    if (redraw) {
      plot_pile_plan(p);
      toolkit::set_class_colour(p.g, plan_grid_class);
      for (int i = 1; i < p.table.nx(); ++i)
        for (int j = 1; j < p.table.ny(); ++j) outline_cap_cell(p, i, j);
      outline_marked_cells(p);
      redraw = false;
    }
    const PlanClick c = prompt_on_plan(p, "Select CAP element to Add/Remove ", "Click on center of any cap or done");
    if (c.done) break;
    if (!c.click) {
      redraw = true;
      continue;
    }
    const GridPosition cell = find_pile_grid_cell(p, c.x, c.y);
    if (!pile_position(cell)) continue;
    float& centre = rm(cell.row - 1, cell.column - 1);
    // Negating the x centre flips the removed mark; its magnitude still locates the cell.
    centre = -centre;
    toolkit::set_class_colour(p.g, centre < 0.0f ? plan_label_class : plan_grid_class);
    outline_cap_cell(p, cell.column, cell.row);
  }
  // At Done the removed list is rebuilt from the signs alone, rows outermost; the other lists are
  // kept as read.
  CapCellLists cells = cap_cells_of(p.model);
  cells.removed.clear();
  for (int j = 1; j < p.table.ny(); ++j)
    for (int i = 1; i < p.table.nx(); ++i)
      if (rm(j - 1, i - 1) < 0.0f) cells.removed.push_back({i, j});
  put_cap_cells(p.model, cells);
}

void edit_cap_thickness(PilePlan& p) {
  // Centres without removed marks; find_pile_grid_cell uses their magnitudes either way.
  build_cap_cell_centres(p, false);
  static const std::string labels[] = {"Thickness = "};
  for (;;) {
    plot_pile_plan(p);
    const PlanClick c =
        prompt_on_plan(p, "Select CAP element to change thickness ", "Click on center of any cap or done");
    if (c.done) return;
    if (!c.click) continue;
    const GridPosition at = find_pile_grid_cell(p, c.x, c.y);
    if (!pile_position(at)) continue;
    // Lists are read again on each pick because the previous pick may have written them.
    CapCellLists cells = cap_cells_of(p.model);
    const CapCell cell{at.column, at.row};
    int listed = -1;
    float v = thickness_of(p.model, cells, cell, &listed);
    const FieldArg pos[] = {at.column, at.row};
    // Second form line with the cell's column and row, padded to 21 characters.
    const std::string line = padded("in position:" + format_lines("(I3,',',I3)", pos).front(), 21);
    // A cell's thickness is above 0, as the CAP line's: the form is shown
    // again until it is, and the cell keeps its own until then.
    do {
      toolkit::value_form(p.g, "Change Thickness for this element", line, labels, std::span<float>(&v, 1),
                          p.model.control.units_code,
                          detail::unit_labels<1>({detail::Quantity::length}, p.model.control.units_code));
    } while (detail::refused(p.g, deck::cap_cell_thickness_stop(at.column, at.row, v)));
    // A listed cell keeps its entry with the new value even if it now equals the cap's thickness;
    // an unlisted cell is added only when its value differs from that thickness and the own list
    // has fewer entries than lthcap has rows.
    if (listed >= 0) {
      cells.own_thickness[static_cast<std::size_t>(listed)] = v;
    } else if (v != p.model.cap.t && static_cast<int>(cells.own.size()) < p.model.arrays.lthcap.rows) {
      cells.own.push_back(cell);
      cells.own_thickness.push_back(v);
    }
    put_cap_cells(p.model, cells);
  }
}

bool batter_to_slope(float& value) {
  // Rescales and returns true only when the magnitude exceeds steepest_batter; values at or below
  // it, and NaN, are kept as they are. For example 6, when above that limit, becomes 0.5.
  if (!(std::fabs(value) > steepest_batter)) return false;
  // A run per 12 of depth, in any units option: geometry, not feet.
  value /= 12.0f;
  return true;
}

void edit_pile_batter(PilePlan& p, int column, int row) {
  PileTable& t = p.table;
  // A position numbered 0 opens no form.
  const int n = static_cast<int>(t.at(column, row, PilePlane::number));
  if (n == 0) return;
  static const std::string labels[] = {"X Batter", "Y Batter"};
  const FieldArg number[] = {n};
  const std::string line = padded("Pile Number " + format_lines("(I3)", number).front(), 15);
  // The form starts from the stored batters.
  std::array<float, 2> typed{t.at(column, row, PilePlane::batter_x), t.at(column, row, PilePlane::batter_y)};
  for (;;) {
    toolkit::value_form(p.g, "Change Batter Values", line, labels, typed, p.model.control.units_code);
    // The form is shown again until both values pass batter_stop; the values are then converted,
    // stored and the loop ends, so the table keeps the converted slopes rather than the typed
    // values.
    if (detail::refused(p.g, deck::batter_stop("X", typed[0])) || detail::refused(p.g, deck::batter_stop("Y", typed[1])))
      continue;
    std::array<float, 2> slope = typed;
    const bool converted_x = batter_to_slope(slope[0]);
    const bool converted_y = batter_to_slope(slope[1]);
    if (converted_x || converted_y) toolkit::message_box(p.g, "Batter converted to slope", "(tangent of angle from vert)");
    t.at(column, row, PilePlane::batter_x) = slope[0];
    t.at(column, row, PilePlane::batter_y) = slope[1];
    return;
  }
}

namespace {

// Until Done: each click on a pile position goes to `act`, a click on none
// shows "No Pile Selected"; the plan is redrawn after each pick. False when
// Done ended it before `act` asked to stop.
template <class Act>
bool each_pile_click(PilePlan& p, std::string_view line1, Act act) {
  for (;;) {
    plot_pile_plan(p);
    const PlanClick c = prompt_on_plan(p, line1, "Click on pile");
    if (c.done) return false;
    if (!c.click) continue;
    const GridPosition at = pile_at_pick(p, c.x, c.y);
    if (!pile_position(at)) {
      no_pile_selected(p.g);
      continue;
    }
    if (!act(at)) return true;
  }
}

}  // namespace

void batter_menu(PilePlan& p) {
  // Only the two switches it sets come back; what Plot/Unplot changed stays.
  struct Kept {
    PilePlanAttributes& a;
    float symbol, batter;
    ~Kept() {
      a.show_pile_symbol = symbol;
      a.show_batter = batter;
    }
  } kept{p.attributes, p.attributes.show_pile_symbol, p.attributes.show_batter};
  // Symbol and batter lines are forced on; Kept restores only these two on return.
  p.attributes.show_pile_symbol = shape_code(p.table);
  p.attributes.show_batter = 1.0f;
  PileTable& t = p.table;
  static const std::string labels[] = {"   DONE     ", "Plot/Unplot ", "Copy  Batter", "Zero Batter "};
  for (;;) {
    plot_pile_plan(p);
    toolkit::menu_title(p.g, "Select Pile to Edit Batter");
    toolkit::MenuPick pick = boxes(p.g, labels);
    switch (pick.box) {
      case 0: {
        pile_plan_pick_loop(p, pick.pick);
        // Only a plain click goes on; one on a pile position opens that pile's batter form.
        if (pick.pick.kind != toolkit::PickKind::click) break;
        const GridPosition at = pile_at_pick(p, pick.pick.x[0], pick.pick.y[0]);
        if (pile_position(at)) edit_pile_batter(p, at.column, at.row);
        break;
      }
      case 1:
        return;
      case 2:
        choose_pile_plot_attributes(p.g, p.attributes);
        break;
      case 3: {
        std::array<float, 2> source{};
        // Source pile: act returns false, so the first pile clicked ends the search; Done first
        // leaves taken false and nothing is placed.
        const bool taken = each_pile_click(p, "Select Pile to copy batter", [&](GridPosition at) {
          source = {t.at(at.column, at.row, PilePlane::batter_x), t.at(at.column, at.row, PilePlane::batter_y)};
          return false;
        });
        if (!taken) break;
        // The copied batter is placed on each pile clicked until Done.
        each_pile_click(p, "Select Pile to place batter", [&](GridPosition at) {
          t.at(at.column, at.row, PilePlane::batter_x) = source[0];
          t.at(at.column, at.row, PilePlane::batter_y) = source[1];
          return true;
        });
        break;
      }
      case 4:
        // Each pile clicked is zeroed until Done.
        each_pile_click(p, "Select Pile to zero batter", [&](GridPosition at) {
          t.at(at.column, at.row, PilePlane::batter_x) = 0.0f;
          t.at(at.column, at.row, PilePlane::batter_y) = 0.0f;
          return true;
        });
        break;
      default:
        break;
    }
  }
}

void choose_pile_fixity(toolkit::Graphics& g, pm::PileEditCopy& copy) {
  static const std::string options[] = {"Fixed ", "Pinned"};
  // kfix 1 shows as Fixed and any other value as Pinned.
  const std::string current = std::string("Current Fixity is ") + (copy.kfix == 1 ? "Fixed " : "Pinned");
  const int choice = toolkit::choice_box(g, "Select Pile Head Fixity", current, "", options);
  // Choice 1 sets Fixed (1) and choice 2 Pinned (0); any other result keeps kfix.
  if (choice == 1) copy.kfix = 1;
  if (choice == 2) copy.kfix = 0;
}

}  // namespace zandor::pre_editors
