// A water table inside one soil layer: every p-y curve takes the vertical
// effective stress at its node. The ultimate resistances of the engine's
// curves at every node against the published formulas evaluated here on the
// effective stress, and the whole run against the same soil typed as two
// layers split at the water table.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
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
double clay_ultimate(double z, double s) {
  const double c = 0.01;
  return std::min(3.0 + s / c + 0.5 * z / kWidth, 9.0) * c * kWidth;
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
      std::cerr << "DBG " << c.what << " split " << split << " S " << m.nodes[11].stress << " w " << m.nodes[11].water << " g " << m.nodes[11].values[0] << "," << m.nodes[11].values[2] << " R " << m.depth_correction[5] << " " << m.depth_correction[20] << " " << m.depth_correction[40] << "\n";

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

}  // namespace
}  // namespace zandor::driver
