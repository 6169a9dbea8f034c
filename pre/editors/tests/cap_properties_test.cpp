// The Cap form and the cap elevation: which properties pass, the form shown
// again with the values as typed, and the first pile segment taking up an
// elevation change together with the total and free lengths and the pile
// editing copy.
#include "zandor/pre_editors/cap_properties.h"

#include <gtest/gtest.h>

#include "editor_script.h"

namespace zandor::pre_editors {
namespace {

using testing::dismiss_message;
using testing::fill_form;
using testing::times_shown;
using testing::traced;

// Each test calls set_up_model itself, and the loops call it once per case, so every case starts
// from the same cap, pile and set 1 whatever the one before changed.
class Cap : public testing::Screen {
 protected:
  // Cap at 0.0 over ground at -10.0; set 1 is 20.0 long, the pile 60.0.
  void set_up_model() {
    // A fresh model on each call, so no value typed in an earlier case is left over.
    m_ = std::make_unique<testing::Model>();
    pre_model::PreModel& m = model();
    m.cap = {};
    m.cap.t = 3.0f;
    m.cap.e = 4000.0f;
    m.cap.u = 0.2f;
    m.pile.cap_elevation = 0.0f;
    m.pile.total_length = 60.0f;
    m.pile.free_length = 10.0f;
    m.control.ground_elevation = -10.0f;
    m.current.length = 20.0f;
    m.current.width = 14.0f;
    testing::Quiet quiet;
    // Set 1 is stored from the working values; ASSERT_TRUE in a void function only returns, so a
    // failure here ends set_up_model without the steps below.
    ASSERT_TRUE(pre_model::put_propset(m.property_sets, m.current, 1, quiet));
    // Cleared so the elevation test can see the editor bring set 1 back into the working values.
    m.current = {};  // the working values hold another set
    m.property_sets.nseg = 3;
    // The log is emptied so that traced and times_shown count only what the editor shows.
    p_.clear_log();
  }
  // Reads the stored set 1, not the working copy.
  float set1_length() const { return m_->model.property_sets.sets[0].length; }
};

TEST_F(Cap, PoissonsRatioFromZeroUpToAHalf) {
  struct Case {
    const char* typed;
    bool accepted;
    const char* shown_again;  // the ratio as the second form shows it
  };
  // 0 and 0.49 pass and 0.5 is refused, so the range is 0 up to but not including 0.5; the refused
  // 2.0 is shown again as "2".
  const Case cases[] = {
      {"0.0", true, ""},
      {"0.49", true, ""},
      {"0.5", false, "Poissons Ratio    (U) = 0.5000000"},
      {"2.0", false, "Poissons Ratio    (U) = 2\n"},
      {"-0.1", false, "Poissons Ratio    (U) = -0.1000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    set_up_model();
    // Form fields 1 and 3 take the thickness and the ratio; the elevation field is left as it is.
    fill_form(script_, 4, {{1, "2.5"}, {3, c.typed}});
    // A refusal is a message to dismiss and then the form again, where only the ratio is retyped.
    if (!c.accepted) {
      dismiss_message(script_, g_);
      fill_form(script_, 4, {{3, "0.3"}});
    }
    edit_cap_properties(g_, model());
    // Zero steps left means every scripted answer was used.
    EXPECT_EQ(p_.script_left(), 0u);
    const auto pages = traced(p_, "value_form page");
    ASSERT_EQ(pages.size(), c.accepted ? 1u : 2u);
    EXPECT_EQ(times_shown(p_, "Invalid Cap Properties\nPlease Re-enter"), c.accepted ? 0 : 1);
    if (!c.accepted) {
      EXPECT_NE(pages[1].find(c.shown_again), std::string::npos) << pages[1];
      // The second form shows the thickness as typed in the first, not the model's 3.0.
      EXPECT_NE(pages[1].find("Thickness         (T) = 2.500000"), std::string::npos) << "as typed";
    }
    EXPECT_FLOAT_EQ(model().cap.t, 2.5f);
    EXPECT_FLOAT_EQ(model().cap.u, c.accepted ? std::stof(c.typed) : 0.3f);
    EXPECT_TRUE(model().cap_valid);
    EXPECT_EQ(times_shown(p_, "Warning: first pile segment"), 0) << "the elevation is unchanged";
    EXPECT_FLOAT_EQ(set1_length(), 20.0f);
  }
}

TEST_F(Cap, ThicknessAndModulusMustBePositive) {
  // Built from the fixture's values for modulus, ratio and thickness, so each change below breaks
  // exactly one rule.
  const pre_model::CapProperties ok{4000.0f, 0.2f, 3.0f, 0.0f, 0, 0};
  EXPECT_TRUE(cap_properties_valid(ok));
  pre_model::CapProperties c = ok;
  c.t = 0.0f;
  EXPECT_FALSE(cap_properties_valid(c));
  c = ok;
  c.e = -1.0f;
  EXPECT_FALSE(cap_properties_valid(c));
}

// Each case types its elevations into the Cap form one after another; a
// refused one is followed by the next.
TEST_F(Cap, TheFirstSegmentTakesUpTheElevationChange) {
  struct Case {
    const char* what;
    std::vector<const char*> typed;
    int refusals;
    float rise;  // of the cap, as accepted
    float free_length;
  };
  // From cap 0, set 1 is 20 long: -20 would leave it 0 and -25 less, so both are refused; -5 gives
  // 15, total 55, free 10-5=5; 4 gives 24, 64, 14; -12 gives 8 and 48, and free 10-12 is held at
  // 0.
  const Case cases[] = {
      {"lowered by the whole first segment, then by 5", {"-20", "-5"}, 1, -5.0f, 5.0f},
      {"lowered by more than the segment, then raised", {"-25", "4"}, 1, 4.0f, 14.0f},
      {"lowered below the ground", {"-12"}, 0, -12.0f, 0.0f},
      {"unchanged", {"0"}, 0, 0.0f, 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set_up_model();
    // Only a changed elevation brings the warning that must be dismissed.
    const bool moved = c.rise != 0.0f;
    for (std::size_t k = 0; k < c.typed.size(); ++k) {
      fill_form(script_, 4, {{4, c.typed[k]}});
      // Each typed value but the last is refused and needs a dismissal; the last needs one only
      // for the warning.
      if (k + 1 < c.typed.size() || moved) dismiss_message(script_, g_);  // the refusal, or the warning
    }
    // Taken before the call, this reference sees what the editor writes into the model.
    const pre_model::PreModel& m = model();
    edit_cap_properties(g_, model());
    EXPECT_EQ(p_.script_left(), 0u);
    EXPECT_EQ(times_shown(p_, "Invalid cap elevation\nRe-enter number"), c.refusals);
    EXPECT_EQ(times_shown(p_, "Warning: first pile segment\nlength has been changed"), moved ? 1 : 0);
    EXPECT_FLOAT_EQ(m.pile.cap_elevation, c.rise);
    EXPECT_FLOAT_EQ(set1_length(), 20.0f + c.rise);
    EXPECT_FLOAT_EQ(m.pile.total_length, 60.0f + c.rise);
    EXPECT_FLOAT_EQ(m.pile.free_length, c.free_length);
    if (moved) {
      // On a change, set 1 is in the working values and the pile editing copy holds the new
      // lengths and elevation.
      EXPECT_FLOAT_EQ(m.current.length, 20.0f + c.rise) << "set 1 is in hand";
      EXPECT_FLOAT_EQ(m.current.width, 14.0f);
      EXPECT_FLOAT_EQ(m.pile_edit.properties.length, 20.0f + c.rise);
      EXPECT_FLOAT_EQ(m.pile_edit.total_length, m.pile.total_length);
      EXPECT_FLOAT_EQ(m.pile_edit.free_length, m.pile.free_length);
      EXPECT_FLOAT_EQ(m.pile_edit.cap_elevation, m.pile.cap_elevation);
    }
  }
}

// The one-field form: -20 is refused, then 3 raises the cap, giving set 1 20+3=23 and free length
// 10+3=13, with the second dismissal for the warning.
TEST_F(Cap, TheElevationAloneIsAskedUntilAccepted) {
  set_up_model();
  fill_form(script_, 1, {{1, "-20"}});
  dismiss_message(script_, g_);
  fill_form(script_, 1, {{1, "3"}});
  dismiss_message(script_, g_);
  enter_cap_elevation(g_, model());
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(traced(p_, "value_form").front(), "Enter Cap Elevation\nto the top of piles.");
  EXPECT_EQ(times_shown(p_, "Invalid cap elevation"), 1);
  EXPECT_FLOAT_EQ(model().pile.cap_elevation, 3.0f);
  EXPECT_FLOAT_EQ(set1_length(), 23.0f);
  EXPECT_FLOAT_EQ(model().pile.free_length, 13.0f);
}

}  // namespace
}  // namespace zandor::pre_editors
