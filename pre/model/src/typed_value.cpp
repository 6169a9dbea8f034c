#include "zandor/pre_model/typed_value.h"

#include "zandor/deck/card_layout.h"

namespace zandor::pre_model {

double typed_value(double value) { return deck::input_value(deck::plain_real(value)); }

}  // namespace zandor::pre_model
