#pragma once
// The soil behind a retaining wall: a stack of layers standing on the pile
// cap (layer 1 lowest), each with its thickness and soil values, and the
// wall-wide values (earth-pressure kind, wall angle, ground slope, water,
// surcharge). Drawn in an elevation of cap, wall and layers, in which the
// user adds, removes and edits layers by picking.
//
// RWDATA row k - 1 is layer k; its columns (from 1): 1 cohesion, 2 friction
// angle of the soil, 3 friction angle between wall and soil, 4 unit weight,
// 5 saturated unit weight, 6 thickness, 7 number of sub-layers.
#include "zandor/deck/soil_domains.h"
#include "zandor/pre_editors/elevation_view.h"
#include "zandor/pre_model/model_data.h"
#include "zandor/toolkit/graphics.h"

namespace zandor::pre_editors {

// As many layers as the run takes behind a wall.
inline constexpr int max_wall_layers = deck::most_wall_layers;

// The Soil Layers box of the retaining-wall menu. Refused while the wall
// has no height; a wall without layers gets layer 1 first.
void retaining_wall_soil_menu(toolkit::Graphics& g, pre_model::PreModel& m);

// Clears the screen and draws cap, wall and layers; the view it drew with
// (heights above the cap's bottom are drawn as depths below 0).
ElevationView draw_wall_soil_view(toolkit::Graphics& g, const pre_model::PreModel& m);

// The height above the cap's bottom at a screen height of the wall view.
float wall_height_at(const ElevationView& v, float screen_y);

// The boundary nearest a pick at `height` (0 the cap's top, k the top of
// layer k), within a quarter of the adjacent layer's thickness (half of
// layer 1 below the cap's top); -1 for none.
int find_wall_boundary(const pre_model::PreModel& m, float height);
// The layer (from 1) whose extent holds the height; 0 for none.
int wall_layer_at(const pre_model::PreModel& m, float height);

// Inserts a copy of layer p + 1 (of the top layer when p is the top
// boundary) as layer p + 1, the layers above moving up; removes layer k,
// the layers above moving down.
void insert_wall_layer(pre_model::PreModel& m, int boundary);
void remove_wall_layer(pre_model::PreModel& m, int layer);

// The editor of one layer: thickness, data kind, values.
void edit_wall_layer(toolkit::Graphics& g, pre_model::PreModel& m, int layer);
// The value form of one layer: soil values (data type 1) or the pressures
// at its top and bottom (2).
void wall_layer_properties(toolkit::Graphics& g, pre_model::PreModel& m, int layer, int data_type);
// The wall-wide values.
void wall_parameters_form(toolkit::Graphics& g, pre_model::PreModel& m);

// One layer's area between two heights at the wall face (the upper edge may
// rise toward the right by `rise`), filled, then hatched, in its colour.
void wall_layer_fill(toolkit::Graphics& g, const ElevationView& v, float face_x, float lower, float upper, float rise,
                     int layer);
void wall_layer_hatch(toolkit::Graphics& g, const ElevationView& v, float face_x, float lower, float upper, int layer);

}  // namespace zandor::pre_editors
