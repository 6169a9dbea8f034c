/*
 * Checks, case by case, the exact messages the section reader writes when it stops a run or warns,
 * on both the screen and the report. Each stop case builds a short deck text and runs it through a
 * Harness in a units option. The reader must throw RunStop with status 1, and the last lines of
 * both outputs must match the expected lines word for word. Other tests cover: limits scaled into
 * every units option, the pass over member groups that numbers and names the structure's groups,
 * end of file inside a group, warnings that let reading go on, and a list value the reader
 * refuses, compared against a FreeFormatReader reading the same line directly.
 */
#include <gtest/gtest.h>

#include <array>

#include <algorithm>
#include <sstream>

#include "zandor/section/testing/input_testing.h"
#include "zandor/common/testing/reader_testing.h"

namespace zandor::section {
namespace {

using model::UnitsOption;
using testing::Harness;
using Lines = std::vector<std::string>;

// First lines used by the cases.
const std::string kMild = "K=2 L=30 M=1 C=4,3600 S=60,0,0,0,29000,0,0,0 I=0\n";
// Carries no mild steel fields in S= (the first is 0) but gives the second field and its modulus,
// so standard prestressed piles read from it and bar groups find their steel values missing.
const std::string kStrand = "K=2 L=30 M=1 C=6,4400 S=0,270,0,0,0,28500,0,0 I=0\n";
// The same first line as kMild except K=1, so the lines that follow are read as a circular
// section's layer lines rather than a rectangle's.
const std::string kRound = "K=1 L=30 M=1 C=4,3600 S=60,0,0,0,29000,0,0,0 I=0\n";
// The stop names the group it is met in (here the first pile segment's).
const std::string kNamed = " In the cross section of pile segment   1 (PILE section)";
// The tail shared by every "CURVE data is missing" stop: two explanation lines, the naming line,
// then two blank lines that also belong to the compared output.
const Lines kCurveMissingTail{" but some CURVE data is missing",
                              " Check the CURVE option under properties for the piles",
                              " and pier.", kNamed, "", ""};

// Builds the full expected tail for a missing-curve stop: two blank lines, the case's own first
// error line, then kCurveMissingTail, giving nine lines in all.
Lines curve_missing(const char* third) {
  Lines l{"", "", third};
  l.insert(l.end(), kCurveMissingTail.begin(), kCurveMissingTail.end());
  return l;
}

// Builds 17 layers of 20 bars each, so the section holds 17 × 20 = 340 steel fibres, past the 320
// limit; the stop prints that total, not the layer that crossed it.
std::string many_layers() {
  std::string t = "NL=17 D=200 C=0 T=1\n";
  // The bar-circle diameters fall by 5 from 190 (k = 0) to 110 (k = 16), all inside D=200 and all
  // different, so no other layer check stops the read first.
  for (int k = 0; k < 17; ++k) t += "0 , 20 D=" + std::to_string(190 - 5 * k) + " A=0.2\n";
  return t;
}

// Each case must stop with exactly its own message; the compare uses only the trailing lines, so
// anything the reader printed earlier does not matter.
TEST(SectionMessages, EveryStopVerbatim) {
  // One stop case: a label for the trace, the deck text, the expected trailing lines, the option
  // passed to read, and the units option given to the Harness.
  struct Case {
    const char* what;
    std::string text;
    Lines expected;  // the last lines on the screen and on the report
    // Cases for the linear section kinds set this to 1; all the others keep the default of 2.
    int option = 2;
    UnitsOption units = UnitsOption::kips_inches;
  };
  const Case cases[] = {
      {"section kind", "K=4 L=30 M=1\n",
       {" *** Error - THE VALUE FOR KTYPE MUST BE 1 2 OR 3", "     USE KTYPE = 1 FOR CIRCULAR PILE.",
        "     USE KTYPE = 2 FOR RECTANGULAR PILE.", "     USE KTYPE = 3 FOR STEEL H-PILE.",
        " The input value for KTYPE =     4", kNamed}},
      {"linear circular group with J= 0", "K=1 L=30 E=3600 I=100 J=0 A=10 D=5\n",
       {" *** Error -  ALL INPUT VALUES BELOW MUST BE POSITIVE",
        "   XPL          E       RINER2      RINER3     TORJ       AREA       DIA",
        " 30.000     3600.0     100.00     100.00     0.0000     10.000     5.0000    ", kNamed},
       1},
      {"linear rectangle with A= 0, length printed in feet",
       "K=2 L=10 E=3600 I=1728 J=2919 A=0 W=12 D=10\n",
       {" *** Error -  ALL INPUT VALUES BELOW MUST BE POSITIVE",
        "   XPL          E       RINER2      RINER3     TORJ       AREA       WIDTH     DEPTH",
        " 10.000     3600.0     1728.0     1728.0     2919.0     0.0000     12.000    ",
        " 10.000    ", kNamed},
       1, UnitsOption::english_mixed},
      {"no segment length", "K=2 M=1 C=4,3600\n",
       {" *** Error - INPUT VALUE OF XPL MUST BE POSITIVE", " INPUT VALUE OF XPL =  0.0000E+00", kNamed}},
      {"material option 3", "K=2 L=30 M=3\n",
       {" *** Error - THE VALUE OF MATOPT MUST BE 1 OR 2", " The input value of MATOPT =     3",
        " Check the CURVES option for the piles and pier to",
        " make sure you have specified yield and Youngs modulus", kNamed}},
      {"26 Gauss points", "K=2 L=30 M=1 C=4,3600 S=60,0,0,0,29000,0,0,0 I=26\n",
       {" *** Error - MAX NUMBER OF CONCRETE INTEGRATION POINTS = 25",
        " The number of points requested =   26", kNamed}},
      {"layer prestress above FSU",
       "K=1 L=30 M=1 C=5,4000 S=0,270,0,0,0,28500,0,0 I=0\nNL=1 D=24 V=0 TH=0 HPI=0 C=0 T=1\n"
       "300 , 8 D=18 A=0.153\n",
       {" *** Error - PRESTRESSING STRESS SHOULD BE LESS THAN ULTIMATE STRESS",
        " The input values for: PREST=  0.3000E+03", " FSU=  0.2700E+03", kNamed}},
      {"standard pile prestress above FSU", kStrand + "W=12 N=1 P=280\n",
       {" *** Error - PRESTRESSING STRESS SHOULD BE LESS THAN ULTIMATE STRESS",
        " The input values for: PREST=  0.2800E+03", " FSU=  0.2700E+03", kNamed}},
      {"negative steel modulus", "K=2 L=30 M=1 C=4,3600 S=60,0,0,0,-29000,0,0,0 I=0\nW=12 N=2\n"
       "NG=1 HPI=0\n1.0 3 3 0 N=1 D=3\n",
       {" *** Error - Steel Property Missing or Negative for Steel Type -",
        "           - MILD STEEL  ", kNamed}},
      {"bars of a steel kind not in use",
       "K=2 L=30 M=2 S=0,0,0,0 I=0\nNC=3,-2.89,-3.4,0\n-0.0038 -0.002 0\nW=12 N=2\nNG=1 HPI=0\n"
       "1.0 3 3 0 N=1 D=3\n",
       {" *** Error - Steel Property Missing or Negative for Steel Type -",
        "           - MILD STEEL  ", kNamed}},
      {"KSTEEL 2", "K=2 L=30 M=2 S=1,2,0,0\n",
       {" *** ERROR - INPUT VALUES FOR KSTEEL MUST BE 1 OR 0",
        " The input value of KSTEEL( 2) was     2", kNamed}},
      {"one concrete point", "K=2 L=30 M=2 S=0,0,0,0\nNC=1,-3\n",
       {" *** Error - # OF CONCRETE STRESS-STRAIN POINTS MUST BE",
        " BETWEEN 2 AND 15 OR ELSE = 0 FOR A TUBE", " The input value of NPCC =    1", kNamed}},
      {"equal concrete strains", "K=2 L=30 M=2 S=0,0,0,0\nNC=3,-2.89,-3.4,0\n-0.002 -0.002 0\n",
       {" *** Error - ERROR IN ORDER OF CONCRETE STRAIN VALUES",
        " STRAINS MUST BE IN STRICTLY ASCENDING ORDER", kNamed}},
      {"one steel point", "K=3 L=30 M=2 S=0,0,1,0\nNC=0\nS3=1,50\n",
       {" *** Error - # OF STEEL STRESS-STRAIN POINTS MUST BE BETWEEN 2 AND 15",
        " The input value of NPSC =    1 FOR STEEL #    3", kNamed}},
      {"descending steel strains", "K=3 L=30 M=2 S=0,0,1,0\nNC=0\nS3=2,-50,50\n0.02 -0.02 Y=0.002\n",
       {" *** Error - ERROR IN ORDER OF STEEL STRAIN VALUES",
        " STRAINS MUST BE IN STRICTLY ASCENDING ORDER", kNamed}},
      {"no yield strain", "K=3 L=30 M=2 S=0,0,1,0\nNC=0\nS3=2,-50,50\n-0.02 0.02\n",
       {" *** Error - FOR ANY NONPRESTRESSED STEEL TYPE,",
        " INPUT OF YIELD STRAIN IS REQUIRED ON LINE WITH STEEL STRAINS", kNamed}},
      {"rectangle without concrete", "K=2 L=30 M=1 C=0,0 S=60,0,0,0,29000,0,0,0 I=0\n",
       {"", "", " *** Error - Square/Rectangular sections must have concrete",
        " You can not have rebar and no concrete", kNamed, ""}},
      {"width 0", kMild + "W=0 N=2\n",
       {" *** Error - THE INPUT VALUE FOR WIDTH SHOULD BE POSITVE",
        " The input value for WIDTH =  0.0000E+00", kNamed}},
      {"negative depth", kMild + "W=12 D=-1 N=2\n",
       {" *** Error - THE INPUT VALUE FOR DEPTH SHOULD BE POSITVE",
        " The input value for DEPTH = -0.1000E+01", kNamed}},
      {"void as wide as the section", kMild + "W=24 D=12 V=12 N=2\n",
       {" *** ERROR - THE VOID DIAMETER DSV MUST BE LESS THAN THE WIDTH AND THE DEPTH",
        " The input value for DSV =  0.1200E+02", kNamed}},
      {"negative void", kMild + "W=12 V=-2 N=2\n",
       {" *** Error - THE INPUT VALUE FOR DSV MUST NOT BE NEGATIVE",
        " The input value for DSV = -0.2000E+01", kNamed}},
      {"negative round void", kRound + "NL=1 D=24 V=-4 C=0 T=2\n0 8 D=17 A=0.79\n",
       {" *** Error - THE INPUT VALUE FOR V MUST NOT BE NEGATIVE",
        " The input value for V = -0.4000E+01", kNamed}},
      {"ISTNOPT 3", kMild + "W=12 N=3\n",
       {" *** Error - THE VALUE FOR ISTNOPT MUST BE 1 OR 2", "     USE ISTNOPT=1 FOR STD. REINF.",
        "     USE ISTNOPT=2 FOR USER SPECIFIED REINF.", " The input value for ISTNOPT =     3", kNamed}},
      {"negative group prestress", kMild + "W=12 N=2\nNG=1 HPI=0\n1.0 3 3 -5 N=1 D=3\n",
       {" *** Error - PRESTRESSING STRESS SHOULD BE POSITIVE",
        " The input value of PREST= -0.5000E+01", kNamed}},
      {"standard width not in the table, inches", kStrand + "W=16 N=1\n",
       {" *************ERROR***************", " PILE WITH GIVEN WIDTH NOT IN DATABASE", kNamed}},
      {"standard width not in the table, metres",
       "K=2 L=12 M=1 C=41000,30000000 S=0,1860000,0,0,0,196000000,0,0 I=0\nW=0.3 N=1\n",
       {" *** Error - PILE WITH GIVEN WIDTH NOT IN DATABASE", kNamed}, 2, UnitsOption::metric_m_kn},
      {"standard pile without strand values", kMild + "W=18 N=1\n",
       curve_missing(" *** Error - Prestressed sections are specified")},
      {"bars without mild steel values", kStrand + "W=12 N=2\nNG=1 HPI=0\n1.0 3 3 0 N=1 D=3\n",
       curve_missing(" *** Error - Reinforced sections are specified")},
      {"H-pile without its steel values", kMild + "W=24 N=2\nNG=0 HPI=1\n",
       curve_missing(" *** Error - H-Pile sections are specified")},
      {"21 bar groups", kMild + "W=12 N=2\nNG=21 HPI=0\n",
       {"", "", " *** Error - A Maximum of 20 bar groups are allowed",
        " Reduce the number of specified bar groups in the cross Section", kNamed, "", ""}},
      {"no bar groups", kMild + "W=12 N=2\nNG=0 HPI=0\n",
       {" *** Error -  INPUT VALUE FOR NGRPS SHOULD BE POSITVE",
        " The input value for NGRPS =    0", kNamed}},
      {"generation code 4", kMild + "W=12 N=2\nNG=1 HPI=0\n1.0 3 3 0 N=1 D=4\n",
       {" *** Error - THE INPUT FOR GENERATION CODE - D SHOULD BE  \"2\" OR \"3\"",
        " The input value for D =    4", kNamed}},
      {"strands and an H-pile in a rectangle",
       "K=2 L=30 M=1 C=4,3600 S=0,270,50,0,0,28500,29000,0 I=0\nW=24 N=2\nNG=1 HPI=1\n"
       "0.153 3 3 150 N=1 D=3\n",
       {"", " *** Error - Can not have prestressing and H-pile in", " in the same cross section", kNamed}},
      {"shell without tube steel", kRound + "NL=0 D=24 TH=0.5 HPI=0 C=0 T=1\n",
       {"", " *** Error - When using Steel shell on circular section",
        " you must specify the steel properties", kNamed, ""}},
      {"21 layers", kRound + "NL=21 D=24 C=0 T=1\n",
       {" *** Error -  INPUT VALUE FOR NO. OF STEEL LAYERS SHOULD BE NON NEGATIVE & <= 20",
        " The input value for L =   21", kNamed}},
      {"negative layer prestress", kRound + "NL=1 D=24 C=0 T=1\n-5 , 8 D=18 A=0.2\n",
       {" *** Error - PRESTRESSING STRESS SHOULD BE POSITIVE",
        " The input value of PREST= -0.5000E+01", kNamed}},
      {"circular strands without strand values", kRound + "NL=1 D=24 C=0 T=1\n150 , 8 D=18 A=0.153\n",
       curve_missing(" *** Error - Circular Prestressed sections are specified")},
      {"circular bars without mild steel values",
       "K=1 L=30 M=1 C=4,3600 S=0,0,0,0,0,0,0,0 I=0\nNL=1 D=24 C=0 T=1\n0 , 8 D=18 A=0.2\n",
       [] {
         // The circular reinforced message puts "but some CURVE data is missing" on the same line
         // as its first words, so this tail cannot be built by curve_missing.
         Lines l{"", "",
                 " *** Error - Circular reinforced sections are specified but some CURVE data is "
                 "missing"};
         // Skips the tail's first line, because the joined line above already holds its text; the
         // rest of the tail is the same.
         l.insert(l.end(), kCurveMissingTail.begin() + 1, kCurveMissingTail.end());
         return l;
       }()},
      {"strands and an H-pile in a circle",
       "K=1 L=30 M=1 C=4,3600 S=0,270,50,0,0,28500,29000,0 I=0\nNL=1 D=24 HPI=1 C=0 T=1\n"
       "150 , 8 D=18 A=0.153\n",
       {"", " *** Error - Can not have prestressing and H-pile in", " in the same cross section", kNamed}},
      {"strands and an H-pile switch of 2 in a circle",
       "K=1 L=30 M=1 C=4,3600 S=0,270,50,0,0,28500,29000,0 I=0\nNL=1 D=24 HPI=2 C=0 T=1\n"
       "150 , 8 D=18 A=0.153\n",
       {"", " *** Error - Can not have prestressing and H-pile in", " in the same cross section", kNamed}},
      {"strands and a shell",
       "K=1 L=30 M=1 C=4,3600 S=0,270,0,36,0,28500,0,29000 I=0\nNL=1 D=24 TH=0.5 C=0 T=1\n"
       "150 , 8 D=18 A=0.153\n",
       {"", " *** Error - Can not have prestressing and shell in", " in the same cross section", kNamed}},
      {"confinement yield stress 0", kRound + "NL=1 D=24 C=1 T=1\n8 0 N=5 C=3\nY=0 S=3 D=0.5\n",
       {" *** Error - Shear Yield Stress = 0", kNamed}},
      {"confinement spacing 0", kRound + "NL=1 D=24 C=1 T=1\n8 0 N=5 C=3\nY=60 S=0 D=0.5\n",
       {" *** Error - Shear Spacing = 0", kNamed}},
      {"confinement bar diameter 0", kRound + "NL=1 D=24 C=1 T=1\n8 0 N=5 C=3\nY=60 S=3 D=0\n",
       {" *** Error - Shear Bar Diameter = 0", kNamed}},
      {"two layers on one circle", kRound + "NL=2 D=24 C=0 T=1\n0 , 8 D=18 A=0.2\n0 , 4 D=18 A=0.2\n",
       {" *** Error - TWO STEEL LAYERS HAVE THE SAME DIAMETER", kNamed}},
      {"layer on the outer face", kRound + "NL=1 D=24 C=0 T=1\n0 , 8 D=24 A=0.2\n",
       {" *** Error - STEEL REINFORCEMENT IMPROPERLY PLACED", kNamed}},
      {"void reaching a layer", kRound + "NL=1 D=24 V=18 C=0 T=1\n0 , 8 D=16 A=0.2\n",
       {" *** Error - STEEL REINFORCEMENT IMPROPERLY PLACED", kNamed}},
      {"void as large as the section", kRound + "NL=0 D=24 V=24 C=0 T=1\n",
       {" *** Error - VOID DIAMETER > PILE DIAMETER - CHECK INPUT", kNamed}},
      {"circle without concrete or shell",
       "K=1 L=30 M=1 C=0,0 S=60,0,0,0,29000,0,0,0 I=0\nNL=1 D=24 C=0 T=1\n0 , 8 D=18 A=0.2\n",
       {"", " *** Error - Circular sections must have concrete unless a tube is used",
        " You can not have rebar and no concrete", kNamed, ""}},
      {"orientation 1", "K=3 L=30 M=1 C=0,0 S=0,0,50,0,0,0,29000,0 I=0\nOR=1\n",
       {" *** Error - Orientation Paramater OR must be 2 or 3", " Input Value for OR is     1", kNamed}},
      {"bar size 12 in a layer", kRound + "NL=1 D=24 C=0 T=1\n8 0 N=12 C=3\n",
       {" *** - ERROR BAR SIZE SHOUD BE 3 THRU 11,14 OR 18", "      BAR SIZE INPUT WAS 12", kNamed}},
      {"no such HP shape", "K=3 L=30 M=1 C=0,0 S=0,0,50,0,0,0,29000,0 I=0\nOR=2\nD=14 U=100\n",
       {" *** - ERROR - SECTION INPUT NOT STANDARD H-PILE",
        " INPUT VALUE OF DEPTH =  14INPUT UNIT WEIGHT=  100", kNamed}},
      // Limits the arrays and the formulas need.
      {"more than 320 steel fibres", kRound + many_layers(),
       {" *** ERROR - MORE THAN 320 STEEL FIBRES IN THE CROSS SECTION",
        " The number of steel fibres =  340", kNamed}},
      {"layer without bars", kRound + "NL=1 D=24 C=0 T=1\n0 , 0 D=18 A=0.2\n",
       {" *** ERROR - A STEEL LAYER OR BAR GROUP MUST HAVE AT LEAST ONE BAR",
        " The input number of bars =    0", kNamed}},
      {"group without bars", kMild + "W=12 N=2\nNG=1 HPI=0\n1.0 3 3 0 N=0 D=3\n",
       {" *** ERROR - A STEEL LAYER OR BAR GROUP MUST HAVE AT LEAST ONE BAR",
        " The input number of bars =    0", kNamed}},
      // Counts past every fibre the section holds, and past an integer.
      {"layer of 321 bars", kRound + "NL=1 D=24 C=0 T=1\n0 , 321 D=18 A=0.2\n",
       {" *** ERROR - MORE THAN 320 STEEL FIBRES IN THE CROSS SECTION", " The input number of bars =        321", kNamed}},
      {"layer of 1e20 bars", kRound + "NL=1 D=24 C=0 T=1\n0 , 1E20 D=18 A=0.2\n",
       {" *** ERROR - MORE THAN 320 STEEL FIBRES IN THE CROSS SECTION", " The input number of bars = 2147483647", kNamed}},
      {"bar-size layer of 2^31 - 1 bars", kRound + "NL=1 D=24 C=0 T=1\n2147483647 0 N=8 C=3\n",
       {" *** ERROR - MORE THAN 320 STEEL FIBRES IN THE CROSS SECTION", " The input number of bars = 2147483647", kNamed}},
      {"group of 1e12 bars", kMild + "W=12 N=2\nNG=1 HPI=0\n1.0 3 3 0 N=1E12 D=3\n",
       {" *** ERROR - MORE THAN 320 STEEL FIBRES IN THE CROSS SECTION", " The input number of bars = 2147483647", kNamed}},
      {"direct layer without D=", kRound + "NL=1 D=24 C=0 T=1\n0 , 8 A=0.2\n",
       {" *** ERROR - A STEEL LAYER LINE NEEDS THE BAR CIRCLE DIAMETER D=",
        " Layer number    1", kNamed}},
      {"concrete modulus 0", "K=2 L=30 M=1 C=4,0 S=60,0,0,0,29000,0,0,0 I=0\n",
       {" *** ERROR - THE CONCRETE MODULUS MUST BE POSITIVE WHEN THERE IS CONCRETE",
        " The input value of EC =  0.0000E+00", kNamed}},
      {"negative concrete strength", "K=2 L=30 M=1 C=-4,3600 S=60,0,0,0,29000,0,0,0 I=0\n",
       {" *** ERROR - THE CONCRETE STRENGTH MUST NOT BE NEGATIVE",
        " The input value of FPC = -0.4000E+01", kNamed}},
      {"confinement without a layer", kRound + "NL=0 D=24 C=1 T=1\nY=60 S=3 D=0.5\n",
       {" *** ERROR - A CONFINED CIRCULAR SECTION NEEDS AT LEAST ONE STEEL LAYER",
        " The first layer gives the diameter of the confining spiral", kNamed}},
      {"confinement option below 0", kRound + "NL=1 D=24 C=-1 T=1\n8 0 N=8 C=3\n",
       {" *** ERROR - THE CONFINEMENT OPTION C MUST BE 0, 1 OR 2",
        " The input value of C =   -1", kNamed}},
      {"confinement option above 2", kRound + "NL=1 D=24 C=3 T=1\n8 0 N=8 C=3\nY=60 S=3 N=4\n",
       {" *** ERROR - THE CONFINEMENT OPTION C MUST BE 0, 1 OR 2",
        " The input value of C =    3", kNamed}},
      {"confinement with user curves",
       "K=1 L=30 M=2 S=1,0,0,0 I=0\nNC=3,-2.89,-3.4,0\n-0.0038 -0.002 0\nS1=2,-60,60\n"
       "-0.02 0.02 Y=0.002\nNL=1 D=24 C=1 T=1\n",
       {" *** ERROR - CONFINED CONCRETE (C= 1 OR 2) NEEDS THE MATERIAL OPTION MATOPT = 1",
        " The input value of C =    1", kNamed}},
      {"prestress crushing the concrete", "K=2 L=30 M=1 C=1,1000 S=0,270,0,0,0,28500,0,0 I=0\nW=12 N=1\n",
       {" *** ERROR - THE CONCRETE STRESS UNDER THE PRESTRESS LIES BEYOND THE CONCRETE CURVE",
        " Concrete stress under the prestress = -0.9264E+00", kNamed}},
  };
  // No case depends on another: each builds its own Harness, so output from one case never reaches
  // the next case's compare.
  for (const auto& c : cases) {
    // Labels any failure with the case's name, because every case runs inside this one test.
    SCOPED_TRACE(c.what);
    Harness h(c.text, c.units);
    bool stopped = false;
    try {
      // A case that does not stop leaves stopped false; the assertion below then ends the whole
      // test, and the later cases do not run.
      h.read(c.option);
    } catch (const RunStop& stop) {
      stopped = true;
      // Every stop in this table must carry status 1; the message text alone is not enough.
      EXPECT_EQ(stop.status(), 1);
    }
    // ASSERT, not EXPECT, because with no stop the output compares below would report misleading
    // differences.
    ASSERT_TRUE(stopped);
    const Lines screen = h.out.screen_lines();
    const Lines report = h.out.report_lines();
    // Guards the iterator arithmetic below: without it, a short output would step before begin().
    ASSERT_GE(screen.size(), c.expected.size());
    ASSERT_GE(report.size(), c.expected.size());
    // Takes the last expected.size() lines of the screen. The cast gives the iterator a signed
    // difference, and the copy is compared whole, so order, blank lines and spacing must all
    // match.
    EXPECT_EQ(Lines(screen.end() - static_cast<long>(c.expected.size()), screen.end()), c.expected);
    // The report must end with the same lines as the screen, so a stop has to write its message to
    // both outputs.
    EXPECT_EQ(Lines(report.end() - static_cast<long>(c.expected.size()), report.end()), c.expected);
  }
}

// A default steel curve that does not rise, and a pitch below its bar,
// stop the reading of the group that gives them, named, in every units
// option; the same section a little inside the range reads. The circle:
// D = 24 in, eight bars on a 17 in circle, a 0.5 in spiral at 3 in, given
// in each option's units (U=3 takes the section's stresses in ksi and its
// sizes in inches).
TEST(SectionMessages, SteelCurvesThatDoNotRiseAndOverlappingTurnsStopInEveryUnits) {
  // One units option, with the factors that turn the test's ksi and inch values into that option's
  // units.
  struct Option {
    UnitsOption units;
    double ksi, inch;  // a ksi and an inch in the option's units
  };
  // A ksi is 6894.757 kN/m² and 0.006894757 kN/mm²; an inch is 0.0254 m and 25.4 mm. Both English
  // options keep the ksi and inch values as they are.
  const Option options[] = {{UnitsOption::kips_inches, 1.0, 1.0},
                            {UnitsOption::metric_m_kn, 6894.757, 0.0254},
                            {UnitsOption::metric_mm_kn, 0.006894757, 25.4},
                            {UnitsOption::english_mixed, 1.0, 1.0}};
  // One section made just inside or just past a limit. fy feeds the bars' yield and fsu the
  // strands' ultimate stress. A zero for either also drops that steel's modulus from S=.
  struct Case {
    const char* what;
    double fy, fsu, prestress, pitch;  // ksi and inches
    const char* first;                 // the stop's first line; none: the group reads
  };
  // The cases come in pairs, one that reads and one that stops: 150 and 165 ksi bars, 300 and 330
  // ksi strands, and a 0.5 and a 0.4 in pitch against the 0.5 in spiral bar.
  const Case cases[] = {
      {"bars of 150 ksi", 150.0, 0.0, 0.0, 3.0, nullptr},
      {"bars of 165 ksi", 165.0, 0.0, 0.0, 3.0,
       " *** ERROR - THE MILD STEEL (BARS) OF A CONFINED SECTION HAS NO RISING HARDENING CURVE"},
      {"strands of 300 ksi", 0.0, 300.0, 150.0, 3.0, nullptr},
      {"strands of 330 ksi", 0.0, 330.0, 150.0, 3.0, " *** ERROR - THE PRESTRESSING STEEL (STRANDS) HAS NO RISING CURVE"},
      {"touching turns", 60.0, 0.0, 0.0, 0.5, nullptr},
      // s' = 39.5 in past 2 ds = 34 in: nothing confined, and it reads.
      {"a pitch past twice the circle", 60.0, 0.0, 0.0, 40.0, nullptr},
      {"a pitch of 0.4 in of a 0.5 in bar", 60.0, 0.0, 0.0, 0.4, " *** ERROR - THE PITCH OF THE CONFINING STEEL S ="},
  };
  // Every case runs in every option, so a limit checked in the wrong units would fail in the
  // metric options while still passing in kips and inches.
  for (const Option& o : options) {
    for (const Case& c : cases) {
      // The trace gives both the case and the option's number, because the same case name repeats
      // once for each option.
      SCOPED_TRACE(std::string(c.what) + ", units option " + std::to_string(static_cast<int>(o.units)));
      std::ostringstream t;
      // Twelve digits keep the converted values exact enough. For example, 28500 × 6894.757 =
      // 196500574.5 would print as 1.96501e+08 at the default six digits, and the rounded modulus
      // could move a case across its limit.
      t.precision(12);
      const double k = o.ksi, l = o.inch;
      // S= lists the bars' yield, the strands' ultimate stress, two zeros, then the bars' modulus
      // 29000 and the strands' 28500, each written only when that steel is in use. The layer line
      // carries the prestress, eight bars, a 17 in circle and a 0.2 in² bar area (scaled by l²).
      // The last line gives the spiral's 60 ksi yield, its pitch and its 0.5 in bar.
      t << "K=1 L=30 M=1 C=" << 4.0 * k << "," << 3600.0 * k << " S=" << c.fy * k << "," << c.fsu * k << ",0,0,"
        << (c.fy > 0.0 ? 29000.0 * k : 0.0) << "," << (c.fsu > 0.0 ? 28500.0 * k : 0.0) << ",0,0 I=0\n"
        << "NL=1 D=" << 24.0 * l << " C=1 T=1\n"
        << c.prestress * k << " 8 D=" << 17.0 * l << " A=" << 0.2 * l * l << "\n"
        << "Y=" << 60.0 * k << " S=" << c.pitch * l << " D=" << 0.5 * l << "\n";
      // The trailing X=77 line is a marker. next_marker returning 77 shows that reading used up
      // the group's lines and stopped right before it.
      Harness h(t.str() + "X=77\n", o.units);
      // A null first line means the case must read, so only the marker check applies.
      if (c.first == nullptr) {
        EXPECT_NO_THROW(h.read());
        EXPECT_EQ(h.next_marker(), 77);
        continue;
      }
      // EXPECT rather than ASSERT, so the output checks below still run and show what was printed
      // if no stop was thrown.
      EXPECT_THROW(h.read(), RunStop);
      const Lines screen = h.out.screen_lines();
      const Lines report = h.out.report_lines();
      ASSERT_GE(screen.size(), 3U);
      // The stop must end by naming the first pile segment, in every option, on both the screen
      // and the report.
      EXPECT_EQ(screen.back(), kNamed);
      EXPECT_EQ(report.back(), kNamed);
      // Looks for the first line that begins with the upper-case " *** ERROR". Only the start of
      // the line is compared, because the pitch message goes on to print a value that changes with
      // the units.
      const auto first = std::find_if(screen.begin(), screen.end(), [](const std::string& x) {
        return x.starts_with(" *** ERROR");
      });
      ASSERT_NE(first, screen.end());
      EXPECT_TRUE(first->starts_with(c.first)) << *first;
    }
  }
}

// The skipping pass must also check the section kind. With K=5 it stops, and names the structure's
// first property group rather than a pile segment.
TEST(SectionMessages, SkipperStopsOnTheSectionKind) {
  Harness h("K=5 M=1\n");
  // The group is taken from the Harness's deck and handed to the pass as a one-element range,
  // built from its address and a count of 1.
  const deck::SectionGroup group = h.next_group();
  EXPECT_THROW(pass_section_groups(h.in, {&group, 1}), RunStop);
  const Lines screen = h.out.screen_lines();
  ASSERT_GE(screen.size(), 2u);
  EXPECT_EQ(screen[screen.size() - 2], " The input value for KTYPE =     5");
  // The naming line says "property group ... of the structure", unlike kNamed, which names a pile
  // segment.
  EXPECT_EQ(screen.back(), " In the cross section of property group   1 of the structure (after the structure line)");
}

// The pass over a retaining wall's member groups, read before the wall's own
// lines, names the structure's group it stops in, never a pile segment: here
// the second, whose reinforcement option was never given.
TEST(SectionMessages, PassOverMemberGroupsNamesTheStructuresGroup) {
  // The first group is complete and passes. Its only job is to put the failing group second in the
  // array.
  Harness good(kMild + "W=12 N=2\nNG=1 HPI=0\n1.0 3 3 0 N=1 D=3\n");
  // N=0 gives the reinforcement option ISTNOPT a value of 0, which the pass must refuse.
  Harness bad(kMild + "W=12 N=0\n");
  const std::array<deck::SectionGroup, 2> groups{good.next_group(), bad.next_group()};
  // The pass reads from the second harness's input, and only that harness's output is inspected
  // below.
  EXPECT_THROW(pass_section_groups(bad.in, groups), RunStop);
  const Lines screen = bad.out.screen_lines();
  ASSERT_GE(screen.size(), 2u);
  // The number 2 comes from the failing group's place in the array, not from a pile segment count.
  EXPECT_EQ(screen[screen.size() - 2], " The input value for ISTNOPT =     0");
  EXPECT_EQ(screen.back(), " In the cross section of property group   2 of the structure (after the structure line)");
}

// The pass's warning on a steel given its yield alone numbers the section as
// the groups' reading does (from 2 after the pile's), not 0, and names it.
TEST(SectionMessages, PassOverMemberGroupsWarnsWithTheGroupsNumber) {
  // The same bar lines serve both groups. Only the second group's first line differs, by giving 40
  // as the second S= field with no modulus for it, which is what draws the warning.
  const std::string bars = "W=12 N=2\nNG=1 HPI=0\n1.0 3 3 0 N=1 D=3\n";
  Harness first(kMild + bars);
  // This first line is identical to the one in WarningsLetTheRunGoOn, where a direct read numbers
  // the section 1. Here the pass must number it 3.
  Harness second("K=2 L=30 M=1 C=4,3600 S=60,40,0,0,29000,0,0,0 I=0\n" + bars);
  const std::array<deck::SectionGroup, 2> groups{first.next_group(), second.next_group()};
  // No EXPECT_THROW here: the warning must not stop the pass, and a RunStop escaping this line
  // would fail the test.
  pass_section_groups(second.in, groups);
  // The whole screen is compared, so the first, clean group must print nothing at all.
  EXPECT_EQ(second.out.screen_lines(),
            (Lines{" *** Warning - Both Fy and E are not specified for cross section     3", " Will be ignored if not needed",
                   " In the cross section of property group   2 of the structure (after the structure line)"}));
}

// kMild gives only the first line of a rectangle, so the file ends where the reader expects the
// width line. Reading must then stop, and write some message rather than nothing.
TEST(SectionMessages, EndOfFileInsideAGroupStops) {
  Harness h(kMild);
  EXPECT_THROW(h.read(), RunStop);
  ASSERT_FALSE(h.out.screen_lines().empty());
}

// Each warning must leave the reader able to go on. The marker line checks that the group was read
// to its end, and the whole screen must match, with nothing else written.
TEST(SectionMessages, WarningsLetTheRunGoOn) {
  struct Case {
    const char* what;
    std::string text;
    Lines screen;
  };
  // The void warning has no naming line and starts with a blank line. The spiral/tied lines carry
  // no "*** Warning" prefix at all.
  const Case cases[] = {
      {"strength without modulus",
       "K=2 L=30 M=1 C=4,3600 S=60,40,0,0,29000,0,0,0 I=0\nW=12 N=2\nNG=1 HPI=0\n1.0 3 3 0 N=1 D=3\n",
       {" *** Warning - Both Fy and E are not specified for cross section     1",
        " Will be ignored if not needed", kNamed}},
      {"confinement with a void",
       kRound + "NL=1 D=24 V=4 C=1 T=1\n8 0 N=5 C=3\nY=60 S=3 N=3\n",
       {"", " *** Warning - Confinement used with void - results may be unconservative"}},
      {"spiral or tied not set", kRound + "NL=1 D=24 C=0 T=3\n8 0 N=5 C=3\n",
       {" SPIRAL/TIED OPTION NOT SET ", " TIED CIRCULAR COLUMN ASSUMED"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The marker is added to each case's text, the same way the units test adds it.
    Harness h(c.text + "X=77\n");
    // Counts the report lines before reading, so that only the lines written by this read are
    // counted below.
    const int used = h.out.report.lines_used();
    h.read();
    EXPECT_EQ(h.next_marker(), 77);
    EXPECT_EQ(h.out.screen_lines(), c.screen);
    // Only the spiral/tied case sets a default. That case alone must choose ties, and add exactly
    // two report lines, matching its two screen lines.
    if (std::string(c.what) == "spiral or tied not set") {
      EXPECT_EQ(h.s.transverse(), TransverseSteel::ties);
      EXPECT_EQ(h.out.report.lines_used(), used + 2);
    }
  }
}

}  // namespace
}  // namespace zandor::section

namespace zandor::section {
namespace {

using model::UnitsOption;
using testing::Harness;
using Lines = std::vector<std::string>;

// The deck holds a list's values up to a value the reader refuses, with its
// message; the section tells that message only when it reads as far as that
// value, as reading the line for the section did. The reference is the
// reader itself reading the line with the section's count.
TEST(SectionMessages, AListsMessageIsToldWhenTheSectionReadsThatFar) {
  // Each case changes only the concrete curve line. Its count, 3, means four values are read: the
  // count followed by three stresses.
  struct Case {
    const char* what;
    const char* curve;  // the concrete curve's points line: 3 points, so 4 values read
  };
  // The first and third cases are refused at the third value read; the second is refused only at a
  // fifth value. 1E400 is past the largest double.
  const Case cases[] = {
      {"refused within the values read", " C=3,-2.89,1/0,0"},
      {"refused just past them", " C=3,-2.89,-3.4,0,1/0"},
      {"refused within, by a value too large", " C=3,1E400,-3.4,0"},
      {"nothing refused", " C=3,-2.89,-3.4,0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The reference reads the curve line on its own, through the same reader the deck is read
    // with, and collects anything it echoes.
    std::istringstream line(std::string(c.curve) + "\n");
    CollectingEcho direct;
    FreeFormatReader reader(line, direct);
    // read_card takes the line in before its values are read, just as the section reads the line.
    reader.read_card();
    // Four slots make the reader stop after four values, the count the section itself reads for
    // three points.
    std::array<double, 4> values{};
    // values[0] holds the point count and values[1] to values[3] the three stresses, so values[2]
    // lines up with the curve's second stress point.
    reader.read_reals('C', values);

    // The deck gives the same curve line between a first line with M=2 and its strain line,
    // followed by a circular section line.
    Harness h(std::string(" K=1 L=30 M=2 S=0,0,0,0 I=0\n") + c.curve + "\n -0.003 -0.002 0\n L=0 D=24 C=0 T=2\n");
    // Whether the section later stops does not matter here. Only the warning, and the value stored
    // from the list, are checked.
    try {
      h.read();
    } catch (const RunStop&) {
    }
    const Lines screen = h.out.screen_lines();
    const auto warning = std::find_if(screen.begin(), screen.end(),
                                      [](const std::string& l) { return l.starts_with(" *** Warning - "); });
    // The section must warn exactly when the direct read echoed a message. A refusal past the
    // values read must stay silent in both reads.
    EXPECT_EQ(warning != screen.end(), !direct.screen_lines.empty());
    // The warning's text is compared only when both reads produced one; the line above already
    // reports any mismatch in their presence.
    if (!direct.screen_lines.empty() && warning != screen.end()) {
      EXPECT_EQ(*warning, direct.screen_lines[0]);
    }
    // The stored second stress must equal what the direct reader put in that slot, even for a
    // refused value. With nothing refused, both hold -3.4.
    EXPECT_EQ(h.s.materials.curves.stress[mat::concrete][1], values[2]);
  }
}

}  // namespace
}  // namespace zandor::section
