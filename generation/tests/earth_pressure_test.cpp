// Earth-pressure coefficients against published values.
#include "zandor/generation/earth_pressure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>

namespace zandor::generation {
namespace {

constexpr double deg = std::numbers::pi / 180.0;

TEST(EarthPressureCoefficient, ClassicalValues) {
  struct Case {
    const char* what;
    EarthPressureOption option;
    SurchargeKind surcharge;
    double wall, slope, phi, delta;
    double k, kq;
    const char* source;
  };
  const Case cases[] = {
      {"Rankine active, phi 30", EarthPressureOption::coulomb_active, SurchargeKind::none, 90, 0, 30, 0, 1.0 / 3.0,
       0.0, "Coulomb with vertical wall, level ground, no wall friction: (1-sin)/(1+sin)"},
      {"Jaky at rest, phi 30", EarthPressureOption::at_rest, SurchargeKind::none, 90, 0, 30, 0, 0.5, 0.0,
       "K0 = 1 - sin phi"},
      {"Coulomb, phi 30, delta 20", EarthPressureOption::coulomb_active, SurchargeKind::none, 90, 0, 30, 20, 0.29731,
       0.0, "Coulomb's Ka table, vertical back, level backfill: 0.2973"},
      {"uniform surcharge, Rankine", EarthPressureOption::coulomb_active, SurchargeKind::uniform, 90, 0, 30, 0,
       1.0 / 3.0, 1.0 / 3.0, "level ground, smooth vertical wall: Kq = Ka"},
      {"uniform surcharge, phi 0", EarthPressureOption::coulomb_active, SurchargeKind::uniform, 90, 0, 0, 0, 1.0, 1.0,
       "undrained clay: full surcharge, K = 1"},
      {"line load has no Kq", EarthPressureOption::coulomb_active, SurchargeKind::line_load, 90, 0, 30, 0, 1.0 / 3.0,
       0.0, "line and strip loads enter by their own forms"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = earth_pressure_coefficient(c.wall, c.slope, c.phi * deg, c.delta * deg, c.option, c.surcharge);
    EXPECT_TRUE(r.defined);
    EXPECT_NEAR(r.k, c.k, 5e-5);
    EXPECT_NEAR(r.kq, c.kq, 1e-12);
  }
}

// At rest behind ground sloping up from the wall: K0;beta = (1 - sin phi)(1 + sin beta)
// (Kezdi; EN 1997-1:2004 Annex C, eq. C.4). The slope raises the coefficient:
// dividing by (1 + sin beta) would give 0.4260, 0.3177 and 0.4587 instead.
TEST(EarthPressureCoefficient, AtRestOnSlopingBackfillRises) {
  struct Case {
    const char* what;
    double phi, beta;
    double k0;  // by hand: sin 30 = 0.5, sin 10 = 0.173648, sin 35 = 0.573576,
                // sin 20 = 0.342020, sin 25 = 0.422618, sin 15 = 0.258819
  };
  const Case cases[] = {
      {"phi 30, beta 10", 30, 10, 0.5 * 1.173648},
      {"phi 35, beta 20", 35, 20, 0.426424 * 1.342020},
      {"phi 25, beta 15", 25, 15, 0.577382 * 1.258819},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = earth_pressure_coefficient(90, c.beta, c.phi * deg, 0.0, EarthPressureOption::at_rest,
                                              SurchargeKind::none);
    EXPECT_TRUE(r.defined);
    EXPECT_NEAR(r.k, c.k0, 2e-6);
    EXPECT_GT(r.k, 1.0 - std::sin(c.phi * deg));
  }
}

TEST(EarthPressureCoefficient, UndefinedAnglesAreReported) {
  // Ground steeper than the friction angle: Coulomb's square root of a negative number.
  EXPECT_FALSE(
      earth_pressure_coefficient(90, 35, 30 * deg, 0, EarthPressureOption::coulomb_active, SurchargeKind::none).defined);
  // Ground sloping beyond phi under a surcharge: asin(sin beta / sin phi) > 1.
  EXPECT_FALSE(
      earth_pressure_coefficient(90, 10, 5 * deg, 0, EarthPressureOption::at_rest, SurchargeKind::uniform).defined);
  // A back below the horizontal: sin(a - d) and sin(a + b) both negative
  // leave the root real and K = sin^2 25 / (sin^2(-5) sin(-5) (1 + sqrt(..))^2)
  // negative, whose square root the cohesion term would take.
  EXPECT_FALSE(
      earth_pressure_coefficient(-5, 0, 30 * deg, 0, EarthPressureOption::coulomb_active, SurchargeKind::none).defined);
  // A horizontal back: sin^2 a = 0 divides.
  EXPECT_FALSE(
      earth_pressure_coefficient(0, 0, 30 * deg, 0, EarthPressureOption::coulomb_active, SurchargeKind::none).defined);
}

// The back angle acts through Coulomb's K and the water's direction; the
// at-rest pressure K0 (sigma_v + q) is across the wall whatever it is. A wall stands only between 0 and 180 degrees.
TEST(WallBackAngle, WhereItActsAndWhereAWallStands) {
  struct Case {
    const char* what;
    EarthPressureOption option;
    double water_height, water_weight;
    bool acts;
  };
  const Case cases[] = {
      {"at rest, dry", EarthPressureOption::at_rest, 0, 0, false},
      {"at rest, water weight without a table", EarthPressureOption::at_rest, 0, 62.4, false},
      {"at rest, table without a weight", EarthPressureOption::at_rest, 4, 0, false},
      {"at rest, table below the cap", EarthPressureOption::at_rest, -2, 62.4, false},
      {"at rest, water", EarthPressureOption::at_rest, 4, 62.4, true},
      {"active, dry", EarthPressureOption::coulomb_active, 0, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(wall_back_angle_acts(c.option, c.water_height, c.water_weight), c.acts);
    EXPECT_EQ(absent_wall_back_angle(c.acts), c.acts ? std::nullopt : std::optional<double>(90.0));
  }
  for (double a : {0.0, -5.0, 180.0, 200.0}) EXPECT_FALSE(wall_back_angle_stands(a)) << a;
  for (double a : {0.01, 5.0, 90.0, 179.9}) EXPECT_TRUE(wall_back_angle_stands(a)) << a;
}

}  // namespace
}  // namespace zandor::generation
