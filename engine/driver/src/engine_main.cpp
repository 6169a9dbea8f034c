#include "zandor/driver/engine_main.h"

#include <ostream>

#include "zandor/common/record_file.h"
#include "zandor/common/run_stop.h"
#include "zandor/driver/run_context.h"
#include "zandor/driver/run_stages.h"
#include "zandor/driver/title_screen.h"
#include "zandor/platform/platform.h"
#include "zandor/platform/run_program.h"

namespace zandor::driver {

int run_engine(platform::Platform& platform) {
  RunContext run(platform);
  try {
    CommandLine line;
    if (const auto status = start_run(run, line)) return *status;
    open_run_files(run, line);
    read_control_stage(run);
    read_model_input_stage(run);
    generate_model_stage(run);
    // Input echo and model only.
    if (run.blocks.run.numlc == 0) return 0;
    load_case_stage(run);
    return end_run_stage(run);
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
