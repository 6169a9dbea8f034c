// The reader's messages about a foundation section's lines, parsed with the
// whole file before the run starts, stand in the report where the run takes
// the lines: after the echoes of what comes before them, before the echoes of
// what comes after.
#include <gtest/gtest.h>

#include <string>

#include "whole_run_fixture.h"
#include "zandor/driver/run_stages.h"

namespace zandor::driver {
namespace {

class HeldMessagesRun : public WholeRun {
 protected:
  std::string report_of(const std::string& text) {
    run_to_cases(text);
    services().files.units().text(services().files.numbers().report).flush();
    return read_file(dir_ / "m.out");
  }
};

TEST_F(HeldMessagesRun, EachStandsBetweenTheEchoesAroundItsLine) {
  // Each fault lets the run go on (the value reads as 0.0 or the comment is
  // passed over), so every echo is written.
  struct Case {
    const char* what;
    const char* file;
    const char* from;
    const char* to;
    const char* message;  // a line of what the reader says
    const char* before;   // an echo the message must follow
    const char* after;    // an echo the message must precede
  };
  const Case cases[] = {
      {"a soil layer's water level", "contract/tests/data/engine_only_keys.in", " E=0 -720 B=-720 T=-120", " E=0 -720 B=-720 T=-120/0",
       " *** Warning - Division by zero after T=", "INPUT FOR FOUNDATION ANALYSIS",
       "******** INPUT SOIL DATA - GIVEN BY LAYER ********"},
      {"a batter value", "contract/tests/data/engine_only_keys.in", " 1 X=0.1", " 1 X=0.1 Y=1/0", " *** Warning - Division by zero after Y=",
       " BATTERED PILE SPECIFICATION", "INPUT FOR STRUCTURAL ANALYSIS"},
      {"a column's second load line", "examples/single_pile.in", " 2 L=1 F=0,0,0,0,0,0", " 2 L=1 F=0,0,0/0,0,0,0",
       " *** Warning - Division by zero after F=", " Top       1", " Tip       1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = read_file(std::filesystem::path(ZANDOR_SOURCE_DIR) / c.file);
    replace(text, c.from, c.to);
    const std::string r = report_of(text);
    const auto before = r.find(c.before);
    const auto message = r.find(c.message);
    const auto after = r.find(c.after);
    ASSERT_NE(before, std::string::npos);
    ASSERT_NE(message, std::string::npos) << r;
    ASSERT_NE(after, std::string::npos);
    EXPECT_LT(before, message);
    EXPECT_LT(message, after);
    // Told once, as the file was read once.
    EXPECT_EQ(r.find(c.message, message + 1), std::string::npos);
  }
}

TEST_F(HeldMessagesRun, CommentLinesOfTheSoilSectionAreShownEachTimeTheRunReadsPastThem) {
  // The run looks at the SOIL section three times: the ground elevation (the
  // header and the first layer line), the header, the header and the layers.
  // A comment before the header is passed over each time, one before the
  // first layer line twice.
  std::string text = example("sand_shaft.in");
  replace(text, "SOIL\n L=1\n", "SOIL\nC before the header\n L=1\nC among the layers\n");
  run_to_cases(text);
  end_run();
  const std::string screen = console(platform());
  const auto count = [&](const std::string& s) {
    std::size_t n = 0;
    for (auto at = screen.find(s); at != std::string::npos; at = screen.find(s, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("C BEFORE THE HEADER"), 3u) << screen;
  EXPECT_EQ(count("C AMONG THE LAYERS"), 2u) << screen;
}

TEST_F(HeldMessagesRun, ThePileSectionsLinesAreToldInTheirOrderAmongTheRunsOwnWarnings) {
  // Each value divided by zero reads as 0.0, which the run takes without a
  // stop; the warnings the run adds come between the lines' messages.
  std::string text = example("group_py_multipliers.in");
  replace(text, "PILE\n G=1\n", "PILE\n G=1 S=1/0 P=0\n");
  replace(text, " F=24 H=1\n 3 2\n 72 72\n", " F=24 H=7 A=1/0\n 3 2\n 72 72/0\n");
  const std::string r = report_of(text);
  const char* in_order[] = {
      " *** Warning - Division by zero after S=",
      " *** Warning - Partial fixity option MUST be >=0.0001",
      " *** Warning - Division by zero after A=",
      " *** Warning - Bad VALUE SPECIFIED FOR KFIX",
      " *** Warning - Division by zero in the input line below",
      "INPUT FOR FOUNDATION ANALYSIS",
  };
  std::size_t at = 0;
  for (const char* line : in_order) {
    SCOPED_TRACE(line);
    const auto found = r.find(line);
    ASSERT_NE(found, std::string::npos) << r;
    EXPECT_GE(found, at);
    // Told once, as the file was read once.
    EXPECT_EQ(r.find(line, found + 1), std::string::npos);
    at = found;
  }
}

}  // namespace
}  // namespace zandor::driver
