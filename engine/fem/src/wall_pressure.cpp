#include "zandor/fem/wall_pressure.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <string>
#include <utility>

#include "zandor/common/diagnostics.h"
#include "zandor/common/message.h"

namespace zandor::fem {

namespace {

using generation::degrees_to_radians;

double half_pi() { return std::asin(1.0); }
double pi() { return 2.0 * std::acos(0.0); }

PressureCoefficients layer_coefficients(DiagnosticSink& sink, const model::RetainingWall& wall, std::size_t k) {
  const PressureCoefficients c = generation::layer_coefficients(wall, k);
  if (!c.defined) {
    const model::WallLayer& layer = wall.layers[k];
    Message()
        .fmt("(/,' *** ERROR - EARTH PRESSURE COEFFICIENT UNDEFINED FOR SOIL LAYER',I3,"
             "' BEHIND RETAINING WALL',/,' WALL ANGLE A= (BACK FROM HORIZONTAL, 90 = VERTICAL) =',F8.2,"
             "'  SLOPE ANGLE S= =',F8.2,/,' FRICTION ANGLE =',F8.2,'  WALL FRICTION ANGLE =',F8.2,"
             "'  (P= OF THE LAYER)')",
             {static_cast<int>(k) + 1, wall.wall_angle, wall.slope_angle, layer.phi, layer.delta})
        .stop(sink);
  }
  return c;
}

}  // namespace

ZeroPressurePoint wall_layer_pressure(DiagnosticSink& sink, const model::RetainingWall& wall, std::size_t k) {
  assert(k < wall.layers.size());
  layer_coefficients(sink, wall, k);
  return *generation::wall_layer_pressure(wall, k);
}

ZeroPressurePoint prepare_wall_layers(DiagnosticSink& sink, model::RetainingWall& wall) {
  assert(!wall.layers.empty());
  // Only a cohesive top layer under Coulomb's option asks for coefficients.
  const auto zero = generation::wall_zero_point(wall);
  if (!zero) layer_coefficients(sink, wall, wall.layers.size() - 1);
  if (zero->raise_top_sublayers) wall.layers.back().sublayers += 1.0;
  return zero->point;
}

WallDiagram gwall(DiagnosticSink& sink, model::RetainingWall& wall, const ZeroPressurePoint& zero,
                  long long words_available) {
  assert(!wall.layers.empty());
  WallDiagram d;
  generation::WallPoints points = generation::wall_point_elevations(wall.layers, wall.water_height, zero.z0);
  for (std::size_t k = 0; k < wall.layers.size(); ++k) wall.layers[k].points = points.layer_points[k];
  d.z = std::move(points.z);
  const std::size_t n = d.z.size();
  if (6LL * static_cast<long long>(n) > words_available) {
    Message().fmt("(/,/,' *** ERROR - Not enough memory for soil load',' on retaining wall',/,/)", {}).stop(sink);
  }
  d.sigma_v.assign(n, 0.0);
  d.rows.assign(n, WallPressureRow{});

  const double alpha = degrees_to_radians(wall.wall_angle);
  const double h = wall.water_height;
  const double g = wall.water_weight;
  const double htop = wall.top();
  const double z0 = zero.z0;
  const double p0 = zero.p0;
  const double zw = h < z0 ? h : htop;
  // Water presses normal to the back. Over a height dz the back is
  // dz / sin A long, so the water's force w dz / sin A has the horizontal
  // component w dz whatever the inclination and the vertical one w dz cot A:
  // the weight of the water above a back that leans away from the backfill
  // (A < 90, downward on the wall), the uplift under one that overhangs it.
  const double water_x = 1.0;
  const double water_y = std::tan(half_pi() - alpha);

  // First diagram point of every layer; the layers share their boundary points.
  std::vector<std::size_t> first_point(wall.layers.size());
  std::size_t start = 0;
  for (std::size_t k = 0; k < wall.layers.size(); ++k) {
    first_point[k] = start;
    start += static_cast<std::size_t>(wall.layers[k].points - 1);
  }
  assert(start == n - 1);

  for (std::size_t k = wall.layers.size(); k-- > 0;) {
    const model::WallLayer& layer = wall.layers[k];
    const auto coeff = layer_coefficients(sink, wall, k);
    const double sqrt_k = std::sqrt(coeff.k);
    const double buoyant = layer.gamma_sat - g;
    const double psi = half_pi() - alpha + degrees_to_radians(layer.delta);
    const bool top_layer = k + 1 == wall.layers.size();
    const std::size_t lo = first_point[k];
    const std::size_t hi = lo + static_cast<std::size_t>(layer.points - 1);

    for (std::size_t i = hi + 1; i-- > lo;) {
      const bool first = i == hi;  // the layer's top point, shared with the layer above
      if (!first) {
        d.sigma_v[i] = d.sigma_v[i + 1] + (d.z[i + 1] - d.z[i]) * (d.z[i] < h ? buoyant : layer.gamma);
      }
      WallPressureRow& row = d.rows[i];
      const double p_earth = coeff.k * d.sigma_v[i] - 2.0 * layer.cohesion * sqrt_k;
      double p = p_earth + coeff.kq * wall.q;
      if (wall.option == model::EarthPressureOption::coulomb_active) {
        if (top_layer && p0 > 0.0 && z0 < htop) {
          // A cohesive top layer: the triangle from the wall top to p0 replaces
          // the tension zone.
          if (h <= layer.lower || z0 < h) {
            p = (htop - d.z[i]) * p0 / (htop - layer.lower);
          } else if (h <= d.z[i]) {
            p = (htop - d.z[i]) * p0 / (htop - h);
          }
        } else {
          p = std::max(p, 0.0);
        }
        row.x1 = p * std::cos(psi);
        row.y1 = p * std::sin(psi);
        if (!first) {
          row.x2 = row.x1;
          row.y2 = row.y1;
        }
      } else {
        // At rest the wall does not move, no wall friction is mobilised and the
        // pressure acts across the wall: a uniform surcharge q adds K0 q at every
        // depth, as it adds q to the vertical stress. A line or strip load is
        // the elastic (Boussinesq) pressure added below, not a pressure q.
        const double surcharge = wall.surcharge == model::SurchargeKind::uniform ? coeff.k * wall.q : 0.0;
        row.x1 = surcharge + p_earth;
        if (!first) row.x2 = row.x1;
      }

      // Water standing in the tension crack above the water table.
      if (i + 1 < n && h < z0 && z0 <= d.z[i] && d.z[i] != z0) {
        const double w = g * (htop - d.z[i]);
        row.x1 += w * water_x;
        row.y1 += w * water_y;
        if (!first) {
          row.x2 += w * water_x;
          row.y2 += w * water_y;
        }
      }
      // Water below the water level.
      if (d.z[i] < zw) {
        const double w = g * (zw - d.z[i]);
        row.x1 += w * water_x;
        row.y1 += w * water_y;
        if (!first) {
          row.x2 += w * water_x;
          row.y2 += w * water_y;
        }
      }
    }
  }

  // A line or strip surcharge presses on the wall whatever the layer: it goes
  // to both values of a point, so that the member below and the member above
  // take it alike (the top point has no layer above it).
  const auto add_surcharge = [&d, n](std::size_t i, double p) {
    d.rows[i].x1 += p;
    if (i + 1 < n) d.rows[i].x2 += p;
  };
  if (wall.surcharge == model::SurchargeKind::line_load) {
    // Boussinesq line load with the design-chart constants, held as 4-byte reals.
    const double c203 = static_cast<double>(0.203f);
    const double c16 = static_cast<double>(0.16f);
    const double c4 = static_cast<double>(0.4f);
    const double m = wall.x / htop;
    for (std::size_t i = 0; i < n; ++i) {
      const double ni = (htop - d.z[i]) / htop;
      if (m <= c4) {
        add_surcharge(i, (wall.q / htop) * c203 * ni / std::pow(c16 + ni * ni, 2));
      } else {
        add_surcharge(i, 2.0 * wall.q / (pi() * htop) * m * m * ni / std::pow(m * m + ni * ni, 2));
      }
    }
  } else if (wall.surcharge == model::SurchargeKind::strip) {
    for (std::size_t i = 0; i < n; ++i) {
      const double depth = htop - d.z[i];
      if (depth == 0.0) continue;
      const double a1 = std::atan(wall.x / depth);
      const double b = std::atan((wall.x + wall.w / 2.0) / depth) - a1;
      add_surcharge(i, (2.0 * wall.q / pi()) * (b - std::sin(b) * std::cos(2.0 * a1)));
    }
  }

  return d;
}

std::vector<std::array<double, 4>> wall_member_pressures(const WallDiagram& d) {
  std::vector<std::array<double, 4>> members;
  for (std::size_t k = 0; k + 1 < d.rows.size(); ++k) {
    const WallPressureRow& lower = d.rows[k];
    const WallPressureRow& upper = d.rows[k + 1];
    members.push_back({lower.x2, upper.x1, lower.y2, upper.y1});
  }
  return members;
}

}  // namespace zandor::fem
