#pragma once
// New: a fresh pile group under its cap from three short dialogues (the
// pile grid, the pile length, the cap), with every option reset that a new
// model must not inherit. The main menu then stores the working properties
// as set 1, generates and draws.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "zandor/pre_model/model_data.h"
#include "zandor/toolkit/graphics.h"

namespace zandor::pre_editors {

// The grid positions (column, row, from 1) New leaves without a pile,
// columns outer, rows inner: none when both counts are below 5, else every
// position outside the central block (3 positions of an odd count, 2 of an
// even one, per direction).
std::vector<std::pair<std::int32_t, std::int32_t>> missing_outside_centre(std::int32_t npx, std::int32_t npy);

// A typed count cut toward zero; a value beyond any grid comes back as
// something the count checks refuse.
std::int32_t count_toward_zero(float typed);

// Asks "Begin New Structure," over an existing model (false, with nothing
// changed, on "No "), then runs the grid, pile and cap dialogues and resets
// the model. True when a new model was set up. Both p-y multiplier row
// counts come back 0, so their defaults are filled again.
bool new_structure(toolkit::Graphics& g, pre_model::PreModel& m, std::array<int, 2>& py_multiplier_row_counts);

}  // namespace zandor::pre_editors
