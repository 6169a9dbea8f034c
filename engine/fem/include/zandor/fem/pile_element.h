#pragma once
// The nonlinear pile element: its stiffness from the section model at the
// current end displacements, the pinned head's recovered rotations, the
// element at zero deformation that starts each load case (with its
// free-length chain), the elastic element of linear runs, and the recovery of
// end resultants.
//
// Element vectors and matrices are in pile-system order (frame_element.h):
// DOFs 0-5 the lower node, 6-11 the upper node, PileDofOrder within a node;
// local components along (e1, e_b, e_a) after rotation. Matrices column by
// column, leading dimension 12.
//
// The element. Its half length h; its section model gives, from the
// elongation e and the rotations theta1..theta5, the end moments M1..M4 (M1
// about local 2 = e_b and M2 about local 3 = e_a at the lower end, M3 and M4
// the same at the upper end), the torque T and the axial force N. The
// section lies with its local 2 (a rectangle's width) along e_b and its local
// 3 along e_a, as it does in the frame element, whose I2 is the section's
// moment of inertia about local 3: theta1 and theta3 are its curvature about
// local 3 times h, theta2 and theta4 about local 2. With the chord measures
//   psi_a = (u7 - u1)/h - (u5 + u11)/2,   psi_b = (u2 - u8)/h - (u4 + u10)/2,
//   theta1 = psi_a - u5, theta2 = u4 - psi_b, theta3 = u11 - psi_a,
//   theta4 = psi_b - u10, theta5 = u9 - u3, e = u6 - u0
// (0-based local components), each half of the element carries a constant
// curvature: theta1/h and theta2/h in the lower half, theta3/h and theta4/h in
// the upper half, psi_a and psi_b being the rotations at mid-length that keep
// the two halves joined. The end forces (beam_end_forces) are the work
// conjugates of those measures, plus the terms of the current axial force N on
// the chord rotations.
//
// In its bending plane an elastic element of flexural rigidity EI therefore
// gives, for end rotations a, b measured from the chord,
//   (EI / L) [[5, 3], [3, 5]]   where the cubic beam has   (EI / L) [[4, 2], [2, 4]]:
// the same stiffness under a constant moment (a = -b: 2 EI / L), a stiffer one
// in double curvature (16 EI / L^3 sideways against 12 EI / L^3). Axial and
// torsional terms are those of the frame element. The element converges to the
// beam as the pile is meshed more finely; a finely meshed cantilever gives
// P L^3 / 3 EI.
//
// The section stiffness is the secant one (K(u) u = end forces at u, see
// zandor/section/element_section.h), so the element's K is secant too: the
// direct iteration of the pile system solves K(U) U = F.
#include <array>
#include <span>

#include "zandor/fem/frame_element.h"
#include "zandor/fem/free_length.h"
#include "zandor/model/pile_mesh.h"
#include "zandor/section/fibre_integration.h"
#include "zandor/section/section.h"

namespace zandor {
class DiagnosticSink;
}  // namespace zandor

namespace zandor::fem {

// The deformation measures of a beam from its 12 local end displacements u
// and half length h (formulas above). theta[0..4] are theta1..theta5.
struct BeamDeformations {
  double psi_a = 0.0;
  double psi_b = 0.0;
  double e = 0.0;
  std::array<double, 5> theta{};
};
BeamDeformations beam_deformations(double h, std::span<const double> u);

// The local stiffness of a pile element at local end displacements u, and
// what the section model gave there.
struct PileElementTangent {
  std::array<double, 144> k{};          // local 12 x 12, secant: k u = end_forces
  std::array<double, 12> end_forces{};  // local end forces at u (beam_end_forces)
  double axial_force = 0.0;             // N of the current state
};

// Evaluates the section model at u (current state, which widens `extremes`),
// then column j of k := the end forces of the unit displacement j in the
// secant mode, with the current axial force N on the chord terms.
// end2_factor scales the upper end's resultants (partial head fixity; 1.0 for
// every element that does not take it).
PileElementTangent element_tangent_stiffness(std::span<const double> u, double h,
                                             const section::CurrentSection& s, double end2_factor,
                                             section::StrainExtremes& extremes);

// The two rows of the top element's local stiffness that belong to the upper
// node's bending rotations (DOFs 10 and 11), kept per pile to recover those
// rotations when the head is pinned: row10[j] = K(10, j), row11[j] = K(11, j).
struct PinnedHeadRows {
  std::array<double, 12> row10{};
  std::array<double, 12> row11{};
};
PinnedHeadRows pinned_head_rows(std::span<const double> k);

// u(10), u(11) such that the two rows give zero moments at the pinned head:
// with r1 = -sum_{j<10} K(10,j) u(j), r2 = -sum_{j<10} K(11,j) u(j) and
// det = K(10,10) K(11,11) - K(11,10) K(10,11), by Cramer's rule. When det is
// 0.0 (no bending stiffness at the head) u is left unchanged and false
// returned.
bool recover_condensed_dofs(std::span<double> u, const PinnedHeadRows& rows);

// The free-length chain of a run that has one: its counts and arrays.
struct FreeLengthChain {
  PileFreeLengthMesh mesh;
  FreeLengthArrays arrays;
};

// Adds the global matrix k of sub-element `sub` into the chain matrix of pile
// p: term (i, j), j >= i, at K(min, max) of the two chain equations of the
// equation map; DOFs without a chain equation are dropped.
void add_chain_element_matrix(FreeLengthChain& chain, int pile, int sub, std::span<const double> k);

// True when the top element of a pile is a chain of sub-elements.
bool takes_chain_path(const model::PileMesh& mesh, const FreeLengthChain* chain);

// The end-2 factor of sub-element `sub` (0 at the head) of a chain: the
// partial-fixity factor for the head sub-element when it is below 1.0,
// otherwise 1.0.
double chain_end2_factor(int sub, double partial_fixity);

// Factorises the chain of pile p held in its chain matrix, with its chain
// vector holding the free-length loads of the case in the chain's numbering
// (or zeros): reduces them when `with_loads`, and writes the condensed 12 x 12
// global matrix into k (pinned head: the 10 x 10 block in the first ten rows
// and columns, the rest 0.0) and the condensed loads into the pile's
// FreeLengthEndForces (pinned: terms 10 and 11 are 0.0).
void condense_chain(FreeLengthChain& chain, int pile, bool pinned, std::span<double> k,
                    DiagnosticSink* solver_sink);

// The 12 x 12 global matrix k of element `place` of pile p at zero
// deformation, with the upper node's bending fixed or released, and section s.
// A top element (place top) whose pile takes the chain path (`chain` not
// null) is the chain of sub-elements condensed onto its end nodes, its head
// sub-element taking `partial_fixity` (chain_end2_factor): the chain's matrix
// of pile p is formed anew, its chain vector loaded with the reduced
// free-length loads of load case `load_case` and its FreeLengthEndForces with
// their condensed loads, ready for the case's first solve; the chain
// solver's zero pivots go to solver_sink (null: not checked). Otherwise a
// single element, the chain left alone; with a released upper end its rows 10
// and 11 are kept in rows[p] and condensed out. Besides k the routine writes
// the extremes the section model widens, rows[p] (released upper end) and
// the chain of pile p; nothing else.
void pile_element_matrix(std::span<double> k, const model::PileMesh& mesh, int pile,
                         PileElementPlace place, UpperEnd upper, const section::CurrentSection& s,
                         double partial_fixity, int load_case, section::StrainExtremes& extremes,
                         std::span<PinnedHeadRows> rows, FreeLengthChain* chain,
                         DiagnosticSink* solver_sink);

// Element e (0 = top) of pile p at zero deformation: the top element with the
// head's fixity (mesh.kfix 0 releases its upper end), every other element
// fixed at both ends. Reads and writes what pile_element_matrix does.
void pile_element_stiffness(std::span<double> k, const model::PileMesh& mesh, int pile, int element,
                            const section::CurrentSection& s, double partial_fixity, int load_case,
                            section::StrainExtremes& extremes, std::span<PinnedHeadRows> rows,
                            FreeLengthChain* chain, DiagnosticSink* solver_sink);

// The elastic element e (0 = top) of pile p for runs with linear piles: its
// stiffness k and force-recovery matrix s (frame_element_stiffness). The top
// element spans the whole free length (no sub-elements) and its upper end is
// released for a pinned head (mesh.kfix 0); every other element is regular
// and fixed.
void element_stiffness_wrapper(std::span<double> k, std::span<double> s, const model::PileMesh& mesh,
                               int pile, int element, const model::MemberValues& member);

// Row `row` of the result table out (ld rows, 12 columns, column by column):
// r = S U(lm) (8 terms, entries without an equation taken as 0.0), stored as
// (-r0, -r1, -r2, -r3, r6, r7, r0, r1, r2, r3, r4, r5): the lower node's axial
// force, two shears, torque and two moments, then the upper node's, each the
// force on the element's end along its local axes (the sign of K u, as the
// nonlinear elements' beam_end_forces give them).
void recover_element_resultants(int row, std::span<const int> lm, std::span<const double> s,
                                std::span<double> out, std::span<const double> u, int ld);

// The largest |v(i)| of each component of a vector of six values per pile
// node (PileDofOrder), in the order the report's summary prints them.
struct ComponentMaxima {
  double fz = 0.0;  // axial
  double fx = 0.0;
  double fy = 0.0;
  double mx = 0.0;  // rotation about X
  double my = 0.0;  // rotation about Y
  double mz = 0.0;  // torsion
};
ComponentMaxima max_abs_by_component(std::span<const double> v);

}  // namespace zandor::fem
