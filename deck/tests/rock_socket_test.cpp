// The smooth socket's chart range, by hand: a 24 in shaft 240 in deep in one
// socket layer 600 thick, concrete of slump 7 in (177.8 mm) and unit weight
// 8.68e-5 kip/in^3 (23.560 kN/m^3 by the method's 271430). At the socket's
// middle, 3.048 m down, chart 1 gives M = 0.9619 at 175 mm and 1.0 at
// 225 mm, so M = 0.9619 + 2.8 / 50 x 0.0381 = 0.96403 and sigma_n = 23.560 x
// 3.048 x 0.96403 = 69.228 kPa. Em/sigma_n = 4000 is Em = 276,914 kPa =
// 40.167 ksi (by 6894 kPa per ksi); qu/pa = 48 is qu = 4862.4 kPa = 0.70531
// ksi.
#include "zandor/deck/rock_charts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zandor::deck {
namespace {

constexpr double c1 = 0.0254, c2 = 6894.0, c3 = 271430.0;

std::optional<std::vector<std::string>> kips_inches(const std::vector<IgmLayer>& layers, double slump = 7.0,
                                                    double unit_weight = 8.68e-5) {
  return smooth_socket_chart_stop(layers, 240.0, slump, unit_weight, c1, c2, c3);
}

IgmLayer smooth(double qu, double em, double thickness = 600.0) { return {thickness, 4, 2.0, qu, em, 0.4, 0.0}; }

TEST(RockSocket, TheConcretesNormalStressAtTheSocketsMiddle) {
  EXPECT_NEAR(socket_normal_stress(0.0, c1 * 240.0, 1000.0 * c1 * 7.0, c3 * 8.68e-5), 69.228, 0.001);
  // Past 225 mm the factor is 1: the full hydrostatic pressure.
  EXPECT_NEAR(socket_normal_stress(0.0, 6.0, 250.0, 24.0), 24.0 * 3.0, 1e-12);
  // Past 12 m the chart's 12 m stands for the depth as well.
  EXPECT_NEAR(socket_normal_stress(10.0, 10.0, 125.0, 24.0), 24.0 * 12.0 * 0.35, 1e-12);
}

TEST(RockSocket, ASmoothSocketOutsideTheChartStopsAtBothSidesOfEachLimit) {
  const std::string head = " *** ERROR - Rock Properties are outside limits!";
  const struct {
    const char* what;
    std::vector<IgmLayer> layers;
    std::vector<std::string> lines;  // empty: no stop
  } cases[] = {
      {"Em 39.97 ksi (Em/sigma_n 3980)", {smooth(0.35, 39.97)}, {}},
      {"Em 40.37 ksi (Em/sigma_n 4020)", {smooth(0.35, 40.37)}, {head, " *** Em/Sign = 4020.18 > 4000.0 ***"}},
      {"Em 4.04 ksi (Em/sigma_n 402)", {smooth(0.35, 4.04)}, {}},
      {"Em 3.98 ksi (Em/sigma_n 396)", {smooth(0.35, 3.98)}, {head, " *** Em/Sign = 396.34 < 400.0 ***"}},
      {"qu 0.70 ksi (qu/pa 47.64)", {smooth(0.70, 20.0)}, {}},
      {"qu 0.71 ksi (qu/pa 48.32)", {smooth(0.71, 20.0)}, {head, " *** qu/atmospheric pressure = 48.3192 > 48.0 ***"}},
      {"qu 0.074 ksi (qu/pa 5.04)", {smooth(0.074, 20.0)}, {}},
      {"qu 0.073 ksi (qu/pa 4.97)", {smooth(0.073, 20.0)}, {head, " *** qu/atmospheric pressure = 4.9680 < 5.0 ***"}},
      // qu of 506.5 kPa (qu/pa 5 at 101.3 kPa) typed in ksi by the exact
      // factor: 4.99945 by the method's 6894.0, on the limit.
      {"qu 506.5 kPa in ksi (qu/pa 5)", {smooth(506.5 / 6894.757293168361, 20.0)}, {}},
      // A rough socket reads no chart 2.
      {"a rough socket far outside", {{600.0, 4, 1.0, 5.0, 700.0, 0.4, 0.1}}, {}},
      // The method's layers end at the tip: a socket layer wholly below it
      // is no socket, and a layer not of axial model 4 none either.
      {"a smooth layer below the tip", {{240.0, 1, 0.0, 0.0, 0.0, 0.0, 0.0}, smooth(5.0, 700.0, 360.0)}, {}},
      {"a sand layer above a socket layer outside", {{120.0, 1, 0.0, 0.0, 0.0, 0.0, 0.0}, smooth(0.71, 20.0, 480.0)},
       {head, " *** qu/atmospheric pressure = 48.3192 > 48.0 ***"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto lines = kips_inches(c.layers);
    EXPECT_EQ(lines.value_or(std::vector<std::string>{}), c.lines);
  }
  // Concrete of no weight presses on nothing: Em/sigma_n has no value.
  ASSERT_TRUE(kips_inches({smooth(0.35, 20.0)}, 7.0, 0.0));
}

// A rock tip takes the coefficient of its base law from the socket above
// it: wherever no part of a layer of axial model 4 lies above the tip depth
// (240 here) the run stops; any length of socket above it, reaching the tip
// or not, lets it go on. Only tip model 4 asks for a socket.
TEST(RockSocket, ARockTipStopsWhereNoSocketLayerLiesAboveIt) {
  const std::vector<std::string> stop = {
      "",
      " *** ERROR - Pile tip model 4 (rock or intermediate geomaterial) needs",
      " a layer of axial model 4 above the pile tip; there is none ***",
      "",
  };
  const IgmLayer sand{120.0, 2, 0.0, 0.0, 0.0, 0.0, 0.0};
  const auto rock = [](double thickness) { return IgmLayer{thickness, 4, 1.0, 1.0, 700.0, 0.4, 0.1}; };
  const IgmLayer sand_to_tip{240.0, 2, 0.0, 0.0, 0.0, 0.0, 0.0};
  const struct {
    const char* what;
    std::vector<IgmLayer> layers;
    int tip_model;
    double socket;  // Ls by hand
    bool stops;
  } cases[] = {
      {"one sand layer past the tip", {{720.0, 2, 0.0, 0.0, 0.0, 0.0, 0.0}}, 4, 0.0, true},
      {"no layer at all", {}, 4, 0.0, true},
      {"a socket layer starting at the tip", {sand_to_tip, rock(360.0)}, 4, 0.0, true},
      {"a socket layer wholly below the tip", {sand_to_tip, sand, rock(360.0)}, 4, 0.0, true},
      {"a socket layer of no thickness above the tip", {sand, rock(0.0), sand_to_tip}, 4, 0.0, true},
      {"a socket from the ground past the tip", {rock(600.0)}, 4, 240.0, false},
      {"a socket ending at the tip", {sand, rock(120.0), sand}, 4, 120.0, false},
      {"a socket ending above the tip, sand under it", {sand, rock(60.0), sand}, 4, 60.0, false},
      {"two socket layers, the second past the tip", {sand, rock(60.0), rock(300.0)}, 4, 120.0, false},
      {"a socket layer 0.001 above the tip", {{239.999, 2, 0.0, 0.0, 0.0, 0.0, 0.0}, rock(360.0)}, 4, 0.001, false},
      {"no socket under a clay tip", {sand_to_tip, rock(360.0)}, 3, 0.0, false},
      {"no socket under a user q-z tip", {sand_to_tip}, 5, 0.0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(socket_length(c.layers, 240.0), c.socket, 1e-9);
    const auto lines = rock_tip_socket_stop(c.layers, 240.0, c.tip_model);
    EXPECT_EQ(lines.has_value(), c.stops);
    if (lines) EXPECT_EQ(*lines, stop);
  }
}

}  // namespace
}  // namespace zandor::deck
