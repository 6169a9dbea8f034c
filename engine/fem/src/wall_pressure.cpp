#include "zandor/fem/wall_pressure.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <string>
#include <utility>

#include "zandor/common/diagnostics.h"
#include "zandor/common/message.h"
#include "zandor/common/ties.h"
#include "zandor/deck/soil_domains.h"

namespace zandor::fem {

namespace {

using generation::degrees_to_radians;

double half_pi() { return std::asin(1.0); }
double pi() { return 2.0 * std::acos(0.0); }

PressureCoefficients layer_coefficients(DiagnosticSink& sink, const model::RetainingWall& wall, std::size_t k) {
  const PressureCoefficients c = generation::layer_coefficients(wall, k);
  if (!c.defined) {
    const model::WallLayer& layer = wall.layers[k];
    deck::earth_pressure_undefined_words(static_cast<int>(k) + 1, wall.wall_angle, wall.slope_angle, layer.phi,
                                         layer.delta)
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

WallZero prepare_wall_layers(DiagnosticSink& sink, model::RetainingWall& wall) {
  assert(!wall.layers.empty());
  // Only cohesive layers ask for coefficients here; the first undefined one
  // from the top stops the run, as the diagram would.
  const auto zero = generation::wall_zero_point(wall);
  if (!zero) {
    for (std::size_t k = wall.layers.size(); k-- > 0;) {
      if (wall.layers[k].cohesion > 0.0) layer_coefficients(sink, wall, k);
    }
  }
  assert(zero);
  if (zero->raise_top_sublayers) wall.layers.back().sublayers += 1.0;
  return *zero;
}

WallDiagram gwall(DiagnosticSink& sink, model::RetainingWall& wall, const WallZero& zero, long long words_available) {
  assert(!wall.layers.empty());
  WallDiagram d;
  generation::WallPoints points =
      generation::wall_point_elevations(wall.layers, wall.water_height, zero.layer_points);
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
  const double z0 = zero.point.z0;
  // Water presses normal to the back. Over a height dz the back is
  // dz / sin A long, so the water's force w dz / sin A has the horizontal
  // component w dz whatever the inclination and the vertical one w dz cot A:
  // the weight of the water above a back that leans away from the backfill
  // (A < 90, downward on the wall), the uplift under one that overhangs it.
  const double water_x = 1.0;
  const double water_y = std::tan(half_pi() - alpha);
  // The water against the back just below (x1) and just above (x2) a point.
  // A cohesive top layer under active pressure opens a tension crack from the
  // top down to its zero-pressure point z0; the crack is taken as full of
  // water, hydrostatic from the top to its foot, whatever the table: the
  // water pressure jumps there to the pore water's G (table - z) (0 above
  // the table), and both move continuously with the cohesion. Elsewhere the
  // pore water stands at the table, held at the wall's top.
  const bool crack = z0 < htop;
  const double crack_tol = common::length_tolerance(htop);
  const double table = std::min(h, htop);
  const auto water_below = [&](double z) {
    return crack && z > z0 + crack_tol ? g * (htop - z) : g * std::max(table - z, 0.0);
  };
  const auto water_above = [&](double z) {
    return crack && z >= z0 - crack_tol ? g * (htop - z) : g * std::max(table - z, 0.0);
  };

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
    const std::size_t lo = first_point[k];
    const std::size_t hi = lo + static_cast<std::size_t>(layer.points - 1);

    for (std::size_t i = hi + 1; i-- > lo;) {
      const bool first = i == hi;  // the layer's top point, shared with the layer above
      if (!first) {
        d.sigma_v[i] = d.sigma_v[i + 1] + (d.z[i + 1] - d.z[i]) * (d.z[i] < h ? buoyant : layer.gamma);
      }
      // Soil takes no tension, active or at rest: a cohesive layer's
      // pressure is 0 down to the point where K sigma_v and the surcharge's
      // pressure reach 2 c sqrt K (a point of the diagram, so that the
      // diagram is exact). At rest the wall does not move, no wall friction
      // is mobilised and the pressure acts across the wall; a uniform
      // surcharge q adds K0 q at every depth, as it adds q to the vertical
      // stress; a line or strip load is the elastic pressure added below,
      // not a pressure q.
      const double p = std::max(coeff.k * d.sigma_v[i] - 2.0 * layer.cohesion * sqrt_k +
                                    generation::uniform_surcharge_pressure(wall, coeff),
                                0.0);
      double soil_x = p, soil_y = 0.0;
      if (wall.option == model::EarthPressureOption::coulomb_active) {
        soil_x = p * std::cos(psi);
        soil_y = p * std::sin(psi);
      }
      // Each layer sets the values it owns at a point (x1 always, x2 below
      // its top point), water included, so that a point shared by two layers
      // takes the water once on either side.
      WallPressureRow& row = d.rows[i];
      const double below = water_below(d.z[i]);
      row.x1 = soil_x + below * water_x;
      row.y1 = soil_y + below * water_y;
      if (!first) {
        const double above = water_above(d.z[i]);
        row.x2 = soil_x + above * water_x;
        row.y2 = soil_y + above * water_y;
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
    // A line load q at x behind a rigid wall of height H: Boussinesq's
    // horizontal stress doubled for the unyielding wall,
    //   4 q / (pi H) m^2 n / (m^2 + n^2)^2,  m = x / H, n = depth / H,
    // with m taken as 0.4 nearer the wall (Terzaghi's reduction for a line
    // load close to the wall, published as 0.203 n / (0.16 + n^2)^2, 0.203
    // being 0.64 / pi rounded), so that the pressure is continuous in m.
    const double m = std::max(wall.x / htop, 0.4);
    for (std::size_t i = 0; i < n; ++i) {
      const double ni = (htop - d.z[i]) / htop;
      add_surcharge(i, 4.0 * wall.q / (pi() * htop) * m * m * ni / std::pow(m * m + ni * ni, 2));
    }
  } else if (wall.surcharge == model::SurchargeKind::strip) {
    // A strip q from x to x + w behind a rigid wall: the elastic solution
    // doubled for the unyielding wall,
    //   (2 q / pi)(beta - sin beta cos(beta + 2 alpha)),
    // alpha the angle from the vertical to the strip's near edge and beta the
    // angle the strip subtends, both at the point. At the top (depth 0) the
    // angles are their limits from below: q for a strip from the wall's
    // back, 0 for one set back from it.
    for (std::size_t i = 0; i < n; ++i) {
      const double depth = htop - d.z[i];
      const double near_edge = std::atan2(wall.x, depth);
      const double subtended = std::atan2(wall.x + wall.w, depth) - near_edge;
      add_surcharge(i, (2.0 * wall.q / pi()) *
                           (subtended - std::sin(subtended) * std::cos(subtended + 2.0 * near_edge)));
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
