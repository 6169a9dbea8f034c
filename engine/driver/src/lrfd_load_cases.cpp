#include "zandor/driver/lrfd_load_cases.h"

#include <vector>

#include "zandor/driver/lrfd.h"
#include "zandor/common/report.h"
#include "zandor/report/lrfd_report.h"

namespace zandor::driver {

namespace {

// The factor matrix of the run's combinations (ncomb x numlc, column by column).
std::vector<double> combination_factors(const CombinationInput& in) {
  const model::RunControl& r = in.counts;
  std::vector<double> factors(static_cast<std::size_t>(r.ncomb) * static_cast<std::size_t>(r.numlc), 0.0);
  lrfd_combinations(factors, r.ncomb, r.numlc, in.lrfd, in.load_codes);
  return factors;
}

}  // namespace

void combine_given_cases(const CombinationInput& in, std::span<double> table, std::size_t rows) {
  const model::RunControl& r = in.counts;
  if (r.ncomb <= 0) return;
  form_combination_loads(table, rows, r.numlc, r.ncomb, combination_factors(in));
}

void add_combination_load_cases(Report& report, const CombinationInput& in, const PileModel& pile,
                                PileSystemModel& sys) {
  const model::RunControl& r = in.counts;
  if (r.ncomb <= 0) return;
  const std::vector<double> factors = combination_factors(in);
  form_combination_loads(sys.loads, static_cast<std::size_t>(pile.neq), r.numlc, r.ncomb, factors);
  if (sys.chain && sys.chain->mesh.load_switch == 0) {
    const auto rows = static_cast<std::size_t>(sys.chain->mesh.neqc) * static_cast<std::size_t>(pile.piles);
    form_combination_loads(sys.chain->arrays.loads, rows, r.numlc, r.ncomb, factors);
  }
  report::print_combination_matrix(report, factors, r.ncomb, r.numlc, in.load_codes);
}

}  // namespace zandor::driver
