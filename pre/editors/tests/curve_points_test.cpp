// The curve point dialog, its table and its graph: the count form's
// refusals, the count kept from the rows typed, the order check, Cancel
// giving the curve back, and the graph shortening only what it draws.
#include "zandor/pre_editors/curve_points.h"

#include <gtest/gtest.h>

#include <array>

#include "curve_fixture.h"

namespace zandor::pre_editors {
namespace {

using testing::times_shown;
using testing::traced;

const CurveText text{"Stress-Strain Curve", "for Concrete in section", "Strain", "Stress"};

class Curves : public testing::CurveScreen {
 protected:
  // The count kept; kept_ is false after Cancel in the table.
  int dialog(int mode, float* yield = nullptr, int least_points = 0) {
    kept_ = curve_points_dialog(g_, mode, count_, x_, y_, text, "How many points for concrete curve ?", yield,
                                UnitsOption::kips_inches, least_points);
    return count_;
  }
  bool kept_ = false;
  int count_ = 0;
  std::array<float, 15> x_{}, y_{};
};

TEST_F(Curves, TheCountFormRefusesCountsOutsideZeroToFifteen) {
  for (const char* typed : {"16", "-1"}) {
    testing::fill_form(script_, 1, {{1, typed}});
    dismiss();
  }
  testing::fill_form(script_, 1, {{1, "15"}});
  table_cancel(15);
  dialog(1);
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(times_shown(p_, "Value must be\nbetween 0 and 15"), 2);
  EXPECT_EQ(last_table_rows(), 15);
  EXPECT_EQ(count_, 0) << "Cancel gives back the count it came with";
}

TEST_F(Curves, ZeroPointsEndsAtOnceWithTheArraysUntouched) {
  x_[0] = -0.003f;
  count_ = 1;
  testing::fill_form(script_, 1, {{1, "0"}});
  EXPECT_EQ(dialog(1), 0);
  EXPECT_EQ(count_, 0);
  EXPECT_EQ(x_[0], -0.003f);
  EXPECT_TRUE(traced(p_, "curve table").empty());
}

// A curve the section needs: 0 and 1 points are refused in the count form,
// and a table whose rows left at a strain of 0 leave one point goes back to
// the table.
TEST_F(Curves, ANeededCurveIsRefusedBelowTwoPoints) {
  for (const char* typed : {"0", "1"}) {
    testing::fill_form(script_, 1, {{1, typed}});
    dismiss();
  }
  testing::fill_form(script_, 1, {{1, "2"}});
  type_x(2, {"-0.002"});
  table_done(2);
  dismiss();
  type_cell(2, 2, 1, "0.001");
  table_done(2);
  graph_done();
  EXPECT_EQ(dialog(1, nullptr, 2), 2);
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(count_, 2);
  EXPECT_EQ(times_shown(p_, "The curve needs at least 2 points\nValue must be between 2 and 15"), 2);
  EXPECT_EQ(times_shown(p_, "The curve needs at least 2 points\nRows after the first with a strain of 0"), 1);
  EXPECT_FLOAT_EQ(x_[0], -0.002f);
  EXPECT_FLOAT_EQ(x_[1], 0.001f);
}

TEST_F(Curves, ASteelCannotLeaveTheCountFormWithoutAYieldStrain) {
  float yield = 0.0f;
  testing::fill_form(script_, 2, {{1, "0"}});
  dismiss();
  testing::fill_form(script_, 2, {{2, "0.00207"}});
  EXPECT_EQ(dialog(1, &yield), 0);
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(times_shown(p_, "Steel Yield Strain Value\nmust be greater then 0.0"), 1);
  EXPECT_FLOAT_EQ(yield, 0.00207f);
}

// The count is the last row whose x is not 0: an origin inside the curve
// stays a point.
TEST_F(Curves, TheCountIsTheLastRowWithANonZeroStrain) {
  struct Case {
    std::vector<std::string> xs;
    int kept;
  };
  const Case cases[] = {
      {{"-0.002", "-0.001", "0.001", "0.002"}, 4},
      {{"-0.002", "-0.001", "0", "0.001", "0.002"}, 5},
      {{"-0.002", "-0.001", "0.001", "0", "0"}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kept);
    p_.clear_log();
    x_ = {};
    y_ = {};
    testing::fill_form(script_, 1, {{1, "5"}});
    type_x(5, c.xs);
    type_cell(5, 1, 0, "-2*2");
    table_done(5);
    graph_done();
    EXPECT_EQ(dialog(1), c.kept);
    EXPECT_EQ(count_, c.kept);
    EXPECT_EQ(p_.script_left(), 0u);
    EXPECT_FLOAT_EQ(x_[0], -0.002f);
    EXPECT_FLOAT_EQ(y_[0], -4.0f) << "a typed expression";
    EXPECT_EQ(traced(p_, "curve graph").size(), 1u);
  }
}

TEST_F(Curves, FallingStrainsShowTheOrderMessageOnceAndReturnToTheTable) {
  testing::fill_form(script_, 1, {{1, "2"}});
  type_x(2, {"0.001", "0.0005"});
  table_done(2);
  dismiss();
  type_x(2, {"0.0001"});
  table_done(2);
  graph_done();
  EXPECT_EQ(dialog(1), 2);
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(times_shown(p_, "Strain values must be in increasing order\n Negative strains before positive"), 1);
  EXPECT_EQ(traced(p_, "curve table").size(), 2u) << "opened twice";
  EXPECT_FLOAT_EQ(x_[0], 0.0001f);
  EXPECT_FLOAT_EQ(x_[1], 0.0005f);
}

// Nothing of either pass through the table stays: a first pass refused,
// then Cancel. A steel's yield strain typed beside the count stays out too.
TEST_F(Curves, CancelKeepsTheCallersCurveCountAndYieldStrain) {
  for (const bool steel : {false, true}) {
    SCOPED_TRACE(steel ? "steel" : "concrete");
    p_.clear_log();
    for (int i = 0; i < 7; ++i) {
      x_[static_cast<std::size_t>(i)] = 0.001f * static_cast<float>(i - 3);
      y_[static_cast<std::size_t>(i)] = static_cast<float>(i - 3);
    }
    count_ = 7;
    float yield = 0.00207f;
    const auto x0 = x_, y0 = y_;
    if (steel)
      testing::fill_form(script_, 2, {{1, "3"}, {2, "0.0095"}});
    else
      testing::fill_form(script_, 1, {{1, "3"}});
    type_x(3, {"0.5", "0.4", "0.6"});
    table_done(3);
    dismiss();
    table_cancel(3);
    EXPECT_EQ(dialog(1, steel ? &yield : nullptr), 7);
    EXPECT_FALSE(kept_);
    EXPECT_EQ(p_.script_left(), 0u);
    EXPECT_EQ(count_, 7);
    EXPECT_EQ(x_, x0);
    EXPECT_EQ(y_, y0);
    EXPECT_EQ(yield, 0.00207f);
  }
}

TEST_F(Curves, TheRightButtonPastesThePreviousValue) {
  count_ = 3;
  type_cell(3, 1, 1, "0.001");
  const CurveTableGeometry c = curve_table_geometry(g_, 3);
  script_.right_click(0.5f * (c.x_column.x1 + c.x_column.x2), c.x_column.top - 1.5f * c.row_height);
  type_cell(3, 3, 1, "0.003");
  table_done(3);
  graph_done();
  dialog(0);
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_FLOAT_EQ(x_[1], 0.001f);
  EXPECT_EQ(count_, 3);
  const auto cells = traced(p_, "curve table cell");
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[1].substr(0, 3), " 2 ") << "the pasted row";
  EXPECT_EQ(cells[1].substr(cells[1].size() - 12), " 0.10000E-02") << "rewritten in E12.5";
}

// An elastic-perfectly-plastic steel: the flat ends are drawn one middle
// segment beyond the yield points, -0.00207 - 0.00414 = -0.00621, and the
// stored strains are left as they were.
TEST_F(Curves, TheGraphShortensLongFlatEndsForDrawingOnly) {
  std::array<float, 4> x{-0.09999f, -0.00207f, 0.00207f, 0.09999f}, y{-60, -60, 60, 60};
  int n = 4;
  graph_done(false);
  edit_curve_graphic(g_, x, y, n, text, false, nullptr, UnitsOption::kips_inches);
  EXPECT_EQ(p_.script_left(), 0u);
  const std::string graph = traced(p_, "curve graph").front();
  EXPECT_NE(graph.find(" 1 at  -0.6210000E-02  -60.00000"), std::string::npos) << graph;
  EXPECT_NE(graph.find(" 4 at   0.6210000E-02   60.00000"), std::string::npos) << graph;
  EXPECT_EQ(x[0], -0.09999f);
  EXPECT_EQ(x[3], 0.09999f);
  EXPECT_EQ(n, 4);
}

TEST_F(Curves, OnlyAFlatEndFiveTimesItsNeighbourIsShortened) {
  struct Case {
    std::array<float, 4> x, y;
    std::array<float, 4> drawn;
  };
  const Case cases[] = {
      // Rising ends stay.
      {{-0.1f, -0.002f, 0.002f, 0.1f}, {-70, -60, 60, 70}, {-0.1f, -0.002f, 0.002f, 0.1f}},
      // Flat, but only 4 times the middle segment.
      {{-0.018f, -0.002f, 0.002f, 0.018f}, {-60, -60, 60, 60}, {-0.018f, -0.002f, 0.002f, 0.018f}},
      // A first point at 0 stays.
      {{0.0f, 0.1f, 0.102f, 0.104f}, {5, 5, 6, 7}, {0.0f, 0.1f, 0.102f, 0.104f}},
  };
  for (const Case& c : cases) {
    std::array<float, 4> x = c.x;
    shorten_flat_ends(x, c.y);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(x[i], c.drawn[i]);
  }
}

TEST_F(Curves, EditCurveInTheGraphGoesBackToTheTable) {
  std::array<float, 10> x{0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f}, y{};
  int n = 10;
  script_.menu_box(2, 5);  // "Edit Curve"
  type_cell(10, 10, 1, "1.5");
  table_done(10);
  graph_done();
  edit_curve_graphic(g_, x, y, n, text, true, nullptr, UnitsOption::kips_inches);
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(last_table_rows(), 10);
  EXPECT_FLOAT_EQ(x[9], 1.5f);
  EXPECT_EQ(n, 10);
  EXPECT_EQ(traced(p_, "curve graph").size(), 2u);
}

// A curve the section needs keeps its two points when it is edited again
// from its graph: rows set to a strain of 0 there are refused as in the
// table reached from the count form.
TEST_F(Curves, ANeededCurveEditedFromItsGraphKeepsTwoPoints) {
  testing::fill_form(script_, 1, {{1, "2"}});
  type_x(2, {"-0.002", "0.001"});
  table_done(2);
  script_.menu_box(2, 5);  // "Edit Curve"
  type_cell(2, 2, 1, "0");
  table_done(2);
  dismiss();
  type_cell(2, 2, 1, "0.003");
  table_done(2);
  graph_done();
  EXPECT_EQ(dialog(1, nullptr, 2), 2);
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(count_, 2);
  EXPECT_EQ(times_shown(p_, "The curve needs at least 2 points\nRows after the first with a strain of 0"), 1);
  EXPECT_FLOAT_EQ(x_[1], 0.003f);
}

}  // namespace
}  // namespace zandor::pre_editors
