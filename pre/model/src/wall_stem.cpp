/*
 * Builds the engine's backfill description for a retaining wall from the wall parameters and the
 * rwdata table. From that description it derives the points along the wall stem, and it writes
 * member spacing into the colay table. In the backfill, layers stack upward from elevation 0,
 * using column 5 of each rwdata row as the thickness (taken as the run takes it) and column 6 as
 * the sub-layer count.
 */
#include "zandor/pre_model/wall_stem.h"

#include <algorithm>
#include <cmath>

#include "zandor/pre_model/model_data.h"

namespace zandor::pre_model {

namespace {

// The file carries the sub-layer count rounded (halves away from zero); the
// engine takes a count below 1 as 1.
int file_sublayers(float held) {
  // Far beyond what the stem can hold; bounded so that no count exhausts memory.
  return std::max(1, static_cast<int>(std::lround(std::clamp(held, 0.0f, 1.0e6f))));
}

// Options 1 to 3 choose a surcharge; 0 and every other code give none.
generation::SurchargeKind surcharge_kind(std::int32_t option) {
  switch (option) {
    case 1: return generation::SurchargeKind::uniform;
    case 2: return generation::SurchargeKind::line_load;
    case 3: return generation::SurchargeKind::strip;
    default: return generation::SurchargeKind::none;
  }
}

}  // namespace

generation::WallBackfill wall_backfill(const PreModel& m) {
  const WallParameters& w = m.wall;
  generation::WallBackfill b;
  // Only pressure option 2 selects Coulomb active pressure; every other value gives at-rest
  // pressure.
  b.option = w.pressure_option == 2 ? generation::EarthPressureOption::coulomb_active
                                    : generation::EarthPressureOption::at_rest;
  b.surcharge = surcharge_kind(w.surcharge_option);
  b.wall_angle = w.angle;
  b.slope_angle = w.ground_slope;
  // The lengths as the run takes them, so that a table on a boundary ties
  // with it here as it does in the run.
  const auto length = [&m](int row, int column, float held) {
    return m.in_full.run_value(ValuePlace::wall_lines, row, column, held);
  };
  b.water_weight = w.water_density;
  b.q = w.surcharge[0];
  b.x = w.surcharge[1];
  b.w = w.surcharge[2];
  const auto& rw = m.arrays.rwdata;
  // The layer count is bounded by the table's rows, and a negative count gives no layers.
  const std::int32_t n = std::clamp(w.layers, 0, rw.rows);
  double elevation = 0.0;
  for (std::int32_t k = 0; k < n; ++k) {
    generation::WallLayer l;
    l.lower = elevation;
    // Thicknesses come from rows 1 and up of wall_lines, because row 0 holds the water height
    // (column 2). Thicknesses 60 and 60 give layers spanning 0 to 60 and 60 to 120.
    l.upper = elevation + length(1 + k, 0, rw(k, 5));
    elevation = l.upper;
    l.sublayers = file_sublayers(rw(k, 6));
    l.cohesion = rw(k, 0);
    l.phi = rw(k, 1);
    l.delta = rw(k, 2);
    l.gamma = rw(k, 3);
    l.gamma_sat = rw(k, 4);
    b.layers.push_back(l);
  }
  b.water_height = generation::wall_water_table(b.layers, length(0, 2, w.water_height));
  return b;
}

std::vector<double> wall_stem_points(const PreModel& m) {
  generation::WallBackfill wall = wall_backfill(m);
  if (wall.layers.empty()) return {};
  const auto zero = generation::wall_zero_point(wall);
  const generation::WallZero settled =
      zero ? *zero : generation::WallZero{{wall.top(), 0.0}, true, std::vector<double>(wall.layers.size(), wall.top())};
  // The raise flag adds one sub-layer to the uppermost layer only.
  if (settled.raise_top_sublayers) wall.layers.back().sublayers += 1.0;
  return generation::wall_stem_points(wall.layers, wall.water_height, settled.layer_points);
}

void member_node_spacing(PreModel& m, const std::vector<double>& points) {
  auto& colay = m.arrays.colay;
  // colay is cleared first, so rows beyond the points and the layers read 0.
  std::fill(colay.data.begin(), colay.data.end(), 0.0f);
  const auto rows = static_cast<std::size_t>(colay.rows);
  // Points beyond colay's row count are dropped.
  for (std::size_t k = 0; k < std::min(points.size(), rows); ++k)
    colay(static_cast<std::int64_t>(k), 0) = static_cast<float>(points[k]);
  const std::int32_t n = std::clamp(m.wall.layers, 0, std::min(colay.rows, m.arrays.rwdata.rows));
  double elevation = 0.0;
  for (std::int32_t k = 0; k < n; ++k) {
    colay(k, 2) = static_cast<float>(elevation);
    // Column 2 gets the layer's bottom, column 1 its top and column 3 its rounded sub-layer count,
    // all summed from the held thicknesses.
    elevation += double(m.arrays.rwdata(k, 5));
    colay(k, 1) = static_cast<float>(elevation);
    colay(k, 3) = static_cast<float>(file_sublayers(m.arrays.rwdata(k, 6)));
  }
}

}  // namespace zandor::pre_model
