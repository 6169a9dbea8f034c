/*
 * Builds a two-way permutation between the text numbering of pile-system equations and a solver
 * numbering, and lays out the skyline profile in that solver numbering. In tips-first order, every
 * pile's chain comes first, numbered from its tip up to the node below its head. The heads follow
 * all the chains, in pile order. In text order both tables map each equation to itself. The
 * constructor fills both tables once; the vector conversions and the profile builder then read
 * them, treating vectors as nload stacked runs of neq values.
 */
#include "zandor/fem/pile_equation_order.h"

#include <algorithm>
#include <cassert>

#include "zandor/fem/pile_system.h"

namespace zandor::fem {

namespace {

// First solver equation of node n of pile p in the tips-first order.
int tips_first_block(int pile, int node, int piles, int nodes) {
  // Heads follow every chain, so the head of pile p starts at 6 (nodes - 1) piles + 6 p. Example
  // with 2 piles of 3 nodes: the tips are at 0 and 12, node 1 at 6 and 18, and the heads at 24 and
  // 30.
  if (node == 0) return 6 * (nodes - 1) * piles + 6 * pile;
  return 6 * (nodes - 1) * pile + 6 * (nodes - 1 - node);
}

bool coupled_soil(model::SoilInteractionMode mode) {
  return mode == model::SoilInteractionMode::halfspace_linear ||
         mode == model::SoilInteractionMode::halfspace_two_stage;
}

}  // namespace

PileEquationOrder::PileEquationOrder(EquationOrder order, int piles, int nodes_per_pile)
    : order_(order), piles_(piles), nodes_(nodes_per_pile) {
  // Each pile has 6 nodes_per_pile equations. Both tables are filled as inverses of each other, e
  // to s and s to e, and each slot is written once because every node gets its own 6-wide block.
  assert(piles >= 1 && nodes_per_pile >= 1);
  const int neq = 6 * piles * nodes_per_pile;
  to_solver_.resize(static_cast<std::size_t>(neq));
  to_text_.resize(static_cast<std::size_t>(neq));
  for (int p = 0; p < piles; ++p) {
    for (int n = 0; n < nodes_per_pile; ++n) {
      for (int d = 0; d < 6; ++d) {
        const int e = pile_equation(p, n, d, nodes_per_pile);
        const int s = order == EquationOrder::text
                          ? e
                          : tips_first_block(p, n, piles, nodes_per_pile) + d;
        to_solver_[static_cast<std::size_t>(e)] = s;
        to_text_[static_cast<std::size_t>(s)] = e;
      }
    }
  }
}

HeadColumns PileEquationOrder::head_columns() const {
  // The second value is the first solver equation of the heads, which is 24 for 2 piles of 3
  // nodes. It is -1 in text order.
  if (order_ == EquationOrder::text) return {nodes_, -1};
  return {nodes_, 6 * (nodes_ - 1) * piles_};
}

void PileEquationOrder::to_solver(std::span<const int> list, std::span<int> out) const {
  assert(out.size() >= list.size());
  for (std::size_t i = 0; i < list.size(); ++i) out[i] = solver_equation(list[i]);
}

void PileEquationOrder::vectors_to_solver(std::span<const double> v, std::span<double> out,
                                          int nload) const {
  const auto neq = to_solver_.size();
  assert(v.size() >= neq * static_cast<std::size_t>(nload) && out.size() >= v.size());
  for (int l = 0; l < nload; ++l) {
    const std::size_t base = neq * static_cast<std::size_t>(l);
    // This is a scatter: the value of text equation e lands at its solver place. out must be a
    // different buffer from v, because working in place would overwrite values not yet read.
    for (std::size_t e = 0; e < neq; ++e) out[base + static_cast<std::size_t>(to_solver_[e])] = v[base + e];
  }
}

void PileEquationOrder::vectors_to_text(std::span<const double> v, std::span<double> out,
                                        int nload) const {
  const auto neq = to_solver_.size();
  assert(v.size() >= neq * static_cast<std::size_t>(nload) && out.size() >= v.size());
  for (int l = 0; l < nload; ++l) {
    const std::size_t base = neq * static_cast<std::size_t>(l);
    // This is a gather through the same table, the inverse of vectors_to_solver, so to_text_ is
    // not needed.
    for (std::size_t e = 0; e < neq; ++e) out[base + e] = v[base + static_cast<std::size_t>(to_solver_[e])];
  }
}

int ordered_pile_system_profile(const PileEquationOrder& order, std::span<const int> soil_list,
                                std::span<int> diag, model::SoilInteractionMode mode) {
  const int neq = order.neq(), piles = order.piles(), nodes = order.nodes_per_pile();
  if (order.order() == EquationOrder::text) {
    // Text order takes its lows from pile_system_profile unchanged.
    return pile_system_profile(soil_list, diag, neq, piles, mode, nodes);
  }
  assert(diag.size() == static_cast<std::size_t>(neq));
  std::vector<int> low(static_cast<std::size_t>(neq));
  for (int p = 0; p < piles; ++p) {
    for (int n = 0; n < nodes; ++n) {
      // A node below the head meets the node under it (solver-earlier) through
      // their element; the tip only itself. A head meets its pile's second
      // node and the heads before it, of which the second node is lower.
      int reach;
      if (n == 0) {
        // With one node per pile there is no chain, and reach 0 joins each head to all the heads
        // before it. Example with 2 piles of 3 nodes: the head of pile 1 at 30 reaches node 1 of
        // pile 1 at 18, which spans pile 0's head at 24.
        reach = nodes >= 2 ? tips_first_block(p, 1, piles, nodes) : 0;
      } else {
        // For the tip, min keeps node nodes-1, so the tip reaches only its own block. Node 1 of
        // pile 0 at 6 reaches the tip at 0.
        reach = tips_first_block(p, std::min(n + 1, nodes - 1), piles, nodes);
      }
      const int first = tips_first_block(p, n, piles, nodes);
      for (int d = 0; d < 6; ++d) low[static_cast<std::size_t>(first + d)] = reach;
    }
  }
  if (coupled_soil(mode) && !soil_list.empty()) {
    std::vector<int> soil(soil_list.size());
    // Soil equations arrive in text numbering and are mapped first, so the lowest one is found in
    // solver numbering.
    order.to_solver(soil_list, soil);
    const int lowest = *std::min_element(soil.begin(), soil.end());
    for (int b : soil) {
      // Coupled soil ties every soil equation to every other one, so lowering each to the smallest
      // covers every pair.
      if (b > lowest) low[static_cast<std::size_t>(b)] = std::min(low[static_cast<std::size_t>(b)], lowest);
    }
  }
  // The result is whatever profile_addresses returns for these lows, with diag filled.
  return profile_addresses(diag, low);
}

}  // namespace zandor::fem
