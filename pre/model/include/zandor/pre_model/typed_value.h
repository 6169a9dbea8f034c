#pragma once
// A value of the model as the deck holds it for Save: the model keeps 4
// bytes, converted to the file's units where the mixed form asks, and the
// file gets what a person would have typed for it.
namespace zandor::pre_model {

// The fewest significant digits that read as the value's 4 bytes or one of
// their neighbours (a value converted between unit systems lands a unit in
// the last place beside the one typed), held as the input reader reads that
// text, so that the deck's writer writes those digits and the engine reads
// that very value.
double typed_value(double value);

}  // namespace zandor::pre_model
