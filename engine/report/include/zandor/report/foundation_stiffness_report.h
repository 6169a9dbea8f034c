#pragma once
// The report of a foundation-stiffness run: the flexibility and the stiffness
// of the foundation at the structure node where the run applies its loads.
#include <array>
#include <span>
#include <string_view>

#include "zandor/analysis/foundation_stiffness.h"
#include "zandor/common/diagnostics.h"
#include "zandor/common/report.h"

namespace zandor::report {

// " Print of matrix " and the title, then the columns in blocks of six, each
// under " COL# = " and its column numbers, one " ROW" line per row; a page
// break repeats the title line. a is rows x cols, column by column.
void print_foundation_matrix(Report& report, std::span<const double> a, int rows, int cols, std::string_view title);

// Forms the flexibility at node `reference_node` (from 1; its six structure
// equations in `reference`, no_equation where restrained), prints it averaged
// to symmetry, then prints its inverse, the stiffness. Restrained degrees of
// freedom are left out of both matrices with a note naming them. A singular
// flexibility (or one with a diagonal of 0.0 or less) stops the run with a
// message: no stiffness is printed from it. Returns the stiffness.
analysis::FoundationStiffness foundation_stiffness_report(Report& report, analysis::CondensedSuperstructure& s,
                                                          fem::SkylineStorage& piles,
                                                          std::span<const int> pile_top_dofs, int reference_node,
                                                          const std::array<int, 6>& reference,
                                                          DiagnosticSink& sink);

}  // namespace zandor::report
