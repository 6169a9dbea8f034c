#pragma once
// The engine's reader echo: screen lines to the screen unit, report lines
// through the report's page rule. A section reader builds its reader as
//   EngineEcho echo(io);
//   FreeFormatReader reader(input, echo);
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "zandor/common/input_reader.h"
#include "zandor/common/report.h"
#include "zandor/common/run_stop.h"

namespace zandor::driver {

class EngineEcho final : public ReaderEcho {
 public:
  explicit EngineEcho(EngineIo& io) : io_(io) {}

  void screen(std::string_view line) override { io_.screen << line << '\n'; }
  void report(std::span<const std::string> lines) override {
    io_.report.page_rule(static_cast<int>(lines.size()));
    for (const auto& line : lines) io_.report.out() << line << '\n';
  }

 private:
  EngineIo& io_;
};

}  // namespace zandor::driver
