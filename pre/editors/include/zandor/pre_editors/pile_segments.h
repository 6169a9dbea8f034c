#pragma once
// The pile segment editor of the pile layout editor's "Properties" box: the
// pile in elevation under the cap with every segment, and commands to move
// the cap, add, delete and edit segments and choose the pile's design type
// (CONTROL P=: 1 linear, 2 nonlinear, 3 linear with section properties).
// Segment s is property set s, counted from the pile head down; the pile
// length is the sum of the segment lengths. The design type and the values
// being edited pass through the pile editing copy, which holds set 1 again
// when the editor is left.
#include "zandor/pre_editors/elevation_view.h"
#include "zandor/pre_model/model_data.h"
#include "zandor/toolkit/graphics.h"

namespace zandor::pre_editors {

// Segments share the property sets with the pier members, whose sets begin
// at 27.
inline constexpr int max_pile_segments = 26;

// The menu loop until " Return pile menu ". A pile without segments gets
// segment 1 of the whole pile length first.
void pile_segment_menu(toolkit::Graphics& g, pre_model::PreModel& m);

// Sums the segment lengths into the pile length (model and editing copy).
float sum_pile_segments(pre_model::PreModel& m);

// Clears the screen and draws the pile under its cap, segment by segment,
// after summing the lengths; returns the view, whose depths run down from
// the pile head.
ElevationView draw_pile_segments(toolkit::Graphics& g, pre_model::PreModel& m);

// The segment holding a depth below the pile head: its top at the sum of
// the lengths above it (included), its bottom at that plus its own length
// (excluded); 0 for none.
int segment_at_depth(const pre_model::PreModel& m, float depth);

void add_pile_segment(toolkit::Graphics& g, pre_model::PreModel& m);
void delete_pile_segment(toolkit::Graphics& g, pre_model::PreModel& m);
void pick_segment_to_edit(toolkit::Graphics& g, pre_model::PreModel& m);
void choose_pile_design_type(toolkit::Graphics& g, pre_model::PreModel& m);
// Design type 1: the linear form; 2 and 3: the nonlinear section menu.
void edit_segment_properties(toolkit::Graphics& g, pre_model::PreModel& m, int segment);
// The linear form of one segment, shown again until its values pass.
void linear_segment_properties(toolkit::Graphics& g, pre_model::PreModel& m, int segment);

}  // namespace zandor::pre_editors
