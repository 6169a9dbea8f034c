// Earth and water pressure on a retaining wall, checked against hand values.
#include "zandor/fem/wall_pressure.h"

#include <gtest/gtest.h>

#include "zandor/common/testing/report_testing.h"
#include "zandor/model/testing/retaining_wall_testing.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>

#include "zandor/common/testing/reader_testing.h"
#include "zandor/common/report.h"
#include "zandor/common/run_stop.h"

namespace zandor::fem {
namespace {

constexpr double deg = std::numbers::pi / 180.0;

struct Io : CapturedIo {
  Io() : CapturedIo("wall.in") { report.new_page(); }
};

using model::testing::wall_layer;

TEST(WallLayerPressure, TensionCrackDepth) {
  // Dry cohesive top layer without surcharge: zero pressure 2c / (gamma sqrt K)
  // below its top.
  Io io;
  model::RetainingWall wall;
  wall.option = model::EarthPressureOption::coulomb_active;
  wall.wall_angle = 90;
  wall.layers = {wall_layer(0, 40, 4, 0.5, 30, 0, 0.12, 0.13)};
  const double crack = 2 * 0.5 / (0.12 * std::sqrt(1.0 / 3.0));
  const auto zp = wall_layer_pressure(io.sink, wall, 0);
  EXPECT_NEAR(zp.z0, 40 - crack, 1e-9);
  EXPECT_NEAR(zp.p0, 40 * 0.12 / 3.0 - 2 * 0.5 * std::sqrt(1.0 / 3.0), 1e-12);

  // The crack bottom lies inside the layer: one extra diagram point there.
  const auto prepared = prepare_wall_layers(io.sink, wall);
  EXPECT_NEAR(prepared.point.z0, 40 - crack, 1e-9);
  const auto d = gwall(io.sink, wall, prepared, 1000);
  const std::vector<double> expected{0, 10, 20, 40 - crack, 30, 40};
  ASSERT_EQ(d.z.size(), expected.size());
  for (std::size_t i = 0; i < d.z.size(); ++i) EXPECT_NEAR(d.z[i], expected[i], 1e-9);
  EXPECT_EQ(wall.layers[0].points, 6);
}

TEST(WallLayerPressure, CohesionThatNeverYieldsPressureRaisesSublayers) {
  Io io;
  model::RetainingWall wall;
  wall.option = model::EarthPressureOption::coulomb_active;
  wall.wall_angle = 90;
  wall.layers = {wall_layer(0, 10, 2, 5.0, 30, 0, 0.1, 0.1)};
  const auto zp = prepare_wall_layers(io.sink, wall);
  EXPECT_DOUBLE_EQ(zp.point.z0, 0.0);  // the layer's lower elevation
  EXPECT_DOUBLE_EQ(wall.layers[0].sublayers, 3.0);
}

TEST(Gwall, WaterBelowTheTable) {
  // One cohesionless layer 0..10, Rankine K = 1/3, water table at 4, two
  // sublayers: points 0, 2, 4 below the table and 7, 10 above it.
  Io io;
  model::RetainingWall wall;
  wall.option = model::EarthPressureOption::coulomb_active;
  wall.wall_angle = 90;
  wall.water_height = 4;
  wall.water_weight = 10;
  wall.layers = {wall_layer(0, 10, 2, 0, 30, 0, 18, 20)};
  const auto zero = prepare_wall_layers(io.sink, wall);
  const auto d = gwall(io.sink, wall, zero, 1000);

  // sigma_v: dry 18 per unit above z = 4, buoyant 20 - 10 below; water 10 (4 - z).
  const std::vector<double> z{0, 2, 4, 7, 10};
  const std::vector<double> sv{148, 128, 108, 54, 0};
  const std::vector<double> x{148 / 3.0 + 40, 128 / 3.0 + 20, 36, 18, 0};
  ASSERT_EQ(d.z.size(), z.size());
  for (std::size_t i = 0; i < z.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(d.z[i], z[i], 1e-12);
    EXPECT_NEAR(d.sigma_v[i], sv[i], 1e-9);
    EXPECT_NEAR(d.rows[i].x1, x[i], 1e-9);
    EXPECT_NEAR(d.rows[i].x2, i + 1 < z.size() ? x[i] : 0.0, 1e-9);
    EXPECT_NEAR(d.rows[i].y1, 0.0, 1e-9);
  }
}

TEST(Gwall, WaterOnAnInclinedBackByStatics) {
  // Water presses normal to the back. Per unit height of a back at A from the
  // horizontal its force has the horizontal component G d and the vertical
  // one G d cot A (the water standing above a back that leans away from the
  // backfill, the uplift under one that overhangs it), at depth d below the
  // table. Weightless soil under the table at 4 of a wall 10 high, so that
  // only the water loads it; at rest and active alike.
  for (const auto option : {model::EarthPressureOption::at_rest, model::EarthPressureOption::coulomb_active}) {
    for (const double back : {60.0, 80.0, 90.0, 100.0, 120.0}) {
      SCOPED_TRACE(::testing::Message() << "option " << static_cast<int>(option) << " A " << back);
      Io io;
      model::RetainingWall wall;
      wall.option = option;
      wall.wall_angle = back;
      wall.water_height = 4;
      wall.water_weight = 10;
      wall.layers = {wall_layer(0, 10, 2, 0, 30, 0, 0, 10)};
      const auto d = gwall(io.sink, wall, prepare_wall_layers(io.sink, wall), 1000);
      const double cot = std::cos(back * deg) / std::sin(back * deg);
      double horizontal = 0.0, vertical = 0.0;
      for (std::size_t i = 0; i < d.z.size(); ++i) {
        const double w = 10 * std::max(0.0, 4 - d.z[i]);
        EXPECT_NEAR(d.rows[i].x1, w, 1e-9) << i;
        EXPECT_NEAR(d.rows[i].y1, w * cot, 1e-9) << i;
        if (i > 0) {
          horizontal += (d.rows[i - 1].x2 + d.rows[i].x1) / 2 * (d.z[i] - d.z[i - 1]);
          vertical += (d.rows[i - 1].y2 + d.rows[i].y1) / 2 * (d.z[i] - d.z[i - 1]);
        }
      }
      // G H^2 / 2 across, G H^2 cot A / 2 along the wall.
      EXPECT_NEAR(horizontal, 80.0, 1e-9);
      EXPECT_NEAR(vertical, 80.0 * cot, 1e-9);
    }
  }
}

TEST(Gwall, LayerBoundaryKeepsBothLayersValues) {
  // Dry layers 0..5 (phi 30, K = 1/3) and 5..10 (phi 0, K = 1), gamma 20:
  // at z = 5 the lower layer gives 100/3, the upper 100.
  Io io;
  model::RetainingWall wall;
  wall.option = model::EarthPressureOption::coulomb_active;
  wall.wall_angle = 90;
  wall.layers = {wall_layer(0, 5, 1, 0, 30, 0, 20, 20), wall_layer(5, 10, 1, 0, 0, 0, 20, 20)};
  const auto d = gwall(io.sink, wall, prepare_wall_layers(io.sink, wall), 1000);
  ASSERT_EQ(d.rows.size(), 3u);
  EXPECT_NEAR(d.rows[1].x1, 100.0 / 3.0, 1e-9);
  EXPECT_NEAR(d.rows[1].x2, 100.0, 1e-9);
  EXPECT_NEAR(d.rows[0].x1, 200.0 / 3.0, 1e-9);
  EXPECT_NEAR(d.rows[2].x1, 0.0, 1e-12);
}

TEST(Gwall, WallFrictionTiltsThePressure) {
  // Dry cohesionless layer with delta 20: X = K gamma (H - z) cos(delta),
  // Y = K gamma (H - z) sin(delta) for a vertical wall (psi = delta).
  Io io;
  model::RetainingWall wall;
  wall.option = model::EarthPressureOption::coulomb_active;
  wall.wall_angle = 90;
  wall.layers = {wall_layer(0, 6, 3, 0, 30, 20, 0.12, 0.12)};
  const auto d = gwall(io.sink, wall, prepare_wall_layers(io.sink, wall), 1000);
  const double k = 0.297314;
  for (std::size_t i = 0; i < d.z.size(); ++i) {
    SCOPED_TRACE(i);
    const double p = k * 0.12 * (6 - d.z[i]);
    EXPECT_NEAR(d.rows[i].x1, p * std::cos(20 * deg), 1e-6);
    EXPECT_NEAR(d.rows[i].y1, p * std::sin(20 * deg), 1e-6);
  }
}

TEST(Gwall, LineLoadAtTheChartLimitUsesTheNearForm) {
  // x / H = 0.4 exactly: the rigid-wall form 4 q / (pi H) m^2 n / (m^2 + n^2)^2
  // with m = 0.4, that is q / H * (0.64 / pi) n / (0.16 + n^2)^2 at depth ratio n.
  Io io;
  model::RetainingWall wall;
  wall.option = model::EarthPressureOption::coulomb_active;
  wall.surcharge = model::SurchargeKind::line_load;
  wall.wall_angle = 90;
  wall.q = 2.0;
  wall.x = 4.0;
  wall.layers = {wall_layer(0, 10, 2, 0, 30, 0, 0, 0)};
  const auto d = gwall(io.sink, wall, prepare_wall_layers(io.sink, wall), 1000);
  const auto near_form = [&](double n) { return 2.0 / 10.0 * (0.64 / std::numbers::pi) * n / std::pow(0.16 + n * n, 2); };
  EXPECT_NEAR(d.rows[0].x1, near_form(1.0), 1e-12);
  EXPECT_NEAR(d.rows[1].x1, near_form(0.5), 1e-12);
  EXPECT_NEAR(d.rows[2].x1, 0.0, 1e-12);
  // The surcharge is no layer's: the member above a point takes it as the
  // member below does, so both ends of each member carry it.
  EXPECT_NEAR(d.rows[0].x2, near_form(1.0), 1e-12);
  EXPECT_NEAR(d.rows[1].x2, near_form(0.5), 1e-12);
  EXPECT_EQ(d.rows[2].x2, 0.0);
  const auto members = wall_member_pressures(d);
  ASSERT_EQ(members.size(), 2u);
  EXPECT_NEAR(members[0][0], near_form(1.0), 1e-12);
  EXPECT_NEAR(members[0][1], near_form(0.5), 1e-12);
  EXPECT_NEAR(members[1][0], near_form(0.5), 1e-12);
  EXPECT_NEAR(members[1][1], 0.0, 1e-12);
}

TEST(WallMembers, EachMemberTakesItsOwnLayersPressureAtBothEnds) {
  // Dry layers 0..5 (phi 30, K = 1/3) and 5..10 (phi 0, K = 1), gamma 20,
  // delta 20 in the lower layer (psi = delta on a vertical wall): the lower
  // member runs from K sigma_v = 200/3 at 0 to 100/3 at 5, the upper from
  // 100 at 5 to 0 at 10, each split into X = p cos psi and Y = p sin psi.
  Io io;
  model::RetainingWall wall;
  wall.option = model::EarthPressureOption::coulomb_active;
  wall.wall_angle = 90;
  wall.layers = {wall_layer(0, 5, 1, 0, 30, 20, 20, 20), wall_layer(5, 10, 1, 0, 0, 0, 20, 20)};
  const auto d = gwall(io.sink, wall, prepare_wall_layers(io.sink, wall), 1000);
  const auto members = wall_member_pressures(d);
  ASSERT_EQ(members.size(), 2u);
  // Coulomb's K for phi 30, delta 20 on a vertical wall under level ground.
  const double k = std::pow(std::cos(30 * deg), 2) /
                   (std::cos(20 * deg) *
                    std::pow(1 + std::sqrt(std::sin(50 * deg) * std::sin(30 * deg) / std::cos(20 * deg)), 2));
  const double c = std::cos(20 * deg), s = std::sin(20 * deg);
  struct Expected {
    double x_lower, x_upper, y_lower, y_upper;
  };
  const Expected expected[] = {{200 * k * c, 100 * k * c, 200 * k * s, 100 * k * s}, {100.0, 0.0, 0.0, 0.0}};
  for (std::size_t m = 0; m < 2; ++m) {
    SCOPED_TRACE(m);
    EXPECT_NEAR(members[m][0], expected[m].x_lower, 1e-9);
    EXPECT_NEAR(members[m][1], expected[m].x_upper, 1e-9);
    EXPECT_NEAR(members[m][2], expected[m].y_lower, 1e-9);
    EXPECT_NEAR(members[m][3], expected[m].y_upper, 1e-9);
  }
}

TEST(Gwall, CohesiveTopLayerTakesNoTension) {
  // Dry cohesive layer 0..40 under option 2 (Ka = 1/3): no pressure down to
  // the crack's foot 2c / (gamma sqrt Ka) below the top, then
  // Ka gamma d - 2 c sqrt Ka, the foot itself a point of the diagram.
  Io io;
  model::RetainingWall wall;
  wall.option = model::EarthPressureOption::coulomb_active;
  wall.wall_angle = 90;
  wall.layers = {wall_layer(0, 40, 4, 0.5, 30, 0, 0.12, 0.13)};
  const auto zero = prepare_wall_layers(io.sink, wall);
  const auto d = gwall(io.sink, wall, zero, 1000);
  ASSERT_EQ(d.z.size(), 6u);
  for (std::size_t i = 0; i < d.z.size(); ++i) {
    SCOPED_TRACE(i);
    const double depth = 40 - d.z[i];
    EXPECT_NEAR(d.rows[i].x1, std::max(0.0, 0.12 * depth / 3 - 2 * 0.5 * std::sqrt(1.0 / 3.0)), 1e-12);
  }
}

TEST(Gwall, AtRestSurchargeActsAcrossTheWallLikeTheSoil) {
  // At rest no wall friction is mobilised: a uniform surcharge q adds
  // K0 q = (1 - sin phi) q across the wall at every depth, whatever the wall
  // friction angle and the back's inclination, as the soil's own K0 sigma_v
  // does. A line load's pressure is its elastic one alone, never K0 times the
  // load per length. Dry sand, phi 30 (K0 = 0.5), gamma 18, 6 high, q 10.
  struct Case {
    double back;
    double delta;
    model::SurchargeKind kind;
    double surcharge_share;  // of the horizontal pressure at every point
  };
  const double k0 = 1.0 - std::sin(30 * deg);
  const Case cases[] = {
      {90, 0, model::SurchargeKind::uniform, k0 * 10},  {90, 20, model::SurchargeKind::uniform, k0 * 10},
      {60, 0, model::SurchargeKind::uniform, k0 * 10},  {60, 20, model::SurchargeKind::uniform, k0 * 10},
      {120, 20, model::SurchargeKind::uniform, k0 * 10}, {60, 20, model::SurchargeKind::none, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "A " << c.back << " delta " << c.delta);
    Io io;
    model::RetainingWall wall;
    wall.option = model::EarthPressureOption::at_rest;
    wall.surcharge = c.kind;
    wall.wall_angle = c.back;
    wall.q = c.kind == model::SurchargeKind::none ? 0.0 : 10.0;
    wall.layers = {wall_layer(0, 6, 3, 0, 30, c.delta, 18, 18)};
    const auto d = gwall(io.sink, wall, prepare_wall_layers(io.sink, wall), 1000);
    ASSERT_EQ(d.z.size(), 4u);
    double thrust = 0.0;
    for (std::size_t i = 0; i < d.z.size(); ++i) {
      EXPECT_NEAR(d.rows[i].x1, k0 * 18 * (6 - d.z[i]) + c.surcharge_share, 1e-9) << i;
      EXPECT_EQ(d.rows[i].y1, 0.0) << i;
      if (i > 0) thrust += (d.rows[i - 1].x2 + d.rows[i].x1) / 2 * (d.z[i] - d.z[i - 1]);
    }
    // Statics: K0 gamma H^2 / 2 + K0 q H.
    EXPECT_NEAR(thrust, k0 * 18 * 36 / 2 + c.surcharge_share * 6, 1e-9);
  }

  // A line load of 10 per length at x = 4 (x / H > 0.4): only its elastic
  // pressure on a rigid wall 4 q / (pi H) m^2 n / (m^2 + n^2)^2 joins the soil's.
  Io io;
  model::RetainingWall wall;
  wall.option = model::EarthPressureOption::at_rest;
  wall.surcharge = model::SurchargeKind::line_load;
  wall.wall_angle = 60;
  wall.q = 10.0;
  wall.x = 4.0;
  wall.layers = {wall_layer(0, 6, 3, 0, 30, 20, 18, 18)};
  const auto d = gwall(io.sink, wall, prepare_wall_layers(io.sink, wall), 1000);
  const double m = 4.0 / 6.0;
  for (std::size_t i = 0; i < d.z.size(); ++i) {
    const double n = (6 - d.z[i]) / 6;
    const double elastic = 4 * 10.0 / (std::numbers::pi * 6) * m * m * n / std::pow(m * m + n * n, 2);
    EXPECT_NEAR(d.rows[i].x1, k0 * 18 * (6 - d.z[i]) + elastic, 1e-9) << i;
  }
}

TEST(Gwall, NotEnoughMemoryStops) {
  Io io;
  model::RetainingWall wall;
  wall.layers = {wall_layer(0, 10, 4, 0, 30, 0, 0.1, 0.1)};
  const auto zero = prepare_wall_layers(io.sink, wall);
  EXPECT_THROW(gwall(io.sink, wall, zero, 6 * 5 - 1), RunStop);
  EXPECT_NE(io.screen.str().find(" *** ERROR - Not enough memory for soil load on retaining wall"),
            std::string::npos);
}

TEST(Gwall, UndefinedCoefficientStops) {
  Io io;
  model::RetainingWall wall;
  wall.option = model::EarthPressureOption::coulomb_active;
  wall.wall_angle = 90;
  wall.slope_angle = 40;
  wall.layers = {wall_layer(0, 10, 2, 0, 30, 0, 0.1, 0.1)};
  EXPECT_THROW(gwall(io.sink, wall, prepare_wall_layers(io.sink, wall), 1000), RunStop);
  EXPECT_NE(io.screen.str().find(" *** ERROR - EARTH PRESSURE COEFFICIENT UNDEFINED"), std::string::npos);
}

}  // namespace
}  // namespace zandor::fem
