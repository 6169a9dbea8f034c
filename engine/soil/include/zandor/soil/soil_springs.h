#pragma once
// The soil springs of a pile group: the lateral (p-y), axial (t-z), torsional
// and tip (q-z) resistances of every soil node for given pile displacements.
//
// Soil degrees of freedom. Every pile has N nodes (0 = head, N-1 = tip). The
// soil nodes of a pile are nodes 1..N-1 when the heads stand above the ground
// (Z > 0), else 0..N-1; nsoil of them. Each soil node has c components, X, Y,
// axial and (c = 4 only) torsion, in this order; component d of soil node s of
// pile p is soil degree of freedom ((p nsoil + s) c + d), n = piles nsoil c.
// Piles are in the order of pile_geometry.h.
//
// Tables are those of pile_geometry.h (node coordinates (piles N) x 3 and the
// batter table piles x 3, column by column) and of the soil profile (one node
// soil row per pile node, shared by every pile).
#include <array>
#include <span>
#include <vector>

#include "zandor/common/diagnostics.h"
#include "zandor/model/run_blocks.h"
#include "zandor/soil/soil_layers.h"
#include "zandor/soil/soil_unit_constants.h"

namespace zandor::soil {

struct SoilComponent {
  static constexpr int x = 0;
  static constexpr int y = 1;
  static constexpr int axial = 2;
  static constexpr int torsion = 3;
};

struct SoilDofLayout {
  int piles = 0;
  int nodes_per_pile = 0;           // N
  int components = 4;               // c: 3 in the coupled modes, else 4
  double heads_above_ground = 0.0;  // Z

  int first_soil_node() const { return heads_above_ground > 0.0 ? 1 : 0; }
  int soil_nodes() const { return nodes_per_pile - first_soil_node(); }  // per pile
  int dofs() const { return piles * soil_nodes() * components; }
  // Soil degree of freedom of component d at soil node s (from 0) of pile p.
  int dof(int pile, int soil_node, int component) const {
    return (pile * soil_nodes() + soil_node) * components + component;
  }
  // Ordinal of soil node s of pile p over all piles.
  int soil_node_index(int pile, int soil_node) const { return pile * soil_nodes() + soil_node; }
};

// Components per soil node by the soil mode: 3 in the coupled modes, else 4.
int soil_components(model::SoilInteractionMode mode);

// The six displacements of one soil node (pile-system degrees of freedom of
// the node, by name). One per soil node, pile by pile, each pile head down.
struct SoilNodeMotion {
  double axial = 0.0;    // along global Z, positive down
  double x = 0.0;
  double y = 0.0;
  double torsion = 0.0;  // rotation about Z
  double rot_x = 0.0;
  double rot_y = 0.0;
};

// Per-segment pile properties and the segment (from 1) of every element.
struct PileSegmentTables {
  std::span<const double> diameter;
  std::span<const double> radius;
  std::span<const double> perimeter;
  std::span<const double> tip_area;
  std::span<const double> length;
  std::span<const double> ei;  // E (I2 + I3) / 2, for the integrated clay curve
  std::span<const int> element_segments;  // N - 1 entries, segment numbers from 1
};

// Everything the springs read that stays fixed for a run.
struct SoilSpringModel {
  SoilDofLayout layout;
  std::span<const NodeSoil> nodes;            // N rows
  std::span<const NodeCurve> lateral_curves;  // N node curves each (user curves)
  std::span<const NodeCurve> axial_curves;
  std::span<const NodeCurve> torsional_curves;
  std::span<const double> depth_correction;   // N, added to the p-y depth
  // N or none: added to the node's effective stress for its p-y curve (the
  // equivalent column's, equivalent_depths).
  std::span<const double> stress_correction;
  std::span<const double> node_coordinates;   // (piles N) x 3
  std::span<const double> batter_table;       // piles x 3
  PileSegmentTables segments;
  PileTipSoil tip;
  double element_length = 0.0;      // L_e of a regular element
  double pile_length = 0.0;         // L
  double axial_efficiency = 1.0;    // AXEFF
  // CONTROL Z=: the axial spring of a battered pile acts along its axis (true)
  // or on the vertical term only (false); eval_soil_springs gives both laws.
  bool axial_batter = false;
  int kcyc = 0;
  SoilUnitConstants units;
  // The run's length unit in inches: the displacements that count as none and
  // the curves' thresholds were set in inches and are scaled by it.
  double length_unit_in_inches = 1.0;
  // The run's force unit in kips (a kilonewton in the metric options): the
  // stiffness a spring without one takes was set in kips and inches.
  double force_unit_in_kips = 1.0;
  // Reference depth of the integrated clay curve (clay_reference_depth below);
  // read only when a node uses lateral model 3.
  double clay_reference_depth = 0.0;
  double igm_side_factor = 0.0;     // K of the socket curves (axial model 4)
};

// The lateral multipliers of one pile (X, Y).
struct PyMultiplier {
  double x = 1.0;
  double y = 1.0;
};

// What eval_soil_springs returns: the soil force (moment for torsion) of every
// soil degree of freedom over its tributary length, the tip force and the tip
// displacement along the pile axis of every pile.
//
// The axial spring of a battered pile (cosines C of its axis) takes the slip
// w = C . (X, Y, axial displacement) and gives the shaft force F = t(w):
//  - axial_batter on: F acts along the axis, resistance X += C1 F, Y += C2 F,
//    axial = C3 F, and along_axis holds F. Its secant stiffness (F / w) C C^T
//    gives these three forces back from the displacements (a spring along a
//    line; Przemieniecki, Theory of Matrix Structural Analysis, 1968, 4.3);
//  - off: the axial term takes F (the vertical force), the lateral terms keep
//    their p-y forces; the iteration's spring acts on the vertical
//    displacement w / C3 that gives the slip (secant C3 F / w, positive and
//    bounded), the part of F the lateral slip makes carried as a load.
struct SoilSprings {
  std::vector<double> resistance;
  std::vector<double> tip_resistance;
  std::vector<double> tip_displacement;
  // Per soil node (pile by pile, head down): the shaft force F acting along a
  // battered pile's axis (axial_batter on), 0.0 on every other node.
  std::vector<double> along_axis;
  // Per pile the direction the tip force acts in: along a battered pile's
  // axis (axial_batter on), else vertical (0, 0, 1).
  std::vector<std::array<double, 3>> tip_direction;
};

// Geometry of one soil node as the springs see it.
struct SoilNodeGeometry {
  int node = 0;             // pile node j (0 = head)
  double depth = 0.0;       // plain depth below the ground, z - Z
  double tributary = 0.0;   // Lt: half an element at the pile's first and last soil node
  double radius = 0.0;      // node values of the segment tables
  double diameter = 0.0;
  double perimeter = 0.0;
};
SoilNodeGeometry soil_node_geometry(const SoilSpringModel& m, int pile, int soil_node,
                                    double element_length);

// Direction cosines of the axis of pile p: (bx, by, 12) / |(bx, by, 12)|,
// (0, 0, 1) for a vertical pile.
std::array<double, 3> pile_axis(const SoilSpringModel& m, int pile);
bool pile_battered(const SoilSpringModel& m, int pile);

// True when every soil node uses axial model 1 (a driven-pile run).
bool driven_pile_run(const SoilSpringModel& m);

// Resistances at the given soil node motions (one per soil node), with the
// influence radius rm of every pile (driven-pile runs). In working mode 0 the
// lateral forces take each pile's multipliers (one per pile); in every other
// mode the multipliers are not read.
//  - lateral: p = Lt p(y) of the node's curve at y, depth + correction;
//  - axial: the t-z force at u (along the axis of a battered pile), 0.0 when
//    |u| <= 1.0E-8 inch; with the axial batter switch the force of a battered
//    pile is split as C3^2 F axial, C1^2 F onto X and C2^2 F onto Y;
//  - torsion (c = 4): the hyperbolic or user moment at the twist;
//  - tip: the q-z force at the tip's displacement along the axis, 0.0 below
//    1.0E-8 inch or when tip value 1 is 0.0 (tip models 1 to 4).
// A pure function of its arguments: the result report may call it again after
// convergence without disturbing the iteration. Stops the run through the sink
// when the effective unit weight at a node of a lateral model other than 3 and
// 7 is 0.0 or less, or when a driven-pile shaft force cannot be found.
SoilSprings eval_soil_springs(const SoilSpringModel& m, std::span<const SoilNodeMotion> motion,
                              std::span<const double> influence_radius,
                              model::SoilInteractionMode working_mode,
                              std::span<const PyMultiplier> multipliers, DiagnosticSink& sink);
// The same into `out`, whose arrays an iteration keeps from one evaluation
// to the next.
void eval_soil_springs(const SoilSpringModel& m, std::span<const SoilNodeMotion> motion,
                       std::span<const double> influence_radius, model::SoilInteractionMode working_mode,
                       std::span<const PyMultiplier> multipliers, DiagnosticSink& sink, SoilSprings& out);

// What holds pile p along its axis: `side` when a soil node of the pile has
// an axial curve that resists (a driven-pile shaft with G and tau max, a
// drilled shaft whose limit side resistance is above 0.0, a socket with fmax
// and K, a user t-z curve with a resistance; over a tributary length and
// perimeter, with AXEFF, above 0.0), `tip` when the tip's q-z law carries a
// settlement of a thousandth, a hundredth or a tenth of the tip diameter (or
// one of the user curve's own settlements). A pile with neither, and no tip
// spring, carries no axial load of its own.
struct AxialSupport {
  bool side = false;
  bool tip = false;
};
AxialSupport pile_axial_support(const SoilSpringModel& m, int pile);

// Reference depth of the integrated clay curve (clay_critical_depth) with the
// width and EI of the first soil node of lateral model 3; 0.0 when no node
// uses it. Computed once per run before the first evaluation.
double clay_reference_depth(const SoilSpringModel& m);

}  // namespace zandor::soil
