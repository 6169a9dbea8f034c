/*
 * Turns element deformations into element end forces by building one strain plane per end and
 * integrating the section at each. Sections that are not rectangular go to the fibre integrator.
 * Rectangular ones go to the rectangle integrator, and when the rectangle void is nonzero the
 * circular-ring results are subtracted from those forces. The tangent stiffness shares one
 * FibreState across all its integrations. A current-state pass records secant moduli for both
 * ends, and unit-deformation columns then reuse them in secant mode, so that pass must run first.
 */
#include "zandor/section/element_section.h"

#include <cassert>

namespace zandor::section {

namespace {

using Integrator = SectionForces (*)(const CurrentSection&, const StrainPlane&,
                                     SectionIntegrationMode, ElementEnd, FibreState&);

struct EndPlanes {
  StrainPlane first;
  StrainPlane second;
};

// Axial strain e / 2h at both ends; curvatures r1/h, r2/h at end 1 and r3/h,
// r4/h at end 2, as (about local 2, about local 3).
EndPlanes end_planes(const ElementDeformations& d, double h) {
  assert(h > 0.0);
  // For e = 0.02 and h = 0.5 the axial strain is 0.02; r[0] = 0.01 gives a curvature of 0.02.
  const double eps0 = d.e / (2.0 * h);
  return {{eps0, d.r[0] / h, d.r[1] / h}, {eps0, d.r[2] / h, d.r[3] / h}};
}

ElementEndForces end_forces(Integrator integrate, const CurrentSection& s,
                            const ElementDeformations& d, double h, SectionIntegrationMode mode,
                            FibreState& state) {
  const EndPlanes p = end_planes(d, h);
  const SectionForces a = integrate(s, p.first, mode, ElementEnd::first, state);
  // Both ends pass the same state, and the end tag keeps their secant moduli apart.
  const SectionForces b = integrate(s, p.second, mode, ElementEnd::second, state);
  ElementEndForces out;
  out.a3 = a.m3;
  out.a2 = a.m2;
  out.b3 = b.m3;
  out.b2 = b.m2;
  // Axial force is the mean of the two end results, since the plane's axial strain is the same at
  // both ends.
  out.n = (a.n + b.n) * 0.5;
  // Torsion is elastic, taken from r[4] alone without section integration.
  out.t = s.g * s.torj * d.r[4] / (2.0 * h);
  return out;
}

}  // namespace

ElementEndForces fibre_section_end_forces(const CurrentSection& s, const ElementDeformations& d,
                                          double h, SectionIntegrationMode mode,
                                          FibreState& state) {
  return end_forces(integrate_fibre_section, s, d, h, mode, state);
}

ElementEndForces rect_section_end_forces(const CurrentSection& s, const ElementDeformations& d,
                                         double h, SectionIntegrationMode mode,
                                         FibreState& state) {
  return end_forces(integrate_rect_section, s, d, h, mode, state);
}

void circular_element_residuals(const CurrentSection& s, const ElementDeformations& d, double h,
                                SectionIntegrationMode mode, FibreState& state,
                                ElementEndForces& forces) {
  const EndPlanes p = end_planes(d, h);
  const SectionForces v = integrate_circular_rings(s, p.first, mode, ElementEnd::first, state);
  const SectionForces w = integrate_circular_rings(s, p.second, mode, ElementEnd::second, state);
  // Subtracts the ring contributions in place from forces already holding the rectangle result,
  // using the same planes and end tags.
  forces.n -= (v.n + w.n) * 0.5;
  forces.a3 -= v.m3;
  forces.a2 -= v.m2;
  forces.b3 -= w.m3;
  forces.b2 -= w.m2;
}

ElementEndForces section_end_forces(const CurrentSection& s, const ElementDeformations& d,
                                    double h, SectionIntegrationMode mode, FibreState& state) {
  if (!s.rectangular())
    return fibre_section_end_forces(s, d, h, mode, state);
  ElementEndForces f = rect_section_end_forces(s, d, h, mode, state);
  // Exactly zero void skips the residual pass.
  if (s.rectangle_void() != 0.0) circular_element_residuals(s, d, h, mode, state, f);
  return f;
}

ElementSectionStiffness element_tangent_stiffness(const CurrentSection& s,
                                                  const ElementDeformations& d, double h,
                                                  double end2_factor, StrainExtremes& extremes) {
  // The moduli live only between the current state and its secant columns.
  FibreSecantModuli secants;
  FibreState state{secants, extremes, end2_factor};
  ElementSectionStiffness out;
  out.forces = section_end_forces(s, d, h, SectionIntegrationMode::current_state, state);
  // Column 0 is the response to a unit e, and column k ≥ 1 to a unit r[k−1], each integrated with
  // the secants set by the pass above.
  for (std::size_t k = 0; k < out.columns.size(); ++k) {
    ElementDeformations unit;
    if (k == 0) {
      unit.e = 1.0;
    } else {
      unit.r[k - 1] = 1.0;
    }
    out.columns[k] = section_end_forces(s, unit, h, SectionIntegrationMode::secant, state);
  }
  return out;
}

}  // namespace zandor::section
