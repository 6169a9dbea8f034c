// libFuzzer target of the post-processor's start-up reading: one file of a
// sound run (written once through the engine's writers) is damaged as the
// input says, the run is read, and the file is put back. The reading must
// end in a run or a refusal, never crash or hang, and change no file.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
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

// Input: byte 0 picks the file and whether it is overwritten in place or cut
// and continued; bytes 1 and 2 give the position; the rest are the new bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const SoundRun run;
  if (size < 3) return 0;
  auto it = run.files.begin();
  std::advance(it, data[0] % run.files.size());
  const bool cut = (data[0] / run.files.size()) % 2 == 1;
  Bytes b = it->second;
  const std::size_t at = (std::size_t{data[1]} | std::size_t{data[2]} << 8) % (b.size() + 1);
  const Bytes rest(data + 3, data + size);
  if (cut) {
    b.resize(at);
    b.insert(b.end(), rest.begin(), rest.end());
  } else {
    for (std::size_t k = 0; k < rest.size() && at + k < b.size(); ++k) b[at + k] = rest[k];
  }
  const fs::path file = run.dir / it->first;
  put_bytes(file, b);
  const auto result = zandor::post::read_plot_run(zandor::post::split_plot_path((run.dir / "pier.PLF").string()));
  (void)result;
  if (bytes_of(file) != b) std::abort();
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(run.dir)) ++count;
  if (count != run.files.size()) std::abort();
  put_bytes(file, it->second);
  return 0;
}
