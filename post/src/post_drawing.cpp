/*
 * Draws the post-processor's basic pieces: named colours, cleared panels, clipped lines, markers,
 * text, and box menus that wait for a mouse pick. Colour names map to palette indices scaled to
 * the device's colour count, so one name picks the same relative slot on any palette. box_menu
 * first draws every box with its label, then reads picks; a pick outside the boxes may instead be
 * a zoom gesture, which goes to push_zoom_window and ends the menu with 0. After a hit, the chosen
 * box is redrawn filled and outlined with its label in menu text colour, and line colour is
 * restored for the caller.
 */
#include "zandor/post/post_drawing.h"

#include <cmath>
#include <string>

#include "zandor/post/view_projection.h"
#include "zandor/toolkit/picks.h"
#include "zandor/toolkit/screen_layout.h"
#include "zandor/toolkit/text_in_box.h"

namespace zandor::post {

// With n = 16 the indices are GREEN 8, BLUE 14, WHITE 0, BLACK and MENUTEXT 15, MENULINE 10, and
// any other name (RED included) 1.
int colour_index_of(std::string_view name, int n) {
  if (name == "GREEN") return n / 2;
  if (name == "BLUE") return n - 2;
  if (name == "WHITE") return 0;
  if (name == "BLACK" || name == "MENUTEXT") return n - 1;
  if (name == "MENULINE") return 2 * n / 3;
  return 1;
}

void set_colour_by_name(toolkit::Graphics& g, std::string_view name) {
  const int index = colour_index_of(name, g.device.colour_count);
  toolkit::set_line_colour(g, index);
  toolkit::set_text_colour(g, index);
  toolkit::set_marker_colour(g, index);
}

void clear_panel(toolkit::Graphics& g, std::span<const float, 5> x, std::span<const float, 5> y, bool outline) {
  // Only corners 0 and 2 are used for the fill, so the arrays must trace a closed rectangle with
  // opposite corners at indices 0 and 2.
  toolkit::draw_rectangle(g, x[0], y[0], x[2], y[2], 0);
  if (outline) toolkit::draw_polyline(g, x, y);
}

void clear_panel_rect(toolkit::Graphics& g, float x1, float y1, float x2, float y2, bool outline) {
  // The five points close the outline back at (x1, y1), with (x2, y2) at index 2 as clear_panel
  // needs.
  const std::array<float, 5> xs{x1, x2, x2, x1, x1};
  const std::array<float, 5> ys{y1, y1, y2, y2, y1};
  clear_panel(g, xs, ys, outline);
}

void post_draw_clipped_line(toolkit::Graphics& g, const DisplayState& ds, float x1, float y1, float x2, float y2,
                            int line_class) {
  toolkit::draw_clipped_line(g, ds.zoom, x1, y1, x2, y2, line_class);
}

void draw_markers(toolkit::Graphics& g, float x, float y, float size) {
  toolkit::set_marker_kind(g, 1);
  // The toolkit marker size is 80 times the caller's size factor.
  toolkit::set_marker_size(g, 80.0F * size);
  const float xs[1] = {x};
  const float ys[1] = {y};
  toolkit::draw_polymarker(g, xs, ys);
}

void post_plot_text(toolkit::Graphics& g, float x, float y, std::string_view text) {
  toolkit::draw_text(g, x, y, text);
}

void post_draw_int_label(toolkit::Graphics& g, float x, float y, float value) {
  // The toolkit's label text is the shortest that holds the number.
  toolkit::draw_text(g, x, y, toolkit::int_label_text(value));
}

bool inside_zoom(const DisplayState& ds, float x, float y) {
  const toolkit::PlotWindow& w = ds.zoom.current_window;
  // The comparisons are strict, so a point exactly on the window's edge counts as outside.
  return x > w.x_from && x < w.x_to && y > w.y_from && y < w.y_to;
}

// Window to plot units: with x_from 10 and zoom_scale 2, x = 15 maps to 10.
float plot_x(const DisplayState& ds, float x) { return (x - ds.zoom.current_window.x_from) * ds.zoom.zoom_scale; }
float plot_y(const DisplayState& ds, float y) { return (y - ds.zoom.current_window.y_from) * ds.zoom.zoom_scale; }

namespace {

std::string padded(const std::string& label) {
  // Labels are cut or space-filled to exactly 20 characters, so a highlighted label fully
  // overwrites the text drawn earlier; "Zoom" gets 16 trailing spaces.
  std::string s = label.substr(0, 20);
  s.resize(20, ' ');
  return s;
}

// Boxes are numbered from 1: a column's stack upwards from bottom, a row's run rightwards from x0.
// With bottom 100 and size 40, column box 3 spans y 180 to 220.
void box_rect(const BoxMenu& m, int k, float& x1, float& y1, float& x2, float& y2) {
  const float kf = static_cast<float>(k);
  if (m.orientation == BoxOrientation::column) {
    x1 = m.x0;
    x2 = m.x1;
    y1 = m.bottom + (kf - 1.0F) * m.size;
    y2 = m.bottom + kf * m.size;
  } else {
    x1 = m.x0 + (kf - 1.0F) * m.size;
    x2 = x1 + m.size;
    y1 = m.bottom;
    y2 = m.top;
  }
}

void draw_label(toolkit::Graphics& g, const BoxMenu& m, int k) {
  const auto& label = m.labels[static_cast<std::size_t>(k - 1)];
  const float kf = static_cast<float>(k);
  // A column label sits text_offset below its box's top edge.
  if (m.orientation == BoxOrientation::column)
    post_plot_text(g, m.text_position, m.bottom + kf * m.size - m.text_offset, padded(label));
  else  // a row's boxes are wide for their few letters: centred, as a column's fill theirs
    toolkit::text_centred_within(g, m.x0 + (kf - 1.0F) * m.size, m.x0 + kf * m.size, m.bottom + m.text_offset,
                                 padded(label));
}

// A drag pushes the dragged window, both buttons reset the zoom, and a
// click or right click steps back one level.
void apply_zoom_gesture(DisplayState& ds, const toolkit::Pick& p) {
  if (p.kind == toolkit::PickKind::drag)
    push_zoom_window(ds, p.x[0], p.x[1], p.y[0], p.y[1], ZoomMode::push);
  else if (p.kind == toolkit::PickKind::both_buttons)
    push_zoom_window(ds, 0, 0, 0, 0, ZoomMode::reset);
  else
    push_zoom_window(ds, 0, 0, 0, 0, ZoomMode::back);
}

}  // namespace

// The menu's choice is returned 1..count, or 0 for no box or after a zoom gesture; a column menu
// with zoom not allowed hands back the caller's choice when the pick falls beside it.
int box_menu(toolkit::Graphics& g, DisplayState& ds, const BoxMenu& m, int choice) {
  set_colour_by_name(g, "MENULINE");
  clear_panel(g, m.outline_x, m.outline_y, true);
  const int count = static_cast<int>(m.labels.size());
  for (int k = 1; k <= count; ++k) {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    box_rect(m, k, x1, y1, x2, y2);
    if (m.orientation == BoxOrientation::column) {
      const float xs[2] = {x1, x2};
      const float ys[2] = {y2, y2};
      toolkit::draw_polyline(g, xs, ys);
    } else {
      const float xs[2] = {x2, x2};
      const float ys[2] = {y1, y2};
      toolkit::draw_polyline(g, xs, ys);
    }
    draw_label(g, m, k);
  }

  int picked = 0;
  // A row menu keeps reading picks until one lands inside its box strip, so without zoom_allowed
  // every pick outside is ignored.
  if (m.orientation == BoxOrientation::row) {
    for (;;) {
      const toolkit::Pick p = toolkit::get_mouse_pick(g);
      const float x = p.x[0], y = p.y[0];
      if (x > m.x0 && x < m.x1 && y > m.bottom && y < m.top) {
        // The 1 subtracted before dividing shifts each box edge by one unit: with x0 100 and size
        // 50, x = 175 gives 74 / 50 + 1 = 2.48, box 2.
        picked = static_cast<int>((x - m.x0 - 1.0F) / m.size + 1.0F);
        break;
      }
      // The window command's row stands while its instructions ask for the
      // drag: a zoom gesture there must zoom, or it leaves only its marks.
      // A plain click outside the row stays ignored.
      if (m.zoom_allowed && p.kind != toolkit::PickKind::click) {
        apply_zoom_gesture(ds, p);
        return 0;
      }
    }
  } else {
    toolkit::Pick p = toolkit::get_mouse_pick(g);
    // Only a drag carries a second corner; for any other pick it is zeroed.
    if (p.kind != toolkit::PickKind::drag) {
      p.x[1] = 0.0F;
      p.y[1] = 0.0F;
    }
    const float x = p.x[0], y = p.y[0];
    if (x > m.x0 && x < m.x1) {
      // As in a row, with bottom 100 and size 40, y = 190 gives 89 / 40 + 1 = 3.2, box 3.
      picked = static_cast<int>((y - m.bottom - 1.0F) / m.size + 1.0F);
    } else if (!m.zoom_allowed) {
      return choice;
    } else {
      apply_zoom_gesture(ds, p);
      return 0;
    }
  }
  if (picked >= 1 && picked <= count) {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    box_rect(m, picked, x1, y1, x2, y2);
    set_colour_by_name(g, "MENULINE");
    // The picked box is filled, outlined and relabelled so the choice stays visible while the
    // command runs.
    toolkit::draw_rectangle(g, x1, y1, x2, y2, kPickedBoxFill);
    const std::array<float, 5> xs{x1, x2, x2, x1, x1};
    const std::array<float, 5> ys{y1, y1, y2, y2, y1};
    toolkit::draw_polyline(g, xs, ys);
    set_colour_by_name(g, "MENUTEXT");
    draw_label(g, m, picked);
    set_colour_by_name(g, "MENULINE");
    return picked;
  }
  // Above the last box or below the first one: no box.
  return 0;
}

}  // namespace zandor::post
