// The end of a run: the closing result file, the closing records of the plot
// file, the interaction diagrams, the final maxima, the foundation stiffness
// of a stiffness run, and the exit status.
#include <cstddef>
#include <vector>

#include "zandor/common/fortran_format.h"
#include "zandor/common/maxima_records.h"
#include "zandor/common/run_files.h"
#include "zandor/driver/foundation_stiffness_stage.h"
#include "zandor/driver/interaction_diagrams.h"
#include "zandor/driver/run_stages.h"
#include "zandor/report/closing_file.h"
#include "zandor/report/pile_force_summary.h"

namespace zandor::driver {

namespace {

// Whether every converged case rests on a positive definite soil
// flexibility; if not, the run's last message counts the cases that do not
// and names the first. Their results were written in full, as those of a run
// with fields too large for their widths, but they are not sound: a soil of
// negative stiffness can carry the group against its load.
bool soil_flexibility_sound(Services& run, const std::vector<analysis::CaseOutcome>& outcomes) {
  int cases = 0;
  int first = 0;
  for (std::size_t c = 0; c < outcomes.size(); ++c) {
    if (!outcomes[c].converged || outcomes[c].soil_negative_pivots == 0) continue;
    if (cases++ == 0) first = static_cast<int>(c) + 1;
  }
  if (cases == 0) return true;
  run.sink.warning(message_lines(
      "(/,' *** Warning - The soil flexibility of',I5,' load case(s) was not positive definite',"
      "' (the first: load case',I5,')',/,"
      "' Their results rest on a soil of negative stiffness and are not sound:',"
      "' see the message at each case',/)",
      {cases, first}));
  return false;
}

// Whether the soil carried the lateral load of every converged case; if not,
// the run's last message counts the cases whose load springs standing in for
// soil without lateral stiffness carried, and names the first (each case
// has its own message, naming the soil).
bool lateral_soil_sound(Services& run, const std::vector<int>& cases) {
  if (cases.empty()) return true;
  run.sink.warning(message_lines(
      "(/,' *** Warning - In',I5,' load case(s) no soil node carried the lateral load of a pile',"
      "' (the first: load case',I5,')',/,"
      "' Springs that stand in for soil without lateral stiffness carried it: the results',"
      "' are not sound;',/,' see the message at each case',/)",
      {static_cast<int>(cases.size()), cases.front()}));
  return false;
}

}  // namespace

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
    report::print_final_maxima(*run.report, maxima, torsional_soil, analysed.blocks.control.units);
    if (analysed.blocks.run.stiffness_run == 1) {
      foundation_stiffness_stage(*run.report, analysed.superstructure, analysed.system.diag,
                                 analysed.results.last_matrix, run.sink);
    }
  }
  const bool lateral_sound = lateral_soil_sound(run, analysed.results.without_lateral_soil);
  const bool soil_sound = soil_flexibility_sound(run, outcomes) && lateral_sound;
  run.screen.flush();
  // A completed run with a case that did not converge, or whose results rest
  // on a soil of negative stiffness or on no soil, tells batch scripts so.
  return complete && soil_sound ? 0 : 2;
}

}  // namespace zandor::driver
