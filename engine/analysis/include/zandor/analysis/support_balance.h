#pragma once
// Whether the supports of a converged load case carry the loads applied to it.
//
// The convergence test bounds the out-of-balance force at every pile node by
// TOLER, one node at a time; nothing bounds their sum, and over a group of
// many piles, each node a little short of the test, the supports (soil
// springs, tip springs, the soil under the cap, boundary springs and
// restraints) may carry a total that differs from the load by a large part
// of it, while the case reports convergence. The pile elements and the
// condensed structure carry no net force of their own (a rigid translation
// strains none of them), so, summed over every pile equation of one
// direction, the out-of-balance vector r = K u - f is the supports' total
// less the applied total: carried = applied + sum r.
#include <array>
#include <span>
#include <string>
#include <vector>

#include "zandor/model/run_blocks.h"

namespace zandor::analysis {

// The supports' allowance: a direction's difference counts when it passes
// this share of the larger of that direction's applied force and a tenth of
// the applied resultant (a direction that carries only a small part of the
// load is measured against the load), and is never below TOLER, which a single
// node may keep by the convergence test.
//
// Two per cent: the soil curves, the cap and the pile sections are known to
// a few per cent at best, so a difference of that size in the statics of the
// solution is lost among them; beyond it the pile moments, shears and
// settlements err in proportion to it or more (a lateral load carried 50 %
// over by the soil left the largest pile moment 19 % low), which is a wrong
// answer an engineer cannot see from the report's own test.
inline constexpr double kSupportShare = 0.02;
// The part of the resultant below which a direction is measured against the
// resultant rather than against its own load.
inline constexpr double kMinorDirection = 0.1;

struct SupportBalance {
  // Forces in X, Y and Z (the pile system's axes; Z down), internal units.
  std::array<double, 3> applied{};
  std::array<double, 3> carried{};
  std::array<double, 3> allowance{};
  std::array<bool, 3> off{};  // |carried - applied| > allowance
  bool warns() const { return off[0] || off[1] || off[2]; }
};

// The pile-system sums of one direction: equations pile p, node n, DOF d
// (PileDofOrder: Z, X, Y, ...) of v, by X, Y, Z.
std::array<double, 3> pile_force_sums(std::span<const double> v, int piles, int nodes_per_pile);

// The balance of a converged case: `applied` the case's applied forces (X,
// Y, Z), `residual` its out-of-balance vector over the pile equations.
SupportBalance support_balance(const std::array<double, 3>& applied, std::span<const double> residual, int piles,
                               int nodes_per_pile, double toler);

// The warning of a case whose supports do not carry its load: the three
// directions' applied and carried forces with their differences (force label
// `force`, the analysis's own unit), and what to do. For screen and report.
std::vector<std::string> support_balance_warning(int load_case, const SupportBalance& b, double toler,
                                                 const char* force);

}  // namespace zandor::analysis
