#include "zandor/analysis/lateral_fallback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "zandor/fem/pile_system.h"

namespace zandor::analysis {
namespace {

using soil::SoilComponent;

// Two piles of three soil nodes with four components each, pile 1 at
// (-36, 10) and pile 2 at (36, -10): soil degree of freedom k is pile-system
// equation 100 + k, whose displacement is 0.1 (k + 1), and its stiffness is
// 2 + k, so that a term taken twice, missed or taken from the wrong equation
// changes the sums.
struct Fixture {
  soil::SoilDofLayout layout{2, 3, 4, 0.0};
  SoilStiffness k;
  std::vector<int> list;
  std::vector<double> u;
  std::vector<double> resistance;
  std::vector<double> xyz{-36.0, -36.0, -36.0, 36.0, 36.0, 36.0,  // x
                          10.0,  10.0,  10.0,  -10.0, -10.0, -10.0,  // y
                          0.0,   10.0,  20.0,  0.0,   10.0,  20.0};  // z
  Fixture() {
    const auto n = static_cast<std::size_t>(layout.dofs());
    k.n = layout.dofs();
    k.values.assign(n, 0.0);
    list.resize(n);
    u.assign(100 + n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
      k.values[i] = 2.0 + static_cast<double>(i);
      list[i] = static_cast<int>(100 + i);
      u[100 + i] = 0.1 * static_cast<double>(i + 1);
    }
    resistance.assign(n, 1.0);  // every soil node carries
  }
  std::size_t term(int pile, int s, int d) const { return static_cast<std::size_t>(layout.dof(pile, s, d)); }
  double force(int pile, int s, int d) const {
    const std::size_t t = term(pile, s, d);
    return k.values[t] * (u[100 + t] + (k.offset.empty() ? 0.0 : k.offset[t]));
  }
};

TEST(LateralFallback, CountsOnlyDirectionsOfPilesWhereNoSoilNodeCarries) {
  {
    SCOPED_TRACE("every node carries: none");
    const Fixture f;
    const LateralFallback r = lateral_fallback(f.k, f.resistance, f.layout, f.list, f.u, f.xyz);
    EXPECT_EQ(r.carried.x, 0.0);
    EXPECT_EQ(r.carried.y, 0.0);
    EXPECT_EQ(r.carried.mz, 0.0);
    EXPECT_EQ(r.most, -1);
  }
  {
    SCOPED_TRACE("pile 2 without X resistance; pile 1 with one node carrying in X and none in the axial term");
    Fixture f;
    for (int s = 0; s < 3; ++s) {
      f.resistance[f.term(1, s, SoilComponent::x)] = 0.0;
      f.resistance[f.term(0, s, SoilComponent::x)] = s == 2 ? -0.5 : 0.0;
      f.resistance[f.term(0, s, SoilComponent::axial)] = 0.0;
      f.resistance[f.term(1, s, SoilComponent::torsion)] = 0.0;
    }
    f.u[100 + f.term(1, 1, SoilComponent::x)] = -3.0;
    const LateralFallback r = lateral_fallback(f.k, f.resistance, f.layout, f.list, f.u, f.xyz);
    // Pile 2, X terms 12, 16, 20: 14 x 1.3 - 18 x 3.0 + 22 x 2.1 = 10.4, in
    // magnitudes 118.4; about Z, -y fx = 10 x 10.4.
    EXPECT_NEAR(r.carried.x, 10.4, 1e-12);
    EXPECT_EQ(r.carried.y, 0.0);
    EXPECT_NEAR(r.carried.mz, 104.0, 1e-11);
    EXPECT_NEAR(r.by_pile[1], 118.4, 1e-12);
    EXPECT_EQ(r.by_pile[0], 0.0);
    EXPECT_EQ(r.most, 1);
  }
  {
    SCOPED_TRACE("both piles in both directions, with offsets: the larger pile is named");
    Fixture f;
    std::fill(f.resistance.begin(), f.resistance.end(), 0.0);
    f.k.offset.assign(f.k.values.size(), 0.0);
    // An offset of -x on a term makes it carry nothing, as on a pile that
    // carries elsewhere; one of +x doubles it.
    f.k.offset[f.term(0, 0, SoilComponent::y)] = -f.u[100 + f.term(0, 0, SoilComponent::y)];
    f.k.offset[f.term(1, 2, SoilComponent::y)] = f.u[100 + f.term(1, 2, SoilComponent::y)];
    const LateralFallback r = lateral_fallback(f.k, f.resistance, f.layout, f.list, f.u, f.xyz);
    double x = 0.0, y = 0.0, mz = 0.0;
    for (int p = 0; p < 2; ++p) {
      const double px = p == 0 ? -36.0 : 36.0;
      const double py = p == 0 ? 10.0 : -10.0;
      for (int s = 0; s < 3; ++s) {
        x += f.force(p, s, SoilComponent::x);
        y += f.force(p, s, SoilComponent::y);
        mz += px * f.force(p, s, SoilComponent::y) - py * f.force(p, s, SoilComponent::x);
      }
    }
    // Pile 1: X 2 x 0.1 + 6 x 0.5 + 10 x 0.9 = 12.2, Y 0 + 7 x 0.6 + 11 x 1.0 = 15.2;
    // pile 2: X 14 x 1.3 + 18 x 1.7 + 22 x 2.1 = 95.0, Y 15 x 1.4 + 19 x 1.8 + 23 x 4.4 = 156.4.
    EXPECT_NEAR(x, 107.2, 1e-12);
    EXPECT_NEAR(y, 171.6, 1e-12);
    EXPECT_NEAR(r.carried.x, x, 1e-12);
    EXPECT_NEAR(r.carried.y, y, 1e-12);
    EXPECT_NEAR(r.carried.mz, mz, 1e-9);
    EXPECT_NEAR(r.by_pile[0], 27.4, 1e-12);
    EXPECT_NEAR(r.by_pile[1], 251.4, 1e-12);
    EXPECT_EQ(r.most, 1);
  }
  {
    SCOPED_TRACE("heads above the ground: soil node s stands at pile node s + 1");
    Fixture f;
    f.layout = {2, 4, 4, 5.0};
    f.xyz = {-36.0, -36.0, -36.0, -36.0, 36.0, 36.0, 36.0, 36.0,  // x
             1.0,   2.0,   3.0,   4.0,   5.0,  6.0,  7.0,  8.0,   // y, by node
             0.0,   5.0,   15.0,  25.0,  0.0,  5.0,  15.0, 25.0};
    for (int s = 0; s < 3; ++s) f.resistance[f.term(0, s, SoilComponent::x)] = 0.0;
    const LateralFallback r = lateral_fallback(f.k, f.resistance, f.layout, f.list, f.u, f.xyz);
    // X terms 0, 4, 8 of pile 1 at its nodes 2 to 4 (y 2, 3, 4):
    // forces 0.2, 3.0, 9.0; -y fx = -(0.4 + 9.0 + 36.0).
    EXPECT_NEAR(r.carried.x, 12.2, 1e-12);
    EXPECT_NEAR(r.carried.mz, -45.4, 1e-12);
  }
  {
    SCOPED_TRACE("a coupled stiffness: the half-space holds every term, nothing stands in");
    Fixture f;
    std::fill(f.resistance.begin(), f.resistance.end(), 0.0);
    f.k.full = true;
    const LateralFallback r = lateral_fallback(f.k, f.resistance, f.layout, f.list, f.u, f.xyz);
    EXPECT_EQ(r.carried.x, 0.0);
    EXPECT_EQ(r.most, -1);
  }
}

TEST(LateralFallback, LateralLoadOfThePileSystemTakesForcesInXAndYAndTheirMomentAboutZ) {
  const Fixture geometry;
  std::vector<double> f(36, 0.0);
  auto at = [&f](int pile, int node, int dof) -> double& {
    return f[static_cast<std::size_t>(fem::pile_equation(pile, node, dof, 3))];
  };
  at(0, 0, 1) = 2.0;  // X at (-36, 10)
  at(0, 0, 2) = 3.0;  // Y
  at(0, 0, 3) = 5.0;  // moment about Z
  at(1, 2, 1) = -1.0;  // X at (36, -10)
  at(1, 2, 2) = 0.5;
  // A vertical force and moments about X and Y are no lateral load.
  at(0, 1, 0) = 500.0;
  at(1, 0, 4) = 70.0;
  at(1, 1, 5) = -70.0;
  const LateralLoad l = pile_lateral_load(f, 2, 3, geometry.xyz);
  EXPECT_DOUBLE_EQ(l.x, 1.0);
  EXPECT_DOUBLE_EQ(l.y, 3.5);
  // (-36 x 3 - 10 x 2) + 5 + (36 x 0.5 - (-10)(-1)) = -115.
  EXPECT_DOUBLE_EQ(l.mz, -115.0);
}

TEST(LateralFallback, ARealPartIsMoreThanTheShareOfTheLoadAndMoreThanTheTolerance) {
  struct Case {
    const char* what;
    LateralLoad fallback;
    LateralLoad applied;
    double toler;  // the moment tolerance is 48 times it
    bool real;
  };
  const Case cases[] = {
      {"nearly all of 20 kips", {19.9976, 0.0, 0.0}, {20.0, 0.0, 0.0}, 0.01, true},
      {"just past 2 % of 20 kips, in X and Y", {0.3, -0.2646, 0.0}, {12.0, 16.0, 0.0}, 0.01, true},
      {"just within 2 % of 20 kips", {0.2828, 0.2828, 0.0}, {20.0, 0.0, 0.0}, 0.01, false},
      {"a thousandth of the load", {0.02, 0.0, 0.0}, {0.0, -20.0, 0.0}, 0.01, false},
      {"past the share, within TOLER", {0.9, 0.0, 0.0}, {20.0, 0.0, 0.0}, 1.0, false},
      {"past the share and TOLER", {1.1, 0.0, 0.0}, {20.0, 0.0, 0.0}, 1.0, true},
      {"a torque: 3 % of it", {0.0, 0.0, -60.0}, {0.0, 0.0, 2000.0}, 0.01, true},
      {"a torque: 1 % of it", {0.0, 0.0, 20.0}, {0.0, 0.0, 2000.0}, 0.01, false},
      {"a torque: 3 % of it, within the moment tolerance", {0.0, 0.0, 60.0}, {0.0, 0.0, 2000.0}, 1.5, false},
      {"no lateral load: the tolerances decide", {0.011, 0.0, 0.0}, {0.0, 0.0, 0.0}, 0.01, true},
      {"no lateral load, within the tolerances", {0.009, 0.0, 0.4}, {0.0, 0.0, 0.0}, 0.01, false},
      {"kN: 89 kN carried of 89", {88.96, 0.0, 0.0}, {88.96, 0.0, 0.0}, 0.04448, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConvergenceTolerances t;
    t.force = c.toler;
    t.moment = 48.0 * c.toler;
    EXPECT_EQ(fallback_carries_load(c.fallback, c.applied, t), c.real);
  }
}

}  // namespace
}  // namespace zandor::analysis

namespace zandor::analysis {
namespace {

// One vertical pile of five soil nodes 10 apart from its head at (100000,
// -50000) (far from the plan origin, so that arms taken from the origin would
// lose their digits), only its X terms standing in: stiffness 1 and the
// displacement of each term as given, so that the forces are the
// displacements.
LateralFallback one_pile(const std::array<double, 5>& x_forces) {
  const soil::SoilDofLayout layout{1, 5, 4, 0.0};
  SoilStiffness k;
  k.n = layout.dofs();
  k.values.assign(static_cast<std::size_t>(k.n), 1.0);
  std::vector<int> list(static_cast<std::size_t>(k.n));
  std::vector<double> u(static_cast<std::size_t>(k.n), 0.0);
  std::vector<double> resistance(static_cast<std::size_t>(k.n), 1.0);
  for (int i = 0; i < k.n; ++i) list[static_cast<std::size_t>(i)] = i;
  for (int s = 0; s < 5; ++s) {
    const auto t = static_cast<std::size_t>(layout.dof(0, s, SoilComponent::x));
    u[t] = x_forces[static_cast<std::size_t>(s)];
    resistance[t] = 0.0;
  }
  const std::vector<double> xyz{1e5, 1e5, 1e5, 1e5, 1e5, -5e4, -5e4, -5e4, -5e4, -5e4, 0, 10, 20, 30, 40};
  return lateral_fallback(k, resistance, layout, list, u, xyz);
}

TEST(LateralFallbackAtPile, SplitsTheForcesIntoAResultantACoupleAndTheirMomentAboutTheHead) {
  struct Case {
    const char* what;
    std::array<double, 5> forces;
    double force, couple, moment;  // by hand
  };
  const Case cases[] = {
      // 1 x 40 - 1 x 0: a couple of 40 about any point, no resultant.
      {"a couple: +1 at the tip, -1 at the head", {-1, 0, 0, 0, 1}, 0.0, 40.0, 40.0},
      // A pile the cap carries sideways: one sign, resultant 5 at depth 20.
      {"one sign, uniform", {1, 1, 1, 1, 1}, 5.0, 0.0, 100.0},
      // +3 at centroid (2 x 0 + 1 x 10) / 3 = 10/3, -1 at 40: couple
      // 1 x (40 - 10/3) = 36.667; resultant 2; about the head 10 - 40 = -30.
      {"mixed signs", {2, 1, 0, 0, -1}, 2.0, 110.0 / 3.0, 30.0},
      {"nothing", {0, 0, 0, 0, 0}, 0.0, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LateralFallback r = one_pile(c.forces);
    const FallbackAtPile& x = r.at_pile[0][0];
    EXPECT_TRUE(x.stands_in);
    EXPECT_FALSE(r.at_pile[0][1].stands_in);  // every Y term carries
    EXPECT_NEAR(x.force, c.force, 1e-12);
    EXPECT_NEAR(x.couple, c.couple, 1e-9);
    EXPECT_NEAR(x.moment, c.moment, 1e-9);
  }
}

TEST(LateralFallbackAtPile, AMomentAboutTheHeadTakesTheArmAcrossTheForceInThreeDimensions) {
  // A pile battered along X and Y: node s at (3 s, 4 s, 12 s) from its head.
  // X forces 2 at node 1 and 1 at node 2: r x (F, 0, 0) = (0, z F, -y F)
  // summed (0, 24 + 24, -(8 + 8)) = (0, 48, -16); Y forces alike give
  // (-z F, 0, x F) = (-48, 0, 12).
  const soil::SoilDofLayout layout{1, 3, 4, 0.0};
  SoilStiffness k;
  k.n = layout.dofs();
  k.values.assign(static_cast<std::size_t>(k.n), 1.0);
  std::vector<int> list(static_cast<std::size_t>(k.n));
  std::vector<double> u(static_cast<std::size_t>(k.n), 0.0);
  for (int i = 0; i < k.n; ++i) list[static_cast<std::size_t>(i)] = i;
  const std::vector<double> resistance(static_cast<std::size_t>(k.n), 0.0);
  for (const int d : {SoilComponent::x, SoilComponent::y}) {
    u[static_cast<std::size_t>(layout.dof(0, 1, d))] = 2.0;
    u[static_cast<std::size_t>(layout.dof(0, 2, d))] = 1.0;
  }
  const std::vector<double> xyz{0, 3, 6, 0, 4, 8, 0, 12, 24};
  const LateralFallback r = lateral_fallback(k, resistance, layout, list, u, xyz);
  EXPECT_NEAR(r.at_pile[0][0].moment, std::hypot(48.0, 16.0), 1e-12);
  EXPECT_NEAR(r.at_pile[0][1].moment, std::hypot(48.0, 12.0), 1e-12);
  EXPECT_EQ(r.at_pile[0][0].couple, 0.0);
  EXPECT_NEAR(r.at_pile[0][0].force, 3.0, 1e-12);
}

TEST(LateralFallbackAtPile, HeadLoadsAreTheMagnitudesAtTheTopElementsUpperEnd) {
  PileForceTable t(2 * 3);  // two piles of four nodes
  const double head[6] = {-100.0, 3.0, 4.0, 12.0, 300.0, -400.0};
  for (int c = 0; c < 6; ++c) {
    t.f(3, 6 + c) = head[c];  // pile 2's top element, its upper end
    t.f(4, 6 + c) = 1e6;      // the element below: not the head
    t.f(3, c) = 1e6;          // the top element's lower end
  }
  const std::vector<PileHeadLoad> h = pile_head_loads(t, 2, 4);
  EXPECT_EQ(h[0].force, 0.0);
  EXPECT_NEAR(h[1].force, std::sqrt(100.0 * 100.0 + 25.0), 1e-12);
  EXPECT_NEAR(h[1].moment, std::sqrt(144.0 + 250000.0), 1e-12);
}

TEST(LateralFallbackAtPile, ASharePastTwoPerCentAndPastTheToleranceIsARealPart) {
  ConvergenceTolerances t;
  t.force = 0.01;
  t.moment = 0.24;  // an element of 24
  struct Case {
    const char* what;
    FallbackAtPile carried;
    PileHeadLoad head;
    double force, couple, moment;  // the shares, by hand
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      // 500 / 500; about the head 500 / (500 + 400 x 24).
      {"a head moment carried as a couple", {true, 0.0, 500.0, 500.0}, {400.0, 500.0}, 0.0, 1.0, 500.0 / 10100.0},
      // 2.1333 / 97.013 and 744 / (4781.2 + 97.013 x 24).
      {"battered piles pushed apart", {true, 2.1333, 0.0, 744.0}, {97.013, 4781.2}, 2.1333 / 97.013, 0.0,
       744.0 / (4781.2 + 97.013 * 24.0)},
      // A cap under a torque and 400 kips: 0.06 / 97.1, 15 / (446.6 + 97.1 x 24).
      {"springs following a pile the cap twists", {true, 0.06, 0.0, 15.0}, {97.1, 446.6}, 0.06 / 97.1, 0.0,
       15.0 / (446.6 + 97.1 * 24.0)},
      {"a free head: its moment is 0", {true, 20.0, 900.0, 0.0}, {20.0, 0.0}, 1.0, inf, 0.0},
      {"within TOLER and the moment tolerance", {true, 0.01, 0.24, 0.24}, {0.0, 0.0}, 0.0, 0.0, 0.0},
      {"just past them", {true, 0.0101, 0.2401, 0.2401}, {0.0, 0.0}, inf, inf, inf},
      {"a direction in which the soil carries", {false, 20.0, 900.0, 900.0}, {1.0, 1.0}, 0.0, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FallbackShare s = fallback_share(c.carried, c.head, t);
    auto same = [](double got, double expected) {
      if (std::isinf(expected)) return std::isinf(got);
      return std::abs(got - expected) <= 1e-12 * std::max(1.0, expected);
    };
    EXPECT_PRED2(same, s.force, c.force);
    EXPECT_PRED2(same, s.couple, c.couple);
    EXPECT_PRED2(same, s.moment, c.moment);
  }
  // Both sides of the share.
  EXPECT_GT(fallback_share({true, 2.01, 0.0, 0.0}, {100.0, 0.0}, t).largest(), kLateralFallbackShare);
  EXPECT_LT(fallback_share({true, 1.99, 0.0, 0.0}, {100.0, 0.0}, t).largest(), kLateralFallbackShare);
}

}  // namespace
}  // namespace zandor::analysis
