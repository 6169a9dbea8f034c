// Zandor_gen headless through its main menu: the Structure box opens the
// structure menu on the program's own model, whose geometry and bearings
// the generation then follows.
#include <gtest/gtest.h>

#include "structure_fixture.h"

namespace zandor::pre_editors {
namespace {

class StructureSession : public testing::StructureEditors {};

TEST_F(StructureSession, GeometryAndBearingsFromTheMainMenu) {
  ScreenDumpLink link;
  pre_model::EditorHooks hooks = editor_hooks(link);
  hooks.retrieve_input_file = [](pre_model::PreSession& s) {
    testing::Quiet quiet;
    testing::generated_group(s.model, 2, 2, 1, quiet);
    return true;
  };
  pre_model::PierParameters pier;
  std::vector<std::array<float, 3>> bearing_points;
  const auto structure = hooks.structure_menu;
  hooks.structure_menu = [&](pre_model::PreSession& s) {
    structure(s);
    pier = s.model.pier;
    for (const std::int32_t n : s.model.bearing_nodes)
      bearing_points.push_back({s.model.arrays.xyz(n - 1, 0), s.model.arrays.xyz(n - 1, 1), s.model.arrays.xyz(n - 1, 2)});
  };
  const std::array<std::string, 3> bearing_kinds{"Uniform   ", "Individual", "Cancel    "};

  script_.menu_box(3, 18);  // Retrieve
  script_.menu_box(8, 18);  // Structure
  script_.menu_box(2, 14);  // Geometry: two columns 10 apart on the cap 10 long
  note();
  type_form(8, {"2", "10", "20", "0"});
  script_.menu_box(12, 14);  // Bearing Loc.
  script_.option(1, bearing_kinds);
  type_form(3, {"2", "5", "2.5"});
  script_.menu_box(1, 14);
  script_.menu_box(1, 18);  // QUIT
  p_.push_answer(platform::MessageAnswer::no);  // not saved

  EXPECT_EQ(platform::run_program(p_, zandor_gen_setup(link, hooks)), 0);
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(pier.columns, 2);
  EXPECT_EQ(pier.column_spacing, 10.0f);
  EXPECT_EQ(pier.bearing_count, 2);
  EXPECT_EQ(pier.beam_nodes, 6);  // max(2, 4, round(3 x 10 / 5))
  // Both bearings on beam nodes at the top of the columns (z = -20), on
  // the cap's centre line y = 5.
  ASSERT_EQ(bearing_points.size(), 2u);
  EXPECT_EQ(bearing_points[0], (std::array<float, 3>{2.5f, 5.0f, -20.0f}));
  EXPECT_EQ(bearing_points[1], (std::array<float, 3>{7.5f, 5.0f, -20.0f}));
}

}  // namespace
}  // namespace zandor::pre_editors
