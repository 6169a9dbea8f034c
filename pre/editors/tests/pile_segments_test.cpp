// The pile segment editor: the first segment made from the whole pile, a
// segment added as a copy of the last, deleted with the new first segment
// kept at least as long as the free length, picked by depth, and the linear
// form's checks. Menu boxes: 1 return, 2 cap elevation, 3 add, 4 delete,
// 5 edit, 6 design type.
#include "zandor/pre_editors/pile_segments.h"

#include <gtest/gtest.h>

#include "soil_fixture.h"
#include "zandor/pre_editors/pile_layout.h"

namespace zandor::pre_editors {
namespace {

using testing::times_shown;
using testing::traced;

class Segments : public testing::SoilScreen {
 protected:
  void box(int k) { script_.menu_box(k, 6); }
  void run() { pile_segment_menu(g_, model()); }
  float length(int s) { return model().property_sets.sets[static_cast<std::size_t>(s - 1)].length; }
  int nseg() { return model().property_sets.nseg; }
  // A click at a depth below the pile head of the sketch as it stands.
  void click_depth(float depth) {
    const ElevationView v = draw_pile_segments(g_, model());
    script_.click(elev_x_to_screen(v, 0.0f), elev_y_to_screen(v, depth));
  }
};

TEST_F(Segments, APileWithoutSegmentsGetsOneOfTheWholeLength) {
  pile(0.0f, 3.0f, {});
  model().pile.total_length = 80.0f;
  model().pile_edit.properties.modulus = 4000.0f;
  box(1);
  run();
  EXPECT_EQ(nseg(), 1);
  EXPECT_FLOAT_EQ(length(1), 80.0f);
  EXPECT_FLOAT_EQ(model().property_sets.sets[0].modulus, 4000.0f) << "the pile's own values";
  EXPECT_FLOAT_EQ(model().pile.total_length, 80.0f);
}

TEST_F(Segments, AnAddedSegmentCopiesTheLastAndLengthensThePile) {
  pile(0.0f, 3.0f, {100.0f});
  model().control.nlopt = 1;
  box(3);
  dismiss();
  script_.form_done();  // the linear form of the new segment
  box(1);
  run();
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(times_shown(p_, "Adding New Pile Segment"), 1);
  EXPECT_EQ(nseg(), 2);
  EXPECT_FLOAT_EQ(length(2), 100.0f);
  EXPECT_FLOAT_EQ(model().pile.total_length, 200.0f);
  EXPECT_FLOAT_EQ(model().pile_edit.total_length, 200.0f) << "the layout editor writes it back";
  EXPECT_EQ(traced(p_, "value_form").front(), "Properties for All Piles\n Ktype (1=round, 2=square)");
}

TEST_F(Segments, OnlyTwentySixSegmentsFitBelowThePierSets) {
  pile(0.0f, 3.0f, {});
  for (int k = 1; k <= max_pile_segments; ++k) {
    pre_model::PropertyValues v;
    v.length = 1.0f;
    testing::Quiet quiet;
    pre_model::put_propset(model().property_sets, v, k, quiet);
  }
  model().property_sets.nseg = max_pile_segments;
  model().property_sets.sets[26].modulus = 29000.0f;  // the first pier set
  box(3);
  dismiss();
  box(1);
  run();
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(times_shown(p_, "Max Number of Segments Reached"), 1);
  EXPECT_EQ(nseg(), 26);
  EXPECT_FLOAT_EQ(model().property_sets.sets[26].modulus, 29000.0f);
  EXPECT_FLOAT_EQ(model().pile.total_length, 26.0f);
}

// The sketch fits cap and pile into 0.08 H to 0.75 H (76 to 712.5 of the
// 950 world) with the pile axis midway between 0.3 W (285) and half the
// menu's left edge (399); depths run down from the pile head.
TEST_F(Segments, TheSketchFitsCapAndPileIntoItsArea) {
  pile(0.0f, 3.0f, {40.0f, 60.0f});
  model().pile.total_length = 0.0f;
  const ElevationView v = draw_pile_segments(g_, model());
  EXPECT_FLOAT_EQ(model().pile.total_length, 100.0f) << "summed from the segments";
  const float s = 636.5f / 103.0f;
  EXPECT_NEAR(v.scale, s, 1e-4f);
  EXPECT_NEAR(elev_y_to_screen(v, -3.0f), 712.5f, 1e-3f) << "cap top";
  EXPECT_NEAR(elev_y_to_screen(v, 0.0f), 712.5f - 3.0f * s, 1e-3f) << "pile head";
  EXPECT_NEAR(elev_y_to_screen(v, 100.0f), 76.0f, 1e-3f) << "tip";
  EXPECT_NEAR(elev_x_to_screen(v, 0.0f), 342.0f, 1e-3f);
  // The boundary of the two segments, outlined in the colours of both.
  const float y = elev_y_to_screen(v, 40.0f);
  EXPECT_TRUE(index_near(index_of(elevation_colours[1]), 342.0f, y, 2));
}

// The pick compares the depth with the exact segment ends: with a first
// segment of 10.4, depth 10.2 still lies in it.
TEST_F(Segments, APickFindsTheSegmentByExactDepth) {
  pile(0.0f, 3.0f, {10.4f, 10.4f});
  struct Case {
    float depth;
    int segment;
  };
  const Case cases[] = {{0.0f, 1}, {10.2f, 1}, {10.4f, 2}, {20.7f, 2}, {20.8f, 0}, {-0.1f, 0}};
  for (const Case& c : cases) EXPECT_EQ(segment_at_depth(model(), c.depth), c.segment) << c.depth;
}

TEST_F(Segments, EditPicksTheSegmentUnderTheClick) {
  pile(0.0f, 3.0f, {10.4f, 20.0f});
  model().control.nlopt = 1;
  box(5);
  click_depth(10.2f);
  testing::fill_form(script_, 9, {{2, "3600"}});
  box(5);
  click_depth(30.0f);
  script_.form_done();
  box(5);
  click_depth(40.0f);  // below the tip
  dismiss();
  box(5);
  prompt_done();
  box(1);
  run();
  EXPECT_EQ(p_.script_left(), 0u);
  const auto pages = traced(p_, "value_form page");
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_NE(pages[0].find("Segment Pile Length XPL = 10.40000"), std::string::npos) << pages[0];
  EXPECT_NE(pages[1].find("Segment Pile Length XPL = 20"), std::string::npos) << pages[1];
  EXPECT_FLOAT_EQ(model().property_sets.sets[0].modulus, 3600.0f);
  EXPECT_EQ(times_shown(p_, "Click in segment\nto edit properties"), 1);
  EXPECT_EQ(times_shown(p_, "Select Pile Segment to\nedit it\"s properties"), 4);
}

TEST_F(Segments, DeletingTheFirstKeepsTheNewFirstAtTheFreeLength) {
  model().control.ground_elevation = -30.0f;
  pile(0.0f, 3.0f, {40.0f, 20.0f, 50.0f});
  model().comments.lines = {{200001, "first"}, {200002, "second"}, {200003, "third"}};
  box(4);
  click_depth(5.0f);
  script_.answer(1, 2);
  dismiss();
  box(1);
  run();
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(times_shown(p_, "Delete\nSegment #  1\n?"), 1);
  EXPECT_EQ(times_shown(p_, "Warning: second pile segment?\nlength has been changed"), 1);
  EXPECT_EQ(nseg(), 2);
  EXPECT_FLOAT_EQ(length(1), 30.0f) << "the free length";
  EXPECT_FLOAT_EQ(length(2), 50.0f);
  EXPECT_FLOAT_EQ(model().pile.total_length, 80.0f);
  const auto& c = model().comments.lines;
  EXPECT_EQ(c[0].owner, 0) << "the deleted segment's line";
  EXPECT_EQ(c[1].owner, 200001);
  EXPECT_EQ(c[2].owner, 200002);
}

TEST_F(Segments, DeletingALaterSegmentMovesTheRestUp) {
  model().control.ground_elevation = -30.0f;
  pile(0.0f, 3.0f, {40.0f, 20.0f, 50.0f});
  box(4);
  click_depth(45.0f);
  script_.answer(1, 2);
  box(1);
  run();
  EXPECT_EQ(nseg(), 2);
  EXPECT_FLOAT_EQ(length(1), 40.0f);
  EXPECT_FLOAT_EQ(length(2), 50.0f);
  EXPECT_FLOAT_EQ(model().pile.total_length, 90.0f);
  EXPECT_EQ(times_shown(p_, "Warning: second pile segment?"), 0);
}

TEST_F(Segments, NoAndTheOnlySegmentChangeNothing) {
  pile(0.0f, 3.0f, {40.0f, 20.0f});
  box(4);
  click_depth(45.0f);
  script_.answer(2, 2);  // "No "
  box(1);
  run();
  EXPECT_EQ(nseg(), 2);
  EXPECT_FLOAT_EQ(length(2), 20.0f);

  p_.clear_log();
  m_ = std::make_unique<testing::Model>();
  pile(0.0f, 3.0f, {40.0f});
  box(4);
  dismiss();
  box(1);
  run();
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(times_shown(p_, "The only pile segment\ncannot be deleted"), 1);
  EXPECT_EQ(traced(p_, "pick_in_plot").size(), 0u) << "refused before the pick";
  EXPECT_EQ(nseg(), 1);
  EXPECT_FLOAT_EQ(length(1), 40.0f);
}

TEST_F(Segments, TheLinearFormRefusesWhatNoPileCanBe) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, std::string>> typed;
    const char* message;
  };
  const Case cases[] = {
      {"Ktype 3", {{9, "3"}}, "Ktype MUST be either\na 1 or a 2 (round or square)"},
      {"negative area", {{6, "-1"}}, "Properties MUST be greater\nthan or equal to zero"},
      {"first segment above the ground", {{1, "5"}}, "Pile Segment Length must be\ngreater than free length"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    p_.clear_log();
    m_ = std::make_unique<testing::Model>();
    model().control.ground_elevation = -10.0f;
    pile(0.0f, 3.0f, {40.0f});
    testing::fill_form(script_, 9, c.typed);
    dismiss();
    testing::fill_form(script_, 9, {{1, "40"}, {6, "2"}, {9, "2"}});
    linear_segment_properties(g_, model(), 1);
    EXPECT_EQ(p_.script_left(), 0u);
    EXPECT_EQ(times_shown(p_, c.message), 1);
    EXPECT_EQ(traced(p_, "value_form page").size(), 2u);
    const pre_model::PropertyValues& v = model().property_sets.sets[0];
    EXPECT_EQ(v.ktype, 2);
    EXPECT_FLOAT_EQ(v.area, 2.0f);
    EXPECT_FLOAT_EQ(v.length, 40.0f);
  }
}

TEST_F(Segments, TheDesignTypeDecidesTheSegmentForm) {
  pile(0.0f, 3.0f, {40.0f});
  model().control.nlopt = 1;
  choose(4, 4, 10);  // Cancel
  choose_pile_design_type(g_, model());
  EXPECT_EQ(model().control.nlopt, 1);
  EXPECT_EQ(traced(p_, "choice_box").front(), "Select Type of Design\nCurrent Type is\nLinear");
  choose(2, 4, 10);
  choose_pile_design_type(g_, model());
  EXPECT_EQ(model().control.nlopt, 2);

  // Nonlinear: the section menu, which leaves once the set has curves and a shape.
  model().property_sets.sets[0].matopt = 1;
  script_.menu_box(1, 7);
  edit_segment_properties(g_, model(), 1);
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_TRUE(toolkit::trace_shows(p_, "Return Prop Menu")) << "the section menu";
  EXPECT_TRUE(traced(p_, "value_form").empty());
}

// The layout editor's "Properties" box opens the segments; leaving with
// "   Menu    " writes back the head segment's values and the summed length.
TEST_F(Segments, ThePileLayoutPropertiesBoxOpensTheSegments) {
  pile(0.0f, 3.0f, {30.0f, 50.0f});
  model().property_sets.sets[0].modulus = 4000.0f;
  model().pile.total_length = 10.0f;  // stale: the segments say 80
  model().model_present = true;
  model().control.nlopt = 1;
  std::array<int, 2> py{};
  script_.menu_box(2, 12);  // Properties
  box(3);                   // add a segment
  dismiss();
  script_.form_done();
  box(1);
  script_.menu_box(1, 12);  // Menu
  pile_layout_menu(g_, model(), py, nullptr);
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(nseg(), 3);
  EXPECT_FLOAT_EQ(model().pile.total_length, 130.0f);
  EXPECT_FLOAT_EQ(model().current.modulus, 4000.0f) << "set 1 in the working values";
  EXPECT_FLOAT_EQ(model().current.length, 30.0f);
}

}  // namespace
}  // namespace zandor::pre_editors
