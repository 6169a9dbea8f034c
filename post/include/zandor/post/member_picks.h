#pragma once
// The members a diagram or interaction mode can pick on the drawn model:
// pile elements first (pile after pile, each from the top), then the pier
// frame members. Position k counts from 1 in that order; it is also the
// member's item in the member-force file (VMD).
#include <span>
#include <string>
#include <vector>

#include "zandor/post/display_state.h"
#include "zandor/post/plot_run.h"
#include "zandor/toolkit/graphics.h"

namespace zandor::post {

// The elements row of every pickable member, in pick order.
struct PickableMembers {
  std::vector<int> rows;
  int pile_elements = 0;
  int frame_members = 0;
  int count() const { return static_cast<int>(rows.size()); }
  bool is_pile(int k) const { return k >= 1 && k <= pile_elements; }
};
PickableMembers pickable_members(const PlotRun& run);

// The number the member is known by on the screen and in the axial file: a
// frame member at position k shows k - (pile elements), a pile element
// k + (frame members).
int shown_member_number(const PickableMembers& m, int k);

// The screen midpoint of every member (x at 2 (k - 1), y at 2 (k - 1) + 1),
// the mean of the projected positions of its nodes I and J.
void compute_member_midpoints(const PlotRun& run, const PickableMembers& m, std::span<const float> sxy,
                              std::vector<float>& midpoints);

// The first member whose midpoint lies within 20 screen units of the pick in
// x and in y; the pick is taken back through the zoom into model-view
// coordinates first. 0 when none does.
int pick_member(const DisplayState& ds, std::span<const float> midpoints, float x, float y);

// True when the moment plot behind a mode would draw nothing for the case:
// no moment data, no such case, or every moment of the case zero.
bool moment_plot_draws_nothing(const PlotRun& run, int load_case);

// An axis-parallel box of a pick panel.
struct PanelBox {
  float x1 = 0.0F, y1 = 0.0F, x2 = 0.0F, y2 = 0.0F;
  bool contains(float x, float y) const { return x > x1 && x < x2 && y > y1 && y < y2; }
};

// The box outlined in five points in RED with its text.
void draw_panel_box(toolkit::Graphics& g, const PanelBox& b, float text_x, float text_y, const std::string& text);

// "ELEMENT      FOUND" with the number in characters 9 to 12, in GREEN in
// the cleared readout box at the lower left, and the member's segment I-J in
// `colour`.
void mark_found_member(toolkit::Graphics& g, const DisplayState& ds, const PlotRun& run, const PickableMembers& m,
                       int k, std::string_view colour);

// "ELEMENT" and the number in the form I4, in an 18-character text.
std::string element_found_text(int shown, bool found);

}  // namespace zandor::post
