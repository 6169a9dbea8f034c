// Every kind of structure made from New in Zandor_gen itself (headless, on a
// script of the gestures a user makes) and saved is a file the engine runs
// to the end: the engine's exit status 0 and every load case analysed. The
// same file retrieved again shows no notice that the model has no loads
// when its loads are a wall's or a mast's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "example_run.h"
#include "gen_script.h"
#include "zandor/common/closing_records.h"
#include "zandor/common/testing/test_paths.h"
#include "zandor/pre_model/testing/retrieve_fixture.h"

namespace zandor::testing {
namespace {

namespace fs = std::filesystem;

// New: a 3 x 3 group at spacing 10, piles 40 long, a cap 4 thick.
void new_group(GenScript& s) {
  s.main(2).at(300.0f, 300.0f);
  s.form(4, {{1, "3"}, {2, "3"}, {3, "10"}, {4, "10"}});
  s.form(1, {{1, "40"}});
  s.form(4, {{1, "4"}});
  s.dismiss();
}

// Piles: linear, round, 12 across (I = pi 12^4 / 64, A = pi 12^2 / 4);
// Soil: one sand layer from 0 to -40 with its lateral and axial (driven
// pile) values, and a tip on a drilled shaft in sand.
void piles_and_soil(GenScript& s, bool py_multipliers = false) {
  s.main(5).box(2, 12).box(6, 6).option(1, {"  Linear  ", "Non-linear", "Lin w/prop", "  Cancel  "});
  s.box(5, 6).pixel(227, 275);  // the segment, in its elevation view
  s.form(9, {{2, "4000"}, {3, "1018"}, {4, "1018"}, {5, "2036"}, {6, "113.1"}, {7, "12"}, {9, "1"}});
  s.box(1, 6).box(1, 12);
  if (py_multipliers) {
    // p-y multipliers by row, the editor left at once: those it proposes.
    s.main(6).choose(1, 4, 16, true).choose(3, 3, 16);
  } else {
    s.main(6).choose(2, 4, 16, true);  // p-y multipliers all 1.0
  }
  s.box(7, 12).dismiss();            // Add Layer
  s.form(2, {{2, "-40"}});
  s.choose(3, 12, 20).form(3, {{1, "30"}, {2, "0.09"}, {3, "0.0000723"}});  // sand: phi, k, gamma
  s.choose(6, 12, 20).form(3, {{1, "3"}, {2, "0.3"}, {3, "0.005"}});        // G, Nu, tau f
  s.choose(12, 12, 20);
  s.box(4, 12).choose(1, 4, 14, true).choose(2, 5, 21, true).form(1, {{1, "12"}});  // tip, N = 12
  s.box(1, 12);
}

// Loads: a new load case, and on a model view a node's load of 10 in X and
// -100 in Z when a pick is given.
void new_load_case(GenScript& s, int pick_x = -1, int pick_y = -1, const std::string& x = "10") {
  s.main(9).box(6, 7).answer(3, 5);
  if (pick_x >= 0) s.pixel(pick_x, pick_y).form(6, {{1, x}, {3, "-100"}});
  s.box(1, 7);
}

const std::initializer_list<std::string> linear_types{"  Linear  ", "Non-linear", "Lin w/prop"};
const std::initializer_list<std::string> kinds{"   Cancel   ", "    Pier    ", " High Mast  ", "Retain. Wall",
                                               "Sound  Wall "};
// Linear members: I 1000 about both axes, J 2000, A 144.
const std::initializer_list<std::pair<int, std::string>> member{{1, "1000"}, {2, "1000"}, {3, "2000"}, {4, "144"}};

void cap_only(GenScript& s) {
  piles_and_soil(s);
  new_load_case(s, 130, 100);  // a pile head
}

// The same under p-y multipliers by row (soil option 0), its pile head
// loaded by 1 in X. (Under 10 in X alone the run ends with the case not
// converged, as it did before the multipliers were counted from the grid.)
void cap_only_py_multipliers(GenScript& s) {
  piles_and_soil(s, true);
  new_load_case(s, 130, 100, "1");
}

void pier(GenScript& s) {
  piles_and_soil(s);
  s.main(8).option(2, kinds);
  s.box(2, 14).on_plot().form(8, {{1, "2"}, {2, "10"}, {3, "20"}, {4, "0"}});  // 2 columns 10 apart, 20 high
  s.box(4, 14).option(1, linear_types).form(6, member);
  s.box(5, 14).form(6);  // beam as the column
  s.box(1, 14);
  new_load_case(s, 203, 218);
}

void retaining_wall(GenScript& s) {
  piles_and_soil(s);
  new_load_case(s);
  s.main(8).option(4, kinds);
  // 20 high, 10 wide (its nodes are set by its soil layers: no count asked)
  s.box(2, 11).on_plot().form(2, {{1, "20"}, {2, "10"}});
  s.box(4, 11).option(1, linear_types).form(6, member);
  // Soil Layers: one 20 thick of sand (phi 30, wall friction 20, weights),
  // at rest against a vertical wall.
  s.box(5, 11).dismiss();
  s.option(1, {"Thickness     ", "Prop. or Press", "Properties    ", "Done          "}).keys("20");
  s.option(3, {"Thickness     ", "Prop. or Press", "Properties    ", "Done          "});
  s.form(6, {{2, "30"}, {3, "20"}, {4, "0.0000723"}, {5, "0.0000723"}, {6, "1"}});
  s.option(4, {"Thickness     ", "Prop. or Press", "Properties    ", "Done          "});
  s.box(4, 5).form(9, {{1, "1"}, {2, "90"}});
  s.box(5, 5);
  s.box(10, 11).form(1, {{1, "1"}});  // the soil load in case 1
  s.box(1, 11);
}

void sound_wall(GenScript& s) {
  piles_and_soil(s);
  new_load_case(s);
  s.main(8).option(5, kinds);
  s.box(2, 10).on_plot().form(3, {{1, "20"}, {2, "10"}});
  s.box(4, 10).option(1, linear_types).form(6, member);
  s.box(9, 10).form(1, {{1, "0.0001"}});  // wind pressure in case 1
  s.box(1, 10);
}

void high_mast(GenScript& s) {
  piles_and_soil(s);
  new_load_case(s);
  s.main(8).option(3, kinds);
  s.box(2, 11).on_plot().form(4, {{1, "60"}, {2, "10"}});  // 60 high, arm 10
  s.box(4, 11).option(1, linear_types).form(6, member);
  s.box(5, 11).form(6);  // arm as the mast
  s.box(10, 11).form(1, {{1, "0.01"}}).form(1, {{1, "0.01"}});  // wind on mast and arm
  s.box(1, 11);
}

// Column: 240 long, a round section as proposed (10 across, its
// reinforcement never opened) with the standard curves as proposed, fixed
// at the bottom and free at the top; its top is loaded below the plain
// section's cracking moment (0.1 across, 10 along it).
void column(GenScript& s) {
  s.main(18).answer(1, 2);
  const toolkit::ScreenLayout& l = s.layout();
  s.at(0.5f * l.menu_left, 0.55f * l.screen_height);  // the introduction
  s.form(1, {{1, "240"}});
  s.box(2, 7).box(2, 5).option(2, {"Square/Rect", "   Round   ", "  H-Pile   "}).form(3);
  s.box(4, 5).option(2, {"Custom  ", "Standard"}).form(10);
  s.box(1, 4).box(1, 5);  // the concrete curve shown, then back
  s.box(3, 7).box(2, 2);
  s.form(6);
  s.form(6, {{1, "1e10"}, {2, "1e10"}, {3, "1e10"}, {4, "1e12"}, {5, "1e12"}, {6, "1e12"}});
  s.box(1, 2);
  s.box(4, 7).box(3, 4).answer(3, 5).box(2, 4);
  s.form(6, {{1, "0.1"}, {3, "-10"}});
  s.form(6);
  s.box(1, 4).box(1, 7);
}

struct Kind {
  const char* name;
  std::function<void(GenScript&)> build;
};

class NewStructureRun : public ::testing::TestWithParam<Kind> {};

TEST_P(NewStructureRun, SavedFileRunsToTheEnd) {
  const Kind& kind = GetParam();
  const fs::path dir = test_temp_path(std::string("new_") + kind.name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  GenScript s;
  new_group(s);
  kind.build(s);
  s.main(4).answer(2, 2).keys(std::string("New ") + kind.name).answer(2, 2).keys("kips, inches").file("m.in");
  s.main(1);
  ASSERT_EQ(run_gen_script(dir, s.text()), 0) << read_file(dir / "session.log");
  const std::string saved = read_file(dir / "m.in");
  ASSERT_FALSE(saved.empty()) << read_file(dir / "session.log");

  const auto r = pre_model::testing::retrieve_text(saved);
  ASSERT_TRUE(r->outcome.ok);
  EXPECT_EQ(r->notices.boxes, std::vector<std::string>{}) << saved;
  const pre_model::PreModel& m = r->model();
  EXPECT_TRUE(m.load_list.count() > 0 || m.arrays.prld(0, 0) != 0.0f || m.arrays.prld(0, 1) != 0.0f) << saved;

  const fs::path run = dir / "run";
  EXPECT_EQ(run_model(run, saved), 0) << saved << read_file(run / "m.out");
  const auto closing = read_closing_file(run / "m.NCV");
  ASSERT_TRUE(closing.has_value()) << read_file(run / "m.out");
  EXPECT_EQ(closing->load_cases, 1);
  EXPECT_EQ(closing->unconverged_case, 0);
  if (!HasFailure()) fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(EachKind, NewStructureRun,
                         ::testing::Values(Kind{"cap_only", cap_only}, Kind{"cap_only_py_multipliers", cap_only_py_multipliers},
                                           Kind{"pier", pier},
                                           Kind{"retaining_wall", retaining_wall}, Kind{"sound_wall", sound_wall},
                                           Kind{"high_mast", high_mast}, Kind{"column", column}),
                         [](const ::testing::TestParamInfo<Kind>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace zandor::testing
