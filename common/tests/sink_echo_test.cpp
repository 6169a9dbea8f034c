// The reader's messages through the sink: screen lines as given, report lines
// kept together on a page.
#include <gtest/gtest.h>

#include "zandor/common/testing/report_testing.h"

#include <sstream>

#include "zandor/common/diagnostics.h"
#include "zandor/common/input_reader.h"
#include "zandor/common/report.h"
#include "zandor/common/run_stop.h"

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
  // The end of the file: three message lines, then the card, then the stop.
  EXPECT_THROW(reader.read_card(), RunStop);

  const std::string message = "\n *** ERROR IN READING THE FOLLOWING INPUT (FREE) ***\n\n";
  const std::string card = " N=1 \\" + std::string(75, ' ') + "\n" + " " + std::string(4, ' ') + "\n";  // 84 columns
  std::string stop;
  for (const std::string& line : incomplete_input_stop()) stop += line + "\n";
  EXPECT_EQ(screen.str(), message + card + stop);
  // The message did not fit: a new page (filler, heading and a blank line) came first.
  const std::string report_out = report_text.str();
  const std::string page2 = page_heading("pier.in", RunDate{}, 2) + "\n\n";
  EXPECT_NE(report_out.find("\n\n\n" + page2 + message + card + stop), std::string::npos) << report_out;
  EXPECT_EQ(report.page_number(), 2);
  EXPECT_TRUE(sink.stopped());
}

// A card read whole is no stop, whatever follows it in the file.
TEST(SinkEcho, AWholeCardGoesOn) {
  DiagnosticSink sink;
  SinkEcho echo(sink);
  std::istringstream in("c a comment\nN=1\n");
  FreeFormatReader reader(in, echo);
  reader.read_card();
  EXPECT_EQ(reader.card().view(), "N=1");
  EXPECT_FALSE(sink.stopped());
}

}  // namespace
}  // namespace zandor
