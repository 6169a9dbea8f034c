#pragma once
// The model view: the whole generated model (piles, cap, pier, extra
// members, loads, springs, bearing pads) projected with the view matrix,
// fitted into the plot area left of the menu column and drawn from scratch.
//
// Coordinates. Model points (x, y, z) are projected by rows 1 and 2 of the
// view matrix V (3 x 3 by columns, V(i, j) at [i + 3 j] from 0) into plot
// coordinates, which the fit scales into the 950 x 950 world of the screen.
// The zoom maps a plot point (x, y) to the display point
// ((x - xmin) f, (y - ymin) f) with (xmin, ymin) the plot window's lower
// corner and f the zoom scale; with no zoom the two coincide. SXYZ holds the
// fitted plot coordinates of every node for the node picks.
//
// Sizes. Label sizes are tenths of the screen height (0.13 gives the screen
// layout's text height, 0.013 H); a node marker takes 0.15 of the node
// label size in the toolkit's marker units.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "zandor/platform/platform.h"
#include "zandor/pre_model/model_table.h"
#include "zandor/pre_model/model_data.h"
#include "zandor/toolkit/graphics.h"
#include "zandor/toolkit/screen_layout.h"

namespace zandor::pre_editors {

using pre_model::ModelTable;

struct ScreenPoint {
  float x = 0.0f;
  float y = 0.0f;
};

// Element kinds of ELEM column 0.
enum class ElementKind : std::int32_t { pile = 1, connector = 2, pier_member = 3, cap_shell = 4, extra_member = 5 };

// What the fit applied: plot x = x origin + scale x projected x, plot y =
// y origin + y scale x projected y.
struct PlotFit {
  float scale = 1.0f;
  float y_scale = 1.0f;
  float x_origin = 0.0f;
  float y_origin = 0.0f;
};

// Redraws the model view: clears the screen and, when a model exists,
// projects and fits its nodes, draws the stamp, node markers and numbers,
// elements, element numbers, the loads of the current case, spring and
// bearing markers, the axes triad and the stamp again. `bearing_nodes` are
// the nodes carrying bearings.
void plot_model(toolkit::Graphics& g, toolkit::PlotView& plot, pre_model::PreModel& model,
                std::span<const std::int32_t> bearing_nodes = {});

// SXYZ of nodes 1 to node_count: rows 1 and 2 of the view matrix applied to
// XYZ, in 4-byte reals.
void project_model_nodes(const toolkit::ModelViewState& view, const ModelTable<float>& xyz, ModelTable<float>& sxyz,
                         std::int32_t node_count);

// Fits SXYZ in place into the square of `fill_fraction` of the world height
// from a margin of `margin_fraction` of it, at one scale on the screen's
// pixels: `y_per_x` (world_y_per_x of the screen) world units along y span
// as many pixels as one along x, so y is scaled by that much more than x.
// The model fills the square in one direction and is centred in the other.
// A range of exactly 0 counts as 1.0.
PlotFit set_plot_window(ModelTable<float>& sxyz, std::int32_t node_count, const toolkit::PlotLayout& layout,
                        float world_height, float y_per_x = 1.0f);

// A plot point on the display, after the zoom.
ScreenPoint to_display(const toolkit::ModelViewState& view, float x, float y);

// One marker per node with a free degree of freedom; the numbers of nodes
// 1 to last_structure_node when structure numbers are shown, of the later
// ones when pile numbers are shown, for nodes strictly inside the window.
void plot_node_markers(toolkit::Graphics& g, const toolkit::PlotView& plot, const ModelTable<float>& sxyz,
                       std::int32_t node_count, const ModelTable<std::int32_t>& id, std::int32_t last_structure_node);

void plot_elements(toolkit::Graphics& g, const toolkit::PlotView& plot, const ModelTable<float>& sxyz,
                   const ModelTable<std::int32_t>& elem, std::int32_t element_count);

void plot_element_numbers(toolkit::Graphics& g, const toolkit::PlotView& plot, const ModelTable<float>& sxyz,
                          const ModelTable<std::int32_t>& elem, std::int32_t element_count);

// Arrows of the six load components of each node, the tip at the node.
void plot_load_arrows(toolkit::Graphics& g, const toolkit::PlotView& plot, const ModelTable<float>& sxyz,
                      std::int32_t node_count, const ModelTable<float>& load);

// Mean SXYZ of the nonzero entries of a node list (node numbers by absolute
// value); (0, 0) for a list without nodes.
ScreenPoint element_centroid(const ModelTable<float>& sxyz, std::span<const std::int32_t> nodes);

// Both ends moved toward the centre: c becomes c + factor (centre - c).
void shrink_segment(ScreenPoint& a, ScreenPoint& b, ScreenPoint centre, float factor);

// Rows 1 and 2 of the view matrix applied to a model vector, unscaled.
ScreenPoint project_vector(const toolkit::ModelViewState& view, float vx, float vy, float vz);

// The view symbol in the axes box of the screen layout.
void draw_axes_triad(toolkit::Graphics& g, const toolkit::ModelViewState& view);
// The model axes X, Y, Z from (x0, y0), each `length` long before projection,
// in colour classes 1, 2 and 3 with their letters.
void draw_view_axes(toolkit::Graphics& g, const toolkit::ModelViewState& view, float x0, float y0, float length);

// The 43-character stamp: the file name without its directory (as much of
// it as leaves room for the date), one blank, then the date as I2 "/" I2 "/"
// I4 (day, month, year).
std::string stamp_text(std::string_view file_name, const platform::LocalDateTime& now);
// Where the stamp goes on the screen.
ScreenPoint stamp_position(float world_width, float world_height);
// The stamp at its place in the base colour, at the layout's text height.
void stamp_date_and_file(toolkit::Graphics& g, std::string_view file_name);

// A filled square of half-size `half` (world units) at a display point.
void draw_point_marker(toolkit::Graphics& g, float x, float y, float half, int palette_index);

// Marks every node that has a spring: all nodes in column-analysis mode,
// else the cap and pier nodes. Recounts the springs into the model's count.
void plot_spring_markers(toolkit::Graphics& g, const toolkit::ModelViewState& view, pre_model::PreModel& model);

// Marks the given bearing nodes.
void mark_node_list(toolkit::Graphics& g, const toolkit::ModelViewState& view, const ModelTable<float>& sxyz,
                    std::span<const std::int32_t> nodes);

// The colour classes of the markers.
inline constexpr int spring_marker_class = 4;
inline constexpr int bearing_marker_class = 3;
// Half-size of spring and bearing markers, as a fraction of the screen width.
inline constexpr float point_marker_half_size = 0.004f;

}  // namespace zandor::pre_editors
