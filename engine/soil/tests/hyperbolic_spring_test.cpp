/*
 * Checks the hyperbolic spring and the torsional shaft spring on the same rule: at a displacement
 * of limit over initial stiffness the response is half the limit, it keeps the sign of the
 * displacement, and it approaches the limit from below. The torsional cases build both constants
 * from r0, G, tau_f and Lt.
 */
#include "zandor/soil/hyperbolic_spring.h"

#include <gtest/gtest.h>

#include <numbers>

namespace zandor::soil {
namespace {

TEST(HyperbolicSpring, HalfTheLimitAtTheReferenceDisplacementWithTheSignOfX) {
  struct Case {
    double k, fult;
  };
  for (const Case& c : {Case{1000.0, 50.0}, Case{2.0, 8.0}, Case{3.0E6, 1.0E-2}}) {
    SCOPED_TRACE(c.k);
    // xr is the reference displacement; for k = 1000, fult = 50 it is 0.05, where the force should
    // be 25.
    const double xr = c.fult / c.k;
    EXPECT_NEAR(hyperbolic_spring(c.k, c.fult, xr), 0.5 * c.fult, 1.0E-12 * c.fult);
    EXPECT_NEAR(hyperbolic_spring(c.k, c.fult, -xr), -0.5 * c.fult, 1.0E-12 * c.fult);
    EXPECT_NEAR(hyperbolic_spring(c.k, c.fult, 1.0E-9 * xr) / (1.0E-9 * xr), c.k, 1.0E-8 * c.k);
    // At 1e9 xr the force lies within 1e-8 of fult, yet the next line requires it to stay strictly
    // below.
    EXPECT_NEAR(hyperbolic_spring(c.k, c.fult, 1.0E9 * xr), c.fult, 1.0E-8 * c.fult);
    EXPECT_LT(hyperbolic_spring(c.k, c.fult, 1.0E9 * xr), c.fult);
  }
  EXPECT_EQ(hyperbolic_spring(1000.0, 50.0, 0.0), 0.0);
  EXPECT_EQ(hyperbolic_spring(1000.0, 0.0, 0.0), 0.0);
}

TEST(TorsionalSpring, CylinderStiffnessAndShaftStressLimit) {
  // r0 = 0.5 m, G = 10 MPa, tau_f = 50 kPa, Lt = 2 m:
  // Kt = 4 pi 0.25 x 10000 x 2 = 62831.85 kN m/rad; Tult = 2 pi 0.25 x 50 x 2 = 157.0796 kN m.
  const double kt = 62831.853071795864, tult = 157.07963267948966;
  // tult / kt = 0.0025 rad is the reference rotation, so the moment there is half of tult.
  const auto at_half = torsional_spring_moment(tult / kt, 10000.0, 50.0, 0.5, 2.0);
  ASSERT_TRUE(at_half.has_value());
  EXPECT_NEAR(*at_half, 0.5 * tult, 1.0E-10 * tult);
  EXPECT_NEAR(*torsional_spring_moment(-1.0E-9, 10000.0, 50.0, 0.5, 2.0) / -1.0E-9, kt,
              1.0E-6 * kt);
  EXPECT_NEAR(*torsional_spring_moment(100.0, 10000.0, 50.0, 0.5, 2.0), tult, 1.0E-4 * tult);
  // A zero modulus, a zero limit stress or a negative modulus gives no moment at all.
  EXPECT_FALSE(torsional_spring_moment(0.01, 0.0, 50.0, 0.5, 2.0).has_value());
  EXPECT_FALSE(torsional_spring_moment(0.01, 10000.0, 0.0, 0.5, 2.0).has_value());
  EXPECT_FALSE(torsional_spring_moment(0.01, -1.0, 50.0, 0.5, 2.0).has_value());
}

}  // namespace
}  // namespace zandor::soil
