// The first CONTROL line read by the pre-processor's Retrieve and by the
// engine: the load-case count and the solver choice stand without a key,
// before, between or after the keyed values, and both programs must take the
// same values from the same line.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "retrieve_fixture.h"
#include "zandor/common/reader_testing.h"
#include "zandor/common/report_testing.h"
#include "zandor/driver/run_control_input.h"
#include "zandor/pre_model/input_reader.h"

namespace zandor::pre_model {
namespace {

std::string file_with(const std::string& control1) {
  return "PROBLEM\nT\nU\n:\nCONTROL\n" + control1 + "\nS= 0 P= 1\nI= 20\n:\nPILE\nNSEG= 1\n" +
         "L= 600. E= 3600. I= 1. 1. J= 1. A= 1. D= 24. K= 1\nE= 0\n1 1\n1.\n1.\n:\n";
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

    std::istringstream in(text);
    CapturedIo io;
    SinkEcho echo(io.sink);
    FreeFormatReader reader(in, echo);
    model::RunBlocks b;
    ASSERT_NO_THROW(driver::read_run_control(reader, io.sink, b));
    EXPECT_EQ(b.run.numlc, c.numlc);
    EXPECT_EQ(b.run.solver_choice, c.solver);
    EXPECT_EQ(static_cast<int>(b.control.units), c.units);

    auto r = testing::retrieve_text(text);
    ASSERT_TRUE(r->outcome.ok) << r->outcome.failure.first << " / " << r->outcome.failure.second;
    EXPECT_EQ(r->model().control.load_cases, c.numlc);
    EXPECT_EQ(r->model().control.units_code, c.units);
    // The pre-processor keeps no solver choice: a given one is listed as unplaced.
    const auto& unplaced = r->outcome.unplaced_keys;
    EXPECT_EQ(std::count(unplaced.begin(), unplaced.end(), "CONTROL solver choice"), c.solver != 0 ? 1 : 0);
  }
}

}  // namespace
}  // namespace zandor::pre_model
