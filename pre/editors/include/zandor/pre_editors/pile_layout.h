#pragma once
// The pile layout editor: the main menu's "Piles" box. It edits the pile
// group on the editing copy and PTABLE over the pile plan and writes them
// back only on "   Menu    "; "  Cancel   " drops them. The cap-cell editors
// change the model's cap lists at once; Cancel keeps those changes unless a
// row or column was added or removed, in which case the lists held at entry
// come back with the grid they fit.
#include <array>

#include "zandor/pre_editors/pile_plan.h"
#include "zandor/pre_editors/screen_dump.h"

namespace zandor::pre_editors {

// The twelve boxes of the layout menu, 11 characters each.
std::array<std::string, 12> pile_layout_labels();

// Runs the editor until "   Menu    " commits or Cancel is confirmed. The
// p-y multiplier row counts take the model's grid counts when "  # Rows   "
// is chosen. "Properties " opens the pile segment menu.
void pile_layout_menu(toolkit::Graphics& g, pre_model::PreModel& m, std::array<int, 2>& py_multiplier_row_counts,
                      ScreenDumpLink* dumps);

// Why "   Menu    " may not commit the grid: the two lines of its message,
// both empty when it may (a grid with a pile). A single row of several
// piles is committed: a group being built may pass through one, and Save
// names it in the run's words.
std::array<std::string, 2> pile_grid_refusal(const PileTable& t);

// The sub-editors, each until its Done.
// The rows editor re-indexes the cap-cell lists with each added or removed
// line and then sets `grid_lines_changed`.
void edit_pile_rows(PilePlan& p, bool& grid_lines_changed);
void edit_pile_spacing(PilePlan& p);
void toggle_pile(PilePlan& p);
void toggle_cap_element(PilePlan& p);
void edit_cap_thickness(PilePlan& p);

// The batter of single piles: edit, copy and clear, until "   DONE     ".
void batter_menu(PilePlan& p);
// The batter form of the pile at (column, row); a missing position opens
// none. Values above 0.5 in magnitude are runs per 12 of depth and are
// divided by 12; a slope still above 0.5 is refused.
void edit_pile_batter(PilePlan& p, int column, int row);
// A typed batter as a slope: converted (true) when above 0.5 in magnitude.
bool batter_to_slope(float& value);
inline constexpr float steepest_batter = 0.5f;

// The head fixity of the whole group: 1 fixed, 0 pinned.
void choose_pile_fixity(toolkit::Graphics& g, pre_model::PileEditCopy& copy);

}  // namespace zandor::pre_editors
