#include "zandor/generation/wall_stem.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "zandor/common/ties.h"

namespace zandor::generation {

PressureCoefficients layer_coefficients(const WallBackfill& wall, std::size_t k) {
  assert(k < wall.layers.size());
  const WallLayer& layer = wall.layers[k];
  return earth_pressure_coefficient(wall.wall_angle, wall.slope_angle, degrees_to_radians(layer.phi),
                                    degrees_to_radians(layer.delta), wall.option, wall.surcharge);
}

double uniform_surcharge_pressure(const WallBackfill& wall, const PressureCoefficients& coeff) {
  if (wall.option == EarthPressureOption::coulomb_active) return coeff.kq * wall.q;
  return wall.surcharge == SurchargeKind::uniform ? coeff.k * wall.q : 0.0;
}

double wall_layer_top_stress(const WallBackfill& wall, std::size_t k) {
  assert(k < wall.layers.size());
  double sigma = 0.0;
  for (std::size_t j = k + 1; j < wall.layers.size(); ++j) {
    const WallLayer& l = wall.layers[j];
    const double table = std::clamp(wall.water_height, l.lower, l.upper);
    sigma += (l.upper - table) * l.gamma + (table - l.lower) * (l.gamma_sat - wall.water_weight);
  }
  return sigma;
}

std::optional<ZeroPressurePoint> wall_layer_pressure(const WallBackfill& wall, std::size_t k) {
  const PressureCoefficients coeff = layer_coefficients(wall, k);
  if (!coeff.defined) return std::nullopt;
  const WallLayer& layer = wall.layers[k];
  const double h = wall.water_height;
  const double zu = layer.upper;
  const double zl = layer.lower;

  ZeroPressurePoint r{zl, 0.0};
  const double p_top = coeff.k * wall_layer_top_stress(wall, k) + uniform_surcharge_pressure(wall, coeff) -
                       2.0 * layer.cohesion * std::sqrt(coeff.k);
  if (p_top > 0.0) {
    r.z0 = zu;
    return r;
  }
  // The pressure K sigma_v + p_top grows linearly with depth at gamma K down
  // to the water table and at (gamma_sat - G) K below it: zero where it
  // reaches 0 in either part, so that the point is a node of the diagram
  // wherever it falls in the layer.
  const double table = std::clamp(h, zl, zu);
  const double dry = zu - table;
  r.p0 = dry * layer.gamma * coeff.k + p_top;
  if (r.p0 > 0.0) {
    // Linear between p_top at zu and p0 at the bottom of the dry part.
    r.z0 = zu + dry * p_top / (r.p0 - p_top);
    return r;
  }
  const double p_bottom = (table - zl) * (layer.gamma_sat - wall.water_weight) * coeff.k + r.p0;
  if (p_bottom > 0.0) r.z0 = table + (table - zl) * r.p0 / (p_bottom - r.p0);
  return r;
}

double wall_water_table(std::span<const WallLayer> layers, double water_height) {
  if (layers.empty()) return water_height;
  const double scale = layers.back().upper;
  if (common::lengths_tie(water_height, 0.0, scale)) return 0.0;
  for (const WallLayer& l : layers)
    if (common::lengths_tie(water_height, l.upper, scale)) return l.upper;
  return water_height;
}

std::optional<WallZero> wall_zero_point(const WallBackfill& wall) {
  assert(!wall.layers.empty());
  const std::size_t top = wall.layers.size() - 1;
  const double scale = wall.top();
  const auto inside = [scale](double z, const WallLayer& l) {
    return common::length_below(l.lower, z, scale) && common::length_below(z, l.upper, scale);
  };
  WallZero zero{{wall.top(), 0.0}, false, std::vector<double>(wall.layers.size(), wall.top())};
  // Soil pulls on no wall, active or at rest: every cohesive layer's
  // pressure is 0 down to the point where K sigma_v + the surcharge's
  // pressure reaches 2 c sqrt K, and that point is a node of the diagram, so
  // that the pressure, linear between nodes, is exact and no thrust depends
  // on the sub-layers.
  for (std::size_t k = wall.layers.size(); k-- > 0;) {
    const WallLayer& layer = wall.layers[k];
    if (!(layer.cohesion > 0.0)) continue;
    const auto point = wall_layer_pressure(wall, k);
    if (!point) return std::nullopt;
    if (inside(point->z0, layer)) zero.layer_points[k] = point->z0;
    // The crack opens from the top, through every layer wholly in tension,
    // down to the first point where the pressure is positive.
    if (k == top || (zero.point.z0 == layer.upper && zero.point.z0 < wall.top() && point->z0 < layer.upper)) {
      zero.point = *point;
    }
  }
  const WallLayer& t = wall.layers[top];
  // Coulomb's top layer that holds no zero point of its own takes one more
  // sub-layer in its place.
  zero.raise_top_sublayers = wall.option == EarthPressureOption::coulomb_active && t.cohesion > 0.0 &&
                             !inside(zero.point.z0, t);
  return zero;
}

void depth_points(std::vector<double>& z, double start, int m, double step, double z0, double scale) {
  assert(!z.empty());
  // Points that tie count as equal, so that a z0 on a layer boundary or a
  // sub-layer point is not inserted next to it.
  bool inserted = false;
  for (int j = 1; j <= m; ++j) {
    const double p = start + j * step;
    const double prev = z.back();
    if (!inserted && !common::lengths_tie(z0, start, scale) && common::length_below(prev, z0, scale) &&
        common::length_below(z0, p, scale)) {
      z.push_back(z0);
      inserted = true;
    }
    z.push_back(p);
  }
}

WallPoints wall_point_elevations(std::span<const WallLayer> layers, double water_height,
                                 std::span<const double> zero_points) {
  assert(zero_points.size() == layers.size());
  WallPoints out;
  std::vector<double>& z = out.z;
  z.push_back(0.0);
  const double h = water_height;
  // Lengths tie within a share of the wall's height: a table summed to a
  // layer's boundary in one units option and a few units of the last digit
  // inside the layer in another splits no layer in either.
  const double scale = layers.empty() ? 0.0 : layers.back().upper;
  for (std::size_t k = 0; k < layers.size(); ++k) {
    const WallLayer& layer = layers[k];
    const double z0 = zero_points[k];
    const int m = std::max(1, static_cast<int>(std::lround(layer.sublayers)));
    const std::size_t before = z.size();
    if (common::length_below(layer.lower, h, scale) && common::length_below(h, layer.upper, scale)) {
      depth_points(z, layer.lower, m, (h - layer.lower) / m, z0, scale);
      z.back() = h;
      depth_points(z, h, m, (layer.upper - h) / m, z0, scale);
    } else {
      depth_points(z, layer.lower, m, (layer.upper - layer.lower) / m, z0, scale);
    }
    z.back() = layer.upper;  // the layer's end exactly, so boundaries do not drift
    out.layer_points.push_back(static_cast<int>(z.size() - before) + 1);
  }
  return out;
}

std::vector<double> wall_stem_points(std::span<const WallLayer> layers, double water_height,
                                     std::span<const double> zero_points) {
  std::vector<double> z = wall_point_elevations(layers, water_height, zero_points).z;
  z.erase(z.begin());  // the base point is the stem's base node
  return z;
}

}  // namespace zandor::generation
