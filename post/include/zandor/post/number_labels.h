#pragma once
// Node markers and numbers, element numbers or the frames' property numbers,
// drawn on the model view at each redraw of the base picture.
#include <cstdint>
#include <span>

#include "zandor/post/display_state.h"
#include "zandor/post/plot_work_array.h"
#include "zandor/toolkit/graphics.h"

namespace zandor::post {

// What the labels are drawn from. screen_positions holds `nodes` rows of x then `nodes`
// of y; equations `nodes` rows of six equation numbers.
struct LabelInput {
  std::span<const float> sxy;
  int nodes = 0;
  std::span<const ElementRow> elems;
  std::span<const int> pid;
  std::int64_t equation_count = 0;
};

// In GREEN, for every node strictly inside the zoom window: a marker (size
// |node_label_size| x 0.15, x 0.6 while the node numbers are hidden) when
// mesh nodes are shown and the node has an equation; its number at the plot
// position plus the offset when node numbers are shown. In RED, unless the
// element labels are hidden, the number of every plotted element: frames and
// piles at the middle of I and J plus the offset, cap shells at the centroid
// of their nodes, springs at their node plus the offset. Returns the
// interruption flag (never set).
bool plot_numbers(toolkit::Graphics& g, const DisplayState& ds, const LabelInput& in);

// The same node part, and as element labels the property numbers of the
// pier frame members (not the connectors) at their middles plus the offset.
bool plot_numbers_alt(toolkit::Graphics& g, const DisplayState& ds, const LabelInput& in);

// Character height of a label of that size (a tenth-of-screen measure).
float label_char_height(const DisplayState& ds, float size);

}  // namespace zandor::post
