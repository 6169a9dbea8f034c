// New replaces the whole model: Zandor_gen itself (headless, on a script of
// the user's gestures) retrieves a kN and m model of 0.9144 m linear piles
// in one sand layer, with its own print switches, iteration controls and
// comments, then starts a new 2 x 2 group with New, adds a soil layer with
// the values proposed, and saves. A second session does the same from a
// fresh start (a first New only to reach the units choice). The two saved
// files must be the same: nothing of the retrieved model (its pile section,
// its layer's soil values, its switches and comments) reaches the new one.
// The saved text is also read for the retrieved model's values, which must
// be absent, and for the defaults of a fresh start.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "gen_script.h"
#include "zandor/common/testing/test_paths.h"

namespace zandor::testing {
namespace {

namespace fs = std::filesystem;

// A 2 x 2 group of round linear piles 0.9144 m across (A = pi d^2 / 4 =
// 0.65677 m2, I = pi d^4 / 64 = 0.034317 m4, J = 2 I), E = 27.58e6 kPa, in
// one sand layer whose unit weight, shear modulus, Poisson's ratio and
// maximum shear stress a new layer must not take.
constexpr const char* kRetrieved = R"(PROBLEM
Retrieved group of 0.9144 m piles
kN and m
:
PRINT
 L=1 M=1 D=1 S=1
CONTROL
 1 U=1 N=17  : NUMLC, units, nodes per pile
 S=1 T=0 0.0 P=1  : IFLEX ITIP TSTIF NLOPT
 I=40 T=0.5  : MAXITN TOLER
PILE
C pile of the retrieved model
 G=1
 K=1 L=15.24 E=27579029.2 I=0.0343174 J=0.0686349 G=11491000 A=0.656773 D=0.9144
 F=0 H=1
 2 2
 2.7432
 2.7432
CAP
 E=30337000 U=0.2 T=1.2192
 0
SOIL
 L=1 C=0
 35 16287 18.85 0 0 0 3447 0.45 47.57 15.24 1 2 1 E=0 -15.24 B=-15.24
 35 16287 18.85 0 0 0 3447 0.45 47.57
 0 0 0 2
STRUCT
 N=0
LOAD
 1 F=100 0 -500 0 0 0
 0
)";

// The gestures after the first model: New over it, a 2 x 2 grid 2.7432 m
// apart, 15.24 m piles, the cap typed whole; p-y multipliers all 1.0 and
// one layer as proposed; piles whose properties are left as the form
// proposes them; Save under a typed title (and, asked about the pile
// section those leave without materials, saved all the same).
void new_group_and_save(GenScript& s) {
  s.main(2).answer(1, 2).at(300.0f, 300.0f);
  s.form(4, {{1, "2"}, {2, "2"}, {3, "2.7432"}, {4, "2.7432"}});
  s.form(1, {{1, "15.24"}});
  s.form(4, {{1, "1.2192"}, {2, "30337000"}, {3, "0.2"}, {4, "0"}});
  s.dismiss();
  s.main(6).choose(2, 4, 16, true);
  s.box(7, 12).dismiss().form(2);
  s.choose(12, 12, 20);
  s.box(1, 12);
  // The pile's section, never given its materials, and the layer, given no
  // unit weight, are named: saved all the same.
  s.main(4).answer(2, 2).keys("New group").answer(2, 2).keys("kN and m").file("m.in").answer(1, 2).answer(1, 2);
  s.main(1);
}

std::string run_session(const fs::path& dir, const std::string& script) {
  EXPECT_EQ(run_gen_script(dir, script), 0) << read_file(dir / "session.log");
  return read_file(dir / "m.in");
}

TEST(NewAfterRetrieve, SavesWhatAFreshNewSaves) {
  const fs::path root = test_temp_path("new_after_retrieve");
  fs::remove_all(root);
  fs::create_directories(root / "retrieved");
  fs::create_directories(root / "fresh");
  std::ofstream(root / "retrieved" / "in.in", std::ios::binary) << kRetrieved;

  GenScript retrieved;
  retrieved.main(3).file("in.in");
  new_group_and_save(retrieved);
  const std::string after_retrieve = run_session(root / "retrieved", retrieved.text());

  GenScript fresh;
  fresh.main(2).at(300.0f, 300.0f);
  fresh.form(4, {{1, "1"}, {2, "1"}});
  fresh.form(1, {{1, "10"}});
  fresh.dismiss();
  fresh.main(15).option(2, {"Eng. in/K   ", "Met. M/KN   ", "Met. mm/KN  "}).answer(1, 2);
  new_group_and_save(fresh);
  const std::string after_fresh = run_session(root / "fresh", fresh.text());

  ASSERT_FALSE(after_fresh.empty()) << read_file(root / "fresh" / "session.log");
  ASSERT_FALSE(after_retrieve.empty()) << read_file(root / "retrieved" / "session.log");
  EXPECT_EQ(after_retrieve, after_fresh);

  // Nothing of the retrieved file is written: its pile's E, I, J, A and
  // D, its layer's unit weight, shear modulus, Poisson's ratio and maximum
  // shear stress, its print switches and iteration controls, its comment.
  SCOPED_TRACE(after_retrieve);
  for (const char* old : {"27579029", "0.034317", "0.068634", "0.65677", "0.9144", "18.85", "3447", "0.45",
                          "47.57", "L=1", "I= 40", "T= 0.5", "pile of the retrieved model"})
    EXPECT_EQ(after_retrieve.find(old), std::string::npos) << old;
  // The start-up defaults: New's 200 iterations and tolerance 0.0001,
  // linear material with interaction diagrams (P= 3), every print switch off.
  EXPECT_NE(after_retrieve.find("I= 200 T= 0.0001"), std::string::npos);
  EXPECT_NE(after_retrieve.find("P= 3"), std::string::npos);
  EXPECT_NE(after_retrieve.find("L=0 M=0 D=0 O=0 S=0 P=0 T=0 F=0 C=0 B=0 I=0"), std::string::npos);
  if (!HasFailure()) fs::remove_all(root);
}

}  // namespace
}  // namespace zandor::testing
