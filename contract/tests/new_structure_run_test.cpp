// Every kind of structure made from New in Zandor_gen itself (headless, on a
// script of the gestures a user makes) and saved is a file the engine runs
// to the end at the tolerance New proposes: the engine's exit status 0,
// every load case analysed and its supports carrying the load within the
// engine's check, in each units option. The same file retrieved again shows
// no notice that the model has no loads when its loads are a wall's or a
// mast's own. A group loaded past what its soil carries ends not converged.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "example_run.h"
#include "gen_script.h"
#include "zandor/common/closing_records.h"
#include "zandor/common/testing/test_paths.h"
#include "zandor/pre_model/testing/retrieve_fixture.h"

namespace zandor::testing {
namespace {

namespace fs = std::filesystem;

// The units option a model is made in (the three of Zandor_gen) and every
// typed value given in kips and inches converted to it exactly (1 kip =
// 4.4482216152605 kN, 1 in = 0.0254 m), so that each option builds the same
// structure.
struct Units {
  const char* name;
  int option;           // the Units box's choice: 1 kips-in, 2 kN-m, 3 kN-mm
  double force;         // one kip in the option's force unit
  double length;        // one inch in the option's length unit
  // A value of force^f length^l given in kips and inches.
  std::string v(double value, int f = 0, int l = 0) const {
    char text[40];
    std::snprintf(text, sizeof text, "%.7g", value * std::pow(force, f) * std::pow(length, l));
    return text;
  }
  std::string len(double inches) const { return v(inches, 0, 1); }
};
const Units kips_inches{"kips_in", 1, 1.0, 1.0};
const Units kn_metres{"kN_m", 2, 4.4482216152605, 0.0254};
const Units kn_millimetres{"kN_mm", 3, 4.4482216152605, 25.4};

// New: a 3 x 3 group at spacing 10, piles 40 long, a cap 4 thick. In a
// metric option a first New of one pile comes before: the units are chosen
// once a model exists, and the second New starts in them.
void new_group(GenScript& s, const Units& u) {
  if (u.option != 1) {
    s.main(2).at(300.0f, 300.0f);
    s.form(4, {{1, "1"}, {2, "1"}});
    s.form(1, {{1, u.len(40)}});
    s.dismiss();
    s.main(15).option(u.option, {"Eng. in/K   ", "Met. M/KN   ", "Met. mm/KN  "}).answer(1, 2);
    s.main(2).answer(1, 2).at(300.0f, 300.0f);
  } else {
    s.main(2).at(300.0f, 300.0f);
  }
  s.form(4, {{1, "3"}, {2, "3"}, {3, u.len(10)}, {4, u.len(10)}});
  s.form(1, {{1, u.len(40)}});
  s.form(4, {{1, u.len(4)}});
  s.dismiss();
}

// Piles: linear, round, 12 across (I = pi 12^4 / 64, A = pi 12^2 / 4);
// Soil: one sand layer from 0 to -40 with its lateral and axial (driven
// pile) values, and a tip on a drilled shaft in sand.
void piles_and_soil(GenScript& s, const Units& u, bool py_multipliers = false) {
  s.main(5).box(2, 12).box(6, 6).option(1, {"  Linear  ", "Non-linear", "Lin w/prop", "  Cancel  "});
  s.box(5, 6).pixel(227, 275);  // the segment, in its elevation view
  s.form(9, {{2, u.v(4000, 1, -2)}, {3, u.v(1018, 0, 4)}, {4, u.v(1018, 0, 4)}, {5, u.v(2036, 0, 4)},
             {6, u.v(113.1, 0, 2)}, {7, u.len(12)}, {9, "1"}});
  s.box(1, 6).box(1, 12);
  if (py_multipliers) {
    // p-y multipliers by row, the editor left at once: those it proposes.
    s.main(6).choose(1, 4, 16, true).choose(3, 3, 16);
  } else {
    s.main(6).choose(2, 4, 16, true);  // p-y multipliers all 1.0
  }
  s.box(7, 12).dismiss();            // Add Layer
  s.form(2, {{2, u.len(-40)}});
  s.choose(3, 12, 20).form(3, {{1, "30"}, {2, u.v(0.09, 1, -3)}, {3, u.v(0.0000723, 1, -3)}});  // phi, k, gamma
  s.choose(6, 12, 20).form(3, {{1, u.v(3, 1, -2)}, {2, "0.3"}, {3, u.v(0.005, 1, -2)}});        // G, Nu, tau f
  s.choose(12, 12, 20);
  s.box(4, 12).choose(1, 4, 14, true).choose(2, 5, 21, true).form(1, {{1, "12"}});  // tip, N = 12
  s.box(1, 12);
}

// Loads: a new load case, and on a model view a node's load of x in X and
// z in Z when a pick is given.
//
// What the group carries down: a pile's skin friction is at most tau max x
// perimeter x length = 0.005 x 37.7 x 40 = 7.5 kips, its tip (a drilled
// shaft in sand, N = 12) at most about 1.63 x 57.5 N kPa x 113.1 in^2 =
// 18 kips, the peak of its q-z curve, 15 % of the width down: 26 kips. A
// cap that stays plane gives a corner pile under a load P on its head
// P / 9 + 2 P 10 x 10 / (6 x 10^2) = 0.44 P: 30 kips leave it near 13,
// 100 kips would ask 44 of it.
void new_load_case(GenScript& s, const Units& u, int pick_x = -1, int pick_y = -1, double x = 10,
                   double z = -30) {
  s.main(9).box(6, 7).answer(3, 5);
  if (pick_x >= 0) s.pixel(pick_x, pick_y).form(6, {{1, u.v(x, 1)}, {3, u.v(z, 1)}});
  s.box(1, 7);
}

const std::initializer_list<std::string> linear_types{"  Linear  ", "Non-linear", "Lin w/prop"};
const std::initializer_list<std::string> kinds{"   Cancel   ", "    Pier    ", " High Mast  ", "Retain. Wall",
                                               "Sound  Wall "};
// Linear members: I 1000 about both axes, J 2000, A 144.
std::vector<std::pair<int, std::string>> member(const Units& u) {
  return {{1, u.v(1000, 0, 4)}, {2, u.v(1000, 0, 4)}, {3, u.v(2000, 0, 4)}, {4, u.v(144, 0, 2)}};
}

void cap_only(GenScript& s, const Units& u) {
  piles_and_soil(s, u);
  new_load_case(s, u, 130, 100);  // a pile head
}

// The same under p-y multipliers by row (soil option 0), its pile head
// loaded by 1 in X. (Under 10 in X alone the run ends with the case not
// converged, as it did before the multipliers were counted from the grid.)
void cap_only_py_multipliers(GenScript& s, const Units& u) {
  piles_and_soil(s, u, true);
  new_load_case(s, u, 130, 100, 1);
}

void pier(GenScript& s, const Units& u) {
  piles_and_soil(s, u);
  s.main(8).option(2, kinds);
  s.box(2, 14).on_plot().form(8, {{1, "2"}, {2, u.len(10)}, {3, u.len(20)}, {4, "0"}});  // 2 columns 10 apart, 20 high
  s.box(4, 14).option(1, linear_types).form(6, member(u));
  s.box(5, 14).form(6);  // beam as the column
  s.box(1, 14);
  new_load_case(s, u, 203, 218);
}

void retaining_wall(GenScript& s, const Units& u) {
  piles_and_soil(s, u);
  new_load_case(s, u);
  s.main(8).option(4, kinds);
  // 20 high, 10 wide (its nodes are set by its soil layers: no count asked)
  s.box(2, 11).on_plot().form(2, {{1, u.len(20)}, {2, u.len(10)}});
  s.box(4, 11).option(1, linear_types).form(6, member(u));
  // Soil Layers: one 20 thick of sand (phi 30, wall friction 20, weights),
  // at rest against a vertical wall.
  s.box(5, 11).dismiss();
  s.option(1, {"Thickness     ", "Prop. or Press", "Properties    ", "Done          "}).keys(u.len(20));
  s.option(3, {"Thickness     ", "Prop. or Press", "Properties    ", "Done          "});
  s.form(6, {{2, "30"}, {3, "20"}, {4, u.v(0.0000723, 1, -3)}, {5, u.v(0.0000723, 1, -3)}, {6, "1"}});
  s.option(4, {"Thickness     ", "Prop. or Press", "Properties    ", "Done          "});
  s.box(4, 5).form(9, {{1, "1"}, {2, "90"}});
  s.box(5, 5);
  s.box(10, 11).form(1, {{1, "1"}});  // the soil load in case 1
  s.box(1, 11);
}

void sound_wall(GenScript& s, const Units& u) {
  piles_and_soil(s, u);
  new_load_case(s, u);
  s.main(8).option(5, kinds);
  s.box(2, 10).on_plot().form(3, {{1, u.len(20)}, {2, u.len(10)}});
  s.box(4, 10).option(1, linear_types).form(6, member(u));
  s.box(9, 10).form(1, {{1, u.v(0.0001, 1, -2)}});  // wind pressure in case 1
  s.box(1, 10);
}

void high_mast(GenScript& s, const Units& u) {
  piles_and_soil(s, u);
  new_load_case(s, u);
  s.main(8).option(3, kinds);
  s.box(2, 11).on_plot().form(4, {{1, u.len(60)}, {2, u.len(10)}});  // 60 high, arm 10
  s.box(4, 11).option(1, linear_types).form(6, member(u));
  s.box(5, 11).form(6);  // arm as the mast
  s.box(10, 11).form(1, {{1, u.v(0.01, 1, -1)}}).form(1, {{1, u.v(0.01, 1, -1)}});  // wind on mast and arm
  s.box(1, 11);
}

// Column: 240 long, a round section as proposed (10 across, its
// reinforcement never opened) with the standard curves as proposed, fixed
// at the bottom and free at the top; its top is loaded below the plain
// section's cracking moment (0.1 across, 10 along it).
void column(GenScript& s, const Units& u) {
  s.main(18).answer(1, 2);
  const toolkit::ScreenLayout& l = s.layout();
  s.at(0.5f * l.menu_left, 0.55f * l.screen_height);  // the introduction
  s.form(1, {{1, u.len(240)}});
  s.box(2, 7).box(2, 5).option(2, {"Square/Rect", "   Round   ", "  H-Pile   "}).form(3);
  s.box(4, 5).option(2, {"Custom  ", "Standard"}).form(10);
  s.box(1, 4).box(1, 5);  // the concrete curve shown, then back
  s.box(3, 7).box(2, 2);
  s.form(6);
  s.form(6, {{1, u.v(1e10, 1, -1)}, {2, u.v(1e10, 1, -1)}, {3, u.v(1e10, 1, -1)}, {4, u.v(1e12, 1, 1)},
             {5, u.v(1e12, 1, 1)}, {6, u.v(1e12, 1, 1)}});
  s.box(1, 2);
  s.box(4, 7).box(3, 4).answer(3, 5).box(2, 4);
  s.form(6, {{1, u.v(0.1, 1)}, {3, u.v(-10, 1)}});
  s.form(6);
  s.box(1, 4).box(1, 7);
}

struct Kind {
  const char* name;
  std::function<void(GenScript&, const Units&)> build;
};

class NewStructureRun : public ::testing::TestWithParam<std::tuple<Kind, Units>> {};

TEST_P(NewStructureRun, SavedFileRunsToTheEnd) {
  const auto& [kind, units] = GetParam();
  const fs::path dir = test_temp_path(std::string("new_") + kind.name + "_" + units.name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  GenScript s;
  new_group(s, units);
  kind.build(s, units);
  s.main(4).answer(2, 2).keys(std::string("New ") + kind.name).answer(2, 2).keys(units.name).file("m.in");
  s.main(1);
  ASSERT_EQ(run_gen_script(dir, s.text()), 0) << read_file(dir / "session.log");
  const std::string saved = read_file(dir / "m.in");
  ASSERT_FALSE(saved.empty()) << read_file(dir / "session.log");
  EXPECT_NE(saved.find("I= 200 T="), std::string::npos) << saved;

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
  // At the tolerance New proposes the supports carry the load within the
  // engine's check: no warning that they do not.
  EXPECT_EQ(read_file(run / "m.out").find("do not carry the applied loads"), std::string::npos)
      << read_file(run / "m.out");
  if (!HasFailure()) fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(EachKindAndUnits, NewStructureRun,
                         ::testing::Combine(::testing::Values(Kind{"cap_only", cap_only},
                                                              Kind{"cap_only_py_multipliers", cap_only_py_multipliers},
                                                              Kind{"pier", pier}, Kind{"retaining_wall", retaining_wall},
                                                              Kind{"sound_wall", sound_wall},
                                                              Kind{"high_mast", high_mast}, Kind{"column", column}),
                                            ::testing::Values(kips_inches, kn_metres, kn_millimetres)),
                         [](const ::testing::TestParamInfo<std::tuple<Kind, Units>>& i) {
                           return std::string(std::get<0>(i.param).name) + "_" + std::get<1>(i.param).name;
                         });

// 100 kips down on the corner pile head ask it more than its soil gives (see
// new_load_case): at the tolerance New proposes the run ends with the case
// not converged (exit status 2), never with results of a case whose
// supports carry part of its load (at a tolerance of 1 it "converged" in 3
// iterations, 57 % of the load in Z not carried).
TEST(NewStructureRun, GroupLoadedPastItsSoilEndsNotConverged) {
  for (const Units& units : {kips_inches, kn_metres, kn_millimetres}) {
    SCOPED_TRACE(units.name);
    const fs::path dir = test_temp_path(std::string("new_overloaded_") + units.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    GenScript s;
    new_group(s, units);
    piles_and_soil(s, units);
    new_load_case(s, units, 130, 100, 10, -100);
    s.main(4).answer(2, 2).keys("New group overloaded").answer(2, 2).keys(units.name).file("m.in");
    s.main(1);
    ASSERT_EQ(run_gen_script(dir, s.text()), 0) << read_file(dir / "session.log");
    const std::string saved = read_file(dir / "m.in");
    const fs::path run = dir / "run";
    EXPECT_EQ(run_model(run, saved), 2) << saved << read_file(run / "m.out");
    const std::string report = read_file(run / "m.out");
    EXPECT_NE(report.find("THE SOLUTION WOULD NOT CONVERGE IN"), std::string::npos) << report;
    EXPECT_EQ(report.find("CONVERGENCE ACHIEVED"), std::string::npos) << report;
    if (!HasFailure()) fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace zandor::testing
