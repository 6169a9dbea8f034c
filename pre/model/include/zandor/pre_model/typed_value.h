#pragma once
// A value of the model as the deck holds it for Save: the model keeps 4
// bytes, converted to the file's units where the mixed form asks, and the
// file gets the number it was read from, or else what a person would have
// typed for it.
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "zandor/deck/held_key.h"

namespace zandor::pre_model {

// The numbers of a file as the input reader reads them, so that a value of
// the model that is one of them in 4 bytes is saved as that very number: a
// model retrieved and saved unedited analyses as the file, and saves again
// byte for byte.
class ReadNumbers {
 public:
  ReadNumbers() = default;
  // Every number that stands in the text (a run of digits, signs, points
  // and exponent letters the reader takes for a number).
  explicit ReadNumbers(std::string_view text);
  // The number read whose 4 bytes are those of `value` or one of their
  // neighbours (a value converted between unit systems lands a unit in the
  // last place beside the one read), the nearest of them; none otherwise.
  const double* as_read(double value) const;
  // A value the reader derives from the file's numbers as the engine does
  // (a diameter of the same area, a slope of a run per 12, a carried bar's
  // area shared out): saved as that very value, so that the saved file runs
  // on it as the file did.
  void add(double value);

 private:
  std::vector<double> sorted_;
};

// For its lifetime, typed_value gives the numbers of `numbers` back as read
// (one Save of the model that holds them).
class SavedAsRead {
 public:
  explicit SavedAsRead(const ReadNumbers& numbers);
  ~SavedAsRead();
  SavedAsRead(const SavedAsRead&) = delete;
  SavedAsRead& operator=(const SavedAsRead&) = delete;

 private:
  const ReadNumbers* outer_;
};

// The number read that the value stands for while a Save keeps them;
// otherwise the fewest significant digits that read as the value's 4 bytes
// or one of their neighbours, held as the input reader reads that text, so
// that the deck's writer writes those digits and the engine reads that very
// value.
double typed_value(double value);

// The numbers a file gave for some of a record's 4-byte values, in full:
// a value typed with more digits than 4 bytes keep, or two typed values of
// one 4-byte float. Save writes such a value as given while the record
// still holds its 4 bytes (an edit that changes them writes the new value).
// Held by the value's place in the record, so that they go wherever the
// record is copied.
class HeldInFull {
 public:
  template <class Record>
  void hold(const Record& record, const float& field, double given) {
    const std::ptrdiff_t at = place(record, field);
    for (auto& [p, v] : held_)
      if (p == at) {
        v = given;
        return;
      }
    held_.emplace_back(at, given);
  }
  // The value given for `field`, else the 4-byte value.
  template <class Record>
  double of(const Record& record, const float& field) const {
    const std::ptrdiff_t at = place(record, field);
    for (const auto& [p, v] : held_)
      if (p == at && static_cast<float>(v) == field) return v;
    return field;
  }
  void clear() { held_.clear(); }

 private:
  template <class Record>
  static std::ptrdiff_t place(const Record& record, const float& field) {
    return reinterpret_cast<const char*>(&field) - reinterpret_cast<const char*>(&record);
  }
  std::vector<std::pair<std::ptrdiff_t, double>> held_;
};

// The same for the cells of the model's tables and its lone values: a value
// the file gave, in full, held by where it stands (a table or value of
// `ValuePlace`, a row and a column), in the model's units.
enum class ValuePlace {
  soil_layers,
  soil_tip,
  tip_curve,
  user_curves,
  pile_line,
  pile_spacings,
  py_multipliers,
  structure_line,
  member_lines  // a row per structure property number less one
};
class HeldCells {
 public:
  void hold(ValuePlace place, int row, int column, double given);
  // The value given for the cell while it still holds `held`, its 4 bytes;
  // else `held`.
  double of(ValuePlace place, int row, int column, float held) const;
  // Whether the value the cell gave is held and still has those 4 bytes.
  bool holds(ValuePlace place, int row, int column, float held) const;
  void clear() { cells_.clear(); }

 private:
  struct Cell {
    ValuePlace place;
    int row = 0;
    int column = 0;
    double value = 0.0;
  };
  const Cell* find(ValuePlace place, int row, int column) const;
  std::vector<Cell> cells_;
};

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
