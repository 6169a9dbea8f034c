// The p-y multiplier editor: defaults by occupied row position, filled only
// when the occupied count changed, the labels from the trailing to the lead
// row, the refusal of a multiplier not above 0, and the soil options that
// need none.
#include "zandor/pre_editors/py_multiplier_editor.h"

#include <gtest/gtest.h>

#include "soil_fixture.h"

namespace zandor::pre_editors {
namespace {

using testing::traced;

// Fixture over a soil screen: grid lays out the pile positions, x and y read the stored
// multipliers by 1-based position, and run hands the editor py_, the occupied counts each
// direction was last filled for.
class PyMultipliers : public testing::SoilScreen {
 protected:
  // An nx x ny grid with the positions (column, row) missing.
  void grid(int nx, int ny, std::initializer_list<std::pair<int, int>> missing = {}) {
    pre_model::PreModel& m = model();
    m.grid.npx = nx;
    m.grid.npy = ny;
    const int p = m.limits.maxpil;
    for (int j = 1; j <= ny; ++j)
      for (int i = 1; i <= nx; ++i) m.arrays.ptable((i - 1) + p * (j - 1), 3) = 1.0f;
    int n = 0;
    for (const auto& [i, j] : missing) {
      // A missing position is cleared back to 0 and listed in mspile, its column in slot 0 and its
      // row in slot 1; n counts them.
      m.arrays.ptable((i - 1) + p * (j - 1), 3) = 0.0f;
      m.arrays.mspile(0, n) = i;
      m.arrays.mspile(1, n++) = j;
    }
    m.grid.missing = n;
    // The pile count is the positions that remain: a 3 by 3 grid with three missing gives 9 - 3 =
    // 6.
    m.grid.piles = nx * ny - n;
  }
  float x(int position) { return model().arrays.pymult(position - 1, 0); }
  float y(int position) { return model().arrays.pymult(position - 1, 1); }
  // Entry 1 opens the X form, 2 the Y form and 3 ends the menu, as the form titles in the first
  // test show.
  void direction(int k) { choose(k, 3, 16); }
  void run() { edit_py_multipliers(g_, model(), py_); }
};

TEST_F(PyMultipliers, AFullThreeByThreeGridGetsTheDefaultsInBothDirections) {
  // Three occupied rows each way, so both directions take 0.3, 0.4 and 0.8 before either form
  // opens.
  grid(3, 3);
  direction(1);
  script_.form_done();
  direction(2);
  script_.form_done();
  direction(3);
  run();
  EXPECT_EQ(p_.script_left(), 0u);
  const float expected[] = {0.3f, 0.4f, 0.8f};
  for (int k = 1; k <= 3; ++k) {
    EXPECT_FLOAT_EQ(x(k), expected[k - 1]) << k;
    EXPECT_FLOAT_EQ(y(k), expected[k - 1]) << k;
  }
  // Both counts are recorded as 3, so a later run on this layout keeps whatever is typed.
  EXPECT_EQ(py_, (std::array<int, 2>{3, 3}));
  const auto pages = traced(p_, "value_form page");
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0], "Trail Pile = 0.3000000\nPile Row #  2 = 0.4000000\nLead Pile = 0.8000000");
  const auto forms = traced(p_, "value_form");
  EXPECT_EQ(forms[0], "Edit X PY\nMultipliers");
  EXPECT_EQ(forms[1], "Edit Y PY\nMultipliers");
}

TEST_F(PyMultipliers, LabelsRunFromTheTrailingToTheLeadRow) {
  EXPECT_EQ(py_multiplier_labels(4),
            (std::vector<std::string>{"Trail Pile   ", "Pile Row #  3", "Pile Row #  2", "Lead Pile    "}));
  EXPECT_EQ(py_multiplier_labels(2), (std::vector<std::string>{"Trail Pile   ", "Lead Pile    "}));
  EXPECT_EQ(py_multiplier_labels(1), (std::vector<std::string>{"Lead Pile    "}));
  EXPECT_TRUE(py_multiplier_labels(0).empty());
}

// Defaults by count: 0.3 trailing, 0.2 between, 0.4 and 0.8 at the lead;
// one position 1.0.
TEST_F(PyMultipliers, DefaultsByOccupiedCount) {
  struct Case {
    int nx;
    std::vector<float> expected;
  };
  // The grid is nx by 2, so nx is the occupied count along X. With 5 this gives one trailing 0.3,
  // two 0.2 between, then 0.4 and 0.8; with 2 only the lead pair is left.
  const Case cases[] = {{1, {1.0f}}, {2, {0.4f, 0.8f}}, {4, {0.3f, 0.2f, 0.4f, 0.8f}}, {5, {0.3f, 0.2f, 0.2f, 0.4f, 0.8f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nx);
    // A fresh model and zero counts make each case fill from scratch instead of inheriting the
    // previous case's values.
    m_ = std::make_unique<testing::Model>();
    py_ = {0, 0};
    grid(c.nx, 2);
    direction(3);
    run();
    for (std::size_t k = 0; k < c.expected.size(); ++k) EXPECT_FLOAT_EQ(x(static_cast<int>(k) + 1), c.expected[k]);
  }
}

TEST_F(PyMultipliers, ASinglePositionIsTheLeadPileAtOne) {
  grid(1, 1);
  direction(1);
  script_.form_done();
  direction(3);
  run();
  EXPECT_EQ(traced(p_, "value_form page"), (std::vector<std::string>{"Lead Pile = 1"}));
  EXPECT_FLOAT_EQ(x(1), 1.0f);
}

TEST_F(PyMultipliers, ReopeningWithoutALayoutChangeKeepsTypedValues) {
  grid(3, 3);
  direction(1);
  testing::fill_form(script_, 3, {{1, "0.5"}});
  direction(3);
  run();
  // The layout is the same on the second visit, so nothing is refilled and the form shows the
  // typed 0.5.
  direction(1);
  script_.form_done();
  direction(3);
  run();
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_FLOAT_EQ(x(1), 0.5f);
  const auto pages = traced(p_, "value_form page");
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_NE(pages[1].find("Trail Pile = 0.5000000"), std::string::npos) << pages[1];
}

TEST_F(PyMultipliers, RemovingAGridColumnRefillsXAtOnceAndLeavesY) {
  // Column 3 is missing in every row, which leaves 2 occupied positions along X but still 3 along
  // Y.
  grid(3, 3, {{3, 1}, {3, 2}, {3, 3}});
  py_ = {3, 3};
  const float kept_x[] = {0.9f, 0.9f, 0.9f}, kept_y[] = {0.7f, 0.6f, 0.5f};
  for (int k = 0; k < 3; ++k) {
    model().arrays.pymult(k, 0) = kept_x[k];
    model().arrays.pymult(k, 1) = kept_y[k];
  }
  direction(3);  // Done at once
  run();
  EXPECT_EQ(py_, (std::array<int, 2>{2, 3}));
  // Only X changed its count, so only X is refilled with the two-position defaults; no form was
  // opened.
  EXPECT_FLOAT_EQ(x(1), 0.4f);
  EXPECT_FLOAT_EQ(x(2), 0.8f);
  EXPECT_FLOAT_EQ(x(3), 0.9f) << "beyond the count: kept";
  for (int k = 1; k <= 3; ++k) EXPECT_FLOAT_EQ(y(k), kept_y[k - 1]);
}

TEST_F(PyMultipliers, AMultiplierNotAboveZeroIsRefused) {
  for (const char* typed : {"0", "-0.2"}) {
    SCOPED_TRACE(typed);
    p_.clear_log();
    py_ = {0, 0};
    grid(2, 2);
    direction(1);
    testing::fill_form(script_, 2, {{1, typed}});
    dismiss();
    // After the refusal the form returns showing the typed value, not the default, and 0.25 is
    // then taken.
    testing::fill_form(script_, 2, {{1, "0.25"}});
    direction(3);
    run();
    EXPECT_EQ(p_.script_left(), 0u);
    EXPECT_EQ(testing::times_shown(p_, "PY Multipliers\nShould be positive"), 1);
    const auto pages = traced(p_, "value_form page");
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1].find("Trail Pile = 0.4"), std::string::npos) << "shown as typed: " << pages[1];
    EXPECT_FLOAT_EQ(x(1), 0.25f);
    EXPECT_FLOAT_EQ(x(2), 0.8f);
  }
}

TEST_F(PyMultipliers, OtherSoilOptionsNeedNone) {
  for (int option : {1, 2}) {
    SCOPED_TRACE(option);
    p_.clear_log();
    grid(3, 3);
    // With iflex 1 or 2 only the notice appears: nothing is written and the counts stay at 0.
    model().soil.iflex = option;
    dismiss();
    run();
    EXPECT_EQ(p_.script_left(), 0u);
    EXPECT_EQ(testing::times_shown(p_, "PY Multiplier Not Needed\nFor Current Soil Model"), 1);
    EXPECT_FLOAT_EQ(x(1), 0.0f);
    EXPECT_EQ(py_, (std::array<int, 2>{0, 0}));
  }
}

}  // namespace
}  // namespace zandor::pre_editors
