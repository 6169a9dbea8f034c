#pragma once
// Test helper: the screen and a paged report captured in strings, for tests of
// routines that write messages or report lines.
#include <sstream>
#include <string>

#include "zandor/common/report.h"
#include "zandor/common/run_stop.h"

namespace zandor {

struct CapturedIo {
  explicit CapturedIo(std::string input_name = "test.in")
      : report(report_text, std::move(input_name), RunDate{}) {}
  CapturedIo(const CapturedIo&) = delete;
  CapturedIo& operator=(const CapturedIo&) = delete;

  std::ostringstream screen;
  std::ostringstream report_text;
  Report report;
  EngineIo io{screen, report};
};

}  // namespace zandor
