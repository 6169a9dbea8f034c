// The linear property forms of the structure's members and the taper form,
// typed as the engineer types them; the checks read the property slots, the
// taper steps and node counts, and what the forms showed.
#include "zandor/pre_editors/member_properties.h"

#include <gtest/gtest.h>

#include "structure_fixture.h"

namespace zandor::pre_editors {
namespace {

using Slot = std::array<float, 7>;

class MemberForms : public testing::StructureEditors {
 protected:
  MemberForms() {
    model().structure = {};
    model().structure.pier = 1;
    model().members.slots = {};
  }
  Slot& slot(int s) { return model().members.slots[static_cast<std::size_t>(s - 1)]; }
};

// A new pier's column form starts from E 4400 and G 1830; typed, it becomes
// the tip and beam property too (the only one given). A center beam then
// starts from the tip.
TEST_F(MemberForms, NewColumnServesTipAndBeamAndSeedsTheOthers) {
  type_form(6, {"1000", "800", "50", "144"});
  EXPECT_TRUE(linear_structure_properties(g_, model(), 2));
  const Slot column{1000, 800, 50, 144, 4400, 1830, 0};
  EXPECT_EQ(slot(2), column);
  EXPECT_EQ(slot(3), column);
  EXPECT_EQ(slot(4), column);
  const auto pages = form_pages();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_NE(pages[0].find(" = 4400"), std::string::npos) << pages[0];
  EXPECT_NE(pages[0].find(" = 1830"), std::string::npos) << pages[0];
  EXPECT_TRUE(toolkit::trace_shows(p_, "Column Properties"));
  EXPECT_TRUE(toolkit::trace_shows(p_, "Select Number to Change"));

  // A beam changed on its own no longer follows the column.
  type_form(6, {"2000"});
  EXPECT_TRUE(linear_structure_properties(g_, model(), 3));
  EXPECT_EQ(slot(4)[0], 2000.0f);
  EXPECT_EQ(slot(2), column);
  // Leaving a form untouched changes nothing.
  type_form(6, {});
  EXPECT_FALSE(linear_structure_properties(g_, model(), 3));
  EXPECT_EQ(p_.script_left(), 0u);
}

// Each kind's empty slot copies the first filled slot of its list.
TEST_F(MemberForms, EmptySlotsCopyInOrder) {
  struct Case {
    const char* what;
    int kind;
    std::vector<int> filled;  // slots holding a property, slot s holding I3 = s
    int slot;
    float expected_i3, expected_e;
  };
  const std::vector<Case> cases{
      {"beam from the column", 3, {2}, 4, 2.0f, 0.0f},
      {"center from the tip before the column", 4, {2, 3}, 5, 3.0f, 0.0f},
      {"center from the column", 4, {2}, 5, 2.0f, 0.0f},
      {"center with no source stays empty", 4, {4}, 5, 0.0f, 0.0f},
      {"extra member from the center first", 6, {2, 5}, 8, 5.0f, 0.0f},
      {"extra member from the beam last", 7, {4}, 9, 4.0f, 0.0f},
      {"column takes the defaults", 2, {4, 5}, 2, 0.0f, 4400.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    model().members.slots = {};
    for (const int s : c.filled) slot(s)[0] = static_cast<float>(s);
    if (c.kind == 4) dismiss();  // the center beam's warning
    type_form(6, {});
    if (c.kind == 4) dismiss();  // E is 0 in every source here: "Center Beam Removed"
    member_linear_properties(g_, model(), c.kind, c.slot, 1);
    EXPECT_EQ(slot(c.slot)[0], c.expected_i3);
    EXPECT_EQ(slot(c.slot)[4], c.expected_e);
    EXPECT_EQ(p_.script_left(), 0u);
  }
}

TEST_F(MemberForms, CenterBeamWithEZeroIsRemoved) {
  dismiss();
  type_form(6, {"10", "10", "10", "10"});
  dismiss();
  EXPECT_TRUE(linear_structure_properties(g_, model(), 4));
  EXPECT_EQ(messages(), (std::vector<std::string>{"For Center Beam properties\nSetting E to zero will remove Beam",
                                                  "Center Beam Removed\n"}));
  EXPECT_EQ(slot(5)[4], 0.0f);
  EXPECT_EQ(p_.script_left(), 0u);
}

TEST_F(MemberForms, TaperedPairsTakeTwoFormsAndExtraPropertiesTheirNumber) {
  model().pier.taper_column_steps = 3;
  type_form(6, {"100"});
  type_form(6, {"50"});
  EXPECT_TRUE(linear_structure_properties(g_, model(), 2));
  EXPECT_EQ(slot(2)[0], 100.0f);
  EXPECT_EQ(slot(3)[0], 50.0f);
  EXPECT_TRUE(toolkit::trace_shows(p_, "Tapered Column Properties Base"));
  EXPECT_TRUE(toolkit::trace_shows(p_, "Tapered Column Properties Tip"));

  model().pier.taper_cantilever_steps = 4;
  type_form(6, {});
  type_form(6, {"7"});
  EXPECT_TRUE(linear_structure_properties(g_, model(), 5));
  EXPECT_EQ(slot(6)[0], 100.0f) << "the cantilever base starts from the column";
  EXPECT_EQ(slot(7)[0], 7.0f);

  type_form(6, {"9"});
  EXPECT_TRUE(linear_structure_properties(g_, model(), extra_member_kind(2)));
  EXPECT_EQ(slot(9)[0], 9.0f);
  EXPECT_TRUE(toolkit::trace_shows(p_, "Extra Mem Property   2"));
  EXPECT_EQ(p_.script_left(), 0u);
}

// A mast's arm keeps its one property in slot 4, as the file's property
// table writes it, whether or not the mast is tapered.
TEST_F(MemberForms, MastArmKeepsSlotFourUnderATaperedColumn) {
  model().structure = {};
  model().structure.high_mast = 1;
  model().pier.taper_column_steps = 3;
  type_form(6, {"321"});
  EXPECT_TRUE(linear_structure_properties(g_, model(), 3));
  EXPECT_EQ(slot(4)[0], 321.0f);
  EXPECT_EQ(slot(6), Slot{});
  EXPECT_TRUE(toolkit::trace_shows(p_, "Arm Properties"));
  EXPECT_FALSE(toolkit::trace_shows(p_, "Tapered Arm"));
  EXPECT_EQ(p_.script_left(), 0u);
}

TEST_F(MemberForms, PropertyIsEmptyClearsNegatives) {
  slot(8) = {-1.0f, 0.0f, -0.0f, -5.0f, 0.0f, 0.0f, -2.0f};
  EXPECT_TRUE(property_is_empty(model().members, 8));
  EXPECT_EQ(slot(8), Slot{});
  slot(8)[6] = 0.5f;  // the seventh value alone fills a slot
  EXPECT_FALSE(property_is_empty(model().members, 8));
}

// No value of a member's set below 0, in the run's words naming the group
// as the file counts it (the columns' first); the form is shown again and
// the slot keeps its values until it passes; 0 is taken (no torsional
// stiffness; a G of 0 the run takes as E / 2.4).
TEST_F(MemberForms, ValuesBelowZeroAreRefusedInTheRunsWords) {
  struct Case {
    const char* what;
    std::vector<std::string> typed, retyped;
    const char* refusal;
    std::size_t place;
    float kept;
  };
  const std::vector<Case> cases{
      {"J -1, then 0", {"1000", "800", "-1", "144"}, {"", "", "0"},
       "MEMBER PROPERTY SET   1 : J = -0.1000E+01 MUST NOT BE NEGATIVE", 2, 0.0f},
      {"G -0.001, then 0", {"1000", "800", "50", "144", "", "-0.001"}, {"", "", "", "", "", "0"},
       "MEMBER PROPERTY SET   1 : G = -0.1000E-02 MUST NOT BE NEGATIVE", 5, 0.0f},
      {"A -144, then 144", {"1000", "800", "50", "-144"}, {"", "", "", "144"},
       "MEMBER PROPERTY SET   1 : A = -0.1440E+03 MUST BE GREATER THAN 0.0", 3, 144.0f},
      {"J 0 at once", {"1000", "800", "0", "144"}, {}, nullptr, 2, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    p_.clear_log();
    model().members.slots = {};
    type_form(6, c.typed);
    if (c.refusal) {
      dismiss();
      type_form(6, c.retyped);
    }
    EXPECT_TRUE(linear_structure_properties(g_, model(), 2));
    EXPECT_EQ(p_.script_left(), 0u);
    EXPECT_EQ(messages().size(), c.refusal ? 1u : 0u);
    if (c.refusal) {
      EXPECT_EQ(testing::times_shown(p_, c.refusal), 1);
    }
    EXPECT_EQ(slot(2)[c.place], c.kept);
    EXPECT_EQ(slot(2)[0], 1000.0f);
  }
}

// A rigid link of E 1E9 ksi on A 1000 in^2 is taken; past a ceiling (E
// 1E10 ksi, E A 2E12 kips) the form says so in the run's words, the value
// printed in the digits that read past the limit, and keeps the slot until
// a value within it is typed.
TEST_F(MemberForms, ValuesPastTheirCeilingsAreRefusedInTheRunsWords) {
  struct Case {
    const char* what;
    std::vector<std::string> typed, retyped;
    const char* refusal;
    float kept;
  };
  const std::vector<Case> cases{
      {"E 1E9 on A 1000 at once", {"1000", "800", "50", "1000", "1e9"}, {}, nullptr, 1.0e9f},
      {"E 1.00001E10, then 1E10", {"1000", "800", "50", "1", "1.00001e10"}, {"", "", "", "", "1e10"},
       "MEMBER PROPERTY SET   1 : E = 1.00001E+10 MUST NOT BE ABOVE 1E+10", 1.0e10f},
      {"E 1E10 on A 1000, then 1E9", {"1000", "800", "50", "1000", "1e10"}, {"", "", "", "", "1e9"},
       "MEMBER PROPERTY SET   1 : E x A = 1E+13 (E = 1E+10, A = 1000)", 1.0e9f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    p_.clear_log();
    model().members.slots = {};
    type_form(6, c.typed);
    if (c.refusal) {
      dismiss();
      type_form(6, c.retyped);
    }
    EXPECT_TRUE(linear_structure_properties(g_, model(), 2));
    EXPECT_EQ(p_.script_left(), 0u);
    EXPECT_EQ(messages().size(), c.refusal ? 1u : 0u);
    if (c.refusal) {
      EXPECT_EQ(testing::times_shown(p_, c.refusal), 1);
    }
    EXPECT_EQ(slot(2)[4], c.kept);
  }
}

// Steps decide the node counts: N steps need N - 1 inner nodes.
TEST_F(MemberForms, TaperStepsSetTheNodeCounts) {
  struct Case {
    const char* what;
    int kind;  // 0 pier, 2 retaining wall
    std::vector<std::string> typed;
    bool refused;
    std::int32_t column_steps, cantilever_steps, column_nodes, cantilever_nodes;
  };
  const std::vector<Case> cases{
      {"column 5", 0, {"5"}, false, 5, 0, 4, 2},
      {"one step is two", 0, {"1", "1"}, false, 2, 2, 1, 1},
      {"none", 0, {"0", "0"}, false, 0, 0, 3, 2},
      {"negative refused", 0, {"-2"}, true, 3, 0, 2, 2},
      {"a wall has no cantilever", 2, {"4"}, false, 4, 0, 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    p_.clear_log();
    model().structure = {};
    (c.kind == 0 ? model().structure.pier : model().structure.retaining_wall) = 1;
    model().pier.taper_column_steps = 0;
    model().pier.taper_cantilever_steps = 0;
    model().pier.column_nodes = 3;
    model().pier.cantilever_nodes = 2;
    const std::size_t fields = c.kind == 0 ? 2 : 1;
    note();
    type_form(fields, c.typed);
    if (c.refused) {
      dismiss();
      type_form(fields, {"3"});
    }
    EXPECT_TRUE(taper_steps(g_, model()));
    EXPECT_EQ(p_.script_left(), 0u);
    EXPECT_EQ(messages().size(), c.refused ? 1u : 0u);
    // In the run's words for the structure line's T=.
    if (c.refused) {
      EXPECT_EQ(testing::times_shown(p_, "STRUCTURE COUNT T=        -2 MUST NOT BE NEGATIVE"), 1);
    }
    const pre_model::PierParameters& p = model().pier;
    EXPECT_EQ(p.taper_column_steps, c.column_steps);
    EXPECT_EQ(p.taper_cantilever_steps, c.cantilever_steps);
    EXPECT_EQ(p.column_nodes, c.column_nodes);
    EXPECT_EQ(p.cantilever_nodes, c.cantilever_nodes);
  }
  model().structure = {};
  EXPECT_FALSE(taper_steps(g_, model())) << "no kind, no form";
}

}  // namespace
}  // namespace zandor::pre_editors
