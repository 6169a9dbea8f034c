#pragma once
// Stress resultants of a cross section under one strain plane, by fibres.
//
// Three integrators share the conventions below:
// - integrate_fibre_section: circular (concrete on rings) and steel H-pile
//   sections; steel as point fibres at their centres.
// - integrate_rect_section: the rectangular concrete region by Gauss-Legendre
//   quadrature, steel regions at their centres.
// - integrate_circular_rings: the circular void of a rectangular section, on
//   the rings of the void, to be subtracted by the caller.
//
// Signs: strain and stress positive in tension. A fibre at (x2, x3) along the
// section's local axes 2 and 3 has the strain
//   eps = eps0 - x2 kappa3 - x3 kappa2,
// kappa2 the curvature about local 2, kappa3 the one about local 3. Over all
// fibres of area A:
//   N = sum sigma A,  M3 = -sum sigma A x2 (about local 3),
//   M2 = -sum sigma A x3 (about local 2).
// With a linear material of modulus E: N = E A eps0, M3 = E I3 kappa3 with
// I3 = sum A x2^2 (RINER3), M2 = E I2 kappa2 with I2 = sum A x3^2 (RINER2).
//
// Prestress: in the current-state mode every fibre is measured from the
// prestressed state. Concrete reads its curve at eps + c0 and gives the stress
// less s0 (c0 the concrete prestrain, s0 the concrete prestress; the confined
// core reads its own prestrain); a steel fibre reads its curve at eps + its
// initial strain and gives the stress less its initial stress. An undeformed
// prestressed section therefore carries no net force.
//
// Indexing: concrete fibres and Gauss points, steel fibres (1 ... NS, as the
// fibre table numbers them) and void points count from 0 in the arrays below.
#include <array>

#include "zandor/section/section.h"

namespace zandor::section {

enum class SectionIntegrationMode : int {
  // Stresses from the material curves, measured from the prestressed state;
  // stores every fibre's secant modulus for the element end and widens the
  // strain extremes of the section.
  current_state = 1,
  // Stress = strain x the secant modulus the last current-state call stored
  // for the same fibre and end: linear in the strain plane, so unit strain
  // planes give columns of the secant stiffness. Writes nothing.
  secant = 2,
  // Stresses from the curves without the prestress shift; steel strains
  // include the decompression strain |c0| + initial strain. Writes nothing.
  ultimate = 3,
};

enum class ElementEnd : int { first = 0, second = 1 };

struct StrainPlane {
  double eps0 = 0.0;    // axial strain
  double kappa2 = 0.0;  // curvature about local 2 (multiplies x3)
  double kappa3 = 0.0;  // curvature about local 3 (multiplies x2)
};

struct SectionForces {
  double m3 = 0.0;  // moment about local 3
  double m2 = 0.0;  // moment about local 2
  double n = 0.0;   // axial force
};

inline constexpr int kConcreteSamples = 625;  // 25 x 25 Gauss points, or 12 per ring
// The readers' rings, one of them split in two in a confined circle.
inline constexpr int kMaxRings = kCircleRings + 1;
inline constexpr int kVoidPoints = 12 * kMaxRings;

// Secant moduli of the fibres at one element end, as the current-state mode
// stored them (stress from the prestressed state over strain; the tangent
// when the strain is at most 1.0E-8 or stays in the segment of the
// prestressed state).
struct EndSecants {
  std::array<double, kConcreteSamples> concrete{};
  std::array<double, kFibreEntries> steel{};  // net of the displaced concrete
  std::array<double, kVoidPoints> ring{};     // void points of a rectangular section
};
struct FibreSecantModuli {
  std::array<EndSecants, 2> end{};  // by ElementEnd
};

// The largest and smallest total strains (prestrain included) that the
// current-state integrations of one section reached since the last reset.
struct StrainExtremes {
  double concrete_max = -100.0;
  double concrete_min = 100.0;
  // By steel kind 1 ... 4 (material index 1 ... 4) at [kind - 1].
  std::array<double, 4> steel_max{-100.0, -100.0, -100.0, -100.0};
  std::array<double, 4> steel_min{100.0, 100.0, 100.0, 100.0};
};

// What an integration reads and writes besides the section and the strain.
struct FibreState {
  FibreSecantModuli& secants;  // current state writes the end's moduli, secant mode reads them
  StrainExtremes& extremes;    // of the section integrated; current state widens them
  // The partial-fixity factor on every resultant of end 2 (the top
  // sub-element of a pile with partial head fixity); 1 for any other element.
  double end2_factor = 1.0;
};

// Circular (kind 1) and H-pile (kind 3) sections. Concrete, when the concrete
// curve has at least two points: ConcreteCellCount fibres on RingCount rings,
// fibre c on ring c mod n at the angle 15 + 30 (c div n) degrees, the cover
// ring (the outermost) on the concrete curve, inner rings on the core curve
// when the section is confined. Steel: fibres 1 ... NS at their centres with
// area dim2 x dim3, less the concrete they displace (modes 1 and 3) when the
// section has concrete. In the ultimate mode a section without concrete takes
// every steel fibre to +-0.15, its fully yielded stress.
SectionForces integrate_fibre_section(const CurrentSection& s, const StrainPlane& plane,
                                      SectionIntegrationMode mode, ElementEnd end,
                                      FibreState& state);

// Rectangular (kind 2) sections, also kind 3 in the ultimate mode. Region 0,
// the concrete rectangle dim2 x dim3 about (coord2, coord3), is integrated
// with the Gauss-Legendre rule of ConcreteGaussPoints3 points along local 3
// and ConcreteGaussPoints2 along local 2 (exact for stresses linear in the
// strain); sample c = i g2 + j, i along local 3. Steel regions 1 ... NS with
// the steel orders (a bar is one point at its centre with its full area),
// less the displaced concrete. A void is not removed here (see below).
SectionForces integrate_rect_section(const CurrentSection& s, const StrainPlane& plane,
                                     SectionIntegrationMode mode, ElementEnd end,
                                     FibreState& state);

// The concrete of the circular void of a rectangular section: 12 points on
// each of the RingCount rings laid out over the void, on the concrete curve.
// The caller subtracts the result. Strain extremes are not touched.
SectionForces integrate_circular_rings(const CurrentSection& s, const StrainPlane& plane,
                                       SectionIntegrationMode mode, ElementEnd end,
                                       FibreState& state);

}  // namespace zandor::section
