#include "zandor/soil/igm_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "zandor/common/diagnostics.h"
#include "zandor/common/testing/report_testing.h"
#include "zandor/common/run_stop.h"
#include "zandor/soil/rock_charts.h"

namespace zandor::soil {
namespace {

constexpr double pi = std::numbers::pi;
const SoilUnitConstants si{1.0, 1.0, 1.0};
const SoilUnitConstants kips_inches{0.0254, 6894.0, 271430.0};

// The exit status of the stop the curves call for, -1 when the run goes on.
int stop_status(CapturedIo& io, const IgmSideCurves& curves) {
  try {
    stop_on_igm_failure(io.sink, curves);
  } catch (const RunStop& stop) {
    return stop.status();
  }
  return -1;
}

IgmLayer clay(double thickness) { return {thickness, 3, 0.0, 0.0, 0.0, 0.0, 0.0}; }

// A rough socket in rock (kN, m): 5 m of clay over 10 m of rock, tip at 12 m,
// so the socket is the top 7 m of the rock. D = 1 m, Ec = 25 GPa, slump
// 200 mm, concrete 24 kN/m3; qu = 2 MPa, qt = 200 kPa, Em = 500 MPa,
// Em/Ei = 0.4 (factor 0.7).
std::vector<IgmLayer> rough_profile() {
  return {clay(5.0), {10.0, 4, 1.0, 2000.0, 500000.0, 0.4, 200.0}};
}
const IgmShaft rough_shaft{12.0, 1.0, 25.0E6, 0.2, 24.0};

TEST(IgmSideCurves, RoughSocketAgainstTheHandCalculation) {
  // Middle of the socket at 8.5 m: M = 0.863125 (chart between 175/225 mm
  // and 8/12 m); sigma_n = 24 x 8.5 x M = 176.0775 kPa.
  // fmax = 0.7 x 0.5 sqrt(2000 x 200) = 221.3594; b = sigma_n / qu = 0.0880388.
  // q = 7, t = log10(25E6 / 5E5) = 1.69897:
  //   Omega = 1.14 sqrt 7 - 0.05 (sqrt 7 - 1) t - 0.44 = 2.436352,
  //   Gamma = 0.37 sqrt 7 - 0.15 (sqrt 7 - 1) t + 0.13 = 0.689516,
  //   K = Omega Em / (pi Ls Gamma fmax) = 362.9276 per m.
  // Tip Em 1 GPa: Cq = 0.0134 x 1E6 x 7/8 x [200 (sqrt 7 - Omega) 8 /
  //   (pi 7 Gamma)]^(2/3) = 92323.97.
  const IgmSideCurves r =
      igm_side_curves(rough_profile(), rough_shaft, IgmTip{4, 1.0E6}, si);
  ASSERT_EQ(r.status, IgmStatus::ok);
  ASSERT_EQ(r.layers.size(), 2u);
  EXPECT_FALSE(r.layers[0].socket);
  ASSERT_TRUE(r.layers[1].socket);
  EXPECT_NEAR(r.layers[1].limit_side_resistance, 221.35943, 1.0E-4);
  EXPECT_NEAR(r.layers[1].break_point, 0.08803875, 1.0E-10);
  EXPECT_DOUBLE_EQ(r.socket_length, 7.0);
  EXPECT_NEAR(r.omega, 2.436352, 1.0E-6);
  EXPECT_NEAR(r.gamma, 0.689516, 1.0E-6);
  EXPECT_NEAR(r.side_factor, 362.9276, 1.0E-3);
  ASSERT_TRUE(r.tip_coefficient.has_value());
  EXPECT_NEAR(*r.tip_coefficient, 92323.97, 0.05);
  EXPECT_FALSE(r.stops_run());
}

TEST(IgmSideCurves, SameSocketInKipsAndInches) {
  // Stresses from kPa to ksi, lengths from m to in, unit weight from kN/m3 to
  // kip/in3: fmax comes back in ksi, K per inch, Cq in ksi per in^(2/3).
  const double m = 1.0 / 0.0254, ksi = 1.0 / 6894.0, pcu = 1.0 / 271430.0;
  std::vector<IgmLayer> layers = rough_profile();
  for (IgmLayer& l : layers) {
    l.thickness *= m;
    l.qu *= ksi;
    l.mass_modulus *= ksi;
    l.split_tension *= ksi;
  }
  const IgmShaft shaft{12.0 * m, 1.0 * m, 25.0E6 * ksi, 0.2 * m, 24.0 * pcu};
  const IgmSideCurves r = igm_side_curves(layers, shaft, IgmTip{4, 1.0E6 * ksi}, kips_inches);
  ASSERT_EQ(r.status, IgmStatus::ok);
  EXPECT_NEAR(r.layers[1].limit_side_resistance, 221.35943 * ksi, 1.0E-4 * ksi);
  EXPECT_NEAR(r.layers[1].break_point, 0.08803875, 1.0E-10);
  EXPECT_NEAR(r.side_factor, 362.9276 * 0.0254, 1.0E-3 * 0.0254);
  // Q = (c1 w)^(2/3) ... : the same base force for the same settlement.
  const double w_m = 0.01, area_m2 = pi / 4.0;
  const double q_kn = std::pow(w_m, 2.0 / 3.0) * 92323.97 * area_m2;
  const double q_kips = std::pow(w_m * m, 2.0 / 3.0) * *r.tip_coefficient * area_m2 * m * m;
  EXPECT_NEAR(q_kips * 6894.0 * 0.0254 * 0.0254, q_kn, 1.0E-5 * q_kn);
}

TEST(IgmSideCurves, SameSocketGivesTheSameForcesInEveryUnitsOption) {
  // The rough socket above written in each option with the option's own
  // constants c1, c2, c3 (so that the method sees the same metres and kPa
  // whatever the option, and no rounded constant stands between them): at
  // the same settlement the base force and the side resistance are the same
  // forces. Option 3 is analysed in kips and inches.
  const IgmSideCurves ref = igm_side_curves(rough_profile(), rough_shaft, IgmTip{4, 1.0E6}, si);
  ASSERT_EQ(ref.status, IgmStatus::ok);
  ASSERT_TRUE(ref.tip_coefficient.has_value());
  const double w_m = 0.004, area_m2 = pi / 4.0;
  const double tip_kn = igm_tip_qz(w_m, *ref.tip_coefficient, area_m2);
  const double side_kpa =
      igm_side_tz(w_m, ref.layers[1].limit_side_resistance, ref.side_factor, ref.layers[1].break_point);
  ASSERT_GT(tip_kn, 0.0);
  ASSERT_GT(side_kpa, 0.0);
  for (const model::UnitsOption option :
       {model::UnitsOption::kips_inches, model::UnitsOption::metric_m_kn, model::UnitsOption::metric_mm_kn,
        model::UnitsOption::english_mixed}) {
    SCOPED_TRACE(static_cast<int>(option));
    const SoilUnitConstants c = *soil_unit_constants(option);
    const double length = 1.0 / c.to_metres, stress = 1.0 / c.to_kpa;
    std::vector<IgmLayer> layers = rough_profile();
    for (IgmLayer& l : layers) {
      l.thickness *= length;
      l.qu *= stress;
      l.mass_modulus *= stress;
      l.split_tension *= stress;
    }
    const IgmShaft shaft{rough_shaft.tip_depth * length, rough_shaft.diameter * length,
                         rough_shaft.concrete_modulus * stress, rough_shaft.concrete_slump * length,
                         rough_shaft.concrete_unit_weight / c.to_kn_per_m3};
    const IgmSideCurves r = igm_side_curves(layers, shaft, IgmTip{4, 1.0E6 * stress}, c);
    ASSERT_EQ(r.status, IgmStatus::ok);
    ASSERT_TRUE(r.tip_coefficient.has_value());
    // Force = stress x area: kN = c2 c1^2 in the option's force unit.
    const double tip = igm_tip_qz(w_m * length, *r.tip_coefficient, area_m2 * length * length);
    EXPECT_NEAR(tip * c.to_kpa * c.to_metres * c.to_metres, tip_kn, 1.0E-6 * tip_kn);
    const double side = igm_side_tz(w_m * length, r.layers[1].limit_side_resistance, r.side_factor,
                                    r.layers[1].break_point);
    EXPECT_NEAR(side * c.to_kpa, side_kpa, 1.0E-6 * side_kpa);
  }
}

TEST(IgmSideCurves, SmoothSocketTakesTheChartsAndTheAlphaFits) {
  // 5 m of clay over a smooth rock layer from 5 to 15 m, tip at 15 m; slump
  // 250 mm (M = 1), concrete 25.325 kN/m3: sigma_n = 25.325 x 10 = 253.25 kPa,
  // s = 2.5. qu = 1 MPa: alpha = (alpha_2(1) + alpha_3(1))/2 = 0.2649695.
  // Em = 253250 kPa: Em/sigma_n = 1000; qu/pa = 9.8717: b = 0.421026.
  const std::vector<IgmLayer> layers{clay(5.0), {10.0, 4, 2.0, 1000.0, 253250.0, 1.0, 0.0}};
  const IgmShaft shaft{15.0, 1.0, 25.0E6, 0.25, 25.325};
  const IgmSideCurves r = igm_side_curves(layers, shaft, IgmTip{3, 50.0}, si);
  ASSERT_EQ(r.status, IgmStatus::ok);
  EXPECT_NEAR(r.layers[1].limit_side_resistance, 264.9695, 1.0E-4);
  EXPECT_NEAR(r.layers[1].break_point, 0.46 - 0.06 * (1000.0 / 101.3 - 5.0) / 7.5, 1.0E-12);
  EXPECT_FALSE(r.tip_coefficient.has_value());  // tip model 3 keeps its own value
}

TEST(IgmSideCurves, JointReductionBands) {
  // A rough socket without qt: fmax = 0.5 qu times the factor of its Em/Ei,
  // the published alpha_E (O'Neill et al. 1996: 1.0 at 1, 0.8 at 0.5, 0.7 at
  // 0.3, 0.55 at 0.1, 0.45 at 0.05); a ratio on a band limit takes the band
  // the limit opens.
  struct Case {
    double ratio, factor;
  };
  const auto f4 = [](float v) { return static_cast<double>(v); };
  const Case cases[] = {{2.0, 1.0},  {1.0, 1.0},  {0.999, f4(0.8f)}, {0.7, f4(0.8f)}, {0.5, f4(0.8f)},
                        {0.4, f4(0.7f)}, {0.3, f4(0.7f)}, {0.2, f4(0.55f)}, {0.1, f4(0.55f)},
                        {0.07, f4(0.45f)}, {0.03, f4(0.3f)}, {0.02, f4(0.3f)}, {0.01, f4(0.3f)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ratio);
    const std::vector<IgmLayer> layers{{20.0, 4, 1.0, 3000.0, 500000.0, c.ratio, 0.0}};
    const IgmSideCurves r = igm_side_curves(layers, {10.0, 1.0, 25.0E6, 0.2, 24.0}, {}, si);
    ASSERT_EQ(r.status, IgmStatus::ok);
    EXPECT_DOUBLE_EQ(r.layers[0].limit_side_resistance, 1500.0 * c.factor);
  }
  // Less jointed rock never carries less: the side resistance does not fall
  // as Em/Ei rises from 0.01 to 1.
  double last = 0.0;
  for (double ratio = 0.01; ratio <= 1.0 + 1e-12; ratio += 0.001) {
    const std::vector<IgmLayer> layers{{20.0, 4, 1.0, 3000.0, 500000.0, ratio, 0.0}};
    const double fmax = igm_side_curves(layers, {10.0, 1.0, 25.0E6, 0.2, 24.0}, {}, si)
                            .layers[0].limit_side_resistance;
    EXPECT_GE(fmax, last) << ratio;
    last = fmax;
  }
}

TEST(IgmSideCurves, SocketLengthAndWalk) {
  const IgmLayer rock{4.0, 4, 1.0, 2000.0, 500000.0, 1.0, 0.0};
  struct Case {
    const char* what;
    std::vector<IgmLayer> layers;
    double tip_depth, socket;
    std::vector<bool> sockets;
  };
  const Case cases[] = {
      {"two rock layers, tip in the second", {clay(2.0), rock, rock}, 8.0, 6.0,
       {false, true, true}},
      {"rock below the tip is not reached", {clay(2.0), rock, clay(3.0), rock}, 5.0, 3.0,
       {false, true, false, false}},
      {"clay between two rock layers", {rock, clay(3.0), rock}, 9.0, 6.0, {true, false, true}},
      {"a rock layer ending at the tip: the next one, below it, holds no socket", {clay(2.0), rock, rock},
       6.0, 4.0, {false, true, false}},
      // A rock layer's bottom summed past the tip (0.1 + 0.2 + 4 rounds to
      // 4.3 but its top to 0.30000000000000004): the whole layer, and no
      // visit below.
      {"a rock layer's bottom summed onto the tip", {clay(0.1), clay(0.2), rock, rock}, 4.3, 4.0,
       {false, false, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const IgmSideCurves r = igm_side_curves(c.layers, {c.tip_depth, 1.0, 25.0E6, 0.2, 24.0}, {}, si);
    ASSERT_EQ(r.status, IgmStatus::ok);
    EXPECT_DOUBLE_EQ(r.socket_length, c.socket);
    for (std::size_t i = 0; i < c.sockets.size(); ++i)
      EXPECT_EQ(r.layers[i].socket, c.sockets[i]) << i;
  }
}

// A tip on a rock layer's top is no socket whichever way the layers above
// sum onto it: 1.1 + 2.2 is 3.3000000000000003, above a tip typed 3.3, and
// 0.0254 (36 + 168) in metres lies 8.9E-16 below 5.1816. A sliver of socket
// that long gave the side method a negative stiffness, and the run stopped.
TEST(IgmSideCurves, ATipOnARockLayersTopHasNoSocket) {
  const IgmLayer rock{4.0, 4, 1.0, 2000.0, 500000.0, 1.0, 0.0};
  const struct {
    const char* what;
    std::vector<IgmLayer> layers;
    double tip_depth;
  } cases[] = {
      {"1.1 + 2.2 over rock, tip 3.3", {clay(1.1), clay(2.2), rock}, 3.3},
      {"0.9144 + 4.2672 m over rock, tip 5.1816 m", {clay(0.9144), clay(4.2672), rock}, 5.1816},
      {"36 + 168 in over rock, tip 204 in", {clay(36.0), clay(168.0), rock}, 204.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const IgmSideCurves r = igm_side_curves(c.layers, {c.tip_depth, 1.0, 25.0E6, 0.2, 24.0}, {}, si);
    EXPECT_EQ(r.status, IgmStatus::no_socket);
    EXPECT_EQ(r.socket_length, 0.0);
    // A rock tip needs a socket: none, in every such layout.
    EXPECT_EQ(igm_side_curves(c.layers, {c.tip_depth, 1.0, 25.0E6, 0.2, 24.0}, {4, 1000.0}, si).status,
              IgmStatus::rock_tip_without_socket);
  }
}

TEST(IgmSideCurves, NodeValuesOfSocketAndOtherLayers) {
  const IgmSideCurves r = igm_side_curves(rough_profile(), rough_shaft, {}, si);
  const std::optional<model::SocketSide> socket = igm_socket_side(r, 1);
  ASSERT_TRUE(socket);
  EXPECT_EQ(socket->limit_side_resistance, r.layers[1].limit_side_resistance);
  EXPECT_EQ(socket->break_point, r.layers[1].break_point);
  EXPECT_FALSE(igm_socket_side(r, 0));
  EXPECT_FALSE(igm_socket_side(r, 7));  // beyond the layers
  EXPECT_EQ(igm_diameter_node(20), 9);  // node 10 of 20, counted from 1
  EXPECT_EQ(igm_diameter_node(21), 9);
}

TEST(IgmSideCurves, NoSocketLeavesEverythingAlone) {
  const IgmSideCurves r = igm_side_curves(std::vector<IgmLayer>{clay(30.0)}, rough_shaft,
                                          IgmTip{1, 5000.0}, si);
  EXPECT_EQ(r.status, IgmStatus::no_socket);
  EXPECT_FALSE(r.stops_run());
  EXPECT_EQ(r.side_factor, 0.0);
  EXPECT_FALSE(r.tip_coefficient.has_value());
  CapturedIo io;
  EXPECT_EQ(stop_status(io, r), -1);
  EXPECT_EQ(io.screen.str(), "");
}

TEST(IgmSideCurves, RockTipWithoutSocketStopsTheRun) {
  // Rock only below the tip: no socket, so no coefficient for the base law.
  const std::vector<IgmLayer> layers{clay(12.0), {10.0, 4, 1.0, 2000.0, 500000.0, 1.0, 0.0}};
  const IgmSideCurves r = igm_side_curves(layers, rough_shaft, IgmTip{4, 1.0E6}, si);
  EXPECT_EQ(r.status, IgmStatus::rock_tip_without_socket);
  EXPECT_FALSE(r.tip_coefficient.has_value());
  CapturedIo io;
  EXPECT_EQ(stop_status(io, r), 1);
  const std::string text =
      "\n"
      " *** ERROR - Pile tip model 4 (rock or intermediate geomaterial) needs\n"
      " a layer of axial model 4 above the pile tip; there is none ***\n"
      "\n";
  EXPECT_EQ(io.screen.str(), text);
  EXPECT_NE(io.report_text.str().find(text), std::string::npos);
  ASSERT_EQ(io.sink.entries().size(), 1u);
  EXPECT_EQ(io.sink.entries()[0].severity, Severity::stop);
}

TEST(IgmSideCurves, SmoothRockOutsideTheChartStopsOnTheScreenOnly) {
  // qu = 300 kPa: qu/pa = 2.96 < 5.
  const std::vector<IgmLayer> layers{clay(5.0), {10.0, 4, 2.0, 300.0, 253250.0, 1.0, 0.0}};
  const IgmSideCurves r = igm_side_curves(layers, {15.0, 1.0, 25.0E6, 0.25, 25.325}, {}, si);
  EXPECT_EQ(r.status, IgmStatus::rock_outside_limits);
  const std::vector<std::string> lines{" *** ERROR - Rock Properties are outside limits!",
                                       " *** qu/atmospheric pressure = 2.9615 < 5.0 ***"};
  EXPECT_EQ(r.stop_lines, lines);
  CapturedIo io;
  EXPECT_EQ(stop_status(io, r), 1);
  EXPECT_EQ(io.screen.str(), lines[0] + "\n" + lines[1] + "\n");
  EXPECT_EQ(io.report_text.str(), "");
  ASSERT_EQ(io.sink.entries().size(), 1u);
  EXPECT_EQ(io.sink.entries()[0].severity, Severity::stop);
}

TEST(IgmSideCurves, ShortSocketOutsideTheMethodStops) {
  // Ls = 0.1 D: Omega = 1.14 sqrt 0.1 + 0.05 x 0.684 t - 0.44 < 0 for t = 1.7.
  const std::vector<IgmLayer> layers{clay(5.0), {10.0, 4, 1.0, 2000.0, 500000.0, 1.0, 0.0}};
  const IgmSideCurves r = igm_side_curves(layers, {5.1, 1.0, 25.0E6, 0.2, 24.0}, {}, si);
  EXPECT_EQ(r.status, IgmStatus::method_outside_range);
  EXPECT_LT(r.omega, 0.0);
  EXPECT_TRUE(r.stops_run());
  ASSERT_GE(r.stop_lines.size(), 2u);
  EXPECT_EQ(r.stop_lines[1],
            " *** ERROR - The rock socket is outside the range of the side resistance method");
  // A shaft without a concrete modulus: log10(Ec/Ea) is minus infinity.
  const IgmSideCurves no_e = igm_side_curves(layers, {12.0, 1.0, 0.0, 0.2, 24.0}, {}, si);
  EXPECT_EQ(no_e.status, IgmStatus::method_outside_range);
}

TEST(IgmSideCurves, LongSocketLeavesTheBaseUnloaded) {
  // sqrt q below Omega: the base law has no real coefficient; the base carries nothing.
  // Ls = 60 D: Omega = 1.14 x 7.746 - 0.05 x 6.746 x 1.699 - 0.44 = 7.817 > 7.746.
  const std::vector<IgmLayer> layers{{80.0, 4, 1.0, 2000.0, 500000.0, 1.0, 0.0}};
  const IgmSideCurves r = igm_side_curves(layers, {60.0, 1.0, 25.0E6, 0.2, 24.0}, {4, 1.0E6}, si);
  ASSERT_EQ(r.status, IgmStatus::ok);
  EXPECT_GT(r.omega, std::sqrt(60.0));
  ASSERT_TRUE(r.tip_coefficient.has_value());
  EXPECT_EQ(*r.tip_coefficient, 0.0);
}

TEST(IgmSideTz, NormalisedCurve) {
  const double fmax = 200.0, k = 500.0, b = 0.3;
  // x = K w; the straight line up to b, then the hyperbola to fmax.
  const double wb = b / k;
  EXPECT_NEAR(igm_side_tz(wb, fmax, k, b), b * fmax, 1.0E-12);
  EXPECT_NEAR(igm_side_tz(wb * (1.0 + 1.0E-9), fmax, k, b), b * fmax, 1.0E-6);
  EXPECT_NEAR(igm_side_tz(0.5 * wb, fmax, k, b), 0.5 * b * fmax, 1.0E-12);
  // x = 1.3: b + (1.3 - b)(1 - b)/(1 + 1.3 - 2b) = 0.3 + 0.7/1.7.
  EXPECT_NEAR(igm_side_tz(1.3 / k, fmax, k, b), fmax * (0.3 + 0.7 / 1.7), 1.0E-12);
  double previous = 0.0;
  for (double x : {0.5, 1.0, 10.0, 1.0E3, 1.0E6}) {
    const double t = igm_side_tz(x / k, fmax, k, b);
    EXPECT_GT(t, previous);
    EXPECT_LE(t, fmax);
    previous = t;
  }
  EXPECT_NEAR(previous, fmax, 1.0E-5 * fmax);
  // Uplift follows the same curve.
  EXPECT_EQ(igm_side_tz(-1.3 / k, fmax, k, b), -igm_side_tz(1.3 / k, fmax, k, b));
  EXPECT_EQ(igm_side_tz(-1.0E6 / k, fmax, k, b), -igm_side_tz(1.0E6 / k, fmax, k, b));
  // A break point at or past 1 (a rough socket in weak rock) stops at fmax.
  EXPECT_EQ(igm_side_tz(1.2 / k, fmax, k, 1.5), fmax);
  EXPECT_EQ(igm_side_tz(2.0 / k, fmax, k, 1.5), fmax);
  EXPECT_NEAR(igm_side_tz(0.5 / k, fmax, k, 1.5), 0.5 * fmax, 1.0E-12);
  EXPECT_EQ(igm_side_tz(0.01, fmax, 0.0, b), 0.0);
}

TEST(IgmTipQz, PowerLaw) {
  EXPECT_NEAR(igm_tip_qz(0.01, 92323.97, 0.5), std::cbrt(0.01 * 0.01) * 92323.97 * 0.5, 1.0E-9);
  EXPECT_EQ(igm_tip_qz(0.0, 92323.97, 0.5), 0.0);
  EXPECT_EQ(igm_tip_qz(-0.01, 92323.97, 0.5), 0.0);
}

}  // namespace
}  // namespace zandor::soil
