// The domains of the SOIL section's values and of a retaining wall's lines:
// each limit from both sides, the value named in the stop's first line and
// its domain in the last, as the engine prints them and Retrieve shows them.
#include "zandor/deck/soil_domains.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace zandor::deck {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

std::string first_line(const Message& m) {
  for (const std::string& l : m.lines())
    if (l.find_first_not_of(' ') != std::string::npos) return l;
  return {};
}

TEST(SoilDomains, EachLayerValueAtBothSidesOfItsLimits) {
  const LayerModels sand{1, 2, 1};         // O'Neill sand, drilled shaft in sand
  const LayerModels soft_clay{4, 3, 1};    // soft clay below water, drilled shaft in clay
  const LayerModels driven{1, 1, 1};       // driven-pile t-z
  const LayerModels rock{7, 4, 1};         // user p-y, intermediate geomaterial
  const struct {
    int column;
    double value;
    LayerModels models;
    const char* stop;  // words of the first line; nullptr: taken
  } cases[] = {
      {1, 0.0, sand, nullptr},
      {1, -1.0e-9, sand, "friction angle phi (value  1 of its layer line) ="},
      {1, -35.0, soft_clay, "friction angle phi"},
      {1, 89.999, sand, nullptr},
      {1, 90.0, sand, "friction angle phi"},
      {1, nan, sand, "friction angle phi"},
      {2, 0.0, sand, nullptr},
      {2, -0.09, sand, "subgrade modulus k"},
      // The sand and the clays 4 to 6 take the effective weight into pu;
      // O'Neill's clay (3) and a user curve (7) do not.
      {3, 1.0e-9, sand, nullptr},
      {3, 0.0, sand, "unit weight gamma"},
      {3, 0.0, LayerModels{2, 2, 1}, "unit weight gamma"},
      {3, 0.0, soft_clay, "unit weight gamma"},
      {3, 0.0, LayerModels{5, 3, 1}, "unit weight gamma"},
      {3, 0.0, LayerModels{6, 3, 1}, "unit weight gamma"},
      {3, 0.0, LayerModels{3, 3, 1}, nullptr},
      {3, 0.0, rock, nullptr},
      {3, -1.0e-5, rock, "unit weight gamma"},
      {3, -1.0e-5, sand, "unit weight gamma"},
      {4, 0.0, soft_clay, nullptr},
      {4, -0.01, soft_clay, "undrained shear strength Cu"},
      // e50 scales the clay curves (y50 = 2.5 e50 b): 0 is a rigid-plastic
      // curve there; a sand does not read it.
      {5, 1.0e-6, soft_clay, nullptr},
      {5, 0.0, soft_clay, "strain e50"},
      {5, -0.01, soft_clay, "strain e50"},
      {5, 0.0, sand, nullptr},
      {5, 0.0, LayerModels{3, 3, 1}, "strain e50"},
      {5, -0.01, sand, "strain e50"},
      {6, -0.01, LayerModels{3, 3, 1}, "strain e100"},
      {6, -0.01, LayerModels{5, 3, 1}, "average strength ca"},
      {7, 0.0, driven, nullptr},
      {7, -5.0, driven, "shear modulus G"},
      // nu feeds rm = 2.5 L (1 - nu) of the driven-pile t-z only.
      {8, -0.999, driven, nullptr},
      {8, -1.0, driven, "Poisson's ratio nu"},
      {8, 0.5, driven, nullptr},
      {8, 0.6, driven, "Poisson's ratio nu"},
      {8, 1.0, driven, "Poisson's ratio nu"},
      {8, 1.0, sand, nullptr},
      {9, 0.0, driven, nullptr},
      {9, -0.01, driven, "limit shaft stress tau max"},
      // The geomaterial's values, read under axial model 4 only: the
      // socket's surface 1 rough or 2 smooth (the run took any other as
      // smooth).
      {14, 1.0, rock, nullptr},
      {14, 2.0, rock, nullptr},
      {14, 0.0, rock, "socket surface type (value 14 of its layer line) ="},
      {14, 3.0, rock, "socket surface type"},
      {14, 1.5, rock, "socket surface type"},
      {14, -1.0, rock, "socket surface type"},
      {14, 0.0, sand, nullptr},
      {15, 1.0e-6, rock, nullptr},
      {15, 0.0, rock, "unconfined strength qu"},
      {15, -1.0, sand, nullptr},
      {16, 0.0, rock, nullptr},
      {16, 100.0, rock, nullptr},
      {16, 100.5, rock, "core recovery (value 16 of its layer line) ="},
      {16, -1.0, rock, "core recovery"},
      {17, -1.0, rock, "mass modulus Em"},
      {17, 0.0, rock, "Soil Layer number   3 axial rock"},
      {18, 1.0, rock, nullptr},
      {18, 1.001, rock, "modulus ratio Em/Ei"},
      {18, -0.5, rock, "modulus ratio Em/Ei"},
      {18, 0.0, rock, "Soil Layer number   3 axial rock"},
      {19, 0.0, rock, nullptr},
      {19, -0.1, rock, "split tension strength qt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("value " + std::to_string(c.column) + " = " + std::to_string(c.value));
    const auto stop = soil_value_stop(3, c.column, c.value, c.models, false, 0.01, UnitsOption::kips_inches);
    ASSERT_EQ(stop.has_value(), c.stop != nullptr);
    if (!stop) continue;
    const std::string first = first_line(*stop);
    EXPECT_NE(first.find(c.stop), std::string::npos) << first;
    if (c.column != 17 && c.column != 18) {
      EXPECT_NE(first.find(" *** ERROR - Soil layer   3: "), std::string::npos) << first;
      EXPECT_NE(stop->lines().back().find(" It must "), std::string::npos) << stop->lines().back();
    }
  }
}

// A layer's top above its bottom, in the file's lengths: a layer run on
// by a thickness of 0 or less, or placed upside down, has none, and the
// stop gives both elevations (G14.6).
TEST(SoilDomains, ALayersTopAboveItsBottom) {
  const struct {
    double top, bottom;
    const char* words;  // nullptr: taken
  } cases[] = {
      {0.0, -1.0e-6, nullptr},
      {-100.0, -700.0, nullptr},
      {0.0, 0.0, "Soil layer   1: top elevation   0.00000     is not above its bottom elevation   0.00000"},
      {-100.0, -95.0, "top elevation  -100.000     is not above its bottom elevation  -95.0000"},
      {0.0, std::numeric_limits<double>::quiet_NaN(), "is not above its bottom elevation"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bottom);
    const auto stop = soil_layer_elevations_stop(1, c.top, c.bottom);
    ASSERT_EQ(stop.has_value(), c.words != nullptr);
    if (c.words) {
      EXPECT_NE(stop->lines().front().find(c.words), std::string::npos) << stop->lines().front();
    }
  }
}

// The driven-pile axial model is every layer's or none.
TEST(SoilDomains, ADrivenPileInEveryLayerOrNone) {
  const struct {
    int driven, layers;
    bool stops;
  } cases[] = {{0, 3, false}, {3, 3, false}, {1, 1, false}, {1, 2, true}, {2, 3, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.driven);
    const auto stop = driven_pile_layers_stop(c.driven, c.layers);
    ASSERT_EQ(stop.has_value(), c.stops);
    if (c.stops) {
      EXPECT_NE(stop->lines()[1].find("it must be used for ALL layers"), std::string::npos);
    }
  }
}

TEST(SoilDomains, AClayOfNoStrengthTakesAnyE50NotBelowZero) {
  // Cu = 0 gives pu = 0 in every clay curve: e50 scales nothing.
  EXPECT_FALSE(soil_value_stop(1, 5, 0.0, {4, 3, 1}, false, 0.0, UnitsOption::kips_inches));
  EXPECT_TRUE(soil_value_stop(1, 5, 0.0, {4, 3, 1}, false, 1.0e-6, UnitsOption::kips_inches));
  EXPECT_TRUE(soil_value_stop(1, 5, -0.01, {4, 3, 1}, false, 0.0, UnitsOption::kips_inches));
  const std::vector<double> top = {0, 0, 0, 0, 0, 0, 0, 0, 0, 100, 3, 1, 1, 0, 0, 0, 0, 0, 0};
  std::vector<double> bottom(9, 0.0);
  EXPECT_FALSE(soil_layer_stop(1, top, bottom, {3, 1, 1}, UnitsOption::kips_inches));
  bottom[3] = 0.01;
  ASSERT_TRUE(soil_layer_stop(1, top, bottom, {3, 1, 1}, UnitsOption::kips_inches));
  EXPECT_NE(first_line(*soil_layer_stop(1, top, bottom, {3, 1, 1}, UnitsOption::kips_inches)).find("strain e50 (value  5 of its bottom line)"),
            std::string::npos);
}

TEST(SoilDomains, BottomLineIsCheckedLikeTheTopAndNamedSo) {
  const std::vector<double> top = {35, 0.09, 7.23e-5, 0, 0, 0, 5, 0.3, 0.01, 600, 1, 2, 1, 0, 0, 0, 0, 0, 0};
  std::vector<double> bottom = {35, 0.09, 7.23e-5, 0, 0, 0, 5, 0.3, 0.01};
  EXPECT_FALSE(soil_layer_stop(1, top, bottom, {1, 2, 1}, UnitsOption::kips_inches));
  bottom[1] = -0.09;
  const auto stop = soil_layer_stop(1, top, bottom, {1, 2, 1}, UnitsOption::kips_inches);
  ASSERT_TRUE(stop);
  EXPECT_NE(first_line(*stop).find("subgrade modulus k (value  2 of its bottom line) ="), std::string::npos);
}

TEST(SoilDomains, CurveResistancesTakeTheSignOfTheirDisplacementsOverThePointsInUse) {
  const std::array<double, 10> x = {0.5, 1.0, 2.0, 0, 0, 0, 0, 0, 0, 0};
  std::array<double, 10> y = {10, 15, 15, -7, 0, 0, 0, 0, 0, 0};  // -7 lies past the curve's end
  EXPECT_FALSE(soil_curve_stop(2, 0, false, x, y, UnitsOption::kips_inches));
  y[1] = -15;
  const auto stop = soil_curve_stop(2, 0, false, x, y, UnitsOption::kips_inches);
  ASSERT_TRUE(stop);
  EXPECT_NE(first_line(*stop).find("Soil layer   2: point  2 of its p-y curve at the top gives"), std::string::npos)
      << first_line(*stop);
  // A signed p-y curve: negative resistances on its negative side, the
  // origin, then the positive side; its second 0 ends it.
  const std::array<double, 10> sx = {-1, -0.5, 0, 0.5, 1, 0, 3, 0, 0, 0};
  std::array<double, 10> sy = {-20, -12, 0, 12, 20, 0, -5, 0, 0, 0};
  EXPECT_FALSE(soil_curve_stop(2, 0, true, sx, sy, UnitsOption::kips_inches));
  sy[0] = 20;
  EXPECT_TRUE(soil_curve_stop(2, 0, true, sx, sy, UnitsOption::kips_inches));
  // t-z and T-theta curves alike.
  y = {10, 15, 15, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_FALSE(soil_curve_stop(2, 1, true, x, y, UnitsOption::kips_inches));
  y[2] = -1;
  const auto tz = soil_curve_stop(2, 2, true, x, y, UnitsOption::kips_inches);
  ASSERT_TRUE(tz);
  EXPECT_NE(first_line(*tz).find("T-theta curve at the bottom"), std::string::npos);
}

TEST(SoilDomains, TipValuesByTipModel) {
  const struct {
    int model;
    int column;
    double value;
    const char* stop;
  } cases[] = {
      {1, 1, 0.0, nullptr},
      {1, 1, -1.0, "Pile tip model 1: shear modulus G"},
      {1, 2, 0.5, nullptr},
      {1, 2, 0.5000001, "Poisson's ratio nu"},
      {1, 2, 1.0, "Poisson's ratio nu"},
      {1, 2, -0.999, nullptr},
      {1, 2, -1.0, "Poisson's ratio nu"},
      {2, 1, 0.0, nullptr},
      {2, 1, -5.0, "Pile tip model 2: SPT blow count N"},
      {3, 1, -0.01, "Pile tip model 3: undrained shear strength Cu"},
      {4, 1, -100.0, "Pile tip model 4: mass modulus Em"},
      {4, 1, 0.0, nullptr},
      {2, 2, -5.0, nullptr},  // not read under model 2
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("model " + std::to_string(c.model) + " value " + std::to_string(c.column));
    const auto stop = tip_value_stop(c.column, c.value, c.model, UnitsOption::kips_inches);
    ASSERT_EQ(stop.has_value(), c.stop != nullptr);
    if (stop) {
      EXPECT_NE(first_line(*stop).find(c.stop), std::string::npos) << first_line(*stop);
    }
  }
  const std::array<double, 10> z = {0.1, 0.2, 0.5, 0, 0, 0, 0, 0, 0, 0};
  std::array<double, 10> q = {10, 20, 25, -3, 0, 0, 0, 0, 0, 0};
  EXPECT_FALSE(tip_curve_stop(z, q, UnitsOption::kips_inches));
  q[2] = -25;
  EXPECT_TRUE(tip_curve_stop(z, q, UnitsOption::kips_inches));
  EXPECT_FALSE(spt_count_stop(1, 0.0));
  EXPECT_TRUE(spt_count_stop(2, -1.0));
  EXPECT_FALSE(load_cycles_stop(0));
  EXPECT_FALSE(load_cycles_stop(100));
  EXPECT_TRUE(load_cycles_stop(-1));
  EXPECT_FALSE(spt_records_stop(0));
  EXPECT_FALSE(spt_records_stop(2));
  ASSERT_TRUE(spt_records_stop(-2));
  EXPECT_NE(first_line(*spt_records_stop(-2)).find("SOIL S= (the number of SPT records) =          -2"), std::string::npos);
}

// A model code outside the run's models, in the words both programs print:
// the nearest whole number is the code (6.8 is 7).
TEST(SoilDomains, AModelCodeOutsideItsModelsNamesTheLayerOrTheTip) {
  EXPECT_FALSE(soil_model_code_stop(7.0, 7, "lateral", 3));
  EXPECT_FALSE(soil_model_code_stop(6.8, 7, "lateral", 3));
  EXPECT_FALSE(soil_model_code_stop(1.0, 5, "Pile tip", 0));
  const struct {
    double value;
    int last;
    const char* kind;
    int layer;
    const char* words;
  } cases[] = {
      {8.0, 7, "lateral", 3, " *** ERROR - Soil layer   3: lateral model code   8.00000     is not one of 1 to 7"},
      {0.4, 5, "axial", 1, " *** ERROR - Soil layer   1: axial model code  0.400000     is not one of 1 to 5"},
      {3.0, 2, "torsional", 12, " *** ERROR - Soil layer  12: torsional model code   3.00000     is not one of 1 to 2"},
      {-2.0, 5, "Pile tip", 0, " *** ERROR - Pile tip model code  -2.00000     is not one of 1 to 5"},
  };
  for (const auto& c : cases) {
    const auto stop = soil_model_code_stop(c.value, c.last, c.kind, c.layer);
    ASSERT_TRUE(stop) << c.words;
    EXPECT_EQ(first_line(*stop), c.words);
  }
}

// The driven pile's failure load over the whole tip line: above 0 and below
// 10^7 (kips or kN, some five hundred times a driven pile's capacity) where G
// gives a tip spring, not read where G is 0 or under another tip model.
TEST(SoilDomains, TheDrivenTipsFailureLoadIsAboveZeroAndBelowItsCeiling) {
  const struct {
    UnitsOption units;
    std::array<double, 3> tip;
    int model;
    const char* stop;
  } cases[] = {
      {UnitsOption::kips_inches, {5.0, 0.3, 500.0}, 1, nullptr},
      {UnitsOption::kips_inches, {5.0, 0.3, 0.0}, 1, "the failure load   0.00000     must be greater than 0.0"},
      {UnitsOption::kips_inches, {5.0, 0.3, -1.0}, 1, "the failure load  -1.00000     must be greater than 0.0"},
      {UnitsOption::kips_inches, {0.0, 0.3, 0.0}, 1, nullptr},    // no tip spring
      {UnitsOption::kips_inches, {0.0, 0.3, -1.0}, 1, nullptr},   // no tip spring
      {UnitsOption::kips_inches, {30.0, 0.0, -1.0}, 2, nullptr},  // not read under the SPT tip
      {UnitsOption::kips_inches, {5.0, 0.3, 9.99e6}, 1, nullptr},
      {UnitsOption::kips_inches, {5.0, 0.3, 1.0e7}, 1, "the failure load  0.100000E+08"},
      {UnitsOption::kips_inches, {5.0, 0.3, 1.0e30}, 1, "the failure load  0.100000E+31"},
      {UnitsOption::metric_m_kn, {34474.0, 0.3, 9.99e6}, 1, nullptr},
      {UnitsOption::metric_m_kn, {34474.0, 0.3, 1.0e7}, 1, "the failure load"},
      {UnitsOption::metric_mm_kn, {0.034, 0.3, -1.0}, 1, "must be greater than 0.0"},
      {UnitsOption::metric_mm_kn, {0.034, 0.3, 1.0e7}, 1, "the failure load"},
      {UnitsOption::english_mixed, {720.0, 0.3, 9.99e6}, 1, nullptr},
      {UnitsOption::english_mixed, {720.0, 0.3, 1.0e7}, 1, "the failure load"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.units)) + ": " + std::to_string(c.tip[0]) + " " +
                 std::to_string(c.tip[2]));
    const auto stop = tip_stop(c.tip, c.model, c.units);
    ASSERT_EQ(stop.has_value(), c.stop != nullptr) << (stop ? first_line(*stop) : "");
    if (stop) EXPECT_NE(first_line(*stop).find(c.stop), std::string::npos) << first_line(*stop);
  }
}

WallValues one_layer_wall() {
  WallValues w;
  w.layers.push_back({240.0, 0.0, 30.0, 20.0, 6.94e-5, 7.23e-5});
  return w;
}

// The nodes of a pile's axis: n - 1 equal steps of the length, or the free
// height first and n - 2 equal steps of the rest; a batter of 5 per 12 lays
// the axis 13 / 12 longer than its depth.
TEST(PileDepth, NodeHeightsByHand) {
  const struct {
    const char* what;
    std::vector<double> z;
    std::vector<double> expected;
  } cases[] = {
      {"heads at the ground", pile_node_heights(5, 100.0, 0.0, {0.0, 0.0}), {0.0, 25.0, 50.0, 75.0, 100.0}},
      {"an embedded cap", pile_node_heights(5, 100.0, -30.0, {0.0, 0.0}), {0.0, 25.0, 50.0, 75.0, 100.0}},
      {"heads 20 above the ground", pile_node_heights(5, 100.0, 20.0, {0.0, 0.0}),
       {0.0, 20.0, 20.0 + 80.0 / 3.0, 20.0 + 160.0 / 3.0, 100.0}},
      // The free part along the axis 20 x 13 / 12; the rest, 100 - 65 / 3,
      // in three steps, each 12 / 13 of its length deep.
      {"heads 20 up, 5 per 12 in X", pile_node_heights(5, 100.0, 20.0, {5.0, 0.0}),
       {0.0, 20.0, 20.0 + (100.0 - 65.0 / 3.0) * 4.0 / 13.0, 20.0 + (100.0 - 65.0 / 3.0) * 8.0 / 13.0,
        20.0 + (100.0 - 65.0 / 3.0) * 12.0 / 13.0}},
      {"N= 2 taken as 3", pile_node_heights(2, 100.0, 0.0, {0.0, 0.0}), {0.0, 50.0, 100.0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(c.z.size(), c.expected.size());
    for (std::size_t k = 0; k < c.z.size(); ++k) EXPECT_NEAR(c.z[k], c.expected[k], 1e-12 * 100.0) << k;
  }
}

// Each soil node below the ground must lie in a layer, the tip on the last
// bottom within 1e-9 of the pile's depth; the run names the first node
// below it and the bottom.
TEST(PileDepth, TheFirstNodeBelowTheLayersStops) {
  const std::vector<double> z{0.0, 25.0, 50.0, 75.0, 100.0};
  const struct {
    const char* what;
    double free_height;
    std::vector<double> thicknesses;
    const char* stop;  // nullptr: none
  } cases[] = {
      {"the tip on the bottom", 0.0, {60.0, 40.0}, nullptr},
      {"the tip 1e-8 past the bottom", 0.0, {60.0, 40.0 - 1.0e-8}, nullptr},
      {"the tip 1e-6 past the bottom", 0.0, {60.0, 40.0 - 1.0e-6}, "Pile node   5 at depth"},
      {"the tip 1 past the bottom", 0.0, {60.0, 39.0},
       " Pile node   5 at depth   100.000     is below the bottom of layer   2 at depth   99.0000    "},
      // Heads 20 up: node 2 is the first in soil, at the ground.
      {"heads 20 up, the tip 80 deep", 20.0, {80.0}, nullptr},
      {"heads 20 up, one layer 50 deep", 20.0, {50.0}, "Pile node   4 at depth   55.0000     is below"},
      // An embedded cap 30 deep: the head is the first soil node, at the
      // cap's depth; node 2 stands 55 deep.
      {"a cap 30 deep, a layer 40 deep", -30.0, {40.0}, "Pile node   2 at depth   55.0000"},
      {"a cap 30 deep, layers 130 deep", -30.0, {100.0, 30.0}, nullptr},
      {"a depth not a number", std::nan(""), {1000.0}, "Pile node   2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto stop = layers_depth_stop(z, c.free_height, c.thicknesses);
    if (c.stop == nullptr) {
      EXPECT_FALSE(stop) << stop->lines()[1];
      continue;
    }
    ASSERT_TRUE(stop);
    ASSERT_EQ(stop->lines().size(), 2u);
    EXPECT_EQ(stop->lines()[0], " *** ERROR - LAYERS NOT DEEP ENOUGH FOR PILES");
    EXPECT_NE(stop->lines()[1].find(c.stop), std::string::npos) << stop->lines()[1];
  }
}

TEST(WallDomains, EachWallValueAtBothSidesOfItsLimits) {
  const struct {
    const char* what;
    void (*change)(WallValues&);
    const char* stop;
  } cases[] = {
      {"slope -89.99", [](WallValues& w) { w.slope = -89.99; }, nullptr},
      {"slope -90", [](WallValues& w) { w.slope = -90.0; }, "GROUND SLOPE S= OF THE RETAINING WALL"},
      {"slope 89.99", [](WallValues& w) { w.slope = 89.99; }, nullptr},
      {"slope 390", [](WallValues& w) { w.slope = 390.0; }, "GROUND SLOPE S="},
      {"slope 999.99", [](WallValues& w) { w.slope = 999.99; }, "GROUND SLOPE S="},
      {"water 0", [](WallValues& w) { w.water_weight = 0.0; }, nullptr},
      {"water -1", [](WallValues& w) { w.water_weight = -3.6e-5; }, "UNIT WEIGHT OF WATER G="},
      {"uniform 0", [](WallValues& w) { w.surcharge = 1; }, nullptr},
      {"uniform -1",
       [](WallValues& w) {
         w.surcharge = 1;
         w.q[0] = -1.0;
       },
       "SURCHARGE Q= (ITS SIZE, VALUE 1)"},
      {"negative q without a surcharge", [](WallValues& w) { w.q[0] = -1.0; }, nullptr},
      {"line load behind the wall's face",
       [](WallValues& w) {
         w.surcharge = 2;
         w.q = {5.0, -1.0, 0.0};
       },
       "ITS DISTANCE FROM THE WALL"},
      {"strip of width -1",
       [](WallValues& w) {
         w.surcharge = 3;
         w.q = {5.0, 10.0, -1.0};
       },
       "THE STRIP'S WIDTH"},
      {"strip at the wall, width 0",
       [](WallValues& w) {
         w.surcharge = 3;
         w.q = {5.0, 0.0, 0.0};
       },
       nullptr},
      {"cohesion -0.001", [](WallValues& w) { w.layers[0].cohesion = -0.001; }, "COHESION (P= VALUE 1) OF SOIL LAYER  1"},
      {"phi 0", [](WallValues& w) { w.layers[0].phi = 0.0; }, nullptr},
      {"phi 89.9", [](WallValues& w) { w.layers[0].phi = 89.9; }, nullptr},
      {"phi 90", [](WallValues& w) { w.layers[0].phi = 90.0; }, "FRICTION ANGLE (P= VALUE 2)"},
      {"phi -1", [](WallValues& w) { w.layers[0].phi = -1.0; }, "FRICTION ANGLE (P= VALUE 2)"},
      {"delta -20", [](WallValues& w) { w.layers[0].delta = -20.0; }, nullptr},
      {"delta 90", [](WallValues& w) { w.layers[0].delta = 90.0; }, "WALL FRICTION ANGLE"},
      {"gamma -1e-5", [](WallValues& w) { w.layers[0].gamma = -1e-5; }, "UNIT WEIGHT (G= VALUE 1)"},
      {"gamma sat -1e-5", [](WallValues& w) { w.layers[0].gamma_sat = -1e-5; }, "SATURATED UNIT WEIGHT (G= VALUE 2)"},
      // Under water the buoyant weight gamma_sat - G must not be below 0.
      {"saturated weight equal to the water's",
       [](WallValues& w) {
         w.water_height = 120.0;
         w.water_weight = 7.23e-5;
       },
       nullptr},
      {"saturated weight below the water's",
       [](WallValues& w) {
         w.water_height = 120.0;
         w.water_weight = 7.24e-5;
       },
       "SATURATED UNIT WEIGHT (G= VALUE 2) OF SOIL LAYER  1 BEHIND RETAINING WALL =  0.723000E-04"},
      {"saturated weight 0 with no water over the layer",
       [](WallValues& w) {
         w.water_height = 0.0;
         w.water_weight = 3.6e-5;
         w.layers[0].gamma_sat = 0.0;
       },
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WallValues w = one_layer_wall();
    c.change(w);
    const auto stop = wall_values_stop(w, UnitsOption::kips_inches);
    ASSERT_EQ(stop.has_value(), c.stop != nullptr);
    if (stop) {
      EXPECT_NE(first_line(*stop).find(c.stop), std::string::npos) << first_line(*stop);
    }
  }
}

// A table typed on a layer's foot, which the thicknesses summed reach a few
// units of the last digit above or below, leaves that layer dry in every
// units option: a saturated weight below the water's is refused only for a
// layer the table stands above (a hundredth of a layer higher).
TEST(WallDomains, TableOnALayersFootLeavesItDryInEveryUnitsOption) {
  const struct {
    const char* what;
    double t, foot;  // typed: thickness, 2 t
    UnitsOption units;
  } walls[] = {
      {"12 in", 12.0, 24.0, UnitsOption::kips_inches},
      {"1 ft", 1.0, 2.0, UnitsOption::english_mixed},
      {"0.3048 m", 0.3048, 0.6096, UnitsOption::metric_m_kn},
      {"304.8 mm", 304.8, 609.6, UnitsOption::metric_mm_kn},
      {"1.1 m", 1.1, 2.2, UnitsOption::metric_m_kn},
      {"0.1 m", 0.1, 0.2, UnitsOption::metric_m_kn},
  };
  for (const auto& w : walls) {
    for (const double above : {0.0, 0.01}) {
      SCOPED_TRACE(::testing::Message() << w.what << ", table " << above << " t above the third layer's foot");
      WallValues v;
      v.water_height = w.foot + above * w.t;
      // Weights below every option's ceiling.
      v.water_weight = 1.0e-8;
      for (int k = 0; k < 3; ++k) v.layers.push_back({w.t, 0.0, 30.0, 0.0, 1.5e-8, k < 2 ? 2.0e-8 : 0.5e-8});
      EXPECT_EQ(wall_values_stop(v, w.units).has_value(), above > 0.0);
    }
  }
}

// L= counts the layer lines the run reads: 1 to 60.
TEST(WallDomains, LayerCountFromOneToSixty) {
  for (const int layers : {1, 2, 60}) EXPECT_FALSE(wall_layer_count_stop(layers)) << layers;
  const struct {
    int layers;
    const char* words;
  } cases[] = {
      {0, "NUMBER OF SOIL LAYERS BEHIND RETAINING WALL MUST BE 1 TO 60"},
      {-1, " NUMBER GIVEN =    -1"},
      {61, " NUMBER GIVEN =    61"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layers);
    const auto stop = wall_layer_count_stop(c.layers);
    ASSERT_TRUE(stop);
    std::string text;
    for (const std::string& l : stop->lines()) text += l + "\n";
    EXPECT_NE(text.find(c.words), std::string::npos) << text;
  }
}

// The wall's control codes, back angle and layers, each at both sides of its
// limits, in the run's words.
TEST(WallDomains, CodesBackAngleAndLayersAtBothSidesOfTheirLimits) {
  const struct {
    const char* what;
    std::optional<Message> stop;
    const char* words;  // nullptr: taken
  } cases[] = {
      {"O=1", wall_pressure_option_stop(1), nullptr},
      {"O=2", wall_pressure_option_stop(2), nullptr},
      {"O=0", wall_pressure_option_stop(0), "SOIL PRESSURE CONTROL (O=) OF THE RETAINING WALL MUST BE 1 OR 2\n VALUE GIVEN =     0"},
      {"O=3", wall_pressure_option_stop(3), " VALUE GIVEN =     3"},
      {"S=0", wall_surcharge_option_stop(0), nullptr},
      {"S=3", wall_surcharge_option_stop(3), nullptr},
      {"S=-1", wall_surcharge_option_stop(-1), "SURCHARGE CONTROL (S=) OF THE RETAINING WALL MUST BE 0 TO 3\n VALUE GIVEN =    -1"},
      {"S=4", wall_surcharge_option_stop(4), " VALUE GIVEN =     4"},
      {"A=0.1", wall_back_angle_stop(true, 0.1, false), nullptr},
      {"A=179.9", wall_back_angle_stop(true, 179.9, false), nullptr},
      {"A=0", wall_back_angle_stop(true, 0.0, true), "must be greater than 0 and less than 180\n A= given =   0.00000"},
      {"A=180", wall_back_angle_stop(true, 180.0, true), " A= given =   180.000"},
      {"A= not a number", wall_back_angle_stop(true, std::nan(""), true), " A= given ="},
      {"no A= where the angle acts on nothing", wall_back_angle_stop(false, 0.0, true), nullptr},
      {"no A= where the angle acts", wall_back_angle_stop(false, 0.0, false), "gives no A=, the back of the wall"},
      {"layer 1 T=1e-6", wall_layer_thickness_stop(1, 1.0e-6), nullptr},
      {"layer 2 T=0", wall_layer_thickness_stop(2, 0.0),
       "THICKNESS OF SOIL LAYER  2 BEHIND RETAINING WALL MUST BE GREATER THAN 0.0\n THICKNESS GIVEN =   0.000"},
      {"layer 1 T=-6 (half a foot in inches)", wall_layer_thickness_stop(1, -6.0), " THICKNESS GIVEN =  -6.000"},
      {"layer 1 T not a number", wall_layer_thickness_stop(1, std::nan("")), "THICKNESS OF SOIL LAYER  1"},
      {"layer 1 of 1000 sublayers", wall_sublayers_stop(1, 1000), nullptr},
      {"layer 3 of 1001 sublayers", wall_sublayers_stop(3, 1001),
       "NUMBER OF SUBLAYERS (S=) OF SOIL LAYER  3 BEHIND RETAINING WALL\n MUST BE 1 TO 1000\n NUMBER GIVEN =        1001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(c.stop.has_value(), c.words != nullptr);
    if (!c.words) continue;
    std::string text;
    for (const std::string& l : c.stop->lines()) text += l + "\n";
    EXPECT_NE(text.find(c.words), std::string::npos) << text;
  }
}

TEST(WallDomains, HeightAgainstTheLayersSummed) {
  EXPECT_FALSE(wall_height_stop(240.0, 240.0));
  EXPECT_FALSE(wall_height_stop(20.0, 3 * 6.6667));  // layers written to five digits
  const auto stop = wall_height_stop(8.0, 6.0);
  ASSERT_TRUE(stop);
  EXPECT_NE(first_line(*stop).find("HEIGHT H=   8.00000     OF THE RETAINING WALL"), std::string::npos)
      << first_line(*stop);
  EXPECT_NE(first_line(*stop).find("SUMMED,   6.00000"), std::string::npos) << first_line(*stop);
  EXPECT_TRUE(wall_height_stop(6.0, 8.0));
  EXPECT_TRUE(wall_height_stop(20.0, 3 * 6.67));
}

TEST(WallDomains, AtRestSlopeSteeperThanTheTopLayersFrictionIsWarned) {
  WallValues w = one_layer_wall();
  w.slope = 30.0;
  EXPECT_TRUE(wall_values_warnings(w).empty());
  w.slope = -30.0;
  EXPECT_TRUE(wall_values_warnings(w).empty());
  w.slope = 31.0;
  ASSERT_EQ(wall_values_warnings(w).size(), 1u);
  EXPECT_NE(first_line(wall_values_warnings(w)[0]).find("GROUND SLOPE S=   31.00"), std::string::npos);
  w.option = 2;  // Coulomb's radicand sin(phi - S) refuses it with its own stop
  EXPECT_TRUE(wall_values_warnings(w).empty());
}

}  // namespace
}  // namespace zandor::deck

namespace zandor::deck {
namespace {

// The ceilings of the dimensional values in each units option, from their
// physical statement (500 kN/m3, 400 and 4000 MPa, 400 and 1000 GPa,
// 1000 kip/in3) and the units' definitions (1 kip = 4.448222 kN, 1 in =
// 25.4 mm, 1 ksi = 6.894757 MPa): a value 0.1 per cent inside runs, one
// 0.1 per cent outside stops with the ceiling in the option's units.
constexpr UnitsOption kOptions[4] = {UnitsOption::kips_inches, UnitsOption::metric_m_kn, UnitsOption::metric_mm_kn,
                                     UnitsOption::english_mixed};
constexpr double kci_per_kn_m3 = 0.0254 * 0.0254 * 0.0254 / 4.448222;  // 1 kN/m3 in kip/in3
constexpr double ksi_per_mpa = 1.0 / 6.894757;

struct Ceiling {
  const char* what;
  int column;
  LayerModels models;
  std::array<double, 4> in_units;  // by units option 0..3
};

TEST(SoilDomains, EachDimensionalLayerValueHasACeilingInEveryUnitsOption) {
  const LayerModels sand{1, 2, 1}, clay{3, 3, 1}, stiff{5, 3, 1}, driven{1, 1, 1}, rock{1, 4, 1};
  const Ceiling cases[] = {
      {"k", 2, sand, {1000.0, 1000.0 / kci_per_kn_m3, 1000.0 / kci_per_kn_m3 * 1e-9, 1.0e6}},
      {"gamma", 3, sand, {500.0 * kci_per_kn_m3, 500.0, 500.0e-9, 500.0 * kci_per_kn_m3 * 1728000.0}},
      {"Cu", 4, clay, {400.0 * ksi_per_mpa, 400.0e3, 0.4, 400.0 * ksi_per_mpa * 144000.0}},
      {"e50", 5, clay, {1.0, 1.0, 1.0, 1.0}},
      {"e100", 6, clay, {1.0, 1.0, 1.0, 1.0}},
      {"ca", 6, stiff, {400.0 * ksi_per_mpa, 400.0e3, 0.4, 400.0 * ksi_per_mpa * 144000.0}},
      {"G", 7, driven, {4.0e5 * ksi_per_mpa, 4.0e8, 400.0, 4.0e5 * ksi_per_mpa}},
      {"tau max", 9, driven, {400.0 * ksi_per_mpa, 400.0e3, 0.4, 400.0 * ksi_per_mpa * 144000.0}},
      {"qu", 15, rock, {4000.0 * ksi_per_mpa, 4000.0e3, 4.0, 4000.0 * ksi_per_mpa * 144000.0}},
      {"Em", 17, rock, {1.0e6 * ksi_per_mpa, 1.0e9, 1000.0, 1.0e6 * ksi_per_mpa}},
      {"qt", 19, rock, {4000.0 * ksi_per_mpa, 4000.0e3, 4.0, 4000.0 * ksi_per_mpa * 144000.0}},
  };
  for (const Ceiling& c : cases) {
    for (int u = 0; u < 4; ++u) {
      SCOPED_TRACE(std::string(c.what) + " in units option " + std::to_string(u));
      const double ceiling = c.in_units[static_cast<std::size_t>(u)];
      for (const bool bottom : {false, true}) {
        if (bottom && c.column > 9) continue;
        EXPECT_FALSE(soil_value_stop(2, c.column, ceiling * 0.999, c.models, bottom, 0.01, kOptions[u]));
        const auto stop = soil_value_stop(2, c.column, ceiling * 1.001, c.models, bottom, 0.01, kOptions[u]);
        ASSERT_TRUE(stop);
        EXPECT_NE(first_line(*stop).find("Soil layer   2: "), std::string::npos) << first_line(*stop);
        const std::string& last = stop->lines().back();
        ASSERT_NE(last.find(" It must not be above "), std::string::npos) << last;
        EXPECT_NEAR(std::stod(last.substr(last.rfind(' '))), ceiling, 1e-5 * ceiling) << last;
        // A huge value, of either sign where the domain allows it, stops.
        EXPECT_TRUE(soil_value_stop(2, c.column, 1.0e30, c.models, bottom, 0.01, kOptions[u]));
      }
    }
  }
  // The driven pile's Poisson's ratio keeps its domain; under another axial
  // model it is read for nothing and any finite value passes (its echo
  // prints in exponent form where it is wide); the IGM values are not read
  // under another model.
  EXPECT_TRUE(soil_value_stop(1, 8, 0.6, {1, 1, 1}, false, 0.0, UnitsOption::kips_inches));
  for (const double nu : {-999.0, -1000.0, 1.0e30, -1.0e30})
    EXPECT_FALSE(soil_value_stop(1, 8, nu, {1, 2, 1}, false, 0.0, UnitsOption::kips_inches)) << nu;
  EXPECT_TRUE(soil_value_stop(1, 8, std::numeric_limits<double>::quiet_NaN(), {1, 2, 1}, false, 0.0,
                              UnitsOption::kips_inches));
  EXPECT_FALSE(soil_value_stop(1, 15, 1.0e30, {1, 2, 1}, false, 0.0, UnitsOption::kips_inches));
}

TEST(SoilDomains, TipCurveAndCountCeilingsInEveryUnitsOption) {
  const double kn_per_kip = 4.448222;
  for (int u = 0; u < 4; ++u) {
    SCOPED_TRACE("units option " + std::to_string(u));
    const UnitsOption o = kOptions[u];
    const double strength = std::array<double, 4>{400.0 * ksi_per_mpa, 400.0e3, 0.4, 400.0 * ksi_per_mpa * 144000.0}[u];
    const double shear = std::array<double, 4>{4.0e5 * ksi_per_mpa, 4.0e8, 400.0, 4.0e5 * ksi_per_mpa}[u];
    const double modulus = std::array<double, 4>{1.0e6 * ksi_per_mpa, 1.0e9, 1000.0, 1.0e6 * ksi_per_mpa}[u];
    const struct {
      int model;
      double ceiling;
    } tips[] = {{1, shear}, {2, 999.9}, {3, strength}, {4, modulus}};
    for (const auto& t : tips) {
      EXPECT_FALSE(tip_value_stop(1, t.ceiling * 0.999, t.model, o)) << t.model;
      const auto stop = tip_value_stop(1, t.ceiling * 1.001, t.model, o);
      ASSERT_TRUE(stop) << t.model;
      EXPECT_NE(stop->lines().back().find(" It must not be above "), std::string::npos);
    }
    // Curves: displacements 10^4 in (longer than any pile), p 10^6 kip/in
    // (twice 5.2 qu b of 4000 MPa on 4 m: 83.2 GN/m, 475,000 kip/in), t and
    // T 1000 ksi; rotations 1000 rad in every option.
    const double length = std::array<double, 4>{1.0e4, 1.0e4 * 0.0254, 1.0e4 * 25.4, 1.0e4 / 12.0}[u];
    const double p = std::array<double, 4>{1.0e6, 1.0e6 * kn_per_kip / 0.0254, 1.0e6 * kn_per_kip / 25.4, 1.0e9}[u];
    const double t = std::array<double, 4>{1000.0, 1000.0 / ksi_per_mpa * 1e3, 1000.0 / ksi_per_mpa * 1e-3,
                                           1000.0 * 144000.0}[u];
    const std::array<double, 4> per_kn_m = {1.0 / 175.1268, 1.0, 1e-3, 1000.0 / 175.1268};
    EXPECT_GT(p, 2.0 * 5.2 * 4000.0e3 * 4.0 * per_kn_m[u]);
    const struct {
      int kind;
      double x, y;
    } curves[] = {{0, length, p}, {1, length, t}, {2, 1000.0, t}};
    for (const auto& c : curves) {
      SCOPED_TRACE("curve kind " + std::to_string(c.kind));
      const std::array<double, 3> x_in = {0.1 * c.x, c.x * 0.999, 0.0}, y_in = {0.1 * c.y, c.y * 0.999, 0.0};
      EXPECT_FALSE(soil_curve_stop(1, c.kind, false, x_in, y_in, o));
      const std::array<double, 3> x_far = {0.1 * c.x, c.x * 1.001, 0.0}, y_big = {0.1 * c.y, c.y * 1.001, 0.0};
      EXPECT_TRUE(soil_curve_stop(1, c.kind, false, x_far, y_in, o));
      const auto stop = soil_curve_stop(1, c.kind, true, x_in, y_big, o);
      ASSERT_TRUE(stop);
      EXPECT_NE(first_line(*stop).find("point  2 of its"), std::string::npos) << first_line(*stop);
    }
    // The q-z curve: a tip force of 10^7 kip.
    const double force = std::array<double, 4>{1.0e7, 1.0e7 * kn_per_kip, 1.0e7 * kn_per_kip, 1.0e7}[u];
    const std::array<double, 3> z = {0.1 * length, 0.5 * length, 0.0};
    EXPECT_FALSE(tip_curve_stop(z, std::array<double, 3>{1.0, force * 0.999, 0.0}, o));
    EXPECT_TRUE(tip_curve_stop(z, std::array<double, 3>{1.0, force * 1.001, 0.0}, o));
  }
  EXPECT_FALSE(spt_count_stop(1, 999.9));
  EXPECT_TRUE(spt_count_stop(1, 1000.0));
  EXPECT_FALSE(spt_count_stop(1, 100.0));  // refusal blows
}

TEST(WallDomains, WeightsCohesionAndSurchargeHaveCeilingsInEveryUnitsOption) {
  for (int u = 0; u < 4; ++u) {
    SCOPED_TRACE("units option " + std::to_string(u));
    const UnitsOption o = kOptions[u];
    const double weight = std::array<double, 4>{500.0 * kci_per_kn_m3, 500.0, 500.0e-9, 500.0 * kci_per_kn_m3 * 1728000.0}[u];
    const double strength = std::array<double, 4>{400.0 * ksi_per_mpa, 400.0e3, 0.4, 400.0 * ksi_per_mpa * 144000.0}[u];
    const double line = std::array<double, 4>{999.999, 999.999 * 4.448222 / 0.0254, 999.999 * 4.448222 / 25.4,
                                              999.999 * 12000.0}[u];
    const struct {
      const char* what;
      double ceiling;
      void (*set)(WallValues&, double);
      const char* stop;
    } cases[] = {
        {"gamma", weight, [](WallValues& w, double v) { w.layers[0].gamma = v; }, "UNIT WEIGHT (G= VALUE 1)"},
        {"gamma sat", weight, [](WallValues& w, double v) { w.layers[0].gamma_sat = v; }, "SATURATED UNIT WEIGHT"},
        {"water", weight,
         [](WallValues& w, double v) {
           w.water_weight = v;
           w.layers[0].gamma_sat = v;
         },
         "UNIT WEIGHT OF WATER G="},
        {"cohesion", strength, [](WallValues& w, double v) { w.layers[0].cohesion = v; }, "COHESION (P= VALUE 1)"},
        {"uniform surcharge", strength,
         [](WallValues& w, double v) {
           w.surcharge = 1;
           w.q[0] = v;
         },
         "SURCHARGE Q= (ITS SIZE"},
        {"strip", strength,
         [](WallValues& w, double v) {
           w.surcharge = 3;
           w.q = {v, 1.0, 1.0};
         },
         "SURCHARGE Q= (ITS SIZE"},
        {"line load", line,
         [](WallValues& w, double v) {
           w.surcharge = 2;
           w.q = {v, 1.0, 0.0};
         },
         "SURCHARGE Q= (ITS SIZE"},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      WallValues w = one_layer_wall();
      w.water_height = 0.0;
      w.layers[0].gamma = w.layers[0].gamma_sat = 0.5 * weight;
      c.set(w, c.ceiling * 0.999);
      EXPECT_FALSE(wall_values_stop(w, o));
      c.set(w, c.ceiling * 1.001);
      const auto stop = wall_values_stop(w, o);
      ASSERT_TRUE(stop);
      EXPECT_NE(first_line(*stop).find(c.stop), std::string::npos) << first_line(*stop);
      std::string all;
      for (const std::string& l : stop->lines()) all += l + "\n";
      EXPECT_NE(all.find("MUST BE AT MOST "), std::string::npos) << all;
    }
  }
}

}  // namespace
}  // namespace zandor::deck
