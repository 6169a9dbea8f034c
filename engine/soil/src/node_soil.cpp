#include "zandor/soil/node_soil.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>

#include "soil_support.h"
#include "zandor/deck/soil_domains.h"

namespace zandor::soil {

using detail::stop;

namespace {
std::size_t ix(int i) { return static_cast<std::size_t>(i); }

// A node on its layer's water level (the level of a layer without water is
// its bottom) is not below it: its depth, summed from element lengths, may
// round past the level's depth, summed from thicknesses (in millimetres a
// node meant at 6096 lies at 6096.000000000001), and would take the buoyant
// unit weight in one units option and not in another.
bool below_water_level(double depth, double level_depth, double tolerance) {
  return depth > level_depth + tolerance;
}
}  // namespace

Overburden find_layer_and_overburden(const SoilLayerTable& table, double d, double water, double tolerance) {
  Overburden out;
  if (table.layers.empty()) return out;
  const double et1 = table.layers.front().top_elevation;
  const double b1 = table.layers.front().water_b;
  double a = 0.0;
  for (std::size_t i = 0; i < table.layers.size(); ++i) {
    const SoilLayer& l = table.layers[i];
    const double h = l.thickness;
    const double g = l.top[LayerValue::gamma];
    if (a + h < d - tolerance) {
      out.stress += g * h;
      a += h;
      continue;
    }
    const double dz = d - a;
    out.stress += g * dz;
    if (b1 > et1) out.stress += water * (b1 - et1);
    const double zw = et1 - l.water_t;
    // Depths of levels typed as elevations against depths summed from
    // thicknesses: a level on the layer's top (or bottom) is on it, within
    // the tolerance, in every units option.
    if (zw < a + h - tolerance && zw < d - tolerance) {
      // A T= level above the layer top: the level varies linearly from the B=
      // level at the layer top to the T= level at its bottom. A level on the
      // top lies in the layer.
      const double zb = et1 - l.water_b;
      const double zwe = zw >= a - tolerance ? zw : zb + (zw - zb) * dz / h;
      out.stress -= water * (d - zwe);
    }
    out.layer = static_cast<int>(i);
    return out;
  }
  return out;
}

NodeSoilResult build_node_soil_table(const SoilLayerTable& table, const NodeSoilInput& in, DiagnosticSink& sink) {
  assert(!table.layers.empty());
  NodeSoilResult out;
  const double zh = in.heads_above_ground;
  const double et1 = table.layers.front().top_elevation;
  const double tolerance =
      in.node_z.empty() ? 0.0 : detail::interface_tolerance(in.node_z.back() - in.node_z.front());

  if (in.cap_group && zh <= 0.0) {
    const double c = std::abs(zh);
    if (const auto at = detail::layer_at_depth(table, c, tolerance)) {
      const SoilLayer& l = table.layers[ix(at->index)];
      CapBaseSoil cap;
      cap.values = l.values_at(std::min((c - at->top_depth) / l.thickness, 1.0));
      cap.lateral = l.lateral;
      cap.stress = find_layer_and_overburden(table, c, in.water, tolerance).stress;
      cap.face_stress = find_layer_and_overburden(table, 0.5 * c, in.water, tolerance).stress;
      // A water table on the layer's own bottom leaves the layer dry.
      if (l.bottom_elevation < l.water_b - tolerance) {
        cap.values[LayerValue::gamma] -= in.water;
        cap.values_buoyant_by = in.water;
      }
      // The water table under the base is the base layer's own where that
      // layer holds water, else the level of the first layer below that
      // holds it (its top where its level stands above it): a layer whose
      // table lies at its bottom is dry, and the one below may be wet.
      double top_depth = at->top_depth;
      for (std::size_t k = ix(at->index); k < table.layers.size(); ++k) {
        const SoilLayer& w = table.layers[k];
        if (w.bottom_elevation < w.water_b - tolerance) {
          const double depth = et1 - w.water_b;
          cap.water = in.water;
          cap.water_below_base = (k == ix(at->index) ? depth : std::max(depth, top_depth)) - c;
          break;
        }
        top_depth += w.thickness;
      }
      cap.py_flags = l.py_flags();
      out.cap = cap;
    }
  }

  std::vector<double> thicknesses;
  for (const SoilLayer& l : table.layers) thicknesses.push_back(l.thickness);
  if (const auto stop = deck::layers_depth_stop(in.node_z, zh, thicknesses)) stop->stop(sink);

  const int n = static_cast<int>(in.node_z.size());
  out.nodes.resize(ix(n));
  const int first = zh > 0.0 ? 1 : 0;
  auto take_layer = [&](NodeSoil& s, int index) {
    const SoilLayer& l = table.layers[ix(index)];
    s.in_soil = true;
    s.lateral = l.lateral;
    s.axial = l.axial;
    s.torsional = l.torsional;
    s.surface_type = l.surface_type;
    s.qu = l.qu;
    s.socket = in.igm ? igm_socket_side(*in.igm, index) : std::nullopt;
    s.py_flags = l.py_flags();
    s.layer = index;
  };
  for (int j = first; j < n; ++j) {
    NodeSoil& s = out.nodes[ix(j)];
    const double d = in.node_z[ix(j)] - zh;
    const auto at = detail::layer_at_depth(table, d, tolerance);
    if (j == first) {
      // The first soil node carries the surface values whatever its depth;
      // under an embedded cap (its depth the cap's) the stress and the water
      // of that depth, which the shaft's side friction and the p-y curve
      // there take.
      const SoilLayer& l = table.layers.front();
      take_layer(s, 0);
      s.values = l.top;
      s.stress = 0.0;
      s.water = below_water_level(0.0, et1 - l.water_b, tolerance) ? in.water : 0.0;
      if (zh < 0.0 && d > 0.0 && at) {
        s.stress = find_layer_and_overburden(table, d, in.water, tolerance).stress;
        s.water = below_water_level(d, et1 - table.layers[ix(at->index)].water_b, tolerance) ? in.water : 0.0;
      }
      continue;
    }
    assert(at);  // layers_depth_stop found every soil node a layer
    const SoilLayer& l = table.layers[ix(at->index)];
    take_layer(s, at->index);
    s.values = l.values_at(std::min((d - at->top_depth) / l.thickness, 1.0));
    s.stress = find_layer_and_overburden(table, d, in.water, tolerance).stress;
    s.water = below_water_level(d, et1 - l.water_b, tolerance) ? in.water : 0.0;
  }
  return out;
}

std::vector<IgmLayer> igm_layers(const SoilLayerTable& table) {
  std::vector<IgmLayer> out;
  for (const auto& l : table.layers) {
    out.push_back({l.thickness, static_cast<int>(l.axial), l.surface_type, l.qu, l.em, l.em_ratio, l.qt});
  }
  return out;
}

IgmTip igm_tip(const SoilLayerTable& table) {
  return {static_cast<int>(table.tip.model), table.tip.values[0]};
}

double pile_node_property(int node, std::span<const double> values, std::span<const int> element_segments,
                          std::span<const double> segment_lengths) {
  const int elements = static_cast<int>(element_segments.size());
  auto seg = [&](int e) { return ix(element_segments[ix(e)] - 1); };
  if (node <= 0) return values[seg(0)];
  if (node >= elements) return values[seg(elements - 1)];
  const std::size_t s1 = seg(node - 1);
  const std::size_t s2 = seg(node);
  if (s1 == s2) return values[s1];
  return (values[s1] * segment_lengths[s1] + values[s2] * segment_lengths[s2]) /
         (segment_lengths[s1] + segment_lengths[s2]);
}

namespace {

double soil_modulus(const NodeSoil& s, double d) {
  switch (s.lateral) {
    case LateralSoilModel::sand_oneill:
    case LateralSoilModel::sand_reese: return s.values[LayerValue::k_modulus] * d;
    case LateralSoilModel::clay_oneill:
    case LateralSoilModel::soft_clay_below_water:
    case LateralSoilModel::stiff_clay_below_water:
    case LateralSoilModel::stiff_clay_above_water: return 100.0 * s.values[LayerValue::cu];
    case LateralSoilModel::none:
    case LateralSoilModel::user_curve: break;
  }
  return 0.0;
}

}  // namespace

double clay_critical_depth(const NodeSoilTable& nodes, const ClayDepthInput& in) {
  const double zh = in.heads_above_ground;
  const double b = in.width;
  const double xmax = zh >= 0.0 ? in.pile_length - zh : in.pile_length;
  double x = zh >= 0.0 ? 5.0 * b : 5.0 * b - zh;
  for (int iteration = 0; iteration < 100; ++iteration) {
    double sum = 0.0;
    int count = 0;
    double prev_d = 0.0, prev_m = 0.0;
    for (std::size_t j = zh > 0.0 ? 1 : 0; j < nodes.size() && j < in.node_z.size(); ++j) {
      const double d = in.node_z[j] - zh;
      const double m = soil_modulus(nodes[j], d);
      ++count;
      if (d < x) {
        sum += m;
        prev_d = d;
        prev_m = m;
        continue;
      }
      sum += d > prev_d ? prev_m + (m - prev_m) * (x - prev_d) / (d - prev_d) : m;
      break;
    }
    const double es = count > 0 ? sum / count : 0.0;
    // No soil stiffness to limit the softening: the whole embedded length.
    if (!(es > 0.0)) return xmax;
    const double inches = in.length_unit_in_inches;
    const double next =
        3.0 * std::pow(in.ei / (es * std::sqrt(b)) * std::pow(inches, 3.5), static_cast<double>(0.286f)) / inches;
    const double err = std::abs(next - x) / next;
    x = std::min(next, xmax);
    if (err <= static_cast<double>(0.001f)) break;
  }
  return x;
}

std::optional<double> layer_limit_resistance(const SoilLayer& layer, double z, double f, double stress,
                                             const LayerLimitInput& in) {
  const LayerValues v = layer.values_at(f);
  PySoil s;
  s.phi = v[LayerValue::phi];
  s.k = 1.0;
  s.gamma = py_unit_weight(stress, z, v[LayerValue::gamma]);
  s.cu = v[LayerValue::cu];
  s.e50 = v[LayerValue::e50];
  s.e100_or_ca = v[LayerValue::e100_or_ca];
  const PyContext ctx{in.width, in.kcyc, 0.0, in.xc};
  switch (layer.lateral) {
    case LateralSoilModel::sand_oneill: return sand_ultimate_resistance(s.gamma, s.phi, in.width, z);
    case LateralSoilModel::clay_oneill:
      return clay_ultimate_resistance(z, s.cu, step_factor(s.e100_or_ca, ctx.cyclic()), in.width, in.xc);
    case LateralSoilModel::sand_reese:
    case LateralSoilModel::soft_clay_below_water:
    case LateralSoilModel::stiff_clay_below_water:
    case LateralSoilModel::stiff_clay_above_water: return py_curve(layer.lateral, s, ctx, z, 0.1).limit;
    case LateralSoilModel::none:
    case LateralSoilModel::user_curve: break;
  }
  return std::nullopt;
}

namespace {

// The pile width a layer's resistance is computed with: that of the node
// nearest the layer's mid-depth; of two nodes equally near (within the
// round-off of summed depths), the upper.
double layer_width(const SoilLayer& l, double top_depth, const LayerCheckInput& in) {
  const double mid = top_depth + l.thickness / 2.0;
  const double tolerance = detail::interface_tolerance(in.pile_length);
  std::size_t best = 0;
  for (std::size_t j = 1; j < in.node_z.size(); ++j) {
    if (std::abs(in.node_z[j] - in.heads_above_ground - mid) <
        std::abs(in.node_z[best] - in.heads_above_ground - mid) - tolerance) {
      best = j;
    }
  }
  return in.node_width[best];
}

}  // namespace

EquivalentDepths equivalent_depths(const SoilLayerTable& table, const NodeSoilTable& nodes,
                                   const LayerCheckInput& in, DiagnosticSink& sink) {
  const std::size_t n = in.node_z.size();
  EquivalentDepths out;
  out.depth.assign(n, 0.0);
  out.stress.assign(n, 0.0);
  const auto& layers = table.layers;
  const std::size_t nl = layers.size();
  if (nl <= 1 || layers.front().lateral == LateralSoilModel::user_curve) return out;

  // Per layer the values its limit resistance needs.
  std::vector<LayerLimitInput> limits(nl);
  double top = 0.0;
  for (std::size_t k = 0; k < nl; ++k) {
    LayerLimitInput& li = limits[k];
    li.width = layer_width(layers[k], top, in);
    if (!(li.width > 0.0)) {
      stop(sink, "(' *** ERROR - Soil layer',I4,': pile width',G14.6,' is not positive')",
           {static_cast<int>(k + 1), li.width});
    }
    li.kcyc = in.kcyc;
    li.water = in.water;
    if (layers[k].lateral == LateralSoilModel::clay_oneill) {
      li.xc = clay_critical_depth(
          nodes, {in.node_z, in.heads_above_ground, in.pile_length, li.width, in.ei, in.length_unit_in_inches});
    }
    top += layers[k].thickness;
  }
  const double tolerance = detail::interface_tolerance(in.pile_length);
  auto effective = [&](double depth) { return find_layer_and_overburden(table, depth, in.water, tolerance).stress; };
  auto pore = [&](double depth) {
    return find_layer_and_overburden(table, depth, 0.0, tolerance).stress - effective(depth);
  };
  auto limit = [&](std::size_t k, double z, double stress) {
    const auto p = layer_limit_resistance(layers[k], z, 0.5, stress, limits[k]);
    // A buoyant unit weight below zero: the submerged weight given where the
    // total one belongs.
    const bool buoyant_negative = detail::lateral_model_uses_unit_weight(layers[k].lateral) &&
                                  layers[k].water_b > layers[k].bottom_elevation + tolerance &&
                                  layers[k].values_at(0.5)[LayerValue::gamma] - in.water < 0.0;
    // A sand of no friction angle has no wedge and no flow: Reese's limit is
    // gamma z b (1 - Ka) with Ka = 1, zero, and round-off takes it below 0.
    // Its weight is not at fault.
    const double phi = layers[k].values_at(0.5)[LayerValue::phi];
    const bool sand = layers[k].lateral == LateralSoilModel::sand_reese ||
                      layers[k].lateral == LateralSoilModel::sand_oneill;
    if (!buoyant_negative && p && *p < 0.0 && sand && !(phi > 0.0)) {
      stop(sink,
           "(/,/,' *** Error - Phi for layer ',I2,', is in error',/,"
           "' Phi =',F8.3,' degrees: a sand (lateral model',I2,') of no friction',/,"
           "' angle has no lateral resistance!  Check Phi',/,/)",
           {static_cast<int>(k + 1), phi, static_cast<int>(layers[k].lateral)});
    }
    if (buoyant_negative || (p && *p < 0.0)) {
      stop(sink,
           "(/,/,' *** Error - Gamma for layer ',I2,', is in error',/,"
           "' It is probably the submerged unit weight when the total',/,"
           "' is required!  Check Gamma and the water table elevation',/,/)",
           {static_cast<int>(k + 1)});
    }
    return p;
  };

  // The equivalent column of a layer whose top lies at depth a: its own soil
  // from the ground down to the equivalent depth Z of that top, under the
  // real pore pressure u of the depths 0..a stretched onto 0..Z (the water
  // level at the same share of the column), so its effective stress at
  // column depth zeta is gamma zeta - u(zeta a / Z) Z / a: a soil under water
  // from the ground has gamma' zeta, and a layer whose top is dry has a dry
  // column. Inside the layer the stress grows as the profile's does.
  auto column_stress = [&](std::size_t k, double zeta, double column_top, double actual_top) {
    const double g = layers[k].top[LayerValue::gamma];
    if (!(actual_top > 0.0) || !(column_top > 0.0)) return g * zeta;
    const double stretch = column_top / actual_top;
    return g * zeta - pore(zeta / stretch) * stretch;
  };

  std::vector<double> correction(nl, 0.0);
  std::vector<double> stress_shift(nl, 0.0);
  // A search that does not reach the integral within this depth (a lower layer
  // without resistance) leaves the layer uncorrected.
  const double search_limit = 100.0 * detail::profile_depth(table);
  constexpr long max_steps = 2000000;
  std::optional<double> s1 = 0.0;  // integral of the layers above; none above a user curve
  double z = 0.0;                  // equivalent depth of the current layer top
  double d = layers.front().thickness;  // actual depth of the current interface
  for (std::size_t k = 0; k + 1 < nl; ++k) {
    const double dz = layers[k].thickness / 20.0;
    const double top_k = d - layers[k].thickness;
    if (s1) {
      // Layer k where it lies, at its equivalent depths, each point with its
      // column's stress: the profile's own plus the layer's shift.
      for (int j = 0; j <= 20 && s1; ++j) {
        const auto p = limit(k, z + j * dz, effective(top_k + j * dz) + stress_shift[k]);
        if (!p) {
          s1.reset();
        } else {
          *s1 += dz * *p * (j == 0 || j == 20 ? 0.5 : 1.0);
        }
      }
    }
    // The column of layer k + 1 whose integral from the ground reaches s1: the
    // integral to step count m (rectangles of dz) of the column that ends at
    // m dz. It grows with m (the column deepens and its stretched pore
    // pressure falls), so the first m that reaches s1 is found by doubling
    // and halving.
    const std::size_t next = k + 1;
    auto integral = [&](long m) {
      const double column_top = static_cast<double>(m) * dz;
      double sum = 0.0;
      for (long i = 1; i <= m; ++i) {
        const double zeta = static_cast<double>(i) * dz;
        sum += dz * *limit(next, zeta, column_stress(next, zeta, column_top, d));
      }
      return sum;
    };
    // Equal integrals (the same soil on both sides) meet at the interface up
    // to the sums' round-off.
    const double target = s1.value_or(0.0);
    auto reaches = [&](double sum) { return sum >= target * (1.0 - 1.0E-12); };
    const long last_step = std::min(max_steps, static_cast<long>(search_limit / dz) + 1);
    std::optional<long> found;
    if (s1 && layers[next].lateral != LateralSoilModel::user_curve && dz > 0.0) {
      long low = 0;  // a count that does not reach
      long high = 1;
      while (high <= last_step && !reaches(integral(high))) {
        low = high;
        high *= 2;
      }
      if (high > last_step && low < last_step && reaches(integral(last_step))) high = last_step;
      if (high <= last_step) {
        while (high - low > 1) {
          const long mid = low + (high - low) / 2;
          if (reaches(integral(mid))) {
            high = mid;
          } else {
            low = mid;
          }
        }
        found = high;
      }
    }
    if (found) {
      const double zz = static_cast<double>(*found) * dz;
      correction[next] = zz - d;
      stress_shift[next] = column_stress(next, zz, zz, d) - effective(d);
      z = zz;
      s1 = integral(*found);
    } else {
      // The layer starts afresh at its actual depth.
      z = d;
      s1 = 0.0;
    }
    d += layers[next].thickness;
  }

  for (std::size_t j = 0; j < n; ++j) {
    const double depth = in.node_z[j] - in.heads_above_ground;
    if (!(depth > 0.0)) continue;
    if (const auto at = detail::layer_at_depth(table, depth, detail::interface_tolerance(in.pile_length))) {
      out.depth[j] = correction[ix(at->index)];
      out.stress[j] = stress_shift[ix(at->index)];
    }
  }
  return out;
}

NodeDepthCorrection check_layer_gamma(const SoilLayerTable& table, const NodeSoilTable& nodes,
                                      const LayerCheckInput& in, DiagnosticSink& sink) {
  return equivalent_depths(table, nodes, in, sink).depth;
}

}  // namespace zandor::soil
