// libFuzzer target of a whole engine run: the bytes are the input file (the
// seeds are the shipped examples), run headless through the engine's main
// routine with the smallest store (m:9), so that a mutated count meets the
// storage check soon rather than the machine's memory. Every run must end
// with status 0, 1 or 2, never a crash, hang or sanitizer report, and a run
// that stops must leave no closing file that would vouch for its results.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

#include "zandor/driver/engine_main.h"
#include "zandor/platform/headless.h"

namespace {

namespace fs = std::filesystem;

void require(bool ok) {
  if (!ok) std::abort();
}

// A folder of this process's own, emptied at each run.
const fs::path& work_folder() {
  static const fs::path dir = fs::temp_directory_path() / ("zandor_run_fuzz_" + std::to_string(::getpid()));
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& dir = work_folder();
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  std::ofstream(dir / "f.in", std::ios::binary).write(reinterpret_cast<const char*>(data),
                                                     static_cast<std::streamsize>(size));
  zandor::platform::HeadlessOptions o;
  o.arguments = {"zandor", "m:9", "i:" + (dir / "f.in").string(), "o:" + (dir / "f.out").string()};
  o.unattended = true;
  o.start_time = zandor::platform::LocalDateTime{2026, 3, 7, 9, 5, 0, 0};
  int status = -1;
  {
    zandor::platform::HeadlessPlatform p(o);
    status = zandor::driver::run_engine(p);
  }
  require(status >= 0 && status <= 2);
  if (status == 1) require(!fs::exists(dir / "f.NCV"));
  return 0;
}
