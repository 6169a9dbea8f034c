// The end of a run: the closing result file and the exit status.
#include "zandor/common/run_files.h"
#include "zandor/driver/interaction_diagrams.h"
#include "zandor/driver/run_stages.h"
#include "zandor/report/closing_file.h"

namespace zandor::driver {

int end_run_stage(RunContext& run) {
  print_interaction_diagrams(run);

  const auto& outcomes = run.system.outcomes;
  report::ClosingRecord record;
  for (const auto& o : outcomes) {
    if (!o.converged) {
      record.unconverged_case = record.load_cases + 1;
      break;
    }
    ++record.load_cases;
  }
  report::write_closing_file(job_file_name(run.names, "NCV"), record);
  run.screen.flush();
  // A completed run with a case that did not converge tells batch scripts so.
  return record.unconverged_case == 0 ? 0 : 2;
}

}  // namespace zandor::driver
