#pragma once
// How a value the model holds in 4 bytes enters the deck: as the user typed
// it. The model's value (already multiplied into the form being saved) is
// taken to the fewest significant digits that read as that 4-byte value or a
// neighbour, and held as the input reader reads that text, so that the
// deck's writer puts it on the card in its layout field and a saved file
// reads back as the deck.

namespace zandor::pre_model {

double typed_value(double value);

}  // namespace zandor::pre_model
