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
  using Mode = SectionIntegrationMode;
  EndSecants& secants = state.secants.end[at(static_cast<int>(end))];
  StrainExtremes& extremes = state.extremes;
  const bool concrete = detail::has_concrete(s);
  const int g3 = concrete ? s.concrete_gauss_points3 : 0;
  const int g2 = concrete ? s.concrete_gauss_points2 : 0;
  // The steel orders belong to the section in hand and are 1 from every
  // reader; a section copied from a slot may hold 0, which must not drop the
  // steel.
  const int gs3 = std::max(s.steel_gauss_points3, 1);
  const int gs2 = std::max(s.steel_gauss_points2, 1);
  assert(g3 >= 0 && g3 <= kMaxOrder && g2 >= 0 && g2 <= kMaxOrder && gs3 <= kMaxOrder &&
         gs2 <= kMaxOrder && s.ns >= 0 && s.ns < kFibreEntries);
  if (mode == Mode::current_state) {
    std::fill_n(secants.concrete.begin(), g3 * g2, 0.0);
    std::fill_n(secants.steel.begin(), s.ns + 1, 0.0);
  }
  const double c0 = s.concrete_prestrain;
  const double s0 = s.concrete_prestress;
  const int concrete_points = s.curves.count[mat::concrete];
  // The steel of an H-pile displaces no concrete in the current state.
  const bool displaces =
      concrete && !(mode == Mode::current_state &&
                    s.ktype == static_cast<int>(SectionKind::hpile));
  const GaussRules& rules = gauss_rules();
  const auto& fb = s.fibres;

  SectionForces f;
  for (int k = 0; k <= s.ns; ++k) {
    const int o3 = k == 0 ? g3 : gs3;
    const int o2 = k == 0 ? g2 : gs2;
    const auto& xi = rules.point[at(std::max(o3, 1) - 1)];
    const auto& wi = rules.weight[at(std::max(o3, 1) - 1)];
    const auto& eta = rules.point[at(std::max(o2, 1) - 1)];
    const auto& wj = rules.weight[at(std::max(o2, 1) - 1)];
    const int m = fb.material[at(k)];
    const int steel_points = k == 0 ? 0 : s.curves.count[at(m)];
    assert(k == 0 || (m >= mat::mild && m <= mat::tube));
    SectionForces region;
    int c = 0;
    for (int i = 0; i < o3; ++i) {
      const double x3 = 0.5 * fb.dim3[at(k)] * xi[at(i)] + fb.coord3[at(k)];
      for (int j = 0; j < o2; ++j) {
        const double x2 = 0.5 * fb.dim2[at(k)] * eta[at(j)] + fb.coord2[at(k)];
        const double w = wi[at(i)] * wj[at(j)];
        const double eps = detail::fibre_strain(plane, x2, x3);
        double sigma = 0.0;
        if (k == 0) {
          switch (mode) {
            case Mode::secant:
              sigma = eps * secants.concrete[at(c)];
              break;
            case Mode::current_state: {
              detail::widen(eps + c0, extremes.concrete_min, extremes.concrete_max);
              const auto q = detail::material_at(s, mat::concrete, concrete_points, eps, c0, s0);
              sigma = q.stress;
              secants.concrete[at(c)] = q.secant;
              break;
            }
            case Mode::ultimate:
              sigma = detail::material_at(s, mat::concrete, concrete_points, eps).stress;
              break;
          }
          ++c;
        } else if (mode == Mode::secant) {
          sigma = eps * secants.steel[at(k)];
        } else {
          double secant = 0.0;
          if (mode == Mode::current_state) {
            const double ei = fb.prestrain[at(k)];
            detail::widen(eps + ei, extremes.steel_min[at(m - 1)], extremes.steel_max[at(m - 1)]);
            const auto q = detail::material_at(s, m, steel_points, eps, ei, fb.prestress[at(k)]);
            sigma = q.stress;
            secant = q.secant;
          } else {
            double ultimate = std::abs(c0) + fb.prestrain[at(k)] + eps;
            if (!concrete) ultimate = ultimate >= 0.0 ? 0.15 : -0.15;
            sigma = detail::material_at(s, m, steel_points, ultimate).stress;
          }
          if (displaces) {
            const auto q = mode == Mode::current_state
                               ? detail::material_at(s, mat::concrete, concrete_points, eps, c0, s0)
                               : detail::material_at(s, mat::concrete, concrete_points, eps);
            sigma -= q.stress;
            secant -= q.secant;
          }
          if (mode == Mode::current_state) secants.steel[at(k)] = secant;
        }
        detail::add_fibre(region, w * sigma, x2, x3);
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
