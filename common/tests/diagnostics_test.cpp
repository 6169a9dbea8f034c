/*
 * Tests DiagnosticSink, which collects entries until a screen stream and a Report are attached. On
 * attach it writes them in order, and after that it writes each entry the moment it arrives. Each
 * entry goes to the screen, the report or both according to its Shown value. A report entry is
 * kept whole on one page, and a stop writes its lines and then throws RunStop with status 1.
 * SinkEcho passes FreeFormatReader warnings through the sink.
 */
#include "zandor/common/diagnostics.h"

#include <gtest/gtest.h>

#include "zandor/common/testing/report_testing.h"

#include <sstream>

#include "zandor/common/input_reader.h"
#include "zandor/common/report.h"
#include "zandor/common/run_stop.h"

namespace zandor {
namespace {

// The heading the report writes atop the given page for input x.in and a fixed stamp. The tests
// expect two newlines after it.
std::string heading(int page) { return page_heading("x.in", {3, 7, 2026, 9, 5}, page); }

// Lines 4..used of page 1 filled with counted lines.
void fill_to(Report& report, int used) {
  while (report.lines_used() < used) report.text("filler");
}

TEST(DiagnosticSink, CollectsUntilAttachedThenWritesInOrder) {
  DiagnosticSink sink;
  sink.note({" USING GRID GENERATION "}, Shown::screen_only);
  sink.warning({" *** Warning - one"});
  sink.warning({" card echo"}, Shown::report_only);
  ASSERT_EQ(sink.entries().size(), 3u);
  EXPECT_EQ(sink.lines(Severity::warning), (std::vector<std::string>{" *** Warning - one", " card echo"}));
  EXPECT_FALSE(sink.stopped());

  std::ostringstream screen, out;
  Report report(out, "x.in", {3, 7, 2026, 9, 5});
  PageCheck page_check(out, report);
  report.new_page();
  // On attach the screen gets the screen-only note and the warning, while the report gets the
  // warning and the report-only echo. A fresh page has used 3 lines, so these two lines bring it
  // to 5.
  sink.attach(&screen, &report);
  EXPECT_EQ(screen.str(), " USING GRID GENERATION \n *** Warning - one\n");
  EXPECT_EQ(out.str(), heading(1) + "\n\n *** Warning - one\n card echo\n");
  EXPECT_EQ(report.lines_used(), 5);

  // Attached: written the moment it is appended, after what the report has.
  report.text("a report line");
  sink.warning({" *** Warning - two"});
  EXPECT_EQ(out.str(), heading(1) + "\n\n *** Warning - one\n card echo\na report line\n *** Warning - two\n");
  sink.attach(&screen, &report);  // attaching again writes nothing twice
  EXPECT_EQ(screen.str(), " USING GRID GENERATION \n *** Warning - one\n *** Warning - two\n");
}

TEST(DiagnosticSink, WarningStaysOnOnePageAndIsCounted) {
  std::ostringstream out;
  Report report(out, "x.in", {3, 7, 2026, 9, 5});
  PageCheck page_check(out, report);
  report.new_page();
  fill_to(report, 65);
  DiagnosticSink sink;
  sink.attach(nullptr, &report);
  sink.warning({" *** Warning - first", " second"});  // lines 65 and 66 would not fit
  // The two-line warning moves whole to page 2, which starts at 3 used lines, so 3 + 2 = 5.
  EXPECT_EQ(report.page_number(), 2);
  EXPECT_EQ(report.lines_used(), 5);
  EXPECT_NE(out.str().find(heading(2) + "\n\n *** Warning - first\n second\n"), std::string::npos);
}

TEST(DiagnosticSink, StopWritesScreenThenCheckedReportAndThrowsStatus1) {
  std::ostringstream screen, out;
  Report report(out, "x.in", {3, 7, 2026, 9, 5});
  PageCheck page_check(out, report);
  report.new_page();
  fill_to(report, 65);
  DiagnosticSink sink;
  sink.attach(&screen, &report);
  try {
    sink.stop({" *** ERROR - one", " second"});
    FAIL() << "no stop";
  } catch (const RunStop& stop) {
    EXPECT_EQ(stop.status(), 1);
  }
  EXPECT_TRUE(sink.stopped());
  // Both channels get the stop's two lines. With 65 lines used there is no room for them, so the
  // report breaks to page 2 as it would for a warning.
  EXPECT_EQ(screen.str(), " *** ERROR - one\n second\n");
  EXPECT_NE(out.str().find(heading(2) + "\n\n *** ERROR - one\n second\n"), std::string::npos);
  EXPECT_EQ(report.lines_used(), 3 + 2);  // a stop's lines are counted like any other
}

TEST(DiagnosticSink, StopBeforeAttachIsWrittenWhenTheDriverAttaches) {
  DiagnosticSink sink;
  EXPECT_THROW(sink.stop({" *** ERROR - early"}), RunStop);
  std::ostringstream screen;
  // A null report is accepted, and the stop recorded before attach still reaches the screen.
  sink.attach(&screen, nullptr);
  EXPECT_EQ(screen.str(), " *** ERROR - early\n");
}

TEST(SinkEcho, ReaderWarningGoesToScreenAndReportAsTheEngineEchoDid) {
  // A bad value: the warning line and the card echo on both channels.
  DiagnosticSink sink;
  SinkEcho echo(sink);
  std::istringstream in("X=5/0\n");
  FreeFormatReader reader(in, echo);
  reader.read_card();
  double v = 0;
  reader.read_reals('X', std::span<double>(&v, 1));
  std::ostringstream screen, out;
  Report report(out, "x.in", {3, 7, 2026, 9, 5});
  PageCheck page_check(out, report);
  report.new_page();
  sink.attach(&screen, &report);
  ASSERT_FALSE(sink.lines(Severity::warning).empty());
  // Once the heading and the two newlines after it are skipped, the report holds exactly what the
  // screen got.
  EXPECT_EQ(out.str().substr(heading(1).size() + 2), screen.str());
  EXPECT_EQ(report.lines_used(), 3 + static_cast<int>(sink.lines(Severity::warning).size()));
}

}  // namespace
}  // namespace zandor
