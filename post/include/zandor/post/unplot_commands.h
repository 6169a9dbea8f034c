#pragma once
// The " unplot  " command, which hides and restores elements of one type so
// that every plot leaves them out, and the "  info   " command, which shows
// a picked node's number, degrees of freedom, coordinates and displacements.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zandor/post/display_state.h"
#include "zandor/post/plot_work_array.h"
#include "zandor/post/post_panels.h"
#include "zandor/post/result_units.h"
#include "zandor/toolkit/graphics.h"

namespace zandor::post {

// An element range as typed: first, last (0 or none gives the first) and an
// increment (below 1 or none gives 1), each rounded to the nearest whole
// number; a number beyond the range of element numbers is held at its end
// (2^31 - 1), so no count overflows.
struct TypedRange {
  int first = 0;
  int last = 0;
  int step = 1;
};
TypedRange typed_range(std::span<const float> numbers);

// The menu_pick left by the unplot dialog: 8 when it was left through the
// second menu's "   main menu     ".
inline constexpr int kLeftUnplotToMain = 8;

// The unplot dialog over the element rows: a first menu of the three kinds
// (pile elements, pier members, cap shells, with their counts), "restore all
// types" and "   main menu     "; for a kind with elements a second menu of
// unplot and restore, some or all. Returns menu_pick.
int unplot_menu(toolkit::Graphics& g, DisplayState& ds, std::span<ElementRow> elems, const ElementCounts& counts);

// The lines the list of hidden elements of a kind shows (pier members with
// the connectors): " NO elements are UN-plotted", or the numbers seven to a
// line, four columns each.
std::vector<std::string> unplotted_lines(std::span<const ElementRow> elems, ElementKind kind);
// Writes them in the panel from its next line on, six lines of numbers at a
// time; between them "Click mouse button for more" in RED waits for a pick
// and the panel goes on under "More UN-plotted elements:".
void list_unplotted(toolkit::Graphics& g, DisplayState& ds, std::span<const ElementRow> elems, ElementKind kind);

// What the node information command reads.
struct NodeInfoInput {
  std::span<const float> sxy;   // nodes x 2 fitted positions
  std::span<const float> pxyz;  // nodes x 3 coordinates
  std::span<const int> pid;     // nodes x 6 equation numbers
  int nodes = 0;
  std::int64_t equation_count = 0;
  // The current case's block of nodes x 6 displacements; empty without one.
  std::span<const float> disp;
  ResultUnits units;  // of the coordinates, translations and rotations
};

// The first node (lowest number, from 1) within 5 plot units of the world
// pick in x and in y under the zoom; 0 when none is.
int find_picked_node(const DisplayState& ds, const NodeInfoInput& in, float pick_x, float pick_y);

// The 40-character lines shown for node n (from 1): "NODE FOUND =", the
// "DOF=" letters (R an equation, F fixed), "Coordinates (in):" and the
// coordinates to four significant digits, and with a case
// "Translations are (in):", their line, "Rotations are (rad):", theirs;
// each heading names the run's unit (none when the units are not known).
std::vector<std::string> node_info_lines(const NodeInfoInput& in, int node);

// Waits for picks: "PRINT" saves the screen as the next dump, "  MENU"
// clears the panel and returns, a pick near a node shows its lines.
void post_show_node_info(toolkit::Graphics& g, DisplayState& ds, const NodeInfoInput& in, PostDumpLink* dumps);

}  // namespace zandor::post
