/*
 * Forms the LRFD combination load cases from the given ones. A factor matrix is built for the
 * run's combinations and applied either to a caller's load table or to the pile system's loads,
 * and also to the chain's loads when the chain's load switch is 0, before the matrix is printed.
 */
#include "zandor/driver/lrfd_load_cases.h"

#include <vector>

#include "zandor/driver/lrfd.h"
#include "zandor/common/report.h"
#include "zandor/report/lrfd_report.h"

namespace zandor::driver {

namespace {

// The factor matrix of the run's combinations (ncomb x numlc, column by column).
std::vector<double> combination_factors(const LoadCaseList& in) {
  // Zero-filled before lrfd_combinations writes it; 3 combinations of 4 given cases hold 12
  // factors.
  std::vector<double> factors(static_cast<std::size_t>(in.combinations) * static_cast<std::size_t>(in.given), 0.0);
  lrfd_combinations(factors, in.combinations, in.given, in.lrfd, in.codes);
  return factors;
}

}  // namespace

void combine_given_cases(const LoadCaseList& in, std::span<double> table, std::size_t rows) {
  // With no combinations the table is left as given.
  if (in.combinations <= 0) return;
  form_combination_loads(table, rows, in.given, in.combinations, combination_factors(in));
}

void add_combination_load_cases(Report& report, const LoadCaseList& in, const PileModel& pile,
                                PileSystemModel& sys) {
  if (in.combinations <= 0) return;
  const std::vector<double> factors = combination_factors(in);
  form_combination_loads(sys.loads, static_cast<std::size_t>(pile.neq), in.given, in.combinations, factors);
  if (sys.chain && sys.chain->mesh.load_switch == 0) {
    const auto rows = static_cast<std::size_t>(sys.chain->mesh.neqc) * static_cast<std::size_t>(pile.piles);
    form_combination_loads(sys.chain->arrays.loads, rows, in.given, in.combinations, factors);
  }
  report::print_combination_matrix(report, factors, in.combinations, in.given, in.codes);
}

}  // namespace zandor::driver
