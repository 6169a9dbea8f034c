#pragma once
// A value of the model as the deck holds it for Save: the model keeps 4
// bytes, converted to the file's units where the mixed form asks, and the
// file gets the number the file gave for that place of the model, in full,
// or else what a person would have typed for it.
#include <cstddef>
#include <map>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "zandor/deck/held_key.h"

namespace zandor::pre_model {

// How the engine takes a number of the file into the model's units, in 8
// bytes: times `factor` (a length in feet: 12), or divided by it where
// `divides` (pounds per square foot to kips per square inch: 144,000).
struct FileUnit {
  double factor = 1.0;
  bool divides = false;
  double to_model(double file) const { return divides ? file / factor : file * factor; }
  double to_file(double model) const { return divides ? model * factor : model / factor; }
};

// The fewest significant digits that read as the value's 4 bytes or one of
// their neighbours, held as the input reader reads that text, so that the
// deck's writer writes those digits and the engine reads that very value:
// what a person would have typed for a value the file never gave.
double typed_value(double value);

// The same for a 4-byte value of the model written in other units: the
// fewest digits that the engine takes, through `unit`, to those 4 bytes.
double typed_value(float held, FileUnit unit);

// A value the file gave, in full and in the model's units as the engine took
// it, written in the file's units: the fewest digits that the engine takes,
// through `unit`, to that very value (in the file's own units, the value
// itself, which the deck's writer writes exactly).
double given_value(double given, FileUnit unit = {});

// What Save writes for a value of the model that holds `held`: the value the
// file gave while the model still holds the 4 bytes it read for it (a
// retrieved value, unedited, runs as the file did), else the typed value of
// `held`.
double written_value(float held, const std::optional<double>& given, FileUnit unit = {});

// The numbers a file gave for some of a record's 4-byte values, in full:
// a value typed with more digits than 4 bytes keep, or two typed values of
// one 4-byte float. Save writes such a value as given while the record
// still holds its 4 bytes (an edit that changes them writes the new value).
// Held by the value's place in the record, so that they go wherever the
// record is copied.
class HeldInFull {
 public:
  // Held against the 4 bytes `field` holds now, as read (a value converted
  // in 4 bytes may land beside the 4 bytes of the value given).
  template <class Record>
  void hold(const Record& record, const float& field, double given) {
    const std::ptrdiff_t at = place(record, field);
    for (Held& h : held_)
      if (h.at == at) {
        h = {at, given, field};
        return;
      }
    held_.push_back({at, given, field});
  }
  // The value given for `field` while it holds the 4 bytes read for it.
  template <class Record>
  std::optional<double> given(const Record& record, const float& field) const {
    const std::ptrdiff_t at = place(record, field);
    for (const Held& h : held_)
      if (h.at == at && h.read == field) return h.value;
    return std::nullopt;
  }
  // The value given for `field`, else the 4-byte value.
  template <class Record>
  double of(const Record& record, const float& field) const {
    return given(record, field).value_or(field);
  }
  // What Save writes for `field` (written_value).
  template <class Record>
  double written(const Record& record, const float& field, FileUnit unit = {}) const {
    return written_value(field, given(record, field), unit);
  }
  void clear() { held_.clear(); }

 private:
  template <class Record>
  static std::ptrdiff_t place(const Record& record, const float& field) {
    return reinterpret_cast<const char*>(&field) - reinterpret_cast<const char*>(&record);
  }
  struct Held {
    std::ptrdiff_t at = 0;
    double value = 0.0;
    float read = 0.0f;
  };
  std::vector<Held> held_;
};

// The same for the cells of the model's tables and its lone values: a value
// the file gave, in full, held by where it stands (a table or value of
// `ValuePlace`, a row and a column), in the model's units.
enum class ValuePlace {
  soil_layers,
  soil_layer_keys,  // a layer's T=, X= and Y=
  soil_tip,
  tip_curve,
  user_curves,
  pile_line,
  pile_spacings,
  py_multipliers,
  batter,
  run_control,  // the tip stiffness, the tolerance
  structure_line,  // row 0: H=, S=, W=, O=, the bearings' spacing and first place; row 1: the bearings' distances
  member_lines,    // row: the structure property number
  wall_lines,      // row 0: A=, S=, H=, G=, Q= (three); row 1 + k: layer k's T=, P= (three), G= (two)
  case_values,     // row: the column of the load-factor table, column: the case
  cap_line,        // E=, U=, T=, G=, M=, R=
  cap_cells,       // row and column: the cell's
  ground,          // the ground elevation (the first layer line's E=)
  free_height,     // F= of the pile line, held against the cap elevation it gave
};
class HeldCells {
 public:
  // Held against the 4 bytes the model read for it, `read`, where a value
  // converted in 4 bytes may land beside those of `given`.
  void hold(ValuePlace place, int row, int column, double given);
  void hold(ValuePlace place, int row, int column, double given, float read);
  // The value given for the cell while the model holds there `held`, the 4
  // bytes read for it; none otherwise.
  std::optional<double> given(ValuePlace place, int row, int column, float held) const;
  // What Save writes for the cell (written_value).
  double written(ValuePlace place, int row, int column, float held, FileUnit unit = {}) const {
    return written_value(held, given(place, row, column, held), unit);
  }
  // The value the engine runs with for the cell, in the model's units: the
  // value given while the model holds `held`, else the typed value of
  // `held` (what Save writes in the model's own units). Lengths that the
  // run sums and compares are summed and compared from these, so that
  // Zandor_gen decides a tie as the run does.
  double run_value(ValuePlace place, int row, int column, float held) const {
    return given(place, row, column, held).value_or(typed_value(static_cast<double>(held)));
  }
  void clear() { cells_.clear(); }

 private:
  struct Cell {
    double value = 0.0;
    float read = 0.0f;
  };
  using Where = std::tuple<ValuePlace, int, int>;
  // Ordered: a large group's batter or cap cells are thousands of cells.
  std::map<Where, Cell> cells_;
};

// A key the saved file gives.
template <class T>
deck::Key<T> given(T value) {
  deck::Key<T> key;
  key.value = std::move(value);
  return key;
}

}  // namespace zandor::pre_model
