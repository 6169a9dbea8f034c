// The solver's equation order of the pile system: the map by hand, and the
// profile it gives holding every coupling.
#include "zandor/fem/pile_equation_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "zandor/fem/pile_system.h"

namespace zandor::fem {
namespace {

using model::SoilInteractionMode;

// 2 piles of 3 nodes, by hand: the chains take the solver's equations 0..23
// (pile 0: tip 0-5, node 1 6-11; pile 1: tip 12-17, node 1 18-23), the heads
// 24-29 (pile 0) and 30-35 (pile 1).
TEST(PileEquationOrder, TipsFirstThenHeadsByHand) {
  const PileEquationOrder order(EquationOrder::tips_first, 2, 3);
  struct Case {
    int pile, node, solver_first;
  };
  const Case cases[] = {{0, 0, 24}, {0, 1, 6}, {0, 2, 0}, {1, 0, 30}, {1, 1, 18}, {1, 2, 12}};
  for (const auto& c : cases) {
    for (int d = 0; d < 6; ++d) {
      const int e = pile_equation(c.pile, c.node, d, 3);
      EXPECT_EQ(order.solver_equation(e), c.solver_first + d) << e;
      EXPECT_EQ(order.text_equation(c.solver_first + d), e);
    }
  }
  EXPECT_EQ(order.solver_equation(no_equation), no_equation);
  EXPECT_EQ(order.head_columns().contains(23), false);
  EXPECT_EQ(order.head_columns().contains(24), true);

  // An element list maps term by term: the lower element of pile 1.
  std::vector<int> lm(12), mapped(12);
  pile_element_dofs(lm, 1, 1, 3);
  order.to_solver(lm, mapped);
  EXPECT_EQ(mapped, (std::vector<int>{12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}));

  // Two load vectors there and back.
  std::vector<double> v(72), w(72), back(72);
  for (int i = 0; i < 72; ++i) v[static_cast<std::size_t>(i)] = 1.5 * i;
  order.vectors_to_solver(v, w, 2);
  EXPECT_EQ(w[24], v[0]);       // head of pile 0, first column
  EXPECT_EQ(w[36 + 12], v[36 + 30]);  // tip of pile 1, second column
  order.vectors_to_text(w, back, 2);
  EXPECT_EQ(back, v);

  const PileEquationOrder text(EquationOrder::text, 2, 3);
  for (int e = 0; e < 36; ++e) EXPECT_EQ(text.solver_equation(e), e);
  EXPECT_TRUE(text.head_columns().contains(18));
  EXPECT_FALSE(text.head_columns().contains(24));
}

// The solver-order profile by hand for 2 x 3 (no soil coupling): each chain
// node reaches the node under it, the tip only itself, and each head its
// pile's second node. Coupled soil lowers every soil column to the lowest
// soil equation (the axial term of pile 0's tip, solver equation 0).
TEST(PileEquationOrder, ProfileByHand) {
  const PileEquationOrder order(EquationOrder::tips_first, 2, 3);
  std::vector<int> soil(static_cast<std::size_t>(soil_dof_count(36, 3, 3, 10.0)));
  list_soil_dofs(soil, 36, 3, 3, 10.0);
  const int uncoupled_low[6] = {0, 0, 12, 12, 6, 18};  // per node block of six
  for (auto mode : {SoilInteractionMode::nonlinear_multipliers, SoilInteractionMode::halfspace_linear}) {
    SCOPED_TRACE(static_cast<int>(mode));
    std::vector<int> diag(36);
    const int terms = ordered_pile_system_profile(order, soil, diag, mode);
    EXPECT_EQ(terms, diag.back() + 1);
    for (int j = 0; j < 36; ++j) {
      int low = uncoupled_low[j / 6];
      const int text = order.text_equation(j);
      const bool is_soil = std::find(soil.begin(), soil.end(), text) != soil.end();
      if (mode == SoilInteractionMode::halfspace_linear && is_soil) low = 0;
      EXPECT_EQ(skyline_top_row(diag, j), low) << j;
    }
  }
}

}  // namespace
}  // namespace zandor::fem
