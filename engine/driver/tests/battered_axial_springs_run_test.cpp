// A 2 x 2 group battered outward at the corners, on linear user curves, its
// heads fixed in a stiff cap: the engine's converged displacements and soil
// forces against a dense solve of the same group, for both settings of the
// CONTROL axial switch Z=.
//
// The dense model is K u = f with
//   K = the pile system without soil (pile elements and the condensed cap, the
//       matrix the engine assembles every iteration onto, expanded column by
//       column), plus the soil springs written here from the law;
//   f = the engine's load vector of the case.
// The springs, per soil node with tributary length Lt (half an element at the
// head and the tip) and pile axis C (by hand from the corner batter):
//   lateral   p = 1.0 y Lt in X and in Y (p-y slope 1 kip/in per in);
//   axial     F = 0.01 P Lt w, w = C . (X, Y, Z) the slip along the axis
//             (t-z slope 0.01 ksi per in, P the perimeter);
//             Z=1: F acts along the axis, (C1, C2, C3) F on X, Y, Z;
//             Z=0: F acts on Z alone (a matrix that is not symmetric);
//   torsion   T = 1.0 P r Lt theta, theta = C . (rotations about X, Y,
//             and torsion) the twist about the axis, carried about Z (both
//             settings of Z=; a matrix that is not symmetric).
// No tip resistance (tip value 1 is 0) and no tip condition (ITIP 0). The
// dense system is solved by Gaussian elimination with partial pivoting.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "whole_run_fixture.h"
#include "zandor/analysis/pile_soil_matrix.h"
#include "zandor/driver/pile_soil_model.h"
#include "zandor/fem/pile_system.h"
#include "zandor/soil/drilled_shaft_curves.h"
#include "zandor/soil/soil_springs.h"

namespace zandor::driver {
namespace {

constexpr int kNodes = 7;
constexpr double kLength = 360.0;  // along the axis
constexpr double kDiameter = 24.0;
constexpr double kPy = 1.0;        // kip/in per in
constexpr double kTz = 0.01;       // ksi per in
constexpr double kTorsion = 1.0;   // ksi per radian

std::string group_input(int axial_switch) {
  return "PROBLEM\n"
         "Four piles battered outward at the corners under a stiff cap\n"
         "Linear user curves, kips and inches\n"
         ":\n"
         "CONTROL\n"
         " 3 U=0 N=7 Z=" +
         std::to_string(axial_switch) +
         "\n"
         " S=1 T=0 0.0 P=1\n"
         " I=60 T=1.0E-7\n"
         "PILE\n"
         " G=1\n"
         " K=1 L=360 E=4000 I=16286 J=32572 G=1700 A=452 D=24\n"
         " F=0 H=1\n"
         " 2 2\n"
         " 72\n"
         " 72\n"
         "BATTER\n"
         " 1 4 1 C=0.25\n"
         " 0\n"
         "SOIL\n"
         " L=1\n"
         " 0 0 0 0 0 0 0 0 0 500 7 5 2 0 0 0 0 0 0 E=0 -500\n"
         " 0 0 0 0 0 0 0 0 0\n"
         " 0 100\n 0 100\n 0 100\n 0 100\n"
         " 0 100\n 0 1\n 0 100\n 0 1\n"
         " 0 100\n 0 100\n 0 100\n 0 100\n"
         " 0 0 0 1\n"
         "STRUCT\n"
         " N=0\n"
         "CAP\n"
         " E=4000000 U=0.2 T=100\n"
         " 0\n"
         "LOAD\n"
         " 7 L=1 F=40 0 200 0 -2000 0\n"
         " 7 L=2 F=0 50 200 3000 0 0\n"
         " 7 L=3 F=10 -20 100 0 0 -1500\n"
         " 0\n";
}

// The axis of pile p (0-based) for a corner batter b along the diagonal:
// pile 1 leans toward -X and +Y, pile 2 (NPX) toward +X and +Y, the last
// toward +X and -Y, the other toward -X and -Y; z runs down.
std::array<double, 3> corner_axis(int p, double b) {
  const double sx[4] = {-1.0, 1.0, -1.0, 1.0};
  const double sy[4] = {1.0, 1.0, -1.0, -1.0};
  const double h = b / std::sqrt(2.0);
  const double s = std::sqrt(2.0 * h * h + 1.0);
  return {sx[p] * h / s, sy[p] * h / s, 1.0 / s};
}

// x := A^-1 b by Gaussian elimination with partial pivoting (A n x n, row-major).
std::vector<double> dense_solve(std::vector<double> a, std::vector<double> b) {
  const std::size_t n = b.size();
  for (std::size_t k = 0; k < n; ++k) {
    std::size_t pivot = k;
    for (std::size_t i = k + 1; i < n; ++i)
      if (std::abs(a[i * n + k]) > std::abs(a[pivot * n + k])) pivot = i;
    if (pivot != k) {
      for (std::size_t j = 0; j < n; ++j) std::swap(a[k * n + j], a[pivot * n + j]);
      std::swap(b[k], b[pivot]);
    }
    for (std::size_t i = k + 1; i < n; ++i) {
      const double f = a[i * n + k] / a[k * n + k];
      if (f == 0.0) continue;
      for (std::size_t j = k; j < n; ++j) a[i * n + j] -= f * a[k * n + j];
      b[i] -= f * b[k];
    }
  }
  std::vector<double> x(n);
  for (std::size_t k = n; k-- > 0;) {
    double s = b[k];
    for (std::size_t j = k + 1; j < n; ++j) s -= a[k * n + j] * x[j];
    x[k] = s / a[k * n + k];
  }
  return x;
}

class BatteredAxialSpringsRun : public WholeRun {};

TEST_F(BatteredAxialSpringsRun, ConvergedStateIsTheDenseSolutionOfTheLaw) {
  using fem::PileDofOrder;
  const double le = kLength / (kNodes - 1);
  const double perimeter = std::numbers::pi * kDiameter;
  const double radius = kDiameter / 2.0;
  const int piles = 4;
  const int neq = 6 * kNodes * piles;
  const auto n = static_cast<std::size_t>(neq);
  auto eq = [](int p, int j, int d) { return static_cast<std::size_t>(fem::pile_equation(p, j, d, kNodes)); };

  for (const int axial_switch : {1, 0}) {
    SCOPED_TRACE("Z=" + std::to_string(axial_switch));
    AnalysedInput& run = run_to_cases(group_input(axial_switch));
    const PileSystemModel& sys = run.model.system;
    ASSERT_EQ(sys.base.neq(), neq);
    ASSERT_TRUE(run.model.soil);
    const soil::SoilSpringModel& springs = run.model.soil->springs;

    // The soil law as a matrix: row = the force, column = the displacement.
    std::vector<double> law(n * n, 0.0);
    auto add = [&](std::size_t row, std::size_t col, double v) { law[row * n + col] += v; };
    for (int p = 0; p < piles; ++p) {
      const std::array<double, 3> c = corner_axis(p, 0.25);
      for (int j = 0; j < kNodes; ++j) {
        const double lt = j == 0 || j == kNodes - 1 ? 0.5 * le : le;
        add(eq(p, j, PileDofOrder::x), eq(p, j, PileDofOrder::x), kPy * lt);
        add(eq(p, j, PileDofOrder::y), eq(p, j, PileDofOrder::y), kPy * lt);
        const double ka = kTz * perimeter * lt;
        const std::size_t xyz[3] = {eq(p, j, PileDofOrder::x), eq(p, j, PileDofOrder::y), eq(p, j, PileDofOrder::axial)};
        for (std::size_t b = 0; b < 3; ++b) {
          if (axial_switch != 0) {
            for (std::size_t a = 0; a < 3; ++a) add(xyz[a], xyz[b], ka * c[a] * c[b]);
          } else {
            add(xyz[2], xyz[b], ka * c[b]);
          }
        }
        const double kt = kTorsion * perimeter * radius * lt;
        const std::size_t twist[3] = {eq(p, j, PileDofOrder::rot_x), eq(p, j, PileDofOrder::rot_y),
                                      eq(p, j, PileDofOrder::torsion)};
        for (std::size_t b = 0; b < 3; ++b) add(eq(p, j, PileDofOrder::torsion), twist[b], kt * c[b]);
      }
    }
    // The pile system without soil, column by column.
    std::vector<double> k = law;
    std::vector<double> unit(n, 0.0), column(n);
    for (std::size_t j = 0; j < n; ++j) {
      unit[j] = 1.0;
      sys.base.multiply(unit, column);
      unit[j] = 0.0;
      for (std::size_t i = 0; i < n; ++i) k[i * n + j] += column[i];
    }

    ASSERT_EQ(run.results.outcomes.size(), 3u);
    for (int lc = 0; lc < 3; ++lc) {
      SCOPED_TRACE("load case " + std::to_string(lc + 1));
      const analysis::CaseOutcome& out = run.results.outcomes[static_cast<std::size_t>(lc)];
      ASSERT_TRUE(out.converged);
      // A linear law whose stiffness gives back its force settles in a few
      // iterations, even to this tolerance.
      EXPECT_LE(out.iterations, 6);

      const std::vector<double> f(sys.loads.data() + n * static_cast<std::size_t>(lc),
                                  sys.loads.data() + n * static_cast<std::size_t>(lc + 1));
      const std::vector<double> u = dense_solve(k, f);
      double largest = 0.0;
      for (int p = 0; p < piles; ++p)
        for (int d = 0; d < 3; ++d) largest = std::max(largest, std::abs(u[eq(p, 0, d)]));
      ASSERT_GT(largest, 0.01);

      // Every displacement, the heads' among them.
      for (int p = 0; p < piles; ++p) {
        for (int j = 0; j < kNodes; ++j) {
          for (int d = 0; d < 6; ++d) {
            const double scale = d < 3 ? largest : largest / le;
            EXPECT_NEAR(out.u[eq(p, j, d)], u[eq(p, j, d)], 1.0E-6 * scale)
                << "pile " << p + 1 << " node " << j + 1 << " dof " << d;
          }
        }
      }

      // The bending moments along every pile: each element's end moments at
      // its lower node (no cap acts there), K_base times the displacements of
      // the element's two nodes alone, the tip element's among them.
      auto lower_end_moments = [&](std::span<const double> x, int p, int j) {
        std::vector<double> part(n, 0.0), forces(n);
        for (int node : {j, j + 1})
          for (int d = 0; d < 6; ++d) part[eq(p, node, d)] = x[eq(p, node, d)];
        sys.base.multiply(part, forces);
        return std::array<double, 2>{forces[eq(p, j + 1, PileDofOrder::rot_x)],
                                     forces[eq(p, j + 1, PileDofOrder::rot_y)]};
      };
      double largest_moment = 0.0;
      for (int p = 0; p < piles; ++p)
        for (int j = 0; j + 1 < kNodes; ++j)
          for (double m : lower_end_moments(u, p, j)) largest_moment = std::max(largest_moment, std::abs(m));
      ASSERT_GT(largest_moment, 10.0);
      for (int p = 0; p < piles; ++p) {
        for (int j = 0; j + 1 < kNodes; ++j) {
          const auto engine = lower_end_moments(out.u, p, j);
          const auto dense = lower_end_moments(u, p, j);
          for (std::size_t d = 0; d < 2; ++d) {
            EXPECT_NEAR(engine[d], dense[d], 1.0E-5 * largest_moment)
                << "moment of pile " << p + 1 << " element " << j + 1 << " at its lower end, axis " << d;
          }
        }
      }

      // The soil forces the engine reports (its springs at its displacements)
      // against the law's at the dense solution.
      const soil::SoilSprings at_u = soil::eval_soil_springs(
          springs, analysis::soil_node_motions(out.u, springs.layout), std::vector<double>(piles, 0.0),
          run.model.pile.soil_mode, {}, services().sink);
      std::vector<double> law_forces(n, 0.0);
      for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) law_forces[i] += law[i * n + j] * u[j];
      const int comps[4] = {PileDofOrder::x, PileDofOrder::y, PileDofOrder::axial, PileDofOrder::torsion};
      double largest_force = 0.0;
      double largest_torque = 0.0;
      for (int p = 0; p < piles; ++p) {
        for (int j = 0; j < kNodes; ++j) {
          for (int d = 0; d < 3; ++d) largest_force = std::max(largest_force, std::abs(law_forces[eq(p, j, comps[d])]));
          largest_torque = std::max(largest_torque, std::abs(law_forces[eq(p, j, PileDofOrder::torsion)]));
        }
      }
      // The third case's torque: the twist about the axes is then the
      // torsion springs' own, not only what the bending rotations make.
      if (lc == 2) {
        ASSERT_GT(largest_torque, 10.0);
      }
      for (int p = 0; p < piles; ++p) {
        for (int j = 0; j < kNodes; ++j) {
          for (int d = 0; d < 4; ++d) {
            const double engine = at_u.resistance[static_cast<std::size_t>(springs.layout.dof(p, j, d))];
            EXPECT_NEAR(engine, law_forces[eq(p, j, comps[d])],
                        1.0E-5 * (d < 3 ? largest_force : std::max(largest_torque, 1.0)))
                << "soil force of pile " << p + 1 << " node " << j + 1 << " component " << d;
          }
        }
      }
    }
    end_run();
  }
}

// The same group over a table of loads, batter directions and axial laws,
// each case a run of its own: its converged displacements against a Newton
// solve, written here, of R(u) = K u + S(u) - f = 0, K the pile system
// without soil, S the soil forces of the law of the header with
//   t(w) the t-z law: linear (0.01 ksi per in), a plateau (0.01 ksi per in up
//        to 0.005 ksi at 0.5 in, then flat) with a user q-z tip (20, 60 and
//        80 kips at 0.1, 0.5 and 2 in; none for an upward slip), or the
//        drilled-shaft sand curve of the node's depth and effective stress;
// its Jacobian by the curves' slopes (central differences for the sand),
// every step a dense elimination, halved while the residual grows.
enum class Law { linear, plateau_with_tip, sand };

std::string table_input(int axial_switch, double corner_batter, Law law, double h, double v) {
  const char* layer = law == Law::sand ? " 35 0.1 0.00007 0 0 0 0 0 0 500 7 2 2 0 0 0 0 0 0 E=0 -500\n"
                                       : " 0 0 0 0 0 0 0 0 0 500 7 5 2 0 0 0 0 0 0 E=0 -500\n";
  std::string curves = " 0 100\n 0 100\n 0 100\n 0 100\n";
  if (law == Law::linear) curves += " 0 100\n 0 1\n 0 100\n 0 1\n";
  if (law == Law::plateau_with_tip) curves += " 0 0.5 100\n 0 0.005 0.005\n 0 0.5 100\n 0 0.005 0.005\n";
  curves += " 0 100\n 0 100\n 0 100\n 0 100\n";
  const char* tip = law == Law::plateau_with_tip ? " 0 0 0 5\n 0.1 0.5 2\n 20 60 80\n" : " 0 0 0 1\n";
  char load[120];
  std::snprintf(load, sizeof load, " 7 L=1 F=%g %g %g 0 0 0\n", h, 0.25 * h, v);
  // Outward: the corner batter; inward: each pile's X= and Y= leaning the
  // other way (C= takes the size alone).
  std::string batter;
  char line[120];
  if (corner_batter > 0.0) {
    std::snprintf(line, sizeof line, " 1 4 1 C=%.17g\n", corner_batter);
    batter = line;
  } else {
    for (int p = 0; p < 4; ++p) {
      const std::array<double, 3> c = corner_axis(p, corner_batter);
      std::snprintf(line, sizeof line, " %d %d 1 X=%.17g Y=%.17g\n", p + 1, p + 1, c[0] / c[2], c[1] / c[2]);
      batter += line;
    }
  }
  return "PROBLEM\nA battered group\nTable case\n:\nCONTROL\n 1 U=0 N=7 Z=" + std::to_string(axial_switch) +
         "\n S=1 T=0 0.0 P=1\n I=60 T=1.0E-3\n"
         "PILE\n G=1\n K=1 L=360 E=4000 I=16286 J=32572 G=1700 A=452 D=24\n F=0 H=1\n 2 2\n 72\n 72\n"
         "BATTER\n" + batter + " 0\nSOIL\n L=1\n" + layer + " 0 0 0 0 0 0 0 0 0\n" + curves + tip +
         "STRUCT\n N=0\nCAP\n E=4000000 U=0.2 T=100\n 0\nLOAD\n" + load + " 0\n";
}

TEST_F(BatteredAxialSpringsRun, EveryLoadAndLawConvergesToTheNewtonSolutionOfItsLaw) {
  using fem::PileDofOrder;
  struct Case {
    int axial_switch;
    double batter;  // corner batter per unit height: outward above 0, inward below
    Law law;
    double h, v;    // X load (a quarter of it in Y) and vertical load, kips
  };
  const Case cases[] = {
      {0, 0.25, Law::linear, 300.0, 200.0},   {0, 0.25, Law::linear, 100.0, -800.0},
      {0, -0.25, Law::linear, -300.0, 800.0}, {0, -0.25, Law::linear, 100.0, 0.0},
      {1, 0.25, Law::linear, 300.0, 200.0},   {1, -0.25, Law::linear, -100.0, -800.0},
      {0, 0.25, Law::plateau_with_tip, 150.0, 300.0},   {0, -0.25, Law::plateau_with_tip, -150.0, -200.0},
      {1, 0.25, Law::plateau_with_tip, -150.0, 300.0},  {1, -0.25, Law::plateau_with_tip, 150.0, -200.0},
      {0, 0.25, Law::sand, 200.0, 100.0},   {0, -0.25, Law::sand, -100.0, -300.0},
      {1, 0.25, Law::sand, -200.0, 300.0},  {1, -0.25, Law::sand, 100.0, -100.0},
  };
  const double le = kLength / (kNodes - 1);
  const double perimeter = std::numbers::pi * kDiameter;
  const double radius = kDiameter / 2.0;
  const int piles = 4;
  const auto n = static_cast<std::size_t>(6 * kNodes * piles);
  auto eq = [](int p, int j, int d) { return static_cast<std::size_t>(fem::pile_equation(p, j, d, kNodes)); };

  for (const Case& c : cases) {
    SCOPED_TRACE("Z=" + std::to_string(c.axial_switch) + ", batter " + std::to_string(c.batter) + ", law " +
                 std::to_string(static_cast<int>(c.law)) + ", H " + std::to_string(c.h) + ", V " +
                 std::to_string(c.v));
    AnalysedInput& run = run_to_cases(table_input(c.axial_switch, c.batter, c.law, c.h, c.v));
    const PileSystemModel& sys = run.model.system;
    ASSERT_EQ(static_cast<std::size_t>(sys.base.neq()), n);
    const soil::SoilSpringModel& springs = run.model.soil->springs;
    std::vector<std::array<double, 3>> axis;
    for (int p = 0; p < piles; ++p) {
      axis.push_back(corner_axis(p, c.batter));
      for (std::size_t d = 0; d < 3; ++d) ASSERT_NEAR(soil::pile_axis(springs, p)[d], axis.back()[d], 1.0E-12);
    }

    // t(w) Lt P at soil node j and its slope; the tip's q-z force and slope.
    auto shaft = [&](int j, double w) -> std::array<double, 2> {
      const double lt = j == 0 || j == kNodes - 1 ? 0.5 * le : le;
      const double side = lt * perimeter;
      switch (c.law) {
        case Law::linear: return {side * kTz * w, side * kTz};
        case Law::plateau_with_tip:
          return std::abs(w) <= 0.5 ? std::array<double, 2>{side * 0.01 * w, side * 0.01}
                                    : std::array<double, 2>{side * 0.005 * (w > 0.0 ? 1.0 : -1.0), 0.0};
        case Law::sand: {
          const soil::NodeSoil& node = springs.nodes[static_cast<std::size_t>(j)];
          const double depth = j * le * axis[0][2];
          auto t = [&](double x) {
            return std::abs(x) <= 1.0E-8 ? 0.0
                                         : side * soil::shaft_side_tz_sand(100.0 * x / kDiameter, depth, node.stress,
                                                                           springs.units);
          };
          const double dw = 1.0E-6;
          return {t(w), (t(w + dw) - t(w - dw)) / (2.0 * dw)};
        }
      }
      return {0.0, 0.0};
    };
    auto tip = [&](double w) -> std::array<double, 2> {
      if (c.law != Law::plateau_with_tip || w < 1.0E-8) return {0.0, 0.0};
      const double z[3] = {0.1, 0.5, 2.0}, q[3] = {20.0, 60.0, 80.0};
      if (w <= z[0]) return {q[0] * w / z[0], q[0] / z[0]};
      for (int i = 0; i < 2; ++i) {
        if (w <= z[i + 1]) {
          const double s = (q[i + 1] - q[i]) / (z[i + 1] - z[i]);
          return {q[i] + s * (w - z[i]), s};
        }
      }
      return {q[2], 0.0};
    };

    // S(u) and its Jacobian (row = force, column = displacement).
    auto soil_law = [&](const std::vector<double>& u, std::vector<double>* jacobian) {
      std::vector<double> s(n, 0.0);
      auto add = [&](std::size_t row, std::size_t col, double v) {
        if (jacobian != nullptr) (*jacobian)[row * n + col] += v;
      };
      for (int p = 0; p < piles; ++p) {
        const std::array<double, 3>& a = axis[static_cast<std::size_t>(p)];
        for (int j = 0; j < kNodes; ++j) {
          const double lt = j == 0 || j == kNodes - 1 ? 0.5 * le : le;
          const std::size_t xyz[3] = {eq(p, j, PileDofOrder::x), eq(p, j, PileDofOrder::y),
                                      eq(p, j, PileDofOrder::axial)};
          for (std::size_t d = 0; d < 2; ++d) {
            s[xyz[d]] += kPy * lt * u[xyz[d]];
            add(xyz[d], xyz[d], kPy * lt);
          }
          const double w = a[0] * u[xyz[0]] + a[1] * u[xyz[1]] + a[2] * u[xyz[2]];
          std::array<double, 2> f = shaft(j, w);
          if (j == kNodes - 1) {
            const auto q = tip(w);
            f[0] += q[0];
            f[1] += q[1];
          }
          for (std::size_t r = 0; r < 3; ++r) {
            const double share = c.axial_switch != 0 ? a[r] : (r == 2 ? 1.0 : 0.0);
            s[xyz[r]] += share * f[0];
            for (std::size_t col = 0; col < 3; ++col) add(xyz[r], xyz[col], share * f[1] * a[col]);
          }
          // The twist about the axis, its moment carried about Z.
          const double kt = kTorsion * perimeter * radius * lt;
          const std::size_t twist[3] = {eq(p, j, PileDofOrder::rot_x), eq(p, j, PileDofOrder::rot_y),
                                        eq(p, j, PileDofOrder::torsion)};
          for (std::size_t col = 0; col < 3; ++col) {
            s[eq(p, j, PileDofOrder::torsion)] += kt * a[col] * u[twist[col]];
            add(eq(p, j, PileDofOrder::torsion), twist[col], kt * a[col]);
          }
        }
      }
      return s;
    };
    std::vector<double> k(n * n, 0.0);
    std::vector<double> unit(n, 0.0), column(n);
    for (std::size_t j = 0; j < n; ++j) {
      unit[j] = 1.0;
      sys.base.multiply(unit, column);
      unit[j] = 0.0;
      for (std::size_t i = 0; i < n; ++i) k[i * n + j] = column[i];
    }
    const std::vector<double> f(sys.loads.begin(), sys.loads.begin() + static_cast<std::ptrdiff_t>(n));
    auto residual = [&](const std::vector<double>& u, std::vector<double>* jacobian) {
      std::vector<double> r = soil_law(u, jacobian);
      for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) r[i] += k[i * n + j] * u[j];
        r[i] -= f[i];
      }
      return r;
    };
    auto size = [](const std::vector<double>& r) {
      double m = 0.0;
      for (double x : r) m = std::max(m, std::abs(x));
      return m;
    };
    std::vector<double> u(n, 0.0);
    for (int step = 0; step < 100 && size(residual(u, nullptr)) > 1.0E-9; ++step) {
      std::vector<double> jacobian = k;
      const std::vector<double> r = residual(u, &jacobian);
      const std::vector<double> du = dense_solve(jacobian, r);
      double t = 1.0;
      std::vector<double> next(n);
      for (int halving = 0; halving < 30; ++halving, t *= 0.5) {
        for (std::size_t i = 0; i < n; ++i) next[i] = u[i] - t * du[i];
        if (size(residual(next, nullptr)) < size(r)) break;
      }
      u = next;
    }
    ASSERT_LT(size(residual(u, nullptr)), 1.0E-6) << "the Newton solve of the law did not settle";

    ASSERT_EQ(run.results.outcomes.size(), 1u);
    const analysis::CaseOutcome& out = run.results.outcomes[0];
    ASSERT_TRUE(out.converged);
    // The secant iteration of the sand curve, strongly curved from a stiff
    // start, takes a few more than the linear and the plateau laws.
    EXPECT_LE(out.iterations, c.law == Law::sand ? 12 : 8);
    double largest = 0.0;
    for (int p = 0; p < piles; ++p)
      for (int d = 0; d < 3; ++d) largest = std::max(largest, std::abs(u[eq(p, 0, d)]));
    ASSERT_GT(largest, 0.01);
    for (int p = 0; p < piles; ++p) {
      for (int j = 0; j < kNodes; ++j) {
        for (int d = 0; d < 3; ++d) {
          EXPECT_NEAR(out.u[eq(p, j, d)], u[eq(p, j, d)], 1.0E-4 * largest)
              << "pile " << p + 1 << " node " << j + 1 << " dof " << d;
        }
      }
    }
    // The engine's soil forces at its displacements against the law's at the
    // Newton solution, the tips' with the last node.
    const soil::SoilSprings at_u = soil::eval_soil_springs(
        springs, analysis::soil_node_motions(out.u, springs.layout), std::vector<double>(piles, 0.0),
        run.model.pile.soil_mode, {}, services().sink);
    const std::vector<double> law_forces = soil_law(u, nullptr);
    const double largest_force = size(law_forces);
    const int comps[3] = {PileDofOrder::x, PileDofOrder::y, PileDofOrder::axial};
    for (int p = 0; p < piles; ++p) {
      for (int j = 0; j < kNodes; ++j) {
        for (int d = 0; d < 3; ++d) {
          double engine = at_u.resistance[static_cast<std::size_t>(springs.layout.dof(p, j, d))];
          if (j == kNodes - 1) {
            const double q = at_u.tip_resistance[static_cast<std::size_t>(p)];
            engine += c.axial_switch != 0 ? axis[static_cast<std::size_t>(p)][static_cast<std::size_t>(d)] * q
                                          : (d == 2 ? q : 0.0);
          }
          EXPECT_NEAR(engine, law_forces[eq(p, j, comps[d])], 1.0E-4 * largest_force)
              << "soil force of pile " << p + 1 << " node " << j + 1 << " component " << d;
        }
      }
    }
    end_run();
  }
}

}  // namespace
}  // namespace zandor::driver
