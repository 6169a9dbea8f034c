#include "zandor/pre_model/typed_value.h"

#include "zandor/deck/card_layout.h"

namespace zandor::pre_model {

// Not the value strtod or a literal gives the text: the reader builds a
// number digit by digit, and a held value it would not read back again is
// written as a quotient.
double typed_value(double value) { return deck::reader_value(deck::four_byte_text(value)); }

}  // namespace zandor::pre_model
