// Zandor_gen headless, as the program is put together: the model view is
// drawn after every pass, picks on it zoom, step back, dump the screen and
// show node information, the View box turns the model, and the File menu
// dumps the screen too.
#include "zandor/pre_editors/zandor_gen.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "view_fixture.h"
#include "zandor/pre_editors/node_pick.h"
#include "zandor/pre_editors/view_controls.h"

namespace zandor::pre_editors {
namespace {

namespace fs = std::filesystem;

class Session : public testing::Screen {
 protected:
  Session() {
    dir_ = fs::temp_directory_path() / ("zandor_session_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~Session() override { fs::remove_all(dir_); }
  // Where node n of the group lies on the display in the default view.
  ScreenPoint node_on_screen(std::int32_t n) {
    testing::fill_cap_and_piles(model());
    pre_model::ModelArrays& a = model().arrays;
    project_model_nodes(plot_.view, a.xyz, a.sxyz, model().counts.nodes);
    set_plot_window(a.sxyz, model().counts.nodes, plot_.layout, 950.0f);
    return {a.sxyz(n - 1, 0), a.sxyz(n - 1, 1)};
  }
  void press_view_button(int button) {
    const toolkit::CellRect c = view_panel_buttons(g_);
    const float dh = (c.top - c.bottom) / 10.0f;
    script_.click(0.5f * (c.x1 + c.x2), c.top - (static_cast<float>(button) - 0.5f) * dh);
  }
  fs::path dir_;
};

TEST_F(Session, PicksOnTheModelViewAndTheFileMenu) {
  const ScreenPoint node3 = node_on_screen(3);
  // Node information's panel stands in the strip above 950 - 0.16 x 950 = 798,
  // left of the axes sketch: every node of the fitted model stays in view.
  for (std::int32_t n = 1; n <= model().counts.nodes; ++n) EXPECT_LT(node_on_screen(n).y, 798.0f) << "node " << n;
  ScreenDumpLink link;
  pre_model::EditorHooks hooks = editor_hooks(link);
  const std::string input = (dir_ / "pier2.in").string();
  hooks.retrieve_input_file = [&input](pre_model::PreSession& s) {
    testing::fill_cap_and_piles(s.model);
    s.model.texts.file_name = input;
    return true;
  };
  std::vector<int> depths;
  std::array<float, 9> last_matrix{};
  const auto draw = hooks.plot_model;
  hooks.plot_model = [&](pre_model::PreSession& s) {
    draw(s);
    depths.push_back(s.plot.view.zoom_depth);
    last_matrix = s.plot.view.view_matrix;
  };
  const auto view_menu = hooks.view_direction_menu;
  hooks.view_direction_menu = [&](pre_model::PreSession& s) {
    view_menu(s);
    s.graphics->platform.activate_menu_item(0, 0);  // File > Save BMP file of Screen
  };

  script_.menu_box(3, 18);                     // Retrieve
  script_.click(node3.x, node3.y);             // node information of node 3
  script_.click(200.0f, 900.0f);               // on the panel's text: no pick
  script_.click(550.0f, 874.0f);               // its Done box, above the model
  script_.drag(100.0f, 800.0f, 300.0f, 600.0f);  // zoom in
  script_.both_buttons(400.0f, 400.0f);        // dump
  script_.right_click(400.0f, 400.0f);         // step back
  script_.menu_box(12, 18);                    // View
  press_view_button(3);                        // X-Y Plane
  press_view_button(1);                        // menu
  script_.menu_box(1, 18);                     // QUIT

  const ScreenDumpLink& dumps = link;
  EXPECT_EQ(platform::run_program(p_, zandor_gen_setup(link, hooks)), 0);
  EXPECT_TRUE(toolkit::trace_shows(p_, "NODE FOUND =       3"));
  for (const platform::LogEntry& e : p_.log()) EXPECT_NE(e.kind, platform::LogKind::message_box) << e.text;
  EXPECT_EQ(depths, (std::vector<int>{0, 0, 1, 1, 0, 0}));
  EXPECT_EQ(last_matrix, xy_plane_matrix());
  EXPECT_EQ(dumps.numbers_taken(), 2);
  EXPECT_TRUE(fs::exists(dir_ / "pier2_1.bmp"));
  EXPECT_TRUE(fs::exists(dir_ / "pier2_2.bmp"));
}

}  // namespace
}  // namespace zandor::pre_editors
