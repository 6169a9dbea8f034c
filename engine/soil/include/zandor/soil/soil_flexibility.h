#pragma once
// The soil flexibility of a pile group during the nonlinear iteration of a
// load case: the initial flexibility of every soil degree of freedom from the
// initial slopes of its curves, and once per iteration the secant flexibility
// (displacement over resistance) at the current displacements, relaxed term
// by term with adaptive weights. The inverse (the soil stiffness added to the
// pile system) is formed above this library, where the solver lives.
//
// Storage of a flexibility F over the n soil degrees of freedom
// (soil_springs.h): in the coupled working mode (soil mode 1) a full symmetric
// matrix packed by columns, column j holding rows 0..j, F(i, j) at
// j (j + 1) / 2 + i (packed_index); otherwise one term per degree of freedom.
#include <array>
#include <span>
#include <vector>

#include "zandor/common/diagnostics.h"
#include "zandor/model/run_blocks.h"
#include "zandor/soil/soil_springs.h"

namespace zandor::soil {

inline std::size_t packed_index(int i, int j) {
  return static_cast<std::size_t>(j) * static_cast<std::size_t>(j + 1) / 2 + static_cast<std::size_t>(i);
}

// Per soil degree of freedom: the smoothed increment s, the previous raw
// flexibility f_old and the relaxation weight w.
struct RelaxationTerm {
  double smoothed = 0.0;
  double previous = 0.0;
  double weight = 1.0;
};

// The relaxed flexibility of one term and the term's next state.
struct RelaxedTerm {
  double flexibility = 0.0;
  RelaxationTerm next;
};

// One relaxation step of a diagonal term from its raw flexibility f_new, with
// smoothing factor a (the load-case loop passes the 4-byte 0.9):
//   d = f_new - f_old;
//   w' = 0.5 w raised to 0.6 when the increment turns (d s <= 0), else
//        w + 0.1 lowered to 1.6 (both bounds 4-byte reals);
//   f = f_old + w' d, or f_new when that is not positive;
//   next: f_old = f_new (the raw value), w = w', s = (1 - a) s + a d.
// Weights start at 1.0 and stay within [0.6, 1.6] once relaxed.
RelaxedTerm relax_flexibility_term(const RelaxationTerm& term, double raw, double smoothing);

// What carries from one iteration of a load case to the next.
struct SoilSpringState {
  std::vector<RelaxationTerm> relaxation;    // n
  std::vector<double> influence_radius;      // per pile (driven-pile runs; else 0.0)
  std::vector<double> tip_shaft_stiffness;   // per pile: the initial shaft stiffness of the last soil node
  // The initial flexibility of every term (step start of the case), which a
  // term at rest takes in place of a secant.
  std::vector<double> initial_flexibility;
};

// Initial lateral stiffness per unit length of pile and per unit displacement
// (force / length^2) of a soil node at plain depth d: k d (sand, models 1 and
// 2), 100 Cu (clays, 3 to 6), the slope of the user curve to its second point
// (else its third, else `no_slope`, 1.0E-5 ksi in the run's units). These
// moduli are the curves' defined initial estimates: the clay power laws start
// with an infinite tangent, so the tangent at y = 0 is never used. 0.0 where
// the soil has no stiffness yet (sand at the surface, k or Cu of 0.0).
double initial_lateral_modulus(const NodeSoil& node, const NodeCurve& lateral_curve, double depth,
                               double no_slope = static_cast<double>(1.0E-5f));

struct InitialSoilFlexibility {
  std::vector<double> flexibility;  // n diagonal terms
  SoilSpringState state;            // relaxation reset: s = 0, w = 1, f_old = F
};

// The flexibility at the start of a load case:
// - driven-pile runs: rm = 2.5 L (1 - nu) Gavg / Gtip of the unloaded soil
//   (driven_pile_influence_radius), the same for every pile;
// - lateral: 1 / (Lt es), es = initial_lateral_modulus; a node without
//   stiffness takes big = 1000 / (the smallest positive L_e es of the
//   profile);
// - axial: 1 / ka with ka = 2 pi G Lt / ln(rm/r) (model 1), the side limit x
//   415 pi Lt (model 2) or x 494.2975 pi Lt (model 3), K f_max P (model 4),
//   the user slope x Lt P (model 5); 1.0E-5 where ka is 0.0; at the tip node
//   ka is kept as the tip shaft stiffness and the term is
//   1 / (ka + the tip stiffness of the tip model); each axial term times
//   1 / vertical_spring_share;
// - torsion (c = 4): 1 / kt, kt the tangent at zero twist of the moment
//   eval_soil_springs gives: 4 pi r^2 G Lt (model 1), the user slope x Lt P r
//   (model 2); 1.0E-5 where 0.0; each torsion term times
//   1 / torsion_spring_share.
// Tributary lengths come from L_e (element_length of the model).
InitialSoilFlexibility initial_soil_flexibility(const SoilSpringModel& m);

struct SoilFlexibilityUpdate {
  SoilSprings springs;              // the evaluation at the motion
  std::vector<double> flexibility;  // relaxed: packed full (coupled) or n terms
  SoilSpringState state;            // the next state; the caller commits it
  double big = 0.0;                 // the value given to zero X, Y and axial terms
  double big_torsion = 0.0;         // and to zero torsion terms
  // n terms, or none when every term is 0.0: the displacement each spring
  // acts on beyond its own term's, so that the soil forces are
  // K (x + offset), K the stiffness of the flexibility, x the displacements
  // of the soil degrees of freedom. Not 0.0 on the vertical term of a
  // battered pile whose axial spring acts vertically (axial_batter off):
  // w / C3 - Z, w = C . (X, Y, Z) its slip; on a battered pile's torsion
  // term; on a no-spring term that carries nothing (step 3 below).
  std::vector<double> offset;
};

// C3 for a battered pile whose axial spring acts on the vertical term alone
// (axial_batter off), else 1.0: that term's stiffness is C3 times the
// spring's along the slip, k C3 (w / C3) = t(w).
double vertical_spring_share(const SoilSpringModel& m, int pile);

// C3 for a battered pile (either axial law), else 1.0: its torsion term
// carries the moment of the twist theta about the axis as a spring on the
// twist theta / C3 about the vertical, k C3 (theta / C3) = T(theta).
double torsion_spring_share(const SoilSpringModel& m, int pile);

// A soil node whose axial spring acts along its battered pile's axis
// (axial_batter on): the flexibility of its axial term is the spring's, along
// the axis, and its stiffness k = 1/f is the block k C C^T over the node's X,
// Y and axial terms (x_dof and the two after it), C = (C1, C2, C3) in that
// order. Pile by pile, head down.
struct AxisSpringTerm {
  int x_dof = 0;
  std::array<double, 3> cosines{};
};
std::vector<AxisSpringTerm> axis_spring_terms(const SoilSpringModel& m);

// One iteration's flexibility at the soil node motions:
// 1. eval_soil_springs;
// 2. secants added to F (the half-space flexibility in the coupled working
//    mode, else zeros): y/p for X and Y; y/(p + tip force at the last soil
//    node) axially and y/p in torsion. Each secant gives back the force the
//    springs give at y, so that the matrix and the springs follow one law
//    (soil_springs.h): on a battered pile the lateral secants take the p-y
//    force alone; an axial spring along the axis takes the slip w along it
//    and F + tip force (its stiffness is the block of axis_spring_terms; in
//    the coupled working mode the node's 3 x 3 flexibility, the inverse of
//    its lateral and axial stiffness, goes into F); a battered pile's axial
//    spring that acts vertically takes w / C3 and F + tip force, and its
//    offset is w / C3 - Z; otherwise the axial term takes the vertical
//    displacement. The torsion term of a battered pile (either axial law)
//    takes theta / C3, theta = C . (rotations about X, Y, torsion) the twist
//    about the axis, and the moment T(theta): its offset is
//    theta / C3 - torsion, so that the term carries T. A term whose
//    resistance is 0.0 has no secant:
//    at rest (lateral and torsion: no displacement; axial: |u| up to the
//    1.0E-8 inch below which the springs give no force) it takes its initial
//    flexibility, divided laterally by the pile's multiplier in working mode
//    0 (nothing where that is not positive); moved, the curve carries no force
//    there, and the term gets nothing (so no spring: big, step 3, or the
//    half-space's own term);
// 3. diagonal terms still 0.0 become big = 1000 x the largest term of their
//    kind, X, Y and axial terms together, torsion terms apart (the largest
//    initial flexibility of the kind when every term of it is 0.0); outside
//    the coupled working mode an X, Y or axial one of them whose pile has a
//    term of its kind that carries a force (the tip's counts axially) gets
//    the offset -x (along the axis -w / C3), so that it carries nothing;
//    at a node whose spring acts along the axis, lateral offsets are met by
//    an axial one that keeps C . offset at 0.0 (-w where the axial term
//    carries nothing), so that the spring still acts on the slip;
// 4. driven-pile runs: rm of every pile from the shaft stresses at its soil
//    nodes N/2, N/2 + 1 (from 1) and the last soil node;
// 5. every diagonal term relaxed by relax_flexibility_term (off-diagonal
//    terms are not relaxed).
// The state passed in is not changed.
SoilFlexibilityUpdate update_soil_flexibility(const SoilSpringModel& m, const SoilSpringState& state,
                                              std::span<const SoilNodeMotion> motion,
                                              std::span<const double> halfspace,
                                              model::SoilInteractionMode working_mode,
                                              std::span<const PyMultiplier> multipliers, double smoothing,
                                              DiagnosticSink& sink);
// The same into out, whose arrays are kept where they have the size already:
// an iteration then makes no array of the degrees of freedom's size.
void update_soil_flexibility(const SoilSpringModel& m, const SoilSpringState& state,
                             std::span<const SoilNodeMotion> motion, std::span<const double> halfspace,
                             model::SoilInteractionMode working_mode, std::span<const PyMultiplier> multipliers,
                             double smoothing, DiagnosticSink& sink, SoilFlexibilityUpdate& out);

// The elastic half-space of the coupled soil modes, derived from the soil at
// the piles: Es = the mean over every soil node of every pile of the initial
// slope of its p-y curve (initial_lateral_modulus; a user curve's own
// initial slope, user_curve_initial_slope), nus = 0.35,
// Gs = Es / (2 (1 + nus)).
struct HalfspaceSoil {
  double modulus = 0.0;  // Es
  double shear_modulus = 0.0;  // Gs
  double poisson_ratio = 0.35;  // nus
};
// Stops the run through the sink when a user p-y curve with a resistance has
// no point right of the origin (no slope to take), or when Gs is not
// positive (no soil stiffness at the piles), naming Es.
HalfspaceSoil halfspace_soil(const SoilSpringModel& m, DiagnosticSink& sink);

}  // namespace zandor::soil
