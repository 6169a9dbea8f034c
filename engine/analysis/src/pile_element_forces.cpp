/*
 * Recovers each pile element's twelve end forces into a PileForceTable, one row per element, and
 * reads report records and failure ratios back out of it. Columns 0-5 hold an element's lower end
 * and columns 6-11 its upper (head) end. The nonlinear path multiplies each element's tangent
 * stiffness, from its current section, by its local displacements. A top element that is a
 * free-length chain is instead back-substituted through the chain. The linear path applies
 * precomputed recovery matrices and subtracts the top element's share of the free-length loads.
 * Recovery must come first: pile_failure_ratios reads the partial-fixity flags it sets and writes
 * column 12.
 */
#include "zandor/analysis/pile_element_forces.h"

#include <cassert>
#include <algorithm>
#include <cmath>

#include "zandor/analysis/failure_ratio_surface.h"
#include "zandor/fem/free_length.h"
#include "zandor/fem/frame_element.h"
#include "zandor/fem/geometry.h"
#include "zandor/fem/pile_system.h"
#include "zandor/common/report_units.h"
#include "zandor/section/failure_ratio.h"

namespace zandor::analysis {

namespace {

// Each pile owns nodes_per_pile - 1 consecutive rows: with 11 nodes per pile, pile 2 element 3 is
// row 23.
int row_of(const model::PileMesh& mesh, int pile, int element) { return pile * (mesh.nodes_per_pile - 1) + element; }

// A top element that is a free-length chain: its interior displacements by
// back-substitution with the chain's factors and reduced loads as the last
// update of the iteration left them (a copy: the chain stays as it is), then
// the head sub-element gives the head end's forces and the last sub-element
// the lower end's. Returns whether the head sub-element took the
// partial-fixity factor.
bool chain_end_forces(std::array<double, pile_force_columns>& row, std::span<const double> ug, const fem::Rotation& r,
                      const model::PileMesh& mesh, int pile, const section::CurrentSection& s,
                      double partial_fixity, const fem::FreeLengthChain& chain, section::StrainExtremes& extremes) {
  // neqc is the length of each pile's slice of the chain vectors and nterms the length of its
  // slice of the matrices; piles are stored one after another.
  const auto neqc = static_cast<std::size_t>(chain.mesh.neqc);
  const auto nterms = static_cast<std::size_t>(chain.mesh.nterms);
  const int ne = chain.mesh.ne;
  const int nsub = chain.mesh.nsub;
  const auto first = chain.arrays.vectors.begin() + static_cast<std::ptrdiff_t>(neqc * static_cast<std::size_t>(pile));
  std::vector<double> v(first, first + static_cast<std::ptrdiff_t>(neqc));
  const std::span<const double> a(chain.arrays.matrices.data() + nterms * static_cast<std::size_t>(pile), nterms);
  // The element's end displacements go in after the ne interior terms: the first 10 when kfix is
  // 0, all 12 otherwise. Back-substitution then fills the interior terms of the copy.
  std::copy_n(ug.begin(), mesh.kfix == 0 ? 10 : 12, v.begin() + ne);
  fem::back_substitute_skyline(a, v, chain.arrays.diag, ne);
  // Halved because element_tangent_stiffness takes half an element length, as in the regular path
  // below.
  const double h = fem::frame_element_length(mesh, pile, fem::PileElementPlace::free_length_subelement) / 2.0;
  std::array<double, 12> uc{};
  std::array<double, 12> ul{};
  bool partial = false;
  // Only the head and last sub-elements are evaluated; with nsub of 1 the one sub-element gives
  // both ends.
  for (const int sub : {0, nsub - 1}) {
    const double factor = fem::chain_end2_factor(sub, partial_fixity);
    for (int j = 0; j < 12; ++j) {
      // The map is stored column by column, nsub entries per degree of freedom; a negative
      // equation means a restrained freedom with zero displacement.
      const int eq = chain.arrays.map[static_cast<std::size_t>(sub + nsub * j)];
      uc[static_cast<std::size_t>(j)] = eq >= 0 ? v[static_cast<std::size_t>(eq)] : 0.0;
    }
    fem::rotate_dof_vector(r, uc, ul);
    const fem::PileElementTangent k = fem::element_tangent_stiffness(ul, h, s, factor, extremes);
    // The head sub-element's upper end becomes the element's head end (columns 6-11), and the last
    // sub-element's lower end becomes columns 0-5.
    for (std::size_t i = 0; i < 6; ++i) {
      if (sub == 0) row[i + 6] = k.end_forces[i + 6];
      if (sub == nsub - 1) row[i] = k.end_forces[i];
    }
    if (sub == 0) partial = factor != 1.0;
  }
  return partial;
}

}  // namespace

PileForceTable recover_pile_element_forces(std::span<const double> u, const model::PileMesh& mesh,
                                           const PileSections& sections, double partial_fixity,
                                           const fem::FreeLengthChain* chain, const PileIterationState& state,
                                           std::span<section::StrainExtremes> extremes) {
  // Cleared so that each call widens the strain extremes from scratch; they are indexed by section
  // number minus one.
  for (section::StrainExtremes& x : extremes) x = section::StrainExtremes{};
  PileForceTable t(pile_element_rows(mesh));
  const bool chained = fem::takes_chain_path(mesh, chain);
  std::array<int, 12> lm{};
  std::array<double, 12> ug{};
  std::array<double, 12> ul{};
  for (int p = 0; p < mesh.piles; ++p) {
    const fem::PileAxes axes = fem::pile_element_axes(mesh.batter_table, mesh.piles, p);
    for (int e = 0; e + 1 < mesh.nodes_per_pile; ++e) {
      const int r = row_of(mesh, p, e);
      auto& row = t.values[static_cast<std::size_t>(r)];
      fem::pile_element_dofs(lm, p, e, mesh.nodes_per_pile);
      // Restrained freedoms (negative lm) take zero displacement.
      for (std::size_t i = 0; i < 12; ++i) ug[i] = lm[i] >= 0 ? u[static_cast<std::size_t>(lm[i])] : 0.0;
      const int number = sections.element_section[static_cast<std::size_t>(e)];
      const section::CurrentSection& s = sections.tables.slot(number);
      // Section numbers start at 1, so several elements sharing a section widen the same entry.
      section::StrainExtremes& widened = extremes[static_cast<std::size_t>(number - 1)];
      // The chain computes both end forces itself, so the stiffness multiply below is skipped.
      if (e == 0 && chained) {
        t.partial_fixity[static_cast<std::size_t>(r)] =
            chain_end_forces(row, ug, axes.r, mesh, p, s, partial_fixity, *chain, widened);
        continue;
      }
      fem::rotate_dof_vector(axes.r, ug, ul);
      const bool pinned = e == 0 && mesh.kfix == 0;
      // For a pinned head the condensed terms of ul are rebuilt from the pile's stored rows in the
      // iteration state, before the stiffness is evaluated on them.
      if (pinned) fem::recover_condensed_dofs(ul, state.pinned_rows[static_cast<std::size_t>(p)]);
      const fem::PileElementPlace place = e == 0 ? fem::PileElementPlace::top : fem::PileElementPlace::regular;
      const double h = fem::frame_element_length(mesh, p, place) / 2.0;
      // A factor of 1.0: only the chain's head sub-element can take the partial-fixity factor.
      fem::PileElementTangent k = fem::element_tangent_stiffness(ul, h, s, 1.0, widened);
      // The stiffness is condensed the same way, so that K ul matches the condensed displacements.
      if (pinned) fem::condense_pinned_head(k.k);
      // Row = K ul along the element's local axes; K is stored column-major (term i, j at i + 12
      // j).
      for (std::size_t i = 0; i < 12; ++i) {
        double sum = 0.0;
        for (std::size_t j = 0; j < 12; ++j) sum += k.k[i + 12 * j] * ul[j];
        row[i] = sum;
      }
      t.partial_fixity[static_cast<std::size_t>(r)] = false;
    }
  }
  return t;
}

std::vector<double> linear_pile_recovery_matrices(const model::PileMesh& mesh,
                                                  std::span<const model::MemberValues> member) {
  // Each table row gets one block of recovery_rows times 12 terms, in row_of order. The member
  // values are picked by element index, so every pile shares them.
  const auto terms = static_cast<std::size_t>(fem::recovery_rows) * 12;
  std::vector<double> out(static_cast<std::size_t>(pile_element_rows(mesh)) * terms, 0.0);
  std::array<double, 144> k{};
  for (int p = 0; p < mesh.piles; ++p) {
    for (int e = 0; e + 1 < mesh.nodes_per_pile; ++e) {
      const std::span<double> s(out.data() + static_cast<std::size_t>(row_of(mesh, p, e)) * terms, terms);
      fem::element_stiffness_wrapper(k, s, mesh, p, e, member[static_cast<std::size_t>(e)]);
    }
  }
  return out;
}

PileForceTable recover_linear_pile_element_forces(std::span<const double> u, const model::PileMesh& mesh,
                                                  std::span<const double> recovery,
                                                  std::span<const double> element_loads) {
  PileForceTable t;
  recover_linear_pile_element_forces(u, mesh, recovery, element_loads, t);
  return t;
}

// Fills a caller's table in place, so repeated load cases can reuse its storage.
void recover_linear_pile_element_forces(std::span<const double> u, const model::PileMesh& mesh,
                                        std::span<const double> recovery,
                                        std::span<const double> element_loads, PileForceTable& t) {
  const int rows = pile_element_rows(mesh);
  const auto terms = static_cast<std::size_t>(fem::recovery_rows) * 12;
  assert(recovery.size() >= static_cast<std::size_t>(rows) * terms);
  // Twelve of the thirteen columns are written below; the last and the
  // partial fixity are those of a new table.
  t.rows = rows;
  t.values.resize(static_cast<std::size_t>(rows));
  t.partial_fixity.assign(static_cast<std::size_t>(rows), false);
  // Column 12 holds the failure ratio, which pile_failure_ratios writes later.
  for (auto& row : t.values) row[12] = 0.0;
  // One element's twelve end forces at a time, a table of one row.
  std::array<double, 12> table{};
  std::array<double, 12> loads{};
  std::array<int, 12> lm{};
  for (int p = 0; p < mesh.piles; ++p) {
    // The element's share of the free-length loads is global nodal loads (the
    // chain condensed onto its ends, as the load vector took them), while the
    // table holds the element's forces on its ends along its local axes
    // (e1 from the lower node up, so -Z, -Y and the torsion's sign turn for a
    // vertical pile). K u - Q, both along the element's axes, leaves the
    // element's own end forces: the statics of the chain under its loads.
    if (!element_loads.empty()) {
      const fem::PileAxes axes = fem::pile_element_axes(mesh.batter_table, mesh.piles, p);
      // element_loads holds 12 global terms per pile, turned here into the top element's local
      // axes.
      fem::rotate_dof_vector(axes.r, element_loads.subspan(12 * static_cast<std::size_t>(p), 12), loads);
    }
    for (int e = 0; e + 1 < mesh.nodes_per_pile; ++e) {
      const int r = row_of(mesh, p, e);
      fem::pile_element_dofs(lm, p, e, mesh.nodes_per_pile);
      fem::recover_element_resultants(0, lm, recovery.subspan(static_cast<std::size_t>(r) * terms, terms), table, u,
                                      1);
      for (std::size_t c = 0; c < 12; ++c) {
        double v = table[c];
        // Only the top element carries the free-length loads.
        if (e == 0 && !element_loads.empty()) v -= loads[c];
        t.f(r, static_cast<int>(c)) = v;
      }
    }
  }
}

PileForceTable recover_linear_pile_element_forces(std::span<const double> u, const model::PileMesh& mesh,
                                                  std::span<const model::MemberValues> member,
                                                  std::span<const double> element_loads) {
  return recover_linear_pile_element_forces(u, mesh, linear_pile_recovery_matrices(mesh, member),
                                            element_loads);
}

// The axial record is the negated column 0 of the lower end.
double pile_axial_record(const PileForceTable& t, int r) { return -t.f(r, 0); }

// Picks the bending term of largest magnitude from both ends, with the upper end's terms negated;
// ties keep the earlier one. For columns 4, 5, 10, 11 = 3, -5, -4, 2 the candidates are 3, -5, 4,
// -2, giving -5; all zeros give 0.
double pile_moment_record(const PileForceTable& t, int r) {
  const std::array<double, 4> candidates{t.f(r, 4), t.f(r, 5), -t.f(r, 10), -t.f(r, 11)};
  double chosen = 0.0;
  for (double c : candidates) {
    if (std::abs(c) > std::abs(chosen)) chosen = c;
  }
  return chosen;
}

// The top element takes what the regular elements leave. For length 50, 11 nodes and a regular
// length of 4.5, the top is 50 - 9 × 4.5 = 9.5.
double pile_element_record_length(const model::PileMesh& mesh, int pile, int element) {
  const double regular = mesh.batter_table[static_cast<std::size_t>(2 * mesh.piles + pile)];
  if (element == 0) return mesh.pile_length - (mesh.nodes_per_pile - 2) * regular;
  return regular;
}

VmdRecord pile_vmd_record(const PileForceTable& t, int r, double length, double ratio_lower, double ratio_upper,
                          model::UnitsOption units) {
  // Unit system 3 keeps the mix the post-processor reads: the end moments in
  // kip-feet here, while AXL, MOM and the other places stay in kips and
  // kip-inches.
  const double m = 1.0 / common::report_units(units).moment_scale;
  // Slots 0 and 9 stay zero. The shears come from columns 1, 2 and 7, 8, and each end's two
  // moments go in the order column 5 then 4.
  const double v[15] = {0.0,
                        t.f(r, 1),
                        t.f(r, 2),
                        t.f(r, 7),
                        t.f(r, 8),
                        t.f(r, 5) * m,
                        t.f(r, 4) * m,
                        t.f(r, 11) * m,
                        t.f(r, 10) * m,
                        0.0,
                        length,
                        ratio_lower,
                        ratio_upper,
                        -t.f(r, 0),
                        t.f(r, 6)};
  VmdRecord rec{};
  // Narrowed to float for the record.
  for (std::size_t i = 0; i < 15; ++i) rec[i] = static_cast<float>(v[i]);
  return rec;
}

std::vector<EndRatios> pile_failure_ratios(PileForceTable& t, const model::PileMesh& mesh,
                                           const section::InteractionSlots* surfaces,
                                           const FailureRatioSections& sections, model::UnitsOption units,
                                           DiagnosticSink& sink) {
  // Ends stay default-initialised when no surfaces exist; every row then gets kNoCapacityRatio in
  // column 12.
  std::vector<EndRatios> ends(static_cast<std::size_t>(t.rows));
  const double scale = common::report_units(units).moment_scale;
  const double m = 1.0 / scale;
  int loaded = 0;
  int errors = 0;
  section::ContourSurface surface;
  const int per_pile = mesh.nodes_per_pile - 1;
  for (int r = 0; r < t.rows; ++r) {
    if (surfaces == nullptr) {
      t.f(r, 12) = section::kNoCapacityRatio;
      continue;
    }
    // The element's index within its pile, because section numbers are assigned by element
    // position.
    const int e = r % per_pile;
    int number = sections.element_section[static_cast<std::size_t>(e)];
    // A head element that took the partial-fixity factor is rated with the partial-fixity section
    // when one is given (number > 0).
    if (t.partial_fixity[static_cast<std::size_t>(r)] && sections.partial_fixity_section > 0) {
      number = sections.partial_fixity_section;
    }
    // The surface is reloaded only when the section number changes from the previous row. The
    // error count, passed by reference to failure_ratios, restarts with each newly loaded section.
    if (number != loaded) {
      loaded = number;
      errors = 0;
      surface = rating_surface(surfaces->load_interaction_surface(number), scale);
    }
    // The same axial sign and moment scaling as the VMD record, so ratios and records agree in
    // units.
    const section::MemberEndForces f{-t.f(r, 0), t.f(r, 5) * m, t.f(r, 4) * m, t.f(r, 11) * m, t.f(r, 10) * m};
    const section::FailureRatios fr = section::failure_ratios(surface, f, number, errors, sink);
    t.f(r, 12) = fr.largest;
    ends[static_cast<std::size_t>(r)] = {fr.end_i, fr.end_j};
  }
  return ends;
}

}  // namespace zandor::analysis
