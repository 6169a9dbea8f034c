#pragma once
// The extreme strains the concrete and each steel kind of every pile section
// reached in the recovery of a converged load case, with a warning where a
// strain passed the end of its material curve (the forces there rest on
// extrapolated stresses) and where the concrete cracked.
#include <span>

#include "zandor/common/report.h"
#include "zandor/section/fibre_integration.h"
#include "zandor/section/section.h"

namespace zandor::report {

// The load-case loop calls it after recover_pile_element_forces of a run with
// nonlinear piles, whatever the print switches, with the pile sections 1 ...
// nseg and their extremes (by section number - 1). A steel extreme still at
// its reset value above 99.9 is set to 0.0 in `extremes` before it prints.
void print_pile_strains(Report& report, const section::SectionTables& tables,
                        std::span<section::StrainExtremes> extremes, int nseg);

// The parts both the pile and the pier strain reports print: the warning
// block of a material pushed past its curve, and the rows of the steel kinds
// the section holds (layout: number, kind, maximum, minimum) with their
// warnings. A steel extreme still above 99.9 (reset, never reached) becomes
// 0.0 in `x` first.
void print_strain_limit_warning(Report& report, const char* material, const char* direction,
                                const char* extrapolation);
void print_steel_strains(Report& report, const section::CurrentSection& sec, section::StrainExtremes& x, int number,
                         const char* row_layout);

}  // namespace zandor::report
