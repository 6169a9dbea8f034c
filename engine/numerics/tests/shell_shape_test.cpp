/*
 * Tests the shell shape functions on one distorted straight-sided quadrilateral for several sets
 * of present nodes, along with the quadrature rules and the local axes. Node positions come from
 * the bilinear map of four fixed corners, so every node set describes the same element and linear
 * fields must be reproduced exactly. Nodes are listed in the order of node_xi and node_eta, which
 * is also the compacted order shape_functions_2d uses.
 */
#include "zandor/numerics/shell_shape.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "zandor/numerics/shell_axes.h"

namespace zandor::numerics {
namespace {

// Corners at (1,1), (-1,1), (-1,-1), (1,-1), then the mid-sides of the top, left, bottom and right
// edges, then the centre.
constexpr std::array<double, 9> node_xi{1, -1, -1, 1, 0, -1, 0, 1, 0};
constexpr std::array<double, 9> node_eta{1, 1, -1, -1, 1, 0, -1, 0, 0};

// A straight-sided but distorted quadrilateral: corners anywhere (convex),
// the other nodes where the bilinear map puts them.
struct Geometry {
  std::array<double, 9> x{};
  std::array<double, 9> y{};
};
// Only present nodes get a position, packed in corner, mid-side, centre order, so g.x[m] matches
// s.value[m].
Geometry distorted(const ShellNodesPresent& present) {
  const std::array<double, 4> cx{3.0, -1.0, -0.5, 2.5};
  const std::array<double, 4> cy{2.0, 1.5, -1.0, -1.5};
  Geometry g;
  std::size_t m = 0;
  for (std::size_t k = 0; k < 9; ++k) {
    if (!present[k]) continue;
    double x = 0.0, y = 0.0;
    for (std::size_t c = 0; c < 4; ++c) {
      // Bilinear corner function c at node k; at the centre each is 1/4, so that node lands at the
      // corners' mean, (1.0, 0.25).
      const double n = (1.0 + node_xi[c] * node_xi[k]) * (1.0 + node_eta[c] * node_eta[k]) / 4.0;
      x += n * cx[c];
      y += n * cy[c];
    }
    g.x[m] = x;
    g.y[m] = y;
    ++m;
  }
  return g;
}

// Lagrange polynomial of a three-node line through -1, 0, 1 for node s.
double lagrange(double t, double s) {
  // E.g. the s < 0 form is 1 at t = -1 and 0 at t = 0 and t = 1.
  if (s < 0) return t * (t - 1.0) / 2.0;
  if (s > 0) return t * (t + 1.0) / 2.0;
  return 1.0 - t * t;
}

struct PresenceCase {
  const char* what;
  ShellNodesPresent present;
};
// The last set keeps the top and bottom mid-sides and the centre, which leaves gaps in the
// compaction.
const PresenceCase presence_cases[] = {
    {"four corners", {true, true, true, true, false, false, false, false, false}},
    {"eight nodes", {true, true, true, true, true, true, true, true, false}},
    {"nine nodes", {true, true, true, true, true, true, true, true, true}},
    {"two mid-sides and the centre", {true, true, true, true, true, false, true, false, true}},
};

TEST(ShellShape, KroneckerPropertyAndPartitionOfUnity) {
  for (const auto& c : presence_cases) {
    SCOPED_TRACE(c.what);
    const Geometry g = distorted(c.present);
    int m = 0;
    for (std::size_t k = 0; k < 9; ++k) {
      if (!c.present[k]) continue;
      const ShellShape s = shape_functions_2d(node_xi[k], node_eta[k], c.present, g.x, g.y);
      // m counts the present nodes so far, so it is node k's compacted index.
      for (int q = 0; q < s.n; ++q) EXPECT_NEAR(s.value[static_cast<std::size_t>(q)], q == m ? 1.0 : 0.0, 1e-14);
      ++m;
    }
    EXPECT_EQ(m, present_node_count(c.present));
    for (double xi : {-0.7, 0.1, 0.9}) {
      for (double eta : {-0.3, 0.55}) {
        const ShellShape s = shape_functions_2d(xi, eta, c.present, g.x, g.y);
        double sum = 0.0, sdx = 0.0, sdy = 0.0, px = 0.0, pdx = 0.0, pdy = 0.0;
        for (std::size_t q = 0; q < static_cast<std::size_t>(s.n); ++q) {
          sum += s.value[q];
          sdx += s.dx[q];
          sdy += s.dy[q];
          // A linear field 2 + 3x - 5y is reproduced with its gradient.
          const double f = 2.0 + 3.0 * g.x[q] - 5.0 * g.y[q];
          px += s.value[q] * f;
          pdx += s.dx[q] * f;
          pdy += s.dy[q] * f;
        }
        EXPECT_NEAR(sum, 1.0, 1e-14);
        EXPECT_NEAR(sdx, 0.0, 1e-13);
        EXPECT_NEAR(sdy, 0.0, 1e-13);
        // The corners in xy and their parametric positions both run counter-clockwise, so the map
        // keeps orientation and det_j is positive.
        EXPECT_GT(s.det_j, 0.0);
        double x = 0.0, y = 0.0;
        for (std::size_t q = 0; q < static_cast<std::size_t>(s.n); ++q) {
          x += s.value[q] * g.x[q];
          y += s.value[q] * g.y[q];
        }
        EXPECT_NEAR(px, 2.0 + 3.0 * x - 5.0 * y, 1e-12);
        EXPECT_NEAR(pdx, 3.0, 1e-12);
        EXPECT_NEAR(pdy, -5.0, 1e-12);
      }
    }
  }
}

TEST(ShellShape, NineNodesAreTheBiquadraticLagrangeFunctionsFourTheBilinear) {
  const ShellNodesPresent nine{true, true, true, true, true, true, true, true, true};
  const ShellNodesPresent four{true, true, true, true, false, false, false, false, false};
  const Geometry g9 = distorted(nine), g4 = distorted(four);
  for (double xi : {-1.0, -0.4, 0.25, 0.8}) {
    for (double eta : {-0.9, 0.0, 0.6}) {
      const ShellShape s9 = shape_functions_2d(xi, eta, nine, g9.x, g9.y);
      const ShellShape s4 = shape_functions_2d(xi, eta, four, g4.x, g4.y);
      for (std::size_t k = 0; k < 9; ++k) {
        // With all nine present the compacted index equals k, so s9.value[k] is compared directly.
        EXPECT_NEAR(s9.value[k], lagrange(xi, node_xi[k]) * lagrange(eta, node_eta[k]), 1e-14) << k;
      }
      for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_NEAR(s4.value[k], (1 + xi * node_xi[k]) * (1 + eta * node_eta[k]) / 4.0, 1e-15) << k;
      }
    }
  }
}

TEST(ShellShape, EightPointRulesIntegrateTheirPolynomialsExactly) {
  // Exact integrals over [-1, 1]^2 of xi^p eta^q.
  auto exact = [](int p, int q) {
    auto one = [](int e) { return e % 2 != 0 ? 0.0 : 2.0 / (e + 1); };
    return one(p) * one(q);
  };
  struct Monomial {
    int p, q;
  };
  // Odd powers vanish by the rules' symmetry; xi^2, eta^2 and xi^2 eta^2 are exact because c and a
  // are fitted to them.
  const Monomial exact_ones[] = {{0, 0}, {2, 0}, {0, 2}, {2, 2}, {1, 0}, {0, 1}, {1, 1}, {3, 2}, {3, 3}, {5, 1}};
  // r = 1.0 runs the branch that sets c to 0 instead of dividing 0 by 0.
  for (double r : {8.0 / 9.0, default_rule_weight, 0.5, 1.0}) {
    SCOPED_TRACE(r);
    const ShellRules rules = shell_gauss_constants(r);
    for (const ShellRule* rule : {&rules.fixed8, &rules.input8, &rules.gauss2, &rules.centre}) {
      double w = 0.0;
      for (int i = 0; i < rule->points; ++i) w += rule->weight[static_cast<std::size_t>(i)];
      EXPECT_NEAR(w, 4.0, 1e-14);
    }
    for (const ShellRule* rule : {&rules.fixed8, &rules.input8}) {
      for (const auto& m : exact_ones) {
        double s = 0.0;
        for (std::size_t i = 0; i < 8; ++i) s += rule->weight[i] * std::pow(rule->xi[i], m.p) * std::pow(rule->eta[i], m.q);
        EXPECT_NEAR(s, exact(m.p, m.q), 1e-14) << m.p << " " << m.q;
      }
    }
  }
  const ShellRules rules = shell_gauss_constants(default_rule_weight);
  // For r = 8/9, sqrt r = 2 sqrt 2 / 3, so a^2 = 1 / (2 sqrt 2) and a = 2^-0.75; c^2 = 6 - 4 sqrt
  // 2 = (2 - sqrt 2)^2.
  EXPECT_NEAR(rules.fixed_a(), std::pow(2.0, -0.75), 1e-15);
  EXPECT_NEAR(rules.fixed8.eta[4], 2.0 - std::sqrt(2.0), 1e-15);
  // input8's corner weight is r itself, so this checks default_rule_weight bit for bit.
  EXPECT_EQ(rules.input8.weight[0], 0.8989999890327454);
  EXPECT_TRUE(rules.shear_by_input_rule);
  EXPECT_FALSE(shell_gauss_constants(1.0).shear_by_input_rule);
  EXPECT_EQ(shell_gauss_constants(1.0).input8.xi[5], 0.0);
}

TEST(ShellAxes, LocalAxesFollowTheSecondAndFourthNodes) {
  // A unit cell of the cap grid: N2 at +X, N4 at -Y, so the normal points down.
  const std::array<std::array<double, 3>, 4> p{{{0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}}};
  const auto g = shell_local_geometry(p);
  ASSERT_TRUE(g);
  const ShellAxesMatrix expect{1, 0, 0, 0, -1, 0, 0, 0, -1};
  for (std::size_t i = 0; i < 9; ++i) EXPECT_NEAR(g->t[i], expect[i], 1e-15);
  EXPECT_EQ(g->x[2], 1.0);
  EXPECT_EQ(g->y[2], 1.0);
  // Global to local per triple.
  const std::array<double, 6> v{1, 2, 3, 4, 5, 6};
  std::array<double, 6> l{};
  rotate_triples(g->t, v, l);
  EXPECT_EQ(l, (std::array<double, 6>{1, -2, -3, 4, -5, -6}));
  const std::array<std::array<double, 3>, 4> in_line{{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}};
  // All four nodes lie on one line, so e1 x u4 is zero and no geometry is returned.
  EXPECT_FALSE(shell_local_geometry(in_line));
}

}  // namespace
}  // namespace zandor::numerics
