#include "zandor/pre_editors/node_pick.h"

#include <gtest/gtest.h>

#include "view_fixture.h"
#include "zandor/pre_editors/view_controls.h"

namespace zandor::pre_editors {
namespace {

class NodePick : public testing::Screen {
 protected:
  NodePick() { testing::fill_cap_and_piles(model()); }
  void fit() {
    pre_model::ModelArrays& a = model().arrays;
    project_model_nodes(plot_.view, a.xyz, a.sxyz, model().counts.nodes);
    set_plot_window(a.sxyz, model().counts.nodes, plot_.layout, 950.0f);
  }
  ScreenPoint display_of(std::int32_t node) const {
    return to_display(plot_.view, m_->model.arrays.sxyz(node - 1, 0), m_->model.arrays.sxyz(node - 1, 1));
  }
  std::int32_t pick(ScreenPoint p, std::int32_t last_wanted) {
    const pre_model::ModelArrays& a = model().arrays;
    return pick_nearest_node(plot_.view, a.xyz, a.sxyz, model().counts.nodes, p.x, p.y, last_wanted);
  }
  static constexpr std::int32_t cap_and_pier = 9;
  static constexpr std::int32_t any = 73;
};

// In the plan a pile's nodes lie one under the other: the pick takes the
// node the user sees, the one nearest the viewer (from above the head, from
// below the tip), except that the loads editor, which wants cap and pier
// nodes, gets the head either way.
TEST_F(NodePick, InThePlanTheNodeInFrontWinsUnlessAWantedNodeLiesBehind) {
  struct Case {
    const char* what;
    std::array<float, 9> view;  // by columns
    std::int32_t any_node, wanted_node;
  };
  const Case cases[] = {
      // Rows (1, 0, 0), (0, -1, 0): out of the screen is -Z, up.
      {"from above", xy_plane_matrix(), 3, 3},
      // Rows (1, 0, 0), (0, 1, 0): out of the screen is +Z, down, where
      // pile 3's lowest node 57 lies at z = 40.
      {"from below", {1, 0, 0, 0, 1, 0, 0, 0, 1}, 57, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    use_matrix(c.view);
    fit();
    const ScreenPoint head = display_of(3);
    ASSERT_EQ(display_of(57).x, head.x);
    ASSERT_EQ(display_of(57).y, head.y);
    EXPECT_EQ(pick(head, cap_and_pier), c.wanted_node);
    EXPECT_EQ(pick(head, any), c.any_node);
    // Half a world unit off: still the same nodes, all equally near.
    EXPECT_EQ(pick({head.x + 0.5f, head.y}, cap_and_pier), c.wanted_node);
    EXPECT_EQ(pick({head.x + 0.5f, head.y}, any), c.any_node);
  }
}

TEST_F(NodePick, InTheDefaultViewTheNearestNodeWinsEitherWay) {
  fit();
  const ScreenPoint tip = display_of(57);
  EXPECT_EQ(pick(tip, cap_and_pier), 57);
  EXPECT_EQ(pick(tip, any), 57);
  EXPECT_EQ(pick(display_of(7), any), 7);
}

TEST_F(NodePick, NothingWithinTheLimitGivesNone) {
  use_matrix(xy_plane_matrix());
  fit();
  // Node 4 at (779, 779) is the nearest, 171 away.
  EXPECT_EQ(pick({900.0f, 900.0f}, any), 0);
  // 99 away straight right of node 2 (779, 47.5), over pile 2: found.
  EXPECT_EQ(pick({878.0f, 47.5f}, cap_and_pier), 2);
  EXPECT_EQ(pick({878.0f, 47.5f}, any), 2);
}

// Zoomed in, picks are display points and distances display distances:
// two nodes 5 world units apart in the plot are far apart on the display.
TEST_F(NodePick, AZoomedViewPicksOnTheDisplay) {
  use_matrix(xy_plane_matrix());
  fit();
  // Around node 7 (413.25, 413.25) a window of 100: zoom 9.5.
  zoom_stack(plot_.view, ZoomOperation::push, 363.25f, 463.25f, 463.25f, 363.25f);
  ASSERT_EQ(plot_.view.zoom_depth, 1);
  const ScreenPoint seven = display_of(7);
  EXPECT_NEAR(seven.x, 475.0f, 1e-2f);
  EXPECT_NEAR(seven.y, 475.0f, 1e-2f);
  EXPECT_EQ(pick(seven, any), 7);
  EXPECT_EQ(pick({seven.x + 20.0f, seven.y}, any), 7);
}

}  // namespace
}  // namespace zandor::pre_editors
