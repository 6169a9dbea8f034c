// A water table inside one soil layer: every p-y curve takes the vertical
// effective stress at its node. The ultimate resistances of the engine's
// curves at every node against the published formulas evaluated here on the
// effective stress, and the whole run against the same soil typed as two
// layers split at the water table.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "whole_run_fixture.h"
#include "zandor/analysis/pile_soil_matrix.h"
#include "zandor/driver/pile_soil_model.h"
#include "zandor/soil/soil_springs.h"

namespace zandor::driver {
namespace {

constexpr double kWidth = 24.0;      // in
constexpr double kGamma = 0.00007;   // kip/in^3, total
constexpr double kWater = 62.4 / 1728.0 / 1000.0;  // kip/in^3
constexpr int kNodes = 51;           // 600 in of pile, 12 in elements
constexpr double kElement = 12.0;

enum class Soil { sand_reese, soft_clay };

// The layer line's soil values and lateral model, and its bottom line.
std::string soil_values(Soil s) {
  return s == Soil::sand_reese ? "36 0.1 0.00007 0 0 0 0 0 0" : "0 0 0.00007 0.01 0.01 0 0 0 0";
}

// One layer 720 deep with its water table at depth zw, or (split) the same
// soil as two layers meeting at the table.
std::string pile_input(Soil s, double zw, bool split, double load) {
  const std::string values = soil_values(s);
  const std::string model = s == Soil::sand_reese ? " 2 2 1" : " 4 2 1";
  const std::string tail = " 0 0 0 0 0 0";
  // Whole numbers, so that every line stays within the reader's 80 columns.
  auto whole = [](double v) { return std::to_string(static_cast<int>(std::lround(v))); };
  const std::string wz = whole(-zw);
  std::string layers;
  if (split) {
    layers = " L=2\n " + values + " " + whole(zw) + model + tail + " E=0 " + wz + "\n " + values + "\n " +
             values + " " + whole(720.0 - zw) + model + tail + " E=" + wz + " -720 B=" + wz + "\n " +
             values + "\n";
  } else {
    layers = " L=1\n " + values + " 720" + model + tail + " E=0 -720 B=" + wz + "\n " + values + "\n";
  }
  return "PROBLEM\n"
         "A 24 in pile in one soil with a water table inside it\n"
         "kips and inches\n"
         ":\n"
         "CONTROL\n"
         " 1 U=0 N=51\n"
         " S=1 T=0 0.0 P=1\n"
         " I=200 T=1.0E-6\n"
         "PILE\n"
         " G=1\n"
         " K=1 L=600 E=4000 I=16286 J=32572 G=1700 A=452 D=24\n"
         " F=0 H=1\n"
         " 1 1\n"
         "SOIL\n" +
         layers +
         " 30 0 0 2\n"
         "STRUCT\n"
         " N=0\n"
         "LOAD\n"
         " 1 F=" +
         whole(load) +
         " 0 0 0 0 0\n"
         " 0\n";
}

double effective_stress(double z, double zw) { return kGamma * z - kWater * std::max(0.0, z - zw); }

// Reese, Cox and Koop (1974), static: pult = A ps, ps the smaller of the
// wedge and the flow resistance with the overburden gamma' z read as the
// effective stress s; A from the static curve by z/b.
double sand_ultimate(double z, double s) {
  const double pi = std::numbers::pi;
  const double phi = 36.0 * pi / 180.0;
  const double alpha = phi / 2.0;
  const double beta = pi / 4.0 + phi / 2.0;
  const double k0 = 0.4;
  const double ka = std::pow(std::tan(pi / 4.0 - phi / 2.0), 2.0);
  const double b = kWidth;
  const double tb = std::tan(beta), tp = std::tan(phi), ta = std::tan(alpha);
  const double wedge = s * (k0 * z * tp * std::sin(beta) / (std::tan(beta - phi) * std::cos(alpha)) +
                            tb / std::tan(beta - phi) * (b + z * tb * ta) + k0 * z * tb * (tp * std::sin(beta) - ta) -
                            ka * b);
  const double flow = ka * b * s * (std::pow(tb, 8.0) - 1.0) + k0 * b * s * tp * std::pow(tb, 4.0);
  const double r[] = {0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0};
  const double a[] = {2.83, 2.48, 2.11, 1.76, 1.48, 1.23, 1.06, 0.90, 0.88, 0.88};
  const double x = z / b;
  double coefficient = a[9];
  for (int k = 1; k < 10; ++k) {
    if (x < r[k]) {
      coefficient = a[k - 1] + (x - r[k - 1]) * (a[k] - a[k - 1]) / (r[k] - r[k - 1]);
      break;
    }
  }
  return coefficient * std::min(wedge, flow);
}

// Matlock (1970), J = 0.5: pu = min(3 + s / c + 0.5 z / b, 9) c b.
double clay_ultimate(double z, double s, double c = 0.01) {
  return std::min(3.0 + s / c + 0.5 * z / kWidth, 9.0) * c * kWidth;
}

// Matlock (1970), static: p = 0.5 pu (y / y50)^(1/3) up to 8 y50, then pu;
// y50 = 2.5 e50 b, e50 = 0.01.
double clay_curve(double y, double pu) {
  const double y50 = 2.5 * 0.01 * kWidth;
  const double a = std::abs(y);
  const double p = a <= 8.0 * y50 ? 0.5 * pu * std::cbrt(a / y50) : pu;
  return y < 0.0 ? -p : p;
}

class WaterTableRun : public WholeRun {};

TEST_F(WaterTableRun, CurvesTakeTheEffectiveStressAndASplitLayerIsTheSameSoil) {
  struct Case {
    const char* what;
    Soil soil;
    double zw;
    double load;
  };
  const Case cases[] = {
      {"sand, water at the ground", Soil::sand_reese, 0.0, 60.0},
      {"sand, water at 1.5 D", Soil::sand_reese, 1.5 * kWidth, 60.0},
      {"sand, water at 5 D", Soil::sand_reese, 5.0 * kWidth, 100.0},
      {"soft clay, water at the ground", Soil::soft_clay, 0.0, 20.0},
      {"soft clay, water at 1.5 D", Soil::soft_clay, 1.5 * kWidth, 20.0},
      {"soft clay, water at 5 D", Soil::soft_clay, 5.0 * kWidth, 30.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<double> one_layer;
    for (const bool split : {false, true}) {
      if (split && c.zw == 0.0) continue;
      SCOPED_TRACE(split ? "split at the water table" : "one layer");
      AnalysedInput& run = run_to_cases(pile_input(c.soil, c.zw, split, c.load));
      ASSERT_TRUE(run.model.soil);
      const soil::SoilSpringModel& m = run.model.soil->springs;
      const soil::SoilDofLayout& l = m.layout;
      ASSERT_EQ(l.nodes_per_pile, kNodes);

      // The ultimate resistance of every node: its curve far out (100 in).
      std::vector<double> u(static_cast<std::size_t>(6 * kNodes), 0.0);
      for (int j = 0; j < kNodes; ++j) u[static_cast<std::size_t>(fem::pile_equation(0, j, fem::PileDofOrder::x, kNodes))] = 100.0;
      const soil::SoilSprings far =
          soil::eval_soil_springs(m, analysis::soil_node_motions(u, l), std::vector<double>(1, 0.0),
                                  run.model.pile.soil_mode, {}, services().sink);
      for (int s = 1; s < l.soil_nodes(); ++s) {
        const double z = s * kElement;
        SCOPED_TRACE("depth " + std::to_string(z));
        const double lt = s == l.soil_nodes() - 1 ? 0.5 * kElement : kElement;
        const double p = far.resistance[static_cast<std::size_t>(l.dof(0, s, soil::SoilComponent::x))] / lt;
        const double sv = effective_stress(z, c.zw);
        const double expected = c.soil == Soil::sand_reese ? sand_ultimate(z, sv) : clay_ultimate(z, sv);
        EXPECT_NEAR(p, expected, 1.0E-6 * expected);
      }

      ASSERT_EQ(run.results.outcomes.size(), 1u);
      const auto& out = run.results.outcomes[0];
      ASSERT_TRUE(out.converged);
      if (!split) {
        one_layer = out.u;
        continue;
      }
      ASSERT_EQ(out.u.size(), one_layer.size());
      double largest = 0.0;
      for (double v : one_layer) largest = std::max(largest, std::abs(v));
      ASSERT_GT(largest, 0.01);
      for (std::size_t i = 0; i < one_layer.size(); ++i) {
        EXPECT_NEAR(out.u[i], one_layer[i], 1.0E-6 * largest) << "equation " << i;
      }
    }
    end_run();
  }
}

// Layered soil, every layer of unit weight kGamma, one hydrostatic water table
// at depth zw (none: below the profile).
struct Layer {
  Soil soil;
  double c;  // clay: Cu
  double top;
  double bottom;
};
constexpr double kNoTable = 1.0E9;

std::string layered_input(const std::vector<Layer>& layers, double zw, double load) {
  auto whole = [](double v) { return std::to_string(static_cast<int>(std::lround(v))); };
  std::string text = " L=" + std::to_string(layers.size()) + "\n";
  for (const Layer& l : layers) {
    char clay[64];
    std::snprintf(clay, sizeof clay, "0 0 0.00007 %.3f 0.01 0 0 0 0", l.c);
    const std::string values = l.soil == Soil::sand_reese ? soil_values(Soil::sand_reese) : std::string(clay);
    const std::string model = l.soil == Soil::sand_reese ? " 2 2 1" : " 4 2 1";
    text += " " + values + " " + whole(l.bottom - l.top) + model + " 0 0 0 0 0 0 E=" + whole(-l.top) + " " +
            whole(-l.bottom);
    // The layer's water level: the table where it lies above the layer's
    // bottom, else none (its bottom).
    if (zw < l.bottom) text += " B=" + whole(-zw);
    text += "\n " + values + "\n";
  }
  return "PROBLEM\n"
         "A 24 in pile in layered soil\n"
         "kips and inches\n"
         ":\n"
         "CONTROL\n"
         " 1 U=0 N=51\n"
         " S=1 T=0 0.0 P=1\n"
         " I=200 T=1.0E-6\n"
         "PILE\n"
         " G=1\n"
         " K=1 L=600 E=4000 I=16286 J=32572 G=1700 A=452 D=24\n"
         " F=0 H=1\n"
         " 1 1\n"
         "SOIL\n" +
         text +
         " 30 0 0 2\n"
         "STRUCT\n"
         " N=0\n"
         "LOAD\n"
         " 1 F=" +
         whole(load) +
         " 0 0 0 0 0\n"
         " 0\n";
}

// The equivalent depths of Georgiadis (1983), worked here from the published
// ultimate resistances: the resistance of the layers above is integrated
// (trapezoidal rule, 20 steps per layer) and the next layer's column from the
// ground, in steps of the upper layer's dz, reaches it at its equivalent top
// Z. A column is the layer's soil under the real pore pressure of the depths
// above its actual top a stretched onto 0..Z: effective stress
// gamma zeta - u(zeta a / Z) Z / a. Inside a layer the stress grows as the
// profile's: at actual depth x, the column's at Z plus s'(x) - s'(a).
struct Equivalent {
  std::vector<double> correction;  // per layer, Z - a
  std::vector<double> shift;       // per layer, the column's stress at Z less s'(a)
};
Equivalent georgiadis(const std::vector<Layer>& layers, double zw) {
  auto pore = [&](double x) { return kWater * std::max(0.0, x - zw); };
  auto effective = [&](double x) { return kGamma * x - pore(x); };
  auto ultimate = [&](const Layer& l, double z, double s) {
    return l.soil == Soil::sand_reese ? sand_ultimate(z, s) : clay_ultimate(z, s, l.c);
  };
  const std::size_t nl = layers.size();
  Equivalent e{std::vector<double>(nl, 0.0), std::vector<double>(nl, 0.0)};
  double s1 = 0.0;
  double top = 0.0;  // equivalent depth of the current layer's top
  for (std::size_t k = 0; k + 1 < nl; ++k) {
    const Layer& l = layers[k];
    const double dz = (l.bottom - l.top) / 20.0;
    for (int j = 0; j <= 20; ++j) {
      const double s = effective(l.top + j * dz) + e.shift[k];
      s1 += dz * ultimate(l, top + j * dz, s) * (j == 0 || j == 20 ? 0.5 : 1.0);
    }
    const Layer& next = layers[k + 1];
    const double a = next.top;
    auto column = [&](double zeta, double z) { return kGamma * zeta - pore(zeta * a / z) * z / a; };
    double s2 = 0.0;
    int m = 0;
    while (s2 < s1 * (1.0 - 1.0E-12) && m < 100000) {
      ++m;
      s2 = 0.0;
      for (int i = 1; i <= m; ++i) s2 += dz * ultimate(next, i * dz, column(i * dz, m * dz));
    }
    top = m * dz;
    e.correction[k + 1] = top - a;
    e.shift[k + 1] = column(top, top) - effective(a);
    s1 = s2;
  }
  return e;
}

TEST_F(WaterTableRun, LayeredSoilTakesTheWholeCurveAtTheEquivalentDepth) {
  struct Case {
    const char* what;
    std::vector<Layer> layers;
    double zw;
    double load;
  };
  const Soil clay = Soil::soft_clay;
  const Soil sand = Soil::sand_reese;
  const Case cases[] = {
      {"two soft clays, water at the ground", {{clay, 0.01, 0, 240}, {clay, 0.02, 240, 720}}, 0.0, 30.0},
      {"clay over sand, water at the ground", {{clay, 0.03, 0, 180}, {sand, 0, 180, 720}}, 0.0, 40.0},
      {"sand over clay, dry", {{sand, 0, 0, 180}, {clay, 0.02, 180, 720}}, kNoTable, 60.0},
      {"sand over clay, the table inside the clay", {{sand, 0, 0, 180}, {clay, 0.02, 180, 720}}, 300.0, 60.0},
      {"clay, sand, clay, the table inside the sand",
       {{clay, 0.01, 0, 120}, {sand, 0, 120, 360}, {clay, 0.02, 360, 720}}, 240.0, 40.0},
      {"sand, clay, sand, clay, the table inside the first clay",
       {{sand, 0, 0, 96}, {clay, 0.01, 96, 240}, {sand, 0, 240, 420}, {clay, 0.03, 420, 720}}, 180.0, 40.0},
      // Interfaces where the pile moves most.
      {"two soft clays 4 ft down, water at the ground", {{clay, 0.005, 0, 48}, {clay, 0.01, 48, 720}}, 0.0, 20.0},
      {"clay over sand 4 ft down, water at the ground", {{clay, 0.005, 0, 48}, {sand, 0, 48, 720}}, 0.0, 30.0},
      {"sand, clay, sand, clay in the top 10 ft, the table inside the second sand",
       {{sand, 0, 0, 24}, {clay, 0.005, 24, 60}, {sand, 0, 60, 120}, {clay, 0.01, 120, 720}}, 96.0, 30.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Equivalent e = georgiadis(c.layers, c.zw);
    bool corrected = false;
    for (double r : e.correction) corrected = corrected || std::abs(r) > 1.0;
    ASSERT_TRUE(corrected);
    AnalysedInput& run = run_to_cases(layered_input(c.layers, c.zw, c.load));
    ASSERT_TRUE(run.model.soil);
    const soil::SoilSpringModel& m = run.model.soil->springs;
    const soil::SoilDofLayout& l = m.layout;
    ASSERT_EQ(l.nodes_per_pile, kNodes);
    ASSERT_EQ(run.results.outcomes.size(), 1u);
    const auto& out = run.results.outcomes[0];
    ASSERT_TRUE(out.converged);

    std::vector<double> far(static_cast<std::size_t>(6 * kNodes), 0.0);
    for (int j = 0; j < kNodes; ++j) far[static_cast<std::size_t>(fem::pile_equation(0, j, fem::PileDofOrder::x, kNodes))] = 100.0;
    auto springs_at = [&](const std::vector<double>& u) {
      return soil::eval_soil_springs(m, analysis::soil_node_motions(u, l), std::vector<double>(1, 0.0),
                                     run.model.pile.soil_mode, {}, services().sink);
    };
    const soil::SoilSprings ultimate = springs_at(far);
    const soil::SoilSprings converged = springs_at(out.u);
    for (int s = 1; s < l.soil_nodes(); ++s) {
      const double d = s * kElement;
      SCOPED_TRACE("depth " + std::to_string(d));
      std::size_t k = 0;
      while (c.layers[k].bottom < d) ++k;  // a node on an interface is the upper layer's
      const Layer& layer = c.layers[k];
      const double z = d + e.correction[k];
      const double sv = kGamma * d - kWater * std::max(0.0, d - c.zw) + e.shift[k];
      const double pu = layer.soil == sand ? sand_ultimate(z, sv) : clay_ultimate(z, sv, layer.c);
      const double lt = s == l.soil_nodes() - 1 ? 0.5 * kElement : kElement;
      const std::size_t dof = static_cast<std::size_t>(l.dof(0, s, soil::SoilComponent::x));
      EXPECT_NEAR(ultimate.resistance[dof] / lt, pu, 1.0E-6 * pu);
      const double y = out.u[static_cast<std::size_t>(fem::pile_equation(0, s, fem::PileDofOrder::x, kNodes))];
      // Nodes that hardly move are left out: below 1.0E-14 in the engine's
      // curve is its secant there, which keeps the stiffness finite.
      if (layer.soil == clay && std::abs(y) > 1.0E-10) {
        const double p = clay_curve(y, pu);
        EXPECT_NEAR(converged.resistance[dof] / lt, p, 1.0E-6 * pu) << "y " << y;
      }
    }
    end_run();
  }
}

// A table inside a layer of a layered profile: the same soil typed as two
// layers meeting at the table gives the same run.
TEST_F(WaterTableRun, LayeredSoilSplitAtItsTableIsTheSameSoil) {
  const Soil clay = Soil::soft_clay;
  const Soil sand = Soil::sand_reese;
  const std::vector<Layer> whole = {{clay, 0.01, 0, 120}, {sand, 0, 120, 360}, {clay, 0.02, 360, 720}};
  const std::vector<Layer> split = {
      {clay, 0.01, 0, 120}, {sand, 0, 120, 240}, {sand, 0, 240, 360}, {clay, 0.02, 360, 720}};
  std::vector<double> reference;
  for (const auto* layers : {&whole, &split}) {
    SCOPED_TRACE(layers == &whole ? "the sand whole" : "the sand split at the table");
    AnalysedInput& run = run_to_cases(layered_input(*layers, 240.0, 40.0));
    ASSERT_EQ(run.results.outcomes.size(), 1u);
    const auto& out = run.results.outcomes[0];
    ASSERT_TRUE(out.converged);
    if (reference.empty()) {
      reference = out.u;
      end_run();
      continue;
    }
    double largest = 0.0;
    for (double v : reference) largest = std::max(largest, std::abs(v));
    ASSERT_GT(largest, 0.01);
    ASSERT_EQ(out.u.size(), reference.size());
    for (std::size_t i = 0; i < reference.size(); ++i) {
      EXPECT_NEAR(out.u[i], reference[i], 1.0E-6 * largest) << "equation " << i;
    }
    end_run();
  }
}

}  // namespace
}  // namespace zandor::driver
