/*
 * Integrates normal stress over a rectangular section into axial force and two moments. Region 0
 * is the concrete rectangle, sampled on a Gauss-Legendre grid whose orders come from the layout.
 * Regions 1 to ns are point fibres, each sampled once at its centre and given the steel stress.
 * Each sample's strain comes from the strain plane, its weighted stress is summed per region, and
 * each region is scaled by its Jacobian before it enters the total.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "integration_support.h"
#include "zandor/section/fibre_integration.h"

namespace zandor::section {

using detail::at;

namespace {

inline constexpr int kMaxOrder = 25;

// The Gauss-Legendre rules of orders 1 ... 25; rule n in row n - 1. Computed
// once and never changed.
struct GaussRules {
  std::array<std::array<double, kMaxOrder>, kMaxOrder> point{};
  std::array<std::array<double, kMaxOrder>, kMaxOrder> weight{};
};

const GaussRules& gauss_rules() {
  // Built on the first call; a function-local static is initialised once, so later calls reuse the
  // same table.
  static const GaussRules rules = [] {
    GaussRules r;
    for (int n = 1; n <= kMaxOrder; ++n)
      detail::gauss_rule(r.point[at(n - 1)], r.weight[at(n - 1)], n);
    return r;
  }();
  return rules;
}

}  // namespace

SectionForces integrate_rect_section(const CurrentSection& s, const StrainPlane& plane,
                                     SectionIntegrationMode mode, ElementEnd end,
                                     FibreState& state) {
  EndSecants& secants = state.secants.end[at(static_cast<int>(end))];
  StrainExtremes& extremes = state.extremes;
  const bool concrete = detail::has_concrete(s);
  // With no concrete both orders are 0, so region 0 takes no samples and adds nothing.
  const int g3 = concrete ? s.layout.concrete_gauss_points3 : 0;
  const int g2 = concrete ? s.layout.concrete_gauss_points2 : 0;
  // A point fibre is small beside the section: one sample at its centre.
  constexpr int gs3 = 1;
  constexpr int gs2 = 1;
  assert(g3 >= 0 && g3 <= kMaxOrder && g2 >= 0 && g2 <= kMaxOrder && gs3 <= kMaxOrder &&
         gs2 <= kMaxOrder && s.layout.ns >= 0 && s.layout.ns < kFibreEntries);
  if (mode == SectionIntegrationMode::current_state) {
    // Only the current state clears these slots: one per concrete sample, g3·g2 of them in loop
    // order, and ns + 1 for steel.
    std::fill_n(secants.concrete.begin(), g3 * g2, 0.0);
    std::fill_n(secants.steel.begin(), s.layout.ns + 1, 0.0);
  }
  // Steel displaces the section's concrete, except an H-pile's in the
  // current state.
  const bool hpile = s.hpile() != nullptr;
  const int displaced =
      concrete && !(hpile && mode == SectionIntegrationMode::current_state) ? mat::concrete : -1;
  const GaussRules& rules = gauss_rules();
  const auto& fb = s.layout.fibres;

  SectionForces f;
  for (int k = 0; k <= s.layout.ns; ++k) {
    const int o3 = k == 0 ? g3 : gs3;
    const int o2 = k == 0 ? g2 : gs2;
    // max(o, 1) keeps the row index at 0 for an order of 0; the loop then runs no times, so that
    // row is never read.
    const auto& xi = rules.point[at(std::max(o3, 1) - 1)];
    const auto& wi = rules.weight[at(std::max(o3, 1) - 1)];
    const auto& eta = rules.point[at(std::max(o2, 1) - 1)];
    const auto& wj = rules.weight[at(std::max(o2, 1) - 1)];
    SectionForces region;
    int c = 0;  // concrete sample: local 3 outer, local 2 inner
    for (int i = 0; i < o3; ++i) {
      // Maps a node from [-1, 1] onto the region: with dim3 20, coord3 5 and xi 0.5 the sample
      // sits at 0.5·20·0.5 + 5 = 10.
      const double x3 = 0.5 * fb.dim3[at(k)] * xi[at(i)] + fb.coord3[at(k)];
      for (int j = 0; j < o2; ++j) {
        const double x2 = 0.5 * fb.dim2[at(k)] * eta[at(j)] + fb.coord2[at(k)];
        const double eps = detail::fibre_strain(plane, x2, x3);
        double sigma = 0.0;
        if (k == 0) {
          if (mode == SectionIntegrationMode::current_state)
            detail::widen(eps + s.materials.concrete_prestrain, extremes.concrete_min,
                          extremes.concrete_max);
          sigma = detail::concrete_stress(s, mat::concrete, eps, s.materials.concrete_prestrain, mode,
                                          secants.concrete[at(c++)]);
        } else {
          sigma = detail::steel_stress(s, k, eps, mode, displaced, secants, extremes);
        }
        detail::add_fibre(region, wi[at(i)] * wj[at(j)] * sigma, x2, x3);
      }
    }
    if (k > 0 || concrete) {
      // Jacobian of the map from [-1, 1] x [-1, 1] onto the region.
      const double jacobian = fb.dim2[at(k)] * fb.dim3[at(k)] * 0.25;
      f.m3 += region.m3 * jacobian;
      f.m2 += region.m2 * jacobian;
      f.n += region.n * jacobian;
    }
  }
  return detail::at_end(f, end, state.end2_factor);
}

}  // namespace zandor::section
