#pragma once
// The soil resistances at every pile node and the forces in the pile-tip
// springs of a converged load case.
#include <optional>
#include <span>

#include "zandor/common/report.h"
#include "zandor/model/run_blocks.h"
#include "zandor/report/pile_displacement_report.h"

namespace zandor::report {

enum class SoilResistanceTable {
  near_and_far_field = 1,  // the coupled modes' full soil stiffness times the displacements
  near_field = 2,          // the springs' own resistances
};

// r: `components` values (X, Y, axial and, with 4, torsion) per soil node,
// soil nodes pile after pile from the highest down; with heads_above_ground
// the heads have no entries and print as zeros. Values print as they are
// computed (kips and inches in unit system 3). The load-case loop calls it
// with key S: kind 1 in the coupled modes, then kind 2 with the tip forces
// added to the axial value of each pile's last soil node.
void print_soil_resistances(Report& report, std::span<const double> r, const PileVectorLayout& layout,
                            int components, bool heads_above_ground, SoilResistanceTable kind,
                            model::UnitsOption units);

// The load-case loop calls it when ITIP is above 0, with the converged
// pile-system displacements u, TSTIF, the rotational spring of ITIP 2
// (analysis::tip_rotation_spring) and ITIP: ITIP 1 prints TSTIF times each
// tip's axial displacement, any other value TSTIF times the tip's three
// displacements and `rotation` times its three rotations (moments in
// kip-feet in unit system 3).
void print_pile_tip_forces(Report& report, std::span<const double> u, double tstif, double rotation, int itip,
                           const PileVectorLayout& layout, int load_case, model::UnitsOption units);

// The torque about Z each pile's tip condition holds: its torsional spring
// (one per pile, analysis::apply_pile_tip_condition) times the tip's twist
// in u; then the tips' total and, where the soil nodes have a torsion
// component, beside it the total of the soil's torsion springs
// (`soil_torsion`, in the engine's units). Moments in kip-feet in unit
// system 3, as the tip forces print them.
void print_pile_tip_torques(Report& report, std::span<const double> u, std::span<const double> tip_springs,
                            std::optional<double> soil_torsion, const PileVectorLayout& layout, int load_case,
                            model::UnitsOption units);

// The torque pile p's tip holds, in the engine's units.
double pile_tip_torque(std::span<const double> u, std::span<const double> tip_springs, int nodes_per_pile, int pile);

}  // namespace zandor::report
