#pragma once
// The plan of the pile group as the pile layout editor draws it: the grid
// seen from above with pile outlines and numbers, grid lines, spacing values,
// batter lines and marked cap cells; its own transform from plan coordinates
// (PTABLE x and y, column 1 and row 1 at 0) to the screen, its zoom by mouse,
// and the rules that turn a pick into a pile position, a space between grid
// lines or a cap cell.
//
// Colour classes: 1 grid lines, restored cap cells and axes letters; 2
// batter lines and a highlighted spacing; 3 pile outlines, cells with their
// own thickness, the local axes; 4 pile numbers, spacing and batter values,
// removed cells and the global axes.
#include <array>
#include <string>

#include "zandor/pre_editors/pile_table.h"
#include "zandor/pre_editors/screen_dump.h"
#include "zandor/pre_model/model_data.h"
#include "zandor/toolkit/graphics.h"
#include "zandor/toolkit/picks.h"

namespace zandor::pre_editors {

inline constexpr int plan_grid_class = 1;
inline constexpr int plan_batter_class = 2;
inline constexpr int plan_outline_class = 3;
inline constexpr int plan_label_class = 4;

// The plan area on the screen (left xl, width w, bottom yb, height h, aspect
// a = w / h) and the plan window shown in it.
struct PilePlanView {
  float xl = 0.0f, w = 1.0f, yb = 0.0f, h = 1.0f, a = 1.0f;
  float x0 = 0.0f, x1 = 1.0f, wp = 1.0f;
  float y0 = 0.0f, y1 = 1.0f, hp = 1.0f;
};

// The layout editor's plan area: left of the menu column, up to 0.9 of the
// screen height.
PilePlanView pile_plan_area(const toolkit::Graphics& g);

float plan_x_to_screen(const PilePlanView& v, float x);
float plan_y_to_screen(const PilePlanView& v, float y);
float plan_x_to_world(const PilePlanView& v, float sx);
float plan_y_to_world(const PilePlanView& v, float sy);

// The plan window for a requested box: centred on it, as wide or as high as
// it needs to keep the plan area's aspect.
void set_plan_window(PilePlanView& v, float xa, float xb, float ya, float yb);

// The steepest batters at the group's edges: along the first column the
// smallest X batter (from -1.0), along the last the largest (from 1.0); the
// same along the first and last rows with minus the Y batter.
struct BatterExtents {
  float min_x = -1.0f, max_x = 1.0f, min_y = -1.0f, max_y = 1.0f;
};
BatterExtents batter_extents(const PileTable& t);
// (X batter, -Y batter) of a present pile; zeros otherwise.
std::array<float, 2> pile_batter_at(const PileTable& t, int column, int row);
// The window for the whole group with room for the batters and labels.
void fit_pile_plan(PilePlanView& v, const PileTable& t);

// The six display switches (> 0 on). The symbol switch holds the pile's
// shape code (1 round, 2 square or rectangular, 3 H-section) while on.
struct PilePlanAttributes {
  float show_pile_symbol = 1.0f;
  float show_pile_numbers = 1.0f;
  float show_grid_lines = 1.0f;
  float show_spacing_values = -1.0f;
  float show_batter = 1.0f;
  float show_batter_values = -1.0f;
};

// Everything the plan drawing and the editors on it share.
struct PilePlan {
  toolkit::Graphics& g;
  pre_model::PreModel& model;
  PileTable table;
  PilePlanView view;
  PilePlanAttributes attributes;
  ScreenDumpLink* dumps = nullptr;  // none: both buttons dump nothing
};

// The text of a spacing label by the units code: F8.1, F8.5 (kN and m) or
// F8.0 (kN and mm).
std::string spacing_label(float value, UnitsOption units_code);

// Clears the screen and draws the axes sketch, the piles, the grid lines,
// the batter marks and the marked cap cells, as the switches say.
void plot_pile_plan(PilePlan& p);
void plot_pile_symbols(PilePlan& p);
// One pile outline around the screen point in the outline class, then its
// number in the label class.
void draw_pile_symbol(PilePlan& p, float cx, float cy, int number);
void plot_grid_lines(PilePlan& p);
void plot_batter_marks(PilePlan& p);
// The four edges of cap cell (column, row) in the current colour.
void outline_cap_cell(PilePlan& p, int column, int row);

// A pick on the plan: a drag of more than 8.0 zooms to its box (a shorter
// one becomes a click at its first corner), a right click fits the whole
// group, both buttons dump the screen; a click is left to the caller.
void pile_plan_pick_loop(PilePlan& p, toolkit::Pick& pick);

// The switches panel until "   main menu"; every switch comes back +1 or -1.
void choose_pile_plot_attributes(toolkit::Graphics& g, PilePlanAttributes& a);
std::array<std::string, 8> pile_attribute_cells(const std::array<int, 6>& on);

struct GridPosition {
  int column = 0;  // 0: none
  int row = 0;
};
// The grid position under a screen point: a pick selects a line within 0.2
// of the spacing beside it, and the end lines within one end spacing outside
// the group. A single line is selected within one pile width.
GridPosition pile_at_pick(const PilePlan& p, float x, float y);
// The cap cell whose centre is picked (the rule above on the cell centres of
// RMCAP); a direction with a single cell selects nothing.
GridPosition find_pile_grid_cell(const PilePlan& p, float x, float y);

// The space between grid lines under a pick: direction 0 an X space, 1 a Y
// space, -1 none; space k lies between lines k and k + 1.
struct PileSpace {
  int direction = -1;
  int index = 0;
};
PileSpace Closet_Pile(const PilePlan& p, float x, float y);

// The cell centres of the cap in RMCAP: for cell (i, j) element (j, i) the x
// and element (j, MAXPIL + i) the y; with `mark_removed` the x of every
// removed cell is made negative.
void build_cap_cell_centres(PilePlan& p, bool mark_removed);

// The small axes sketches in the lower left of the plan area. Mode 1 shows
// global X across the plan; a member type code (2 beam-like members, 3 extra
// members) shows Z and the note that points to the pier cap's top. The
// section forms and sketches draw them over the same area of the screen.
void draw_global_axes(PilePlan& p, int mode);
void draw_local_axes(PilePlan& p);
void draw_global_axes(toolkit::Graphics& g, const PilePlanView& area, int mode);
void draw_local_axes(toolkit::Graphics& g, const PilePlanView& area);

}  // namespace zandor::pre_editors
