#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "zandor/common/testing/reader_testing.h"
#include "zandor/common/testing/report_testing.h"
#include "zandor/common/diagnostics.h"
#include "zandor/deck/soil_deck_reader.h"
#include "zandor/deck/testing/held_reader.h"
#include "zandor/soil/cap_soil.h"
#include "zandor/soil/node_soil.h"
#include "zandor/soil/soil_input.h"
#include "zandor/soil/user_curves.h"

namespace zandor::soil {
namespace {

using model::UnitsOption;

// `units`: the option the text's values are given in (the fixtures here are
// metric, kN and metres).
SoilSection read(const std::string& text, int layers, int spt = 0, double z = 0.0,
                 UnitsOption units = UnitsOption::metric_m_kn) {
  deck::HeldReader r(text);
  CapturedIo io;
  return soil_layers_from_deck(deck::read_soil_body(r.reader, r.echo, layers, spt), io.sink, layers, spt, z, units);
}

// Soft clay 6 m over sand 14 m (kN, m), the sand's water table at depth 8.
const char* two_layers =
    "0 0 17 10 0.02 0 0 0 0 6 4 2 1\n"
    "0 0 19 20 0.01 0 0 0 0\n"
    "30 20000 19 0 0 0 0 0 0 14 1 2 1 B=-8\n"
    "30 20000 19 0 0 0 0 0 0\n"
    "100 0 0 2\n";

std::vector<double> node_depths(int n, double step, double first = 0.0) {
  std::vector<double> z;
  for (int j = 0; j < n; ++j) z.push_back(first + j * step);
  return z;
}

TEST(SoilProfile, TwoLayersNodeTableEqualsHandInterpolation) {
  const auto s = read(two_layers, 2);
  ASSERT_EQ(s.table.layers.size(), 2u);
  const auto& l = s.table.layers;
  EXPECT_EQ(l[0].lateral, LateralSoilModel::soft_clay_below_water);
  EXPECT_EQ(l[1].lateral, LateralSoilModel::sand_oneill);
  EXPECT_EQ(l[0].top_elevation, 0.0);
  EXPECT_EQ(l[0].bottom_elevation, -6.0);
  EXPECT_EQ(l[1].top_elevation, -6.0);
  EXPECT_EQ(l[1].bottom_elevation, -20.0);
  EXPECT_EQ(l[0].water_b, -6.0);  // B= absent: the layer bottom
  EXPECT_EQ(l[1].water_b, -8.0);
  EXPECT_EQ(l[1].water_t, -8.0);  // T= absent: B=
  EXPECT_EQ(s.table.tip.model, TipSoilModel::drilled_shaft_sand);

  CapturedIo io;
  const auto z = node_depths(11, 2.0);
  const double gw = 9.81;
  const auto t = build_node_soil_table(s.table, {z, 0.0, gw, false}, io.sink);
  ASSERT_EQ(t.nodes.size(), 11u);
  for (int j = 0; j < 11; ++j) {
    SCOPED_TRACE(j);
    const double d = 2.0 * j;
    const auto& n = t.nodes[static_cast<std::size_t>(j)];
    EXPECT_TRUE(n.in_soil);
    if (d <= 6.0) {  // clay, the interface node in the upper layer
      EXPECT_EQ(n.lateral, LateralSoilModel::soft_clay_below_water);
      EXPECT_NEAR(n.values[LayerValue::gamma], 17.0 + 2.0 * d / 6.0, 1e-12);
      EXPECT_NEAR(n.values[LayerValue::cu], 10.0 + 10.0 * d / 6.0, 1e-12);
      EXPECT_NEAR(n.values[LayerValue::e50], 0.02 - 0.01 * d / 6.0, 1e-15);
      EXPECT_NEAR(n.stress, 17.0 * d, 1e-12);  // the layer's top unit weight
      EXPECT_EQ(n.water, 0.0);
    } else {
      EXPECT_EQ(n.lateral, LateralSoilModel::sand_oneill);
      EXPECT_EQ(n.values[LayerValue::phi], 30.0);
      EXPECT_EQ(n.values[LayerValue::k_modulus], 20000.0);
      const double pore = d > 8.0 ? gw * (d - 8.0) : 0.0;
      EXPECT_NEAR(n.stress, 17.0 * 6.0 + 19.0 * (d - 6.0) - pore, 1e-12);
      EXPECT_EQ(n.water, d > 8.0 ? gw : 0.0);
    }
    EXPECT_EQ(n.axial, AxialSoilModel::drilled_shaft_sand);
    EXPECT_EQ(n.torsional, TorsionalSoilModel::hyperbolic);
    EXPECT_EQ(n.py_flags, 0);
  }
}

// The interface node's depth summed from element lengths lands a hair past
// the interface (as 10 x 609.6 mm does): it still lies on the upper layer's
// water level (B= absent, the layer bottom), not below it, so it keeps the
// total unit weight that the node exactly on it has.
TEST(SoilProfile, InterfaceNodeRoundedPastTheUpperLayersWaterLevelIsNotBelowIt) {
  const auto s = read(two_layers, 2);
  CapturedIo io;
  for (const double d : {6.0, std::nextafter(6.0, 7.0), std::nextafter(std::nextafter(6.0, 7.0), 7.0)}) {
    SCOPED_TRACE(d);
    const std::vector<double> z{0.0, 2.0, 4.0, d, 8.0, 10.0};
    const auto t = build_node_soil_table(s.table, {z, 0.0, 9.81, false}, io.sink);
    EXPECT_EQ(t.nodes[3].lateral, LateralSoilModel::soft_clay_below_water);
    EXPECT_EQ(t.nodes[3].water, 0.0);
    EXPECT_EQ(t.nodes[4].water, 0.0);  // the sand's level lies at depth 8
    EXPECT_EQ(t.nodes[5].water, 9.81);
  }
}

// Layers of 0.1, 0.2 and 9.7 m (20 kN/m3): the third's top sums to
// 0.30000000000000004, above the levels typed at -0.3. A T= level on that top
// lies in the layer (the pore pressure grows from the top: at depth 1 the
// effective stress is 20 - 9.81 x 0.7); a level above the top would vary
// from the B= level at the top (the ground here) to it at the bottom, a
// jump the published method makes. Off the tie both ways as before.
TEST(SoilProfile, ATLevelOnItsLayersTopLiesInTheLayer) {
  struct Case {
    const char* what;
    const char* t;
    double stress;  // at depth 1
  };
  const double gw = 9.81;
  const Case cases[] = {
      {"on the top", "-0.3", 20.0 - gw * 0.7},
      {"a micrometre below the top", "-0.300001", 20.0 - gw * (1.0 - 0.300001)},
      // zwe = 0.2999 x (1 - 0.3) / 9.7 below the ground.
      {"0.1 mm above the top", "-0.2999", 20.0 - gw * (1.0 - 0.2999 * 0.7 / 9.7)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string v = "30 20000 20 0 0 0 0 0 0";
    const std::string text = v + " 0.1 1 2 1\n" + v + "\n" + v + " 0.2 1 2 1\n" + v + "\n" + v +
                             " 9.7 1 2 1 B=0 T=" + c.t + "\n" + v + "\n100 0 0 2\n";
    const auto s = read(text, 3);
    CapturedIo io;
    const auto t = build_node_soil_table(s.table, {node_depths(11, 1.0), 0.0, gw, false}, io.sink);
    EXPECT_NEAR(t.nodes[1].stress, c.stress, 1e-9);
  }
}

// A cap base 0.3 m deep on the bottom of the layer holding it, whose water
// table B= is that bottom: 0.1 + 0.2 sums to 0.30000000000000004, below the
// -0.3 typed. The table on the layer's own bottom leaves it dry (no water in
// the layer below): the N-gamma weight is the full 19, and the overburden
// 19 x 0.3. A table 1 mm higher makes the layer wet (the weight less the
// water's, the table under the base by 0.001 of the base's 8 m).
TEST(SoilProfile, ACapBaseLayersTableOnItsOwnBottomLeavesItDry) {
  struct Case {
    const char* what;
    const char* b;
    double gamma;
    double wet;  // depth of water above the base
  };
  const double gw = 9.81, d = 0.3, w = 8.0;
  const Case cases[] = {
      {"the table on the bottom", "-0.3", 19.0, 0.0},
      {"the table 1 mm below the bottom", "-0.301", 19.0, 0.0},
      {"the table 1 mm above the bottom", "-0.299", 19.0 - gw, 0.001},
  };
  const double pi = std::numbers::pi, phi = pi / 6.0;
  const double nq = std::exp(pi * std::tan(phi)) * 3.0, ng = (nq - 1.0) * std::tan(1.4 * phi);
  const double sq = 1.3, dq = 1.0 + 0.1 * std::sqrt(3.0) * d / w;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string v = "30 20000 19 0 0 0 0 0 0";
    const std::string text = v + " 0.1 1 2 1\n" + v + "\n" + v + " 0.2 1 2 1 B=" + c.b + "\n" + v + "\n" + v +
                             " 19.7 1 2 1\n" + v + "\n100 0 0 2\n";
    const auto s = read(text, 3);
    CapturedIo io;
    const auto t = build_node_soil_table(s.table, {node_depths(11, 1.9), -d, gw, true}, io.sink);
    ASSERT_TRUE(t.cap);
    const double qult = (19.0 * d - gw * c.wet) * nq * sq * dq + 0.5 * w * c.gamma * ng * sq * dq;
    EXPECT_NEAR(cap_bearing_capacity(*t.cap, w, w, d, 39.37).qult, qult, 1.0E-9 * qult);
  }
}

// An embedded cap 3 deep over a group: the soil under its base is the clay at
// mid-layer; the head node still takes the surface values but the overburden
// of its depth, the nodes below their own depths.
TEST(SoilProfile, EmbeddedCapOfAGroup) {
  const auto s = read(two_layers, 2);
  CapturedIo io;
  const auto z = node_depths(6, 3.0);  // depths 3, 6, ..., 18
  const auto t = build_node_soil_table(s.table, {z, -3.0, 9.81, true}, io.sink);
  ASSERT_TRUE(t.cap);
  EXPECT_DOUBLE_EQ(t.cap->values[LayerValue::gamma], 18.0);
  EXPECT_DOUBLE_EQ(t.cap->values[LayerValue::cu], 15.0);
  EXPECT_DOUBLE_EQ(t.cap->stress, 17.0 * 3.0);
  EXPECT_EQ(t.cap->lateral, LateralSoilModel::soft_clay_below_water);
  EXPECT_EQ(t.nodes[0].values[LayerValue::cu], 10.0);
  EXPECT_DOUBLE_EQ(t.nodes[0].stress, 17.0 * 3.0);
  EXPECT_DOUBLE_EQ(t.nodes[1].values[LayerValue::cu], 20.0);  // depth 6, the clay's bottom
  EXPECT_DOUBLE_EQ(t.nodes[1].stress, 17.0 * 6.0);
  // A single pile row has no cap soil.
  EXPECT_FALSE(build_node_soil_table(s.table, {z, -3.0, 9.81, false}, io.sink).cap);
}

// The faces of a cap embedded D = 2 m in a 6 m layer (unit weight 19,
// kN and m) take their p-y curve at D/2 = 1 m on the vertical effective
// stress there, and the head node (at the cap's base) has the stress of its
// depth, wherever the water table lies. Hand values: s'(x) = 19 x - 9.81
// (x - t) below a table at depth t >= 0; O'Neill and Murchison's sand
// (phi 30, k 20000), pu = min(g z ((Kp - Ka) b + Kp z tan phi tan beta),
// g b z (Kp^3 + 2 K0 Kp^2 tan phi + tan phi - Ka)) with g z = s', K0 = 1 -
// sin phi, p = A pu tanh(k z y / (A pu)), A = 3 - 0.8 z / b; Matlock's soft
// clay (c 20, e50 0.02), pu = min(3 + s'/c + 0.5 z / b, 9) c b, p = 0.5 pu
// (y / y50)^(1/3), y50 = 2.5 e50 b. Face width b = 8 m, y = 0.01 m.
TEST(SoilProfile, EmbeddedCapFacesAndHeadNodeTakeTheEffectiveStressOfTheirDepths) {
  struct Case {
    const char* what;
    const char* water;  // the first layer's B= (and the second's)
    double table;       // depth of the table
  };
  const Case cases[] = {
      {"water standing 1 m above the ground", " B=1", -1.0},
      {"table 0.5 m deep, above the face's depth", " B=-0.5", 0.5},
      {"table 1.5 m deep, between the face's depth and the base", " B=-1.5", 1.5},
      {"table 4 m deep, below the base inside the cap's layer", " B=-4", 4.0},
      {"table 10 m deep, in the layer below", "", 10.0},
  };
  const double gw = 9.81, d = 2.0, b = 8.0, y = 0.01;
  // Water standing on the ground weighs on the soil as much as it raises the
  // pore pressure: the effective stress is that of a table at the ground.
  auto effective = [&](double x, double t) { return 19.0 * x - gw * std::max(0.0, x - std::max(t, 0.0)); };
  for (const bool clay : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(clay ? "soft clay: " : "sand: ") + c.what);
      const std::string values = clay ? "0 0 19 20 0.02 0 0 0 0" : "30 20000 19 0 0 0 0 0 0";
      const std::string model = clay ? " 4 2 1" : " 1 2 1";
      const std::string below = c.table > 6.0 ? " B=-10" : c.water;
      const std::string text = values + " 6" + model + " E=0 -6" + c.water + "\n" + values + "\n" + values +
                               " 14" + model + " E=-6 -20" + below + "\n" + values + "\n100 0 0 2\n";
      const auto s = read(text, 2);
      CapturedIo io;
      const auto z = node_depths(7, 3.0);  // depths 2, 5, ..., 20
      const auto t = build_node_soil_table(s.table, {z, -d, gw, true}, io.sink);
      ASSERT_TRUE(t.cap);
      EXPECT_NEAR(t.nodes[0].stress, effective(d, c.table), 1.0E-9);
      EXPECT_NEAR(t.cap->stress, effective(d, c.table), 1.0E-9);
      // At the ground the head node has no overburden.
      EXPECT_EQ(build_node_soil_table(s.table, {z, 0.0, gw, true}, io.sink).nodes[0].stress, 0.0);

      const double zf = 0.5 * d;
      const double sv = effective(zf, c.table);
      double p = 0.0;
      if (clay) {
        const double pu = std::min(3.0 + sv / 20.0 + 0.5 * zf / b, 9.0) * 20.0 * b;
        p = 0.5 * pu * std::cbrt(y / (2.5 * 0.02 * b));
      } else {
        const double phi = 30.0 * std::numbers::pi / 180.0;
        const double beta = std::numbers::pi / 4.0 + phi / 2.0;
        const double ka = std::pow(std::tan(std::numbers::pi / 4.0 - phi / 2.0), 2.0), kp = 1.0 / ka;
        const double k0 = 1.0 - std::sin(phi), tp = std::tan(phi);
        const double pu = std::min(sv * ((kp - ka) * b + kp * zf * tp * std::tan(beta)),
                                   sv * b * (kp * kp * kp + 2.0 * k0 * kp * kp * tp + tp - ka));
        const double a = 3.0 - 0.8 * zf / b;
        p = a * pu * std::tanh(20000.0 * zf * y / (a * pu));
      }
      CapSoilState state;
      const CapFaceCurve curve{d, 0, 1.0e6, 20.0, 39.37};
      EXPECT_NEAR(eval_py_curve(y, b, *t.cap, curve, state, io.sink), p / b, 1.0E-6 * p / b);
    }
  }
}

// The bearing capacity of the same cap's base (2 m deep, 8 x 8 m, sand of
// phi 30 and unit weight 19 in its 6 m layer): Brinch Hansen's equation with
// Meyerhof's factors (Kp = 3, Nq = e^(pi tan 30) Kp, Ngamma = (Nq - 1)
// tan 42, sq = sgamma = 1.3, dq = dgamma = 1 + 0.1 sqrt 3 x 2/8), q the
// effective stress at the base. The N-gamma term stands for the zone one
// base width B below the base: its unit weight is buoyant (19 - 9.81) with
// the table at or above the base, total (19) with the table B or more below
// it or out of the layer, and linear in the table's depth between.
TEST(SoilProfile, CapBaseBearingTakesTheBuoyantWeightWhereTheWaterReachesBelowTheBase) {
  struct Case {
    const char* what;
    const char* water;  // the cap layer's B=
    double table;       // depth of the table; beyond 100: none in the layer
    double gamma;       // unit weight of the N-gamma term
  };
  const double gw = 9.81, d = 2.0, w = 8.0;
  const Case cases[] = {
      {"water standing 1 m above the ground", " B=1", -1.0, 19.0 - gw},
      {"table 1.5 m deep, above the base", " B=-1.5", 1.5, 19.0 - gw},
      {"table at the base", " B=-2", 2.0, 19.0 - gw},
      {"table 2 m below the base", " B=-4", 4.0, 19.0 - gw * (1.0 - 2.0 / w)},
      {"table 4 m below the base, at the layer's bottom", " B=-5.999", 5.999,
       19.0 - gw * (1.0 - 3.999 / w)},
      {"no water in the cap's layer", "", 1000.0, 19.0},
  };
  const double pi = std::numbers::pi, phi = pi / 6.0;
  const double nq = std::exp(pi * std::tan(phi)) * 3.0, ng = (nq - 1.0) * std::tan(1.4 * phi);
  const double sq = 1.3, dq = 1.0 + 0.1 * std::sqrt(3.0) * d / w;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string values = "30 20000 19 0 0 0 0 0 0";
    const std::string text = values + " 6 1 2 1 E=0 -6" + c.water + "\n" + values + "\n" + values +
                             " 14 1 2 1 E=-6 -20 B=-10\n" + values + "\n100 0 0 2\n";
    const auto s = read(text, 2);
    CapturedIo io;
    const auto t = build_node_soil_table(s.table, {node_depths(7, 3.0), -d, gw, true}, io.sink);
    ASSERT_TRUE(t.cap);
    const double q = 19.0 * d - gw * std::max(0.0, d - std::max(c.table, 0.0));
    const double qult = q * nq * sq * dq + 0.5 * w * c.gamma * ng * sq * dq;
    EXPECT_NEAR(cap_bearing_capacity(*t.cap, w, w, d, 39.37).qult, qult, 1.0E-9 * qult);
  }
}

// The same cap over two sands (19 over 20 kN/m3, the boundary 4 m below the
// base), the water table swept from 1 m above the base to 2 B below it and
// held by whichever layer it lies in: the base layer's own B= down to its
// bottom, then the lower layer's (the base layer dry, its B= at its bottom
// by default). The N-gamma weight is the base layer's 19, less the water's
// 9.81 times 1 - (table depth below the base)/B clamped to 0..1, so it runs
// continuously across the boundary (the table 4 m below the base gives
// 19 - 9.81/2 from either layer), and a lower layer's level above its top
// counts from its top.
TEST(SoilProfile, CapBaseBearingTakesTheWaterTableOfTheLayerBelow) {
  struct Case {
    const char* what;
    const char* upper;  // the base layer's B=
    const char* lower;  // the lower layer's B=
    double table;       // depth of the table below the ground
  };
  const double gw = 9.81, d = 2.0, w = 8.0;
  const Case cases[] = {
      {"1 m above the base, in the base layer", " B=-1", "", 1.0},
      {"at the base", " B=-2", "", 2.0},
      {"3 m below the base, in the base layer", " B=-5", "", 5.0},
      {"just above the base layer's bottom", " B=-5.999999", "", 5.999999},
      {"at the boundary, given by the lower layer", "", " B=-6", 6.0},
      {"at the boundary, given by both", " B=-6", " B=-6", 6.0},
      {"just below the boundary", "", " B=-6.000001", 6.000001},
      {"5 m below the base", "", " B=-7", 7.0},
      {"B below the base", "", " B=-10", 10.0},
      {"2 B below the base", "", " B=-18", 18.0},
      {"the lower layer's level above its top", "", " B=-3", 6.0},
      {"no water", "", "", 1000.0},
  };
  const double pi = std::numbers::pi, phi = pi / 6.0;
  const double nq = std::exp(pi * std::tan(phi)) * 3.0, ng = (nq - 1.0) * std::tan(1.4 * phi);
  const double sq = 1.3, dq = 1.0 + 0.1 * std::sqrt(3.0) * d / w;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string upper = "30 20000 19 0 0 0 0 0 0", lower = "30 20000 20 0 0 0 0 0 0";
    const std::string text = upper + " 6 1 2 1 E=0 -6" + c.upper + "\n" + upper + "\n" + lower +
                             " 14 1 2 1 E=-6 -20" + c.lower + "\n" + lower + "\n100 0 0 2\n";
    const auto s = read(text, 2);
    CapturedIo io;
    const auto t = build_node_soil_table(s.table, {node_depths(7, 3.0), -d, gw, true}, io.sink);
    ASSERT_TRUE(t.cap);
    const double q = 19.0 * d - gw * std::max(0.0, d - c.table);
    const double gamma = 19.0 - gw * (1.0 - std::clamp((c.table - d) / w, 0.0, 1.0));
    const double qult = q * nq * sq * dq + 0.5 * w * gamma * ng * sq * dq;
    EXPECT_NEAR(cap_bearing_capacity(*t.cap, w, w, d, 39.37).qult, qult, 1.0E-9 * qult);
  }
}

// The cap of the report's case in kips and inches: a 108 in square base 48
// in deep in a sand (phi 30, 0.0000723 kip/in3) whose layer ends 52 in below
// the base, over the same sand; water 3.611111e-5 kip/in3. The table swept
// from 18 in above the base to 2 B below it: the base layer's own B= down
// to -99.99, its bottom (-100, dry) with the lower layer's table there, and
// the lower layer's below. Hand values as above: Kp 3, sq 1.3,
// dq = 1 + 0.1 sqrt 3 x 48/108, q = 48 gamma less the water above the base.
TEST(SoilProfile, CapBaseBearingInKipsAndInchesIsContinuousAtTheLayerBoundary) {
  const double gw = static_cast<double>(3.611111E-5f), g = 0.0000723, d = 48.0, w = 108.0;
  const double pi = std::numbers::pi, phi = pi / 6.0;
  const double nq = std::exp(pi * std::tan(phi)) * 3.0, ng = (nq - 1.0) * std::tan(1.4 * phi);
  const double sq = 1.3, dq = 1.0 + 0.1 * std::sqrt(3.0) * d / w;
  const std::string values = "30 0.06 0.0000723 0 0 0 0.5 0.45 0.0069";
  for (const double table : {-30.0, -48.0, -60.0, -80.0, -99.99, -100.0, -100.01, -120.0, -156.0, -200.0, -264.0}) {
    SCOPED_TRACE(::testing::Message() << "table at " << table);
    const std::string upper = table > -100.0 ? " B=" + std::to_string(table) : std::string(" B=-100");
    const std::string lower = " B=" + std::to_string(table);
    const std::string text = values + " 100 1 1 1 E=0 -100" + upper + "\n" + values + "\n" + values +
                             " 620 1 1 1 E=-100 -720" + lower + "\n" + values + "\n100 0 0 2\n";
    const auto s = read(text, 2, 0, 0.0, UnitsOption::kips_inches);
    CapturedIo io;
    const auto t = build_node_soil_table(s.table, {node_depths(21, 30.0), -d, gw, true}, io.sink);
    ASSERT_TRUE(t.cap);
    const double q = g * d - gw * std::max(0.0, d + table);
    const double gamma = g - gw * (1.0 - std::clamp((-table - d) / w, 0.0, 1.0));
    const double qult = q * nq * sq * dq + 0.5 * w * gamma * ng * sq * dq;
    EXPECT_NEAR(cap_bearing_capacity(*t.cap, w, w, d, 1.0).qult, qult, 1.0E-9 * qult);
  }
}

// The equivalent depth of the sand's top: the soft clay above (c = 15 and
// b = 0.5 at mid-layer, vertical effective stress 17 z from its top unit
// weight, no water above depth 8) resists pu = (3 + 17 z / 15 + z) 7.5 up to
// z = 6 / (32/15) and 9 c b = 67.5 below; a column of the sand (phi 30, unit
// weight 19, dry above the water table at depth 8) resists 19 z (2.6667 b +
// 3 z) (the wedge governs to z = 4.96). The correction is the depth ze where
// the sand's integral from the ground reaches the clay's, less the actual
// depth 6.
TEST(SoilProfile, EquivalentDepthCorrectionEqualsHandIntegration) {
  const auto s = read(two_layers, 2);
  CapturedIo io;
  const auto z = node_depths(11, 2.0);
  const auto t = build_node_soil_table(s.table, {z, 0.0, 9.81, false}, io.sink);
  const std::vector<double> widths(11, 0.5);
  const auto r = check_layer_gamma(s.table, t.nodes, {z, widths, 0.0, 20.0, 1.0e5, 0, 9.81}, io.sink);

  const double slope = 17.0 / 15.0 + 1.0;
  const double zk = 6.0 / slope;
  const double clay = 7.5 * (3.0 * zk + 0.5 * slope * zk * zk) + 67.5 * (6.0 - zk);
  const double g = 19.0;
  auto sand = [&](double x) { return g * (0.5 * (8.0 / 3.0) * 0.5 * x * x + x * x * x); };
  double lo = 0.0, hi = 4.96;
  for (int i = 0; i < 100; ++i) (sand((lo + hi) / 2.0) < clay ? lo : hi) = (lo + hi) / 2.0;
  const double ze = lo;
  const double dz = 6.0 / 20.0;  // the search steps with the upper layer's step
  ASSERT_EQ(r.size(), 11u);
  for (int j = 0; j < 11; ++j) {
    SCOPED_TRACE(j);
    if (2.0 * j <= 6.0) {
      EXPECT_EQ(r[static_cast<std::size_t>(j)], 0.0);
    } else {
      EXPECT_NEAR(r[static_cast<std::size_t>(j)], ze - 6.0, dz);
      EXPECT_EQ(r[static_cast<std::size_t>(j)], r[6]);
    }
  }
  // One layer, or a first layer with a user p-y curve: no correction.
  SoilLayerTable one = s.table;
  one.layers.pop_back();
  for (double c : check_layer_gamma(one, t.nodes, {z, widths, 0.0, 20.0, 1.0e5, 0, 9.81}, io.sink)) {
    EXPECT_EQ(c, 0.0);
  }
  SoilLayerTable user = s.table;
  user.layers[0].lateral = LateralSoilModel::user_curve;
  for (double c : check_layer_gamma(user, t.nodes, {z, widths, 0.0, 20.0, 1.0e5, 0, 9.81}, io.sink)) {
    EXPECT_EQ(c, 0.0);
  }
}

// The clay's mid-depth (3) lies halfway between nodes at 2 and 4 whose
// widths differ (0.5 above, 1.0 from 4 down): the upper node's width is
// the layer's. Nodes summed from 0.4 m steps put the lower one at
// 3.9999999999999996, nearer by round-off alone; the corrections stay those
// of nodes placed exactly.
TEST(SoilProfile, ALayersMidDepthHalfwayBetweenTwoNodesTakesTheUpperNodesWidth) {
  const auto s = read(two_layers, 2);
  CapturedIo io;
  const auto exact = node_depths(11, 2.0);
  std::vector<double> summed{0.0};
  for (int j = 1; j < 11; ++j) {
    double z = summed.back();
    for (int k = 0; k < 5; ++k) z += 0.4;
    summed.push_back(z);
  }
  ASSERT_LT(std::abs(summed[2] - 3.0), std::abs(summed[1] - 3.0));
  std::vector<double> widths(11, 1.0);
  widths[0] = widths[1] = 0.5;
  const auto t = build_node_soil_table(s.table, {exact, 0.0, 9.81, false}, io.sink);
  const auto want = check_layer_gamma(s.table, t.nodes, {exact, widths, 0.0, 20.0, 1.0e5, 0, 9.81}, io.sink);
  const auto got = check_layer_gamma(s.table, t.nodes, {summed, widths, 0.0, 20.0, 1.0e5, 0, 9.81}, io.sink);
  ASSERT_EQ(got.size(), want.size());
  // The lower node's width would move the sand's correction.
  std::vector<double> lower = widths;
  lower[1] = 1.0;
  const auto other = check_layer_gamma(s.table, t.nodes, {exact, lower, 0.0, 20.0, 1.0e5, 0, 9.81}, io.sink);
  EXPECT_GT(std::abs(other[6] - want[6]), 1e-3);
  for (std::size_t j = 0; j < want.size(); ++j) EXPECT_NEAR(got[j], want[j], 1e-12) << j;
}

// A layer split in two identical halves has its equivalent depth at its
// actual depth, whatever the model: the correction stays within one search step.
TEST(SoilProfile, IdenticalLayersNeedNoCorrection) {
  const char* lines[] = {
      "30 20000 19 0 0 0 0 0 0 8 1 2 1",          // sand O'Neill
      "34 20000 19 0 0 0 0 0 0 8 2 2 1",          // sand Reese
      "0 50000 18 40 0.01 0.04 0 0 0 8 3 2 1",    // integrated clay
      "0 0 17 20 0.02 0 0 0 0 8 4 2 1",           // soft clay
      "0 50000 19 100 0.005 80 0 0 0 8 5 2 1",    // stiff clay below water
      "0 0 19 100 0.005 80 0 0 0 8 6 2 1",        // stiff clay above water
  };
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    std::string values(line);
    const std::string bottom = values.substr(0, values.find(" 8 "));
    const std::string text = values + "\n" + bottom + "\n" + values + "\n" + bottom + "\n100 0 0 2\n";
    const auto s = read(text, 2);
    CapturedIo io;
    const auto z = node_depths(9, 2.0);
    const auto t = build_node_soil_table(s.table, {z, 0.0, 9.81, false}, io.sink);
    const std::vector<double> widths(9, 0.6);
    const auto r = check_layer_gamma(s.table, t.nodes, {z, widths, 0.0, 16.0, 2.0e5, 0, 9.81}, io.sink);
    EXPECT_EQ(r[2], 0.0);
    EXPECT_LE(std::abs(r[6]), 8.0 / 20.0);
  }
}

// A model-7 layer from depth 10 to 20 with top points (0.5, 10), (1, 15) and
// bottom points (0.5, 30), (1, 45), signed in X.
const char* user_layer =
    "30 20000 19 0 0 0 0 0 0 10 1 2 1\n"
    "30 20000 19 0 0 0 0 0 0\n"
    "0 0 18 50 0.01 0 0 0 0 10 7 2 1 X=1\n"
    "0 0 18 50 0.01 0 0 0 0\n"
    "0.5 1\n"
    "10 15\n"
    "0.5 1\n"
    "30 45\n"
    "100 0 0 2\n";

TEST(UserCurves, NodeHalfwayThroughItsLayerInterpolatesTopAndBottom) {
  const auto s = read(user_layer, 2);
  ASSERT_TRUE(s.table.layers[1].py_curve);
  EXPECT_TRUE(s.table.layers[1].x_signed);
  EXPECT_FALSE(s.table.layers[1].y_signed);
  // Heads 3 above the ground: nodes at depths -3, 0, 5, 10, 15, 20.
  const std::vector<double> z{0.0, 3.0, 8.0, 13.0, 18.0, 23.0};
  const auto c = user_curves_at_nodes(s.table, z, 3.0);
  const auto& mid = c.lateral[4];  // depth 15
  EXPECT_DOUBLE_EQ(mid.x[0], 0.5);
  EXPECT_DOUBLE_EQ(mid.y[0], 20.0);
  EXPECT_DOUBLE_EQ(mid.x[1], 1.0);
  EXPECT_DOUBLE_EQ(mid.y[1], 30.0);
  EXPECT_EQ(mid.x[2], 0.0);
  EXPECT_DOUBLE_EQ(user_curve_at_node(mid, 0.75, -0.75), -25.0);
  // On the interface the layer with the curve, at its top; above it none.
  EXPECT_DOUBLE_EQ(c.lateral[3].y[1], 15.0);
  EXPECT_DOUBLE_EQ(c.lateral[5].y[1], 45.0);
  for (int j : {0, 1, 2}) {
    for (double v : c.lateral[static_cast<std::size_t>(j)].y) EXPECT_EQ(v, 0.0) << j;
  }
  for (const auto& n : c.axial) {
    for (double v : n.y) EXPECT_EQ(v, 0.0);
  }
  // The node table marks the signed curve for the nodes of the layer.
  CapturedIo io;
  const auto t = build_node_soil_table(s.table, {z, 3.0, 9.81, false}, io.sink);
  EXPECT_FALSE(t.nodes[0].in_soil);
  EXPECT_EQ(t.nodes[0].lateral, LateralSoilModel::none);
  EXPECT_EQ(t.nodes[4].lateral, LateralSoilModel::user_curve);
  EXPECT_EQ(t.nodes[4].py_flags, 1);
  EXPECT_EQ(t.nodes[2].py_flags, 0);
}

// A tip whose depth sums to a hair past the bottom of the last layer (as
// element lengths in millimetres do) lies on it: it takes the layer's bottom
// values and curve, and the layers are deep enough.
TEST(UserCurves, NodeRoundedPastTheLayerBottomKeepsTheLayer) {
  const auto s = read(user_layer, 2);
  const std::vector<double> z{0.0, 3.0, 8.0, 13.0, 18.0, std::nextafter(std::nextafter(23.0, 30.0), 30.0)};
  ASSERT_GT(z[5] - 3.0, 20.0);
  const auto c = user_curves_at_nodes(s.table, z, 3.0);
  EXPECT_DOUBLE_EQ(c.lateral[5].y[1], 45.0);
  CapturedIo io;
  const auto t = build_node_soil_table(s.table, {z, 3.0, 9.81, false}, io.sink);
  EXPECT_EQ(t.nodes[5].lateral, LateralSoilModel::user_curve);
  EXPECT_DOUBLE_EQ(t.nodes[5].values[LayerValue::cu], 50.0);
}

// Units option 3 gives the curves in feet and pounds: a p-y point of 0.5 ft
// and 50 lb/in is 6 in and 0.05 kip/in; a t-z point of
// 0.25 ft and 288 psf is 3 in and 0.002 ksi (288 / 144 / 1000); a T-theta
// point of 0.25 rad and 288 psf is 0.25 rad and 0.002 ksi, a twist being in
// radians in every option. Every other option is read in its analysis units.
TEST(UserCurves, MixedUnitsCurvesInAnalysisUnits) {
  NodeUserCurves given;
  given.lateral.resize(2);
  given.axial.resize(2);
  given.torsional.resize(2);
  given.lateral[1].x = {0.5, 1.0};
  given.lateral[1].y = {50.0, 75.0};
  given.axial[1].x = {0.25};
  given.axial[1].y = {288.0};
  given.torsional[0].x = {-0.25, 0.0, 0.25};
  given.torsional[0].y = {-288.0, 0.0, 288.0};
  struct Case {
    const char* what;
    UnitsOption units;
    double length, lateral_force, stress;  // what one given unit becomes
  };
  const Case cases[] = {
      {"kips and inches", UnitsOption::kips_inches, 1.0, 1.0, 1.0},
      {"kN and m", UnitsOption::metric_m_kn, 1.0, 1.0, 1.0},
      {"kN and mm", UnitsOption::metric_mm_kn, 1.0, 1.0, 1.0},
      {"feet and pounds", UnitsOption::english_mixed, 12.0, 1.0 / 1000.0, 1.0 / 144000.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const NodeUserCurves a = user_curves_in_analysis_units(given, c.units);
    EXPECT_DOUBLE_EQ(a.lateral[1].x[0], 0.5 * c.length);
    EXPECT_DOUBLE_EQ(a.lateral[1].y[1], 75.0 * c.lateral_force);
    EXPECT_DOUBLE_EQ(a.axial[1].x[0], 0.25 * c.length);
    EXPECT_DOUBLE_EQ(a.axial[1].y[0], 288.0 * c.stress);
    EXPECT_DOUBLE_EQ(a.torsional[0].x[0], -0.25);
    EXPECT_DOUBLE_EQ(a.torsional[0].x[2], 0.25);
    EXPECT_DOUBLE_EQ(a.torsional[0].y[2], 288.0 * c.stress);
    EXPECT_EQ(a.lateral[0].y, given.lateral[0].y);  // a node without a curve keeps none
    EXPECT_EQ(a.lateral[1].x[2], 0.0);              // the unused points stay 0, which ends the curve
  }
  const NodeUserCurves mixed = user_curves_in_analysis_units(given, UnitsOption::english_mixed);
  EXPECT_DOUBLE_EQ(mixed.lateral[1].x[0], 6.0);
  EXPECT_DOUBLE_EQ(mixed.lateral[1].y[0], 0.05);
  EXPECT_DOUBLE_EQ(mixed.axial[1].y[0], 0.002);
  EXPECT_DOUBLE_EQ(mixed.torsional[0].x[2], 0.25);
  EXPECT_DOUBLE_EQ(mixed.torsional[0].y[2], 0.002);
}

// A tip q-z curve gives settlements in the option's long length (feet in
// option 3, as the layers' curves) and tip forces (kips in option 3): 0.1 ft
// and 50 kips is 1.2 in and 50 kips, and a settlement of 1.2 in then finds
// 50 kips on it as 0.1 in finds it in kips and inches.
TEST(UserCurves, TipCurveSettlementsInAnalysisUnits) {
  SoilLayerTable given;
  given.tip.model = TipSoilModel::user_curve;
  given.tip.z = {0.1, 0.2, 0.4};
  given.tip.q = {50.0, 80.0, 90.0};
  struct Case {
    const char* what;
    UnitsOption units;
    double length;  // what one given unit of settlement becomes
  };
  const Case cases[] = {
      {"kips and inches", UnitsOption::kips_inches, 1.0},
      {"kN and m", UnitsOption::metric_m_kn, 1.0},
      {"kN and mm", UnitsOption::metric_mm_kn, 1.0},
      {"feet and pounds", UnitsOption::english_mixed, 12.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SoilLayerTable a = soil_layers_in_analysis_units(given, c.units);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_DOUBLE_EQ(a.tip.z[i], given.tip.z[i] * c.length);
      EXPECT_DOUBLE_EQ(a.tip.q[i], given.tip.q[i]);
    }
    EXPECT_EQ(a.tip.z[3], 0.0);  // the unused points stay 0, which ends the curve
    EXPECT_DOUBLE_EQ(lookup_10pt_curve(0.15 * c.length, a.tip), 65.0);
  }
}

TEST(UserCurves, CurveAndTipLookUp) {
  NodeCurve c;
  c.x = {0.5, 1.0};
  c.y = {10.0, 15.0};
  struct Case {
    double x, s, v;
  };
  const Case plain[] = {{0.25, 0.25, 5.0}, {0.75, 0.75, 12.5}, {3.0, 3.0, 15.0}, {0.75, -0.75, -12.5},
                        {0.0, 1.0, 0.0}};
  for (const auto& k : plain) EXPECT_DOUBLE_EQ(user_curve_at_node(c, k.x, k.s), k.v) << k.x;
  NodeCurve sgn;
  sgn.x = {-1.0, 0.0, 1.0};
  sgn.y = {-20.0, 0.0, 20.0};
  const Case signed_cases[] = {{-0.5, -0.5, -10.0}, {-0.5, 1.0, 10.0}, {-2.0, -2.0, -20.0},
                               {0.5, 0.5, 10.0}, {4.0, 4.0, 20.0}};
  for (const auto& k : signed_cases) EXPECT_DOUBLE_EQ(user_curve_at_node(sgn, k.x, k.s), k.v) << k.x;

  PileTipSoil tip;
  tip.z = {0.1, 0.3, 0.0};
  tip.q = {50.0, 90.0, 7.0};
  EXPECT_DOUBLE_EQ(lookup_10pt_curve(0.05, tip), 25.0);
  EXPECT_DOUBLE_EQ(lookup_10pt_curve(0.2, tip), 70.0);
  EXPECT_DOUBLE_EQ(lookup_10pt_curve(5.0, tip), 90.0);  // the curve ends at its third z
}

// Clay 5 m over a rough rock socket 10 m (kN, m; qu 2 MPa, Em 500 MPa,
// Em/Ei 0.4, qt 200 kPa): nodes in the socket carry its limit side resistance
// and break point, the clay nodes their surface type and qu as read.
TEST(SoilProfile, RockSocketNodesCarryTheSocketCurve) {
  const std::string text =
      "0 0 18 50 0.01 0 0 0 0 5 4 3 1 2 37\n"
      "0 0 18 50 0.01 0 0 0 0\n"
      "0 0 22 0 0 0 0 0 0 10 1 4 1 1 2000 90 500000 0.4 200\n"
      "0 0 22 0 0 0 0 0 0\n"
      "1000 0 0 3\n";
  const auto s = read(text, 2);
  const auto curves = igm_side_curves(igm_layers(s.table), {12.0, 1.0, 25.0E6, 0.2, 24.0},
                                      igm_tip(s.table), *soil_unit_constants(UnitsOption::metric_m_kn));
  ASSERT_EQ(curves.status, IgmStatus::ok);
  ASSERT_TRUE(curves.layers[1].socket);
  ASSERT_GT(curves.layers[1].limit_side_resistance, 0.0);
  CapturedIo io;
  const auto z = node_depths(7, 2.0);
  NodeSoilInput in{z, 0.0, 9.81, false};
  in.igm = &curves;
  const auto t = build_node_soil_table(s.table, in, io.sink);
  for (int j : {0, 1, 2}) {
    const model::NodeSoil& n = t.nodes[static_cast<std::size_t>(j)];
    EXPECT_EQ(n.surface_type, 2.0) << j;
    EXPECT_EQ(n.qu, 37.0) << j;
    EXPECT_FALSE(n.socket) << j;
  }
  for (int j : {3, 4, 5, 6}) {
    const model::NodeSoil& n = t.nodes[static_cast<std::size_t>(j)];
    // The layer's own values stay beside the socket's curve.
    EXPECT_EQ(n.surface_type, 1.0) << j;
    EXPECT_EQ(n.qu, 2000.0) << j;
    ASSERT_TRUE(n.socket) << j;
    EXPECT_EQ(n.socket->limit_side_resistance, curves.layers[1].limit_side_resistance) << j;
    EXPECT_EQ(n.socket->break_point, curves.layers[1].break_point) << j;
  }
}

TEST(SoilLayerInput, DrivenPileTipWithoutShearModulusNeedsNoFailureLoad) {
  // A tip card of zeros gives no tip spring: nothing divides by its failure load.
  const auto s = read("30 0 18 0 0 0 0 0 0 10 1 1 1\n30 0 18 0 0 0 0 0 0\n0 0 0 1\n", 1);
  EXPECT_EQ(s.table.tip.model, TipSoilModel::driven_pile);
  EXPECT_EQ(s.table.tip.values[2], 0.0);
}

TEST(SoilLayerInput, ElevationsWaterLevelsAndCodes) {
  // Heads 4 above the ground: the stack starts at -4. E= fixes the second
  // layer and its thickness; the third continues from its bottom. A code of
  // 6.5 is 7 (its curve lines follow).
  const std::string text =
      "30 0 18 0 0 0 0 0 0 10 2 2 1\n"
      "30 0 18 0 0 0 0 0 0\n"
      "30 0 18 0 0 0 0 0 0 99 1.4 2 1 E=100,90 B=95 T=92\n"
      "30 0 18 0 0 0 0 0 0\n"
      "0 0 18 40 0.01 0 0 0 0 5 6.5 2.4 1\n"
      "0 0 18 40 0.01 0 0 0 0\n"
      "1 2\n3 4\n5 6\n7 8\n"
      "0 0 0 5\n"
      "0.1 0.2\n"
      "10 20\n";
  const auto s = read(text, 3, 0, 4.0);
  const auto& l = s.table.layers;
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(l[0].top_elevation, -4.0);
  EXPECT_EQ(l[0].bottom_elevation, -14.0);
  EXPECT_EQ(l[1].thickness, 10.0);
  EXPECT_EQ(l[1].lateral, LateralSoilModel::sand_oneill);
  EXPECT_EQ(l[1].water_b, 95.0);
  EXPECT_EQ(l[1].water_t, 92.0);
  EXPECT_EQ(l[2].top_elevation, 90.0);
  EXPECT_EQ(l[2].bottom_elevation, 85.0);
  EXPECT_EQ(l[2].lateral, LateralSoilModel::user_curve);
  EXPECT_EQ(l[2].axial, AxialSoilModel::drilled_shaft_sand);
  ASSERT_TRUE(l[2].py_curve);
  EXPECT_EQ(l[2].py_curve->y_bottom[1], 8.0);
  EXPECT_EQ(l[2].top_depth, 20.0);
  EXPECT_EQ(l[2].bottom_depth, 25.0);
  EXPECT_EQ(s.table.tip.model, TipSoilModel::user_curve);
  EXPECT_EQ(s.table.tip.z[1], 0.2);
  EXPECT_EQ(s.table.tip.q[1], 20.0);
}

// Vertical effective stress with water standing above the ground and a water
// table inside the layer (g = 20, gw = 10).
TEST(SoilProfile, OverburdenWithWater) {
  SoilLayerTable t;
  SoilLayer l;
  l.thickness = 10.0;
  l.top[LayerValue::gamma] = 20.0;
  l.top_elevation = 0.0;
  l.bottom_elevation = -10.0;
  struct Case {
    const char* what;
    double b, d, s;
  };
  const Case cases[] = {{"dry", -10.0, 7.0, 140.0},
                        {"water 2 above the ground", 2.0, 7.0, (20.0 - 10.0) * 7.0},
                        {"water table at depth 3, above it", -3.0, 2.0, 40.0},
                        {"water table at depth 3, below it", -3.0, 7.0, 140.0 - 10.0 * 4.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    l.water_b = l.water_t = c.b;
    t.layers = {l};
    const auto o = find_layer_and_overburden(t, c.d, 10.0);
    EXPECT_NEAR(o.stress, c.s, 1e-12);
    EXPECT_EQ(o.layer, 0);
  }
  EXPECT_FALSE(find_layer_and_overburden(t, 11.0, 10.0).layer);
}

TEST(SptSoilParameters, CorrectedCountsAndLayerMeans) {
  // Sand 10 m (g = 20, dry) over clay; metric: pa = 101.3 kPa.
  const std::string text =
      "31 0 20 0 0 0 0 0 0 10 1 2 1\n"
      "32 0 20 0 0 0 0 0 0\n"
      "0 0 20 50 0.01 0 0 0 0 10 4 2 1\n"
      "0 0 20 50 0.01 0 0 0 0\n"
      "100 0 0 2\n"
      "-2 -4 -7 -12\n"
      "10 20 40 30\n";
  auto s = read(text, 2, 4, 0.0, UnitsOption::metric_m_kn);
  CapturedIo io;
  spt_soil_parameters(s.table, s.spt, UnitsOption::metric_m_kn, io.sink);
  // CN = 0.77 log10(20 pa / s), s = 40, 80, 140: hand values.
  const double n1[] = {13.125261762661504, 21.6146615920977, 35.74375128465753};
  const double phi[] = {33.281315440665374, 35.40366539802442, 38.36156269269863};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(s.spt[static_cast<std::size_t>(i)].corrected, n1[i], 1e-9) << i;
    EXPECT_NEAR(s.spt[static_cast<std::size_t>(i)].phi, phi[i], 1e-9) << i;
  }
  EXPECT_EQ(s.spt[3].phi, 0.0);  // in the clay
  EXPECT_NEAR(s.table.layers[0].top[LayerValue::phi], (phi[0] + phi[1]) / 2.0, 1e-9);
  EXPECT_NEAR(s.table.layers[0].bottom[LayerValue::phi], phi[2], 1e-9);
  EXPECT_EQ(s.table.layers[1].top[LayerValue::phi], 0.0);

  // English mixed input is still in pounds and feet: pa = 2116.8 psf. A sand
  // of 120 pcf, a test at depth 10 ft (s = 1200 psf), N = 10.
  const std::string feet =
      "30 0 120 0 0 0 0 0 0 16 2 2 1\n"
      "30 0 120 0 0 0 0 0 0\n"
      "100 0 0 2\n"
      "-10\n"
      "10\n";
  auto f = read(feet, 1, 1, 0.0, UnitsOption::english_mixed);
  spt_soil_parameters(f.table, f.spt, UnitsOption::english_mixed, io.sink);
  EXPECT_NEAR(f.spt[0].corrected, 11.915970038740323, 1e-9);
  EXPECT_NEAR(f.table.layers[0].bottom[LayerValue::phi], 32.97899250968508, 1e-9);
  EXPECT_EQ(f.table.layers[0].top[LayerValue::phi], 30.0);  // no record in the upper half
}

// Clay 12 and 24 in over a sand 444 in thick (kips and inches, and the same
// converted by exact factors to kN and metres or millimetres, where the
// sand's top sums to 0.9144000000000001 m and a record typed at its top
// lies above it): a record of N = 20 on the sand's top, and one of N = 10 at
// the sand's mid-depth. The split spoon tests the soil below its elevation,
// so the first record is the sand's: the overburden 36 in of clay, 0.00229
// ksi, caps CN at 1.5, N1 = 30 and phi = 30 + 0.25 x 30 = 37.5 in every
// option (pa 0.0147 ksi or 101.3 kPa alike). The mid-depth record counts in
// the upper half; the sand's bottom keeps its 30. Taken as the clay's, the
// first record gave the sand's top the clay's phi of 0.
TEST(SptSoilParameters, ARecordOnABoundaryTestsTheLayerBelowInEveryUnitsOption) {
  struct Case {
    const char* what;
    UnitsOption units;
    const char* text;
  };
  const Case cases[] = {
      {"kips and inches", UnitsOption::kips_inches,
       "0 0 6.36e-05 0.0069 0.01 0 5 0.45 0.0069 12 4 3 1\n0 0 6.36e-05 0.0069 0.01 0 5 0.45 0.0069\n"
       "0 0 6.36e-05 0.0069 0.01 0 5 0.45 0.0069 24 4 3 1\n0 0 6.36e-05 0.0069 0.01 0 5 0.45 0.0069\n"
       "30 0.09 7.23e-05 0 0 0 5 0.3 0.01 444 2 2 1\n30 0.09 7.23e-05 0 0 0 5 0.3 0.01\n"
       "30 0 0 2\n-36 -258\n20 10\n"},
      {"kN and metres", UnitsOption::metric_m_kn,
       "0 0 17.26403795 47.57382532 0.01 0 5 0.45 47.57382532 0.3048 4 3 1\n"
       "0 0 17.26403795 47.57382532 0.01 0 5 0.45 47.57382532\n"
       "0 0 17.26403795 47.57382532 0.01 0 5 0.45 47.57382532 0.6096 4 3 1\n"
       "0 0 17.26403795 47.57382532 0.01 0 5 0.45 47.57382532\n"
       "30 24430.24238 19.62562804 0 0 0 5 0.3 0.01 11.2776 2 2 1\n30 24430.24238 19.62562804 0 0 0 5 0.3 0.01\n"
       "30 0 0 2\n-0.9144 -6.5532\n20 10\n"},
      {"kN and millimetres", UnitsOption::metric_mm_kn,
       "0 0 1.726403795e-08 4.757382532e-05 0.01 0 5 0.45 4.757382532e-05 304.8 4 3 1\n"
       "0 0 1.726403795e-08 4.757382532e-05 0.01 0 5 0.45 4.757382532e-05\n"
       "0 0 1.726403795e-08 4.757382532e-05 0.01 0 5 0.45 4.757382532e-05 609.6 4 3 1\n"
       "0 0 1.726403795e-08 4.757382532e-05 0.01 0 5 0.45 4.757382532e-05\n"
       "30 2.443024238e-05 1.962562804e-08 0 0 0 5 0.3 0.01 11277.6 2 2 1\n"
       "30 2.443024238e-05 1.962562804e-08 0 0 0 5 0.3 0.01\n"
       "30 0 0 2\n-914.4 -6553.2\n20 10\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = read(c.text, 3, 2, 0.0, c.units);
    CapturedIo io;
    spt_soil_parameters(s.table, s.spt, c.units, io.sink);
    EXPECT_NEAR(s.spt[0].corrected, 30.0, 1e-12);
    EXPECT_NEAR(s.spt[0].phi, 37.5, 1e-12);
    EXPECT_GT(s.spt[1].phi, 27.5);  // a sand's
    const SoilLayer& sand = s.table.layers[2];
    EXPECT_NEAR(sand.top[LayerValue::phi], (37.5 + s.spt[1].phi) / 2.0, 1e-12);
    EXPECT_EQ(sand.bottom[LayerValue::phi], 30.0);
    for (int k = 0; k < 2; ++k) {
      EXPECT_EQ(s.table.layers[static_cast<std::size_t>(k)].top[LayerValue::phi], 0.0) << k;
      EXPECT_EQ(s.table.layers[static_cast<std::size_t>(k)].bottom[LayerValue::phi], 0.0) << k;
    }
  }
  // Two sands: a record on their boundary is the lower one's alone, a record
  // on the last layer's bottom is its own.
  const std::string sands =
      "31 0 20 0 0 0 0 0 0 0.3 1 2 1\n31 0 20 0 0 0 0 0 0\n"
      "32 0 20 0 0 0 0 0 0 0.6 1 2 1\n32 0 20 0 0 0 0 0 0\n"
      "100 0 0 2\n-0.3 -0.9\n10 10\n";
  auto s = read(sands, 2, 2, 0.0, UnitsOption::metric_m_kn);
  CapturedIo io;
  spt_soil_parameters(s.table, s.spt, UnitsOption::metric_m_kn, io.sink);
  EXPECT_EQ(s.table.layers[0].top[LayerValue::phi], 31.0);
  EXPECT_EQ(s.table.layers[0].bottom[LayerValue::phi], 31.0);
  EXPECT_EQ(s.table.layers[1].top[LayerValue::phi], s.spt[0].phi);
  EXPECT_EQ(s.table.layers[1].bottom[LayerValue::phi], s.spt[1].phi);
  EXPECT_TRUE(io.screen.str().empty()) << io.screen.str();
}

TEST(PileNodeProperty, SegmentValuesAndWeightedMeans) {
  // Elements 1-2 in segment 1 (length 4), 3-4 in segment 2 (length 12).
  const std::vector<double> dia{1.0, 2.0};
  const std::vector<int> seg{1, 1, 2, 2};
  const std::vector<double> len{4.0, 12.0};
  const double expected[] = {1.0, 1.0, (1.0 * 4.0 + 2.0 * 12.0) / 16.0, 2.0, 2.0};
  for (int n = 0; n < 5; ++n) EXPECT_DOUBLE_EQ(pile_node_property(n, dia, seg, len), expected[n]) << n;
}

TEST(ClayCriticalDepth, FixedPointAndFallback) {
  // Uniform clay c = 20 (Es = 2000) along a 30 m pile with nodes every 1 m,
  // cap on the ground: x = 3 (EI / (Es sqrt b))^0.286 while x stays within the pile.
  const auto z = node_depths(31, 1.0);
  NodeSoilTable nodes(31);
  for (auto& n : nodes) {
    n.lateral = LateralSoilModel::clay_oneill;
    n.values[LayerValue::cu] = 20.0;
    n.in_soil = true;
  }
  const double ei = 5.0e4, b = 0.6;
  const double xc = clay_critical_depth(nodes, {z, 0.0, 30.0, b, ei});
  EXPECT_NEAR(xc, 3.0 * std::pow(ei / (2000.0 * std::sqrt(b)), static_cast<double>(0.286f)), 1e-2);
  // The exponent is 2/7 rounded to 0.286: in metres the formula is taken in
  // inches, and the same pile and clay in millimetres give the same depth.
  const double inch = 0.0254;
  const double xm = clay_critical_depth(nodes, {z, 0.0, 30.0, b, ei, 1.0 / inch});
  EXPECT_NEAR(xm, inch * 3.0 * std::pow(ei / (2000.0 * std::sqrt(b)) / std::pow(inch, 3.5), static_cast<double>(0.286f)),
              1e-2);
  std::vector<double> z_mm(z);
  for (double& v : z_mm) v *= 1000.0;
  NodeSoilTable nodes_mm = nodes;
  for (auto& n : nodes_mm) n.values[LayerValue::cu] = 20.0e-6;
  const double xmm = clay_critical_depth(nodes_mm, {z_mm, 0.0, 30000.0, 1000.0 * b, 1.0e6 * ei, 1.0 / 25.4});
  EXPECT_NEAR(xmm, 1000.0 * xm, 1e-9 * xmm);
  // No soil modulus at all: the embedded length.
  for (auto& n : nodes) n.lateral = LateralSoilModel::user_curve;
  EXPECT_EQ(clay_critical_depth(nodes, {z, 2.0, 30.0, b, ei}), 28.0);
}

// Every stop writes its lines, verbatim, to the screen and to the report and
// ends the run through the run's stop path: a stop entry of the run's sink and
// RunStop with status 1, which the main routine returns as the exit status.
struct Stop {
  std::string screen;
  std::string report;
  int status = 0;
};
Stop stopped(const std::function<void(DiagnosticSink&)>& run) {
  CapturedIo io;
  Stop s;
  try {
    run(io.sink);
  } catch (const RunStop& e) {
    s.status = io.sink.stopped() ? e.status() : -1;
  }
  s.screen = io.screen.str();
  s.report = io.report_text.str();
  return s;
}

TEST(SoilStops, ReaderStops) {
  const std::string sand = "30 0 18 0 0 0 0 0 0 10 1 1 1\n30 0 18 0 0 0 0 0 0\n";
  struct Case {
    const char* what;
    std::string text;
    int layers;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"lateral code 9", "30 0 18 0 0 0 0 0 0 10 9 1 1\n", 1,
       {" *** ERROR - Soil layer   1: lateral model code   9.00000     is not one of 1 to 7"}},
      {"axial code 0", sand + "30 0 18 0 0 0 0 0 0 10 1 0 1\n", 2,
       {" *** ERROR - Soil layer   2: axial model code   0.00000     is not one of 1 to 5"}},
      {"torsional code 2.6", "30 0 18 0 0 0 0 0 0 10 1 1 2.6\n", 1,
       {" *** ERROR - Soil layer   1: torsional model code   2.60000     is not one of 1 to 2"}},
      {"tip code 6", sand + "0 0 0 6\n", 1,
       {" *** ERROR - Pile tip model code   6.00000     is not one of 1 to 5"}},
      {"E= upside down", "30 0 18 0 0 0 0 0 0 10 1 1 1 E=90,100\n", 1,
       {" *** ERROR - Soil layer   1: top elevation   90.0000     is not above its bottom elevation   100.000    "}},
      {"no thickness", sand + "30 0 18 0 0 0 0 0 0 0 1 1 1\n", 2,
       {" *** ERROR - Soil layer   2: top elevation  -10.0000     is not above its bottom elevation  -10.0000    "}},
      {"IGM without Em", "0 0 18 0 0 0 0 0 0 10 1 4 1 0 0 0 0 0.5\n", 1,
       {"", " *** Error - Soil Layer number   1 axial rock", " is missing some properties ***", ""}},
      {"driven pile in one layer of two", sand + "30 0 18 0 0 0 0 0 0 10 1 2 1\n30 0 18 0 0 0 0 0 0\n0 0 0 1\n", 2,
       {" *** Error - If Axial soil model type 1 \"Driven Pile\" is",
        " used for any layer, it must be used for ALL layers", "", ""}},
      {"next section before the second layer", sand + "PILE\n1 2 3\n", 2,
       {" *** ERROR - The SOIL section ends before the layer line of layer   2"}},
      {"end of file before the tip", sand, 1, {" *** ERROR - The input file ends inside a section, or a line of it cannot be read:"}},
      {"driven-pile tip without failure load", sand + "5000 0.3 0 1\n", 1,
       {" *** ERROR - Pile tip model 1: the failure load   0.00000     must be greater than 0.0"}},
      {"driven-pile tip with negative failure load", sand + "5000 0.3 -20 1\n", 1,
       {" *** ERROR - Pile tip model 1: the failure load  -20.0000     must be greater than 0.0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    deck::HeldReader r(c.text);
    const deck::SoilBody body = deck::read_soil_body(r.reader, r.echo, c.layers, 0);
    const auto s = stopped([&](DiagnosticSink& sink) { soil_layers_from_deck(body, sink, c.layers, 0, 0.0, UnitsOption::metric_m_kn); });
    EXPECT_EQ(s.status, 1);
    std::string block;
    for (const auto& l : c.lines) block += l + "\n";
    EXPECT_NE(s.screen.find(block), std::string::npos) << s.screen;
    EXPECT_NE(s.report.find(block), std::string::npos) << s.report;
  }
}

TEST(SoilStops, NodeTableAndLayerCheckStops) {
  const auto s = read(two_layers, 2);
  const auto z = node_depths(11, 2.1);  // the tip at 21, below the layers
  auto deep = stopped([&](DiagnosticSink& sink) { build_node_soil_table(s.table, {z, 0.0, 9.81, false}, sink); });
  const std::string lines =
      " *** ERROR - LAYERS NOT DEEP ENOUGH FOR PILES\n"
      " Pile node  11 at depth   21.0000     is below the bottom of layer   2 at depth   20.0000    \n";
  EXPECT_EQ(deep.status, 1);
  EXPECT_NE(deep.screen.find(lines), std::string::npos) << deep.screen;
  EXPECT_NE(deep.report.find(lines), std::string::npos) << deep.report;

  const auto zz = node_depths(11, 2.0);
  CapturedIo io;
  const auto t = build_node_soil_table(s.table, {zz, 0.0, 9.81, false}, io.sink);
  // The sand's resistance is taken with the width at depth 12, next to its mid-depth.
  std::vector<double> widths(11, 0.5);
  widths[6] = 0.0;
  auto width = stopped([&](DiagnosticSink& e) {
    check_layer_gamma(s.table, t.nodes, {zz, widths, 0.0, 20.0, 1.0e5, 0, 9.81}, e);
  });
  EXPECT_EQ(width.status, 1);
  EXPECT_NE(width.screen.find(" *** ERROR - Soil layer   2: pile width"), std::string::npos) << width.screen;
  EXPECT_NE(width.report.find(" *** ERROR - Soil layer   2: pile width"), std::string::npos);

  // A submerged unit weight given as total: the sand below its water table
  // resists with g - gw < 0.
  SoilLayerTable wet = s.table;
  for (auto* v : {&wet.layers[1].top, &wet.layers[1].bottom}) (*v)[LayerValue::gamma] = 9.0;
  const std::vector<double> w(11, 0.5);
  auto gamma = stopped([&](DiagnosticSink& e) {
    check_layer_gamma(wet, t.nodes, {zz, w, 0.0, 20.0, 1.0e5, 0, 9.81}, e);
  });
  const std::string g =
      "\n\n *** Error - Gamma for layer  2, is in error\n"
      " It is probably the submerged unit weight when the total\n"
      " is required!  Check Gamma and the water table elevation\n\n\n";
  EXPECT_EQ(gamma.status, 1);
  EXPECT_NE(gamma.screen.find(g), std::string::npos) << gamma.screen;
  EXPECT_NE(gamma.report.find(g), std::string::npos);
}

// A Reese sand (lateral model 2) of phi 0 over another sand, dry: its limit
// resistance gamma z b (1 - Ka) with Ka = tan^2(45) = 1 is zero, and
// round-off takes it below 0. The stop names phi, not the weight, which is
// right; a phi of 0.5 degrees resists (Reese's wedge grows with phi) and
// passes the check.
TEST(SoilStops, ASandOfNoFrictionAngleIsNamedByItsPhi) {
  const auto text = [](const char* phi) {
    return std::string(phi) + " 20000 19 0 0 0 0 0 0 6 2 2 1\n" + phi +
           " 20000 19 0 0 0 0 0 0\n"
           "30 20000 19 0 0 0 0 0 0 14 2 2 1\n"
           "30 20000 19 0 0 0 0 0 0\n"
           "100 0 0 2\n";
  };
  const auto zz = node_depths(11, 2.0);
  const std::vector<double> w(11, 0.5);
  const std::string named =
      "\n\n *** Error - Phi for layer  1, is in error\n"
      " Phi =   0.000 degrees: a sand (lateral model 2) of no friction\n"
      " angle has no lateral resistance!  Check Phi\n\n\n";
  {
    const auto s = read(text("0"), 2);
    CapturedIo io;
    const auto t = build_node_soil_table(s.table, {zz, 0.0, 9.81, false}, io.sink);
    auto stop = stopped([&](DiagnosticSink& e) { check_layer_gamma(s.table, t.nodes, {zz, w, 0.0, 20.0, 1.0e5, 0, 9.81}, e); });
    EXPECT_EQ(stop.status, 1);
    EXPECT_NE(stop.screen.find(named), std::string::npos) << stop.screen;
    EXPECT_NE(stop.report.find(named), std::string::npos) << stop.report;
    EXPECT_EQ(stop.report.find("Gamma for layer"), std::string::npos) << stop.report;
  }
  {
    const auto s = read(text("0.5"), 2);
    CapturedIo io;
    const auto t = build_node_soil_table(s.table, {zz, 0.0, 9.81, false}, io.sink);
    auto run = stopped([&](DiagnosticSink& e) { check_layer_gamma(s.table, t.nodes, {zz, w, 0.0, 20.0, 1.0e5, 0, 9.81}, e); });
    EXPECT_EQ(run.status, 0) << run.report;
  }
}

}  // namespace
}  // namespace zandor::soil
