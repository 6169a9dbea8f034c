#pragma once
// The p-y multipliers' defaults by pile-row position, which the input-file
// writer and the multiplier editor both fill when the pile layout changed.
#include <array>

#include "zandor/pre_model/model_data.h"

namespace zandor::pre_model {

// The occupied positions along X (grid columns holding a present pile, plane
// 4 of PTABLE at least 1.0) and along Y (rows holding one), over the model's
// NPX x NPY grid.
std::array<int, 2> occupied_py_positions(const PreModel& m);

// Positions 1 to n of multiplier column `column` (0 X, 1 Y) filled by
// position from the lead: the lead 0.8, the one behind it 0.4, the trailing
// position 0.3 and those between 0.2; a single position 1.0. Positions
// beyond n keep their values.
void fill_py_multiplier_defaults(ModelTable<float>& pymult, int column, int n);

// For each direction whose occupied count differs from the one the defaults
// were last filled for: the count is taken and the defaults are filled.
void refresh_py_multiplier_defaults(PreModel& m, std::array<int, 2>& row_counts);

}  // namespace zandor::pre_model
