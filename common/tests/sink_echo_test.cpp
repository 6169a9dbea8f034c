// The reader's messages through the sink: screen lines as given, report lines
// kept together on a page.
#include <gtest/gtest.h>

#include "zandor/common/testing/report_testing.h"

#include <sstream>

#include "zandor/common/diagnostics.h"
#include "zandor/common/input_reader.h"
#include "zandor/common/report.h"

namespace zandor {
namespace {

TEST(SinkEcho, ReportLinesStayTogetherOnAPage) {
  std::ostringstream screen, report_text;
  Report report(report_text, "pier.in", RunDate{});
  PageCheck page_check(report_text, report);
  report.new_page();
  for (int i = 0; i < 61; ++i) report.text("");  // two lines left on the page
  DiagnosticSink sink;
  sink.attach(&screen, &report);
  SinkEcho echo(sink);
  std::istringstream in("N=1 \\\n");
  FreeFormatReader reader(in, echo);
  reader.read_card();  // the end of the file: three message lines, then the card

  const std::string message = "\n *** ERROR IN READING THE FOLLOWING INPUT (FREE) ***\n\n";
  const std::string card = " N=1 \\" + std::string(75, ' ') + "\n" + " " + std::string(4, ' ') + "\n";  // 84 columns
  EXPECT_EQ(screen.str(), message + card);
  // The message did not fit: a new page (filler, heading and a blank line) came first.
  const std::string report_out = report_text.str();
  const std::string page2 = page_heading("pier.in", RunDate{}, 2) + "\n\n";
  EXPECT_NE(report_out.find("\n\n\n" + page2 + message + card), std::string::npos) << report_out;
  EXPECT_EQ(report.page_number(), 2);
  EXPECT_EQ(report.lines_used(), 3 + 3 + 2);
}

}  // namespace
}  // namespace zandor
