// Load, spring, section, member and geometry values outside their domain,
// one changed at a time in a shipped example: the engine stops naming the
// key and its value (status 1), and Retrieve refuses the same file in the
// same words; the value just inside runs (status 0) and is retrieved.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "example_run.h"
#include "gen_script.h"
#include "zandor/common/testing/test_paths.h"
#include "zandor/pre_model/testing/retrieve_fixture.h"

namespace zandor::testing {
namespace {

namespace fs = std::filesystem;

// The two-column pier of pier.in (3 x 2 piles of 24 in at 72 in: a cap 144
// in along X and 72 in along Y; columns at O=36 and 108).
constexpr const char* pier = "pier.in";
// A 2 x 2 group less a pile, whose second segment is an H-pile.
constexpr const char* echo = "input_echo.in";
// A single-column run: top springs of 0, a tip held by 1e20.
constexpr const char* column = "nonlinear_column.in";
// Eight load cases of DC, DW, LL1, IM1, BR1, WS1, FR and TU in eleven limit
// states.
constexpr const char* lrfd = "verification/lrfd_combinations.in";
// Four 40 ft piles under a cap, in kips and feet (U=3).
constexpr const char* kips_feet = "../engine/driver/tests/data/units/cap_on_soft_clay_kips_ft.in";

// input_echo.in's first segment, a 36 in circle on two layers under a
// spiral, and the same circle of no bars under a shell `thickness` thick
// (of a yield and modulus of its own).
constexpr const char* echo_circle =
    "C=4,3605 S=60,0,0,0,29000,0,0,0 I=0\n NL=2 D=36 V=0 TH=0 HPI=0 C=1 T=1\n 6 0 N=9 C=3\n 8 0 N=8 C=6\n Y=60 S=3 N=4\n";
// input_echo.in's pile line and grid, and the same with the heads 60 in
// above the ground and a FREELD section of one load line on `nodes` in
// case `load_case`.
constexpr const char* echo_grid = " F=0 H=1\n 2 2\n 96\n 120\n";
std::string free_length_loads(const std::string& nodes, const std::string& load_case) {
  return " F=60 H=1\n 2 2\n 96\n 120\nFREELD\n 1 1 1\n " + nodes + " F=1 0 0 0 0 0 L=" + load_case + "\n 0\n";
}
std::string shell_circle(const std::string& thickness) {
  return "C=4,3605 S=60,0,0,36,29000,0,0,29000 I=0\n NL=0 D=36 V=0 TH=" + thickness + " HPI=0 C=0 T=1\n";
}

// `text` run in `dir` and retrieved: without `words` the run ends with
// status 0 and Retrieve takes the file; with them the run stops (status 1)
// printing them, and Retrieve refuses the file with them in its first line.
void expect_run_and_retrieve(const fs::path& dir, const std::string& text, const char* words) {
  const int status = run_model(dir, text);
  const std::string report = read_file(dir / "m.out");
  const auto r = pre_model::testing::retrieve_text(text);
  if (words == nullptr) {
    EXPECT_EQ(status, 0) << report;
    EXPECT_TRUE(r->outcome.ok) << r->outcome.failure.first << " / " << r->outcome.failure.second;
    return;
  }
  EXPECT_EQ(status, 1) << report;
  EXPECT_NE(report.find(words), std::string::npos) << report;
  EXPECT_FALSE(r->outcome.ok);
  EXPECT_NE(r->outcome.failure.first.find(words), std::string::npos) << r->outcome.failure.first;
}

TEST(StructureDomains, EngineStopsAndRetrieveRefusesInTheSameWords) {
  const fs::path root = test_temp_path("structure_domains");
  const struct {
    const char* what;
    const char* example;
    const char* from;
    std::string to;
    const char* words;  // in the engine's report and Retrieve's first line; none: inside
  } cases[] = {
      {"LOAD on node -19", pier, " 19 24 5 L=2", " -19 24 5 L=2", "the nodes are numbered from 1"},
      // An elastic pile line's G: 0 takes E / 2.4, below 0 has no meaning.
      {"elastic pile G -1", pier, "J=32572 G=1700", "J=32572 G=-1", "PILE SEGMENT   1 : G = -0.1000E+01 MUST NOT BE NEGATIVE"},
      {"elastic pile G 0 (inside)", pier, "J=32572 G=1700", "J=32572 G=0", nullptr},
      {"elastic pile G 1e-3 (inside)", pier, "J=32572 G=1700", "J=32572 G=1e-3", nullptr},
      // A standard pile's prestress: 0 or less is the standard one; a
      // positive one below 0.0001 leaves the strands without any.
      {"standard pile P= 1e-9", column, " W=18 N=1\n", " W=18 N=1 P=1e-9\n", "PRESTRESSING STRESS SHOULD BE POSITIVE"},
      {"standard pile P= 0.001 (inside)", column, " W=18 N=1\n", " W=18 N=1 P=0.001\n", nullptr},
      {"standard pile P= -5 (the standard one)", column, " W=18 N=1\n", " W=18 N=1 P=-5\n", nullptr},
      {"LOAD L=-1", pier, "L=2 F=20", "L=-1 F=20", "LOAD line L=      -1"},
      {"LOAD C=-1", pier, "L=2 F=20", "C=-1 F=20", "LOAD line C=      -1"},
      {"LOAD C=2 (inside)", pier, "L=2 F=20", "C=2 F=20", nullptr},
      {"LOAD nodes 19 to 12", pier, " 19 24 5 L=2", " 19 12 5 L=2", "the last node is below the first"},
      {"LOAD nodes 19 to 19 (inside)", pier, " 19 24 5 L=2", " 19 19 5 L=2", nullptr},
      {"LOAD L=2 1", pier, "L=2 F=20", "L=2 1 F=20", "the last load case is below the first"},
      {"LOAD L=2 2 (inside)", pier, "L=2 F=20", "L=2 2 F=20", nullptr},
      {"SPRING count -1", pier, "LOAD\n", "SPRING\n -1 0 0\nLOAD\n", "gives      -1 springs"},
      {"SPRING count 0 (inside)", pier, "LOAD\n", "SPRING\n 0 0 0\nLOAD\n", nullptr},
      {"STRUCT T=-3", pier, "B=1 O=36", "B=1 T=-3 O=36", "STRUCTURE COUNT T=        -3"},
      {"STRUCT T=0 0 (inside)", pier, "B=1 O=36", "B=1 T=0 0 O=36", nullptr},
      {"STRUCT A=-1 0", pier, "B=1 O=36", "B=1 A=-1 0 O=36", "STRUCTURE COUNT A=        -1"},
      {"STRUCT A=0 0 (inside)", pier, "B=1 O=36", "B=1 A=0 0 O=36", nullptr},
      {"SPRING of negative S=", pier, "LOAD\n", "SPRING\n 1 0 0\n 19 0 0 S=-5 5 0 0 0 0\nLOAD\n", "stiffness X"},
      {"SPRING of negative A=", pier, "LOAD\n", "SPRING\n 1 0 0\n 19 0 0 A=-5\nLOAD\n", "MUST NOT BE NEGATIVE"},
      {"SPRING 1 of 2 on joint 0", pier, "LOAD\n", "SPRING\n 2 0 0\n 0 0 0 S=5 5 0 0 0 0\n 19 0 0 S=5\nLOAD\n",
       "attached to node 0"},
      {"SPRING of 0 and 5 (inside)", pier, "LOAD\n", "SPRING\n 1 0 0\n 19 0 0 S=0 5 0 0 0 0\nLOAD\n", nullptr},
      {"TSTIF -1 under ITIP 1", pier, "S=1 T=0 0.0 P=1", "S=1 T=1 -1 P=1", "TSTIF = -0.1000E+01"},
      {"TSTIF 0 under ITIP 1 (inside)", pier, "S=1 T=0 0.0 P=1", "S=1 T=1 0 P=1", nullptr},
      {"second X spacing negative", pier, " 72 72\n", " 72 -72\n", "Pile spacing   2 in X = -72.000"},
      {"Y spacing below the pile width (warned, inside)", pier, " 72\nSOIL", " 23\nSOIL", nullptr},
      {"batter 100", pier, "STRUCT\n", "BATTER\n 1 X=100\n\nSTRUCT\n", "BATTER X=  100.00"},
      {"batter 12 (1 to 1, inside)", pier, "STRUCT\n", "BATTER\n 1 X=12\n\nSTRUCT\n", nullptr},
      {"batter of piles 3 to 1", pier, "STRUCT\n", "BATTER\n 3 1 1 X=0.25\n\nSTRUCT\n", "the last pile is below the first"},
      {"batter of piles 1 to 3 (inside)", pier, "STRUCT\n", "BATTER\n 1 3 1 X=0.25\n\nSTRUCT\n", nullptr},
      {"elastic segment of D=0", pier, "A=452 D=24", "A=452 D=0", "ALL INPUT VALUES BELOW MUST BE POSITIVE"},
      {"elastic H-pile segment of no W=", pier, "G=1\n K=1 L=480 E=4000 I=16286 J=32572 G=1700 A=452 D=24\n",
       "G=2\n K=1 L=240 E=4000 I=16286 J=32572 G=1700 A=452 D=24\n K=3 L=240 D=14.1\n",
       "ALL INPUT VALUES BELOW MUST BE POSITIVE"},
      {"elastic H-pile segment of W=14.1 (inside)", pier, "G=1\n K=1 L=480 E=4000 I=16286 J=32572 G=1700 A=452 D=24\n",
       "G=2\n K=1 L=240 E=4000 I=16286 J=32572 G=1700 A=452 D=24\n K=3 L=240 W=14.1 D=14.1\n", nullptr},
      {"elastic segment of J=0", pier, "J=32572 G=1700 A=452", "J=0 G=1700 A=452", "ALL INPUT VALUES BELOW MUST BE POSITIVE"},
      {"standard pile 19 in wide", column, "W=18 N=1", "W=19 N=1", "PILE WITH GIVEN WIDTH NOT IN DATABASE"},
      {"standard pile 20 in wide (inside)", column, "W=18 N=1", "W=20 N=1", nullptr},
      {"shaft concrete slump S=-1", pier, "PILE\n G=1\n", "PILE\n G=1 S=-1\n", "SLUMP S= -0.1000E+01"},
      {"shaft concrete weight M=-0.15", pier, "PILE\n G=1\n", "PILE\n G=1 M=-0.15\n", "UNIT WEIGHT M= -0.1500E+00"},
      {"shaft concrete S=7 M=8.7E-5 (inside)", pier, "PILE\n G=1\n", "PILE\n G=1 S=7 M=8.7E-5\n", nullptr},
      {"free length of S=-5 sub-elements", column, "F=60 H=1", "F=60 H=1 S=-5", "PILE line S=      -5"},
      {"free length of S=0 sub-elements (inside)", column, "F=60 H=1", "F=60 H=1 S=0", nullptr},
      {"cap gap below 0", pier, " F=0 H=1", " F=0 H=1 Z=-1", "CAP GAP Z="},
      {"cap cell of T 0", pier, " T=48\n 0\n", " T=48\n 1 1 T=0\n 0\n", "CELL    1    1"},
      {"cap cell of T 30 (inside)", pier, " T=48\n 0\n", " T=48\n 1 1 T=30\n 0\n", nullptr},
      {"columns from O=1000 (warned)", pier, "O=36", "O=1000", nullptr},
      {"columns from O=-36 (warned)", pier, "O=36", "O=-36", nullptr},
      {"columns at 72 and 144, the cap's edge (inside)", pier, "O=36", "O=72", nullptr},
      {"cantilevers of W=-12", pier, "B=1 O=36", "B=1 W=-12 O=36", "LENGTH OF CANTILEVERS W="},
      {"pads spaced -10", pier, "B=1 O=36", "B=1 V=3 10 30 -10 O=36", "SPACING   2 BETWEEN BEARING PADS"},
      {"pads spaced 0", pier, "B=1 O=36", "B=1 V=3 10 30 0 O=36", "SPACING   2 BETWEEN BEARING PADS"},
      {"pads spaced 30 and 10 (inside)", pier, "B=1 O=36", "B=1 V=3 10 30 10 O=36", nullptr},
      {"member J below 0", pier, "A=1000 J=100000", "A=1000 J=-100000", "SET   1 : J ="},
      {"member J 0 (inside)", pier, "A=1000 J=100000", "A=1000 J=0", nullptr},
      {"member G below 0", pier, "J=100000 I=80000 80000 E=4000 G=1700", "J=100000 I=80000 80000 E=4000 G=-1",
       "SET   1 : G = -0.1000E+01"},
      // A member's E and G at most 1E10 ksi, its A 1E8 in^2, E A 2E12 kips
      // and E I 1E15 kip-in^2: a rigid link of E 1E9 on the columns runs.
      {"columns of E 1E9, a rigid link (inside)", pier, "I=80000 80000 E=4000", "I=80000 80000 E=1e9", nullptr},
      {"columns of E 1E10 on A 100 (inside)", pier, "A=1000 J=100000 I=80000 80000 E=4000",
       "A=100 J=100000 I=80000 80000 E=1e10", nullptr},
      {"columns of E 1.00001E10", pier, "A=1000 J=100000 I=80000 80000 E=4000", "A=10 J=100000 I=80 80 E=1.00001e10",
       "SET   1 : E = 1.00001E+10 MUST NOT BE ABOVE 1E+10"},
      {"columns of E 1E30", pier, "I=80000 80000 E=4000", "I=80000 80000 E=1e30", "SET   1 : E = 1E+30 MUST NOT BE ABOVE"},
      {"columns of G 1E30", pier, "E=4000 G=1700", "E=4000 G=1e30", "SET   1 : G = 1E+30 MUST NOT BE ABOVE"},
      {"columns of A 1E30", pier, "A=1000 J=100000", "A=1e30 J=100000", "SET   1 : A = 1E+30 MUST NOT BE ABOVE"},
      {"columns of A 1.0000001E8", pier, "A=1000 J=100000", "A=100000001 J=100000", "SET   1 : A = 100000001 MUST NOT BE ABOVE"},
      {"columns of A 1E8 (inside)", pier, "A=1000 J=100000", "A=1e8 J=100000", nullptr},
      {"columns of E 1E9 on A 1E4", pier, "A=1000 J=100000 I=80000 80000 E=4000", "A=10000 J=100000 I=80000 80000 E=1e9",
       "SET   1 : E x A = 1E+13 (E = 1E+09, A = 10000)"},
      {"columns of E 1E9 on I 8E6", pier, "I=80000 80000 E=4000", "I=8e6 80000 E=1e9", "SET   1 : E x I (first value) = 8E+15"},
      {"H-pile 1e-9 deep", echo, "D=14 U=117", "D=1E-9 W=0.805 B=14.885 F=0.805", "DEPTH D MUST EXCEED TWICE"},
      {"H-pile web wider than its flange", echo, "D=14 U=117", "D=14.21 W=15 B=14.885 F=0.805", "MUST NOT EXCEED"},
      {"H-pile of its own shape (inside)", echo, "D=14 U=117", "D=14.21 W=0.805 B=14.885 F=0.805", nullptr},
      {"shell below 0", echo, "TH=0", "TH=-0.5", "SHELL THICKNESS H"},
      // f'c: at most 1000 MPa (145.042 ksi), above the strongest concrete made.
      {"f'c 1e30", echo, "C=4,3605", "C=1e+30,3605", "THE CONCRETE STRENGTH FPC MUST NOT BE ABOVE 145.042"},
      {"f'c 146", echo, "C=4,3605", "C=146,3605", "THE CONCRETE STRENGTH FPC MUST NOT BE ABOVE 145.042"},
      {"f'c 12 (inside)", echo, "C=4,3605", "C=12,6245", nullptr},
      // An elastic pile's size: 30 m (1181.1 in) at most.
      {"elastic segment of D=1e30", pier, "A=452 D=24", "A=452 D=1e30", "PILE DIAMETER DIA MUST NOT BE ABOVE 1181.1"},
      {"elastic segment of D=1182", pier, "A=452 D=24", "A=452 D=1182", "PILE DIAMETER DIA MUST NOT BE ABOVE 1181.1"},
      {"elastic segment of D=60 (inside)", pier, "A=452 D=24", "A=452 D=60", nullptr},
      // A negative count of bearing pads, which the run took as none.
      {"STRUCT P=-2", pier, "B=1 O=36", "B=1 P=-2 O=36", "STRUCTURE COUNT P=        -2 MUST NOT BE NEGATIVE"},
      {"STRUCT P=-0.4, no pads (inside)", pier, "B=1 O=36", "B=1 P=-0.4 O=36", nullptr},
      {"STRUCT V=-3", pier, "B=1 O=36", "B=1 V=-3 O=36", "STRUCTURE COUNT V=        -3 MUST NOT BE NEGATIVE"},
      // BOUNDARY codes R or F; the run took any other letter as no code.
      {"BOUNDARY F=X X X X X X", pier, "LOAD\n", "BOUNDARY\n 1 4 1 F=X X X X X X\n 0\nLOAD\n",
       "BOUNDA line      1      4      1 gives the code X in place 1 of F="},
      {"BOUNDARY F=F F F F F A", pier, "LOAD\n", "BOUNDARY\n 1 4 1 F=F F F F F A\n 0\nLOAD\n", "gives the code A in place 6"},
      {"BOUNDARY F=F F F F F F (inside)", pier, "LOAD\n", "BOUNDARY\n 1 4 1 F=F F F F F F\n 0\nLOAD\n", nullptr},
      // The PILE header's partial fixity: 1 or less.
      {"PILE P=1.01", pier, "PILE\n G=1\n", "PILE\n G=1 P=1.01\n", "The partial fixity factor P= of the PILE section is"},
      {"PILE P=1 (inside)", pier, "PILE\n G=1\n", "PILE\n G=1 P=1\n", nullptr},
      // The heads' height above the ground: below the pile's length (480).
      {"heads 480 above the ground", pier, " F=0 H=1", " F=480 H=1", "LENGTH OF PILE ABOVE GROUND MUST BE LESS THAN THE PILE LENGTH"},
      {"heads 1e30 above the ground", pier, " F=0 H=1", " F=1e30 H=1", "LENGTH OF PILE ABOVE GROUND MUST BE LESS THAN OR EQUAL"},
      {"heads 120 above the ground (inside)", pier, " F=0 H=1", " F=120 H=1", nullptr},
      {"heads 2.8e37 ft above the ground (kips and feet)", kips_feet, " F=-4 H=1", " F=2.8e37 H=1", "LESS THAN OR EQUAL TO LENGTH OF FIRST"},
      {"heads 10 ft above the ground (kips and feet, inside)", kips_feet, " F=-4 H=1", " F=10 H=1", nullptr},
      // A shell of half the diameter leaves no concrete core (the run
      // stopped on its bars' place, Retrieve took it).
      {"shell of half the diameter", echo, echo_circle, shell_circle("18"), "BELOW HALF THE DIAMETER"},
      {"shell just below half the diameter (inside)", echo, echo_circle, shell_circle("17.99"), nullptr},
      // The spiral's yield, pitch and bar: above 0 (Retrieve took them).
      {"spiral yield -60", echo, "Y=60 S=3", "Y=-60 S=3", "Shear Yield Stress = 0"},
      {"spiral yield 0", echo, "Y=60 S=3", "Y=0 S=3", "Shear Yield Stress = 0"},
      {"spiral pitch 0", echo, "Y=60 S=3", "Y=60 S=0", "Shear Spacing = 0"},
      {"spiral bar diameter -0.5", echo, "Y=60 S=3 N=4", "Y=60 S=3 D=-0.5", "Shear Bar Diameter = 0"},
      {"spiral yield 60, bar diameter 0.5 (inside)", echo, "Y=60 S=3 N=4", "Y=60 S=3 D=0.5", nullptr},
      // FREELD loads on input_echo.in's piles 60 in above the ground (five
      // sub-elements), one case: Retrieve carried the section unread.
      {"FREELD L=0", echo, echo_grid, free_length_loads("1 1 1", "0"), "Load case generation greater than total number of cases"},
      {"FREELD L=2", echo, echo_grid, free_length_loads("1 1 1", "2"), "Load case generation greater than total number of cases"},
      {"FREELD on node 7", echo, echo_grid, free_length_loads("7 7 1", "1"), "Load applied to node greater than total nodes"},
      {"FREELD L=1 on node 1 (inside)", echo, echo_grid, free_length_loads("1 1 1", "1"), nullptr},
      // The combinations' lists: IM and BR as many cases as LL, WL as WS.
      {"COMBINATION of 2 LL, no IM and 1 BR", lrfd, "T=IM1", "T=LL2", "Number of BR load cases must be 0 or equal to the number of LL"},
      {"COMBINATION of 1 LL and 2 IM", lrfd, "T=BR1", "T=IM2", "Number of IM load cases must be 0 or equal to the number of LL"},
      {"COMBINATION of 1 LL, 1 IM and 1 WL", lrfd, "T=WS1", "T=WL1", "Number of WL load cases must be 0 or equal to the number of WS"},
      {"COMBINATION of 1 LL and 1 IM (inside)", lrfd, "T=IM1", "T=IM9", nullptr},
      {"COLUMN end code 3, a tip (inside)", column, " 2 L=1 F=0", " 3 L=1 F=0", nullptr},
      {"COLUMN end code -1", column, " 2 L=1 F=0", " -1 L=1 F=0", "end code      -1"},
      {"COLUMN top spring below 0", column, " S=0,0,0,0,0,0", " S=0,0,-1,0,0,0", "COLUMN top spring Z"},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = replaced(example_text(c.example), c.from, c.to);
    expect_run_and_retrieve(root / std::to_string(++number), text, c.words);
  }
  if (!HasFailure()) fs::remove_all(root);
}

// A wall's pressures act over its width S=: a wall loaded in some case
// stops without one (engine) and is refused (Retrieve) in the same words; an
// unloaded wall of no width, and the manual's walls, run and are retrieved.
// The walls stand on the cap of four_piles_cap.in.
TEST(StructureDomains, AWallLoadedInSomeCaseNeedsAWidthAboveZero) {
  const std::string retaining =
      "RETAIN\n H=240 A=0,0 S=@W J=1 T=0 C=4\n I=30000 30000 J=60000 A=1728 E=3600 G=1500\n O=1 S=0 L=1\n"
      " A=90 S=0 H=0 G=0 Q=0,0,0\n T=240 S=4 P=0,30,20 G=0.0000694,0.0000723\n L=@L,\n";
  const std::string sound = "SOUND\n H=192 A=0,0 S=@W J=1 T=0 C=4\n I=8000 8000 J=16000 A=576 E=3600 G=1500\n L=@L,\n";
  const struct {
    const char* what;
    const std::string& wall;
    const char* width;
    const char* load;
    const char* words;
  } cases[] = {
      {"retaining wall 72 wide", retaining, "72", "1.0", nullptr},
      {"retaining wall -1 wide", retaining, "-1", "1.0", "WALL WIDTH S = -0.1000E+01 ON THE STRUCTURE LINE"},
      {"retaining wall 0 wide", retaining, "0", "1.0", "WALL WIDTH S =  0.0000E+00 ON THE STRUCTURE LINE"},
      {"retaining wall 0 wide, earth pressure factor 0", retaining, "0", "0.0", nullptr},
      {"sound wall 72 wide", sound, "72", "0.0002", nullptr},
      {"sound wall -1 wide", sound, "-1", "0.0002", "WALL WIDTH S = -0.1000E+01 ON THE STRUCTURE LINE"},
      {"sound wall 0 wide, no pressure", sound, "0", "0", nullptr},
  };
  const fs::path root = test_temp_path("wall_width");
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string wall = replaced(replaced(c.wall, "@W", c.width), "@L", c.load);
    const std::string text = replaced(example_text("four_piles_cap.in"), "STRUCT\n N=0\n", wall);
    expect_run_and_retrieve(root / std::to_string(++number), text, c.words);
  }
  if (!HasFailure()) fs::remove_all(root);
}

// A counted line of the SOIL section that the file gives as the next
// section's header, or as a word the reader takes for one, ends the section
// before it: the engine stops there, and Retrieve refuses the file in the
// same words (it once read the header as a line of zeros and saved a file
// that ran).
TEST(StructureDomains, ASoilLineTheSectionEndsBeforeStopsBothPrograms) {
  const struct {
    const char* what;
    const char* from;
    const char* to;
    const char* words;
  } cases[] = {
      {"tip model 5 without its curve lines", " 30 0 0 2\n", " 30 0 0 5\n",
       "The SOIL section ends before the pile tip curve lines"},
      {"tip model 5 with its curve lines", " 30 0 0 2\n", " 30 0 0 5\n 0.1 0.5 1 0\n 10 20 25 0\n", nullptr},
      {"a word first on the layer's bottom line", " 35 0.09 0.0000723 0 0 0 5 0.3 0.01\n",
       " nan 0.09 0.0000723 0 0 0 5 0.3 0.01\n", "The SOIL section ends before the bottom line of layer   1"},
      {"no tip line", " 30 0 0 2\n", "", "The SOIL section ends before the pile tip line"},
  };
  const fs::path root = test_temp_path("soil_section_ends");
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    expect_run_and_retrieve(root / std::to_string(++number), replaced(example_text(pier), c.from, c.to), c.words);
  }
  if (!HasFailure()) fs::remove_all(root);
}

}  // namespace
}  // namespace zandor::testing
