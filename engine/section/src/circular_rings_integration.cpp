/*
 * Integrates the concrete of a circular section, ring point by ring point, into the section forces
 * at one element end. Each point's strain comes from the strain plane. Its stress comes from the
 * concrete curve, using that end's secant for the point. The stress times the point's ring-fibre
 * area is added to the forces, and at_end then applies the end factor.
 */
#include "integration_support.h"
#include "zandor/section/fibre_integration.h"

namespace zandor::section {

using detail::at;

SectionForces integrate_circular_rings(const CurrentSection& s, const StrainPlane& plane,
                                       SectionIntegrationMode mode, ElementEnd end,
                                       FibreState& state) {
  SectionForces f;
  // Section input stops a void without a concrete curve; removing concrete
  // that is not there removes nothing.
  if (!detail::has_concrete(s)) return f;
  EndSecants& secants = state.secants.end[at(static_cast<int>(end))];
  // p numbers the ring point and picks its secant slot in this end's own set. j names the ring
  // whose fibre area weights the point.
  detail::for_each_ring_point(s, 12 * s.layout.ring_count, [&](int p, int j, double x2, double x3) {
    const double eps = detail::fibre_strain(plane, x2, x3);
    const double sigma = detail::concrete_stress(s, mat::concrete, eps, s.materials.concrete_prestrain,
                                                 mode, secants.ring[at(p)]);
    detail::add_fibre(f, s.layout.ring_fibre_area[at(j)] * sigma, x2, x3);
  });
  return detail::at_end(f, end, state.end2_factor);
}

}  // namespace zandor::section
