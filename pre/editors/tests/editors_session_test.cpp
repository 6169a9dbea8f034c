// Zandor_gen headless through its main menu: New sets up a pile group that
// the menu then takes as set 1, generates and draws, Print Opt and Control change the
// options, and QUIT asks about the unsaved model.
#include <gtest/gtest.h>

#include "editor_script.h"
#include "zandor/pre_editors/run_options.h"
#include "zandor/pre_editors/zandor_gen.h"

namespace zandor::pre_editors {
namespace {

using testing::dismiss_message;
using testing::fill_form;

class EditorsSession : public testing::Screen {};

TEST_F(EditorsSession, NewThenOptionsThenQuit) {
  ScreenDumpLink link;
  pre_model::EditorHooks hooks = editor_hooks(link);
  // What the model held at each redraw.
  struct Seen {
    bool present = false;
    std::int32_t piles = 0;
    float set1_length = 0.0f;
    float total_length = 0.0f;
    pre_model::PrePrintFlags print{};
    std::int32_t iterations = 0;
    std::int32_t generated_piles = 0;
    std::int32_t nodes = 0;
  };
  std::vector<Seen> seen;
  const auto draw = hooks.plot_model;
  hooks.plot_model = [&](pre_model::PreSession& s) {
    draw(s);
    const pre_model::PreModel& m = s.model;
    seen.push_back({m.model_present, m.grid.piles, m.property_sets.sets[0].length, m.pile.total_length, m.print,
                    m.control.max_iterations, m.counts.piles, m.counts.nodes});
  };

  script_.menu_box(2, 18);  // New on an empty model: no question
  script_.click(300.0f, 300.0f);
  fill_form(script_, 4, {{1, "3"}, {2, "3"}, {3, "8"}, {4, "8"}});
  fill_form(script_, 1, {{1, "40"}});
  fill_form(script_, 4, {{1, "4"}});
  dismiss_message(script_, g_);
  script_.menu_box(16, 18);  // Print Opt
  script_.option(4, print_option_entries({}));
  script_.option(12, print_option_entries({}));
  script_.menu_box(11, 18);  // Control
  script_.menu_box(3, 4);
  fill_form(script_, 1, {{1, "30"}});
  script_.menu_box(1, 4);
  script_.menu_box(1, 18);  // QUIT: not saved
  p_.push_answer(platform::MessageAnswer::no);

  EXPECT_EQ(platform::run_program(p_, zandor_gen_setup(link, hooks)), 0);
  EXPECT_EQ(p_.script_left(), 0u);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_TRUE(seen[0].present);
  EXPECT_EQ(seen[0].piles, 9);
  EXPECT_FLOAT_EQ(seen[0].set1_length, 40.0f) << "the menu stored the new pile as set 1";
  EXPECT_FLOAT_EQ(seen[0].total_length, 40.0f);
  EXPECT_EQ(seen[0].generated_piles, 9) << "generated before the first redraw";
  EXPECT_GT(seen[0].nodes, 9 * 16);
  EXPECT_EQ(seen[1].print, (pre_model::PrePrintFlags{0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(seen[2].iterations, 30);
  EXPECT_TRUE(toolkit::trace_shows(p_, "Set Soil and loads\nbefore running ZANDOR"));
}

}  // namespace
}  // namespace zandor::pre_editors
