#pragma once
// The soil resistances at every pile node and the forces in the pile-tip
// springs of a converged load case.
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
// pile-system displacements u, TSTIF and ITIP: ITIP 1 prints TSTIF times each
// tip's axial displacement, any other value the six values TSTIF times the
// tip's displacements (moments in kip-feet in unit system 3).
void print_pile_tip_forces(Report& report, std::span<const double> u, double tstif, int itip,
                           const PileVectorLayout& layout, int load_case, model::UnitsOption units);

}  // namespace zandor::report
