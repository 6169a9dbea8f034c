#pragma once
// Test helper: the screen and a paged report captured in strings, for tests of
// routines that write messages or report lines. The sink is attached to both,
// so a routine's diagnostics land in the same strings as its report lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "zandor/common/diagnostics.h"
#include "zandor/common/report.h"
#include "zandor/common/run_stop.h"

namespace zandor {

void expect_sound_pages(const std::string& text, const Report& report);

struct CapturedIo {
  explicit CapturedIo(std::string input_name = "test.in")
      : report(report_text, std::move(input_name), RunDate{}) {
    sink.attach(&screen, &report);
  }
  ~CapturedIo() { expect_sound_pages(report_text.str(), report); }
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
  report.anchor_line_ = report.lines_written_;
  report.anchor_ = report.page_;
}

// A report written into a string, for tests that need no screen; its pages
// are checked when it goes, as CapturedIo's are.
struct CapturedReport {
  explicit CapturedReport(std::string input_name = "test.in", RunDate date = {})
      : report(text, std::move(input_name), date) {}
  ~CapturedReport() { expect_sound_pages(text.str(), report); }
  CapturedReport(const CapturedReport&) = delete;
  CapturedReport& operator=(const CapturedReport&) = delete;

  std::ostringstream text;
  Report report;
};

// The lines of a captured text, without their line ends.
inline std::vector<std::string> text_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Checks a report's pages when the scope ends; declared after the report and
// its text.
class PageCheck {
 public:
  PageCheck(const std::ostringstream& text, const Report& report) : text_(text), report_(report) {}
  ~PageCheck() { expect_sound_pages(text_.str(), report_); }
  PageCheck(const PageCheck&) = delete;
  PageCheck& operator=(const PageCheck&) = delete;

 private:
  const std::ostringstream& text_;
  const Report& report_;
};

// What is wrong with the pages of a report's text, read from the text alone:
// every page (from its heading to the next heading) holds exactly the page
// length, so no page runs over and every page starts with its heading, the
// headings number the pages one after the other, and the last page holds the
// lines the report says it has used. A page break on a miscounted page shows
// as a page of the wrong length; a miscount on the last page as a difference
// from the lines used. Empty when the pages are sound.
inline std::vector<std::string> page_layout_faults(const std::string& text, const Report& report) {
  std::vector<std::string> lines = text_lines(text);
  // Lines before the test last placed the report stood under another count.
  if (report.anchor_line_ > 0) {
    lines.erase(lines.begin(), lines.begin() + std::min<long long>(report.anchor_line_, static_cast<long long>(lines.size())));
  }
  const PageControl& now = report.page_;
  const std::string prefix = page_heading(report.input_name(), report.date(), 0).substr(0, 16 + report.input_name().size());
  std::vector<std::size_t> headings;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind(prefix, 0) == 0) headings.push_back(i);
  }
  std::vector<std::string> faults;
  auto fault = [&](std::string what) { faults.push_back(std::move(what)); };
  const int page_length = now.lines_per_page;
  int page = report.anchor_.page;
  for (std::size_t h = 0; h < headings.size(); ++h) {
    ++page;
    if (lines[headings[h]] != page_heading(report.input_name(), report.date(), page)) {
      fault("line " + std::to_string(headings[h] + 1) + " is not the heading of page " + std::to_string(page) +
            ": " + lines[headings[h]]);
    }
    const std::size_t end = h + 1 < headings.size() ? headings[h + 1] : lines.size();
    const int held = static_cast<int>(end - headings[h]);
    const int expected = h + 1 < headings.size() ? page_length : now.lines_used - now.margin - 1;
    if (held != expected) {
      fault("page " + std::to_string(page) + " holds " + std::to_string(held) + " lines where " +
            std::to_string(expected) + (h + 1 < headings.size() ? " fill a page" : " were counted"));
    }
  }
  // The lines before the first heading continue the page the report began on
  // (none for a report that begins with its first page).
  const int before = static_cast<int>(headings.empty() ? lines.size() : headings.front());
  if (report.anchor_.page > 0) {
    const int expected = headings.empty() ? now.lines_used - report.anchor_.lines_used
                                          : std::max(page_length - report.anchor_.lines_used + 1, 0) + now.margin;
    if (before != expected) {
      fault("the first page holds " + std::to_string(before) + " lines after line " +
            std::to_string(report.anchor_.lines_used) + " where " + std::to_string(expected) + " were expected");
    }
  } else if (headings.empty() && before != now.lines_used - report.anchor_.lines_used) {
    fault("the report wrote " + std::to_string(before) + " lines and counted " +
          std::to_string(now.lines_used - report.anchor_.lines_used));
  }
  return faults;
}

inline void expect_sound_pages(const std::string& text, const Report& report) {
  for (const auto& f : page_layout_faults(text, report)) ADD_FAILURE() << "report page layout: " << f;
}

}  // namespace zandor
