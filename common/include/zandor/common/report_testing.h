#pragma once
// Test helper: the screen and a paged report captured in strings, for tests of
// routines that write messages or report lines. The sink is attached to both,
// so a routine's diagnostics land in the same strings as its report lines.
#include <sstream>
#include <string>
#include <vector>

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
  DiagnosticSink sink;
};

// Puts the report on line `lines_used` of page `page`, as if the lines before
// had been written (a test of what happens near the page end).
inline void set_page_position(Report& report, int page, int lines_used) {
  report.page_.page = page;
  report.page_.lines_used = lines_used;
}

// The lines of a captured text, without their line ends.
inline std::vector<std::string> text_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace zandor
