/*
 * Picks the platform for a program and runs its main routine on it. A registered window layer is
 * tried unless headless_requested says no. Otherwise, or when the layer yields nothing, a
 * HeadlessPlatform is made and fed a script file when ZANDOR_SCRIPT names one. run_main flushes
 * the console and turns each exception it catches into an exit status.
 */
#include "zandor/platform/run_program.h"

#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <new>
#include <sstream>

#include "zandor/common/run_stop.h"
#include "zandor/platform/headless.h"
#include "zandor/platform/windowed_backend.h"

namespace zandor::platform {

namespace {

detail::WindowLayer& window_layer() {
  // A function-local static, so the layer exists before any other file's static initialiser calls
  // install_window_layer.
  static detail::WindowLayer layer;
  return layer;
}

}  // namespace

namespace detail {

bool install_window_layer(const WindowLayer& layer) {
  window_layer() = layer;
  return layer.make != nullptr && layer.run != nullptr;
}

}  // namespace detail

bool headless_requested() {
  // With no registered maker there is no window. ZANDOR_HEADLESS=1, or an unset or empty DISPLAY,
  // also chooses headless.
  if (window_layer().make == nullptr) return true;
  const char* h = std::getenv("ZANDOR_HEADLESS");
  if (h != nullptr && std::string(h) == "1") return true;
  const char* d = std::getenv("DISPLAY");
  return d == nullptr || *d == '\0';
}

std::unique_ptr<Platform> make_platform(int argc, char** argv) {
  std::vector<std::string> args;
  for (int k = 0; k < argc; ++k) args.emplace_back(argv[k] != nullptr ? argv[k] : "");
  if (!headless_requested()) {
    if (auto p = window_layer().make(args)) return p;
  }
  HeadlessOptions o;
  o.arguments = std::move(args);
  o.echo_to_stdout = true;
  // With a script the run is a scripted session: a box or dialog the script
  // does not answer is an error. Without one nobody is there to answer.
  const char* script = std::getenv("ZANDOR_SCRIPT");
  const bool scripted = script != nullptr && *script != '\0';
  o.unattended = !scripted;
  auto p = std::make_unique<HeadlessPlatform>(std::move(o));
  if (scripted) {
    std::ifstream f(script);
    std::ostringstream text;
    text << f.rdbuf();
    // -1 when the file cannot be read. Otherwise it is push_script's result: 0 when accepted, else
    // the line it could not understand.
    const int bad = f ? p->push_script(text.str()) : -1;
    if (bad != 0) {
      std::cerr << " *** ERROR - script " << script
                << (bad < 0 ? std::string(" cannot be read") : " line " + std::to_string(bad) + " not understood")
                << '\n';
      // The second run_program turns this null into exit status 1.
      return nullptr;
    }
  }
  return p;
}

namespace {

int run_main(Platform& platform, const ProgramSetup& setup) {
  try {
    const int status = setup.main_routine ? setup.main_routine(platform) : 0;
    platform.console().flush();
    return status;
  } catch (const RunStop& stop) {
    platform.console().flush();
    // An early stop through RunStop is not an error: its status becomes the exit status.
    return stop.status();
  } catch (const InputExhausted& e) {
    platform.console().flush();
    std::cerr << " *** ERROR - no input: " << e.what() << '\n';
    return 1;
  } catch (const std::bad_alloc&) {
    // What a program's own routine lets escape ends it with a word, not an abort.
    platform.console().flush();
    std::cerr << " *** ERROR - NOT ENOUGH MEMORY - the system refused a request for storage\n";
    return 1;
  } catch (const std::exception& e) {
    platform.console().flush();
    std::cerr << " *** ERROR - " << e.what() << '\n';
    return 1;
  }
}

}  // namespace

int run_program(Platform& platform, const ProgramSetup& setup) {
  // The layer's run calls the menu hook and the main routine itself.
  if (!platform.headless() && window_layer().run != nullptr) return window_layer().run(platform, setup);
  if (setup.menu_hook) setup.menu_hook(platform);
  return run_main(platform, setup);
}

int run_program(int argc, char** argv, const ProgramSetup& setup) {
  auto platform = make_platform(argc, argv);
  if (!platform) return 1;
  return run_program(*platform, setup);
}

}  // namespace zandor::platform
