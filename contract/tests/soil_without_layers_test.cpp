// A SOIL section of no layer (L=0): the engine stops where the piles take
// soil springs (IFLEX 0, 1, -1, -2, -3, or 3 which runs as 0) and load cases
// are analysed (NUMLC above 0; a foundation-stiffness run keeps a NUMLC of
// 0), wherever the piles stand, and runs the others. Retrieve refuses
// exactly the files the engine stops on, in its words, and takes the rest.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <sstream>
#include <string>

#include "example_run.h"
#include "gen_script.h"
#include "zandor/common/testing/test_paths.h"
#include "zandor/pre_model/save_input_file.h"
#include "zandor/deck/model_stops.h"
#include "zandor/pre_model/testing/recording_notices.h"
#include "zandor/pre_model/testing/retrieve_fixture.h"

namespace zandor::testing {
namespace {

namespace fs = std::filesystem;

// The 3 x 2 group of group_py_multipliers.in (piles 504 long, heads at 0)
// with its SOIL section of no layer, the ground at `ground`.
std::string no_layer_group(int iflex, int numlc, bool stiffness, const std::string& ground) {
  std::string t = example_text("group_py_multipliers.in");
  t = replaced(t, " S=0 T=0 0.0 P=1", " S=" + std::to_string(iflex) + " T=0 0.0 P=1");
  t = replaced(t, " 2 U=0 N=17", " " + std::to_string(numlc) + " U=0 N=17" + (stiffness ? " S=1" : ""));
  const auto soil = t.find("SOIL\n");
  const auto structure = t.find("STRUCT\n");
  t.replace(soil, structure - soil, "SOIL\n L=0" + ground + "\n");
  return t;
}

TEST(SoilWithoutLayers, RetrieveRefusesExactlyTheFilesTheEngineStopsOn) {
  const fs::path root = test_temp_path("soil_without_layers");
  const struct {
    int iflex;
    bool springs;  // the soil option gives the piles soil springs
  } options[] = {{0, true}, {1, true}, {3, true}, {-1, true}, {-2, true}, {-3, true}, {2, false}, {-4, false}};
  // The ground at the pile heads, and far below the tips (the piles stand
  // wholly above it: their soil equations are there all the same).
  const std::string grounds[] = {"", " E=-1000"};
  int number = 0;
  for (const auto& o : options) {
    for (const int numlc : {0, 2}) {
      for (const bool stiffness : {false, true}) {
        for (const std::string& ground : grounds) {
          const std::string what = "IFLEX " + std::to_string(o.iflex) + ", NUMLC " + std::to_string(numlc) +
                                   (stiffness ? ", a stiffness run" : "") + (ground.empty() ? "" : ", piles above the ground");
          SCOPED_TRACE(what);
          const std::string text = no_layer_group(o.iflex, numlc, stiffness, ground);
          const bool stops = o.springs && numlc > 0;
          const fs::path dir = root / std::to_string(++number);
          const int status = run_model(dir, text);
          const std::string report = read_file(dir / "m.out");
          EXPECT_EQ(status, stops ? 1 : 0) << report;
          EXPECT_EQ(report.find("gives no layers (L=0)") != std::string::npos, stops) << report;

          const auto r = pre_model::testing::retrieve_text(text);
          EXPECT_EQ(r->outcome.ok, !stops) << r->outcome.failure.first;
          if (stops)
            EXPECT_EQ(r->outcome.failure.first,
                      "SOIL: The SOIL section gives no layers (L=0): the piles have no soil springs");
        }
      }
    }
  }
  if (!HasFailure()) fs::remove_all(root);
}


// The report's lines that echo the soil and tip options the run took.
std::string soil_options_echo(const std::string& report) {
  std::string echo;
  std::istringstream in(report);
  for (std::string line; std::getline(in, line);)
    for (const char* key : {" IFLEX =", " ITIP =", " TSTIF =", "No SOIL Header found"})
      if (line.find(key) != std::string::npos) echo += line + "\n";
  return echo;
}

// A file of no soil layer whose load cases the engine analyses (IFLEX 2 or
// -4), retrieved and saved, runs as the original: the saved SOIL section
// keeps the soil option the file gave, where without it the engine would
// take IFLEX 2 and warn of a SOIL section the file had.
TEST(SoilWithoutLayers, SavedFileRunsOnTheSoilAndTipOptionsTheFileGave) {
  const fs::path root = test_temp_path("soil_without_layers_saved");
  const struct {
    int iflex;
    int numlc;
  } files[] = {{2, 2}, {-4, 2}, {2, 0}, {-4, 0}};
  for (const auto& f : files) {
    SCOPED_TRACE("IFLEX " + std::to_string(f.iflex) + ", NUMLC " + std::to_string(f.numlc));
    const std::string text = no_layer_group(f.iflex, f.numlc, false, "");
    const fs::path dir = root / ("iflex" + std::to_string(f.iflex) + "_" + std::to_string(f.numlc));
    ASSERT_EQ(run_model(dir / "original", text), 0);
    const std::string original = soil_options_echo(read_file(dir / "original" / "m.out"));

    const auto r = pre_model::testing::retrieve_text(text);
    ASSERT_TRUE(r->outcome.ok) << r->outcome.failure.first;
    pre_model::testing::RecordingNotices notices;
    std::array<int, 2> rows = r->outcome.py_multiplier_row_counts;
    const pre_model::ComposedFile saved = pre_model::compose_input_file(r->model(), rows, pre_model::UnitForm::kips_inches, notices);
    ASSERT_TRUE(saved.outcome.ok) << saved.outcome.first;
    EXPECT_EQ(run_model(dir / "saved", saved.text), 0) << saved.text;
    EXPECT_EQ(soil_options_echo(read_file(dir / "saved" / "m.out")), original) << saved.text;
  }
  if (!HasFailure()) fs::remove_all(root);
}

// Once the soil option of such a model is changed to one that gives the
// piles springs, Save names the stop the saved file's run would make.
TEST(SoilWithoutLayers, SaveNamesTheStopOfASoilOptionGivingSprings) {
  const auto r = pre_model::testing::retrieve_text(no_layer_group(2, 2, false, ""));
  ASSERT_TRUE(r->outcome.ok) << r->outcome.failure.first;
  const auto said = [&] {
    std::string words;
    for (const auto& g : pre_model::gaps_the_run_stops_on(r->model(), pre_model::UnitForm::kips_inches))
      words += g.what + ": " + g.wrong + "\n";
    return words;
  };
  for (const int iflex : {2, -4, 1, 0, -3}) {
    SCOPED_TRACE("IFLEX " + std::to_string(iflex));
    r->model().soil.iflex = iflex;
    const bool springs = deck::soil_option_takes_springs(iflex);
    EXPECT_EQ(said().find("Soil: The SOIL section gives no layers (L=0): the piles have no soil springs") != std::string::npos,
              springs)
        << said();
  }
}

}  // namespace
}  // namespace zandor::testing
