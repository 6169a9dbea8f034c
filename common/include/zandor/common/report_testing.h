#pragma once
// Test helper: the screen and a paged report captured in strings, for tests of
// routines that write messages or report lines. The sink is attached to both,
// so a routine's diagnostics land in the same strings as its report lines.
#include <sstream>
#include <string>

#include "zandor/common/diagnostics.h"
#include "zandor/common/report.h"
#include "zandor/common/run_stop.h"

namespace zandor {

struct CapturedIo {
  explicit CapturedIo(std::string input_name = "test.in")
      : report(report_text, std::move(input_name), RunDate{}) {
    sink.attach(&screen, &report);
  }
  CapturedIo(const CapturedIo&) = delete;
  CapturedIo& operator=(const CapturedIo&) = delete;

  std::ostringstream screen;
  std::ostringstream report_text;
  Report report;
  EngineIo io{screen, report};
  DiagnosticSink sink;
};

}  // namespace zandor
