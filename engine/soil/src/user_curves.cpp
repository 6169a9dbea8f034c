#include "zandor/soil/user_curves.h"

#include <algorithm>
#include <array>
#include <optional>
#include <cmath>
#include <cstddef>

#include "soil_support.h"
#include "zandor/model/unit_factors.h"

namespace zandor::soil {

namespace {

void interpolate(NodeCurve& node, const LayerCurve& c, double f) {
  for (std::size_t i = 0; i < 10; ++i) {
    node.x[i] = c.x_top[i] + (c.x_bottom[i] - c.x_top[i]) * f;
    node.y[i] = c.y_top[i] + (c.y_bottom[i] - c.y_top[i]) * f;
  }
}

// The points in use end at the first later x of exactly 0.0; a signed curve
// keeps its first such point as the origin.
std::size_t points_in_use(const std::array<double, 10>& xs) {
  std::size_t used = 1;
  bool origin = xs[0] >= 0.0;
  for (std::size_t i = 1; i < xs.size(); ++i) {
    if (xs[i] == 0.0) {
      if (origin) break;
      origin = true;
    }
    ++used;
  }
  return used;
}

}  // namespace

NodeUserCurves user_curves_at_nodes(const SoilLayerTable& table, std::span<const double> node_z,
                                    double heads_above_ground) {
  const std::size_t n = node_z.size();
  NodeUserCurves out{std::vector<NodeCurve>(n), std::vector<NodeCurve>(n), std::vector<NodeCurve>(n)};
  const std::size_t first = heads_above_ground > 0.0 ? 1 : 0;
  // A node on an interface belongs to both layers whichever way its depth rounds.
  const double tolerance = n == 0 ? 0.0 : detail::interface_tolerance(node_z[n - 1] - node_z[0]);
  for (std::size_t j = first; j < n; ++j) {
    // The first soil node of heads above the ground lies at the ground, up to rounding.
    const double d = std::max(node_z[j] - heads_above_ground, 0.0);
    double top = 0.0;
    for (const auto& l : table.layers) {
      const double bottom = top + l.thickness;
      if (l.has_user_curve() && top - tolerance <= d && d <= bottom + tolerance) {
        const double f = std::clamp((d - top) / l.thickness, 0.0, 1.0);
        if (l.py_curve) interpolate(out.lateral[j], *l.py_curve, f);
        if (l.tz_curve) interpolate(out.axial[j], *l.tz_curve, f);
        if (l.torsion_curve) interpolate(out.torsional[j], *l.torsion_curve, f);
      }
      top = bottom;
    }
  }
  return out;
}

NodeUserCurves user_curves_in_analysis_units(NodeUserCurves curves, model::UnitsOption units) {
  if (units != model::UnitsOption::english_mixed) return curves;
  const auto scale = [](std::vector<NodeCurve>& list, double x_factor, double y_divisor) {
    for (auto& c : list) {
      for (auto& x : c.x) x *= x_factor;
      for (auto& y : c.y) y /= y_divisor;
    }
  };
  scale(curves.lateral, model::unit::feet_to_inches, model::unit::pounds_per_kip);
  scale(curves.axial, model::unit::feet_to_inches, model::unit::psf_per_ksi);
  // A twist is in radians in every option: only the stress converts.
  scale(curves.torsional, 1.0, model::unit::psf_per_ksi);
  return curves;
}

std::optional<double> user_curve_initial_slope(const NodeCurve& c) {
  const auto& xs = c.x;
  if (std::all_of(c.y.begin(), c.y.end(), [](double v) { return v == 0.0; })) return 0.0;
  // The first point right of the origin among the points in use.
  const std::size_t used = points_in_use(xs);
  for (std::size_t i = 0; i < used; ++i) {
    if (xs[i] > 0.0) return std::abs(user_curve_at_node(c, xs[i], xs[i])) / xs[i];
  }
  return std::nullopt;
}

double user_curve_at_node(const NodeCurve& c, double x, double s) {
  const auto& xs = c.x;
  const auto& ys = c.y;
  double v = 0.0;
  if (x == 0.0) {
    v = 0.0;
  } else if (x <= xs[0]) {
    v = xs[0] <= 0.0 ? ys[0] : ys[0] * x / xs[0];
  } else {
    const std::size_t used = points_in_use(xs);
    v = ys[used - 1];
    for (std::size_t i = 0; i + 1 < used; ++i) {
      if (xs[i] < x && x <= xs[i + 1]) {
        v = xs[i + 1] == xs[i] ? ys[i] : ys[i] + (x - xs[i]) * (ys[i + 1] - ys[i]) / (xs[i + 1] - xs[i]);
        break;
      }
    }
  }
  return s < 0.0 ? -std::abs(v) : std::abs(v);
}

double lookup_10pt_curve(double z, const PileTipSoil& tip) {
  const auto& zs = tip.z;
  const auto& qs = tip.q;
  // A curve that does not start right of the origin has no proportional part.
  if (z <= zs[0]) return zs[0] > 0.0 ? qs[0] * z / zs[0] : qs[0];
  for (std::size_t i = 0; i + 1 < zs.size(); ++i) {
    if (zs[i + 1] <= 0.0) return qs[i];
    if (zs[i] < z && z <= zs[i + 1]) {
      return zs[i + 1] == zs[i] ? qs[i] : qs[i] + (z - zs[i]) * (qs[i + 1] - qs[i]) / (zs[i + 1] - zs[i]);
    }
  }
  return qs[9];
}

}  // namespace zandor::soil
