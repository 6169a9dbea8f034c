#pragma once
// The soil springs in the pile system: the soil node motions taken from the
// pile-system displacements, the soil stiffness (the inverse of the soil
// flexibility of soil_flexibility.h) formed at a load case start and once per
// iteration, its assembly into the pile-system matrix, and the pile-tip
// condition.
//
// Pile-system equations are those of pile_system.h; soil degrees of freedom
// and their order those of soil_springs.h, which is the order of the soil
// equation list (list_soil_dofs).
#include <array>
#include <span>
#include <vector>

#include "zandor/common/diagnostics.h"
#include "zandor/fem/dense_symmetric_inverse.h"
#include "zandor/model/run_blocks.h"
#include "zandor/soil/soil_flexibility.h"

namespace zandor::analysis {

// The six displacements of every soil node (pile by pile, head down) from the
// pile-system displacements u (NEQ terms).
std::vector<soil::SoilNodeMotion> soil_node_motions(std::span<const double> u, const soil::SoilDofLayout& layout);
// The same into out, whose array is kept when it has the size already.
void soil_node_motions(std::span<const double> u, const soil::SoilDofLayout& layout,
                       std::vector<soil::SoilNodeMotion>& out);

// The soil stiffness over the n soil degrees of freedom: in the coupled
// working mode a full matrix, held as the inverses of the flexibility's
// groups (fem::GroupedInverse: the terms between groups are zeros), else one
// term per degree of freedom.
struct SoilStiffness {
  bool full = false;
  int n = 0;
  std::vector<double> values;    // by term
  // By term only: the springs along battered piles' axes (the axial term's
  // value is then 0.0), each the block k C C^T over its node's X, Y and axial
  // terms (soil::axis_spring_terms).
  struct AlongAxis {
    int x_dof = 0;
    std::array<double, 3> cosines{};
    double k = 0.0;
  };
  std::vector<AlongAxis> along_axis;
  // n terms or none: the soil forces are K (x + offset), x the displacements
  // of the soil degrees of freedom (soil::SoilFlexibilityUpdate::offset).
  std::vector<double> offset;
  fem::GroupedInverse groups;    // coupled
  // The inversion of the coupled flexibility. Negative eigenvalues mean the
  // flexibility is not positive definite: the half-space couples some node
  // more strongly than its own springs hold it (a half-space modulus far
  // softer than the shaft springs). The inverse is still formed; the
  // load-case loop decides whether to warn. A singular flexibility has no
  // inverse: values are then zeros and the caller must stop.
  fem::DenseInverseResult inverse;
  // The groups of the coupled flexibility the inversion found indefinite
  // (invert_packed_symmetric): the next iteration's inversion of the case
  // factorises them with interchanges at once. Empty at a case start.
  std::vector<int> indefinite_groups;
};

// The stiffness of a flexibility: K = F^-1 of the packed full F (coupled) by
// invert_packed_symmetric, else k = 1/f term by term, the axial terms of
// axis_terms turned into their blocks along the axis.
SoilStiffness soil_stiffness(std::span<const double> flexibility, int n, bool coupled,
                             std::span<const soil::AxisSpringTerm> axis_terms = {});
// The same into k, whose arrays are kept when they have the size already: an
// iteration makes no array of its own (the groups' inverses of the coupled
// modes run to megabytes).
void soil_stiffness(std::span<const double> flexibility, int n, bool coupled, SoilStiffness& k,
                    std::span<const soil::AxisSpringTerm> axis_terms = {});

// The 3 x 3 block k C C^T of a spring along an axis, column-major.
std::array<double, 9> along_axis_block(const SoilStiffness::AlongAxis& s);

// K x over the soil degrees of freedom (n terms), x given by soil degree of
// freedom.
std::vector<double> soil_stiffness_times(const SoilStiffness& k, std::span<const double> x);
// The same into out (n terms).
void soil_stiffness_times(const SoilStiffness& k, std::span<const double> x, std::span<double> out);

struct InitialPileSoilMatrix {
  soil::SoilSpringState state;  // the iteration state the case starts from
  SoilStiffness stiffness;
};

// At a load case start: initial_soil_flexibility and its inverse, by term in
// every mode (the initial flexibility has no coupling terms).
InitialPileSoilMatrix initial_pile_soil_matrix(const soil::SoilSpringModel& m);

struct PileSoilMatrix {
  std::vector<soil::SoilNodeMotion> motion;  // the soil node motions the update was made at
  soil::SoilFlexibilityUpdate update;  // resistances, relaxed flexibility, next state
  SoilStiffness stiffness;
};

// One iteration at the pile-system displacements u: the relaxed flexibility
// (the saved half-space flexibility in the coupled working mode, else none)
// and its inverse. The state passed in is not changed; the caller commits
// update.state.
PileSoilMatrix form_pile_soil_matrix(const soil::SoilSpringModel& m, const soil::SoilSpringState& state,
                                     std::span<const double> u, std::span<const double> halfspace,
                                     model::SoilInteractionMode working_mode,
                                     std::span<const soil::PyMultiplier> multipliers, double smoothing,
                                     DiagnosticSink& sink);
// The same into out, whose stiffness array is kept (soil_stiffness above).
void form_pile_soil_matrix(const soil::SoilSpringModel& m, const soil::SoilSpringState& state,
                           std::span<const double> u, std::span<const double> halfspace,
                           model::SoilInteractionMode working_mode, std::span<const soil::PyMultiplier> multipliers,
                           double smoothing, DiagnosticSink& sink, PileSoilMatrix& out);

// Adds the soil stiffness into the pile-system matrix (a, diag) through the
// soil equation list: the full matrix by add_element_matrix, the diagonal
// terms by add_diagonal_terms.
void add_soil_stiffness(std::span<double> a, std::span<const int> diag, std::span<const int> soil_list,
                        const SoilStiffness& k);

// The six equations of the tip node of every pile, pile by pile, in
// PileDofOrder.
std::vector<int> pile_tip_dofs(int piles, int nodes_per_pile);

// The torsional hold of a pile tip in the run's units: 1.0E12 kip-in/rad (a
// 4-byte real). Taken as 1.0E12 of each option's own unit it held a 3 m
// shaft in kN-mm barely three times as stiff as one of its elements, and the
// same group's tips took another share of a torque in each option.
double held_tip_torsion(model::UnitsOption units);

// The rotational part of an ITIP 2 tip spring in the run's units. TSTIF is
// a spring in force over length; its number in kip/in is taken as kip-in/rad
// and converted as the torsional hold is (held_tip_torsion), so that one tip
// is one stiffness in every units option: TSTIF x (1 in)^2, 100 kip/in
// (17,512.7 kN/m) giving 100 kip-in/rad = 11.2985 kN-m/rad. Put on the
// rotations as the bare number of each option's unit, the same tip was some
// 1,550 times stiffer in rotation in kN-m than in kips and inches.
double tip_rotation_spring(double tstif, model::UnitsOption units);

// The tip condition (ITIP) at the tip node of every pile:
//   2: TSTIF added to the three translation terms and `rotation`
//      (tip_rotation_spring) to the three rotation terms;
//   1: TSTIF added to the axial term, the torsion term set to `held`;
//   any other value: the torsion term set to `held` (held_tip_torsion).
// The load-case loop does not call it for ITIP 0. Returns, pile by pile, the
// torsional spring the tip gained: `rotation`, or `held` less the term it
// replaced (the last element's own, where the elements are in the matrix
// already), so that the torque the tip holds is that spring times the tip's
// twist.
std::vector<double> apply_pile_tip_condition(std::span<double> a, std::span<const int> diag,
                                             std::span<const int> tip_dofs, int itip, double tstif,
                                             double rotation, double held);

}  // namespace zandor::analysis
