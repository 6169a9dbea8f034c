#include "zandor/soil/soil_flexibility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "zandor/soil/testing/spring_fixture.h"
#include "zandor/common/testing/report_testing.h"
#include "zandor/soil/driven_pile_tz.h"

namespace zandor::soil {
namespace {

using model::SoilInteractionMode;
using testing::SpringFixture;
constexpr double pi = std::numbers::pi;
const double w_low = static_cast<double>(0.6f);
const double w_high = static_cast<double>(1.6f);
const double smoothing = static_cast<double>(0.9f);

TEST(RelaxFlexibilityTerm, WeightsTurnWithTheIncrementAndNeverStoreANonPositiveFlexibility) {
  struct Case {
    const char* what;
    RelaxationTerm term;
    double raw;
    double flexibility;  // expected
    double weight;
  };
  const Case cases[] = {
      // The first update of a case: s = 0, so the weight halves and is raised to 0.6.
      {"first update", {0.0, 1.0, 1.0}, 2.0, 1.0 + w_low * 1.0, w_low},
      // Unchanged flexibility: d = 0, the weight falls, f stays f_old.
      {"unchanged", {0.5, 1.0, 1.4}, 1.0, 1.0, 0.7},
      // Increments in one direction: the weight grows by 0.1 up to 1.6.
      {"same direction", {0.5, 1.0, 1.2}, 1.5, 1.0 + (1.2 + static_cast<double>(0.1f)) * 0.5,
       1.2 + static_cast<double>(0.1f)},
      {"same direction at the cap", {0.5, 1.0, 1.6}, 1.5, 1.0 + w_high * 0.5, w_high},
      // A fall that the weight would overshoot below zero: the raw value is kept.
      {"overshoot", {-0.5, 1.0, 1.6}, 0.2, 0.2, w_high},
      {"turning", {0.5, 1.0, 1.6}, 0.5, 1.0 - 0.8 * 0.5, 0.8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RelaxedTerm r = relax_flexibility_term(c.term, c.raw, smoothing);
    EXPECT_DOUBLE_EQ(r.flexibility, c.flexibility);
    EXPECT_DOUBLE_EQ(r.next.weight, c.weight);
    EXPECT_EQ(r.next.previous, c.raw);  // the raw value, not the relaxed one
    EXPECT_DOUBLE_EQ(r.next.smoothed, c.term.smoothed * (1.0 - smoothing) + smoothing * (c.raw - c.term.previous));
  }
}

TEST(RelaxFlexibilityTerm, OscillatingSecantConvergesUnderTheAdaptiveWeights) {
  // A spring whose secant answers the flexibility it was given by the mirror
  // image about f* = 2: g(f) = 4 - f. Unrelaxed, the iteration flips between
  // two values forever; relaxed, it must reach f* with the weights in [0.6, 1.6].
  auto secant = [](double f) { return 4.0 - f; };
  double plain = 3.0;
  for (int i = 0; i < 50; ++i) plain = secant(plain);
  EXPECT_EQ(plain, 3.0);  // an even number of flips: back where it started

  RelaxationTerm term{0.0, 3.0, 1.0};
  double f = 3.0;
  int iterations = 0;
  while (std::abs(f - 2.0) > 1.0E-10 && iterations < 200) {
    const RelaxedTerm r = relax_flexibility_term(term, secant(f), smoothing);
    f = r.flexibility;
    term = r.next;
    EXPECT_GE(term.weight, w_low);
    EXPECT_LE(term.weight, w_high);
    ++iterations;
  }
  EXPECT_NEAR(f, 2.0, 1.0E-10);
  EXPECT_LT(iterations, 100);
}

TEST(InitialSoilFlexibility, HandValuesOfEveryComponent) {
  // Sand O'Neill (k = 20000) at depths 0, 2, 4, 6, 8 with user t-z and torsion
  // curves and a user tip curve; L_e = 2.
  SpringFixture f;
  f.each_node([](NodeSoil& s) {
    s.axial = AxialSoilModel::user_curve;
    s.torsional = TorsionalSoilModel::user_curve;
  });
  for (auto& c : f.axial) c = NodeCurve{{0.0, 0.01, 0.02}, {0.0, 30.0, 40.0}};  // slope 3000 to point 2
  for (auto& c : f.torsional) c = NodeCurve{{0.0, 0.0, 0.02}, {0.0, 0.0, 10.0}};  // point 2 flat: slope 500 to point 3
  SoilSpringModel& m = f.rebind();
  m.tip.model = TipSoilModel::user_curve;
  m.tip.z = {0.0, 0.01};
  m.tip.q = {0.0, 500.0};  // 50000
  const InitialSoilFlexibility r = initial_soil_flexibility(m);
  ASSERT_EQ(r.flexibility.size(), 40u);
  const double perimeter = pi * 0.6;
  const double big = 1000.0 / (2.0 * 20000.0 * 2.0);  // the softest spring: L_e k z at z = 2
  const double lt[] = {1.0, 2.0, 2.0, 2.0, 1.0};
  for (int p = 0; p < 2; ++p) {
    for (int s = 0; s < 5; ++s) {
      SCOPED_TRACE(s);
      const auto k = static_cast<std::size_t>(m.layout.dof(p, s, 0));
      const double depth = 2.0 * s;
      const double lateral = s == 0 ? big : 1.0 / (depth * 20000.0 * lt[s]);
      EXPECT_DOUBLE_EQ(r.flexibility[k], lateral);
      EXPECT_DOUBLE_EQ(r.flexibility[k + 1], lateral);
      const double shaft = 3000.0 * lt[s] * perimeter;
      EXPECT_DOUBLE_EQ(r.flexibility[k + 2], s == 4 ? 1.0 / (50000.0 + shaft) : 1.0 / shaft);
      EXPECT_DOUBLE_EQ(r.flexibility[k + 3], 1.0 / (500.0 * lt[s] * perimeter * 0.3));  // slope x P r Lt
      EXPECT_EQ(r.state.relaxation[k].previous, r.flexibility[k]);
      EXPECT_EQ(r.state.relaxation[k].weight, 1.0);
      EXPECT_EQ(r.state.relaxation[k].smoothed, 0.0);
    }
    EXPECT_DOUBLE_EQ(r.state.tip_shaft_stiffness[static_cast<std::size_t>(p)], 3000.0 * perimeter);
  }
  EXPECT_EQ(r.state.initial_flexibility, r.flexibility);
}

TEST(InitialSoilFlexibility, ClaysDrivenPilesAndTheSoftestSpring) {
  // Soft clay (100 Cu = 5000), driven piles (G = 10000, nu = 0.3), hyperbolic
  // torsion, a driven-pile tip (G 5000, nu 0.3).
  SpringFixture f;
  f.each_node([](NodeSoil& s) {
    s.lateral = LateralSoilModel::soft_clay_below_water;
    s.axial = AxialSoilModel::driven_pile;
  });
  f.nodes[3].values[LayerValue::shear_modulus] = 0.0;  // no shaft stiffness: the softest spring
  SoilSpringModel& m = f.rebind();
  m.tip.model = TipSoilModel::driven_pile;
  m.tip.values = {5000.0, 0.3, 800.0};
  const InitialSoilFlexibility r = initial_soil_flexibility(m);
  // rm = 2.5 L (1 - nu) G_mid / G_tip = 2.5 x 8 x 0.7 = 14 (nodes 2, 3 and 5 from 1).
  EXPECT_DOUBLE_EQ(r.state.influence_radius[0], 14.0);
  EXPECT_DOUBLE_EQ(r.state.influence_radius[1], 14.0);
  const double lt[] = {1.0, 2.0, 2.0, 2.0, 1.0};
  const double tip = 4.0 * 5000.0 * 0.3 / 0.7;
  for (int s = 0; s < 5; ++s) {
    SCOPED_TRACE(s);
    const auto k = static_cast<std::size_t>(m.layout.dof(1, s, 0));
    EXPECT_DOUBLE_EQ(r.flexibility[k], 1.0 / (lt[s] * 5000.0));
    const double g = s == 3 ? 0.0 : 10000.0;
    const double softest = static_cast<double>(1.0E-5f);
    const double ka = 2.0 * pi * g * lt[s] / std::log(14.0 / 0.3);
    if (s == 4) {
      EXPECT_DOUBLE_EQ(r.flexibility[k + 2], 1.0 / (tip + ka));
    } else {
      EXPECT_DOUBLE_EQ(r.flexibility[k + 2], 1.0 / (g > 0.0 ? ka : softest));
    }
    EXPECT_DOUBLE_EQ(r.flexibility[k + 3], 1.0 / (g > 0.0 ? 4.0 * pi * 0.09 * g * lt[s] : softest));
  }
}

TEST(InitialSoilFlexibility, ASpringWithoutStiffnessIsOneSpringInEveryOption) {
  // Node 4 (from 1) has no shear modulus: no axial or torsional stiffness;
  // its user p-y curve gives no slope. Each starts on 1.0E-5 in kips and
  // inches: 1.0E-5 kip/in, 1.0E-5 kip-in/rad and a modulus of 1.0E-5 ksi,
  // with 1 kip = 4.4482216152605 kN and 1 in = 0.0254 m exactly.
  struct Case {
    const char* units;
    double inches;  // in one length unit
    double kips;    // in one force unit
    double inch;    // an inch in the length unit
    double kip;     // a kip in the force unit
  };
  const double kn = 4.4482216152605;
  const Case cases[] = {{"kips and inches", 1.0, 1.0, 1.0, 1.0},
                        {"kN and metres", 1.0 / 0.0254, 1.0 / kn, 0.0254, kn},
                        {"kN and millimetres", 1.0 / 25.4, 1.0 / kn, 25.4, kn}};
  const double soft = static_cast<double>(1.0E-5f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units);
    SpringFixture f;
    f.each_node([](NodeSoil& s) { s.axial = AxialSoilModel::driven_pile; });
    f.nodes[3].values[LayerValue::shear_modulus] = 0.0;
    f.nodes[3].lateral = LateralSoilModel::user_curve;  // no curve given: no slope
    SoilSpringModel& m = f.rebind();
    m.length_unit_in_inches = c.inches;
    m.force_unit_in_kips = c.kips;
    const InitialSoilFlexibility r = initial_soil_flexibility(m);
    const auto k = static_cast<std::size_t>(m.layout.dof(0, 3, 0));
    const double translation = soft * c.kip / c.inch;
    const double torsion = soft * c.kip * c.inch;
    const double modulus = soft * c.kip / (c.inch * c.inch);
    EXPECT_NEAR(r.flexibility[k], 1.0 / (2.0 * modulus), 1.0E-12 * r.flexibility[k]);  // Lt = 2
    EXPECT_NEAR(r.flexibility[k + 2], 1.0 / translation, 1.0E-12 * r.flexibility[k + 2]);
    EXPECT_NEAR(r.flexibility[k + 3], 1.0 / torsion, 1.0E-12 * r.flexibility[k + 3]);
  }
}

TEST(InitialSoilFlexibility, TorsionStartsOnTheTangentOfTheTwistingMoment) {
  // The initial torsional stiffness must be the slope at zero twist of the
  // moment the springs themselves give: 4 pi r^2 G Lt for the hyperbola
  // (Kondner's y = x / (1/k + |x|/fult) has tangent k at 0), and for a user
  // tau-theta curve its slope times the perimeter, the radius and Lt. Pile 2
  // is battered 5 in 12 (C3 = 12/13): its term twists about the vertical by
  // phi, the twist about the axis is C3 phi, so its tangent is C3 kt.
  struct Case {
    const char* what;
    TorsionalSoilModel model;
    double per_unit_length;  // kt / Lt by hand
  };
  const double r = 0.3;
  const Case cases[] = {
      {"hyperbolic, G = 10000", TorsionalSoilModel::hyperbolic, 4.0 * pi * r * r * 10000.0},
      {"user curve, slope 400", TorsionalSoilModel::user_curve, 400.0 * (2.0 * pi * r) * r},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SpringFixture f;
    f.batter[3] = 5.0;
    f.each_node([&](NodeSoil& s) { s.torsional = c.model; });
    for (auto& t : f.torsional) t = NodeCurve{{0.0, 0.01, 0.03}, {0.0, 4.0, 5.0}};
    SoilSpringModel& m = f.rebind();
    const InitialSoilFlexibility init = initial_soil_flexibility(m);
    // The moment at a small twist either way, from the springs.
    const double twist = 1.0E-9;
    auto moments = [&](double theta) {
      std::vector<SoilNodeMotion> motion(10, SoilNodeMotion{0.0, 0.0, 0.0, theta, 0.0, 0.0});
      CapturedIo io;
      return eval_soil_springs(m, motion, init.state.influence_radius, SoilInteractionMode::nonlinear_no_multipliers,
                               {}, io.sink)
          .resistance;
    };
    const auto plus = moments(twist);
    const auto minus = moments(-twist);
    const double lt[] = {1.0, 2.0, 2.0, 2.0, 1.0};
    for (int pile = 0; pile < 2; ++pile) {
      for (int s = 0; s < 5; ++s) {
        SCOPED_TRACE(std::to_string(pile) + " " + std::to_string(s));
        const auto k = static_cast<std::size_t>(m.layout.dof(pile, s, SoilComponent::torsion));
        const double kt = 1.0 / init.flexibility[k];
        EXPECT_NEAR(kt, c.per_unit_length * lt[s] * (pile == 1 ? 12.0 / 13.0 : 1.0), 1.0E-12 * kt);
        EXPECT_NEAR(kt, (plus[k] - minus[k]) / (2.0 * twist), 1.0E-6 * kt);
      }
    }
  }
}

TEST(InitialSoilFlexibility, RockSocketStartsAtOneSettlementInEveryLengthUnit) {
  // A socket in rock (side curve fmax = 500, b = 0.3, K = 40 per length unit)
  // on a rock tip of Cq = 3000. The side's start must be the tangent at zero
  // slip of the force the springs give, K fmax P Lt (the curve t = K w fmax
  // below the break point over the node's surface P Lt); and the tip law
  // Q = Cq A w^(2/3), which has no initial slope, must start on its secant
  // at one settlement whatever the length unit: w0 = 67^-3 in, the
  // Cq A x 67 of a run in kips and inches. Taken per length unit, the side
  // start would be 1/Lt of the tangent and the tip's another settlement in
  // each option, so that one model would iterate along another path in each.
  struct Case {
    const char* unit;
    double inches;  // in one length unit
  };
  const Case cases[] = {{"inch", 1.0}, {"metre", 1.0 / 0.0254}, {"millimetre", 1.0 / 25.4}};
  const double fmax = 500.0, k = 40.0, cq = 3000.0;
  const double perimeter = pi * 0.6, area = pi * 0.09;
  const double lt[] = {1.0, 2.0, 2.0, 2.0, 1.0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    SpringFixture f;
    f.each_node([&](NodeSoil& s) {
      s.axial = AxialSoilModel::intermediate_geomaterial;
      s.socket = model::SocketSide{fmax, 0.3};
    });
    SoilSpringModel& m = f.rebind();
    m.igm_side_factor = k;
    m.length_unit_in_inches = c.inches;
    m.tip.model = TipSoilModel::intermediate_geomaterial;
    m.tip.values = {cq, 0.0, 0.0};
    const InitialSoilFlexibility init = initial_soil_flexibility(m);

    // The shaft's force at a small slip either way, and the tip's at w0.
    const double w0 = std::pow(67.0, -3.0) / c.inches;
    auto springs = [&](double w) {
      std::vector<SoilNodeMotion> motion(10, SoilNodeMotion{w, 0.0, 0.0, 0.0, 0.0, 0.0});
      CapturedIo io;
      return eval_soil_springs(m, motion, init.state.influence_radius, SoilInteractionMode::nonlinear_no_multipliers,
                               {}, io.sink);
    };
    const double slip = 0.01 * w0;  // K w far below b; above the rest threshold 1.0E-8 in
    const SoilSprings plus = springs(slip), minus = springs(-slip), at_w0 = springs(w0);
    const double tip_start = cq * area * std::pow(w0, -1.0 / 3.0);
    EXPECT_NEAR(at_w0.tip_resistance[0] / w0, tip_start, 1.0E-12 * tip_start);
    for (int s = 0; s < 5; ++s) {
      SCOPED_TRACE(s);
      const auto a = static_cast<std::size_t>(m.layout.dof(0, s, SoilComponent::axial));
      const double side = k * fmax * perimeter * lt[s];
      EXPECT_NEAR((plus.resistance[a] - minus.resistance[a]) / (2.0 * slip), side, 1.0E-9 * side);
      const double start = 1.0 / init.flexibility[a];
      EXPECT_NEAR(start, s == 4 ? side + tip_start : side, 1.0E-12 * start);
    }
  }
}

TEST(UpdateSoilFlexibility, AMovedNodeWhoseCurveGivesNothingCarriesNoSpring) {
  // Each curve gives a resistance of exactly 0.0 at a displacement that is
  // not: the p-y curves whose initial line k z y vanishes at the ground, and
  // user curves that start with a gap. The soil carries no force there, so
  // the term must take the no-spring value big (1000 times the softest
  // secant of its kind), not the curve's initial slope; nodes that did not
  // move keep it. Laterally and axially the term carries no force.
  struct Case {
    const char* what;
    int soil_node;
    int component;
    SoilNodeMotion motion;  // of every node of pile 0
    void (*set)(SpringFixture&);
  };
  const SoilNodeMotion lateral{0.0, 0.002, 0.0, 0.0, 0.0, 0.0};
  const SoilNodeMotion settling{0.002, 0.0, 0.0, 0.0, 0.0, 0.0};
  const SoilNodeMotion twisting{0.0, 0.0, 0.0, 0.002, 0.0, 0.0};
  // The user curves below give nothing up to 0.005.
  const Case cases[] = {
      {"stiff clay below water at the ground", 0, SoilComponent::x, lateral,
       [](SpringFixture& f) { f.each_node([](NodeSoil& s) { s.lateral = LateralSoilModel::stiff_clay_below_water; }); }},
      {"sand (Reese) at the ground", 0, SoilComponent::x, lateral,
       [](SpringFixture& f) { f.each_node([](NodeSoil& s) { s.lateral = LateralSoilModel::sand_reese; }); }},
      {"user p-y curve in its gap", 2, SoilComponent::x, lateral,
       [](SpringFixture& f) {
         f.each_node([](NodeSoil& s) { s.lateral = LateralSoilModel::user_curve; });
         for (auto& c : f.lateral) c = NodeCurve{{0.0, 0.005, 0.01}, {0.0, 0.0, 50.0}};
       }},
      {"user t-z curve in its gap", 2, SoilComponent::axial, settling,
       [](SpringFixture& f) {
         f.each_node([](NodeSoil& s) { s.axial = AxialSoilModel::user_curve; });
         for (auto& c : f.axial) c = NodeCurve{{0.0, 0.005, 0.01}, {0.0, 0.0, 50.0}};
       }},
      {"user torsion curve in its gap", 2, SoilComponent::torsion, twisting,
       [](SpringFixture& f) {
         f.each_node([](NodeSoil& s) { s.torsional = TorsionalSoilModel::user_curve; });
         for (auto& c : f.torsional) c = NodeCurve{{0.0, 0.005, 0.01}, {0.0, 0.0, 50.0}};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SpringFixture f;
    c.set(f);
    SoilSpringModel& m = f.rebind();
    const InitialSoilFlexibility init = initial_soil_flexibility(m);
    std::vector<SoilNodeMotion> motion(10);
    for (int s = 0; s < 5; ++s) motion[static_cast<std::size_t>(s)] = c.motion;
    CapturedIo io;
    const auto u = update_soil_flexibility(m, init.state, motion, {}, SoilInteractionMode::nonlinear_no_multipliers,
                                           {}, smoothing, io.sink);
    const auto k = static_cast<std::size_t>(m.layout.dof(0, c.soil_node, c.component));
    ASSERT_EQ(u.springs.resistance[k], 0.0);  // the curve's own value there
    const double raw = u.state.relaxation[k].previous;
    const bool torsion = c.component == SoilComponent::torsion;
    EXPECT_EQ(raw, torsion ? u.big_torsion : u.big);
    for (std::size_t i = 0; i < u.flexibility.size(); ++i) {
      if (u.springs.resistance[i] != 0.0 && (i % 4 == SoilComponent::torsion) == torsion) {
        EXPECT_GE(raw, 1000.0 * u.state.relaxation[i].previous) << i;
      }
    }
    // The same term of the pile at rest keeps its initial flexibility.
    const auto rest = static_cast<std::size_t>(m.layout.dof(1, c.soil_node, c.component));
    EXPECT_EQ(u.state.relaxation[rest].previous, init.flexibility[rest]);
    // A lateral or axial no-spring term carries nothing at the motion where
    // other nodes of its pile carry the kind: its offset takes its own
    // displacement back (K (x + offset) = 0), so the solution's soil forces
    // are the curves'. Where every node of the pile is in its curve's gap
    // (the user p-y curve here) the terms keep carrying (nothing else holds
    // the pile there), and so does a torsion term.
    const double own = c.component == SoilComponent::x       ? c.motion.x
                       : c.component == SoilComponent::axial ? c.motion.axial
                                                             : c.motion.torsion;
    bool others_carry = false;
    for (int s = 0; s < 5; ++s) {
      others_carry = others_carry ||
                     u.springs.resistance[static_cast<std::size_t>(m.layout.dof(0, s, c.component))] != 0.0;
    }
    // The tip's force counts for the axial kind.
    if (c.component == SoilComponent::axial) others_carry = others_carry || u.springs.tip_resistance[0] != 0.0;
    if (torsion || !others_carry) {
      EXPECT_TRUE(u.offset.empty() || u.offset[k] == 0.0);
    } else {
      ASSERT_EQ(u.offset.size(), u.flexibility.size());
      EXPECT_EQ(u.offset[k], -own);
      EXPECT_EQ(own + u.offset[k], 0.0);
      EXPECT_EQ(u.offset[rest], 0.0);
    }
  }
}

TEST(UpdateSoilFlexibility, AKindWithNoSpringAnywhereMeasuresByItsInitialSlopes) {
  // Every node of both piles twists inside the gap of its torsion curve, so
  // no torsion term has a secant to measure by. The no-spring value is then
  // 1000 times the softest initial torsional flexibility, 1 / (slope P r Lt)
  // with the slope to the third point, 50 / 0.01, and Lt = 1 at the pile
  // ends; the other kinds keep their own.
  SpringFixture f;
  f.each_node([](NodeSoil& s) { s.torsional = TorsionalSoilModel::user_curve; });
  for (auto& c : f.torsional) c = NodeCurve{{0.0, 0.005, 0.01}, {0.0, 0.0, 50.0}};
  SoilSpringModel& m = f.rebind();
  const InitialSoilFlexibility init = initial_soil_flexibility(m);
  std::vector<SoilNodeMotion> motion(10, SoilNodeMotion{0.0, 0.0, 0.0, 0.002, 0.0, 0.0});
  CapturedIo io;
  const auto u = update_soil_flexibility(m, init.state, motion, {}, SoilInteractionMode::nonlinear_no_multipliers, {},
                                         smoothing, io.sink);
  const double softest = 1.0 / (5000.0 * pi * 0.6 * 0.3 * 1.0);
  EXPECT_DOUBLE_EQ(u.big_torsion, 1000.0 * softest);
  for (int k = SoilComponent::torsion; k < m.layout.dofs(); k += 4) {
    EXPECT_EQ(u.state.relaxation[static_cast<std::size_t>(k)].previous, u.big_torsion) << k;
  }
  // The other kinds, at rest, measure by their largest term: the shaft at the
  // ground, whose side resistance is nil there, at the softest stiffness 1.0E-5.
  EXPECT_DOUBLE_EQ(u.big, 1000.0 / static_cast<double>(1.0E-5f));
}

TEST(UpdateSoilFlexibility, ANodeAtRestStartsFromItsMultipliedInitialSlope) {
  // Sand after O'Neill, k = 20000: the initial lateral stiffness of a node at
  // depth z is k z Lt. With p-y multipliers the resistance of a pile is
  // scaled by its multiplier, and so must be that stiffness where the pile has
  // not moved. Pile 0 moves along X only, with multipliers 0.5 in X and 0.25
  // in Y; pile 1 takes 1.0. An axial movement below 1.0E-8 counts as rest.
  SpringFixture f;
  SoilSpringModel& m = f.rebind();
  const InitialSoilFlexibility init = initial_soil_flexibility(m);
  std::vector<SoilNodeMotion> motion(10);
  for (int s = 0; s < 5; ++s) motion[static_cast<std::size_t>(s)] = {1.0E-9, 0.002, 0.0, 0.0, 0.0, 0.0};
  const std::vector<PyMultiplier> multipliers{{0.5, 0.25}, {1.0, 1.0}};
  CapturedIo io;
  const auto u = update_soil_flexibility(m, init.state, motion, {}, SoilInteractionMode::nonlinear_multipliers,
                                         multipliers, smoothing, io.sink);
  const double lt[] = {1.0, 2.0, 2.0, 2.0, 1.0};
  for (int s = 1; s < 5; ++s) {  // the ground node has no lateral stiffness at all
    SCOPED_TRACE(s);
    const double depth = 2.0 * s;
    const auto k = static_cast<std::size_t>(m.layout.dof(0, s, SoilComponent::x));
    EXPECT_DOUBLE_EQ(u.state.relaxation[k + 1].previous, 1.0 / (0.25 * 20000.0 * depth * lt[s]));
    EXPECT_EQ(u.state.relaxation[k + 2].previous, init.flexibility[k + 2]);
    const auto k1 = static_cast<std::size_t>(m.layout.dof(1, s, SoilComponent::x));
    EXPECT_DOUBLE_EQ(u.state.relaxation[k1].previous, 1.0 / (20000.0 * depth * lt[s]));
  }
}

TEST(UpdateSoilFlexibility, SecantsRelaxFromTheInitialFlexibility) {
  SpringFixture f;
  f.each_node([](NodeSoil& s) {
    s.lateral = LateralSoilModel::user_curve;
    s.axial = AxialSoilModel::user_curve;
  });
  for (auto& c : f.lateral) c = NodeCurve{{0.1, 0.2}, {500.0, 600.0}};
  for (auto& c : f.axial) c = NodeCurve{{0.01}, {30.0}};
  SoilSpringModel& m = f.rebind();
  m.tip.model = TipSoilModel::user_curve;
  m.tip.z = {0.01};
  m.tip.q = {400.0};
  const InitialSoilFlexibility init = initial_soil_flexibility(m);
  // Pile 0 moves 0.15 in X (secant 550/0.15 per unit length) and settles
  // 0.005; pile 1 stays at rest.
  std::vector<SoilNodeMotion> motion(10);
  for (int s = 0; s < 5; ++s) motion[static_cast<std::size_t>(s)] = {0.005, 0.15, 0.0, 0.0, 0.0, 0.0};
  CapturedIo io;
  const SoilSpringState before = init.state;
  const auto u = update_soil_flexibility(m, init.state, motion, {}, SoilInteractionMode::nonlinear_no_multipliers, {},
                                         smoothing, io.sink);
  EXPECT_EQ(before.relaxation[3].previous, init.state.relaxation[3].previous);  // the state passed in is kept
  const double lt[] = {1.0, 2.0, 2.0, 2.0, 1.0};
  const double perimeter = pi * 0.6;
  for (int s = 0; s < 5; ++s) {
    SCOPED_TRACE(s);
    const auto k = static_cast<std::size_t>(m.layout.dof(0, s, 0));
    auto relaxed = [&](std::size_t dof, double raw) {
      const double f0 = init.flexibility[dof];
      return f0 + w_low * (raw - f0);  // the first update of a case
    };
    EXPECT_DOUBLE_EQ(u.flexibility[k], relaxed(k, 0.15 / (550.0 * lt[s])));
    // Y at rest has no secant: it keeps its initial flexibility.
    EXPECT_DOUBLE_EQ(u.flexibility[k + 1], init.flexibility[k + 1]);
    double axial = 3000.0 * 0.005 * lt[s] * perimeter;
    if (s == 4) axial += 0.5 * 400.0;  // the tip force joins the last node's shaft force
    EXPECT_DOUBLE_EQ(u.flexibility[k + 2], relaxed(k + 2, 0.005 / axial));
    EXPECT_DOUBLE_EQ(u.state.relaxation[k].previous, 0.15 / (550.0 * lt[s]));
    EXPECT_EQ(u.state.relaxation[k].weight, w_low);
  }
  for (int s = 0; s < 5; ++s) {
    for (int d = 0; d < 4; ++d) {
      const auto k = static_cast<std::size_t>(m.layout.dof(1, s, d));
      EXPECT_DOUBLE_EQ(u.flexibility[k], init.flexibility[k]);
    }
  }
}

TEST(UpdateSoilFlexibility, BatteredSecantsAreTheSpringsOwn) {
  // Pile 1 battered 5 in 12 in Y, C = (0, 5, 12)/13, linear curves: the
  // lateral secant is the p-y curve's (the axial share is not a p-y force),
  // the axial secant is that of the spring along the axis (slip w over F)
  // with the switch on; with it off the vertical term's spring acts on the
  // vertical displacement w / C3 that gives the slip (secant w / (C3 F)),
  // and the offset w / C3 - Z carries the rest (K (Z + offset) = F);
  // the torsion term, in both settings, takes the twist about the axis over
  // C3 and the moment T of that twist (secant theta / (C3 T)), its offset
  // theta / C3 - torsion (K (torsion + offset) = T).
  for (const bool along_axis : {false, true}) {
    SCOPED_TRACE(along_axis ? "switch on" : "switch off");
    SpringFixture f;
    f.batter[3] = 5.0;
    f.each_node([](NodeSoil& s) {
      s.lateral = LateralSoilModel::user_curve;
      s.axial = AxialSoilModel::user_curve;
      s.torsional = TorsionalSoilModel::user_curve;
    });
    for (auto& c : f.lateral) c = NodeCurve{{1.0}, {1000.0}};
    for (auto& c : f.axial) c = NodeCurve{{1.0}, {1000.0}};
    for (auto& c : f.torsional) c = NodeCurve{{1.0}, {100.0}};
    SoilSpringModel& m = f.rebind();
    m.axial_batter = along_axis;
    std::vector<SoilNodeMotion> motion(10, SoilNodeMotion{0.01, 0.0, 0.02, 0.001, 0.3, 0.4});
    SoilSpringState state = initial_soil_flexibility(m).state;
    // A state at which every relaxation keeps 1.6 times the raw value: f_old
    // = 0, w = 1.6 and an increment in the same direction.
    for (auto& t : state.relaxation) t = RelaxationTerm{1.0, 0.0, 1.6};
    CapturedIo io;
    const auto u = update_soil_flexibility(m, state, motion, {}, SoilInteractionMode::nonlinear_no_multipliers, {},
                                           smoothing, io.sink);
    const double c2 = 5.0 / 13.0, c3 = 12.0 / 13.0;
    const double lt = 2.0, perimeter = pi * 0.6;
    const auto k = static_cast<std::size_t>(m.layout.dof(1, 2, 0));
    const double w = c2 * 0.02 + c3 * 0.01;
    const double force = lt * perimeter * 1000.0 * w;
    EXPECT_NEAR(u.flexibility[k + 1], w_high * 0.02 / (lt * 1000.0 * 0.02), 1.0E-15);
    EXPECT_NEAR(u.flexibility[k + 2], w_high * (along_axis ? w : w / c3) / force, 1.0E-15);
    const double theta = c2 * 0.4 + c3 * 0.001;
    ASSERT_EQ(u.offset.size(), static_cast<std::size_t>(m.layout.dofs()));
    EXPECT_NEAR(u.offset[k + 2], along_axis ? 0.0 : w / c3 - 0.01, 1.0E-15);
    EXPECT_EQ(u.offset[k + 1], 0.0);
    EXPECT_EQ(u.offset[static_cast<std::size_t>(m.layout.dof(0, 2, 2))], 0.0);  // the vertical pile
    EXPECT_EQ(u.offset[static_cast<std::size_t>(m.layout.dof(0, 2, 3))], 0.0);
    EXPECT_NEAR(u.offset[k + 3], theta / c3 - 0.001, 1.0E-15);
    const double torque = 100.0 * theta * perimeter * 0.3 * lt;
    EXPECT_NEAR(u.flexibility[k + 3], w_high * (theta / c3) / torque, 1.0E-12);
    // The term's force at the motion is the torque the springs give.
    EXPECT_NEAR((0.001 + u.offset[k + 3]) / (u.flexibility[k + 3] / w_high), u.springs.resistance[k + 3],
                1.0E-12 * torque);
    EXPECT_NEAR(u.springs.resistance[k + 3], torque, 1.0E-12 * torque);
    const auto k0 = static_cast<std::size_t>(m.layout.dof(0, 2, 0));
    EXPECT_NEAR(u.flexibility[k0 + 2], w_high * 0.01 / (lt * 1000.0 * 0.01 * perimeter), 1.0E-15);
    EXPECT_NEAR(u.flexibility[k0 + 1], w_high * 0.02 / (lt * 1000.0 * 0.02), 1.0E-15);
  }
}

TEST(UpdateSoilFlexibility, SpringAlongTheAxisActsOnTheSlipWhereThePyCurveGivesNothing) {
  // Pile 0 battered 3 in 12 in X, its axial springs along the axis (C =
  // (3, 0, 12) / sqrt(153)), sand after Reese laterally: at the ground its
  // p-y curve gives nothing while the node moves, so its X term carries no
  // spring and its offset takes x back. The spring along the axis acts on
  // C . (u + offset) over the node's three terms: that must stay the slip w
  // where its own curve gives a force (a linear user t-z curve, which does
  // at the ground), and 0.0 where it gives nothing there too (the drilled
  // shaft in sand, whose side resistance is nil at the ground), so that the
  // solution's axial force is the curve's, t(w). Every node of the pile,
  // both signs of the lateral movement.
  struct Case {
    const char* what;
    AxialSoilModel axial;
    double x;  // the lateral movement of every node
  };
  const Case cases[] = {
      {"user t-z, moving +X", AxialSoilModel::user_curve, 0.002},
      {"user t-z, moving -X", AxialSoilModel::user_curve, -0.002},
      {"drilled shaft in sand, moving +X", AxialSoilModel::drilled_shaft_sand, 0.002},
      {"drilled shaft in sand, moving -X", AxialSoilModel::drilled_shaft_sand, -0.002},
  };
  const double s = std::sqrt(153.0);
  const double c[3] = {3.0 / s, 0.0, 12.0 / s};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    SpringFixture f;
    f.batter[0] = 3.0;
    f.each_node([&](NodeSoil& n) {
      n.lateral = LateralSoilModel::sand_reese;
      n.axial = k.axial;
    });
    for (auto& a : f.axial) a = NodeCurve{{1.0}, {1000.0}};
    SoilSpringModel& m = f.rebind();
    m.axial_batter = true;
    std::vector<SoilNodeMotion> motion(10);
    for (int n = 0; n < 5; ++n) motion[static_cast<std::size_t>(n)] = {0.003, k.x, 0.0005, 0.0, 0.0, 0.0};
    const InitialSoilFlexibility init = initial_soil_flexibility(m);
    CapturedIo io;
    const auto u = update_soil_flexibility(m, init.state, motion, {}, SoilInteractionMode::nonlinear_no_multipliers,
                                           {}, smoothing, io.sink);
    ASSERT_EQ(u.offset.size(), static_cast<std::size_t>(m.layout.dofs()));
    const double w = c[0] * k.x + c[2] * 0.003;
    for (int n = 0; n < 5; ++n) {
      SCOPED_TRACE("soil node " + std::to_string(n));
      const auto kx = static_cast<std::size_t>(m.layout.dof(0, n, SoilComponent::x));
      const double moved[3] = {k.x, 0.0005, 0.003};
      double slip = 0.0;
      for (std::size_t d = 0; d < 3; ++d) slip += c[d] * (moved[d] + u.offset[kx + d]);
      const double along = u.springs.along_axis[static_cast<std::size_t>(n)];
      const bool lateral_gives = u.springs.resistance[kx] - c[0] * along != 0.0;
      const bool axial_gives = along != 0.0;
      if (n == 0) {
        ASSERT_FALSE(lateral_gives);
        EXPECT_EQ(k.x + u.offset[kx], 0.0);  // the X term carries nothing
      }
      EXPECT_EQ(axial_gives, k.axial == AxialSoilModel::user_curve || n > 0);
      EXPECT_NEAR(slip, axial_gives ? w : 0.0, 1.0E-15);
    }
  }
}

TEST(UpdateSoilFlexibility, CoupledBlockAlongTheAxisIsRelaxedWhole) {
  // Coupled working mode, switch on, a half-space of zeros (no coupling at
  // all): pile 1 battered 5 in 12 in Y, C = (0, 5, 12)/13, a t-z spring a
  // thousand times stiffer than the p-y spring (t = 1.0E6 w, p = 1000 y).
  // Every relaxation weight comes out 0.6 (an increment against the smoothed
  // one, f_old = 0): the flexibility is 0.6 times the raw one, so each
  // node's block must be the inverse of
  //   K = (diag(1/sx, 1/sy, 0) + (1/sa) C C^T) / 0.6,
  // sx = sy = 1/(1000 Lt), sa = 1/(1.0E6 Lt P), and positive definite: the
  // piles' own springs never give the negative pivots the half-space is
  // blamed for.
  SpringFixture f;
  f.batter[3] = 5.0;
  f.each_node([](NodeSoil& s) {
    s.lateral = LateralSoilModel::user_curve;
    s.axial = AxialSoilModel::user_curve;
  });
  for (auto& c : f.lateral) c = NodeCurve{{1.0}, {1000.0}};
  for (auto& c : f.axial) c = NodeCurve{{1.0}, {1.0E6}};
  SoilSpringModel& m = f.rebind(3);
  m.axial_batter = true;
  const int n = m.layout.dofs();
  SoilSpringState state = initial_soil_flexibility(m).state;
  for (auto& t : state.relaxation) t = RelaxationTerm{-1.0, 0.0, 1.2};
  std::vector<SoilNodeMotion> motion(10, SoilNodeMotion{0.001, 0.01, -0.02, 0.0, 0.0, 0.0});
  const std::vector<double> halfspace(packed_index(0, n), 0.0);
  CapturedIo io;
  const auto u =
      update_soil_flexibility(m, state, motion, halfspace, SoilInteractionMode::halfspace_linear, {}, smoothing, io.sink);
  const double c[3] = {0.0, 5.0 / 13.0, 12.0 / 13.0};
  const double perimeter = pi * 0.6;
  const double weight = static_cast<double>(0.6f);
  for (int s = 1; s < 4; ++s) {  // interior nodes, Lt = 2
    SCOPED_TRACE("soil node " + std::to_string(s));
    const int kx = m.layout.dof(1, s, 0);
    double b[3][3];
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) b[i][j] = u.flexibility[packed_index(std::min(kx + i, kx + j), std::max(kx + i, kx + j))];
    const double lt = 2.0;
    double k[3][3];
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) k[i][j] = 1.0E6 * lt * perimeter * c[i] * c[j] / weight;
    }
    k[0][0] += 1000.0 * lt / weight;
    k[1][1] += 1000.0 * lt / weight;
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        double bk = 0.0;
        for (int r = 0; r < 3; ++r) bk += b[i][r] * k[r][j];
        EXPECT_NEAR(bk, i == j ? 1.0 : 0.0, 1.0E-9) << i << ", " << j;
      }
    }
    // Positive definite: its leading minors are positive.
    const double m2 = b[0][0] * b[1][1] - b[0][1] * b[1][0];
    const double m3 = b[0][0] * (b[1][1] * b[2][2] - b[1][2] * b[2][1]) -
                      b[0][1] * (b[1][0] * b[2][2] - b[1][2] * b[2][0]) +
                      b[0][2] * (b[1][0] * b[2][1] - b[1][1] * b[2][0]);
    EXPECT_GT(b[0][0], 0.0);
    EXPECT_GT(m2, 0.0);
    EXPECT_GT(m3, 0.0);
  }
}

TEST(UpdateSoilFlexibility, CoupledTermsKeepTheHalfspaceOffTheDiagonal) {
  SpringFixture f;
  f.each_node([](NodeSoil& s) { s.lateral = LateralSoilModel::user_curve; });
  for (auto& c : f.lateral) c = NodeCurve{{1.0}, {1000.0}};
  SoilSpringModel& m = f.rebind(3);
  const int n = m.layout.dofs();
  const SoilSpringState state = initial_soil_flexibility(m).state;
  std::vector<double> halfspace(packed_index(0, n));
  for (std::size_t i = 0; i < halfspace.size(); ++i) halfspace[i] = 1.0E-7 * static_cast<double>(i % 7);
  for (int i = 0; i < n; ++i) halfspace[packed_index(i, i)] = 0.0;  // one pile's own terms are zero
  std::vector<SoilNodeMotion> motion(10, SoilNodeMotion{0.0, 0.01, 0.0, 0.0, 0.0, 0.0});
  CapturedIo io;
  const auto u =
      update_soil_flexibility(m, state, motion, halfspace, SoilInteractionMode::halfspace_linear, {}, smoothing, io.sink);
  ASSERT_EQ(u.flexibility.size(), halfspace.size());
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < j; ++i) EXPECT_EQ(u.flexibility[packed_index(i, j)], halfspace[packed_index(i, j)]);
  }
  // X of pile 0, node 2: its secant 1/(Lt 1000), relaxed from the initial value.
  const int k = m.layout.dof(0, 2, 0);
  const double f0 = state.initial_flexibility[static_cast<std::size_t>(k)];
  EXPECT_DOUBLE_EQ(u.flexibility[packed_index(k, k)], f0 + w_low * (1.0 / 2000.0 - f0));
}

TEST(UpdateSoilFlexibility, InfluenceRadiusFollowsTheShaftStresses) {
  SpringFixture f;
  f.each_node([](NodeSoil& s) { s.axial = AxialSoilModel::driven_pile; });
  SoilSpringModel& m = f.rebind();
  const SoilSpringState state = initial_soil_flexibility(m).state;
  std::vector<SoilNodeMotion> motion(10, SoilNodeMotion{0.002, 0.0, 0.0, 0.0, 0.0, 0.0});
  CapturedIo io;
  const auto u = update_soil_flexibility(m, state, motion, {}, SoilInteractionMode::nonlinear_no_multipliers, {},
                                         smoothing, io.sink);
  const auto& p = u.springs.resistance;
  const double area = 2.0 * pi * 0.6;  // L_e x the perimeter of node 2 (from 1)
  auto node = [&](int s, double a) {
    return InfluenceRadiusNode{10000.0, 0.3, p[static_cast<std::size_t>(m.layout.dof(0, s, 2))] / a, 50.0};
  };
  const double expected = driven_pile_influence_radius(node(1, area), node(2, area), node(4, 0.5 * area), 8.0, 0.3);
  EXPECT_DOUBLE_EQ(u.state.influence_radius[0], expected);
  EXPECT_EQ(state.influence_radius[0], 14.0);
}

TEST(HalfspaceSoil, MeanLateralModulusAndItsStop) {
  SpringFixture f;
  SoilSpringModel& m = f.rebind(3);
  CapturedIo io;
  // k z at depths 0, 2, 4, 6, 8: 0, 40000, 80000, 120000, 160000.
  const HalfspaceSoil h = halfspace_soil(m, io.sink);
  EXPECT_DOUBLE_EQ(h.modulus, 80000.0);
  EXPECT_DOUBLE_EQ(h.poisson_ratio, 0.35);
  EXPECT_DOUBLE_EQ(h.shear_modulus, 80000.0 / 2.7);

  f.each_node([](NodeSoil& s) { s.values[LayerValue::k_modulus] = 0.0; });
  f.rebind(3);
  CapturedIo stopped;
  EXPECT_THROW(halfspace_soil(m, stopped.sink), RunStop);
  EXPECT_NE(stopped.screen.str().find("Soil modes 1 and 2 (IFLEX -1 and -2)"), std::string::npos);
  EXPECT_NE(stopped.screen.str().find("Gs = 0.0000E+00"), std::string::npos) << stopped.screen.str();
}

TEST(HalfspaceSoil, ModulusIsTheInitialSlopeOfEveryUserCurveShape) {
  // Every node on the same user p-y curve: Es is the slope of the curve at
  // the origin, by hand from its first point right of the origin.
  struct Case {
    const char* what;
    std::vector<double> x, y;
    double es;  // 0.0: the run stops
  };
  const Case cases[] = {
      {"one point", {10.0}, {20.0}, 2.0},
      {"first point off the origin", {0.5, 1.0, 4.0}, {10.0, 15.0, 18.0}, 20.0},
      {"first point at the origin", {0.0, 2.0, 10.0}, {0.0, 12.0, 20.0}, 6.0},
      {"signed, through the origin", {-1.0, 0.0, 0.25, 2.0}, {-8.0, 0.0, 4.0, 9.0}, 16.0},
      {"one point at the origin", {0.0}, {5.0}, 0.0},
      {"zeros", {0.0}, {0.0}, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SpringFixture f;
    f.each_node([](NodeSoil& s) { s.lateral = LateralSoilModel::user_curve; });
    NodeCurve curve;
    std::copy(c.x.begin(), c.x.end(), curve.x.begin());
    std::copy(c.y.begin(), c.y.end(), curve.y.begin());
    for (auto& k : f.lateral) k = curve;
    SoilSpringModel& m = f.rebind(3);
    CapturedIo io;
    if (c.es > 0.0) {
      const HalfspaceSoil h = halfspace_soil(m, io.sink);
      EXPECT_NEAR(h.modulus, c.es, 1.0E-12 * c.es);
      EXPECT_NEAR(h.shear_modulus, c.es / 2.7, 1.0E-12 * c.es);
    } else {
      EXPECT_THROW(halfspace_soil(m, io.sink), RunStop);
      EXPECT_NE(io.screen.str().find(" *** ERROR - Soil modes 1 and 2 (IFLEX -1 and -2)"), std::string::npos);
      EXPECT_NE(io.screen.str().find("Es"), std::string::npos) << io.screen.str();
    }
  }
}

TEST(InitialLateralModulus, DefinedWhereTheCurveStartsVertically) {
  // The clay power laws have an infinite tangent at y = 0; their initial
  // modulus is 100 Cu all the same.
  NodeSoil s;
  s.values[LayerValue::cu] = 40.0;
  s.values[LayerValue::k_modulus] = 3000.0;
  for (const auto model : {LateralSoilModel::clay_oneill, LateralSoilModel::soft_clay_below_water,
                           LateralSoilModel::stiff_clay_below_water, LateralSoilModel::stiff_clay_above_water}) {
    s.lateral = model;
    EXPECT_EQ(initial_lateral_modulus(s, {}, 5.0), 4000.0);
  }
  s.lateral = LateralSoilModel::sand_reese;
  EXPECT_EQ(initial_lateral_modulus(s, {}, 5.0), 15000.0);
  s.lateral = LateralSoilModel::user_curve;
  EXPECT_EQ(initial_lateral_modulus(s, NodeCurve{{0.0, 0.0, 0.5}, {0.0, 0.0, 100.0}}, 5.0), 200.0);
  EXPECT_EQ(initial_lateral_modulus(s, NodeCurve{}, 5.0), static_cast<double>(1.0E-5f));
}

}  // namespace
}  // namespace zandor::soil
