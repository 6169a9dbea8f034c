#include <algorithm>
#include <cmath>

#include "integration_support.h"
#include "zandor/section/fibre_integration.h"

namespace zandor::section {

using detail::at;

SectionForces integrate_fibre_section(const CurrentSection& s, const StrainPlane& plane,
                                      SectionIntegrationMode mode, ElementEnd end,
                                      FibreState& state) {
  using Mode = SectionIntegrationMode;
  EndSecants& secants = state.secants.end[at(static_cast<int>(end))];
  StrainExtremes& extremes = state.extremes;
  const bool concrete = detail::has_concrete(s);
  const int cells = s.concrete_cell_count;
  assert(cells >= 0 && cells <= kConcreteSamples && s.ns >= 0 && s.ns < kFibreEntries);
  if (mode == Mode::current_state) {
    std::fill_n(secants.concrete.begin(), cells, 0.0);
    std::fill_n(secants.steel.begin(), s.ns + 1, 0.0);
  }
  const double c0 = s.concrete_prestrain;
  const double s0 = s.concrete_prestress;
  // Materials 1 and 6 are built with the same number of points.
  const int concrete_points = s.curves.count[mat::concrete];

  SectionForces f;
  if (concrete) {
    const int cover_ring = s.ring_count - 1;
    detail::for_each_ring_point(s, cells, [&](int c, int j, double x2, double x3) {
      const double eps = detail::fibre_strain(plane, x2, x3);
      const bool cover = s.icon == 0 || j == cover_ring;
      const int m = cover ? mat::concrete : mat::core;
      double sigma = 0.0;
      switch (mode) {
        case Mode::secant:
          sigma = eps * secants.concrete[at(c)];
          break;
        case Mode::current_state: {
          detail::widen(eps + c0, extremes.concrete_min, extremes.concrete_max);
          const auto q = detail::material_at(s, m, concrete_points, eps,
                                             cover ? c0 : s.core_prestrain, s0);
          sigma = q.stress;
          secants.concrete[at(c)] = q.secant;
          break;
        }
        case Mode::ultimate:
          sigma = detail::material_at(s, m, concrete_points, eps).stress;
          break;
      }
      detail::add_fibre(f, s.ring_fibre_area[at(j)] * sigma, x2, x3);
    });
  }

  // The concrete a steel fibre displaces: the core curve in a confined section.
  const int displaced = s.icon != 0 ? mat::core : mat::concrete;
  const auto& fb = s.fibres;
  for (int k = 1; k <= s.ns; ++k) {
    const double x2 = fb.coord2[at(k)];
    const double x3 = fb.coord3[at(k)];
    const double eps = detail::fibre_strain(plane, x2, x3);
    const int m = fb.material[at(k)];
    assert(m >= mat::mild && m <= mat::tube);
    const int points = s.curves.count[at(m)];
    double sigma = 0.0;
    if (mode == Mode::secant) {
      sigma = eps * secants.steel[at(k)];
    } else {
      double secant = 0.0;
      if (mode == Mode::current_state) {
        const double ei = fb.prestrain[at(k)];
        detail::widen(eps + ei, extremes.steel_min[at(m - 1)], extremes.steel_max[at(m - 1)]);
        const auto q = detail::material_at(s, m, points, eps, ei, fb.prestress[at(k)]);
        sigma = q.stress;
        secant = q.secant;
      } else {
        double ultimate = std::abs(c0) + fb.prestrain[at(k)] + eps;
        if (!concrete) ultimate = ultimate >= 0.0 ? 0.15 : -0.15;
        sigma = detail::material_at(s, m, points, ultimate).stress;
      }
      if (concrete) {
        const auto q = mode == Mode::current_state
                           ? detail::material_at(s, displaced, concrete_points, eps, c0, s0)
                           : detail::material_at(s, displaced, concrete_points, eps);
        sigma -= q.stress;
        secant -= q.secant;
      }
      if (mode == Mode::current_state) secants.steel[at(k)] = secant;
    }
    detail::add_fibre(f, fb.dim2[at(k)] * fb.dim3[at(k)] * sigma, x2, x3);
  }
  return detail::at_end(f, end, state.end2_factor);
}

}  // namespace zandor::section
