/*
 * Shared helpers for the loads and springs editors, all working on one PreSession: its hooks for
 * zoom and redraw, its graphics, and the model's node arrays and load_list. Each pick on the model
 * view goes through plain_click, so the zoom hook sees it before it counts as a click;
 * node_at_pick then finds the node near it. The copy command reads one entry, then places it on
 * later picks until Done. The zero command deletes entries in the same kind of loop.
 */
#include "node_editing.h"

#include <cstdio>

#include "zandor/pre_editors/node_pick.h"
#include "zandor/toolkit/boxes.h"
#include "zandor/toolkit/message_boxes.h"
#include "zandor/toolkit/screen_layout.h"
#include "zandor/toolkit/text_in_box.h"

namespace zandor::pre_editors::detail {

namespace pm = zandor::pre_model;

std::string right_aligned(long long n, int width) {
  char text[32];
  // The star takes the width from the argument, and longer numbers are not cut: 1234 at width 3
  // gives "1234". Thirty-two characters hold any long long.
  std::snprintf(text, sizeof text, "%*lld", width, n);
  return text;
}

std::string padded(std::string text, std::size_t width) {
  // resize both cuts longer text and pads shorter text with blanks.
  text.resize(width, ' ');
  return text;
}

void redraw(pm::PreSession& s) {
  // With no hook set, nothing is redrawn.
  if (s.hooks.plot_model) s.hooks.plot_model(s);
}

bool plain_click(pm::PreSession& s, pm::MenuPick pick, float& x, float& y) {
  // The zoom hook sees every pick before its kind is tested, so a zoom pick returns false and is
  // only handled by the hook.
  if (s.hooks.zoom_command) s.hooks.zoom_command(s, pick);
  if (pick.kind != static_cast<int>(toolkit::PickKind::click)) return false;
  x = pick.x1;
  y = pick.y1;
  return true;
}

// Converts to MenuPick so both overloads share one zoom rule; only the first corner becomes the
// point.
bool plain_click(pm::PreSession& s, const toolkit::Pick& pick, float& x, float& y) {
  pm::MenuPick m;
  m.kind = static_cast<int>(pick.kind);
  m.x1 = pick.x[0];
  m.x2 = pick.x[1];
  m.y1 = pick.y[0];
  m.y2 = pick.y[1];
  return plain_click(s, m, x, y);
}

std::int32_t node_at_pick(const pm::PreSession& s, float x, float y) {
  const pm::PreModel& m = s.model;
  // The cap-and-pier node count lets the picker prefer those nodes over the piles under them.
  return pick_nearest_node(s.plot.view, m.arrays.xyz, m.arrays.sxyz, m.counts.nodes, x, y, m.counts.cap_pier_nodes);
}

bool view_box(pm::PreSession& s, int box) {
  const pm::EditorHooks::Action* action = box == 2   ? &s.hooks.element_plot_toggles
                                          : box == 3 ? &s.hooks.view_direction_menu
                                                     : nullptr;
  if (action == nullptr) return false;
  // An unset hook still returns true, so the box counts as handled.
  if (*action) (*action)(s);
  return true;
}

toolkit::CellRect message_lines_area(const toolkit::Graphics& g) {
  // Under the menu title (its bottom at 0.95 of the height), across the
  // strip left of the view symbol that the model view leaves free.
  const toolkit::ScreenLayout& l = g.layout;
  const float line = 0.5f * l.font_height;  // capitals fill half the font's cell
  const float top = 0.95f * l.screen_height;
  // With font_height 20, line is 10 and the box runs 40 units down from the top.
  return {0.0f, l.info_x2, top, top - 4.0f * line};
}

void show_message_lines(toolkit::Graphics& g, std::string_view first, std::string_view second) {
  const toolkit::CellRect a = message_lines_area(g);
  const float line = 0.5f * g.layout.font_height;
  toolkit::fill_box(g, a.x1, a.x2, a.top, a.bottom);
  toolkit::outline_box(g, a.x1, a.x2, a.top, a.bottom, g.roles.message_outline);
  const float left = a.x1 + g.layout.char_width;
  // Baselines at 1.6 and 3.4 lines below the top place both texts inside the four-line box.
  toolkit::text_left_in_box(g, first, left, a.x2, a.top - 1.6f * line, g.roles.message_text);
  toolkit::text_left_in_box(g, second, left, a.x2, a.top - 3.4f * line, g.roles.message_text);
  std::string text(first);
  text += '\n';
  text += second;
  g.platform.trace("message area", text);
}

namespace {

void no_node(toolkit::Graphics& g) { toolkit::message_box(g, "Ambiguous or no", "Node Selected"); }

}  // namespace

void copy_six_values(pm::PreSession& s, std::int32_t key, const SixValueWords& words) {
  toolkit::Graphics& g = *s.graphics;
  pm::LoadSpringList& list = s.model.load_list;
  const toolkit::PlotPick source = toolkit::prompt_and_pick(g, words.copy_source, "or Done", 1);
  if (source.done == 1) return;
  const std::int32_t from = node_at_pick(s, source.pick.x[0], source.pick.y[0]);
  if (from == 0) {
    no_node(g);
    return;
  }
  const auto entry = pm::find_load_entry(list, key, from);
  if (!entry) {
    toolkit::message_box(g, words.none_at, "Node Selected");
    return;
  }
  toolkit::message_box(g, words.copied_from, " " + right_aligned(from, 3));
  // A copy, so later puts to the list cannot change what is placed.
  const pm::SixValues values = list.entries[*entry].values;

  for (;;) {
    redraw(s);
    const toolkit::PlotPick target = toolkit::prompt_and_pick(g, words.place, "or Done", 1);
    if (target.done == 1) return;
    float x = 0.0f, y = 0.0f;
    // A pick that is not a plain click just prompts again.
    if (!plain_click(s, target.pick, x, y)) continue;
    const std::int32_t node = node_at_pick(s, x, y);
    if (node == 0) {
      no_node(g);
    } else if (node > s.model.counts.cap_pier_nodes) {
      toolkit::message_box(g, words.refused, "Applied in SuperStructure");
    } else {
      pm::put_node_load(list, key, node, values, pm::PutMode::overwrite, s.ui);
    }
  }
}

void zero_six_values(pm::PreSession& s, std::int32_t key, const SixValueWords& words) {
  toolkit::Graphics& g = *s.graphics;
  for (;;) {
    const toolkit::PlotPick pick = toolkit::prompt_and_pick(g, "Select Point to zero", words.zero_second, 1);
    if (pick.done == 1) return;
    float x = 0.0f, y = 0.0f;
    if (plain_click(s, pick.pick, x, y)) {
      const std::int32_t node = node_at_pick(s, x, y);
      if (node == 0)
        no_node(g);
      else if (key != 0)  // with no load case chosen there is nothing to zero
        pm::delete_node_load(s.model.load_list, key, node);
    }
    // Redraws after every pick, failed ones included.
    redraw(s);
  }
}

}  // namespace zandor::pre_editors::detail
