#pragma once
// The soil profile: an elevation of the pile cap, the soil layers with their
// elevations and water tables, and one pile, drawn by the soil menu and the
// layer editors. Depths are measured down from the top of layer 1 (from
// elevation 0.0 under the "no soil" option).
#include <string>
#include <vector>

#include "zandor/pre_editors/elevation_view.h"
#include "zandor/pre_model/model_data.h"
#include "zandor/toolkit/graphics.h"

namespace zandor::pre_editors {

// PYDATA seen as layers: layer k (from 1) keeps its values at the top in row
// 2k - 1 and at the bottom in row 2k; columns count from 1 as the input file
// lists them. Column 10 of the top row is the thickness, columns 15 and 16
// of the bottom row the top and bottom elevations, column 19 the water-table
// elevation (top row) and its display flag (bottom row). Over a const table
// the values are read only.
template <class Table>
struct LayerRows {
  Table& py;
  auto& top(int k, int column) const { return py(2 * k - 2, column - 1); }
  auto& bottom(int k, int column) const { return py(2 * k - 1, column - 1); }
  auto& top_elevation(int k) const { return bottom(k, 15); }
  auto& bottom_elevation(int k) const { return bottom(k, 16); }
  auto& thickness(int k) const { return top(k, 10); }
};
template <class Table>
LayerRows(Table&) -> LayerRows<Table>;

// The three plot colours that layers and segments cycle through, with their
// hatch angles, and the outline colour of the cap and pile boxes.
inline constexpr int elevation_colours[3] = {1, 2, 3};
inline constexpr float elevation_hatch_angles[3] = {45.0f, 60.0f, 30.0f};
inline constexpr int elevation_outline_colour = 0;

// One text the profile wrote: where, and in which colour code.
struct ProfileText {
  std::string text;
  float x = 0.0f, y = 0.0f;
  int colour = 0;
};

// What plot_soil_profile drew, for the picks that follow and for checks.
struct SoilProfileDrawing {
  ElevationView view;
  int layer_boxes = 0;
  std::vector<float> water_lines;  // screen y of each water-table line
  std::vector<ProfileText> texts;
};

// The view of the profile without drawing it: the area, the vertical range
// (cap top or layer 1's top down to the pile tip or the last layer's bottom;
// cap thickness plus pile length without layers) fitted to its height, the
// pile axis at 0.35 of its width.
ElevationView soil_profile_view(const toolkit::Graphics& g, const pre_model::PreModel& m);

// Clears the screen and draws the profile; the pile is as wide as the
// current properties' width.
SoilProfileDrawing plot_soil_profile(toolkit::Graphics& g, const pre_model::PreModel& m);

}  // namespace zandor::pre_editors
