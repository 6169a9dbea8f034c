#include "zandor/analysis/support_balance.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "zandor/fem/pile_system.h"

namespace zandor::analysis {
namespace {

// Two piles of three nodes: the out-of-balance vector of 36 equations with
// given sums per direction, spread over nodes and piles so that a wrong
// direction or a missed node shows.
std::vector<double> residual_with_sums(double x, double y, double z) {
  std::vector<double> r(36, 0.0);
  // PileDofOrder: 0 vertical, 1 X, 2 Y; rotations 3..5 carry moments that
  // are no forces and must stay out of the sums.
  r[static_cast<std::size_t>(fem::pile_equation(0, 0, 1, 3))] = 0.25 * x;
  r[static_cast<std::size_t>(fem::pile_equation(1, 2, 1, 3))] = 0.75 * x;
  r[static_cast<std::size_t>(fem::pile_equation(0, 1, 2, 3))] = y;
  r[static_cast<std::size_t>(fem::pile_equation(1, 1, 0, 3))] = 0.5 * z;
  r[static_cast<std::size_t>(fem::pile_equation(1, 2, 0, 3))] = 0.5 * z;
  r[static_cast<std::size_t>(fem::pile_equation(0, 1, 4, 3))] = 1000.0;
  r[static_cast<std::size_t>(fem::pile_equation(1, 0, 3, 3))] = -1000.0;
  return r;
}

TEST(SupportBalance, WarnsWhereTheSummedImbalancePassesTheShareOfTheLoad) {
  // Allowance of a direction: 2 % of the larger of its own load and a tenth
  // of the resultant, never below TOLER.
  struct Case {
    const char* what;
    std::array<double, 3> applied;
    std::array<double, 3> summed;  // sum of the out-of-balance forces, X Y Z
    double toler;
    std::array<bool, 3> off;
  };
  const Case cases[] = {
      // 40 kips along X, 600 down: the soil carries 61.46 in X. X allows
      // max(0.02 x 60.13, 1) = 1.2026; Y (no load) the same; Z 12.
      {"lateral load carried 54 % over", {40.0, 0.0, 600.0}, {21.46, 0.0, -3.0}, 1.0, {true, false, false}},
      {"within the share in every direction", {40.0, 0.0, 600.0}, {1.20, -1.20, 11.9}, 1.0, {false, false, false}},
      {"just past it in Y and Z", {40.0, 0.0, 600.0}, {0.0, 1.21, -12.1}, 1.0, {false, true, true}},
      // A small tolerance: the share decides. 40 in X is below a tenth of
      // the resultant 400.0: X allows 0.02 x 40.0 = 0.800.
      {"tight TOLER, minor direction against a tenth of the resultant", {40.0, 0.0, 398.0}, {0.79, 0.81, 7.9},
       0.01, {false, true, false}},
      {"a major lateral direction against its own load", {500.0, 0.0, 100.0}, {-10.1, 0.0, 0.0}, 0.01,
       {true, false, false}},
      // Moments only: no force to take a share of, TOLER is the allowance.
      {"no applied force, within TOLER", {0.0, 0.0, 0.0}, {0.9, -0.9, 0.5}, 1.0, {false, false, false}},
      {"no applied force, past TOLER", {0.0, 0.0, 0.0}, {0.0, 0.0, -1.1}, 1.0, {false, false, true}},
      {"kN: an uplift carried short", {0.0, 0.0, -2000.0}, {0.0, 0.0, 45.0}, 4.448, {false, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<double> r = residual_with_sums(c.summed[0], c.summed[1], c.summed[2]);
    const SupportBalance b = support_balance(c.applied, r, 2, 3, c.toler);
    for (std::size_t d = 0; d < 3; ++d) {
      EXPECT_NEAR(b.carried[d], c.applied[d] + c.summed[d], 1e-12);
      EXPECT_EQ(b.off[d], c.off[d]) << "direction " << d;
    }
    EXPECT_EQ(b.warns(), c.off[0] || c.off[1] || c.off[2]);
  }
}

TEST(SupportBalance, CarriedForceIsTheSupportsOwnSum) {
  // A pile of three nodes along X: elements of stiffness ke join nodes 1-2
  // and 2-3, soil springs k1, k2, k3 hold the nodes, a load P acts at node
  // 1. Any displacement u, not only the solution, leaves r = K u - f, and
  // the supports carry k1 u1 + k2 u2 + k3 u3 by their own law.
  const double ke = 50.0, k[3] = {2.0, 3.0, 5.0}, p = 40.0;
  const double u[3] = {1.9, 1.1, 0.4};  // a loosely converged state
  const double spring[3] = {k[0] * u[0], k[1] * u[1], k[2] * u[2]};
  const double element[3] = {ke * (u[0] - u[1]), ke * (u[1] - u[0]) + ke * (u[1] - u[2]), ke * (u[2] - u[1])};
  std::vector<double> r(18, 0.0);
  for (int n = 0; n < 3; ++n) {
    r[static_cast<std::size_t>(fem::pile_equation(0, n, 1, 3))] = element[n] + spring[n] - (n == 0 ? p : 0.0);
  }
  const SupportBalance b = support_balance({p, 0.0, 0.0}, r, 1, 3, 1.0);
  EXPECT_NEAR(b.carried[0], spring[0] + spring[1] + spring[2], 1e-12);
  EXPECT_TRUE(b.off[0]);  // 9.1 carried of 40
}

TEST(SupportBalance, WarningGivesTheFiguresAndTheAdvice) {
  SupportBalance b;
  b.applied = {40.0, 0.0, 600.0};
  b.carried = {61.46, 0.0, 597.0};
  b.off = {true, false, false};
  const std::vector<std::string> lines = support_balance_warning(2, b, 1.0, "Kips");
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  EXPECT_NE(text.find(" *** Warning - Load case    2 converged, but its supports"), std::string::npos) << text;
  EXPECT_NE(text.find("(Kips)"), std::string::npos) << text;
  EXPECT_NE(text.find("61.46"), std::string::npos) << text;
  EXPECT_NE(text.find("21.46"), std::string::npos) << text;
  EXPECT_NE(text.find("lower TOLER"), std::string::npos) << text;
  EXPECT_NE(text.find("  <--"), std::string::npos) << text;
}

}  // namespace
}  // namespace zandor::analysis
