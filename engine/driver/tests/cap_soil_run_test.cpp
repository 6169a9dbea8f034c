// Whole runs with soil against an embedded pile cap: four piles 72 apart
// under a one-cell cap whose base lies 24 below the ground, in clay.
//
// The piles carry load only at their tips, so that a tip's reaction is the
// pile's whole force and the cap's soil forces close the statics: axial model
// 1 with G = 0 and tau max = 0 gives no shaft friction, the clay along the
// piles has Cu = 1e-9 and so no lateral resistance, and the tips stand on
// springs of 1e20. The first layer's Cu grows from 1e-9 at the ground to 0.02
// at its bottom, 48 down: the cap base (depth 24) lies in Cu = 0.01, the
// first pile node takes the layer's top values. Unit weights are 1e-9.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>

#include "whole_run_fixture.h"
#include "zandor/driver/engine_main.h"
#include "zandor/driver/run_stages.h"
#include "zandor/fem/pile_system.h"

namespace zandor::driver {
namespace {

using fem::PileDofOrder;

constexpr double kTipSpring = 1.0e20;
constexpr int kNodes = 5;
constexpr double kWidth = 72.0;                 // Wx = Wy, the cap spans 0..72 both ways
constexpr double kArea = kWidth * kWidth;       // the one cell's base
constexpr double kDepth = 24.0;                 // D, the cap base below the ground
constexpr double kPileAxial = 4000.0 * 452.0 / 480.0;  // E A / L of one pile
constexpr double kCu = 1.0e-9 + (0.02 - 1.0e-9) * 0.5;   // at the cap base
constexpr double kGamma = 1.0e-9;

// The model; `pile_keys` goes on the PILE line after F=-24 H=0 (pinned heads).
std::string cap_model(const std::string& pile_keys, const std::string& soil_mode, const std::string& load) {
  return "PROBLEM\nFour piles under a cap 24 deep in clay\nkips and inches\n:\nPRINT\n L=1\n"
         "CONTROL\n 1 U=0 N=5\n S=" + soil_mode + " T=2 1.0E20 P=1\n I=80 T=0.00001\n"
         "PILE\n G=1\n K=1 L=480 E=4000 I=10180 J=20360 G=1700 A=452 D=24\n F=-24 H=0 " + pile_keys +
         "\n 2 2\n 72\n 72\n"
         "SOIL\n L=2\n"
         " 0 0 1E-9 1E-9 0.01 0 0 0.3 0 48 4 1 1 E=0 -48 B=-600\n"
         " 0 0 1E-9 0.02 0.01 0 0 0.3 0\n"
         " 0 0 1E-9 1E-9 0.01 0 0 0.3 0 552 4 1 1 E=-48 -600 B=-600\n"
         " 0 0 1E-9 1E-9 0.01 0 0 0.3 0\n"
         " 0 0 0 1\n"
         "STRUCT\n N=0\nCAP\n E=4000000 U=0.2 T=100\n 0\nLOAD\n 7 F=" + load + "\n 0\n";
}

// Bearing capacity of the clay (phi = 0) under the B x B cap at depth D:
// qult = c Nc sc dc + q with Nc = 5.14, Kp = 1, sc = 1 + 0.2 B/L,
// dc = 1 + 0.2 D/B (Meyerhof 1963), q = gamma D; kb = 100 c.
constexpr double kQult = kCu * 5.14 * (1.0 + 0.2) * (1.0 + 0.2 * kDepth / kWidth) + kGamma * kDepth;
constexpr double kKb = 100.0 * kCu;

// The hyperbolic base pressure at settlement w (beyond the gap).
double pressure(double w) { return w > 0.0 ? w / (1.0 / kKb + w / kQult) : 0.0; }

// The settlement u of a rigid cap under P: P = 4 k u + A q(u - g), by bisection.
double rigid_cap_settlement(double p, double gap) {
  double lo = 0.0, hi = p / (4.0 * kPileAxial);
  for (int i = 0; i < 200; ++i) {
    const double u = 0.5 * (lo + hi);
    (4.0 * kPileAxial * u + kArea * pressure(u - gap) > p ? hi : lo) = u;
  }
  return 0.5 * (lo + hi);
}

// Soft clay after Matlock (1970), J = 0.5, static: pu = min(3 + gamma z/c +
// 0.5 z/b, 9) c b, p = 0.5 pu (|y|/y50)^(1/3) up to 8 y50, y50 = 2.5 e50 b;
// at mid-depth of the cap, z = D/2, over the face width b.
double matlock(double y, double b) {
  const double z = kDepth / 2.0;
  const double pu = std::min(3.0 + kGamma * z / kCu + 0.5 * z / b, 9.0) * kCu * b;
  const double y50 = 2.5 * 0.01 * b;
  const double a = std::abs(y);
  const double p = a >= 8.0 * y50 ? pu : 0.5 * pu * std::cbrt(a / y50);
  return std::copysign(p, y);
}

using CapSoilRun = WholeRun;

double tip_force(const analysis::CaseOutcome& o, int p, int d) {
  return kTipSpring * o.u[static_cast<std::size_t>(fem::pile_equation(p, kNodes - 1, d, kNodes))];
}

double head(const analysis::CaseOutcome& o, int p, int d) {
  return o.u[static_cast<std::size_t>(fem::pile_equation(p, 0, d, kNodes))];
}

// Displacement d (0 X, 1 Y, 2 Z) of superstructure node n (from 0) in the
// recovered case v.
double node_displacement(const SuperstructureModel& s, std::span<const double> v, std::size_t n, int d) {
  const int e = s.equations()[n][static_cast<std::size_t>(d)];
  return e == model::no_equation ? 0.0 : v[static_cast<std::size_t>(e)];
}

bool corner(const SuperstructureModel& s, std::size_t n) {
  return (s.x[n] == 0.0 || s.x[n] == kWidth) && (s.y[n] == 0.0 || s.y[n] == kWidth);
}

TEST_F(CapSoilRun, CapBaseBearsByTheHyperbolaAndClosesTheStatics) {
  // 1000 down at the cap centre. The stiff cap settles as a plane: its
  // settlement solves P = 4 (E A / L) u + A q(u - g), and the piles' tip
  // reactions and the base's soil forces add up to P.
  struct Case {
    const char* what;
    const char* keys;
    double gap;
  };
  const Case cases[] = {
      {"nine-node cells", "C=2", 0.0},
      {"four-node cells", "C=1", 0.0},
      {"four-node cells, a gap of 0.02", "C=1 Z=0.02", 0.02},
  };
  const double p = 1000.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AnalysedInput& out = run_to_cases(cap_model(c.keys, "1", "0 0 1000 0 0 0"));
    ASSERT_EQ(out.results.outcomes.size(), 1u);
    const auto& o = out.results.outcomes[0];
    ASSERT_TRUE(o.converged);
    ASSERT_TRUE(out.model.superstructure && out.model.superstructure->cap_soil);
    const SuperstructureModel& s = *out.model.superstructure;
    const auto& forces = s.cap_soil->forces;
    ASSERT_EQ(forces.size(), s.x.size());

    const double u = rigid_cap_settlement(p, c.gap);
    ASSERT_GT(u - c.gap, 0.0);
    double piles = 0.0;
    for (int pile = 0; pile < 4; ++pile) {
      EXPECT_NEAR(head(o, pile, PileDofOrder::axial), u, 1e-3 * u) << "pile " << pile + 1;
      piles += tip_force(o, pile, PileDofOrder::axial);
    }
    double base = 0.0;
    for (const auto& f : forces) base += f[2];
    EXPECT_NEAR(base, kArea * pressure(u - c.gap), 2e-3 * kArea * pressure(u - c.gap));
    EXPECT_GT(base, 0.1 * p);  // a real share
    EXPECT_NEAR(piles + base, p, 1e-4 * p);

    // Four-node cells: with the corners settling alike every Gauss point
    // settles as they do, and a corner takes a quarter of the cell's base.
    if (std::string(c.keys).find("C=1") == std::string::npos) continue;
    for (std::size_t n = 0; n < forces.size(); ++n) {
      if (!corner(s, n)) {
        EXPECT_EQ(forces[n][2], 0.0) << "node " << n + 1;
        continue;
      }
      const double w = node_displacement(s, out.results.structure_displacements[0], n, 2) - c.gap;
      EXPECT_NEAR(forces[n][2] / (kArea / 4.0), pressure(w), 1e-3 * pressure(w)) << "node " << n + 1;
    }
  }
}

TEST_F(CapSoilRun, EachLoadCaseFindsItsOwnBaseBearing) {
  // Two cases, 1000 and then 400 down: the second starts from the springs
  // the first left and still settles as its own load asks.
  std::string text = cap_model("C=1", "1", "0 0 1000 0 0 0");
  text.replace(text.find(" 1 U=0 N=5"), 10, " 2 U=0 N=5");
  text.replace(text.find(" 7 F=0 0 1000 0 0 0"), 19, " 7 L=1 F=0 0 1000 0 0 0\n 7 L=2 F=0 0 400 0 0 0");
  AnalysedInput& out = run_to_cases(text);
  ASSERT_EQ(out.results.outcomes.size(), 2u);
  const double loads[] = {1000.0, 400.0};
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k + 1);
    const auto& o = out.results.outcomes[static_cast<std::size_t>(k)];
    ASSERT_TRUE(o.converged);
    const double u = rigid_cap_settlement(loads[k], 0.0);
    for (int pile = 0; pile < 4; ++pile) {
      EXPECT_NEAR(head(o, pile, PileDofOrder::axial), u, 1e-3 * u) << "pile " << pile + 1;
    }
  }
}

TEST_F(CapSoilRun, FacesAloneResistALateralLoadWhenOnlyPIsGiven) {
  // P=1 without C=: the cap base never bears (the gap is 1e12) and the
  // vertical load goes to the piles whole. A face resists where the cap moves
  // into the soil, with the p-y curve at mid-depth over the face's width:
  // D p / width over the face, half at each of its two corner nodes
  // (four-node cells); a face the cap leaves does not. The cap also spreads a
  // little across the load, and the two faces it pushes then resist alike.
  struct Case {
    const char* what;
    const char* load;
    int direction;  // of the lateral load: 0 X, 1 Y
    double h;
  };
  const Case cases[] = {
      {"+X", "50 0 1000 0 0 0", 0, 50.0},
      {"-X", "-50 0 1000 0 0 0", 0, -50.0},
      {"+Y", "0 50 1000 0 0 0", 1, 50.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AnalysedInput& out = run_to_cases(cap_model("P=1", "1", c.load));
    ASSERT_EQ(out.results.outcomes.size(), 1u);
    const auto& o = out.results.outcomes[0];
    ASSERT_TRUE(o.converged);
    ASSERT_TRUE(out.model.superstructure && out.model.superstructure->cap_soil);
    const SuperstructureModel& s = *out.model.superstructure;
    const auto& forces = s.cap_soil->forces;

    double piles_z = 0.0;
    std::array<double, 2> piles{0.0, 0.0};
    for (int pile = 0; pile < 4; ++pile) {
      piles_z += tip_force(o, pile, PileDofOrder::axial);
      piles[0] += tip_force(o, pile, PileDofOrder::x);
      piles[1] += tip_force(o, pile, PileDofOrder::y);
      EXPECT_NEAR(head(o, pile, PileDofOrder::axial), 1000.0 / (4.0 * kPileAxial), 1e-6) << "pile " << pile + 1;
    }
    EXPECT_NEAR(piles_z, 1000.0, 1e-6 * 1000.0);

    std::array<double, 2> faces{0.0, 0.0};
    for (std::size_t n = 0; n < forces.size(); ++n) {
      EXPECT_EQ(forces[n][2], 0.0) << "node " << n + 1;
      for (int d = 0; d < 2; ++d) {
        const auto k = static_cast<std::size_t>(d);
        const double coordinate = d == 0 ? s.x[n] : s.y[n];
        const double u = node_displacement(s, out.results.structure_displacements[0], n, d);
        const bool pushes = (coordinate == 0.0 && u < 0.0) || (coordinate == kWidth && u > 0.0);
        const double expected = corner(s, n) && pushes ? kDepth * matlock(u, kWidth) / 2.0 : 0.0;
        // Across the load the cap moves by rounding alone, and the p-y
        // curve's steep start turns such motions into forces of any size
        // below a millionth of the load: those are held to that bound.
        EXPECT_NEAR(forces[n][k], expected, std::max(1e-3 * std::abs(expected), 1e-6 * std::abs(c.h)))
            << "node " << n + 1 << " direction " << d;
        faces[k] += forces[n][k];
      }
    }
    const auto along = static_cast<std::size_t>(c.direction);
    EXPECT_GT(std::abs(faces[along]), 0.1 * std::abs(c.h));  // a real share
    EXPECT_NEAR(piles[along] + faces[along], c.h, 1e-3 * std::abs(c.h));
    EXPECT_NEAR(piles[1 - along] + faces[1 - along], 0.0, 1e-3 * std::abs(c.h));
  }
}

TEST_F(CapSoilRun, WithoutCapSoilThePilesTakeEverything) {
  // Nothing of the cap soil acts: the piles alone carry 1000 down,
  // u = P / (4 E A / L), and 50 along X.
  struct Case {
    const char* what;
    std::string text;
    const char* warning;  // a report line expected, or null
  };
  std::string above = cap_model("C=2", "1", "50 0 1000 0 0 0");
  above.replace(above.find("F=-24"), 5, "F=24");
  // The cap-base layer with user p-y curves (the piles' first node takes them too).
  std::string user = cap_model("C=2 P=1", "1", "50 0 1000 0 0 0");
  user.replace(user.find(" 48 4 1 1"), 9, " 48 7 1 1");
  const std::string curve = " 0 1 2 3 4 5 6 7 8 9\n 0 1E-9 2E-9 3E-9 4E-9 5E-9 6E-9 7E-9 8E-9 9E-9\n";
  user.insert(user.find(" 0 0 1E-9 1E-9 0.01 0 0 0.3 0 552"), curve + curve);
  const Case cases[] = {
      {"C=0", cap_model("", "1", "50 0 1000 0 0 0"), nullptr},
      {"user p-y curves at the cap base", user, " *** the cap base and faces get no soil resistance"},
      {"cap above the ground", above, nullptr},
      {"no soil springs (IFLEX 2)", cap_model("C=2 P=1", "2", "50 0 1000 0 0 0"),
       " *** no soil layers at the cap base: the cap is analysed without soil"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AnalysedInput& out = run_to_cases(c.text);
    ASSERT_EQ(out.results.outcomes.size(), 1u);
    const auto& o = out.results.outcomes[0];
    ASSERT_TRUE(o.converged);
    ASSERT_TRUE(out.model.superstructure);
    EXPECT_FALSE(out.model.superstructure->cap_soil.has_value());
    double z = 0.0, x = 0.0;
    for (int pile = 0; pile < 4; ++pile) {
      EXPECT_NEAR(head(o, pile, PileDofOrder::axial), 1000.0 / (4.0 * kPileAxial), 1e-6) << "pile " << pile + 1;
      z += tip_force(o, pile, PileDofOrder::axial);
      x += tip_force(o, pile, PileDofOrder::x);
    }
    EXPECT_NEAR(z, 1000.0, 1e-6 * 1000.0);
    EXPECT_NEAR(x, 50.0, 1e-5 * 50.0);  // within the iteration tolerance of the soil along the piles
    if (c.warning != nullptr) {
      EXPECT_NE(console(platform()).find(c.warning), std::string::npos);
    }
  }
}

TEST_F(CapSoilRun, ShippedExampleOfACapInClayRunsAndTheSoilCarriesTheLoads) {
  // Four shafts in soft clay under a cap 4 ft deep that bears and whose faces
  // resist. The report's check of the load the soil along the piles carries
  // (shafts and tips) and the cap's soil forces add up to the applied 100
  // along X and 1500 down; the cap soil takes a real share of each.
  auto p = layer(example("cap_in_clay.in"));
  ASSERT_EQ(run_engine(*p), 0);
  const std::string text = read_file(dir_ / "m.out");
  const auto at = text.find("TOTAL LOAD CARRIED BY THE SOIL");
  ASSERT_NE(at, std::string::npos);
  const auto carried = [&text, at](const char* label) {
    const auto k = text.find(label, at);
    return k == std::string::npos ? 0.0 : std::stod(text.substr(text.find('=', k) + 1));
  };
  const double piles_x = carried("IN X DIRECTION");
  const double piles_z = carried("IN Z DIRECTION");

  AnalysedInput& out = run_to_cases(example("cap_in_clay.in"));
  ASSERT_EQ(out.results.outcomes.size(), 1u);
  ASSERT_TRUE(out.results.outcomes[0].converged);
  ASSERT_TRUE(out.model.superstructure && out.model.superstructure->cap_soil);
  double cap_x = 0.0, cap_z = 0.0;
  for (const auto& f : out.model.superstructure->cap_soil->forces) {
    cap_x += f[0];
    cap_z += f[2];
  }
  EXPECT_GT(cap_x, 0.05 * 100.0);
  EXPECT_GT(cap_z, 0.05 * 1500.0);
  // Within a few of the iteration's out-of-balance tolerance (0.001 kips an equation).
  EXPECT_NEAR(piles_x + cap_x, 100.0, 0.01);
  EXPECT_NEAR(piles_z + cap_z, 1500.0, 0.01);
}

}  // namespace
}  // namespace zandor::driver
