// The end of a run: the closing result file, the closing records of the plot
// file, the interaction diagrams, the final maxima, the foundation stiffness
// of a stiffness run, and the exit status.
#include "zandor/common/maxima_records.h"
#include "zandor/common/run_files.h"
#include "zandor/driver/foundation_stiffness_stage.h"
#include "zandor/driver/interaction_diagrams.h"
#include "zandor/driver/run_stages.h"
#include "zandor/report/closing_file.h"
#include "zandor/report/pile_force_summary.h"

namespace zandor::driver {

AnalysedRun analysed_run(const model::RunBlocks& blocks, GeneratedModel& generated, const LoadCaseResults& results) {
  return {blocks,           generated.system, results, generated.diagrams, generated.soil.get(),
          generated.superstructure ? &*generated.superstructure : nullptr};
}

int end_run_stage(Services& run, const AnalysedRun& analysed) {
  const auto& outcomes = analysed.results.outcomes;
  const model::ResultMaxima& maxima = analysed.results.maxima;
  report::ClosingRecord record;
  for (const auto& o : outcomes) {
    if (!o.converged) {
      record.unconverged_case = record.load_cases + 1;
      break;
    }
    ++record.load_cases;
  }
  report::write_closing_file(written_job_file(run.names, "NCV"), record);
  const bool complete = record.unconverged_case == 0;
  if (complete && run.files.plot()) {
    MaximaPlaces places;
    for (std::size_t e = 0; e < 13; ++e) {
      places.load_case[e] = maxima.entries[e].load_case;
      places.pile[e] = maxima.entries[e].pile;
    }
    write_maxima_places(*run.files.plot(), places);
  }

  print_interaction_diagrams(*run.report, analysed.diagrams, analysed.blocks);
  // A case that did not converge leaves no maxima over the run.
  if (complete && run.report) {
    const bool torsional_soil = analysed.soil && analysed.soil->springs.layout.components == 4;
    report::print_final_maxima(*run.report, maxima, torsional_soil);
    if (analysed.blocks.run.stiffness_run == 1) {
      foundation_stiffness_stage(*run.report, analysed.superstructure, analysed.system.diag,
                                 analysed.results.last_matrix, run.sink);
    }
  }
  run.screen.flush();
  // A completed run with a case that did not converge tells batch scripts so.
  return complete ? 0 : 2;
}

}  // namespace zandor::driver
