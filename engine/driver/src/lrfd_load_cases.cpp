#include "zandor/driver/lrfd_load_cases.h"

#include <vector>

#include "zandor/driver/lrfd.h"
#include "zandor/driver/run_context.h"
#include "zandor/report/lrfd_report.h"

namespace zandor::driver {

void add_combination_load_cases(RunContext& run) {
  const model::RunControl& r = run.blocks.run;
  if (r.ncomb <= 0) return;
  const int nlc = r.numlc;
  std::vector<double> factors(static_cast<std::size_t>(r.ncomb) * static_cast<std::size_t>(nlc), 0.0);
  lrfd_combinations(factors, r.ncomb, nlc, run.lrfd, run.load_codes);

  PileSystemModel& sys = run.system;
  form_combination_loads(sys.loads, static_cast<std::size_t>(run.pile.neq), nlc, r.ncomb, factors);
  if (sys.chain && sys.chain->mesh.load_switch == 0) {
    const auto rows = static_cast<std::size_t>(sys.chain->mesh.neqc) * static_cast<std::size_t>(run.pile.piles);
    form_combination_loads(sys.chain->arrays.loads, rows, nlc, r.ncomb, factors);
  }
  report::print_combination_matrix(*run.report, factors, r.ncomb, nlc, run.load_codes);
}

}  // namespace zandor::driver
