#pragma once
// The retaining-wall input that follows the structure line and the member
// property groups: earth-pressure and surcharge controls, the wall and its
// backfill layers (the generation's WallBackfill), and the wall load's factor
// in every load case.
//
// Elevations are measured upward from the pile cap (the wall base, z = 0);
// layers are held bottom first, layer k spanning [lower, upper]. Angles are
// degrees. `RetainingWallInput` holds the values as the input gives them (what
// the echo prints); `RetainingWall` holds them in the run's internal units
// (driver::wall_in_analysis_units converts units option 3 input).
#include <vector>

#include "zandor/generation/wall_stem.h"

namespace zandor::model {

using generation::EarthPressureOption;
using generation::SurchargeKind;
using generation::WallLayer;

inline constexpr int max_wall_layers = 60;
// Elements of one backfill layer; far beyond any wall model, low enough that
// the wall points of every layer fit in memory.
inline constexpr int max_wall_sublayers = 1000;

struct RetainingWall : generation::WallBackfill {
  std::vector<double> load_factors;  // per load case, sign reversed as stored
};

// One backfill layer as given: its thickness, not its elevations, which the
// run sums from the thicknesses in its own units.
struct WallLayerInput {
  double thickness = 0.0;  // T
  int sublayers = 1;       // S
  double cohesion = 0.0;   // P, first value
  double phi = 0.0;        // P, second value, degrees
  double delta = 0.0;      // P, third value, degrees
  double gamma = 0.0;      // G, first value
  double gamma_sat = 0.0;  // G, second value
};

// The wall lines as given, in the units of the input file.
struct RetainingWallInput {
  EarthPressureOption option = EarthPressureOption::at_rest;
  SurchargeKind surcharge = SurchargeKind::none;
  double wall_angle = 0.0;
  double slope_angle = 0.0;
  double water_height = 0.0;
  double water_weight = 0.0;
  double q = 0.0;
  double x = 0.0;
  double w = 0.0;
  std::vector<WallLayerInput> layers;  // bottom layer first
  std::vector<double> load_factors;    // per load case, sign reversed as stored
};

}  // namespace zandor::model
