/*
 * Draws the node and element number labels of the model plot. Node positions come in one flat
 * array, the x values of every node followed by their y values, and equation numbers come in six
 * blocks of one entry per node. plot_numbers first draws node markers and numbers, then labels
 * each visible element at a point chosen by its kind. plot_numbers_alt draws the same node part
 * but labels only frames, using their property instead of their number. Both skip the element pass
 * when the element label size is negative, and both return false on every path.
 */
#include "zandor/post/number_labels.h"

#include <cmath>

#include "zandor/post/model_plots.h"
#include "zandor/post/post_drawing.h"

namespace zandor::post {

namespace {

// Node numbers in element rows are 1-based. A row naming 0, or a number past the node count, is
// skipped rather than read outside sxy.
bool valid_node(int n, int nodes) { return n >= 1 && n <= nodes; }

float node_x(const LabelInput& in, int n) { return in.sxy[static_cast<std::size_t>(n - 1)]; }
// The y values sit `nodes` entries after the x values: with 10 nodes, node 3 reads x from sxy[2]
// and y from sxy[12].
float node_y(const LabelInput& in, int n) { return in.sxy[static_cast<std::size_t>(n - 1 + in.nodes)]; }

// Unlike node_x and node_y, this takes a 0-based node index. It scans the six entries node +
// nodes*j and is true when any of them lies in 1..equation_count; entries outside that range do
// not count.
bool has_equation(const LabelInput& in, int node) {
  for (int j = 0; j < 6; ++j) {
    const int e = in.pid[static_cast<std::size_t>(node + in.nodes * j)];
    if (e >= 1 && e <= in.equation_count) return true;
  }
  return false;
}

void draw_node_part(toolkit::Graphics& g, const DisplayState& ds, const LabelInput& in) {
  set_colour_by_name(g, "GREEN");
  const bool numbers = ds.node_label_size >= 0.0F;
  // A negative node label size turns the numbers off but still sizes the markers by its magnitude,
  // at 0.6 of the numbered size. For example, -2 gives 2*0.15*0.6 = 0.18.
  const float marker = std::fabs(ds.node_label_size) * 0.15F * (numbers ? 1.0F : 0.6F);
  // The offset is divided by the zoom scale, so it shrinks on the plot as the zoom scale grows.
  const float offset = ds.label_offset / ds.zoom.zoom_scale;
  if (numbers) toolkit::set_char_height(g, label_char_height(ds, ds.node_label_size));
  for (int n = 0; n < in.nodes; ++n) {
    const float x = in.sxy[static_cast<std::size_t>(n)];
    const float y = in.sxy[static_cast<std::size_t>(n + in.nodes)];
    if (!inside_zoom(ds, x, y)) continue;
    const float px = plot_x(ds, x), py = plot_y(ds, y);
    // A marker is drawn only when show_mesh_nodes is exactly 1 and the node has at least one
    // equation in range.
    if (ds.show_mesh_nodes == 1 && has_equation(in, n)) draw_markers(g, px, py, marker);
    // The label is n + 1 because the loop index is 0-based and node numbers are 1-based.
    if (numbers) post_draw_int_label(g, px + offset, py + offset, static_cast<float>(n + 1));
  }
}

// Draws `value` at a model-view point when it lies inside the window.
void label_at(toolkit::Graphics& g, const DisplayState& ds, float x, float y, float offset, int value) {
  if (!inside_zoom(ds, x, y)) return;
  post_draw_int_label(g, plot_x(ds, x) + offset, plot_y(ds, y) + offset, static_cast<float>(value));
}

// Returns false for a negative element label size, which makes both callers return before the
// element pass. A size of exactly zero still sets RED but leaves the character height as it was.
bool start_element_labels(toolkit::Graphics& g, const DisplayState& ds) {
  if (ds.element_label_size < 0.0F) return false;
  set_colour_by_name(g, "RED");
  if (ds.element_label_size > 0.0F) toolkit::set_char_height(g, label_char_height(ds, ds.element_label_size));
  return true;
}

}  // namespace

// For example, size 1 with a world height of 1000 gives a character height of 83.75.
float label_char_height(const DisplayState& ds, float size) { return size * 0.08375F * ds.world_height; }

bool plot_numbers(toolkit::Graphics& g, const DisplayState& ds, const LabelInput& in) {
  draw_node_part(g, ds, in);
  if (!start_element_labels(g, ds)) return false;
  const float offset = ds.label_offset / ds.zoom.zoom_scale;
  for (const ElementRow& row : in.elems) {
    if (row.hidden()) continue;
    const int i = row.node_i();
    const int j = row.node_j();
    if (row.is_member()) {
      if (!valid_node(i, in.nodes) || !valid_node(j, in.nodes)) continue;
      // A member is labelled at the midpoint of its two end nodes, and only when both end nodes
      // are valid.
      label_at(g, ds, 0.5F * (node_x(in, i) + node_x(in, j)), 0.5F * (node_y(in, i) + node_y(in, j)), offset,
               row.number);
    } else if (row.is_shell() || row.kind == ElementKind::extended) {
      // Shells and extended elements are labelled without the offset, at the centroid
      // post_element_centroid returns. When that returns nothing, the row gets no label.
      const auto c = post_element_centroid(in.sxy, in.nodes, row, 8);
      if (c) label_at(g, ds, c->x, c->y, 0.0F, row.number);
    } else if (row.kind == ElementKind::spring) {
      if (!valid_node(i, in.nodes)) continue;
      // A spring is labelled at its first node.
      label_at(g, ds, node_x(in, i), node_y(in, i), offset, row.number);
    }
  }
  // Rows of any other kind are passed over without a label.
  return false;
}

bool plot_numbers_alt(toolkit::Graphics& g, const DisplayState& ds, const LabelInput& in) {
  draw_node_part(g, ds, in);
  if (!start_element_labels(g, ds)) return false;
  const float offset = ds.label_offset / ds.zoom.zoom_scale;
  for (const ElementRow& row : in.elems) {
    // Only visible frame rows are labelled here; every other kind is skipped.
    if (row.hidden() || row.kind != ElementKind::frame) continue;
    const int i = row.node_i();
    const int j = row.node_j();
    if (!valid_node(i, in.nodes) || !valid_node(j, in.nodes)) continue;
    // The label shows the row's property value, not its element number.
    label_at(g, ds, 0.5F * (node_x(in, i) + node_x(in, j)), 0.5F * (node_y(in, i) + node_y(in, j)), offset,
             row.property());
  }
  return false;
}

}  // namespace zandor::post
