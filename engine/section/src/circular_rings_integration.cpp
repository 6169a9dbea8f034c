#include "integration_support.h"
#include "zandor/section/fibre_integration.h"

namespace zandor::section {

using detail::at;

SectionForces integrate_circular_rings(const CurrentSection& s, const StrainPlane& plane,
                                       SectionIntegrationMode mode, ElementEnd end,
                                       FibreState& state) {
  using Mode = SectionIntegrationMode;
  SectionForces f;
  // Section input stops a void without a concrete curve; removing concrete
  // that is not there removes nothing.
  if (!detail::has_concrete(s)) return f;
  EndSecants& secants = state.secants.end[at(static_cast<int>(end))];
  const double c0 = s.concrete_prestrain;
  const double s0 = s.concrete_prestress;
  const int points = s.curves.count[mat::concrete];
  detail::for_each_ring_point(s, 12 * s.ring_count, [&](int p, int j, double x2, double x3) {
    const double eps = detail::fibre_strain(plane, x2, x3);
    double sigma = 0.0;
    switch (mode) {
      case Mode::secant:
        sigma = eps * secants.ring[at(p)];
        break;
      case Mode::ultimate:
        sigma = detail::material_at(s, mat::concrete, points, eps).stress;
        break;
      case Mode::current_state: {
        const auto q = detail::material_at(s, mat::concrete, points, eps, c0, s0);
        sigma = q.stress;
        secants.ring[at(p)] = q.secant;
        break;
      }
    }
    detail::add_fibre(f, s.ring_fibre_area[at(j)] * sigma, x2, x3);
  });
  return detail::at_end(f, end, state.end2_factor);
}

}  // namespace zandor::section
