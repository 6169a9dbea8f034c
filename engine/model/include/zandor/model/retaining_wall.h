#pragma once
// The retaining-wall input that follows the structure line and the member
// property groups: earth-pressure and surcharge controls, the wall and its
// backfill layers.
//
// Elevations are measured upward from the pile cap (the wall base, z = 0);
// layers are held bottom first, layer k spanning [lower, upper]. Angles are
// degrees. Lengths, unit weights and pressures are in the run's internal
// units (the reader converts units option 3 input).
#include <vector>

namespace zandor::model {

// O= of the first wall line. The report labels the options "1=Passive,2=Active";
// option 1 uses the at-rest coefficient (1 - sin phi) / (1 + sin beta), option 2
// Coulomb's active coefficient.
enum class EarthPressureOption : int { at_rest = 1, coulomb_active = 2 };

// S= of the first wall line.
enum class SurchargeKind : int { none = 0, uniform = 1, line_load = 2, strip = 3 };

inline constexpr int max_wall_layers = 60;
// Elements of one backfill layer; far beyond any wall model, low enough that
// the wall points of every layer fit in memory.
inline constexpr int max_wall_sublayers = 1000;

// One backfill layer (one entry of the wall's soil layer table).
struct WallLayer {
  double upper = 0.0;      // upper elevation
  double lower = 0.0;      // lower elevation
  double sublayers = 1.0;  // m, held as a real; raised by 1 for some cohesive top layers
  double cohesion = 0.0;   // c
  double phi = 0.0;        // friction angle, degrees
  double delta = 0.0;      // soil-wall friction angle, degrees
  double gamma = 0.0;      // unit weight
  double gamma_sat = 0.0;  // saturated unit weight
  int points = 0;          // diagram points of the layer, its two ends included
};

// The retaining-wall input that follows the structure line and the member
// property groups.
struct RetainingWall {
  EarthPressureOption option = EarthPressureOption::at_rest;
  SurchargeKind surcharge = SurchargeKind::none;
  double wall_angle = 0.0;    // A: back of the wall from horizontal, degrees
  double slope_angle = 0.0;   // S: ground slope behind the wall, degrees
  double water_height = 0.0;  // H: water table above the pile cap
  double water_weight = 0.0;  // G: unit weight of water
  double q = 0.0;             // surcharge magnitude (pressure, or line load per length)
  double x = 0.0;             // horizontal distance of the line load or of the strip's start
  double w = 0.0;             // strip width
  std::vector<WallLayer> layers;     // bottom layer first, 1..60 of them
  std::vector<double> load_factors;  // per load case, sign reversed as stored

  double top() const { return layers.empty() ? 0.0 : layers.back().upper; }
};

}  // namespace zandor::model
