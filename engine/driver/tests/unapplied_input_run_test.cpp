// Whole runs on inputs the run takes but does not analyse as typed: no load
// case (a count of 0, or one typed as 2.0 or 1E1, which the reader reads as
// 0), IFLEX -5 with a SOIL section (the piles alone: no structure, so the
// LOAD lines have nothing to act on), IFLEX below -5, and a tip code out of
// range. Each must say so on the screen and in the report; a run that would
// apply none of the typed loads must not end as a success.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "whole_run_fixture.h"
#include "zandor/driver/engine_main.h"

namespace zandor::driver {
namespace {

namespace fs = std::filesystem;

using UnappliedInputRun = WholeRun;

TEST_F(UnappliedInputRun, NoLoadCaseIsSaidOnScreenAndReport) {
  struct Case {
    const char* what;
    const char* first_line;  // replaces " 1 U=0 N=11" of the single pile
  };
  const Case cases[] = {
      {"count 0", " 0 U=0 N=11"},
      {"no count", " U=0 N=11"},
      {"count typed with a point", " 2.0 U=0 N=11"},
      {"count typed with an exponent", " 1E1 U=0 N=11"},
  };
  const std::string said = " no load case: input echo and model only";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = example("single_pile.in");
    replace(text, " 1 U=0 N=11", c.first_line);
    auto p = layer(text);
    EXPECT_EQ(run_engine(*p), 0);
    EXPECT_NE(console(*p).find(said), std::string::npos) << console(*p);
    const std::string report = read_file(dir_ / "m.out");
    EXPECT_NE(report.find(said), std::string::npos);
    // The echo and the model are there; no case was analysed.
    EXPECT_NE(report.find("INPUT FOR STRUCTURAL ANALYSIS"), std::string::npos);
    EXPECT_EQ(report.find("CONVERGED"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir_ / "m.NCV"));
  }
}

TEST_F(UnappliedInputRun, PilesAloneWithLoadLinesStopAndSayWhy) {
  // pier.in has a SOIL section, so IFLEX -5 stays the piles alone; its two
  // LOAD lines act on the pier, which -5 does not build. Today such a run
  // printed every pile force as 0 and ended with status 0.
  std::string text = example("pier.in");
  replace(text, " S=1 T=0 0.0 P=1", " S=-5 T=0 0.0 P=1");
  auto p = layer(text);
  EXPECT_EQ(run_engine(*p), 1);
  const std::string why = " *** ERROR - IFLEX -5 analyses the piles alone, without soil and without the";
  EXPECT_NE(console(*p).find(why), std::string::npos) << console(*p);
  const std::string report = read_file(dir_ / "m.out");
  EXPECT_NE(report.find(why), std::string::npos);
  EXPECT_NE(report.find("the     2 lines"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir_ / "m.NCV"));
}

TEST_F(UnappliedInputRun, IflexBelowMinusFiveStopsWithItsReasonInTheReport) {
  std::string text = example("pier.in");
  replace(text, " S=1 T=0 0.0 P=1", " S=-6 T=0 0.0 P=1");
  auto p = layer(text);
  EXPECT_EQ(run_engine(*p), 1);
  const std::string why = " *** ERROR - IFLEX (S= of the second CONTROL line) was given as          -6";
  EXPECT_NE(console(*p).find("IFLEX ERROR"), std::string::npos);
  EXPECT_NE(console(*p).find(why), std::string::npos);
  EXPECT_NE(read_file(dir_ / "m.out").find(why), std::string::npos);
}

TEST_F(UnappliedInputRun, TipCodeOutOfRangeIsSaidAndTakenAsNoSpring) {
  // The pier in soil; ITIP 3 and -1 put no spring at the tips, as 0.
  for (const char* code : {"3", "-1"}) {
    SCOPED_TRACE(code);
    std::string text = example("pier.in");
    replace(text, " S=1 T=0 0.0 P=1", std::string(" S=1 T=") + code + " 0.0 P=1");
    auto p = layer(text);
    EXPECT_EQ(run_engine(*p), 0);
    const std::string warning = std::string("*** Warning - ITIP was given as ") +
                                (code[0] == '-' ? "    -1" : "     3") + " which is not valid (0, 1 or 2).";
    EXPECT_NE(console(*p).find(warning), std::string::npos) << console(*p);
    const std::string report = read_file(dir_ / "m.out");
    EXPECT_NE(report.find(warning), std::string::npos);
  }
}

// PILE P= scales the capacity of the top sub-element of a divided free
// length: it acts only on nonlinear piles (NLOPT 2) whose heads stand above
// the ground on more than one sub-element. Elsewhere the run says it
// changes nothing; with pinned heads it says that it fixes them; above 1 it
// is refused. input_echo.in: NLOPT 2, two segments, heads at the ground.
TEST_F(UnappliedInputRun, PartialFixityIsSaidWhereItActsOnNothingOrFixesTheHeads) {
  const std::string none = " *** Warning - The partial fixity factor P= 0.50000 changes nothing in this run";
  const std::string fixed = " with pinned pile heads (H=0): the factor needs fixed heads, KFIX is set to 1";
  const std::string refused = " *** ERROR - The partial fixity factor P= of the PILE section is";
  struct Case {
    const char* what;
    const char* header;  // replaces " G=2"
    const char* line;    // replaces " F=0 H=1"
    const char* nlopt;   // replaces "P=2  : IFLEX"
    int status;
    bool says_none, says_fixed, says_refused;
  };
  const Case cases[] = {
      {"heads at the ground", " G=2 P=0.5", " F=0 H=1", "P=2  : IFLEX", 0, true, false, false},
      {"nonlinear, divided free length", " G=2 P=0.5", " F=60 H=1 S=5", "P=2  : IFLEX", 0, false, false, false},
      {"one free-length sub-element", " G=2 P=0.5", " F=60 H=1 S=1", "P=2  : IFLEX", 0, true, false, false},
      {"linear with diagrams", " G=2 P=0.5", " F=60 H=1 S=5", "P=3  : IFLEX", 0, true, false, false},
      {"pinned heads", " G=2 P=0.5", " F=60 H=0 S=5", "P=2  : IFLEX", 0, false, true, false},
      {"above 1", " G=2 P=1.5", " F=60 H=1 S=5", "P=2  : IFLEX", 1, false, false, true},
      {"1 is full fixity", " G=2 P=1", " F=0 H=1", "P=2  : IFLEX", 0, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = example("input_echo.in");
    replace(text, "\n G=2\n", std::string("\n") + c.header + "\n");
    replace(text, "\n F=0 H=1\n", std::string("\n") + c.line + "\n");
    replace(text, "P=2  : IFLEX", c.nlopt);
    auto p = layer(text);
    EXPECT_EQ(run_engine(*p), c.status);
    const std::string report = read_file(dir_ / "m.out");
    EXPECT_EQ(report.find(none) != std::string::npos, c.says_none);
    EXPECT_EQ(report.find(fixed) != std::string::npos, c.says_fixed);
    EXPECT_EQ(console(*p).find(refused) != std::string::npos, c.says_refused);
    if (c.says_fixed) {
      EXPECT_NE(report.find("KFIX =     1"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace zandor::driver
