/*
 * Starts a run: prints the loading banner, sends diagnostics to the screen only, since no report
 * exists yet, and parses the arguments after the program name. A usage request or bad megabyte
 * count prints the usage and returns an exit status; otherwise unknown options are warned of and
 * the store is sized.
 */
#include <string>

#include "zandor/common/fortran_format.h"
#include "zandor/driver/run_stages.h"
#include "zandor/platform/platform.h"

namespace zandor::driver {

RunStart start_run(Services& run) {
  write_fmt(run.screen,
            "(/,/,' Loading ZANDOR - Time to load depends on amount of',' memory and speed of system',/,/)");
  run.sink.attach(&run.screen, nullptr);
  run.platform.set_exit_behaviour(platform::ExitBehaviour::close_without_prompt);

  const auto args = run.platform.arguments();
  // With zero or one argument, subspan(args.size()) yields an empty span, so the parser never sees
  // the program name.
  RunStart out{parse_command_line(args.size() > 1 ? args.subspan(1) : args.subspan(args.size())), std::nullopt};
  const CommandLine& line = out.line;
  if (line.usage || line.bad_megabytes) {
    write_fmt(run.screen, usage_layout);
    run.screen.flush();
    // An asked-for usage exits with 0 and a bad m: value with 1; a run that goes on keeps
    // exit_status empty.
    out.exit_status = line.usage ? 0 : 1;
    return out;
  }
  for (const std::string& arg : line.unknown) {
    run.sink.warning({" *** Warning - Command line option \"" + arg + "\" is not known and is ignored",
                      " (the options are m:#megs, i:input file and o:output file)"},
                     Shown::screen_only);
  }
  run.store = StoreBudget(store_words(line.megabytes));
  return out;
}

}  // namespace zandor::driver
