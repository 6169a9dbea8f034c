// A cross section's value the run stops on, in each place a section is read:
// the run's message names the pile segment or the structure's property
// group it is met in, and Retrieve refuses the same file in every line of
// that message, in its order, to the character (its own frame aside: the
// section's name before the first line, " - nothing retrieved" after the
// last).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "example_run.h"
#include "gen_script.h"
#include "zandor/common/testing/test_paths.h"
#include "zandor/pre_model/testing/retrieve_fixture.h"

namespace zandor::testing {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// The run's stop: the report's lines from the first that says ERROR to the
// end, blank lines left out (a box has none).
Lines run_message(const std::string& report) {
  static const std::regex error(R"(\*\*\*.*(ERROR|Error)|^ *\*+ERROR\*+ *$)");
  Lines lines;
  std::istringstream in(report);
  bool met = false;
  for (std::string line; std::getline(in, line);) {
    met = met || std::regex_search(line, error);
    if (met && line.find_first_not_of(' ') != std::string::npos) lines.push_back(line);
  }
  return lines;
}

// Retrieve's refusal as its lines, the frame taken off: `section` and ": "
// before the first, " - nothing retrieved" after the last.
Lines refusal_lines(const std::string& first, const std::string& second, const std::string& section) {
  Lines lines;
  EXPECT_TRUE(first.starts_with(section + ": ")) << first;
  lines.push_back(first.substr(std::min(first.size(), section.size() + 2)));
  const std::string tail = " - nothing retrieved";
  EXPECT_TRUE(second.ends_with(tail)) << second;
  std::istringstream rest(second.substr(0, second.size() - std::min(second.size(), tail.size())));
  for (std::string line; std::getline(rest, line);) lines.push_back(line);
  return lines;
}

// A run's line and Retrieve's are the same words when the run's is
// Retrieve's after its indent and its "*** Error - " mark; the run's banner
// of stars around ERROR says no more than the box does.
bool same_words(const std::string& run, const std::string& retrieved) {
  static const std::regex mark(R"(^ *(\*\*\* (- )?(Error|ERROR)( -)? *)?$)");
  return run.ends_with(retrieved) && std::regex_match(run.substr(0, run.size() - retrieved.size()), mark);
}
bool banner(const std::string& line) { return std::regex_match(line, std::regex(R"( *\*+ERROR\*+ *)")); }

// A property group the run takes as sound: a rectangle 18 wide of one group
// of four mild bars. `length` is a pile segment's L= (none in a structure).
std::string sound_group(const std::string& length) {
  return " K=2" + length + " M=1 C=5,4000 S=60,0,0,0,29000,0,0,0 I=0\n W=18 N=2\n NG=1 HPI=0\n 0.79 -6 -6 0 N=4 D=2\n";
}

// The column of nonlinear_column.in on the pile segments `groups`.
std::string column_on_segments(const std::string& groups, int count) {
  const std::string column = example_text("nonlinear_column.in");
  return column.substr(0, column.find("PILE\n")) + "PILE\n G=" + std::to_string(count) + "\n" + groups +
         column.substr(column.find(" F=60 H=1"));
}

// pier.in's two-column bent of cross sections (J=2): its column, beam and
// centre beam groups, the beam given.
std::string pier_beam(const std::string& beam) {
  const std::string pier = example_text("pier.in");
  const std::string members = " N=2 C=2 B=1 O=36 S=72 H=180\n A=1000 J=100000 I=80000 80000 E=4000 G=1700\n"
                              " A=1200 J=120000 I=90000 90000 E=4000 G=1700\n A=1000 J=100000 I=80000 80000 E=4000 G=1700\n";
  return replaced(pier, members, " N=2 C=2 B=1 O=36 S=72 H=180 J=2\n" + sound_group("") + beam + sound_group(""));
}

// A retaining wall of cross sections (J=2) on the four piles of
// four_piles_cap.in, of the stem `stem`: the run passes over its group
// before the wall's own lines, then reads it.
std::string retaining_wall(const std::string& stem) {
  const std::string four = example_text("four_piles_cap.in");
  return four.substr(0, four.find("STRUCT")) + "RETAIN\n N=1 H=240 S=100 J=2\n" + stem +
         " O=1 L=2\n A=90\n T=120 S=4 P=0,30,20 G=0.0001,0.0001\n T=120 S=2 P=0,34,20 G=0.0001,0.0001\n L=1\n"
         "CAP\n E=4000000 U=0.2 T=100\n 0\nLOAD\n 7 F=0 0 500 0 2000 0\n 0\n";
}

// A high mast of cross sections (J=2) on the same piles, of the arm `arm`.
std::string mast_arm(const std::string& arm) {
  const std::string four = replaced(example_text("four_piles_cap.in"), " 1 U=0 N=5", " 2 U=0 N=5");
  return four.substr(0, four.find("STRUCT")) + "MAST\n N=1 C=3 H=120 W=60 J=2\n" + sound_group("") + arm +
         " C=0.1 0.1\n A=0.1 0.1\nCAP\n E=4000000 U=0.2 T=100\n 0\nLOAD\n 7 L=1 F=0 0 500 0 2000 0\n"
         " 7 L=2 F=0 0 500 0 0 0\n 0\n";
}

TEST(SectionStopWords, RetrieveRefusesInEveryLineOfTheRunsMessageWhereverTheSectionIsRead) {
  const fs::path root = test_temp_path("section_stop_words");
  // Each faulty group, `{L}` standing where a pile segment gives its length.
  const std::string mild = " K=2{L} M=1 C=5,4000 S=60,0,0,0,29000,0,0,0 I=0\n";
  const std::string strands = " K=2{L} M=1 C=5,4000 S=0,270,0,0,0,28500,0,0 I=0\n";
  const std::string round = " K=1{L} M=1 C=5,4000 S=60,0,0,0,29000,0,0,0 I=0\n";
  const std::string h = " K=3{L} M=1 C=0,0 S=0,0,50,0,0,0,29000,0 I=0\n";
  const std::string user = " K=2{L} M=2 S=1,0,0,0 I=0\n";
  const std::string one_group = " W=18 N=2\n NG=1 HPI=0\n 0.79 -6 -6 0 N=4 D=2\n";
  const std::string one_layer = " NL=1 D=36 V=0 TH=0 HPI=0 C=0 T=2\n 0 8 D=28 A=0.79\n";
  const std::string steel_curve = " S1= 3 -60 0 60\n -0.01 0 0.01 Y=0.002\n";
  const struct {
    const char* what;
    std::string group;
    bool piles_only = false;  // a stop on what only a pile segment gives
    // The same stop where the run passes over the group, counting its
    // lines, before it reads it (a retaining wall's): there the layer
    // count, which decides the lines, is judged first.
    bool where_passed_over = true;
  } stops[] = {
      // The first line's values.
      {"material option M=3", " K=2{L} M=3 C=5,4000 S=60,0,0,0,29000,0,0,0 I=0\n" + one_group},
      {"f'c of -5", " K=2{L} M=1 C=-5,4000 S=60,0,0,0,29000,0,0,0 I=0\n" + one_group},
      {"Ec of 0", " K=2{L} M=1 C=5,0 S=60,0,0,0,29000,0,0,0 I=0\n" + one_group},
      {"f'c of 1e6 ksi", " K=2{L} M=1 C=1e6,4000 S=60,0,0,0,29000,0,0,0 I=0\n" + one_group},
      {"26 Gauss points", " K=2{L} M=1 C=5,4000 S=60,0,0,0,29000,0,0,0 I=26\n" + one_group},
      {"-1 Gauss points", " K=2{L} M=1 C=5,4000 S=60,0,0,0,29000,0,0,0 I=-1\n" + one_group},
      {"a steel switch KSTEEL of 2", " K=2{L} M=2 S=2,0,0,0 I=0\n NC= 3 -5 , -4 , 0\n -0.004 , -0.002 , 0\n" + one_group},
      {"a segment length L= of 0", " K=2 L=0 M=1 C=5,4000 S=60,0,0,0,29000,0,0,0 I=0\n" + one_group, true},
      // User curves.
      {"a concrete curve of 1 point", user + " NC= 1 -4\n -0.002\n" + steel_curve + one_group},
      {"a concrete curve of 16 points", user + " NC= 16 -4\n -0.002\n" + steel_curve + one_group},
      {"a steel curve of 1 point", user + " NC= 3 -5 , -4 , 0\n -0.004 , -0.002 , 0\n S1= 1 60\n 0.01 Y=0.002\n" + one_group},
      {"concrete strains out of order", user + " NC= 3 -5 , -4 , 0\n -0.002 , -0.004 , 0\n" + steel_curve + one_group},
      {"steel strains out of order",
       user + " NC= 3 -5 , -4 , 0\n -0.004 , -0.002 , 0\n S1= 3 -60 0 60\n 0.01 0 -0.01 Y=0.002\n" + one_group},
      {"a steel curve without its yield strain",
       user + " NC= 3 -5 , -4 , 0\n -0.004 , -0.002 , 0\n S1= 3 -60 0 60\n -0.01 0 0.01\n" + one_group},
      // A rectangle.
      {"width 0", mild + " W=0 N=2\n NG=1 HPI=0\n 0.79 -6 -6 0 N=4 D=2\n"},
      {"depth -1", mild + " W=18 D=-1 N=2\n NG=1 HPI=0\n 0.79 -6 -6 0 N=4 D=2\n"},
      {"a void DSV of -2", mild + " W=18 V=-2 N=2\n NG=1 HPI=0\n 0.79 -6 -6 0 N=4 D=2\n"},
      {"a void DSV as wide as the rectangle", mild + " W=18 V=18 N=2\n NG=1 HPI=0\n 0.79 -6 -6 0 N=4 D=2\n"},
      {"reinforcement option ISTNOPT 3", mild + " W=18 N=3\n"},
      {"21 bar groups", mild + " W=18 N=2\n NG=21 HPI=0\n"},
      {"no bar group", mild + " W=18 N=2\n NG=0 HPI=0\n"},
      {"a bar group's D= of 4", mild + " W=18 N=2\n NG=1 HPI=0\n 0.79 -6 -6 0 N=4 D=4\n"},
      {"a bar group of 0 bars", mild + " W=18 N=2\n NG=1 HPI=0\n 0.79 -6 -6 0 N=0 D=2\n"},
      {"a bar group of 321 bars", mild + " W=18 N=2\n NG=1 HPI=0\n 0.79 -6 -6 0 N=321 D=2\n"},
      {"a bar group's prestress of -5", mild + " W=18 N=2\n NG=1 HPI=0\n 0.79 -6 -6 -5 N=4 D=2\n"},
      {"a bar on the width's face", mild + " W=18 N=2\n NG=1 HPI=0\n 0.79 -9 -6 0 N=1 D=2\n"},
      {"bars without the mild steel's values",
       " K=2{L} M=1 C=5,4000 S=0,270,0,0,0,28500,0,0 I=0\n" + one_group},
      {"a rectangle without concrete", " K=2{L} M=1 C=0,0 S=60,0,0,0,29000,0,0,0 I=0\n" + one_group},
      {"strands beside an embedded H-pile",
       " K=2{L} M=1 C=5,4000 S=0,270,50,0,0,28500,29000,0 I=0\n W=24 N=2\n NG=1 HPI=1\n 0.153 3 3 150 N=1 D=3\n OR=2\n"
       " D=14 U=117\n"},
      // A standard prestressed pile.
      {"a standard pile's width of 16", strands + " W=16 N=1\n"},
      {"a standard pile's P= past the strands' ultimate", strands + " W=18 N=1 P=280\n"},
      {"prestress past the concrete curve", " K=2{L} M=1 C=1,1000 S=0,270,0,0,0,28500,0,0 I=0\n W=12 N=1\n"},
      // Strands beside mild bars on a user concrete curve: one flat into
      // the origin (no Ec for the transformed section), one rising at 500
      // ksi whose peak of 0.85 ksi the prestress passes.
      {"strands and bars on a user curve flat at zero strain",
       " K=2{L} M=2 S=1,1,0,0 I=0\n NC= 4 -0.6 -0.85 0 0\n -0.004 -0.002 -0.0005 0\n"
       " S1= 4 -60 -60 60 60\n -0.1 -0.002 0.002 0.1 Y=0.002\n S2= 3 0 240 270\n 0 0.0085 0.03\n"
       " W=18 N=2\n NG=2 HPI=0\n 0.79 6 6 0 N=4 D=2\n 0.153 -6 -6 175 N=16 D=2\n"},
      {"strands and bars past a user curve's peak",
       " K=2{L} M=2 S=1,1,0,0 I=0\n NC= 4 -0.6 -0.85 -0.5 0\n -0.004 -0.002 -0.001 0\n"
       " S1= 4 -60 -60 60 60\n -0.1 -0.002 0.002 0.1 Y=0.002\n S2= 3 0 240 270\n 0 0.0085 0.03\n"
       " W=18 N=2\n NG=2 HPI=0\n 0.79 6 6 0 N=4 D=2\n 0.153 -6 -6 180 N=16 D=2\n"},
      // A circle.
      {"a void V= of -2", round + " NL=1 D=36 V=-2 TH=0 HPI=0 C=0 T=2\n 0 8 D=28 A=0.79\n"},
      {"21 steel layers", round + " NL=21 D=36 V=0 TH=0 HPI=0 C=0 T=2\n"},
      {"-1 steel layers", round + " NL=-1 D=36 V=0 TH=0 HPI=0 C=0 T=2\n"},
      // Of two faults, the one the run reads first.
      {"a void V= of -2 and 21 steel layers", round + " NL=21 D=36 V=-2 TH=0 HPI=0 C=0 T=2\n", false, false},
      {"a layer without its circle D=", round + " NL=1 D=36 V=0 TH=0 HPI=0 C=0 T=2\n 0 8 A=0.79\n"},
      {"a layer of bar size 12", round + " NL=1 D=36 V=0 TH=0 HPI=0 C=0 T=2\n 12 0 N=12 C=3\n"},
      {"a layer's prestress of -5", round + " NL=1 D=36 V=0 TH=0 HPI=0 C=0 T=2\n -5 8 D=28 A=0.79\n"},
      {"two layers on one circle", round + " NL=2 D=36 V=0 TH=0 HPI=0 C=0 T=2\n 0 8 D=28 A=0.79\n 0 4 D=28 A=0.79\n"},
      {"a layer on the outer face", round + " NL=1 D=36 V=0 TH=0 HPI=0 C=0 T=2\n 0 8 D=36 A=0.79\n"},
      {"a shell without the tube steel", round + " NL=0 D=36 V=0 TH=0.5 HPI=0 C=0 T=2\n"},
      {"a shell of half the diameter",
       " K=1{L} M=1 C=5,4000 S=60,0,0,60,29000,0,0,29000 I=0\n NL=0 D=36 V=0 TH=18 HPI=0 C=0 T=2\n"},
      {"confinement option C=3", round + " NL=1 D=36 V=0 TH=0 HPI=0 C=3 T=1\n 12 0 N=8 C=3\n Y=60 S=3 N=4\n"},
      {"confinement under user curves",
       " K=1{L} M=2 S=1,0,0,0 I=0\n NC= 3 -5 , -4 , 0\n -0.004 , -0.002 , 0\n" + steel_curve +
           " NL=1 D=36 V=0 TH=0 HPI=0 C=1 T=1\n 12 0 N=8 C=3\n Y=60 S=3 N=4\n"},
      {"confinement without a layer", round + " NL=0 D=36 V=0 TH=0 HPI=0 C=1 T=1\n Y=60 S=3 N=4\n"},
      {"a confining bar size of 12", round + " NL=1 D=36 V=0 TH=0 HPI=0 C=1 T=1\n 12 0 N=8 C=3\n Y=60 S=3 N=12\n"},
      {"a confining yield of 0", round + " NL=1 D=36 V=0 TH=0 HPI=0 C=1 T=1\n 12 0 N=8 C=3\n Y=0 S=3 N=4\n"},
      // An H-pile.
      {"orientation OR=4", h + " OR=4\n D=14 U=117\n"},
      {"no standard H shape of 14 x 118", h + " OR=2\n D=14 U=118\n"},
      {"an H shape of no web", h + " OR=2\n D=14 TW=0 B=14.885 TF=0.805\n"},
  };
  const struct {
    const char* what;
    std::string section;
    std::string named;  // the run's line naming the group
    std::function<std::string(const std::string&)> model;
    bool pile = true;
    bool passed_over = false;  // the run passes over the groups before it reads them
  } places[] = {
      {"pile segment 1", "PILE", " In the cross section of pile segment   1 (PILE section)",
       [](const std::string& g) { return column_on_segments(g, 1); }},
      {"pile segment 2, after a sound one", "PILE", " In the cross section of pile segment   2 (PILE section)",
       [](const std::string& g) { return column_on_segments(sound_group(" L=120") + g, 2); }},
      {"a pier's beam", "STRUCTURE",
       " In the cross section of property group   2 of the structure (after the structure line)",
       [](const std::string& g) { return pier_beam(g); }, false},
      {"a retaining wall's stem", "RETAINING WALL",
       " In the cross section of property group   1 of the structure (after the structure line)",
       [](const std::string& g) { return retaining_wall(g); }, false, true},
      {"a high mast's arm", "MAST", " In the cross section of property group   2 of the structure (after the structure line)",
       [](const std::string& g) { return mast_arm(g); }, false},
  };
  int number = 0;
  for (const auto& place : places) {
    for (const auto& stop : stops) {
      if ((stop.piles_only && !place.pile) || (place.passed_over && !stop.where_passed_over)) continue;
      SCOPED_TRACE(std::string(place.what) + ": " + stop.what);
      std::string group = stop.group;
      if (const auto at = group.find("{L}"); at != std::string::npos) group.replace(at, 3, place.pile ? " L=120" : "");
      const std::string text = place.model(group);
      const fs::path dir = root / std::to_string(++number);
      ASSERT_EQ(run_model(dir, text), 1) << text;
      const Lines run = run_message(read_file(dir / "m.out"));
      ASSERT_FALSE(run.empty());
      EXPECT_EQ(run.back(), place.named);
      const auto retrieved = pre_model::testing::retrieve_text(text);
      ASSERT_FALSE(retrieved->outcome.ok) << text;
      const Lines box = refusal_lines(retrieved->outcome.failure.first, retrieved->outcome.failure.second, place.section);
      std::size_t k = 0;
      for (const std::string& line : run) {
        if (banner(line)) continue;
        ASSERT_LT(k, box.size()) << "the run's line " << line << " is not in Retrieve's box";
        EXPECT_TRUE(same_words(line, box[k])) << "run: " << line << "\nRetrieve: " << box[k];
        ++k;
      }
      EXPECT_EQ(k, box.size()) << "Retrieve's box has lines the run's message has not";
    }
  }
  if (!HasFailure()) fs::remove_all(root);
}

}  // namespace
}  // namespace zandor::testing
