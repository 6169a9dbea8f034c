// The member section editor: the structure property type, which set a member
// edits and where a new one starts, the tapered pair's second set rebuilt
// from the first, the menu's refusals and the member dimension forms.
#include "zandor/pre_editors/member_sections.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "curve_fixture.h"

namespace zandor::pre_editors {
namespace {

using testing::fill_form;
using testing::times_shown;

// Labels of the structure type chooser. script_.option(n, type_options) answers with the n-th
// label, and the tests expect that n to be stored unchanged in pier_material_option.
const std::string type_options[] = {"  Linear  ", "Non-linear", "Lin w/prop"};
const std::string shape_options[] = {"Square/Rect", "   Round   ", " H-Section "};
const std::string curve_options[] = {"Custom  ", "Standard"};
// Box 1 leaves the member menu, box 2 opens the shape and dimension form, box 3 the reinforcement
// and box 4 the curves, as the scripts below click them.
constexpr std::size_t menu_boxes = 5;

class MemberSections : public testing::CurveScreen {
 protected:
  // Set numbers are 1-based, so set(27) is sets[26]. A number of 0 or one past the sets would
  // index outside the vector.
  pre_model::PropertyValues& set(int n) { return model().property_sets.sets[static_cast<std::size_t>(n - 1)]; }
  // A square section of standard curves that the menu lets go.
  void complete(int n, float width) {
    set(n).width = width;
    set(n).ktype = 2;
    set(n).matopt = 1;
  }
  // The click is only accepted when the set has curves and a shape. complete() provides both, so a
  // scripted leave() right after it ends the menu with no refusal to dismiss.
  void leave() { script_.menu_box(1, menu_boxes); }
  // Where a text first appears among the widget lines; -1 when never.
  long first_shown(std::string_view text) const {
    // The trace lists the widget texts in the order they were shown, so the index of a line gives
    // the display order for the comparisons in the tests.
    const auto lines = toolkit::widget_trace(p_);
    for (std::size_t k = 0; k < lines.size(); ++k)
      if (lines[k].find(text) != std::string::npos) return static_cast<long>(k);
    return -1;
  }
};

TEST_F(MemberSections, UnsetTypeIsAskedBeforeTheMemberMenu) {
  // A value of 0 means no type has been chosen yet. This forces the type chooser to open ahead of
  // the column's member menu.
  model().members.pier_material_option = 0;
  // Kind 2 edits the column's set 27. Completing it lets the single scripted leave() close the
  // menu.
  complete(27, 30.0f);
  script_.option(2, type_options);
  leave();
  EXPECT_TRUE(structure_properties(g_, model(), 2));
  // No scripted answer is left over, so exactly the scripted dialogs appeared and nothing else
  // asked for input.
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(model().members.pier_material_option, 2);
  const long type = first_shown("Select Type of Structure"), menu = first_shown("Setting Nonlinear properties for");
  ASSERT_GE(type, 0);
  // If the menu title never appears, menu is -1 and this comparison fails.
  EXPECT_LT(type, menu);
  EXPECT_EQ(times_shown(p_, "Current Type is\nLinear w/ Props"), 1) << "an unset type shows as the third";
}

TEST_F(MemberSections, LeavingLinearWarnsTheOtherWayNot) {
  struct Case {
    // The starting type, the option chosen, and how many times the Linear-to-Nonlinear warning is
    // expected.
    int from, answer, warnings;
  };
  // Only a start from 1 with a change to 2 or 3 warns. Staying at 1, leaving 2 or 3 for 1, and
  // going from 3 to 2 are all silent.
  const Case cases[] = {{1, 2, 1}, {1, 3, 1}, {1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {3, 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << " to " << c.answer);
    p_.clear_log();
    model().members.pier_material_option = c.from;
    script_.option(c.answer, type_options);
    // The warning is a message box that needs a click. A dismiss scripted when no warning comes
    // would be left over and fail the script_left check.
    if (c.warnings > 0) dismiss();
    choose_structure_type(g_, model());
    EXPECT_EQ(p_.script_left(), 0u);
    EXPECT_EQ(model().members.pier_material_option, c.answer);
    EXPECT_EQ(times_shown(p_, "Changing from Linear to Nonlinear Properties\nYou MUST set ALL properties"), c.warnings);
  }
}

// Kind 3 is the beam, and its set is 29. Starting from set 28 shows that a new set copies every
// value of the one before it, including the void.
TEST_F(MemberSections, NewSetStartsFromThePreviousOneButTheColumnNever) {
  model().members.pier_material_option = 2;
  complete(28, 20.0f);
  set(28).void_diameter = 4.0f;
  leave();
  // The empty set 29 is filled from set 28 before the menu opens. Only then does it hold the width
  // of 20 the menu lets go.
  structure_properties(g_, model(), 3);  // a beam, columns not tapered
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(set(29).width, 20.0f);
  EXPECT_EQ(set(29).void_diameter, 4.0f);
  EXPECT_TRUE(times_shown(p_, "Beam Properties") > 0);

  // The column's set 27 never copies 26; left at width 0 it takes 12.0 and
  // I3 = 12^4 / 12 = 1728.
  p_.clear_log();
  complete(26, 50.0f);
  complete(27, 0.0f);
  leave();
  structure_properties(g_, model(), 2);
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(set(27).width, 12.0f);
  EXPECT_FLOAT_EQ(set(27).inertia[1], 1728.0f);
  EXPECT_EQ(set(26).width, 50.0f);
}

TEST_F(MemberSections, TaperedTopTakesTheBaseWithBarsMovedInward) {
  model().members.pier_material_option = 2;
  // A positive step count tapers the column. Leaving the base (set 27) then opens a second menu
  // for the top (set 28).
  model().pier.taper_column_steps = 3;
  complete(27, 30.0f);
  set(27).depth = 30.0f;
  set(27).istnopt = 2;
  set(27).bar_group_count = 3;
  // Bar group positions as coord2, coord3 pairs. The third group lies on the centre line in
  // coord2, so only its coord3 can move.
  const float bars[3][2] = {{12.0f, 12.0f}, {-12.0f, -12.0f}, {0.0f, 12.0f}};
  for (std::size_t k = 0; k < 3; ++k) {
    set(27).bar_groups[k].coord2 = bars[k][0];
    set(27).bar_groups[k].coord3 = bars[k][1];
    set(27).bar_groups[k].area = 0.79f;
  }
  leave();  // base: "Col. Top Prop"
  script_.menu_box(2, menu_boxes);
  // The top's dimension form has two fields, width and depth, both given as 20. The top therefore
  // shrinks 10 in each direction from the 30 by 30 base.
  fill_form(script_, 2, {{1, "20"}, {2, "20"}});
  // Boxes 3 and 4 of the top each show the tapered-section notice instead of a form. Each notice
  // takes the dismiss scripted after its box.
  script_.menu_box(3, menu_boxes);  // reinforcement of the top
  dismiss();
  script_.menu_box(4, menu_boxes);  // curves of the top
  dismiss();
  leave();
  structure_properties(g_, model(), 2);
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_GT(times_shown(p_, "Col. Top Prop"), 0) << "the base leads to the top";
  // Two notices, one for the top's reinforcement box and one for its curves box.
  EXPECT_EQ(times_shown(p_, "Tapered Section, First property controls\nSecond property only depth and width"), 2);
  // Half of (30 - 20) = 5 toward the centre: 12 -> 7, -12 -> -7, 0 stays.
  const float top[3][2] = {{7.0f, 7.0f}, {-7.0f, -7.0f}, {0.0f, 7.0f}};
  EXPECT_EQ(set(28).width, 20.0f);
  EXPECT_EQ(set(28).depth, 20.0f);
  // The top keeps the base's group count and areas. Only the positions move.
  EXPECT_EQ(set(28).bar_group_count, 3);
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_FLOAT_EQ(set(28).bar_groups[k].coord2, top[k][0]) << k;
    EXPECT_FLOAT_EQ(set(28).bar_groups[k].coord3, top[k][1]) << k;
    EXPECT_EQ(set(28).bar_groups[k].area, 0.79f);
    // The base's own groups are compared against the untouched input, so the top was built from a
    // copy.
    EXPECT_EQ(set(27).bar_groups[k].coord2, bars[k][0]) << "the base keeps its bars";
  }
}

// A rectangular top of a square base moves each direction by its own change;
// a depth of 0 is the width on both sides.
TEST_F(MemberSections, TaperMovesEachDirectionByItsOwnChange) {
  pre_model::PropertyValues base;
  base.width = 40.0f;  // depth 0: square
  base.bar_group_count = 1;
  base.bar_groups[0].coord2 = -15.0f;
  base.bar_groups[0].coord3 = 15.0f;
  // The call edits the value in place. The third argument becomes the width and the fourth the
  // depth. Width changes move coord3 and depth changes move coord2.
  taper_from_base(base, 30.0f, 20.0f);
  EXPECT_EQ(base.width, 30.0f);
  EXPECT_EQ(base.depth, 20.0f);
  EXPECT_FLOAT_EQ(base.bar_groups[0].coord2, -5.0f);  // (40 - 20) / 2 = 10
  EXPECT_FLOAT_EQ(base.bar_groups[0].coord3, 10.0f);  // (40 - 30) / 2 = 5
}

TEST_F(MemberSections, MenuIsLeftOnlyWithCurvesAndShape) {
  // The pile edit properties are reset to defaults, so neither curves nor a shape is set and the
  // first leave is refused.
  pre_model::PropertyValues& p = model().pile_edit.properties;
  p = {};
  dismiss();  // the center beam's notice
  leave();
  dismiss();  // no curves
  script_.menu_box(4, menu_boxes);
  // Standard is the second curve option. Its form takes 10 fields, of which only two are typed.
  script_.option(2, curve_options);
  fill_form(script_, 10, {{1, "4"}, {2, "3600"}});
  graph_done(false);
  leave();
  dismiss();  // no shape
  script_.menu_box(2, menu_boxes);
  script_.option(2, shape_options);
  // The round form's first field is the diameter. It is stored in width as 24.
  fill_form(script_, 4, {{1, "24"}});
  leave();
  member_property_menu(g_, model(), 4, 1, 5);
  EXPECT_EQ(p_.script_left(), 0u);
  // Each refusal message shows exactly once, so each leave after a fix was accepted without a
  // second refusal.
  EXPECT_EQ(times_shown(p_, "For Center Beam properties\nSetting E(concrete) SMALL will remove Beam"), 1);
  EXPECT_EQ(times_shown(p_, "Curve Properties NOT specified\nClick CURVE and give data"), 1);
  EXPECT_EQ(times_shown(p_, "Section Shape NOT specified\nClick SHAPE and give data"), 1);
  EXPECT_EQ(p.matopt, 1);
  EXPECT_EQ(p.ktype, 1);
  EXPECT_EQ(p.width, 24.0f);
  EXPECT_EQ(p.inertia[1], 0.0f) << "only a column takes a default inertia";
}

TEST_F(MemberSections, DimensionFormsRefuseVoidsAndNegatives) {
  struct Case {
    const char* what;
    // Scripts the refused first entry, its dismissal and the corrected entry, in that order,
    // before the form runs.
    std::function<void()> arrange;
    std::function<void(SectionEdit&)> run;
    const char* message;
    // The void diameter the form leaves once the correction is accepted.
    float void_after;
  };
  const std::vector<Case> cases{
      {"round void 10 in a diameter of 8", [this] {
         // Round form fields: 1 is the diameter, 2 the void, 3 the H-pile flag and 4 the shell
         // thickness. The corrected entry retypes only the refused field, so the others are
         // proposed again as first typed.
         fill_form(script_, 4, {{1, "8"}, {2, "10"}});
         dismiss();
         fill_form(script_, 4, {{2, "6"}});
       },
       [](SectionEdit& e) { member_round_dimensions(e); }, "Diameter of Void must\nless than Diameter of member", 6.0f},
      {"round void 8 in a diameter of 8", [this] {
         // A void equal to the diameter is refused too, so the void must be strictly smaller.
         fill_form(script_, 4, {{1, "8"}, {2, "8"}});
         dismiss();
         fill_form(script_, 4, {{2, "7.5"}});
       },
       [](SectionEdit& e) { member_round_dimensions(e); }, "Diameter of Void must\nless than Diameter of member", 7.5f},
      {"round void of -4", [this] {
         fill_form(script_, 4, {{1, "24"}, {2, "-4"}});
         dismiss();
         fill_form(script_, 4, {{2, "4"}});
       },
       [](SectionEdit& e) { member_round_dimensions(e); }, "Properties MUST be greater\nthan or equal to zero", 4.0f},
      {"round H-section flag 2", [this] {
         // A flag of 2 is refused and 1 is accepted. No void is typed, so the void stays 0.
         fill_form(script_, 4, {{1, "8"}, {3, "2"}});
         dismiss();
         fill_form(script_, 4, {{3, "1"}});
       },
       [](SectionEdit& e) { member_round_dimensions(e); }, "H Pile Value must be either", 0.0f},
      // The shell: below half the diameter (half leaves no core), in the
      // run's words.
      {"round shell of half the diameter, then below", [this] {
         fill_form(script_, 4, {{1, "24"}, {4, "12"}});
         dismiss();
         fill_form(script_, 4, {{4, "11.9"}});
       },
       [](SectionEdit& e) { member_round_dimensions(e); },
       "THE STEEL SHELL THICKNESS H MUST BE ABOVE 0.0 AND BELOW HALF THE DIAMETER", 0.0f},
      {"round shell below 0", [this] {
         // The refusal message echoes the typed H in exponent form, -1 appearing as -0.1000E+01.
         fill_form(script_, 4, {{1, "24"}, {4, "-1"}});
         dismiss();
         fill_form(script_, 4, {{4, "0"}});
       },
       [](SectionEdit& e) { member_round_dimensions(e); }, "The input values: H = -0.1000E+01", 0.0f},
      {"void 12 in a 30 x 10 rectangle", [this] {
         // Rectangle fields: 1 is the width, 2 the depth and 3 the void. A void of 12 is refused
         // even though it is below the width of 30, and 9 fits within the depth of 10.
         fill_form(script_, 4, {{1, "30"}, {2, "10"}, {3, "12"}});
         dismiss();
         fill_form(script_, 4, {{3, "9"}});
       },
       [](SectionEdit& e) { member_rect_dimensions(e, 1); }, "Diameter of Void must\nless than Width of Member", 9.0f},
      {"negative depth", [this] {
         fill_form(script_, 4, {{1, "30"}, {2, "-1"}});
         dismiss();
         fill_form(script_, 4, {{2, "0"}});
       },
       [](SectionEdit& e) { member_rect_dimensions(e, 1); }, "Properties MUST be greater\nthan or equal to zero", 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    p_.clear_log();
    // Each case starts from a fresh PropertyValues, so the void left behind comes only from that
    // case's entries.
    pre_model::PropertyValues p;
    c.arrange();
    SectionEdit e{g_, p, UnitsOption::kips_inches, 0, 0.0f, 2, false};
    c.run(e);
    EXPECT_EQ(p_.script_left(), 0u);
    // The message shows exactly once: the first entry is refused and the scripted correction is
    // accepted.
    EXPECT_EQ(times_shown(p_, c.message), 1);
    EXPECT_EQ(p.void_diameter, c.void_after);
  }
}

// The second set's form shows width and depth only and keeps the void.
TEST_F(MemberSections, SecondSetFormHasTwoFields) {
  pre_model::PropertyValues p;
  p.void_diameter = 5.0f;
  fill_form(script_, 2, {{1, "18"}, {2, "16"}});
  // With the last flag true, member_rect_dimensions(e, 2) shows the two-field form scripted above.
  // The void field is never offered, so the void of 5 set beforehand survives.
  SectionEdit e{g_, p, UnitsOption::kips_inches, 0, 0.0f, 1, true};
  member_rect_dimensions(e, 2);
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(p.width, 18.0f);
  EXPECT_EQ(p.depth, 16.0f);
  EXPECT_EQ(p.void_diameter, 5.0f);
}

}  // namespace
}  // namespace zandor::pre_editors
