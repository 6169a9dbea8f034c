#pragma once
// The end forces of every pile element of a converged load case, two rows an
// element (its upper node, then its lower node), with the failure ratio when
// the piles have interaction diagrams.
#include "zandor/analysis/pile_element_forces.h"
#include "zandor/common/report.h"
#include "zandor/model/run_blocks.h"
#include "zandor/report/pile_displacement_report.h"

namespace zandor::report {

// The load-case loop calls it with key P: the case's force table (after the
// failure ratios), the pile layout (node offset as for the displacement
// tables), the frame member count F of the structure (pile elements are
// numbered from F + 1), the load case (from 1) and NLOPT (1: no ratio lines).
// Moments print in kip-feet in unit system 3. A row prints with one decimal
// when every value fits that field, otherwise in exponent form.
void print_pile_element_forces(Report& report, const analysis::PileForceTable& t, const PileVectorLayout& layout,
                               int frame_members, int load_case, int nlopt, model::UnitsOption units);

}  // namespace zandor::report
