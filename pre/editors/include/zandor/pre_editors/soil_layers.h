#pragma once
// The soil layer editor: the layers' elevations, their lateral (p-y), axial
// (t-z) and torsional (T-theta) models with the values each model needs at
// the top and bottom of the layer, user-defined curves and the water table.
// Layers are picked on the soil profile, added at a picked boundary and
// deleted; they stay contiguous, and layer 1's top is the ground.
#include <array>
#include <string_view>

#include "zandor/pre_editors/curve_points.h"
#include "zandor/pre_editors/elevation_view.h"
#include "zandor/pre_model/model_data.h"
#include "zandor/toolkit/graphics.h"

namespace zandor::pre_editors {

// A user soil curve's 10 points (x the deflection, displacement or rotation;
// y the resistance) in the curve point dialog, straight to its table.
void edit_soil_curve(toolkit::Graphics& g, const pre_model::PreModel& m, std::array<float, 10>& x,
                     std::array<float, 10>& y, const CurveText& text, std::string_view question);

enum class LayerPickMode { edit = 1, water_table = 2 };
enum class LayerEnd { top = 1, bottom = 2 };

// Sets every layer's thickness to its top elevation minus its bottom one.
void layer_thicknesses(pre_model::PreModel& m);

// The layer holding a depth below the top of layer 1: from the sum of the
// thicknesses above it (included) to that sum plus its own (excluded); 0
// for none.
int layer_at_depth(const pre_model::PreModel& m, float depth);

// The boundary a depth below the ground selects for a new layer: 0 the top
// of layer 1, k the bottom of layer k, -1 none. A quarter of a layer's
// thickness next to each of its boundaries selects that boundary; above the
// ground and below the last layer, half of the nearest layer's thickness.
int find_soil_boundary(const pre_model::PreModel& m, float depth);

// A new top elevation E of layer 1 below the end of the first pile segment
// lengthens that segment (and the pile) to reach it, with a warning.
void apply_first_segment_rule(toolkit::Graphics& g, pre_model::PreModel& m, float top);

// Picks a layer on the profile and opens its editor, or turns its water
// table's display on or off.
void select_soil_layer(toolkit::Graphics& g, pre_model::PreModel& m, LayerPickMode mode);
// The layer editor until "Done". A new layer copies the first entry of each
// kind of values to the other end of the layer.
void edit_soil_layer(toolkit::Graphics& g, pre_model::PreModel& m, int layer, bool new_layer);
// The parameter forms of the layer's current model at one end.
void edit_lateral_properties(toolkit::Graphics& g, pre_model::PreModel& m, int layer, LayerEnd end);
void edit_axial_properties(toolkit::Graphics& g, pre_model::PreModel& m, int layer, LayerEnd end);
void edit_torsional_properties(toolkit::Graphics& g, pre_model::PreModel& m, int layer, LayerEnd end);
// The elevation form of a layer, with its neighbours following.
void edit_layer_elevations(toolkit::Graphics& g, pre_model::PreModel& m, int layer);
void add_soil_layer(toolkit::Graphics& g, pre_model::PreModel& m);
void delete_soil_layer(toolkit::Graphics& g, pre_model::PreModel& m);

}  // namespace zandor::pre_editors
