#pragma once
// The backfill behind a retaining wall and the points its stem is divided at:
// the sublayer points of every layer (split at the water table when it lies
// inside a layer), with the point of zero earth pressure of a cohesive top
// layer under active pressure. The pressure diagram (engine) and the stem's
// nodes (both programs) are built on these same points.
//
// Elevations z are measured upward from the pile cap (the wall base, z = 0);
// layers are held bottom first, layer k spanning [lower, upper]. Angles are
// degrees. Lengths, unit weights and pressures in one consistent unit system
// (the programs' internal units).
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "zandor/generation/earth_pressure.h"

namespace zandor::generation {

// One backfill layer.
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

// The retained soil and what loads the wall besides it.
struct WallBackfill {
  EarthPressureOption option = EarthPressureOption::at_rest;
  SurchargeKind surcharge = SurchargeKind::none;
  double wall_angle = 0.0;    // A: back of the wall from horizontal, degrees
  double slope_angle = 0.0;   // S: ground slope behind the wall, degrees
  double water_height = 0.0;  // H: water table above the pile cap
  double water_weight = 0.0;  // G: unit weight of water
  double q = 0.0;             // surcharge magnitude (pressure, or line load per length)
  double x = 0.0;             // horizontal distance of the line load or of the strip's start
  double w = 0.0;             // strip width
  std::vector<WallLayer> layers;  // bottom layer first

  double top() const { return layers.empty() ? 0.0 : layers.back().upper; }
};

// The coefficients of layer k (0-based) for the wall's option and surcharge.
PressureCoefficients layer_coefficients(const WallBackfill& wall, std::size_t k);

// The pressure a uniform surcharge q adds at every depth: Kq q under
// Coulomb's option, K q at rest (as q adds to sigma_v); 0 for the other
// surcharges, whose elastic pressure is added on its own.
double uniform_surcharge_pressure(const WallBackfill& wall, const PressureCoefficients& coeff);

// The vertical stress at the top of layer k: the weight of the layers above
// it, buoyant (gamma_sat - G) below the water table.
double wall_layer_top_stress(const WallBackfill& wall, std::size_t k);

// The elevation z0 where the lateral earth pressure of cohesive layer k
// becomes zero (for the top layer the foot of its tension crack) and the
// pressure p0 at the bottom of its dry part:
//   p_t = K sigma_t + ps - 2 c sqrt(K), sigma_t the stress at the layer's
//   top (wall_layer_top_stress), ps the surcharge's pressure
//   (uniform_surcharge_pressure); p_t > 0: z0 = upper (no zero);
//   else D = upper - Hc, Hc the water table held within the layer,
//   p0 = D gamma K + p_t; p0 > 0: z0 = upper + D p_t / (p0 - p_t) (the
//   tension-crack depth 2c / (gamma sqrt K) for a dry top layer without
//   surcharge); otherwise, with p1 = (Hc - lower)(gamma_sat - G) K + p0 the
//   pressure at the layer's bottom, z0 = Hc + (Hc - lower) p0 / (p1 - p0)
//   where p1 > 0 (the point lies below the table), else z0 = lower (the
//   whole layer in tension).
// No value when the layer's coefficients are undefined.
struct ZeroPressurePoint {
  double z0 = 0.0;
  double p0 = 0.0;
};
std::optional<ZeroPressurePoint> wall_layer_pressure(const WallBackfill& wall, std::size_t k);

// The water table H placed on the layer boundary (the base, a layer's top,
// the wall's top) it ties with in a wall as high as the layers reach, else H
// itself: a table typed at a boundary that the summed thicknesses reach a
// few units of the last digit away splits no layer and sets no pressure
// apart from the boundary, in every units option.
double wall_water_table(std::span<const WallLayer> layers, double water_height);

// The zero-pressure points the diagram and the stem share. Soil pulls on no
// wall, active or at rest, so every cohesive layer's zero point
// (wall_layer_pressure) that lies inside it, clear of its ends by more than
// a tie of lengths (common::length_tolerance of the wall's height), is a
// point of the diagram (`layer_points`, per layer bottom first; the wall's
// top for a layer without one). `point` is the foot of the tension crack open from the top:
// the top layer's zero point, carried on through the layers below while each
// is wholly in tension (the wall's top when the top layer is not cohesive).
// Under Coulomb's option a cohesive top layer that holds no zero point
// inside it (so judged) takes one more sublayer instead
// (`raise_top_sublayers`). No value when a cohesive layer's coefficients are
// undefined.
struct WallZero {
  ZeroPressurePoint point;
  bool raise_top_sublayers = false;
  std::vector<double> layer_points;
};
std::optional<WallZero> wall_zero_point(const WallBackfill& wall);

// Appends m points start + j step (j = 1..m) to z (which holds at least one
// point); z0 is inserted in front of the first appended point above it when
// z0 differs from start and lies strictly between the previous point and that
// point, lengths within common::length_tolerance(scale) counting as equal
// (scale: the wall's height).
void depth_points(std::vector<double>& z, double start, int m, double step, double z0, double scale);

// The diagram points: z[0] = 0, then per layer its round(m) sublayer points
// (that many below and as many above the water table when the table lies
// inside the layer clear of its ends by more than a tie of lengths), with
// the layer's zero point (`zero_points`, one per layer,
// WallZero::layer_points) inserted; each layer ends on its upper elevation
// exactly. `layer_points` counts the points of each layer, its two
// ends included (neighbouring layers share their boundary point).
struct WallPoints {
  std::vector<double> z;
  std::vector<int> layer_points;
};
WallPoints wall_point_elevations(std::span<const WallLayer> layers, double water_height,
                                 std::span<const double> zero_points);

// The heights of the stem's nodes above its base: the diagram points without
// the base point; the last is the stem's top.
std::vector<double> wall_stem_points(std::span<const WallLayer> layers, double water_height,
                                     std::span<const double> zero_points);

}  // namespace zandor::generation
