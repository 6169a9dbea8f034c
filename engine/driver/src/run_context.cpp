#include "zandor/driver/run_context.h"

#include "zandor/platform/platform.h"

namespace zandor::driver {

RunFiles::RunFiles(std::ostream& screen) { units_.attach_text(numbers_.screen, screen); }

RunFiles::~RunFiles() { units_.close_all(); }

std::ostream& RunFiles::open_report(const std::filesystem::path& path) {
  units_.open_unit(numbers_.report, path, static_cast<int>(OpenMode::formatted));
  return units_.text(numbers_.report);
}

void RunFiles::open_scratch_files() {
  units_.open_unit(numbers_.matrix_scratch, "", static_cast<int>(OpenMode::scratch));
  units_.open_unit(numbers_.halfspace_scratch, "", static_cast<int>(OpenMode::scratch));
}

SequentialFile& RunFiles::matrix_scratch() { return units_.sequential(numbers_.matrix_scratch); }

SequentialFile& RunFiles::halfspace_scratch() { return units_.sequential(numbers_.halfspace_scratch); }

RunContext::RunContext(platform::Platform& p) : platform(p), screen(p.console()), files(p.console()) {}

}  // namespace zandor::driver
