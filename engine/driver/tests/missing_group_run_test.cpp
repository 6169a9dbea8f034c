// A property group missing before the next section: the section's header
// stands where the group's line is expected. Read as the group, the header
// (or, for a header the reader passes as a comment card, the line after it)
// would give the group another section's values; the run stops naming the
// group and the card.
#include <gtest/gtest.h>

#include <string>

#include "whole_run_fixture.h"
#include "zandor/driver/engine_main.h"

namespace zandor::driver {
namespace {

class MissingGroup : public WholeRun {};

TEST_F(MissingGroup, AHeaderInPlaceOfAGroupLineStops) {
  const std::string third_group = " A=1000 J=100000 I=80000 80000 E=4000 G=1700\nCAP\n";
  struct Case {
    const char* what;
    std::string from, to;
    const char* card;
  };
  const Case cases[] = {
      // CAP in column 1 reads as a comment card: the cap's line would be the group.
      {"CAP after the second group", third_group, "CAP\n", "CAP"},
      {"LOAD after the second group", third_group + " E=3600 U=0.2 T=48\n 0\nLOAD\n",
       "LOAD\n", "LOAD"},
      {"an indented header", third_group, "  CAP\n", "CAP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = example("pier.in");
    if (std::string(c.what).starts_with("LOAD")) {
      // The cap moved before the structure, so that LOAD follows it.
      replace(text, "CAP\n E=3600 U=0.2 T=48\n 0\n", "");
      replace(text, "STRUCT\n", "CAP\n E=3600 U=0.2 T=48\n 0\nSTRUCT\n");
      replace(text, " A=1000 J=100000 I=80000 80000 E=4000 G=1700\nLOAD\n", c.to);
    } else {
      replace(text, c.from, c.to);
    }
    auto p = layer(text);
    const int status = run_engine(*p);
    const std::string shown = console(*p);
    EXPECT_EQ(status, 1) << shown;
    EXPECT_NE(shown.find("PROPERTY GROUP   3"), std::string::npos) << shown;
    EXPECT_NE(shown.find("SECTION HEADER " + std::string(c.card)), std::string::npos) << shown;
    EXPECT_FALSE(std::filesystem::exists(dir_ / "m.NCV"));
  }
}

}  // namespace
}  // namespace zandor::driver
