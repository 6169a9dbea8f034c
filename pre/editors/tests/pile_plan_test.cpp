// The pile plan: where the group lands on the screen, its outlines and
// labels, and the rules that turn a pick into a pile, a space or a cap cell.
#include "zandor/pre_editors/pile_plan.h"

#include <gtest/gtest.h>

#include "pile_fixture.h"

namespace zandor::pre_editors {
namespace {

class PilePlanTest : public testing::PileScreen {};

// 3 x 3 at spacing 10, piles 6 wide (apart, so that each outline can be
// measured alone): the group is 20 across; the fit asks for -9.6 to 29.6 in
// both directions (0.18 of the width and one pile width for the batter
// margin of 1.0). The plan area is 798 x 855 world units, on the 632 x 448
// screen 798 x 631 / 950 = 530.04 by 855 x 447 / 950 = 402.30 pixels: the
// height holds the 39.2 and the width widens to 39.2 x 530.04 / 402.30 =
// 51.65. The centre pile lands in the middle of the area, (399, 427.5), and
// its outline is as wide as it is high on the pixels: 6 plan units, 6 x
// 530.04 / 51.65 = 61.6 pixels.
TEST_F(PilePlanTest, CentrePileOfAThreeByThreeGroupIsRoundOnThePixels) {
  grid(3, 3, 10.0f, 10.0f);
  model().current.width = 6.0f;
  PilePlan p = plan();
  EXPECT_NEAR(plan_x_to_screen(p.view, 10.0f), 399.0f, 0.01f);
  EXPECT_NEAR(plan_y_to_screen(p.view, 10.0f), 427.5f, 0.01f);
  EXPECT_NEAR(plan_x_to_world(p.view, 399.0f), 10.0f, 1e-4f);
  EXPECT_NEAR(p.view.hp, 39.2f, 1e-3f);
  EXPECT_NEAR(p.view.wp, 51.65f, 0.01f);
  plot_pile_plan(p);
  const int outline = index_of(3);
  const int cx = toolkit::world_to_device_x(g_, 399.0f), cy = toolkit::world_to_device_y(g_, 427.5f);
  const auto box = pixel_box(outline, cx - 45, cy - 45, cx + 45, cy + 45);
  EXPECT_NEAR(box.width(), 61.6f, 1.5f);
  EXPECT_NEAR(box.height(), box.width(), 1.0f) << "a circle, not an ellipse";
  // Points midway along each of the 20 sides, on the pixels.
  const float r = 0.5f * 61.6f * std::cos(0.3141597f * 0.5f);
  for (int k = 0; k < 20; ++k) {
    const float a = 0.3141597f * (static_cast<float>(k) + 0.5f);
    const float wx = 399.0f + r * std::cos(a) / pixels_per_x(), wy = 427.5f + r * std::sin(a) / pixels_per_y();
    EXPECT_TRUE(index_near(outline, wx, wy, 1)) << "side " << k;
  }
  EXPECT_TRUE(index_near(index_of(1), 399.0f + 60.0f, 427.5f, 1)) << "the grid line through the centre row";
}

TEST_F(PilePlanTest, SpacingLabelsFollowTheUnits) {
  EXPECT_EQ(spacing_label(10.0f, UnitsOption::kips_inches), "    10.0");
  EXPECT_EQ(spacing_label(10.0f, UnitsOption::metric_m_kn), "10.00000");
  EXPECT_EQ(spacing_label(10.0f, UnitsOption::metric_mm_kn), "     10.");
  EXPECT_EQ(spacing_label(2500.4f, UnitsOption::metric_mm_kn), "   2500.");
}

TEST_F(PilePlanTest, PilePositionUnderAPick) {
  struct Case {
    float x;
    int column;
  };
  // Within 0.2 of the spacing of a line, within one spacing outside the ends.
  const Case cases[] = {{1.5f, 1}, {5.0f, 0}, {8.5f, 2}, {-9.0f, 1}, {21.0f, 3}, {31.0f, 0}, {12.0f, 2}, {17.0f, 0}};
  grid(3, 3, 10.0f, 10.0f);
  const PilePlan p = plan();
  for (const Case& c : cases) {
    const GridPosition at = pile_at_pick(p, plan_x_to_screen(p.view, c.x), plan_y_to_screen(p.view, 20.5f));
    EXPECT_EQ(at.column, c.column) << "x = " << c.x;
    EXPECT_EQ(at.row, 3) << "x = " << c.x;
  }
}

// A single line is picked within one pile width (10); a single cap cell
// never.
TEST_F(PilePlanTest, SinglePileAndSingleCell) {
  grid(1, 1, 0.0f, 0.0f);
  const PilePlan one = plan();
  auto at = [&](float x, float y) { return pile_at_pick(one, plan_x_to_screen(one.view, x), plan_y_to_screen(one.view, y)); };
  EXPECT_EQ(at(9.0f, -9.0f).column, 1);
  EXPECT_EQ(at(9.0f, -9.0f).row, 1);
  EXPECT_EQ(at(11.0f, 0.0f).column, 0);

  m_ = std::make_unique<testing::Model>();
  grid(2, 2, 10.0f, 10.0f);
  PilePlan two = plan();
  build_cap_cell_centres(two, false);
  const GridPosition cell = find_pile_grid_cell(two, plan_x_to_screen(two.view, 5.0f), plan_y_to_screen(two.view, 5.0f));
  EXPECT_EQ(cell.column, 0);
  EXPECT_EQ(cell.row, 0);
}

TEST_F(PilePlanTest, CapCellUnderAPick) {
  grid(4, 3, 10.0f, 10.0f, {});
  model().arrays.lrmcap(0, 0) = 2;
  model().arrays.lrmcap(0, 1) = 1;
  model().cap.removed_cells = 1;
  PilePlan p = plan();
  build_cap_cell_centres(p, true);
  EXPECT_LT(model().arrays.rmcap(0, 1), 0.0f) << "removed (2, 1) marked";
  auto cell = [&](float x, float y) { return find_pile_grid_cell(p, plan_x_to_screen(p.view, x), plan_y_to_screen(p.view, y)); };
  EXPECT_EQ(cell(15.5f, 5.5f).column, 2) << "by its centre even when marked";
  EXPECT_EQ(cell(15.5f, 5.5f).row, 1);
  EXPECT_EQ(cell(25.0f, 14.0f).column, 3);
  EXPECT_EQ(cell(25.0f, 14.0f).row, 2);
  EXPECT_EQ(cell(10.0f, 5.0f).column, 0) << "between two centres";
}

TEST_F(PilePlanTest, SpaceBetweenGridLines) {
  struct Case {
    float x, y;
    int direction, index;
  };
  const Case cases[] = {
      {5.0f, 0.5f, 0, 1},    // on row 1, between columns 1 and 2
      {15.0f, 10.5f, 0, 2},  // on row 2, between columns 2 and 3
      {0.5f, 16.0f, 1, 2},   // on column 1, between rows 2 and 3 (10 and 22)
      {5.0f, 5.0f, -1, 0},   // in the middle of a cell
      {1.0f, 2.0f, 1, 1},    // near both lines, nearer column 1: the Y space
      {2.0f, 1.0f, 0, 1},    // nearer row 1: the X space
      {25.0f, 0.5f, -1, 0},  // beyond the last column
  };
  grid(3, 3, 10.0f, 10.0f);
  model().arrays.pspacy.data[1] = 12.0f;
  const PilePlan p = plan();
  for (const Case& c : cases) {
    const PileSpace s = Closet_Pile(p, plan_x_to_screen(p.view, c.x), plan_y_to_screen(p.view, c.y));
    EXPECT_EQ(s.direction, c.direction) << c.x << ", " << c.y;
    EXPECT_EQ(s.index, c.index) << c.x << ", " << c.y;
  }
}

// Batter lines reach out with the batter; the fit makes room for them.
TEST_F(PilePlanTest, BatterWidensThePlan) {
  grid(2, 2, 10.0f, 10.0f);
  model().arrays.xycbat(1, 0) = 0.25f;  // pile 2 at (2, 1)
  model().arrays.xycbat(2, 1) = 0.5f;   // pile 3 at (1, 2): -Y batter -0.5 along the last row
  const PilePlan p = plan();
  const BatterExtents e = batter_extents(p.table);
  EXPECT_FLOAT_EQ(e.max_x, 1.0f) << "from 1.0";
  EXPECT_FLOAT_EQ(e.min_y, -1.0f);
  model().arrays.xycbat(1, 0) = 1.5f;
  EXPECT_FLOAT_EQ(batter_extents(plan().table).max_x, 1.5f);
  EXPECT_EQ(pile_batter_at(p.table, 1, 2), (std::array<float, 2>{0.0f, -0.5f}));
}

TEST_F(PilePlanTest, AttributesPanel) {
  PilePlanAttributes a{2.0f, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f};
  const auto cells = pile_attribute_cells({1, 1, 1, -1, 1, -1});
  EXPECT_EQ(cells[0], "Pile Circle  Yes ");
  EXPECT_EQ(cells[3], "Space Value  No  ");
  script_.option(7, cells);  // " Plot all types"
  script_.option(2, cells);  // numbers off
  script_.option(8, cells);
  choose_pile_plot_attributes(g_, a);
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_FLOAT_EQ(a.show_pile_symbol, 2.0f) << "the square symbol stays square";
  EXPECT_FLOAT_EQ(a.show_pile_numbers, -1.0f);
  EXPECT_FLOAT_EQ(a.show_spacing_values, 1.0f);
  EXPECT_FLOAT_EQ(a.show_batter_values, 1.0f);
}

// A short drag is a click; a longer one zooms to its box; a right click
// fits the whole group again.
TEST_F(PilePlanTest, PicksOnThePlan) {
  grid(3, 3, 10.0f, 10.0f);
  PilePlan p = plan();
  const PilePlanView fitted = p.view;
  toolkit::Pick short_drag;
  short_drag.kind = toolkit::PickKind::drag;
  short_drag.x = {300.0f, 305.0f};
  short_drag.y = {300.0f, 297.0f};
  pile_plan_pick_loop(p, short_drag);
  EXPECT_EQ(short_drag.kind, toolkit::PickKind::click);
  EXPECT_FLOAT_EQ(short_drag.x[1], 300.0f);
  EXPECT_FLOAT_EQ(p.view.wp, fitted.wp);

  toolkit::Pick drag;
  drag.kind = toolkit::PickKind::drag;
  drag.x = {plan_x_to_screen(p.view, 0.0f), plan_x_to_screen(p.view, 10.0f)};
  drag.y = {plan_y_to_screen(p.view, 10.0f), plan_y_to_screen(p.view, 0.0f)};
  pile_plan_pick_loop(p, drag);
  // The box 0..10 is square, the area wider than high on the pixels: the
  // height holds the 10.
  EXPECT_NEAR(p.view.hp, 10.0f, 1e-3f);
  EXPECT_NEAR(plan_x_to_screen(p.view, 5.0f), 399.0f, 0.05f);

  toolkit::Pick right;
  right.kind = toolkit::PickKind::right_click;
  pile_plan_pick_loop(p, right);
  EXPECT_FLOAT_EQ(p.view.wp, fitted.wp);
  EXPECT_FLOAT_EQ(p.view.x0, fitted.x0);
}

}  // namespace
}  // namespace zandor::pre_editors
