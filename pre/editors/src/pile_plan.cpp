/*
 * Draws the pile group plan and maps screen picks back onto its grid. A PilePlanView pairs a world
 * window (x0 to x1, y0 to y1, sized wp by hp) with the screen rectangle (xl, yb, w, h) it fills;
 * the plan_*_to_* functions convert between the two, and set_plan_window keeps wp / hp equal to a.
 * plot_pile_plan clears the screen and draws axes, pile symbols, grid lines, batter marks and
 * listed cap cells as the PilePlanAttributes switches ask. The pick helpers turn a screen point
 * into a grid position, a cap cell from the centres build_cap_cell_centres stores in rmcap, or an
 * inter-pile space.
 */
#include "zandor/pre_editors/pile_plan.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "zandor/common/fortran_format.h"
#include "zandor/pre_model/pile_nodes.h"
#include "zandor/toolkit/boxes.h"
#include "zandor/toolkit/menus.h"
#include "zandor/toolkit/screen_layout.h"
#include "zandor/toolkit/text_in_box.h"

namespace zandor::pre_editors {

namespace pm = zandor::pre_model;

namespace {

// Screen length per plan unit along x.
float plan_scale(const PilePlanView& v) { return v.w / v.wp; }

// Screen length along y of one screen length along x of the plan: offsets
// drawn at the x scale are stretched by it so that a round pile stays round.
float plan_y_per_x(const PilePlanView& v) { return v.hp > 0.0f && v.w > 0.0f ? (v.h / v.hp) / (v.w / v.wp) : 1.0f; }

float char_height(const toolkit::Graphics& g) {
  // Half the font height, or 0.013 of the device's world height when the layout gives no font
  // height.
  return g.layout.font_height > 0.0f ? 0.5f * g.layout.font_height : 0.013f * g.device.world_height;
}

// Colour classes that may be the no-colour role draw nothing.
bool use_class(toolkit::Graphics& g, int code) {
  if (code == g.roles.no_colour) return false;
  toolkit::set_class_colour(g, code);
  toolkit::set_line_style(g, 1);
  return true;
}

void line(toolkit::Graphics& g, float x1, float y1, float x2, float y2) {
  const float xs[2] = {x1, x2};
  const float ys[2] = {y1, y2};
  toolkit::draw_polyline(g, xs, ys);
}

// Screen position of grid point (i, j), taken from its own x and y planes.
float sx_of(const PilePlan& p, int i, int j) { return plan_x_to_screen(p.view, p.table.at(i, j, PilePlane::x)); }
float sy_of(const PilePlan& p, int i, int j) { return plan_y_to_screen(p.view, p.table.at(i, j, PilePlane::y)); }

// The line (from 1) a coordinate selects among sorted line positions: within
// 0.2 of the spacing of a line, or within one end spacing outside the ends.
// A single line is selected within `single_reach` (none when negative).
int select_line(const std::vector<float>& at, float v, float single_reach) {
  const int n = static_cast<int>(at.size());
  if (n == 0) return 0;
  // With lines at 0, 10 and 20: v = 1.5 lies within 2 of 0 and selects 1, v = 5 selects none, v =
  // -8 selects 1 since 8 is within the first spacing, and v = 31 selects none.
  if (n == 1) return single_reach >= 0.0f && std::fabs(v - at[0]) <= single_reach ? 1 : 0;
  if (v < at[0]) return at[0] - v <= at[1] - at[0] ? 1 : 0;
  if (v > at[static_cast<std::size_t>(n - 1)]) {
    const float s = at[static_cast<std::size_t>(n - 1)] - at[static_cast<std::size_t>(n - 2)];
    return v - at[static_cast<std::size_t>(n - 1)] <= s ? n : 0;
  }
  for (int k = 0; k + 1 < n; ++k) {
    const float a = at[static_cast<std::size_t>(k)], b = at[static_cast<std::size_t>(k + 1)];
    if (v < a || v > b) continue;
    const float s = b - a;
    if (v - a <= 0.2f * s) return k + 1;
    if (b - v <= 0.2f * s) return k + 2;
    return 0;
  }
  return 0;
}

// Column positions are read along row 1 and row positions along column 1.
std::vector<float> column_x(const PileTable& t) {
  std::vector<float> out;
  for (int i = 1; i <= t.nx(); ++i) out.push_back(t.at(i, 1, PilePlane::x));
  return out;
}
std::vector<float> row_y(const PileTable& t) {
  std::vector<float> out;
  for (int j = 1; j <= t.ny(); ++j) out.push_back(t.at(1, j, PilePlane::y));
  return out;
}

struct LineMatch {
  int line = 0;
  float offset = 0.0f;
};

// The last line within 0.3 of the spacing on its side of the coordinate.
LineMatch nearest_line(const std::vector<float>& at, float v, float single_spacing) {
  const int n = static_cast<int>(at.size());
  LineMatch m;
  for (int i = 0; i < n; ++i) {
    const float a = at[static_cast<std::size_t>(i)];
    const float before = i > 0 ? a - at[static_cast<std::size_t>(i - 1)] : n > 1 ? at[1] - at[0] : single_spacing;
    const float after = i + 1 < n ? at[static_cast<std::size_t>(i + 1)] - a
                        : n > 1  ? a - at[static_cast<std::size_t>(n - 2)]
                                 : single_spacing;
    if (v <= a && a - v <= 0.3f * before && before > 0.0f) m = {i + 1, -(a - v) / before};
    if (v >= a && v - a <= 0.3f * after && after > 0.0f) m = {i + 1, (v - a) / after};
  }
  return m;
}

// The space (from 1) that contains v; 0 beyond the last line.
int space_containing(const std::vector<float>& at, float v) {
  for (std::size_t k = 1; k < at.size(); ++k)
    if (v < at[k]) return static_cast<int>(k);
  return 0;
}

}  // namespace

PilePlanView pile_plan_area(const toolkit::Graphics& g) {
  // The plan fills the screen left of the menu and the lower 0.9 of its height.
  PilePlanView v;
  v.xl = 0.0f;
  v.yb = 0.0f;
  v.w = g.layout.menu_left;
  v.h = 0.9f * g.layout.screen_height;
  // The plan keeps the shape of the group on the pixels, not in world units.
  v.a = v.h > 0.0f ? v.w / v.h * toolkit::world_y_per_x(g) : 1.0f;
  return v;
}

float plan_x_to_screen(const PilePlanView& v, float x) { return (x - v.x0) / v.wp * v.w + v.xl; }
float plan_y_to_screen(const PilePlanView& v, float y) { return (y - v.y0) / v.hp * v.h + v.yb; }
float plan_x_to_world(const PilePlanView& v, float sx) { return (sx - v.xl) / v.w * v.wp + v.x0; }
float plan_y_to_world(const PilePlanView& v, float sy) { return (sy - v.yb) / v.h * v.hp + v.y0; }

void set_plan_window(PilePlanView& v, float xa, float xb, float ya, float yb) {
  if (xa > xb) std::swap(xa, xb);
  if (ya > yb) std::swap(ya, yb);
  float dx = xb - xa, dy = yb - ya;
  // A box without extent has no scale; a unit box around its point has.
  if (!(dx > 0.0f) && !(dy > 0.0f)) dx = dy = 1.0f;
  const float cx = xa + 0.5f * (xb - xa), cy = ya + 0.5f * (yb - ya);
  // The box's relatively longer side sets both extents so that wp / hp = a, centred on the box.
  // With a = 1.5, a 30 by 10 box has dx / dy = 3 > 1.5, so wp = 30 and hp = 20; a box with zero
  // width but some height takes the height branch.
  if (!(dy > 0.0f) || dx / dy > v.a) {
    v.wp = dx;
    v.hp = dx / v.a;
  } else {
    v.hp = dy;
    v.wp = dy * v.a;
  }
  v.x0 = cx - 0.5f * v.wp;
  v.x1 = cx + 0.5f * v.wp;
  v.y0 = cy - 0.5f * v.hp;
  v.y1 = cy + 0.5f * v.hp;
}

// An absent pile has no batter; the y batter is negated, as plot_batter_marks draws it.
std::array<float, 2> pile_batter_at(const PileTable& t, int column, int row) {
  if (!t.present(column, row)) return {0.0f, 0.0f};
  return {t.at(column, row, PilePlane::batter_x), -t.at(column, row, PilePlane::batter_y)};
}

// Only edge piles count: the first and last column for x, the first and last row for y.
BatterExtents batter_extents(const PileTable& t) {
  BatterExtents e;
  for (int j = 1; j <= t.ny(); ++j) {
    e.min_x = std::min(e.min_x, pile_batter_at(t, 1, j)[0]);
    e.max_x = std::max(e.max_x, pile_batter_at(t, t.nx(), j)[0]);
  }
  for (int i = 1; i <= t.nx(); ++i) {
    e.min_y = std::min(e.min_y, pile_batter_at(t, i, 1)[1]);
    e.max_y = std::max(e.max_y, pile_batter_at(t, i, t.ny())[1]);
  }
  return e;
}

void fit_pile_plan(PilePlanView& v, const PileTable& t) {
  const BatterExtents e = batter_extents(t);
  const float d = std::max(t.copy->properties.width, t.copy->properties.depth);
  const float gx = t.group_width_x, gy = t.group_width_y;
  // The window spans the group widths with an 18% margin on each side, pushed out by the edge
  // batters times the larger of section width and depth. For example gx = 20, d = 1 and min_x =
  // -0.5 put the left edge at -3.6 - 0.5 = -4.1.
  set_plan_window(v, -0.18f * gx + d * e.min_x, 1.18f * gx + d * e.max_x, -0.18f * gy + d * e.min_y,
                  1.18f * gy + d * e.max_y);
}

// Spacing text in 8 columns: five decimals for metric_m_kn, none for metric_mm_kn, one for any
// other option.
std::string spacing_label(float value, UnitsOption units_code) {
  const char* layout = units_code == UnitsOption::metric_m_kn    ? "(F8.5)"
                       : units_code == UnitsOption::metric_mm_kn ? "(F8.0)"
                                                                 : "(F8.1)";
  const FieldArg v[] = {static_cast<double>(value)};
  return format_lines(layout, v).front();
}

void draw_pile_symbol(PilePlan& p, float cx, float cy, int number) {
  toolkit::Graphics& g = p.g;
  const pm::PropertyValues& pr = p.table.copy->properties;
  const float scale = plan_scale(p.view);
  // Half the section width in screen units, the circle's radius and the rectangle's half height.
  const float r = 0.5f * pr.width * scale;
  const float ky = plan_y_per_x(p.view);
  std::vector<float> xs, ys;
  const int shape = static_cast<int>(std::lround(p.attributes.show_pile_symbol));
  if (shape == 2) {
    // Rectangle with the depth along x (the width when depth is not positive) and the width along
    // y.
    const float hx = 0.5f * (pr.depth > 0.0f ? pr.depth : pr.width) * scale, hy = r;
    xs = {cx + hx, cx - hx, cx - hx, cx + hx, cx + hx};
    ys = {cy + ky * hy, cy + ky * hy, cy - ky * hy, cy - ky * hy, cy + ky * hy};
  } else if (shape == 3) {
    // H outline of 13 points from the section's H depth, web, flange thickness and flange width.
    const float l = 0.25f * pr.h_depth * scale, t = 0.25f * pr.h_web_thickness * scale;
    const float f = 0.5f * pr.h_flange_thickness * scale;
    const float b = (0.25f * pr.h_flange_width + 0.25f * pr.h_web_thickness) * scale;
    // Web along x, flanges parallel to y; orientation 3 turns it a quarter.
    const float u[13] = {l + f, l, l, -l, -l, -l - f, -l - f, -l, -l, l, l, l + f, l + f};
    const float v[13] = {b, b, t, t, b, b, -b, -b, -t, -t, -b, -b, b};
    const bool web_along_y = pr.h_orientation == 3;
    for (int k = 0; k < 13; ++k) {
      xs.push_back(cx + (web_along_y ? v[k] : u[k]));
      ys.push_back(cy + ky * (web_along_y ? u[k] : v[k]));
    }
  } else {
    // 20 sides, closed by the 21st point.
    constexpr float theta = 0.3141597f;
    for (int k = 0; k <= 20; ++k) {
      xs.push_back(cx + r * std::cos(static_cast<float>(k) * theta));
      ys.push_back(cy + ky * r * std::sin(static_cast<float>(k) * theta));
    }
  }
  if (use_class(g, plan_outline_class)) toolkit::draw_polyline(g, xs, ys);
  // The number sits at the symbol's upper right, only for piles numbered above 0 and when the
  // switch is at least 1.
  if (p.attributes.show_pile_numbers >= 1.0f && number > 0 && use_class(g, plan_label_class))
    toolkit::draw_text(g, cx + r, cy + ky * r, std::to_string(number));
}

void plot_pile_symbols(PilePlan& p) {
  const PileTable& t = p.table;
  // Only present piles get a symbol.
  for (int i = 1; i <= t.nx(); ++i)
    for (int j = 1; j <= t.ny(); ++j)
      if (t.present(i, j))
        draw_pile_symbol(p, sx_of(p, i, j), sy_of(p, i, j), static_cast<int>(t.at(i, j, PilePlane::number)));
}

void plot_grid_lines(PilePlan& p) {
  toolkit::Graphics& g = p.g;
  const PileTable& t = p.table;
  if (use_class(g, plan_grid_class)) {
    // Each column and row line runs straight from its first grid point to its last.
    for (int i = 1; i <= t.nx(); ++i) line(g, sx_of(p, i, 1), sy_of(p, i, 1), sx_of(p, i, t.ny()), sy_of(p, i, t.ny()));
    for (int j = 1; j <= t.ny(); ++j) line(g, sx_of(p, 1, j), sy_of(p, 1, j), sx_of(p, t.nx(), j), sy_of(p, t.nx(), j));
  }
  if (p.attributes.show_spacing_values <= 0.0f) return;
  const UnitsOption units = p.model.control.units_code;
  const float ch = char_height(g);
  for (int i = 1; i < t.nx(); ++i) {
    const float s = t.at(i + 1, 1, PilePlane::x) - t.at(i, 1, PilePlane::x);
    // Each x spacing is right-aligned between adjacent columns, 1.5 character heights below row 1.
    toolkit::text_right_in_box(g, spacing_label(s, units), sx_of(p, i, 1), sx_of(p, i + 1, 1),
                               sy_of(p, i, 1) - 1.5f * ch, plan_label_class);
  }
  for (int j = 1; j < t.ny(); ++j) {
    const float s = t.at(1, j + 1, PilePlane::y) - t.at(1, j, PilePlane::y);
    // A no-colour label class stops the y spacing labels.
    if (!use_class(g, plan_label_class)) break;
    // Each y spacing sits 8 character widths left of column 1, halfway between the two rows.
    toolkit::draw_text(g, sx_of(p, 1, j) - 8.0f * g.layout.char_width, 0.5f * (sy_of(p, 1, j) + sy_of(p, 1, j + 1)),
                       spacing_label(s, units));
  }
}

void plot_batter_marks(PilePlan& p) {
  toolkit::Graphics& g = p.g;
  const PileTable& t = p.table;
  const float s = p.table.copy->properties.width * plan_scale(p.view);
  const float ky = plan_y_per_x(p.view);
  for (int i = 1; i <= t.nx(); ++i)
    for (int j = 1; j <= t.ny(); ++j) {
      if (!t.present(i, j)) continue;
      // The y batter is negated and stretched by ky, matching pile_batter_at.
      const float bx = t.at(i, j, PilePlane::batter_x), by = -ky * t.at(i, j, PilePlane::batter_y);
      if (bx == 0.0f && by == 0.0f) continue;
      const float px = sx_of(p, i, j), py = sy_of(p, i, j);
      // The run over 12 pile widths of depth: a drawing scale, not feet.
      if (use_class(g, plan_batter_class)) line(g, px, py, px + 12.0f * s * bx, py + 12.0f * s * by);
      if (p.attributes.show_batter_values <= 0.0f || !use_class(g, plan_label_class)) continue;
      const float q1x = px + 3.0f * s * bx, q1y = py + 3.0f * s * by;
      const float q2x = px + 9.0f * s * bx, q2y = py + 9.0f * s * by;
      const float tt = s / 3.0f;
      // The label goes near the point 3 or 9 pile widths along the mark and is nudged by a third
      // of a width, the side chosen from the signs of bx and by.
      float x = q2x + tt, y = q2y;  // bx = 0 with by > 0, and bx < 0 with by > 0
      if (bx > 0.0f && by >= 0.0f) {
        x = q1x;
        y = q1y - tt;
      } else if (bx > 0.0f) {
        x = q1x + 0.5f * tt;
        y = q1y - 0.5f * tt;
      } else if (bx == 0.0f && by < 0.0f) {
        x = q1x + tt;
        y = q1y - tt;
      } else if (bx < 0.0f && by < 0.0f) {
        x = q2x + tt;
        y = q2y + 0.5f * tt;
      } else if (bx < 0.0f && by == 0.0f) {
        x = q2x;
        y = q2y - 2.0f * tt;
      }
      // The printed values are the stored batters, y without the display negation.
      const FieldArg v[] = {static_cast<double>(t.at(i, j, PilePlane::batter_x)),
                            static_cast<double>(t.at(i, j, PilePlane::batter_y))};
      toolkit::draw_text(g, x, y, format_lines("(F5.2,1X,F5.2)", v).front());
    }
}

// Draws in the caller's colour; i and j must be below nx and ny since corners at i+1 and j+1 are
// read.
void outline_cap_cell(PilePlan& p, int i, int j) {
  toolkit::Graphics& g = p.g;
  const float xa = sx_of(p, i, j), xb = sx_of(p, i + 1, j);
  const float ya = sy_of(p, i, j), yb = sy_of(p, i, j + 1);
  line(g, xa, ya, xb, ya);
  line(g, xb, ya, xb, yb);
  line(g, xb, yb, xa, yb);
  line(g, xa, yb, xa, ya);
}

void plot_pile_plan(PilePlan& p) {
  toolkit::update_screen(p.g);
  draw_global_axes(p, 1);
  if (p.attributes.show_pile_symbol > 0.0f) plot_pile_symbols(p);
  if (p.attributes.show_grid_lines > 0.0f) plot_grid_lines(p);
  if (p.attributes.show_batter > 0.0f) plot_batter_marks(p);
  // Listed cells whose indices lie outside the current cells are skipped; removed cells are
  // outlined in the label class, own-thickness cells in the outline class.
  const CapCellLists cells = cap_cells_of(p.model);
  const PileTable& t = p.table;
  auto inside = [&t](const CapCell& c) { return c.column >= 1 && c.column < t.nx() && c.row >= 1 && c.row < t.ny(); };
  if (use_class(p.g, plan_label_class))
    for (const CapCell& c : cells.removed)
      if (inside(c)) outline_cap_cell(p, c.column, c.row);
  if (use_class(p.g, plan_outline_class))
    for (const CapCell& c : cells.own)
      if (inside(c)) outline_cap_cell(p, c.column, c.row);
}

// Drags of this much or less (|dx| + |dy|, world units) are clicks.
void pile_plan_pick_loop(PilePlan& p, toolkit::Pick& pick) {
  // The pick goes through snap_second_click and is written back, so callers see the kind it
  // settles on.
  pm::PlanPick pp{static_cast<int>(pick.kind), pick.x[0], pick.y[0], pick.x[1], pick.y[1]};
  pm::snap_second_click(pp);
  pick.kind = static_cast<toolkit::PickKind>(pp.kind);
  pick.x = {pp.x1, pp.x2};
  pick.y = {pp.y1, pp.y2};
  switch (pick.kind) {
    // A drag zooms to the dragged box.
    case toolkit::PickKind::drag:
      set_plan_window(p.view, plan_x_to_world(p.view, pick.x[0]), plan_x_to_world(p.view, pick.x[1]),
                      plan_y_to_world(p.view, pick.y[0]), plan_y_to_world(p.view, pick.y[1]));
      return;
    // A right click refits the whole group.
    case toolkit::PickKind::right_click:
      fit_pile_plan(p.view, p.table);
      return;
    // Both buttons save a screen bitmap when a dump link was given.
    case toolkit::PickKind::both_buttons:
      if (p.dumps) save_screen_bmp(p.g.platform, *p.dumps);
      return;
    case toolkit::PickKind::click:
      return;
  }
}

// Each of the six switch cells is its label padded to 13 columns plus Yes or No; cells 7 and 8 are
// the Plot all and main menu entries padded to 17.
std::array<std::string, 8> pile_attribute_cells(const std::array<int, 6>& on) {
  static constexpr const char* labels[] = {"Pile Circle", "Pile Number", "Lines",
                                           "Space Value", "Pile Batter", "Batter Value"};
  std::array<std::string, 8> cells;
  for (std::size_t k = 0; k < 6; ++k) {
    std::string c = labels[k];
    c.resize(13, ' ');
    c += on[k] > 0 ? "Yes " : "No  ";
    cells[k] = c;
  }
  cells[6] = " Plot all types";
  cells[7] = "   main menu";
  cells[6].resize(17, ' ');
  cells[7].resize(17, ' ');
  return cells;
}

void choose_pile_plot_attributes(toolkit::Graphics& g, PilePlanAttributes& a) {
  float* slots[6] = {&a.show_pile_symbol, &a.show_pile_numbers, &a.show_grid_lines,
                     &a.show_spacing_values, &a.show_batter,       &a.show_batter_values};
  std::array<int, 6> on{};
  // Switches are held as +1 or -1, so a toggle is a negation.
  for (std::size_t k = 0; k < 6; ++k) on[k] = std::lround(*slots[k]) > 0 ? 1 : -1;
  for (;;) {
    const int choice = toolkit::choice_box(g, "Pile Attributes", "To Be Plotted", "Select to Toggle",
                                           pile_attribute_cells(on));
    // Choices 1 to 6 toggle a switch, 7 turns all on, and any other choice ends the dialog.
    if (choice >= 1 && choice <= 6) {
      on[static_cast<std::size_t>(choice - 1)] = -on[static_cast<std::size_t>(choice - 1)];
    } else if (choice == 7) {
      on.fill(1);
    } else {
      break;
    }
  }
  // A symbol switch that stays on keeps the shape code it held, so a square
  // or H pile is not drawn round until the layout menu's next pass.
  const float shape = a.show_pile_symbol > 0.0f ? a.show_pile_symbol : 1.0f;
  // Each switch is stored as 1 or -1.
  for (std::size_t k = 0; k < 6; ++k) *slots[k] = static_cast<float>(on[k]);
  if (on[0] > 0) a.show_pile_symbol = shape;
}

GridPosition pile_at_pick(const PilePlan& p, float x, float y) {
  const float px = plan_x_to_world(p.view, x), py = plan_y_to_world(p.view, y);
  // A lone row or column is matched within one pile width.
  const float reach = p.table.copy->properties.width;
  return {select_line(column_x(p.table), px, reach), select_line(row_y(p.table), py, reach)};
}

void build_cap_cell_centres(PilePlan& p, bool mark_removed) {
  const PileTable& t = p.table;
  auto& rm = p.model.arrays.rmcap;
  const int maxpil = t.maxpil;
  for (int i = 1; i < t.nx(); ++i)
    for (int j = 1; j < t.ny(); ++j) {
      // Row j-1 of rmcap holds each cell's x centre in columns from 0 and its y centre in columns
      // from maxpil; with columns at 0 and 10 the first cell's x centre is 5.
      rm(j - 1, i - 1) = 0.5f * (t.at(i, 1, PilePlane::x) + t.at(i + 1, 1, PilePlane::x));
      rm(j - 1, maxpil + i - 1) = 0.5f * (t.at(1, j, PilePlane::y) + t.at(1, j + 1, PilePlane::y));
    }
  if (!mark_removed) return;
  // Removed cells get a negative x centre, such as -5, whose magnitude still gives the position.
  for (const CapCell& c : cap_cells_of(p.model).removed)
    if (c.column >= 1 && c.column < t.nx() && c.row >= 1 && c.row < t.ny())
      rm(c.row - 1, c.column - 1) = -std::fabs(rm(c.row - 1, c.column - 1));
}

GridPosition find_pile_grid_cell(const PilePlan& p, float x, float y) {
  const PileTable& t = p.table;
  const auto& rm = p.model.arrays.rmcap;
  std::vector<float> xs, ys;
  // x centres are read from the first rmcap row and y centres from column maxpil, with any removed
  // sign dropped; select_line then needs a click within 0.2 of the centre spacing and gives no
  // reach to a lone cell.
  for (int i = 1; i < t.nx(); ++i) xs.push_back(std::fabs(rm(0, i - 1)));
  for (int j = 1; j < t.ny(); ++j) ys.push_back(std::fabs(rm(j - 1, t.maxpil)));
  const float px = plan_x_to_world(p.view, x), py = plan_y_to_world(p.view, y);
  return {select_line(xs, px, -1.0f), select_line(ys, py, -1.0f)};
}

PileSpace Closet_Pile(const PilePlan& p, float x, float y) {
  const float px = plan_x_to_world(p.view, x), py = plan_y_to_world(p.view, y);
  const float half_width = 0.5f * p.table.copy->properties.width;
  const std::vector<float> xs = column_x(p.table), ys = row_y(p.table);
  const LineMatch c = nearest_line(xs, px, half_width);
  const LineMatch r = nearest_line(ys, py, half_width);
  PileSpace s;
  if (c.line == 0 && r.line == 0) return s;
  // A click on a column line selects a y space between rows, on a row line an x space between
  // columns, the closer line winning when both match; the offset's sign picks the space before or
  // after the line. With columns 0, 10, 20 and rows 0, 8, a click at (10.5, 3) matches column 2
  // only and gives y space 1, between rows 1 and 2.
  if (c.line != 0 && r.line != 0) {
    if (std::fabs(c.offset) <= std::fabs(r.offset))
      s = {1, r.offset <= 0.0f ? r.line - 1 : r.line};
    else
      s = {0, c.offset <= 0.0f ? c.line - 1 : c.line};
  } else if (c.line != 0) {
    s = {1, space_containing(ys, py)};
  } else {
    s = {0, space_containing(xs, px)};
  }
  // Only the spaces between two lines exist.
  const int spaces = (s.direction == 0 ? p.table.nx() : p.table.ny()) - 1;
  if (s.index < 1 || s.index > spaces) return {};
  return s;
}

void draw_global_axes(PilePlan& p, int mode) { draw_global_axes(p.g, p.view, mode); }

void draw_local_axes(PilePlan& p) { draw_local_axes(p.g, p.view); }

void draw_global_axes(toolkit::Graphics& g, const PilePlanView& area, int mode) {
  const float w = area.w, h = area.h, x0 = area.xl, y0 = area.yb;
  // The corner is cleared before the axis legend is drawn.
  toolkit::fill_box(g, x0, x0 + 0.24f * w, y0 + 0.09f * h, y0);
  if (use_class(g, plan_label_class)) {
    line(g, x0 + 0.02f * w, y0 + 0.05f * h, x0 + 0.04f * w, y0 + 0.05f * h);
    line(g, x0 + 0.02f * w, y0 + 0.05f * h, x0 + 0.02f * w, y0 + 0.03f * h);
  }
  if (use_class(g, plan_grid_class)) {
    // Mode 1 labels the axes X and Y; any other mode labels them Z and Y and adds the pier cap top
    // note.
    toolkit::draw_text(g, x0 + 0.05f * w, y0 + 0.05f * h, mode == 1 ? "X" : "Z");
    toolkit::draw_text(g, x0 + 0.02f * w, y0 + 0.01f * h, "Y");
    toolkit::draw_text(g, x0 + 0.05f * w, y0 + 0.01f * h, "Global");
  }
  if (mode == 1) return;
  const float e = x0 + w - 0.3f * h;
  toolkit::fill_box(g, e, 1.4f * e, y0 + 0.06f * h, y0);
  if (use_class(g, plan_outline_class)) toolkit::draw_text(g, e, y0 + 0.05f * h, "<-- Pier Cap Top");
}

void draw_local_axes(toolkit::Graphics& g, const PilePlanView& area) {
  const float w = area.w, h = area.h, x0 = area.xl, y0 = area.yb;
  // Local axes 2 and 3, drawn above the global legend.
  if (use_class(g, plan_outline_class)) {
    line(g, x0 + 0.14f * w, y0 + 0.07f * h, x0 + 0.16f * w, y0 + 0.07f * h);
    line(g, x0 + 0.14f * w, y0 + 0.07f * h, x0 + 0.14f * w, y0 + 0.09f * h);
  }
  if (use_class(g, plan_grid_class)) {
    toolkit::draw_text(g, x0 + 0.17f * w, y0 + 0.07f * h, "2");
    toolkit::draw_text(g, x0 + 0.14f * w, y0 + 0.1f * h, "3");
    toolkit::draw_text(g, x0 + 0.17f * w, y0 + 0.1f * h, "Local");
  }
}

}  // namespace zandor::pre_editors
