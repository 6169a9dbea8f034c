// Soil and retaining-wall values outside their domains, one value of a
// working model changed at a time: the engine stops naming the value
// (status 1) and Retrieve refuses the same file in the same words; the
// value just inside its domain runs (status 0) and is retrieved.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "example_run.h"
#include "gen_script.h"
#include "zandor/common/testing/test_paths.h"
#include "zandor/pre_model/testing/retrieve_fixture.h"

namespace zandor::testing {
namespace {

namespace fs = std::filesystem;

// pier.in (a two-column bent on 3 x 2 piles 480 in long, kips and inches)
// with the SOIL section `soil`.
std::string pier_on(const std::string& soil) {
  // Precondition: the example holds a "SOIL\n" line and, after it, a "STRUCT\n" line. Everything
  // from the SOIL line up to, but not including, the STRUCT line is replaced, so the rest of
  // pier.in stays as shipped.
  std::string t = example_text("pier.in");
  const auto from = t.find("SOIL\n");
  const auto to = t.find("STRUCT\n");
  // `soil` must end in a newline, as soil_of's text does, or the STRUCT keyword would be joined
  // onto the soil's last line.
  t.replace(from, to - from, soil);
  return t;
}

// One layer 600 in thick from the ground down: its 19 values, its bottom's
// 9, the tip line and any curve lines.
struct Layer {
  // The layer line's 19 values. The run's stops name index 0 phi, 1 k, 2 gamma, 3 Cu, 4 e50, 6 G,
  // 7 nu, 8 tau max, 13 the socket surface, 14 qu, 15 core recovery, 16 Em, 17 Em/Ei and 18 qt.
  // Index 9 holds the layer's 600 in.
  std::vector<double> top;
  // The bottom line's nine values use the same positions as the first nine of `top`.
  std::vector<double> bottom;
  // The tip line. Its last value is the tip model number that the stops name ("Pile tip model 1"
  // for driven()'s 1), and it equals top[11] in each layer below.
  std::vector<double> tip;
  std::vector<std::vector<double>> curves;
  // Kept apart from the numbers so that a case can add C= or S= without touching any value line.
  std::string header = " L=1";
};

// Each value is printed with a leading blank at up to 9 significant digits, so 0.0000723 becomes "
// 7.23e-05" and 1e30 becomes " 1e+30". An empty vector gives "".
std::string line_of(const std::vector<double>& v) {
  std::string s;
  for (double x : v) {
    char b[32];
    std::snprintf(b, sizeof b, " %.9g", x);
    s += b;
  }
  return s;
}

// Writes SOIL, the header, the top values followed by " E=0 -600 B=-600", the bottom values, each
// curve line and finally the tip line. The trailing newline leaves pier_on's STRUCT on its own
// line.
std::string soil_of(const Layer& l) {
  std::string s = "SOIL\n" + l.header + "\n" + line_of(l.top) + " E=0 -600 B=-600\n" + line_of(l.bottom) + "\n";
  for (const auto& c : l.curves) s += line_of(c) + "\n";
  return s + line_of(l.tip) + "\n";
}

// The layers of each model group: sand (O'Neill, drilled shaft, SPT tip),
// soft clay below water with a drilled shaft in clay, a driven pile (t-z of
// Randolph and Wroth, tip model 1), a rough socket in intermediate
// geomaterial, and a user p-y curve.
Layer sand() {
  // The sand layer: phi 35, k 0.09, tip line N 30 on model 2. Its nu and socket surface are not
  // read, since cases setting nu 1e30 or surface 3 still run.
  return {{35, 0.09, 0.0000723, 0, 0, 0, 5, 0.3, 0.01, 600, 1, 2, 1, 0, 0, 0, 0, 0, 0},
          {35, 0.09, 0.0000723, 0, 0, 0, 5, 0.3, 0.01},
          {30, 0, 0, 2},
          {}};
}
// The soft clay layer: phi and k are 0, Cu rises from 0.01 at the top to 0.02 at the bottom, and
// the tip line gives Cu 0.01 on model 3.
Layer soft_clay() {
  return {{0, 0, 0.0000723, 0.01, 0.01, 0, 5, 0.3, 0.01, 600, 4, 3, 1, 0, 0, 0, 0, 0, 0},
          {0, 0, 0.0000723, 0.02, 0.01, 0, 5, 0.3, 0.01},
          {0.01, 0, 0, 3},
          {}};
}
// The driven layer: its tip line gives G 5, nu 0.3 and failure load 500 on tip model 1.
Layer driven() {
  return {{35, 0.09, 0.0000723, 0, 0, 0, 5, 0.3, 0.01, 600, 1, 1, 1, 0, 0, 0, 0, 0, 0},
          {35, 0.09, 0.0000723, 0, 0, 0, 5, 0.3, 0.01},
          {5, 0.3, 500, 1},
          {}};
}
// The rock layer: surface 1 (rough), qu 0.5, core recovery 50, Em 500, Em/Ei 0.5 and qt 0.05, with
// tip Em 500 on model 4.
Layer rock() {
  return {{35, 0.09, 0.0000723, 0, 0, 0, 5, 0.3, 0.01, 600, 1, 4, 1, 1, 0.5, 50, 500, 0.5, 0.05},
          {35, 0.09, 0.0000723, 0, 0, 0, 5, 0.3, 0.01},
          {500, 0, 0, 4},
          {}};
}
// The same ten-point curve is used at the top and the bottom. x holds the displacements and y the
// resistances, and the trailing points are zeros. With a user curve, gamma 0 still runs.
Layer user_py() {
  const std::vector<double> x = {0.1, 0.5, 2, 0, 0, 0, 0, 0, 0, 0};
  const std::vector<double> y = {0.2, 0.6, 1, 0, 0, 0, 0, 0, 0, 0};
  return {{35, 0.09, 0.0000723, 0, 0, 0, 5, 0.3, 0.01, 600, 7, 2, 1, 0, 0, 0, 0, 0, 0},
          {35, 0.09, 0.0000723, 0, 0, 0, 5, 0.3, 0.01},
          {30, 0, 0, 2},
          {x, y, x, y}};
}

// A case with `stop` set must stop the run and be refused by Retrieve. A case with `stop` null
// must run and be retrieved.
struct Case {
  const char* what;
  Layer layer;
  const char* stop;  // the words of the stop's first line; nullptr: it runs
};

Case with(const char* what, Layer l, int line, std::size_t at, double value, const char* stop) {
  std::vector<double>& v = line == 0 ? l.top : line == 1 ? l.bottom : line == 2 ? l.tip : l.curves[static_cast<std::size_t>(line - 3)];
  v[at] = value;
  return {what, l, stop};
}

// Header changes (C=, S=) cannot go through with(), which edits only the numeric lines, so those
// layers are built here and placed into the array directly.
TEST(SoilDomainsRun, TheEngineStopsAndRetrieveRefusesInTheSameWordsJustOutsideAndBothTakeJustInside) {
  Layer cycles = soft_clay();
  cycles.header = " L=1 C=-1";
  Layer cyclic = soft_clay();
  cyclic.header = " L=1 C=10";
  Layer spt_none = sand();
  spt_none.header = " L=1 S=0";
  Layer spt_negative = sand();
  spt_negative.header = " L=1 S=-2";
  const Case cases[] = {
      with("phi 30 (sand)", sand(), 0, 0, 30, nullptr),
      with("phi -35", sand(), 0, 0, -35, "Soil layer   1: friction angle phi (value  1 of its layer line) =  -35.0000"),
      with("phi 90", sand(), 0, 0, 90, "friction angle phi (value  1 of its layer line) =   90.0000"),
      with("phi 90 at the bottom", sand(), 1, 0, 90, "friction angle phi (value  1 of its bottom line)"),
      with("k 0.001", sand(), 0, 1, 0.001, nullptr),
      with("k -0.09", sand(), 0, 1, -0.09, "subgrade modulus k (value  2 of its layer line) = -0.900000E-01"),
      with("gamma -1e-5", sand(), 0, 2, -1e-5, "unit weight gamma"),
      with("gamma 0 (clay)", soft_clay(), 0, 2, 0, "unit weight gamma (value  3 of its layer line) =   0.00000"),
      with("gamma 0 at the bottom (sand)", sand(), 1, 2, 0, "unit weight gamma (value  3 of its bottom line)"),
      with("gamma 0 (user p-y)", user_py(), 0, 2, 0, nullptr),
      with("Cu -0.01 (clay)", soft_clay(), 0, 3, -0.01, "undrained shear strength Cu"),
      with("e50 0.005 (clay)", soft_clay(), 0, 4, 0.005, nullptr),
      with("e50 0 (clay)", soft_clay(), 0, 4, 0, "strain e50 (value  5 of its layer line) =   0.00000"),
      with("e50 -0.01 (clay)", soft_clay(), 1, 4, -0.01, "strain e50 (value  5 of its bottom line)"),
      with("G -5 (driven)", driven(), 0, 6, -5, "shear modulus G"),
      with("nu 0.5 (driven)", driven(), 0, 7, 0.5, nullptr),
      with("nu 0.6 (driven)", driven(), 0, 7, 0.6, "Poisson's ratio nu (value  8 of its layer line)"),
      with("nu 1 (driven)", driven(), 1, 7, 1, "Poisson's ratio nu (value  8 of its bottom line)"),
      with("nu 1 (drilled shaft: not read)", sand(), 0, 7, 1, nullptr),
      with("tau max -0.01 (driven)", driven(), 0, 8, -0.01, "limit shaft stress tau max"),
      with("core recovery 100 (rock)", rock(), 0, 15, 100, nullptr),
      with("core recovery 150 (rock)", rock(), 0, 15, 150, "core recovery (value 16 of its layer line)"),
      with("Em/Ei 1 (rock)", rock(), 0, 17, 1.0, nullptr),
      with("Em/Ei 1.5 (rock)", rock(), 0, 17, 1.5, "modulus ratio Em/Ei (value 18 of its layer line)"),
      with("Em -500 (rock)", rock(), 0, 16, -500, "mass modulus Em (value 17 of its layer line)"),
      with("qu 0 (rock)", rock(), 0, 14, 0, "unconfined strength qu"),
      with("qt -0.05 (rock)", rock(), 0, 18, -0.05, "split tension strength qt"),
      with("p-y resistance -0.6", user_py(), 4, 1, -0.6, "Soil layer   1: point  2 of its p-y curve at the top gives"),
      with("p-y resistance -1 at the bottom", user_py(), 6, 2, -1, "point  3 of its p-y curve at the bottom"),
      with("tip nu 0.5 (driven)", driven(), 2, 1, 0.5, nullptr),
      with("tip nu 1 (driven)", driven(), 2, 1, 1.0, "Pile tip model 1: Poisson's ratio nu (value 2 of the pile tip line)"),
      with("tip N -5 (SPT)", sand(), 2, 0, -5, "Pile tip model 2: SPT blow count N"),
      with("tip Cu -0.01 (clay)", soft_clay(), 2, 0, -0.01, "Pile tip model 3: undrained shear strength Cu"),
      with("tip Em -500 (rock)", rock(), 2, 0, -500, "Pile tip model 4: mass modulus Em"),
      // Ceilings: just inside runs, just outside stops (kips and inches).
      with("k 1000", sand(), 0, 1, 1000, nullptr),
      with("k 1000.1", sand(), 0, 1, 1000.1, "subgrade modulus k (value  2 of its layer line) =   1000.10"),
      with("gamma 0.00184", sand(), 1, 2, 0.00184, nullptr),
      with("gamma 0.00185 at the bottom", sand(), 1, 2, 0.00185, "unit weight gamma (value  3 of its bottom line)"),
      with("Cu 58 (clay)", soft_clay(), 0, 3, 58, nullptr),
      with("Cu 58.1 (clay)", soft_clay(), 0, 3, 58.1, "undrained shear strength Cu (value  4 of its layer line)"),
      with("e50 1 (clay)", soft_clay(), 0, 4, 1, nullptr),
      with("e50 1.01 (clay)", soft_clay(), 0, 4, 1.01, "strain e50 (value  5 of its layer line)"),
      with("G 58000 (driven)", driven(), 0, 6, 58000, nullptr),
      with("G 58100 (driven)", driven(), 1, 6, 58100, "shear modulus G (value  7 of its bottom line)"),
      with("tau max 58.1 (driven)", driven(), 0, 8, 58.1, "limit shaft stress tau max"),
      with("nu 999 (not read)", sand(), 0, 7, 999, nullptr),
      with("nu 1e30 (not read)", sand(), 0, 7, 1e30, nullptr),
      // The socket's surface: 1 rough (the fixture's), 2 smooth; the run
      // took any other code as smooth without a word. (A smooth socket of
      // this rock, under shafts of no concrete weight, lies outside the
      // side-resistance chart.)
      with("surface 0 (rock)", rock(), 0, 13, 0, "socket surface type (value 14 of its layer line) =   0.00000"),
      with("surface 3 (rock)", rock(), 0, 13, 3, "socket surface type (value 14 of its layer line) =   3.00000"),
      with("surface 1.5 (rock)", rock(), 0, 13, 1.5, "socket surface type"),
      with("surface 3 (sand, not read)", sand(), 0, 13, 3, nullptr),
      with("qu 580 (rock)", rock(), 0, 14, 580, nullptr),
      with("qu 581 (rock)", rock(), 0, 14, 581, "unconfined strength qu"),
      with("Em 145000 (rock)", rock(), 0, 16, 145000, nullptr),
      with("Em 146000 (rock)", rock(), 0, 16, 146000, "mass modulus Em (value 17 of its layer line)"),
      with("qt 1e30 (rock)", rock(), 0, 18, 1e30, "split tension strength qt"),
      with("p-y resistance 999", user_py(), 4, 2, 999, nullptr),
      with("p-y resistance 1000", user_py(), 4, 2, 1000, nullptr),
      with("p-y resistance 1.001e6", user_py(), 4, 2, 1.001e6, "point  3 of its p-y curve at the top gives"),
      with("p-y displacement 1e30 at the bottom", user_py(), 5, 2, 1e30, "point  3 of its p-y curve at the bottom"),
      with("tip G 58100 (driven)", driven(), 2, 0, 58100, "Pile tip model 1: shear modulus G"),
      with("tip N 999.9 (SPT)", sand(), 2, 0, 999.9, nullptr),
      with("tip N 1000 (SPT)", sand(), 2, 0, 1000, "Pile tip model 2: SPT blow count N"),
      with("tip Cu 58.1 (clay)", soft_clay(), 2, 0, 58.1, "Pile tip model 3: undrained shear strength Cu"),
      with("tip Em 146000 (rock)", rock(), 2, 0, 146000, "Pile tip model 4: mass modulus Em"),
      with("tip failure load 9.99e6 (driven)", driven(), 2, 2, 9.99e6, nullptr),
      with("tip failure load 1e7 (driven)", driven(), 2, 2, 1e7, "Pile tip model 1: the failure load  0.100000E+08"),
      with("tip failure load 0 (driven)", driven(), 2, 2, 0, "Pile tip model 1: the failure load   0.00000"),
      with("tip failure load -1 (driven)", driven(), 2, 2, -1, "Pile tip model 1: the failure load  -1.00000"),
      {"S=0 SPT records", spt_none, nullptr},
      {"S=-2 SPT records", spt_negative, "SOIL S= (the number of SPT records) =          -2"},
      {"C=10 (cyclic)", cyclic, nullptr},
      {"C=-1", cycles, "SOIL C= (KCYC, the number of load cycles) ="},
  };
  // Each case runs in its own numbered directory so that no m.out overwrites another.
  const fs::path root = test_temp_path("soil_domains_run");
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = pier_on(soil_of(c.layer));
    const fs::path dir = root / std::to_string(++number);
    const int status = run_model(dir, text);
    const std::string report = read_file(dir / "m.out");
    const auto r = pre_model::testing::retrieve_text(text);
    if (c.stop == nullptr) {
      // On failure only the report's last 3000 characters are shown, where the stop is printed;
      // the guard keeps a shorter report whole.
      EXPECT_EQ(status, 0) << report.substr(report.size() > 3000 ? report.size() - 3000 : 0);
      EXPECT_TRUE(r->outcome.ok) << r->outcome.failure.first;
      continue;
    }
    EXPECT_EQ(status, 1);
    const auto at = report.find(c.stop);
    // An ASSERT returns from the whole TEST, so a missing stop text ends the remaining cases too.
    ASSERT_NE(at, std::string::npos) << report.substr(report.size() > 2000 ? report.size() - 2000 : 0);
    // The stop's first line as the report has it, and Retrieve's words.
    const auto line_start = report.rfind('\n', at) + 1;
    std::string line = report.substr(line_start, report.find('\n', at) - line_start);
    // For a line shaped like " *** Error - Soil layer   1: ...", the first erase leaves "Error -
    // Soil layer ..." and the second leaves "Soil layer   1: ...".
    line.erase(0, line.find("*** ") + 4);
    line.erase(0, line.find(" - ") + 3);
    ASSERT_FALSE(r->outcome.ok);
    std::string first = r->outcome.failure.first;
    // Retrieve puts the section name in front of the engine's words, so it is checked and then
    // stripped before the two are compared.
    EXPECT_EQ(first.substr(0, 6), "SOIL: ");
    first.erase(0, 6);
    // Retrieve's box trims the blanks the report's layout puts in front.
    auto squeeze = [](std::string s) {
      std::string out;
      for (char ch : s)
        if (ch != ' ') out += ch;
      return out;
    };
    // The whole first line of the stop is compared, including the printed value, not just the
    // case's `stop` words.
    EXPECT_EQ(squeeze(first), squeeze(line));
  }
  // On any failure the directories stay, so the reports can be read.
  if (!HasFailure()) fs::remove_all(root);
}

// The wall of the manual's example on four_piles_cap.in (240 in high, at
// rest, one sand layer), with its lines replaced.
std::string wall_model(const std::string& structure_h, const std::string& control, const std::string& geometry,
                       const std::string& layers) {
  // The wall's lines take the place of the example's "STRUCT\n N=0\n". `geometry` gets its newline
  // here, while `layers` must bring its own.
  std::string t = example_text("four_piles_cap.in");
  const std::string wall = "RETAIN\n H=" + structure_h + " A=0,0 S=72 J=1 T=0 C=4\n I=30000 30000 J=60000 A=1728 E=3600 G=1500\n" +
                           control + "\n" + geometry + "\n" + layers + " L=1.0,\n";
  // H= must equal the layers' total thickness: the layer's T=240 matches "240", and 248 or 232
  // stop with "DIFFERS".
  return replaced(t, "STRUCT\n N=0\n", wall);
}

// Coulomb cases: A=150 with phi 30 gives 180 and runs, while A=151 gives 181 and A=170 gives 200,
// and both stop.
TEST(WallDomainsRun, EachWallValueJustOutsideStopsAndJustInsideRuns) {
  // The stops name P= as cohesion, friction angle, ... and G= as unit weight then saturated unit
  // weight. T=240 is the layer's thickness.
  const std::string layer = " T=240 S=4 P=0,30,20 G=0.0000694,0.0000723\n";
  // Stop names: S= is the ground slope, G= the water's unit weight, and Q= the surcharge's size,
  // its distance from the wall, and a strip's width. H=120 is set with water cases.
  const std::string dry = " A=90 S=0 H=0 G=0 Q=0,0,0";
  const struct {
    const char* what;
    std::string h, control, geometry, layers;
    const char* stop;
    // In every case listed this equals stop != nullptr, but it is checked on its own: with a stop,
    // Retrieve must refuse exactly when the flag is set.
    bool retrieve_refuses;
  } cases[] = {
      {"the manual's wall", "240", " O=1 S=0 L=1", dry, layer, nullptr, false},
      {"slope 89", "240", " O=1 S=0 L=1", " A=90 S=89 H=0 G=0 Q=0,0,0", layer, nullptr, false},
      {"slope -89", "240", " O=1 S=0 L=1", " A=90 S=-89 H=0 G=0 Q=0,0,0", layer, nullptr, false},
      {"slope 90", "240", " O=1 S=0 L=1", " A=90 S=90 H=0 G=0 Q=0,0,0", layer, "GROUND SLOPE S= OF THE RETAINING WALL", true},
      {"slope -90", "240", " O=1 S=0 L=1", " A=90 S=-90 H=0 G=0 Q=0,0,0", layer, "GROUND SLOPE S=", true},
      {"slope 390", "240", " O=1 S=0 L=1", " A=90 S=390 H=0 G=0 Q=0,0,0", layer, "GROUND SLOPE S=", true},
      {"slope 9999", "240", " O=1 S=0 L=1", " A=90 S=9999 H=0 G=0 Q=0,0,0", layer, "GROUND SLOPE S=", true},
      {"water -0.0000361", "240", " O=1 S=0 L=1", " A=90 S=0 H=120 G=-0.0000361 Q=0,0,0", layer, "UNIT WEIGHT OF WATER G=", true},
      {"water 0.0000361", "240", " O=1 S=0 L=1", " A=90 S=0 H=120 G=0.0000361 Q=0,0,0", layer, nullptr, false},
      {"surcharge -0.01", "240", " O=1 S=1 L=1", " A=90 S=0 H=0 G=0 Q=-0.01,0,0", layer, "SURCHARGE Q= (ITS SIZE, VALUE 1)", true},
      {"surcharge 0", "240", " O=1 S=1 L=1", " A=90 S=0 H=0 G=0 Q=0,0,0", layer, nullptr, false},
      {"strip -0.01", "240", " O=1 S=3 L=1", " A=90 S=0 H=0 G=0 Q=-0.01,24,48", layer, "SURCHARGE Q= (ITS SIZE", true},
      {"strip width -48", "240", " O=1 S=3 L=1", " A=90 S=0 H=0 G=0 Q=0.01,24,-48", layer, "THE STRIP'S WIDTH", true},
      {"line load at -24", "240", " O=1 S=2 L=1", " A=90 S=0 H=0 G=0 Q=0.5,-24,0", layer, "ITS DISTANCE FROM THE WALL", true},
      {"cohesion -0.001", "240", " O=1 S=0 L=1", dry, " T=240 S=4 P=-0.001,30,20 G=0.0000694,0.0000723\n",
       "COHESION (P= VALUE 1) OF SOIL LAYER  1", true},
      {"phi 90", "240", " O=1 S=0 L=1", dry, " T=240 S=4 P=0,90,20 G=0.0000694,0.0000723\n", "FRICTION ANGLE (P= VALUE 2)", true},
      {"phi 89", "240", " O=1 S=0 L=1", dry, " T=240 S=4 P=0,89,20 G=0.0000694,0.0000723\n", nullptr, false},
      {"gamma -0.0000694", "240", " O=1 S=0 L=1", dry, " T=240 S=4 P=0,30,20 G=-0.0000694,0.0000723\n",
       "UNIT WEIGHT (G= VALUE 1)", true},
      {"gamma sat -0.0000723", "240", " O=1 S=0 L=1", dry, " T=240 S=4 P=0,30,20 G=0.0000694,-0.0000723\n",
       "SATURATED UNIT WEIGHT (G= VALUE 2)", true},
      {"gamma 0.00184 (500 kN/m3)", "240", " O=1 S=0 L=1", dry, " T=240 S=4 P=0,30,20 G=0.00184,0.00184\n", nullptr, false},
      {"gamma 0.00185", "240", " O=1 S=0 L=1", dry, " T=240 S=4 P=0,30,20 G=0.00185,0.00184\n",
       "UNIT WEIGHT (G= VALUE 1) OF SOIL LAYER  1", true},
      {"water 0.00185", "240", " O=1 S=0 L=1", " A=90 S=0 H=120 G=0.00185 Q=0,0,0",
       " T=240 S=4 P=0,30,20 G=0.00184,0.00184\n", "UNIT WEIGHT OF WATER G=", true},
      {"cohesion 58.1", "240", " O=1 S=0 L=1", dry, " T=240 S=4 P=58.1,30,20 G=0.0000694,0.0000723\n",
       "COHESION (P= VALUE 1) OF SOIL LAYER  1", true},
      {"surcharge 1e30", "240", " O=1 S=1 L=1", " A=90 S=0 H=0 G=0 Q=1E30,0,0", layer, "SURCHARGE Q= (ITS SIZE, VALUE 1)",
       true},
      {"gamma sat below the water's", "240", " O=1 S=0 L=1", " A=90 S=0 H=120 G=0.0000361 Q=0,0,0",
       " T=240 S=4 P=0,30,20 G=0.0000694,0.00003\n", "SATURATED UNIT WEIGHT (G= VALUE 2) OF SOIL LAYER  1 BEHIND RETAINING WALL =", true},
      {"H= 8 in above its layers", "248", " O=1 S=0 L=1", dry, layer,
       "HEIGHT H=   248.000     OF THE RETAINING WALL (STRUCTURE LINE) DIFFERS", true},
      {"H= 8 in below its layers", "232", " O=1 S=0 L=1", dry, layer, "HEIGHT H=   232.000", true},
      // Coulomb: A + phi up to 180 runs (the thrust falls to 0 at 180),
      // beyond it the wedge does not slide on the back.
      {"A=150, phi 30, active", "240", " O=2 S=0 L=1", " A=150 S=0 H=0 G=0 Q=0,0,0",
       " T=240 S=4 P=0,30,0 G=0.0000694,0.0000723\n", nullptr, false},
      {"A=151, phi 30, active", "240", " O=2 S=0 L=1", " A=151 S=0 H=0 G=0 Q=0,0,0",
       " T=240 S=4 P=0,30,0 G=0.0000694,0.0000723\n", "EARTH PRESSURE COEFFICIENT UNDEFINED FOR SOIL LAYER  1", true},
      {"A=170, phi 30, active", "240", " O=2 S=0 L=1", " A=170 S=0 H=0 G=0 Q=0,0,0", layer,
       "EARTH PRESSURE COEFFICIENT UNDEFINED", true},
  };
  const fs::path root = test_temp_path("wall_domains_run");
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = wall_model(c.h, c.control, c.geometry, c.layers);
    const fs::path dir = root / std::to_string(++number);
    const int status = run_model(dir, text);
    const std::string report = read_file(dir / "m.out");
    const auto r = pre_model::testing::retrieve_text(text);
    if (c.stop == nullptr) {
      EXPECT_EQ(status, 0) << report.substr(report.size() > 3000 ? report.size() - 3000 : 0);
      EXPECT_TRUE(r->outcome.ok) << r->outcome.failure.first;
      continue;
    }
    EXPECT_EQ(status, 1);
    EXPECT_NE(report.find(c.stop), std::string::npos) << report.substr(report.size() > 2000 ? report.size() - 2000 : 0);
    EXPECT_EQ(!r->outcome.ok, c.retrieve_refuses) << r->outcome.failure.first;
    // Retrieve's wording need not match after the start, so only the first 12 non-blank-led
    // characters are sought. "HEIGHT H=   248.000 ..." gives "HEIGHT H=   ", three blanks
    // included, and "GROUND SLOPE S=" gives "GROUND SLOPE".
    if (c.retrieve_refuses && !r->outcome.ok) {
      std::string words = c.stop;
      words.erase(0, words.find_first_not_of(' '));
      EXPECT_NE(r->outcome.failure.first.find(words.substr(0, 12)), std::string::npos) << r->outcome.failure.first;
    }
  }
  // Cleans up only when every case passed, as in the soil test.
  if (!HasFailure()) fs::remove_all(root);
}

}  // namespace
}  // namespace zandor::testing
