/*
 * Integrates one end of a fibre section: concrete ring sample points first, then steel bars, each
 * taking its strain from the plane, getting a stress from its material, and adding area times
 * stress at its coordinates. The total is then passed through at_end with the state's end-2
 * factor. A current-state pass first clears that end's secant entries and widens the concrete
 * strain extremes. A secant pass reuses what was recorded.
 */
#include <algorithm>

#include "integration_support.h"
#include "zandor/section/fibre_integration.h"

namespace zandor::section {

using detail::at;

SectionForces integrate_fibre_section(const CurrentSection& s, const StrainPlane& plane,
                                      SectionIntegrationMode mode, ElementEnd end,
                                      FibreState& state) {
  // Secant storage is indexed by end, so the two ends never overwrite each other.
  EndSecants& secants = state.secants.end[at(static_cast<int>(end))];
  StrainExtremes& extremes = state.extremes;
  const bool concrete = detail::has_concrete(s);
  const int cells = s.layout.concrete_cell_count;
  assert(cells >= 0 && cells <= kConcreteSamples && s.layout.ns >= 0 && s.layout.ns < kFibreEntries);
  if (mode == SectionIntegrationMode::current_state) {
    std::fill_n(secants.concrete.begin(), cells, 0.0);
    // Steel slots 0 through ns are cleared, though bars use only 1 through ns.
    std::fill_n(secants.steel.begin(), s.layout.ns + 1, 0.0);
  }

  SectionForces f;
  if (concrete) {
    const int core_rings = s.layout.core_ring_count;
    assert(core_rings >= 0 && core_rings <= s.layout.ring_count);
    detail::for_each_ring_point(s, cells, [&](int c, int j, double x2, double x3) {
      const double eps = detail::fibre_strain(plane, x2, x3);
      // Outside a confined section's effective core the concrete is plain.
      const bool cover = s.confinement() == Confinement::none || j >= core_rings;
      if (mode == SectionIntegrationMode::current_state)
        detail::widen(eps + s.materials.concrete_prestrain, extremes.concrete_min, extremes.concrete_max);
      const double sigma =
          detail::concrete_stress(s, cover ? mat::concrete : mat::core, eps,
                                  cover ? s.materials.concrete_prestrain : s.materials.core_prestrain, mode,
                                  secants.concrete[at(c)]);
      detail::add_fibre(f, s.layout.ring_fibre_area[at(j)] * sigma, x2, x3);
    });
  }

  // A bar displaces the core concrete of a confined section.
  const int displaced = !concrete ? -1 : s.confinement() != Confinement::none ? mat::core : mat::concrete;
  const auto& fb = s.layout.fibres;
  for (int k = 1; k <= s.layout.ns; ++k) {
    const double x2 = fb.coord2[at(k)];
    const double x3 = fb.coord3[at(k)];
    const double eps = detail::fibre_strain(plane, x2, x3);
    const double sigma = detail::steel_stress(s, k, eps, mode, displaced, secants, extremes);
    // Bar area is the product of its two dimensions.
    detail::add_fibre(f, fb.dim2[at(k)] * fb.dim3[at(k)] * sigma, x2, x3);
  }
  return detail::at_end(f, end, state.end2_factor);
}

}  // namespace zandor::section
