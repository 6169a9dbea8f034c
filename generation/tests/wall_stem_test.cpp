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
    depth_points(z, 0.0, 3, 4.0, c.z0, 12.0);
    EXPECT_EQ(z, c.expected);
  }
}

TEST(WallStemPoints, WaterInsideALayerDoublesItsPoints) {
  // Layers 0..10 (2 elements) and 10..25 (3 elements), water at 16: the second
  // layer takes 3 steps of 2 up to the water and 3 of 3 above it, 2 + 6 = 8
  // elements, so the stem has C = 7 intermediate nodes.
  const std::vector<WallLayer> layers{layer(0, 10, 2), layer(10, 25, 3)};
  const std::vector<double> none{25.0, 25.0};
  const WallPoints p = wall_point_elevations(layers, 16.0, none);
  expect_points(p.z, {0, 5, 10, 12, 14, 16, 19, 22, 25});
  EXPECT_EQ(p.layer_points, (std::vector<int>{3, 7}));
  expect_points(wall_stem_points(layers, 16.0, none), {5, 10, 12, 14, 16, 19, 22, 25});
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
  expect_points(wall_stem_points(wall.layers, 0.0, zero->layer_points), {10, 20, 40 - crack, 30, 40});

  // A cohesion that never lets the pressure rise above zero in the layer
  // (p0 = 10 x 0.1 / 3 - 2 x 5 / sqrt 3 < 0): z0 at the layer's bottom, and
  // the layer takes one more sublayer instead of the point.
  wall.layers = {layer(0, 10, 2, 5.0, 30, 0.1)};
  const auto none = wall_zero_point(wall);
  ASSERT_TRUE(none);
  EXPECT_DOUBLE_EQ(none->point.z0, 0.0);
  EXPECT_TRUE(none->raise_top_sublayers);

  // Without cohesion the point is the wall's top, active or at rest.
  for (const auto option : {EarthPressureOption::at_rest, EarthPressureOption::coulomb_active}) {
    wall.option = option;
    wall.layers = {layer(0, 10, 2, 0.0)};
    const auto top = wall_zero_point(wall);
    ASSERT_TRUE(top);
    EXPECT_DOUBLE_EQ(top->point.z0, 10.0);
    EXPECT_FALSE(top->raise_top_sublayers);
  }

  // At rest the soil pulls no more than when active: K0 = 1/2, the crack
  // 2 c / (gamma sqrt K0) deep, a point of the stem (c = 0.2: 4.714 of the
  // 10, the point at 5.286), the whole layer with c = 5; at rest the top
  // layer keeps its sub-layers.
  wall.option = EarthPressureOption::at_rest;
  for (const double c : {0.2, 5.0}) {
    wall.layers = {layer(0, 10, 2, c)};
    const double z0 = std::max(0.0, 10 - 2 * c / (0.12 * std::sqrt(0.5)));
    const auto rest = wall_zero_point(wall);
    ASSERT_TRUE(rest);
    EXPECT_NEAR(rest->point.z0, z0, 1e-9);
    EXPECT_FALSE(rest->raise_top_sublayers);
    if (z0 > 0) expect_points(wall_stem_points(wall.layers, 0.0, rest->layer_points), {5, z0, 10});
  }
}

TEST(WallZeroPoint, EveryCohesiveLayerTakesItsZeroPointAsAStemPoint) {
  // Dry layers (gamma 0.12) under Coulomb's option, vertical back: sand 0..10
  // (phi 30), clay 10..20 (c 1, phi 30), sand 20..30 (phi 30, Ka = 1/3),
  // clay 30..40 (c 0.5, phi 30). By hand the top clay's crack is
  // 2 c / (gamma sqrt Ka) = 14.434 deep: wholly in tension, it runs into the
  // sand below, which presses at once (Ka sigma_v > 0), so its foot is 30.
  // The lower clay's pressure Ka 0.12 (40 - z) - 2 sqrt Ka reaches 0 at
  // z = 40 - 2 / (0.12 sqrt Ka) = 11.132: a point of the stem, no extra
  // sub-layer for it.
  WallBackfill wall;
  wall.option = EarthPressureOption::coulomb_active;
  wall.wall_angle = 90;
  wall.layers = {layer(0, 10, 1), layer(10, 20, 2, 1.0), layer(20, 30, 1), layer(30, 40, 1, 0.5)};
  const double ka = 1.0 / 3.0, zc = 40 - 2 / (0.12 * std::sqrt(ka));
  const auto zero = wall_zero_point(wall);
  ASSERT_TRUE(zero);
  EXPECT_DOUBLE_EQ(zero->point.z0, 30.0);
  EXPECT_TRUE(zero->raise_top_sublayers);
  ASSERT_EQ(zero->layer_points.size(), 4u);
  EXPECT_NEAR(zero->layer_points[1], zc, 1e-9);
  expect_points(wall_stem_points(wall.layers, 0.0, zero->layer_points), {10, zc, 15, 20, 30, 40});

  // A clay of c 0.5 from 20 to 30 in the sand's place, under the top clay
  // wholly in tension: the crack runs on into it, to the point where its
  // pressure Ka 0.12 (40 - z) - 2 c sqrt Ka reaches 0, z = 40 - 1 / (0.12
  // sqrt Ka) = 25.566. The clay of c 1.5 from 10 to 20 is wholly in tension
  // (0 at z = 40 - 3 / (0.12 sqrt Ka) < 10) under soil that presses: no
  // point of its own, and no crack reaches it.
  wall.layers = {layer(0, 10, 1), layer(10, 20, 1, 1.5), layer(20, 30, 1, 0.5), layer(30, 40, 1, 0.5)};
  const auto chain = wall_zero_point(wall);
  ASSERT_TRUE(chain);
  EXPECT_NEAR(chain->point.z0, 40 - 1 / (0.12 * std::sqrt(ka)), 1e-9);
  EXPECT_NEAR(chain->layer_points[2], chain->point.z0, 1e-12);
  EXPECT_DOUBLE_EQ(chain->layer_points[1], 40.0);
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
    const auto points = wall_stem_points(wall.layers, wall.water_height, zero->layer_points);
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

// Three layers of one typed thickness t, two sub-layers each, their
// elevations summed from t as the run sums them, under a table typed at the
// wall's top or on the second layer's top: every layer keeps its two
// sub-layers (6 stem points) in every units option, and the table stands on
// the boundary exactly. A table a hundredth of t off the boundary lies
// inside a layer, which then takes two sub-layers on each side of it (8
// points), also in every option.
TEST(WallStemPoints, TableOnASummedBoundaryTiesInEveryUnitsOption) {
  struct Wall {
    const char* what;
    double t, top, boundary;  // typed: thickness, 3 t and 2 t
  };
  const Wall walls[] = {
      {"12 in", 12.0, 36.0, 24.0},
      {"1 ft as inches", 1.0 * 12.0, 3.0 * 12.0, 2.0 * 12.0},
      {"0.3048 m", 0.3048, 0.9144, 0.6096},
      {"304.8 mm", 304.8, 914.4, 609.6},
      {"1.1 m", 1.1, 3.3, 2.2},
      {"1100 mm", 1100.0, 3300.0, 2200.0},
      {"1.1 m as inches", 43.30708661417323, 129.9212598425197, 86.61417322834646},
  };
  for (const Wall& w : walls) {
    std::vector<WallLayer> layers;
    double elevation = 0.0;
    for (int k = 0; k < 3; ++k) {
      layers.push_back(layer(elevation, elevation + w.t, 2));
      elevation = layers.back().upper;
    }
    const std::vector<double> none(3, elevation);
    const struct {
      const char* where;
      double typed;
      std::size_t points;
    } tables[] = {
        {"at the top", w.top, 6},          {"on the second layer's top", w.boundary, 6},
        {"above the top", w.top + w.t, 6}, {"just below the top", w.top - 0.01 * w.t, 8},
        {"just below the boundary", w.boundary - 0.01 * w.t, 8},
        {"just above the boundary", w.boundary + 0.01 * w.t, 8},
    };
    for (const auto& table : tables) {
      SCOPED_TRACE(::testing::Message() << w.what << ", table " << table.where);
      const double h = wall_water_table(layers, table.typed);
      const std::vector<double> z = wall_stem_points(layers, h, none);
      ASSERT_EQ(z.size(), table.points);
      EXPECT_EQ(z.back(), elevation);
      // No sub-layer shorter than the split of a hundredth of t.
      double below = 0.0;
      for (const double p : z) {
        EXPECT_GT(p - below, 0.004 * w.t) << p;
        below = p;
      }
      if (table.points == 6 && table.typed <= w.top) {
        EXPECT_TRUE(h == layers[1].upper || h == layers[2].upper) << h;
      }
    }
  }
}

}  // namespace
}  // namespace zandor::generation
