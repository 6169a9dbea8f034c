#pragma once
// The cap contour plots: every shown cap shell cut into n x n cells
// (n = contour_regions), each filled in the band of the value at its centre,
// interpolated with the shell's shape functions from its eight edge nodes;
// and the legend of the bands with its labels, delta texts and caption.
//
// Interpolation nodes (natural coordinates): 1 (+1, +1), 2 (-1, +1),
// 3 (-1, -1), 4 (+1, -1), 5 (0, +1), 6 (-1, 0), 7 (0, -1), 8 (+1, 0), 9 the
// centre, unused here. The edge slots P1 .. P8 of a row (words 2 to 9 from 0)
// give node 1 P5, 2 P7, 3 P1, 4 P3, 5 P6, 6 P8, 7 P2, 8 P4. Band k (from 1)
// holds the values from level k + 1 up to level k; a value on a level takes
// the band above it, a value above level 1 band 1, one below the last used
// level (contour_colours) the last band.
#include <array>
#include <string>
#include <span>
#include <string_view>
#include <vector>

#include "zandor/post/display_state.h"
#include "zandor/post/plot_work_array.h"
#include "zandor/toolkit/graphics.h"

namespace zandor::post {

// The edge slot (1 .. 8) that gives each interpolation node 1 .. 8.
inline constexpr std::array<int, 8> kContourNodeSlot{5, 7, 1, 3, 6, 8, 2, 4};

// One-dimensional factor g(x, node): (1 - x)/2 for node -1, 1 - x^2 for 0,
// (1 + x)/2 for +1.
double shape_factor(double x, int node);

// The nine shape functions h(1 .. 9) (index 0 .. 8) at (xi, eta) for a node
// list of nine node numbers (0: node absent); the engine's shell functions.
std::array<double, 9> shell_shape_functions(double xi, double eta, std::span<const int, 9> nodes);

// The band (1 .. contour_colours) of a value in `contour_levels`.
int contour_band(const DisplayState& ds, float value);

// Palette index of band k: trunc((k - 1) m / c + 1) with m =
// max_contour_colours and c = contour_colours, at least 1, stepping over
// index 248 and at most m, then past the indices texts and lines keep
// (band_palette_index).
int contour_band_colour(const DisplayState& ds, int band);

struct PlotPoint {
  float x = 0.0F;
  float y = 0.0F;
};

// The polygon's part inside the zoom window (Sutherland-Hodgman, so either
// orientation closes over the right corners), in plot units
// ((x - x_min) zoom_scale, (y - y_min) zoom_scale); empty when nothing of it
// lies inside.
std::vector<PlotPoint> clip_polygon_to_window(const toolkit::ModelViewState& view, std::span<const PlotPoint> polygon);

// Fills one cell in its band's colour: clipped to the window when zoomed
// in, else its first ten vertices as they are; nothing below three vertices.
void fill_contour_polygon(toolkit::Graphics& g, const DisplayState& ds, std::span<const PlotPoint> polygon, int band);

// The piles, the cells of every shown shell row (ElementRow::is_shell) over
// them and the shells' edges (plot_piles_under_contour, plot_cap_outline);
// node values one per node (node k at index k - 1), then the legend with
// the caption.
void plot_displacement_contours(toolkit::Graphics& g, const DisplayState& ds, std::span<const float> sxy, int nodes,
                                std::span<const ElementRow> elems, std::span<const float> node_values,
                                std::string_view caption);

// As the displacement plot with eight values per cap shell row, slot after
// slot, the position advancing by eight for every such row, shown or hidden;
// rows past the end of the values are not drawn.
void plot_stress_contours(toolkit::Graphics& g, const DisplayState& ds, std::span<const float> sxy, int nodes,
                          std::span<const ElementRow> elems, std::span<const float> element_values,
                          std::string_view caption);

// A contour's caption: the selection's label without its padding and the
// unit its values are in ("Plate - Mx (Kip-in per in)").
std::string contour_caption(std::string_view label, std::string_view unit);

// The zero index of the legend: 0 when level 1 is not above zero, else the
// first level j from 2 exactly 0, else contour_colours.
int contour_zero_index(const DisplayState& ds);

// The colour bar of the bands (the highest at the right), the labels (all
// five when the levels do not change sign, else the end ones and "0" at the
// zero level), the delta texts, the caption (in a smaller font where it
// would pass the legend area), the axis and the ticks.
void draw_contour_legend(toolkit::Graphics& g, const DisplayState& ds, std::string_view caption);

}  // namespace zandor::post
