#pragma once
// The summary of pile forces of one converged load case, and the run's final
// maxima printed at the end of the run.
#include "zandor/analysis/pile_element_forces.h"
#include "zandor/common/report.h"
#include "zandor/model/pile_mesh.h"
#include "zandor/model/result_maxima.h"
#include "zandor/model/run_blocks.h"

namespace zandor::report {

// For every pile: its largest axial force (printed as -F(r,0), compression
// positive), its largest shears F(r,7) and F(r,8), and its largest moments
// about the two lateral axes with the structure node and depth where they
// occur (the upper-node moment of element n for node n, the lower-node moment
// of the last element for the tip). "Largest" is the largest magnitude, a
// later value replacing the current one only when strictly larger, the sign
// kept. Raises the force maxima (entries 1 to 5) and the torsion maximum
// (entry 6) from the torque at both ends of every element. `node_offset` is
// S: pile node n >= 1 of pile p (both from 0) is structure node
// S + p (N - 1) + n. With units option 3 moments and depths print divided by
// 12 while the maxima keep kip-inches.
void print_pile_force_summary(Report& report, const analysis::PileForceTable& forces, const model::PileMesh& mesh,
                              int node_offset, int load_case, model::UnitsOption units,
                              model::ResultMaxima& maxima);

// The table of final maxima over all load cases: pile forces (entries 1-6),
// soil forces (7-9, and 10 when the soil nodes carry four components) and
// pile-head displacements (11-13), each row the label, the value, its load
// case, its pile and the value's unit. Each value prints in the units and by
// the factor of the per-case table it is the largest of (moments and the pile
// torque in kip-feet with units option 3), whatever units the maxima keep.
void print_final_maxima(Report& report, const model::ResultMaxima& maxima, bool torsional_soil,
                        model::UnitsOption units);

}  // namespace zandor::report
