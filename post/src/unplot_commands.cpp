/*
 * Hides and restores elements by kind, and shows the information of a picked node. A hidden
 * element carries its number negated: the listing negates it back, and restoring all types takes
 * the absolute value of every number. unplot_menu offers a kind, unplot_kind_menu offers an
 * action, and a typed First,Last,Incr entry becomes a TypedRange passed to mark_unplotted_range.
 * The node display turns each mouse pick into window coordinates through the zoom and finds the
 * node under it.
 */
#include "zandor/post/unplot_commands.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "zandor/common/fortran_format.h"
#include "zandor/post/command_panels.h"
#include "zandor/post/model_plots.h"
#include "zandor/toolkit/picks.h"
#include "zandor/toolkit/screen_layout.h"
#include "zandor/toolkit/text_in_box.h"

namespace zandor::post {

TypedRange typed_range(std::span<const float> numbers) {
  // Rounded in 8 bytes and held within the 4-byte integers before the
  // conversion, which is undefined beyond them.
  auto whole = [&](std::size_t k) {
    if (k >= numbers.size()) return 0;
    // A missing entry counts as 0; for example, a single typed 12.6 gives first 13, last 0 and
    // step 0.
    return static_cast<int>(std::clamp(std::round(static_cast<double>(numbers[k])), -2147483647.0, 2147483647.0));
  };
  TypedRange r;
  r.first = whole(0);
  r.last = whole(1);
  r.step = whole(2);
  // A last of 0 means the single element named by first, so the 12.6 entry becomes 13..13.
  if (r.last == 0) r.last = r.first;
  // Below 1, not only 0: a negative step would never reach the last.
  if (r.step < 1) r.step = 1;
  return r;
}

namespace {

// Connectors (pier frame members of property 1) count and hide with the
// pier members.
void mark_kind(std::span<ElementRow> elems, ElementKind kind, UnplotMode mode, const TypedRange& r) {
  mark_unplotted_range(elems, kind, mode, r.first, r.last, r.step);
  // The same range is applied to connectors whenever pier members are chosen.
  if (kind == ElementKind::frame) mark_unplotted_range(elems, ElementKind::connector, mode, r.first, r.last, r.step);
}

bool of_kind(const ElementRow& row, ElementKind kind) {
  // The same rule as mark_kind, so listed counts match what is hidden.
  return row.kind == kind || (kind == ElementKind::frame && row.kind == ElementKind::connector);
}

std::string type_label(std::string label, int count) {
  char n[8];
  std::snprintf(n, sizeof n, "%3d", std::clamp(count, -99, 999));
  // Overwrites characters 13 to 15 with the count right-aligned in three places; the clamp keeps
  // it to three characters, so a label must be at least 16 long. A count of 42 gives " 42".
  label.replace(13, 3, n);
  return label;
}

}  // namespace

std::vector<std::string> unplotted_lines(std::span<const ElementRow> elems, ElementKind kind) {
  std::vector<int> hidden;
  for (const ElementRow& row : elems)
    if (of_kind(row, kind) && row.hidden()) hidden.push_back(-row.number);
  // list_unplotted compares against this exact text, so both must change together.
  if (hidden.empty()) return {" NO elements are UN-plotted"};
  std::vector<std::string> lines;
  // Seven numbers per line in fields of four, 28 characters; a number above 9999 widens its field.
  for (std::size_t k = 0; k < hidden.size(); k += 7) {
    std::string line;
    for (std::size_t j = k; j < std::min(hidden.size(), k + 7); ++j) {
      char n[16];
      std::snprintf(n, sizeof n, "%4d", hidden[j]);
      line += n;
    }
    lines.push_back(line);
  }
  return lines;
}

void list_unplotted(toolkit::Graphics& g, DisplayState& ds, std::span<const ElementRow> elems, ElementKind kind) {
  const std::vector<std::string> lines = unplotted_lines(elems, kind);
  PanelText text(g, ds);
  // The caller's title is on the panel already: go on below it.
  text.skip(2);
  if (lines.size() == 1 && lines.front() == " NO elements are UN-plotted") {
    text.line(lines.front());
    return;
  }
  text.line("Following elements UN-plotted:");
  for (std::size_t k = 0; k < lines.size(); ++k) {
    // Six lines per page: each further page waits for a click and reopens the panel.
    if (k > 0 && k % 6 == 0) {
      text.line("Click mouse button for more", "RED");
      toolkit::get_mouse_pick(g);
      text.open();
      text.line("More UN-plotted elements:");
    }
    text.line(lines[k]);
  }
}

namespace {

// The second menu for one kind; true when it was left for the main menu.
bool unplot_kind_menu(toolkit::Graphics& g, DisplayState& ds, std::span<ElementRow> elems, ElementKind kind) {
  static const std::array<std::string, 6> kActions{"   unplot some   ", "   unplot all    ", "   restore some  ",
                                                   "   restore all   ", "   element menu  ", "   main menu     "};
  for (;;) {
    PanelText text(g, ds);
    text.open();
    const int action = ask_column(g, ds, kActions);
    // Picks are 1-based: 5 returns to the element menu, 6 to the main menu; 1 to 4 are cast
    // directly to UnplotMode.
    if (action == 5) return false;
    if (action == 6) return true;
    const auto mode = static_cast<UnplotMode>(action);
    if (action == 2 || action == 4) {
      // The "all" actions mark with a default-built range and go back to this menu without asking
      // for numbers.
      mark_kind(elems, kind, mode, TypedRange{});
      continue;
    }
    text.open();
    text.line(action == 1 ? "  TO UNPLOT CERTAIN ELEMENTS" : "  TO RESTORE CERTAIN ELEMENTS");
    text.line("         OF THIS TYPE");
    list_unplotted(g, ds, elems, kind);
    static const std::array<std::string, 2> kAnswers{"cancel", "change"};
    // Only "change" goes on to the number entry.
    if (ask_row(g, ds, kAnswers) != 2) continue;
    text.open();
    text.line("Enter element numbers", "RED");
    text.line("(First,Last,Incr):", "RED");
    set_colour_by_name(g, "GREEN");
    const std::optional<std::vector<float>> numbers =
        typed_numbers(g, ds, read_typed_entry(g, text.left(), text.next_y()), 3);
    if (!numbers) continue;
    const TypedRange r = typed_range(*numbers);
    // A first of 0 or less, as from an empty entry, marks nothing.
    if (r.first > 0) mark_kind(elems, kind, mode, r);
  }
}

}  // namespace

int unplot_menu(toolkit::Graphics& g, DisplayState& ds, std::span<ElementRow> elems, const ElementCounts& counts) {
  constexpr std::array<ElementKind, 3> kKinds{ElementKind::pile, ElementKind::frame, ElementKind::cap_shell};
  for (;;) {
    const std::array<std::string, 5> labels{type_label("3-D Piles        ", counts[ElementKind::pile]),
                                            type_label("Pier Members     ", counts[ElementKind::frame]),
                                            type_label("Pile Cap         ", counts[ElementKind::cap_shell]), "restore all types",
                                            "   main menu     "};
    PanelText text(g, ds);
    text.open();
    const int pick = ask_column(g, ds, labels);
    if (pick == 4) {
      // Restores every kind at once by making every number positive again.
      for (ElementRow& row : elems) row.number = std::abs(row.number);
      return pick;
    }
    if (pick == 5) return pick;
    // Picks 1 to 3 index the kinds in menu order.
    const ElementKind kind = kKinds[static_cast<std::size_t>(pick - 1)];
    // A kind with no elements re-shows the menu rather than opening its own.
    if (counts[kind] <= 0) continue;
    // The caller gets kLeftUnplotToMain rather than a pick number.
    if (unplot_kind_menu(g, ds, elems, kind)) return kLeftUnplotToMain;
  }
}

int find_picked_node(const DisplayState& ds, const NodeInfoInput& in, float pick_x, float pick_y) {
  const float scale = ds.zoom.zoom_scale;
  // Screen pick to window: with scale 2, x_from 10 and a pick at 40, wx is 30.
  const float wx = pick_x / scale + ds.zoom.current_window.x_from;
  const float wy = pick_y / scale + ds.zoom.current_window.y_from;
  const auto n = static_cast<std::size_t>(in.nodes);
  for (std::size_t k = 0; k < n; ++k) {
    // The test is a box of 5 screen units on each axis, x values in the first n entries of sxy and
    // y in the next n; the first node in order inside it wins. A node at x 32 is 2 window units
    // from wx 30, 4 on screen, so it is taken.
    if (std::abs(in.sxy[k] - wx) * scale <= 5.0F && std::abs(in.sxy[k + n] - wy) * scale <= 5.0F)
      return static_cast<int>(k) + 1;
  }
  return 0;
}

std::vector<std::string> node_info_lines(const NodeInfoInput& in, int node) {
  const auto n = static_cast<std::size_t>(in.nodes);
  const auto k = static_cast<std::size_t>(node - 1);
  std::vector<std::string> lines;
  lines.push_back(format_lines("('NODE FOUND =',2X,I6)", {node}).front());
  std::string dof = "DOF=";
  for (std::size_t j = 0; j < 6; ++j) {
    const int eq = in.pid[k + n * j];
    dof += j == 0 ? " " : "  ";
    // R when the equation number lies in 1..equation_count, F otherwise, including 0 and
    // negatives.
    dof += eq >= 1 && eq <= in.equation_count ? 'R' : 'F';
  }
  lines.push_back(dof);
  lines.push_back("Coordinates" + unit_suffix(in.units.length) + ":");
  lines.push_back(toolkit::xyz_line(in.pxyz[k], in.pxyz[k + n], in.pxyz[k + 2 * n]));
  // Displacements are shown only when all six components of every node are present.
  if (in.disp.size() >= 6 * n) {
    lines.push_back("Translations are" + unit_suffix(in.units.length) + ":");
    lines.push_back(toolkit::xyz_line(in.disp[k], in.disp[k + n], in.disp[k + 2 * n]));
    lines.push_back("Rotations are" + unit_suffix(in.units.rotation) + ":");
    lines.push_back(toolkit::xyz_line(in.disp[k + 3 * n], in.disp[k + 4 * n], in.disp[k + 5 * n]));
  }
  // Every line is padded or cut to 40 characters.
  for (std::string& line : lines) line.resize(40, ' ');
  return lines;
}

void post_show_node_info(toolkit::Graphics& g, DisplayState& ds, const NodeInfoInput& in, PostDumpLink* dumps) {
  static const std::array<std::string, 2> kBoxes{"  MENU", "PRINT"};
  PanelText text(g, ds);
  text.open();
  set_colour_by_name(g, "BLACK");
  const PanelRect p = command_panel(ds);
  toolkit::text_at_within(g, text.left(), text.next_y(), "CLICK MOUSE ON NODE FOR NODAL INFORMATION",
                          p.x2 - 0.005F * ds.world_height);
  text.skip(3);
  const BoxMenu row = draw_panel_row(g, ds, kBoxes);
  set_colour_by_name(g, "GREEN");
  const float info_top = text.next_y() + 0.015F * ds.world_height;
  for (;;) {
    const toolkit::Pick pick = toolkit::get_mouse_pick(g);
    const float x = pick.x[0], y = pick.y[0];
    if (inside_row_box(row, 1, x, y)) {
      clear_panel_rect(g, p.x1, p.y1, p.x2, p.y2, false);
      return;
    }
    if (inside_row_box(row, 2, x, y)) {
      // PRINT saves the screen only when a dump link was given, and keeps waiting for picks.
      if (dumps != nullptr) post_save_screen_bmp(g.platform, *dumps);
      continue;
    }
    const int node = find_picked_node(ds, in, x, y);
    if (node == 0) continue;
    // Clears the previous node's lines before writing the next.
    toolkit::draw_rectangle(g, p.x1 + 1.0F, row.top + 1.0F, p.x2 - 1.0F, info_top, 0);
    PanelText info(g, ds);
    info.skip(3);
    const std::vector<std::string> lines = node_info_lines(in, node);
    for (std::size_t k = 0; k < lines.size(); ++k) {
      const bool heading = lines[k].starts_with("Translations") || lines[k].starts_with("Rotations");
      // Only the translations heading is drawn in red; every other line, the rotations heading
      // among them, is green.
      info.line(lines[k], heading && lines[k].starts_with("Translations") ? "RED" : "GREEN");
    }
  }
}

}  // namespace zandor::post
