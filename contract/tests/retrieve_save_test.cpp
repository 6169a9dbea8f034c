// Every shipped example and every input file of these tests, retrieved and
// saved by Zandor_gen itself (headless, through retrieve_save.script), must
// analyse as the file retrieved: the engine's exit status and every result
// file equal byte for byte, and the report's result rows equal line for line.
// The file saved, retrieved and saved again, comes back byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "example_run.h"
#include "gen_script.h"
#include "retrieve_save_run.h"
#include "socket_rock_file.h"
#include "unit_conversion.h"
#include "zandor/common/standard_h_shapes.h"
#include "zandor/common/testing/test_paths.h"
#include "zandor/pre_model/save_input_file.h"
#include "zandor/pre_model/testing/comment_notes.h"
#include "zandor/pre_model/testing/retrieve_fixture.h"

namespace zandor::testing {
namespace {

namespace fs = std::filesystem;

struct Case {
  fs::path file;
  int notices = 0;  // message boxes Retrieve shows for it
};

std::vector<Case> every_input_file() {
  std::vector<Case> cases;
  for (const fs::path& dir : {fs::path(ZANDOR_SOURCE_DIR) / "examples", fs::path(ZANDOR_SOURCE_DIR) / "examples" / "verification",
                              fs::path(ZANDOR_TEST_DATA)})
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().extension() == ".in") cases.push_back({e.path()});
  std::sort(cases.begin(), cases.end(), [](const Case& a, const Case& b) { return a.file < b.file; });
  // Its standard bars given by size and cover are converted, layer by layer,
  // and said so.
  for (Case& c : cases)
    if (c.file.filename() == "input_echo.in") c.notices = 2;
  return cases;
}

TEST(RetrieveSave, EveryInputFileAnalysesAsRetrievedAndSavesAgainTheSame) {
  const fs::path root = test_temp_path("retrieve_save");
  const std::vector<Case> cases = every_input_file();
  ASSERT_GE(cases.size(), 11u);
  for (const Case& c : cases) {
    const std::string name = c.file.stem().string();
    SCOPED_TRACE(name);
    const std::string original = read_file(c.file);
    const std::string saved = retrieve_and_save(root / name / "gen", original, c.notices);
    ASSERT_FALSE(saved.empty()) << "nothing saved";

    const int before = run_model(root / name / "original", original);
    const int after = run_model(root / name / "saved", saved);
    EXPECT_EQ(after, before) << saved;
    EXPECT_GT(expect_same_result_files(root / name / "original", root / name / "saved", saved), 0u);
    const auto rows = result_rows(root / name / "original" / "m.out");
    EXPECT_FALSE(rows.empty());
    EXPECT_EQ(result_rows(root / name / "saved" / "m.out"), rows);

    // The converted bars are saved by area and diameter: no notice again.
    // A foundation-stiffness run is saved without LOAD, which Retrieve
    // then says (a column run has its loads in COLUMN).
    const bool no_loads =
        saved.find("\nLOAD\n") == std::string::npos && saved.find("\nCOLUMN\n") == std::string::npos;
    const int again_notices = no_loads ? 1 : 0;
    EXPECT_EQ(retrieve_and_save(root / name / "again", saved, again_notices), saved);
  }
  fs::remove_all(root);
}

// The shipped examples written in another units option by the exact factor
// of each value's dimension, retrieved and saved: the saved file analyses as
// the one retrieved, and saves again byte for byte. The mixed English units
// given by U= 3, which the engine takes as U= 0 with V= 1.00, are saved in
// that mixed form. A standard prestressed pile without P= in kN and mm runs
// on the 4-byte 0.9998, which a typed 0.9998 does not read as: Save writes
// the value the engine takes.
TEST(RetrieveSave, ExamplesInOtherUnitsOptionsAnalyseAsRetrieved) {
  const fs::path root = test_temp_path("retrieve_save_units");
  std::vector<Case> cases;
  for (const Case& c : every_input_file())
    if (c.file.parent_path() == fs::path(ZANDOR_SOURCE_DIR) / "examples") cases.push_back(c);
  ASSERT_GE(cases.size(), 10u);
  for (const int option : {1, 2, 3}) {
    for (const Case& c : cases) {
      const std::string name = c.file.stem().string() + "_u" + std::to_string(option);
      SCOPED_TRACE(name);
      // Its standard bars given by size and cover are converted in the
      // metric options to an area and a ring diameter of 4 bytes (said so),
      // which move its results in the last bits.
      if (option != 3 && c.notices != 0) continue;
      const std::string text = convert_input(read_file(c.file), option).text;
      const bool mixed = option == 3;
      const std::string saved = retrieve_and_save(root / name / "gen", text, c.notices, mixed);
      ASSERT_FALSE(saved.empty()) << "nothing saved";
      const int before = run_model(root / name / "original", text);
      EXPECT_EQ(run_model(root / name / "saved", saved), before) << saved;
      EXPECT_GT(expect_same_result_files(root / name / "original", root / name / "saved", saved), 0u);
      const bool no_loads =
          saved.find("\nLOAD\n") == std::string::npos && saved.find("\nCOLUMN\n") == std::string::npos;
      EXPECT_EQ(retrieve_and_save(root / name / "again", saved, no_loads ? 1 : 0, mixed), saved);
    }
  }
  fs::remove_all(root);
}

// A comment card put before any line of a shipped model's sections (those
// after PROBLEM's title lines) comes back once, inside its section, and the
// file's other lines stand as they were. The models are first saved once,
// so that the notes are put among the lines as Save writes them.
TEST(RetrieveSave, ACommentBeforeAnyLineOfTheseSectionsComesBack) {
  const fs::path root = test_temp_path("retrieve_save_notes");
  const std::set<std::string> sections = {"PROBLEM", "PRINT", "CONTROL", "PILE",   "MISSING", "SOIL", "BATTER",
                                          "STRUCTURE", "MAST", "SOUND",  "RETAIN", "CAP",     "REMOVE", "LOAD",
                                          "COLUMN"};
  const fs::path examples = fs::path(ZANDOR_SOURCE_DIR) / "examples";
  for (const fs::path& model :
       {examples / "pier.in", examples / "verification" / "two_column_bent.in",
        examples / "verification" / "pier_column_one_pile.in", examples / "single_pile.in",
        examples / "nonlinear_column.in", examples / "long_pile_elastic_soil.in", examples / "group_py_multipliers.in",
        examples / "verification" / "py_stiff_clay_below_water.in", examples / "pier_single_row.in",
        examples / "verification" / "plate_twist.in", fs::path(ZANDOR_TEST_DATA) / "session_pier.in"}) {
    const std::string name = model.stem().string();
    SCOPED_TRACE(name);
    const std::string file = retrieve_and_save(root / name / "first", read_file(model), 0);
    const pre_model::testing::NotedFile noted = pre_model::testing::noted_file(file, sections);
    ASSERT_GE(noted.notes.size(), 4u) << file;
    pre_model::testing::expect_notes_in_place(file, noted, retrieve_and_save(root / name / "noted", noted.text, 0));
  }
  fs::remove_all(root);
}

// A MISSING section at the end of the file: with every position counted
// (no end line after them) Save writes a file the engine analyses as the
// one retrieved; cut short by the end, the engine stops at the first
// position past it (Retrieve refuses such a file, retrieve_test.cpp).
TEST(RetrieveSave, AMissingSectionEndingTheFile) {
  const fs::path root = test_temp_path("retrieve_save_missing");
  const std::string pier = example_text("pier.in");
  const std::string whole = pier + "MISSING\n 2\n 1 1\n 3 2";
  const std::string saved = retrieve_and_save(root / "gen", whole, 0);
  ASSERT_NE(saved.find("MISSING\n2 : number of missing pile\n1 1\n3 2\n:\n"), std::string::npos) << saved;
  const int before = run_model(root / "original", whole);
  EXPECT_EQ(before, 0);
  EXPECT_EQ(run_model(root / "saved", saved), before);
  const auto expected = result_files(root / "original");
  EXPECT_FALSE(expected.empty());
  EXPECT_TRUE(result_files(root / "saved") == expected);
  EXPECT_EQ(result_rows(root / "saved" / "m.out"), result_rows(root / "original" / "m.out"));

  EXPECT_EQ(run_model(root / "cut", pier + "MISSING\n 3\n 1 1\n"), 1);
  // The file ends before the third position: the run stops there.
  EXPECT_NE(read_file(root / "cut" / "m.out").find("The input file ends inside a section"), std::string::npos);
  fs::remove_all(root);
}

// The comment cards that open a file, before its PROBLEM header, come back
// where they stood (the verification models document themselves there).
TEST(RetrieveSave, TheCommentsThatOpenTheFileComeBack) {
  const fs::path dir = test_temp_path("retrieve_save_head");
  const std::string text = read_file(fs::path(ZANDOR_SOURCE_DIR) / "examples" / "verification" / "lrfd_combinations.in");
  const std::string saved = retrieve_and_save(dir, text, 0);
  const auto lines = [](const std::string& t) {
    std::vector<std::string> out;
    std::istringstream in(t);
    for (std::string l; std::getline(in, l);) out.push_back(l.erase(l.find_last_not_of(' ') + 1));
    return out;
  };
  const std::vector<std::string> given = lines(text);
  const std::vector<std::string> got = lines(saved);
  const auto problem = std::find(given.begin(), given.end(), "PROBLEM");
  ASSERT_GE(problem - given.begin(), 10);
  ASSERT_GT(got.size(), static_cast<std::size_t>(problem - given.begin()));
  EXPECT_TRUE(std::equal(given.begin(), problem + 1, got.begin())) << saved;
  fs::remove_all(dir);
}

// Shipped models with one value changed to what a user may well type, each
// retrieved and saved: the saved file analyses as the one retrieved (same
// exit status, every result file byte for byte). Each case is a value
// Retrieve once read otherwise than the engine does.
TEST(RetrieveSave, EditedModelsAnalyseAsRetrieved) {
  const fs::path root = test_temp_path("retrieve_save_edited");
  const struct {
    const char* what;
    const char* model;
    const char* from;
    const char* to;
  } cases[] = {
      // Below 3 the engine takes 3; saved as not given it took 17.
      {"nodes per pile N=0", "cap_in_clay.in", "N=21", "N=0"},
      // Equal elevations run the layer on from the one above, by its
      // thickness; the saved thickness was their difference, 0.
      {"a layer's two elevations equal", "cap_in_clay.in", "E=0 -720 B=-720", "E=0 0 B=-720"},
      // An end code other than 1 is the tip: the load went on node 2 and
      // was not saved. The tip held laterally by springs, so that its load
      // shows.
      {"a column load at the tip", "single_pile.in",
       " S=1e20,1e20,1e20,1e20,1e20,1e20\n 1 L=1 F=10,0,0,0,0,0\n 2 L=1 F=0,0,0,0,0,0",
       " S=100,100,1e20,1e20,1e20,1e20\n 1 L=1 F=10,0,0,0,0,0\n 2 L=1 F=0,3,0,0,0,0"},
      // A COLUMN line replaces its end's forces of its case: Retrieve added
      // them (30 where the engine applies 20).
      {"two column lines for the same end and case", "single_pile.in",
       " 1 L=1 F=10,0,0,0,0,0\n 2 L=1 F=0,0,0,0,0,0", " 1 L=1 F=10,0,0,0,0,0\n 1 L=1 F=20,0,0,0,0,0"},
      // A load case typed for the combinations but without loads keeps its
      // place among the codes: saved without a line, the later cases' codes
      // moved up one case.
      {"a typed load case without loads", "verification/lrfd_combinations.in", " 7 L=1 F=0 0 300 0 0 0 T=DC",
       " 7 L=1 F=0 0 0 0 0 0 T=DC"},
      // F= persists from line to line: a line without it carries the
      // forces of the line before, where Retrieve took none.
      {"a load line without F=", "cap_in_clay.in", "LOAD\n 7 F=100 0 1500 0 0 0\n 0",
       "LOAD\n 7 F=50 0 750 0 0 0\n 3\n 0"},
      // An IFLEX past 2 runs as 0, with the p-y multipliers; kept as 3,
      // Save left the multipliers out.
      {"IFLEX given as 3", "group_py_multipliers.in", " S=0 T=0 0.0 P=1", " S=3 T=0 0.0 P=1"},
      // The bearing cap reads the friction angle of a clay layer, which
      // the clay models leave unused and Save cleared.
      {"a friction angle under a bearing cap", "cap_in_clay.in", "\n 0 0 0.0000636 0.0069",
       "\n 25 0 0.0000636 0.0069"},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = example_text(c.model);
    const auto at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, std::string(c.from).size(), c.to);
    // The case's number names its folder: the session's shell line quotes it.
    const fs::path dir = root / std::to_string(++number);
    const std::string saved = retrieve_and_save(dir / "gen", text, 0);
    ASSERT_FALSE(saved.empty());
    const int before = run_model(dir / "original", text);
    EXPECT_EQ(before, 0);
    EXPECT_EQ(run_model(dir / "saved", saved), before) << saved;
    expect_same_result_files(dir / "original", dir / "saved", saved);
    EXPECT_EQ(retrieve_and_save(dir / "again", saved, 0), saved);
  }
  fs::remove_all(root);
}

// Hand edits of a model that Save once lost or changed: each edited file,
// retrieved and saved, analyses to the same exit status and the same result
// files, and its saved file saves again byte for byte. A file the engine
// stops on where Retrieve cannot keep the line's meaning is refused, the
// line named.
TEST(RetrieveSave, HandEditsAnalyseAsRetrievedAndSaveAgainTheSame) {
  const fs::path root = test_temp_path("retrieve_save_hand_edits");
  const std::string four_piles = example_text("four_piles_cap.in");
  // A sound wall on the four piles, load case 1 coded DC and STRENGTH IV on:
  // case 2 is the program's combination.
  const std::string sound_wall =
      four_piles.substr(0, four_piles.find("STRUCT")) +
      "SOUND\n N=1 C=3 H=120 S=100\n A=1000 J=100000 I=80000 80000 E=4000 G=1700\n L=0.01\nCAP\n E=4000000 U=0.2 T=100\n 0\nLOAD\n"
      " 7 L=1 F=0 0 0 0 0 0 T=DC\n 0\nCOMBINATION\n K=0 0 0 1 0 0 0 0 0 0 0\n N=0\n";
  const std::string mast = four_piles.substr(0, four_piles.find("STRUCT")) +
                           "MAST\n N=1 C=3 H=120\n A=1000 J=100000 I=80000 80000 E=4000 G=1700\n"
                           " A=1000 J=100000 I=80000 80000 E=4000 G=1700\n C=0.1\n A=0\n"
                           "CAP\n E=4000000 U=0.2 T=100\n 0\nLOAD\n 7 L=1 F=0 0 0 0 0 0 T=DC\n 0\n"
                           "COMBINATION\n K=0 0 0 1 0 0 0 0 0 0 0\n N=0\n";
  // The piles 60 above the cap's ground, 5 kips on the second free-length
  // node of each.
  std::string free_length = four_piles;
  free_length.replace(free_length.find(" F=0 H=0\n"), 9, " F=60 H=0\n");
  free_length += "FREELD\n I=1 1 1 1\n 2 F=5 0 0 0 0 0 L=1\n 0\n";
  // The four piles in kips and feet, where the engine reads the rotational
  // springs of a SPRINGS line per foot whether A= or S= gives them.
  std::string mixed_units = four_piles;
  mixed_units.replace(mixed_units.find(" 1 U=0 N=5"), 10, " 1 U=0 V=1 N=5");
  const auto edited = [](std::string text, std::initializer_list<std::pair<std::string, std::string>> edits) {
    for (const auto& [from, to] : edits) {
      for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    }
    return text;
  };
  // The six shafts in kips and feet (soil values per pound and foot): the
  // heads F=24 feet above the ground.
  const std::string shafts_in_feet = edited(example_text("group_py_multipliers.in"),
                                            {{" 2 U=0 N=17", " 2 U=0 V=1 N=17"}, {"35 0.09 0.0000723", "35 90 125"}});
  // The pile in stiff clay below water (lateral model 5) in kips and feet.
  const std::string clay_in_feet =
      edited(example_text("verification/py_stiff_clay_below_water.in"),
             {{" 4 U=0 N=51", " 4 U=0 V=1 N=51"},
              {"L=480", "L=40"},
              {" 0 0.5 0.0000723 0.0139 0.005 0.0139 0 0 0 600 5 3 1", " 0 500 125 2000 0.005 2000 0 0 0 50 5 3 1"},
              {"E=0 -600 B=0", "E=0 -50 B=0"},
              {" 0 0.5 0.0000723 0.0139 0.005 0.0139 0 0 0\n", " 0 500 125 2000 0.005 2000 0 0 0\n"}});
  // A column in kips and feet, its rotational spring and its moments per
  // foot.
  std::string mixed_column = example_text("single_pile.in");
  mixed_column.replace(mixed_column.find(" 1 U=0 N=11"), 11, " 1 U=0 V=1 N=11");
  mixed_column.replace(mixed_column.find(" S=0,0,0,0,0,0"), 14, " S=0,0,0,0,0,12345.678901");
  mixed_column.replace(mixed_column.find(" 1 L=1 F=10,0,0,0,0,0"), 21, " 1 L=1 F=10,0,0,0.3333333,7.123456789,0");
  // 43 more type codes on lines of case 8 after the eight cases' own.
  std::string codes51 = " 7 L=8 F=0 0 0 0 150 0 T=TU\n";
  for (int k = 0; k < 43; ++k) codes51 += " 7 L=8 F=0 0 1 0 0 0 T=X" + std::to_string(10 + k) + "\n";
  const struct {
    const char* what;
    std::string model;
    const char* from;
    const char* to;
    int status = 0;          // the engine's exit status on the edited file
    // The engine's stop, where Retrieve refuses the file (naming the line,
    // retrieve_test.cpp) as the engine stops on it.
    const char* refused = nullptr;
    bool mixed_form = false;  // the file in kips and feet, saved so
  } cases[] = {
      // Values no editor shows: the concrete's integration points and its
      // tension switch were left out of the saved section.
      {"concrete integration points I=25", example_text("nonlinear_column.in"), "K=2 I=0", "K=2 I=25"},
      {"the concrete tension switch", example_text("nonlinear_column.in"), "C=5,4000", "C=5,4000,1"},
      // Values typed for a combination case, which the engine refuses: kept
      // only up to NUMLC, the saved file ran.
      {"sound wall L= for a combination case", sound_wall, " L=0.01\n", " L=0.01 0.01\n", 1},
      {"mast C= for a combination case", mast, " C=0.1\n A=0\n", " C=0.1 0\n A=0\n", 1},
      {"mast A= for a combination case", mast, " C=0.1\n A=0\n", " C=0.1\n A=0 0.1\n", 1},
      {"sound wall L= for the given case only", sound_wall, " L=0.01\n", " L=0.02\n"},
      // Layers without E= under heads 24 above the ground stack down from
      // -24: B= lies in that frame, where Save moved it 24 deeper.
      {"a water table under heads above the ground", example_text("group_py_multipliers.in"),
       "E=0 -600 B=-600", "B=-300"},
      // The same in kips and feet: F= is in feet, where Retrieve took it in
      // inches and stood the heads 2 feet above the ground, not 24.
      {"a water table under heads above the ground in kips and feet", shafts_in_feet, "E=0 -600 B=-600", "B=-300", 0,
       nullptr, true},
      // A model code is the nearest whole number: Save took only whole
      // numbers, and wrote 6.8 (7) without its curve lines, and in kips and
      // feet 5.4 (5) without the factor of its value 6.
      {"soil model codes typed 6.8, 4.6 and 1.6", example_text("long_pile_elastic_soil.in"), "800 7 5 2",
       "800 6.8 4.6 1.6"},
      {"a lateral code typed 5.4 in kips and feet", clay_in_feet, " 50 5 3 1", " 50 5.4 3 1", 0, nullptr, true},
      // 4.6 is model 5, whose value 6 is per square foot in kips and feet:
      // Retrieve truncated it to 4 and left the value unconverted.
      {"a lateral code typed 4.6 in kips and feet", clay_in_feet, " 50 5 3 1", " 50 4.6 3 1", 0, nullptr, true},
      // The loads all on the free length: the LOAD section's lines load
      // nothing, and the engine refuses a file without the section.
      {"loads on the free length alone", free_length, " 7 F=0 0 500 0 2000 0\n", " 7 L=1 F=0 0 0 0 0 0\n"},
      // A= gives all six springs of the line, the rotational ones per foot:
      // Retrieve took those of A= per inch, twelve times too soft.
      {"springs A= in kips and feet", mixed_units, "LOAD\n", "SPRINGS\n 1\n 7 A=100000\n:\nLOAD\n", 0, nullptr, true},
      {"springs S= in kips and feet", mixed_units, "LOAD\n", "SPRINGS\n 1\n 7 S=1E5 2E5 3E5 4E5 5E5 6E5\n:\nLOAD\n", 0, nullptr, true},
      // Numbers of more digits than 4 bytes hold, and one that 4 bytes
      // hold only beside its shortest text: saved as read.
      {"a modulus of ten digits", example_text("pier.in"), "E=4000 I=16286", "E=4000.123457 I=16286"},
      {"a moment of inertia of eight digits", example_text("sand_shaft.in"), "I=16286", "I=16286.3324"},
      {"an area of eleven digits", example_text("sand_shaft.in"), "A=452 ", "A=452.65677291 "},
      // A blank line inside SOIL is read as the tip line: the engine stops
      // on its code 0, which Retrieve took for a driven pile.
      {"a blank line inside SOIL", example_text("sand_shaft.in"), " 0.01\n 30 0 0 2", " 0.01\n\n 30 0 0 2", 1,
       "Pile tip model code   0.00000     is not one of 1 to 5"},
      // The combinations take the distinct T= codes in the order the lines
      // give them, case i the i-th, whatever cases the lines load: Retrieve
      // kept the first code of each case, and Save wrote those.
      {"a load case given two type codes", example_text("verification/lrfd_combinations.in"),
       " 7 L=1 F=0 0 300 0 0 0 T=DC\n", " 7 L=1 F=0 0 300 0 0 0 T=DC\n 7 L=1 F=0 0 10 0 0 0 T=EH\n"},
      {"type codes in another order than the cases", example_text("verification/lrfd_combinations.in"),
       " 7 L=1 F=0 0 300 0 0 0 T=DC\n 7 L=2 F=0 0 60 0 0 0 T=DW\n",
       " 7 L=2 F=0 0 60 0 0 0 T=DW\n 7 L=1 F=0 0 300 0 0 0 T=DC\n"},
      {"a blank type code T= between two", example_text("verification/lrfd_combinations.in"),
       " 7 L=2 F=0 0 60 0 0 0 T=DW\n", " 7 L=2 F=0 0 60 0 0 0 T=\n"},
      // The heads' height over the ground F= is a length, per foot in kips
      // and feet: Retrieve took it per inch, and Save wrote the cap 1/12 as
      // high (a column 60 feet above its ground saved at 5).
      {"a height over the ground F= in kips and feet", mixed_column, " F=60 H=1", " F=45 H=1", 0, nullptr, true},
      // A standard prestressed pile without P= runs on the P= of the one
      // before: Retrieve took the default, and Save wrote 145.
      {"a standard pile's P= carried to the next segment", example_text("nonlinear_column.in"),
       " G=1\n L=240 M=1 C=5,4000 S=0,270,0,0,0,28500,0,0 K=2 I=0\n W=18 N=1\n",
       " G=2\n L=120 M=1 C=5,4000 S=0,270,0,0,0,28500,0,0 K=2 I=0\n W=18 N=1 P=150\n L=120\n W=18 N=1\n"},
      // A standard pile deeper than wide: Save wrote D= and left its P= out.
      {"a standard pile's P= beside its depth D=", example_text("nonlinear_column.in"), " W=18 N=1\n",
       " W=18 D=20 N=1 P=150\n"},
      // With combinations on, 51 distinct type codes: Save kept those of
      // the eight cases, and the saved file ran.
      {"51 load type codes with combinations", example_text("verification/lrfd_combinations.in"),
       " 7 L=8 F=0 0 0 0 150 0 T=TU\n", codes51.c_str(), 1,
       " *** ERROR - More than 50 load type codes (T=) in the LOAD section"},
      // A foundation-stiffness run loads its last node with the first LOAD
      // line's forces, whatever its cases: Retrieve dropped a first line for
      // case 3, and the saved file loaded nothing.
      {"a stiffness run's first load line for case 3", example_text("verification/stiffness_group_2x2.in"),
       " 1 F=0 0 0 0 0 0\n 0\n", " 5 L=3 F=0 0 500 0 0 0\n 1 L=1 F=10 0 0 0 0 0\n 0\n"},
      // IFLEX past 2 runs as 0 (with a warning), the p-y multipliers read.
      {"IFLEX 7 with p-y multipliers", example_text("group_py_multipliers.in"), " S=0 T=0 0.0", " S=7 T=0 0.0"},
      // Cap values the run takes: a negative Poisson's ratio above -1, a G=
      // of its own, a thickness of 0 on the CAP line where every cell has
      // its own.
      {"a cap U of -0.2", example_text("pier.in"), " E=3600 U=0.2 T=48", " E=3600 U=-0.2 T=48"},
      {"a cap G= given", example_text("pier.in"), " E=3600 U=0.2 T=48", " E=3600 U=0.2 G=1000 T=48"},
      {"a cap T of 0 where every cell has its own", example_text("pier.in"), " E=3600 U=0.2 T=48\n 0\n",
       " E=3600 U=0.2 T=0\n 1 1 T=48\n 2 1 T=60\n 0\n"},
      {"a cap R of 1", example_text("pier.in"), " E=3600 U=0.2 T=48", " E=3600 U=0.2 T=48 R=1"},
      // A column line the engine reads for a case it has not: Retrieve
      // dropped the line and the saved file ran.
      {"a column load for a case past NUMLC", example_text("single_pile.in"), " 2 L=1 F=0,0,0,0,0,0",
       " 2 L=2 F=0,0,0,0,0,0", 1, "COLUMN load case number L=     2 is outside the load cases 1 to     1"},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = c.model;
    const auto at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, std::string(c.from).size(), c.to);
    const fs::path dir = root / std::to_string(++number);
    const int before = run_model(dir / "original", text);
    EXPECT_EQ(before, c.status) << read_file(dir / "original" / "m.out");
    if (c.refused != nullptr) {
      EXPECT_NE(read_file(dir / "original" / "m.out").find(c.refused), std::string::npos);
      continue;
    }
    const std::string saved = retrieve_and_save(dir / "gen", text, 0, c.mixed_form);
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(run_model(dir / "saved", saved), before) << saved;
    expect_same_result_files(dir / "original", dir / "saved", saved);
    EXPECT_EQ(retrieve_and_save(dir / "again", saved, 0, c.mixed_form), saved);
  }
  fs::remove_all(root);
}

// Values that change no result of that file (the solver choice, a layer's
// water elevation T=, the SPT lines, the cap's mass and rule weight) are
// written back too, each where the engine reads it.
TEST(RetrieveSave, ValuesOnlyTheEngineReadsAreWrittenWhereItReadsThem) {
  const fs::path dir = test_temp_path("retrieve_save_keys");
  const std::string saved =
      retrieve_and_save(dir, read_file(fs::path(ZANDOR_TEST_DATA) / "engine_only_keys.in"), 0);
  std::istringstream in(saved);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const auto line_after = [&](const std::string& header, std::size_t n) {
    const auto at = std::find(lines.begin(), lines.end(), header);
    return at != lines.end() && static_cast<std::size_t>(lines.end() - at) > n ? *(at + static_cast<long>(n)) : std::string();
  };
  const struct {
    const char* header;
    std::size_t line;
    const char* text;
  } cases[] = {
      {"CONTROL", 1, "1 1 U= 0 S= 0 V= 0. N= 21 Z= 1 : NUMLC"},
      {"PILE", 3, "H= 1 S= 5 A= 1. Z= 0.25 C= 2 P= 1 F= -48."},
      {"SOIL", 1, "L= 1 C= 0 S= 2 : Nlayers,kcyc"},
      {"SOIL", 3, "0. B= -720. E= 0. -720. T= -120."},
      {"SOIL", 6, " -100 -400"},
      {"SOIL", 7, " 8 14"},
      {"CAP", 1, "E= 4000. U= 0.2 T= 48. G= 1800. M= 0.0000868 R= 0.8"},
  };
  for (const auto& c : cases) EXPECT_EQ(line_after(c.header, c.line), c.text) << saved;
  fs::remove_all(dir);
}

// A layer run on from the one above by a thickness of 0.0, which the engine
// stops on: Retrieve refuses the file in the run's words (a layer made
// 100.0 thick would let Save write a file that runs).
TEST(RetrieveSave, ALayerWithoutThicknessIsRefusedInTheRunsWords) {
  const fs::path root = test_temp_path("retrieve_save_no_thickness");
  std::string text = example_text("pier.in");
  const std::string from = " 600 1 2 1 0 0 0 0 0 0 E=0 -600 B=-600";
  text.replace(text.find(from), from.size(), " 0 1 2 1 0 0 0 0 0 0");
  const std::string words = "Soil layer   1: top elevation   0.00000     is not above its bottom elevation   0.00000";
  EXPECT_EQ(run_model(root / "original", text), 1);
  EXPECT_NE(read_file(root / "original" / "m.out").find(words), std::string::npos);
  const auto retrieved = pre_model::testing::retrieve_text(text);
  EXPECT_FALSE(retrieved->outcome.ok);
  EXPECT_EQ(retrieved->outcome.failure.first.find("SOIL: " + words), 0u) << retrieved->outcome.failure.first;
  fs::remove_all(root);
}

// A key that a line or group leaves out keeps the value the line or group
// before left, or is cleared, key by key as the reader takes it: retrieved
// and saved, such a file analyses as the one retrieved (same exit status,
// every result file byte for byte). Each file also analyses as the same
// file with the values it leaves out typed, as the carrying or clearing of
// each key gives them by hand: a clearing written as 0, which each key
// reads as its default (E / 2.4 for G=, a square for a depth D=).
TEST(RetrieveSave, KeysLeftToTheGroupBeforeAnalyseAsRetrieved) {
  const fs::path root = test_temp_path("retrieve_save_carried");
  const std::string pier = example_text("pier.in");
  const std::string pile_group = " G=1\n K=1 L=480 E=4000 I=16286 J=32572 G=1700 A=452 D=24\n";
  const std::string member_groups =
      " A=1000 J=100000 I=80000 80000 E=4000 G=1700\n A=1200 J=120000 I=90000 90000 E=4000 G=1700\n"
      " A=1000 J=100000 I=80000 80000 E=4000 G=1700\n";
  // A retaining wall of two soil layers on the four piles.
  const std::string four_piles = example_text("four_piles_cap.in");
  const std::string wall = four_piles.substr(0, four_piles.find("STRUCT")) +
                           "RETAIN\n N=1 H=240 S=100\n A=1000 J=100000 I=80000 50000 E=4000 G=1700\n O=1 L=2\n A=90\n"
                           " T=120 S=4 P=0,30,20 G=0.0001,0.0001\n T=120 S=2 P=0,34,20 G=0.0001,0.0001\n L=1\n"
                           "CAP\n E=4000000 U=0.2 T=100\n 0\nLOAD\n 7 F=0 0 500 0 2000 0\n 0\n";
  const std::string wall_layers = " T=120 S=4 P=0,30,20 G=0.0001,0.0001\n T=120 S=2 P=0,34,20 G=0.0001,0.0001\n";
  const struct {
    const char* what;
    const std::string& model;
    const std::string& from;
    const char* to;
    const char* typed;  // `to` with every value the run takes given
  } cases[] = {
      // Segment 2 runs on the shape, modulus and diameter of segment 1; its
      // shear modulus is E / 2.4 of its own, not segment 1's G=. Save wrote
      // E= 0 and D= 0, which the engine refuses.
      {"a round pile segment without K=, E=, G= and D=", pier, pile_group,
       " G=2\n K=1 L=240 E=4000 I=16286 J=32572 G=1700 A=452 D=24\n L=240 I=8000 J=16000 A=300\n",
       " G=2\n K=1 L=240 E=4000 I=16286 J=32572 G=1700 A=452 D=24\n"
       " K=1 L=240 E=4000 I=8000 0 J=16000 G=0 A=300 D=24\n"},
      // The width, the length and the torsion constant carry; the depth is
      // cleared (a square), and an I= of one value clears the second.
      {"a rectangular pile segment without L=, W= and D=", pier, pile_group,
       " G=2\n K=2 L=240 E=4000 I=16286 12000 J=32572 A=452 W=24 D=30\n I=8000 E=3000\n",
       " G=2\n K=2 L=240 E=4000 I=16286 12000 J=32572 A=452 W=24 D=30\n"
       " K=2 L=240 E=3000 I=8000 0 J=32572 G=0 A=452 W=24 D=0\n"},
      // Every key of a linear member group carries, the shear modulus as
      // typed: a group without E= and G= stopped the engine, which Zandor_gen
      // ran on the values of the group before.
      {"member groups without E= and G=", pier, member_groups,
       " A=1000 J=100000 I=80000 80000 E=4000 G=1700\n A=1200 J=120000 I=90000 90000\n I=70000 60000 E=3000\n",
       " A=1000 J=100000 I=80000 80000 E=4000 G=1700\n A=1200 J=120000 I=90000 90000 E=4000 G=1700\n"
       " A=1200 J=120000 I=70000 60000 E=3000 G=1700\n"},
      // No G= in any group: each set takes E / 2.4 of its own E.
      {"member groups that never give G=", pier, member_groups,
       " A=1000 J=100000 I=80000 80000 E=4000\n A=1200 J=120000 I=90000 90000 E=3000\n A=900\n",
       " A=1000 J=100000 I=80000 80000 E=4000 G=0\n A=1200 J=120000 I=90000 90000 E=3000 G=0\n"
       " A=900 J=120000 I=90000 90000 E=3000 G=0\n"},
      // The wall's second layer on the first's 4 sub-layers: Save wrote S= 0,
      // which the engine takes as 1 (a mesh of 45 plot nodes for 54).
      {"a wall soil layer without S=", wall, wall_layers,
       " T=120 S=4 P=0,30,20 G=0.0001,0.0001\n T=120 P=0,34,20 G=0.0001,0.0001\n",
       " T=120 S=4 P=0,30,20 G=0.0001,0.0001\n T=120 S=4 P=0,34,20 G=0.0001,0.0001\n"},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto edited = [&c](const char* to) {
      std::string text = c.model;
      const auto at = text.find(c.from);
      EXPECT_NE(at, std::string::npos) << c.from;
      if (at != std::string::npos) text.replace(at, c.from.size(), to);
      return text;
    };
    const std::string text = edited(c.to);
    const fs::path dir = root / std::to_string(++number);
    EXPECT_EQ(run_model(dir / "original", text), 0) << read_file(dir / "original" / "m.out");
    EXPECT_EQ(run_model(dir / "typed", edited(c.typed)), 0);
    EXPECT_GT(expect_same_result_files(dir / "typed", dir / "original", text), 0u);
    const std::string saved = retrieve_and_save(dir / "gen", text, 0);
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(run_model(dir / "saved", saved), 0) << saved;
    expect_same_result_files(dir / "original", dir / "saved", saved);
    EXPECT_EQ(retrieve_and_save(dir / "again", saved, 0), saved);
  }
  fs::remove_all(root);
}

// A key a cross-section group, a pile, spacing, structure or wall line may
// leave to the line before, or a value the reader derives from what it
// gives: the file, retrieved and saved, analyses as the one retrieved (same
// exit status, every result file byte for byte), and saves again the same.
// Where a row gives it, the file also analyses as the same file with the
// values it leaves out typed as the reader's rule gives them by hand (a
// circle's T= carried, not asked again: the tied ties, the spiral spirals).
// A file the engine refuses is refused by Retrieve too, not turned into a
// model that runs.
TEST(RetrieveSave, EveryKeyLeftToTheLineBeforeOrDerivedAnalysesAsRetrieved) {
  const fs::path root = test_temp_path("retrieve_save_left");
  // A column on two nonlinear round segments, 36 in across, one ring of 12
  // bars (direct or by size), confined by ties or a spiral.
  const std::string column = example_text("nonlinear_column.in");
  const std::string column_pile = column.substr(column.find("PILE\n"), column.find(" F=60 H=1") - column.find("PILE\n"));
  const auto on_column = [&](const std::string& segments) {
    std::string text = column;
    text.replace(text.find(column_pile), column_pile.size(), "PILE\n G=2\n" + segments);
    return text;
  };
  const std::string first = " K=1 L=120 M=1 C=5,4030 S=60,0,0,0,29000,0,0,0 I=0\n";
  const std::string round = first + " NL=1 D=36 V=0 TH=0 HPI=0 C=1 T=2\n 0 12 D=28 A=0.79\n Y=60 S=3 D=0.5\n";
  const std::string spiral = first + " NL=1 D=36 V=0 TH=0 HPI=0 C=1 T=1\n 0 12 D=28 A=0.79\n Y=60 S=3 D=0.5\n";
  const std::string by_size = first + " NL=1 D=36 V=0 TH=0 HPI=0 C=1 T=2\n 12 0 N=9 C=3\n Y=60 S=3 N=4\n";
  // Two rectangles 18 in wide: a standard pile of 16 strands, and one of
  // bar groups.
  const std::string strands = " K=2 L=120 M=1 C=5,4000 S=0,270,0,0,0,28500,0,0 I=0\n";
  const std::string bars = " K=2 L=120 M=1 C=5,4000 S=60,0,0,0,29000,0,0,0 I=0\n";
  const std::string grouped = bars + " W=18 N=2\n NG=2 HPI=0\n 0.79 -6 -6 0 N=4 D=2\n 0.79 -6 6 0 N=4 D=2\n";
  // Whole H-piles of given dimensions.
  const std::string h_first = " K=3 L=120 M=1 C=0,0 S=0,0,50,0,0,0,29000,0 I=0\n OR=2\n";
  // The pier and the four piles of the examples, for the other lines.
  const std::string pier = example_text("pier.in");
  const std::string four = example_text("four_piles_cap.in");
  const auto edited = [](std::string text, std::initializer_list<std::pair<std::string, std::string>> edits) {
    for (const auto& [from, to] : edits) {
      const auto at = text.find(from);
      EXPECT_NE(at, std::string::npos) << from;
      if (at != std::string::npos) text.replace(at, from.size(), to);
    }
    return text;
  };
  const struct {
    const char* what;
    std::string text;
    std::string typed;       // the same with the values left out typed (empty: none)
    int notices = 0;         // Retrieve's message boxes
    const char* refused = nullptr;  // the engine's stop, which Retrieve refuses too
    const char* said = nullptr;     // a warning of the original's run
  } cases[] = {
      {"a circle's T= left out after a tied one", on_column(round + first + " NL=1 D=36 C=1\n 0 12 D=28 A=0.79\n Y=60 S=3 D=0.5\n"),
       on_column(round + first + " NL=1 D=36 C=1 T=2\n 0 12 D=28 A=0.79\n Y=60 S=3 D=0.5\n")},
      {"a circle's T= left out after a spiral", on_column(spiral + first + " NL=1 D=36 C=1\n 0 12 D=28 A=0.79\n Y=60 S=3 D=0.5\n"),
       on_column(spiral + first + " NL=1 D=36 C=1 T=1\n 0 12 D=28 A=0.79\n Y=60 S=3 D=0.5\n")},
      {"a circle's D= left out", on_column(round + first + " NL=1 C=1 T=2\n 0 12 D=26 A=0.79\n Y=60 S=3 D=0.5\n"),
       on_column(round + first + " NL=1 D=36 C=1 T=2\n 0 12 D=26 A=0.79\n Y=60 S=3 D=0.5\n")},
      {"a circle's C= left out: no confinement", on_column(round + first + " NL=1 D=36 T=2\n 0 12 D=28 A=0.79\n"),
       on_column(round + first + " NL=1 D=36 T=2 C=0\n 0 12 D=28 A=0.79\n")},
      {"a layer's A= left out", on_column(round + first + " NL=1 D=36 C=1 T=2\n 0 12 D=28\n Y=60 S=3 D=0.5\n"),
       on_column(round + first + " NL=1 D=36 C=1 T=2\n 0 12 D=28 A=0.79\n Y=60 S=3 D=0.5\n")},
      // 10 bars are laid as 12, each with 10/12 of the area: the next group's
      // layer without A= runs on that share.
      {"a layer's A= left out after a layer of 10 bars",
       on_column(first + " NL=1 D=36 C=1 T=2\n 0 10 D=28 A=0.79\n Y=60 S=3 D=0.5\n" + first +
                 " NL=1 D=36 C=1 T=2\n 0 12 D=28\n Y=60 S=3 D=0.5\n"),
       ""},
      {"a layer's cover C= left out", on_column(by_size + first + " NL=1 D=36 C=1 T=2\n 12 0 N=9\n Y=60 S=3 N=4\n"),
       on_column(by_size + first + " NL=1 D=36 C=1 T=2\n 12 0 N=9 C=3\n Y=60 S=3 N=4\n"), 2},
      {"a confinement line's Y= and S= left out", on_column(round + first + " NL=1 D=36 C=1 T=2\n 0 12 D=28 A=0.79\n D=0.625\n"),
       on_column(round + first + " NL=1 D=36 C=1 T=2\n 0 12 D=28 A=0.79\n Y=60 S=3 D=0.625\n")},
      {"a confinement line's D= left out", on_column(round + first + " NL=1 D=36 C=1 T=2\n 0 12 D=28 A=0.79\n Y=65 S=4\n"),
       on_column(round + first + " NL=1 D=36 C=1 T=2\n 0 12 D=28 A=0.79\n Y=65 S=4 D=0.5\n")},
      {"a rectangle's W= left out", on_column(strands + " W=18 N=1 P=150\n" + strands + " N=1\n"),
       on_column(strands + " W=18 N=1 P=150\n" + strands + " W=18 N=1 P=150\n")},
      {"a rectangle's V= left out", on_column(strands + " W=18 V=6 N=1\n" + strands + " W=18 N=1\n"),
       on_column(strands + " W=18 V=6 N=1\n" + strands + " W=18 V=6 N=1\n")},
      {"bar groups without N= and D=", on_column(grouped + bars + " W=18 N=2\n NG=2 HPI=0\n 0.6 -6 -6 0\n 0.6 -6 6 0\n"),
       on_column(grouped + bars + " W=18 N=2\n NG=2 HPI=0\n 0.6 -6 -6 0 N=4 D=2\n 0.6 -6 6 0 N=4 D=2\n")},
      {"an H-pile's TW= and TF= left out",
       on_column(h_first + " D=14 TW=0.805 B=14.885 TF=0.805\n" + h_first + " D=13 B=14\n"),
       on_column(h_first + " D=14 TW=0.805 B=14.885 TF=0.805\n" + h_first + " D=13 TW=0.805 B=14 TF=0.805\n")},
      // A round elastic segment on the diameter of a circle of the area of
      // the rectangle before: saved rounded, it ran on another one.
      {"a round elastic segment's D= derived from the rectangle before",
       edited(pier, {{" G=1\n K=1 L=480 E=4000 I=16286 J=32572 G=1700 A=452 D=24\n",
                      " G=2\n K=2 L=240 E=4000 I=16286 J=32572 A=452 W=24 D=30\n K=1 L=240 I=8000 J=16000 A=300\n"}}),
       ""},
      // A batter given as a run per 12 is the slope run / 12 (one notice).
      {"a batter given as a run per 12", edited(four, {{"STRUCT\n", "BATTER\n 1 X=-2\n 0\nSTRUCT\n"}}), "", 1},
      // From the first 0 on, spacings repeat the one before: 80 is not used.
      {"a spacing given after a 0", edited(four, {{" 2 2\n 72\n 72\n", " 4 2\n 60 0 80\n 72\n"}}),
       edited(four, {{" 2 2\n 72\n 72\n", " 4 2\n 60 60 60\n 72\n"}}), 1},
      {"PILE G=0: one segment", edited(column, {{" G=1\n", " G=0\n"}}), ""},
      // P= 0 runs as 0.01, nearly pinned, not as fixed heads.
      {"PILE P=0", edited(pier, {{"PILE\n G=1\n", "PILE\n G=1 P=0\n"}}), edited(pier, {{"PILE\n G=1\n", "PILE\n G=1 P=0.01\n"}})},
      // Passed over by both, with the run's warning (one notice).
      {"a REMOVE cell outside the cap grid", edited(pier, {{"LOAD\n", "REMOVE\n 1 1\n 7 1\n 0\nLOAD\n"}}),
       edited(pier, {{"LOAD\n", "REMOVE\n 1 1\n 0\nLOAD\n"}}), 1, nullptr, "REMOVE cell     7     1 lies outside"},
      {"a CAP thickness line outside the cap grid",
       edited(pier, {{"CAP\n E=3600 U=0.2 T=48\n 0\n", "CAP\n E=3600 U=0.2 T=48\n 2 1 T=60\n 9 9 T=30\n 0\n"}}),
       edited(pier, {{"CAP\n E=3600 U=0.2 T=48\n 0\n", "CAP\n E=3600 U=0.2 T=48\n 2 1 T=60\n 0\n"}}), 1, nullptr,
       "Cap thickness line for cell    9    9 lies outside"},
      // A rectangle is never confined: its C= and T= are said not to be
      // read, and Save leaves them out.
      {"a rectangle's C= and T=", on_column(strands + " W=18 N=1 C=1 T=1\n" + strands + " W=18 N=1\n"),
       on_column(strands + " W=18 N=1\n" + strands + " W=18 N=1\n"), 0, nullptr, "takes no confinement"},
      // Refused by both.
      {"a rectangle's confinement line", on_column(strands + " W=18 N=1\n" + strands + " W=18 N=1 C=1 T=1\n Y=60 S=3 D=0.5\n"),
       "", 0, "The line read before it as the pile line: Y=60 S=3 D=0.5"},
      {"a ring of 0 bars given directly", on_column(round + first + " NL=1 D=36 C=1 T=2\n 8 0.153 D=28 A=0.153\n Y=60 S=3 D=0.5\n"),
       "", 0, "AT LEAST ONE BAR"},
      {"a circle's C= left out, its confinement line kept",
       on_column(round + first + " NL=1 D=36 T=2\n 0 12 D=28 A=0.79\n Y=60 S=3 D=0.5\n"), "", 0,
       "The line read before it as the pile line: Y=60 S=3 D=0.5"},
      {"a column taper T=1 renumbering the loads' nodes",
       edited(pier, {{" N=2 C=2 B=1 O=36 S=72 H=180\n", " N=2 C=2 B=1 O=36 S=72 H=180 T=1 0\n A=1000 J=100000 I=80000 80000 E=4000 G=1700\n"}}),
       "", 0, "greater than"},
      {"a file ending inside CAP", edited(pier, {{"CAP\n E=3600 U=0.2 T=48\n 0\n", ""}}) + "\nCAP\n E=3600 U=0.2 T=48\n", "", 0,
       "ends inside"},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = root / std::to_string(++number);
    const int before = run_model(dir / "original", c.text);
    const std::string report = read_file(dir / "original" / "m.out");
    if (c.refused != nullptr) {
      EXPECT_EQ(before, 1);
      EXPECT_NE(report.find(c.refused), std::string::npos) << report;
      EXPECT_FALSE(pre_model::testing::retrieve_text(c.text)->outcome.ok) << c.text;
      continue;
    }
    EXPECT_EQ(before, 0) << report;
    if (c.said != nullptr) {
      EXPECT_NE(report.find(c.said), std::string::npos) << report;
    }
    if (!c.typed.empty()) {
      EXPECT_EQ(run_model(dir / "typed", c.typed), 0);
      EXPECT_GT(expect_same_result_files(dir / "typed", dir / "original", c.text), 0u);
    }
    const std::string saved = retrieve_and_save(dir / "gen", c.text, c.notices);
    EXPECT_FALSE(saved.empty()) << "nothing saved";
    if (saved.empty()) continue;
    EXPECT_EQ(run_model(dir / "saved", saved), before) << saved;
    EXPECT_GT(expect_same_result_files(dir / "original", dir / "saved", saved), 0u);
    EXPECT_EQ(retrieve_and_save(dir / "again", saved, 0), saved);
  }
  fs::remove_all(root);
}

// The column of nonlinear_column.in on the given pile groups (PILE G= their
// count).
std::string column_on(const std::string& groups, int count) {
  const std::string column = example_text("nonlinear_column.in");
  const auto from = column.find("PILE\n");
  const auto to = column.find(" F=60 H=1");
  return column.substr(0, from) + "PILE\n G=" + std::to_string(count) + "\n" + groups + column.substr(to);
}

// An 18 in square of user curves (M=2) on a 120 in segment: the concrete
// curve's stresses (ksi) and strains as the file gives them, four mild bars
// of 0.79 in^2 (60 ksi at 0.002, Es = 30000) and sixteen strands of 0.153
// in^2 (to 270 ksi) at `prestress` (ksi), in units option `option`.
std::string user_prestressed_section(const std::string& stresses, const std::string& strains,
                                     const std::string& prestress = "175", int option = 0) {
  const double ksi = unit_factor(dim::ksi, option), inch = unit_factor(dim::inches, option);
  const auto scaled = [](const std::string& values, double factor) {
    std::istringstream in(values);
    std::string out;
    for (double v = 0.0; in >> v;) out += " " + format_value(v * factor);
    return out;
  };
  const int points = static_cast<int>(std::count(stresses.begin(), stresses.end(), ' ')) + 1;
  return " K=2 L=" + format_value(120.0 * unit_factor(dim::feet, option)) + " M=2 S=1,1,0,0 I=0\n NC= " + std::to_string(points) +
         scaled(stresses, ksi) + "\n " + strains + "\n S1= 4" + scaled("-60 -60 60 60", ksi) +
         "\n -0.1 -0.002 0.002 0.1 Y=0.002\n S2= 3" + scaled("0 240 270", ksi) + "\n 0 0.0085 0.03\n W=" +
         format_value(18.0 * inch) + " N=2\n NG=2 HPI=0\n" + scaled("0.79", inch * inch) + scaled("6 6", inch) +
         " 0 N=4 D=2\n" + scaled("0.153", inch * inch) + scaled("-6 -6", inch) + scaled(prestress, ksi) + " N=16 D=2\n";
}

// The circle of 18 in of those curves: eight bars of 0.79 in^2 on a 12 in
// circle and sixteen strands of 0.153 in^2 on a 14 in circle at
// `prestress` (ksi), in kips and inches.
std::string user_prestressed_circle(const std::string& stresses, const std::string& strains,
                                    const std::string& prestress) {
  const int points = static_cast<int>(std::count(stresses.begin(), stresses.end(), ' ')) + 1;
  return " K=1 L=120 M=2 S=1,1,0,0 I=0\n NC= " + std::to_string(points) + " " + stresses + "\n " + strains +
         "\n S1= 4 -60 -60 60 60\n -0.1 -0.002 0.002 0.1 Y=0.002\n S2= 3 0 240 270\n 0 0.0085 0.03\n"
         " NL=2 D=18 V=0 TH=0 HPI=0 C=0 T=2\n 0 8 D=12 A=0.79\n " +
         prestress + " 16 D=14 A=0.153\n";
}

// A 36 x 48 cap beam of elastic user curves (concrete 3600 ksi, bars 29000
// ksi) with four bars of 1 in^2.
std::string elastic_user_beam() {
  return " K=2 L=30 M=2 S=1,0,0,0 I=9\n NC=3,-14.4,0,14.4\n -0.004 0 0.004\n S1=3,-29,0,29\n -0.001 0 0.001 Y=0.001\n"
         " W=36 D=48 N=2\n NG=2 HPI=0\n 1.0 21 15 0 N=2 D=3\n 1.0 -21 15 0 N=2 D=3\n";
}

// A value outside the range or the codes the engine takes, on each kind of
// line it checks: the engine stops (status 1) with its message, and
// Retrieve refuses the file (nothing is retrieved, so nothing can be
// saved), naming the engine's reason where the row gives it.
// A frame of the kind's `header` and structure `line` over pier.in's pile
// group and soil: its property groups, the lines after them (`after`), and
// pier.in's cap, loaded at cap node 8 (a node of every frame) in both cases.
std::string frame_on_pier_group(const std::string& header, const std::string& line, const std::string& groups,
                                const std::string& after = "") {
  const std::string pier = example_text("pier.in");
  return pier.substr(0, pier.find("STRUCT\n")) + header + "\n" + line + "\n" + groups + after +
         "CAP\n E=3600 U=0.2 T=48\n 0\nLOAD\n 8 L=1 2 F=0 0 300 0 0 0\n 8 L=2 F=20 0 0 0 0 0\n 0\n";
}

// A linear member group of area `a` and modulus `e`.
std::string member_group(const std::string& a = "1000", const std::string& e = "4000") {
  return " A=" + a + " J=100000 I=80000 80000 E=" + e + " G=1700\n";
}

// A member group of cross section (J=2 or 3): a rectangle 36 wide of two
// bar groups of mild bars, of shape K=`k`.
std::string member_section_group(const std::string& k) {
  return " K=" + k + " M=1 C=4,3600 S=60,0,0,0,29000,0,0,0 I=0\n W=36 N=2\n NG=2 HPI=0\n"
         " 1 -14 -14 0 N=4 D=2\n 1 -14 14 0 N=4 D=2\n";
}

// pier.in of `count` soil layers (as typed) of which the file gives
// `given`, each 30 thick, stacked from the ground down.
std::string soil_layers(const std::string& count, int given) {
  std::string layers;
  for (int k = 0; k < given; ++k)
    layers += " 35 0.09 0.0000723 0 0 0 5 0.3 0.01 30 1 2 1 0 0 0 0 0 0\n 35 0.09 0.0000723 0 0 0 5 0.3 0.01\n";
  return replaced(example_text("pier.in"),
                  " L=1\n 35 0.09 0.0000723 0 0 0 5 0.3 0.01 600 1 2 1 0 0 0 0 0 0 E=0 -600 B=-600\n"
                  " 35 0.09 0.0000723 0 0 0 5 0.3 0.01\n",
                  " L=" + count + "\n" + layers);
}
std::string soil_layers(int count, int given) { return soil_layers(std::to_string(count), given); }

// pier.in with one extra member (cap node 19 to the bent's 24, of the first
// extra set) and `count` extra member property sets (as typed), of which
// the file gives `given` groups.
std::string extra_sets(const std::string& count, int given) {
  std::string groups;
  for (int k = 0; k < given; ++k) groups += " A=100 J=1000 I=800 800 E=4000 G=1700\n";
  return replaced(replaced(example_text("pier.in"), " S=72 H=180\n", " S=72 H=180 A=1 " + count + "\n"), "CAP\n",
                  groups + " 19 24 M=4\nCAP\n");
}

// four_piles_cap.in of `count` elastic pile segments (as typed), of which
// the file gives `given`, each `length` long.
std::string pile_segments(const std::string& count, int given, const std::string& length) {
  std::string groups;
  for (int k = 0; k < given; ++k) groups += " K=1 L=" + length + " E=4000 I=10180 J=20360 G=1700 A=452 D=24\n";
  return replaced(replaced(example_text("four_piles_cap.in"), " G=1\n", " G=" + count + "\n"),
                  " K=1 L=480 E=4000 I=10180 J=20360 G=1700 A=452 D=24\n", groups);
}

// four_piles_cap.in of a grid of `npx` by `npy` (as typed) whose spacings
// repeat its 72.
std::string pile_grid(const std::string& npx, const std::string& npy) {
  return replaced(example_text("four_piles_cap.in"), " 2 2\n", " " + npx + " " + npy + "\n");
}

// `text` without its LOAD section.
std::string no_load_section(std::string text) {
  const auto at = text.find("LOAD\n");
  EXPECT_NE(at, std::string::npos);
  if (at != std::string::npos) text.erase(at, text.find("\n 0\n", at) + 4 - at);
  return text;
}

TEST(RetrieveSave, AValueTheEngineStopsOnIsRefusedByRetrieve) {
  const fs::path root = test_temp_path("retrieve_refusals");
  const std::string strands = " K=2 L=120 M=1 C=5,4000 S=0,270,0,0,0,28500,0,0 I=0\n";
  const std::string bars = " K=2 L=120 M=1 C=5,4000 S=60,0,0,0,29000,0,0,0 I=0\n";
  const std::string round = " K=1 L=120 M=1 C=5,4030 S=60,0,0,0,29000,0,0,0 I=0\n";
  const std::string h = " K=3 L=120 M=1 C=0,0 S=0,0,50,0,0,0,29000,0 I=0\n";
  const std::string user = " K=2 L=120 M=2 S=1,0,0,0 I=0\n";
  const std::string concrete = " NC= 3 -4 , -5 , 0\n -0.004 , -0.002 , 0\n";
  const std::string concrete_ok = " NC= 3 -5 , -4 , 0\n -0.004 , -0.002 , 0\n";
  const std::string steel_ok = " S1= 3 -60 0 60\n -0.01 0 0.01 Y=0.002\n";
  const std::string concrete_ok_steel = concrete_ok + steel_ok;
  const std::string bar_group_line = " W=18 N=2\n NG=1 HPI=0\n 0.79 -6 -6 0 N=4 D=2\n";
  const std::string four = example_text("four_piles_cap.in");
  const std::string pier = example_text("pier.in");
  const std::string column = example_text("nonlinear_column.in");
  const std::string bar_groups = bars + " W=18 N=2\n NG=2 HPI=0\n 0.79 -6 -6 0 N=4 D=2\n 0.79 -6 6 0 N=4 D=2\n";
  const std::string sand_alone = replaced(example_text("sand_shaft.in"), " S=1 T=0 0.0 P=1", " S=-5 T=0 0.0 P=1");
  const std::string wall = four.substr(0, four.find("STRUCT")) + "RETAIN\n N=1 H=240 S=100\n A=1000 J=100000 I=80000 50000 E=4000 G=1700\n"
                           " O=1 L=2\n A=90\n T=120 S=4 P=0,30,20 G=0.0001,0.0001\n T=120 S=2 P=0,34,20 G=0.0001,0.0001\n L=1\n"
                           "CAP\n E=4000000 U=0.2 T=100\n 0\nLOAD\n 7 F=0 0 500 0 2000 0\n 0\n";
  const std::string no_structure = replaced(four, "STRUCT\n N=0\n", "");
  const auto sound_wall = [&](const std::string& group) {
    return no_structure.substr(0, no_structure.find("CAP\n")) + "SOUND\n N=1 C=3 H=120 S=100\n" + group + " L=1\n" +
           no_structure.substr(no_structure.find("CAP\n"));
  };
  // A mast of the structure line's `tail`, its column group (with its top
  // group after a taper) and its arm group, each ending `column` and `arm`.
  const auto mast = [&](const char* tail, const char* column, const char* arm) {
    return no_structure.substr(0, no_structure.find("CAP\n")) + "MAST\n N=1 C=3 H=120" + tail +
           " A=1000 J=100000 I=80000 50000" + column + " A=1000 J=100000 I=80000 50000" + arm + " LC=0.1\n LA=0.1\n" +
           no_structure.substr(no_structure.find("CAP\n"));
  };
  const char* const single_row_report =
      "\n\n *** Error - Can not specify a single row of piles.\n Must have more rows and remove piles to get single row\n"
      " or a 1 x 1 (Single) pile.\n\n\n";
  const auto single_row = [&four](const char* grid) {
    return replaced(replaced(four, " 2 2\n 72\n 72\n", grid), "LOAD\n 7 F=", "LOAD\n 1 F=");
  };
  const char* const single_row_words =
      "PILE: Can not specify a single row of piles.\nMust have more rows and remove piles to get single row\n"
      "or a 1 x 1 (Single) pile. - nothing retrieved";
  const struct {
    const char* what;
    std::string text;
    const char* engine;     // the engine's stop
    const char* retrieve;   // Retrieve's words (nullptr: any refusal)
  } cases[] = {
      // A rectangle's reinforcement option.
      {"a rectangle's N= of 0", column_on(strands + " W=18 N=0\n", 1), "ISTNOPT MUST BE 1 OR 2", "ISTNOPT MUST BE 1 OR 2"},
      {"a rectangle's N= of 3", column_on(strands + " W=18 N=3\n", 1), "ISTNOPT MUST BE 1 OR 2", "ISTNOPT =     3"},
      {"a rectangle without N=", column_on(strands + " W=18\n", 1), "ISTNOPT MUST BE 1 OR 2", "ISTNOPT =     0"},
      {"a second rectangle's N= of 0", column_on(strands + " W=18 N=1\n" + strands + " W=18 N=0\n", 2),
       "ISTNOPT MUST BE 1 OR 2", "In the cross section of pile segment   2 (PILE section)"},
      // A bar group's generation code.
      {"a bar group's D= left out on the first group", column_on(bars + " W=18 N=2\n NG=1 HPI=0\n 0.79 -6 -6 0 N=4\n", 1),
       "GENERATION CODE - D SHOULD BE", "The input value for D =    0"},
      {"a bar group's D= of 4", column_on(bars + " W=18 N=2\n NG=1 HPI=0\n 0.79 -6 -6 0 N=4 D=4\n", 1),
       "GENERATION CODE - D SHOULD BE", "The input value for D =    4"},
      {"a second group's D= of 1", column_on(bars + " W=18 N=2\n NG=2 HPI=0\n 0.79 -6 -6 0 N=4 D=2\n 0.79 -6 6 0 N=4 D=1\n", 1),
       "GENERATION CODE - D SHOULD BE", "The input value for D =    1"},
      // A negative f'c or an Ec of 0 with concrete: Save once wrote a
      // standard pile's standard values for them.
      {"a standard pile's f'c of -5", column_on(" K=2 L=120 M=1 C=-5,4000 S=0,270,0,0,0,28500,0,0 I=0\n W=18 N=1\n", 1),
       "CONCRETE STRENGTH MUST NOT BE NEGATIVE", "CONCRETE STRENGTH MUST NOT BE NEGATIVE"},
      {"a standard pile's Ec of 0", column_on(" K=2 L=120 M=1 C=5,0 S=0,270,0,0,0,28500,0,0 I=0\n W=18 N=1\n", 1),
       "CONCRETE MODULUS MUST BE POSITIVE", "CONCRETE MODULUS MUST BE POSITIVE"},
      // Other section values the engine stops on.
      {"a pile shape K= of 4", column_on(" K=4 L=120 M=1 C=5,4000 S=60,0,0,0,29000,0,0,0 I=0\n W=18 N=1\n", 1), "KTYPE", nullptr},
      {"more than 20 bar groups", column_on(bars + " W=18 N=2\n NG=21 HPI=0\n", 1), "20 bar groups", nullptr},
      {"a bar group of 0 bars", column_on(bars + " W=18 N=2\n NG=1 HPI=0\n 0.79 -6 -6 0 N=0 D=2\n", 1), "AT LEAST ONE BAR",
       "AT LEAST ONE BAR\nThe input number of bars =    0"},
      {"a bar group of 0.9 bars", column_on(bars + " W=18 N=2\n NG=1 HPI=0\n 0.79 -6 -6 0 N=0.9 D=2\n", 1), "AT LEAST ONE BAR",
       "AT LEAST ONE BAR"},
      {"a bar group of 321 bars", column_on(bars + " W=18 N=2\n NG=1 HPI=0\n 0.79 -6 -6 0 N=321 D=2\n", 1),
       "MORE THAN 320 STEEL FIBRES", "MORE THAN 320 STEEL FIBRES IN THE CROSS SECTION\nThe input number of bars =        321"},
      {"a bar group of 1e20 bars", column_on(bars + " W=18 N=2\n NG=1 HPI=0\n 0.79 -6 -6 0 N=1e20 D=2\n", 1),
       "MORE THAN 320 STEEL FIBRES", "The input number of bars = 2147483647"},
      {"a circle layer of 0 bars", column_on(round + " NL=1 D=36 V=0 TH=0 HPI=0 C=0 T=2\n 0 0 D=28 A=0.79\n", 1),
       "AT LEAST ONE BAR", "AT LEAST ONE BAR"},
      {"a circle layer of 321 bars", column_on(round + " NL=1 D=36 V=0 TH=0 HPI=0 C=0 T=2\n 0 321 D=28 A=0.79\n", 1),
       "MORE THAN 320 STEEL FIBRES", "MORE THAN 320 STEEL FIBRES"},
      {"a bar-size layer of 0 bars", column_on(round + " NL=1 D=36 V=0 TH=0 HPI=0 C=0 T=2\n 0 8 N=8 C=3\n", 1),
       "AT LEAST ONE BAR", "AT LEAST ONE BAR"},
      {"a circle of 21 layers", column_on(round + " NL=21 D=36 V=0 TH=0 HPI=0 C=0 T=2\n", 1), "STEEL LAYERS", nullptr},
      {"a layer's bar size 12", column_on(round + " NL=1 D=36 V=0 TH=0 HPI=0 C=0 T=2\n 12 0 N=12 C=3\n", 1), "BAR SIZE",
       nullptr},
      {"a standard H shape not in the table", column_on(h + " OR=2\n D=14 U=118\n", 1), "NOT STANDARD H-PILE",
       "NOT STANDARD H-PILE"},
      {"a user steel curve of 16 points", column_on(user + concrete + " S1= 16\n", 1), "STEEL STRESS-STRAIN POINTS", nullptr},
      // A load past the last node of a model without a structure (the
      // 2 x 2 cap has 9 nodes), or past a pier's nodes.
      {"a load on node 10 without a structure", replaced(four, " 7 F=0 0 500", " 10 F=0 0 500"),
       "greater than total nodes", "greater than total nodes"},
      {"a load range to node 12 without a structure", replaced(four, " 7 F=0 0 500", " 7 12 5 F=0 0 500"),
       "greater than total nodes", "greater than total nodes"},
      {"a pier's load past its nodes", replaced(pier, " 19 24 5 L=2 F=20", " 19 40 21 L=2 F=20"),
       "greater than total nodes", "greater than total nodes"},
      // Soil springs with p-y multipliers (IFLEX 0, or 3, which the engine
      // takes as 0) whose lines are left out or hold a 0 for a row of piles:
      // Save once wrote its default multipliers and the saved file ran.
      {"IFLEX 0 without its multiplier lines", replaced(pier, " S=1 T=0 0.0 P=1", " S=0 T=0 0.0 P=1"),
       "P-Y multiplier   1 in X", "P-Y multiplier   1 in X"},
      {"IFLEX 3 without multiplier lines", replaced(pier, " S=1 T=0 0.0 P=1", " S=3 T=0 0.0 P=1"),
       "P-Y multiplier   1 in X", "P-Y multiplier   1 in X"},
      {"IFLEX 0 with the X line alone",
       replaced(replaced(pier, " S=1 T=0 0.0 P=1", " S=0 T=0 0.0 P=1"), " 72 72\n 72\n", " 72 72\n 72\n 0.8 0.6 0.4\n"),
       "P-Y multiplier   1 in Y", "P-Y multiplier   1 in Y"},
      {"IFLEX 0 with a 0 for the second row in X",
       replaced(replaced(pier, " S=1 T=0 0.0 P=1", " S=0 T=0 0.0 P=1"), " 72 72\n 72\n", " 72 72\n 72\n 0.8 0 0.4\n 1 1\n"),
       "P-Y multiplier   2 in X", "P-Y multiplier   2 in X"},
      // A SOIL section of no layer under piles that take soil springs: Save
      // once left the section out, and the saved file ran without soil.
      {"a SOIL section of no layer, IFLEX 1", replaced(pier, " L=1\n 35 0.09", " L=0\n 35 0.09"), "gives no layers (L=0)",
       "gives no layers (L=0)"},
      {"a SOIL section of no layer, IFLEX -1", replaced(replaced(pier, " L=1\n 35 0.09", " L=0\n 35 0.09"), " S=1 T=0 0.0 P=1", " S=-1 T=0 0.0 P=1"),
       "gives no layers (L=0)", "gives no layers (L=0)"},
      // A section of lines up to a 0 that the file ends inside, where the
      // engine reads the card past the end: Save once closed the section
      // and the saved file ran.
      {"a LOAD section without its 0", replaced(pier, " 19 24 5 L=2 F=20 0 0 0 0 0\n 0\n", " 19 24 5 L=2 F=20 0 0 0 0 0\n"),
       "ends inside a section", "ends inside the LOAD section"},
      {"a LOAD section of no line", replaced(pier, " 19 24 5 L=1 2 F=0 0 300 0 0 0\n 19 24 5 L=2 F=20 0 0 0 0 0\n 0\n", ""),
       "ends inside a section", "ends inside the LOAD section"},
      {"a REMOVE section without its 0 before its cells' count", pier + "REMOVE\n 1 1\n", "ends inside a section",
       "ends inside the REMOVE section"},
      {"a SPRING section of one line for its two springs", pier + "SPRING\n 2\n 20 S=100 100 1000 0 0 0\n",
       "ends inside a section", "ends inside the SPRINGS section"},
      {"a BATTER section without its 0", pier + "BATTER\n 1 3 1 X=-0.25\n 4 6 1 X=0.25\n", "ends inside a section",
       "ends inside the BATTER section"},
      {"a COLUMN section of one line for its case", replaced(column, " 2 L=1 F=0,0,0,0,0,0\n", ""),
       "ends inside a section", "ends inside the COLUMN section"},
      {"a COLUMN section of three lines for two cases",
       replaced(replaced(column, " 1 U=0 N=11", " 2 U=0 N=11"), " 2 L=1 F=0,0,0,0,0,0\n", " 2 L=1 F=0,0,0,0,0,0\n 1 L=2 F=0,5,-80,0,0,0\n"),
       "ends inside a section", "ends inside the COLUMN section"},
      // A rectangle's width not above 0, a negative depth, an H's web axis
      // other than 2 or 3: Retrieve once read them and Save wrote them back.
      {"a rectangle's W= of 0", column_on(strands + " W=0 N=1\n", 1), "WIDTH SHOULD BE POSITVE", "WIDTH SHOULD BE POSITVE"},
      {"a rectangle's D= of -1", column_on(strands + " W=18 D=-1 N=1\n", 1), "DEPTH SHOULD BE POSITVE",
       "DEPTH SHOULD BE POSITVE"},
      {"an H's OR= of 4", column_on(h + " OR=4\n D=14 U=117\n", 1), "Orientation Paramater OR must be 2 or 3",
       "Input Value for OR is     4"},
      // A first pile spacing of 0 has none before it to repeat.
      {"a first X spacing of 0", replaced(pier, " 72 72\n 72\n", " 0 72\n 72\n"),
       "First pile spacing in X =  0.0000     - it must be greater than 0.0",
       "First pile spacing in X =  0.0000     - it must be greater than 0.0"},
      {"a first Y spacing of -8", replaced(pier, " 72 72\n 72\n", " 72 72\n -8\n"), "First pile spacing in Y = -8.0000",
       "First pile spacing in Y = -8.0000"},
      {"a first X spacing left out", replaced(pier, " 72 72\n 72\n", " \n 72\n"), "First pile spacing in X =  0.0000",
       "First pile spacing in X =  0.0000"},
      // A COLUMN load line's case outside NUMLC (1).
      {"a COLUMN load for case 2", replaced(column, " 2 L=1 F=0,0,0,0,0,0", " 2 L=2 F=0,0,0,0,0,0"),
       "COLUMN load case number L=     2 is outside the load cases 1 to     1",
       "COLUMN load case number L=     2 is outside the load cases 1 to     1"},
      {"a COLUMN load for case 0", replaced(column, " 2 L=1 F=0,0,0,0,0,0", " 2 L=0 F=0,0,0,0,0,0"),
       "COLUMN load case number L=     0 is outside", "COLUMN load case number L=     0 is outside"},
      // NUMLC below 0.
      {"NUMLC -1", replaced(four, " 1 U=0 N=5", " -1 U=0 N=5"), "NUMLC was given as     -1",
       "NUMLC was given as     -1\nIt must be 0 or more"},
      // A retaining wall's L= outside 1 to 60.
      {"a wall of L=0 layers", replaced(wall, " O=1 L=2\n", " O=1 L=0\n"),
       "NUMBER OF SOIL LAYERS BEHIND RETAINING WALL MUST BE 1 TO 60",
       "NUMBER OF SOIL LAYERS BEHIND RETAINING WALL MUST BE 1 TO 60\nNUMBER GIVEN =     0"},
      {"a wall of L=-1 layers", replaced(wall, " O=1 L=2\n", " O=1 L=-1\n"), "NUMBER GIVEN =    -1", "NUMBER GIVEN =    -1"},
      {"a wall of L=61 layers", replaced(wall, " O=1 L=2\n", " O=1 L=61\n"), "NUMBER GIVEN =    61", "NUMBER GIVEN =    61"},
      // A bent whose nodes would stand at one place.
      {"a pier's column height H= of 0", replaced(pier, " S=72 H=180", " S=72 H=0"), "HEIGHT of Columns MUST be GREATER",
       "HEIGHT of Columns MUST be GREATER"},
      {"two columns at a spacing S= of 0", replaced(pier, " S=72 H=180", " S=0 H=180"),
       "SPACING between columns MUST BE", "SPACING between columns MUST BE"},
      // A material option other than 1 or 2.
      {"a group's M= of 3", column_on(" K=2 L=120 M=3 C=5,4000 S=0,270,0,0,0,28500,0,0 I=0\n W=18 N=1\n", 1),
       "MATOPT MUST BE 1 OR 2", "MATOPT MUST BE 1 OR 2"},
      // IFLEX below -5 has no soil mode; one past 2 is run as 0, which reads
      // p-y multipliers: a file without them (written for IFLEX 1) stops.
      {"IFLEX -6", replaced(pier, " S=1 T=0 0.0", " S=-6 T=0 0.0"), "IFLEX (S= of the second CONTROL line)",
       "It must be 0, 1 or 2, or -1 to -5"},
      {"IFLEX -2147483647", replaced(pier, " S=1 T=0 0.0", " S=-2147483647 T=0 0.0"),
       "IFLEX (S= of the second CONTROL line)", "It must be 0, 1 or 2, or -1 to -5"},
      {"IFLEX 7 without p-y multiplier lines", replaced(pier, " S=1 T=0 0.0", " S=7 T=0 0.0"),
       "P-Y multiplier   1 in X", "P-Y multiplier   1 in X"},
      {"IFLEX 0 without p-y multiplier lines", replaced(example_text("sand_shaft.in"), " S=1 T=0", " S=0 T=0"),
       "P-Y multiplier   1 in X", "P-Y multiplier   1 in X"},
      {"a p-y multiplier of 0", replaced(example_text("group_py_multipliers.in"), " 0.3 0.4 0.8\n", " 0.3 0 0.8\n"),
       "P-Y multiplier   2 in X", "P-Y multiplier   2 in X"},
      {"a negative p-y multiplier in Y", replaced(example_text("group_py_multipliers.in"), " 0.5 0.9\n", " 0.5 -0.5\n"),
       "P-Y multiplier   2 in Y", "P-Y multiplier   2 in Y"},
      // A LOAD line naming a case the run has not (NUMLC 1; 8 with
      // combinations): Retrieve once dropped the line and saved a file that ran.
      {"a load range past NUMLC", replaced(four, " 7 F=0 0 500", " 7 L=2 F=0 0 500"),
       "Load case generation greater than total number of cases", "Load case generation greater than total number"},
      {"a load range naming no case, its first past NUMLC", replaced(four, " 7 F=0 0 500", " 7 L=3 1 F=0 0 500"),
       "Load case generation greater than total number of cases", "Load case generation greater than total number"},
      {"a load list longer than NUMLC", replaced(four, " 7 F=0 0 500", " 7 C=1,1 F=0 0 500"),
       "Load case generation greater than total number of cases", "Load case generation greater than total number"},
      {"a load list naming case -1", replaced(four, " 7 F=0 0 500", " 7 C=1,-1 F=0 0 500"),
       "LOAD line C=      -1 - load cases are numbered from 1", "LOAD line C=      -1 - load cases are numbered from 1"},
      {"a load for a combination's case", replaced(example_text("verification/lrfd_combinations.in"), " 7 L=1 F=0 0 300",
                                                      " 7 L=9 F=0 0 300"),
       "LOAD card for load case   9 but only   8 load cases are given", "LOAD card for load case   9 but only   8"},
      // A spring on no node: Save dropped it.
      {"a spring past the cap's 9 nodes", replaced(four, "LOAD\n", "SPRINGS\n 1\n 10 S=100 100 100 1000 1000 1000\n:\nLOAD\n"),
       "Spring attached to node greater than total", "Spring attached to node number   10"},
      {"a spring past a pier's nodes", replaced(pier, "LOAD\n", "SPRINGS\n 1\n 25 A=100\n:\nLOAD\n"),
       "Spring attached to node greater than total", "Spring attached to node number   25"},
      {"a spring on node -1", replaced(four, "LOAD\n", "SPRINGS\n 1\n -1 A=100\n:\nLOAD\n"),
       "Spring attached to a negative node number", "Spring attached to a negative node number"},
      // Cap values whose shells would have no stiffness, an infinite one
      // (U = -1: the run's results were not numbers) or a negative one.
      {"a cap E of 0", replaced(pier, " E=3600 U=0.2 T=48", " E=0 U=0.2 T=48"), "PILE CAP MODULUS OF ELASTICITY",
       "PILE CAP MODULUS OF ELASTICITY"},
      {"a cap U of -1", replaced(four, " E=4000000 U=0.2", " E=4000000 U=-1"), "PILE CAP POISSONS RATIO U =  -1.000",
       "PILE CAP POISSONS RATIO U =  -1.000"},
      {"a cap U of 0.5", replaced(pier, " E=3600 U=0.2 T=48", " E=3600 U=0.5 T=48"), "PILE CAP POISSONS RATIO",
       "MUST BE ABOVE -1.0 AND BELOW 0.5"},
      {"a cap U of 1", replaced(pier, " E=3600 U=0.2 T=48", " E=3600 U=1 T=48"), "PILE CAP POISSONS RATIO",
       "MUST BE ABOVE -1.0 AND BELOW 0.5"},
      {"a cap G of -100", replaced(pier, " E=3600 U=0.2 T=48", " E=3600 U=0.2 G=-100 T=48"), "PILE CAP SHEAR MODULUS",
       "PILE CAP SHEAR MODULUS"},
      {"a cap T of 0", replaced(pier, " E=3600 U=0.2 T=48", " E=3600 U=0.2 T=0"), "PILE CAP THICKNESS",
       "PILE CAP THICKNESS"},
      {"a cap T of -10 with one cell of its own", replaced(pier, " E=3600 U=0.2 T=48\n 0\n", " E=3600 U=0.2 T=-10\n 1 1 T=40\n 0\n"),
       "PILE CAP THICKNESS", "PILE CAP THICKNESS"},
      {"a cap R of 2", replaced(pier, " E=3600 U=0.2 T=48", " E=3600 U=0.2 T=48 R=2"), "CAP R=",
       "MUST BE ABOVE 0.0 AND AT MOST 1.0"},
      // Files the engine stops on that Save once wrote as files that run: a
      // PROBLEM section without its ':' line (which hides every later
      // header from the engine), a wall's or a mast's own line the file
      // ends before, LOAD lines under IFLEX -5 (which builds no structure).
      {"a PROBLEM section without its ':' line", replaced(four, "kips and inches\n:\n", "kips and inches\n"),
       "No CONTROL header found", "No line with ':' in columns 1-10 ends the PROBLEM section"},
      {"a SOUND section the file ends before its wind pressure line",
       replaced(four, "STRUCT\n N=0\n", "") + "SOUND\n N=1 C=3 H=120 S=100\n A=1000 J=100000 I=80000 50000 E=4000 G=1700\n",
       "ends inside a section", "ends inside the SOUND WALL section\nbefore its wind pressure line"},
      {"a MAST section the file ends before its arm load factor line",
       replaced(replaced(four, "STRUCT\n N=0\n", ""), " 1 U=0 N=5", " 2 U=0 N=5") +
           "MAST\n N=1 C=3 H=120 W=60\n A=1000 J=100000 I=80000 50000 E=4000 G=1700\n"
           " A=1000 J=100000 I=80000 50000 E=4000 G=1700\n C=0.1 0.1\n",
       "ends inside a section", "ends inside the MAST section\nbefore its arm load factor line"},
      {"IFLEX -5, a SOIL section of no layer and LOAD lines",
       replaced(replaced(pier, " L=1\n 35 0.09", " L=0\n 35 0.09"), " S=1 T=0 0.0 P=1", " S=-5 T=0 0.0 P=1"),
       "IFLEX -5 analyses the piles alone", "IFLEX -5 analyses the piles alone"},
      {"IFLEX -5, soil layers and a LOAD line", replaced(example_text("sand_shaft.in"), " S=1 T=0 0.0 P=1", " S=-5 T=0 0.0 P=1"),
       "IFLEX -5 analyses the piles alone", "IFLEX -5 analyses the piles alone"},
      // The structure line's material option outside 1 to 3: Retrieve took
      // it as 1, and Save wrote J= 1.
      {"a pier's J=0", replaced(pier, " S=72 H=180", " S=72 H=180 J=0"), "PIER MATERIAL OPTION J=     0 MUST BE 1, 2 OR 3",
       "PIER MATERIAL OPTION J=     0 MUST BE 1, 2 OR 3"},
      {"a pier's J=-1", replaced(pier, " S=72 H=180", " S=72 H=180 J=-1"), "PIER MATERIAL OPTION J=    -1 MUST BE 1, 2 OR 3",
       "PIER MATERIAL OPTION J=    -1 MUST BE 1, 2 OR 3"},
      {"a pier's J=4", replaced(pier, " S=72 H=180", " S=72 H=180 J=4"), "PIER MATERIAL OPTION J=     4 MUST BE 1, 2 OR 3",
       "PIER MATERIAL OPTION J=     4 MUST BE 1, 2 OR 3"},
      // Every position of its count is read, the section's ':' as 0 0:
      // Retrieve ended the list there, and Save wrote the count of those
      // before.
      {"a MISSING count of 4 over three positions", replaced(pier, "STRUCT\n", "MISSING\n 4\n 1 1\n 3 2\n 2 1\n:\nSTRUCT\n"),
       "Missing pile position     0     0 is outside the grid of   3 x   2 piles",
       "Missing pile position     0     0 is outside the grid of   3 x   2 piles"},
      {"a MISSING position 0 0 inside the count", replaced(pier, "STRUCT\n", "MISSING\n 2\n 1 1\n 0 0\n:\nSTRUCT\n"),
       "Missing pile position     0     0 is outside", "Missing pile position     0     0 is outside"},
      {"a MISSING position past the grid", replaced(pier, "STRUCT\n", "MISSING\n 1\n 4 1\n:\nSTRUCT\n"),
       "Missing pile position     4     1 is outside", "Missing pile position     4     1 is outside"},
      {"a MISSING position given twice", replaced(pier, "STRUCT\n", "MISSING\n 2\n 2 1\n 2 1\n:\nSTRUCT\n"),
       "Missing pile position     2     1 is given twice", "Missing pile position     2     1 is given twice"},
      {"every position MISSING", replaced(pier, "STRUCT\n", "MISSING\n 6\n 1 1\n 2 1\n 3 1\n 1 2\n 2 2\n 3 2\n:\nSTRUCT\n"),
       "Number of missing piles =         6", "Number of missing piles =         6"},
      // A standard pile of strengths without the strands' yield or modulus,
      // given or left by the group before: Save wrote the standard strand.
      {"a second standard pile on the bars' steel", column_on(bar_groups + bars + " W=18 N=1 P=0\n", 2),
       "Prestressed sections are specified", "Prestressed sections are specified"},
      {"a second standard pile leaving S= to the bars' group",
       column_on(bar_groups + " K=2 L=120 I=0\n W=18 N=1 P=0\n", 2), "Prestressed sections are specified",
       "Prestressed sections are specified"},
      {"a standard pile on the bars' steel", column_on(bars + " W=18 N=1 P=150\n", 1), "Prestressed sections are specified",
       "Prestressed sections are specified"},
      {"a standard pile without the strands' modulus",
       column_on(" K=2 L=120 M=1 C=5,4000 S=0,270,0,0,0,0,0,0 I=0\n W=18 N=1\n", 1),
       "Prestressed sections are specified", "Prestressed sections are specified"},
      {"bar groups without the bars' steel", column_on(strands + " W=18 N=2\n NG=1 HPI=0\n 0.79 -6 -6 0 N=4 D=2\n", 1),
       "Reinforced sections are specified", "Reinforced sections are specified"},
      {"strand groups without the strands' steel", column_on(bars + " W=18 N=2\n NG=1 HPI=0\n 0.153 -6 -6 150 N=4 D=2\n", 1),
       "Prestressed sections are specified", "Prestressed sections are specified"},
      // A SOIL section the file ends inside: the run reads the line after
      // its header for the ground's E= whatever its count.
      {"IFLEX -5 and the file ending after SOIL L=0", sand_alone.substr(0, sand_alone.find("SOIL\n")) + "SOIL\n L=0\n",
       "ends inside a section", "ends inside the SOIL section"},
      {"IFLEX 0 and the file ending after SOIL L=0", replaced(sand_alone.substr(0, sand_alone.find("SOIL\n")) + "SOIL\n L=0\n",
                                                              " S=-5 T=0", " S=0 T=0"),
       "ends inside a section", "ends inside the SOIL section"},
      {"IFLEX 1 and the file ending after SOIL L=0", replaced(sand_alone.substr(0, sand_alone.find("SOIL\n")) + "SOIL\n L=0\n",
                                                              " S=-5 T=0", " S=1 T=0"),
       "ends inside a section", "ends inside the SOIL section"},
      {"IFLEX 2 and the file ending after SOIL L=0", replaced(sand_alone.substr(0, sand_alone.find("SOIL\n")) + "SOIL\n L=0\n",
                                                              " S=-5 T=0 0.0", " S=2 T=2 1e20"),
       "ends inside a section", "ends inside the SOIL section"},
      {"IFLEX -1 and the file ending after SOIL L=0", replaced(sand_alone.substr(0, sand_alone.find("SOIL\n")) + "SOIL\n L=0\n",
                                                               " S=-5 T=0", " S=-1 T=0"),
       "ends inside a section", "ends inside the SOIL section"},
      {"IFLEX -4 and the file ending after SOIL L=0", replaced(sand_alone.substr(0, sand_alone.find("SOIL\n")) + "SOIL\n L=0\n",
                                                               " S=-5 T=0 0.0", " S=-4 T=2 1e20"),
       "ends inside a section", "ends inside the SOIL section"},
      {"the file ending on the SOIL header", sand_alone.substr(0, sand_alone.find("SOIL\n")) + "SOIL\n",
       "ends inside a section", "ends inside the SOIL section"},
      // A negative shear modulus G= (0 is E / 2.4).
      {"a pile's elastic line with G=-100", replaced(pier, " G=1700 A=452", " G=-100 A=452"),
       "PILE SEGMENT   1 : G = -0.1000E+03 MUST NOT BE NEGATIVE", "PILE SEGMENT   1 : G = -0.1000E+03 MUST NOT BE NEGATIVE"},
      {"a member line with G=-100", replaced(pier, " I=90000 90000 E=4000 G=1700", " I=90000 90000 E=4000 G=-100"),
       "G = -0.1000E+03 MUST NOT BE NEGATIVE", "G = -0.1000E+03 MUST NOT BE NEGATIVE"},
      // Refusals that name the group and the line.
      {"a layer's bar size 19 in the second group",
       column_on(round + " NL=1 D=36 V=0 TH=0 HPI=0 C=0 T=2\n 0 12 D=28 A=0.79\n" + round +
                     " NL=1 D=36 V=0 TH=0 HPI=0 C=0 T=2\n 12 0 N=19 C=3\n", 2),
       "BAR SIZE", "PILE: BAR SIZE SHOUD BE 3 THRU 11,14 OR 18\nBAR SIZE INPUT WAS 19\nIn the cross section of pile segment   2 (PILE section)"},
      // A confined circle whose longitudinal bars fill the core inside its
      // spiral (As = 8 x 10 in^2 on a 10 in circle of 78.5 in^2, and 8 x
      // 100 in^2 in the same circle under hoops): no concrete is confined.
      {"bars filling a spiral's core",
       column_on(round + " NL=1 D=36 V=0 TH=0 HPI=0 C=1 T=1\n 0 8 D=10 A=10\n Y=60 S=3 D=0.5\n", 1),
       "LONGITUDINAL BARS OF A CONFINED SECTION HAVE AN AREA AS =  0.8000E+02",
       "LONGITUDINAL BARS OF A CONFINED SECTION HAVE AN AREA AS =  0.8000E+02"},
      {"bars filling a shell's and hoops' core",
       column_on(" K=1 L=120 M=1 C=5,4030 S=60,0,0,36,29000,0,0,29000 I=0\n"
                 " NL=1 D=36 V=0 TH=0.375 HPI=0 C=2 T=2\n 0 8 D=10 A=100\n Y=60 S=3 D=0.5\n", 1),
       "PI DS**2/4 =  0.7854E+02: NO CONCRETE IS CONFINED", "PI DS**2/4 =  0.7854E+02: NO CONCRETE IS CONFINED"},
      // The control line's NLOPT, the pile grid, the BATTER piles, the SOIL
      // layers and the cross sections' counts, codes, curves and tables: the
      // run's words in full.
      {"NLOPT 0", replaced(four, " P=1  :", " P=0  :"), "NLOPT MUST BE INPUT AS",
       "CONTROL: NLOPT MUST BE INPUT AS\n1 FOR LINEAR MATERIAL ANALYSIS WITHOUT INTERACTION DIAGRAMS OR\n"
       "2 FOR NONLINEAR MATERIAL ANALYSIS. OR\n3 FOR LINAEAR MATERAIL ANALYSIS AND INTERACTION DIAGRAMS"},
      {"NLOPT 4", replaced(four, " P=1  :", " P=4  :"), "NLOPT MUST BE INPUT AS", "CONTROL: NLOPT MUST BE INPUT AS"},
      {"NLOPT left out", replaced(four, " P=1  :", "  :"), "NLOPT MUST BE INPUT AS", "CONTROL: NLOPT MUST BE INPUT AS"},
      {"NPX 0", replaced(four, " 2 2\n", " 0 2\n"), "NPX =     0 - the pile group needs at least 1 pile in X",
       "PILE: NPX =     0 - the pile group needs at least 1 pile in X\nThe line read as NPX, NPY: 0 2\n"
       "The line read before it as the pile line: F=0 H=0"},
      {"NPY -1", replaced(four, " 2 2\n", " 2 -1\n"), "NPY =    -1 - the pile group needs at least 1 pile in Y",
       "PILE: NPY =    -1 - the pile group needs at least 1 pile in Y"},
      {"a batter on pile 7 of 6", pier + "BATTER\n 7 X=0.1\n 0\n",
       "Pile number     7 in BATTER is outside the piles 1 to     6",
       "BATTER: Pile number     7 in BATTER is outside the piles 1 to     6"},
      {"a batter on pile -1", pier + "BATTER\n -1 X=0.1\n 0\n", "Pile number    -1 in BATTER is outside",
       "BATTER: Pile number    -1 in BATTER is outside the piles 1 to     6"},
      {"a batter range run past pile 6", pier + "BATTER\n 1 9 1 X=0.1\n 0\n", "Pile number     7 in BATTER is outside",
       "BATTER: Pile number     7 in BATTER is outside the piles 1 to     6"},
      {"a SOIL section of L=-1 layers, IFLEX 1", replaced(pier, " L=1\n 35 0.09", " L=-1\n 35 0.09"),
       "gives no layers (L=0)", "SOIL: The SOIL section gives no layers (L=0): the piles have no soil springs"},
      {"a layer 5 thick the wrong way", replaced(example_text("sand_shaft.in"), "0.01 600 1 2 1 0 0 0 0 0 0 E=0 -600 B=-600",
                                                 "0.01 -5 1 2 1 0 0 0 0 0 0"),
       "Soil layer   1: top elevation   0.00000     is not above its bottom elevation   5.00000",
       "SOIL: Soil layer   1: top elevation   0.00000     is not above its bottom elevation   5.00000"},
      {"a layer placed upside down", replaced(example_text("sand_shaft.in"), "E=0 -600", "E=-600 0"),
       "Soil layer   1: top elevation  -600.000     is not above its bottom elevation   0.00000",
       "SOIL: Soil layer   1: top elevation  -600.000     is not above its bottom elevation   0.00000"},
      {"a pile shape K= of 0", column_on(" K=0 L=120 M=1 C=5,4000 S=60,0,0,0,29000,0,0,0 I=0\n W=18 N=1\n", 1),
       "THE VALUE FOR KTYPE MUST BE 1 2 OR 3",
       "PILE: THE VALUE FOR KTYPE MUST BE 1 2 OR 3\nUSE KTYPE = 1 FOR CIRCULAR PILE.\n"
       "USE KTYPE = 2 FOR RECTANGULAR PILE.\nUSE KTYPE = 3 FOR STEEL H-PILE.\nThe input value for KTYPE =     0\n"
       "In the cross section of pile segment   1 (PILE section)"},
      {"a segment's L= of 0", column_on(replaced(strands, "L=120", "L=0") + " W=18 N=1\n", 1),
       "INPUT VALUE OF XPL MUST BE POSITIVE",
       "PILE: INPUT VALUE OF XPL MUST BE POSITIVE\nINPUT VALUE OF XPL =  0.0000E+00"},
      {"a segment's L= of -5", column_on(replaced(strands, "L=120", "L=-5") + " W=18 N=1\n", 1),
       "INPUT VALUE OF XPL = -0.5000E+01", "INPUT VALUE OF XPL = -0.5000E+01"},
      {"26 concrete integration points", column_on(replaced(strands, "I=0", "I=26") + " W=18 N=1\n", 1),
       "MAX NUMBER OF CONCRETE INTEGRATION POINTS = 25",
       "PILE: MAX NUMBER OF CONCRETE INTEGRATION POINTS = 25\nThe number of points requested =   26"},
      {"-1 concrete integration points", column_on(replaced(strands, "I=0", "I=-1") + " W=18 N=1\n", 1),
       "The number of points requested =   -1", "The number of points requested =   -1"},
      {"21 bar groups", column_on(bars + " W=18 N=2\n NG=21 HPI=0\n", 1), "A Maximum of 20 bar groups are allowed",
       "PILE: A Maximum of 20 bar groups are allowed\n"
       "Reduce the number of specified bar groups in the cross Section"},
      {"no bar group and no H-pile", column_on(bars + " W=18 N=2\n NG=-1 HPI=0\n", 1), "INPUT VALUE FOR NGRPS SHOULD BE POSITVE",
       "PILE: INPUT VALUE FOR NGRPS SHOULD BE POSITVE\nThe input value for NGRPS =   -1"},
      {"a circle of 21 steel layers", column_on(round + " NL=21 D=36 V=0 TH=0 HPI=0 C=0 T=2\n", 1),
       "NO. OF STEEL LAYERS SHOULD BE NON NEGATIVE & <= 20",
       "PILE: INPUT VALUE FOR NO. OF STEEL LAYERS SHOULD BE NON NEGATIVE & <= 20\n"
       "The input value for L =   21"},
      {"a circle of -1 steel layers", column_on(round + " NL=-1 D=36 V=0 TH=0 HPI=0 C=0 T=2\n", 1),
       "The input value for L =   -1", "The input value for L =   -1"},
      {"a steel layer without its circle D=", column_on(round + " NL=1 D=36 V=0 TH=0 HPI=0 C=0 T=2\n 0 8 A=0.79\n", 1),
       "A STEEL LAYER LINE NEEDS THE BAR CIRCLE DIAMETER D=",
       "PILE: A STEEL LAYER LINE NEEDS THE BAR CIRCLE DIAMETER D=\nLayer number    1"},
      {"a confinement bar size 12", column_on(round + " NL=1 D=36 V=0 TH=0 HPI=0 C=1 T=2\n 0 8 D=28 A=0.79\n Y=60 S=3 N=12\n", 1),
       "BAR SIZE SHOUD BE 3 THRU 11,14 OR 18",
       "PILE: BAR SIZE SHOUD BE 3 THRU 11,14 OR 18\nBAR SIZE INPUT WAS 12"},
      {"a standard H shape 14 x 118", column_on(h + " OR=2\n D=14 U=118\n", 1), "NOT STANDARD H-PILE",
       "PILE: SECTION INPUT NOT STANDARD H-PILE\nINPUT VALUE OF DEPTH =  14INPUT UNIT WEIGHT=  118"},
      {"a standard pile 19 wide", column_on(strands + " W=19 N=1\n", 1), "PILE WITH GIVEN WIDTH NOT IN DATABASE",
       "PILE: PILE WITH GIVEN WIDTH NOT IN DATABASE"},
      {"a concrete curve of 16 points",
       column_on(user + " NC= 16 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1\n"
                        " -0.0016 -0.0015 -0.0014 -0.0013 -0.0012 -0.0011 -0.001 -0.0009 -0.0008 -0.0007 -0.0006"
                        " -0.0005 -0.0004 -0.0003 -0.0002 -0.0001\n" + concrete_ok_steel + bar_group_line, 1),
       "# OF CONCRETE STRESS-STRAIN POINTS MUST BE",
       "PILE: # OF CONCRETE STRESS-STRAIN POINTS MUST BE\nBETWEEN 2 AND 15 OR ELSE = 0 FOR A TUBE\n"
       "The input value of NPCC =   16"},
      {"a concrete curve of 1 point", column_on(user + " NC= 1 -4\n -0.004\n" + concrete_ok_steel + bar_group_line, 1),
       "The input value of NPCC =    1", "The input value of NPCC =    1"},
      {"a steel curve of 1 point", column_on(user + concrete_ok + " S1= 1 60\n 0.01 Y=0.002\n" + bar_group_line, 1),
       "# OF STEEL STRESS-STRAIN POINTS MUST BE BETWEEN 2 AND 15",
       "PILE: # OF STEEL STRESS-STRAIN POINTS MUST BE BETWEEN 2 AND 15\n"
       "The input value of NPSC =    1 FOR STEEL #    1"},
      {"concrete strains out of order",
       column_on(user + " NC= 3 -5 , -4 , 0\n -0.002 , -0.004 , 0\n" + steel_ok + bar_group_line, 1),
       "ERROR IN ORDER OF CONCRETE STRAIN VALUES",
       "PILE: ERROR IN ORDER OF CONCRETE STRAIN VALUES\nSTRAINS MUST BE IN STRICTLY ASCENDING ORDER"},
      {"steel strains out of order", column_on(user + concrete_ok + " S1= 3 -60 0 60\n 0.01 0 -0.01 Y=0.002\n" + bar_group_line, 1),
       "ERROR IN ORDER OF STEEL STRAIN VALUES", "PILE: ERROR IN ORDER OF STEEL STRAIN VALUES"},
      {"a steel curve without its yield strain", column_on(user + concrete_ok + " S1= 3 -60 0 60\n -0.01 0 0.01\n" + bar_group_line, 1),
       "INPUT OF YIELD STRAIN IS REQUIRED",
       "PILE: FOR ANY NONPRESTRESSED STEEL TYPE,\nINPUT OF YIELD STRAIN IS REQUIRED ON LINE WITH STEEL STRAINS"},
      {"a steel switch of 2", column_on(" K=2 L=120 M=2 S=2,0,0,0 I=0\n" + concrete_ok_steel + bar_group_line, 1),
       "INPUT VALUES FOR KSTEEL MUST BE 1 OR 0",
       "PILE: INPUT VALUES FOR KSTEEL MUST BE 1 OR 0\nThe input value of KSTEEL( 1) was     2"},
      {"a circle's void V= of -2", column_on(round + " NL=1 D=36 V=-2 TH=0 HPI=0 C=0 T=2\n 0 8 D=28 A=0.79\n", 1),
       "THE INPUT VALUE FOR V MUST NOT BE NEGATIVE",
       "PILE: THE INPUT VALUE FOR V MUST NOT BE NEGATIVE\nThe input value for V = -0.2000E+01"},
      {"a rectangle's void V= of 20 in an 18 square", column_on(bars + " W=18 V=20 N=2\n NG=1 HPI=0\n 0.79 -6 -6 0 N=4 D=2\n", 1),
       "THE VOID DIAMETER DSV MUST BE LESS THAN THE WIDTH AND THE DEPTH",
       "PILE: THE VOID DIAMETER DSV MUST BE LESS THAN THE WIDTH AND THE DEPTH\n"
       "The input value for DSV =  0.2000E+02"},
      {"a confinement option C= of 3", column_on(round + " NL=1 D=36 V=0 TH=0 HPI=0 C=3 T=2\n 0 8 D=28 A=0.79\n", 1),
       "THE CONFINEMENT OPTION C MUST BE 0, 1 OR 2",
       "PILE: THE CONFINEMENT OPTION C MUST BE 0, 1 OR 2\nThe input value of C =    3"},
      {"a confinement option C= of -1", column_on(round + " NL=1 D=36 V=0 TH=0 HPI=0 C=-1 T=2\n 0 8 D=28 A=0.79\n", 1),
       "The input value of C =   -1", "The input value of C =   -1"},
      {"a confined circle of user curves",
       column_on(" K=1 L=120 M=2 S=1,0,0,0 I=0\n" + concrete_ok_steel +
                     " NL=1 D=36 V=0 TH=0 HPI=0 C=1 T=2\n 0 8 D=28 A=0.79\n Y=60 S=3 D=0.5\n", 1),
       "CONFINED CONCRETE (C= 1 OR 2) NEEDS THE MATERIAL OPTION MATOPT = 1",
       "PILE: CONFINED CONCRETE (C= 1 OR 2) NEEDS THE MATERIAL OPTION MATOPT = 1"},
      {"a confined circle without a steel layer", column_on(round + " NL=0 D=36 V=0 TH=0 HPI=0 C=1 T=2\n Y=60 S=3 D=0.5\n", 1),
       "A CONFINED CIRCULAR SECTION NEEDS AT LEAST ONE STEEL LAYER",
       "PILE: A CONFINED CIRCULAR SECTION NEEDS AT LEAST ONE STEEL LAYER\n"
       "The first layer gives the diameter of the confining spiral"},
      {"a shell without the tube's steel", column_on(round + " NL=1 D=36 V=0 TH=1 HPI=0 C=0 T=2\n 0 8 D=28 A=0.79\n", 1),
       "When using Steel shell on circular section",
       "PILE: When using Steel shell on circular section\nyou must specify the steel properties"},
      {"a steel layer's prestress of -5", column_on(round + " NL=1 D=36 V=0 TH=0 HPI=0 C=0 T=2\n -5 8 D=28 A=0.79\n", 1),
       "PRESTRESSING STRESS SHOULD BE POSITIVE",
       "PILE: PRESTRESSING STRESS SHOULD BE POSITIVE\nThe input value of PREST= -0.5000E+01"},
      {"a bar group's prestress of -5", column_on(bars + " W=18 N=2\n NG=1 HPI=0\n 0.79 -6 -6 -5 N=4 D=2\n", 1),
       "PRESTRESSING STRESS SHOULD BE POSITIVE", "The input value of PREST= -0.5000E+01"},
      {"two steel layers on one circle", column_on(round + " NL=2 D=36 V=0 TH=0 HPI=0 C=0 T=2\n 0 8 D=28 A=0.79\n 0 8 D=28 A=0.79\n", 1),
       "TWO STEEL LAYERS HAVE THE SAME DIAMETER", "PILE: TWO STEEL LAYERS HAVE THE SAME DIAMETER"},
      {"a steel layer inside the void", column_on(round + " NL=1 D=36 V=30 TH=0 HPI=0 C=0 T=2\n 0 8 D=28 A=0.79\n", 1),
       "STEEL REINFORCEMENT IMPROPERLY PLACED", "PILE: STEEL REINFORCEMENT IMPROPERLY PLACED"},
      {"a steel layer outside the pile", column_on(round + " NL=1 D=36 V=0 TH=0 HPI=0 C=0 T=2\n 0 8 D=40 A=0.79\n", 1),
       "STEEL REINFORCEMENT IMPROPERLY PLACED", "PILE: STEEL REINFORCEMENT IMPROPERLY PLACED"},
      {"a driven pile in one layer of two",
       replaced(replaced(example_text("sand_shaft.in"), " L=1\n", " L=2\n"),
                "0.01 600 1 2 1 0 0 0 0 0 0 E=0 -600 B=-600\n 35 0.09 0.0000723 0 0 0 5 0.3 0.01\n",
                "0.01 300 1 1 1 0 0 0 0 0 0\n 35 0.09 0.0000723 0 0 0 5 0.3 0.01\n"
                " 35 0.09 0.0000723 0 0 0 5 0.3 0.01 300 1 2 1 0 0 0 0 0 0\n 35 0.09 0.0000723 0 0 0 5 0.3 0.01\n"),
       "used for any layer, it must be used for ALL layers",
       "SOIL: If Axial soil model type 1 \"Driven Pile\" is\nused for any layer, it must be used for ALL layers"},
      // The structure's own lines, the cap, the loads, the springs and the
      // combinations: every line of the run's message.
      {"a wall's soil pressure control O=3", replaced(wall, " O=1 L=2", " O=3 L=2"), "SOIL PRESSURE CONTROL (O=)",
       "RETAINING WALL: SOIL PRESSURE CONTROL (O=) OF THE RETAINING WALL MUST BE 1 OR 2\nVALUE GIVEN =     3 - nothing"},
      {"a wall's surcharge control S=-1", replaced(wall, " O=1 L=2", " O=1 S=-1 L=2"), "SURCHARGE CONTROL (S=)",
       "RETAINING WALL: SURCHARGE CONTROL (S=) OF THE RETAINING WALL MUST BE 0 TO 3\nVALUE GIVEN =    -1 - nothing"},
      {"a wall's back at A=180", replaced(wall, " A=90\n", " A=180\n"), "A= of the retaining wall",
       "RETAINING WALL: A= of the retaining wall, the back of the wall measured from the horizontal\n"
       "(degrees, 90 = a vertical back), must be greater than 0 and less than 180\nA= given =   180.000"},
      {"a wall's active pressure without A=", replaced(wall, " O=1 L=2\n A=90\n", " O=2 L=2\n S=0\n"), "gives no A=",
       "RETAINING WALL: The retaining wall's second line gives no A=, the back of the wall\n"
       "measured from the horizontal in degrees (90 = a vertical back). Its pressures\n"
       "depend on it (active pressure, or water): give A= - nothing"},
      {"a wall's layer of T=0", replaced(wall, " T=120 S=4", " T=0 S=4"), "THICKNESS OF SOIL LAYER  1",
       "RETAINING WALL: THICKNESS OF SOIL LAYER  1 BEHIND RETAINING WALL MUST BE GREATER THAN 0.0\n"
       "THICKNESS GIVEN =   0.000"},
      {"a wall's layer of -0.5 ft in kips and feet",
       replaced(replaced(wall, " 1 U=0 N=5", " 1 U=3 N=5"), " T=120 S=4", " T=-0.5 S=4"), "THICKNESS GIVEN =  -6.000",
       "THICKNESS GIVEN =  -6.000"},
      {"a wall's layer of 1001 sublayers", replaced(wall, " T=120 S=4", " T=120 S=1001"), "NUMBER OF SUBLAYERS (S=)",
       "RETAINING WALL: NUMBER OF SUBLAYERS (S=) OF SOIL LAYER  1 BEHIND RETAINING WALL\nMUST BE 1 TO 1000\n"
       "NUMBER GIVEN =        1001"},
      {"a mast's arm load without an arm",
       four.substr(0, four.find("STRUCT")) + "MAST\n N=1 C=3 H=120\n A=1000 J=100000 I=80000 80000 E=4000 G=1700\n"
           " A=1000 J=100000 I=80000 80000 E=4000 G=1700\n C=0.1\n A=0.2\nCAP\n E=4000000 U=0.2 T=100\n 0\n",
       "MAST ARM LOAD A= IS GIVEN BUT THE MAST HAS NO ARM",
       "MAST: MAST ARM LOAD A= IS GIVEN BUT THE MAST HAS NO ARM\nCantilever length W =  0.0000E+00 MUST BE GREATER"},
      {"cap cells without a CAP section", replaced(four, "CAP\n E=4000000 U=0.2 T=100\n 0\n", ""),
       "THE STRUCTURE HAS PILE CAP CELLS BUT THE INPUT HAS NO CAP SECTION",
       "CAP: THE STRUCTURE HAS PILE CAP CELLS BUT THE INPUT HAS NO CAP SECTION\n"
       "*** Add a CAP section with the cap material and thickness"},
      {"a load on node 25 of a pier's 24", replaced(pier, " 19 24 5 L=2", " 25 L=2"),
       "Load applied to node greater than total nodes",
       "LOAD: Load applied to node greater than total nodes\nLoad applied to node number   25 - nothing"},
      {"a load range 19 to 29 on a pier's 24 nodes", replaced(pier, " 19 24 5 L=1 2", " 19 29 5 L=1 2"),
       "Load applied to node number   29", "Load applied to node number   29"},
      {"a load on node 1e8", replaced(four, " 7 F=0 0 500", " 100000000 F=0 0 500"),
       "Load applied to node greater than total nodes",
       "LOAD: Load applied to node greater than total nodes\nLoad applied to node number 100000000 - nothing"},
      {"a spring on node 25 of a pier's 24", pier + "SPRINGS\n 1\n 25 S=1 1 1 1 1 1\n",
       "Spring attached to node greater than total nodes",
       "SPRINGS: Spring attached to node greater than total nodes\nSpring attached to node number   25"},
      {"a spring on node 1e8", four + "SPRINGS\n 1\n 100000000 S=1 1 1 1 1 1\n",
       "Spring attached to node greater than total nodes", "SPRINGS: Spring attached to node greater than total nodes"},
      {"an extra member to node 1e6",
       replaced(replaced(pier, " S=72 H=180", " S=72 H=180 A=1 1"), "CAP\n",
                " A=100 J=1000 I=800 800 E=4000 G=1700\n 19 1000000 M=4\nCAP\n"),
       "Extra member BAD! - connected to nodes          19     1000000  MUST remove",
       "STRUCTURE: Extra member BAD! - connected to nodes          19     1000000  MUST remove"},
      {"51 load cases with combinations",
       replaced(example_text("verification/lrfd_combinations.in"), " 8 U=0 N=5", " 51 U=0 N=5"),
       "More than 50 load cases given with load combinations",
       "COMBINATION: More than 50 load cases given with load combinations\nNothing was retrieved"},
      // A 0 in a group a wall's stem or a mast's column or arm is built from
      // (a taper grades the area and inertias from its first group to its top
      // and keeps the first group's moduli).
      {"a wall's E of 0", replaced(wall, "50000 E=4000", "50000 E=0"),
       "MEMBER PROPERTY SET   1 : E =  0.0000E+00 MUST BE GREATER THAN 0.0",
       "RETAINING WALL: MEMBER PROPERTY SET   1 : E =  0.0000E+00 MUST BE GREATER THAN 0.0"},
      {"a wall's A of 0", replaced(wall, " A=1000 J=", " A=0 J="), "MEMBER PROPERTY SET   1 : A =  0.0000E+00",
       "MEMBER PROPERTY SET   1 : A =  0.0000E+00"},
      {"a tapered wall's first E of 0",
       replaced(replaced(wall, " H=240 S=100\n", " H=240 S=100 T=3\n"), "50000 E=4000 G=1700\n",
                "50000 E=0 G=1700\n A=500 J=100000 I=80000 50000 E=4000 G=1700\n"),
       "MEMBER PROPERTY SET   1 : E =  0.0000E+00", "MEMBER PROPERTY SET   1 : E =  0.0000E+00"},
      {"a tapered wall's first and top A of 0",
       replaced(replaced(wall, " H=240 S=100\n", " H=240 S=100 T=3\n"), " A=1000 J=100000 I=80000 50000 E=4000 G=1700\n",
                " A=0 J=100000 I=80000 50000 E=4000 G=1700\n A=0\n"),
       "MEMBER PROPERTY SET   1 : A =  0.0000E+00", "MEMBER PROPERTY SET   1 : A =  0.0000E+00"},
      {"a sound wall's E of 0", sound_wall(" A=1000 J=100000 I=80000 50000 E=0 G=1700\n"),
       "MEMBER PROPERTY SET   1 : E =  0.0000E+00", "SOUND WALL: MEMBER PROPERTY SET   1 : E =  0.0000E+00"},
      {"a mast column's E of 0", mast(" W=60\n", " E=0 G=1700\n", " E=4000 G=1700\n"),
       "MEMBER PROPERTY SET   1 : E =  0.0000E+00", "MAST: MEMBER PROPERTY SET   1 : E =  0.0000E+00"},
      {"a mast arm's E of 0", mast(" W=60\n", " E=4000 G=1700\n", " E=0 G=1700\n"),
       "MEMBER PROPERTY SET   2 : E =  0.0000E+00", "MAST: MEMBER PROPERTY SET   2 : E =  0.0000E+00"},
      {"a mast arm's E of 0 after a tapered column", mast(" W=60 T=2,0\n", " E=4000 G=1700\n A=500\n", " E=0 G=1700\n"),
       "MEMBER PROPERTY SET   3 : E =  0.0000E+00", "MAST: MEMBER PROPERTY SET   3 : E =  0.0000E+00"},
      // A pile node below the last layer (the pier's one layer is 600 deep,
      // its piles 480 long of 17 nodes, heads at the ground): in inches, in
      // metres, and in feet, which the run takes in inches.
      {"a pile 601 long", replaced(pier, " K=1 L=480", " K=1 L=601"),
       "Pile node  17 at depth   601.000     is below the bottom of layer   1 at depth   600.000",
       "LAYERS NOT DEEP ENOUGH FOR PILES\nPile node  17 at depth   601.000     is below the bottom of layer   1 at depth"
       "   600.000"},
      {"a pile 1e30 long", replaced(pier, " K=1 L=480", " K=1 L=1e30"), "LAYERS NOT DEEP ENOUGH FOR PILES",
       "Pile node   2 at depth  0.625000E+29 is below the bottom of layer   1 at depth   600.000"},
      {"a pile 1e30 long in metres", replaced(replaced(pier, " K=1 L=480", " K=1 L=1e30"), " 2 U=0 N=17", " 2 U=1 N=17"),
       "LAYERS NOT DEEP ENOUGH FOR PILES", "Pile node   2 at depth  0.625000E+29"},
      {"a pile 1e30 feet long", replaced(replaced(pier, " K=1 L=480", " K=1 L=1e30"), " 2 U=0 N=17", " 2 U=3 N=17"),
       "Pile node   2 at depth  0.750000E+30 is below the bottom of layer   1 at depth   7200.00",
       "Pile node   2 at depth  0.750000E+30 is below the bottom of layer   1 at depth   7200.00"},
      {"a cap 121 below the ground", replaced(pier, " F=0 H=1", " E=-121 H=1"), "LAYERS NOT DEEP ENOUGH FOR PILES",
       "Pile node  17 at depth   601.000"},
      {"a cap 1e30 below the ground", replaced(pier, " F=0 H=1", " E=-1e30 H=1"), "LAYERS NOT DEEP ENOUGH FOR PILES",
       "Pile node   2 at depth  0.100000E+31"},
      {"heads 1e30 below the ground", replaced(pier, " F=0 H=1", " F=-1e30 H=1"), "LAYERS NOT DEEP ENOUGH FOR PILES",
       "Pile node   2 at depth  0.100000E+31"},
      // A smooth socket just outside the chart its side curve reads
      // (Em/sigma_n 4020 and qu/pa 48.32), in each units option: the limits
      // by hand in socket_rock_file.
      {"a smooth socket's Em/sigma_n of 4020", socket_rock_file(0, false, 1.005), "Em/Sign = 4020.00 > 4000.0",
       "Rock Properties are outside limits!\n*** Em/Sign = 4020.00 > 4000.0 ***"},
      {"a smooth socket's Em/sigma_n of 4020 in kN and m", socket_rock_file(1, false, 1.005), "Em/Sign = 4020.00 > 4000.0",
       "Rock Properties are outside limits!\n*** Em/Sign = 4020.00 > 4000.0 ***"},
      {"a smooth socket's Em/sigma_n of 4020 in kN and mm", socket_rock_file(2, false, 1.005),
       "Em/Sign = 4020.00 > 4000.0", "Rock Properties are outside limits!\n*** Em/Sign = 4020.00 > 4000.0 ***"},
      {"a smooth socket's Em/sigma_n of 4020 in kips and feet", socket_rock_file(3, false, 1.005),
       "Em/Sign = 4020.00 > 4000.0", "Rock Properties are outside limits!\n*** Em/Sign = 4020.00 > 4000.0 ***"},
      {"a smooth socket's qu/pa of 48.24", socket_rock_file(0, true, 1.005), "qu/atmospheric pressure = 48.2400 > 48.0",
       "Rock Properties are outside limits!\n*** qu/atmospheric pressure = 48.2400 > 48.0 ***"},
      {"a smooth socket's qu/pa of 48.24 in kips and feet", socket_rock_file(3, true, 1.005),
       "qu/atmospheric pressure = 48.2400 > 48.0", "*** qu/atmospheric pressure = 48.2400 > 48.0 ***"},
      // One row of several piles, either way and up to the most a row
      // holds, loaded on a node of its line: every line of the run's stop,
      // blank lines around it, and Retrieve's box carrying each of its lines.
      {"a 2 x 1 grid", single_row(" 2 1\n 72\n 0\n"), single_row_report, single_row_words},
      {"a 1 x 3 grid", single_row(" 1 3\n 0\n 72\n"), single_row_report, single_row_words},
      {"a 1 x 50 grid", single_row(" 1 50\n 0\n 72\n"), single_row_report, single_row_words},
      // A property group of 0 that a member of the frame uses: the pier's
      // column (group 1), cap beam and cantilevers (2) and the centre member
      // of each span (3, where a span has nodes of its own: B= 1 or more, or
      // bearings, which give every span at least 4); a taper grades its area
      // and inertias between its first group and its top and keeps the
      // first's moduli. An extra member on a node past the joints (24 here),
      // from a node to itself, or on a group of 0. A member cross section's
      // shape outside 1 to 3, its group named as the run names it.
      {"a pier's cap beam group of E 0",
       frame_on_pier_group("STRUCT", " N=2 C=2 B=1 O=36 S=72 H=180", member_group() + member_group("1000", "0") + member_group()),
       "MEMBER PROPERTY SET   2 : E =  0.0000E+00 MUST BE GREATER THAN 0.0",
       "STRUCTURE: MEMBER PROPERTY SET   2 : E =  0.0000E+00 MUST BE GREATER THAN 0.0"},
      {"a pier's centre member group of A 0, B=1",
       frame_on_pier_group("STRUCT", " N=2 C=2 B=1 O=36 S=72 H=180", member_group() + member_group() + member_group("0")),
       "MEMBER PROPERTY SET   3 : A =  0.0000E+00", "STRUCTURE: MEMBER PROPERTY SET   3 : A =  0.0000E+00"},
      {"a pier on three bearings, its centre member group of E 0 at B=0",
       frame_on_pier_group("STRUCT", " N=2 C=2 B=0 O=36 S=72 H=180 P=3 24 48",
                           member_group() + member_group() + member_group("1000", "0")),
       "MEMBER PROPERTY SET   3 : E =  0.0000E+00", "STRUCTURE: MEMBER PROPERTY SET   3 : E =  0.0000E+00"},
      {"a single column's cantilevers on a beam group of E 0",
       frame_on_pier_group("STRUCT", " N=1 C=2 B=1 2 O=72 S=72 H=180 W=24",
                           member_group() + member_group("1000", "0") + member_group()),
       "MEMBER PROPERTY SET   2 : E =  0.0000E+00", "STRUCTURE: MEMBER PROPERTY SET   2 : E =  0.0000E+00"},
      {"a pier's column taper of A 0 at its base and top",
       frame_on_pier_group("STRUCT", " N=2 C=2 B=1 O=36 S=72 H=180 T=3 0",
                           member_group("0") + " A=0\n" + member_group() + member_group()),
       "MEMBER PROPERTY SET   1 : A =  0.0000E+00", "STRUCTURE: MEMBER PROPERTY SET   1 : A =  0.0000E+00"},
      {"a pier's cantilever taper of E 0 at its first group",
       frame_on_pier_group("STRUCT", " N=2 C=2 B=1 O=36 S=72 H=180 W=24 T=0 3",
                           member_group() + member_group() + member_group() + member_group("1000", "0") + member_group()),
       "MEMBER PROPERTY SET   4 : E =  0.0000E+00", "STRUCTURE: MEMBER PROPERTY SET   4 : E =  0.0000E+00"},
      {"a pier of both tapers, its centre member group of E 0",
       frame_on_pier_group("STRUCT", " N=2 C=2 B=1 O=36 S=72 H=180 W=24 T=3 3",
                           member_group() + member_group("500") + member_group() + member_group("1000", "0") +
                               member_group() + member_group("500")),
       "MEMBER PROPERTY SET   4 : E =  0.0000E+00", "STRUCTURE: MEMBER PROPERTY SET   4 : E =  0.0000E+00"},
      {"a mast of both tapers, its arm's first group of E 0",
       frame_on_pier_group("MAST", " N=1 C=3 H=120 W=60 T=2 3",
                           member_group() + member_group() + member_group("1000", "0") + member_group(), " C=0.1\n A=0.2\n"),
       "MEMBER PROPERTY SET   3 : E =  0.0000E+00", "MAST: MEMBER PROPERTY SET   3 : E =  0.0000E+00"},
      {"a pier's extra member on a group of E 0",
       frame_on_pier_group("STRUCT", " N=2 C=2 B=1 O=36 S=72 H=180 A=1 1",
                           member_group() + member_group() + member_group() + member_group("100", "0"), " 1 24 M=5\n"),
       "MEMBER PROPERTY SET   4 : E =  0.0000E+00", "STRUCTURE: MEMBER PROPERTY SET   4 : E =  0.0000E+00"},
      {"a retaining wall's extra member on a group of E 0 after its tapered stem",
       replaced(replaced(replaced(wall, " H=240 S=100\n", " H=240 S=100 T=3 A=1 1\n"), "50000 E=4000 G=1700\n",
                         "50000 E=4000 G=1700\n A=500\n A=100 J=1000 I=800 800 E=0 G=1700\n"),
                "CAP\n", " 1 10 M=4\nCAP\n"),
       "MEMBER PROPERTY SET   3 : E =  0.0000E+00", "RETAINING WALL: MEMBER PROPERTY SET   3 : E =  0.0000E+00"},
      {"an extra member on node 25 of a pier's 24",
       frame_on_pier_group("STRUCT", " N=2 C=2 B=1 O=36 S=72 H=180 A=1 0",
                           member_group() + member_group() + member_group(), " 19 25 M=2\n"),
       "Extra member BAD! - connected to nodes          19          25  MUST remove",
       "STRUCTURE: Extra member BAD! - connected to nodes          19          25  MUST remove"},
      {"an extra member on node 24 of a pier's 23 (B=0)",
       frame_on_pier_group("STRUCT", " N=2 C=2 B=0 O=36 S=72 H=180 A=1 0",
                           member_group() + member_group() + member_group(), " 1 24 M=2\n"),
       "Extra member BAD! - connected to nodes           1          24  MUST remove",
       "STRUCTURE: Extra member BAD! - connected to nodes           1          24  MUST remove"},
      {"a sound wall's extra member on node 21 of its 20",
       frame_on_pier_group("SOUND", " N=1 C=3 H=120 S=100 A=1 0", member_group(), " L=1\n 1 21 M=2\n"),
       "Extra member BAD! - connected to nodes           1          21  MUST remove",
       "SOUND WALL: Extra member BAD! - connected to nodes           1          21  MUST remove"},
      {"an extra member from node 5 to itself",
       frame_on_pier_group("STRUCT", " N=2 C=2 B=1 O=36 S=72 H=180 A=1 0",
                           member_group() + member_group() + member_group(), " 5 5 M=2\n"),
       "MEMBER    17 FROM JOINT     5 TO JOINT     5 HAS LENGTH  0.0000E+00",
       "STRUCTURE: MEMBER    17 FROM JOINT     5 TO JOINT     5 HAS LENGTH  0.0000E+00\nIts two joints stand at one place"},
      {"an extra member from cap node 10 to the column base 16 standing on it",
       frame_on_pier_group("STRUCT", " N=2 C=2 B=1 O=36 S=72 H=180 A=1 0",
                           member_group() + member_group() + member_group(), " 10 16 M=2\n"),
       "MEMBER    17 FROM JOINT    10 TO JOINT    16 HAS LENGTH  0.0000E+00",
       "STRUCTURE: MEMBER    17 FROM JOINT    10 TO JOINT    16 HAS LENGTH  0.0000E+00"},
      {"a sound wall's extra member from node 3 to itself",
       frame_on_pier_group("SOUND", " N=1 C=3 H=120 S=100 A=1 0", member_group(), " L=1\n 3 3 M=2\n"),
       "MEMBER     9 FROM JOINT     3 TO JOINT     3 HAS LENGTH", "SOUND WALL: MEMBER     9 FROM JOINT     3 TO JOINT     3"},
      {"a member cross section's K= of 4 in group 2",
       frame_on_pier_group("STRUCT", " N=2 C=2 B=1 O=36 S=72 H=180 J=2",
                           member_section_group("2") + member_section_group("4") + member_section_group("2")),
       "The input value for KTYPE =     4\n In the cross section of property group   2 of the structure",
       "STRUCTURE: THE VALUE FOR KTYPE MUST BE 1 2 OR 3\nUSE KTYPE = 1 FOR CIRCULAR PILE.\nUSE KTYPE = 2 FOR RECTANGULAR "
       "PILE.\nUSE KTYPE = 3 FOR STEEL H-PILE.\nThe input value for KTYPE =     4\nIn the cross section of property group   2 "
       "of the structure (after the structure line)"},
      {"a member cross section's K= of 0 in group 1 (J=3)",
       frame_on_pier_group("STRUCT", " N=2 C=2 B=1 O=36 S=72 H=180 J=3",
                           member_section_group("0") + member_section_group("2") + member_section_group("2")),
       "The input value for KTYPE =     0\n In the cross section of property group   1 of the structure",
       "The input value for KTYPE =     0\nIn the cross section of property group   1 of the structure (after the structure line)"},
      // A prestress at or above the strands' ultimate strength fsu (the S=
      // strength, or the top of a user strand curve) and a rectangle's bar
      // on or past a face: Retrieve took them and Save wrote files that stop.
      {"a standard pile's P= at its strands' fsu", column_on(strands + " W=18 N=1 P=270\n", 1),
       "PRESTRESSING STRESS SHOULD BE LESS THAN ULTIMATE STRESS",
       "PILE: PRESTRESSING STRESS SHOULD BE LESS THAN ULTIMATE STRESS\n"
       "The input values for: PREST=  0.2700E+03\nFSU=  0.2700E+03"},
      {"a standard pile's default 145 ksi at its strands' fsu",
       column_on(" K=2 L=120 M=1 C=5,4000 S=0,145,0,0,0,28500,0,0 I=0\n W=18 N=1\n", 1),
       "PREST=  0.1450E+03", "The input values for: PREST=  0.1450E+03\nFSU=  0.1450E+03"},
      {"a second section's P= above fsu, the first's below",
       column_on(strands + " W=18 N=1 P=200\n" + strands + " W=18 N=1 P=280\n", 2), "PREST=  0.2800E+03",
       "PILE: PRESTRESSING STRESS SHOULD BE LESS THAN ULTIMATE STRESS\nThe input values for: PREST=  0.2800E+03\nFSU=  0.2700E+03\n"
       "In the cross section of pile segment   2 (PILE section)"},
      {"a strand group at fsu after a group of bars",
       column_on(" K=2 L=120 M=1 C=5,4000 S=60,270,0,0,29000,28500,0,0 I=0\n W=18 N=2\n NG=2 HPI=0\n"
                 " 0.79 6 6 0 N=4 D=2\n 0.153 -6 -6 270 N=4 D=2\n", 1),
       "PRESTRESSING STRESS SHOULD BE LESS THAN ULTIMATE STRESS", "PREST=  0.2700E+03"},
      {"a circle's strand layer above fsu",
       column_on(" K=1 L=120 M=1 C=5,4030 S=60,250,0,0,29000,28500,0,0 I=0\n NL=2 D=36 V=0 TH=0 HPI=0 C=0 T=2\n"
                 " 0 8 D=24 A=0.79\n 251 8 D=28 A=0.153\n", 1),
       "PRESTRESSING STRESS SHOULD BE LESS THAN ULTIMATE STRESS", "PREST=  0.2510E+03\nFSU=  0.2500E+03"},
      {"a standard pile's P= at the top of its user strand curve",
       column_on(" K=2 L=120 M=2 S=0,1,0,0 I=0\n" + concrete_ok + " S2= 3 0 240 270\n 0 0.0085 0.03\n W=18 N=1 P=270\n", 1),
       "PRESTRESSING STRESS SHOULD BE LESS THAN ULTIMATE STRESS", "FSU=  0.2700E+03"},
      {"a bar group's first bar on the width face", column_on(bars + " W=18 N=2\n NG=1 HPI=0\n 0.79 0 9 0 N=1 D=2\n", 1),
       "REINFORCEMENT POSITION EXCEEDS SECTION DIMENSIONS",
       "PILE: REINFORCEMENT POSITION EXCEEDS SECTION DIMENSIONS\nCHECK INPUT"},
      {"a second group past the depth face of an 18 x 12",
       column_on(bars + " W=18 D=12 N=2\n NG=2 HPI=0\n 0.79 5 5 0 N=4 D=2\n 0.79 -6.5 -5 0 N=3 D=2\n", 1),
       "REINFORCEMENT POSITION EXCEEDS SECTION DIMENSIONS", "REINFORCEMENT POSITION EXCEEDS SECTION DIMENSIONS"},
      {"a group spread along the width past its face",
       column_on(bars + " W=18 N=2\n NG=1 HPI=0\n 0.79 0 -9.5 0 N=2 D=3\n", 1),
       "REINFORCEMENT POSITION EXCEEDS SECTION DIMENSIONS", "REINFORCEMENT POSITION EXCEEDS SECTION DIMENSIONS"},
      // A section without concrete, strands beside an H-pile or a shell, and
      // a circle's or an embedded H-pile's steel without its yield or
      // modulus (M=1).
      {"a rectangle of bar groups with f'c 0",
       column_on(" K=2 L=120 M=1 C=0,0 S=60,0,0,0,29000,0,0,0 I=0\n W=18 N=2\n NG=1 HPI=0\n 0.79 6 6 0 N=4 D=2\n", 1),
       "Square/Rectangular sections must have concrete",
       "PILE: Square/Rectangular sections must have concrete\nYou can not have rebar and no concrete"},
      {"a rectangle of a user curve of no points",
       column_on(user + " NC= 0\n" + steel_ok + bar_group_line, 1), "Square/Rectangular sections must have concrete",
       "Square/Rectangular sections must have concrete"},
      {"a circle with f'c 0 and no shell",
       column_on(" K=1 L=120 M=1 C=0,0 S=60,0,0,0,29000,0,0,0 I=0\n NL=1 D=36 V=0 TH=0 HPI=0 C=0 T=2\n 0 8 D=28 A=0.79\n", 1),
       "Circular sections must have concrete unless a tube is used",
       "PILE: Circular sections must have concrete unless a tube is used\n"
       "You can not have rebar and no concrete"},
      {"a circle's strands beside an H-pile",
       column_on(" K=1 L=120 M=1 C=5,4030 S=60,270,50,0,29000,28500,29000,0 I=0\n"
                 " NL=1 D=36 V=0 TH=0 HPI=1 C=0 T=2\n 200 8 D=28 A=0.153\n OR=2\n D=10 U=42\n", 1),
       "Can not have prestressing and H-pile in",
       "PILE: Can not have prestressing and H-pile in\nin the same cross section"},
      {"a circle's strands inside a shell",
       column_on(" K=1 L=120 M=1 C=5,4030 S=60,270,0,60,29000,28500,0,29000 I=0\n"
                 " NL=1 D=36 V=0 TH=0.5 HPI=0 C=0 T=2\n 200 8 D=28 A=0.153\n", 1),
       "Can not have prestressing and shell in", "Can not have prestressing and shell in\nin the same cross section"},
      {"a rectangle's strand group beside an H-pile",
       column_on(" K=2 L=120 M=1 C=5,4000 S=0,270,50,0,0,28500,29000,0 I=0\n W=24 N=2\n NG=1 HPI=1\n"
                 " 0.153 -9 -9 200 N=4 D=2\n OR=2\n D=10 U=42\n", 1),
       "Can not have prestressing and H-pile in", "Can not have prestressing and H-pile in"},
      {"a circle's strand layer without the strands' yield",
       column_on(" K=1 L=120 M=1 C=5,4030 S=60,0,0,0,29000,28500,0,0 I=0\n NL=1 D=36 V=0 TH=0 HPI=0 C=0 T=2\n"
                 " 200 8 D=28 A=0.153\n", 1),
       "Circular Prestressed sections are specified",
       "PILE: Circular Prestressed sections are specified\nbut some CURVE data is missing"},
      {"a circle's bar layer without the bars' modulus",
       column_on(" K=1 L=120 M=1 C=5,4030 S=60,0,0,0,0,0,0,0 I=0\n NL=1 D=36 V=0 TH=0 HPI=0 C=0 T=2\n 0 8 D=28 A=0.79\n", 1),
       "Circular reinforced sections are specified but some CURVE data is missing",
       "Circular reinforced sections are specified but some CURVE data is missing"},
      {"a circle's H-pile without its steel",
       column_on(round + " NL=1 D=36 V=0 TH=0 HPI=1 C=0 T=2\n 0 8 D=28 A=0.79\n OR=2\n D=10 U=42\n", 1),
       "H-Pile sections are specified", "PILE: H-Pile sections are specified\nbut some CURVE data is missing"},
      {"a rectangle's H-pile without its steel",
       column_on(bars + " W=24 N=2\n NG=1 HPI=1\n 0.79 -9 -9 0 N=4 D=2\n OR=2\n D=10 U=42\n", 1),
       "H-Pile sections are specified", "H-Pile sections are specified\nbut some CURVE data is missing"},
      // A steel of the section's fibres not in use or of no positive
      // strength or modulus: a negative yield or modulus (M=1), a curve not
      // switched on, a yield strain below 0, a curve of no positive stress,
      // a strand curve whose first segment does not rise (M=2).
      {"a bar group's negative yield",
       column_on(" K=2 L=120 M=1 C=5,4000 S=-60,0,0,0,29000,0,0,0 I=0\n" + bar_group_line, 1),
       "Steel Property Missing or Negative for Steel Type -",
       "PILE: Steel Property Missing or Negative for Steel Type -\n- MILD STEEL"},
      {"a circle's bars of a negative modulus",
       column_on(" K=1 L=120 M=1 C=5,4030 S=60,0,0,0,-29000,0,0,0 I=0\n NL=1 D=36 V=0 TH=0 HPI=0 C=0 T=2\n 0 8 D=28 A=0.79\n", 1),
       "- MILD STEEL", "Steel Property Missing or Negative for Steel Type -\n- MILD STEEL"},
      {"an H-pile's negative yield", column_on(" K=3 L=120 M=1 C=0,0 S=0,0,-50,0,0,0,29000,0 I=0\n OR=2\n D=14 U=117\n", 1),
       "- H-PILE STEEL", "Steel Property Missing or Negative for Steel Type -\n- H-PILE STEEL"},
      {"a strand group whose curve is not switched on",
       column_on(user + concrete_ok_steel + " W=18 N=2\n NG=1 HPI=0\n 0.153 6 6 200 N=4 D=2\n", 1), "- PRESTRESSED",
       "Steel Property Missing or Negative for Steel Type -\n- PRESTRESSED"},
      {"a bar curve's yield strain of -0.002",
       column_on(user + concrete_ok + " S1= 3 -60 0 60\n -0.01 0 0.01 Y=-0.002\n" + bar_group_line, 1), "- MILD STEEL",
       "Steel Property Missing or Negative for Steel Type -\n- MILD STEEL"},
      {"a bar curve of no positive stress",
       column_on(user + concrete_ok + " S1= 3 -60 -10 0\n -0.01 0 0.01 Y=0.002\n" + bar_group_line, 1), "- MILD STEEL",
       "Steel Property Missing or Negative for Steel Type -\n- MILD STEEL"},
      {"a strand curve flat from the origin",
       column_on(" K=2 L=120 M=2 S=0,1,0,0 I=0\n" + concrete_ok + " S2= 3 0 0 270\n 0 0.0085 0.03\n W=18 N=1 P=200\n", 1),
       "- PRESTRESSED", "Steel Property Missing or Negative for Steel Type -\n- PRESTRESSED"},
      // More than 320 steel fibres in a section whose groups or layers hold
      // 320 bars at most each: 161 + 160 bars; 2 x 150 bars made 2 x 152
      // with a shell's 24 (328); 2 x 150 bars with an H-pile's 60 (360).
      {"two bar groups of 161 and 160 bars",
       column_on(" K=2 L=120 M=1 C=5,4000 S=60,0,0,0,29000,0,0,0 I=0\n W=48 N=2\n NG=2 HPI=0\n"
                 " 0.79 -20 -20 0 N=161 D=2\n 0.79 20 20 0 N=160 D=2\n", 1),
       "The number of steel fibres =  321",
       "PILE: MORE THAN 320 STEEL FIBRES IN THE CROSS SECTION\nThe number of steel fibres =  321"},
      {"two layers of 150 bars in a shell",
       column_on(" K=1 L=120 M=1 C=5,4030 S=60,0,0,60,29000,0,0,29000 I=0\n NL=2 D=36 V=0 TH=0.5 HPI=0 C=0 T=2\n"
                 " 0 150 D=28 A=0.79\n 0 150 D=24 A=0.79\n", 1),
       "The number of steel fibres =  328", "The number of steel fibres =  328"},
      {"two bar groups of 150 bars around an H-pile",
       column_on(" K=2 L=120 M=1 C=5,4000 S=60,0,50,0,29000,0,29000,0 I=0\n W=48 N=2\n NG=2 HPI=1\n"
                 " 0.79 -20 -20 0 N=150 D=2\n 0.79 20 20 0 N=150 D=2\n OR=2\n D=10 U=42\n", 1),
       "The number of steel fibres =  360", "The number of steel fibres =  360"},
      // A pier or a bare cap with cases to load and no LOAD section, under
      // every soil mode that builds them (IFLEX -5 without a SOIL section
      // runs as 2), and with loads on the free length alone: Retrieve once
      // took the file with a notice.
      {"a pier without a LOAD section, IFLEX 1", no_load_section(pier), "No loads applied to the structure (no LOAD header)",
       "LOAD: No loads applied to the structure (no LOAD header)\nNothing was retrieved"},
      {"a pier without a LOAD section, IFLEX -1", replaced(no_load_section(pier), " S=1 T=0", " S=-1 T=0"),
       "(no LOAD header)", "(no LOAD header)"},
      {"a pier without a LOAD section, IFLEX -2", replaced(no_load_section(pier), " S=1 T=0", " S=-2 T=0"),
       "(no LOAD header)", "(no LOAD header)"},
      {"a pier without a LOAD section, IFLEX -4", replaced(no_load_section(pier), " S=1 T=0 0.0", " S=-4 T=2 1e20"),
       "(no LOAD header)", "(no LOAD header)"},
      {"p-y multipliers without a LOAD section, IFLEX 0", no_load_section(example_text("group_py_multipliers.in")),
       "(no LOAD header)", "(no LOAD header)"},
      {"a bare cap without a LOAD section, IFLEX 2", no_load_section(no_structure), "(no LOAD header)", "(no LOAD header)"},
      {"a bare cap without a LOAD section, IFLEX -5 and no SOIL", replaced(no_load_section(no_structure), " S=2 T=2", " S=-5 T=2"),
       "(no LOAD header)", "(no LOAD header)"},
      // A count past the lines the file gives: the run reads the line after
      // the last spring as one on joint 0.
      {"a SPRING count of 1e8 over one line", replaced(pier, "LOAD\n", "SPRINGS\n 100000000\n 20 S=1 1 1 1 1 1\nLOAD\n"),
       "Spring     2 of the 100000000 the SPRING header gives is attached to node 0",
       "SPRINGS: Spring     2 of the 100000000 the SPRING header gives is attached to node 0"},
      {"a pier's free-length loads without a LOAD section",
       no_load_section(replaced(pier, " F=0 H=1", " F=60 H=1")) + "FREELD\n I=1 1 1 1 1 1\n 2 F=5 0 0 0 0 0 L=1\n 0\n",
       "(no LOAD header)", "(no LOAD header)"},
      // A pile segment's shape K= outside 1 to 3, on a nonlinear segment
      // after a sound one and on an elastic one: the run names the segment
      // by its number, and Retrieve in the same line.
      {"a second nonlinear segment's K= of 5",
       column_on(strands + " W=18 N=1\n" + replaced(strands, "K=2", "K=5") + " W=18 N=1\n", 2),
       "The input value for KTYPE =     5\n In the cross section of pile segment   2 (PILE section)",
       "PILE: THE VALUE FOR KTYPE MUST BE 1 2 OR 3\nUSE KTYPE = 1 FOR CIRCULAR PILE.\nUSE KTYPE = 2 FOR RECTANGULAR "
       "PILE.\nUSE KTYPE = 3 FOR STEEL H-PILE.\nThe input value for KTYPE =     5\nIn the cross section of pile segment   2 "
       "(PILE section)"},
      {"an elastic segment's K= of -1",
       replaced(pier, " G=1\n K=1 L=480 E=4000", " G=1\n K=-1 L=480 E=4000"),
       "The input value for KTYPE =    -1\n In the cross section of pile segment   1 (PILE section)",
       "The input value for KTYPE =    -1\nIn the cross section of pile segment   1 (PILE section)"},
      // A prestressed section whose concrete stress under the prestress
      // lies past the peak of its curve: 16 x 0.153 x 200 / 324 = 1.511 ksi
      // against 0.85 x 1 ksi.
      {"a standard pile's prestress past its concrete's peak",
       column_on(" K=2 L=120 M=1 C=1,1800 S=0,270,0,0,0,28500,0,0 I=0\n W=18 N=1 P=200\n", 1),
       " *** ERROR - THE CONCRETE STRESS UNDER THE PRESTRESS LIES BEYOND THE CONCRETE CURVE\n"
       " Concrete stress under the prestress = -0.1511E+01",
       "PILE: THE CONCRETE STRESS UNDER THE PRESTRESS LIES BEYOND THE CONCRETE CURVE\n"
       "Concrete stress under the prestress = -0.1511E+01"},
      // A pier of more than one column on a single pile (a 1 x 1 group):
      // Retrieve once took it, and Save wrote a file the run stops on.
      {"a pier of 2 columns on a single pile",
       replaced(example_text("long_pile_elastic_soil.in"), "STRUCT\n N=0\n",
                "STRUCT\n N=2 C=2 B=1 S=72 H=180\n" + member_group() + member_group() + member_group()),
       "\n\n *** ERROR - MORE THAN ONE COLUMN ON A SINGLE PILE\n NUMBER OF COLUMNS =     2\n\n",
       "STRUCTURE: MORE THAN ONE COLUMN ON A SINGLE PILE\nNUMBER OF COLUMNS =     2 - nothing retrieved"},
      {"a pier of 12 columns on a single pile in kips and feet",
       convert_input(replaced(example_text("long_pile_elastic_soil.in"), "STRUCT\n N=0\n",
                              "STRUCT\n N=12 C=2 B=1 S=72 H=180\n" + member_group() + member_group() + member_group()),
                     3)
           .text,
       "MORE THAN ONE COLUMN ON A SINGLE PILE\n NUMBER OF COLUMNS =    12",
       "STRUCTURE: MORE THAN ONE COLUMN ON A SINGLE PILE\nNUMBER OF COLUMNS =    12"},
      // A pier's cantilevers or a mast's arm of a length W= and fewer than
      // one element (B='s second value, no taper).
      {"a pier's cantilevers of -1 elements", replaced(pier, " N=2 C=2 B=1 O=36", " N=2 C=2 B=1 -1 W=24 O=36"),
       "\n\n *** ERROR - NUMBER OF ELEMENTS PER CANTILEVER MUST BE 1 OR MORE\n\n",
       "STRUCTURE: NUMBER OF ELEMENTS PER CANTILEVER MUST BE 1 OR MORE\nNothing was retrieved"},
      {"a mast's arm of -1 elements", mast(" W=60 B=0 -1\n", " E=4000 G=1700\n", " E=4000 G=1700\n"),
       "NUMBER OF ELEMENTS PER CANTILEVER MUST BE 1 OR MORE", "MAST: NUMBER OF ELEMENTS PER CANTILEVER MUST BE 1 OR MORE"},
      // A member group whose line is the next section's header (a column
      // taper of 3 steps asks for a fourth group): Retrieve took the CAP
      // line as the group, and Save wrote the cap's E= into it.
      {"a pier's column taper short of its fourth group", replaced(pier, " S=72 H=180\n", " S=72 H=180 T=3 0\n"),
       "\n *** ERROR - MEMBER PROPERTY GROUP   4 : THE SECTION HEADER CAP STANDS WHERE A LINE OF THE GROUP IS EXPECTED\n"
       " The group is missing or short: give its lines before the section's header\n CAP\n",
       "STRUCTURE: MEMBER PROPERTY GROUP   4 : THE SECTION HEADER CAP STANDS WHERE A LINE OF THE GROUP IS EXPECTED\n"
       "The group is missing or short: give its lines before the section's header\nCAP - nothing retrieved"},
      // Counts past the model's own limits (26 pile segments, 50 rows, 20
      // soil layers, 20 extra sets and 10 structure groups) over fewer lines
      // than they give: the run reads on into the lines after (the next
      // section's header, the tip line read as a layer's) and stops there;
      // Retrieve once named its own limit instead.
      {"NSEG 27 over one segment group", pile_segments("27", 1, "480"),
       "\n *** ERROR - CROSS-SECTION PROPERTY GROUP   6 : THE SECTION HEADER STRUCT STANDS WHERE A LINE OF THE GROUP IS "
       "EXPECTED\n The group is missing or short: give its lines before the section's header\n STRUCT\n",
       "PILE: CROSS-SECTION PROPERTY GROUP   6 : THE SECTION HEADER STRUCT STANDS WHERE A LINE OF THE GROUP IS EXPECTED\n"
       "The group is missing or short: give its lines before the section's header\nSTRUCT - nothing retrieved"},
      // Cross sections (NLOPT 2): the pile line is read as segment 2's
      // first line, of no length.
      {"NSEG 27 over one cross section", column_on(strands + " W=18 N=1\n", 27), "INPUT VALUE OF XPL MUST BE POSITIVE",
       "PILE: INPUT VALUE OF XPL MUST BE POSITIVE"},
      {"NSEG 2147483647 over one segment group", pile_segments("2147483647", 1, "480"),
       "CROSS-SECTION PROPERTY GROUP   6 : THE SECTION HEADER STRUCT", "PILE: CROSS-SECTION PROPERTY GROUP   6 : THE SECTION HEADER STRUCT"},
      {"NPX 51 without its spacing lines", replaced(four, " 2 2\n 72\n 72\n", " 51 2\n"),
       "First pile spacing in X =  0.0000     - it must be greater than 0.0",
       "PILE: First pile spacing in X =  0.0000     - it must be greater than 0.0"},
      {"NPY 51 without its spacing lines", replaced(four, " 2 2\n 72\n 72\n", " 2 51\n"),
       "First pile spacing in X =  0.0000", "PILE: First pile spacing in X =  0.0000"},
      {"NPX 51 of a first spacing 0", replaced(four, " 2 2\n 72\n 72\n", " 51 2\n 0\n 72\n"),
       "First pile spacing in X =  0.0000", "PILE: First pile spacing in X =  0.0000"},
      {"NPX 1000 without its spacing lines", replaced(four, " 2 2\n 72\n 72\n", " 1000 2\n"),
       "First pile spacing in X =  0.0000", "PILE: First pile spacing in X =  0.0000"},
      {"21 soil layers over one", replaced(pier, " L=1\n", " L=21\n"),
       " *** ERROR - Soil layer   2: lateral model code   0.00000     is not one of 1 to 7",
       "SOIL: Soil layer   2: lateral model code   0.00000     is not one of 1 to 7\nNothing was retrieved"},
      {"1000 soil layers over one", replaced(pier, " L=1\n", " L=1000\n"),
       "Soil layer   2: lateral model code   0.00000", "SOIL: Soil layer   2: lateral model code   0.00000"},
      {"2147483647 soil layers over one", replaced(pier, " L=1\n", " L=2147483647\n"),
       "Soil layer   2: lateral model code   0.00000", "SOIL: Soil layer   2: lateral model code   0.00000"},
      {"21 soil layers over 20", soil_layers(21, 20), "Soil layer  21: lateral model code   0.00000",
       "SOIL: Soil layer  21: lateral model code   0.00000"},
      {"21 extra sets over one", extra_sets("21", 1),
       "\n *** ERROR - MEMBER PROPERTY GROUP   6 : THE SECTION HEADER CAP STANDS WHERE A LINE OF THE GROUP IS EXPECTED\n"
       " The group is missing or short: give its lines before the section's header\n CAP\n",
       "STRUCTURE: MEMBER PROPERTY GROUP   6 : THE SECTION HEADER CAP STANDS WHERE A LINE OF THE GROUP IS EXPECTED\n"
       "The group is missing or short: give its lines before the section's header\nCAP - nothing retrieved"},
      {"1000000000 extra sets over one", extra_sets("1000000000", 1),
       "MEMBER PROPERTY GROUP   6 : THE SECTION HEADER CAP", "STRUCTURE: MEMBER PROPERTY GROUP   6 : THE SECTION HEADER CAP"},
      {"2147483647 extra sets over one", extra_sets("2147483647", 1),
       "MEMBER PROPERTY GROUP   6 : THE SECTION HEADER CAP", "STRUCTURE: MEMBER PROPERTY GROUP   6 : THE SECTION HEADER CAP"},
      // Seven extra sets make 11 groups: the seventh is read from the extra
      // member's line, the member from the CAP header.
      {"7 extra sets over 6", extra_sets("7", 6), "Extra member BAD! - connected to nodes           0           0  MUST remove",
       "STRUCTURE: Extra member BAD! - connected to nodes           0           0  MUST remove"},
      {"100000000 springs over one", four + "SPRINGS\n 100000000\n 7 S=1 1 1 1 1 1\n", "ends inside a section",
       "The input file ends inside the SPRINGS section"},
      {"2147483647 springs over one", four + "SPRINGS\n 2147483647\n 7 S=1 1 1 1 1 1\n", "ends inside a section",
       "The input file ends inside the SPRINGS section"},
      // A user concrete curve beside strands and mild bars whose slope at
      // zero strain, the Ec of the transformed section, is not above 0: flat
      // into the origin, falling into it (0.1 ksi at -0.001), flat from it.
      // The run took the stress under the prestress as -0 there.
      {"strands and bars on a user curve flat into the origin",
       column_on(user_prestressed_section("-0.6 -0.85 0 0", "-0.004 -0.002 -0.0005 0"), 1),
       " *** ERROR - THE CONCRETE MODULUS MUST BE POSITIVE WHEN MILD BARS SHARE THE PRESTRESS\n"
       " The slope of the concrete curve C= at zero strain, EC =  0.0000E+00",
       "PILE: THE CONCRETE MODULUS MUST BE POSITIVE WHEN MILD BARS SHARE THE PRESTRESS\n"
       "The slope of the concrete curve C= at zero strain, EC =  0.0000E+00"},
      {"strands and bars on a user curve falling into the origin",
       column_on(user_prestressed_section("-0.6 -0.85 0.1 0", "-0.004 -0.002 -0.001 0"), 1),
       " *** ERROR - THE CONCRETE MODULUS MUST BE POSITIVE WHEN MILD BARS SHARE THE PRESTRESS\n"
       " The slope of the concrete curve C= at zero strain, EC = -0.1000E+03",
       "PILE: THE CONCRETE MODULUS MUST BE POSITIVE WHEN MILD BARS SHARE THE PRESTRESS\n"
       "The slope of the concrete curve C= at zero strain, EC = -0.1000E+03"},
      {"strands and bars on a user curve flat from the origin",
       column_on(user_prestressed_section("0 0 0.85", "0 0.001 0.003"), 1),
       " *** ERROR - THE CONCRETE MODULUS MUST BE POSITIVE WHEN MILD BARS SHARE THE PRESTRESS\n"
       " The slope of the concrete curve C= at zero strain, EC =  0.0000E+00",
       "PILE: THE CONCRETE MODULUS MUST BE POSITIVE WHEN MILD BARS SHARE THE PRESTRESS\n"
       "The slope of the concrete curve C= at zero strain, EC =  0.0000E+00"},
      // An 18 in circle (254.47 in^2) of eight bars of 0.79 in^2 and sixteen
      // strands of 0.153 in^2 on the rising curve (Ec = 500, Es = 30000):
      // 254.47 + 59 x 6.32 = 627.35 in^2, and at 220 ksi the stress 2.448 x
      // 220 / 627.35 = 0.8585 ksi lies past the curve's peak of 0.85 ksi
      // (Retrieve once took the file); on the flat curve it has no Ec.
      {"a circle's strands beside bars past a user curve's peak",
       column_on(user_prestressed_circle("-0.6 -0.85 -0.5 0", "-0.004 -0.002 -0.001 0", "220"), 1),
       " *** ERROR - THE CONCRETE STRESS UNDER THE PRESTRESS LIES BEYOND THE CONCRETE CURVE\n"
       " Concrete stress under the prestress = -0.8585E+00",
       "PILE: THE CONCRETE STRESS UNDER THE PRESTRESS LIES BEYOND THE CONCRETE CURVE\n"
       "Concrete stress under the prestress = -0.8585E+00"},
      {"a circle's strands beside bars on a user curve flat into the origin",
       column_on(user_prestressed_circle("-0.6 -0.85 0 0", "-0.004 -0.002 -0.0005 0", "100"), 1),
       " *** ERROR - THE CONCRETE MODULUS MUST BE POSITIVE WHEN MILD BARS SHARE THE PRESTRESS\n"
       " The slope of the concrete curve C= at zero strain, EC =  0.0000E+00",
       "PILE: THE CONCRETE MODULUS MUST BE POSITIVE WHEN MILD BARS SHARE THE PRESTRESS\n"
       "The slope of the concrete curve C= at zero strain, EC =  0.0000E+00"},
      // The same square as a pier's column section: the run stopped on the
      // member's E of 0 (the curve's slope) and named a blank property line.
      {"a pier column's strands and bars on a user curve flat into the origin",
       frame_on_pier_group("STRUCT", " N=2 J=2 C=2 B=1 O=36 S=72 H=180",
                           user_prestressed_section("-0.6 -0.85 0 0", "-0.004 -0.002 -0.0005 0") +
                               elastic_user_beam() + elastic_user_beam()),
       " *** ERROR - THE CONCRETE MODULUS MUST BE POSITIVE WHEN MILD BARS SHARE THE PRESTRESS\n"
       " The slope of the concrete curve C= at zero strain, EC =  0.0000E+00",
       "THE CONCRETE MODULUS MUST BE POSITIVE WHEN MILD BARS SHARE THE PRESTRESS\n"
       "The slope of the concrete curve C= at zero strain, EC =  0.0000E+00"},
      // The stiffness-run flag S= of the first CONTROL line other than 0 or
      // 1: the run read such a structure as a stiffness run's and built its
      // load cases and report as an ordinary run's.
      {"a pier's stiffness-run flag of 2", replaced(pier, " 2 U=0 N=17", " 2 U=0 N=17 S=2"),
       "\n *** ERROR - The stiffness-run flag (S= of the first CONTROL line) was given as           2\n"
       " It must be 0 (no stiffness run) or 1 (foundation-stiffness run)\n",
       "CONTROL: The stiffness-run flag (S= of the first CONTROL line) was given as           2\n"
       "It must be 0 (no stiffness run) or 1 (foundation-stiffness run) - nothing retrieved"},
      {"a stiffness run's flag of -1",
       replaced(example_text("verification/stiffness_single_pile.in"), " N=5 S=1 ", " N=5 S=-1 "),
       "The stiffness-run flag (S= of the first CONTROL line) was given as          -1",
       "The stiffness-run flag (S= of the first CONTROL line) was given as          -1"},
      // Nodes per pile past the 51 the pile segment table holds: Retrieve
      // took them, and the run of the saved file stopped; the number once
      // printed as ***** past 99999, and N= 1E9 stopped the run on its store.
      {"N= 52 nodes per pile", replaced(pier, " 2 U=0 N=17", " 2 U=0 N=52"),
       "\n *** ERROR - TOO MANY NODES PER PILE FOR THE PILE SEGMENT TABLE\n"
       " Nodes per pile =          52   The largest number allowed =   51\n",
       "CONTROL: TOO MANY NODES PER PILE FOR THE PILE SEGMENT TABLE\n"
       "Nodes per pile =          52   The largest number allowed =   51 - nothing retrieved"},
      {"N= 1000000000 nodes per pile", replaced(pier, " 2 U=0 N=17", " 2 U=0 N=1000000000"),
       "Nodes per pile =  1000000000", "Nodes per pile =  1000000000"},
      // A cross section's stop, in every line of the run's message: the
      // line naming the pile segment (nonlinear or elastic, past the first)
      // or the structure's property group (counted after the structure
      // line, not the model's set number) among them, after the line the
      // box once closed on or in place of "Nothing was retrieved".
      {"a second segment's circle void V= of -2",
       column_on(bars + bar_group_line + round + " NL=1 D=36 V=-2 TH=0 HPI=0 C=0 T=2\n 0 8 D=28 A=0.79\n", 2),
       " *** Error - THE INPUT VALUE FOR V MUST NOT BE NEGATIVE\n The input value for V = -0.2000E+01\n"
       " In the cross section of pile segment   2 (PILE section)\n",
       "PILE: THE INPUT VALUE FOR V MUST NOT BE NEGATIVE\nThe input value for V = -0.2000E+01\n"
       "In the cross section of pile segment   2 (PILE section) - nothing retrieved"},
      {"two steel layers on one circle",
       column_on(round + " NL=2 D=36 V=0 TH=0 HPI=0 C=0 T=2\n 0 8 D=28 A=0.79\n 0 4 D=28 A=0.79\n", 1),
       " *** Error - TWO STEEL LAYERS HAVE THE SAME DIAMETER\n In the cross section of pile segment   1 (PILE section)\n",
       "PILE: TWO STEEL LAYERS HAVE THE SAME DIAMETER\nIn the cross section of pile segment   1 (PILE section) - nothing retrieved"},
      {"a standard pile's width not in the table", column_on(strands + " W=16 N=1\n", 1),
       " *************ERROR***************\n PILE WITH GIVEN WIDTH NOT IN DATABASE\n"
       " In the cross section of pile segment   1 (PILE section)\n",
       "PILE: PILE WITH GIVEN WIDTH NOT IN DATABASE\nIn the cross section of pile segment   1 (PILE section) - nothing retrieved"},
      {"26 Gauss points in a second segment", column_on(bars + bar_group_line + replaced(bars, "I=0", "I=26") + bar_group_line, 2),
       " *** Error - MAX NUMBER OF CONCRETE INTEGRATION POINTS = 25\n The number of points requested =   26\n"
       " In the cross section of pile segment   2 (PILE section)\n",
       "PILE: MAX NUMBER OF CONCRETE INTEGRATION POINTS = 25\nThe number of points requested =   26\n"
       "In the cross section of pile segment   2 (PILE section) - nothing retrieved"},
      {"a second elastic segment's J= of 0",
       replaced(pier, " G=1\n K=1 L=480 E=4000 I=16286 J=32572 G=1700 A=452 D=24\n",
                " G=2\n K=1 L=240 E=4000 I=16286 J=32572 G=1700 A=452 D=24\n K=1 L=240 E=4000 I=16286 J=0 G=1700 A=452 D=24\n"),
       " *** Error -  ALL INPUT VALUES BELOW MUST BE POSITIVE\n"
       "   XPL          E       RINER2      RINER3     TORJ       AREA       DIA\n"
       " 240.00     4000.0     16286.     16286.     0.0000     452.00     24.000    \n"
       " In the cross section of pile segment   2 (PILE section)\n",
       "PILE: ALL INPUT VALUES BELOW MUST BE POSITIVE\n"
       "XPL=240.00, E=4000.0, RINER2=16286., RINER3=16286., TORJ=0.0000, AREA=452.00, DIA=24.000\n"
       "In the cross section of pile segment   2 (PILE section) - nothing retrieved"},
      {"a pier beam's 21 bar groups",
       frame_on_pier_group("STRUCT", " N=2 C=2 B=1 O=36 S=72 H=180 J=2",
                           member_section_group("2") + " K=2 M=1 C=4,3600 S=60,0,0,0,29000,0,0,0 I=0\n W=36 N=2\n NG=21 HPI=0\n" +
                               member_section_group("2")),
       " *** Error - A Maximum of 20 bar groups are allowed\n"
       " Reduce the number of specified bar groups in the cross Section\n"
       " In the cross section of property group   2 of the structure (after the structure line)\n",
       "STRUCTURE: A Maximum of 20 bar groups are allowed\nReduce the number of specified bar groups in the cross Section\n"
       "In the cross section of property group   2 of the structure (after the structure line) - nothing retrieved"},
      // The node a LOAD or SPRINGS stop is about, past the four
      // columns of its field: printed in full by both programs.
      {"a load on node 44500", replaced(four, " 7 F=0 0 500", " 44500 F=0 0 500"), "Load applied to node number 44500",
       "LOAD: Load applied to node greater than total nodes\nLoad applied to node number 44500 - nothing retrieved"},
      {"a spring on node 2147483647", four + "SPRINGS\n 1\n 2147483647 S=1 1 1 1 1 1\n",
       "Spring attached to node number 2147483647",
       "SPRINGS: Spring attached to node greater than total nodes\nSpring attached to node number 2147483647"},
      {"a spring on node -10000", four + "SPRINGS\n 1\n -10000 S=1 1 1 1 1 1\n", "Spring attached to node number -10000",
       "Spring attached to node number -10000"},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = root / std::to_string(++number);
    EXPECT_EQ(run_model(dir / "original", c.text), 1) << c.text;
    const std::string report = read_file(dir / "original" / "m.out");
    EXPECT_NE(report.find(c.engine), std::string::npos) << report;
    const auto retrieved = pre_model::testing::retrieve_text(c.text);
    EXPECT_FALSE(retrieved->outcome.ok) << c.text;
    const std::string said = retrieved->outcome.failure.first + "\n" + retrieved->outcome.failure.second;
    if (c.retrieve != nullptr) {
      EXPECT_NE(said.find(c.retrieve), std::string::npos) << said << "\n" << c.text;
    }
  }
  fs::remove_all(root);
}

// A confined circle's longitudinal bars against the core inside its spiral
// (a 10 in circle, pi 10^2 / 4 = 78.54 in^2), eight bars under a spiral and
// under hoops, in every units option: bars of 80 in^2 (rho_cc = 1.019)
// leave no concrete to confine and stop the run and Retrieve in one set of
// words, under a 3 in pitch and under one of 30 in (which confines
// nothing); bars of 78.46 in^2 (rho_cc = 0.999) leave a core whose ke = q /
// (1 - rho_cc) is finite, and its pressure far past Mander's range stops
// them in the words of that range.
TEST(RetrieveSave, BarsFillingAConfinedCoreStopTheRunAndRetrieveInEveryUnitsOption) {
  const fs::path root = test_temp_path("retrieve_filled_core");
  const struct {
    const char* what;
    const char* area;
    const char* pitch;
    const char* words;
  } cases[] = {
      {"bars of the core's area and more", "10", "3", "LONGITUDINAL BARS OF A CONFINED SECTION HAVE AN AREA AS ="},
      {"bars just inside the core", "9.8075", "3", "IS CONFINED BY A LATERAL PRESSURE FL ="},
      // A pitch whose clear spacing passes 2 ds confines nothing (ke 0): bars
      // past the core made ke -0 there, and the run went on.
      {"bars past the core under a wide pitch", "10", "30",
       "LONGITUDINAL BARS OF A CONFINED SECTION HAVE AN AREA AS ="},
  };
  int number = 0;
  for (const auto& c : cases) {
    for (const char* transverse : {"1", "2"}) {
      for (int option = 0; option <= 3; ++option) {
        SCOPED_TRACE(std::string(c.what) + ", T=" + transverse + ", units " + std::to_string(option));
        const std::string kips = column_on(std::string(" K=1 L=120 M=1 C=5,4030 S=60,0,0,0,29000,0,0,0 I=0\n") +
                                               " NL=1 D=36 V=0 TH=0 HPI=0 C=1 T=" + transverse + "\n 0 8 D=10 A=" +
                                               c.area + "\n Y=60 S=" + c.pitch + " D=0.5\n",
                                           1);
        const std::string text = option == 0 ? kips : convert_input(kips, option).text;
        const fs::path dir = root / std::to_string(++number);
        EXPECT_EQ(run_model(dir / "original", text), 1) << text;
        const std::string report = read_file(dir / "original" / "m.out");
        EXPECT_NE(report.find(c.words), std::string::npos) << report;
        const auto retrieved = pre_model::testing::retrieve_text(text);
        EXPECT_FALSE(retrieved->outcome.ok) << text;
        const std::string said = retrieved->outcome.failure.first + "\n" + retrieved->outcome.failure.second;
        EXPECT_NE(said.find(c.words), std::string::npos) << said;
      }
    }
  }
  fs::remove_all(root);
}

// One side of a run's limit, the model `text` in units option `option`:
// where `words` is given, the run stops in them and Retrieve refuses the
// file saying `refusal`; else the run goes on, Retrieve takes the file and
// its saved copy runs to the same status.
void expect_side_of_limit(const fs::path& dir, const std::string& text, int option, const char* words,
                          const std::string& refusal) {
  const int status = run_model(dir / "original", text);
  const std::string report = read_file(dir / "original" / "m.out");
  const auto retrieved = pre_model::testing::retrieve_text(text);
  const std::string said = retrieved->outcome.failure.first + "\n" + retrieved->outcome.failure.second;
  if (words != nullptr) {
    EXPECT_EQ(status, 1) << text;
    EXPECT_NE(report.find(words), std::string::npos) << report;
    EXPECT_FALSE(retrieved->outcome.ok) << text;
    EXPECT_NE(said.find(refusal), std::string::npos) << said;
    return;
  }
  EXPECT_NE(status, 1) << report;
  EXPECT_TRUE(retrieved->outcome.ok) << said;
  const std::string saved = retrieve_and_save(dir / "gen", text, 0, option == 3);
  ASSERT_FALSE(saved.empty()) << "nothing saved";
  EXPECT_EQ(run_model(dir / "saved", saved), status) << saved;
}

// A rock tip (tip model 4) takes the coefficient of its base law from the
// socket above it. Where no layer of axial model 4 lies above the tip (none
// at all, or only below the tip) the run stops in every units option and
// Retrieve refuses the file in the run's words; before, a shaft with no
// socket layer ran with the rock's modulus as the coefficient and carried
// 1428 kips at its tip in kips and inches against 1323 in kN and metres. A
// socket above the tip, reaching it or not, in one layer or several, runs
// and is retrieved, its saved copy running to the same status.
TEST(RetrieveSave, ARockTipWithoutASocketAboveItStopsTheRunAndRetrieveInEveryUnitsOption) {
  const fs::path root = test_temp_path("retrieve_rock_tip");
  // A 36 in shaft 240 in long; its layers and tip line stand for @SOIL.
  const std::string shaft = R"(PROBLEM
Single 36 in shaft, tip model 4
side axial model 2
:
CONTROL
 1 U=0 N=21
 S=1 T=0 0.0 P=1
 I=200 T=0.001
PILE
 G=1
 K=1 L=240 E=4000 I=82448 J=164896 G=1700 A=1018 D=36
 F=0 H=1
 1 1
SOIL
@SOIL
STRUCT
 N=0
LOAD
 1 F=0 0 1500 0 0 0
 0
)";
  // Four 0.9 m (35.43 in) shafts at 108 in under a cap, the tip on rock of
  // Em 50 GPa (7251.887 ksi).
  const std::string group = R"(PROBLEM
A 2 x 2 group of 0.9 m shafts in sand, tip model 4
side axial model 2
:
CONTROL
 1 U=0 N=21
 S=1 T=0 0.0 P=1
 I=200 T=0.001
PILE
 G=1
 K=1 L=480 E=4000 I=77340 J=154680 G=1700 A=985.9 D=35.43
 F=0 H=1
 2 2
 108
 108
SOIL
@SOIL
STRUCT
 N=0
CAP
 E=4000 U=0.2 T=48
 0
LOAD
 7 F=0 0 2000 0 0 1000
 0
)";
  const auto sand = [](const char* thickness, const char* top, const char* bottom) {
    return std::string(" 35 0.09 7.23e-05 0 0 0 5 0.3 0.0001 ") + thickness + " 2 2 1 0 0 0 0 0 0 E=" + top + " " +
           bottom + "\n 35 0.09 7.23e-05 0 0 0 5 0.3 0.01\n";
  };
  const auto rock = [](const char* thickness, const char* qu, const char* top, const char* bottom) {
    return std::string(" 0 0 8e-05 0.1 0.004 0.08 50 0.3 0.05 ") + thickness + " 6 4 1 1 " + qu +
           " 0 700 0.4 0.1 E=" + top + " " + bottom + "\n 0 0 8e-05 0.1 0.004 0.08 50 0.3 0.05\n";
  };
  const auto soil = [](const std::string& model, int layers, const std::string& lines, const char* tip) {
    return replaced(model, "@SOIL\n", " L=" + std::to_string(layers) + "\n" + lines + " " + tip + " 0 0 4\n");
  };
  const char* const stop = "Pile tip model 4 (rock or intermediate geomaterial) needs";
  const char* const refusal =
      "Pile tip model 4 (rock or intermediate geomaterial) needs\na layer of axial model 4 above the pile tip; "
      "there is none";
  const struct {
    const char* what;
    std::string text;
    bool stops;
  } cases[] = {
      {"a shaft in sand alone", soil(shaft, 1, sand("720", "0", "-720"), "72.51887"), true},
      {"a shaft in sand alone, the piles coupled through the soil (IFLEX -1)",
       replaced(soil(shaft, 1, sand("720", "0", "-720"), "72.51887"), " S=1 T=0", " S=-1 T=0"), true},
      // Without soil springs the tip's soil model is not used.
      {"a shaft in sand alone without soil springs (IFLEX 2)",
       replaced(soil(shaft, 1, sand("720", "0", "-720"), "72.51887"), " S=1 T=0 0.0", " S=2 T=2 1.0E20"), false},
      {"a group in sand alone", soil(group, 1, sand("720", "0", "-720"), "7251.887"), true},
      {"a socket layer starting at the tip", soil(shaft, 2, sand("240", "0", "-240") + rock("480", "1", "-240", "-720"),
                                                 "72.51887"),
       true},
      {"a socket layer wholly below the tip",
       soil(shaft, 3, sand("240", "0", "-240") + sand("120", "-240", "-360") + rock("360", "1", "-360", "-720"),
            "72.51887"),
       true},
      {"a socket from the ground past the tip", soil(shaft, 1, rock("720", "1", "0", "-720"), "72.51887"), false},
      {"a socket ending above the tip, sand under it",
       soil(shaft, 3, sand("60", "0", "-60") + rock("120", "1", "-60", "-180") + sand("540", "-180", "-720"),
            "72.51887"),
       false},
      {"two socket layers reaching the tip",
       soil(shaft, 3, sand("60", "0", "-60") + rock("60", "1", "-60", "-120") + rock("600", "0.8", "-120", "-720"),
            "72.51887"),
       false},
      {"a group socketed from 240 past its tips",
       soil(group, 2, sand("240", "0", "-240") + rock("480", "1", "-240", "-720"), "7251.887"), false},
  };
  int number = 0;
  for (const auto& c : cases) {
    for (int option = 0; option <= 3; ++option) {
      SCOPED_TRACE(std::string(c.what) + ", units " + std::to_string(option));
      const std::string text = option == 0 ? c.text : convert_input(c.text, option).text;
      expect_side_of_limit(root / std::to_string(++number), text, option, c.stops ? stop : nullptr, refusal);
    }
  }
  fs::remove_all(root);
}

// Piles and sockets whose lengths the layers' thicknesses sum onto, in every
// units option (converted from kips and inches by exact factors, where the
// sums round either side of the typed length): the run and Retrieve take
// one decision, Retrieve judging from the lengths the file gave in full. A
// pile ending on the layers' bottom runs and is retrieved; a shaft whose tip
// lies on a rock layer's top has no socket (a rock tip stops the run and is
// refused, a clay tip runs); a rock layer beginning at the tip of a pile
// under layers of 0.1 and 479.9 in is no socket either; and a smooth
// socket's qu of 506.5 kPa (qu/pa 5, 4.99945 by the method's 6894 kPa per
// ksi) is on the chart's edge.
TEST(RetrieveSave, APileOrASocketOnALayerBoundaryStopsTheRunAndRetrieveAlikeInEveryUnitsOption) {
  const fs::path root = test_temp_path("retrieve_boundary_ties");
  const std::string shaft = R"(PROBLEM
A drilled shaft 24 in across
its tip on a layer boundary
:
CONTROL
 1 U=0 N=21
 S=1 T=0 0.0 P=1
 I=200 T=0.001
PILE
 G=1
 K=1 L=@LENGTH E=4000 I=16286 J=32572 G=1700 A=452 D=24
 F=0 H=1
 1 1
SOIL
@SOIL
STRUCT
 N=0
LOAD
 1 F=5 0 20 0 0 0
 0
)";
  const auto clay = [](const char* thickness) {
    return std::string(" 0 0 6.655e-05 0.005 0.01 0 2 0.45 0.005 ") + thickness +
           " 4 3 1\n 0 0 6.655e-05 0.005 0.01 0 2 0.45 0.005\n";
  };
  const auto rock = [](const char* thickness) {
    return std::string(" 0 0 8e-05 0.1 0.004 0.08 50 0.3 0.05 ") + thickness +
           " 6 4 1 1 1 0 700 0.4 0.1\n 0 0 8e-05 0.1 0.004 0.08 50 0.3 0.05\n";
  };
  const auto model = [&](const char* length, const std::string& layers, int count, const char* tip) {
    return replaced(replaced(shaft, "@LENGTH", length), "@SOIL\n",
                    " L=" + std::to_string(count) + "\n" + layers + " " + tip + "\n");
  };
  // The smooth socket of the units tests, its qu at the chart's lower edge,
  // in each option's own file.
  const auto smooth = [](int option) {
    const struct {
      const char* file;
      const char* from;
      const char* to;
    } forms[] = {
        {"smooth_socket_kips_in.in", " 960 6 4 1 2 0.2 0", " 960 6 4 1 2 0.07346161416 0"},
        {"smooth_socket_kn_m.in", " 24.384 6 4 1 2 1378.951459 0", " 24.384 6 4 1 2 506.5 0"},
        {"smooth_socket_kn_mm.in", " 24384 6 4 1 2 0.001378951459 0", " 24384 6 4 1 2 0.0005065 0"},
        {"smooth_socket_kips_ft.in", " 80 6 4 1 2 28800 0", " 80 6 4 1 2 10578.47244 0"},
    };
    const auto& f = forms[option];
    std::ifstream in(fs::path(ZANDOR_SOURCE_DIR) / "engine/driver/tests/data/units" / f.file);
    std::stringstream text;
    text << in.rdbuf();
    return replaced(text.str(), f.from, f.to);
  };
  const char* const rock_tip = "Pile tip model 4 (rock or intermediate geomaterial) needs";
  const char* const refusal = "Pile tip model 4 (rock or intermediate geomaterial) needs\na layer of axial model 4";
  const struct {
    const char* what;
    std::string text;
    const char* words;
  } cases[] = {
      {"a pile ending on the layers' bottom", model("480", clay("36") + clay("168") + clay("276"), 3, "0.01 0 0 3"),
       nullptr},
      {"a clay tip on a rock layer's top", model("204", clay("36") + clay("168") + rock("600"), 3, "0.01 0 0 3"),
       nullptr},
      {"a rock tip on a rock layer's top", model("204", clay("36") + clay("168") + rock("600"), 3, "7251.887 0 0 4"),
       rock_tip},
      {"a rock tip on a rock layer under 0.1 and 479.9", model("480", clay("0.1") + clay("479.9") + rock("240"), 3,
                                                                "7251.887 0 0 4"),
       rock_tip},
  };
  int number = 0;
  for (const auto& c : cases) {
    for (int option = 0; option <= 3; ++option) {
      SCOPED_TRACE(std::string(c.what) + ", units " + std::to_string(option));
      const std::string text = option == 0 ? c.text : convert_input(c.text, option).text;
      expect_side_of_limit(root / std::to_string(++number), text, option, c.words, refusal);
    }
  }
  for (int option = 0; option <= 3; ++option) {
    SCOPED_TRACE("a smooth socket's qu/pa of 5, units " + std::to_string(option));
    expect_side_of_limit(root / std::to_string(++number), smooth(option), option, nullptr, refusal);
  }
  fs::remove_all(root);
}

// A prestress against its strands' ultimate strength fsu and a bar against
// a rectangle's face, on each side, in every units option (converted from
// kips and inches by exact factors, the prestress with fsu and the bar with
// the face): one step inside, the run goes on (at 269.99 of 270 ksi its
// strands have too little left to converge) and Retrieve takes the file,
// whose saved copy runs to the same status; at the limit the run stops and
// Retrieve refuses the file in its words. A standard pile without P= takes
// 145 ksi, 999775 kN/m^2 or 0.9998 kN/mm^2: against fsu = 145 ksi (999739.8
// kN/m^2, 0.9997398 kN/mm^2) it stops in every option, against 145.01 ksi
// (999808.8 kN/m^2, 0.9998088 kN/mm^2) it runs.
TEST(RetrieveSave, PrestressAtFsuAndBarsOnAFaceStopTheRunAndRetrieveInEveryUnitsOption) {
  const fs::path root = test_temp_path("retrieve_prestress_bars");
  const std::string strands = " K=2 L=120 M=1 C=5,4000 S=0,270,0,0,0,28500,0,0 I=0\n";
  const auto standard = [](const char* fsu) {
    return std::string(" K=2 L=120 M=1 C=5,4000 S=0,") + fsu + ",0,0,0,28500,0,0 I=0\n W=18 N=1\n";
  };
  const std::string both = " K=2 L=120 M=1 C=5,4000 S=60,270,0,0,29000,28500,0,0 I=0\n";
  const std::string groups = both + " W=18 N=2\n NG=2 HPI=0\n 0.79 6 6 0 N=4 D=2\n";
  const std::string round = " K=1 L=120 M=1 C=5,4030 S=60,270,0,0,29000,28500,0,0 I=0\n"
                            " NL=2 D=36 V=0 TH=0 HPI=0 C=0 T=2\n 0 8 D=24 A=0.79\n";
  const std::string bars = " K=2 L=120 M=1 C=5,4000 S=60,0,0,0,29000,0,0,0 I=0\n W=18 D=12 N=2\n NG=1 HPI=0\n";
  const char* prestress = "PRESTRESSING STRESS SHOULD BE LESS THAN ULTIMATE STRESS";
  const char* position = "REINFORCEMENT POSITION EXCEEDS SECTION DIMENSIONS";
  const struct {
    const char* what;
    std::string kips;
    const char* words;  // the stop, nullptr: none
  } cases[] = {
      {"a standard pile's P= just below fsu", strands + " W=18 N=1 P=269.99\n", nullptr},
      {"a standard pile's P= at fsu", strands + " W=18 N=1 P=270\n", prestress},
      {"a standard pile's default prestress below fsu", standard("145.01"), nullptr},
      {"a standard pile's default prestress at fsu", standard("145"), prestress},
      {"a strand group just below fsu", groups + " 0.153 -6 -6 269.99 N=4 D=2\n", nullptr},
      {"a strand group at fsu", groups + " 0.153 -6 -6 270 N=4 D=2\n", prestress},
      {"a strand layer just below fsu", round + " 269.99 8 D=28 A=0.153\n", nullptr},
      {"a strand layer at fsu", round + " 270 8 D=28 A=0.153\n", prestress},
      {"bars just inside the faces", bars + " 0.79 5.99 8.99 0 N=4 D=2\n", nullptr},
      {"bars on the depth face", bars + " 0.79 6 8.99 0 N=4 D=2\n", position},
      {"bars on the width face", bars + " 0.79 5.99 9 0 N=4 D=3\n", position},
  };
  int number = 0;
  for (const auto& c : cases) {
    for (int option = 0; option <= 3; ++option) {
      SCOPED_TRACE(std::string(c.what) + ", units " + std::to_string(option));
      const std::string kips = column_on(c.kips, 1);
      const std::string text = option == 0 ? kips : convert_input(kips, option).text;
      expect_side_of_limit(root / std::to_string(++number), text, option, c.words, c.words != nullptr ? c.words : "");
    }
  }
  fs::remove_all(root);
}

// The concrete's stress under the prestress against the top of its
// curve's rising branch, on each side, in every units option. f'c = 1 ksi:
// Hognestad's peak 0.85 ksi. An 18 in standard pile (324 in^2, 16 strands of
// 0.153 in^2, 2.448 in^2) reaches it at P = 0.85 x 324 / 2.448 = 112.5 ksi,
// and so does a user curve peaking at 0.85 ksi (past its peak it falls to
// 0.6, a stress the section must not start on; in kips alone, its stresses
// being the file's own unit). A rectangle's mild bars (4 x
// 0.79 in^2) join the transformed section at Es / Ec - 1 = 29000 / 1800 - 1:
// 324 + 15.111 x 3.16 = 371.75 in^2, and 8 strands of 0.153 in^2 reach the
// peak at 0.85 x 371.75 / 1.224 = 258.2 ksi (over the concrete alone, 225
// ksi). A circle of 12 in (113.1 in^2) with 8 such strands: 78.54 ksi.
TEST(RetrieveSave, ConcreteStressUnderThePrestressPastTheCurveStopsTheRunAndRetrieveInEveryUnitsOption) {
  const fs::path root = test_temp_path("retrieve_prestress_concrete");
  const auto standard = [](const char* prestress) {
    return std::string(" K=2 L=120 M=1 C=1,1800 S=0,270,0,0,0,28500,0,0 I=0\n W=18 N=1 P=") + prestress + "\n";
  };
  const auto user = [](const char* prestress) {
    return std::string(" K=2 L=120 M=2 S=0,1,0,0 I=0\n NC= 4 -0.6 , -0.85 , -0.5 , 0\n -0.004 , -0.002 , -0.001 , 0\n"
                       " S2= 3 0 240 270\n 0 0.0085 0.03\n W=18 N=1 P=") +
           prestress + "\n";
  };
  const auto groups = [](const char* prestress) {
    return std::string(" K=2 L=120 M=1 C=1,1800 S=60,270,0,0,29000,28500,0,0 I=0\n W=18 N=2\n NG=2 HPI=0\n"
                       " 0.79 6 6 0 N=4 D=2\n 0.153 -6 -6 ") +
           prestress + " N=8 D=2\n";
  };
  const auto round = [](const char* prestress) {
    return std::string(" K=1 L=120 M=1 C=1,1800 S=0,270,0,0,0,28500,0,0 I=0\n NL=1 D=12 V=0 TH=0 HPI=0 C=0 T=2\n ") +
           prestress + " 8 D=8 A=0.153\n";
  };
  const char* beyond = "THE CONCRETE STRESS UNDER THE PRESTRESS LIES BEYOND THE CONCRETE CURVE";
  const struct {
    const char* what;
    std::string kips;
    const char* words;  // the stop, nullptr: none
    int last_option = 3;  // the units converter takes no user curve
  } cases[] = {
      {"a standard pile at 110 ksi", standard("110"), nullptr},
      {"a standard pile at 115 ksi", standard("115"), beyond},
      {"a standard pile on a user curve at 110 ksi", user("110"), nullptr, 0},
      {"a standard pile on a user curve at 115 ksi", user("115"), beyond, 0},
      {"strands beside mild bars at 250 ksi", groups("250"), nullptr},
      {"strands beside mild bars at 265 ksi", groups("265"), beyond},
      {"a circle's strand layer at 75 ksi", round("75"), nullptr},
      {"a circle's strand layer at 82 ksi", round("82"), beyond},
  };
  int number = 0;
  for (const auto& c : cases) {
    for (int option = 0; option <= c.last_option; ++option) {
      SCOPED_TRACE(std::string(c.what) + ", units " + std::to_string(option));
      const std::string kips = column_on(c.kips, 1);
      const std::string text = option == 0 ? kips : convert_input(kips, option).text;
      const std::string refusal = c.words == nullptr
                                      ? std::string()
                                      : std::string("PILE: ") + c.words + "\nConcrete stress under the prestress =";
      expect_side_of_limit(root / std::to_string(++number), text, option, c.words, refusal);
    }
  }
  fs::remove_all(root);
}

// Strands beside mild bars on a user concrete curve, in every units option:
// the curve's slope at zero strain is the Ec of the transformed section,
// worked out once for the run and Retrieve. The curve rises to -0.5 ksi at
// -0.001 (Ec = 500) and peaks at -0.85 ksi; the bars (3.16 in^2, Es =
// 30000) join 324 in^2 at 30000 / 500 - 1 = 59: 510.44 in^2, and sixteen
// strands of 0.153 in^2 reach the peak at 0.85 x 510.44 / 2.448 = 177.24
// ksi (over the concrete alone, 112.5 ksi: Retrieve, which judged no such
// section, took the file on either side). At 175 ksi the run goes on and
// Retrieve takes the file, whose saved copy runs alike; at 180 both stop in
// the run's words. The same section on a curve flat or falling into the
// origin has no Ec and stops on it.
TEST(RetrieveSave, UserConcreteCurveBesideStrandsAndBarsStopsTheRunAndRetrieveAlikeInEveryUnitsOption) {
  const fs::path root = test_temp_path("retrieve_user_curve_prestress");
  const char* beyond = "THE CONCRETE STRESS UNDER THE PRESTRESS LIES BEYOND THE CONCRETE CURVE";
  const char* modulus = "THE CONCRETE MODULUS MUST BE POSITIVE WHEN MILD BARS SHARE THE PRESTRESS";
  const struct {
    const char* what;
    const char* stresses;
    const char* strains;
    const char* prestress;
    const char* words;  // the stop, nullptr: none
    const char* second;  // the start of its second line
  } cases[] = {
      {"a rising curve at 175 ksi", "-0.6 -0.85 -0.5 0", "-0.004 -0.002 -0.001 0", "175", nullptr, nullptr},
      {"a rising curve at 180 ksi", "-0.6 -0.85 -0.5 0", "-0.004 -0.002 -0.001 0", "180", beyond,
       "Concrete stress under the prestress ="},
      {"a curve flat into the origin", "-0.6 -0.85 0 0", "-0.004 -0.002 -0.0005 0", "175", modulus,
       "The slope of the concrete curve C= at zero strain, EC =  0.0000E+00"},
      {"a curve falling into the origin", "-0.6 -0.85 0.1 0", "-0.004 -0.002 -0.001 0", "175", modulus,
       "The slope of the concrete curve C= at zero strain, EC = -"},
  };
  // The converter takes no user curve: the column is converted about a
  // standard pile, whose lines the user's section then takes the place of.
  const std::string column = column_on(" K=2 L=120 M=1 C=5,4000 S=0,270,0,0,0,28500,0,0 I=0\n W=18 N=1\n", 1);
  int number = 0;
  for (const auto& c : cases) {
    for (int option = 0; option <= 3; ++option) {
      SCOPED_TRACE(std::string(c.what) + ", units " + std::to_string(option));
      std::string text = option == 0 ? column : convert_input(column, option).text;
      const std::size_t from = text.find(" G=1\n") + 5;
      text.replace(from, text.find(" F=", from) - from,
                   user_prestressed_section(c.stresses, c.strains, c.prestress, option));
      const std::string refusal = c.words == nullptr ? std::string()
                                                     : std::string("PILE: ") + c.words + "\n" + c.second;
      expect_side_of_limit(root / std::to_string(++number), text, option, c.words, refusal);
    }
  }
  fs::remove_all(root);
}

// The values at the run's side of the limits above: the run completes and
// Retrieve takes the file (a linear member's line, which the run reads no
// shape from, among them).
TEST(RetrieveSave, AValueJustInsideTheRunsLimitsIsRetrieved) {
  const fs::path root = test_temp_path("retrieve_inside");
  const std::string four = example_text("four_piles_cap.in");
  const std::string pier = example_text("pier.in");
  const std::string wall = four.substr(0, four.find("STRUCT")) + "RETAIN\n N=1 H=240 S=100\n A=1000 J=100000 I=80000 50000 E=4000 G=1700\n"
                           " O=1 L=2\n A=90\n T=120 S=4 P=0,30,20 G=0.0001,0.0001\n T=120 S=2 P=0,34,20 G=0.0001,0.0001\n L=1\n"
                           "CAP\n E=4000000 U=0.2 T=100\n 0\nLOAD\n 7 F=0 0 500 0 2000 0\n 0\n";
  const std::string mast = four.substr(0, four.find("STRUCT")) + "MAST\n N=1 C=3 H=120 W=24\n"
                           " A=1000 J=100000 I=80000 80000 E=4000 G=1700\n A=1000 J=100000 I=80000 80000 E=4000 G=1700\n"
                           " C=0.1\n A=0.2\nCAP\n E=4000000 U=0.2 T=100\n 0\n";
  const std::string extra = replaced(replaced(pier, " S=72 H=180", " S=72 H=180 A=1 1"), "CAP\n",
                                     " A=100 J=1000 I=800 800 E=4000 G=1700\n 1 24 M=4\nCAP\n");
  const std::string one_pile =
      replaced(replaced(replaced(four, " 2 2\n 72\n 72\n", " 1 1\n"), "CAP\n E=4000000 U=0.2 T=100\n 0\n", ""),
               "LOAD\n 7 F=", "LOAD\n 1 F=");
  const std::string row_by_missing =
      replaced(replaced(four, " F=0 H=0\n 2 2\n 72\n 72\n", " F=0 H=1\n 2 3\n 72\n 72\n"), "STRUCT\n",
               "MISSING\n 4\n 1 1\n 2 1\n 1 3\n 2 3\nSTRUCT\n");
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"a wall's O=2 with its back A=90", replaced(wall, " O=1 L=2", " O=2 L=2")},
      {"a wall's surcharge control S=3", replaced(wall, " O=1 L=2", " O=1 S=3 L=2")},
      {"a wall's back at A=179.9", replaced(wall, " A=90\n", " A=179.9\n")},
      {"a wall's back at A=0.1", replaced(wall, " A=90\n", " A=0.1\n")},
      {"a wall's layer of 1000 sublayers", replaced(wall, " T=120 S=4", " T=120 S=1000")},
      {"a mast's arm load on its arm", mast},
      {"a mast's arm of no elements without a load", replaced(replaced(mast, " W=24", " W=24 B=0 0"), " A=0.2\n", " A=0\n")},
      {"a linear member's line with K=4", replaced(pier, " A=1200 J=120000", " K=4 A=1200 J=120000")},
      {"a cap beam's member line with A=1", replaced(pier, " A=1200 J=120000", " A=1 J=120000")},
      {"every cap cell removed and no CAP section",
       replaced(four, "CAP\n E=4000000 U=0.2 T=100\n 0\n", "REMOVE\n 1 1\n 0\n")},
      {"a load on node 24 of a pier's 24", replaced(pier, " 19 24 5 L=2", " 24 L=2")},
      {"a spring on node 24 of a pier's 24", pier + "SPRINGS\n 1\n 24 S=1 1 1 1 1 1\n"},
      {"an extra member from node 1 to 24 of a pier's 24", extra},
      {"50 load cases with combinations",
       replaced(example_text("verification/lrfd_combinations.in"), " 8 U=0 N=5", " 50 U=0 N=5")},
      // Grids the run takes beside the single row it stops on: one pile, two
      // rows each way, and one row of piles given as three with MISSING
      // leaving the middle one (heads fixed: pinned heads in a line leave
      // the cap free to turn about it).
      {"a 1 x 1 grid", one_pile},
      {"a 2 x 2 grid", four},
      {"a 2 x 3 grid whose first and last rows are MISSING", row_by_missing},
      // A property group of 0 that no member of the frame uses runs: the
      // centre member's group where a span has no node of its own (B=0), the
      // beam groups of a pier without a cap beam or of one column without
      // cantilevers, an arm's group of a mast without an arm, an extra set
      // no extra member names. A tapered run takes its first group's moduli
      // and grades its area between its ends: a top group of A 0 or E 0 runs.
      {"a pier's centre member group of E 0 at B=0",
       frame_on_pier_group("STRUCT", " N=2 C=2 B=0 O=36 S=72 H=180", member_group() + member_group() + member_group("1000", "0"))},
      {"a pier without a cap beam, its beam groups of E 0",
       frame_on_pier_group("STRUCT", " N=2 C=2 B=-1 O=36 S=72 H=180",
                           member_group() + member_group("1000", "0") + member_group("1000", "0"))},
      {"a single column without cantilevers, its beam groups of E 0",
       frame_on_pier_group("STRUCT", " N=1 C=2 B=1 O=72 S=72 H=180",
                           member_group() + member_group("1000", "0") + member_group("1000", "0"))},
      {"a single column's cantilevers, its centre member group of E 0",
       frame_on_pier_group("STRUCT", " N=1 C=2 B=1 2 O=72 S=72 H=180 W=24",
                           member_group() + member_group() + member_group("1000", "0"))},
      {"a pier's column taper of A 0 at its top",
       frame_on_pier_group("STRUCT", " N=2 C=2 B=1 O=36 S=72 H=180 T=3 0",
                           member_group() + member_group("0") + member_group() + member_group())},
      {"a pier's cantilever taper of E 0 at its last group",
       frame_on_pier_group("STRUCT", " N=2 C=2 B=1 O=36 S=72 H=180 W=24 T=0 3",
                           member_group() + member_group() + member_group() + member_group() + member_group("1000", "0"))},
      {"a pier on three bearings, its groups all given",
       frame_on_pier_group("STRUCT", " N=2 C=2 B=0 O=36 S=72 H=180 P=3 24 48", member_group() + member_group() + member_group())},
      {"a mast without an arm, its arm group of E 0",
       frame_on_pier_group("MAST", " N=1 C=3 H=120", member_group() + member_group("1000", "0"), " C=0.1\n A=0\n")},
      {"a mast of both tapers, its pole's top group of E 0",
       frame_on_pier_group("MAST", " N=1 C=3 H=120 W=60 T=2 3",
                           member_group() + member_group("1000", "0") + member_group() + member_group("500"),
                           " C=0.1\n A=0.2\n")},
      {"a pier's extra set of E 0 that its extra member does not name",
       frame_on_pier_group("STRUCT", " N=2 C=2 B=1 O=36 S=72 H=180 A=1 1",
                           member_group() + member_group() + member_group() + member_group("100", "0"), " 1 24 M=2\n")},
      {"a retaining wall's extra set of E 0 that its extra member does not name",
       replaced(replaced(replaced(wall, " H=240 S=100\n", " H=240 S=100 A=1 1\n"), "50000 E=4000 G=1700\n",
                         "50000 E=4000 G=1700\n A=100 J=1000 I=800 800 E=0 G=1700\n"),
                "CAP\n", " 1 10 M=2\nCAP\n")},
      {"a member cross section's K= of 1 (J=2)",
       frame_on_pier_group("STRUCT", " N=2 C=2 B=1 O=36 S=72 H=180 J=2",
                           member_section_group("2") +
                               " K=1 M=1 C=4,3600 S=60,0,0,0,29000,0,0,0 I=0\n NL=1 D=36 V=0 TH=0 HPI=0 C=0 T=2\n 0 12 D=28 A=0.79\n" +
                               member_section_group("2"))},
      // Cross sections beside the stops above: an H-pile inside a circle or
      // a rectangle of bars, a shell without concrete, strands just below
      // their user curve's top.
      {"a circle of bars around an H-pile",
       column_on(" K=1 L=120 M=1 C=5,4030 S=60,0,50,0,29000,0,29000,0 I=0\n NL=1 D=36 V=0 TH=0 HPI=1 C=0 T=2\n"
                 " 0 8 D=28 A=0.79\n OR=2\n D=10 U=42\n", 1)},
      {"a rectangle of bars around an H-pile",
       column_on(" K=2 L=120 M=1 C=5,4000 S=60,0,50,0,29000,0,29000,0 I=0\n W=24 N=2\n NG=1 HPI=1\n"
                 " 0.79 -9 -9 0 N=4 D=2\n OR=2\n D=10 U=42\n", 1)},
      {"a shell of bars without concrete",
       column_on(" K=1 L=120 M=1 C=0,0 S=60,0,0,50,29000,0,0,29000 I=0\n NL=1 D=36 V=0 TH=0.5 HPI=0 C=0 T=2\n"
                 " 0 8 D=28 A=0.79\n", 1)},
      {"two layers of 159 bars, made 160 each: 320 fibres",
       column_on(" K=1 L=120 M=1 C=5,4030 S=60,0,0,0,29000,0,0,0 I=0\n NL=2 D=36 V=0 TH=0 HPI=0 C=0 T=2\n"
                 " 0 159 D=28 A=0.79\n 0 159 D=24 A=0.79\n", 1)},
      {"a standard pile's P= below the top of its user strand curve",
       column_on(" K=2 L=120 M=2 S=0,1,0,0 I=0\n NC= 3 -5 , -4 , 0\n -0.004 , -0.002 , 0\n"
                 " S2= 3 0 240 270\n 0 0.0085 0.03\n W=18 N=1 P=265\n", 1)},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = root / std::to_string(++number);
    EXPECT_EQ(run_model(dir, c.text), 0) << read_file(dir / "m.out");
    const auto retrieved = pre_model::testing::retrieve_text(c.text);
    EXPECT_TRUE(retrieved->outcome.ok) << retrieved->outcome.failure.first << "\n" << retrieved->outcome.failure.second;
  }
  fs::remove_all(root);
}

// Counts past what Zandor_gen once held, which the run completes: a wall's
// or a mast's loads for 101 or 1000 load cases, 42 and 3000 bearings given
// evenly or one by one, 1200 extra members (past the first 1000 places of
// the member list), 21 and 60 layers behind a retaining wall.
// Retrieved and saved, the file runs to the same result files byte for
// byte, and saves again the same. The factors of every case differ, so a
// case dropped or moved changes the results.
TEST(RetrieveSave, CountsPastTheOldStoreRoundTrip) {
  const fs::path root = test_temp_path("retrieve_save_counts");
  const std::string four = replaced(example_text("four_piles_cap.in"), "STRUCT\n N=0\n", "");
  const std::string pier = example_text("pier.in");
  const std::string group = " A=1000 J=100000 I=80000 50000 E=4000 G=1700\n";
  const auto before_cap = [&](const std::string& t) { return t.substr(0, t.find("CAP\n")); };
  const auto from_cap = [&](const std::string& t) { return t.substr(t.find("CAP\n")); };
  const auto cases_of = [&](const std::string& t, int n) { return replaced(t, " 1 U=0 N=5", " " + std::to_string(n) + " U=0 N=5"); };
  // `n` values from `first` up by `step`, on a continued line after `key`.
  const auto line_of = [](const std::string& key, int n, double first, double step) {
    std::string line = " " + key;
    for (int k = 0; k < n; ++k) {
      std::ostringstream v;
      v << first + step * k;
      line += (k == 0 ? "" : ",") + v.str();
    }
    return continued(line) + "\n";
  };
  const auto sound = [&](int n, const std::string& loads) {
    return cases_of(before_cap(four) + "SOUND\n N=1 C=3 H=120 S=100\n" + group + loads + from_cap(four), n);
  };
  const auto wall = [&](int layers, int n) {
    std::string lines;
    for (int k = 0; k < layers; ++k) {
      std::ostringstream t;
      t << " T=" << 240.0 / layers << " S=1 P=0," << 30 + k % 5 << ",20 G=0.0001,0.0001\n";
      lines += t.str();
    }
    return cases_of(before_cap(four) + "RETAIN\n N=1 H=240 S=100\n" + group + " O=1 L=" + std::to_string(layers) + "\n A=90\n" +
                        lines + line_of("L=", n, 1.0, -0.005) + from_cap(four),
                    n);
  };
  std::string extra = replaced(pier, " S=72 H=180", " S=72 H=180 A=1200 1");
  {
    std::string members = " A=100 J=1000 I=800 800 E=4000 G=1700\n";
    for (int k = 0; k < 1200; ++k) members += " 19 " + std::to_string(20 + k % 5) + " M=4\n";
    extra = replaced(extra, "CAP\n", members + "CAP\n");
  }
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"a sound wall's wind for 101 cases", sound(101, line_of("L=", 101, 0.01, 0.0001))},
      {"a sound wall's wind for the first 40 of 1000 cases", sound(1000, line_of("L=", 40, 0.01, 0.0001))},
      {"a mast's wind for 101 cases",
       cases_of(before_cap(four) + "MAST\n N=1 C=3 H=120 W=60\n" + group + group + line_of("C=", 101, 0.001, 0.00001) +
                    line_of("A=", 101, 0.002, -0.00001) + from_cap(four),
                101)},
      {"a retaining wall's soil load for 101 cases", wall(2, 101)},
      {"21 layers behind a retaining wall", wall(21, 1)},
      {"60 layers behind a retaining wall", wall(60, 1)},
      {"42 bearings 1 apart", replaced(pier, " S=72 H=180", " S=72 H=180 P=42,1,0.5")},
      {"42 bearings one by one", replaced(pier, " N=2 C=2 B=1 O=36 S=72 H=180\n",
                                          continued(" N=2 C=2 B=1 O=36 S=72 H=180 V=42,0.5" + [] {
                                            std::string d;
                                            for (int k = 0; k < 41; ++k) d += k % 2 == 0 ? ",1" : ",1.5";
                                            return d;
                                          }()) + "\n")},
      {"1200 extra members", extra},
      // 3 x 72 / 0.02 = 10800 beam nodes carry the pads.
      {"3000 bearings 0.02 apart", replaced(pier, " S=72 H=180", " S=72 H=180 P=3000,0.02,0.5")},
      // Typed ".01,.02,...", saved "0.01, 0.02, ...": the 600 factors join
      // to 3600 of the 4000 columns the run reads of a card.
      {"a sound wall's wind for each of 600 cases", sound(600, [] {
         std::string line = " L=";
         for (int k = 0; k < 600; ++k) line += (k == 0 ? ".0" : ",.0") + std::to_string(k % 3 + 1);
         return continued(line) + "\n";
       }())},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = root / std::to_string(++number);
    ASSERT_EQ(run_model(dir / "original", c.text), 0) << read_file(dir / "original" / "m.out");
    const auto retrieved = pre_model::testing::retrieve_text(c.text);
    ASSERT_TRUE(retrieved->outcome.ok) << retrieved->outcome.failure.first << "\n" << retrieved->outcome.failure.second;
    const std::string saved = retrieve_and_save(dir / "gen", c.text, 0);
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(run_model(dir / "saved", saved), 0) << saved;
    EXPECT_GT(expect_same_result_files(dir / "original", dir / "saved", saved), 0u);
    EXPECT_EQ(result_rows(dir / "saved" / "m.out"), result_rows(dir / "original" / "m.out"));
    EXPECT_EQ(retrieve_and_save(dir / "again", saved, 0), saved);
  }
  fs::remove_all(root);
}

// The columns of each card of `text`, its continued lines joined.
std::vector<std::size_t> card_columns(const std::string& text) {
  std::vector<std::size_t> columns;
  std::size_t joined = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    const std::string read = line.substr(0, 80);
    const std::size_t slash = read.find('\\');
    joined += std::min(slash, read.size());
    if (slash != std::string::npos) continue;
    columns.push_back(joined);
    joined = 0;
  }
  return columns;
}

// The run reads 4000 columns of a card. A sound wall's 900 factors typed
// ".01,.02,..." fit and the run takes them all; in Save's usual form
// ("0.01, 0.02, ...", 5400 columns) the run would cut them, reading the last
// cases' wind as 0. Save writes that card alone as short as the run reads
// it back (".01 .02 ..."), within what was typed, in every units option:
// the saved file analyses as the original, every result file byte for byte,
// and saves again the same.
TEST(RetrieveSave, ACardTypedCompactlyIsSavedWithinTheColumnsTheRunReads) {
  const fs::path root = test_temp_path("retrieve_save_compact_card");
  const std::string four = replaced(example_text("four_piles_cap.in"), "STRUCT\n N=0\n", "");
  std::string line = " L=";
  for (int k = 0; k < 900; ++k) line += (k == 0 ? ".0" : ",.0") + std::to_string(k % 3 + 1);
  const std::string typed = continued(line);
  for (const int units : {0, 1, 2, 3}) {
    SCOPED_TRACE(units);
    const fs::path dir = root / std::to_string(units);
    const std::string text =
        replaced(four.substr(0, four.find("CAP\n")) + "SOUND\n N=1 C=3 H=120 S=100\n" +
                     " A=1000 J=100000 I=80000 50000 E=4000 G=1700\n" + typed + "\n" + four.substr(four.find("CAP\n")),
                 " 1 U=0 N=5", " 900 U=" + std::to_string(units) + " N=5");
    const int status = run_model(dir / "original", text);
    ASSERT_NE(status, 1) << read_file(dir / "original" / "m.out");
    const std::string saved = retrieve_and_save(dir / "gen", text, 0, units == 3);
    ASSERT_FALSE(saved.empty()) << read_file(dir / "gen" / "session.log");
    // The factor card is the longest; no card passes the run's 4000, and
    // the factors' card is no longer than the one typed.
    const auto columns = card_columns(saved);
    const std::size_t longest = *std::max_element(columns.begin(), columns.end());
    EXPECT_LE(longest, 4000u);
    const auto typed_columns = card_columns(typed);
    EXPECT_LE(longest, typed_columns.front());
    EXPECT_NE(saved.find("\nL=.01 .02 .03 .01 "), std::string::npos) << saved;
    EXPECT_EQ(run_model(dir / "saved", saved), status) << saved;
    EXPECT_GT(expect_same_result_files(dir / "original", dir / "saved", saved), 0u);
    EXPECT_EQ(result_rows(dir / "saved" / "m.out"), result_rows(dir / "original" / "m.out"));
    EXPECT_EQ(retrieve_and_save(dir / "again", saved, 0, units == 3), saved);
  }
  if (!::testing::Test::HasFailure()) fs::remove_all(root);
}

// A card that cannot be written within 4000 columns even so is refused as
// before, the line named and nothing saved: the 900-case wall's factors
// edited to six digits each (0.123457 is ".123457", eight columns with its
// separator), and a mast's arm loads typed from column 1 as "A=" to the
// run's last column, which Save writes under its key "LA=", one column more.
TEST(RetrieveSave, ACardLongerThanTheRunReadsIsNotSaved) {
  const fs::path root = test_temp_path("retrieve_save_overlong_card");
  const std::string four = replaced(example_text("four_piles_cap.in"), "STRUCT\n N=0\n", "");
  std::string line = " L=";
  for (int k = 0; k < 900; ++k) line += (k == 0 ? ".0" : ",.0") + std::to_string(k % 3 + 1);
  const std::string text =
      replaced(four.substr(0, four.find("CAP\n")) + "SOUND\n N=1 C=3 H=120 S=100\n" +
                   " A=1000 J=100000 I=80000 50000 E=4000 G=1700\n" + continued(line) + "\n" +
                   four.substr(four.find("CAP\n")),
               " 1 U=0 N=5", " 900 U=0 N=5");
  const auto r = pre_model::testing::retrieve_text(text);
  ASSERT_TRUE(r->outcome.ok) << r->outcome.failure.first << "\n" << r->outcome.failure.second;
  for (int k = 0; k < 900; ++k) r->model().arrays.prld(k, 0) = 0.123457f;
  std::array<int, 2> rows = r->outcome.py_multiplier_row_counts;
  pre_model::testing::RecordingNotices notices;
  const pre_model::ComposedFile file =
      pre_model::compose_input_file(r->model(), rows, pre_model::UnitForm::kips_inches, notices);
  EXPECT_FALSE(file.outcome.ok);
  EXPECT_TRUE(file.text.empty());
  EXPECT_NE(file.outcome.first.find("would hold 7201 characters"), std::string::npos) << file.outcome.first;
  EXPECT_EQ(file.outcome.second, "ZANDOR reads at most 4000 of a line: nothing saved");

  // 999 arm loads: "A=.01,.02,..." is 2 + 999 x 4 - 1 = 3997 columns, and
  // three of them typed ".011" bring it to 4000. Continued without a blank,
  // so that the card is the very text typed.
  std::string arm = "A=";
  for (int k = 0; k < 999; ++k) arm += (k == 0 ? "" : ",") + std::string(k < 3 ? ".011" : ".01");
  ASSERT_EQ(arm.size(), 4000u);
  std::string arm_lines;
  for (std::size_t at = 0; at < arm.size();) {
    std::size_t cut = arm.size() - at <= 78 ? arm.size() : arm.rfind(',', at + 77) + 1;
    arm_lines += arm.substr(at, cut - at) + (cut < arm.size() ? "\\\n" : "\n");
    at = cut;
  }
  const std::string mast =
      replaced(four.substr(0, four.find("CAP\n")) + "MAST\n N=1 C=3 H=120 W=60\n" +
                   " A=1000 J=100000 I=80000 50000 E=4000 G=1700\n" + " A=1000 J=100000 I=80000 50000 E=4000 G=1700\n" +
                   " C=.01\n" + arm_lines + four.substr(four.find("CAP\n")),
               " 1 U=0 N=5", " 999 U=0 N=5");
  ASSERT_EQ(run_model(root / "mast", mast), 0) << read_file(root / "mast" / "m.out");
  const auto m = pre_model::testing::retrieve_text(mast);
  ASSERT_TRUE(m->outcome.ok) << m->outcome.failure.first << "\n" << m->outcome.failure.second;
  rows = m->outcome.py_multiplier_row_counts;
  const pre_model::ComposedFile refused =
      pre_model::compose_input_file(m->model(), rows, pre_model::UnitForm::kips_inches, notices);
  EXPECT_FALSE(refused.outcome.ok);
  EXPECT_NE(refused.outcome.first.find("would hold 4001 characters"), std::string::npos) << refused.outcome.first;

  // Through Zandor_gen itself: the file already there is left as it was.
  const fs::path gen = root / "gen";
  fs::create_directories(gen);
  std::ofstream(gen / "in.in", std::ios::binary) << mast;
  std::ofstream(gen / "out.in", std::ios::binary) << "PROBLEM\nthe file saved before\n";
  std::string script;
  std::istringstream fixture(read_file(fs::path(ZANDOR_TEST_DATA) / "retrieve_save.script"));
  for (std::string l; std::getline(fixture, l);) script += l + "\n";
  run_gen_script(gen, script);
  EXPECT_EQ(read_file(gen / "out.in"), "PROBLEM\nthe file saved before\n");
  EXPECT_NE(read_file(gen / "session.log").find("would hold 4001 characters"), std::string::npos)
      << read_file(gen / "session.log");
  fs::remove_all(root);
}

// Each standard H shape, whole, followed by a group that leaves dimensions
// out: the engine carries the table's dimensions (an H without U= runs on
// the table's web, flange and depth; a rectangle without W= on the table's
// flange), and so does Retrieve. In kips and inches and in kN and metres,
// the file retrieved and saved analyses as the original: same status and
// every result file byte for byte; and the saved file saves again the same.
void expect_h_shapes_carried(int option) {
  const fs::path root = test_temp_path("retrieve_save_h_shapes_" + std::to_string(option));
  const std::string h = " K=3 L=120 M=1 C=0,0 S=0,0,50,0,0,0,29000,0 I=0\n OR=2\n";
  const std::string rect = " K=2 L=120 M=1 C=5,4000 S=60,0,50,0,29000,0,29000,0 I=0\n";
  const struct {
    const char* what;
    std::string after;  // the second group
  } kinds[] = {
      {"an H giving only D=", h + " D=13\n"},
      {"an H giving D= and B=", h + " D=13 B=12\n"},
      {"an H giving TW= and TF=", h + " TW=0.5 TF=0.6\n"},
      {"an H giving nothing", h + " \n"},
      {"a rectangle of bar groups without W=", rect + " N=2\n NG=2 HPI=0\n 0.44 -4 -4 0 N=3 D=2\n 0.44 -4 4 0 N=3 D=2\n"},
      {"a rectangle with an H inside, its dimensions left out",
       rect + " W=24 N=2\n NG=1 HPI=1\n 0.44 -9 -9 0 N=3 D=2\n OR=3\n D=8\n"},
  };
  int number = 0;
  for (const StandardHShape& shape : standard_h_shapes) {
    const std::string first = h + " D=" + std::to_string(shape.depth) + " U=" + std::to_string(shape.weight) + "\n";
    for (const auto& k : kinds) {
      SCOPED_TRACE("HP" + std::to_string(shape.depth) + "x" + std::to_string(shape.weight) + ", " + k.what);
      const fs::path dir = root / std::to_string(++number);
      const std::string kips = column_on(first + k.after, 2);
      const std::string text = option == 0 ? kips : convert_input(kips, option).text;
      const int before = run_model(dir / "original", text);
      const std::string saved = retrieve_and_save(dir / "gen", text, 0);
      if (before == 1) {
        // The carried dimensions place a bar outside, say: both refuse.
        EXPECT_FALSE(pre_model::testing::retrieve_text(text)->outcome.ok && !saved.empty() &&
                     run_model(dir / "saved", saved) != 1)
            << read_file(dir / "original" / "m.out");
        continue;
      }
      ASSERT_FALSE(saved.empty()) << "nothing saved";
      EXPECT_EQ(run_model(dir / "saved", saved), before) << saved;
      EXPECT_GT(expect_same_result_files(dir / "original", dir / "saved", saved), 0u);
      EXPECT_EQ(retrieve_and_save(dir / "again", saved, 0), saved);
    }
  }
  fs::remove_all(root);
}

TEST(RetrieveSave, AStandardHShapeLeavesItsTableDimensionsInKipsAndInches) { expect_h_shapes_carried(0); }
TEST(RetrieveSave, AStandardHShapeLeavesItsTableDimensionsInKilonewtonsAndMetres) { expect_h_shapes_carried(1); }

// A file the engine runs (status 0), retrieved and saved: the saved file
// analyses as it (same status, every result file byte for byte) and saves
// again the same. A file in kips and feet is saved in that form (`form` 1)
// or in kips and inches (2), whose run reports the structure's members in
// inches where the original's reports them per foot: its pile results are
// the same but for the units code the pile-force file records (3 for kips
// and feet, 0), and the members' files are left out of the comparison.
void expect_runs_as_saved(const fs::path& dir, const std::string& text, int form = 0, int notices = 0) {
  const int before = run_model(dir / "original", text);
  EXPECT_EQ(before, 0) << read_file(dir / "original" / "m.out");
  const std::string saved = retrieve_and_save(dir / "gen", text, notices, form == 1, form == 2);
  ASSERT_FALSE(saved.empty()) << "nothing saved";
  EXPECT_EQ(run_model(dir / "saved", saved), before) << saved;
  if (form == 2) {
    const fs::path forces = dir / "original" / "m.PLF";
    std::string in_inches = read_file(forces);
    std::size_t codes = 0;
    const std::string saved_forces = read_file(dir / "saved" / "m.PLF");
    for (std::size_t k = 0; k < std::min(in_inches.size(), saved_forces.size()); ++k)
      if (in_inches[k] == 3 && saved_forces[k] == 0) {
        in_inches[k] = 0;
        ++codes;
      }
    EXPECT_EQ(codes, 1u) << "the units code";
    std::ofstream(forces, std::ios::binary | std::ios::trunc) << in_inches;
    for (const char* members : {"m.MOM", "m.STR", "m.VMD"})
      for (const char* run : {"original", "saved"}) fs::remove(dir / run / members);
  }
  EXPECT_GT(expect_same_result_files(dir / "original", dir / "saved", saved), 0u) << saved;
  EXPECT_EQ(retrieve_and_save(dir / "again", saved, notices, form == 1), saved);
}

// A custom H, then a standard one, then an H of partly typed dimensions: the
// third runs on the standard shape's table dimensions for those it leaves
// out. A user concrete curve whose point count the second group leaves out
// runs on the first group's curve. Retrieved and saved, each analyses as the
// original.
TEST(RetrieveSave, DimensionsAndCurvesLeftToTheGroupBefore) {
  const fs::path root = test_temp_path("retrieve_save_left_more");
  const std::string h = " K=3 L=80 M=1 C=0,0 S=0,0,50,0,0,0,29000,0 I=0\n OR=2\n";
  const std::string user = " K=2 L=120 M=2 S=1,0,0,0 I=0\n";
  const std::string bars = " W=18 N=2\n NG=2 HPI=0\n 0.79 -6 -6 0 N=4 D=2\n 0.79 -6 6 0 N=4 D=2\n";
  const std::string steel = " S1= 4 -60 , -60 , 60 , 60\n -0.1 , -0.00207 , 0.00207 , 0.1 Y=0.00207\n";
  const std::string curve = " NC= 3 -4 , -5 , 0\n -0.004 , -0.002 , 0\n" + steel;
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"a custom H, HP12x53, then D= and B= only",
       column_on(h + " D=12 TW=0.5 B=12 TF=0.5\n" + h + " D=12 U=53\n" + h + " D=12.5 B=12.1\n", 3)},
      {"a custom H, HP14x117, then TW= only", column_on(h + " D=13 TW=0.6 B=13 TF=0.6\n" + h + " D=14 U=117\n" + h + " TW=0.7\n", 3)},
      {"a user concrete curve, its count left out on the second group",
       column_on(user + curve + bars + user + " \n -0.004 , -0.002 , 0\n" + steel + bars, 2)},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    expect_runs_as_saved(root / std::to_string(++number), c.text);
  }
  fs::remove_all(root);
}

// A file that ends after the last line a section's reader takes, without
// the 0 that would end the section (a REMOVE of as many cells as the cap
// has, a SPRING of its count's lines, a foundation-stiffness run's one LOAD
// line): the engine runs it, and it is retrieved and saved to analyse the
// same.
TEST(RetrieveSave, AFileEndingAfterTheLastLineASectionReadsIsRetrieved) {
  const fs::path root = test_temp_path("retrieve_save_file_end");
  const std::string pier = example_text("pier.in");
  std::string stiffness = replaced(replaced(pier, " 2 U=0 N=17", " 1 U=0 S=1 N=17"),
                                      " N=2 C=2 B=1 O=36 S=72 H=180\n A=1000 J=100000 I=80000 80000 E=4000 G=1700\n"
                                      " A=1200 J=120000 I=90000 90000 E=4000 G=1700\n A=1000 J=100000 I=80000 80000 E=4000 G=1700\n",
                                      " N=0\n");
  stiffness = stiffness.substr(0, stiffness.find("LOAD\n")) + "LOAD\n 8 F=0 0 300 0 0 0\n";
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"a REMOVE of both cells of the cap", pier + "REMOVE\n 1 1\n 2 1\n"},
      {"a SPRING of its one line", pier + "SPRING\n 1\n 20 S=100 100 1000 0 0 0\n"},
      {"a foundation-stiffness run's one LOAD line", stiffness},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    expect_runs_as_saved(root / std::to_string(++number), c.text);
  }
  fs::remove_all(root);
}

// A cap line without E= or U=: the engine takes its own modulus and
// Poisson's ratio, and Retrieve takes the same (it once kept the model's
// values before, 0 for a first retrieval, and Save wrote E= 0. or U= 0.).
TEST(RetrieveSave, ACapLineWithoutEOrUAnalysesAsRetrieved) {
  const fs::path root = test_temp_path("retrieve_save_cap_defaults");
  const std::string pier = example_text("pier.in");
  expect_runs_as_saved(root / "no_e", replaced(pier, " E=3600 U=0.2 T=48", " U=0.2 T=48"));
  expect_runs_as_saved(root / "no_u", replaced(pier, " E=3600 U=0.2 T=48", " E=3600 T=48"));
  fs::remove_all(root);
}

// A SOIL section of no layer where the piles take no soil springs (IFLEX 2)
// runs in the engine, and is retrieved and saved to analyse the same.
TEST(RetrieveSave, ASoilOfNoLayerWithoutSoilSpringsIsRetrieved) {
  const std::string pier = example_text("pier.in");
  expect_runs_as_saved(test_temp_path("retrieve_save_no_layer"),
                       replaced(replaced(pier, " L=1\n 35 0.09", " L=0\n 35 0.09"), " S=1 T=0 0.0 P=1", " S=2 T=2 1e20 P=1"));
  fs::remove_all(test_temp_path("retrieve_save_no_layer"));
}

// Values that another value of the file gives the run from, or that a line
// leaves to the line before: the heads F= over a ground of many digits
// (the engine takes F= as given, and a cap elevation less the ground in 8
// bytes), in kips and inches and in kips and feet saved in either form; a
// group's concrete integration points I= of 0 after a group of its own
// (0 takes 9 points, a left-out I= the group before's); the pile line's
// S= of 0; a foundation-stiffness run's load line on a node outside its
// model (the run puts the forces on its load node); a cap U= of
// 0.49999999, whose 4 bytes are 0.5, and a wall's back angle of
// 179.99999999, whose 4 bytes are 180; IFLEX -5 without a LOAD section (the
// piles alone, which a SOIL section of no layer keeps so) and IFLEX -4.
TEST(RetrieveSave, ValuesTheRunDerivesOrCarriesAnalyseAsRetrieved) {
  const fs::path root = test_temp_path("retrieve_save_derived");
  const std::string sand = example_text("sand_shaft.in");
  const std::string sand_top = " 35 0.09 0.0000723 0 0 0 5 0.3 0.01 600 1 2 1 0 0 0 0 0 0 E=0 -600 B=-600\n";
  const std::string high_ground =
      replaced(sand, sand_top, " 35 0.09 0.0000723 0 0 0 5 0.3 0.01 600 1 2 1 E=100.123456 -499.876544\n");
  // Piles of 40 feet under a ground of 0.3333333 feet, in kips and feet
  // (the sand's modulus and weight in pounds per cubic foot).
  const std::string feet = replaced(
      replaced(replaced(replaced(sand, " 1 U=0 N=25", " 1 U=0 V=1 N=25"), "L=480", "L=40"), sand_top,
                  " 35 155 125 0 0 0 5 0.3 0.01 50 1 2 1 E=0.3333333 -49.6666667\n"),
      " 35 0.09 0.0000723 0 0 0 5 0.3 0.01\n", " 35 155 125 0 0 0 5 0.3 0.01\n");
  const std::string strands = " K=2 L=120 M=1 C=5,4000 S=0,270,0,0,0,28500,0,0";
  const std::string h = " K=3 L=120 M=1 C=0,0 S=0,0,50,0,0,0,29000,0";
  const std::string h_lines = " OR=2\n U=0 D=12 TW=0.5 B=12 TF=0.5\n";
  std::string stiffness = replaced(example_text("pier.in"), " 2 U=0 N=17", " 1 U=0 S=1 N=17");
  stiffness = stiffness.substr(0, stiffness.find("LOAD\n")) + "LOAD\n 999 F=10 0 300 0 0 0\n 0\n";
  const std::string pier = example_text("pier.in");
  const auto without_loads = [](const std::string& t) { return t.substr(0, t.find("LOAD\n")); };
  const std::string pier_alone = without_loads(replaced(pier, " S=1 T=0 0.0 P=1", " S=-5 T=0 0.0 P=1"));
  const std::string four = example_text("four_piles_cap.in");
  const std::string wall = four.substr(0, four.find("STRUCT")) + "RETAIN\n N=1 H=240 S=100\n A=1000 J=100000 I=80000 50000 E=4000 G=1700\n"
                           " O=1 L=2\n A=90\n T=120 S=4 P=0,30,20 G=0.0001,0.0001\n T=120 S=2 P=0,34,20 G=0.0001,0.0001\n L=1\n"
                           "CAP\n E=4000000 U=0.2 T=100\n 0\nLOAD\n 7 F=0 0 500 0 2000 0\n 0\n";
  const struct {
    const char* what;
    std::string text;
    int form = 0;  // a file in kips and feet saved so (1) or in kips and inches (2)
    int notices = 0;  // Retrieve's notices ("NO LOAD header found")
  } cases[] = {
      {"heads at a ground of 100.123456", high_ground},
      {"heads 3.3333333 over a ground of 100.123456", replaced(high_ground, " F=0 H=1", " F=3.3333333 H=1")},
      {"a cap E= of 103.4567891 over a ground of 100.123456", replaced(high_ground, " F=0 H=1", " E=103.4567891 H=1")},
      {"an E= of -1.0E7, which stands for none, beside F=", replaced(high_ground, " F=0 H=1", " E=-1.0E7 F=2.5 H=1")},
      {"heads 4 feet under a ground of 0.3333333 feet", replaced(feet, " F=0 H=1", " F=-4 H=1"), 1},
      {"heads 4 feet under a ground of 0.3333333 feet saved in inches", replaced(feet, " F=0 H=1", " F=-4 H=1"), 2},
      {"a group's I=0 after a group's I=5", column_on(strands + " I=5\n W=18 N=1 P=150\n" + strands + " I=0\n W=18 N=1 P=150\n", 2)},
      {"an H-pile's I=13 left to the group after it",
       column_on(h + " I=13\n" + h_lines + strands + "\n W=18 N=1 P=150\n", 2)},
      {"an H-pile's I=0 between groups of 13",
       column_on(strands + " I=13\n W=18 N=1 P=150\n" + h + " I=0\n" + h_lines + strands + "\n W=18 N=1 P=150\n", 3)},
      {"a pile line's S=0", replaced(replaced(sand, " F=0 H=1", " F=24 H=1 S=0"), "L=480", "L=480")},
      {"a foundation-stiffness run's load line on node 999", stiffness},
      {"a cap U= of 0.49999999", replaced(example_text("pier.in"), " E=3600 U=0.2 T=48", " E=3600 U=0.49999999 T=48")},
      {"a shaft of IFLEX -5 in sand without LOAD", without_loads(replaced(sand, " S=1 T=0 0.0 P=1", " S=-5 T=0 0.0 P=1")), 0, 1},
      {"a pier of IFLEX -5 in sand without LOAD", pier_alone, 0, 1},
      {"a pier of IFLEX -5 over a SOIL section of no layer without LOAD", replaced(pier_alone, " L=1\n", " L=0\n"), 0, 1},
      // The SOIL section is the file's last: its line after the header (the
      // ground's E=) is read whatever the count.
      {"a shaft of IFLEX -5 over a SOIL section of no layer at the file's end",
       without_loads(replaced(replaced(replaced(sand, " S=1 T=0 0.0 P=1", " S=-5 T=0 0.0 P=1"), " L=1\n", " L=0\n"),
                                 "STRUCT\n N=0\n", "")), 0, 1},
      // Lengths against the pile's total and the wall's H=, each of many
      // digits, and keys a linear segment leaves to the one before.
      {"linear segments of 240.1234567 and 239.8765433, the second leaving its keys",
       replaced(replaced(sand, " G=1\n", " G=2\n"), " K=1 L=480 E=4000 I=16286 J=32572 G=1700 A=452 D=24\n",
                   " K=1 L=240.1234567 E=4000 I=16286 J=32572 G=1700 A=452 D=24\n L=239.8765433 D=30.000000001\n")},
      {"a wall of H=200.123456789 over layers of 100.123456789 and 100",
       replaced(replaced(replaced(wall, " H=240 S=100", " H=200.123456789 S=100"), " T=120 S=4", " T=100.123456789 S=4"),
                   " T=120 S=2", " T=100 S=2")},
      // Save's checks take the value the file gives, not its 4 bytes (180).
      {"a wall back angle of 179.99999999", replaced(wall, " A=90\n", " A=179.99999999\n")},
      {"a pier of IFLEX -4 in sand", replaced(pier, " S=1 T=0 0.0 P=1", " S=-4 T=0 0.0 P=1")},
      {"a pier of IFLEX -4 over a SOIL section of no layer", replaced(replaced(pier, " S=1 T=0 0.0 P=1", " S=-4 T=0 0.0 P=1"), " L=1\n", " L=0\n")},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    expect_runs_as_saved(root / std::to_string(++number), c.text, c.form, c.notices);
  }
  fs::remove_all(root);
}

// Values typed with more digits than 4 bytes hold, and pairs of values that
// share a 4-byte float, on each kind of line the model holds them from: the
// file retrieved and saved analyses as the original (same status, every
// result file byte for byte), whatever other numbers the file holds (the
// title's among them). A node's loads of one case that two lines give are
// saved as their sum in 8 bytes, which the engine adds them to.
TEST(RetrieveSave, TypedValuesThatShareAFloatKeepTheirOwnValue) {
  const fs::path root = test_temp_path("retrieve_save_typed");
  const std::string four = example_text("four_piles_cap.in");
  const std::string two_cases = replaced(replaced(four, " 1 U=0 N=5", " 2 U=0 N=5"), " 7 F=0 0 500 0 2000 0\n",
                                            " 7 L=1 F=0 0 500 0 2000 0\n 7 L=2 F=0 0 500.00001 0 2000 0\n");
  const std::string strands = " K=2 L=120 M=1 C=5,4000 S=0,270,0,0,0,28500,0,0 I=0\n";
  const std::string bars = " K=2 L=120 M=1 C=5,4000 S=60,0,0,0,29000,0,0,0 I=0\n";
  const std::string round = " K=1 L=120 M=1 C=5,4030 S=60,0,0,0,29000,0,0,0 I=0\n";
  const std::string py_group = example_text("group_py_multipliers.in");
  const std::string pier = example_text("pier.in");
  const std::string sand = example_text("sand_shaft.in");
  const std::string sand_top = " 35 0.09 0.0000723 0 0 0 5 0.3 0.01 600 1 2 1 0 0 0 0 0 0 E=0 -600 B=-600\n";
  const std::string sand_bottom = " 35 0.09 0.0000723 0 0 0 5 0.3 0.01\n";
  // The four piles in kips and feet.
  const std::string four_feet =
      replaced(replaced(four, " 1 U=0 N=5", " 1 U=0 V=1 N=5"), " 7 F=0 0 500 0 2000 0", " 7 F=0 0 500 0 166 0");
  const std::string on_four = four.substr(0, four.find("STRUCT"));
  const std::string cap_and_load = "CAP\n E=4000000 U=0.2 T=100\n 0\nLOAD\n 7 F=0 0 500 0 2000 0\n 0\n";
  const std::string members = " A=1000 J=100000 I=80000 50000 E=4000 G=1700\n";
  // A retaining wall of two soil layers (weights of 0.0001 kips per cubic
  // inch), then the same in kips and feet (172.8 pounds per cubic foot).
  const std::string wall = on_four + "RETAIN\n N=1 H=240 S=100\n" + members +
                           " O=1 L=2\n A=90\n T=120 S=4 P=0,30,20 G=0.0001,0.0001\n T=120 S=2 P=0,34,20 G=0.0001,0.0001\n"
                           " L=1\n" + cap_and_load;
  // Piles of 40 feet in kips and feet.
  const std::string on_four_feet = replaced(replaced(on_four, " 1 U=0 N=5", " 1 U=0 V=1 N=5"), "L=480", "L=40");
  const std::string wall_feet = on_four_feet + "RETAIN\n N=1 H=20 S=8\n" + members +
                                " O=1 L=2\n A=90\n T=10 S=4 P=0,30,20 G=172.8,172.8\n T=10 S=2 P=0,34,20 G=172.8,172.8\n"
                                " L=1\n" + replaced(replaced(cap_and_load, "T=100", "T=8"), " 2000 0", " 166 0");
  const std::string sound = on_four + "SOUND\n N=1 C=3 H=120 S=100\n" + members + " L=0.01\n" + cap_and_load;
  const std::string sound_feet = on_four_feet + "SOUND\n N=1 C=3 H=10 S=8\n" +
                                 members + " L=1440\n" + replaced(replaced(cap_and_load, "T=100", "T=8"), " 2000 0", " 166 0");
  const std::string mast = replaced(on_four, " 1 U=0 N=5", " 2 U=0 N=5") + "MAST\n N=1 C=3 H=120 W=60\n" + members +
                           members + " C=0.1 0.1\n A=0.1 0.1\n" +
                           replaced(cap_and_load, " 7 F=0 0 500 0 2000 0\n", " 7 L=1 F=0 0 500 0 2000 0\n 7 L=2 F=0 0 500 0 0 0\n");
  // In the order of their nodes, the order Save writes them in (which moves
  // the last digits of the pile forces).
  const std::string springs = "SPRINGS\n 2\n 3 S=1000.00001 0 0 0 0 0\n 7 S=1000 1000 0 0 0 0\n:\nLOAD\n";
  const std::string rotational = "SPRINGS\n 2\n 3 S=0 0 0 1000.00001 0 0\n 7 S=0 0 0 1000 1000 0\n:\nLOAD\n";
  const struct {
    const char* what;
    std::string text;
    int form = 0;  // a file in kips and feet saved so (1) or in kips and inches (2)
  } cases[] = {
      {"load cases of 500 and 500.00001", two_cases},
      {"load cases of 500.00001 and 500", replaced(two_cases, "500.00001", "499.99999999")},
      {"a load of 500.0000001 beside a title's 500", replaced(replaced(four, "Four piles under a stiff cap", "Four piles, 500 kips"),
                                                               " 7 F=0 0 500 ", " 7 F=0 0 500.0000001 ")},
      {"moments 2000 and 2000.0001 on two nodes", replaced(four, " 7 F=0 0 500 0 2000 0\n",
                                                              " 7 F=0 0 500 0 2000 0\n 3 F=0 0 0 0 2000.0001 0\n")},
      {"a section's C= of 5.000000001 beside a 5", column_on(" K=2 L=120 M=1 C=5.000000001,4000 S=0,270,0,0,0,28500,0,0 I=0\n W=18 N=1 P=150\n"
                                                         + strands + " W=18 N=1 P=150\n", 2)},
      {"a width of 18.0000001 beside an 18", column_on(bars + " W=18.0000001 N=2\n NG=2 HPI=0\n 0.79 -6 -6 0 N=4 D=2\n 0.79 -6 6 0 N=4 D=2\n"
                                                    + bars + " W=18 N=2\n NG=2 HPI=0\n 0.79 -6 -6 0 N=4 D=2\n 0.79 -6 6 0 N=4 D=2\n", 2)},
      {"bar areas of 0.79 and 0.790000001", column_on(bars + " W=18 N=2\n NG=2 HPI=0\n 0.79 -6 -6 0 N=4 D=2\n 0.790000001 -6 6 0 N=4 D=2\n", 1)},
      {"a layer diameter of 28.00000001 beside a 28", column_on(round + " NL=2 D=36 V=0 TH=0 HPI=0 C=0 T=2\n 0 12 D=28.00000001 A=0.79\n 0 8 D=20 A=0.44\n"
                                                             + round + " NL=1 D=36 V=0 TH=0 HPI=0 C=0 T=2\n 0 12 D=28 A=0.79\n", 2)},
      {"a segment of 10.00000001 in", column_on(strands + " W=18 N=1 P=150\n" + replaced(strands, "L=120", "L=10.00000001") + " W=18 N=1 P=150\n", 2)},
      {"a friction angle of 35.0000001 at a layer's bottom beside 35 at its top", replaced(sand, sand_bottom, " 35.0000001 0.09 0.0000723 0 0 0 5 0.3 0.01\n")},
      {"a friction angle of 34.9999999 at a layer's top beside 35 at its bottom", replaced(sand, sand_top, " 34.9999999" + sand_top.substr(3))},
      {"a subgrade modulus of 0.090000001 beside 0.09", replaced(sand, sand_bottom, " 35 0.090000001 0.0000723 0 0 0 5 0.3 0.01\n")},
      {"a unit weight of 0.00007230000001 beside 0.0000723", replaced(sand, sand_top, " 35 0.09 0.00007230000001" + sand_top.substr(18))},
      {"a layer bottom of -600.00001 beside a 600", replaced(sand, "E=0 -600 B=-600", "E=0 -600.00001 B=-600")},
      {"a water table of -599.99999 beside a 600", replaced(sand, "E=0 -600 B=-600", "E=0 -600 B=-599.99999")},
      {"a tip friction of 30.0000001 beside a 30", replaced(replaced(sand, " 30 0 0 2\n", " 30.0000001 0 0 2\n"), sand_bottom, " 30" + sand_bottom.substr(3))},
      {"a Y spacing of 72.0000001 beside an X spacing of 72", replaced(four, " 72\n 72\n", " 72\n 72.0000001\n")},
      {"an X spacing of 71.99999999 beside a Y spacing of 72", replaced(four, " 72\n 72\n", " 71.99999999\n 72\n")},
      {"a pile head 10.0000001 above the ground beside a 10", replaced(four, " F=0 H=0", " F=10.0000001 H=0")},
      {"a cap elevation of 24.000001 beside 24", replaced(py_group, " F=24 H=1", " E=24.000001 H=1")},
      {"p-y multipliers of 0.4 and 0.400000001", replaced(py_group, " 0.5 0.9\n", " 0.400000001 0.9\n")},
      {"a partial fixity of 0.500000001 beside a 0.5", replaced(py_group, " G=1\n", " G=1 P=0.500000001\n")},
      {"a column spacing of 36.0000001 beside an offset of 36", replaced(pier, " O=36 S=72 H=180", " O=36 S=36.0000001 H=180")},
      {"a column height of 72.000001 beside a spacing of 72", replaced(pier, " O=36 S=72 H=180", " O=36 S=72 H=72.000001")},
      {"a beam's inertias of 90000.001 and 90000.0001", replaced(pier, " I=90000 90000 E=4000 G=1700\n", " I=90000.001 90000.0001 E=4000 G=1700\n")},
      {"a beam's E= of 4000.0001 beside the columns' 4000", replaced(pier, " I=90000 90000 E=4000 G=1700\n", " I=90000 90000 E=4000.0001 G=1700\n")},
      {"a beam's G= of 1700.00001, J= of 120000.001 and A= of 1200.00001",
       replaced(pier, " A=1200 J=120000 I=90000 90000 E=4000 G=1700\n", " A=1200.00001 J=120000.001 I=90000 90000 E=4000 G=1700.00001\n")},
      {"a node's second line of one case adding 0.12345678 to its 300 kips",
       replaced(pier, " 19 24 5 L=2 F=20 0 0 0 0 0\n", " 19 24 5 L=2 F=20 0 0.12345678 0 0 0\n")},
      {"a moment of 1.23456789 added to 1000 on one node and case",
       replaced(pier, " 19 24 5 L=2 F=20 0 0 0 0 0\n", " 19 24 5 L=2 F=20 0 0 0 1.23456789 0\n 19 L=2 F=0 0 0 0 1000 0\n")},
      {"f'c 4.999999999 and 5", column_on(replaced(strands, "C=5,", "C=4.999999999,") + " W=18 N=1 P=150\n" + strands + " W=18 N=1 P=150\n", 2)},
      // The cap line, its cells and the springs.
      {"a cap E= of 4000.0001 beside the pile's 4000", replaced(four, "E=4000000 U=0.2", "E=4000.0001 U=0.2")},
      {"a cap U= of 0.2 beside a torque of 0.200000001", replaced(four, " 7 F=0 0 500 0 2000 0\n", " 7 F=0 0 500 0 2000 0.200000001\n")},
      {"a cap U= of 0.200000001", replaced(four, "U=0.2", "U=0.200000001")},
      {"a cap T= of 24.0000001 beside the pile's D=24", replaced(four, "U=0.2 T=100", "U=0.2 T=24.0000001")},
      {"a cap cell of 30.00000001 in a cap of 30", replaced(four, "U=0.2 T=100\n 0\n", "U=0.2 T=30\n 1 1 T=30.00000001\n 0\n")},
      {"spring stiffnesses of 1000 and 1000.00001 on two nodes", replaced(four, "LOAD\n", springs)},
      {"batters of 0.2 and 0.200000001 on two piles", replaced(four, "STRUCT\n", "BATTER\n 1 X=0.2\n 2 X=0.200000001\n 0\nSTRUCT\n")},
      // The structure's lines after the groups: the wall's, the mast's load
      // factors and the member lines.
      {"wall layers of 120 and 120.000001", replaced(wall, " T=120 S=2", " T=120.000001 S=2")},
      {"a wall friction angle of 30.0000001 beside a 30", replaced(wall, "P=0,34,20", "P=0,30.0000001,20")},
      {"a wall back angle of 89.99999999", replaced(wall, " A=90\n", " A=89.99999999\n")},
      {"a water height of 100.000001 beside the wall's S=100", replaced(wall, " A=90\n", " A=90 H=100.000001 G=0.0000361\n")},
      {"a surcharge of 0.00010000001 beside weights of 0.0001", replaced(replaced(wall, " O=1 L=2", " O=1 S=1 L=2"), " A=90\n", " A=90 Q=0.00010000001\n")},
      {"wall load factors of 1 and 1.00000001", replaced(replaced(wall, " 1 U=0 N=5", " 2 U=0 N=5"), " L=1\n", " L=1 1.00000001\n")},
      {"a sound wall pressure of 0.0100000001", replaced(sound, " L=0.01\n", " L=0.0100000001\n")},
      {"mast factors of 0.1 and 0.100000001", replaced(mast, " A=0.1 0.1\n", " A=0.1 0.100000001\n")},
      {"a member E= of 4000.0001 beside the pile's 4000", replaced(wall, " E=4000 G=1700\n O=1", " E=4000.0001 G=1700\n O=1")},
      // In kips and feet, saved in that form and in kips and inches, whose
      // numbers the file never typed.
      {"a cap T= of 8.333333333 feet", replaced(four_feet, "T=100", "T=8.333333333"), 1},
      {"a cap T= of 8.333333333 feet saved in inches", replaced(four_feet, "T=100", "T=8.333333333"), 2},
      {"a cap cell of 8.000000001 feet in a cap of 8", replaced(four_feet, "T=100\n 0\n", "T=8\n 1 1 T=8.000000001\n 0\n"), 1},
      {"a cap cell of 8.000000001 feet saved in inches", replaced(four_feet, "T=100\n 0\n", "T=8\n 1 1 T=8.000000001\n 0\n"), 2},
      {"rotational springs of 1000 and 1000.00001 per foot", replaced(four_feet, "LOAD\n", rotational), 1},
      {"rotational springs per foot saved in inches", replaced(four_feet, "LOAD\n", rotational), 2},
      {"a wall in feet", wall_feet, 1},
      {"a wall in feet saved in inches", wall_feet, 2},
      {"wall layers of 10 and 10.0000001 feet", replaced(wall_feet, " T=10 S=2", " T=10.0000001 S=2"), 1},
      {"wall weights of 172.8 and 172.80001 pounds per cubic foot", replaced(wall_feet, "G=172.8,172.8\n T=10 S=2", "G=172.8,172.80001\n T=10 S=2"), 1},
      {"a water height of 8.333333333 feet", replaced(wall_feet, " A=90\n", " A=90 H=8.333333333 G=62.4\n"), 1},
      {"a water height of 8.333333333 feet saved in inches", replaced(wall_feet, " A=90\n", " A=90 H=8.333333333 G=62.4\n"), 2},
      {"a surcharge of 100.0000001 pounds per square foot", replaced(replaced(wall_feet, " O=1 L=2", " O=1 S=1 L=2"), " A=90\n", " A=90 Q=100.0000001\n"), 1},
      {"a surcharge of 100.0000001 psf saved in inches", replaced(replaced(wall_feet, " O=1 L=2", " O=1 S=1 L=2"), " A=90\n", " A=90 Q=100.0000001\n"), 2},
      {"a cohesion of 250.0000001 pounds per square foot", replaced(wall_feet, "P=0,34,20", "P=250.0000001,34,20"), 1},
      {"a sound wall pressure of 1440.00001 pounds per square foot", replaced(sound_feet, " L=1440\n", " L=1440.00001\n"), 1},
      {"a sound wall pressure of 1440.00001 psf saved in inches", replaced(sound_feet, " L=1440\n", " L=1440.00001\n"), 2},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    expect_runs_as_saved(root / std::to_string(++number), c.text, c.form);
  }
  fs::remove_all(root);
}

// Files the run takes that Save once changed or could not write: a CAP cell
// line without T= (the cell takes the cap's thickness; Save wrote T= 0.,
// which the run stops on), the piles alone (IFLEX -5 over a SOIL section)
// with a LOAD section of its end alone or of its bare header at the file's
// end (Save wrote a line of no load, which the piles alone stop on), IFLEX
// -5 without a SOIL section (run as IFLEX 2, its LOAD lines applied), and a
// batter steeper than 0.5 given as a run per 12 (Save refused the model).
// Each, in every units option where its values have units, analyses as the
// same file typed as the run takes it where a row gives that, and retrieved
// and saved analyses as the original and saves again byte for byte; the
// saved file gives the line as the original gave it.
TEST(RetrieveSave, FilesSaveOnceChangedAnalyseAsRetrieved) {
  const fs::path root = test_temp_path("retrieve_save_as_given");
  const std::string pier = example_text("pier.in");
  const std::string four = example_text("four_piles_cap.in");
  const std::string cap = "CAP\n E=3600 U=0.2 T=48\n 0\n";
  const auto cells = [&](const std::string& lines) { return replaced(pier, cap, "CAP\n E=3600 U=0.2 T=48\n" + lines + " 0\n"); };
  const std::string sand_alone = replaced(example_text("sand_shaft.in"), " S=1 T=0 0.0 P=1", " S=-5 T=0 0.0 P=1");
  const std::string alone_unloaded = sand_alone.substr(0, sand_alone.find("LOAD\n"));
  const std::string pier_soil = "SOIL\n L=1\n 35 0.09 0.0000723 0 0 0 5 0.3 0.01 600 1 2 1 0 0 0 0 0 0 E=0 -600 B=-600\n"
                                " 35 0.09 0.0000723 0 0 0 5 0.3 0.01\n 30 0 0 2\n";
  const std::string pier_without_soil = replaced(replaced(pier, pier_soil, ""), " S=1 T=0 0.0 P=1", " S=-5 T=2 1e20 P=1");
  const auto battered = [&](const std::string& lines) { return replaced(four, "STRUCT\n", "BATTER\n" + lines + " 0\nSTRUCT\n"); };
  const struct {
    const char* what;
    std::string text;
    std::string typed;          // the same as the run takes it (empty: none)
    const char* saved_line;     // a line of the saved file
    int notices = 0;            // Retrieve's notices
    bool every_units = false;   // also in kN and m, kN and mm, and kips and feet
  } cases[] = {
      {"a cap cell line without T=", cells(" 1 1\n"), cells(" 1 1 T=48\n"), "\n1, 1\n", 0, true},
      {"a cap cell line without T= beside one of T=60", cells(" 1 1\n 2 1 T=60\n"), cells(" 1 1 T=48\n 2 1 T=60\n"),
       "\n1, 1\n", 0, true},
      {"the piles alone, a LOAD section of its end alone", replaced(sand_alone, " 1 F=50 0 200 0 0 0\n 0", " 0"),
       alone_unloaded, "\nLOAD\n: \n"},
      {"the piles alone, the file ending on a bare LOAD header", alone_unloaded + "LOAD\n", alone_unloaded, "\nLOAD\n: \n"},
      {"IFLEX -5 without a SOIL section, its LOAD lines applied", pier_without_soil,
       replaced(pier_without_soil, " S=-5 T=2", " S=2 T=2"), "\n19 L= 1 F="},
      {"a batter X=7 per 12", battered(" 1 X=7\n"), "", " X= 7.", 1},
      {"batters of -12, 6.5, 0.5 and -7.123456789 per 12", battered(" 1 X=-12 Y=6.5\n 2 X=0.5\n 3 Y=-7.123456789\n"), "",
       " Y= -7.123456789", 1},
      {"a corner batter C=9 per 12", battered(" 1 C=9\n"), "", " C= 9.", 1},
  };
  int number = 0;
  for (const auto& c : cases) {
    for (const int option : {0, 1, 2, 3}) {
      if (option > 0 && !c.every_units) continue;
      SCOPED_TRACE(std::string(c.what) + ", U=" + std::to_string(option));
      const fs::path dir = root / std::to_string(++number);
      const std::string text = option == 0 ? c.text : convert_input(c.text, option).text;
      if (!c.typed.empty()) {
        EXPECT_EQ(run_model(dir / "original", text), 0);
        const std::string typed = option == 0 ? c.typed : convert_input(c.typed, option).text;
        EXPECT_EQ(run_model(dir / "typed", typed), 0);
        EXPECT_GT(expect_same_result_files(dir / "typed", dir / "original", text), 0u);
      }
      expect_runs_as_saved(dir, text, option == 3 ? 1 : 0, c.notices);
      const std::string saved = read_file(dir / "gen" / "out.in");
      EXPECT_NE(saved.find(c.saved_line), std::string::npos) << saved;
    }
  }
  fs::remove_all(root);
}

// Values the run takes otherwise than the manual once said, each against
// the same file typed as the run takes it: a units option above 3 is 2 (kN
// and millimetres), a tip spring above 1.0E20 is 1.0E20, a standard pile's
// P= of 0 in kips and feet is 145 ksi. Each analyses as its typed file
// (same status, every result file byte for byte), and retrieved and saved
// analyses as it.
TEST(RetrieveSave, ValuesTheManualOnceMisstatedRunAsTyped) {
  const fs::path root = test_temp_path("retrieve_save_manual");
  const std::string four_mm = convert_input(example_text("four_piles_cap.in"), 2).text;
  const std::string four = example_text("four_piles_cap.in");
  const std::string column_feet = convert_input(example_text("nonlinear_column.in"), 3).text;
  const struct {
    const char* what;
    std::string text;
    std::string typed;
    int form = 0;
  } cases[] = {
      {"U=4", replaced(four_mm, " U=2", " U=4"), four_mm},
      {"U=7", replaced(four_mm, " U=2", " U=7"), four_mm},
      {"TSTIF 2e20", replaced(four, "T=2 1.0E20", "T=2 2e20"), four},
      {"TSTIF 3.4e38", replaced(four, "T=2 1.0E20", "T=2 3.4e38"), four},
      {"a standard pile's P=0 in kips and feet", replaced(column_feet, " W=18 N=1", " W=18 N=1 P=0"),
       replaced(column_feet, " W=18 N=1", " W=18 N=1 P=145"), 1},
      {"a standard pile's P=-5 in kips and feet", replaced(column_feet, " W=18 N=1", " W=18 N=1 P=-5"),
       replaced(column_feet, " W=18 N=1", " W=18 N=1 P=145"), 1},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = root / std::to_string(++number);
    const int typed = run_model(dir / "typed", c.typed);
    const int given = run_model(dir / "original", c.text);
    EXPECT_EQ(given, typed);
    EXPECT_NE(given, 1) << read_file(dir / "original" / "m.out");
    EXPECT_GT(expect_same_result_files(dir / "typed", dir / "original", c.text), 0u);
    const std::string saved = retrieve_and_save(dir / "gen", c.text, 0, c.form == 1);
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(run_model(dir / "saved", saved), given) << saved;
    expect_same_result_files(dir / "original", dir / "saved", saved);
    EXPECT_EQ(retrieve_and_save(dir / "again", saved, 0, c.form == 1), saved);
  }
  fs::remove_all(root);
}

// long_pile_elastic_soil.in's single pile under a pier of `columns`.
std::string pier_on_single_pile(int columns) {
  return replaced(example_text("long_pile_elastic_soil.in"), "STRUCT\n N=0\n",
                  "STRUCT\n N=" + std::to_string(columns) + " C=2 B=1 S=72 H=180\n" + member_group() + member_group() +
                      member_group());
}

// A pier's columns on a group of one pile position, and a pier's or mast's
// cantilever elements, on each side, in every units option: one column, or
// a cantilever of one element or of a taper's, runs, Retrieve takes the
// file and its saved copy runs to the same results; two columns, or a
// cantilever of B='s second value -1, stop the run and Retrieve in the
// run's words. Two columns run where the run builds no pier (a foundation-
// stiffness run, or piles alone under IFLEX -5, Retrieve telling that no
// LOAD section loads them), and on a 2 x 2 group three of whose piles are
// missing, whose cap has a grid to carry them. A cantilever of no length
// runs whatever its elements.
TEST(RetrieveSave, BentCountsStopTheRunAndRetrieveInEveryUnitsOption) {
  const fs::path root = test_temp_path("retrieve_bent_counts");
  const std::string two = pier_on_single_pile(2);
  const std::string pier = example_text("pier.in");
  const std::string bent = " N=2 C=2 B=1 O=36 S=72 H=180";
  const std::string four = replaced(example_text("four_piles_cap.in"), "STRUCT\n N=0\n", "");
  const auto mast = [&four](const std::string& tail, int groups) {
    std::string lines;
    for (int k = 0; k < groups; ++k) lines += member_group();
    return replaced(four, "CAP\n", "MAST\n N=1 C=3 H=120 W=60" + tail + "\n" + lines + " C=0.1\n A=0.2\nCAP\n");
  };
  const char* columns = "MORE THAN ONE COLUMN ON A SINGLE PILE\nNUMBER OF COLUMNS =     2";
  const char* cantilever = "NUMBER OF ELEMENTS PER CANTILEVER MUST BE 1 OR MORE";
  const struct {
    const char* what;
    std::string kips;
    const char* words;  // the stop, as Retrieve's box gives it after the section; nullptr: none
    int notices;
    int last_option = 3;  // a mast's file is in kips and inches alone
  } cases[] = {
      {"one column on a single pile", pier_on_single_pile(1), nullptr, 0},
      {"two columns on a single pile", two, columns, 0},
      {"two columns on a single pile in a foundation-stiffness run", replaced(two, " 1 U=0 N=51", " 1 U=0 N=51 S=1"),
       nullptr, 0},
      {"two columns over a single pile analysed alone",
       replaced(replaced(replaced(two, " 1 U=0 N=51", " 0 U=0 N=51"), " S=1 T=1 0.0", " S=-5 T=1 0.0"),
                "LOAD\n 1 F=10 0 0 0 0 0\n 0\n", ""),
       nullptr, 1},
      {"two columns on a 2 x 2 group of one pile",
       replaced(replaced(two, " 1 1\nSOIL", " 2 2\n 72\n 72\nMISSING\n 3\n 1 2\n 2 1\n 2 2\nSOIL"), "STRUCT\n",
                "CAP\n E=3600 U=0.2 T=48\n 0\nSTRUCT\n"),
       nullptr, 0},
      {"a pier's cantilevers of one element", replaced(pier, bent, " N=2 C=2 B=1 1 O=36 S=72 H=180 W=24"), nullptr, 0},
      {"a pier's cantilevers of -1 elements", replaced(pier, bent, " N=2 C=2 B=1 -1 O=36 S=72 H=180 W=24"),
       cantilever, 0},
      {"a pier's cantilevers of -1 elements and no length", replaced(pier, bent, " N=2 C=2 B=1 -1 O=36 S=72 H=180"),
       nullptr, 0},
      {"a pier's tapered cantilevers of -1 elements",
       replaced(replaced(pier, bent, " N=2 C=2 B=1 -1 O=36 S=72 H=180 W=24 T=0 2"), "CAP\n",
                member_group() + member_group() + "CAP\n"),
       nullptr, 0},
      {"a mast's arm of two elements", mast(" B=0 2", 2), nullptr, 0, 0},
      {"a mast's arm of -1 elements", mast(" B=0 -1", 2), cantilever, 0, 0},
      {"a mast's tapered arm of -1 elements", mast(" B=0 -1 T=0 3", 3), nullptr, 0, 0},
  };
  int number = 0;
  for (const auto& c : cases) {
    for (int option = 0; option <= c.last_option; ++option) {
      SCOPED_TRACE(std::string(c.what) + ", units " + std::to_string(option));
      const std::string text = option == 0 ? c.kips : convert_input(c.kips, option).text;
      const fs::path dir = root / std::to_string(++number);
      const int status = run_model(dir / "original", text);
      const std::string report = read_file(dir / "original" / "m.out");
      const auto retrieved = pre_model::testing::retrieve_text(text);
      const std::string said = retrieved->outcome.failure.first + "\n" + retrieved->outcome.failure.second;
      if (c.words != nullptr) {
        EXPECT_EQ(status, 1) << text;
        std::string lines(c.words);
        for (std::size_t at = lines.find('\n'); at != std::string::npos; at = lines.find('\n', at + 2))
          lines.replace(at, 1, "\n ");
        EXPECT_NE(report.find(" *** ERROR - " + lines + "\n"), std::string::npos) << report;
        EXPECT_FALSE(retrieved->outcome.ok) << text;
        EXPECT_NE(said.find(std::string(": ") + c.words), std::string::npos) << said;
        continue;
      }
      EXPECT_EQ(status, 0) << report;
      EXPECT_TRUE(retrieved->outcome.ok) << said;
      const std::string saved = retrieve_and_save(dir / "gen", text, c.notices, option == 3);
      EXPECT_FALSE(saved.empty()) << "nothing saved";
      if (saved.empty()) continue;
      EXPECT_EQ(run_model(dir / "saved", saved), status) << saved;
      EXPECT_GT(expect_same_result_files(dir / "original", dir / "saved", saved), 0u) << saved;
    }
  }
  fs::remove_all(root);
}

// A count past the model's own limits (26 pile segments, 50 rows each way,
// 20 soil layers, 20 extra sets, 10 structure groups) whose lines the file
// gives: the run reads the file through, and Retrieve refuses it in the
// model's words, as the model holds no more. At each limit the file is
// retrieved, and saved it runs as the original. (The same counts over
// fewer lines are rows of AValueTheEngineStopsOnIsRefusedByRetrieve.)
TEST(RetrieveSave, ACountPastTheModelsLimitIsRefusedInItsWordsWhereTheRunReadsTheFileThrough) {
  const fs::path root = test_temp_path("retrieve_count_limits");
  const struct {
    const char* what;
    std::string text;
    const char* retrieve;  // Retrieve's words; nullptr: retrieved
  } cases[] = {
      {"26 pile segments", pile_segments("26", 26, "20"), nullptr},
      {"27 pile segments", pile_segments("27", 27, "20"), "PILE: NSEG 27\nis outside 1 to 26 - nothing retrieved"},
      {"a grid of 50 x 2", pile_grid("50", "2"), nullptr},
      {"a grid of 51 x 2", pile_grid("51", "2"), "PILE: NPX 51\nis outside 1 to 50 - nothing retrieved"},
      {"a grid of 2 x 51", pile_grid("2", "51"), "PILE: NPY 51\nis outside 1 to 50 - nothing retrieved"},
      {"20 soil layers", soil_layers(20, 20), nullptr},
      {"21 soil layers", soil_layers(21, 21), "SOIL: number of layers 21\nis outside 0 to 20 - nothing retrieved"},
      {"6 extra sets, 10 groups", extra_sets("6", 6), nullptr},
      {"7 extra sets, 11 groups", extra_sets("7", 7),
       "STRUCTURE: structure property groups 11\nis outside 1 to 10 - nothing retrieved"},
      {"21 extra sets", extra_sets("21", 21),
       "STRUCTURE: extra member property sets 21\nis outside 0 to 20 - nothing retrieved"},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = root / std::to_string(++number);
    const auto retrieved = pre_model::testing::retrieve_text(c.text);
    if (c.retrieve == nullptr) {
      ASSERT_TRUE(retrieved->outcome.ok) << retrieved->outcome.failure.first << "\n" << retrieved->outcome.failure.second;
      expect_runs_as_saved(dir, c.text);
      continue;
    }
    EXPECT_EQ(run_model(dir / "original", c.text), 0) << read_file(dir / "original" / "m.out");
    ASSERT_FALSE(retrieved->outcome.ok);
    EXPECT_EQ(retrieved->outcome.failure.first + "\n" + retrieved->outcome.failure.second, c.retrieve);
  }
  fs::remove_all(root);
}

// A bent the run refuses (columns of no height, two columns at no spacing,
// a cantilever or a mast's arm of -1 elements, a wall's or sound wall's
// stem of no height), each structure kind in every units option it is
// written in: with soil option 0 the run and Retrieve stop on it in the
// same words; with the piles analysed alone (IFLEX -5 over a SOIL section,
// no load cases) the run builds no structure and runs, so Retrieve takes
// the file, and its saved copy runs to the same results and saves again
// byte for byte.
TEST(RetrieveSave, ABentTheRunRefusesIsTakenWhereThePilesAreAnalysedAlone) {
  const fs::path root = test_temp_path("retrieve_bent_piles_alone");
  const std::string pier = example_text("pier.in");
  const std::string bent = " N=2 C=2 B=1 O=36 S=72 H=180";
  // The pier's piles, soil and cap, the cases loading a cap node.
  std::string piles = pier.substr(0, pier.find("STRUCT\n")) + pier.substr(pier.find("CAP\n"));
  piles = replaced(piles, " 19 24 5 L=1 2 F=0 0 300 0 0 0\n 19 24 5 L=2 F=20 0 0 0 0 0\n",
                   " 1 L=1 2 F=0 0 300 0 0 0\n 1 L=2 F=20 0 0 0 0 0\n");
  const auto before_cap = [&piles](const std::string& structure) {
    return replaced(piles, "CAP\n", structure + "CAP\n");
  };
  const std::string group = member_group("1000", "4000");
  const std::string wall_soil =
      " O=1 L=2\n A=90\n T=120 S=4 P=0,30,20 G=0.0001,0.0001\n T=120 S=2 P=0,34,20 G=0.0001,0.0001\n L=1\n";
  const char* height = "HEIGHT of Columns MUST be GREATER THAN 0.0";
  const char* cantilever = "NUMBER OF ELEMENTS PER CANTILEVER MUST BE 1 OR MORE";
  const struct {
    const char* what;
    std::string kips;  // under soil option 0, with its load cases
    const char* words;
    int last_option = 3;  // a wall's or mast's file is in kips and inches alone
  } cases[] = {
      {"a pier's columns of no height", replaced(pier, bent, " N=2 C=2 B=1 O=36 S=72 H=0"), height},
      {"a pier's two columns at no spacing", replaced(pier, bent, " N=2 C=2 B=1 O=36 S=0 H=180"),
       "SPACING between columns MUST BE GREATER than 0.0"},
      {"a pier's cantilevers of -1 elements", replaced(pier, bent, " N=2 C=2 B=1 -1 O=36 S=72 H=180 W=24"),
       cantilever},
      {"a retaining wall of no height", before_cap("RETAIN\n N=1 H=0 S=100\n" + group + wall_soil), height, 0},
      {"a sound wall of no height", before_cap("SOUND\n N=1 C=3 H=0 S=100\n" + group + " L=1\n"), height, 0},
      {"a mast of no height", before_cap("MAST\n N=1 C=3 H=0 W=60 B=0 2\n" + group + group + " C=0.1\n A=0.2\n"),
       height, 0},
      {"a mast's arm of -1 elements",
       before_cap("MAST\n N=1 C=3 H=120 W=60 B=0 -1\n" + group + group + " C=0.1\n A=0.2\n"), cantilever, 0},
  };
  int number = 0;
  for (const auto& c : cases) {
    std::string alone = replaced(replaced(c.kips, " 2 U=0 N=17", " 0 U=0 N=17"), " S=1 T=0 0.0", " S=-5 T=0 0.0");
    alone.erase(alone.find("LOAD\n"));
    for (int option = 0; option <= c.last_option; ++option) {
      SCOPED_TRACE(std::string(c.what) + ", units " + std::to_string(option));
      const std::string built = option == 0 ? c.kips : convert_input(c.kips, option).text;
      const std::string text = option == 0 ? alone : convert_input(alone, option).text;
      const fs::path dir = root / std::to_string(++number);
      EXPECT_EQ(run_model(dir / "built", built), 1) << built;
      EXPECT_NE(read_file(dir / "built" / "m.out").find(c.words), std::string::npos) << read_file(dir / "built" / "m.out");
      const auto refused = pre_model::testing::retrieve_text(built);
      EXPECT_FALSE(refused->outcome.ok) << built;
      EXPECT_NE(refused->outcome.failure.first.find(c.words), std::string::npos) << refused->outcome.failure.first;

      EXPECT_EQ(run_model(dir / "original", text), 0) << read_file(dir / "original" / "m.out");
      const auto retrieved = pre_model::testing::retrieve_text(text);
      ASSERT_TRUE(retrieved->outcome.ok) << retrieved->outcome.failure.first << "\n" << retrieved->outcome.failure.second;
      // Retrieve tells that no LOAD section loads the piles.
      const std::string saved = retrieve_and_save(dir / "gen", text, 1, option == 3);
      ASSERT_FALSE(saved.empty()) << "nothing saved";
      EXPECT_EQ(run_model(dir / "saved", saved), 0) << saved;
      EXPECT_GT(expect_same_result_files(dir / "original", dir / "saved", saved), 0u) << saved;
      EXPECT_EQ(retrieve_and_save(dir / "again", saved, 1, option == 3), saved);
    }
  }
  fs::remove_all(root);
}

// A 2 x 2 group in sand of one load case, analysed alone (IFLEX -5): the
// sections before the structure's.
std::string piles_alone_in_sand() {
  return "PROBLEM\n piles under a structure\n x\n:\nCONTROL\n 1 U=0 N=9\n S=-5 T=0 0.0 P=1\n I=60 T=0.01\n"
         "PILE\n G=1\n K=1 L=480 E=4000 I=16286 J=32572 G=1700 A=452 D=24\n F=0 H=1\n 2 2\n 72\n 72\n"
         "SOIL\n L=1\n 35 0.09 0.0000723 0 0 0 5 0.3 0.01 600 1 2 1 0 0 0 0 0 0 E=0 -600 B=-600\n"
         " 35 0.09 0.0000723 0 0 0 5 0.3 0.01\n 30 0 0 2\n";
}

// One rule over the 2 x 2 group in sand: `sections` after the SOIL
// section, kips and inches, holding a value outside its domain.
struct RuleCase {
  const char* what;
  std::string sections;
  const char* words;    // where the run builds the structure: its stop (none: a warning)
  int last_option = 0;  // the units options it is converted into
};

// Where the run builds the structure and the cap and reads the springs
// (soil option 1) it stops on the rule's value and Retrieve refuses the file
// in the same words (or both go on with a warning, which Retrieve tells);
// where it analyses the piles alone (IFLEX -5) it reads none of those
// lines and completes, so Retrieve takes the file without a word, its saved
// copy runs to the same result files byte for byte and saves again the same.
void expect_rule_only_where_built(const RuleCase& c, const fs::path& dir) {
  for (int option = 0; option <= c.last_option; ++option) {
    SCOPED_TRACE(std::string(c.what) + ", units " + std::to_string(option));
    const std::string kips = piles_alone_in_sand() + c.sections;
    const std::string alone = option == 0 ? kips : convert_input(kips, option).text;
    const std::string built = replaced(alone, " S=-5 T=0 ", " S=1 T=0 ");
    const fs::path at = dir / std::to_string(option);
    if (c.words == nullptr) {
      EXPECT_EQ(run_model(at / "built", built), 0) << read_file(at / "built" / "m.out");
      EXPECT_NE(read_file(at / "built" / "m.out").find("Warning"), std::string::npos);
      const auto told = pre_model::testing::retrieve_text(built);
      EXPECT_TRUE(told->outcome.ok) << told->outcome.failure.first;
      EXPECT_EQ(told->notices.boxes.size(), 1u);
    } else {
      EXPECT_EQ(run_model(at / "built", built), 1) << built;
      EXPECT_NE(read_file(at / "built" / "m.out").find(c.words), std::string::npos)
          << read_file(at / "built" / "m.out");
      const auto refused = pre_model::testing::retrieve_text(built);
      EXPECT_FALSE(refused->outcome.ok) << built;
      EXPECT_NE((refused->outcome.failure.first + "\n" + refused->outcome.failure.second).find(c.words),
                std::string::npos)
          << refused->outcome.failure.first << "\n" << refused->outcome.failure.second;
    }

    EXPECT_EQ(run_model(at / "original", alone), 0) << read_file(at / "original" / "m.out");
    const auto retrieved = pre_model::testing::retrieve_text(alone);
    ASSERT_TRUE(retrieved->outcome.ok) << retrieved->outcome.failure.first << "\n" << retrieved->outcome.failure.second;
    EXPECT_TRUE(retrieved->notices.boxes.empty()) << retrieved->notices.boxes.front();
    const std::string saved = retrieve_and_save(at / "gen", alone, 0, option == 3);
    ASSERT_FALSE(saved.empty()) << "nothing saved";
    EXPECT_EQ(run_model(at / "saved", saved), 0) << saved;
    EXPECT_GT(expect_same_result_files(at / "original", at / "saved", saved), 0u) << saved;
    EXPECT_EQ(retrieve_and_save(at / "again", saved, 0, option == 3), saved);
  }
}

// Each structure rule on a structure of each kind, one value outside its
// domain, the run's and Retrieve's alike only where the run builds the
// structure (above). Member groups the run never reads where it analyses
// the piles alone (left out, of no first I, or cross sections under J=7)
// are saved as read there, where Save stopped for want of linear
// properties.
TEST(RetrieveSave, EveryStructureRuleHoldsOnlyWhereTheRunBuildsTheStructure) {
  const fs::path root = test_temp_path("retrieve_structure_piles_alone");
  const std::string piles = piles_alone_in_sand();
  const std::string tail = "CAP\n E=3600 U=0.2 T=48\n 0\nLOAD\n 0\n";
  const std::string group = member_group();
  const auto pier = [&group](const std::string& line, const std::string& groups = "") {
    return "STRUCT\n" + line + "\n" + (groups.empty() ? group + group + group : groups);
  };
  const std::string bent = " N=2 C=2 B=1 O=0 S=72 H=180";
  const auto sound = [](const std::string& line, const std::string& pressures = " L=0.0002,") {
    return "SOUND\n" + line + "\n I=8000 8000 J=16000 A=576 E=3600 G=1500\n" + pressures + "\n";
  };
  const auto retain = [&group](const std::string& line, const std::string& control, const std::string& geometry,
                               const std::string& first_layer) {
    return "RETAIN\n" + line + "\n" + group + control + "\n" + geometry + "\n" + first_layer +
           "\n T=120 S=2 P=0,34,20 G=0.0001,0.0001\n L=1\n";
  };
  const std::string wall = " N=1 H=240 S=100";
  const std::string layer = " T=120 S=4 P=0,30,20 G=0.0001,0.0001";
  const auto mast = [&group](const std::string& line, const std::string& arm_loads = " A=0.2") {
    return "MAST\n" + line + "\n" + group + group + " C=0.1\n" + arm_loads + "\n";
  };
  const auto sections = [](const std::string& k) { return member_section_group(k); };
  const std::string no_bars = " K=2 M=1 C=4,3600 S=60,0,0,0,29000,0,0,0 I=0\n W=36 N=2\n NG=0 HPI=0\n";
  // A 36 x 48 beam of elastic user curves (concrete then mild steel) and
  // two bar groups; `strains` the concrete's, `steel` the steel's points.
  const auto curves = [](const std::string& strains = " -0.004 0 0.004\n",
                         const std::string& steel = " S1=3,-29,0,29\n") {
    return " K=2 M=2 S=1,0,0,0 I=9\n NC=3,-14.4,0,14.4\n" + strains + steel +
           " -0.001 0 0.001 Y=0.001\n W=36 D=48 N=2\n NG=2 HPI=0\n 1.0 21 15 0 N=2 D=3\n 1.0 -21 15 0 N=2 D=3\n";
  };
  const std::string no_i = " J=2000 A=100 E=4000 G=1600\n";
  const std::string wall_soil = " O=1 L=2\n A=90\n" + layer + "\n T=120 S=2 P=0,34,20 G=0.0001,0.0001\n L=1\n";
  const std::string rectangle = " K=2 M=1 C=4,3600 S=60,0,0,0,29000,0,0,0 I=0\n W=36 D=48 V=0 N=2\n NG=2 HPI=0\n"
                                " 1.0 21 15 0 N=2 D=1\n 1.0 -21 15 0 N=2 D=1\n";
  const struct {
    const char* what;
    std::string structure;
    const char* words;  // where the run builds the structure: its stop
    int last_option = 0;
  } cases[] = {
      {"a sound wall of width S=0 under wind pressure", sound(" H=192 A=0,0 S=0 J=1 T=0 C=4"), "WALL WIDTH S ="},
      {"a retaining wall of width S=0", retain(" N=1 H=240 S=0", " O=1 L=2", " A=90", layer), "WALL WIDTH S ="},
      {"a pier's column nodes C=-1", pier(" N=2 C=-1 B=1 O=0 S=72 H=180"), "STRUCTURE COUNT C=        -1"},
      {"a pier of N=-1 columns", pier(" N=-1 C=2 B=1 O=0 S=72 H=180"), "STRUCTURE COUNT N=        -1"},
      {"a pier's taper steps T=-3", pier(bent + " T=-3"), "STRUCTURE COUNT T=        -3"},
      {"a pier's extra members A=-1 0", pier(bent + " A=-1 0"), "STRUCTURE COUNT A=        -1"},
      {"bearing pads spaced 0 (P=3,0,10)", pier(bent + " P=3,0,10"), "BETWEEN BEARING PADS"},
      {"bearing pads one by one, the second 0 apart (V=3 0 10 0)", pier(bent + " V=3 0 10 0"),
       "BETWEEN BEARING PADS"},
      {"a count of -2 bearing pads (P=-2,10,10)", pier(bent + " P=-2,10,10"), "STRUCTURE COUNT P=        -2"},
      {"cantilevers of length W=-5", pier(bent + " W=-5"), "LENGTH OF CANTILEVERS W="},
      {"a pier's material option J=5", pier(bent + " J=5"), "PIER MATERIAL OPTION J="},
      {"a pier's member group of E=-1", pier(bent, group + member_group("1000", "-1") + group),
       "MEMBER PROPERTY SET   2 : E ="},
      {"RETAIN O=0", retain(wall, " O=0 L=2", " A=90", layer), "SOIL PRESSURE CONTROL (O=)"},
      {"RETAIN S=5 (surcharge option)", retain(wall, " O=1 S=5 L=2", " A=90", layer), "SURCHARGE CONTROL (S=)"},
      {"RETAIN L=0 (no wall soil layer)", "RETAIN\n" + wall + "\n" + group + " O=1 L=0\n A=90\n L=1\n",
       "NUMBER OF SOIL LAYERS BEHIND RETAINING WALL"},
      {"RETAIN A=0 (back angle)", retain(wall, " O=1 L=2", " A=0", layer), "A= of the retaining wall"},
      {"a wall soil layer of T=0", retain(wall, " O=1 L=2", " A=90", " T=0 S=4 P=0,30,20 G=0.0001,0.0001"),
       "THICKNESS OF SOIL LAYER  1 BEHIND RETAINING WALL"},
      {"a mast of W=0 with an arm load", mast(" N=1 C=3 H=120 W=0 B=0 2"), "MAST ARM LOAD A= IS GIVEN"},
      {"a mast's arm of W=-5", mast(" N=1 C=3 H=120 W=-5 B=0 2"), "LENGTH OF CANTILEVERS W="},
      {"a wall soil layer's friction angle of 95",
       retain(wall, " O=1 L=2", " A=90", " T=120 S=4 P=0,95,20 G=0.0001,0.0001"),
       "FRICTION ANGLE (P= VALUE 2) OF SOIL LAYER  1 BEHIND RETAINING WALL"},
      {"an earth pressure coefficient undefined (A=150 S=30, active)",
       retain(wall, " O=2 L=2", " A=150 S=30", layer), "EARTH PRESSURE COEFFICIENT UNDEFINED FOR SOIL LAYER  2"},
      {"an extra member on node 0", pier(bent + " A=1 0", group + group + group + " 0 5 M=2\n"),
       "Extra member BAD! - connected to nodes           0           5"},
      {"a pier's third member group left out", pier(bent, group + group),
       "THE SECTION HEADER CAP STANDS WHERE A LINE OF THE GROUP IS EXPECTED"},
      // Member cross sections (J=2 and J=3): a shape, a bar-group count and
      // a curve the run stops on where it builds the structure.
      {"a member section of K=4 in group 2 (J=2), its other lines left",
       pier(bent + " J=2", sections("2") + sections("4") + sections("2")), "THE VALUE FOR KTYPE MUST BE 1 2 OR 3"},
      {"a member section of K=0 in group 1 (J=3)", pier(bent + " J=3", sections("0") + sections("2") + sections("2")),
       "THE VALUE FOR KTYPE MUST BE 1 2 OR 3"},
      {"a member section of NG=0 bar groups in group 2 (J=2)",
       pier(bent + " J=2", sections("2") + no_bars + sections("2")), "INPUT VALUE FOR NGRPS SHOULD BE POSITVE"},
      {"a member section of NG=0 bar groups in group 3 (J=3)",
       pier(bent + " J=3", sections("2") + sections("2") + no_bars), "INPUT VALUE FOR NGRPS SHOULD BE POSITVE"},
      {"member concrete strains out of order in group 1 (J=2)",
       pier(bent + " J=2", curves(" 0 -0.004 0.004\n", " S1=3,-29,0,29\n") + curves() + curves()),
       "ERROR IN ORDER OF CONCRETE STRAIN VALUES"},
      {"a member steel curve of 1 point in group 2 (J=3)",
       pier(bent + " J=3", curves() + curves(" -0.004 0 0.004\n", " S1=1,29\n") + curves()),
       "# OF STEEL STRESS-STRAIN POINTS MUST BE BETWEEN 2 AND 15"},
      // Member groups without linear properties: the run reads the line
      // after the structure line (or the next section's) as the group.
      {"a sound wall's group left out", "SOUND\n N=1 C=3 H=192 S=100\n L=0.0002,\n",
       "MEMBER PROPERTY SET   1 : A =  0.0000E+00"},
      {"a sound wall's group of no I", "SOUND\n N=1 C=3 H=192 S=100\n" + no_i + " L=0.0002,\n",
       "MEMBER PROPERTY SET   1 : I (first value) =  0.0000E+00"},
      {"a retaining wall's group left out", "RETAIN\n N=1 H=240 S=100\n" + wall_soil,
       "OF THE RETAINING WALL (STRUCTURE LINE) DIFFERS FROM ITS SOIL LAYERS' THICKNESSES"},
      {"a retaining wall's group of no I", "RETAIN\n N=1 H=240 S=100\n" + no_i + wall_soil,
       "MEMBER PROPERTY SET   1 : I (first value) =  0.0000E+00"},
      {"a mast's groups left out", "MAST\n N=1 C=3 H=120 W=60 B=0 2\n C=0.1\n A=0.2\n",
       "MEMBER PROPERTY SET   1 : A =  0.0000E+00"},
      {"a mast's groups of no I", "MAST\n N=1 C=3 H=120 W=60 B=0 2\n" + no_i + no_i + " C=0.1\n A=0.2\n",
       "MEMBER PROPERTY SET   1 : I (first value) =  0.0000E+00"},
      {"a pier's three groups left out", "STRUCT\n" + bent + "\n",
       "MEMBER PROPERTY GROUP   1 : THE SECTION HEADER CAP STANDS", 3},
      {"a pier's groups of no I", pier(bent, no_i + no_i + no_i), "MEMBER PROPERTY SET   1 : I (first value) =", 3},
      {"a pier's J=7 over cross sections", pier(bent + " J=7", rectangle + rectangle + rectangle),
       "PIER MATERIAL OPTION J=     7 MUST BE 1, 2 OR 3"},
      {"a mast's J=7 over cross sections",
       "MAST\n N=1 C=3 H=120 W=60 B=0 2 J=7\n" + rectangle + rectangle + " C=0.1\n A=0.2\n",
       "PIER MATERIAL OPTION J=     7 MUST BE 1, 2 OR 3"},
      {"a sound wall's J=7 over a cross section", "SOUND\n N=1 C=3 H=192 S=100 J=7\n" + rectangle + " L=0.0002,\n",
       "PIER MATERIAL OPTION J=     7 MUST BE 1, 2 OR 3"},
      {"a retaining wall's J=7 over a cross section", "RETAIN\n N=1 H=240 S=100 J=7\n" + rectangle + wall_soil,
       "PIER MATERIAL OPTION J=     7 MUST BE 1, 2 OR 3"},
  };
  int number = 0;
  for (const auto& c : cases)
    expect_rule_only_where_built({c.what, c.structure + tail, c.words, c.last_option},
                                 root / std::to_string(++number));
  fs::remove_all(root);
}

// Each rule of the CAP and REMOVE sections under no structure (those of a
// value of some unit in every units option), the run's and Retrieve's alike
// only where the run builds the cap (above): the piles analysed alone build
// none.
TEST(RetrieveSave, EveryCapRuleHoldsOnlyWhereTheRunBuildsTheCap) {
  const fs::path root = test_temp_path("retrieve_cap_piles_alone");
  const auto cap = [](const std::string& line, const std::string& cells = " 0\n") {
    return "CAP\n" + line + "\n" + cells + "LOAD\n 0\n";
  };
  const RuleCase cases[] = {
      {"a cap of E=-1", cap(" E=-1 U=0.2 T=48"), "PILE CAP MODULUS OF ELASTICITY E =", 3},
      {"a cap of T=0", cap(" E=3600 U=0.2 T=0"), "PILE CAP THICKNESS T =  0.0000E+00", 3},
      {"a cap of U=0.5", cap(" E=3600 U=0.5 T=48"), "PILE CAP POISSONS RATIO U =  0.5000"},
      {"a cap of U=-1", cap(" E=3600 U=-1 T=48"), "PILE CAP POISSONS RATIO U =  -1.000"},
      {"a cap of G=-1", cap(" E=3600 U=0.2 T=48 G=-1"), "PILE CAP SHEAR MODULUS G =", 3},
      {"a cap of R=2", cap(" E=3600 U=0.2 T=48 R=2"), "CAP R=   2.000     MUST BE ABOVE 0.0 AND AT MOST 1.0"},
      {"a cap cell of T=0", cap(" E=3600 U=0.2 T=48", " 1 1 T=0\n 0\n"),
       "PILE CAP CELL    1    1 THICKNESS T =  0.0000E+00", 3},
      {"a cap cell of T=-3", cap(" E=3600 U=0.2 T=48", " 1 1 T=-3\n 0\n"), "PILE CAP CELL    1    1 THICKNESS T =", 3},
      // The run judges the cap's material before its cells.
      {"a cap of E=-1 and T=0 with a cell of T=0", cap(" E=-1 U=0.2 T=0", " 1 1 T=0\n 0\n"),
       "PILE CAP MODULUS OF ELASTICITY E =", 3},
      {"a cap cell outside the grid", cap(" E=3600 U=0.2 T=48", " 3 3 T=10\n 0\n"), nullptr, 3},
      {"a CAP section the file ends in", "LOAD\n 0\nCAP\n E=3600 U=0.2 T=48\n", "The input file ends inside"},
      {"a REMOVE cell outside the grid", "CAP\n E=3600 U=0.2 T=48\n 0\nREMOVE\n 3 3\n 0\nLOAD\n 0\n", nullptr},
  };
  int number = 0;
  for (const RuleCase& c : cases) expect_rule_only_where_built(c, root / std::to_string(++number));
  fs::remove_all(root);
}

// Each rule of the SPRINGS section under a cap, in every units option where
// the springs are given six stiffnesses, the run's and Retrieve's alike
// only where the run reads the section (above): the piles analysed alone
// read none, and a spring on a node past the model's is saved as given.
TEST(RetrieveSave, EverySpringsRuleHoldsOnlyWhereTheRunReadsTheSprings) {
  const fs::path root = test_temp_path("retrieve_springs_piles_alone");
  const std::string cap = "CAP\n E=3600 U=0.2 T=48\n 0\n";
  const auto springs = [&cap](const std::string& lines) { return cap + "SPRINGS\n" + lines + "LOAD\n 0\n"; };
  const RuleCase cases[] = {
      {"a spring on node 999", springs(" 1\n 999 S=10 10 10 10 10 10\n"),
       "Spring attached to node greater than total nodes", 3},
      {"a spring of negative stiffness", springs(" 1\n 1 S=-10 10 10 10 10 10\n"), "Spring at node     1 : stiffness X =",
       3},
      {"a spring of A=-5", springs(" 1\n 1 A=-5\n"), "Spring at node     1 : stiffness X = -0.5000E+01"},
      {"a spring on a negative node", springs(" 1\n -3 S=10 10 10 10 10 10\n"), "Spring attached to a negative node number",
       3},
      {"a count of -1 springs", springs(" -1\n"), "The SPRING header gives      -1 springs"},
      {"a spring on node 0 before the count", springs(" 2\n 1 S=10 10 10 10 10 10\n 0\n"),
       "Spring     2 of the     2 the SPRING header gives is attached to node 0", 3},
      // The run judges each spring's node, then its stiffness, in turn.
      {"a SPRINGS section the file ends in, node 999 before a negative stiffness",
       cap + "LOAD\n 0\nSPRINGS\n 3\n 999 S=10 10 10 10 10 10\n 2 S=-10 0 0 0 0 0\n",
       "Spring attached to node greater than total nodes", 3},
  };
  int number = 0;
  for (const RuleCase& c : cases) expect_rule_only_where_built(c, root / std::to_string(++number));
  fs::remove_all(root);
}

// A mast's arm, like a pier's cantilevers, is built where its length W= is
// above 0 over a cap beam (B= first value not negative): with B below 0 the
// run builds none, whatever W is, and stops on an arm load in words that
// give W as 0; Retrieve judges the arm by the same rule and refuses such a
// file in the same lines, where it judged W alone. Each line the run takes
// is saved with W as typed (where Save wrote W= 0 for a mast or pier of B
// below 0), and its saved copy runs to the same result files and saves
// again the same; with the piles analysed alone (IFLEX -5) every line is
// taken. A pier's tapered cantilevers of B below 0 were saved with W= 0
// and without their taper's groups, and the saved copy ran otherwise.
TEST(RetrieveSave, AnArmIsJudgedAsTheRunBuildsItAndItsLengthSavedAsTyped) {
  const fs::path root = test_temp_path("retrieve_mast_arm");
  const std::string group = member_group();
  const std::string tail = "CAP\n E=3600 U=0.2 T=48\n 0\nLOAD\n 0\n";
  const std::string loaded = "CAP\n E=3600 U=0.2 T=48\n 0\nLOAD\n 1 L=1 F=10 0 100 0 0 0\n 0\n";
  const auto mast = [&group](const std::string& line, const std::string& arm_load, int groups = 2) {
    std::string text = "MAST\n" + line + "\n";
    for (int k = 0; k < groups; ++k) text += group;
    return text + " C=0.1\n" + arm_load + "\n";
  };
  const std::string bent = " N=2 C=2 B=-1 O=0 S=72 H=180 W=24";
  const char* no_arm = "MAST ARM LOAD A= IS GIVEN BUT THE MAST HAS NO ARM";
  const char* w_zero = "Cantilever length W =  0.0000E+00 MUST BE GREATER THAN 0.0 to carry it";
  const struct {
    const char* what;
    std::string structure;
    bool stops;      // where the run builds the structure
    const char* w;   // the structure line's W= as saved
    std::string after;
  } cases[] = {
      {"B=-5 2, an arm load", mast(" N=1 C=3 H=120 W=60 B=-5 2", " A=0.2"), true, "W= 60.", tail},
      {"B=-5 2, no arm load", mast(" N=1 C=3 H=120 W=60 B=-5 2", " A=0"), false, "W= 60.", tail},
      {"B=-1 0, an arm load", mast(" N=1 C=3 H=120 W=60 B=-1 0", " A=0.2"), true, "W= 60.", tail},
      {"B=-1 0, no arm load", mast(" N=1 C=3 H=120 W=60 B=-1 0", " A=0"), false, "W= 60.", tail},
      {"B=0 2, an arm load", mast(" N=1 C=3 H=120 W=60 B=0 2", " A=0.2"), false, "W= 60.", tail},
      {"B=0 2, no arm load", mast(" N=1 C=3 H=120 W=60 B=0 2", " A=0"), false, "W= 60.", tail},
      {"B=3 2, an arm load", mast(" N=1 C=3 H=120 W=60 B=3 2", " A=0.2"), false, "W= 60.", tail},
      {"B=3 2, no arm load", mast(" N=1 C=3 H=120 W=60 B=3 2", " A=0"), false, "W= 60.", tail},
      {"no B, an arm load", mast(" N=1 C=3 H=120 W=60", " A=0.2"), false, "W= 60.", tail},
      {"W=0 B=0 2, an arm load", mast(" N=1 C=3 H=120 W=0 B=0 2", " A=0.2"), true, "W= 0.", tail},
      {"W=0 B=0 2, no arm load", mast(" N=1 C=3 H=120 W=0 B=0 2", " A=0"), false, "W= 0.", tail},
      {"no W, B=-5 2, an arm load", mast(" N=1 C=3 H=120 B=-5 2", " A=0.2"), true, "W= 0.", tail},
      {"a tapered arm, B=-5 2, an arm load", mast(" N=1 C=3 H=120 W=60 B=-5 2 T=0 3", " A=0.2", 3), true, "W= 60.",
       tail},
      {"a tapered arm, B=-5 2, no arm load", mast(" N=1 C=3 H=120 W=60 B=-5 2 T=0 3", " A=0", 3), false, "W= 60.",
       tail},
      {"a tapered arm, B=0 2, an arm load", mast(" N=1 C=3 H=120 W=60 B=0 2 T=0 3", " A=0.2", 3), false, "W= 60.",
       tail},
      {"a pier's cantilevers, B=-1", "STRUCT\n" + bent + "\n" + group + group + group, false, "W= 24.", loaded},
      {"a pier's tapered cantilevers, B=-1", "STRUCT\n" + bent + " T=0 3\n" + group + group + group + group + group,
       false, "W= 24.", loaded},
  };
  int number = 0;
  for (const auto& c : cases) {
    for (const bool alone : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (alone ? ", the piles alone" : ", the structure built"));
      std::string text = piles_alone_in_sand() + c.structure + (alone ? tail : c.after);
      if (!alone) text = replaced(text, " S=-5 T=0 0.0", " S=1 T=0 0.0");
      const fs::path dir = root / std::to_string(++number);
      if (c.stops && !alone) {
        EXPECT_EQ(run_model(dir / "original", text), 1) << text;
        const std::string out = read_file(dir / "original" / "m.out");
        const auto refused = pre_model::testing::retrieve_text(text);
        EXPECT_FALSE(refused->outcome.ok) << text;
        const std::string words = refused->outcome.failure.first + "\n" + refused->outcome.failure.second;
        for (const char* line : {no_arm, w_zero}) {
          EXPECT_NE(out.find(line), std::string::npos) << out;
          EXPECT_NE(words.find(line), std::string::npos) << words;
        }
        continue;
      }
      EXPECT_EQ(run_model(dir / "original", text), 0) << read_file(dir / "original" / "m.out");
      const auto retrieved = pre_model::testing::retrieve_text(text);
      ASSERT_TRUE(retrieved->outcome.ok) << retrieved->outcome.failure.first << "\n" << retrieved->outcome.failure.second;
      const std::string saved = retrieve_and_save(dir / "gen", text, 0);
      ASSERT_FALSE(saved.empty()) << "nothing saved";
      const std::size_t head = saved.find(c.structure.starts_with("MAST") ? "\nMAST\n" : "\nSTRUCTURE\n");
      ASSERT_NE(head, std::string::npos) << saved;
      const std::size_t line = saved.find('\n', head + 1) + 1;
      EXPECT_NE(saved.substr(line, saved.find('\n', line) - line).find(c.w), std::string::npos) << saved;
      EXPECT_EQ(run_model(dir / "saved", saved), 0) << saved;
      EXPECT_GT(expect_same_result_files(dir / "original", dir / "saved", saved), 0u) << saved;
      EXPECT_EQ(retrieve_and_save(dir / "again", saved, 0), saved);
    }
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace zandor::testing
