#pragma once
// The main menu's Soil box: the soil profile with the soil-wide values (cap
// elevation, load cycles of cyclic p-y curves, group axial efficiency), the
// soil option, the pile-tip model, the layer commands, the p-y multipliers,
// the water-table display and the soil comment lines.
#include <array>

#include "zandor/pre_editors/soil_layers.h"
#include "zandor/pre_model/model_data.h"
#include "zandor/toolkit/graphics.h"

namespace zandor::pre_editors {

// What the soil editors work on: the window, the model and the p-y
// multiplier row counts of the main menu.
struct SoilEditing {
  toolkit::Graphics& g;
  pre_model::PreModel& m;
  std::array<int, 2>& py_row_counts;
};

// The soil menu until "Main Menu"; true when the cap elevation was entered.
bool soil_menu(SoilEditing& s);

// The soil option choice; returns the button (4 = cancel, nothing changed).
// "PY Multpliers" opens the multiplier editor, "PY Mult = 1" sets the
// multipliers of the grid's rows to 1.0, "No Soil" removes the layers, asks
// the tip spring and takes the ground at 0.0.
int choose_soil_option(SoilEditing& s);

// The pile-tip model: from a soil model (with its values or a user curve),
// an axial spring or springs in all six directions.
void tip_model_menu(SoilEditing& s);

// The label of a tip soil type (1 to 5), 21 characters.
const std::string& tip_soil_label(int type);

}  // namespace zandor::pre_editors
