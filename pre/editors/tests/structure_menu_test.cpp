// The structure menu driven through its boxes and the kind choice; the
// checks read the kind flags, the structure values, the generations the
// menu asked for and what the dialogs showed.
#include "zandor/pre_editors/structure_menu.h"

#include <gtest/gtest.h>

#include "structure_fixture.h"

namespace zandor::pre_editors {
namespace {

constexpr int pier_boxes = 14, mast_boxes = 11, wall_boxes = 11, sound_boxes = 10;
enum Kind : int { cancel = 1, pier = 2, mast = 3, retaining = 4, sound = 5 };

class StructureMenu : public testing::StructureEditors {
 protected:
  int kind_questions() const { return testing::times_shown(p_, "Choose the type of structure"); }
};

TEST_F(StructureMenu, FirstVisitAsksTheKindUntilOneIsChosen) {
  group_under(0, false);
  pre_model::PierParameters& p = model().pier;
  p.column_spacing = p.cantilever_length = p.height = 0.0f;
  p.beam_nodes = p.cantilever_nodes = 0;
  choose_kind(cancel);
  structure_menu(session_);
  EXPECT_EQ(model().structure.pier + model().structure.high_mast + model().structure.retaining_wall +
                model().structure.sound_wall,
            0);
  EXPECT_TRUE(toolkit::trace_shows(p_, "Choose the type of structure\nto define. Current is\nNone"));

  choose_kind(pier);
  script_.menu_box(1, pier_boxes);
  structure_menu(session_);
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(kind_questions(), 2);
  EXPECT_EQ(model().structure.pier, 1);
  // A pier with no columns keeps none until its geometry is given; the
  // other values take their defaults.
  EXPECT_EQ(p.columns, 0);
  EXPECT_EQ(p.column_spacing, 40.0f);
  EXPECT_EQ(p.cantilever_length, 30.0f);
  EXPECT_EQ(p.height, 100.0f);
  EXPECT_EQ(p.beam_nodes, 3);
  EXPECT_EQ(p.cantilever_nodes, 3);
  EXPECT_EQ(p.column_nodes, 3);
}

TEST_F(StructureMenu, MastTakesOneColumnThatAPierThenKeeps) {
  group_under(2);
  model().pier.cantilever_length = 0.0f;
  script_.menu_box(10, pier_boxes);  // Change Type
  choose_kind(mast);
  script_.menu_box(8, mast_boxes);  // Change Type
  choose_kind(pier);
  script_.menu_box(1, pier_boxes);
  structure_menu(session_);

  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(model().structure.pier, 1);
  EXPECT_EQ(model().structure.high_mast, 0);
  EXPECT_EQ(model().pier.columns, 1);
  EXPECT_EQ(model().pier.cantilever_length, 30.0f);
  EXPECT_TRUE(toolkit::trace_shows(p_, "to define. Current is\nHigh Mast"));
  EXPECT_EQ(generations_, 2);
}

TEST_F(StructureMenu, ChangeTypeCancelledStillRegenerates) {
  group_under(1);
  script_.menu_box(10, pier_boxes);
  choose_kind(cancel);
  script_.menu_box(1, pier_boxes);
  structure_menu(session_);
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(model().structure.pier, 1);
  EXPECT_EQ(generations_, 1);
  EXPECT_EQ(redraws_.size(), 1u);
}

// A retaining wall's nodes are the points of its soil's sub-layers (the
// engine does not read C= for it): its form says so and has no field a
// typed count would go to, with layers or not yet. A sound wall's count is
// offered and taken.
TEST_F(StructureMenu, WallHeightBoxOpensTheGeometryForm) {
  const struct {
    const char* what;
    int layers;
    bool sound;
  } cases[] = {{"retaining wall, no layer yet", 0, false}, {"retaining wall, a layer", 1, false}, {"sound wall", 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    group_under(0);
    p_.clear_log();
    generations_ = 0;
    model().structure = {};
    if (c.sound) {
      model().structure.sound_wall = 1;
    } else {
      model().structure.retaining_wall = 1;
    }
    model().pier.columns = 1;
    model().pier.column_nodes = 7;
    model().wall.layers = c.layers;
    model().arrays.rwdata(0, 5) = 10.0f;  // a layer 10 thick
    const int boxes = c.sound ? sound_boxes : wall_boxes;
    script_.menu_box(2, boxes);  // "Height"
    note();
    if (c.sound)
      type_form(3, {"30", "12", "4"});
    else
      type_form(2, {"30", "12"});
    script_.menu_box(1, boxes);
    structure_menu(session_);
    EXPECT_EQ(p_.script_left(), 0u);
    const std::vector<std::string> pages = testing::traced(p_, "value_form page");
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(pages[0].find("# Wall Nodes") != std::string::npos, c.sound) << pages[0];
    EXPECT_EQ(toolkit::trace_shows(p_, "Wall Nodes are set by the Wall Soil layers"), !c.sound);
    EXPECT_EQ(model().pier.height, 30.0f);
    EXPECT_EQ(model().pier.column_spacing, 12.0f);
    // A retaining wall's count is its layers' (generation sets it), never one typed.
    if (c.sound) EXPECT_EQ(model().pier.column_nodes, 4);
    if (c.layers == 0 && !c.sound) EXPECT_EQ(model().pier.column_nodes, 7);
    EXPECT_EQ(generations_, 1);
  }
}

TEST_F(StructureMenu, StiffnessModeDefinesNoStructure) {
  group_under(0, false);
  model().counts.stiffness_mode = 1;
  dismiss();
  structure_menu(session_);
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(messages(), (std::vector<std::string>{"Stiffness option Selected\nCan NOT define structure"}));
  EXPECT_EQ(kind_questions(), 0);
  EXPECT_EQ(model().structure.pier, 0);
}

// The boxes of each kind and where the ones that differ between kinds lead.
TEST_F(StructureMenu, EachKindHasItsBoxes) {
  using A = StructureAction;
  struct Case {
    const char* what;
    int kind;
    int cantilever_steps;
    std::size_t boxes;
    int box;
    const char* label;
    A action;
  };
  const std::vector<Case> cases{
      {"pier bearings", pier, 0, pier_boxes, 12, "Bearing Loc.", A::bearings},
      {"pier cantilever", pier, 0, pier_boxes, 14, "Cant. Prop. ", A::cantilever_properties},
      {"mast arm, not tapered", mast, 0, mast_boxes, 5, "Mast Arm Prp", A::beam_properties},
      {"mast arm, tapered", mast, 3, mast_boxes, 5, "Mast Arm Prp", A::cantilever_properties},
      {"mast wind", mast, 0, mast_boxes, 10, " Wind Load  ", A::load_cases},
      {"retaining wall height", retaining, 0, wall_boxes, 2, "   Height   ", A::geometry},
      {"retaining wall soil", retaining, 0, wall_boxes, 5, "Soil Layers ", A::wall_soil},
      {"retaining wall loads", retaining, 0, wall_boxes, 10, " Load Cases ", A::load_cases},
      {"sound wall plot", sound, 0, sound_boxes, 5, "Plot/Unplot ", A::plot_toggles},
      {"sound wall taper", sound, 0, sound_boxes, 10, "  Tapered   ", A::taper},
      {"outside the menu", pier, 0, pier_boxes, 0, nullptr, A::zoom},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pre_model::PreModel& m = model();
    m.structure = {};
    (c.kind == pier ? m.structure.pier : c.kind == mast ? m.structure.high_mast
                                     : c.kind == retaining ? m.structure.retaining_wall
                                                           : m.structure.sound_wall) = 1;
    m.pier.taper_cantilever_steps = c.cantilever_steps;
    const std::vector<std::string> labels = structure_menu_labels(m);
    ASSERT_EQ(labels.size(), c.boxes);
    for (const std::string& l : labels) EXPECT_EQ(l.size(), 12u) << l;
    EXPECT_EQ(labels[0], " Main Menu  ");
    if (c.label) {
      EXPECT_EQ(labels[static_cast<std::size_t>(c.box - 1)], c.label);
    }
    EXPECT_EQ(structure_action(m, c.box), c.action);
  }
}

TEST_F(StructureMenu, PropertyBoxesReachTheLinearFormAndCantileversNeedATaper) {
  group_under(1);
  model().members.pier_material_option = 1;
  script_.menu_box(4, pier_boxes);  // Column Prop.
  type_form(6, {"1000"});
  script_.menu_box(14, pier_boxes);  // Cant. Prop. without a taper
  dismiss();
  script_.menu_box(1, pier_boxes);
  structure_menu(session_);
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(model().members.slots[1][0], 1000.0f);
  EXPECT_EQ(model().members.slots[1][4], 4400.0f);
  EXPECT_EQ(messages(), (std::vector<std::string>{"Can NOT specify cantilever properties unless\n"
                                                  "cantilevers are tapered (default to beam)"}));
  EXPECT_EQ(generations_, 1);
}

}  // namespace
}  // namespace zandor::pre_editors
