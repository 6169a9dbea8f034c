#include "zandor/analysis/lateral_fallback.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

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
  out.at_pile.assign(out.by_pile.size(), {});
  if (k.full || k.values.size() < at(layout.dofs())) return out;
  const std::size_t nodes = at(layout.piles * layout.nodes_per_pile);
  for (int pile = 0; pile < layout.piles; ++pile) {
    for (const int d : {soil::SoilComponent::x, soil::SoilComponent::y}) {
      bool carries = false;
      for (int s = 0; s < layout.soil_nodes() && !carries; ++s) carries = resistance[at(layout.dof(pile, s, d))] != 0.0;
      if (carries) continue;
      // The forces of each sign and their first moments about the pile's
      // head node (differences of coordinates, which keep their digits in a
      // group far from the plan origin).
      const std::size_t head = at(pile * layout.nodes_per_pile);
      double sum[2] = {0.0, 0.0};
      std::array<double, 3> first[2] = {};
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
        const int sign = force < 0.0 ? 1 : 0;
        sum[sign] += std::abs(force);
        for (std::size_t c = 0; c < 3; ++c) first[sign][c] += std::abs(force) * (xyz[c * nodes + node] - xyz[c * nodes + head]);
      }
      FallbackAtPile& f = out.at_pile[at(pile)][at(d)];
      f.stands_in = true;
      f.force = std::abs(sum[0] - sum[1]);
      // About the head, r x F e for the first moments r F of each sign:
      // e = X gives (0, r_z, -r_y) F, e = Y gives (-r_z, 0, r_x) F.
      std::array<double, 3> m{};
      for (std::size_t c = 0; c < 3; ++c) m[c] = first[0][c] - first[1][c];
      f.moment = d == soil::SoilComponent::x ? std::hypot(m[2], m[1]) : std::hypot(m[2], m[0]);
      if (sum[0] > 0.0 && sum[1] > 0.0) {
        // The arm of the couple: the distance between the two centroids
        // across the direction of the forces.
        double arm2 = 0.0;
        for (std::size_t c = 0; c < 3; ++c) {
          if (c == at(d)) continue;
          const double between = first[0][c] / sum[0] - first[1][c] / sum[1];
          arm2 += between * between;
        }
        f.couple = std::min(sum[0], sum[1]) * std::sqrt(arm2);
      }
    }
    // Piles loaded alike by the group's symmetry differ only by round-off,
    // which falls one way in one units option and the other in the next:
    // the first of them is named.
    if (out.by_pile[at(pile)] > 0.0 &&
        (out.most < 0 || out.by_pile[at(pile)] > out.by_pile[at(out.most)] * (1.0 + kFallbackShareTie))) {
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

std::vector<PileHeadLoad> pile_head_loads(const PileForceTable& forces, int piles, int nodes_per_pile) {
  std::vector<PileHeadLoad> out(at(piles > 0 ? piles : 0));
  if (nodes_per_pile < 2 || forces.rows < piles * (nodes_per_pile - 1)) return out;
  for (int pile = 0; pile < piles; ++pile) {
    const int row = pile * (nodes_per_pile - 1);  // the top element; columns 6-11 its upper (head) end
    out[at(pile)].force = std::hypot(forces.f(row, 6), forces.f(row, 7), forces.f(row, 8));
    out[at(pile)].moment = std::hypot(forces.f(row, 9), forces.f(row, 10), forces.f(row, 11));
  }
  return out;
}

FallbackShare fallback_share(const FallbackAtPile& carried, const PileHeadLoad& head,
                             const ConvergenceTolerances& tolerances) {
  auto share = [](double part, double whole, double tolerance) {
    if (!(part > tolerance)) return 0.0;
    return whole > 0.0 ? part / whole : std::numeric_limits<double>::infinity();
  };
  FallbackShare out;
  if (!carried.stands_in) return out;
  out.force = share(carried.force, head.force, tolerances.force);
  out.couple = share(carried.couple, head.moment, tolerances.moment);
  const double element = tolerances.force > 0.0 ? tolerances.moment / tolerances.force : 0.0;
  out.moment = share(carried.moment, head.moment + head.force * element, tolerances.moment);
  return out;
}

}  // namespace zandor::analysis
