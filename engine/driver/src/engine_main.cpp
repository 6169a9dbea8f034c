#include "zandor/driver/engine_main.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <new>
#include <utility>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "zandor/common/diagnostics.h"
#include "zandor/common/fortran_format.h"
#include "zandor/common/output_files.h"
#include "zandor/common/record_file.h"
#include "zandor/common/run_files.h"
#include "zandor/common/run_stop.h"
#include "zandor/driver/lrfd_load_cases.h"
#include "zandor/driver/run_context.h"
#include "zandor/driver/run_outputs.h"
#include "zandor/driver/run_time_libraries.h"
#include "zandor/driver/run_stages.h"
#include "zandor/driver/superstructure_stage.h"
#include "zandor/driver/title_screen.h"
#include "zandor/platform/platform.h"
#include "zandor/platform/run_program.h"

namespace zandor::driver {

namespace {

// A file message already carries the error prefix when the record layer made it.
std::string file_message(const FileError& e) {
  const std::string_view prefix = " *** ERROR - ";
  std::string text = e.what();
  return text.starts_with(prefix) ? text : std::string(prefix) + text;
}

// A stop for what escaped a stage: to the screen, and to the report when it is
// open, without throwing again.
int stop_here(Services& run, std::vector<std::string> lines) {
  run.sink.add(Diagnostic{Severity::stop, Shown::screen_and_report, std::move(lines)});
  return 1;
}

// Lines about the run's files, told on standard error as well as on the
// screen, which may be the very pipe that failed; not when standard error
// is the file standard output is (a terminal both show on), where the
// screen has them once.
void tell_on_standard_error(const std::vector<std::string>& lines) {
  struct stat out {};
  struct stat err {};
  if (::fstat(STDOUT_FILENO, &out) == 0 && ::fstat(STDERR_FILENO, &err) == 0 && out.st_dev == err.st_dev &&
      out.st_ino == err.st_ino) {
    return;
  }
  for (const std::string& l : lines) std::cerr << l << "\n";
  std::cerr << std::flush;
}

// A file that could not be opened or written: the run puts none of its files
// in place, and says why.
int stop_on_file_error(Services& run, const FileError& e, bool& failed) {
  failed = true;
  std::vector<std::string> lines{file_message(e)};
  if (const auto* set = dynamic_cast<const SetError*>(&e); set != nullptr && !set->after().empty()) {
    lines.insert(lines.end(), set->after().begin(), set->after().end());
  } else {
    lines.push_back(" This run leaves the earlier files as they were");
  }
  tell_on_standard_error(lines);
  lines.insert(lines.begin(), "");
  lines.push_back("");
  return stop_here(run, std::move(lines));
}

// The stages in their order, what they produce kept in `analysed`; what
// escapes one of them ends here as a message.
int run_stages(Services& run, std::optional<AnalysedInput>& analysed, bool& file_failed) {
  try {
    const RunStart start = start_run(run);
    if (start.exit_status) return *start.exit_status;
    std::ifstream input_file = open_run_files(run, start.line);
    AnalysedInput& a = analysed.emplace(analyse_input(run, input_file));
    if (a.blocks.run.numlc == 0) {
      // Nothing is analysed: said, so that a count typed as 2.0 (read as 0)
      // is not taken for a run whose cases all came out.
      run.sink.note({"", " no load case: input echo and model only",
                     " (NUMLC, the first value of the CONTROL line, is 0)", ""},
                    Shown::screen_and_report);
      return 0;
    }
    return end_run_stage(run, analysed_run(a.blocks, a.model, a.results));
  } catch (const RunStop& stop) {
    return stop.status();
  } catch (const FileError& e) {
    return stop_on_file_error(run, e, file_failed);
  } catch (const std::bad_alloc&) {
    return stop_here(run, {"", " *** ERROR - NOT ENOUGH MEMORY - the system refused the storage this model needs",
                           " Reduce the model (piles, nodes per pile, load cases, structure) or free memory", ""});
  } catch (const std::length_error& e) {
    return stop_here(run, {"", " *** ERROR - An array of this model is larger than the program can hold",
                           std::string(" (") + e.what() + ")", ""});
  } catch (const std::exception& e) {
    return stop_here(run, {"", std::string(" *** ERROR - The run stopped: ") + e.what(), ""});
  }
}

// A run whose iteration converged can still have printed NaN or Infinity: an
// input value so large (or small) that a computation past the iteration's
// checks overflowed. Its results are not sound: they are removed with the
// closing file, as a stopped run's are.
int stop_on_non_finite(Services& run, int count) {
  return stop_here(run, message_lines("(/,' *** ERROR -',I8,' NUMBERS PRINTED BY THIS RUN ARE NOT FINITE (NaN OR"
                                     " Infinity)',/,' A computation overflowed or divided by zero: check the input"
                                     " for a value out of range; the results are not sound',/)",
                                     {count}));
}

// The closing lines of a run whose results are too large to be sound. A run
// whose structure was reported as possibly unstable is told that the two go
// together.
void add_not_sound_lines(std::vector<std::string>& lines, const std::optional<AnalysedInput>& analysed) {
  const bool unstable =
      analysed && std::any_of(analysed->results.outcomes.begin(), analysed->results.outcomes.end(),
                              [](const analysis::CaseOutcome& o) { return o.converged && o.nonpositive_pivots > 0; });
  if (unstable) {
    lines.push_back(" The structure was reported as possibly unstable (negatives/zeros on the diagonal):");
    lines.push_back(" numbers this large come from a part without stiffness (a mechanism), not from the loads");
  }
  lines.push_back(" Results this large are not sound: check the supports, the soil and the loads");
  lines.push_back(" The result files hold the values in full");
  lines.push_back("");
}

// A completed run that printed a value its field cannot show in any form
// (too wide for a single digit in exponent form: no real model's result)
// ends with status 2: like a case that did not converge, it analysed every
// case and wrote every result file, in full, but its answer is not one to
// take as it stands. The closing file stays, so that the post-processor can
// draw what the report could not print.
int end_on_overflow(Services& run, int count, const std::optional<AnalysedInput>& analysed) {
  std::vector<std::string> lines = format_lines(
      "(/,' *** Warning -',I8,' NUMBERS PRINTED BY THIS RUN ARE TOO LARGE FOR THEIR FIELDS',"
      "' (printed as asterisks)')",
      {count});
  const std::optional<Report::Overflow> first = run.report ? run.report->first_overflow() : std::nullopt;
  if (first && !first->table.empty()) {
    lines.push_back(" The first is in the table \"" + first->table + "\" on page" +
                    format_lines("(I5)", {first->page}).front());
  } else if (first) {
    lines.push_back(format_lines("(' The first is on page',I5,', in the line:')", {first->page}).front());
    lines.push_back("  " + first->line);
  }
  add_not_sound_lines(lines, analysed);
  run.sink.warning(std::move(lines));
  return 2;
}

// The pile head that moved farthest beside the pile's length, over the
// converged cases: the analysis takes the piles' geometry as it was (small
// displacements), so a head that moved as far as its pile is long (a
// mechanism, or a load no real structure takes) is beyond it, whatever the
// report's fields print. Units cancel in the ratio.
struct FarHead {
  double ratio = 0.0;
  int load_case = 0;
  int pile = 0;
};

std::optional<FarHead> head_beyond_pile_length(const std::optional<AnalysedInput>& analysed) {
  if (!analysed) return std::nullopt;
  const double length = analysed->model.pile.data.pile_length;
  if (!(length > 0.0)) return std::nullopt;
  FarHead far;
  for (const model::MaximumEntry e :
       {model::MaximumEntry::head_axial, model::MaximumEntry::head_x, model::MaximumEntry::head_y}) {
    const model::ResultMaximum& m = analysed->results.maxima[e];
    const double ratio = std::abs(m.value) / length;
    if (ratio > far.ratio) far = {ratio, m.load_case, m.pile};
  }
  if (!(far.ratio > 1.0)) return std::nullopt;
  return far;
}

// Such a run ends with status 2, not 1: every case was analysed and its
// results written, so the files are whole, but the answer is not one to take.
int end_on_far_head(Services& run, const FarHead& far, const std::optional<AnalysedInput>& analysed) {
  std::vector<std::string> lines = format_lines(
      "(/,' *** Warning - A PILE HEAD MOVED',E12.4,' TIMES THE PILE''S LENGTH (load case',I5,', pile',I5,')',/,"
      "' The analysis takes the piles as they stand: displacements as large as the piles are beyond it')",
      {far.ratio, far.load_case, far.pile});
  add_not_sound_lines(lines, analysed);
  run.sink.warning(std::move(lines));
  return 2;
}

// The error messages a run printed and went on after (a section whose
// diagram could not be formed: its failure ratios are not there): such a
// run did not give every result it was asked for.
int printed_errors(const DiagnosticSink& sink) {
  int count = 0;
  for (const Diagnostic& d : sink.entries()) {
    if (d.severity != Severity::warning) continue;
    count += std::any_of(d.lines.begin(), d.lines.end(), [](const std::string& l) {
      return l.starts_with(" *** Error") || l.starts_with(" *** ERROR");
    }) ? 1 : 0;
  }
  return count;
}

// A completed run that printed an error ends with status 2, as one whose
// case did not converge: every case was analysed, but not every result is
// sound.
int end_on_printed_errors(Services& run, int count) {
  run.sink.warning(message_lines("(/,' *** Warning -',I6,' ERROR MESSAGES WERE PRINTED BY THIS RUN',/,"
                                "' The results they name are not sound: see the messages above',/)",
                                {count}));
  return 2;
}

// Closes the result files, then the report. A file that cannot be written out
// ends the run with status 1: its results are then not all there, and they
// are removed with the closing file, as a stopped run's are. The first file
// that fails is told once, with what becomes of the files: a full disk
// refuses every file still to be written out, and a file whose write failed
// in the run fails again as it is closed.
int close_files(Services& run, int status, bool& file_failed) {
  const auto failed = [&run, &status, &file_failed](const FileError& e) {
    if (!file_failed) stop_on_file_error(run, e, file_failed);
    status = 1;
  };
  try {
    run.files.close_plot();
  } catch (const FileError& e) {
    failed(e);
  }
  try {
    run.files.close_contours();
  } catch (const FileError& e) {
    failed(e);
  }
  try {
    run.files.close_results();
  } catch (const FileError& e) {
    failed(e);
  }
  run.sink.attach(&run.screen, nullptr);
  try {
    run.files.close_report();
  } catch (const FileError& e) {
    failed(e);
  }
  return status;
}

// The closed files take their names; told on the screen only, as the report
// is closed.
int settle_files(Services& run, int status, bool file_failed) {
  const RunEnd end = file_failed                    ? RunEnd::failed
                     : status == 0 || status == 2 ? RunEnd::complete
                                                  : RunEnd::stopped;
  try {
    if (std::vector<std::string> left = run.outputs.settle(end); !left.empty()) {
      tell_on_standard_error(left);
      left.insert(left.begin(), "");
      left.push_back("");
      run.sink.warning(std::move(left), Shown::screen_only);
    }
  } catch (const FileError& e) {
    bool failed = false;
    stop_on_file_error(run, e, failed);
    return 1;
  }
  return status;
}

}  // namespace

AnalysedInput analyse_input(Services& run, std::istream& input) {
  const RunInput read = read_deck_stage(run, input);
  const model::RunBlocks& blocks = read.blocks;
  ModelInput setup = read_model_input_stage(run, read.deck, blocks);
  // The soil mode is settled (a COLUMN run, or no SOIL section, has none
  // that couples): a library the run will load is checked before the model
  // is generated.
  require_run_time_libraries(run.sink, setup.pile.soil_mode, blocks.run.numlc);
  const LoadCaseList& cases = setup.cases;
  // Built in place: a run holds one pile model at a time.
  GeneratedModel model = generate_model_stage(run, read.deck, blocks, cases, std::move(setup.pile));
  if (carries_superstructure(model.pile)) {
    // Condensed onto the pile heads: its member sections join the pile
    // sections, its condensed block the pile system, and its condensed loads
    // replace the given cases' in the load table.
    SuperstructureModel s = superstructure_stage(run, read.deck.structure, blocks, cases, model.pile, model.soil.get());
    store_member_sections(s.member_sections, model.pile.sections, run.sink);
    couple_superstructure(s, model.pile.neq, model.system);
    model.superstructure.emplace(std::move(s));
  }
  // The combination cases: factored sums of the given cases' loads.
  add_combination_load_cases(*run.report, cases, model.pile, model.system);
  if (blocks.run.numlc != 0) {
    model.diagrams = interaction_diagram_stage(run, blocks, model.pile, model.superstructure);
  }
  LoadCaseResults results;
  if (blocks.run.numlc > 0) results = load_case_stage(run, blocks, cases, model);
  return AnalysedInput{blocks, std::move(setup.cases), std::move(model), std::move(results)};
}

EngineRun run_engine(Services& run) {
  // From the first line on the screen: standard output sent to a file past
  // the file size limit fails its writes instead of ending the run.
  guard_run_files();
  EngineRun out;
  const NonFiniteWatch watch;
  const OverflowWatch overflow;
  bool file_failed = false;
  int status = run_stages(run, out.analysed, file_failed);
  if (status == 0 && watch.count() > 0) {
    status = stop_on_non_finite(run, watch.count());
  } else if ((status == 0 || status == 2) && overflow.count() > 0) {
    status = end_on_overflow(run, overflow.count(), out.analysed);
  } else if (status == 0) {
    if (const auto far = head_beyond_pile_length(out.analysed)) status = end_on_far_head(run, *far, out.analysed);
  }
  if (status == 0) {
    if (const int errors = printed_errors(run.sink); errors > 0) status = end_on_printed_errors(run, errors);
  }
  status = close_files(run, status, file_failed);
  out.status = settle_files(run, status, file_failed);
  run.platform.console().flush();
  return out;
}

int run_engine(platform::Platform& platform) {
  Services run(platform);
  return run_engine(run).status;
}

int engine_main(int argc, char** argv) {
  platform::ProgramSetup setup;
  setup.menu_hook = [](platform::Platform& p) { return setup_engine_menus(p); };
  setup.main_routine = [](platform::Platform& p) { return run_engine(p); };
  return platform::run_program(argc, argv, setup);
}

}  // namespace zandor::driver
