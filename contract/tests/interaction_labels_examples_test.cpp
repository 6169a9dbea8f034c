// The uni-axial interaction plot's labels on the sections the engine builds
// for the shipped examples: every example run end to end, every section of
// its load-contour file plotted in each of the four directions for the
// members that use it (the first and the last, and those of the largest
// compression and tension), and no label's glyphs may touch anything else
// drawn. The compression-end label of the nonlinear column's base element,
// "(0.2812E+04,-0.4201E-05)", stood with its "(" on the curve.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "example_run.h"
#include "zandor/common/testing/test_paths.h"
#include "zandor/post/interaction_plots.h"
#include "zandor/post/member_picks.h"
#include "zandor/post/post_main.h"
#include "zandor/post/testing/diagram_fixtures.h"

namespace zandor::post {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> shipped_examples() {
  std::vector<std::string> names;
  const fs::path root = fs::path(ZANDOR_SOURCE_DIR) / "examples";
  for (const fs::path& dir : {root, root / "verification"})
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().extension() == ".in") names.push_back(fs::relative(e.path(), root).string());
  std::sort(names.begin(), names.end());
  return names;
}

class InteractionLabelsOfExamples : public ::testing::TestWithParam<std::string> {};

TEST_P(InteractionLabelsOfExamples, ClearOfTheCurveInEveryDirection) {
  const std::string example = GetParam();
  std::string base = example;
  for (char& c : base)
    if (c == '/' || c == '.') c = '_';
  const fs::path dir = test_temp_path("zandor_interaction_labels_" + base);
  const int status = zandor::testing::run_example(dir, example.c_str());
  ASSERT_TRUE(status == 0 || status == 2) << example;
  StartupResult r = read_plot_run(split_plot_path((dir / "m.PLF").string()));
  ASSERT_TRUE(std::holds_alternative<PlotRun>(r)) << std::get<StartupRefusal>(r).detail;
  PlotRun run = std::move(std::get<PlotRun>(r));
  if (run.no_interaction_data) {
    fs::remove_all(dir);
    GTEST_SKIP() << example << ": linear, no interaction diagram";
  }
  ASSERT_GE(run.load_case_count, 1) << example;
  ASSERT_TRUE(run.axial && run.member_forces) << example;
  const PickableMembers members = pickable_members(run);
  const std::span<const float> axial = run.axial->record(0);
  testing::Screen s;
  // Each section's members of interest, by pick position.
  struct Chosen {
    std::set<int> members;
    int most_compressed = 0, most_tensioned = 0;
    float least_p = 0.0F, most_p = 0.0F;
  };
  std::map<int, Chosen> sections;
  std::map<int, InteractionInput> inputs;
  const int count = static_cast<int>(members.rows.size());
  for (int k = 1; k <= count; ++k) {
    s.p.push_answer(platform::MessageAnswer::no);  // the full section, should it ask
    const auto in = member_interaction_input(s.p, run, members, k, 1, axial);
    const auto* ok = std::get_if<InteractionInput>(&in);
    if (ok == nullptr) continue;
    Chosen& c = sections[ok->section.number];
    if (c.members.empty()) {
      c.members.insert(k);
      c.least_p = c.most_p = ok->axial;
      c.most_compressed = c.most_tensioned = k;
    }
    if (ok->axial < c.least_p) c.least_p = ok->axial, c.most_compressed = k;
    if (ok->axial > c.most_p) c.most_p = ok->axial, c.most_tensioned = k;
    inputs[k] = *ok;
    c.members.insert(k);
  }
  if (sections.empty()) {
    fs::remove_all(dir);
    GTEST_SKIP() << example << ": no member with an interaction diagram";
  }
  int plots = 0;
  // The window at its default size and at others: the font's pixel size is
  // rounded from the window's, so a label's glyphs stand a pixel higher or
  // lower against the curve from one size to the next.
  for (const char* frame : {"", "s:400", "s:520", "s:700", "s:800", "s:1000", "s:1280"}) {
  testing::Screen screen(256, 51, frame);
  for (auto& [number, c] : sections) {
    const std::set<int> plotted{*c.members.begin(), *c.members.rbegin(), c.most_compressed, c.most_tensioned};
    for (int k : plotted) {
      for (int direction = 1; direction <= 4; ++direction) {
        SCOPED_TRACE(example + ", window " + frame + ", section " + std::to_string(number) + ", member " +
                     std::to_string(k) + ", direction " + std::to_string(direction));
        screen.p.clear_log();
        toolkit::update_screen(screen.g);
        if (!plot_uniaxial_interaction(screen.g, screen.ds, inputs.at(k), direction)) continue;
        ++plots;
        for (const auto& label : testing::uniaxial_label_clearance(screen, frame)) {
          SCOPED_TRACE(label.text);
          EXPECT_GT(label.glyph, 0);
          EXPECT_EQ(label.missing, 0);
          EXPECT_EQ(label.foreign, 0);
        }
      }
    }
  }
  }
  EXPECT_GT(plots, 0) << example;
  if (!HasFailure()) fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Shipped, InteractionLabelsOfExamples, ::testing::ValuesIn(shipped_examples()),
                         [](const ::testing::TestParamInfo<std::string>& i) {
                           std::string name = i.param;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
}  // namespace zandor::post
