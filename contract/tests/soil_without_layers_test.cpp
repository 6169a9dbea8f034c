// A SOIL section of no layer (L=0): the engine stops where the piles take
// soil springs (IFLEX 0, 1, -1, -2, -3, or 3 which runs as 0) and load cases
// are analysed (NUMLC above 0; a foundation-stiffness run keeps a NUMLC of
// 0), wherever the piles stand, and runs the others. Retrieve refuses
// exactly the files the engine stops on, in its words, and takes the rest.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "example_run.h"
#include "gen_script.h"
#include "zandor/common/testing/test_paths.h"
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

}  // namespace
}  // namespace zandor::testing
