#pragma once
// The report's load combination matrix.
#include <span>

#include "zandor/model/run_blocks.h"

namespace zandor {
class Report;
}

namespace zandor::report {

// Writes the factor matrix (ncomb x nlc, column by column) into the report in
// blocks of six load cases under the cases' type codes; the heading and the
// block's case line repeat on a new page.
void print_combination_matrix(Report& report, std::span<const double> factors, int ncomb, int nlc,
                              const model::LoadTypeCodeList& codes);

}  // namespace zandor::report
