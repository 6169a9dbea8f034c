#pragma once
// The soil under and beside an embedded pile cap: the first, linear springs
// under its base and against its faces, and during the iteration the base
// bearing (a hyperbola of the settlement up to the bearing capacity) and the
// face resistance (the p-y curve of the soil at mid-depth of the cap).
//
// Units. The base modulus of a sand is its subgrade modulus k (force /
// length^3), so k x area is a spring. For a clay the base modulus is 100 Cu
// per inch, Cu in force / length^2: the factor 100 was set in kips and inches,
// so it is scaled by the inches in the run's length unit and the cap is as
// stiff in every units option.
//
// Axes: the cap lies in the X-Y plane, X from 0.0 to Wx and Y from 0.0 to Wy;
// a positive Z translation is a settlement into the soil.
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "zandor/common/diagnostics.h"
#include "zandor/model/pile_cap.h"
#include "zandor/model/soil_profile.h"

namespace zandor::soil {

// The cap nodes and the superstructure matrix the cap soil reads and adds to.
struct CapSoilModel {
  std::span<const double> x;  // node coordinates, node n (from 1) at n - 1
  std::span<const double> y;
  std::span<const double> z;
  std::span<const model::NodeEquations> equations;
  model::CapGridView grid;
  std::span<double> matrix;       // skyline terms of the superstructure matrix
  std::span<const int> diagonal;  // position of each equation's diagonal term
};

// The cap's soil switches (PILE C= and P=) and its embedment.
struct CapSoilOptions {
  int bearing = 0;   // C=: 0 no cap soil, 1 four corner nodes per cell, other > 0 nine nodes
  int face = 0;      // P=: > 0 the faces resist too
  double z = 0.0;    // height of the cap base above the ground; negative when embedded
  double gap = 0.0;  // settlement before the base bears
  double length_unit_in_inches = 1.0;  // the run's length unit, for the clay base modulus
  // False when only the faces resist (P= > 0 with C= 0): the cells and the
  // initial springs are laid out as for C= 1, but the base never bears.
  bool base_bears = true;
  int nodes_per_cell() const { return bearing == 1 ? 4 : 9; }
  // The cap soil acts on a cap with C= > 0 whose base is at or below the ground.
  bool active() const { return bearing > 0 && z <= 0.0; }
};

// The initial X, Y, Z spring of every node (node n at n - 1): base springs
// k_b A distributed over the cell's nodes (1/4 each for 4 nodes; 1/36, 4/36
// and 16/36 for corners, mid-sides and the centre of 9), and with P= > 0 and an
// embedded cap d k_b l w on the nodes of the faces at X = 0.0 and Y = 0.0 of
// the edge cells (w = 1/2 for 4 nodes, else 1/6 at a corner and 2/3 at the
// others). k_b is the subgrade modulus of a sand (models 1, 2), 100 Cu per
// inch of a clay (3 to 6); a user p-y curve gives no springs, and so does a
// cap that is not active (C= 0, or standing above the ground).
std::vector<std::array<double, 3>> cap_initial_spring_values(const CapSoilModel& cap, const CapSoilOptions& o,
                                                             const model::CapBaseSoil& soil);

// Adds the initial springs to the diagonal of each node's X, Y, Z equations.
void cap_initial_soil_springs(const CapSoilModel& cap, const CapSoilOptions& o, const model::CapBaseSoil& soil);

// Bearing capacity and subgrade modulus of the soil at the cap base, B x L
// footing (B = min(Wx, Wy)) at depth D (Brinch Hansen's equation with
// Meyerhof's shape and depth factors: Meyerhof, "Some recent research on the
// bearing capacity of foundations", Can. Geotech. J. 1(1), 1963):
// qult = c Nc sc dc + q Nq sq dq + 0.5 B gamma Ngamma sgamma dgamma with
// Kp = tan^2(45 + phi/2), Nq = e^(pi tan phi) Kp, Nc = (Nq - 1)/tan phi
// (5.14 at phi = 0), Ngamma = (Nq - 1) tan(1.4 phi); sc = 1 + 0.2 Kp B/L,
// dc = 1 + 0.2 sqrt(Kp) D/B, sq = sgamma = 1 + 0.1 Kp B/L,
// dq = dgamma = 1 + 0.1 sqrt(Kp) D/B (all 1.0 at phi = 0); gamma buoyant
// with the water at or above the base, total with it B or more below (the
// table of whatever layer holds it), linear between.
// kb: k for models 1, 2, 5; 100 c per inch for 3, 4, 6. Both 0.0 for a user
// curve.
struct CapBearing {
  double qult = 0.0;
  double kb = 0.0;
};
CapBearing cap_bearing_capacity(const model::CapBaseSoil& soil, double wx, double wy, double d,
                                double length_unit_in_inches);

// The base modulus of a clay, 100 Cu per inch, in the run's units.
double clay_base_modulus(double cu, double length_unit_in_inches);

// Z forces of one element's base: at each point of the element's rule
// (eight-point for 9 nodes, 2 x 2 Gauss for 4) the settlement
// w = sum N uz - gap bears q = w / (1/kb + w/qult) when positive, and
// N q det J weight goes to each node. uz and x, y (local in-plane coordinates)
// per node in element order.
std::vector<double> cap_base_bearing_forces(std::span<const double> uz, std::span<const double> x,
                                            std::span<const double> y, double kb, double qult, double gap);

// What the face p-y curve needs besides the soil: the run's loading and the
// pile section the integrated clay model reads.
struct CapFaceCurve {
  double depth = 0.0;  // D, the embedment; the curve is taken at D/2
  int kcyc = 0;
  double ei = 0.0;           // E (I2 + I3)/2 of the pile section (integrated clay)
  double pile_length = 0.0;  // limit of the clay reference depth
  double length_unit_in_inches = 1.0;  // the run's length unit, for the curve's thresholds
};

// What persists from one iteration to the next. The driver starts the depth
// from the run's clay reference depth; when that is still 0.0 (a single clay
// layer, before any pile node has set it) the cap computes its own from the
// cap-base soil and keeps it here, leaving the piles' depth alone.
struct CapSoilState {
  double clay_reference_depth = 0.0;  // integrated clay
  bool user_curve_warned = false;
};

// Resistance per unit width of the face soil at mid-depth for the face
// displacement y and the face width. For the integrated clay model an unset
// reference depth is computed from the cap-base soil itself. A user p-y curve
// gives nothing (the layer has no curve at the cap) and a warning, once.
double eval_py_curve(double y, double width, const model::CapBaseSoil& soil, const CapFaceCurve& curve,
                     CapSoilState& state, DiagnosticSink& sink);

// One iteration's cap soil (nothing unless the options are active): for every cell not removed the base forces and,
// on the edge cells of an embedded cap with P= > 0, the face forces
// D l p/width on the nodes of a face moving into the soil (lumped 1/2 for 4
// nodes, else 1/6 at corners and 2/3 at the others). Returns the nodal soil
// forces (X, Y, Z per node) and adds their secant stiffnesses to the
// diagonal: force/u where u is not 0.0 (X, Y), where uz is positive (Z).
// u: superstructure displacements by equation.
std::vector<std::array<double, 3>> cap_face_soil_springs(const CapSoilModel& cap, const CapSoilOptions& o,
                                                         std::span<const double> u, const model::CapBaseSoil& soil,
                                                         const CapFaceCurve& curve, CapSoilState& state,
                                                         DiagnosticSink& sink);

}  // namespace zandor::soil
