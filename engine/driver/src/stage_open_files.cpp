#include <fstream>

#include "zandor/driver/file_choice.h"
#include "zandor/driver/platform_file_choice.h"
#include "zandor/driver/run_stages.h"
#include "zandor/driver/title_screen.h"
#include "zandor/platform/platform.h"

namespace zandor::driver {

namespace {

RunDate run_date(platform::Platform& p) {
  const auto t = p.local_time();
  return RunDate{t.month, t.day, t.year, t.hour, t.minute};
}

}  // namespace

std::ifstream open_run_files(Services& run, const CommandLine& line) {
  // The title screen is for a user at a display. A run without one draws
  // nothing that anybody sees, so it neither draws the screen nor loads the
  // fonts it is written in: a batch run needs no font installed.
  if (!run.platform.headless()) {
    run.graphics.emplace(run.platform, toolkit::ProgramKind::engine);
    draw_title_screen(*run.graphics);
  }
  PlatformFileChoiceUi ui(run.platform);
  ChosenFiles chosen = choose_files(line.input, line.output, ui, run.sink);
  run.names = std::move(chosen.names);
  run.names.date = run_date(run.platform);

  std::ifstream input(chosen.input_path, std::ios::binary);
  if (!input) {
    run.sink.stop({"", " *** ERROR - The input file \"" + chosen.input_path + "\" cannot be read", ""},
                  Shown::screen_only);
  }
  std::ostream& report_text = run.files.open_report(run.outputs.claim(chosen.input_path, chosen.report_path, run.names, run.sink));
  run.files.open_scratch_files();

  run.report.emplace(report_text, run.names.input_name, run.names.date);
  run.report->new_page();
  run.sink.attach(&run.screen, &*run.report);
  return input;
}

}  // namespace zandor::driver
