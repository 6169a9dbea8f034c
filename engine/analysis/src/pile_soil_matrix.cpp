/*
 * Forms the soil spring stiffness added to the pile equations, and the pile tip conditions.
 * Soil-node motions are gathered from the global displacements, soil::update_soil_flexibility
 * turns them into flexibilities, and soil_stiffness inverts those: term by term when uncoupled,
 * with the axial terms listed by soil::axis_spring_terms moved into 3x3 blocks along their
 * direction cosines, or group by group from a packed symmetric inverse in the halfspace mode.
 * add_soil_stiffness scatters either form into the skyline matrix through soil_list, and
 * soil_stiffness_times multiplies it into a vector.
 */
#include "zandor/analysis/pile_soil_matrix.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "zandor/fem/pile_system.h"
#include "zandor/model/unit_factors.h"

namespace zandor::analysis {

namespace {
std::size_t ix(int i) { return static_cast<std::size_t>(i); }
}  // namespace

double held_tip_torsion(model::UnitsOption units) {
  // Stiff enough to hold: 1.0E12 kip-in/rad, stored as a 4-byte real.
  return static_cast<double>(1.0E12f) * model::unit::kip_inch_in_analysis_units(units);
}

double tip_rotation_spring(double tstif, model::UnitsOption units) {
  using namespace model::unit;
  // tstif is converted to kips per inch and then scaled by the kip-inch factor of the analysis
  // units.
  const double kip_per_inch = tstif * force_unit_in_kips(units) / length_unit_in_inches(units);
  return kip_per_inch * kip_inch_in_analysis_units(units);
}

std::vector<soil::SoilNodeMotion> soil_node_motions(std::span<const double> u, const soil::SoilDofLayout& l) {
  std::vector<soil::SoilNodeMotion> out;
  soil_node_motions(u, l, out);
  return out;
}

void soil_node_motions(std::span<const double> u, const soil::SoilDofLayout& l,
                       std::vector<soil::SoilNodeMotion>& out) {
  using fem::PileDofOrder;
  // Reuses out's storage; nodes run from first_soil_node to the last node of each pile, pile after
  // pile.
  out.resize(ix(l.piles * l.soil_nodes()));
  std::size_t k = 0;
  for (int p = 0; p < l.piles; ++p) {
    for (int j = l.first_soil_node(); j < l.nodes_per_pile; ++j) {
      auto at = [&](int d) { return u[ix(fem::pile_equation(p, j, d, l.nodes_per_pile))]; };
      out[k++] = {at(PileDofOrder::axial), at(PileDofOrder::x), at(PileDofOrder::y), at(PileDofOrder::torsion),
                  at(PileDofOrder::rot_x), at(PileDofOrder::rot_y)};
    }
  }
}

SoilStiffness soil_stiffness(std::span<const double> flexibility, int n, bool coupled,
                             std::span<const soil::AxisSpringTerm> axis_terms) {
  SoilStiffness k;
  soil_stiffness(flexibility, n, coupled, k, axis_terms);
  return k;
}

std::array<double, 9> along_axis_block(const SoilStiffness::AlongAxis& s) {
  std::array<double, 9> b{};
  for (std::size_t i = 0; i < 3; ++i) {
    // Column-major s.k times the outer product of the cosines: cosines (1, 0, 0) leave only b[0] =
    // k.
    for (std::size_t j = 0; j < 3; ++j) b[i + 3 * j] = s.k * s.cosines[i] * s.cosines[j];
  }
  return b;
}

std::vector<double> soil_stiffness_times(const SoilStiffness& k, std::span<const double> x) {
  std::vector<double> out(ix(k.n));
  soil_stiffness_times(k, x, out);
  return out;
}

void soil_stiffness_times(const SoilStiffness& k, std::span<const double> x, std::span<double> out) {
  const auto n = ix(k.n);
  assert(x.size() == n && out.size() == n);
  if (!k.full) {
    // Diagonal springs first, then each along-axis block added on top; its axial diagonal was
    // zeroed when formed, so it is not counted twice.
    for (std::size_t i = 0; i < n; ++i) out[i] = k.values[i] * x[i];
    for (const SoilStiffness::AlongAxis& s : k.along_axis) {
      const auto first = ix(s.x_dof);
      const std::array<double, 9> b = along_axis_block(s);
      for (std::size_t j = 0; j < 3; ++j) {
        for (std::size_t i = 0; i < 3; ++i) out[first + i] += b[i + 3 * j] * x[first + j];
      }
    }
    return;
  }
  // Group by group: the terms between groups are zeros.
  std::fill(out.begin(), out.end(), 0.0);
  const fem::GroupedInverse& kg = k.groups;
  for (int g = 0; g < kg.groups(); ++g) {
    const std::span<const int> members = kg.members(g);
    const std::span<const double> kk = kg.matrix(g);
    const std::size_t size = members.size();
    for (std::size_t j = 0; j < size; ++j) {
      const double xj = x[ix(members[j])];
      // Zero components add nothing, so their column of the group is skipped.
      if (xj == 0.0) continue;
      for (std::size_t i = 0; i < size; ++i) out[ix(members[i])] += kk[i + size * j] * xj;
    }
  }
}

void soil_stiffness(std::span<const double> flexibility, int n, bool coupled, SoilStiffness& k,
                    std::span<const soil::AxisSpringTerm> axis_terms) {
  // Every field is reset so a reused object keeps nothing from the previous mode.
  k.full = coupled;
  k.n = n;
  k.inverse = fem::DenseInverseResult{};
  k.along_axis.clear();
  k.offset.clear();
  if (!coupled) {
    k.indefinite_groups.clear();
    assert(flexibility.size() == ix(n));
    k.values.resize(ix(n));
    // Every term is positive: the flexibility never keeps a 0.0 diagonal.
    for (int i = 0; i < n; ++i) k.values[ix(i)] = 1.0 / flexibility[ix(i)];
    for (const soil::AxisSpringTerm& t : axis_terms) {
      double& axial = k.values[ix(t.x_dof + soil::SoilComponent::axial)];
      // The block takes the axial value before the reference zeroes it, so this order must stay.
      k.along_axis.push_back({t.x_dof, t.cosines, axial});
      axial = 0.0;
    }
    return;
  }
  assert(flexibility.size() == soil::packed_index(0, n));
  k.values.clear();
  // The inverse result carries the failure state the caller checks, while the groups receive the
  // inverted blocks.
  k.inverse = fem::invert_packed_symmetric(flexibility, n, k.groups, &k.indefinite_groups);
}

InitialPileSoilMatrix initial_pile_soil_matrix(const soil::SoilSpringModel& m) {
  soil::InitialSoilFlexibility f = soil::initial_soil_flexibility(m);
  InitialPileSoilMatrix out;
  // The initial flexibility couples no two terms in any mode: its inverse is
  // 1/f term by term, what the coupled inversion gives a term coupled with
  // nothing, kept by term so that no case copies an n x n matrix of zeros.
  out.stiffness = soil_stiffness(f.flexibility, m.layout.dofs(), false, soil::axis_spring_terms(m));
  out.state = std::move(f.state);
  return out;
}

PileSoilMatrix form_pile_soil_matrix(const soil::SoilSpringModel& m, const soil::SoilSpringState& state,
                                     std::span<const double> u, std::span<const double> halfspace,
                                     model::SoilInteractionMode working_mode,
                                     std::span<const soil::PyMultiplier> multipliers, double smoothing,
                                     DiagnosticSink& sink) {
  PileSoilMatrix out;
  form_pile_soil_matrix(m, state, u, halfspace, working_mode, multipliers, smoothing, sink, out);
  return out;
}

void form_pile_soil_matrix(const soil::SoilSpringModel& m, const soil::SoilSpringState& state,
                           std::span<const double> u, std::span<const double> halfspace,
                           model::SoilInteractionMode working_mode, std::span<const soil::PyMultiplier> multipliers,
                           double smoothing, DiagnosticSink& sink, PileSoilMatrix& out) {
  soil_node_motions(u, m.layout, out.motion);
  soil::update_soil_flexibility(m, state, out.motion, halfspace, working_mode, multipliers, smoothing, sink, out.update);
  soil_stiffness(out.update.flexibility, m.layout.dofs(), working_mode == model::SoilInteractionMode::halfspace_linear,
                 out.stiffness, soil::axis_spring_terms(m));
  // The offset moves from the flexibility update into the stiffness, where soil_stiffness, which
  // clears it, can no longer touch it.
  out.stiffness.offset = std::move(out.update.offset);
}

void add_soil_stiffness(std::span<double> a, std::span<const int> diag, std::span<const int> soil_list,
                        const SoilStiffness& k) {
  // soil_list maps each soil term to its global equation.
  assert(soil_list.size() == ix(k.n));
  if (k.full) {
    std::vector<int> lm;
    for (int g = 0; g < k.groups.groups(); ++g) {
      lm.clear();
      for (const int i : k.groups.members(g)) lm.push_back(soil_list[ix(i)]);
      // Each group is assembled like an element matrix over its members' equations.
      fem::add_element_matrix(a, k.groups.matrix(g), diag, lm);
    }
  } else {
    fem::add_diagonal_terms(a, k.values, diag, soil_list);
    for (const SoilStiffness::AlongAxis& s : k.along_axis) {
      const int lm[3] = {soil_list[ix(s.x_dof)], soil_list[ix(s.x_dof + 1)], soil_list[ix(s.x_dof + 2)]};
      fem::add_element_matrix(a, along_axis_block(s), diag, lm);
    }
  }
}

std::vector<int> pile_tip_dofs(int piles, int nodes_per_pile) {
  std::vector<int> list;
  list.reserve(ix(6 * piles));
  for (int p = 0; p < piles; ++p) {
    // Six equations of each pile's last node, in pile order.
    for (int d = 0; d < 6; ++d) list.push_back(fem::pile_equation(p, nodes_per_pile - 1, d, nodes_per_pile));
  }
  return list;
}

std::vector<double> apply_pile_tip_condition(std::span<double> a, std::span<const int> diag,
                                             std::span<const int> tip_dofs, int itip, double tstif,
                                             double rotation, double held) {
  using fem::PileDofOrder;
  assert(tip_dofs.size() % 6 == 0);
  // term(e) is the diagonal entry of the equation in slot e of tip_dofs.
  auto term = [&](std::size_t e) -> double& { return a[ix(diag[ix(tip_dofs[e])])]; };
  std::vector<double> torsion;
  torsion.reserve(tip_dofs.size() / 6);
  for (std::size_t e = 0; e < tip_dofs.size(); e += 6) {
    // With itip 2 the tip gets tstif on its three translations and rotation on its three
    // rotations, and the added torsion is returned.
    if (itip == 2) {
      for (const int d : {PileDofOrder::axial, PileDofOrder::x, PileDofOrder::y}) term(e + ix(d)) += tstif;
      for (const int d : {PileDofOrder::torsion, PileDofOrder::rot_x, PileDofOrder::rot_y}) term(e + ix(d)) += rotation;
      torsion.push_back(rotation);
      continue;
    }
    if (itip == 1) term(e + PileDofOrder::axial) += tstif;
    double& t = term(e + PileDofOrder::torsion);
    // The change is recorded before the torsion diagonal is overwritten with held; any other itip
    // keeps only this held torsion, with itip 1 also adding tstif axially.
    torsion.push_back(held - t);
    t = held;
  }
  return torsion;
}

}  // namespace zandor::analysis
