/*
 * Checks how property sets are stored into a PropertySets table by number and read back, both from
 * a PropertyValues and from a PileEditCopy's properties. Numbers start at 1 (set 100 lands at
 * sets[99]). A number past 100 is refused through the notices and leaves the table as it was, and
 * reading set 0 fails. Only the counted curve points and bar groups are copied, and a bar group's
 * steel type is cut to a whole number.
 */
#include "zandor/pre_model/property_sets.h"

#include <gtest/gtest.h>

#include <memory>

#include "zandor/pre_model/testing/recording_notices.h"
#include "zandor/pre_model/model_data.h"

namespace zandor::pre_model {
namespace {

using testing::RecordingNotices;

// The refusal returns false but sends no run-ending signal; RecordingNotices only collects console
// lines and boxes.
TEST(PropertySets, SetHundredStoresAndSetHundredAndOneIsRefusedWithoutEndingTheRun) {
  auto sets = std::make_unique<PropertySets>();
  RecordingNotices notices;
  PropertyValues current;
  current.modulus = 29000.0f;
  EXPECT_TRUE(put_propset(*sets, current, 100, notices));
  EXPECT_TRUE(notices.console.empty());
  EXPECT_EQ(sets->sets[99].modulus, 29000.0f);

  current.modulus = 4000.0f;
  EXPECT_FALSE(put_propset(*sets, current, 101, notices));
  // The two console lines appear again as one box, joined by '|'.
  EXPECT_EQ(notices.console, (std::vector<std::string>{" TOTAL NUMBER OF NOLINEAR MATERIAL PROPERTIES",
                                                        " MAY NOT EXCEED 100."}));
  EXPECT_EQ(notices.boxes,
            (std::vector<std::string>{" TOTAL NUMBER OF NOLINEAR MATERIAL PROPERTIES| MAY NOT EXCEED 100."}));
  EXPECT_EQ(sets->sets[99].modulus, 29000.0f);

  // The editing copy's form refuses alike.
  PileEditCopy copy;
  EXPECT_FALSE(put_edit_propset(*sets, copy, 101, notices));
  // The second refusal adds a second box to the first.
  EXPECT_EQ(notices.boxes.size(), 2u);
}

TEST(PropertySets, OnlyTheCountedCurvePointsTravel) {
  auto sets = std::make_unique<PropertySets>();
  RecordingNotices notices;
  PropertyValues current;
  current.concrete_curve.points = 3;
  current.concrete_curve.strains = {0.0f, 0.001f, 0.003f, 9.0f, 9.0f};
  current.concrete_curve.stresses = {0.0f, 3.0f, 4.0f, 9.0f, 9.0f};
  current.steel_curves[3].points = 2;
  current.steel_curves[3].strains = {0.0f, 0.01f};
  current.steel_curves[3].stresses = {0.0f, 60.0f};
  ASSERT_TRUE(put_propset(*sets, current, 4, notices));

  // The working arrays are prefilled with -1 and -2, so any point copied beyond the count of 3
  // would show.
  PropertyValues working;
  working.concrete_curve.strains.fill(-1.0f);
  working.concrete_curve.stresses.fill(-2.0f);
  ASSERT_TRUE(get_propset(*sets, working, 4));
  EXPECT_EQ(working.concrete_curve.points, 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(working.concrete_curve.strains[static_cast<std::size_t>(i)], current.concrete_curve.strains[static_cast<std::size_t>(i)]);
    EXPECT_EQ(working.concrete_curve.stresses[static_cast<std::size_t>(i)], current.concrete_curve.stresses[static_cast<std::size_t>(i)]);
  }
  for (std::size_t i = 3; i < 15; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(working.concrete_curve.strains[i], -1.0f);  // points 4 to 15 untouched
    EXPECT_EQ(working.concrete_curve.stresses[i], -2.0f);
  }
  EXPECT_EQ(working.steel_curves[3].points, 2);
  EXPECT_EQ(working.steel_curves[3].stresses[1], 60.0f);
}

TEST(PropertySets, BarGroupsTravelByTheirCountAndTheSteelTypeIsStoredWhole) {
  auto sets = std::make_unique<PropertySets>();
  RecordingNotices notices;
  PropertyValues current;
  current.bar_group_count = 2;
  // Steel types 2.7 and -1.5 come back as 2 and -1, cut toward zero. Group 2 lies beyond the count
  // of 2 and is not stored.
  current.bar_groups[0] = {0.79f, 3.0f, 4.0f, 150.0f, 2.7f, 6};
  current.bar_groups[1] = {1.0f, 5.0f, 6.0f, 0.0f, -1.5f, 1};
  current.bar_groups[2] = {9.0f, 9.0f, 9.0f, 9.0f, 9.0f, 9};  // beyond the count
  ASSERT_TRUE(put_propset(*sets, current, 7, notices));

  PropertyValues working;
  ASSERT_TRUE(get_propset(*sets, working, 7));
  EXPECT_EQ(working.bar_group_count, 2);
  EXPECT_EQ(working.bar_groups[0].area, 0.79f);
  EXPECT_EQ(working.bar_groups[0].prestress, 150.0f);
  EXPECT_EQ(working.bar_groups[0].bar_count, 6);
  EXPECT_EQ(working.bar_groups[0].steel_type, 2.0f);   // truncated toward zero
  EXPECT_EQ(working.bar_groups[1].steel_type, -1.0f);
  // Group 2 was never copied, so it keeps the 0 area of a fresh PropertyValues.
  EXPECT_EQ(working.bar_groups[2].area, 0.0f);

  // A set with no groups leaves the working groups and sets the count to 0.
  PropertyValues none;
  none.bar_group_count = 0;
  ASSERT_TRUE(put_propset(*sets, none, 8, notices));
  ASSERT_TRUE(get_propset(*sets, working, 8));
  EXPECT_EQ(working.bar_group_count, 0);
  EXPECT_EQ(working.bar_groups[0].area, 0.79f);

  // A standard prestressed section counts no groups, yet its prestress (held
  // in group 1) travels with it both ways; nothing else of group 1 does.
  PropertyValues standard;
  standard.istnopt = 1;
  standard.bar_group_count = 0;
  standard.bar_groups[0].prestress = 160.0f;
  standard.bar_groups[0].area = 5.0f;
  ASSERT_TRUE(put_propset(*sets, standard, 9, notices));
  ASSERT_TRUE(get_propset(*sets, working, 9));
  EXPECT_EQ(working.bar_groups[0].prestress, 160.0f);
  // working was not reset, so group 1's area is still the 0.79 read from set 7.
  EXPECT_EQ(working.bar_groups[0].area, 0.79f);
}

TEST(PropertySets, TheEditingCopyTakesTheSameFields) {
  auto sets = std::make_unique<PropertySets>();
  RecordingNotices notices;
  PropertyValues current;
  current.ktype = 2;
  current.width = 24.0f;
  current.depth = 36.0f;
  current.length = 40.0f;
  current.steel[1][3] = 0.5f;
  current.ksteel = {1, 2, 3, 4};
  ASSERT_TRUE(put_propset(*sets, current, 1, notices));

  PileEditCopy copy;
  ASSERT_TRUE(get_edit_propset(*sets, copy, 1));
  EXPECT_EQ(copy.properties.ktype, 2);
  EXPECT_EQ(copy.properties.depth, 36.0f);
  EXPECT_EQ(copy.properties.steel[1][3], 0.5f);
  copy.properties.length = 55.0f;
  // The copy taken from set 1 is stored as set 2, so only its changed length differs from set 1.
  ASSERT_TRUE(put_edit_propset(*sets, copy, 2, notices));
  PropertyValues back;
  ASSERT_TRUE(get_propset(*sets, back, 2));
  EXPECT_EQ(back.length, 55.0f);
  EXPECT_EQ(back.width, 24.0f);
  EXPECT_EQ(back.ksteel[3], 4);
  // Set 0 is outside the numbered sets, so reading it returns false.
  EXPECT_FALSE(get_propset(*sets, back, 0));
}

}  // namespace
}  // namespace zandor::pre_model
