// The top element of a pile whose free length carries FREELD loads, with
// linear sections (NLOPT 3): its stored and printed end forces against an
// independent beam solve of its chain, its continuity with the element below
// at the ground, and the torque of every element's two ends.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "zandor/common/load_case_records.h"
#include "zandor/driver/engine_main.h"
#include "zandor/driver/run_stages.h"
#include "zandor/fem/pile_system.h"
#include "zandor/section/section.h"
#include "whole_run_fixture.h"

namespace zandor::driver {
namespace {

constexpr int kNodes = 17;
constexpr int kSub = 4;
constexpr double kFree = 120.0;

// A 24 in round pile of f'c 4 ksi (Ec 3605) with 8 bars, 600 in long, its
// head 120 in above the ground in four sub-elements: alone (IFLEX -5, whose
// head is free) or four of them under a cap at 72 in (no soil, tips held),
// heads fixed (H=1) or pinned (H=0), and a cap load line.
std::string pile_model(bool group, int kfix, const std::string& cap_load, const std::string& freeld) {
  std::string t =
      "PROBLEM\nFree-length loads on the top element\nKips and inches\n:\nPRINT\n L=1 P=1\nCONTROL\n 1 U=0 N=17\n";
  t += group ? " S=2 T=2 1.0E20 P=3\n" : " S=-5 T=0 0.0 P=3\n";
  t += " I=80 T=0.00001\nPILE\n G=1\n K=1 L=600 M=1 C=4,3605 S=60,0,0,0,29000,0,0,0 I=0\n"
       " NL=1 D=24 V=0 TH=0 HPI=0 C=0\n 0 8 D=18 A=0.79\n";
  t += " F=120 H=" + std::to_string(kfix) + " S=4\n";
  if (group) {
    t += " 2 2\n 72\n 72\nSTRUCT\n N=0\nCAP\n E=4000 U=0.2 T=48\n 0\nLOAD\n" + cap_load + " 0\n";
    return t + "FREELD\n I=1 1 1 1\n" + freeld + " 0\n";
  }
  t += " 1 1\nSOIL\n L=1\n"
       " 35 0.09 0.0000723 0 0 0 5 0.3 0.01 600 1 2 1 0 0 0 0 0 0 E=0 -600 B=-600\n"
       " 35 0.09 0.0000723 0 0 0 5 0.3 0.01\n 30 0 0 2\nLOAD\n 0\n";
  return t + "FREELD\n I=1\n" + freeld + " 0\n";
}

// Bending of one plane of a prismatic beam chain (Euler-Bernoulli, Przemieniecki
// ch. 5): deflection w and slope w' = dw/dz at each node, z down from the head;
// node 0 the head, node nsub the ground. The two ends take the displacements
// the run found (a pinned head's slope is free, its moment zero), the interior
// nodes the loads; returns the forces on sub-element 1 at the head and on the
// last sub-element at the ground, (V, M) each, conjugate to (w, w').
struct PlaneEnds {
  double v_head = 0.0, m_head = 0.0, v_ground = 0.0, m_ground = 0.0;
};
PlaneEnds plane_chain(double ei, double length, std::array<double, 2> head, std::array<double, 2> ground,
                      bool pinned, const std::vector<std::array<double, 2>>& loads) {
  const int n = 2 * (kSub + 1);
  const double l = length / kSub;
  const double c = ei / (l * l * l);
  const double ke[4][4] = {{12 * c, 6 * l * c, -12 * c, 6 * l * c},
                           {6 * l * c, 4 * l * l * c, -6 * l * c, 2 * l * l * c},
                           {-12 * c, -6 * l * c, 12 * c, -6 * l * c},
                           {6 * l * c, 2 * l * l * c, -6 * l * c, 4 * l * l * c}};
  std::vector<double> k(static_cast<std::size_t>(n * n), 0.0);
  auto at = [n](int i, int j) { return static_cast<std::size_t>(i * n + j); };
  for (int s = 0; s < kSub; ++s)
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) k[at(2 * s + i, 2 * s + j)] += ke[i][j];
  std::vector<double> u(static_cast<std::size_t>(n), 0.0), f(static_cast<std::size_t>(n), 0.0);
  for (int node = 0; node <= kSub; ++node) {
    f[static_cast<std::size_t>(2 * node)] = loads[static_cast<std::size_t>(node)][0];
    f[static_cast<std::size_t>(2 * node + 1)] = loads[static_cast<std::size_t>(node)][1];
  }
  std::vector<bool> known(static_cast<std::size_t>(n), false);
  u[0] = head[0];
  known[0] = true;
  if (!pinned) {
    u[1] = head[1];
    known[1] = true;
  }
  u[static_cast<std::size_t>(n - 2)] = ground[0];
  u[static_cast<std::size_t>(n - 1)] = ground[1];
  known[static_cast<std::size_t>(n - 2)] = known[static_cast<std::size_t>(n - 1)] = true;
  // The unknowns by Gauss-Jordan on the dense system.
  std::vector<int> free;
  for (int i = 0; i < n; ++i)
    if (!known[static_cast<std::size_t>(i)]) free.push_back(i);
  const auto m = free.size();
  std::vector<double> a(m * (m + 1), 0.0);
  for (std::size_t r = 0; r < m; ++r) {
    double rhs = f[static_cast<std::size_t>(free[r])];
    for (int j = 0; j < n; ++j)
      if (known[static_cast<std::size_t>(j)]) rhs -= k[at(free[r], j)] * u[static_cast<std::size_t>(j)];
    for (std::size_t q = 0; q < m; ++q) a[r * (m + 1) + q] = k[at(free[r], free[q])];
    a[r * (m + 1) + m] = rhs;
  }
  for (std::size_t p = 0; p < m; ++p) {
    for (std::size_t r = 0; r < m; ++r) {
      if (r == p) continue;
      const double factor = a[r * (m + 1) + p] / a[p * (m + 1) + p];
      for (std::size_t q = p; q <= m; ++q) a[r * (m + 1) + q] -= factor * a[p * (m + 1) + q];
    }
  }
  for (std::size_t r = 0; r < m; ++r) u[static_cast<std::size_t>(free[r])] = a[r * (m + 1) + m] / a[r * (m + 1) + r];
  PlaneEnds e;
  for (int j = 0; j < 4; ++j) {
    e.v_head += ke[0][j] * u[static_cast<std::size_t>(j)];
    e.m_head += ke[1][j] * u[static_cast<std::size_t>(j)];
    e.v_ground += ke[2][j] * u[static_cast<std::size_t>(n - 4 + j)];
    e.m_ground += ke[3][j] * u[static_cast<std::size_t>(n - 4 + j)];
  }
  return e;
}

// The places of a pile element's VMD record: shears F22, F33 and moments M33,
// M22 at each end in the element's axes (for a vertical pile e_b = X and
// e_a = -Y, so F22 = Fx, F33 = -Fy, M22 = Mx, M33 = -My).
struct ElementEnds {
  double f22_lower, f33_lower, f22_upper, f33_upper, m33_lower, m22_lower, m33_upper, m22_upper;
};
ElementEnds vmd_ends(const std::string& vmd, int record) {
  float p[15];
  const std::size_t offset = static_cast<std::size_t>(record - 1) * vmd_record_length;
  EXPECT_GE(vmd.size(), offset + vmd_record_length);
  std::memcpy(p, vmd.data() + offset, sizeof p);
  return {p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]};
}

class FreeLengthElementForces : public WholeRun {};

// One load of 2 kips or 50 kip-in on free-length node 1 (30 in below the
// head), 2 or 4 (the ground node) along X, Y, about X or about Y. A single
// pile's head is free: the element is a cantilever, whose statics gives its
// ends in closed form (nothing at the head; at the ground the load's force
// and its moment about the ground, none for a load on the ground node, which
// the pile below takes). Under a cap the ends come from the beam solve of the
// chain with the run's end displacements. Either way the element below
// starts where the top element ends, less a load on the ground node.
TEST_F(FreeLengthElementForces, TopElementIsTheStaticsOfItsChain) {
  struct Place {
    const char* what;
    bool group;
    int kfix;
  };
  const Place places[] = {{"single pile alone", false, 1}, {"group, fixed heads", true, 1},
                          {"group, pinned heads", true, 0}};
  const char* names[] = {"X", "Y", "XX", "YY"};
  const int components[] = {0, 1, 3, 4};
  for (const Place& place : places) {
    for (int node : {1, 2, kSub}) {
      for (int k = 0; k < 4; ++k) {
        const int comp = components[k];
        SCOPED_TRACE(std::string(place.what) + ", node " + std::to_string(node) + ", " + names[k]);
        std::array<double, 6> f{};
        f[static_cast<std::size_t>(comp)] = comp < 3 ? 2.0 : 50.0;
        std::string card = " " + std::to_string(node) + " 0 0 F=";
        for (double v : f) card += std::to_string(v) + " ";
        card += "L=1\n";
        const AnalysedInput& out = run_to_cases(pile_model(place.group, place.kfix, "", card));
        ASSERT_EQ(out.results.outcomes.size(), 1u);
        const auto& o = out.results.outcomes[0];
        ASSERT_TRUE(o.converged);
        const std::vector<double> u = o.u;
        const auto member = section::member_values_of(section::load_section(out.model.pile.sections, 1));
        const double ei = member.e * member.i2;
        end_run();
        const std::string vmd = read_file(dir_ / "m.VMD");
        const ElementEnds top = vmd_ends(vmd, 1);
        const ElementEnds below = vmd_ends(vmd, 2);

        auto disp = [&](int n, int dof) {
          return u[static_cast<std::size_t>(fem::pile_equation(0, n, dof, kNodes))];
        };
        using D = fem::PileDofOrder;
        // Plane X: w = ux, w' = rotation about Y (loads Fx, My); plane Y:
        // w = uy, w' = -rotation about X (loads Fy, -Mx).
        std::vector<std::array<double, 2>> lx(kSub + 1), ly(kSub + 1);
        lx[static_cast<std::size_t>(node)] = {f[0], f[4]};
        ly[static_cast<std::size_t>(node)] = {f[1], -f[3]};
        const bool pinned = place.kfix == 0;
        PlaneEnds px, py;
        if (place.group) {
          px = plane_chain(ei, kFree, {disp(0, D::x), disp(0, D::rot_y)}, {disp(1, D::x), disp(1, D::rot_y)}, pinned, lx);
          py = plane_chain(ei, kFree, {disp(0, D::y), -disp(0, D::rot_x)}, {disp(1, D::y), -disp(1, D::rot_x)},
                           pinned, ly);
        } else {
          // The cantilever: at the ground the force and moment that hold the
          // loads above it. A load P at height h, r = (0, 0, -h) from the
          // ground (z down), has the moment r x P = (h Py, -h Px, 0), so the
          // ground holds F = -P, Mx = -Mx_load - h Py, My = -My_load + h Px.
          const double h = node < kSub ? kFree - node * kFree / kSub : 0.0;
          if (node < kSub) {
            px = {0.0, 0.0, -f[0], -f[4] + h * f[0]};
            py = {0.0, 0.0, -f[1], f[3] + h * f[1]};
          }
        }
        const double scale = 2.0 * kFree;
        const double tol = 1e-5 * scale;
        // Forces on the element: Fx = V(plane X), My = M(plane X), Fy =
        // V(plane Y), Mx = -M(plane Y).
        EXPECT_NEAR(top.f22_upper, px.v_head, tol);
        EXPECT_NEAR(top.f33_upper, -py.v_head, tol);
        EXPECT_NEAR(top.m33_upper, -px.m_head, tol);
        EXPECT_NEAR(top.m22_upper, -py.m_head, tol);
        EXPECT_NEAR(top.f22_lower, px.v_ground, tol);
        EXPECT_NEAR(top.f33_lower, -py.v_ground, tol);
        EXPECT_NEAR(top.m33_lower, -px.m_ground, tol);
        EXPECT_NEAR(top.m22_lower, -py.m_ground, tol);
        // At the ground node the two elements' forces on it and a load there
        // balance (no soil acts at the ground surface here).
        const bool at_ground = node == kSub;
        EXPECT_NEAR(top.f22_lower + below.f22_upper, at_ground ? f[0] : 0.0, tol);
        EXPECT_NEAR(top.f33_lower + below.f33_upper, at_ground ? -f[1] : 0.0, tol);
        EXPECT_NEAR(top.m22_lower + below.m22_upper, at_ground ? f[3] : 0.0, tol);
        EXPECT_NEAR(top.m33_lower + below.m33_upper, at_ground ? -f[4] : 0.0, tol);
      }
    }
  }
}

// The group with every pile battered (3 in 12 along X, 1.2 in 12 along Y):
// the element's axes are no longer the global ones, so the loads it carries
// must be turned to them. A load inside the free length leaves the ground
// node unloaded, where the top element's lower end and the element below
// then balance in every stored component (the two share their axes).
TEST_F(FreeLengthElementForces, BatteredTopElementMeetsTheElementBelow) {
  const struct {
    const char* what;
    const char* load;
  } cases[] = {{"X", "2 0 0 0 0 0"}, {"Y", "0 2 0 0 0 0"}, {"Z", "0 0 2 0 0 0"},
               {"about X", "0 0 0 50 0 0"}, {"about Y", "0 0 0 0 50 0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = pile_model(true, 1, "", std::string(" 2 0 0 F=") + c.load + " L=1\n");
    replace(text, "STRUCT\n", "BATTER\n 1 4 1 X=0.25 Y=0.1\n 0\nSTRUCT\n");
    auto p = layer(text);
    ASSERT_EQ(run_engine(*p), 0);
    const std::string vmd = read_file(dir_ / "m.VMD");
    float top[15], below[15];
    std::memcpy(top, vmd.data(), sizeof top);
    std::memcpy(below, vmd.data() + vmd_record_length, sizeof below);
    // Places: 1, 2 lower shears; 3, 4 upper shears; 5, 6 lower moments; 7, 8
    // upper moments; 13 minus the lower axial force, 14 the upper one.
    const double tol = 1e-5 * 2.0 * kFree;
    EXPECT_NEAR(top[1] + below[3], 0.0, tol);
    EXPECT_NEAR(top[2] + below[4], 0.0, tol);
    EXPECT_NEAR(top[5] + below[7], 0.0, tol);
    EXPECT_NEAR(top[6] + below[8], 0.0, tol);
    EXPECT_NEAR(-top[13] + below[14], 0.0, tol);
  }
}

// A torque of 500 kip-in on the cap of the group: every pile element's two
// ends carry opposite torques, as they do every other force of the element,
// and down a pile without soil the torque is the same in every element.
TEST_F(FreeLengthElementForces, EveryElementsEndsCarryOppositeTorques) {
  for (int kfix : {1, 0}) {
    SCOPED_TRACE(kfix ? "fixed heads" : "pinned heads");
    run_to_cases(pile_model(true, kfix, " 7 L=1 F=0 0 0 0 0 500\n", " 1 0 0 F=2 0 0 0 0 0 L=1\n"));
    end_run();
    std::istringstream lines(read_file(dir_ / "m.out").substr(read_file(dir_ / "m.out").find("*** Pile Element Forces ***")));
    int rows = 0;
    double first = 0.0;
    std::vector<std::string> upper;
    for (std::string line; std::getline(lines, line) && rows < 4 * (kNodes - 1);) {
      const std::vector<std::string> w = words(line);
      if (w.size() == 9 && line.find('.') != std::string::npos) {
        upper = w;
      } else if (w.size() == 8 && !upper.empty()) {
        const double t_upper = std::stod(upper[8]);
        const double t_lower = std::stod(w[7]);
        EXPECT_NEAR(t_lower, -t_upper, 0.051) << line;
        if (rows == 0) first = t_upper;
        EXPECT_NEAR(t_upper, first, 0.051 + 1e-3 * std::abs(first)) << upper[0];
        EXPECT_GT(std::abs(t_upper), 1.0);
        upper.clear();
        ++rows;
      }
    }
    EXPECT_EQ(rows, 4 * (kNodes - 1));
  }
}

}  // namespace
}  // namespace zandor::driver
