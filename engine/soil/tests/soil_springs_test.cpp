#include "zandor/soil/soil_springs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "zandor/soil/testing/spring_fixture.h"
#include "zandor/common/testing/report_testing.h"
#include "zandor/soil/drilled_shaft_curves.h"
#include "zandor/soil/driven_pile_tz.h"
#include "zandor/soil/hyperbolic_spring.h"
#include "zandor/soil/igm_curves.h"

namespace zandor::soil {
namespace {

using model::SoilInteractionMode;
using testing::SpringFixture;
constexpr double pi = std::numbers::pi;

// One motion for every soil node s: the axial displacement grows down the pile
// so that the tip moves most.
std::vector<SoilNodeMotion> motions(const SoilDofLayout& l) {
  std::vector<SoilNodeMotion> m;
  for (int p = 0; p < l.piles; ++p) {
    for (int s = 0; s < l.soil_nodes(); ++s) m.push_back({0.004 + 0.001 * s, -0.01, -0.02, 0.002, 0.0, 0.0});
  }
  return m;
}

// A signed user p-y curve stiffer on the negative side: looked up signed,
// y = -0.01 gives -80; looked up by magnitude, -50 (the positive branch).
NodeCurve asymmetric_py_curve() {
  NodeCurve c;
  c.x = {-0.1, 0.0, 0.1};
  c.y = {-800.0, 0.0, 500.0};
  return c;
}

TEST(EvalSoilSprings, EveryComponentEqualsItsCurveAtTheSetDisplacement) {
  struct Case {
    const char* what;
    LateralSoilModel lateral;
    AxialSoilModel axial;
    TorsionalSoilModel torsional;
    TipSoilModel tip;
    std::array<double, 3> tip_values;
  };
  const Case cases[] = {
      {"sand O'Neill, driven pile", LateralSoilModel::sand_oneill, AxialSoilModel::driven_pile,
       TorsionalSoilModel::hyperbolic, TipSoilModel::driven_pile, {5000.0, 0.3, 800.0}},
      {"sand Reese, drilled shaft in sand", LateralSoilModel::sand_reese, AxialSoilModel::drilled_shaft_sand,
       TorsionalSoilModel::user_curve, TipSoilModel::drilled_shaft_sand, {20.0, 0.0, 0.0}},
      {"integrated clay, drilled shaft in clay", LateralSoilModel::clay_oneill, AxialSoilModel::drilled_shaft_clay,
       TorsionalSoilModel::hyperbolic, TipSoilModel::drilled_shaft_clay, {100.0, 0.0, 0.0}},
      {"soft clay, rock socket", LateralSoilModel::soft_clay_below_water, AxialSoilModel::intermediate_geomaterial,
       TorsionalSoilModel::hyperbolic, TipSoilModel::intermediate_geomaterial, {1000.0, 0.0, 0.0}},
      {"stiff clay below water, user t-z", LateralSoilModel::stiff_clay_below_water, AxialSoilModel::user_curve,
       TorsionalSoilModel::user_curve, TipSoilModel::user_curve, {0.0, 0.0, 0.0}},
      {"stiff clay above water", LateralSoilModel::stiff_clay_above_water, AxialSoilModel::drilled_shaft_sand,
       TorsionalSoilModel::hyperbolic, TipSoilModel::drilled_shaft_sand, {0.0, 0.0, 0.0}},
      {"user p-y signed in X", LateralSoilModel::user_curve, AxialSoilModel::user_curve,
       TorsionalSoilModel::hyperbolic, TipSoilModel::driven_pile, {0.0, 0.3, 800.0}},
  };
  const std::vector<PyMultiplier> mult = {{0.8, 0.6}, {0.3, 0.4}};
  for (const Case& c : cases) {
    for (const auto mode : {SoilInteractionMode::nonlinear_multipliers, SoilInteractionMode::nonlinear_no_multipliers}) {
      SCOPED_TRACE(std::string(c.what) + (mode == SoilInteractionMode::nonlinear_multipliers ? ", mode 0" : ", mode 3"));
      SpringFixture f;
      f.each_node([&](NodeSoil& s) {
        s.lateral = c.lateral;
        s.axial = c.axial;
        s.torsional = c.torsional;
        s.socket = model::SocketSide{100.0, 0.3};  // fmax, break point
        s.py_flags = 1;
      });
      f.correction.assign(f.correction.size(), 0.5);
      f.lateral.assign(f.lateral.size(), asymmetric_py_curve());
      for (auto& a : f.axial) a = NodeCurve{{0.01, 0.02}, {30.0, 40.0}};
      for (auto& t : f.torsional) t = NodeCurve{{0.01}, {20.0}};
      SoilSpringModel& m = f.rebind();
      m.tip.model = c.tip;
      m.tip.values = c.tip_values;
      m.tip.z = {0.01, 0.02};
      m.tip.q = {400.0, 600.0};
      m.axial_efficiency = 0.9;
      m.igm_side_factor = 50.0;
      m.clay_reference_depth = clay_reference_depth(m);
      const std::vector<double> rm = {3.0, 3.0};
      const auto motion = motions(m.layout);
      CapturedIo io;
      const SoilSprings out = eval_soil_springs(m, motion, rm, mode, mult, io.sink);
      ASSERT_EQ(out.resistance.size(), 2u * 5u * 4u);

      const bool multiplied = mode == SoilInteractionMode::nonlinear_multipliers;
      int shaft_forces = 0;  // clay sides carry nothing near the ends, sand nothing at the surface
      const double perimeter = pi * 0.6, r = 0.3;
      for (int p = 0; p < 2; ++p) {
        for (int s = 0; s < 5; ++s) {
          SCOPED_TRACE("pile " + std::to_string(p) + " soil node " + std::to_string(s));
          const NodeSoil& node = f.nodes[static_cast<std::size_t>(s)];
          const double lt = s == 0 || s == 4 ? 1.0 : 2.0;  // half an element at the pile ends
          const double depth = 2.0 * s;
          const SoilNodeMotion& u = motion[static_cast<std::size_t>(p * 5 + s)];
          double px = 0.0, py = 0.0;
          if (c.lateral == LateralSoilModel::user_curve) {
            px = -80.0;   // signed look-up of X
            py = -100.0;  // Y by magnitude: 500 x 0.02 / 0.1, with the sign of y
          } else {
            // The overburden g z of the curves is the node's effective stress
            // (9 per unit depth in the fixture) at the corrected depth; the
            // first soil node keeps its own unit weight.
            const double g = s == 0 ? 19.0 : 9.0 * depth / (depth + 0.5);
            const PySoil soil{35.0, 20000.0, g, 50.0, 0.01, 0.02, std::nullopt};
            const PyContext ctx{0.6, 0, 1.0E5, m.clay_reference_depth};
            px = py_curve(c.lateral, soil, ctx, depth + 0.5, u.x).p;
            py = py_curve(c.lateral, soil, ctx, depth + 0.5, u.y).p;
          }
          const double mx = multiplied ? mult[static_cast<std::size_t>(p)].x : 1.0;
          const double my = multiplied ? mult[static_cast<std::size_t>(p)].y : 1.0;
          const int k = m.layout.dof(p, s, 0);
          auto got = [&](int d) { return out.resistance[static_cast<std::size_t>(k + d)]; };
          EXPECT_NEAR(got(0), lt * px * mx, 1.0E-9 * std::abs(px) + 1.0E-12);
          EXPECT_NEAR(got(1), lt * py * my, 1.0E-9 * std::abs(py) + 1.0E-12);

          const double w = u.axial;
          const double side = lt * perimeter * 0.9;
          double axial = 0.0;
          switch (c.axial) {
            case AxialSoilModel::driven_pile:
              axial = 0.9 * driven_pile_tz({10000.0, 50.0, perimeter, lt, r}, 3.0, w).force;
              break;
            case AxialSoilModel::drilled_shaft_sand:
              axial = side * shaft_side_tz_sand(100.0 * w / 0.6, depth, node.stress, m.units);
              break;
            case AxialSoilModel::drilled_shaft_clay:
              axial = side * shaft_side_tz_clay(100.0 * w / 0.6, depth, 8.0, 0.6, 50.0, m.units);
              break;
            case AxialSoilModel::intermediate_geomaterial: axial = side * igm_side_tz(w, 100.0, 50.0, 0.3); break;
            case AxialSoilModel::user_curve: axial = side * 3000.0 * w; break;  // 30 per 0.01
            case AxialSoilModel::none: break;
          }
          EXPECT_NEAR(got(2), axial, 1.0E-9 * std::abs(axial));
          if (got(2) != 0.0) ++shaft_forces;

          const double theta = u.torsion;
          const double torsion = c.torsional == TorsionalSoilModel::hyperbolic
                                     ? hyperbolic_spring(pi * 4.0 * r * r * 10000.0 * lt, pi * 2.0 * r * r * 50.0 * lt, theta)
                                     : 2000.0 * theta * perimeter * r * lt;  // 20 per 0.01
          EXPECT_NEAR(got(3), torsion, 1.0E-12 * std::abs(torsion));
        }
        // The tip settles 0.008.
        const double w = 0.008, area = pi * 0.09;
        double tip = 0.0;
        switch (c.tip) {
          case TipSoilModel::driven_pile:
            if (c.tip_values[0] != 0.0) {
              // The hyperbola as published: a = 1/Qf, k0 = 4 r G / (1 - nu), b = 2 a k0.
              const double a = 1.0 / 800.0, k0 = 4.0 * r * 5000.0 / 0.7, b = 2.0 * a * k0;
              tip = 0.9 * (1.0 + b * w - std::sqrt(1.0 + 4.0 * a * k0 * w)) / (a * b * w);
            }
            break;
          case TipSoilModel::drilled_shaft_sand:
            if (c.tip_values[0] != 0.0) tip = 0.9 * shaft_tip_qz_sand(w, 20, {0.6, area}, m.units);
            break;
          case TipSoilModel::drilled_shaft_clay:
            tip = 0.9 * shaft_tip_qz_clay(w, 100.0, 8.0, {0.6, area}, m.units);
            break;
          case TipSoilModel::intermediate_geomaterial: tip = 0.9 * std::cbrt(w * w) * 1000.0 * area; break;
          case TipSoilModel::user_curve: tip = 0.9 * 320.0; break;  // tip value 1 of 0.0 leaves the curve in use
        }
        EXPECT_NEAR(out.tip_resistance[static_cast<std::size_t>(p)], tip, 1.0E-9 * tip);
        EXPECT_EQ(out.tip_displacement[static_cast<std::size_t>(p)], w);
      }
      EXPECT_GE(shaft_forces, 6);
    }
  }
}

TEST(EvalSoilSprings, RestingAndRisingTipsAndAxialRest) {
  SpringFixture f;
  SoilSpringModel& m = f.rebind();
  m.tip.model = TipSoilModel::user_curve;
  m.tip.z = {0.01};
  m.tip.q = {400.0};
  auto motion = motions(m.layout);
  for (auto& u : motion) u.axial = 1.0E-8;  // at rest: no shaft force
  motion[4].axial = -0.01;                   // pile 0's tip rises
  motion[9].axial = 0.9E-8;                  // pile 1's tip barely moves
  CapturedIo io;
  const auto out = eval_soil_springs(m, motion, {}, SoilInteractionMode::nonlinear_no_multipliers, {}, io.sink);
  EXPECT_EQ(out.tip_resistance, (std::vector<double>{0.0, 0.0}));
  EXPECT_EQ(out.tip_displacement, (std::vector<double>{-0.01, 0.9E-8}));
  for (int p = 0; p < 2; ++p) {
    for (int s = 0; s < 4; ++s) EXPECT_EQ(out.resistance[static_cast<std::size_t>(m.layout.dof(p, s, 2))], 0.0);
  }
  EXPECT_LT(out.resistance[static_cast<std::size_t>(m.layout.dof(0, 4, 2))], 0.0);  // the rising tip node's shaft
}

TEST(EvalSoilSprings, HeadsAboveGroundCarryNoSoilAndEndNodesTakeHalfAnElement) {
  SpringFixture f(2, 5, 3.0);
  f.each_node([](NodeSoil& s) {
    s.lateral = LateralSoilModel::user_curve;
    s.axial = AxialSoilModel::user_curve;
  });
  for (auto& c : f.lateral) c = NodeCurve{{0.1}, {500.0}};  // 5000 per unit displacement
  for (auto& c : f.axial) c = NodeCurve{{0.01}, {30.0}};
  f.nodes[0] = NodeSoil{};
  SoilSpringModel& m = f.rebind(3);
  ASSERT_EQ(m.layout.soil_nodes(), 4);
  ASSERT_EQ(m.layout.dofs(), 2 * 4 * 3);
  std::vector<SoilNodeMotion> motion(8, SoilNodeMotion{0.0, 0.01, 0.0, 0.0, 0.0, 0.0});
  CapturedIo io;
  const auto out = eval_soil_springs(m, motion, {}, SoilInteractionMode::halfspace_linear, {}, io.sink);
  // Pile nodes 1 to 4 at depths 0, 2, 4, 6; Lt = 1, 2, 2, 1.
  const double lt[] = {1.0, 2.0, 2.0, 1.0};
  for (int p = 0; p < 2; ++p) {
    for (int s = 0; s < 4; ++s) EXPECT_DOUBLE_EQ(out.resistance[static_cast<std::size_t>(m.layout.dof(p, s, 0))], 50.0 * lt[s]);
  }
}

TEST(EvalSoilSprings, BatteredPileAxialForceFollowsTheAxialSwitch) {
  // Pile 1 battered, pile 0 vertical; t = 1000 w, T = 100 theta (user curves),
  // lateral sand. The slip is taken along the axis: w = C . (X, Y, Z). With
  // the switch on, F acts along the axis: X and Y gain C1 F and C2 F (signed
  // with the batter: a pile leaning toward -X pushes its node toward -X as it
  // settles), Z takes C3 F. With the switch off, Z takes F.
  struct Case {
    const char* what;
    double bx, by;         // batter per 12
    double c1, c2, c3;     // its direction cosines, by hand
  };
  const Case cases[] = {
      {"5 in 12 in Y", 0.0, 5.0, 0.0, 5.0 / 13.0, 12.0 / 13.0},
      {"5 in 12 toward -X", -5.0, 0.0, -5.0 / 13.0, 0.0, 12.0 / 13.0},
      {"3 in X and 4 in Y per 12", 3.0, 4.0, 3.0 / 13.0, 4.0 / 13.0, 12.0 / 13.0},
  };
  for (const Case& c : cases) {
    for (const bool along_axis : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (along_axis ? ", switch on" : ", switch off"));
      SpringFixture f;
      f.batter[1] = c.bx;
      f.batter[3] = c.by;
      f.each_node([](NodeSoil& s) {
        s.axial = AxialSoilModel::user_curve;
        s.torsional = TorsionalSoilModel::user_curve;
      });
      for (auto& k : f.axial) k = NodeCurve{{1.0}, {1000.0}};     // t = 1000 w
      for (auto& k : f.torsional) k = NodeCurve{{1.0}, {100.0}};  // 100 theta
      SoilSpringModel& m = f.rebind();
      m.axial_batter = along_axis;
      std::vector<SoilNodeMotion> motion(10, SoilNodeMotion{0.01, -0.004, 0.02, 0.001, 0.3, 0.4});
      CapturedIo io;
      const auto out = eval_soil_springs(m, motion, {}, SoilInteractionMode::nonlinear_no_multipliers, {}, io.sink);
      const double w = c.c1 * -0.004 + c.c2 * 0.02 + c.c3 * 0.01;
      const double theta = c.c1 * 0.3 + c.c2 * 0.4 + c.c3 * 0.001;
      const double force = 2.0 * pi * 0.6 * 1000.0 * w;  // Lt 2, perimeter 0.6 pi
      auto r = [&](int pile, int d) { return out.resistance[static_cast<std::size_t>(m.layout.dof(pile, 2, d))]; };
      // The vertical pile's lateral forces are those of the same curves without any share.
      EXPECT_NEAR(r(1, 0) - r(0, 0), along_axis ? c.c1 * force : 0.0, 1.0E-12);
      EXPECT_NEAR(r(1, 1) - r(0, 1), along_axis ? c.c2 * force : 0.0, 1.0E-12);
      EXPECT_NEAR(r(1, 2), along_axis ? c.c3 * force : force, 1.0E-12);
      EXPECT_NEAR(out.along_axis[static_cast<std::size_t>(m.layout.soil_node_index(1, 2))],
                  along_axis ? force : 0.0, 1.0E-12);
      EXPECT_EQ(out.along_axis[static_cast<std::size_t>(m.layout.soil_node_index(0, 2))], 0.0);
      EXPECT_NEAR(r(1, 3), 100.0 * theta * pi * 0.6 * 0.3 * 2.0, 1.0E-12);
      EXPECT_DOUBLE_EQ(out.tip_displacement[1], w);
      EXPECT_DOUBLE_EQ(out.tip_displacement[0], 0.01);
    }
  }
}

TEST(EvalSoilSprings, GammaStopForEveryModelButIntegratedClayAndUserCurves) {
  for (const auto model : {LateralSoilModel::sand_oneill, LateralSoilModel::sand_reese, LateralSoilModel::clay_oneill,
                           LateralSoilModel::soft_clay_below_water, LateralSoilModel::stiff_clay_below_water,
                           LateralSoilModel::stiff_clay_above_water, LateralSoilModel::user_curve}) {
    SCOPED_TRACE(static_cast<int>(model));
    SpringFixture f;
    f.each_node([&](NodeSoil& s) { s.lateral = model; });
    f.nodes[3].water = 19.0;  // the total weight given as submerged
    f.correction[3] = 1.5;
    SoilSpringModel& m = f.rebind();
    m.clay_reference_depth = 5.0;
    CapturedIo io;
    const bool stops = model != LateralSoilModel::clay_oneill && model != LateralSoilModel::user_curve;
    try {
      eval_soil_springs(m, motions(m.layout), {}, SoilInteractionMode::nonlinear_no_multipliers, {}, io.sink);
      EXPECT_FALSE(stops);
    } catch (const RunStop& e) {
      EXPECT_TRUE(stops);
      EXPECT_EQ(e.status(), 1);
      // Pile node 4 at the depth the curve is given: 6 + 1.5.
      const std::string text =
          "\n\n *** Error - Gamma has become negative for soil node  4 at a depth  0.7500E+01\n"
          " Check water table elevation and be sure gamma is the total unit weight\n\n";
      EXPECT_EQ(io.screen.str(), text);
      EXPECT_NE(io.report_text.str().find(text), std::string::npos);
    }
  }
}

TEST(EvalSoilSprings, SecondCallWithTheSameInputGivesTheSameResult) {
  // The result report evaluates the converged displacements once more: the
  // routine reads its inputs only, so a repeat changes nothing.
  SpringFixture f;
  f.each_node([](NodeSoil& s) { s.axial = AxialSoilModel::driven_pile; });
  SoilSpringModel& m = f.rebind();
  const std::vector<double> rm = {2.0, 4.0};
  const auto motion = motions(m.layout);
  CapturedIo io;
  const auto a = eval_soil_springs(m, motion, rm, SoilInteractionMode::nonlinear_no_multipliers, {}, io.sink);
  const auto b = eval_soil_springs(m, motion, rm, SoilInteractionMode::nonlinear_no_multipliers, {}, io.sink);
  EXPECT_EQ(a.resistance, b.resistance);
  EXPECT_EQ(a.tip_resistance, b.tip_resistance);
  // The two piles differ only by rm: a wider radius of influence is softer.
  EXPECT_GT(a.resistance[static_cast<std::size_t>(m.layout.dof(0, 2, 2))],
            a.resistance[static_cast<std::size_t>(m.layout.dof(1, 2, 2))]);
}

}  // namespace
}  // namespace zandor::soil
