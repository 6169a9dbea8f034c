#include "zandor/driver/run_time_libraries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zandor/common/run_stop.h"

namespace zandor::driver {
namespace {

using model::SoilInteractionMode;

// The check at the start of a run: only a coupled soil mode with load cases
// to run loads LAPACK, and a library that cannot be loaded stops the run
// with a message naming it. The library is given by name here so that a
// missing one can be tried on a machine that has the engine's.
TEST(RunTimeLibraries, ACoupledRunStopsAtItsStartWhenLapackCannotBeLoaded) {
  const std::string absent = "libzandor-no-such-lapack.so.0";
  struct Case {
    const char* what;
    SoilInteractionMode mode;
    int load_cases;
    std::string library;
    const char* iflex;  // the IFLEX the stop names; null when the run goes on
  };
  const Case cases[] = {
      {"IFLEX -1 without the library", SoilInteractionMode::halfspace_linear, 3, absent, "-1"},
      {"IFLEX -2 without the library", SoilInteractionMode::halfspace_two_stage, 1, absent, "-2"},
      {"a library that holds no LAPACK", SoilInteractionMode::halfspace_linear, 1, "libm.so.6", "-1"},
      {"IFLEX -1 with the engine's library", SoilInteractionMode::halfspace_linear, 3, fem::lapack_library(), nullptr},
      {"IFLEX -1 without load cases inverts nothing", SoilInteractionMode::halfspace_linear, 0, absent, nullptr},
      {"p-y multipliers need no LAPACK", SoilInteractionMode::nonlinear_multipliers, 3, absent, nullptr},
      {"nor does a run without soil", SoilInteractionMode::no_soil, 3, absent, nullptr},
      {"nor IFLEX 1", SoilInteractionMode::nonlinear_no_multipliers, 3, absent, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DiagnosticSink sink;
    if (c.iflex == nullptr) {
      EXPECT_NO_THROW(require_run_time_libraries(sink, c.mode, c.load_cases, c.library));
      EXPECT_TRUE(sink.entries().empty());
      continue;
    }
    EXPECT_THROW(require_run_time_libraries(sink, c.mode, c.load_cases, c.library), RunStop);
    ASSERT_EQ(sink.entries().size(), 1u);
    const Diagnostic& d = sink.entries()[0];
    EXPECT_EQ(d.severity, Severity::stop);
    EXPECT_EQ(d.shown, Shown::screen_and_report);
    ASSERT_EQ(d.lines.size(), 7u);
    EXPECT_EQ(d.lines[0], "");
    EXPECT_EQ(d.lines[1], std::string(" *** ERROR - IFLEX = ") + c.iflex +
                              " couples the piles through the soil: the run needs LAPACK");
    EXPECT_EQ(d.lines[2], " from the shared library " + c.library + " (OpenBLAS), which cannot be loaded:");
    // The loader's own words, which name the library.
    EXPECT_TRUE(d.lines[3].starts_with(" " + c.library)) << d.lines[3];
    EXPECT_EQ(d.lines[4], " Install it (Debian package libopenblas0; scripts/setup.sh installs it),");
    EXPECT_EQ(d.lines[5], " or give an IFLEX other than -1 and -2");
    EXPECT_EQ(d.lines[6], "");
  }
}

}  // namespace
}  // namespace zandor::driver
