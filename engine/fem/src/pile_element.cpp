/*
 * Builds the 12 by 12 stiffness of one pile element in global axes from the current section.
 * beam_deformations turns the two end nodes' displacements into chord rotations, end bending
 * angles, twist and elongation. element_tangent_stiffness gets the section's tangent at a state
 * and forms each column of k from a unit displacement. pile_element_matrix either condenses a
 * pinned head or, on the free length, assembles a chain of sub-elements into a per-pile skyline
 * and condenses it to the retained end equations. The recovery helpers turn solved displacements
 * into end resultants and per-component maxima.
 */
#include "zandor/fem/pile_element.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "zandor/fem/geometry.h"
#include "zandor/fem/pile_system.h"
#include "zandor/fem/skyline.h"
#include "zandor/fem/solver_report.h"
#include "zandor/section/element_section.h"

namespace zandor::fem {

namespace {

// Column-major address of (i, j) in a matrix with leading dimension ld.
constexpr std::size_t at(int i, int j, int ld) { return static_cast<std::size_t>(i + ld * j); }

// The section lays its width along local 2 (e_b). theta1 and theta3 bend the
// element along e_b, about e_a: the section's curvature about local 3;
// theta2 and theta4 bend it along e_a, about e_b: its curvature about local 2.
section::ElementDeformations section_deformations(const BeamDeformations& d) {
  return {d.e, {d.theta[1], d.theta[0], d.theta[3], d.theta[2], d.theta[4]}};
}

// The section's end forces of deformations d in its secant mode: the secant
// columns are linear in the deformations.
section::ElementEndForces secant_forces(const section::ElementSectionStiffness& sec,
                                        const section::ElementDeformations& d) {
  const auto& c = sec.columns;
  // Six deformation weights, one per secant column: elongation first, then the five section
  // rotations.
  const std::array<double, 6> w = {d.e, d.r[0], d.r[1], d.r[2], d.r[3], d.r[4]};
  section::ElementEndForces f;
  for (std::size_t k = 0; k < 6; ++k) {
    // Zero weights are skipped, so columns of unused modes add nothing, even non-finite ones.
    if (w[k] == 0.0) continue;
    f.a3 += w[k] * c[k].a3;
    f.a2 += w[k] * c[k].a2;
    f.b3 += w[k] * c[k].b3;
    f.b2 += w[k] * c[k].b2;
    f.t += w[k] * c[k].t;
    f.n += w[k] * c[k].n;
  }
  return f;
}

// M1 pairs with theta2 and M3 with theta4: the moments about local 2 (e_b)
// at the lower and upper end; M2 with theta1 and M4 with theta3: about local
// 3 (e_a).
BeamResultants resultants(const section::ElementEndForces& f, double dn, double n,
                          const BeamDeformations& d) {
  BeamResultants q;
  q.m1 = f.a2;
  q.m2 = f.a3;
  q.m3 = f.b2;
  q.m4 = f.b3;
  q.torque = f.t;
  q.dn = dn;
  q.n = n;
  q.psi_a = d.psi_a;
  q.psi_b = d.psi_b;
  return q;
}

}  // namespace

BeamDeformations beam_deformations(double h, std::span<const double> u) {
  assert(u.size() >= 12 && h != 0.0);
  BeamDeformations d;
  d.psi_a = (u[7] - u[1]) / h - (u[5] + u[11]) / 2.0;
  d.psi_b = (u[2] - u[8]) / h - (u[4] + u[10]) / 2.0;
  d.theta[0] = d.psi_a - u[5];
  d.theta[1] = u[4] - d.psi_b;
  d.theta[2] = u[11] - d.psi_a;
  d.theta[3] = d.psi_b - u[10];
  d.theta[4] = u[9] - u[3];
  d.e = u[6] - u[0];
  return d;
}

PileElementTangent element_tangent_stiffness(std::span<const double> u, double h,
                                             const section::CurrentSection& s, double end2_factor,
                                             section::StrainExtremes& extremes) {
  assert(u.size() >= 12 && h > 0.0);
  const BeamDeformations d = beam_deformations(h, u);
  const section::ElementSectionStiffness sec =
      section::element_tangent_stiffness(s, section_deformations(d), h, end2_factor, extremes);

  PileElementTangent out;
  // The current axial force is passed with each unit column's own fj.n, so every column sees the
  // same axial force of the present state.
  const double n = sec.forces.n;
  out.axial_force = n;
  beam_end_forces(u, resultants(sec.forces, n, n, d), h, out.end_forces);

  // Column j of out.k is the end-force response to a unit value of component j alone, fed through
  // the secant columns of the same section state.
  std::array<double, 12> unit{};
  for (int j = 0; j < 12; ++j) {
    unit.fill(0.0);
    unit[static_cast<std::size_t>(j)] = 1.0;
    const BeamDeformations dj = beam_deformations(h, unit);
    const section::ElementEndForces fj = secant_forces(sec, section_deformations(dj));
    beam_end_forces(unit, resultants(fj, fj.n, n, dj), h,
                    std::span<double>(out.k.data() + 12 * static_cast<std::size_t>(j), 12));
  }
  return out;
}

// Rows 10 and 11 are taken from the uncondensed matrix; they must be read before
// condense_pinned_head alters k.
PinnedHeadRows pinned_head_rows(std::span<const double> k) {
  assert(k.size() >= 144);
  PinnedHeadRows rows;
  for (int j = 0; j < 12; ++j) {
    rows.row10[static_cast<std::size_t>(j)] = k[at(10, j, 12)];
    rows.row11[static_cast<std::size_t>(j)] = k[at(11, j, 12)];
  }
  return rows;
}

// Solves the two stored rows, with zero right-hand side, for u[10] and u[11] given u[0..9], by
// Cramer's rule. With a[10] 2, a[11] 0, b[10] 0, b[11] 4, r1 6 and r2 8, det is 8, u[10] is 3 and
// u[11] is 2. A zero determinant returns false and leaves u unchanged.
bool recover_condensed_dofs(std::span<double> u, const PinnedHeadRows& rows) {
  assert(u.size() >= 12);
  const auto& a = rows.row10;
  const auto& b = rows.row11;
  const double det = a[10] * b[11] - b[10] * a[11];
  if (det == 0.0) return false;
  double r1 = 0.0;
  double r2 = 0.0;
  for (std::size_t j = 0; j < 10; ++j) {
    r1 -= a[j] * u[j];
    r2 -= b[j] * u[j];
  }
  u[10] = (r1 * b[11] - r2 * a[11]) / det;
  u[11] = (r2 * a[10] - r1 * b[10]) / det;
  return true;
}

// Each pile owns its own block of nterms terms. map is column-major, sub by 12, and a negative
// entry marks a component outside the chain's equations. Only the upper triangle, i ≤ j, is added,
// stored at (min, max) of the two equations.
void add_chain_element_matrix(FreeLengthChain& chain, int pile, int sub, std::span<const double> k) {
  const auto nterms = static_cast<std::size_t>(chain.mesh.nterms);
  const std::span<double> a = chain.arrays.matrices;
  const std::size_t base = nterms * static_cast<std::size_t>(pile);
  const int nsub = chain.mesh.nsub;
  for (int j = 0; j < 12; ++j) {
    const int ej = chain.arrays.map[at(sub, j, nsub)];
    if (ej < 0) continue;
    for (int i = 0; i <= j; ++i) {
      const int ei = chain.arrays.map[at(sub, i, nsub)];
      if (ei < 0) continue;
      a[base + static_cast<std::size_t>(skyline_position(chain.arrays.diag, std::min(ei, ej), std::max(ei, ej)))] +=
          k[at(i, j, 12)];
    }
  }
}

// The chain path needs a chain, a positive free height and at least two sub-elements; otherwise
// the top element is a single element.
bool takes_chain_path(const model::PileMesh& mesh, const FreeLengthChain* chain) {
  return chain != nullptr && mesh.free_height > 0.0 && chain->mesh.nsub >= 2;
}

// Only the head sub-element takes partial fixity, and only when it is below 1; the others use the
// full factor.
double chain_end2_factor(int sub, double partial_fixity) {
  return sub == 0 && partial_fixity < 1.0 ? partial_fixity : 1.0;
}

void condense_chain(FreeLengthChain& chain, int pile, bool pinned, std::span<double> k,
                    DiagnosticSink* solver_sink) {
  const int neqc = chain.mesh.neqc;
  const int ne = chain.mesh.ne;
  const auto nterms = static_cast<std::size_t>(chain.mesh.nterms);
  const std::span<double> a(chain.arrays.matrices.data() + nterms * static_cast<std::size_t>(pile), nterms);
  const std::span<double> v(chain.arrays.vectors.data() + static_cast<std::size_t>(neqc) * static_cast<std::size_t>(pile),
                            static_cast<std::size_t>(neqc));
  // Pivot messages are gathered only when a sink is given to report them.
  const PivotCheck check = solver_sink != nullptr ? PivotCheck::report : PivotCheck::none;
  const SkylineSolveResult factored = solve_skyline(a, v, chain.arrays.diag, ne, 1, SolveMode::factor, check);
  if (solver_sink != nullptr) report_skyline_messages(*solver_sink, factored.messages);
  // The load vector is reduced only when load_switch is 0; otherwise v goes to extraction as it
  // is.
  if (chain.mesh.load_switch == 0) solve_skyline(a, v, chain.arrays.diag, ne, 1, SolveMode::reduce, check);

  // The retained equations: both end nodes, less the pinned head's rotations.
  const int m = pinned ? 10 : 12;
  assert(m == neqc - ne);
  std::array<double, 144> kc{};
  std::array<double, 12> rc{};
  extract_condensed_block(a, v, chain.arrays.diag, ne, std::span<double>(kc.data(), static_cast<std::size_t>(m * m)),
                          std::span<double>(rc.data(), static_cast<std::size_t>(m)), 1);
  // The condensed m by m block fills the top-left of k. With a pinned head, rows and columns 10
  // and 11 stay zero, as do end forces 10 and 11.
  std::fill(k.begin(), k.begin() + 144, 0.0);
  for (int j = 0; j < m; ++j) {
    for (int i = 0; i < m; ++i) k[at(i, j, 12)] = kc[at(i, j, m)];
  }
  const std::span<double> f(chain.arrays.end_forces.data() + 12 * static_cast<std::size_t>(pile), 12);
  for (int t = 0; t < 12; ++t) f[static_cast<std::size_t>(t)] = t < m ? rc[static_cast<std::size_t>(t)] : 0.0;
}

void pile_element_matrix(std::span<double> k, const model::PileMesh& mesh, int pile,
                         PileElementPlace place, UpperEnd upper, const section::CurrentSection& s,
                         double partial_fixity, int load_case, section::StrainExtremes& extremes,
                         std::span<PinnedHeadRows> rows, FreeLengthChain* chain,
                         DiagnosticSink* solver_sink) {
  assert(k.size() >= 144 && pile >= 0 && pile < mesh.piles);
  // A zero displacement vector: every tangent here is taken at the undeformed element.
  const std::array<double, 12> u0{};
  const PileAxes axes = pile_element_axes(mesh.batter_table, mesh.piles, pile);
  const bool pinned = upper == UpperEnd::released;

  if (place == PileElementPlace::top && takes_chain_path(mesh, chain)) {
    assert(mesh.free_length_subelements == chain->mesh.nsub);
    const double h = frame_element_length(mesh, pile, PileElementPlace::free_length_subelement) / 2.0;
    const auto nterms = static_cast<std::size_t>(chain->mesh.nterms);
    const std::span<double> a(chain->arrays.matrices.data() + nterms * static_cast<std::size_t>(pile), nterms);
    // The pile's chain block is cleared first because add_chain_element_matrix only adds into it.
    std::fill(a.begin(), a.end(), 0.0);
    std::array<double, 144> kg{};
    for (int sub = 0; sub < chain->mesh.nsub; ++sub) {
      // Only the head sub-element can differ (partial fixity): the others
      // repeat the first interior one.
      if (sub <= 1) {
        const PileElementTangent t =
            element_tangent_stiffness(u0, h, s, chain_end2_factor(sub, partial_fixity), extremes);
        // Rows are taken from the local, untransformed head sub-element matrix, as
        // recover_condensed_dofs expects.
        if (sub == 0 && pinned) rows[static_cast<std::size_t>(pile)] = pinned_head_rows(t.k);
        transform_element_matrix(axes.r, t.k, kg, 12, 3);
      }
      add_chain_element_matrix(*chain, pile, sub, kg);
    }
    load_chain_vector(chain->arrays, chain->mesh, pile, mesh.piles, pinned, load_case);
    condense_chain(*chain, pile, pinned, k, solver_sink);
    return;
  }

  const double h = frame_element_length(mesh, pile, place) / 2.0;
  PileElementTangent t = element_tangent_stiffness(u0, h, s, 1.0, extremes);
  // The rows are saved before condensation, since condensation changes rows 10 and 11.
  if (pinned) {
    rows[static_cast<std::size_t>(pile)] = pinned_head_rows(t.k);
    condense_pinned_head(t.k);
  }
  transform_element_matrix(axes.r, t.k, k.first(144), 12, 3);
}

void pile_element_stiffness(std::span<double> k, const model::PileMesh& mesh, int pile, int element,
                            const section::CurrentSection& s, double partial_fixity, int load_case,
                            section::StrainExtremes& extremes, std::span<PinnedHeadRows> rows,
                            FreeLengthChain* chain, DiagnosticSink* solver_sink) {
  // Only element 0 is the top one, and its upper end is released only when kfix is 0.
  const bool top = element == 0;
  pile_element_matrix(k, mesh, pile, top ? PileElementPlace::top : PileElementPlace::regular,
                      top && mesh.kfix == 0 ? UpperEnd::released : UpperEnd::fixed, s, partial_fixity, load_case,
                      extremes, rows, chain, solver_sink);
}

void element_stiffness_wrapper(std::span<double> k, std::span<double> s, const model::PileMesh& mesh,
                               int pile, int element, const model::MemberValues& member) {
  // The sub-element count is not passed on: the elastic top element spans
  // the whole free length.
  model::PileMesh whole = mesh;
  // With zero sub-elements the top element is built as one element over the whole free length.
  whole.free_length_subelements = 0;
  const PileElement e = element == 0
                            ? PileElement{pile, PileElementPlace::top,
                                          mesh.kfix != 0 ? UpperEnd::fixed : UpperEnd::released}
                            : PileElement{pile, PileElementPlace::regular, UpperEnd::fixed};
  frame_element_stiffness(k, 12, s, whole, e, member);
}

void recover_element_resultants(int row, std::span<const int> lm, std::span<const double> s,
                                std::span<double> out, std::span<const double> u, int ld) {
  // s is recovery_rows by 12, column-major; lm maps each element component to a global equation,
  // and negative entries are skipped.
  assert(lm.size() >= 12 && s.size() >= recovery_rows * 12 && row >= 0 && row < ld);
  std::array<double, recovery_rows> r{};
  for (int j = 0; j < 12; ++j) {
    const int eq = lm[static_cast<std::size_t>(j)];
    if (eq < 0) continue;
    const double uj = u[static_cast<std::size_t>(eq)];
    for (int i = 0; i < recovery_rows; ++i) r[static_cast<std::size_t>(i)] += s[at(i, j, recovery_rows)] * uj;
  }
  // The lower node's forces are those of the upper node turned back by
  // equilibrium: the three forces and the torque change sign, the two
  // moments take the shears' lever arm (rows 6 and 7). 0.0 - r3 leaves the
  // torque of a pile without twist +0.0, which prints as 0.0.
  const std::array<double, 12> v = {-r[0], -r[1], -r[2], 0.0 - r[3], r[6], r[7], r[0], r[1], r[2], r[3], r[4], r[5]};
  // The twelve values go into row row of out, which has leading dimension ld.
  for (int c = 0; c < 12; ++c) out[at(row, c, ld)] = v[static_cast<std::size_t>(c)];
}

ComponentMaxima max_abs_by_component(std::span<const double> v) {
  ComponentMaxima m;
  // Component c (PileDofOrder) feeds the output that prints in its place.
  std::array<double*, 6> slot = {&m.fz, &m.fx, &m.fy, &m.mz, &m.mx, &m.my};
  for (std::size_t i = 0; i < v.size(); ++i) {
    double& o = *slot[i % 6];
    if (std::abs(v[i]) > o) o = std::abs(v[i]);
  }
  return m;
}

}  // namespace zandor::fem
