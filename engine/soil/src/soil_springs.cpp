/*
 * Turns the motion of every soil node of every pile into soil resistance: lateral p-y forces,
 * axial side force, torsional moment and a q-z force at each pile tip. eval_soil_springs walks the
 * piles and then their soil nodes; soil_node_geometry gives each node's depth, tributary length
 * and section sizes, and pile_axis projects a battered pile's motion onto its axis. Each node's
 * soil model then picks its curve, and the result is scaled by tributary length, multipliers and
 * axial efficiency into one vector entry per DOF. Tip forces come after that loop, from the tip
 * displacement it stored. pile_axial_support probes the same models without any motion to tell
 * whether a pile has side or tip axial support at all.
 */
#include "zandor/soil/soil_springs.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>

#include "zandor/common/fortran_format.h"
#include "zandor/model/pile_mesh.h"
#include "zandor/soil/drilled_shaft_curves.h"
#include "zandor/soil/driven_pile_tz.h"
#include "zandor/soil/hyperbolic_spring.h"
#include "zandor/soil/igm_curves.h"
#include "zandor/soil/node_soil.h"
#include "zandor/soil/user_curves.h"
#include "soil_support.h"
#include "spring_support.h"

namespace zandor::soil {

namespace {

using detail::axial_rest;
using detail::ix;
using detail::node_depth;
using detail::node_value;
using detail::tip_segment;

// The layer values go into the p-y input as stored, but gamma is the caller's effective weight and
// not the layer's unit weight.
PySoil py_soil(const NodeSoil& s, double effective_weight) {
  PySoil p;
  p.phi = s.values[LayerValue::phi];
  p.k = s.values[LayerValue::k_modulus];
  p.gamma = effective_weight;
  p.cu = s.values[LayerValue::cu];
  p.e50 = s.values[LayerValue::e50];
  p.e100_or_ca = s.values[LayerValue::e100_or_ca];
  return p;
}

// The message reports the node one-based (node + 1) together with the depth at which the effective
// weight failed.
[[noreturn]] void gamma_stop(DiagnosticSink& sink, int node, double depth) {
  sink.stop(message_lines(
      "(/,/,' *** Error - Gamma has become negative for soil node',I3,' at a depth ',E11.4,/,"
      "' Check water table elevation and',' be sure gamma is the total unit weight',/)",
      {node + 1, depth}));
}

// Unit lateral resistance of the node's curve at y.
double lateral_unit_resistance(const SoilSpringModel& m, int node, const NodeSoil& s, const PySoil& soil,
                               const PyContext& ctx, double depth, double y, bool signed_direction) {
  // A user curve is looked up at y itself only when this direction is signed for the node, and
  // otherwise at |y|; y is passed alongside in both cases.
  if (s.lateral == LateralSoilModel::user_curve) {
    return user_curve_at_node(m.lateral_curves[ix(node)], signed_direction ? y : std::abs(y), y);
  }
  return py_curve(s.lateral, soil, ctx, depth, y).p;
}

// The q-z force of pile p's tip at the settlement w along its axis, before
// AXEFF; 0.0 when tip value 1 is 0.0 (tip models 1 to 4).
double tip_force(const SoilSpringModel& m, int pile, double w) {
  const PileTipSoil& tip = m.tip;
  // Tip models other than the user curve give no force when their first tip value is 0.0, and this
  // return comes before any segment geometry is read.
  if (tip.values[0] == 0.0 && tip.model != TipSoilModel::user_curve) return 0.0;
  // The base diameter and area come from the tip segment. The driven-pile q-z takes that segment's
  // radius instead.
  const int seg = tip_segment(m);
  const ShaftBase base{m.segments.diameter[ix(seg)], m.segments.tip_area[ix(seg)]};
  switch (tip.model) {
    case TipSoilModel::driven_pile:
      return driven_pile_tip_qz(w, tip.values[0], tip.values[1], tip.values[2], m.segments.radius[ix(seg)]);
    // The sand tip's first value is cast to an integer before it is passed on.
    case TipSoilModel::drilled_shaft_sand: return shaft_tip_qz_sand(w, static_cast<int>(tip.values[0]), base, m.units);
    case TipSoilModel::drilled_shaft_clay:
      // The clay tip takes the depth of this pile's last node.
      return shaft_tip_qz_clay(w, tip.values[0], node_depth(m, pile, m.layout.nodes_per_pile - 1), base, m.units);
    case TipSoilModel::intermediate_geomaterial: return igm_tip_qz(w, tip.values[0], base.area);
    case TipSoilModel::user_curve: return lookup_10pt_curve(w, tip);
  }
  return 0.0;
}

}  // namespace

// The half-space modes carry three soil components per node and every other mode carries four.
// eval_soil_springs computes torsion only when the layout has four.
int soil_components(model::SoilInteractionMode mode) {
  return mode == model::SoilInteractionMode::halfspace_linear ||
                 mode == model::SoilInteractionMode::halfspace_two_stage
             ? 3
             : 4;
}

SoilNodeGeometry soil_node_geometry(const SoilSpringModel& m, int pile, int soil_node, double element_length) {
  const SoilDofLayout& l = m.layout;
  SoilNodeGeometry g;
  g.node = l.first_soil_node() + soil_node;
  g.depth = node_depth(m, pile, g.node);
  // The first and last soil nodes get half an element; with an element length of 2.0 the ends get
  // 1.0 and the inner nodes 2.0.
  const bool end = soil_node == 0 || soil_node == l.soil_nodes() - 1;
  g.tributary = end ? 0.5 * element_length : element_length;
  g.radius = node_value(m, m.segments.radius, g.node);
  g.diameter = node_value(m, m.segments.diameter, g.node);
  g.perimeter = node_value(m, m.segments.perimeter, g.node);
  return g;
}

bool pile_battered(const SoilSpringModel& m, int pile) {
  const int piles = m.layout.piles;
  // The batter table is laid out in blocks of `piles` entries: x batter at pile, y batter at pile
  // + piles, and the element length at pile + 2*piles, which eval_soil_springs reads.
  return m.batter_table[ix(pile)] != 0.0 || m.batter_table[ix(pile + piles)] != 0.0;
}

std::array<double, 3> pile_axis(const SoilSpringModel& m, int pile) {
  if (!pile_battered(m, pile)) return {0.0, 0.0, 1.0};
  const int piles = m.layout.piles;
  const double bx = m.batter_table[ix(pile)];
  const double by = m.batter_table[ix(pile + piles)];
  // Dividing by s makes (bx, by, rise) a unit vector, so the projections below keep the length of
  // the motion.
  const double s = std::sqrt(bx * bx + by * by + model::batter_rise_squared);
  return {bx / s, by / s, model::batter_rise / s};
}

bool driven_pile_run(const SoilSpringModel& m) {
  // Only soil nodes are checked. Any other axial model returns false, and a layout with no soil
  // nodes returns true.
  for (int j = m.layout.first_soil_node(); j < m.layout.nodes_per_pile; ++j) {
    if (m.nodes[ix(j)].axial != AxialSoilModel::driven_pile) return false;
  }
  return true;
}

double clay_reference_depth(const SoilSpringModel& m) {
  const int n = m.layout.nodes_per_pile;
  // The first clay_oneill node alone sets the width and EI. When no node uses that model the depth
  // is 0.0.
  for (int j = m.layout.first_soil_node(); j < n; ++j) {
    if (m.nodes[ix(j)].lateral != LateralSoilModel::clay_oneill) continue;
    const int rows = m.layout.piles * n;
    ClayDepthInput in;
    // node_coordinates holds x, y and z blocks of piles*n entries each. The z block starts at
    // 2*rows, and its first n entries are the first pile's nodes.
    in.node_z = m.node_coordinates.subspan(ix(2 * rows), ix(n));
    in.heads_above_ground = m.layout.heads_above_ground;
    in.pile_length = m.pile_length;
    in.width = 2.0 * node_value(m, m.segments.radius, j);
    in.ei = node_value(m, m.segments.ei, j);
    in.length_unit_in_inches = m.length_unit_in_inches;
    return clay_critical_depth(NodeSoilTable(m.nodes.begin(), m.nodes.end()), in);
  }
  return 0.0;
}

// Wraps the overload that writes into a caller's result, filling a fresh one.
SoilSprings eval_soil_springs(const SoilSpringModel& m, std::span<const SoilNodeMotion> motion,
                              std::span<const double> influence_radius,
                              model::SoilInteractionMode working_mode,
                              std::span<const PyMultiplier> multipliers, DiagnosticSink& sink) {
  SoilSprings out;
  eval_soil_springs(m, motion, influence_radius, working_mode, multipliers, sink, out);
  return out;
}

void eval_soil_springs(const SoilSpringModel& m, std::span<const SoilNodeMotion> motion,
                       std::span<const double> influence_radius, model::SoilInteractionMode working_mode,
                       std::span<const PyMultiplier> multipliers, DiagnosticSink& sink, SoilSprings& out) {
  const SoilDofLayout& l = m.layout;
  const int piles = l.piles;
  const int nsoil = l.soil_nodes();
  const int last = l.nodes_per_pile - 1;
  // motion holds one entry per pile per soil node; multipliers holds one per pile, but only in the
  // multiplier mode.
  assert(motion.size() == ix(piles * nsoil));
  const bool multiplied = working_mode == model::SoilInteractionMode::nonlinear_multipliers;
  assert(!multiplied || multipliers.size() == ix(piles));

  // Every output is reset first, so a node whose axial motion stays within rest, or a pile skipped
  // at the tip, keeps 0.0.
  out.resistance.assign(ix(l.dofs()), 0.0);
  out.tip_resistance.assign(ix(piles), 0.0);
  // The tip direction stays vertical unless the pile is battered and axial batter is on.
  out.tip_direction.assign(ix(piles), {0.0, 0.0, 1.0});
  out.tip_displacement.assign(ix(piles), 0.0);
  out.along_axis.assign(ix(piles * nsoil), 0.0);
  auto& p = out.resistance;
  // The clay side curve uses the first pile's tip depth for every pile.
  const double tip_depth_first = node_depth(m, 0, last);
  const double rest = axial_rest(m);

  // Every pile's node j has node j's soil: the sand factors once per node.
  std::vector<std::optional<SandFactors>> sand(ix(nsoil));
  for (int s = 0; s < nsoil; ++s) {
    const NodeSoil& node = m.nodes[ix(l.first_soil_node() + s)];
    // Only sand_oneill nodes get sand factors; all other nodes leave nullopt in soil.sand.
    if (node.lateral == LateralSoilModel::sand_oneill) sand[ix(s)] = sand_factors(node.values[LayerValue::phi]);
  }

  for (int pile = 0; pile < piles; ++pile) {
    // This pile's element length, which sets every node's tributary length.
    const double le = m.batter_table[ix(pile + 2 * piles)];
    const auto axis = pile_axis(m, pile);
    const bool battered = pile_battered(m, pile);
    if (m.axial_batter && battered) out.tip_direction[ix(pile)] = axis;
    for (int s = 0; s < nsoil; ++s) {
      const SoilNodeGeometry g = soil_node_geometry(m, pile, s, le);
      const int j = g.node;
      const NodeSoil& node = m.nodes[ix(j)];
      const SoilNodeMotion& u = motion[ix(l.soil_node_index(pile, s))];
      const int kx = l.dof(pile, s, SoilComponent::x);

      // Lateral.
      const double weight = node.values[LayerValue::gamma] - node.water;
      const double py_depth = g.depth + m.depth_correction[ix(j)];
      // The run stops before a curve that needs unit weight is given a zero or negative effective
      // weight.
      if (detail::lateral_model_uses_unit_weight(node.lateral) && weight <= 0.0) {
        gamma_stop(sink, j, py_depth);
      }
      // The curves' g z terms (the overburden of the published formulas) take
      // the node's vertical effective stress, which a water table inside a
      // layer makes other than the buoyant unit weight times the depth; in a
      // lower layer the stress of its equivalent column at the equivalent
      // depth. The first soil node at the ground carries no stress whatever
      // its depth and keeps its own unit weight; under an embedded cap it
      // has the stress of its depth.
      const bool surface_node = s == 0 && !(l.heads_above_ground < 0.0);
      // An empty stress_correction adds nothing to the node's stress.
      const double stress =
          node.stress + (m.stress_correction.empty() ? 0.0 : m.stress_correction[ix(j)]);
      PySoil soil = py_soil(node, surface_node ? weight : py_unit_weight(stress, py_depth, weight));
      soil.sand = sand[ix(s)];
      const PyContext ctx{2.0 * g.radius, m.kcyc, node_value(m, m.segments.ei, j), m.clay_reference_depth,
                          m.length_unit_in_inches};
      const int flags = node.py_flags;
      // py_flags 1 signs x, 2 signs y, and 3 signs both.
      const double px = lateral_unit_resistance(m, j, node, soil, ctx, py_depth, u.x, flags == 1 || flags == 3);
      const double py = lateral_unit_resistance(m, j, node, soil, ctx, py_depth, u.y, flags == 2 || flags == 3);
      const double mx = multiplied ? multipliers[ix(pile)].x : 1.0;
      const double my = multiplied ? multipliers[ix(pile)].y : 1.0;
      // Each unit resistance times the tributary length gives a node force, and the pile's
      // multipliers apply only in the multiplier mode.
      p[ix(kx)] = g.tributary * px * mx;
      p[ix(kx + SoilComponent::y)] = g.tributary * py * my;

      // Axial, along the axis of a battered pile.
      const double w = battered ? axis[0] * u.x + axis[1] * u.y + axis[2] * u.axial : u.axial;
      if (j == last) out.tip_displacement[ix(pile)] = w;
      // A displacement of magnitude within rest gives no axial force and leaves the axial entry at
      // 0.0.
      if (std::abs(w) > rest) {
        double force = 0.0;
        // Tributary length times perimeter times efficiency turns a unit side resistance into a
        // node force. The driven-pile result is scaled by efficiency alone because its shaft
        // already carries the perimeter and tributary length.
        const double side = g.tributary * g.perimeter * m.axial_efficiency;
        switch (node.axial) {
          case AxialSoilModel::driven_pile: {
            const DrivenPileShaft shaft{node.values[LayerValue::shear_modulus], node.values[LayerValue::tau_max],
                                        g.perimeter, g.tributary, g.radius};
            // Without a positive shear modulus and limit stress the driven shaft gives no force.
            if (shaft.shear_modulus <= 0.0 || shaft.limit_stress <= 0.0) break;
            const DrivenPileTzResult t = driven_pile_tz(shaft, influence_radius[ix(pile)], w);
            force = m.axial_efficiency * t.force;
            break;
          }
          case AxialSoilModel::drilled_shaft_sand:
            // The drilled-shaft curves take the settlement as a percent of the diameter; w = 0.3
            // with a diameter of 30 gives 1.0.
            force = side * shaft_side_tz_sand(100.0 * w / g.diameter, g.depth, node.stress, m.units);
            break;
          case AxialSoilModel::drilled_shaft_clay:
            force = side * shaft_side_tz_clay(100.0 * w / g.diameter, g.depth, tip_depth_first, g.diameter,
                                              node.values[LayerValue::cu], m.units);
            break;
          case AxialSoilModel::intermediate_geomaterial: {
            const model::SocketSide curve = node.igm_side();
            force = side * igm_side_tz(w, curve.limit_side_resistance, m.igm_side_factor, curve.break_point);
            break;
          }
          case AxialSoilModel::user_curve:
            force = side * user_curve_at_node(m.axial_curves[ix(j)], std::abs(w), w);
            break;
          case AxialSoilModel::none: break;
        }
        // Without axial batter the whole force goes to the axial DOF, even though w was still
        // projected onto the axis.
        if (m.axial_batter && battered) {
          // The force along the axis, in its X, Y and vertical components.
          p[ix(kx + SoilComponent::axial)] = axis[2] * force;
          p[ix(kx)] += axis[0] * force;
          p[ix(kx + SoilComponent::y)] += axis[1] * force;
          out.along_axis[ix(l.soil_node_index(pile, s))] = force;
        } else {
          p[ix(kx + SoilComponent::axial)] = force;
        }
      }

      // Torsion.
      if (l.components == 4) {
        // The rotations are projected onto the pile axis in the same way as w.
        const double theta = battered ? axis[0] * u.rot_x + axis[1] * u.rot_y + axis[2] * u.torsion : u.torsion;
        double moment = 0.0;
        if (node.torsional == TorsionalSoilModel::hyperbolic) {
          moment = torsional_spring_moment(theta, node.values[LayerValue::shear_modulus],
                                           node.values[LayerValue::tau_max], g.radius, g.tributary)
                       .value_or(0.0);
        } else if (node.torsional == TorsionalSoilModel::user_curve) {
          // The user curve value is scaled by perimeter, radius and tributary length to give the
          // node's moment.
          moment = user_curve_at_node(m.torsional_curves[ix(j)], std::abs(theta), theta) * g.perimeter *
                   g.radius * g.tributary;
        }
        p[ix(kx + SoilComponent::torsion)] = moment;
      }
    }
  }

  // Tips.
  for (int pile = 0; pile < piles; ++pile) {
    const double w = out.tip_displacement[ix(pile)];
    if (w < rest) continue;  // also every upward movement
    // The tip force is scaled by axial efficiency, as the side forces are.
    out.tip_resistance[ix(pile)] = tip_force(m, pile, w) * m.axial_efficiency;
  }
}

AxialSupport pile_axial_support(const SoilSpringModel& m, int pile) {
  AxialSupport out;
  // A zero, negative or NaN efficiency means no support of either kind.
  if (!(m.axial_efficiency > 0.0)) return out;
  const SoilDofLayout& l = m.layout;
  const double le = m.batter_table[ix(pile + 2 * l.piles)];
  const double tip_depth_first = node_depth(m, 0, l.nodes_per_pile - 1);
  // The loop stops at the first node that shows side support.
  for (int s = 0; s < l.soil_nodes() && !out.side; ++s) {
    const SoilNodeGeometry g = soil_node_geometry(m, pile, s, le);
    // Nodes with no tributary length or no perimeter cannot carry side force.
    if (!(g.tributary * g.perimeter > 0.0)) continue;
    const NodeSoil& node = m.nodes[ix(g.node)];
    switch (node.axial) {
      case AxialSoilModel::driven_pile:
        out.side = node.values[LayerValue::shear_modulus] > 0.0 && node.values[LayerValue::tau_max] > 0.0;
        break;
      case AxialSoilModel::drilled_shaft_sand:
        out.side = shaft_side_limit_sand(g.depth, node.stress, m.units) > 0.0;
        break;
      case AxialSoilModel::drilled_shaft_clay:
        out.side = shaft_side_limit_clay(g.depth, tip_depth_first, g.diameter, node.values[LayerValue::cu], m.units) >
                   0.0;
        break;
      case AxialSoilModel::intermediate_geomaterial:
        out.side = node.igm_side().limit_side_resistance > 0.0 && m.igm_side_factor > 0.0;
        break;
      case AxialSoilModel::user_curve: {
        const auto& y = m.axial_curves[ix(g.node)].y;
        out.side = std::any_of(y.begin(), y.end(), [](double v) { return v != 0.0; });
        break;
      }
      case AxialSoilModel::none: break;
    }
  }
  const double d = m.segments.diameter[ix(tip_segment(m))];
  // The tip is probed at 0.1, 1 and 10 percent of its diameter; a diameter of 36 gives 0.036, 0.36
  // and 3.6. A user curve is probed at its own settlements instead. Any positive force marks tip
  // support.
  std::vector<double> settlements{0.001 * d, 0.01 * d, 0.1 * d};
  if (m.tip.model == TipSoilModel::user_curve) settlements.assign(m.tip.z.begin(), m.tip.z.end());
  for (const double w : settlements) {
    if (w > 0.0 && tip_force(m, pile, w) > 0.0) out.tip = true;
  }
  return out;
}

}  // namespace zandor::soil
