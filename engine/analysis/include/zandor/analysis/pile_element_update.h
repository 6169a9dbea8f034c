#pragma once
// The pile elements within the nonlinear iteration of a load case: the
// elements formed at zero deformation when a case starts, their update from
// the displacements just solved, and the out-of-balance vector of the pile
// system.
//
// Per element the state the results need later is kept: its local end forces
// at the displacements of the last update and whether it took the
// partial-fixity factor. Per pile the pinned head keeps the two rows of its
// top element's local stiffness that recover the head's rotations.
//
// The partial-fixity factor acts on the head sub-element of a free-length
// chain only; every other element (every element of a pile without a chain)
// takes 1.0, whichever path formed it.
#include <array>
#include <span>
#include <vector>

#include "zandor/common/diagnostics.h"
#include "zandor/fem/pile_element.h"
#include "zandor/fem/skyline.h"
#include "zandor/model/pile_mesh.h"
#include "zandor/section/section.h"

namespace zandor::analysis {

// The sections of the pile elements. What the elements write of them (the
// strain extremes by section number - 1, widened by every evaluation) is a
// separate argument of each routine.
struct PileSections {
  const section::SectionTables& tables;
  // Section number (slot, from 1) of each element along a pile, element 0 at
  // the head; a free-length chain takes the section of element 0.
  std::span<const int> element_section;
};

// The routines below take the run's free-length chain as `chain` (null: the
// run has none) and the partial-fixity factor of its head sub-element as
// `partial_fixity` (PILE P=; 1.0 for full fixity).

struct PileElementState {
  std::array<double, 12> end_forces{};  // local axes, element order
  bool partial_fixity = false;          // took the partial-fixity factor
};

// What persists from iteration to iteration and from case to case.
struct PileIterationState {
  std::vector<PileElementState> elements;      // pile p, element e at p (N - 1) + e
  std::vector<PileElementState> sub_elements;  // chain piles: pile p, sub-element s at p nsub + s
  std::vector<fem::PinnedHeadRows> pinned_rows;  // per pile
};

// Sized for the mesh (and the chain, when there is one).
PileIterationState make_pile_iteration_state(const model::PileMesh& mesh,
                                             const fem::FreeLengthChain* chain);

// At the start of load case `load_case` (1-based) of a run with nonlinear
// piles: every element at zero deformation (pile_element_stiffness) added into
// the pile-system matrix (a, diag), which holds everything else. Writes a,
// state, extremes (by section number - 1) and, for piles on a chain, the
// chain: it is formed anew with the case's free-length end forces in its
// FreeLengthEndForces. The chain solver's zero pivots go to sink.
void start_pile_elements(std::span<double> a, std::span<const int> diag, const model::PileMesh& mesh,
                         const PileSections& sections, double partial_fixity, int load_case,
                         PileIterationState& state, std::span<section::StrainExtremes> extremes,
                         fem::FreeLengthChain* chain, DiagnosticSink& sink);

// The largest free-length out-of-balance of the update and its chain
// equation (0-based), no_equation while none exceeded 0.0.
struct FreeLengthImbalance {
  double value = 0.0;
  int equation = fem::no_equation;
  int pile = -1;
};

// One update of the pile elements of load case `load_case` from the pile-system
// displacements u: every element's stiffness at its new end displacements is
// added into (a, diag), which holds everything but the pile elements. A top
// element on a free-length chain solves the chain for its interior
// displacements, forms the sub-elements there, and condenses the chain again
// onto its end nodes with the case's free-length loads (the pile's
// FreeLengthEndForces); the largest residual of the chain's interior
// equations is returned. A pinned head recovers its rotations from the rows
// of the previous update; when those rows have no bending stiffness the
// rotations stay as solved, with a warning. Writes a, state, extremes (by
// section number - 1, widened) and the chain; the warnings and the chain
// solver's zero pivots go to sink.
FreeLengthImbalance update_pile_elements(std::span<double> a, std::span<const int> diag,
                                         std::span<const double> u, const model::PileMesh& mesh,
                                         const PileSections& sections, double partial_fixity, int load_case,
                                         PileIterationState& state, std::span<section::StrainExtremes> extremes,
                                         fem::FreeLengthChain* chain, DiagnosticSink& sink);

// r := K u - f for the skyline matrix K = (a, diag).
void assemble_imbalance(std::span<const double> a, std::span<const int> diag, std::span<const double> u,
                        std::span<const double> f, std::span<double> r);

}  // namespace zandor::analysis
