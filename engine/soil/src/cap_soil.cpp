/*
 * Soil acting on a pile cap: the initial base and face springs of a cap grid, the bearing capacity
 * of the soil under the base, and, at given cap displacements, the base bearing forces and the
 * face forces with their secant stiffnesses. Every routine walks the grid cell by cell, skips
 * removed cells and adds each cell's lumped node values into the shared node's entry, so a node's
 * value is the sum over the cells around it. Springs and secants go onto the diagonal of the cap's
 * matrix through each node's equation numbers. CapSoilState carries the one-time user-curve
 * warning and the clay reference depth from one call to the next.
 */
#include "zandor/soil/cap_soil.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

#include "zandor/soil/hyperbolic_spring.h"
#include "zandor/soil/node_soil.h"
#include "zandor/soil/py_curves.h"
#include "zandor/numerics/shell_axes.h"
#include "zandor/numerics/shell_shape.h"

namespace zandor::soil {

namespace {

using model::LayerValue;
using model::LateralSoilModel;

int model_code(const model::CapBaseSoil& s) { return static_cast<int>(s.lateral); }

// Models 1 and 2 take the modulus k as given, and models 3 to 6 take 100 Cu. Any higher model has
// no initial modulus, and then the cap gets no initial springs.
std::optional<double> initial_modulus(const model::CapBaseSoil& s, double length_unit_in_inches) {
  const int l = model_code(s);
  if (l <= 2) return s.values[LayerValue::k_modulus];
  if (l <= 6) return clay_base_modulus(s.values[LayerValue::cu], length_unit_in_inches);
  return std::nullopt;
}

// Cap node numbers start at 1; this turns one into an index of the point arrays.
std::size_t at(int node) {
  assert(node > 0);
  return static_cast<std::size_t>(node - 1);
}

// The node's lumping weight on a face: 1/2 for 4-node cells, else 1/6 at a
// corner (element nodes 0..3) and 2/3 elsewhere.
double face_weight(int nn, std::size_t k) {
  if (nn == 4) return 0.5;
  return k < 4 ? 1.0 / 6.0 : 2.0 / 3.0;
}

// An equation number below 0 has no row in the matrix, so the value is dropped.
void add_diagonal(const CapSoilModel& cap, int eq, double v) {
  if (eq < 0) return;
  cap.matrix[static_cast<std::size_t>(cap.diagonal[static_cast<std::size_t>(eq)])] += v;
}

// Extent of the cap: the largest X and Y of its grid points.
std::array<double, 2> cap_widths(const CapSoilModel& cap) {
  double wx = 0.0, wy = 0.0;
  for (int n : cap.grid.node) {
    if (n == 0) continue;
    wx = std::max(wx, cap.x[at(std::abs(n))]);
    wy = std::max(wy, cap.y[at(std::abs(n))]);
  }
  return {wx, wy};
}

}  // namespace

// Scales 100 Cu by the run's length unit in inches.
double clay_base_modulus(double cu, double length_unit_in_inches) { return 100.0 * cu * length_unit_in_inches; }

std::vector<std::array<double, 3>> cap_initial_spring_values(const CapSoilModel& cap, const CapSoilOptions& o,
                                                             const model::CapBaseSoil& soil) {
  std::vector<std::array<double, 3>> springs(cap.x.size(), {0.0, 0.0, 0.0});
  const auto kb = initial_modulus(soil, o.length_unit_in_inches);
  // With no modulus or inactive options, every node keeps zero springs.
  if (!kb || !o.active()) return springs;
  const int nn = o.nodes_per_cell();
  for (int j = 0; j < cap.grid.cells_y(); ++j) {
    for (int i = 0; i < cap.grid.cells_x(); ++i) {
      const model::CapCellNodes cell = model::cap_cell_nodes(cap.grid, i, j);
      if (cell.removed()) continue;
      const auto& e = cell.element;
      // The cell's widths come from its element corners: nodes 0 and 1 give lx along X, and nodes
      // 2 and 1 give ly along Y.
      const double lx = cap.x[at(e[1])] - cap.x[at(e[0])];
      const double ly = cap.y[at(e[1])] - cap.y[at(e[2])];
      const double ka = *kb * lx * ly;
      const bool faces = o.face != 0 && o.z < 0.0 && model::cap_boundary_cell(cap.grid, i, j);
      const double d = std::abs(o.z);
      for (std::size_t k = 0; k < static_cast<std::size_t>(nn); ++k) {
        auto& s = springs[at(e[k])];
        if (nn == 4) {
          s[2] += ka / 4.0;
        } else {
          // These are the 9-node lumping shares: 1/36 at each corner, 1/9 at each mid-side node
          // and 4/9 at the centre. They sum to 1, so for ka = 36 the corners take 1, the mid-side
          // nodes 4 and the centre 16, which totals 36.
          s[2] += k < 4 ? ka / 36.0 : k < 8 ? ka / 9.0 : 4.0 * ka / 9.0;
        }
        if (!faces) continue;
        // The face springs are the modulus over the buried face area d times the cell width,
        // lumped along the edge. Only nodes lying exactly on X = 0 or Y = 0 take them here.
        if (cap.x[at(e[k])] == 0.0) s[0] += d * *kb * ly * face_weight(nn, k);
        if (cap.y[at(e[k])] == 0.0) s[1] += d * *kb * lx * face_weight(nn, k);
      }
    }
  }
  return springs;
}

void cap_initial_soil_springs(const CapSoilModel& cap, const CapSoilOptions& o, const model::CapBaseSoil& soil) {
  const auto springs = cap_initial_spring_values(cap, o, soil);
  for (std::size_t n = 0; n < springs.size() && n < cap.equations.size(); ++n) {
    for (std::size_t d = 0; d < 3; ++d) {
      // The loop stops at the shorter of the spring table and the equation table. Zero springs are
      // not added.
      if (springs[n][d] != 0.0) add_diagonal(cap, cap.equations[n][d], springs[n][d]);
    }
  }
}

CapBearing cap_bearing_capacity(const model::CapBaseSoil& soil, double wx, double wy, double d,
                                double length_unit_in_inches) {
  CapBearing out;
  const int l = model_code(soil);
  // Models 7 and up return the default CapBearing.
  if (l >= 7) return out;
  const auto& v = soil.values;
  const double pi = 4.0 * std::atan(1.0);
  // B is the smaller plan width and L the larger.
  const double b = std::min(wx, wy), len = std::max(wx, wy);
  const double phi_deg = v[LayerValue::phi];
  const double phi = pi * phi_deg / 180.0;
  const double kp = std::pow(std::tan(pi / 4.0 + phi / 2.0), 2);
  const double nq = std::exp(pi * std::tan(phi)) * kp;
  // For phi = 0, kp = 1 and Nq = 1, so Nc takes 5.14 and N-gamma is 0. With B = L the capacity is
  // then 5.14 c (1.2)(1 + 0.2 D/B) plus the overburden stress.
  const double nc = phi_deg > 0.0 ? (nq - 1.0) / std::tan(phi) : 5.14;
  const double ngamma = (nq - 1.0) * std::tan(1.4 * phi);
  const double sc = 1.0 + 0.2 * kp * b / len;
  const double dc = 1.0 + 0.2 * std::sqrt(kp) * d / b;
  double sq = 1.0, dq = 1.0;
  // With no friction the q and gamma terms keep shape and depth factors of 1.
  if (phi_deg != 0.0) {
    sq = 1.0 + 0.1 * kp * b / len;
    dq = 1.0 + 0.1 * std::sqrt(kp) * d / b;
  }
  const double c = v[LayerValue::cu];
  // The N-gamma term is the weight of the wedge of soil within about one base
  // width B below the base: buoyant where the water reaches the base, total
  // where it lies B or more below it, in whatever layer the table lies, and
  // linear in the water's depth between (the usual reduction for a water
  // table within B below a footing, as in Das, "Principles of Foundation
  // Engineering", its case III).
  const double dry_share = b > 0.0 ? std::clamp(soil.water_below_base / b, 0.0, 1.0) : 0.0;
  const double gamma = v[LayerValue::gamma] + soil.values_buoyant_by - soil.water * (1.0 - dry_share);
  out.qult = c * nc * sc * dc + soil.stress * nq * sq * dq + 0.5 * b * gamma * ngamma * sq * dq;
  // Models 1, 2 and 5 use k. Every other model uses 100 Cu, even where c is 0.0.
  out.kb = (l == 1 || l == 2 || l == 5) ? v[LayerValue::k_modulus] : clay_base_modulus(c, length_unit_in_inches);
  return out;
}

std::vector<double> cap_base_bearing_forces(std::span<const double> uz, std::span<const double> x,
                                            std::span<const double> y, double kb, double qult, double gap) {
  const std::size_t n = uz.size();
  numerics::ShellNodesPresent present{};
  for (std::size_t k = 0; k < 9; ++k) present[k] = k < 4 || n == 9;
  const numerics::ShellRules rules = numerics::shell_gauss_constants(1.0);
  // A 9-node cell is integrated with the fixed8 rule of the shell library, and any other cell with
  // the 2-point Gauss rule.
  const numerics::ShellRule& rule = n == 9 ? rules.fixed8 : rules.gauss2;
  std::vector<double> f(n, 0.0);
  for (int p = 0; p < rule.points; ++p) {
    const auto i = static_cast<std::size_t>(p);
    const numerics::ShellShape s = numerics::shape_functions_2d(rule.xi[i], rule.eta[i], present, x, y);
    // The base presses on the soil only once its interpolated settlement passes the gap.
    double w = -gap;
    for (std::size_t k = 0; k < n; ++k) w += s.value[k] * uz[k];
    // The negated tests also skip a NaN settlement or capacity.
    if (!(w > 0.0) || !(kb > 0.0) || !(qult > 0.0)) continue;
    const double q = hyperbolic_spring(kb, qult, w);
    // The hyperbolic pressure is spread to the nodes by the shape functions to give consistent
    // nodal forces.
    for (std::size_t k = 0; k < n; ++k) f[k] += s.det_j * rule.weight[i] * s.value[k] * q;
  }
  return f;
}

double eval_py_curve(double y, double width, const model::CapBaseSoil& soil, const CapFaceCurve& curve,
                     CapSoilState& state, DiagnosticSink& sink) {
  // A model of none gives no face resistance.
  if (soil.lateral == LateralSoilModel::none) return 0.0;
  if (soil.lateral == LateralSoilModel::user_curve) {
    if (!state.user_curve_warned) {
      sink.warning({" *** Warning - The soil at the pile cap base has user p-y curves;",
                    " *** the cap faces get no soil resistance"});
      state.user_curve_warned = true;
    }
    return 0.0;
  }
  const auto& v = soil.values;
  PySoil s;
  s.phi = v[LayerValue::phi];
  s.k = v[LayerValue::k_modulus];
  // The curve is read at mid-depth of the buried face.
  const double z = 0.5 * curve.depth;
  // The curve's g z term (its overburden) is the vertical effective stress at
  // the face's depth, as at the piles' nodes: the buoyant weight only below
  // the water level.
  s.gamma = soil.face_stress ? py_unit_weight(*soil.face_stress, z, v[LayerValue::gamma]) : v[LayerValue::gamma];
  s.cu = v[LayerValue::cu];
  s.e50 = v[LayerValue::e50];
  s.e100_or_ca = v[LayerValue::e100_or_ca];
  // A reference depth of 0.0 means none has been computed yet. The first call for this model
  // computes it once from a one-node profile holding the cap-base values, and later calls reuse
  // the one in state.
  if (soil.lateral == LateralSoilModel::clay_oneill && state.clay_reference_depth == 0.0) {
    // The cap-base layer's own modulus down to the reference depth.
    model::NodeSoil node;
    node.values = v;
    node.lateral = soil.lateral;
    node.in_soil = true;
    node.stress = soil.stress;
    const NodeSoilTable nodes{node};
    const std::array<double, 1> node_z{0.0};
    state.clay_reference_depth =
        clay_critical_depth(nodes, {node_z, 0.0, curve.pile_length, width, curve.ei, curve.length_unit_in_inches});
  }
  const PyContext c{width, curve.kcyc, curve.ei, state.clay_reference_depth, curve.length_unit_in_inches};
  // The p-y force is divided by the face width to give a pressure. The caller multiplies that by
  // the face area share.
  return py_curve(soil.lateral, s, c, z, y).p / width;
}

std::vector<std::array<double, 3>> cap_face_soil_springs(const CapSoilModel& cap, const CapSoilOptions& o,
                                                         std::span<const double> u, const model::CapBaseSoil& soil,
                                                         const CapFaceCurve& curve, CapSoilState& state,
                                                         DiagnosticSink& sink) {
  std::vector<std::array<double, 3>> table(cap.x.size(), {0.0, 0.0, 0.0});
  if (!o.active()) return table;
  const int nn = o.nodes_per_cell();
  const auto [wx, wy] = cap_widths(cap);
  const double d = std::abs(o.z);
  // The bearing depends only on the grid's extent and the soil, so it is found once per call.
  const CapBearing bearing = cap_bearing_capacity(soil, wx, wy, d, o.length_unit_in_inches);
  // An equation outside u, or below 0, counts as no displacement.
  auto disp = [&](int eq) { return eq >= 0 && eq < static_cast<int>(u.size()) ? u[static_cast<std::size_t>(eq)] : 0.0; };
  for (int j = 0; j < cap.grid.cells_y(); ++j) {
    for (int i = 0; i < cap.grid.cells_x(); ++i) {
      const model::CapCellNodes cell = model::cap_cell_nodes(cap.grid, i, j);
      if (cell.removed()) continue;
      const auto& e = cell.element;
      std::vector<std::array<double, 3>> p;
      std::vector<std::array<double, 3>> ue;
      for (std::size_t k = 0; k < static_cast<std::size_t>(nn); ++k) {
        const std::size_t a = at(e[k]);
        p.push_back({cap.x[a], cap.y[a], cap.z[a]});
        const auto& eq = cap.equations[a];
        ue.push_back({disp(eq[0]), disp(eq[1]), disp(eq[2])});
      }
      const auto g = numerics::shell_local_geometry(p);
      std::vector<double> uz(static_cast<std::size_t>(nn));
      for (std::size_t k = 0; k < uz.size(); ++k) uz[k] = ue[k][2];
      std::vector<double> fz(uz.size(), 0.0);
      // When the cell has no local geometry, or the base does not bear, the vertical forces stay
      // at zero.
      if (g && o.base_bears) {
        fz = cap_base_bearing_forces(uz, std::span(g->x).first(uz.size()), std::span(g->y).first(uz.size()),
                                     bearing.kb, bearing.qult, o.gap);
      }
      const bool faces = o.face != 0 && o.z < 0.0 && model::cap_boundary_cell(cap.grid, i, j);
      const double ly = cap.y[at(e[1])] - cap.y[at(e[2])];
      const double lx = cap.x[at(e[1])] - cap.x[at(e[0])];
      for (std::size_t k = 0; k < static_cast<std::size_t>(nn); ++k) {
        const std::size_t a = at(e[k]);
        const auto [ux, uy, uzk] = ue[k];
        double fx = 0.0, fy = 0.0;
        if (faces) {
          const double x = cap.x[a], y = cap.y[a];
          // A face pushes on the soil only when its node moves outward: toward -X at X = 0 and
          // toward +X at X = wx. A node moving inward gets no force.
          if ((x == 0.0 && ux < 0.0) || (x == wx && ux > 0.0)) {
            fx = d * ly * eval_py_curve(ux, wy, soil, curve, state, sink) * face_weight(nn, k);
          }
          if ((y == 0.0 && uy < 0.0) || (y == wy && uy > 0.0)) {
            fy = d * lx * eval_py_curve(uy, wx, soil, curve, state, sink) * face_weight(nn, k);
          }
        }
        const auto& eq = cap.equations[a];
        table[a][0] += fx;
        // The secant force over displacement goes onto the diagonal only where the node has moved,
        // so it never divides by zero.
        if (ux != 0.0) add_diagonal(cap, eq[0], fx / ux);
        table[a][1] += fy;
        if (uy != 0.0) add_diagonal(cap, eq[1], fy / uy);
        table[a][2] += fz[k];
        // A vertical secant is added only for positive settlement, the only direction in which the
        // base bearing can push back.
        if (uzk > 0.0) add_diagonal(cap, eq[2], fz[k] / uzk);
      }
    }
  }
  return table;
}

}  // namespace zandor::soil
