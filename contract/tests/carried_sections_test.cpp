// The sections Zandor_gen carries for the engine (COMBINATION, BOUNDARY,
// FREELD), and the keys whose absence the engine gives a meaning: a file
// retrieved and saved must analyse as the file retrieved (the same exit
// status and the same result files, byte for byte), and save again the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "example_run.h"
#include "gen_script.h"
#include "retrieve_save_run.h"
#include "zandor/common/testing/test_paths.h"

namespace zandor::testing {
namespace {

namespace fs = std::filesystem;

// The highest load case the report gives results of (0 for none).
int load_cases_run(const fs::path& report) {
  static const std::regex heading(R"(LOAD CASE #=\s*(\d+))");
  const std::string text = read_file(report);
  int most = 0;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), heading); it != std::sregex_iterator(); ++it)
    most = std::max(most, std::stoi((*it)[1]));
  return most;
}

struct Row {
  int status = -1;     // the original's exit status
  int cases = 0;       // load cases it gave results of
  int saved = -1;      // the saved file's (-1: nothing saved)
  bool same = false;   // every result file the same
};

// The original run, then Retrieve and Save in Zandor_gen as a user does
// them, the saved file run and compared, and saved again. `status` is the
// original's expected exit status, `notices` the message boxes Retrieve
// shows for it.
Row expect_analyses_as_retrieved(const fs::path& dir, const std::string& text, int status, int notices = 0) {
  Row row;
  row.status = run_model(dir / "original", text);
  row.cases = load_cases_run(dir / "original" / "m.out");
  EXPECT_EQ(row.status, status) << read_file(dir / "original" / "m.out");
  int session = -1;
  const std::string saved = retrieve_and_save_status(dir / "gen", text, notices, session);
  // A file the run stops on may be refused.
  EXPECT_TRUE((session == 0 && !saved.empty()) || row.status == 1) << read_file(dir / "gen" / "session.log");
  if (saved.empty()) {
    row.same = row.status == 1;
    return row;
  }
  row.saved = run_model(dir / "saved", saved);
  EXPECT_EQ(row.saved, row.status) << saved << read_file(dir / "saved" / "m.out");
  const auto expected = result_files(dir / "original");
  expect_same_result_files(dir / "original", dir / "saved", saved);
  row.same = result_files(dir / "saved") == expected && load_cases_run(dir / "saved" / "m.out") == row.cases &&
             result_rows(dir / "saved" / "m.out") == result_rows(dir / "original" / "m.out");
  EXPECT_TRUE(row.same) << saved;
  EXPECT_EQ(retrieve_and_save(dir / "again", saved, 0), saved);
  return row;
}

void record(const std::string& what, const Row& row) {
  const std::string saved = row.saved < 0 ? "refused by Retrieve" : "saved run " + std::to_string(row.saved);
  ::testing::Test::RecordProperty(what, "run " + std::to_string(row.status) + " (" + std::to_string(row.cases) +
                                            " cases), " + saved +
                                            (row.same ? ", same results" : ", DIFFERENT results"));
}

struct Edit {
  std::string from;
  std::string to;
};

std::string edited(std::string text, const std::vector<Edit>& edits) {
  for (const Edit& e : edits) text = replaced(text, e.from, e.to);
  return text;
}

// The eight load cases of lrfd_combinations.in and its eleven limit states
// as tabled: 19 load cases where the run forms the combinations, 8 where
// it forms none.
TEST(CarriedSections, CombinationReadAsTheRunReadsIt) {
  const fs::path root = test_temp_path("carried_combination");
  const std::string lrfd = read_file(fs::path(ZANDOR_SOURCE_DIR) / "examples" / "verification" / "lrfd_combinations.in");
  const std::string section = "COMBINATION\n K=1 1 1 1 1 1 1 1 1 1 1\n N=0\n";
  const std::string k_only = "COMBINATION\n K=1 1 1 1 1 1 1 1 1 1 1\n";
  const std::string without = edited(lrfd, {{section, ""}});
  // `combination` placed before the line `before` of the file without one.
  const auto placed = [&](const std::string& combination, const std::string& before) {
    return before.empty() ? without + combination : edited(without, {{before, combination + before}});
  };
  const struct {
    const char* what;
    std::string text;
    int status;
  } cases[] = {
      {"as shipped", lrfd, 0},
      {"without its N= card, before PILE", placed(k_only, "PILE\n"), 0},
      {"N= alone", placed("COMBINATION\n N=0\n", "PILE\n"), 0},
      {"the header alone, before PILE", placed("COMBINATION\n", "PILE\n"), 0},
      {"N= on the K= line", placed("COMBINATION\n K=1 1 1 1 1 1 1 1 1 1 1 N=0\n", "PILE\n"), 0},
      {"K= alone just before CONTROL", placed(k_only, "CONTROL\n"), 0},
      {"K= alone just before CAP", placed(k_only, "CAP\n"), 0},
      {"K= alone just before LOAD", placed(k_only, "LOAD\n"), 0},
      {"K= alone ending the file", placed(k_only, ""), 1},
      {"the header alone ending the file", placed("COMBINATION\n", ""), 1},
      {"with N=, after LOAD", placed(section, ""), 0},
      {"with N=, before PROBLEM", section + without, 0},
      // No comment begins as a header searched for after it: one like
      // COLUMN's would make the run a column analysis.
      {"comments of every initial, CONTROL before",
       placed("COMBINATION\nControl of the signs: N=1 below\n K=1 1 1 1 1 1 1 1 1 1 1\nCases of the cap edge\nc column: none\n"
              "Combinations as tabled\nCHECKS of no use\n N=0\n",
              "PILE\n"),
       0},
      {"comments of every initial, no N=, before LOAD",
       placed("COMBINATION\nControl of the signs\n K=1 1 1 1 1 1 1 1 1 1 1\nCap edge cases\nc column\n", "LOAD\n"), 0},
      {"comments, no N=, before CAP", placed("COMBINATION\n K=1 1 1 1 1 1 1 1 1 1 1\nc one\nC two\n", "CAP\n"), 0},
      // The run's search for CAP lands on the comment: the cap's line is
      // the N= card.
      {"a comment like CAP's header, CAP after it",
       edited(lrfd, {{" N=0\n", "Cap of 100 in\n N=0\n"}}), 1},
      {"N= sign permutations", edited(lrfd, {{" N=0\n", " N=1\n"}}), 0},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    record(c.what, expect_analyses_as_retrieved(root / std::to_string(++number), c.text, c.status));
  }
  fs::remove_all(root);
}

// The four piles under a cap of the issue's file (node 9 the cap's middle,
// its rotations held free), loaded on node 7.
const std::string four_piles =
    "PROBLEM\nFour piles under a cap, BOUNDARY\nkips and inches\n:\nCONTROL\n 1 U=0 N=11\n S=2 T=2 1.0E20 P=1\n"
    " I=10 T=0.001\nPILE\n G=1\n K=1 L=480 E=4000 I=10180 J=20360 G=1700 A=452 D=24\n F=0 H=1\n 2 2\n 72\n 72\n"
    "CAP\n E=4000000 U=0.2 T=100\n 0\nLOAD\n 7 L=1 F=10 0 300 0 0 0\n 0\n";

TEST(CarriedSections, BoundaryReadAsTheRunReadsIt) {
  const fs::path root = test_temp_path("carried_boundary");
  const std::string lines = " 9 9 1 F=F F R R R R\n 5 8 3 F=R R R F F F\n";
  const auto before = [&](const std::string& section, const std::string& line) {
    return edited(four_piles, {{line, section + line}});
  };
  const struct {
    const char* what;
    std::string text;
    int status;
  } cases[] = {
      {"with its 0, before LOAD", before("BOUNDARY\n" + lines + " 0\n", "LOAD\n"), 0},
      {"without its 0, before LOAD", before("BOUNDARY\n" + lines, "LOAD\n"), 0},
      {"without its 0, before CAP", before("BOUNDARY\n" + lines, "CAP\n"), 0},
      {"without its 0, before PILE", before("BOUNDARY\n" + lines, "PILE\n"), 0},
      // CONTROL's first line, " 1 U=0 N=11", is a line of node 1 to 1.
      {"without its 0, before CONTROL", before("BOUNDARY\n" + lines, "CONTROL\n"), 0},
      {"with its 0, ending the file", four_piles + "BOUNDARY\n" + lines + " 0\n", 0},
      {"without its 0, ending the file", four_piles + "BOUNDARY\n" + lines, 1},
      {"a line without F=, without its 0", before("BOUNDARY\n 9 9 1 F=F F R R R R\n 5\n", "LOAD\n"), 0},
      {"comments of every initial, CAP before",
       before("BOUNDARY\n 9 9 1 F=F F R R R R\nCap edge node held below\nControl: none\nc column\nCombined\n 5 8 3 F=R R R F F F\n 0\n",
              "LOAD\n"),
       0},
      {"comments of every initial, CAP before, no 0",
       before("BOUNDARY\n 9 9 1 F=F F R R R R\nCap edge node held below\n 5 8 3 F=R R R F F F\nc last\n", "LOAD\n"), 0},
      // The run's search for CAP lands on the comment, and reads the line
      // after it as the cap's.
      {"a comment like CAP's header, CAP after it",
       edited(four_piles, {{"CAP\n E=4000000 U=0.2 T=100\n 0\n", ""}, {"LOAD\n", "BOUNDARY\n 9 9 1 F=F F R R R R\nCap edge node held below\n"
                                                                                  " E=4000000 U=0.2 T=100\n 0\nCAP\n 0\nLOAD\n"}}),
       0},
      {"before PROBLEM, without its 0", "BOUNDARY\n" + lines + four_piles, 0},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    record(c.what, expect_analyses_as_retrieved(root / std::to_string(++number), c.text, c.status));
  }
  fs::remove_all(root);
}

// input_echo.in's piles 60 in above the ground (a free length divided in
// five), its two nonlinear segments, and 5 kips on the second free-length
// node of each pile in case 1. Retrieve says in two message boxes that its
// standard bars given by size and cover are converted.
TEST(CarriedSections, FreeLengthLoadsReadAsTheRunReadsThem) {
  const fs::path root = test_temp_path("carried_freeld");
  const std::string echo = edited(read_file(fs::path(ZANDOR_SOURCE_DIR) / "examples" / "input_echo.in"),
                                  {{" F=0 H=1\n", " F=60 H=1\n"}});
  const std::string lines = " I=1 0.5 1\n 2 F=5 0 0 0 0 0 L=1\n 3 4 1 F=0 2 0 0 0 0\n";
  const auto before = [&](const std::string& section, const std::string& line) {
    return edited(echo, {{line, section + line}});
  };
  const struct {
    const char* what;
    std::string text;
    int status;
  } cases[] = {
      {"with its 0, before LOAD", before("FREELD\n" + lines + " 0\n", "LOAD\n"), 0},
      {"without its 0, before LOAD", before("FREELD\n" + lines, "LOAD\n"), 0},
      {"without its 0, before CAP", before("FREELD\n" + lines, "CAP\n"), 0},
      {"without its 0, before MISSING", before("FREELD\n" + lines, "MISSING\n"), 0},
      {"without its 0, ending the file", echo + "FREELD\n" + lines, 1},
      {"with its 0, ending the file", echo + "FREELD\n" + lines + " 0\n", 0},
      {"comments of every initial",
       before("FREELD\nCap loads below\n I=1 0.5 1\nControl\n 2 F=5 0 0 0 0 0 L=1\nc column\nCombined with case 1\n"
              " 3 4 1 F=0 2 0 0 0 0\n 0\n",
              "LOAD\n"),
       0},
      {"comments, without its 0, before STRUCT",
       before("FREELD\n I=1 0.5 1\n 2 F=5 0 0 0 0 0 L=1\nCombinations none\n", "STRUCT\n"), 0},
      {"the factor line alone, before SOIL", before("FREELD\n I=1 0.5 1\n", "SOIL\n"), 0},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    record(c.what, expect_analyses_as_retrieved(root / std::to_string(++number), c.text, c.status, 2));
  }
  fs::remove_all(root);
}

// Each key of the pile, soil and structure lines to which the run gives a
// meaning when it is absent, left out in turn.
TEST(KeysLeftOut, AnalyseAsRetrieved) {
  const fs::path root = test_temp_path("keys_left_out");
  const auto example = [](const char* name) { return read_file(fs::path(ZANDOR_SOURCE_DIR) / "examples" / name); };
  const std::string clay = example("cap_in_clay.in");
  const std::string strip = example("verification/cap_strip_two_span.in");
  const std::string pier = example("pier.in");
  // cap_in_clay's pile line with every key typed.
  const std::string clay_line = " F=-48 H=1 C=2 P=1\n";
  const std::string full_line = " F=-48 Z=0.5 H=0 S=3 C=2 P=1 A=0.9\n";
  const std::string clay_full = edited(clay, {{clay_line, full_line}});
  const auto without = [&](const std::string& key) {
    std::string line = full_line;
    const auto at = line.find(" " + key);
    line.erase(at, line.find_first_of(" \n", at + 1) - at);
    return edited(clay, {{clay_line, line}});
  };
  const std::string pier_line = " N=2 C=2 B=1 O=36 S=72 H=180\n";
  const std::string pier_full = " N=2 C=2 B=1 0 O=36 S=72 H=180 W=0 A=0 0 J=1 T=0 0\n";
  const auto pier_without = [&](const std::string& key) {
    std::string line = pier_full;
    const auto at = line.find(" " + key);
    auto end = line.find('=', at + 3);
    end = end == std::string::npos ? line.size() - 1 : line.rfind(' ', end);
    line.erase(at, end - at);
    return edited(pier, {{pier_line, line}});
  };
  const struct {
    const char* what;
    std::string text;
    int status;
  } cases[] = {
      {"four piles, H=1 typed", four_piles, 0},
      {"four piles, H= left out", edited(four_piles, {{" F=0 H=1\n", " F=0\n"}}), 0},
      {"four piles, F= and H= left out", edited(four_piles, {{" F=0 H=1\n", " \n"}}), 0},
      {"cap_in_clay, H= left out", edited(clay, {{clay_line, " F=-48 C=2 P=1\n"}}), 0},
      {"cap_strip_two_span, H= left out", edited(strip, {{" F=0 H=0\n", " F=0\n"}}), 0},
      // The line with every key typed does not converge in the file's 100
      // iterations (exit 2) unless F=, Z= or A= is left out; the results
      // written are compared all the same.
      {"cap_in_clay, every pile-line key typed", clay_full, 2},
      {"cap_in_clay, F= left out", without("F="), 0},
      {"cap_in_clay, Z= left out", without("Z="), 0},
      {"cap_in_clay, H= left out of the full line", without("H="), 2},
      {"cap_in_clay, S= left out", without("S="), 2},
      {"cap_in_clay, C= left out", without("C="), 2},
      {"cap_in_clay, P= left out", without("P="), 2},
      {"cap_in_clay, A= left out", without("A="), 0},
      {"cap_in_clay, E= for F=", edited(clay, {{clay_line, " E=-48 H=1 C=2 P=1\n"}}), 0},
      {"pier, segment line G= left out", edited(pier, {{"PILE\n G=1\n", "PILE\n \n"}}), 0},
      {"pier, segment line P=0.5 typed", edited(pier, {{"PILE\n G=1\n", "PILE\n G=1 P=0.5\n"}}), 0},
      {"pier, segment line P=0.5, pile line H= left out",
       edited(pier, {{"PILE\n G=1\n", "PILE\n G=1 P=0.5\n"}, {" F=0 H=1\n", " F=0\n"}}), 0},
      {"pier, soil layer B= left out", edited(pier, {{" E=0 -600 B=-600\n", " E=0 -600\n"}}), 0},
      {"pier, soil layer E= left out", edited(pier, {{" E=0 -600 B=-600\n", " B=-600\n"}}), 0},
      {"pier, soil layer B= T= typed", edited(pier, {{" E=0 -600 B=-600\n", " E=0 -600 B=-300 T=-400\n"}}), 0},
      {"pier, soil layer T= left out", edited(pier, {{" E=0 -600 B=-600\n", " E=0 -600 B=-300\n"}}), 0},
      {"pier, soil count C= typed", edited(pier, {{"SOIL\n L=1\n", "SOIL\n L=1 C=0\n"}}), 0},
      {"pier, every structure-line key typed", edited(pier, {{pier_line, pier_full}}), 0},
      // Without N=, C= or B= the pier has fewer nodes than the node its
      // load is put on, and the run stops (exit 1).
      {"pier, structure N= left out", pier_without("N="), 1},
      {"pier, structure C= left out", pier_without("C="), 1},
      {"pier, structure B= left out", pier_without("B="), 1},
      {"pier, structure O= left out", pier_without("O="), 0},
      {"pier, structure W= left out", pier_without("W="), 0},
      {"pier, structure A= left out", pier_without("A="), 0},
      {"pier, structure J= left out", pier_without("J="), 0},
      {"pier, structure T= left out", pier_without("T="), 0},
      {"pier, structure S= left out", pier_without("S="), 1},
      {"pier, structure H= left out", pier_without("H="), 1},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    record(c.what, expect_analyses_as_retrieved(root / std::to_string(++number), c.text, c.status));
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace zandor::testing
