#pragma once
// A value of the model as the deck holds it for Save: the model keeps 4
// bytes, converted to the file's units where the mixed form asks, and the
// file gets what a person would have typed for it.
#include <utility>
#include <vector>

#include "zandor/deck/held_key.h"

namespace zandor::pre_model {

// The fewest significant digits that read as the value's 4 bytes or one of
// their neighbours (a value converted between unit systems lands a unit in
// the last place beside the one typed), held as the input reader reads that
// text, so that the deck's writer writes those digits and the engine reads
// that very value.
double typed_value(double value);

// A key the saved file gives.
template <class T>
deck::Key<T> given(T value) {
  deck::Key<T> key;
  key.value = std::move(value);
  return key;
}

// A real key and a key's reals, as typed.
inline deck::Key<double> typed_key(double value) { return given(typed_value(value)); }
template <class Values>
deck::Key<std::vector<double>> typed_keys(const Values& values) {
  std::vector<double> typed;
  for (const auto v : values) typed.push_back(typed_value(static_cast<double>(v)));
  return given(std::move(typed));
}

}  // namespace zandor::pre_model
