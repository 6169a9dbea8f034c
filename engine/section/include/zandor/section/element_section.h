#pragma once
// The section model of a nonlinear beam element: end moments, torsion and
// axial force from the element's deformations, and their secant stiffness.
//
// The element carries one section at each end. From the elongation e, the
// four end rotations r1 ... r4 and the twist r5 of an element of half length
// h, end 1 takes the strain plane (e / 2h, r1 / h, r2 / h) and end 2
// (e / 2h, r3 / h, r4 / h), as (eps0, kappa2, kappa3) of fibre_integration.h.
// The end moments pair as A3 with r2, A2 with r1, B3 with r4, B2 with r3; the
// axial force is the mean of the two ends and the torsion G J r5 / 2h is
// linear in every mode.
#include <array>

#include "zandor/section/fibre_integration.h"
#include "zandor/section/section.h"

namespace zandor::section {

struct ElementDeformations {
  double e = 0.0;  // axial elongation
  // r1 about local 2 and r2 about local 3 at end 1, r3 and r4 the same at
  // end 2, r5 the twist: r[0] ... r[4].
  std::array<double, 5> r{};
};

struct ElementEndForces {
  double a3 = 0.0;  // moment about local 3 at end 1
  double a2 = 0.0;  // moment about local 2 at end 1
  double b3 = 0.0;  // moment about local 3 at end 2
  double b2 = 0.0;  // moment about local 2 at end 2
  double t = 0.0;   // torsion
  double n = 0.0;   // axial force
};

// Circular and H-pile sections: both ends by integrate_fibre_section, in the
// current-state or the secant mode.
ElementEndForces fibre_section_end_forces(const CurrentSection& s, const ElementDeformations& d,
                                          double h, SectionIntegrationMode mode,
                                          FibreState& state);

// Rectangular sections: both ends by integrate_rect_section (the solid
// rectangle).
ElementEndForces rect_section_end_forces(const CurrentSection& s, const ElementDeformations& d,
                                         double h, SectionIntegrationMode mode,
                                         FibreState& state);

// Removes the circular void of a rectangular section from `forces` (the
// result of rect_section_end_forces for the same deformations and mode): the
// void's end moments and mean axial force are subtracted; the torsion stays.
void circular_element_residuals(const CurrentSection& s, const ElementDeformations& d, double h,
                                SectionIntegrationMode mode, FibreState& state,
                                ElementEndForces& forces);

// The section model of the section's kind: kinds 1 and 3 by fibres, kind 2 by
// the rectangle less its void when DSV is not zero.
ElementEndForces section_end_forces(const CurrentSection& s, const ElementDeformations& d,
                                    double h, SectionIntegrationMode mode, FibreState& state);

// The section part of the element's tangent stiffness: the end forces at the
// current deformations (current-state mode, which records the strain
// extremes), and the secant stiffness of the end forces with respect to the
// deformations: column 0 the end forces of a unit elongation, columns 1 ... 5
// those of a unit r1 ... r5 (secant mode after the current state). The secant
// mode is linear, so the end forces of any deformation d' in that mode are
// sum_k column k x d'_k, and at the current deformations they reproduce the
// current-state forces: the direct iteration K(u) u = F of the pile system
// rests on this.
struct ElementSectionStiffness {
  ElementEndForces forces;
  std::array<ElementEndForces, 6> columns{};
};
ElementSectionStiffness element_tangent_stiffness(const CurrentSection& s,
                                                  const ElementDeformations& d, double h,
                                                  double end2_factor, StrainExtremes& extremes);

}  // namespace zandor::section
