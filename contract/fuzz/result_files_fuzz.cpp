// libFuzzer target of the post-processor's start-up reading: one file of a
// sound run (written once through the engine's writers) is damaged as the
// input says, the run is read, and the file is put back. The reading must
// end in a run or a refusal, never crash or hang, and change no file.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "post_run_fixture.h"
#include "zandor/post/plot_run.h"

namespace {

namespace fs = std::filesystem;
using zandor::post::testing::Bytes;
using zandor::post::testing::bytes_of;
using zandor::post::testing::put_bytes;
struct SoundRun {
  fs::path dir;
  std::map<std::string, Bytes> files;
  SoundRun() {
    dir = fs::temp_directory_path() / ("zandor_result_fuzz_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    zandor::post::testing::write_run(dir, {});
    for (const auto& e : fs::directory_iterator(dir)) files[e.path().filename().string()] = bytes_of(e.path());
  }
  ~SoundRun() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  SoundRun(const SoundRun&) = delete;
  SoundRun& operator=(const SoundRun&) = delete;
};

}  // namespace

// Input: see fuzz_damage.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const SoundRun run;
  const auto damaged = zandor::post::testing::fuzz_damage(run.files, {data, size});
  if (!damaged) return 0;
  const auto& [name, b] = *damaged;
  const fs::path file = run.dir / name;
  put_bytes(file, b);
  const auto result = zandor::post::read_plot_run(zandor::post::split_plot_path((run.dir / "pier.PLF").string()));
  (void)result;
  if (bytes_of(file) != b) std::abort();
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(run.dir)) ++count;
  if (count != run.files.size()) std::abort();
  put_bytes(file, run.files.at(name));
  return 0;
}
