#include "zandor/common/run_stop.h"

#include <ostream>
#include <vector>

#include "zandor/common/report.h"

namespace zandor {

void fatal_stop(EngineIo& io, std::span<const std::string> lines) {
  for (const auto& line : lines) io.screen << line << '\n';
  io.screen.flush();
  io.report.page_check_only(static_cast<int>(lines.size()));
  for (const auto& line : lines) io.report.out() << line << '\n';
  io.report.out().flush();
  throw RunStop(1);
}

void fatal_stop(EngineIo& io, std::initializer_list<std::string> lines) {
  const std::vector<std::string> copy(lines);
  fatal_stop(io, std::span<const std::string>(copy));
}

}  // namespace zandor
