#pragma once
// What the loads and springs editors share: picks on the model view that
// pass the zoom first, the cap-and-pier node at a pick, the redraw, and the
// copy and zero commands that work the same on a node's six loads of one
// case as on its six springs.
#include <cstdint>
#include <string>
#include <string_view>

#include "zandor/pre_model/load_spring_list.h"
#include "zandor/pre_model/main_menu.h"
#include "zandor/toolkit/graphics.h"
#include "zandor/toolkit/menus.h"
#include "zandor/toolkit/picks.h"

namespace zandor::pre_editors::detail {

// The integer right-aligned in `width` columns.
std::string right_aligned(long long n, int width);
// The text cut or blank-padded to `width` characters.
std::string padded(std::string text, std::size_t width);

// The model view redrawn by the program's own routine.
void redraw(pre_model::PreSession& s);

// A pick of the model view after the zoom rule: true, with the point, when
// it stayed a plain left click.
bool plain_click(pre_model::PreSession& s, const toolkit::Pick& pick, float& x, float& y);
bool plain_click(pre_model::PreSession& s, pre_model::MenuPick pick, float& x, float& y);

// The node at a pick that loads and springs may go on, preferring cap and
// pier nodes where pile nodes lie under them; 0 when none is near. A node
// above the cap and pier nodes comes back when it is clearly the nearest.
std::int32_t node_at_pick(const pre_model::PreSession& s, float x, float y);

// The boxes every node editor's menu has below "Main Menu": 2 the layer
// switches, 3 the view direction. False for any other box.
bool view_box(pre_model::PreSession& s, int box);

// Two lines under the menu title, above the model view, left there while
// the user picks: a notice over the model would hide the nodes it asks for.
void show_message_lines(toolkit::Graphics& g, std::string_view first, std::string_view second);
// Where show_message_lines puts its box; a click in it picks nothing.
toolkit::CellRect message_lines_area(const toolkit::Graphics& g);

// The words of one kind of six nodal values in the copy and zero commands.
struct SixValueWords {
  const char* copy_source;   // "Select Load to Copy"
  const char* none_at;       // "No Load at"
  const char* copied_from;   // "Load Copied from Node"
  const char* place;         // "Select Node to place Load"
  const char* refused;       // "Loads can only be"
  const char* zero_second;   // "Load or Done"
};

// Copies the six values of a picked node under `key` (a load case, or the
// spring key) to further picked cap and pier nodes, until Done.
void copy_six_values(pre_model::PreSession& s, std::int32_t key, const SixValueWords& words);
// Removes the entry under `key` of each picked node, until Done.
void zero_six_values(pre_model::PreSession& s, std::int32_t key, const SixValueWords& words);

}  // namespace zandor::pre_editors::detail
