#include "zandor/soil/driven_pile_tz.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace zandor::soil {
namespace {

constexpr double pi = std::numbers::pi;

// A 0.5 m circular pile in soil of G = 10 MPa, tau_f = 100 kPa (kN, m).
DrivenPileShaft circular(double lt = 1.0) {
  return {10000.0, 100.0, 2.0 * pi * 0.25, lt, 0.25};
}
double limit_force(const DrivenPileShaft& s) {
  return s.limit_stress * s.perimeter * s.tributary_length;
}

TEST(DrivenPileTz, InitialSlopeIsTheRandolphWrothStiffness) {
  // 2 pi G Lt / ln(rm/r0) = 2 pi 10000 / ln(140) = 12714.7 kN/m per metre.
  const DrivenPileShaft s = circular();
  const double w = 1.0E-11;  // the secant differs from the tangent by ~tau/tau_f = 1e-9
  const DrivenPileTzResult r = driven_pile_tz(s, 35.0, w);
  ASSERT_TRUE(std::isfinite(r.force));
  EXPECT_NEAR(r.force / w, 12714.77, 0.01);
  const double slope = 2.0 * pi * 10000.0 / std::log(140.0);
  EXPECT_NEAR(r.force / w, slope, 1.0E-7 * slope);
}

TEST(DrivenPileTz, SmallStressFollowsTheLogLawToFirstOrder) {
  // w = (tau r0 / G) ln(rm/r0); the degradation adds terms of order tau/tau_f.
  const DrivenPileShaft s = circular();
  double previous_gap = 0.0;
  for (double fraction : {1.0E-2, 1.0E-3, 1.0E-4}) {
    SCOPED_TRACE(fraction);
    const double tau = fraction * s.limit_stress;
    const double force = tau * s.perimeter * s.tributary_length;
    const double log_law = tau * s.radius / s.shear_modulus * std::log(35.0 / 0.25);
    const double gap = driven_pile_tz_displacement(force, s, 35.0) / log_law - 1.0;
    EXPECT_GT(gap, 0.0);              // softer than the elastic law
    EXPECT_LT(gap, 3.0 * fraction);   // by a first-order term
    if (previous_gap > 0.0) {
      EXPECT_NEAR(previous_gap / gap, 10.0, 0.1);
    }
    previous_gap = gap;
  }
}

TEST(DrivenPileTz, RoundTripOverTheWholeCurve) {
  struct Case {
    const char* what;
    DrivenPileShaft shaft;
    double rm;
  };
  const Case cases[] = {
      {"circular, Lt 1", circular(1.0), 35.0},
      {"circular, Lt 10 (small first guess)", circular(10.0), 35.0},
      {"H-pile: r0 of the equivalent cylinder, real perimeter", {10000.0, 100.0, 2.4, 0.5, 0.2},
       20.0},
      {"kips and inches", {1.45, 0.0145, 2.0 * pi * 12.0, 60.0, 12.0}, 1200.0},
  };
  const double fractions[] = {1.0E-6, 0.01, 0.1, 0.3, 0.5, 0.6, 0.65, 0.7,
                              0.8,    0.9,  0.99, 0.9999, 0.999999};
  int by_solution[5] = {};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (double f : fractions) {
      for (double sign : {1.0, -1.0}) {
        SCOPED_TRACE(f * sign);
        const double force = sign * f * limit_force(c.shaft);
        const double w = driven_pile_tz_displacement(force, c.shaft, c.rm);
        ASSERT_EQ(std::signbit(w), std::signbit(force));
        const DrivenPileTzResult r = driven_pile_tz(c.shaft, c.rm, w);
        ASSERT_TRUE(std::isfinite(r.force));
        EXPECT_NEAR(r.force, force, 1.0E-10 * std::abs(force));
        ++by_solution[static_cast<int>(r.solution)];
      }
    }
  }
  // Both branches took part (the restart has a test of its own).
  EXPECT_GT(by_solution[static_cast<int>(TzSolution::newton)], 0);
  EXPECT_GT(by_solution[static_cast<int>(TzSolution::bisection)], 0);
}

TEST(DrivenPileTz, ForceApproachesTheLimitAndNeverPassesIt) {
  const DrivenPileShaft s = circular();
  const double cap = 0.9999993 * limit_force(s);
  double previous = 0.0;
  for (double w : {0.001, 0.003, 0.01, 0.03, 0.1, 1.0, 10.0, 1.0E3, 1.0E6}) {
    SCOPED_TRACE(w);
    const DrivenPileTzResult r = driven_pile_tz(s, 35.0, w);
    ASSERT_TRUE(std::isfinite(r.force));
    EXPECT_GT(r.force, previous);
    EXPECT_LE(r.force, cap);
    previous = r.force;
  }
  // Far out the bisection sits at its bracket, just inside the limit.
  const DrivenPileTzResult far = driven_pile_tz(s, 35.0, 1.0E6);
  EXPECT_EQ(far.solution, TzSolution::bisection);
  EXPECT_NEAR(far.force, cap, 1.0E-10 * cap);
  EXPECT_EQ(driven_pile_tz(s, 35.0, -1.0E6).force, -far.force);
}

TEST(DrivenPileTz, NewtonRestartsFromTheForceScale) {
  // From 0.5 tau_f (3 % of the limit force here) the first Newton step lands
  // just below the limit; ten steps then crawl back only half way (the result
  // would be 6 % high). The second start at 0.5 tau_f P Lt converges.
  const DrivenPileShaft s = circular(10.0);
  const double w = 0.012664022598489625;
  const DrivenPileTzResult r = driven_pile_tz(s, 35.0, w);
  EXPECT_EQ(r.solution, TzSolution::newton_restarted);
  EXPECT_NEAR(r.force, 1017.8699786524843, 1.0E-6);
  EXPECT_NEAR(driven_pile_tz_displacement(r.force, s, 35.0), w, 1.0E-12 * w);
  // A small displacement converges from the first start.
  EXPECT_EQ(driven_pile_tz(s, 35.0, 1.0E-4).solution, TzSolution::newton);
}

TEST(DrivenPileTz, RadiusOfInfluenceIsRaisedToItsMinimum) {
  const DrivenPileShaft s = circular();
  const double minimum = static_cast<double>(1.1f) * 0.25;
  EXPECT_DOUBLE_EQ(minimum_influence_radius(0.25), minimum);
  for (double rm : {0.0, 0.2, 0.25, minimum}) {
    SCOPED_TRACE(rm);
    const DrivenPileTzResult r = driven_pile_tz(s, rm, 1.0E-4);
    EXPECT_EQ(r.influence_radius, minimum);
    EXPECT_EQ(r.force, driven_pile_tz(s, minimum, 1.0E-4).force);
  }
  EXPECT_EQ(driven_pile_tz(s, 35.0, 1.0E-4).influence_radius, 35.0);
}

TEST(DrivenPileTz, NoSpringWithoutModulusStrengthOrDisplacement) {
  const DrivenPileShaft s = circular();
  DrivenPileShaft no_g = s;
  no_g.shear_modulus = 0.0;
  DrivenPileShaft no_tau = s;
  no_tau.limit_stress = -1.0;
  for (const auto& [shaft, w] : {std::pair{no_g, 0.01}, {no_tau, 0.01}, {s, 0.0}}) {
    const DrivenPileTzResult r = driven_pile_tz(shaft, 35.0, w);
    EXPECT_EQ(r.solution, TzSolution::no_spring);
    EXPECT_EQ(r.force, 0.0);
  }
}

TEST(DrivenPileTz, DisplacementIsUnboundedAtTheLimit) {
  const DrivenPileShaft s = circular();
  EXPECT_EQ(driven_pile_tz_displacement(limit_force(s), s, 35.0), INFINITY);
  EXPECT_EQ(driven_pile_tz_displacement(-2.0 * limit_force(s), s, 35.0), -INFINITY);
  EXPECT_EQ(driven_pile_tz_displacement(0.0, s, 35.0), 0.0);
}

// The law written here on its own: w(T) = T / (2 pi G Lt) [ln(A/B) + X/B - X/A]
// (X/B - X/A = (rm - r0) X / (A B)), X = |T| r0 / (P Lt tau_f), A = rm - X,
// B = r0 - X; and its root for w found by plain bisection on [0, limit).
double law_displacement(double t, const DrivenPileShaft& s, double rm) {
  const double x = std::abs(t) / (s.perimeter * s.tributary_length) * s.radius / s.limit_stress;
  const double a = rm - x, b = s.radius - x;
  return t / (2.0 * pi * s.shear_modulus * s.tributary_length) * (std::log(a / b) + x / b - x / a);
}
double law_root(double w, const DrivenPileShaft& s, double rm) {
  double lo = 0.0, hi = limit_force(s);
  for (int k = 0; k < 200 && hi - lo > 1.0E-15 * hi; ++k) {
    const double mid = 0.5 * (lo + hi);
    (law_displacement(mid, s, rm) < w ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

// Where the perimeter times the tributary length is near 1 the two Newton
// starts (0.5 tau_f and 0.5 tau_f P Lt) coincide; displacements whose roots
// lie from a tenth of the limit force up to its last millionth, on square and
// round piles in kN and m (the G and tau_f of stiff to soft clay), all give a
// finite force that is the root of the law.
TEST(DrivenPileTz, ForceIsTheRootWherePerimeterTimesLengthIsNearOne) {
  const double bracket_end = 0.9999993;
  for (double plt : {0.990, 1.000, 1.005}) {
    for (double r0 : {0.25, 0.2821}) {
      for (double g : {10000.0, 20000.0, 35000.0}) {
        for (double tau_f : {30.0, 33.9, 50.0, 80.0}) {
          const DrivenPileShaft s{g, tau_f, 2.0 * plt, 0.5, r0};
          for (double rm : {1.2 * r0, 2.0, 25.0}) {
            for (int k = 0; k <= 60; ++k) {
              // Roots from 0.1 to 1 - 1e-6 of the limit force, denser near it.
              const double fraction = 1.0 - 0.9 * std::pow(10.0, -5.0 * k / 60.0) - 1.0E-6 * (k == 60);
              const double w = law_displacement(fraction * limit_force(s), s, rm);
              SCOPED_TRACE(::testing::Message() << "P Lt " << plt << " r0 " << r0 << " G " << g << " tau_f "
                                                << tau_f << " rm " << rm << " w " << w);
              const double root = std::min(law_root(w, s, rm), bracket_end * limit_force(s));
              const DrivenPileTzResult r = driven_pile_tz(s, rm, w);
              ASSERT_TRUE(std::isfinite(r.force));
              EXPECT_NEAR(r.force, root, 1.0E-9 * root);
              EXPECT_EQ(driven_pile_tz(s, rm, -w).force, -r.force);
            }
          }
        }
      }
    }
  }
}

TEST(InfluenceRadius, HandValuesAndTheStressClamp) {
  // rm = 2.5 L (1 - nu) Gavg / Gtip with secant moduli G (1 - tau/tau_f)^2.
  const InfluenceRadiusNode soft{5000.0, 0.3, 0.0, 50.0};
  const InfluenceRadiusNode stiff{10000.0, 0.3, 0.0, 80.0};
  struct Case {
    const char* what;
    InfluenceRadiusNode mid, below, tip;
    double length, radius, rm;
  };
  auto stressed = [](InfluenceRadiusNode n, double tau) {
    n.shear_stress = tau;
    return n;
  };
  const Case cases[] = {
      {"at rest: 2.5 x 20 x 0.7 x 0.75", soft, stiff, stiff, 20.0, 0.25, 26.25},
      {"nu averaged: ((0.3 + 0.5)/2 + 0.2)/2 = 0.3", {5000, 0.3, 0, 1}, {10000, 0.5, 0, 1},
       {10000, 0.2, 0, 1}, 20.0, 0.25, 26.25},
      {"not below 5 r", soft, stiff, stiff, 1.0, 0.5, 2.5},
      {"middle at half its limit: G/4", stressed(soft, 25.0), stiff, stiff, 20.0, 0.25,
       35.0 * (1250.0 + 10000.0) * 0.5 / 10000.0},
      {"negative stress counts by magnitude", stressed(soft, -25.0), stiff, stiff, 20.0, 0.25,
       35.0 * (1250.0 + 10000.0) * 0.5 / 10000.0},
      {"tip at its limit: ratio held at 0.99", soft, stiff, stressed(stiff, 80.0), 20.0, 0.25,
       26.25 / (0.01 * 0.01)},
      {"tip past its limit: still 0.99, not (1 - 1.5)^2", soft, stiff, stressed(stiff, 120.0),
       20.0, 0.25, 26.25 / (0.01 * 0.01)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double rm = driven_pile_influence_radius(c.mid, c.below, c.tip, c.length, c.radius);
    EXPECT_TRUE(std::isfinite(rm));
    EXPECT_NEAR(rm, c.rm, 1.0E-9 * c.rm);
  }
}

TEST(DrivenPileTip, RigidPunchStiffnessAndHyperbola) {
  // G = 10 MPa, nu = 0.3, r0 = 0.5 m: k = 4 G r0 / (1 - nu) = 28571.43 kN/m.
  const double g = 10000.0, nu = 0.3, qf = 2000.0, r0 = 0.5;
  const double k = 4.0 * g * r0 / (1.0 - nu);
  EXPECT_NEAR(driven_pile_tip_qz(1.0E-9, g, nu, qf, r0) / 1.0E-9, 28571.43, 0.01);
  for (double w : {1.0E-4, 0.01, 0.07, 1.0, 100.0}) {
    SCOPED_TRACE(w);
    const double q = driven_pile_tip_qz(w, g, nu, qf, r0);
    EXPECT_GT(q, 0.0);
    EXPECT_LT(q, qf);
    // On the hyperbola w = Q / (k (1 - Q/Qf)^2) ...
    EXPECT_NEAR(q / (k * (1.0 - q / qf) * (1.0 - q / qf)), w, 1.0E-10 * w);
    // ... and the root of the quadratic written the direct way.
    const double a = 1.0 / qf;
    EXPECT_NEAR(q, (1.0 + 2.0 * a * k * w - std::sqrt(1.0 + 4.0 * a * k * w)) / (2.0 * a * a * k * w),
                1.0E-8 * q);
  }
  EXPECT_EQ(driven_pile_tip_qz(0.0, g, nu, qf, r0), 0.0);
  EXPECT_EQ(driven_pile_tip_qz(-0.01, g, nu, qf, r0), 0.0);
}

}  // namespace
}  // namespace zandor::soil
