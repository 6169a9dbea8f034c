#pragma once
// The p-y multipliers' defaults by pile-row position, which the input-file
// writer and the multiplier editor both fill when the pile layout changed.
#include <array>
#include <vector>

#include "zandor/pre_model/model_data.h"

namespace zandor::pre_model {

// The occupied positions along X (grid columns holding a pile) and along Y
// (rows holding one), from the model's NPX x NPY grid and its missing
// positions, as the run counts the rows whose p-y multipliers it reads (the
// pile editor's working table may hold an edit given up).
std::array<int, 2> occupied_py_positions(const PreModel& m);

// The missing pile positions as (X, Y) pairs from 1, as the MISSING section
// gives them.
std::vector<int> missing_pile_positions(const PreModel& m);

// Positions 1 to n of multiplier column `column` (0 X, 1 Y) filled by
// position from the lead: the lead 0.8, the one behind it 0.4, the trailing
// position 0.3 and those between 0.2; a single position 1.0. Positions
// beyond n keep their values.
void fill_py_multiplier_defaults(ModelTable<float>& pymult, int column, int n);

// For each direction whose occupied count differs from the one the defaults
// were last filled for: the count is taken and the defaults are filled.
void refresh_py_multiplier_defaults(PreModel& m, std::array<int, 2>& row_counts);

}  // namespace zandor::pre_model
