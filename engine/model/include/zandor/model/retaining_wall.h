#pragma once
// The retaining-wall input that follows the structure line and the member
// property groups: earth-pressure and surcharge controls, the wall and its
// backfill layers (the generation's WallBackfill), and the wall load's factor
// in every load case.
//
// Elevations are measured upward from the pile cap (the wall base, z = 0);
// layers are held bottom first, layer k spanning [lower, upper]. Angles are
// degrees. Lengths, unit weights and pressures are in the run's internal
// units (the reader converts units option 3 input).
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

}  // namespace zandor::model
