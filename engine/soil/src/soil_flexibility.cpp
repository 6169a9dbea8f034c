#include "zandor/soil/soil_flexibility.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "single_precision.h"
#include "spring_support.h"
#include "zandor/common/fortran_format.h"
#include "zandor/soil/drilled_shaft_curves.h"
#include "zandor/soil/driven_pile_tz.h"
#include "zandor/soil/node_soil.h"
#include "zandor/soil/times_hundred.h"
#include "zandor/soil/user_curves.h"

namespace zandor::soil {

namespace {

using detail::axial_rest;
using detail::ix;
using detail::node_depth;
using detail::node_value;
using detail::tip_segment;
using detail::widened;

constexpr double pi = std::numbers::pi;
// The stiffness a spring without one takes: 1.0E-5 in kips and inches,
// stored as a 4-byte real, of a translation spring (kip/in), a torsion
// spring (kip-in/rad) and a lateral modulus (ksi), converted to each option:
// 1.0E-5 of each option's own unit would be another spring in each, and a
// node without stiffness would start one model along another path in each.
constexpr double softest = widened(1.0E-5f);
struct SoftestSprings {
  double translation;
  double torsion;
  double lateral_modulus;
};
SoftestSprings softest_springs(const SoilSpringModel& m) {
  const double l = m.length_unit_in_inches;
  const double kips = softest / m.force_unit_in_kips;
  return {kips * l, kips / l, kips * l * l};
}

// Slope of a user curve to its second point, else to its third; 0.0 when
// neither carries a resistance.
double user_slope(std::span<const double> x, std::span<const double> y) {
  if (y[1] > 0.0 && x[1] > 0.0) return y[1] / x[1];
  if (y[2] > 0.0 && x[2] > 0.0) return y[2] / x[2];
  return 0.0;
}

double user_slope(const NodeCurve& c) { return user_slope(c.x, c.y); }

// A stiffness that is not a positive number (none, or an undefined formula)
// counts as the softest spring of its kind.
double at_least_softest(double k, double softest_of_kind) {
  return std::isfinite(k) && k > 0.0 ? k : softest_of_kind;
}

InfluenceRadiusNode influence_node(const NodeSoil& s, double stress) {
  return {s.values[LayerValue::shear_modulus], s.values[LayerValue::poisson], stress, s.values[LayerValue::tau_max]};
}

// The driven-pile rows: pile node N/2 (from 1), the node below it and the tip.
struct InfluenceRows {
  int mid = 0;
  int below = 0;
  int tip = 0;
  int element = 0;  // the element below the middle node, whose segment bounds rm
};
InfluenceRows influence_rows(const SoilDofLayout& l) {
  const int m = l.nodes_per_pile / 2;
  return {m - 1, m, l.nodes_per_pile - 1, m - 1};
}

double tip_stiffness(const SoilSpringModel& m) {
  const int seg = tip_segment(m);
  const PileTipSoil& tip = m.tip;
  const ShaftBase base{m.segments.diameter[ix(seg)], m.segments.tip_area[ix(seg)]};
  double k = 0.0;
  switch (tip.model) {
    case TipSoilModel::driven_pile:
      k = 4.0 * tip.values[0] * m.segments.radius[ix(seg)] / (1.0 - tip.values[1]);
      break;
    case TipSoilModel::drilled_shaft_sand:
      k = shaft_tip_limit_sand(static_cast<int>(tip.values[0]), base, m.units) * 34.861 / base.diameter;
      break;
    case TipSoilModel::drilled_shaft_clay:
      k = shaft_tip_limit_clay(tip.values[0], node_depth(m, 0, m.layout.nodes_per_pile - 1), base, m.units) *
          78.436 / base.diameter;
      break;
    case TipSoilModel::intermediate_geomaterial:
      // The base law Q = Cq A w^(2/3) has no initial slope; the start is its
      // secant Cq A w0^(-1/3) at w0 = 67^-3 in (3.3E-6 in), the settlement
      // the factor 67 stands for in kips and inches. Taken per length unit
      // the start would be another settlement in each option.
      k = tip.values[0] * 67.0 * std::cbrt(m.length_unit_in_inches) * base.area;
      break;
    case TipSoilModel::user_curve: k = user_slope(tip.z, tip.q); break;
  }
  return at_least_softest(k, softest_springs(m).translation);
}

// The flexibility of a soil node whose lateral secants sx, sy act in X and Y
// and whose axial secant sa acts along the axis C: the inverse of
// K = diag(1/sx, 1/sy, 0) + (1/sa) C C^T (by cofactors), column-major 3 x 3
// in the order X, Y, axial. None unless every secant is positive and K is
// regular (C3 not 0).
std::optional<std::array<double, 9>> along_axis_flexibility(double sx, double sy, double sa,
                                                            const std::array<double, 3>& c) {
  if (!(sx > 0.0 && sy > 0.0 && sa > 0.0)) return std::nullopt;
  const double ka = 1.0 / sa;
  std::array<double, 9> k{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) k[ix(i + 3 * j)] = ka * c[ix(i)] * c[ix(j)];
  }
  k[0] += 1.0 / sx;
  k[4] += 1.0 / sy;
  auto at = [&](int i, int j) { return k[ix(i + 3 * j)]; };
  std::array<double, 9> inv{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      // Cofactor of (j, i): the adjugate's (i, j).
      const int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
      inv[ix(i + 3 * j)] = at(r0, c0) * at(r1, c1) - at(r0, c1) * at(r1, c0);
    }
  }
  const double det = at(0, 0) * inv[0] + at(0, 1) * inv[1] + at(0, 2) * inv[2];
  if (!(std::abs(det) > 0.0) || !std::isfinite(det)) return std::nullopt;
  for (double& v : inv) v /= det;
  return inv;
}

}  // namespace

double vertical_spring_share(const SoilSpringModel& m, int pile) {
  return !m.axial_batter && pile_battered(m, pile) ? pile_axis(m, pile)[2] : 1.0;
}

double torsion_spring_share(const SoilSpringModel& m, int pile) {
  return pile_battered(m, pile) ? pile_axis(m, pile)[2] : 1.0;
}

std::vector<AxisSpringTerm> axis_spring_terms(const SoilSpringModel& m) {
  std::vector<AxisSpringTerm> out;
  if (!m.axial_batter) return out;
  const SoilDofLayout& l = m.layout;
  for (int pile = 0; pile < l.piles; ++pile) {
    if (!pile_battered(m, pile)) continue;
    const auto c = pile_axis(m, pile);
    for (int s = 0; s < l.soil_nodes(); ++s) out.push_back({l.dof(pile, s, SoilComponent::x), c});
  }
  return out;
}

RelaxedTerm relax_flexibility_term(const RelaxationTerm& term, double raw, double smoothing) {
  const double d = raw - term.previous;
  double w = 0.0;
  if (d * term.smoothed <= 0.0) {
    w = std::max(0.5 * term.weight, widened(0.6f));
  } else {
    w = std::min(term.weight + widened(0.1f), widened(1.6f));
  }
  double f = term.previous + w * d;
  if (f <= 0.0) f = raw;
  RelaxedTerm out;
  out.flexibility = f;
  out.next.previous = raw;
  out.next.weight = w;
  out.next.smoothed = term.smoothed * (1.0 - smoothing) + smoothing * d;
  return out;
}

double initial_lateral_modulus(const NodeSoil& node, const NodeCurve& lateral_curve, double depth,
                               double no_slope) {
  switch (node.lateral) {
    case LateralSoilModel::sand_oneill:
    case LateralSoilModel::sand_reese: return std::max(node.values[LayerValue::k_modulus] * depth, 0.0);
    case LateralSoilModel::clay_oneill:
    case LateralSoilModel::soft_clay_below_water:
    case LateralSoilModel::stiff_clay_below_water:
    case LateralSoilModel::stiff_clay_above_water:
      return std::max(times_hundred(node.values[LayerValue::cu]), 0.0);
    case LateralSoilModel::user_curve: {
      const double s = user_slope(lateral_curve);
      return s > 0.0 ? s : no_slope;
    }
    case LateralSoilModel::none: break;
  }
  return 0.0;
}

InitialSoilFlexibility initial_soil_flexibility(const SoilSpringModel& m) {
  const SoilDofLayout& l = m.layout;
  const int piles = l.piles;
  const int nsoil = l.soil_nodes();
  const int last = l.nodes_per_pile - 1;
  const double le = m.element_length;
  InitialSoilFlexibility out;
  auto& f = out.flexibility;
  f.assign(ix(l.dofs()), 0.0);
  SoilSpringState& st = out.state;
  st.influence_radius.assign(ix(piles), 0.0);
  st.tip_shaft_stiffness.assign(ix(piles), 0.0);

  if (driven_pile_run(m)) {
    const InfluenceRows r = influence_rows(l);
    const double seg_radius = m.segments.radius[ix(m.segments.element_segments[ix(r.element)] - 1)];
    const double rm = driven_pile_influence_radius(influence_node(m.nodes[ix(r.mid)], 0.0),
                                                   influence_node(m.nodes[ix(r.below)], 0.0),
                                                   influence_node(m.nodes[ix(r.tip)], 0.0), m.pile_length, seg_radius);
    st.influence_radius.assign(ix(piles), rm);
  }

  const SoftestSprings soft = softest_springs(m);
  // The softest lateral spring of the profile sets the flexibility of nodes
  // without lateral stiffness: 1000 times softer than it.
  double softest_spring = 1.0E60;
  for (int j = l.first_soil_node(); j <= last; ++j) {
    const double es =
        le * initial_lateral_modulus(m.nodes[ix(j)], m.lateral_curves[ix(j)], node_depth(m, 0, j), soft.lateral_modulus);
    if (es > 0.0 && es < softest_spring) softest_spring = es;
  }
  const double big = 1000.0 / softest_spring;

  const double tip_depth_first = node_depth(m, 0, last);
  for (int pile = 0; pile < piles; ++pile) {
    const double vertical_share = vertical_spring_share(m, pile);
    for (int s = 0; s < nsoil; ++s) {
      const SoilNodeGeometry g = soil_node_geometry(m, pile, s, le);
      const int j = g.node;
      const NodeSoil& node = m.nodes[ix(j)];
      const int kx = l.dof(pile, s, SoilComponent::x);
      const double es = initial_lateral_modulus(node, m.lateral_curves[ix(j)], g.depth, soft.lateral_modulus);
      const double lateral = es > 0.0 ? 1.0 / (g.tributary * es) : big;
      f[ix(kx)] += lateral;
      f[ix(kx + SoilComponent::y)] += lateral;

      double ka = 0.0;
      switch (node.axial) {
        case AxialSoilModel::driven_pile:
          ka = 2.0 * pi * node.values[LayerValue::shear_modulus] * g.tributary /
               std::log(st.influence_radius[ix(pile)] / g.radius);
          break;
        case AxialSoilModel::drilled_shaft_sand:
          ka = shaft_side_limit_sand(g.depth, node.stress, m.units) * 415.0 * pi * g.tributary;
          break;
        case AxialSoilModel::drilled_shaft_clay:
          ka = shaft_side_limit_clay(g.depth, tip_depth_first, 2.0 * g.radius, node.values[LayerValue::cu], m.units) *
               494.2975 * pi * g.tributary;
          break;
        case AxialSoilModel::intermediate_geomaterial:
          // The socket curve's initial slope K fmax (per unit of shaft
          // surface) over the node's surface Lt P, as the springs take it: per
          // unit of surface alone it is no stiffness, and the start would be
          // another in each length unit.
          ka = m.igm_side_factor * node.igm_side().limit_side_resistance * g.perimeter * g.tributary;
          break;
        case AxialSoilModel::user_curve:
          ka = user_slope(m.axial_curves[ix(j)]) * g.tributary * g.perimeter;
          break;
        case AxialSoilModel::none: break;
      }
      if (j == last) {
        st.tip_shaft_stiffness[ix(pile)] = std::isfinite(ka) ? ka : 0.0;
      } else {
        f[ix(kx + SoilComponent::axial)] += 1.0 / (at_least_softest(ka, soft.translation) * vertical_share);
      }

      if (l.components == 4) {
        // The tangent at zero twist of the moment the springs evaluate: the
        // hyperbola's initial stiffness, or the user curve's slope times the
        // perimeter, the radius and Lt that turn its shear stress into a moment.
        double kt = 0.0;
        if (node.torsional == TorsionalSoilModel::hyperbolic) {
          kt = 4.0 * pi * g.radius * g.radius * node.values[LayerValue::shear_modulus] * g.tributary;
        } else if (node.torsional == TorsionalSoilModel::user_curve) {
          kt = user_slope(m.torsional_curves[ix(j)]) * g.tributary * g.perimeter * g.radius;
        }
        f[ix(kx + SoilComponent::torsion)] += 1.0 / (at_least_softest(kt, soft.torsion) * torsion_spring_share(m, pile));
      }
    }
  }

  const double kt = tip_stiffness(m);
  for (int pile = 0; pile < piles; ++pile) {
    f[ix(l.dof(pile, nsoil - 1, SoilComponent::axial))] +=
        1.0 / ((kt + st.tip_shaft_stiffness[ix(pile)]) * vertical_spring_share(m, pile));
  }

  st.relaxation.resize(f.size());
  for (std::size_t k = 0; k < f.size(); ++k) st.relaxation[k] = RelaxationTerm{0.0, f[k], 1.0};
  st.initial_flexibility = f;
  return out;
}

SoilFlexibilityUpdate update_soil_flexibility(const SoilSpringModel& m, const SoilSpringState& state,
                                              std::span<const SoilNodeMotion> motion,
                                              std::span<const double> halfspace,
                                              model::SoilInteractionMode working_mode,
                                              std::span<const PyMultiplier> multipliers, double smoothing,
                                              DiagnosticSink& sink) {
  SoilFlexibilityUpdate out;
  update_soil_flexibility(m, state, motion, halfspace, working_mode, multipliers, smoothing, sink, out);
  return out;
}

void update_soil_flexibility(const SoilSpringModel& m, const SoilSpringState& state,
                             std::span<const SoilNodeMotion> motion, std::span<const double> halfspace,
                             model::SoilInteractionMode working_mode, std::span<const PyMultiplier> multipliers,
                             double smoothing, DiagnosticSink& sink, SoilFlexibilityUpdate& out) {
  const SoilDofLayout& l = m.layout;
  const int piles = l.piles;
  const int nsoil = l.soil_nodes();
  const int n = l.dofs();
  const bool coupled = working_mode == model::SoilInteractionMode::halfspace_linear;
  assert(state.relaxation.size() == ix(n) && state.initial_flexibility.size() == ix(n));

  eval_soil_springs(m, motion, state.influence_radius, working_mode, multipliers, sink, out.springs);
  const auto& p = out.springs.resistance;
  auto& f = out.flexibility;
  out.offset.clear();
  if (coupled) {
    assert(halfspace.size() == packed_index(0, n));
    f.assign(halfspace.begin(), halfspace.end());
  } else {
    f.assign(ix(n), 0.0);
  }
  auto diagonal = [&](int k) -> double& { return coupled ? f[packed_index(k, k)] : f[ix(k)]; };

  // Secants. A resistance of 0.0 has no secant. At rest the term takes its
  // initial flexibility (laterally softened by the pile's p-y multiplier, as
  // its resistance would be) so that the next solution keeps a stiffness
  // there. A node that has moved while its curve gives nothing (a p-y curve at
  // the ground, a gap, a spring without soil values) carries no spring: the
  // term gets nothing and ends at big below, the engine's "no spring".
  // Torsional flexibilities (per force x length) are no measure for the
  // others (length per force), so each kind keeps its own largest term: a
  // no-spring term then stays as soft against its kind in every unit system.
  double largest = 0.0;
  double largest_torsion = 0.0;
  auto secant = [&](int k, double displacement, bool at_rest, double resistance, double multiplier) {
    if (resistance != 0.0) return displacement / resistance;
    if (at_rest && multiplier > 0.0) return state.initial_flexibility[ix(k)] / multiplier;
    return 0.0;
  };
  auto note_largest = [&](int k) {
    double& kind = k % l.components == SoilComponent::torsion ? largest_torsion : largest;
    if (diagonal(k) > kind) kind = diagonal(k);
  };
  auto add = [&](int k, double displacement, bool at_rest, double resistance, double multiplier) {
    diagonal(k) += secant(k, displacement, at_rest, resistance, multiplier);
    note_largest(k);
  };
  // Coupled working mode, a spring along a battered pile's axis: the node's
  // three secants are relaxed as any others, and then its stiffness
  // diag(1/sx, 1/sy, 0) + (1/sa) C C^T of the relaxed secants is inverted
  // into its 3 x 3 flexibility, which is positive definite. (Relaxing the
  // diagonal of the block alone, against off-diagonal terms of another
  // iteration, can make it indefinite where a stiff axial spring leaves the
  // block's determinant a small difference: negative pivots of the piles'
  // own springs, which the warning would blame on the half-space.)
  std::vector<std::pair<int, std::array<double, 3>>> node_blocks;
  const bool multiplied = working_mode == model::SoilInteractionMode::nonlinear_multipliers;
  const double rest = axial_rest(m);
  for (int pile = 0; pile < piles; ++pile) {
    const auto c = pile_axis(m, pile);
    const bool battered = pile_battered(m, pile);
    const bool along_axis = m.axial_batter && battered;
    const PyMultiplier lateral = multiplied ? multipliers[ix(pile)] : PyMultiplier{};
    for (int s = 0; s < nsoil; ++s) {
      const SoilNodeMotion& u = motion[ix(l.soil_node_index(pile, s))];
      const int kx = l.dof(pile, s, SoilComponent::x);
      const int ka = kx + SoilComponent::axial;
      double px = p[ix(kx)];
      double py = p[ix(kx + SoilComponent::y)];
      double axial = p[ix(ka)];
      double slip = u.axial;
      const double w = c[0] * u.x + c[1] * u.y + c[2] * u.axial;
      if (along_axis) {
        // The p-y forces alone laterally; the spring along the axis by its slip.
        const double f = out.springs.along_axis[ix(l.soil_node_index(pile, s))];
        px -= c[0] * f;
        py -= c[1] * f;
        axial = f;
        slip = w;
      } else if (battered) {
        // The vertical force F = t(w) taken as a spring on the vertical
        // displacement w / C3 that gives the slip: its secant C3 t(w) / w is
        // positive and bounded as t-z curves are (the vertical displacement
        // alone passes through 0 and takes the other sign from w while the
        // pile sways); the part C3 (t(w) / w) (w / C3 - Z) of the force that
        // the lateral slip makes is the offset's.
        slip = w / c[2];
        if (out.offset.empty()) out.offset.assign(ix(n), 0.0);
        out.offset[ix(ka)] = slip - u.axial;
      }
      if (s == nsoil - 1) axial += out.springs.tip_resistance[ix(pile)];
      if (along_axis && coupled) node_blocks.emplace_back(kx, c);
      add(kx, u.x, u.x == 0.0, px, lateral.x);
      add(kx + SoilComponent::y, u.y, u.y == 0.0, py, lateral.y);
      add(ka, slip, std::abs(w) <= rest, axial, 1.0);
      if (l.components == 4) {
        // A battered pile's torsion spring, in either axial law, as the
        // vertical axial spring above: the moment T(theta) of the twist theta
        // about the axis is carried by the torsion term as a spring on the
        // twist theta / C3 about the vertical that gives it; its secant
        // C3 T / theta is bounded as the curve is, and the offset
        // theta / C3 - torsion makes the term's force K (torsion + offset)
        // the moment the springs give, so the reports, the records and the
        // solution carry one torsion.
        const int kt = kx + SoilComponent::torsion;
        const double theta = battered ? c[0] * u.rot_x + c[1] * u.rot_y + c[2] * u.torsion : u.torsion;
        const double twist = battered ? theta / c[2] : theta;
        add(kt, twist, theta == 0.0, p[ix(kt)], 1.0);
        if (battered) {
          if (out.offset.empty()) out.offset.assign(ix(n), 0.0);
          out.offset[ix(kt)] = twist - u.torsion;
        }
      }
    }
  }

  // A kind with no term at all has its initial flexibilities to measure by.
  auto initial_largest = [&](bool torsion) {
    double f0 = 0.0;
    for (int k = 0; k < n; ++k) {
      if ((k % l.components == SoilComponent::torsion) == torsion) f0 = std::max(f0, state.initial_flexibility[ix(k)]);
    }
    return f0;
  };
  out.big = 1000.0 * (largest != 0.0 ? largest : initial_largest(false));
  out.big_torsion = 1000.0 * (largest_torsion != 0.0 ? largest_torsion : initial_largest(true));
  // A no-spring X, Y or axial term keeps the matrix regular but carries
  // nothing: its offset -x (along the axis -w / C3, which zeroes C . (x +
  // offset)) makes K (x + offset) 0.0, so that the soil forces of the
  // solution are the curves' and add up with them to the load. (Its stiffness
  // times the displacement, 1/1000 of the softest spring's, is otherwise
  // support that no curve gives: under a lateral load the nodes at the ground,
  // where the sand curves start at 0.0, and under an axial one the top and
  // base lengths that the drilled-shaft curves leave without side friction.)
  // The coupled working mode couples the terms through the half-space, where
  // no such offset leaves the others alone. Where no node of the pile has a
  // spring of the kind that carries a force (a pile pulled up with no axial
  // soil, whose tip gives nothing upward) the terms keep carrying: the pile
  // has nothing else there, and the run's warning on piles without axial
  // support says so. A torsion term keeps its spring too: a pile with no
  // torsional soil would have nothing else against turning about its axis.
  for (int pile = 0; pile < piles; ++pile) {
    const auto c = pile_axis(m, pile);
    const bool along_axis = m.axial_batter && pile_battered(m, pile);
    bool carries[3] = {false, false, false};
    for (int s = 0; s < nsoil; ++s) {
      const int kx = l.dof(pile, s, SoilComponent::x);
      for (int d = 0; d < 3; ++d) carries[d] = carries[d] || p[ix(kx + d)] != 0.0;
    }
    carries[SoilComponent::axial] = carries[SoilComponent::axial] || out.springs.tip_resistance[ix(pile)] != 0.0;
    for (int s = 0; s < nsoil; ++s) {
      const SoilNodeMotion& u = motion[ix(l.soil_node_index(pile, s))];
      const int kx = l.dof(pile, s, SoilComponent::x);
      const double own[3] = {u.x, u.y, along_axis ? (c[0] * u.x + c[1] * u.y + c[2] * u.axial) / c[2] : u.axial};
      bool carries_nothing[3] = {false, false, false};
      for (int d = 0; d < 3; ++d) {
        const int k = kx + d;
        if (diagonal(k) != 0.0) continue;
        diagonal(k) = out.big;
        if (coupled || !carries[d]) continue;
        if (out.offset.empty()) out.offset.assign(ix(n), 0.0);
        out.offset[ix(k)] = -own[d];
        carries_nothing[d] = true;
      }
      if (!along_axis || !(carries_nothing[0] || carries_nothing[1])) continue;
      // A spring along the axis acts on C . (x + offset), the lateral terms'
      // offsets included: where the p-y curve gives nothing while the t-z
      // curve gives a force (sand at the ground), a lateral offset -x would
      // take C1 x from the slip, and the solution's axial force would no
      // longer be the curve's. The axial offset makes C . offset what the
      // spring along the axis needs: 0.0 (it acts on the slip w), or -w where
      // its own term carries nothing.
      const int ka = kx + SoilComponent::axial;
      const double target = carries_nothing[2] ? -c[2] * own[2] : 0.0;
      out.offset[ix(ka)] = (target - c[0] * out.offset[ix(kx)] - c[1] * out.offset[ix(kx + 1)]) / c[2];
    }
  }
  for (int k = 0; k < n; ++k) {
    if (diagonal(k) == 0.0) diagonal(k) = out.big_torsion;
  }

  out.state = state;
  if (driven_pile_run(m)) {
    const InfluenceRows r = influence_rows(l);
    const int mid_soil = l.nodes_per_pile / 2 - 1;  // soil node N/2 from 1, counted from the first soil node
    const double seg_radius = m.segments.radius[ix(m.segments.element_segments[ix(r.element)] - 1)];
    const double area = m.element_length * node_value(m, m.segments.perimeter, r.mid);
    for (int pile = 0; pile < piles; ++pile) {
      // The shaft force: along the axis where the spring acts along it.
      auto stress = [&](int s, double a) {
        const double along = out.springs.along_axis[ix(l.soil_node_index(pile, s))];
        return (along != 0.0 ? along : p[ix(l.dof(pile, s, SoilComponent::axial))]) / a;
      };
      out.state.influence_radius[ix(pile)] = driven_pile_influence_radius(
          influence_node(m.nodes[ix(r.mid)], stress(mid_soil, area)),
          influence_node(m.nodes[ix(r.below)], stress(mid_soil + 1, area)),
          influence_node(m.nodes[ix(r.tip)], stress(nsoil - 1, 0.5 * area)), m.pile_length, seg_radius);
    }
  }

  for (int k = 0; k < n; ++k) {
    const RelaxedTerm r = relax_flexibility_term(state.relaxation[ix(k)], diagonal(k), smoothing);
    diagonal(k) = r.flexibility;
    out.state.relaxation[ix(k)] = r.next;
  }

  // The node blocks of springs along the axes, from the relaxed secants (the
  // half-space holds nothing between a pile's own terms). A secant that is
  // not positive leaves the three on the diagonal as for a vertical pile.
  for (const auto& node_block : node_blocks) {
    // Named apart from the pair: a lambda may not capture a structured binding in C++20.
    const int kx = node_block.first;
    const auto& c = node_block.second;
    auto own = [&](int i, int j) { return halfspace[packed_index(kx + i, kx + j)]; };
    const auto block = along_axis_flexibility(diagonal(kx) - own(0, 0), diagonal(kx + 1) - own(1, 1),
                                              diagonal(kx + 2) - own(2, 2), c);
    if (!block) continue;
    for (int i = 0; i < 3; ++i) {
      for (int j = i; j < 3; ++j) f[packed_index(kx + i, kx + j)] = own(i, j) + (*block)[ix(i + 3 * j)];
    }
  }
}

HalfspaceSoil halfspace_soil(const SoilSpringModel& m, DiagnosticSink& sink) {
  const SoilDofLayout& l = m.layout;
  double sum = 0.0;
  int count = 0;
  for (int pile = 0; pile < l.piles; ++pile) {
    for (int j = l.first_soil_node(); j < l.nodes_per_pile; ++j) {
      const NodeSoil& node = m.nodes[ix(j)];
      const double depth = node_depth(m, pile, j);
      if (node.lateral != LateralSoilModel::user_curve) {
        sum += initial_lateral_modulus(node, m.lateral_curves[ix(j)], depth);
      } else if (const std::optional<double> slope = user_curve_initial_slope(m.lateral_curves[ix(j)])) {
        // The curve's own initial slope: a one-point curve is the line
        // through its point, and the iteration's start value (the slope to
        // the second point, else 1.0E-5) is no modulus of the soil.
        sum += *slope;
      } else {
        sink.stop(message_lines(
            "(/,' *** ERROR - Soil modes 1 and 2 (IFLEX -1 and -2) take the half-space soil modulus Es',"
            "' from the',/,' initial slopes of the p-y curves, but the user p-y curve at pile node',I3,"
            "' (depth',E11.4,')',/,' has no point right of the origin: Es cannot be formed',/)",
            {j + 1, depth}));
      }
      ++count;
    }
  }
  HalfspaceSoil h;
  h.modulus = count > 0 ? sum / count : 0.0;
  h.shear_modulus = h.modulus / (2.0 * (1.0 + h.poisson_ratio));
  if (!(h.shear_modulus > 0.0)) {
    sink.stop(message_lines(
        "(/,' *** ERROR - Soil modes 1 and 2 (IFLEX -1 and -2) couple the piles through',"
        "' the soil,',/,' but the soil at the piles has no lateral stiffness: half-space soil modulus Es =',"
        "E11.4,', shear modulus Gs =',E11.4,/)",
        {h.modulus, h.shear_modulus}));
  }
  return h;
}

}  // namespace zandor::soil
