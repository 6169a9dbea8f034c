// The engine echo of the reader: screen lines as given, report lines under the
// page rule.
#include <gtest/gtest.h>

#include <sstream>

#include "zandor/common/report.h"
#include "zandor/driver/engine_echo.h"

namespace zandor::driver {
namespace {

TEST(EngineEcho, ReportLinesTakeThePageRule) {
  std::ostringstream screen, report_text;
  Report report(report_text, "pier.in", RunDate{});
  report.page().lines_used = 64;  // two lines left on the page
  EngineIo io{screen, report};
  EngineEcho echo(io);
  std::istringstream in("N=1 \\\n");
  FreeFormatReader reader(in, echo);
  reader.read_card();  // the end of the file: three message lines, then the card

  const std::string message = "\n *** ERROR IN READING THE FOLLOWING INPUT (FREE) ***\n\n";
  const std::string card = " N=1 \\" + std::string(75, ' ') + "\n" + " " + std::string(4, ' ') + "\n";  // 84 columns
  EXPECT_EQ(screen.str(), message + card);
  // The message did not fit: a new page (heading and a blank line) came first.
  const std::string report_out = report_text.str();
  EXPECT_EQ(report_out.find(" Input File = \"pier.in\""), 0u) << report_out;
  EXPECT_NE(report_out.find(message + card), std::string::npos);
  EXPECT_EQ(report.page().page, 1);
  EXPECT_EQ(report.page().lines_used, 3 + 3 + 2);
}

}  // namespace
}  // namespace zandor::driver
