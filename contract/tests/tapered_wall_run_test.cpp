// A tapered retaining wall saved by the pre-processor and run by the engine
// end to end: its wall line without N= still stands a stem on the cap, and
// the two stem groups and the extra set it writes are read as the stem's
// base and top and the extra member's own set.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "gen_script.h"
#include "zandor/pre_model/testing/recording_notices.h"
#include "zandor/pre_model/testing/retrieve_fixture.h"
#include "zandor/common/testing/test_paths.h"
#include "zandor/driver/engine_main.h"
#include "zandor/platform/headless.h"
#include "zandor/pre_model/gen_struct.h"
#include "zandor/pre_model/input_reader.h"
#include "zandor/pre_model/save_input_file.h"

namespace zandor::pre_model {
namespace {

namespace fs = std::filesystem;
using testing::RecordingNotices;

TEST(TaperedWallRun, PreProcessorsTaperedWallRunsWithItsExtraSet) {
  // Four piles under a wall whose stem has two layers of 2 and 3 members
  // (five, whatever the taper's three steps say) and one extra member on the
  // first extra set, group 4 after the stem's base and top. Retrieved, saved
  // and run: the stem takes sets 2 to 6 and the extra member set 7.
  std::string text = zandor::testing::read_file(fs::path(ZANDOR_SOURCE_DIR) / "examples" / "four_piles_cap.in");
  text = text.substr(0, text.find("STRUCT")) +
         "RETAIN\n N=1 H=120 S=100 A=1 1 T=3\n"
         " A=1000 J=100000 I=80000 50000 E=4000 G=1700\n"
         " A=400 J=100000 I=20000 10000 E=4000 G=1700\n"
         " A=50 J=500 I=500 500 E=4000 G=1700\n"
         " O=1 L=2\n A=90\n"
         " T=72 S=2 P=0 30 0 G=0.0001 0.0001\n"
         " T=48 S=3 P=0 30 0 G=0.0001 0.0001\n"
         " L=1\n 1 12 M=4\n"
         "CAP\n E=4000000 U=0.2 T=100\n 0\n";
  auto r = testing::retrieve_text(text);
  ASSERT_TRUE(r->outcome.ok) << r->outcome.failure.first << " / " << r->outcome.failure.second;
  PreModel& m = r->model();
  m.print[1] = 1;  // the property sets
  m.print[7] = 1;  // the member connectivity
  RecordingNotices notices;
  gen_struct(m, notices);
  ASSERT_TRUE(notices.boxes.empty()) << notices.boxes.front();
  std::array<int, 2> rows = r->outcome.py_multiplier_row_counts;
  const ComposedFile file = compose_input_file(m, rows, UnitForm::kips_inches, notices);
  ASSERT_TRUE(file.outcome.ok) << file.outcome.first;
  ASSERT_NE(file.text.find("1, 12 M= 4\n"), std::string::npos) << file.text;

  const fs::path dir = test_temp_path("zandor_tapered_wall_run");
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "m.in", std::ios::binary) << file.text;
  platform::HeadlessOptions o;
  o.arguments = {"zandor", "i:" + (dir / "m.in").string(), "o:" + (dir / "m.out").string()};
  o.unattended = true;
  o.start_time = platform::LocalDateTime{2026, 3, 7, 9, 5, 0, 0};
  platform::HeadlessPlatform p(o);
  const int status = driver::run_engine(p);
  const std::string out = zandor::testing::read_file(dir / "m.out");
  fs::remove_all(dir);
  EXPECT_EQ(status, 0) << file.text << out;
  EXPECT_NE(out.find(" *** WARNING - Pier Columns and Cap are linear ***\n"), std::string::npos);
  EXPECT_NE(out.find(" NUMBER OF ELEMENTS PER COLUMN           =          5\n"), std::string::npos);
  EXPECT_NE(out.find(" The column is tapered.  The next   5 properties are\n"), std::string::npos);
  EXPECT_NE(out.find("   1   12    0      7\n"), std::string::npos) << out;
}

}  // namespace
}  // namespace zandor::pre_model
