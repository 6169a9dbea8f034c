/*
 * Assembles the pile elements' tangent stiffness into the global skyline matrix and records each
 * element's local end forces for the next iteration. start_pile_elements adds the starting element
 * matrices and clears the stored states. update_pile_elements then gathers each element's global
 * displacements, forms its tangent from the current section and adds it. When takes_chain_path
 * holds, the top element of each pile is a free-length chain of sub-elements: it is solved for its
 * interior displacements, reformed, condensed back to 12 end terms, and its interior residual
 * feeds the returned worst imbalance. PileIterationState, sized by make_pile_iteration_state,
 * carries element, sub-element and pinned-head data between these calls.
 */
#include "zandor/analysis/pile_element_update.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "zandor/common/fortran_format.h"
#include "zandor/fem/frame_element.h"
#include "zandor/fem/free_length.h"
#include "zandor/fem/geometry.h"
#include "zandor/fem/pile_system.h"

namespace zandor::analysis {

namespace {

// Column-major index with leading dimension ld: at(1, 2, 12) gives 1 + 12*2 = 25.
constexpr std::size_t at(int i, int j, int ld) { return static_cast<std::size_t>(i + ld * j); }

// Section number of element e along a pile.
int section_number(const PileSections& sections, int element) {
  assert(static_cast<std::size_t>(element) < sections.element_section.size());
  // Only the element's position along the pile picks the section, so every pile uses the same
  // section at the same position.
  return sections.element_section[static_cast<std::size_t>(element)];
}

section::StrainExtremes& extremes_of(std::span<section::StrainExtremes> extremes, int number) {
  // Section numbers start at 1, so number 1 maps to extremes[0].
  assert(number >= 1 && static_cast<std::size_t>(number) <= extremes.size());
  return extremes[static_cast<std::size_t>(number - 1)];
}

std::size_t element_index(const model::PileMesh& mesh, int pile, int element) {
  // Elements are stored pile by pile, nodes_per_pile - 1 per pile: with 11 nodes, pile 2 element 3
  // sits at 2*10 + 3 = 23.
  return static_cast<std::size_t>(pile) * static_cast<std::size_t>(mesh.nodes_per_pile - 1) +
         static_cast<std::size_t>(element);
}

std::span<double> chain_vector(fem::FreeLengthChain& chain, int pile) {
  const auto neqc = static_cast<std::size_t>(chain.mesh.neqc);
  // Each pile owns a contiguous block of neqc values in the chain's shared vector array;
  // chain_matrix does the same with nterms values per pile.
  return {chain.arrays.vectors.data() + neqc * static_cast<std::size_t>(pile), neqc};
}

std::span<double> chain_matrix(fem::FreeLengthChain& chain, int pile) {
  const auto nterms = static_cast<std::size_t>(chain.mesh.nterms);
  return {chain.arrays.matrices.data() + nterms * static_cast<std::size_t>(pile), nterms};
}

// The chain of pile p at the element's global end displacements ug: the
// interior displacements from the chain's current factors, the sub-elements
// formed there, and the chain condensed again into kg with the case's loads.
// Returns the largest residual of the interior equations before the loads
// are put back.
fem::MaxDifference update_chain(std::span<double> kg, std::span<const double> ug, const fem::Rotation& r,
                                const model::PileMesh& mesh, int pile, const section::CurrentSection& s,
                                double partial_fixity, int load_case, section::StrainExtremes& extremes,
                                fem::FreeLengthChain& chain, PileIterationState& state, DiagnosticSink& sink) {
  const bool pinned = mesh.kfix == 0;
  const int ne = chain.mesh.ne;
  const int nsub = chain.mesh.nsub;
  assert(mesh.free_length_subelements == nsub);
  const std::span<double> v = chain_vector(chain, pile);
  const std::span<double> a = chain_matrix(chain, pile);

  // The end nodes are the trailing equations; a pinned head's rotations are
  // eliminated ones and come out of the chain solution.
  std::copy_n(ug.begin(), pinned ? 10 : 12, v.begin() + ne);
  // Back-substitution with the factors left by the last condensation fills the interior equations
  // v[0..ne) from the imposed end values, so a must still hold those factors here.
  fem::solve_skyline(a, v, chain.arrays.diag, ne, 1, fem::SolveMode::back_substitute, fem::PivotCheck::none,
                     nullptr);

  // The factors are spent once the interior solution is out, so the matrix is cleared before the
  // sub-elements are added anew.
  std::fill(a.begin(), a.end(), 0.0);
  const double h = fem::frame_element_length(mesh, pile, fem::PileElementPlace::free_length_subelement) / 2.0;
  std::array<double, 12> uc{};
  std::array<double, 12> ul{};
  std::array<double, 144> k{};
  for (int sub = 0; sub < nsub; ++sub) {
    const double factor = fem::chain_end2_factor(sub, partial_fixity);
    for (int j = 0; j < 12; ++j) {
      // map holds one chain equation per sub-element and local term; a negative entry is a
      // restrained term and contributes zero displacement.
      const int eq = chain.arrays.map[at(sub, j, nsub)];
      uc[static_cast<std::size_t>(j)] = eq >= 0 ? v[static_cast<std::size_t>(eq)] : 0.0;
    }
    fem::rotate_dof_vector(r, uc, ul);
    const fem::PileElementTangent t = fem::element_tangent_stiffness(ul, h, s, factor, extremes);
    PileElementState& st = state.sub_elements[static_cast<std::size_t>(pile * nsub + sub)];
    st.end_forces = t.end_forces;
    // Records whether this sub-element's second end carries the partial-fixity factor rather than
    // 1.0.
    st.partial_fixity = factor != 1.0;
    fem::transform_element_matrix(r, t.k, k, 12, 3);
    fem::add_chain_element_matrix(chain, pile, sub, k);
  }

  // Stays at its default when load_switch is nonzero, so the residual check is skipped.
  fem::MaxDifference residual;
  if (chain.mesh.load_switch == 0) {
    // The interior equations of the new matrix at the solved displacements
    // against the loads they carry.
    const std::span<double> w(chain.arrays.work.data(), v.size());
    // The product is taken while v still holds the solved displacements; load_chain_vector then
    // replaces v with the loads, so the comparison is the new matrix times the displacements
    // against the loads.
    fem::skyline_multiply(a, chain.arrays.diag, w, v);
    fem::load_chain_vector(chain.arrays, chain.mesh, pile, mesh.piles, pinned, load_case);
    residual = fem::max_abs_difference(w.first(static_cast<std::size_t>(ne)), v.first(static_cast<std::size_t>(ne)));
  } else {
    fem::load_chain_vector(chain.arrays, chain.mesh, pile, mesh.piles, pinned, load_case);
  }
  // kg receives the chain condensed to the 12 end terms and is what the caller assembles for this
  // element.
  fem::condense_chain(chain, pile, pinned, kg, &sink);
  return residual;
}

// Local end forces of a condensed chain: kg ug less the condensed loads.
std::array<double, 12> chain_end_forces(std::span<const double> kg, std::span<const double> ug,
                                        std::span<const double> loads, const fem::Rotation& r) {
  std::array<double, 12> fg{};
  for (int i = 0; i < 12; ++i) {
    // fg starts from minus the condensed loads and accumulates kg ug in global axes, then is
    // rotated into the element's local axes.
    double sum = -loads[static_cast<std::size_t>(i)];
    for (int j = 0; j < 12; ++j) sum += kg[at(i, j, 12)] * ug[static_cast<std::size_t>(j)];
    fg[static_cast<std::size_t>(i)] = sum;
  }
  std::array<double, 12> fl{};
  fem::rotate_dof_vector(r, fg, fl);
  return fl;
}

}  // namespace

PileIterationState make_pile_iteration_state(const model::PileMesh& mesh, const fem::FreeLengthChain* chain) {
  PileIterationState s;
  const auto piles = static_cast<std::size_t>(mesh.piles);
  // The max with 0 keeps the size from going negative when a pile has no nodes.
  s.elements.assign(piles * static_cast<std::size_t>(std::max(mesh.nodes_per_pile - 1, 0)), {});
  // Sub-element states exist only on the chain path, nsub per pile.
  if (fem::takes_chain_path(mesh, chain)) s.sub_elements.assign(piles * static_cast<std::size_t>(chain->mesh.nsub), {});
  s.pinned_rows.assign(piles, {});
  return s;
}

void start_pile_elements(std::span<double> a, std::span<const int> diag, const model::PileMesh& mesh,
                         const PileSections& sections, double partial_fixity, int load_case,
                         PileIterationState& state, std::span<section::StrainExtremes> extremes,
                         fem::FreeLengthChain* chain, DiagnosticSink& sink) {
  const bool chained = fem::takes_chain_path(mesh, chain);
  std::array<double, 144> k{};
  std::array<int, 12> lm{};
  for (int p = 0; p < mesh.piles; ++p) {
    for (int e = 0; e + 1 < mesh.nodes_per_pile; ++e) {
      const int number = section_number(sections, e);
      fem::pile_element_stiffness(k, mesh, p, e, sections.tables.slot(number), partial_fixity, load_case,
                                  extremes_of(extremes, number), state.pinned_rows, chain, &sink);
      fem::pile_element_dofs(lm, p, e, mesh.nodes_per_pile);
      fem::add_element_matrix(a, k, diag, lm);
      // Starting stiffness resets the element's end forces and partial-fixity flag.
      state.elements[element_index(mesh, p, e)] = {};
    }
    if (chained) {
      const int nsub = chain->mesh.nsub;
      // Sub-element end forces start empty, but the partial-fixity flag is set from the same
      // factor update_chain uses.
      for (int sub = 0; sub < nsub; ++sub) {
        state.sub_elements[static_cast<std::size_t>(p * nsub + sub)] = {
            {}, fem::chain_end2_factor(sub, partial_fixity) != 1.0};
      }
    }
  }
}

FreeLengthImbalance update_pile_elements(std::span<double> a, std::span<const int> diag,
                                         std::span<const double> u, const model::PileMesh& mesh,
                                         const PileSections& sections, double partial_fixity, int load_case,
                                         PileIterationState& state, std::span<section::StrainExtremes> extremes,
                                         fem::FreeLengthChain* chain, DiagnosticSink& sink) {
  // The state must hold piles * (nodes_per_pile - 1) elements, as element_index gives for pile
  // count and element 0.
  assert(state.elements.size() == element_index(mesh, mesh.piles, 0));
  const bool chained = fem::takes_chain_path(mesh, chain);
  FreeLengthImbalance worst;
  std::array<int, 12> lm{};
  std::array<double, 12> ug{};
  std::array<double, 12> ul{};
  std::array<double, 144> kg{};
  for (int p = 0; p < mesh.piles; ++p) {
    const fem::PileAxes axes = fem::pile_element_axes(mesh.batter_table, mesh.piles, p);
    for (int e = 0; e + 1 < mesh.nodes_per_pile; ++e) {
      fem::pile_element_dofs(lm, p, e, mesh.nodes_per_pile);
      // lm entries below zero are restrained equations and give zero displacement.
      for (std::size_t i = 0; i < 12; ++i) ug[i] = lm[i] >= 0 ? u[static_cast<std::size_t>(lm[i])] : 0.0;
      const int number = section_number(sections, e);
      const section::CurrentSection& s = sections.tables.slot(number);
      section::StrainExtremes& widened = extremes_of(extremes, number);
      PileElementState& st = state.elements[element_index(mesh, p, e)];

      if (e == 0 && chained) {
        const fem::MaxDifference d =
            update_chain(kg, ug, axes.r, mesh, p, s, partial_fixity, load_case, widened, *chain, state, sink);
        // Only a strictly larger residual replaces the worst, so on equal values the earlier pile
        // is kept.
        if (d.dmax > worst.value) worst = {d.dmax, d.imax, p};
        // The chain's condensed loads are 12 consecutive values per pile.
        const std::span<const double> loads(chain->arrays.end_forces.data() + 12 * static_cast<std::size_t>(p), 12);
        st.end_forces = chain_end_forces(kg, ug, loads, axes.r);
        st.partial_fixity = false;
      } else {
        // Without a chain, the top element uses its own length and every other element the regular
        // one.
        const fem::PileElementPlace place = e == 0 ? fem::PileElementPlace::top : fem::PileElementPlace::regular;
        const double h = fem::frame_element_length(mesh, p, place) / 2.0;
        fem::rotate_dof_vector(axes.r, ug, ul);
        const bool pinned = e == 0 && mesh.kfix == 0;
        fem::PinnedHeadRows& rows = state.pinned_rows[static_cast<std::size_t>(p)];
        // Rotations of a pinned head were condensed out of the last tangent; they are rebuilt from
        // the rows saved then, and failure only warns and goes on.
        if (pinned && !fem::recover_condensed_dofs(ul, rows)) {
          sink.warning(message_lines("(' *** Warning - The pinned head of pile',I5,' has no bending stiffness;',"
                                    "/,'     its rotations are taken as solved')",
                                    {p + 1}));
        }
        fem::PileElementTangent t = fem::element_tangent_stiffness(ul, h, s, 1.0, widened);
        st.end_forces = t.end_forces;
        st.partial_fixity = false;
        if (pinned) {
          // The rows are taken from the new tangent before it is condensed, for the next
          // iteration's recovery.
          rows = fem::pinned_head_rows(t.k);
          fem::condense_pinned_head(t.k);
        }
        fem::transform_element_matrix(axes.r, t.k, kg, 12, 3);
      }
      // kg holds the global element matrix from either path.
      fem::add_element_matrix(a, kg, diag, lm);
    }
  }
  return worst;
}

void assemble_imbalance(std::span<const double> a, std::span<const int> diag, std::span<const double> u,
                        std::span<const double> f, std::span<double> r) {
  assert(r.size() == u.size() && f.size() >= u.size());
  // r = A u - f, using only the first r.size() loads when f is longer.
  fem::skyline_multiply(a, diag, r, u);
  fem::axpy(r, f.first(r.size()), -1.0);
}

}  // namespace zandor::analysis
