/*
 * Turns values the model holds into the numbers written to the input file, so that reading a value
 * back gives the held value again. When a file unit scales the value, a plain text of the
 * converted number is searched for whose conversion back to model units matches the held value; if
 * no text matches, the plainly converted number is used. HeldCells remembers the double a user
 * gave for a cell, together with the float that was read from it. That double is used only while
 * the cell still holds that float.
 */
#include "zandor/pre_model/typed_value.h"

#include <cmath>
#include <string>
#include <vector>

#include "zandor/deck/card_layout.h"

namespace zandor::pre_model {

double typed_value(double value) { return deck::input_value(deck::plain_real(value)); }

double typed_value(float held, FileUnit unit) {
  if (unit.factor == 1.0) return typed_value(static_cast<double>(held));
  const std::string text =
      deck::plain_real_where(unit.to_file(held), [&](double read) { return static_cast<float>(unit.to_model(read)) == held; });
  // An empty text means no candidate converted back to the held float, so the plain conversion is
  // written instead.
  return text.empty() ? typed_value(unit.to_file(held)) : deck::input_value(text);
}

double given_value(double given, FileUnit unit) {
  // Unscaled values and non-finite values (NaN or infinity) are returned as given, without any
  // search.
  if (unit.factor == 1.0 || !std::isfinite(given)) return given;
  const std::string text = deck::plain_real_where(unit.to_file(given), [&](double read) { return unit.to_model(read) == given; });
  return text.empty() ? unit.to_file(given) : deck::input_value(text);
}

double written_value(float held, const std::optional<double>& given, FileUnit unit) {
  return given ? given_value(*given, unit) : typed_value(held, unit);
}

void HeldCells::hold(ValuePlace place, int row, int column, double given) {
  // Without a separate read value, the given double rounded to float counts as what was read.
  hold(place, row, column, given, static_cast<float>(given));
}

void HeldCells::hold(ValuePlace place, int row, int column, double given, float read) {
  cells_[{place, row, column}] = {given, read};
}

std::optional<double> HeldCells::given(ValuePlace place, int row, int column, float held) const {
  const auto at = cells_.find({place, row, column});
  // If the cell's float has changed since it was read, the stored double no longer applies and
  // nullopt is returned, so the held float is written instead.
  if (at == cells_.end() || at->second.read != held) return std::nullopt;
  return at->second.value;
}

}  // namespace zandor::pre_model
