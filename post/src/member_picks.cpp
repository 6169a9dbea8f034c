/*
 * Lets the user pick a pile or frame member on screen by its midpoint. pickable_members builds the
 * list of element rows, with pile rows (the last pile_element_count rows) first and then frame
 * rows from frame_row_start. A position in that list is the member's pick order.
 * compute_member_midpoints must be run over the same list and screen positions before pick_member,
 * which returns a 1-based position or 0. mark_found_member takes that 1-based value and highlights
 * the member and its shown number.
 */
#include "zandor/post/member_picks.h"

#include <array>
#include <cmath>

#include "zandor/common/fortran_format.h"
#include "zandor/post/post_drawing.h"

namespace zandor::post {

namespace {

// Converts a signed index for container subscripts.
std::size_t at(int i) { return static_cast<std::size_t>(i); }

// Within this many screen units of a midpoint in x and in y a pick finds
// the member.
constexpr float kPickReach = 20.0F;

}  // namespace

PickableMembers pickable_members(const PlotRun& run) {
  PickableMembers m;
  const int rows = static_cast<int>(run.work.elements.size());
  const int pe = run.header.pile_element_count;
  // Rows below zero are skipped, so a pile count larger than the table takes only the rows that
  // exist. For example, 10 rows and a count of 3 give rows 7, 8 and 9.
  for (int r = rows - pe; r < rows; ++r)
    if (r >= 0) m.rows.push_back(r);
  m.pile_elements = static_cast<int>(m.rows.size());
  for (int j = 0; j < run.header.frame_count; ++j) {
    const int r = run.header.frame_row_start + j;
    // Frame rows outside the table are dropped, so frame_members can be less than frame_count.
    if (r >= 0 && r < rows) m.rows.push_back(r);
  }
  m.frame_members = m.count() - m.pile_elements;
  return m;
}

int shown_member_number(const PickableMembers& m, int k) {
  // Renumbers the pick: pile positions are moved up past the frame members, and frame positions
  // are moved down past the piles.
  return m.is_pile(k) ? k + m.frame_members : k - m.pile_elements;
}

void compute_member_midpoints(const PlotRun& run, const PickableMembers& m, std::span<const float> sxy,
                              std::vector<float>& midpoints) {
  const int nn = run.node_count;
  // Two floats per member, x then y. In sxy, node n has x at n-1 and y at nn+n-1. A member with a
  // node out of range keeps the midpoint (0,0).
  midpoints.assign(at(2 * m.count()), 0.0F);
  for (int k = 0; k < m.count(); ++k) {
    const ElementRow& e = run.work.elements[at(m.rows[at(k)])];
    const int i = e.node_i() - 1;
    const int j = e.node_j() - 1;
    if (i < 0 || j < 0 || i >= nn || j >= nn) continue;
    midpoints[at(2 * k)] = 0.5F * (sxy[at(i)] + sxy[at(j)]);
    midpoints[at(2 * k + 1)] = 0.5F * (sxy[at(nn + i)] + sxy[at(nn + j)]);
  }
}

int pick_member(const DisplayState& ds, std::span<const float> midpoints, float x, float y) {
  const float s = ds.zoom.zoom_scale;
  // Converts the screen point to world units by dividing by the zoom scale and adding the window
  // origin. Distances are then multiplied back by s, so the reach stays 20 screen units: at s = 2
  // that is 10 world units.
  const float xm = x / s + ds.zoom.current_window.x_from;
  const float ym = y / s + ds.zoom.current_window.y_from;
  const int n = static_cast<int>(midpoints.size() / 2);
  // The first member within reach in list order wins, so piles are tested before frames.
  for (int k = 0; k < n; ++k) {
    if (std::abs(xm - midpoints[at(2 * k)]) * s <= kPickReach &&
        std::abs(ym - midpoints[at(2 * k + 1)]) * s <= kPickReach)
      return k + 1;
  }
  return 0;
}

bool moment_plot_draws_nothing(const PlotRun& run, int load_case) {
  // True when there is no data, the load case is outside 1 to records(), or every value in that
  // case's record is zero.
  if (run.no_moment_data || !run.moments || load_case < 1 || load_case > run.moments->records()) return true;
  for (float m : run.moments->record(load_case - 1))
    if (m != 0.0F) return false;
  return true;
}

void draw_panel_box(toolkit::Graphics& g, const PanelBox& b, float text_x, float text_y, const std::string& text) {
  set_colour_by_name(g, "RED");
  const std::array<float, 5> xs{b.x1, b.x2, b.x2, b.x1, b.x1};
  const std::array<float, 5> ys{b.y1, b.y1, b.y2, b.y2, b.y1};
  toolkit::draw_polyline(g, xs, ys);
  post_plot_text(g, text_x, text_y, text);
}

std::string element_found_text(int shown, bool found) {
  std::string t = "ELEMENT " + format_lines("(I4)", {shown}).front();
  t += found ? " FOUND" : "";
  // Pads or cuts the text to exactly 18 characters.
  t.resize(18, ' ');
  return t;
}

void mark_found_member(toolkit::Graphics& g, const DisplayState& ds, const PlotRun& run, const PickableMembers& m,
                       int k, std::string_view colour) {
  const float w = ds.world_height;
  // Clears the lower-left panel before the new message is written.
  clear_panel_rect(g, 0.0F, 0.0F, 0.3F * ds.world_width, 0.1F * w, false);
  set_colour_by_name(g, "GREEN");
  post_plot_text(g, 50.0F, 50.0F, element_found_text(shown_member_number(m, k), true));
  // k is 1-based here, as returned by pick_member.
  const ElementRow& e = run.work.elements[at(m.rows[at(k - 1)])];
  const int nn = run.node_count;
  const int i = e.node_i() - 1;
  const int j = e.node_j() - 1;
  if (i < 0 || j < 0 || i >= nn || j >= nn) return;
  const auto& sxy = run.work.screen_positions;
  set_colour_by_name(g, colour);
  post_draw_clipped_line(g, ds, sxy[at(i)], sxy[at(nn + i)], sxy[at(j)], sxy[at(nn + j)], 1);
}

}  // namespace zandor::post
