#pragma once
// Test fixtures of the section library: an engine screen and report kept in
// strings, and a helper that runs a routine expected to stop the run.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "zandor/common/diagnostics.h"
#include "zandor/common/testing/report_testing.h"
#include "zandor/common/run_stop.h"

namespace zandor::section::testing {

// The common captured screen and report, with their text as lines.
struct CapturedIo : zandor::CapturedIo {
  std::vector<std::string> screen_lines() const { return text_lines(screen.str()); }
  std::vector<std::string> report_lines() const { return text_lines(report_text.str()); }
};

// Runs f, which must stop the run; returns the screen lines it wrote and checks
// that the report received the same lines after them.
inline std::vector<std::string> expect_stop(const std::function<void(DiagnosticSink&)>& f) {
  CapturedIo c;
  bool stopped = false;
  try {
    f(c.sink);
  } catch (const RunStop& stop) {
    stopped = true;
    EXPECT_EQ(stop.status(), 1);
  }
  EXPECT_TRUE(stopped) << "the run went on";
  const auto screen = c.screen_lines();
  const auto report = c.report_lines();
  if (report.size() >= screen.size()) {
    const std::vector<std::string> tail(report.end() - static_cast<long>(screen.size()),
                                        report.end());
    EXPECT_EQ(tail, screen) << "report copy differs from the screen copy";
  } else {
    ADD_FAILURE() << "report has fewer lines than the screen";
  }
  return screen;
}

}  // namespace zandor::section::testing
