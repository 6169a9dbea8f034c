#include "zandor/analysis/lateral_fallback.h"

#include <cmath>
#include <cstddef>

#include "zandor/fem/pile_system.h"

namespace zandor::analysis {

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

}  // namespace

LateralFallback lateral_fallback(const SoilStiffness& k, std::span<const double> resistance,
                                 const soil::SoilDofLayout& layout, std::span<const int> soil_list,
                                 std::span<const double> u, std::span<const double> xyz) {
  LateralFallback out;
  out.by_pile.assign(at(layout.piles > 0 ? layout.piles : 0), 0.0);
  if (k.full || k.values.size() < at(layout.dofs())) return out;
  const std::size_t nodes = at(layout.piles * layout.nodes_per_pile);
  for (int pile = 0; pile < layout.piles; ++pile) {
    for (const int d : {soil::SoilComponent::x, soil::SoilComponent::y}) {
      bool carries = false;
      for (int s = 0; s < layout.soil_nodes() && !carries; ++s) carries = resistance[at(layout.dof(pile, s, d))] != 0.0;
      if (carries) continue;
      for (int s = 0; s < layout.soil_nodes(); ++s) {
        const int term = layout.dof(pile, s, d);
        const double offset = k.offset.empty() ? 0.0 : k.offset[at(term)];
        const double force = k.values[at(term)] * (u[at(soil_list[at(term)])] + offset);
        const std::size_t node = at(pile * layout.nodes_per_pile + s + layout.first_soil_node());
        out.by_pile[at(pile)] += std::abs(force);
        if (d == soil::SoilComponent::x) {
          out.carried.x += force;
          out.carried.mz -= xyz[nodes + node] * force;
        } else {
          out.carried.y += force;
          out.carried.mz += xyz[node] * force;
        }
      }
    }
    if (out.by_pile[at(pile)] > 0.0 && (out.most < 0 || out.by_pile[at(pile)] > out.by_pile[at(out.most)])) {
      out.most = pile;
    }
  }
  return out;
}

LateralLoad pile_lateral_load(std::span<const double> f, int piles, int nodes_per_pile, std::span<const double> xyz) {
  LateralLoad out;
  const std::size_t nodes = at(piles * nodes_per_pile);
  for (int pile = 0; pile < piles; ++pile) {
    for (int j = 0; j < nodes_per_pile; ++j) {
      const std::size_t node = at(pile * nodes_per_pile + j);
      const double fx = f[at(fem::pile_equation(pile, j, 1, nodes_per_pile))];
      const double fy = f[at(fem::pile_equation(pile, j, 2, nodes_per_pile))];
      out.x += fx;
      out.y += fy;
      out.mz += xyz[node] * fy - xyz[nodes + node] * fx + f[at(fem::pile_equation(pile, j, 3, nodes_per_pile))];
    }
  }
  return out;
}

bool fallback_carries_load(const LateralLoad& fallback, const LateralLoad& applied,
                           const ConvergenceTolerances& tolerances) {
  const double force = std::hypot(fallback.x, fallback.y);
  const double moment = std::abs(fallback.mz);
  return (force > kLateralFallbackShare * std::hypot(applied.x, applied.y) && force > tolerances.force) ||
         (moment > kLateralFallbackShare * std::abs(applied.mz) && moment > tolerances.moment);
}

}  // namespace zandor::analysis
