// Zandor_plot on the same model run by the engine in each of the four units
// options (examples/pier.in rewritten by the converter of unit_conversion.h):
// every quantity it shows is named in the unit the run's report names, and
// the value shown is that of the kips-and-inches run times the factor of
// that unit (1 kip = 4.4482216152605 kN, 1 in = 0.0254 m; units option 3's
// moments in kip-feet, its membrane stresses in ksf). A label that names
// another unit than the value is in fails the factor check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "example_run.h"
#include "post_engine_run.h"
#include "unit_conversion.h"
#include "zandor/common/testing/test_paths.h"
#include "zandor/post/testing/post_screen.h"
#include "zandor/post/testing/post_script.h"
#include "zandor/post/testing/result_unit_labels.h"
#include "zandor/post/post_commands.h"
#include "zandor/post/post_main.h"

namespace zandor::post {
namespace {

namespace fs = std::filesystem;
namespace conv = ::zandor::testing;

// examples/pier.in in one units option, run by the engine and read by the
// post-processor on a headless screen, case 2 (vertical load and wind)
// current.
struct OptionRun : testing::PostOnEngineRun {
  explicit OptionRun(int option)
      : PostOnEngineRun(test_temp_path("zandor_post_units_" + std::to_string(option)), [option](const fs::path& dir) {
          return conv::run_model(dir, conv::convert_input(conv::example_text("pier.in"), option).text);
        }) {
    if (!s) return;
    s->ds.current_load_case = 2;
    draw();  // the model fitted to the window
  }

  void menu() {
    screen.p.clear_log();
    post_main_menu(*s);
    EXPECT_EQ(screen.p.script_left(), 0U);
  }
  bool drew(const std::string& text) const {
    for (const auto& e : screen.texts())
      if (e.text.find(text) != std::string::npos) return true;
    return false;
  }
  // One contour selection of the menu: row 1 stress, 2 displacement; the
  // component's box k of n.
  std::vector<float> contour(int row, int k, int n) {
    script->main_box(8);
    script->row(row, 2);
    script->column(k, n);
    menu();
    draw();
    return row == 1 ? s->plot_values.stress_contour : s->plot_values.node_contour;
  }
  std::vector<float> member_values(int box) {
    script->main_box(box);
    menu();
    draw();
    return s->plot_values.member_values;
  }
};

// Each value of `shown` is the kips-and-inches value times `factor`, to a
// part in 10^4 of the largest (the runs agree far closer; the files hold
// single precision).
void expect_scaled(const std::vector<float>& shown, const std::vector<float>& kips_inches, double factor) {
  ASSERT_EQ(shown.size(), kips_inches.size());
  ASSERT_FALSE(shown.empty());
  double largest = 0.0;
  for (float v : kips_inches) largest = std::max(largest, std::fabs(static_cast<double>(v)));
  ASSERT_GT(largest, 0.0);
  for (std::size_t k = 0; k < shown.size(); ++k)
    EXPECT_NEAR(shown[k], factor * kips_inches[k], 1e-4 * factor * largest) << "value " << k;
}

TEST(PostUnitsOnEngineRuns, EveryValueNamedInTheUnitItIsIn) {
  OptionRun kips_inches(0);
  ASSERT_TRUE(kips_inches.s);
  const auto& w0 = kips_inches.s->run.work;
  const std::vector<float> axial0 = kips_inches.member_values(9);
  const std::vector<float> moment0 = kips_inches.member_values(10);
  const std::vector<float> mx0 = kips_inches.contour(1, 1, 9);
  const std::vector<float> sxz0 = kips_inches.contour(1, 4, 9);
  const std::vector<float> sx0 = kips_inches.contour(1, 7, 9);
  const std::vector<float> z0 = kips_inches.contour(2, 3, 7);
  const std::vector<float> rx0 = kips_inches.contour(2, 4, 7);

  using namespace conv::dim;
  const conv::Dimension moment_per_length{1, 0, 1.0};  // a force: kip-in per in, kip-ft per ft alike
  for (const testing::OptionLabels& o : testing::kOptionLabels) {
    SCOPED_TRACE("units option " + std::to_string(o.option));
    OptionRun r(o.option);
    ASSERT_TRUE(r.s);
    ASSERT_EQ(r.s->run.header.units_option, o.option);
    const std::string unit_of_length = std::string(" (") + o.length + "):";

    // Node information: the headings name the unit, the coordinates and
    // translations are in it.
    const auto& w = r.s->run.work;
    expect_scaled(w.coordinates, w0.coordinates, conv::unit_factor(inches, o.option));
    const int node = r.s->run.model_node_count;  // the last structure node, a column top
    int picked = 0;  // the first node within the pick's reach, as the command searches
    for (int n = 1; n <= r.s->run.node_count && picked == 0; ++n)
      if (std::fabs(r.sx(n) - r.sx(node)) <= 5.0F && std::fabs(r.sy(n) - r.sy(node)) <= 5.0F) picked = n;
    r.script->main_box(13);
    r.script->click(r.sx(node), r.sy(node));
    r.script->row(1, 2);     // MENU
    r.script->main_box(4);  // plot: the menu's end
    r.menu();
    EXPECT_TRUE(r.drew("NODE FOUND =" + std::string(6 - std::to_string(picked).size() + 2, ' ') +
                       std::to_string(picked)));
    EXPECT_TRUE(r.drew("Coordinates" + unit_of_length));
    EXPECT_TRUE(r.drew("Translations are" + unit_of_length));
    EXPECT_TRUE(r.drew("Rotations are (rad):"));

    // Member plots: the caption names the unit the values are in.
    expect_scaled(r.member_values(9), axial0, conv::unit_factor(force, o.option));
    EXPECT_TRUE(r.drew(std::string("member axial force (") + o.force + ")"));
    expect_scaled(r.member_values(10), moment0, conv::unit_factor(kip_ft, o.option));
    EXPECT_TRUE(r.drew(std::string("member moment (") + o.moment + ")"));

    // Cap contours: plate moment and shear per length, membrane stress,
    // a translation and a rotation.
    expect_scaled(r.contour(1, 1, 9), mx0, conv::unit_factor(moment_per_length, o.option));
    EXPECT_TRUE(r.drew(std::string("Plate - Mx (") + o.moment_per_length + ")"));
    expect_scaled(r.contour(1, 4, 9), sxz0, conv::unit_factor(force_per_length, o.option));
    EXPECT_TRUE(r.drew(std::string("Plate - Sxz (") + o.force_per_length + ")"));
    expect_scaled(r.contour(1, 7, 9), sx0, conv::unit_factor(ksf, o.option));
    EXPECT_TRUE(r.drew(std::string("Membrane Sx (") + o.stress + ")"));
    expect_scaled(r.contour(2, 3, 7), z0, conv::unit_factor(inches, o.option));
    EXPECT_TRUE(r.drew(std::string("z translation (") + o.length + ")"));
    expect_scaled(r.contour(2, 4, 7), rx0, 1.0);
    EXPECT_TRUE(r.drew("x rotation (rad)"));
  }
}

}  // namespace
}  // namespace zandor::post
