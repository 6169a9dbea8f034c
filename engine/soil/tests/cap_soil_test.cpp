/*
 * Tests the pile-cap soil: the initial base and face springs, the bearing capacity and the
 * per-iteration face and base springs. The Cap helper builds a grid of nine-node cells and hands
 * its coordinates, equation numbers and a diagonal-only matrix to the code under test. Each call
 * returns per-node X, Y, Z spring values or forces. The code under test also adds stiffness to the
 * Cap's own matrix, which the tests read back. The face tests pass one CapSoilState and
 * DiagnosticSink through two calls, to check what persists between iterations.
 */
#include "zandor/soil/cap_soil.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "zandor/soil/hyperbolic_spring.h"
#include "zandor/soil/py_curves.h"

namespace zandor::soil {
namespace {

using model::CapBaseSoil;
using model::LateralSoilModel;
using model::LayerValue;

// A cap of nx x ny cells of h x h: grid row 0 at the largest Y, nodes
// numbered column by column; equations 3 (n - 1) + d for the translations.
struct Cap {
  // Node grid size: each cell adds a mid-side and a centre node, so nx = 2 cells give 5 columns.
  int rows = 0, cols = 0;
  // One-based node numbers stored column by column; a negative number marks the centre of a
  // removed cell.
  std::vector<int> numbers;
  std::vector<double> x, y, z;
  // Zero-based node n owns equations 3n to 3n + 2; the rotation entries of -1 mean no equation.
  std::vector<model::NodeEquations> eq;
  std::vector<double> matrix;  // diagonal-only skyline: equation i at i
  // Each equation's diagonal position in matrix; iota puts equation i at i, so matrix is a plain
  // diagonal.
  std::vector<int> diagonal;
  // Columns outer and rows inner, so node index = c * rows + r, and y counts down from the top
  // row. For example, nx = ny = 1 with h = 6 gives 3 x 3 nodes at 0, 3 and 6.
  Cap(int nx, int ny, double h) : rows(2 * ny + 1), cols(2 * nx + 1) {
    for (int c = 0; c < cols; ++c) {
      for (int r = 0; r < rows; ++r) {
        const int n = static_cast<int>(x.size());
        numbers.push_back(n + 1);
        x.push_back(c * h / 2.0);
        y.push_back((rows - 1 - r) * h / 2.0);
        z.push_back(0.0);
        eq.push_back({3 * n, 3 * n + 1, 3 * n + 2, -1, -1, -1});
      }
    }
    // Starts at zero, so any diagonal value seen after a call is what the code under test added.
    matrix.assign(3 * x.size(), 0.0);
    diagonal.resize(matrix.size());
    std::iota(diagonal.begin(), diagonal.end(), 0);
  }
  int node(int r, int c) const { return numbers[static_cast<std::size_t>(c * rows + r)]; }
  // i picks the cell column and j the cell row; their centre node sits at grid column 2i + 1, row
  // 2j + 1, and its number is negated.
  void remove_cell(int i, int j) { numbers[static_cast<std::size_t>((2 * i + 1) * rows + 2 * j + 1)] *= -1; }
  // The tests read cap.matrix after a call, so the stiffness the model receives must land in this
  // Cap's own vectors.
  CapSoilModel model() { return {x, y, z, eq, {rows, cols, numbers}, matrix, diagonal}; }
  // The diagonal of translation d of one-based node n, at equation 3(n - 1) + d.
  double diag(int n, int d) const { return matrix[static_cast<std::size_t>(3 * (n - 1) + d)]; }
};

// An O'Neill sand base with unit weight 0.07 and stress 0.3; the tests use stress as the
// overburden term of the bearing capacity.
CapBaseSoil sand(double k = 200.0, double phi = 30.0) {
  CapBaseSoil s;
  s.lateral = LateralSoilModel::sand_oneill;
  s.values[LayerValue::phi] = phi;
  s.values[LayerValue::k_modulus] = k;
  s.values[LayerValue::gamma] = 0.07;
  s.stress = 0.3;
  return s;
}

// A clay base under model m, with k_modulus 500; the tests below expect that value as kb only for
// stiff clay.
CapBaseSoil clay(LateralSoilModel m, double cu = 2.0) {
  CapBaseSoil s;
  s.lateral = m;
  s.values[LayerValue::cu] = cu;
  s.values[LayerValue::gamma] = 0.06;
  s.values[LayerValue::e50] = 0.01;
  s.values[LayerValue::e100_or_ca] = 0.05;
  s.values[LayerValue::k_modulus] = 500.0;
  s.stress = 0.2;
  return s;
}

// Sums component d (0 X, 1 Y, 2 Z) over every node.
double sum(const std::vector<std::array<double, 3>>& v, int d) {
  double s = 0.0;
  for (const auto& a : v) s += a[static_cast<std::size_t>(d)];
  return s;
}

TEST(CapInitialSprings, SumToTheBaseModulusTimesAreaAndTheFaceValues) {
  struct Case {
    const char* what;
    int nx, ny;
    int bearing, face;
    double z;
    CapBaseSoil soil;
    double kb;          // expected base modulus
    bool faces;         // face springs expected
  };
  // kb is zero when the cap stands above the ground (z > 0), when bearing is 0 and for a user
  // curve. The face sums expect depth * kb * width, so zero kb means zero faces.
  const Case cases[] = {
      {"one cell, sand, nine nodes", 1, 1, 2, 0, -2.0, sand(), 200.0, false},
      {"one cell, sand, four nodes", 1, 1, 1, 0, -2.0, sand(), 200.0, false},
      {"3 x 2 cells, clay, faces", 3, 2, 2, 1, -2.0, clay(LateralSoilModel::soft_clay_below_water), 200.0, true},
      {"a cap above the ground", 2, 2, 2, 1, 1.0, sand(), 0.0, false},
      {"C= 0", 2, 2, 0, 1, -2.0, sand(), 0.0, false},
      {"user p-y curve", 2, 2, 2, 1, -2.0, clay(LateralSoilModel::user_curve), 0.0, false},
  };
  const double h = 6.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Cap cap(c.nx, c.ny, h);
    const CapSoilOptions o{c.bearing, c.face, c.z, 0.0};
    const auto s = cap_initial_spring_values(cap.model(), o, c.soil);
    // For 3 x 2 cells of 6 (18 by 12), the base sum is 200 * 216 = 43200. The face sums are 2 *
    // 200 * 12 = 4800 in X and 2 * 200 * 18 = 7200 in Y.
    const double wx = c.nx * h, wy = c.ny * h;
    EXPECT_NEAR(sum(s, 2), c.kb * wx * wy, 1e-9);
    const double d = std::abs(c.z);
    EXPECT_NEAR(sum(s, 0), c.faces ? d * c.kb * wy : 0.0, 1e-9);
    EXPECT_NEAR(sum(s, 1), c.faces ? d * c.kb * wx : 0.0, 1e-9);
    // Only the faces at X = 0 and at Y = 0 get springs.
    for (std::size_t n = 0; n < s.size(); ++n) {
      if (cap.x[n] != 0.0) {
        EXPECT_EQ(s[n][0], 0.0);
      }
      if (cap.y[n] != 0.0) {
        EXPECT_EQ(s[n][1], 0.0);
      }
    }
    // Lumping of one cell's kb * h * h (7200 for kb 200): four-node bearing gives 1800 to each
    // corner; nine-node gives 200 to each corner, 800 to each mid-side and 3200 to the centre.
    if (c.nx == 1 && c.kb > 0.0) {
      const double ka = c.kb * h * h;
      const int corner = cap.node(0, 0), mid = cap.node(0, 1), centre = cap.node(1, 1);
      if (c.bearing == 1) {
        EXPECT_NEAR(s[static_cast<std::size_t>(corner - 1)][2], ka / 4, 1e-9);
        EXPECT_EQ(s[static_cast<std::size_t>(mid - 1)][2], 0.0);
      } else {
        EXPECT_NEAR(s[static_cast<std::size_t>(corner - 1)][2], ka / 36, 1e-9);
        EXPECT_NEAR(s[static_cast<std::size_t>(mid - 1)][2], ka / 9, 1e-9);
        EXPECT_NEAR(s[static_cast<std::size_t>(centre - 1)][2], 4 * ka / 9, 1e-9);
      }
    }
  }
}

TEST(CapInitialSprings, GoOnTheDiagonalOfEquationsThatExistSkippingRemovedCells) {
  // Two cells along X, one along Y, h = 4 (cell area 16); removing cell (1, 0) leaves only cell
  // (0, 0) in the base.
  Cap cap(2, 1, 4.0);
  cap.remove_cell(1, 0);
  const int lone = -cap.node(1, 3);  // centre of the removed cell (stored negated)
  cap.eq[static_cast<std::size_t>(cap.node(0, 0) - 1)][2] = -1;  // a corner without a Z equation
  // Nine-node bearing, no faces, embedment 1 and zero gap.
  cap_initial_soil_springs(cap.model(), {2, 0, -1.0, 0.0}, sand(100.0));
  EXPECT_EQ(cap.diag(cap.node(0, 0), 2), 0.0);
  EXPECT_NEAR(cap.diag(cap.node(1, 1), 2), 4.0 / 9.0 * 100.0 * 16.0, 1e-9);
  EXPECT_EQ(cap.diag(lone, 2), 0.0);
  // The side node between the two cells would take 2/9 of 1600 with both cells present; with one
  // removed it takes 1/9.
  EXPECT_NEAR(cap.diag(cap.node(1, 2), 2), 100.0 * 16.0 / 9.0, 1e-9);  // shared side node: one cell only
}

TEST(CapBearing, CapacityFactorsOfMeyerhof) {
  // phi = 0: Nc = 5.14, Nq = 1, Ngamma = 0, sq = dq = 1.
  CapBaseSoil c0 = clay(LateralSoilModel::soft_clay_below_water, 2.0);
  // Widths passed as 20, 10 still give sc = 1 + 0.2 * 10/20 = 1.1, so the smaller width is taken
  // as B. dc = 1 + 0.2 * 4/10 = 1.08, and the stress 0.2 adds Nq = 1 times the overburden.
  const CapBearing b0 = cap_bearing_capacity(c0, 20.0, 10.0, 4.0, 1.0);
  EXPECT_NEAR(b0.qult, 2.0 * 5.14 * 1.1 * 1.08 + 0.2, 1e-12);
  EXPECT_EQ(b0.kb, 200.0);
  // phi = 30: Nc = 30.14, Nq = 18.40, Ngamma = 15.67 (Meyerhof 1963, table 1).
  CapBaseSoil s = sand(150.0, 30.0);
  s.values[LayerValue::cu] = 0.5;
  // kp is tan^2(45 + phi/2), 3 for phi = 30.
  const double kp = 3.0, b = 10.0, l = 20.0, d = 4.0;
  const double sc = 1 + 0.2 * kp * b / l, dc = 1 + 0.2 * std::sqrt(kp) * d / b;
  const double sq = 1 + 0.1 * kp * b / l, dq = 1 + 0.1 * std::sqrt(kp) * d / b;
  // The cohesion, overburden (stress 0.3) and self-weight terms; the 0.2 % tolerance allows for
  // the factors rounded to two decimals.
  const double expect = 0.5 * 30.14 * sc * dc + 0.3 * 18.40 * sq * dq + 0.5 * b * 0.07 * 15.67 * sq * dq;
  const CapBearing b30 = cap_bearing_capacity(s, 10.0, 20.0, 4.0, 1.0);
  EXPECT_NEAR(b30.qult, expect, 2e-3 * expect);
  EXPECT_EQ(b30.kb, 150.0);
  // Stiff clay takes its k_modulus 500 as kb, while O'Neill clay gets 200; a user curve gives no
  // capacity and no modulus.
  EXPECT_EQ(cap_bearing_capacity(clay(LateralSoilModel::stiff_clay_below_water), 1, 1, 1, 1.0).kb, 500.0);
  EXPECT_EQ(cap_bearing_capacity(clay(LateralSoilModel::clay_oneill), 1, 1, 1, 1.0).kb, 200.0);
  const CapBearing none = cap_bearing_capacity(clay(LateralSoilModel::user_curve), 10, 10, 1, 1.0);
  EXPECT_EQ(none.qult, 0.0);
  EXPECT_EQ(none.kb, 0.0);
}

TEST(CapBaseBearing, ZeroUpToTheGapHyperbolicBeyond) {
  // A 4 x 3 cell (local coordinates, corners 1..4 then mid-sides and centre).
  const std::vector<double> x9{0, 4, 4, 0, 2, 4, 2, 0, 2}, y9{0, 0, 3, 3, 0, 1.5, 3, 1.5, 1.5};
  const double kb = 50.0, qult = 8.0, gap = 0.01, area = 12.0;
  for (std::size_t n : {4u, 9u}) {
    SCOPED_TRACE(n);
    const std::span<const double> x(x9.data(), n), y(y9.data(), n);
    for (double w : {-0.05, 0.0, 0.02, 0.5, 20.0}) {
      const std::vector<double> uz(n, gap + w);
      const auto f = cap_base_bearing_forces(uz, x, y, kb, qult, gap);
      const double total = std::accumulate(f.begin(), f.end(), 0.0);
      // Zero up to the gap, then the hyperbola w / (1/kb + w/qult); w = 0.5 gives 0.5 / 0.0825 =
      // 6.06, or 72.7 over the cell, and w = 20 approaches qult = 8.
      const double q = w > 0.0 ? w / (1.0 / kb + w / qult) : 0.0;
      EXPECT_NEAR(total, q * area, 1e-12 * (1 + q * area)) << w;
      if (n == 9 && w > 0.0) {
        // Nine-node lumping again: 1/36 at a corner, 4/9 at the centre.
        EXPECT_NEAR(f[0], q * area / 36, 1e-12);
        EXPECT_NEAR(f[8], 4 * q * area / 9, 1e-12);
      }
    }
  }
}

// The cap soil of one iteration, case by case.
TEST(CapFaceSoil, EdgeCases) {
  const double h = 6.0;
  const CapFaceCurve curve{3.0, 0, 1.0e6, 600.0};
  // Gives every node the same movement, laid out at 3n + d like the equation numbers.
  auto uniform = [](double ux, double uy, double uz) {
    return [=](Cap& cap) {
      std::vector<double> u(3 * cap.x.size());
      for (std::size_t n = 0; n < cap.x.size(); ++n) {
        u[3 * n] = ux;
        u[3 * n + 1] = uy;
        u[3 * n + 2] = uz;
      }
      return u;
    };
  };
  // prepare may alter the cap before the call; check receives the returned forces, the state and
  // the sink.
  struct Case {
    const char* what;
    CapSoilOptions options;
    CapBaseSoil soil;
    std::function<void(Cap&)> prepare;
    std::function<std::vector<double>(Cap&)> displacements;
    std::function<void(Cap&, const std::vector<std::array<double, 3>>&, CapSoilState&, DiagnosticSink&)> check;
  };
  const CapBaseSoil s = sand();
  const double d = 3.0;
  // Reference face pressure: the sand curve at mid-depth of the cap.
  auto p_over_b = [&](double y, double width) {
    PySoil ps{30.0, 200.0, 0.07, 0.0, 0.0, 0.0, std::nullopt};
    return py_sand_oneill(ps, {width, 0, 0.0, 0.0}, d / 2, y).p / width;
  };
  const Case cases[] = {
      {"faces moving into the soil at X = 0 and Y = Wy; the others move away", {2, 1, -d, 0.0}, s, nullptr,
       uniform(-0.1, 0.05, 0.0),
       [&](Cap& cap, const auto& t, auto&, auto&) {
         const double wx = 2 * h, wy = 2 * h;
         // A negative ux loads the X = 0 face and a positive uy the Y = Wy face; the force keeps
         // the sign of the movement.
         EXPECT_NEAR(sum(t, 0), d * wy * p_over_b(-0.1, wy), 1e-9);
         EXPECT_NEAR(sum(t, 1), d * wx * p_over_b(0.05, wx), 1e-9);
         for (std::size_t n = 0; n < t.size(); ++n) {
           if (cap.x[n] != 0.0) {
             EXPECT_EQ(t[n][0], 0.0);
           }
           if (cap.y[n] != wy) {
             EXPECT_EQ(t[n][1], 0.0);
           }
         }
         // Lumping 1/6, 2/3, 1/6 per cell edge: a face node shared by two
         // cells takes 1/6 of each.
         const int shared = cap.node(2, 0), mid = cap.node(1, 0);
         // Node (1, 0) is mid-edge of one cell on the X = 0 face, so it takes 2/3 of d * h * p/b.
         // Node (2, 0) is shared by two cells and takes 1/6 + 1/6.
         EXPECT_NEAR(t[static_cast<std::size_t>(mid - 1)][0], d * h * p_over_b(-0.1, wy) * 2 / 3, 1e-9);
         EXPECT_NEAR(t[static_cast<std::size_t>(shared - 1)][0], d * h * p_over_b(-0.1, wy) / 3, 1e-9);
         // The added stiffness is the secant: the force divided by the displacement -0.1.
         EXPECT_NEAR(cap.diag(mid, 0), t[static_cast<std::size_t>(mid - 1)][0] / -0.1, 1e-9);
       }},
      {"a cap above the ground: no soil", {2, 1, 0.5, 0.0}, s, nullptr, uniform(-0.1, 0.05, 0.02),
       [&](Cap&, const auto& t, auto&, auto&) {
         for (int d3 = 0; d3 < 3; ++d3) EXPECT_EQ(sum(t, d3), 0.0);
       }},
      {"P= 0: base only", {2, 0, -d, 0.0}, s, nullptr, uniform(-0.1, 0.05, 0.02),
       [&](Cap&, const auto& t, auto&, auto&) {
         EXPECT_EQ(sum(t, 0), 0.0);
         EXPECT_EQ(sum(t, 1), 0.0);
         EXPECT_GT(sum(t, 2), 0.0);
       }},
      {"faces only (P= with C= 0): the faces resist, the base never bears", {1, 1, -d, 0.0, 1.0, false}, s,
       nullptr, uniform(-0.1, 0.0, 5.0),
       [&](Cap&, const auto& t, auto&, auto&) {
         EXPECT_NEAR(sum(t, 0), d * 2 * h * p_over_b(-0.1, 2 * h), 1e-9);
         EXPECT_EQ(sum(t, 2), 0.0);
       }},
      {"settlement exactly the gap: no pressure", {2, 0, -d, 0.25}, s, nullptr, uniform(0.0, 0.0, 0.25),
       [&](Cap&, const auto& t, auto&, auto&) { EXPECT_EQ(sum(t, 2), 0.0); }},
      {"settlement beyond the gap: the hyperbola over the whole base", {2, 0, -d, 0.25}, s, nullptr,
       uniform(0.0, 0.0, 0.75),
       [&](Cap& cap, const auto& t, auto&, auto&) {
         const CapBearing b = cap_bearing_capacity(s, 2 * h, 2 * h, d, 1.0);
         // 0.75 minus the 0.25 gap leaves 0.5 on the hyperbola, over a base area of 4h^2 = 144.
         EXPECT_NEAR(sum(t, 2), hyperbolic_spring(b.kb, b.qult, 0.5) * 4 * h * h, 1e-9);
         const int centre = cap.node(1, 1);
         // The secant divides by the full settlement 0.75, not by the 0.5 beyond the gap.
         EXPECT_NEAR(cap.diag(centre, 2), t[static_cast<std::size_t>(centre - 1)][2] / 0.75, 1e-12);
       }},
      {"a node moving up: its force is recorded, no stiffness added", {2, 0, -d, 0.0}, s, nullptr,
       [](Cap& cap) {
         std::vector<double> u(3 * cap.x.size());
         // The X = 0 column lifts (negative uz) while the rest settle 0.3.
         for (std::size_t n = 0; n < cap.x.size(); ++n) u[3 * n + 2] = cap.x[n] == 0.0 ? -0.01 : 0.3;
         return u;
       },
       [&](Cap& cap, const auto& t, auto&, auto&) {
         const int up = cap.node(1, 0);
         EXPECT_NE(t[static_cast<std::size_t>(up - 1)][2], 0.0);
         EXPECT_EQ(cap.diag(up, 2), 0.0);
       }},
      {"a removed edge cell: no soil at its own nodes, no face force inside", {2, 1, -d, 0.0}, s,
       [](Cap& cap) { cap.remove_cell(0, 0); }, uniform(-0.1, 0.0, 0.2),
       [&](Cap& cap, const auto& t, auto&, auto&) {
         // Cell (0, 0) is the top-left cell, so its centre gets no base force. Its side at column
         // 2 now bounds the cap inside the plan and gets no X face force.
         const int own = -cap.node(1, 1);    // centre of the removed cell (stored negated)
         const int inner = cap.node(1, 2);   // its side shared with cell (2, 1), now at the cap's edge inside
         EXPECT_EQ(t[static_cast<std::size_t>(own - 1)][2], 0.0);
         EXPECT_EQ(t[static_cast<std::size_t>(inner - 1)][0], 0.0);
         // The X = 0 face now spans only the lower cell's edge, length h.
         EXPECT_NEAR(sum(t, 0), d * h * p_over_b(-0.1, 2 * h), 1e-9);  // only the lower cell's face
       }},
      {"user p-y curves: no face resistance and one warning", {2, 1, -d, 0.0}, clay(LateralSoilModel::user_curve),
       nullptr, uniform(-0.1, 0.05, 0.2),
       [&](Cap&, const auto& t, auto& state, auto& sink) {
         EXPECT_EQ(sum(t, 0), 0.0);
         EXPECT_EQ(sum(t, 2), 0.0);
         EXPECT_TRUE(state.user_curve_warned);
         EXPECT_EQ(sink.entries().size(), 1u);
       }},
      {"integrated clay with no reference depth yet: taken from the cap-base soil", {2, 1, -d, 0.0},
       clay(LateralSoilModel::clay_oneill), nullptr, uniform(-0.1, 0.0, 0.0),
       [&](Cap&, const auto& t, auto& state, auto&) {
         // x = 3 (EI / (Es sqrt b))^0.286 with Es = 100 c of the layer.
         const double x = 3.0 * std::pow(1.0e6 / (200.0 * std::sqrt(2 * h)), static_cast<double>(0.286f));
         EXPECT_NEAR(state.clay_reference_depth, x, 1e-3 * x);
         EXPECT_LT(sum(t, 0), 0.0);
       }},
  };
  // Each case gets a fresh 2 x 2 cap, state and sink.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Cap cap(2, 2, h);
    if (c.prepare) c.prepare(cap);
    const auto u = c.displacements(cap);
    CapSoilState state;
    DiagnosticSink sink;
    auto t = cap_face_soil_springs(cap.model(), c.options, u, c.soil, curve, state, sink);
    c.check(cap, t, state, sink);
    // A second iteration neither warns again nor changes the state's depth.
    const double xc = state.clay_reference_depth;
    t = cap_face_soil_springs(cap.model(), c.options, u, c.soil, curve, state, sink);
    EXPECT_LE(sink.entries().size(), 1u);
    EXPECT_EQ(state.clay_reference_depth, xc);
  }
}

}  // namespace
}  // namespace zandor::soil
