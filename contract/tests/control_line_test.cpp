// The first CONTROL line read by the pre-processor's Retrieve and by the
// engine: the load-case count and the solver choice stand without a key,
// before, between or after the keyed values, and both programs must take the
// same values from the same line; a Retrieve and a Save keep them.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>

#include "zandor/pre_model/testing/retrieve_fixture.h"
#include "zandor/common/run_stop.h"
#include "zandor/common/testing/reader_testing.h"
#include "zandor/common/testing/report_testing.h"
#include "zandor/driver/run_control_input.h"
#include "zandor/pre_model/input_reader.h"

namespace zandor::pre_model {
namespace {

// With a LOAD section of no line, which the run asks for where it has
// cases to load.
std::string file_with(const std::string& control1) {
  return "PROBLEM\nT\nU\n:\nCONTROL\n" + control1 + "\nS= 0 P= 1\nI= 20\n:\nPILE\nNSEG= 1\n" +
         "L= 600. E= 3600. I= 1. 1. J= 1. A= 1. D= 24. K= 1\nE= 0\n1 1\n1.\n1.\n:\nLOAD\n0\n";
}

model::RunBlocks engine_control(const std::string& text) {
  std::istringstream in(text);
  CapturedIo io;
  model::RunBlocks b;
  EXPECT_NO_THROW(driver::read_run_control(deck::read_run_control_deck(in), io.sink, b)) << io.screen.str();
  return b;
}

TEST(ControlLine, BothProgramsReadTheUnkeyedCountsWhereverTheyStand) {
  // The expected values are read off each line by hand.
  const struct {
    const char* line;
    int numlc, solver, units;
  } cases[] = {
      {"3 U= 1 S= 0", 3, 0, 1},
      {"U= 1 S= 0 3", 3, 0, 1},
      {"U= 2 7 S= 0", 7, 0, 2},
      {"U=1,S=0,5,1", 5, 1, 1},
      {"U= 1 N= 9 3 1", 3, 1, 1},
      {"  V= 0.5   U=2   12", 12, 0, 2},
      {"U= 1 S= 0", 0, 0, 1},
      {"4 2", 4, 2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string text = file_with(c.line);

    const model::RunBlocks b = engine_control(text);
    EXPECT_EQ(b.run.numlc, c.numlc);
    EXPECT_EQ(b.run.solver_choice, c.solver);
    EXPECT_EQ(static_cast<int>(b.control.units), c.units);

    auto r = testing::retrieve_text(text);
    ASSERT_TRUE(r->outcome.ok) << r->outcome.failure.first << " / " << r->outcome.failure.second;
    EXPECT_EQ(r->model().control.load_cases, c.numlc);
    EXPECT_EQ(static_cast<int>(r->model().control.units_code), c.units);
    // Saved again, the line gives the engine what the original gave it.
    const std::string saved = testing::save_text(r->model(), UnitForm::kips_inches);
    const model::RunBlocks again = engine_control(saved);
    EXPECT_EQ(again.run.numlc, c.numlc) << saved;
    EXPECT_EQ(again.run.solver_choice, c.solver) << saved;
    EXPECT_EQ(again.run.nodes_per_pile, b.run.nodes_per_pile) << saved;
    EXPECT_EQ(static_cast<int>(again.control.units), c.units);
  }
}

// The iteration limit I= of the third line: a value of 0 or less, or one the
// reader cannot take as a whole number (2.0 and 1E1 read as 0, with a
// warning), runs with 20. Retrieve keeps what the run takes and Save writes
// it, so that the saved file says the limit its run uses.
TEST(ControlLine, SaveWritesTheIterationLimitTheRunUses) {
  const struct {
    const char* line;
    int maxitn;  // by hand: the value typed when it is a whole number above 0, else 20
  } cases[] = {
      {"I= 40", 40}, {"I= 0", 20}, {"I= -3", 20}, {"I= 2.0", 20}, {"I= 1E1", 20}, {"T= 0.5", 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::string text = file_with("1 U= 0");
    text.replace(text.find("I= 20\n"), 6, std::string(c.line) + "\n");
    EXPECT_EQ(engine_control(text).analysis.maxitn, c.maxitn);
    auto r = testing::retrieve_text(text);
    ASSERT_TRUE(r->outcome.ok) << r->outcome.failure.first << " / " << r->outcome.failure.second;
    const std::string saved = testing::save_text(r->model(), UnitForm::kips_inches);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(saved, m, std::regex(R"(\n *I= *(-?\d+))"))) << saved;
    EXPECT_EQ(std::stoi(m[1].str()), c.maxitn) << saved;
  }
}

// The stiffness-run flag S= of the first line: 0 and 1 are the only runs
// there are. Any other whole number stops the run and is refused by
// Retrieve in the same words (the run once read the structure of such a
// file as a stiffness run's and built its load cases as an ordinary run's);
// a value the reader cannot take as a whole number is read as 0, with the
// reader's warning, by both, and Save writes the flag the run used.
TEST(ControlLine, OnlyAStiffnessRunFlagOfZeroOrOneRuns) {
  const char* const words = "The stiffness-run flag (S= of the first CONTROL line) was given as";
  const struct {
    const char* line;
    int flag;  // by hand: the value typed when 0 or 1, 0 when not a whole number; -9 for a stop
  } cases[] = {
      {"1 U= 0", 0},       {"1 U= 0 S= 0", 0},   {"1 U= 0 S= 1", 1},     {"1 U= 0 S= 2", -9},
      {"1 U= 0 S= -1", -9}, {"1 U= 0 S= 99999", -9}, {"1 U= 0 S= 0.5", 0}, {"1 U= 0 S= 1E30", 0},
      {"1 U= 0 S= NaN", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string text = file_with(c.line);
    auto r = testing::retrieve_text(text);
    std::istringstream in(text);
    CapturedIo io;
    model::RunBlocks b;
    if (c.flag < 0) {
      EXPECT_THROW(driver::read_run_control(deck::read_run_control_deck(in), io.sink, b), RunStop);
      EXPECT_NE(io.report_text.str().find(words), std::string::npos) << io.report_text.str();
      EXPECT_NE(io.report_text.str().find(" It must be 0 (no stiffness run) or 1 (foundation-stiffness run)"),
                std::string::npos);
      ASSERT_FALSE(r->outcome.ok);
      EXPECT_EQ(r->outcome.failure.first.find(std::string("CONTROL: ") + words), 0u) << r->outcome.failure.first;
      continue;
    }
    EXPECT_NO_THROW(driver::read_run_control(deck::read_run_control_deck(in), io.sink, b)) << io.screen.str();
    EXPECT_EQ(b.run.stiffness_run, c.flag);
    ASSERT_TRUE(r->outcome.ok) << r->outcome.failure.first << " / " << r->outcome.failure.second;
    EXPECT_EQ(r->model().counts.stiffness_mode, c.flag);
    const std::string saved = testing::save_text(r->model(), UnitForm::kips_inches);
    EXPECT_EQ(engine_control(saved).run.stiffness_run, c.flag) << saved;
  }
}

}  // namespace
}  // namespace zandor::pre_model
