// The wall stem's points: sublayers, the water table and the zero-pressure
// point of a cohesive top layer, against hand values.
#include "zandor/generation/wall_stem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace zandor::generation {
namespace {

WallLayer layer(double lower, double upper, double m, double c = 0.0, double phi = 30.0, double gamma = 0.12) {
  WallLayer l;
  l.lower = lower;
  l.upper = upper;
  l.sublayers = m;
  l.cohesion = c;
  l.phi = phi;
  l.gamma = gamma;
  l.gamma_sat = gamma;
  return l;
}

void expect_points(const std::vector<double>& got, const std::vector<double>& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-9) << "point " << i;
}

TEST(DepthPoints, InsertsZeroPressurePointOnce) {
  struct Case {
    const char* what;
    double z0;
    std::vector<double> expected;
  };
  const Case cases[] = {
      {"inside", 5.0, {0, 4, 5, 8, 12}},
      {"on a point", 8.0, {0, 4, 8, 12}},
      {"at the start", 0.0, {0, 4, 8, 12}},
      {"above the segment", 20.0, {0, 4, 8, 12}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<double> z{0.0};
    depth_points(z, 0.0, 3, 4.0, c.z0);
    EXPECT_EQ(z, c.expected);
  }
}

TEST(WallStemPoints, WaterInsideALayerDoublesItsPoints) {
  // Layers 0..10 (2 elements) and 10..25 (3 elements), water at 16: the second
  // layer takes 3 steps of 2 up to the water and 3 of 3 above it, 2 + 6 = 8
  // elements, so the stem has C = 7 intermediate nodes.
  const std::vector<WallLayer> layers{layer(0, 10, 2), layer(10, 25, 3)};
  const WallPoints p = wall_point_elevations(layers, 16.0, 25.0);
  expect_points(p.z, {0, 5, 10, 12, 14, 16, 19, 22, 25});
  EXPECT_EQ(p.layer_points, (std::vector<int>{3, 7}));
  expect_points(wall_stem_points(layers, 16.0, 25.0), {5, 10, 12, 14, 16, 19, 22, 25});
}

TEST(WallZeroPoint, CohesiveTopLayerUnderActivePressure) {
  // Dry top layer 0..40, c = 0.5, phi 30 (Ka = 1/3), gamma 0.12, no surcharge:
  // zero pressure at the tension-crack depth 2c / (gamma sqrt Ka) = 14.434
  // below the top, inside the layer: an extra point there.
  WallBackfill wall;
  wall.option = EarthPressureOption::coulomb_active;
  wall.wall_angle = 90;
  wall.layers = {layer(0, 40, 4, 0.5)};
  const double crack = 2 * 0.5 / (0.12 * std::sqrt(1.0 / 3.0));
  const auto zero = wall_zero_point(wall);
  ASSERT_TRUE(zero);
  EXPECT_NEAR(zero->point.z0, 40 - crack, 1e-9);
  EXPECT_NEAR(zero->point.p0, 40 * 0.12 / 3.0 - 2 * 0.5 * std::sqrt(1.0 / 3.0), 1e-12);
  EXPECT_FALSE(zero->raise_top_sublayers);
  expect_points(wall_stem_points(wall.layers, 0.0, zero->point.z0), {10, 20, 40 - crack, 30, 40});

  // A cohesion that never lets the pressure rise above zero in the layer
  // (p0 = 10 x 0.1 / 3 - 2 x 5 / sqrt 3 < 0): z0 at the layer's bottom, and
  // the layer takes one more sublayer instead of the point.
  wall.layers = {layer(0, 10, 2, 5.0, 30, 0.1)};
  const auto none = wall_zero_point(wall);
  ASSERT_TRUE(none);
  EXPECT_DOUBLE_EQ(none->point.z0, 0.0);
  EXPECT_TRUE(none->raise_top_sublayers);

  // At rest, or without cohesion, the point is the wall's top.
  for (const auto& [option, c] : {std::pair{EarthPressureOption::at_rest, 5.0}, std::pair{EarthPressureOption::coulomb_active, 0.0}}) {
    wall.option = option;
    wall.layers = {layer(0, 10, 2, c)};
    const auto top = wall_zero_point(wall);
    ASSERT_TRUE(top);
    EXPECT_DOUBLE_EQ(top->point.z0, 10.0);
    EXPECT_FALSE(top->raise_top_sublayers);
  }
}

TEST(WallZeroPoint, CrackFootBelowOrAboveTheTableIsAStemPoint) {
  // Top layer 0..40 (Ka = 1/3, gamma 0.12, gamma_sat 0.13, G 0.0625), the
  // table at H. By hand, with s = 2 c sqrt(Ka): above the table the foot lies
  // s / (gamma Ka) below the top; past it, (s - gamma Ka (40 - H)) /
  // ((gamma_sat - G) Ka) below the table; at the layer's bottom when the
  // pressure never reaches 0 there (one more sub-layer then).
  struct Case {
    double table, c;
  };
  const Case cases[] = {{20, 0.3}, {20, 0.5}, {20, 0.7}, {30, 0.5}, {40, 0.2}, {50, 0.2}, {0, 0.5}, {20, 1.5}};
  for (const Case& cs : cases) {
    SCOPED_TRACE(::testing::Message() << "table " << cs.table << " c " << cs.c);
    WallBackfill wall;
    wall.option = EarthPressureOption::coulomb_active;
    wall.wall_angle = 90;
    wall.water_height = cs.table;
    wall.water_weight = 0.0625;
    wall.layers = {layer(0, 40, 4, cs.c)};
    wall.layers[0].gamma_sat = 0.13;
    const double ka = 1.0 / 3.0, s = 2 * cs.c * std::sqrt(ka);
    const double dry = std::max(0.0, 40 - cs.table);
    double z0 = 40 - s / (0.12 * ka);
    if (s / (0.12 * ka) > dry) z0 = std::max(0.0, std::min(cs.table, 40.0) - (s - 0.12 * ka * dry) / ((0.13 - 0.0625) * ka));
    const auto zero = wall_zero_point(wall);
    ASSERT_TRUE(zero);
    EXPECT_NEAR(zero->point.z0, z0, 1e-9);
    EXPECT_EQ(zero->raise_top_sublayers, z0 == 0.0);
    const auto points = wall_stem_points(wall.layers, wall.water_height, zero->point.z0);
    if (z0 > 0) {
      EXPECT_NE(std::find_if(points.begin(), points.end(), [&](double p) { return std::abs(p - z0) < 1e-9; }),
                points.end());
    }
  }
}

TEST(WallZeroPoint, UndefinedCoefficientsGiveNoPoint) {
  // Ground at 35 degrees behind a cohesive layer of phi 30: Coulomb has no value.
  WallBackfill wall;
  wall.option = EarthPressureOption::coulomb_active;
  wall.wall_angle = 90;
  wall.slope_angle = 35;
  wall.layers = {layer(0, 10, 2, 0.5)};
  EXPECT_FALSE(wall_zero_point(wall));
  EXPECT_FALSE(wall_layer_pressure(wall, 0));
}

}  // namespace
}  // namespace zandor::generation
