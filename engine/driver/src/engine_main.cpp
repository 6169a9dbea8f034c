#include "zandor/driver/engine_main.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "zandor/common/fortran_format.h"
#include "zandor/common/report.h"
#include "zandor/common/run_stop.h"
#include "zandor/common/unit_table.h"
#include "zandor/common/input_reader.h"
#include "zandor/common/run_files.h"
#include "zandor/driver/command_line.h"
#include "zandor/driver/engine_echo.h"
#include "zandor/driver/file_choice.h"
#include "zandor/driver/platform_file_choice.h"
#include "zandor/driver/run_control_input.h"
#include "zandor/driver/title_screen.h"
#include "zandor/driver/work_store.h"
#include "zandor/platform/platform.h"
#include "zandor/platform/run_program.h"

namespace zandor::driver {

namespace {

// Every file the run has open; closing them writes the record-file trailers and
// removes the scratch files, on a normal end and after a fatal message alike.
struct OpenRun {
  UnitNumbers numbers;
  UnitTable units;
  std::ifstream input;
  std::optional<Report> report;

  ~OpenRun() { units.close_all(); }
};

RunDate run_date(platform::Platform& p) {
  const auto t = p.local_time();
  return RunDate{t.month, t.day, t.year, t.hour, t.minute};
}

// An earlier run's closing file vouches for a complete result set; it goes
// before this run writes anything, so a run that stops leaves none behind.
void remove_stale_closing_file(const RunFileNames& names) {
  std::error_code ec;
  std::filesystem::remove(job_file_name(names, "NCV"), ec);
}

int run_stages(platform::Platform& p, OpenRun& run) {
  std::ostream& screen = p.console();
  write_fmt(screen,
            "(/,/,' Loading ZANDOR - Time to load depends on amount of',' memory and speed of system',/,/)");
  run.units.attach_text(run.numbers.screen, screen);
  p.set_exit_behaviour(platform::ExitBehaviour::close_without_prompt);

  const auto args = p.arguments();
  const auto line = parse_command_line(args.size() > 1 ? args.subspan(1) : args.subspan(args.size()));
  if (line.usage || line.bad_megabytes) {
    write_fmt(screen, usage_layout);
    screen.flush();
    return line.usage ? 0 : 1;
  }

  auto store = WorkStore::allocate(store_words(line.megabytes), screen);

  toolkit::Graphics graphics(p, toolkit::ProgramKind::engine);
  draw_title_screen(graphics);
  PlatformFileChoiceUi ui(p);
  ChosenFiles chosen = choose_files(line.input, line.output, ui, screen);
  RunFileNames& names = chosen.names;
  names.date = run_date(p);

  run.input.open(chosen.input_path, std::ios::binary);
  if (!run.input) {
    screen << "\n *** ERROR - The input file \"" << chosen.input_path << "\" cannot be read\n\n";
    throw RunStop(1);
  }
  run.units.open_unit(run.numbers.report, chosen.report_path, 1);
  run.units.open_unit(run.numbers.matrix_scratch, "", 0);
  run.units.open_unit(run.numbers.halfspace_scratch, "", 0);
  remove_stale_closing_file(names);

  run.report.emplace(run.units.text(run.numbers.report), names.input_name, names.date);
  run.report->new_page();
  EngineIo io{screen, *run.report};
  EngineEcho echo(io);
  FreeFormatReader reader(run.input, echo);
  model::RunBlocks blocks;
  read_run_control(reader, io, blocks);
  (void)store;
  return 0;
}

}  // namespace

int run_engine(platform::Platform& platform) {
  OpenRun run;
  try {
    return run_stages(platform, run);
  } catch (const RunStop& stop) {
    platform.console().flush();
    return stop.status();
  } catch (const FileError& e) {
    platform.console() << "\n *** ERROR - " << e.what() << "\n\n" << std::flush;
    return 1;
  }
}

int engine_main(int argc, char** argv) {
  platform::ProgramSetup setup;
  setup.menu_hook = [](platform::Platform& p) { return setup_engine_menus(p); };
  setup.main_routine = [](platform::Platform& p) { return run_engine(p); };
  return platform::run_program(argc, argv, setup);
}

}  // namespace zandor::driver
