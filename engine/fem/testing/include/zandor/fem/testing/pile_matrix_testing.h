#pragma once
// Test and benchmark helper: random matrices shaped like a pile group's
// system, for the solver tests and the solver benchmark.
//
// P piles of N nodes with six degrees of freedom each: every element couples
// two neighbouring nodes by a random positive semi-definite 12 x 12 block of
// rank 6 (an element with its rigid-body modes), every node carries positive
// springs, and a random positive-definite block couples all pile heads (the
// condensed superstructure). With coupled soil, the soil degrees of freedom
// (axial, X and Y of every node) of all piles are coupled as well by a
// smaller positive-definite block, the long columns of the half-space modes.
// The profile is the pile system's own in the given equation order; the terms
// are drawn in the pile system's numbering, so that both orders of one seed
// hold the same matrix.
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "zandor/fem/pile_equation_order.h"
#include "zandor/fem/pile_system.h"
#include "zandor/fem/skyline.h"

namespace zandor::fem::testing {

enum class SoilCoupling {
  none,       // each pile's soil springs on its own nodes
  halfspace,  // every soil degree of freedom coupled with every other
};

// n values drawn evenly from [-1, 1).
inline std::vector<double> random_values(int n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  std::vector<double> t(static_cast<std::size_t>(n));
  for (double& x : t) x = value(gen);
  return t;
}

inline SkylineStorage random_pile_matrix(int piles, int nodes, SoilCoupling soil, unsigned seed,
                                         EquationOrder which = EquationOrder::text) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  const PileEquationOrder order(which, piles, nodes);
  auto eq = [&](int p, int n, int d) { return pile_equation(p, n, d, nodes); };

  std::vector<int> soil_list, heads;
  for (int p = 0; p < piles; ++p) {
    for (int n = 0; n < nodes; ++n)
      for (int d = 0; d < 3; ++d) soil_list.push_back(eq(p, n, d));
    for (int d = 0; d < 6; ++d) heads.push_back(eq(p, 0, d));
  }
  const bool coupled = soil == SoilCoupling::halfspace;
  std::vector<int> diag(static_cast<std::size_t>(order.neq()));
  ordered_pile_system_profile(order, coupled ? soil_list : std::vector<int>{}, diag,
                              coupled ? model::SoilInteractionMode::halfspace_linear
                                      : model::SoilInteractionMode::nonlinear_multipliers);
  SkylineStorage k = SkylineStorage::from_addresses(std::move(diag));

  // Terms are given in the pile system's numbering and stored in the solver's.
  auto add = [&](int i, int j, double t) {
    const int si = order.solver_equation(i);
    const int sj = order.solver_equation(j);
    k.at(std::min(si, sj), std::max(si, sj)) += t;
  };
  // scale (G G^T + shift I) over the given equations, G random of the given rank.
  auto add_gram = [&](const std::vector<int>& eqs, int rank, double scale, double shift) {
    const int m = static_cast<int>(eqs.size());
    std::vector<double> g(static_cast<std::size_t>(m) * static_cast<std::size_t>(rank));
    for (double& t : g) t = value(gen);
    for (int j = 0; j < m; ++j) {
      for (int i = 0; i <= j; ++i) {
        double s = 0.0;
        for (int c = 0; c < rank; ++c)
          s += g[static_cast<std::size_t>(i + c * m)] * g[static_cast<std::size_t>(j + c * m)];
        if (i == j) s += shift;
        add(eqs[static_cast<std::size_t>(i)], eqs[static_cast<std::size_t>(j)], scale * s);
      }
    }
  };
  for (int p = 0; p < piles; ++p) {
    for (int n = 0; n + 1 < nodes; ++n) {
      std::vector<int> element;  // lower node first
      for (int d = 0; d < 6; ++d) element.push_back(eq(p, n + 1, d));
      for (int d = 0; d < 6; ++d) element.push_back(eq(p, n, d));
      add_gram(element, 6, 10.0, 0.0);
    }
    for (int n = 0; n < nodes; ++n)
      for (int d = 0; d < 6; ++d) add(eq(p, n, d), eq(p, n, d), 0.5 + std::abs(value(gen)));
  }
  add_gram(heads, static_cast<int>(heads.size()), 5.0, 1.0);
  if (coupled) add_gram(soil_list, static_cast<int>(soil_list.size()), 0.05, 0.5);
  return k;
}

}  // namespace zandor::fem::testing
