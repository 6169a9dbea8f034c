// Zandor_gen headless from New to Save through its main menu, as an
// engineer builds a pier: a 3 x 3 group at spacing 10 with one pile removed
// and one battered, two soil layers, a pier of two columns with bearings and
// one extra member, two load cases. The saved file is compared with a
// checked copy, and a second session retrieves it and saves it unchanged.
//
// Each editor's events are queued when its box opens (through the program's
// own hooks, wrapped), so picks are placed on the view that editor shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "structure_fixture.h"
#include "zandor/common/testing/test_paths.h"
#include "zandor/pre_editors/pile_plan.h"
#include "zandor/pre_editors/pile_segments.h"
#include "zandor/pre_editors/pile_table.h"
#include "zandor/pre_editors/soil_profile.h"

namespace zandor::pre_editors {
namespace {

std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

const std::filesystem::path checked_copy = std::filesystem::path(ZANDOR_SOURCE_DIR) / "contract/tests/data/session_pier.in";

class WholeSession : public testing::StructureEditors {
 protected:
  // Queues a click at a model node as the view last drew it.
  void click_model_node(const pre_model::PreSession& s, std::int32_t n) {
    const ScreenPoint p = to_display(s.plot.view, s.model.arrays.sxyz(n - 1, 0), s.model.arrays.sxyz(n - 1, 1));
    script_.click(p.x, p.y);
  }
  void main_box(int k) { script_.menu_box(k, 18); }
  void choose(int k, int n, std::size_t width, bool large = false) {
    const std::vector<std::string> options(static_cast<std::size_t>(n), std::string(width, 'x'));
    script_.option(k, options, large);
  }
  void plot_prompt_done() {
    const toolkit::ScreenLayout& s = g_.layout;
    const float right = 0.98f * s.work_right, bottom = 0.88f * s.screen_height, top = s.screen_height;
    script_.click(right - 1.25f * std::trunc(4.0f * s.char_width), top - 0.5f * (top - bottom));
  }

  pre_model::EditorHooks session_hooks() {
    pre_model::EditorHooks h = editor_hooks(link_);
    const auto piles = h.pile_layout_menu;
    h.pile_layout_menu = [this, piles](pre_model::PreSession& s) {
      PilePlan p{*s.graphics, s.model, setpiletable(s.model), pile_plan_area(*s.graphics), {}, nullptr};
      fit_pile_plan(p.view, p.table);
      const auto at = [&](float x, float y) { script_.click(plan_x_to_screen(p.view, x), plan_y_to_screen(p.view, y)); };
      // Properties: a linear round pile 12 across, I = pi 12^4 / 64 = 1018,
      // A = pi 12^2 / 4 = 113.1, J = 2 I.
      script_.menu_box(2, 12);
      script_.menu_box(6, 6);
      script_.option(1, std::array<std::string, 4>{"  Linear  ", "Non-linear", "Lin w/prop", "  Cancel  "});
      script_.menu_box(5, 6);
      const ElevationView segments = draw_pile_segments(*s.graphics, s.model);
      script_.click(elev_x_to_screen(segments, 0.0f), elev_y_to_screen(segments, 20.0f));
      type_form(9, {"", "4000", "1018", "1018", "2036", "113.1", "12", "", "1"});
      script_.menu_box(1, 6);
      script_.menu_box(5, 12);  // Add/Rm Pile: the corner pile at (20, 20)
      at(20.0f, 20.0f);
      const float right = p.view.xl + 0.95f * p.view.w, top = g_.layout.screen_height, bottom = p.view.yb + p.view.h;
      script_.click(right - 1.25f * std::trunc(4.0f * g_.layout.char_width), top - 0.5f * (top - bottom));
      script_.menu_box(7, 12);  // Batter: pile 1 at (0, 0) leans 0.2 in x
      at(0.0f, 0.0f);
      testing::fill_form(script_, 2, {{1, "0.2"}});
      script_.menu_box(1, 4);
      script_.menu_box(1, 12);
      after_piles();
      piles(s);
    };
    const auto soil = h.soil_menu;
    h.soil_menu = [this, soil](pre_model::PreSession& s) {
      if (s.model.soil.layers == 0) {
        script_.menu_box(7, 12);  // Add Layer: the first, 0 to -20
        dismiss();
        testing::fill_form(script_, 2, {{2, "-20"}});
        // Top Lateral Props of the sand, which fill its bottom too: phi, k, gamma.
        choose(3, 12, 20);
        testing::fill_form(script_, 3, {{1, "30"}, {2, "0.09"}, {3, "0.0000723"}});
        choose(12, 12, 20);
        script_.menu_box(1, 12);
        main_box(6);  // Soil again for the second layer
      } else {
        script_.menu_box(7, 12);  // Add Layer under the first: -20 to -40
        const ElevationView v = soil_profile_view(*s.graphics, s.model);
        script_.click(elev_x_to_screen(v, 0.0f), elev_y_to_screen(v, 19.5f));
        testing::fill_form(script_, 2, {{1, "-20"}, {2, "-40"}});
        choose(12, 12, 20);
        script_.menu_box(4, 12);  // Tip Model: a drilled shaft on sand, N = 12
        choose(1, 4, 14, true);
        choose(2, 5, 21, true);
        testing::fill_form(script_, 1, {{1, "12"}});
        script_.menu_box(1, 12);
        after_soil();
      }
      soil(s);
    };
    const auto structure = h.structure_menu;
    h.structure_menu = [this, structure](pre_model::PreSession& s) {
      if (s.model.structure.pier == 0) {
        choose_kind(2);           // Pier
        script_.menu_box(2, 14);  // Geometry: two columns 10 apart, 20 high
        note();
        type_form(8, {"2", "10", "20", "0"});
        script_.menu_box(12, 14);  // Bearings: two, 5 apart, the first 2.5 in
        script_.option(1, std::array<std::string, 3>{"Uniform   ", "Individual", "Cancel    "});
        type_form(3, {"2", "5", "2.5"});
        script_.menu_box(4, 14);  // Column Prop.: linear members
        script_.option(1, std::array<std::string, 3>{"  Linear  ", "Non-linear", "Lin w/prop"});
        type_form(6, {"1000", "1000", "2000", "144"});
        script_.menu_box(5, 14);  // Beam Prop.: as the column
        type_form(6, {});
        script_.menu_box(1, 14);
        main_box(8);  // Structure again, on the generated pier
      } else {
        script_.menu_box(7, 14);  // Extra Memb.: the last pier node to cap node 1
        note();
        script_.menu_box(2, 7);
        click_model_node(s, s.model.counts.cap_pier_nodes);
        click_model_node(s, 1);
        note();
        script_.menu_box(7, 7);
        script_.menu_box(1, 14);
        main_box(9);  // Loads
      }
      structure(s);
    };
    const auto loads = h.loads_menu;
    h.loads_menu = [this, loads](pre_model::PreSession& s) {
      script_.menu_box(6, 7);  // Load Case: New, case 1
      script_.answer(3, 5);
      click_model_node(s, 1);
      type_form(6, {"10", "", "-100"});
      script_.menu_box(6, 7);  // case 2
      script_.answer(3, 5);
      click_model_node(s, 2);
      type_form(6, {"", "5", "-50"});
      script_.menu_box(1, 7);
      main_box(4);  // Save, with a title of its own
      script_.answer(2, 2);
      script_.keys("Pier on a 3 x 3 group");
      script_.enter();
      script_.answer(2, 2);
      script_.keys("kips, inches");
      script_.enter();
      p_.push_file(saved_.string());
      main_box(1);  // QUIT
      loads(s);
    };
    return h;
  }
  void after_piles() { main_box(6); choose(2, 4, 16, true); }  // Soil: p-y multipliers all 1.0
  void after_soil() { main_box(8); }
  std::filesystem::path saved_ = test_temp_path("session_pier.in");
  ScreenDumpLink link_;
};

TEST_F(WholeSession, NewToSaveGivesTheCheckedFileAndRetrieveKeepsIt) {
  pre_model::EditorHooks hooks = session_hooks();
  // What the model held when it was saved, each session.
  struct Held {
    pre_model::PileGridParameters grid;
    pre_model::PierParameters pier;
    std::int32_t layers = 0, load_cases = 0, nodes = 0, elements = 0;
    float batter_x = 0.0f;
  };
  std::vector<Held> held;
  const auto save = hooks.save_input_file;
  hooks.save_input_file = [&](pre_model::PreSession& s) {
    const pre_model::PreModel& m = s.model;
    held.push_back({m.grid, m.pier, m.soil.layers, m.control.load_cases, m.counts.nodes, m.counts.elements,
                    m.arrays.xycbat(0, 0)});
    return save(s);
  };
  main_box(2);  // New: 3 x 3 at spacing 10, piles 40 long, cap 4 thick
  script_.click(300.0f, 300.0f);
  testing::fill_form(script_, 4, {{1, "3"}, {2, "3"}, {3, "10"}, {4, "10"}});
  testing::fill_form(script_, 1, {{1, "40"}});
  testing::fill_form(script_, 4, {{1, "4"}});
  dismiss();
  main_box(5);  // Piles; each editor queues the boxes after it
  EXPECT_EQ(platform::run_program(p_, zandor_gen_setup(link_, hooks)), 0);
  EXPECT_EQ(p_.script_left(), 0u);
  const std::string saved = read_file(saved_);
  EXPECT_EQ(saved, read_file(checked_copy));

  // Retrieved and saved again with the same title and units lines.
  const std::filesystem::path again = test_temp_path("session_pier_again.in");
  pre_model::EditorHooks plain = editor_hooks(link_);
  plain.save_input_file = hooks.save_input_file;
  p_.clear_log();
  main_box(3);
  p_.push_file(saved_.string());
  main_box(4);
  script_.answer(1, 2);
  script_.answer(1, 2);
  p_.push_file(again.string());
  main_box(1);
  EXPECT_EQ(platform::run_program(p_, zandor_gen_setup(link_, plain)), 0);
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(read_file(again), saved);
  ASSERT_EQ(held.size(), 2u);
  for (const Held& h : held) {
    EXPECT_EQ(h.grid.npx, 3);
    EXPECT_EQ(h.grid.piles, 8);
    EXPECT_EQ(h.pier.columns, 2);
    EXPECT_EQ(h.pier.extra_members, 1);
    EXPECT_EQ(h.layers, 2);
    EXPECT_EQ(h.load_cases, 2);
    EXPECT_EQ(h.batter_x, 0.2f);
  }
  EXPECT_EQ(held[1].nodes, held[0].nodes) << "the retrieved model generates the same nodes";
  EXPECT_EQ(held[1].elements, held[0].elements);
  std::filesystem::remove(saved_);
  std::filesystem::remove(again);
}

// New with a pile 1E38 long under a cap 3E38 thick: each value is finite,
// the height they make together is not. The pass is refused with a word and
// undone (no model, nothing unsaved), and QUIT ends the program at once.
TEST_F(WholeSession, SizesThatOverflowTogetherAreRefused) {
  main_box(2);
  script_.click(300.0f, 300.0f);
  testing::fill_form(script_, 4, {{1, "3"}, {2, "3"}, {3, "10"}, {4, "10"}});
  testing::fill_form(script_, 1, {{1, "1e38"}});
  testing::fill_form(script_, 4, {{1, "3e38"}});
  dismiss();
  dismiss();  // the refusal
  main_box(1);
  EXPECT_EQ(platform::run_program(p_, zandor_gen_setup(link_, editor_hooks(link_))), 0);
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(testing::times_shown(p_, "Values too large: the model's sizes"), 1);
}

}  // namespace
}  // namespace zandor::pre_editors
