// Files just inside a limit the run stops at: the engine runs them to the
// end and Retrieve takes them. (Their neighbours just outside are rows of
// RetrieveSave.AValueTheEngineStopsOnIsRefusedByRetrieve.)
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "example_run.h"
#include "gen_script.h"
#include "socket_rock_file.h"
#include "zandor/common/testing/test_paths.h"
#include "zandor/pre_model/testing/retrieve_fixture.h"

namespace zandor::testing {
namespace {

namespace fs = std::filesystem;

std::string before_cap(const std::string& text) { return text.substr(0, text.find("CAP\n")); }
std::string from_cap(const std::string& text) { return text.substr(text.find("CAP\n")); }
std::string without_loads(std::string text) {
  const auto at = text.find("LOAD\n");
  if (at != std::string::npos) text.erase(at, text.find("\n 0\n", at) + 4 - at);
  return text;
}

TEST(RetrieveRunLimits, AFileJustInsideALimitRunsAndIsRetrieved) {
  const fs::path root = test_temp_path("retrieve_run_limits");
  const std::string four = replaced(example_text("four_piles_cap.in"), "STRUCT\n N=0\n", "");
  const std::string soil = " O=1 L=2\n A=90\n T=120 S=4 P=0,30,20 G=0.0001,0.0001\n T=120 S=2 P=0,34,20 G=0.0001,0.0001\n L=1\n";
  const std::string pier = example_text("pier.in");
  const std::string group = " A=1000 J=100000 I=80000 50000 E=4000 G=1700\n";
  const auto wall = [&](const std::string& line, const std::string& groups, const std::string& extra = "") {
    return before_cap(four) + "RETAIN\n N=1 H=240 S=100" + line + "\n" + groups + soil + extra + from_cap(four);
  };
  const auto mast = [&](const std::string& line, const std::string& groups, const char* arm_loads) {
    return before_cap(four) + "MAST\n N=1 C=3 H=120" + line + "\n" + groups + " LC=0.1\n LA=" + arm_loads + "\n" +
           from_cap(four);
  };
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"a wall's E of 1", wall("", " A=1000 J=100000 I=80000 50000 E=1 G=1700\n")},
      {"a wall's J of 0", wall("", " A=1000 J=0 I=80000 50000 E=4000 G=1700\n")},
      // A tapered member keeps the first group's moduli, and its area lies
      // strictly between the first group's and the top's.
      {"a tapered wall's top E of 0", wall(" T=3", group + " A=500 E=0\n")},
      {"a tapered wall's first A of 0", wall(" T=3", " A=0 J=100000 I=80000 50000 E=4000 G=1700\n A=500\n")},
      // An unused extra set (no extra member names it) and a mast without an
      // arm: no member takes the group.
      {"a wall's unused extra set of E 0", wall(" A=1,2", group + group + " E=0\n", " 1, 10 M=3\n")},
      {"a mast arm's E of 0 without an arm", mast(" W=0", group + " E=0\n", "0")},
      // The pier's piles reaching the bottom of its one layer, 600 deep.
      {"a pile 600 long", replaced(pier, " K=1 L=480", " K=1 L=600")},
      {"a pile 600 long in metres", replaced(replaced(pier, " K=1 L=480", " K=1 L=600"), " 2 U=0 N=17", " 2 U=1 N=17")},
      {"a cap 120 below the ground", replaced(pier, " F=0 H=1", " E=-120 H=1")},
      // A smooth socket just inside its chart (Em/sigma_n 3980, qu/pa
      // 47.76), in each units option.
      {"a smooth socket's Em/sigma_n of 3980", socket_rock_file(0, false, 0.995)},
      {"a smooth socket's Em/sigma_n of 3980 in kN and m", socket_rock_file(1, false, 0.995)},
      {"a smooth socket's Em/sigma_n of 3980 in kN and mm", socket_rock_file(2, false, 0.995)},
      {"a smooth socket's Em/sigma_n of 3980 in kips and feet", socket_rock_file(3, false, 0.995)},
      {"a smooth socket's qu/pa of 47.76", socket_rock_file(0, true, 0.995)},
      {"a smooth socket's qu/pa of 47.76 in kips and feet", socket_rock_file(3, true, 0.995)},
      {"heads 120 above the ground, a pile 720 long", replaced(replaced(pier, " F=0 H=1", " F=120 H=1"), " K=1 L=480", " K=1 L=720")},
      // No LOAD section where the run asks for none: no case to run, the
      // piles alone (IFLEX -5 with its SOIL section), a wall or a mast that
      // loads itself (or nothing), a stiffness run and a column.
      {"a pier of no load case without a LOAD section", replaced(without_loads(pier), " 2 U=0 N=17", " 0 U=0 N=17")},
      {"the piles alone without a LOAD section", replaced(without_loads(pier), " S=1 T=0", " S=-5 T=0")},
      {"a sound wall of no wind without a LOAD section",
       without_loads(before_cap(four) + "SOUND\n N=1 C=3 H=120 S=100\n" + group + " L=0\n" + from_cap(four))},
      {"a retaining wall without a LOAD section", without_loads(wall("", group))},
      {"a mast without a LOAD section", without_loads(mast(" W=60", group + group, "0.2"))},
      {"a stiffness run without a LOAD section", without_loads(example_text("verification/stiffness_group_2x2.in"))},
      {"a column", example_text("nonlinear_column.in")},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = root / std::to_string(++number);
    EXPECT_EQ(run_model(dir, c.text), 0) << c.text << read_file(dir / "m.out");
    const auto retrieved = pre_model::testing::retrieve_text(c.text);
    EXPECT_TRUE(retrieved->outcome.ok) << retrieved->outcome.failure.first << "\n"
                                       << retrieved->outcome.failure.second << "\n" << c.text;
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace zandor::testing
