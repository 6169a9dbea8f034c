// The reader's messages on the structure's cards, now that the file is read
// once before the run: each is told where the run takes the value it
// belongs to, in the report between the echoes it stood between when the
// run read the card there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "whole_run_fixture.h"
#include "zandor/driver/engine_main.h"

namespace zandor::driver {
namespace {

using StructureMessagesRun = WholeRun;

// The positions of `marks` in `text`, each searched after the one before;
// npos where one is missing.
std::vector<std::size_t> in_order(const std::string& text, const std::vector<std::string>& marks) {
  std::vector<std::size_t> at;
  std::size_t from = 0;
  for (const std::string& m : marks) {
    const std::size_t p = text.find(m, from);
    at.push_back(p);
    if (p == std::string::npos) break;
    from = p + m.size();
  }
  return at;
}

std::string with_structure(const std::string& structure) {
  const std::string text = example("four_piles_cap.in");
  return text.substr(0, text.find("STRUCT")) + structure + text.substr(text.find("CAP"));
}

TEST_F(StructureMessagesRun, BadValuesOfTheStructureLineAreToldWhereEachIsTaken) {
  // S= is taken with the line's counts (before the joints are counted) and
  // again with the bent's O= and H= (after them); the property line's bad
  // E= is told when the frame's groups are taken, after the bent summary.
  const std::string p = " A=1000 J=100000 I=80000 50000 E=4000 G=1700\n";
  auto platform = layer(with_structure("STRUCT\n N=1 C=2 H=120 O=3/0 S=1/0\n" + p + p +
                                       " A=1000 J=100000 I=80000 50000 E=4000/0 G=1700\n"));
  run_engine(*platform);
  const std::string report = read_file(dir_ / "m.out");
  const std::string s_warning = " *** Warning - Division by zero after S=";
  const auto at = in_order(report, {"INPUT FOR STRUCTURAL ANALYSIS", s_warning, "NUMBER OF JOINTS",
                                    " *** Warning - Division by zero after O=", s_warning, "STRUCTURAL SUMMARY",
                                    " *** Warning - Division by zero after E="});
  ASSERT_EQ(at.size(), 7u) << report;
  EXPECT_NE(at.back(), std::string::npos) << report;
}

TEST_F(StructureMessagesRun, AWallsBadLayerStopsAfterTheStructureEchoAndItsWarningComesFirst) {
  auto platform = layer(with_structure(
      "RETAIN\n H=120 S=100\n A=1000 J=100000 I=80000 50000 E=4000 G=1700\n O=1 L=2\n A=90\n"
      " T=72 S=2 P=0 30 0 G=0.0001 0.0001\n T=-4 S=3 P=0 30 0 G=1/0 0.0001\n L=1\n"));
  EXPECT_EQ(run_engine(*platform), 1);
  const std::string report = read_file(dir_ / "m.out");
  const auto at = in_order(report, {"INPUT FOR STRUCTURAL ANALYSIS", " *** Warning - Division by zero after G=",
                                    " *** ERROR - THICKNESS OF SOIL LAYER  2 BEHIND RETAINING WALL"});
  ASSERT_EQ(at.size(), 3u) << report;
  EXPECT_NE(at.back(), std::string::npos) << report;
  EXPECT_EQ(report.find("NUMBER OF JOINTS"), std::string::npos);  // the wall is read before the joints are counted
}

}  // namespace
}  // namespace zandor::driver
