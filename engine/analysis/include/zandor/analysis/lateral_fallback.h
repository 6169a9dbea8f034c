#pragma once
// The lateral load that springs standing in for soil carry where the soil has
// no lateral stiffness.
//
// A soil degree of freedom whose curve gives no resistance keeps a spring of
// its own (1000 times softer than the softest spring of the iteration) so that
// the pile system stays regular. Where any node of the pile carries a lateral
// force in that direction, the term's offset makes it carry nothing; where no
// node does (every layer at the pile with k, phi or Cu of 0.0, or a p-y curve
// of zeros) it carries what the pile puts on it, and a converged case would
// show the soil carrying a load while no soil node carries any: a pile that
// nothing holds laterally, held by a spring the soil does not give. Their
// forces are judged pile by pile against what each pile carries at its head:
// summed over a group they cancel wherever the piles push each other apart
// (battered piles under a vertical load) or a pile turns (a head moment).
#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "zandor/analysis/iteration_tolerances.h"
#include "zandor/analysis/pile_element_forces.h"
#include "zandor/analysis/pile_soil_matrix.h"
#include "zandor/soil/soil_springs.h"

namespace zandor::analysis {

// The share of the load above which those springs carry a real part of it:
// the share by which the supports of a case may miss its load before the run
// warns (support_balance.h). A support that is not the soil's and carries
// less is lost among the soil curves' own uncertainty; one that carries more
// moves the pile forces as much or more. Where the piles have nothing else
// laterally, the springs carry nearly all of the load; where something real
// holds them (their axial forces in a battered group, the soil's torsion
// under a torque), a share of the order of their stiffness against it.
inline constexpr double kLateralFallbackShare = 0.02;
// Two piles' shares within this (relative) of each other are one share: piles
// loaded alike by the group's symmetry differ by round-off alone, which must
// not name one pile in kips and inches and another in metres.
inline constexpr double kFallbackShareTie = 1.0e-6;

// Lateral forces on the pile system: the resultants in X and Y and the
// moment about Z through the plan origin (x fy - y fx, the sense of the
// torsion degree of freedom, plus the moments about Z where given).
struct LateralLoad {
  double x = 0.0;
  double y = 0.0;
  double mz = 0.0;
};

// What the standing-in springs of one direction carry along one pile, as a
// resultant and a couple: the forces of each sign gathered at their centroid
// (P at c+, Q at c-), min(P, Q) of each pair cancels into a couple of moment
// min(P, Q) |(c+ - c-) x e| (e the direction), and |P - Q| is left as the
// resultant. A pile turned by a head moment loads them with a couple and no
// resultant, so a signed sum misses it; springs pushed one way along a pile
// that a cap carries give a resultant whose moment about the head is only
// that of the resultant and no couple.
struct FallbackAtPile {
  bool stands_in = false;  // no soil node of the pile carries in the direction
  double force = 0.0;      // |P - Q|
  double couple = 0.0;
  double moment = 0.0;     // the magnitude of their moment about the pile's head node
};

struct LateralFallback {
  // By pile: the sum of the magnitudes of the lateral forces the standing-in
  // springs carry (X and Y), internal units.
  std::vector<double> by_pile;
  std::vector<std::array<FallbackAtPile, 2>> at_pile;  // by pile: X, Y
  int most = -1;  // the pile (from 0) that carries the most, -1 when none carries
  LateralLoad carried;  // their resultants and moment
};

// The forces K (x + offset) of the lateral terms, by term, of every pile and
// direction in which no soil node carries a resistance (resistance, by soil
// degree of freedom, as the springs evaluate it at u, the pile-system
// displacements). `xyz` are the pile nodes' coordinates (piles x N rows, by
// column: x, y, z; z down from the heads). None with a coupled (full)
// stiffness: there the half-space holds every term, and no standing-in spring
// is formed.
LateralFallback lateral_fallback(const SoilStiffness& k, std::span<const double> resistance,
                                 const soil::SoilDofLayout& layout, std::span<const int> soil_list,
                                 std::span<const double> u, std::span<const double> xyz);

// The lateral load of the pile-system load vector f (every pile node's X
// and Y forces and moment about Z), the node coordinates as above.
LateralLoad pile_lateral_load(std::span<const double> f, int piles, int nodes_per_pile, std::span<const double> xyz);

// Whether standing-in springs that carry `fallback` carry a real part of the
// `applied` load: a resultant above kLateralFallbackShare of the applied
// lateral resultant and above TOLER, or a moment about Z above that share of
// the applied moment and above the moment tolerance. TOLER and the moment
// tolerance are the out-of-balance the convergence test leaves at any node:
// a load smaller than that is within the balance the run accepts.
bool fallback_carries_load(const LateralLoad& fallback, const LateralLoad& applied,
                           const ConvergenceTolerances& tolerances);

// What a pile carries at its head: the magnitudes of the force (axial and
// both shears) and of the moment (torsion and both bending moments) the top
// element takes there, in either element axes (magnitudes do not depend on
// them).
struct PileHeadLoad {
  double force = 0.0;
  double moment = 0.0;
};
std::vector<PileHeadLoad> pile_head_loads(const PileForceTable& forces, int piles, int nodes_per_pile);

// The share of a pile's head load that its standing-in springs carry in one
// direction, each part against its like at the head:
// - their resultant against the head's force;
// - their couple against the head's moment: a moment that no force of the
//   pile accounts for (a pile turned by a head moment);
// - their moment about the head against the head's moment and its force
//   over one element, the length by which the convergence test weighs a
//   moment against a force (the moment tolerance is TOLER times it): a force
//   the springs take far down a pile bends it at the head as much as a
//   couple does (battered piles pushed apart under a vertical load), while
//   the springs of a pile that a cap carries sideways with it (a cap under a
//   torque the soil's torsion springs hold) bend it little beside what its
//   head carries.
// A part within TOLER (the resultant) or the moment tolerance (the moments)
// is within the balance the run accepts at any node and counts 0; a part
// beyond it at a head that carries nothing of its kind is an infinite share.
// The springs carry a real part of the pile's load where a share exceeds
// kLateralFallbackShare: of what the pile carries they then carry more than
// the supports of a case may miss of its load.
struct FallbackShare {
  double force = 0.0;
  double couple = 0.0;
  double moment = 0.0;
  double largest() const { return std::max({force, couple, moment}); }
};
FallbackShare fallback_share(const FallbackAtPile& carried, const PileHeadLoad& head,
                             const ConvergenceTolerances& tolerances);

}  // namespace zandor::analysis
