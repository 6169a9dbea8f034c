#pragma once
// The run's largest results: thirteen entries, each a signed value with the
// load case and pile (both from 1) where it occurred; all 0 at the start of a
// run. A candidate replaces an entry when its magnitude is strictly greater,
// keeping its sign. Values stay in the computing units.
#include <array>
#include <cmath>

namespace zandor::model {

struct ResultMaximum {
  double value = 0.0;
  int load_case = 0;
  int pile = 0;
};

enum class MaximumEntry : int {
  shear_2 = 0,
  shear_3 = 1,
  moment_2 = 2,
  moment_3 = 3,
  axial_force = 4,
  torsional_force = 5,
  axial_soil = 6,
  lateral_soil_x = 7,
  lateral_soil_y = 8,
  torsional_soil = 9,
  head_axial = 10,
  head_x = 11,
  head_y = 12,
};

struct ResultMaxima {
  std::array<ResultMaximum, 13> entries{};

  const ResultMaximum& operator[](MaximumEntry e) const { return entries[static_cast<std::size_t>(e)]; }
  void raise(MaximumEntry e, double value, int load_case, int pile) {
    ResultMaximum& m = entries[static_cast<std::size_t>(e)];
    if (std::abs(value) > std::abs(m.value)) m = {value, load_case, pile};
  }
};

}  // namespace zandor::model
