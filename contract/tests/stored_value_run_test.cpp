// A value of the input file that no 4-byte real holds: the engine stops
// naming the key, its section, the value and the line (status 1), and
// Retrieve refuses the same file in the same words, in every units option;
// in the mixed English form a length of feet that passes the largest
// 4-byte real once taken to inches is refused too.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "example_run.h"
#include "gen_script.h"
#include "zandor/common/testing/test_paths.h"
#include "zandor/pre_model/testing/retrieve_fixture.h"

namespace zandor::testing {
namespace {

namespace fs = std::filesystem;

// pier.in with its CONTROL units line and one line replaced.
std::string pier_with(const std::string& units, const std::string& from, const std::string& to) {
  std::string t = example_text("pier.in");
  for (const auto& [a, b] : {std::pair<std::string, std::string>{" 2 U=0 N=17", " 2 " + units + " N=17"}, {from, to}}) {
    const auto at = t.find(a);
    EXPECT_NE(at, std::string::npos) << a;
    if (at != std::string::npos) t.replace(at, a.size(), b);
  }
  return t;
}

TEST(StoredValueRun, AValueNoFourByteRealHoldsStopsTheEngineAndRetrieveInTheSameWords) {
  const struct {
    const char* what;
    std::string units, from, to;
    const char* first;  // the stop's first line after its lead
    const char* line;   // the input line it names
    bool in_feet = false;  // only once taken from feet to inches
  } cases[] = {
      {"cap E= in kips and inches", "U=0", " E=3600 U=0.2 T=48", " E=3.5E38 U=0.2 T=48",
       "E= 3.5E+38 in the CAP section is too large", "Input line:  E=3.5E38 U=0.2 T=48"},
      {"cap E= in kN and metres", "U=1", " E=3600 U=0.2 T=48", " E=3.5E38 U=0.2 T=48",
       "E= 3.5E+38 in the CAP section is too large", "Input line:  E=3.5E38 U=0.2 T=48"},
      {"cap E= in kN and millimetres", "U=2", " E=3600 U=0.2 T=48", " E=-1E39 U=0.2 T=48",
       "E= -1E+39 in the CAP section is too large", "Input line:  E=-1E39 U=0.2 T=48"},
      {"cap E= in kips and feet", "U=3", " E=3600 U=0.2 T=48", " E=3.5E38 U=0.2 T=48",
       "E= 3.5E+38 in the CAP section is too large", "Input line:  E=3.5E38 U=0.2 T=48"},
      {"a soil layer's thickness in feet, inches past it", "U=0 V=1", " 0.3 0.01 600 1 2 1",
       " 0.3 0.01 3E37 1 2 1", "A positional value 3E+37 in the SOIL section is too large",
       "Input line:  35 0.09 0.0000723 0 0 0 5 0.3 0.01 3E37 1 2 1 0 0 0 0 0 0 E=0 -600 B=-600", true},
      {"a pile length as an expression", "U=0", " K=1 L=480 E=4000", " K=1 L=1E20*1E20 E=4000",
       "L= 1E+40 in the PILE section is too large", "Input line:  K=1 L=1E20*1E20 E=4000 I=16286 J=32572 G=1700 A=452 D=24"},
      {"the tolerance, in the section searched as CONTRO", "U=0", " I=40 T=0.01", " I=40 T=1E39",
       "T= 1E+39 in the CONTROL section is too large", "Input line:  I=40 T=1E39"},
      {"a load in kN and metres", "U=1", " 19 24 5 L=2 F=20 0 0 0 0 0", " 19 24 5 L=2 F=20 0 5E38 0 0 0",
       "F= 5E+38 in the LOAD section is too large", "Input line:  19 24 5 L=2 F=20 0 5E38 0 0 0"},
  };
  const fs::path root = test_temp_path("stored_value_run");
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = pier_with(c.units, c.from, c.to);
    const fs::path dir = root / std::to_string(++number);
    EXPECT_EQ(run_model(dir, text), 1);
    const std::string report = read_file(dir / "m.out");
    EXPECT_NE(report.find(std::string(" *** ERROR - ") + c.first + "\n"), std::string::npos) << report.substr(0, 2000);
    EXPECT_NE(report.find(std::string(" ") + c.line + "\n"), std::string::npos) << report.substr(0, 2000);
    // Why it is too large, the line between: in the report and in the box.
    const std::string why = c.in_feet ? "Taken from feet to inches it passes 3.40282E+38, the largest 4-byte real"
                                      : "It passes 3.40282E+38, the largest 4-byte real";
    EXPECT_NE(report.find(" " + why + "\n"), std::string::npos) << report.substr(0, 2000);
    EXPECT_EQ(report.find("Infinity"), std::string::npos);
    const auto r = pre_model::testing::retrieve_text(text);
    ASSERT_FALSE(r->outcome.ok);
    const std::string section = std::string(c.first).substr(std::string(c.first).find(" in the ") + 8);
    EXPECT_EQ(r->outcome.failure.first, section.substr(0, section.find(' ')) + ": " + c.first);
    EXPECT_EQ(r->outcome.failure.second, why + "\n" + c.line + " - nothing retrieved");
  }
  if (!HasFailure()) fs::remove_all(root);
}

// A confined round section whose f'c is near 0 under a real spiral: the
// confined strength's formula is past its range (the run printed NaN and
// ended with status 2); the engine stops naming f'c, the pressure and the
// section. A concrete of 4 ksi under the same spiral runs.
TEST(ConfinedConcreteRun, AStrengthFarBelowItsConfiningPressureStopsNamingItsSection) {
  const fs::path root = test_temp_path("confined_concrete_run");
  const struct {
    const char* fc;
    int status;
  } cases[] = {{"1E-9", 1}, {"0.01", 1}, {"4", 0}};
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fc);
    std::string text = example_text("input_echo.in");
    text.replace(text.find("C=4,3605"), 8, std::string("C=") + c.fc + ",3605");
    const fs::path dir = root / std::to_string(++number);
    EXPECT_EQ(run_model(dir, text), c.status);
    const std::string report = read_file(dir / "m.out");
    EXPECT_EQ(report.find("NaN"), std::string::npos);
    if (c.status == 0) continue;
    const auto at = report.find(" *** ERROR - THE CONCRETE STRENGTH FPC =");
    ASSERT_NE(at, std::string::npos) << report.substr(report.size() > 2000 ? report.size() - 2000 : 0);
    EXPECT_NE(report.find("IS CONFINED BY A LATERAL PRESSURE FL =  0.2652E+00", at), std::string::npos);
    EXPECT_NE(report.find("In the cross section of pile segment   1 (PILE section)", at), std::string::npos);
  }
  if (!HasFailure()) fs::remove_all(root);
}

}  // namespace
}  // namespace zandor::testing
