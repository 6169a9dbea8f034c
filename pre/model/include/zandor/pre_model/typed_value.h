#pragma once
// A value of the model as it enters a record of the deck to be saved: the
// model holds 4-byte values, converted for the mixed form by a factor, which
// land a unit in the last place beside the value typed. The record holds the
// value typed: the fewest significant digits that read as the 4-byte value
// or a neighbour, taken as the input reader reads them (digit by digit,
// never as the nearest double), so that the file holds those digits and
// the engine reads what was typed.
#include "zandor/deck/card_layout.h"

namespace zandor::pre_model {

inline double typed_value(double value) { return deck::read_as_typed(deck::four_byte_text(value)); }

}  // namespace zandor::pre_model
