#pragma once
// The pile cap's shell properties (thickness T, modulus E, Poisson's ratio
// U) and the cap elevation. A changed elevation moves the top of the piles:
// the first pile segment takes up the difference, so the pile tips stay
// where they were.
#include "zandor/pre_model/input_writer.h"
#include "zandor/pre_model/model_data.h"
#include "zandor/toolkit/graphics.h"

namespace zandor::pre_editors {

// The cap's rule, which Save also names a cap by (input_writer.h).
using pre_model::cap_properties_valid;
// Sets the model's cap-valid flag from its cap properties.
void check_cap_properties(pre_model::PreModel& m);

// Moves the cap to elevation e: the first segment (property set 1, loaded
// into the working values) changes by the rise, as do the total pile
// length, the free length above the ground (0.0 with the cap below it) and
// the pile editing copy's own copies of them. Refused, with nothing
// changed, when the cap would drop by the first segment's whole length or
// more. Shows "Warning: first pile segment" / "length has been changed"
// when it goes ahead.
bool apply_cap_elevation(toolkit::Graphics& g, pre_model::PreModel& m, float e);

// The main menu's "Cap" form: T, E, U and the cap elevation, shown again
// with the values as typed until the properties are valid and the
// elevation is unchanged or accepted.
void edit_cap_properties(toolkit::Graphics& g, pre_model::PreModel& m);

// The cap elevation alone, asked until it is unchanged or accepted.
void enter_cap_elevation(toolkit::Graphics& g, pre_model::PreModel& m);

}  // namespace zandor::pre_editors
