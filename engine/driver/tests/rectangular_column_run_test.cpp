// The single-column run with a rectangular nonlinear section: which way the
// section bends and what it carries under a top load in X and in Y, against
// transformed-section bounds and an ACI 318 stress block; and a square
// section that answers X and Y alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "zandor/fem/pile_system.h"
#include "whole_run_fixture.h"

namespace zandor::driver {
namespace {

// 240 in column, fixed at the base, free at the top; 16 x 24 in section, the
// width 16 along the section's local 2 (global X on a vertical member),
// f'c 5 ksi, Ec 4000, four No. 11 bars (1.56 in2, fy 60, Es 29000) at
// x2 = +-5.5, x3 = +-9.5. Top loads F=(X, Y, Z, ...).
// NLOPT 2 (nonlinear section) or 3 (elastic section with its interaction
// diagram).
std::string column(const std::string& loads, int nlopt = 2) {
  return "PROBLEM\nRectangular column\n16 x 24\n:\nPRINT\n P=1\nCONTROL\n 1 U=0 N=11\n S=2 T=0 0.0 P=" +
         std::to_string(nlopt) + "\n"
         " I=100 T=0.001\nPILE\n G=1\n L=240 M=1 C=5,4000 S=60,0,0,0,29000,0,0,0 K=2 I=0\n W=16 D=24 N=2\n"
         " NG=2 HPI=0\n 1.56 9.5 5.5 0 N=2 D=2\n 1.56 9.5 -5.5 0 N=2 D=2\n F=60 H=1\n 1 1\n"
         "COLUMN\n S=0,0,0,0,0,0\n S=1e20,1e20,1e20,1e20,1e20,1e20\n 1 L=1 F=" +
         loads + "\n 2 L=1 F=0,0,0,0,0,0\n";
}

constexpr double kLength = 240.0;
constexpr double kEc = 4000.0;
constexpr double kModularRatio = 29000.0 / 4000.0;
constexpr double kFaceSteel = 2 * 1.56;  // the two bars of a face

// The section about one axis: `breadth` along the neutral axis, `height`
// across it, the bar faces `cover` in from the extreme fibres.
struct Axis {
  double breadth;
  double height;
  double cover;
};
constexpr Axis kAcrossWidth{24.0, 16.0, 2.5};  // about local 3
constexpr Axis kAcrossDepth{16.0, 24.0, 2.5};  // about local 2

// Uncracked transformed section: gross I plus (n - 1) As y^2 of the bars.
double uncracked_inertia(const Axis& a) {
  const double y = a.height / 2.0 - a.cover;
  return a.breadth * std::pow(a.height, 3) / 12.0 + (kModularRatio - 1.0) * 2.0 * kFaceSteel * y * y;
}

// Cracked transformed section, concrete in tension left out: the neutral
// axis depth c from b c^2 / 2 + (n - 1) As' (c - d') = n As (d - c).
double cracked_inertia(const Axis& a) {
  const double d = a.height - a.cover;
  const double dp = a.cover;
  const double p = (kModularRatio - 1.0) * kFaceSteel;
  const double q = kModularRatio * kFaceSteel;
  const double c = (-(p + q) + std::sqrt((p + q) * (p + q) + 2.0 * a.breadth * (p * dp + q * d))) / a.breadth;
  return a.breadth * c * c * c / 3.0 + p * (c - dp) * (c - dp) + q * (d - c) * (d - c);
}

// Nominal pure-bending strength by the ACI 318 rectangular stress block
// (0.85 f'c over beta1 c, beta1 = 0.80 for 5 ksi, extreme strain 0.003), the
// tension face yielding and the compression-face bars at their own strain.
double stress_block_moment(const Axis& a) {
  const double fc = 5.0, fy = 60.0, es = 29000.0, beta1 = 0.80;
  const double d = a.height - a.cover;
  const double dp = a.cover;
  auto top_bar_stress = [&](double c) { return std::clamp(es * 0.003 * (c - dp) / c, -fy, fy); };
  auto excess = [&](double c) { return 0.85 * fc * a.breadth * beta1 * c + kFaceSteel * top_bar_stress(c) - kFaceSteel * fy; };
  double lo = 0.1, hi = d;
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (lo + hi);
    (excess(mid) < 0.0 ? lo : hi) = mid;
  }
  const double c = 0.5 * (lo + hi);
  const double block = beta1 * c;
  EXPECT_LT(block, dp) << "the stress block reaches the bars: their displaced concrete is left out";
  return 0.85 * fc * a.breadth * block * (d - block / 2.0) + kFaceSteel * top_bar_stress(c) * (d - dp);
}

struct TopLoadRun {
  bool converged = false;
  int iterations = 0;
  double along = 0.0;   // top displacement along the load
  double across = 0.0;  // top displacement across it
  double ratio = 0.0;   // the largest failure ratio
};

class RectangularColumn : public WholeRun {
 protected:
  TopLoadRun run_column(const std::string& text, bool in_y) {
    TopLoadRun out;
    auto p = layer(text);
    {
      Services run(*p);
      const AnalysedInput analysed = analyse(run);
      if (analysed.results.outcomes.size() != 1u) return out;
      const auto& o = analysed.results.outcomes[0];
      auto top = [&o](int dof) { return o.u[static_cast<std::size_t>(fem::pile_equation(0, 0, dof, 11))]; };
      out.converged = o.converged;
      out.iterations = o.iterations;
      out.along = top(in_y ? fem::PileDofOrder::y : fem::PileDofOrder::x);
      out.across = top(in_y ? fem::PileDofOrder::x : fem::PileDofOrder::y);
    }  // the report is complete once the run's files are closed
    out.ratio = largest_printed_ratio(read_file(dir_ / "m.out"));
    return out;
  }
};

// 6 kips at the top along X and along Y, with the axis each bends.
struct TopLoadCase {
  const char* what;
  const char* loads;
  bool in_y;
  Axis axis;
};
const TopLoadCase kTopLoadCases[] = {
    {"6 kips in X: across the width, about local 3", "6,0,0,0,0,0", false, kAcrossWidth},
    {"6 kips in Y: across the depth, about local 2", "0,6,0,0,0,0", true, kAcrossDepth},
};

TEST_F(RectangularColumn, XBendsTheWidthAndYTheDepthInNonlinearRuns) {
  // 6 kips at the top: 1440 kip-in at the base, no axial load. The top
  // deflection lies between the cantilever's P L^3 / 3 Ec I with the
  // uncracked and with the cracked transformed section of the axis the load
  // bends; the base's failure ratio is M / (0.9 Mn), phi 0.9 in pure bending.
  const double p = 6.0;
  const double moment = p * kLength;
  for (const TopLoadCase& c : kTopLoadCases) {
    SCOPED_TRACE(c.what);
    const TopLoadRun r = run_column(column(c.loads), c.in_y);
    ASSERT_TRUE(r.converged);
    const double cantilever = p * std::pow(kLength, 3) / (3.0 * kEc);
    EXPECT_GE(r.along, cantilever / uncracked_inertia(c.axis));
    EXPECT_LE(r.along, cantilever / cracked_inertia(c.axis));
    EXPECT_NEAR(r.across, 0.0, 1e-9);
    const double expected = moment / (0.9 * stress_block_moment(c.axis));
    EXPECT_NEAR(r.ratio, expected, 0.03 * expected);
  }
}

TEST_F(RectangularColumn, ElasticSectionsBendAndRateTheSameWay) {
  // NLOPT 3: the gross section's P L^3 / 3 Ec I about the axis the load
  // bends, and the same failure ratios as the nonlinear runs.
  const double p = 6.0;
  const double moment = p * kLength;
  for (const TopLoadCase& c : kTopLoadCases) {
    SCOPED_TRACE(c.what);
    const TopLoadRun r = run_column(column(c.loads, 3), c.in_y);
    ASSERT_TRUE(r.converged);
    const double gross = c.axis.breadth * std::pow(c.axis.height, 3) / 12.0;
    const double cantilever = p * std::pow(kLength, 3) / (3.0 * kEc * gross);
    EXPECT_NEAR(r.along, cantilever, 1e-6 * cantilever);
    const double expected = moment / (0.9 * stress_block_moment(c.axis));
    EXPECT_NEAR(r.ratio, expected, 0.03 * expected);
  }
}

TEST_F(RectangularColumn, YLoadWithTensionConvergesOnTheDepth) {
  // 5 kips in Y and 50 kips up bend the depth: the run converges, and the
  // top deflects no more than the cracked depth allows under the moment
  // alone (the tension's share of the moment only lessens it).
  const TopLoadRun r = run_column(column("0,5,-50,0,0,0"), true);
  ASSERT_TRUE(r.converged);
  EXPECT_LE(r.along, 5.0 * std::pow(kLength, 3) / (3.0 * kEc * cracked_inertia(kAcrossDepth)));
}

TEST_F(RectangularColumn, SquareSectionAnswersXAndYAlike) {
  // The shipped column (an 18 in square prestressed pile) with its 5 kips of
  // shear and 50 of tension turned from X to Y: the same iterations, the
  // same deflection along the load, the same failure ratio.
  const std::string x_text = example("nonlinear_column.in");
  std::string y_text = x_text;
  y_text.replace(y_text.find("F=5,0,-50"), 9, "F=0,5,-50");
  const std::string print = ":\nPRINT\n P=1\n";
  auto with_print = [&](std::string t) { return t.replace(t.find(":\n"), 2, print); };
  const TopLoadRun x = run_column(with_print(x_text), false);
  const TopLoadRun y = run_column(with_print(y_text), true);
  ASSERT_TRUE(x.converged);
  ASSERT_TRUE(y.converged);
  EXPECT_EQ(x.iterations, y.iterations);
  EXPECT_NEAR(y.along, x.along, 1e-9 * std::abs(x.along));
  EXPECT_GT(x.along, 0.1);
  EXPECT_NEAR(x.across, 0.0, 1e-9);
  EXPECT_NEAR(y.across, 0.0, 1e-9);
  EXPECT_GT(x.ratio, 0.0);
  EXPECT_NEAR(y.ratio, x.ratio, 1e-4);
}

}  // namespace
}  // namespace zandor::driver
